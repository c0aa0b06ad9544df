/*
 * Program start-up. priprav() runs its checks in a fixed order: the single-instance lock, the
 * directory decision from the program directory and arguments, completion of an interrupted file
 * set, removal of stale temporaries, and only then creation of the main window. Any failing step
 * shows its message and returns false. SpustVelomir() creates the QApplication, sets up the Czech
 * environment and fonts, runs priprav(), and on success shows the window and enters the event
 * loop. The lock stays in m_zamek for the life of the SpusteniVelomiru object.
 */
#include "shell/SpusteniVelomiru.h"

#include "platform/AtomicWrite.h"
#include "platform/CeskeProstredi.h"
#include "platform/FileSet.h"
#include "platform/SingleInstance.h"
#include "platform/widgets/Hlaseni.h"
#include "print/Pisma.h"
#include "shell/TZQ_menu.h"
#include "shell/core/PracovniStav.h"
#include "shell/core/Titulky.h"

#include <QApplication>
#include <QTextStream>

namespace {
const QString &kSpusteni = titulky::SpusteniAplikace;
}

SpusteniVelomiru::SpusteniVelomiru(Volby volby) : m_volby(std::move(volby)) {}

SpusteniVelomiru::~SpusteniVelomiru() = default;

bool SpusteniVelomiru::priprav()
{
    m_zamek = std::make_unique<platform::SingleInstance>(QStringLiteral("Velomir"), m_volby.adresarZamku);
    // A second instance stops here, before any directory or data file is touched.
    if (!m_zamek->tryLock()) {
        hlaseni::informace(nullptr, QStringLiteral("Aplikace již spuštěna !!!"), QString::fromUtf8(TitulekAplikace));
        return false;
    }

    // Only Ok continues; each of the other two results has its own message and ends the start.
    const RozhodnutiAdresaru r = UrciAdresare(m_volby.adresarProgramu, m_volby.argumenty);
    switch (r.vysledek) {
    case RozhodnutiAdresaru::Vysledek::Ok:
        break;
    case RozhodnutiAdresaru::Vysledek::ChybiKonfigurace:
        hlaseni::varovani(
            nullptr,
            QStringLiteral("Nenalezen konfigurační soubor!!!\r\rProgram bude ukončen - proveďte novou instalaci!!!"),
            kSpusteni);
        return false;
    case RozhodnutiAdresaru::Vysledek::SpatneSpusteni:
        hlaseni::varovani(nullptr, QStringLiteral("Program je nutno pouštět ikonou na ploše nebo z nabídky Start!"),
                          kSpusteni);
        return false;
    }

    // A register conversion cut short after its commit record is finished before anything
    // of the registers is read.
    if (Status s = platform::finishFileSet(r.adresare.AdresarProgramu); !s.ok()) {
        hlaseni::varovani(nullptr, s.error() + QStringLiteral("\r\rProgram bude ukončen - proveďte novou instalaci!!!"),
                          kSpusteni);
        return false;
    }

    // Only one instance runs from here on: what a save killed half-way left behind can go.
    platform::removeStaleTemporaries(r.adresare.AdresarDat);
    // The station directory is cleaned on its own only when it differs, so one directory is never
    // scanned twice.
    if (r.adresare.AdresarStanice != r.adresare.AdresarDat)
        platform::removeStaleTemporaries(r.adresare.AdresarStanice);

    // Made only after every check has passed; after a refusal m_okno stays null and hlavniOkno()
    // returns null.
    m_okno = std::make_unique<TZQ_menu>(r.adresare);
    // An empty pripojOkno is skipped.
    if (m_volby.pripojOkno)
        m_volby.pripojOkno(*m_okno);
    return true;
}

int SpustVelomir(int argc, char *argv[], std::function<void(TZQ_menu &)> pripojOkno)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velomir"));
    QApplication::setOrganizationName(QStringLiteral("Volby"));
    QTextStream chyby(stderr);
    // A failure here is only written to stderr; start-up continues.
    if (Status s = platform::nastavCeskeProstredi(app); !s.ok())
        chyby << s.error() << Qt::endl;
    pisma::NactiPismaProgramu(chyby);

    SpusteniVelomiru::Volby volby;
    // The directory is passed on with a trailing separator.
    volby.adresarProgramu = QApplication::applicationDirPath() + QLatin1Char('/');
    // mid(1) drops the program name.
    volby.argumenty = app.arguments().mid(1);
    volby.pripojOkno = std::move(pripojOkno);
    SpusteniVelomiru spusteni(volby);
    // A refusal has already been shown to the user, so the process exits with 0.
    if (!spusteni.priprav())
        return 0;
    spusteni.hlavniOkno()->show();
    // spusteni lives on this stack frame until exec() returns, so the window and the lock outlast
    // the event loop.
    return app.exec();
}
