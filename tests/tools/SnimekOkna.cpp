// Renders Velomir's main window for a demonstration precinct into a PNG file, without a
// display (offscreen), for the README and for looking at the layout.
//
//   snimek_okna VYSTUP.png [ADRESAR_PROGRAMU] [--informace VYSTUP2.png]
//
// Without a program folder, a small demonstration installation is written first.
// --informace also renders the date and time dialog that follows a second later.
//
//   snimek_okna --export-dialog
//
// shows the export dialog of a small demonstration installation and waits for the user
// (or a script under a window manager, which takes the picture) to close it.
//
//   snimek_okna --export-zapisu
//
// starts Velomir on a small installation whose record has passed the checks, for the
// export and the printing of the record to be driven by keys (a script under a window
// manager presses F4 and takes the pictures).

#include "entry/PorizeniDat.h"
#include "shell/SpusteniVelomiru.h"
#include "shell/TZQ_menu.h"
#include "shell/TZ_ExportDat_F.h"
#include "shell/TZ_Info_F.h"
#include "shell/TZ_infoE_F.h"
#include "shell/core/PostupOkrsku.h"
#include "support/InstalaceOkrsku.h"

#include "support/InstalaceVelomiru.h"

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--export-dialog"))) {
        QTemporaryDir dir;
        const QString program = dir.path() + QLatin1Char('/');
        const QString okrsek = testsupport::InstalaceOkrsku().zapis(program);
        PostupOkrsku postup(Adresare{program, okrsek, okrsek});
        if (!postup.otevri().ok())
            return 1;
        TZ_infoE_F info;
        TZ_ExportDat_F export_(&info);
        export_.nastav(&postup, 1);
        export_.exec();
        return 0;
    }
    if (args.contains(QStringLiteral("--export-zapisu"))) {
        InstalaceVelomiru instalace;
        if (!instalace.instaluj() || !instalace.uloz(QLatin1Char('O')))
            return 1;
        QTemporaryDir zamky;
        SpusteniVelomiru::Volby v;
        v.adresarProgramu = instalace.o.adresare.AdresarProgramu;
        v.argumenty = {QStringLiteral("00003")};
        v.adresarZamku = zamky.path();
        v.pripojOkno = PripojPorizeniDat;
        SpusteniVelomiru spusteni(v);
        if (!spusteni.priprav())
            return 1;
        spusteni.hlavniOkno()->show();
        return app.exec();
    }
    QString informace;
    if (const int i = int(args.indexOf(QStringLiteral("--informace"))); i > 0 && i + 1 < args.size()) {
        informace = args.at(i + 1);
        args.remove(i, 2);
    }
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
    v.pripojOkno = PripojPorizeniDat;
    SpusteniVelomiru spusteni(v);
    if (!spusteni.priprav())
        return 1;
    TZQ_menu *w = spusteni.hlavniOkno();
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return 1;
    if (!QTest::qWaitFor([&] { return w->nactenaStanice(); }, 3000))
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
    if (informace.isEmpty())
        return 0;
    int vysledek = 1;
    // The dialog is modal: grab it from inside its own event loop.
    QTimer::singleShot(2000, [&] {
        TZ_Info_F *d = w->infoDialog();
        if (d->isVisible() && d->grab().save(informace))
            vysledek = 0;
        d->accept();
    });
    QTest::qWait(2500);
    return vysledek;
}
