// A commission typing into the real entry form, offscreen, for the crash test to kill at
// any moment. It reports every journal line on stdout as it goes: "P <party> <field>
// <value>" just before the line is written, "Z ..." once it is on the device.
//
//   zurnal_dite <program folder> <station folder> <data folder> <settings file> <run>

#include "Psani.h"

#include "checks/TCisChyb.h"
#include "entry/THlaskaF.h"
#include "entry/TR_Vstupni_Form.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"

#include <QApplication>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <unistd.h>

namespace {

// Unbuffered, so that what the parent reads is exactly what happened before the kill.
void hlas(const QByteArray &radek)
{
    const QByteArray r = radek + '\n';
    qsizetype hotovo = 0;
    while (hotovo < r.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, r.constData() + hotovo, size_t(r.size() - hotovo));
        if (n <= 0)
            return;
        hotovo += n;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 6)
        return 2;
    const Adresare a{QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])};
    const int beh = atoi(argv[5]);
    PostupOkrsku postup(a);
    postup.setSouborNastaveni(QString::fromLocal8Bit(argv[4]));
    if (Status s = postup.otevri(); !s.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error()));
        return 3;
    }
    Result<TCisChyb> katalog = TCisChyb::Create(a.AdresarProgramu);
    if (!katalog.ok())
        return 3;
    hlaseni::nastavTestovaciRezim(true);

    TR_Vstupni_Form form(QStringLiteral("Volby"));
    form.setKatalog(&katalog.value());
    form.model().setPoZapisu([](const ZaznamZurnalu &z, bool zapsano) {
        hlas((zapsano ? "Z " : "P ") + QByteArray::number(z.strana) + ' ' + z.pole.toLatin1() + ' ' +
             z.hodnota.toUtf8());
    });
    if (Status s = form.Priprav(postup, 1); !s.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(s.error()));
        return 4;
    }
    // A failed check's message is passed over as a commission in a hurry does, at once.
    klavesnice::nastavPauzuPsani(0);
    QTimer hlidac;
    hlidac.setInterval(5);
    QObject::connect(&hlidac, &QTimer::timeout, [] {
        if (auto *h = qobject_cast<THlaskaF *>(QApplication::activeModalWidget()); h && h->isVisible()) {
            QTest::keyClick(h, Qt::Key_Tab);
            QTest::keyClick(h->focusWidget(), Qt::Key_Return);
        }
    });
    hlidac.start();
    form.show();
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        return 5;
    hlas("PRIPRAVEN");

    // Section I, the summary numbers and the votes of the second party, as typed from paper.
    psani::pole(QStringLiteral("7:%1").arg(beh % 60, 2, 10, QLatin1Char('0')));
    psani::pole(QStringLiteral("21:30"));
    psani::klavesa(Qt::Key_PageDown);
    for (const char *v : {"400", "100", "98"})
        psani::pole(QString::fromLatin1(v));
    psani::klavesa(Qt::Key_PageDown);
    psani::klavesa(Qt::Key_PageDown);
    psani::klavesa(Qt::Key_Down);
    psani::klavesa(Qt::Key_Return);
    for (int c = 1; c <= 11; ++c)
        psani::pole(QString::number((beh * 7 + c * 13) % 90 + 1));
    hlas("HOTOVO");
    for (;;) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}
