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

Status SpusteniVelomiru::priprav()
{
    m_zamek = std::make_unique<platform::SingleInstance>(QStringLiteral("Velomir"), m_volby.adresarZamku);
    if (!m_zamek->tryLock()) {
        const Status s = Status::failure(QStringLiteral("Aplikace již spuštěna !!!"));
        hlaseni::informace(nullptr, s.error(), QString::fromUtf8(TitulekAplikace));
        return s;
    }

    const RozhodnutiAdresaru r = UrciAdresare(m_volby.adresarProgramu, m_volby.argumenty);
    Status odmitnuti;
    switch (r.vysledek) {
    case RozhodnutiAdresaru::Vysledek::Ok:
        break;
    case RozhodnutiAdresaru::Vysledek::ChybiKonfigurace:
        odmitnuti = Status::failure(
            QStringLiteral("Nenalezen konfigurační soubor!!!\r\rProgram bude ukončen - proveďte novou instalaci!!!"));
        break;
    case RozhodnutiAdresaru::Vysledek::SpatneSpusteni:
        odmitnuti = Status::failure(QStringLiteral("Program je nutno pouštět ikonou na ploše nebo z nabídky Start!"));
        break;
    }
    // A register conversion cut short after its commit record is finished before anything
    // of the registers is read.
    if (odmitnuti.ok()) {
        if (Status s = platform::finishFileSet(r.adresare.AdresarProgramu); !s.ok())
            odmitnuti =
                Status::failure(s.error() + QStringLiteral("\r\rProgram bude ukončen - proveďte novou instalaci!!!"));
    }
    if (!odmitnuti.ok()) {
        hlaseni::varovani(nullptr, odmitnuti.error(), kSpusteni);
        return odmitnuti;
    }

    // Only one instance runs from here on: what a save killed half-way left behind can go.
    platform::removeStaleTemporaries(r.adresare.AdresarDat);
    if (r.adresare.AdresarStanice != r.adresare.AdresarDat)
        platform::removeStaleTemporaries(r.adresare.AdresarStanice);

    m_okno = std::make_unique<TZQ_menu>(r.adresare);
    if (m_volby.pripojOkno)
        m_volby.pripojOkno(*m_okno);
    return Status();
}

int SpustVelomir(int argc, char *argv[], std::function<void(TZQ_menu &)> pripojOkno)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velomir"));
    QApplication::setOrganizationName(QStringLiteral("Volby"));
    QTextStream chyby(stderr);
    if (Status s = platform::nastavCeskeProstredi(app); !s.ok())
        chyby << s.error() << Qt::endl;
    if (Result<int> p = pisma::NactiPismaProgramu(); !p.ok())
        chyby << p.error() << Qt::endl;

    SpusteniVelomiru::Volby volby;
    volby.adresarProgramu = QApplication::applicationDirPath() + QLatin1Char('/');
    volby.argumenty = app.arguments().mid(1);
    volby.pripojOkno = std::move(pripojOkno);
    SpusteniVelomiru spusteni(volby);
    if (!spusteni.priprav())
        return 0;
    spusteni.hlavniOkno()->show();
    return app.exec();
}
