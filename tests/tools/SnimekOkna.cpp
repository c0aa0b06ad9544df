// Renders Velomir's main window for a demonstration precinct into a PNG file, without a
// display (offscreen), for the README and for looking at the layout.
//
//   snimek_okna VYSTUP.png [ADRESAR_PROGRAMU]
//
// Without a program folder, a small demonstration installation is written first.

#include "shell/SpusteniVelomiru.h"
#include "shell/TZQ_menu.h"
#include "support/InstalaceFixture.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "Použití: snimek_okna VYSTUP.png [ADRESAR_PROGRAMU]\n");
        return 2;
    }
    QTemporaryDir tmp;
    QString program = args.size() > 2 ? args.at(2) : tmp.path() + QLatin1Char('/');
    if (!program.endsWith(QLatin1Char('/')))
        program += QLatin1Char('/');
    if (args.size() <= 2)
        testsupport::InstalaceOkrsku().zapis(program);

    SpusteniVelomiru::Volby v;
    v.adresarProgramu = program;
    v.argumenty = {QStringLiteral("00999")};
    v.adresarZamku = tmp.path();
    SpusteniVelomiru spusteni(v);
    if (!spusteni.priprav())
        return 1;
    TZQ_menu *w = spusteni.hlavniOkno();
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return 1;
    QTest::qWait(100);
    // A plain title strip stands in for the window manager's frame.
    const int titul = 28;
    QPixmap shot(w->width(), w->height() + titul);
    shot.fill(QColor(0x2b, 0x57, 0x9a));
    QPainter p(&shot);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(10, 0, w->width() - 20, titul), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
    p.drawPixmap(0, titul, w->grab());
    p.end();
    if (!shot.save(args.at(1))) {
        std::fprintf(stderr, "Soubor %s nelze uložit.\n", qPrintable(args.at(1)));
        return 1;
    }
    return 0;
}
