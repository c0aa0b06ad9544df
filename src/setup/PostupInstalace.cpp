/*
 * Drives the setup program's form as a sequence of panels. `Start` reads the settings and picks
 * one of three modes: uninstalling, installing precincts, or installing a reception point (PM)
 * after its password. Each entry point (`ObecZadana`, `StaniceZadana` and the like) checks one
 * field. It records what was accepted in `m_stav`, moves `m_fokus` and returns a `VysledekKroku`
 * with messages. `naPanelu` aborts any entry point called on a foreign panel or after the end.
 * `Instaluj(uzivatel)` runs the installation once `Instalovat` is accepted. The `ZadaniInstalace`
 * overload replays the same steps from given data.
 */
#include "setup/PostupInstalace.h"

#include "data/Nastaveni.h"
#include "data/TStanice.h"
#include "platform/OdkazProgramu.h"
#include "platform/PathResolver.h"
#include "platform/PevneDisky.h"
#include "setup/PrevodRegistru.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

using platform::withSlash;

namespace {

// User-facing texts. `kMaloMista` ends the program when no fixed disk has room.
const QString kTiskarna = QStringLiteral("Pro použití okrskového programu je potřeba mít instalovánu tiskárnu!!!");
const QString kPismo = QStringLiteral("Nepodařilo se nastavit font\r\nCourier New (Courier New CE)");
const QString kMaloMista = QStringLiteral("Málo místa pro instalaci");
const QString kChybnaObec = QStringLiteral("Chybně zadané číslo obce");
const QString kChybnyOkrsek = QStringLiteral("Chybně zadané číslo okrsku");
const QString kKonec = QStringLiteral("Konec instalace");

// The failures after which nothing can be installed from this medium, so the program
// ends; all others stop the step only.
bool jeKoncova(const Status &s)
{
    switch (s.kind<ChybaInstalace>()) {
    case ChybaInstalace::Medium:
    case ChybaInstalace::Registry:
    case ChybaInstalace::Demoverze:
        return true;
    case ChybaInstalace::Jina:
    case ChybaInstalace::ChybneHeslo:
        break;
    }
    return false;
}

bool jsouCislice(const QString &t)
{
    // Compiled once. The pattern rejects an empty string, signs and spaces, so "-1" and " 5" never
    // reach a lookup.
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(t).hasMatch();
}

} // namespace

const QString PostupInstalace::Titulek = QString::fromUtf8(Instalace::TitulekFormulare);

// Whether this user can create `adresar`, judged on its nearest existing ancestor. Example: for
// "/opt/Volby/x" with only "/opt" present, "/opt" is checked.
bool LzeZapsatAdresar(const QString &adresar)
{
    QString cesta = QDir::cleanPath(adresar);
    // The nearest folder that exists decides: the rest is created below it.
    while (!QFileInfo(cesta).exists()) {
        const QString rodic = QFileInfo(cesta).path();
        // The root's parent is itself. Nothing up the chain exists, so the answer is false.
        if (rodic == cesta)
            return false;
        cesta = rodic;
    }
    // Creating an entry needs both write and search permission on the folder. A nearest existing
    // path that is a file gives false.
    return QFileInfo(cesta).isDir() && ::access(QFile::encodeName(cesta).constData(), W_OK | X_OK) == 0;
}

QList<PevnyDiskInfo> PevneDiskyInstalace()
{
    // The disk list is read once, so each default directory is computed against the same whole
    // list.
    const QList<platform::PevnyDisk> disky = platform::PevneDisky();
    QList<PevnyDiskInfo> out;
    for (const platform::PevnyDisk &d : disky) {
        PevnyDiskInfo i;
        i.pozice = d.Pozice;
        i.volne = d.Volne;
        i.adresar = platform::VychoziAdresarInstalace(d.Pozice, disky);
        i.zapisovatelny = LzeZapsatAdresar(i.adresar);
        out << i;
    }
    return out;
}

PostupInstalace::VolbaDisku PostupInstalace::ZvolDisk(const QList<PevnyDiskInfo> &disky)
{
    VolbaDisku v;
    const PevnyDiskInfo *prvniZapisovatelny = nullptr;
    for (const PevnyDiskInfo &d : disky) {
        if (!MaDostMista(d.volne))
            continue;
        v.disky << d.pozice;
        if (!prvniZapisovatelny && d.zapisovatelny)
            prvniZapisovatelny = &d;
    }
    // An empty offer: the caller ends the program with `kMaloMista`.
    if (v.disky.isEmpty())
        return v;
    if (prvniZapisovatelny) {
        v.disk = prvniZapisovatelny->pozice;
        v.adresar = prvniZapisovatelny->adresar;
        if (v.disk != v.disky.first())
            v.upozorneni = QStringLiteral("Na disk %1 nemůžete zapisovat, nabízí se první disk, na který zapisovat "
                                          "můžete.")
                               .arg(v.disky.first());
        return v;
    }
    // No fixed disk lets this user create its folder: the home folder always does.
    v.disk = v.disky.first();
    v.adresar = withSlash(QDir::homePath()) + QStringLiteral("Volby");
    v.upozorneni = QStringLiteral("Na žádný pevný disk nemůžete zapisovat, instalace proto nabízí adresář ve vaší "
                                  "domovské složce.");
    return v;
}

PostupInstalace::PostupInstalace(ProstrediInstalace prostredi) : m_prostredi(std::move(prostredi)) {}

PostupInstalace::~PostupInstalace() = default;

bool PostupInstalace::jePM() const
{
    return m_instalace && m_instalace->jePM();
}

bool PostupInstalace::jeDemo() const
{
    return m_instalace && m_instalace->nastaveni().jeDemo();
}

bool PostupInstalace::jeLog() const
{
    return m_instalace && m_instalace->nastaveni().jeLog();
}

QStringList PostupInstalace::log() const
{
    return m_instalace ? m_instalace->log : m_logPredInstalaci;
}

QString PostupInstalace::adresarInstalace() const
{
    return m_instalace ? m_instalace->AdresarInstalace : QString();
}

// `qFatal` aborts the program. Example: `DiskZadan` called while the Okrsek panel is shown, or any
// entry point after `konec()`.
void PostupInstalace::naPanelu(PanelInstalace panel, const char *krok) const
{
    if (m_panel != panel || konec()) [[unlikely]]
        qFatal("PostupInstalace::%s called at panel %d (its own: %d)%s", krok, int(m_panel), int(panel),
               konec() ? " after the end" : "");
}

Hlaska PostupInstalace::hlaska(const QString &text, DruhHlasky druh) const
{
    return Hlaska{text, m_titulek, druh};
}

// An empty text refuses without a message, for a refusal that was already said.
VysledekKroku PostupInstalace::odmitnuti(PoleInstalace pole, const QString &text)
{
    m_fokus = pole;
    VysledekKroku k;
    k.prubeh = Prubeh::Odmitnuto;
    if (!text.isEmpty())
        k.hlaseni << hlaska(text);
    return k;
}

VysledekKroku PostupInstalace::konecProgramu(const QString &text)
{
    // This makes `konec()` true, so every later entry point aborts in `naPanelu`.
    m_stav.faze = StavInstalace::Faze::Konec;
    VysledekKroku k;
    k.prubeh = Prubeh::Konec;
    if (!text.isEmpty())
        k.hlaseni << hlaska(text);
    return k;
}

VysledekKroku PostupInstalace::selhani(const Status &s)
{
    // A failure that ends the program still carries the backup note.
    if (jeKoncova(s))
        return konecProgramu(seZalohou(s.error()));
    VysledekKroku k;
    k.prubeh = Prubeh::Selhalo;
    k.hlaseni << hlaska(seZalohou(s.error()));
    return k;
}

QString PostupInstalace::seZalohou(const QString &text) const
{
    // Before `Start` there is no `Instalace`, hence no backup to mention.
    if (!m_instalace || m_instalace->zaloha().isEmpty())
        return text;
    return text + QStringLiteral("\rPůvodní adresář okrsku byl uložen do zálohy ") + m_instalace->zaloha();
}

VysledekKroku PostupInstalace::Start(UzivatelInstalace &uzivatel)
{
    if (m_instalace || m_odinstalace) [[unlikely]]
        qFatal("PostupInstalace::Start called a second time");
    // Run under the uninstaller's name: its panel alone.
    if (std::optional<QString> rok = RokOdinstalatoru(m_prostredi.programSetupu))
        return startOdinstalace(*rok);

    // Log lines gathered before the `Instalace` exists. They are copied into it further down, and
    // `log()` returns them until then.
    m_logPredInstalaci = {QStringLiteral("vw=") + VerzeWinTohotoSystemu()};
    // Without a printer the protocol goes to a file the user chooses at the end.
    if (m_prostredi.jeTiskarna && !m_prostredi.jeTiskarna())
        uzivatel.oznameni(hlaska(kTiskarna));

    QString pismo = QStringLiteral("Courier New");
    QString suffix;
    // Without a font callback, "Courier New" is used unchecked and the suffix stays empty. The CE
    // variant is preferred, and its " CE" suffix is passed on for protocol printing.
    if (m_prostredi.jePevnePismo) {
        if (m_prostredi.jePevnePismo(QStringLiteral("Courier New CE"))) {
            pismo = QStringLiteral("Courier New CE");
            suffix = QStringLiteral(" CE");
        } else if (!m_prostredi.jePevnePismo(pismo)) {
            // The form stays without a panel; the user can only close it.
            return VysledekKroku{Prubeh::Selhalo, {hlaska(kPismo)}};
        }
    }

    // The setup program's folder with a trailing "/". Both the settings and
    // `Nastaveni::NazevSouboru` are resolved against it.
    const QString zdroj = withSlash(QFileInfo(m_prostredi.programSetupu).absolutePath());
    // A settings path given by the environment skips both the file choice and the "Okrsek"
    // question.
    QString cesta = m_prostredi.souborNastaveni;
    if (cesta.isEmpty()) {
        const VolbaNastaveni volba = ZvolSouborNastaveni(m_prostredi.programSetupu, zdroj);
        cesta = volba.cesta;
        if (volba.otazka && uzivatel.otazka(hlaska(QStringLiteral("Okrsek"))))
            cesta = volba.cestaO;
    }
    Result<NastaveniInstalace> nastaveni = NastaveniInstalace::nacti(cesta);
    if (!nastaveni.ok())
        return konecProgramu(nastaveni.error());
    Result<Nastaveni> klice =
        Nastaveni::nacti(platform::resolvePath(zdroj, QString::fromLatin1(Nastaveni::NazevSouboru)));
    if (!klice.ok())
        return konecProgramu(klice.error());
    // Menu and desktop folders are overridden only when the environment names them.
    m_instalace = std::make_unique<Instalace>(nastaveni.value(), klice.value(), zdroj, m_prostredi.programSetupu);
    if (!m_prostredi.slozkaNabidky.isEmpty())
        m_instalace->slozkaNabidky = withSlash(m_prostredi.slozkaNabidky);
    if (!m_prostredi.slozkaPlochy.isEmpty())
        m_instalace->slozkaPlochy = withSlash(m_prostredi.slozkaPlochy);
    m_instalace->PismoCE = suffix;
    m_instalace->NazevPisma = pismo;
    if (m_prostredi.hodiny)
        m_instalace->hodiny = m_prostredi.hodiny;
    m_instalace->log = m_logPredInstalaci;
    // This must run before branching. A nonempty `AdresarInstalace` afterwards means an earlier
    // installation fixes the directory, so the disk panel is skipped.
    m_instalace->NajdiPredchoziInstalaci();

    if (jePM()) {
        m_nadpis = QStringLiteral("Instalace programu pro pořízení okrskových výsledků");
        m_panel = PanelInstalace::InstalacniHeslo;
        m_fokus = PoleInstalace::InstalacniHeslo;
        // A default result leaves the form on the newly set panel and field.
        return {};
    }
    m_nadpis = QStringLiteral("Instalace programu pro okrskové volební komise") +
               (jeDemo() ? QStringLiteral(" - demoverze") : QString());
    return m_instalace->AdresarInstalace.isEmpty() ? naplnDisky() : instalacniPanel();
}

VysledekKroku PostupInstalace::startOdinstalace(const QString &rok)
{
    // Without given folders, the platform's menu and desktop folders are used.
    const QString nabidka = m_prostredi.slozkaNabidky.isEmpty() ? platform::SlozkaNabidky() : m_prostredi.slozkaNabidky;
    const QString plocha = m_prostredi.slozkaPlochy.isEmpty() ? platform::SlozkaPlochy() : m_prostredi.slozkaPlochy;
    m_odinstalace = std::make_unique<Odinstalace>(rok, nabidka, plocha);
    m_titulek = QStringLiteral("Volby");
    m_nadpis = QStringLiteral("Odebrání programu");
    m_panel = PanelInstalace::Odinstalace;
    m_fokus = PoleInstalace::Odinstalace;
    // Read once here and again after each removal, so the form lists what is really left.
    m_polozky = m_odinstalace->Polozky();
    return {};
}

VysledekKroku PostupInstalace::Odeber(const QStringList &zaskrtnute)
{
    naPanelu(PanelInstalace::Odinstalace, "Odeber");
    // Nothing listed: nothing is left to remove.
    if (m_polozky.isEmpty())
        return konecProgramu(QString());
    Result<Odinstalace::Odebrano> v = m_odinstalace->Odeber(zaskrtnute);
    // Re-read even after a failure: entries handled before the failing one are already gone.
    m_polozky = m_odinstalace->Polozky();
    m_fokus = PoleInstalace::Odinstalace;
    VysledekKroku k;
    if (!v.ok()) {
        k.prubeh = Prubeh::Selhalo;
        k.hlaseni << hlaska(v.error());
        return k;
    }
    if (v->konec) {
        k = konecProgramu(QString());
        if (!v->zprava.isEmpty())
            k.hlaseni << hlaska(v->zprava, DruhHlasky::Informace);
    }
    return k;
}

VysledekKroku PostupInstalace::HesloZadano(const QString &heslo)
{
    naPanelu(PanelInstalace::InstalacniHeslo, "HesloZadano");
    // The typed password is upper-cased before the check, so its letter case does not matter. Only
    // `ChybneHeslo` keeps the panel open.
    if (Status s = m_instalace->KontrolaHesla(heslo.toUpper()); !s.ok()) {
        // A wrong password is refused; settings without a valid one end the program.
        if (s.kind<ChybaInstalace>() == ChybaInstalace::ChybneHeslo)
            return odmitnuti(PoleInstalace::InstalacniHeslo, s.error());
        return konecProgramu(s.error());
    }
    return m_instalace->AdresarInstalace.isEmpty() ? naplnDisky() : instalacniPanel();
}

VysledekKroku PostupInstalace::naplnDisky()
{
    // The disks are read afresh each time this panel is entered.
    const VolbaDisku v = ZvolDisk(PevneDiskyInstalace());
    m_disky = v.disky;
    if (v.disky.isEmpty())
        return konecProgramu(kMaloMista);
    m_panel = PanelInstalace::DiskAdresar;
    m_disk = v.disk;
    m_adresar = v.adresar;
    m_upozorneni = v.upozorneni;
    m_fokus = PoleInstalace::Pokracovat;
    return {};
}

VysledekKroku PostupInstalace::DiskZadan(const QString &disk)
{
    naPanelu(PanelInstalace::DiskAdresar, "DiskZadan");
    // The offered positions are compared with a trailing "/", so input typed with or without one
    // matches.
    const QString d = withSlash(disk.trimmed());
    if (!m_disky.contains(d)) {
        // A refused disk resets the field to the first offered disk, with no message.
        m_disk = m_disky.value(0);
        return odmitnuti(PoleInstalace::Disk);
    }
    m_disk = d;
    // The list is re-read to find the chosen disk's default directory and whether it is writable.
    for (const PevnyDiskInfo &i : PevneDiskyInstalace()) {
        if (i.pozice != d)
            continue;
        m_adresar = i.adresar;
        m_upozorneni =
            i.zapisovatelny
                ? QString()
                : QStringLiteral("Do adresáře %1 nemůžete zapisovat, zvolte jiný disk nebo adresář.").arg(i.adresar);
    }
    m_fokus = PoleInstalace::Pokracovat;
    return {};
}

VysledekKroku PostupInstalace::ZmenitAdresar(UzivatelInstalace &uzivatel)
{
    naPanelu(PanelInstalace::DiskAdresar, "ZmenitAdresar");
    // A cancelled choice keeps the directory shown.
    const QString zvoleny = uzivatel.vyberAdresare(m_disk);
    if (!zvoleny.isEmpty()) {
        // Example: choosing "/data" gives the directory "/data/Volby".
        m_adresar = withSlash(zvoleny) + QStringLiteral("Volby");
        m_upozorneni.clear();
    }
    m_fokus = PoleInstalace::Pokracovat;
    return {};
}

VysledekKroku PostupInstalace::Pokracovat(const QString &adresar)
{
    naPanelu(PanelInstalace::DiskAdresar, "Pokracovat");
    // The user may have edited the directory field. `ZvolAdresar` decides whether the trimmed text
    // is usable.
    m_adresar = adresar.trimmed();
    if (Status s = m_instalace->ZvolAdresar(m_adresar); !s.ok()) {
        VysledekKroku k = selhani(s);
        // Set after `selhani`, so a refused directory gets the focus back.
        m_fokus = PoleInstalace::Adresar;
        return k;
    }
    return instalacniPanel();
}

VysledekKroku PostupInstalace::instalacniPanel()
{
    // The panel's own checks first (a demonstration over real precincts ends here),
    // then the work directory the panel's checks read.
    VysledekKroku k = jePM() ? panelPM() : panelOkrsku();
    // An ended program or a refused panel returns unchanged, and the work directory is not
    // prepared.
    if (konec() || !k.hotovo())
        return k;
    VysledekKroku p = pripravPracovniAdresar();
    // The panel's messages come before those of preparing the work directory.
    p.hlaseni = k.hlaseni + p.hlaseni;
    return p;
}

VysledekKroku PostupInstalace::pripravPracovniAdresar()
{
    const Status s = m_instalace->PripravPracovniAdresar();
    if (s.ok())
        return {};
    // Without its work directory no panel check can run: nothing is left to do.
    return konecProgramu(s.error());
}

VysledekKroku PostupInstalace::panelOkrsku()
{
    m_panel = PanelInstalace::Okrsek;
    // Each entry to the panel starts from empty data and withdraws earlier acceptances.
    m_udaje = UdajeInstalace();
    m_stav.zapomen(StavInstalace::Obec | StavInstalace::Instalovat);
    // A municipality found here (for example from an earlier installation) is accepted at once,
    // and the focus skips to the precinct.
    Result<NalezenaObec> n = m_instalace->NajdiObec();
    if (!n.ok())
        return selhani(n.status());
    if (n->nalezena) {
        m_udaje.obec = n->obec;
        m_udaje.nazevObce = n->nazevObce;
        m_stav.prijmi(StavInstalace::Obec);
        m_fokus = PoleInstalace::CisloOkrsku;
    } else {
        m_fokus = PoleInstalace::CisloObce;
    }
    return {};
}

VysledekKroku PostupInstalace::ObecZadana(const QString &obec)
{
    naPanelu(PanelInstalace::Okrsek, "ObecZadana");
    // Retyping the accepted municipality changes nothing and needs no lookup.
    if (m_stav.je(StavInstalace::Obec) && obec == m_udaje.obec) {
        m_fokus = PoleInstalace::CisloOkrsku;
        return {};
    }
    // Another municipality: nothing accepted for the one before counts any more.
    m_stav.zapomen(StavInstalace::Obec | StavInstalace::Instalovat);
    m_udaje.obec.clear();
    m_udaje.nazevObce.clear();
    NalezenaObec n;
    // Too long or non-numeric input skips the lookup and falls through to the `kChybnaObec`
    // refusal. A failing lookup is a failure, not a refusal.
    if (obec.size() <= DelkaObce && jsouCislice(obec)) {
        Result<NalezenaObec> r = m_instalace->KontrolaObce(obec);
        if (!r.ok())
            return selhani(r.status());
        n = r.value();
    }
    if (!n.nalezena)
        return odmitnuti(PoleInstalace::CisloObce, kChybnaObec);
    m_udaje.obec = n.obec;
    m_udaje.nazevObce = n.nazevObce;
    m_stav.prijmi(StavInstalace::Obec);
    m_fokus = PoleInstalace::CisloOkrsku;
    return {};
}

VysledekKroku PostupInstalace::OkrsekZadan(const QString &okrsek)
{
    naPanelu(PanelInstalace::Okrsek, "OkrsekZadan");
    // `Instalovat` is withdrawn first, so no refused precinct leaves installing enabled.
    m_stav.zapomen(StavInstalace::Instalovat);
    m_udaje.okrsek.clear();
    // The municipality's refusal was said when it was left.
    if (!m_stav.je(StavInstalace::Obec))
        return odmitnuti(PoleInstalace::CisloObce);
    std::optional<QString> cislo;
    if (!okrsek.isEmpty() && okrsek.size() <= DelkaOkrsku && jsouCislice(okrsek)) {
        Result<std::optional<QString>> r = m_instalace->KontrolaOkrsku(okrsek);
        if (!r.ok())
            return selhani(r.status());
        // What is stored is the number `KontrolaOkrsku` returns, not the typed text. `nullopt`
        // means an unknown precinct.
        cislo = r.value();
    }
    if (!cislo)
        return odmitnuti(PoleInstalace::CisloOkrsku, kChybnyOkrsek);
    m_udaje.okrsek = *cislo;
    m_stav.prijmi(StavInstalace::Instalovat);
    m_fokus = PoleInstalace::Instalovat;
    return {};
}

VysledekKroku PostupInstalace::panelPM()
{
    m_panel = PanelInstalace::PrebiraciMisto;
    m_udaje = UdajeInstalace();
    m_stav.zapomen(StavInstalace::Stanice | StavInstalace::HesloSpravce | StavInstalace::OpakovaniHesla |
                   StavInstalace::Instalovat);
    // Partial installation is offered only when an earlier installation of this point is found, or
    // after `CastecnaKlavesa`.
    m_stav.castecnaNabidnuta = false;
    if (m_instalace->NactiPM(m_udaje)) {
        // An earlier installation of this point: offer to replace its program only.
        m_stav.prijmi(StavInstalace::Stanice);
        m_stav.castecnaNabidnuta = true;
        m_udaje.castecna = true;
        m_fokus = PoleInstalace::Castecna;
    } else {
        m_fokus = PoleInstalace::Stanice;
    }
    return {};
}

VysledekKroku PostupInstalace::StaniceZadana(const QString &stanice)
{
    naPanelu(PanelInstalace::PrebiraciMisto, "StaniceZadana");
    m_stav.zapomen(StavInstalace::Stanice | StavInstalace::Instalovat);
    // Example: "00" passes the digit check, but `toInt()` gives 0, so it is refused.
    if (stanice.isEmpty() || stanice.size() > DelkaStanice || !jsouCislice(stanice) || stanice.toInt() == 0) {
        m_udaje.stanice.clear();
        return odmitnuti(PoleInstalace::Stanice, QStringLiteral("Zadejte číslo stanice 1 až 99."));
    }
    QString cislo = stanice;
    // Only the point's own fields change here; "Částečná instalace" keeps its choice.
    if (Status s = m_instalace->KontrolaStanice(cislo, m_udaje); !s.ok())
        return selhani(s);
    // What is stored is `cislo` as it stands after `KontrolaStanice`.
    m_udaje.stanice = cislo;
    m_stav.prijmi(StavInstalace::Stanice);
    m_fokus = PoleInstalace::HesloSpravce;
    return {};
}

VysledekKroku PostupInstalace::CastecnaKlavesa(bool enter)
{
    naPanelu(PanelInstalace::PrebiraciMisto, "CastecnaKlavesa");
    if (enter) {
        // With a partial installation, Enter skips both password fields.
        m_fokus = m_udaje.castecna ? PoleInstalace::Instaluje : PoleInstalace::HesloSpravce;
        return {};
    }
    // Any other key turns the partial installation on and makes it choosable.
    m_stav.castecnaNabidnuta = true;
    m_udaje.castecna = true;
    m_stav.zapomen(StavInstalace::Instalovat);
    m_fokus = PoleInstalace::Castecna;
    return {};
}

void PostupInstalace::NastavCastecnou(bool castecna)
{
    naPanelu(PanelInstalace::PrebiraciMisto, "NastavCastecnou");
    // Until the partial installation has been offered, the choice is ignored.
    if (!m_stav.castecnaNabidnuta)
        return;
    m_udaje.castecna = castecna;
    m_stav.zapomen(StavInstalace::Instalovat);
}

VysledekKroku PostupInstalace::HesloSpravceZadano(const QString &heslo)
{
    naPanelu(PanelInstalace::PrebiraciMisto, "HesloSpravceZadano");
    m_stav.zapomen(StavInstalace::HesloSpravce | StavInstalace::OpakovaniHesla | StavInstalace::Instalovat);
    m_udaje.hesloSpravce.clear();
    m_opakovani.clear();
    // The bounds apply to the upper-cased text, the same form that is stored and compared with the
    // repetition.
    const QString h = heslo.toUpper();
    if (h.size() < MinDelkaHeslaSpravce || h.size() > MaxDelkaHeslaSpravce)
        return odmitnuti(PoleInstalace::HesloSpravce,
                         QStringLiteral("Heslo pro uživatele SPRAVCE musí mít %1 až %2 znaků.")
                             .arg(MinDelkaHeslaSpravce)
                             .arg(MaxDelkaHeslaSpravce));
    m_udaje.hesloSpravce = h;
    m_stav.prijmi(StavInstalace::HesloSpravce);
    m_fokus = PoleInstalace::OpakovaniHesla;
    return {};
}

VysledekKroku PostupInstalace::OpakovaniZadano(const QString &heslo)
{
    naPanelu(PanelInstalace::PrebiraciMisto, "OpakovaniZadano");
    m_stav.zapomen(StavInstalace::Instalovat);
    const QString h = heslo.toUpper();
    // The repetition must match the accepted upper-cased password. An empty one never matches.
    if (m_stav.je(StavInstalace::HesloSpravce) && !h.isEmpty() && h == m_udaje.hesloSpravce) {
        m_opakovani = h;
        m_stav.prijmi(StavInstalace::OpakovaniHesla);
        m_fokus = PoleInstalace::Instaluje;
        return {};
    }
    // A mismatch discards both entries and sends the focus back to the first password.
    m_stav.zapomen(StavInstalace::HesloSpravce | StavInstalace::OpakovaniHesla);
    m_udaje.hesloSpravce.clear();
    m_opakovani.clear();
    return odmitnuti(PoleInstalace::HesloSpravce,
                     QStringLiteral("Opakované heslo se neshoduje s heslem pro uživatele SPRAVCE."));
}

VysledekKroku PostupInstalace::InstalujeZadano(const QString &jmeno)
{
    naPanelu(PanelInstalace::PrebiraciMisto, "InstalujeZadano");
    m_stav.zapomen(StavInstalace::Instalovat);
    const QString j = jmeno.trimmed();
    if (j.size() < MinDelkaInstaluje || j.size() > MaxDelkaInstaluje) {
        m_udaje.instaluje.clear();
        return odmitnuti(PoleInstalace::Instaluje, QStringLiteral("Jméno instalujícího musí mít %1 až %2 znaků.")
                                                       .arg(MinDelkaInstaluje)
                                                       .arg(MaxDelkaInstaluje));
    }
    // The name is kept even if the checks below refuse for a missing station or password.
    m_udaje.instaluje = j;
    // The partial choice counts only once it has been offered, as in `Instaluj`.
    const bool castecna = m_stav.castecnaNabidnuta && m_udaje.castecna;
    if (!m_stav.je(StavInstalace::Stanice))
        return odmitnuti(PoleInstalace::Stanice, QStringLiteral("Zadejte číslo stanice 1 až 99."));
    if (!castecna && !(m_stav.je(StavInstalace::HesloSpravce) && m_stav.je(StavInstalace::OpakovaniHesla)))
        return odmitnuti(PoleInstalace::HesloSpravce,
                         QStringLiteral("Zadejte heslo pro uživatele SPRAVCE a jeho opakování."));
    m_stav.prijmi(StavInstalace::Instalovat);
    m_fokus = PoleInstalace::Instalovat;
    return {};
}

void PostupInstalace::ZmenaPole(PoleInstalace pole)
{
    // Editing a field withdraws what depended on it. Example: changing the municipality clears its
    // name and both `Obec` and `Instalovat`.
    switch (pole) {
    case PoleInstalace::CisloObce:
        m_stav.zapomen(StavInstalace::Obec | StavInstalace::Instalovat);
        m_udaje.nazevObce.clear();
        break;
    case PoleInstalace::Stanice:
        m_stav.zapomen(StavInstalace::Stanice | StavInstalace::Instalovat);
        break;
    case PoleInstalace::HesloSpravce:
        m_stav.zapomen(StavInstalace::HesloSpravce | StavInstalace::OpakovaniHesla | StavInstalace::Instalovat);
        break;
    case PoleInstalace::OpakovaniHesla:
        m_stav.zapomen(StavInstalace::OpakovaniHesla | StavInstalace::Instalovat);
        break;
    case PoleInstalace::CisloOkrsku:
    case PoleInstalace::Instaluje:
    case PoleInstalace::Castecna:
        m_stav.zapomen(StavInstalace::Instalovat);
        break;
    default:
        break;
    }
}

VysledekKroku PostupInstalace::Instaluj(UzivatelInstalace &uzivatel)
{
    // The panel expected depends on the medium's kind.
    naPanelu(jePM() ? PanelInstalace::PrebiraciMisto : PanelInstalace::Okrsek, "Instaluj");
    if (!lzeInstalovat())
        return odmitnuti(m_fokus);
    // A copy, so that forcing `castecna` here leaves the form's data as shown.
    UdajeInstalace u = m_udaje;
    u.castecna = jePM() && m_stav.castecnaNabidnuta && m_udaje.castecna;
    // Each installation step's text is passed to the user as progress.
    const Status s = m_instalace->BInstalovat(u, [&](const QString &krok) { uzivatel.prubeh(krok); });
    if (!s.ok())
        return selhani(s);

    VysledekKroku k;
    if (m_instalace->nastaveni().tiskProtokolu()) {
        const QStringList radky = m_instalace->RadkyProtokolu(u, m_instalace->hodiny());
        // The installation is complete by now: a protocol that could not be printed is
        // said and logged, and the installation still ends properly (the work directory
        // with the decrypted registers must not stay behind).
        if (Status p = uzivatel.tiskniProtokol(radky, m_instalace->PismoCE); !p.ok()) {
            const QString text = QStringLiteral("Protokol o instalaci nebyl vytištěn: ") + p.error();
            m_instalace->log << text;
            k.hlaseni << hlaska(seZalohou(text));
        }
    }
    m_instalace->log << kKonec;
    // After a successful installation, a log that cannot be written still fails the step, with the
    // backup note.
    if (Status z = m_instalace->ZapisLog(); !z.ok())
        return selhani(z);
    QString konec = kKonec;
    if (!m_instalace->zaloha().isEmpty())
        konec += QStringLiteral("\rPůvodní adresář okrsku byl uložen do zálohy ") + m_instalace->zaloha();
    k.hlaseni << hlaska(konec, DruhHlasky::Informace);
    // In log mode the work directory stays and only the panel is cleared. Otherwise it is deleted
    // and the program ends.
    if (!jeLog()) {
        // After the end is recorded: a folder that cannot be removed is said after it.
        if (Status z = m_instalace->SmazPracovniAdresar(); !z.ok())
            k.hlaseni << hlaska(QStringLiteral("Pracovní adresář instalace nebyl smazán: ") + z.error());
        m_stav.faze = StavInstalace::Faze::Konec;
    } else {
        m_panel = PanelInstalace::Zadny;
    }
    m_stav.zapomen(StavInstalace::Instalovat);
    m_fokus = PoleInstalace::Zadne;
    return k;
}

VysledekKroku PostupInstalace::Instaluj(const ZadaniInstalace &zadani, UzivatelInstalace &uzivatel)
{
    // This overload runs the whole installation without the form, on a fresh object.
    if (m_instalace || m_odinstalace) [[unlikely]]
        qFatal("PostupInstalace::Instaluj with the whole installation's data called after the start");
    VysledekKroku vse;
    // Each step's messages in order; false when the road ends there.
    auto krok = [&vse](const VysledekKroku &k) {
        // The last step's outcome is kept and all messages are gathered in order.
        vse.prubeh = k.prubeh;
        vse.hlaseni += k.hlaseni;
        return k.hotovo();
    };
    // The data given do not fit the medium or the earlier installation.
    auto nelze = [&](const QString &text) {
        krok(odmitnuti(m_fokus, text));
        return vse;
    };
    if (!krok(Start(uzivatel)))
        return vse;
    // The medium's kind must match the requested kind.
    if (jePM() != zadani.pm)
        return nelze(QStringLiteral("Instalační médium je pro %1, ne pro zadaný druh instalace.")
                         .arg(jePM() ? QStringLiteral("přebírací místo") : QStringLiteral("okrsky")));
    if (zadani.pm && !krok(HesloZadano(zadani.heslo)))
        return vse;
    // The disk panel appears only without an earlier installation. Otherwise the given directory
    // must equal the existing one, compared with trailing "/".
    if (m_panel == PanelInstalace::DiskAdresar) {
        if (!krok(Pokracovat(zadani.adresar)))
            return vse;
    } else if (withSlash(zadani.adresar) != adresarInstalace()) {
        return nelze(QStringLiteral("Programy jsou již nainstalovány v adresáři „%1“; další instalace jdou do "
                                    "téhož adresáře.")
                         .arg(adresarInstalace()));
    }
    if (!zadani.pm) {
        if (!krok(ObecZadana(zadani.obec)) || !krok(OkrsekZadan(zadani.okrsek)))
            return vse;
    } else {
        // A partial installation requested but not offered is refused, with a message naming the
        // program folder.
        if (zadani.castecna && !castecnaViditelna())
            return nelze(QStringLiteral("Částečná instalace: v adresáři „%1“ není soubor pm.txt.")
                             .arg(m_instalace->adresarProgramu()));
        if (!zadani.castecna) {
            // This drops the partial choice that `panelPM` preselects for an earlier installation,
            // so the full entry runs.
            NastavCastecnou(false);
            // The same password is given as its own repetition.
            if (!krok(StaniceZadana(zadani.stanice)) || !krok(HesloSpravceZadano(zadani.hesloSpravce)) ||
                !krok(OpakovaniZadano(zadani.hesloSpravce)))
                return vse;
        }
        if (!krok(InstalujeZadano(zadani.instaluje)))
            return vse;
    }
    // The final step's result is already in `vse`.
    krok(Instaluj(uzivatel));
    return vse;
}
