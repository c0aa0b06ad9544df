#include "setup/PostupInstalace.h"

#include "data/Nastaveni.h"
#include "data/TStanice.h"
#include "platform/PathResolver.h"
#include "platform/PevneDisky.h"
#include "setup/PrevodRegistru.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <unistd.h>

using platform::withSlash;

namespace {

const QString kTiskarna = QStringLiteral("Pro použití okrskového programu je potřeba mít instalovánu tiskárnu!!!");
const QString kPismo = QStringLiteral("Nepodařilo se nastavit font\r\nCourier New (Courier New CE)");
const QString kMaloMista = QStringLiteral("Málo místa pro instalaci");
const QString kChybneHeslo = QStringLiteral("Chybné instalační heslo");
const QString kChybnaObec = QStringLiteral("Chybně zadané číslo obce");
const QString kChybnyOkrsek = QStringLiteral("Chybně zadané číslo okrsku");
const QString kKonec = QStringLiteral("Konec instalace");

// The messages after which the program ends (all others stop the step only).
bool jeKoncova(const QString &text)
{
    static const QStringList koncove{
        QStringLiteral("Chybí archiv"),
        QStringLiteral("Chybná délka archivu"),
        QStringLiteral("Chybí nebo neúplné registry"),
        QStringLiteral("Nenalezen číselník obcí"),
        QStringLiteral("Nenalezen soubor *.kxml"),
        QStringLiteral("Nenalezen číselník pm"),
        QStringLiteral("Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky"),
        TextChybyKontrolyRegistru(),
    };
    return koncove.contains(text);
}

bool jsouCislice(const QString &t)
{
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(t).hasMatch();
}

} // namespace

const QString PostupInstalace::Titulek = QString::fromUtf8(Instalace::TitulekFormulare);

QStringList KrokPostupu::texty() const
{
    QStringList t;
    for (const HlaskaInstalace &h : hlaseni)
        t << h.text;
    return t;
}

bool LzeZapsatAdresar(const QString &adresar)
{
    QString cesta = QDir::cleanPath(adresar);
    // The nearest folder that exists decides: the rest is created below it.
    while (!QFileInfo(cesta).exists()) {
        const QString rodic = QFileInfo(cesta).path();
        if (rodic == cesta)
            return false;
        cesta = rodic;
    }
    return QFileInfo(cesta).isDir() && ::access(QFile::encodeName(cesta).constData(), W_OK | X_OK) == 0;
}

QList<PevnyDiskInfo> PevneDiskyInstalace()
{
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

KrokPostupu PostupInstalace::odmitnuti(PoleInstalace pole, const QString &text)
{
    m_fokus = pole;
    KrokPostupu k;
    k.prubeh = PrubehInstalace::Odmitnuto;
    if (!text.isEmpty())
        k.hlaseni << HlaskaInstalace{text};
    return k;
}

KrokPostupu PostupInstalace::konecProgramu(const QString &text)
{
    m_konec = true;
    KrokPostupu k;
    k.prubeh = PrubehInstalace::Konec;
    k.hlaseni << HlaskaInstalace{text};
    return k;
}

KrokPostupu PostupInstalace::selhani(const Status &s)
{
    if (jeKoncova(s.error()))
        return konecProgramu(seZalohou(s.error()));
    KrokPostupu k;
    k.prubeh = PrubehInstalace::Selhalo;
    k.hlaseni << HlaskaInstalace{seZalohou(s.error())};
    return k;
}

KrokPostupu PostupInstalace::vysledekKroku(const Status &s)
{
    return s.ok() ? KrokPostupu() : selhani(s);
}

QString PostupInstalace::seZalohou(const QString &text) const
{
    if (!m_instalace || m_instalace->zaloha().isEmpty())
        return text;
    return text + QStringLiteral("\rPůvodní adresář okrsku byl uložen do zálohy ") + m_instalace->zaloha();
}

KrokPostupu PostupInstalace::Start(UzivatelInstalace &uzivatel)
{
    KrokPostupu k;
    m_logPredInstalaci = {QStringLiteral("vw=") + VerzeWinTohotoSystemu()};
    // Without a printer the protocol goes to a file the user chooses at the end.
    if (!m_prostredi.jeTiskarna)
        uzivatel.oznameni(HlaskaInstalace{kTiskarna});

    QString pismo = QStringLiteral("Courier New");
    QString suffix;
    if (m_prostredi.jePevnePismo) {
        if (m_prostredi.jePevnePismo(QStringLiteral("Courier New CE"))) {
            pismo = QStringLiteral("Courier New CE");
            suffix = QStringLiteral(" CE");
        } else if (!m_prostredi.jePevnePismo(pismo)) {
            // The form stays without a panel; the user can only close it.
            k.prubeh = PrubehInstalace::Selhalo;
            k.hlaseni << HlaskaInstalace{kPismo};
            return k;
        }
    }

    const QString zdroj = withSlash(QFileInfo(m_prostredi.programSetupu).absolutePath());
    QString cesta = m_prostredi.souborNastaveni;
    if (cesta.isEmpty()) {
        const VolbaNastaveni volba = ZvolSouborNastaveni(m_prostredi.programSetupu, zdroj);
        cesta = volba.cesta;
        if (volba.otazka && uzivatel.otazka(QStringLiteral("Okrsek")))
            cesta = volba.cestaO;
    }
    Result<NastaveniInstalace> nastaveni = NastaveniInstalace::nacti(cesta);
    if (!nastaveni.ok()) {
        KrokPostupu c = konecProgramu(nastaveni.error());
        c.hlaseni = k.hlaseni + c.hlaseni;
        return c;
    }
    Result<Nastaveni> klice =
        Nastaveni::nacti(platform::resolvePath(zdroj, QString::fromLatin1(Nastaveni::NazevSouboru)));
    if (!klice.ok()) {
        KrokPostupu c = konecProgramu(klice.error());
        c.hlaseni = k.hlaseni + c.hlaseni;
        return c;
    }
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
    m_instalace->NajdiPredchoziInstalaci();

    KrokPostupu dalsi;
    if (!jePM()) {
        m_nadpis = QStringLiteral("Instalace programu pro okrskové volební komise") +
                   (jeDemo() ? QStringLiteral(" - demoverze") : QString());
        dalsi = m_instalace->AdresarInstalace.isEmpty() ? naplnDisky() : instalacniPanel();
    } else {
        m_nadpis = QStringLiteral("Instalace programu pro pořízení okrskových výsledků");
        m_panel = PanelInstalace::InstalacniHeslo;
        m_fokus = PoleInstalace::InstalacniHeslo;
    }
    dalsi.hlaseni = k.hlaseni + dalsi.hlaseni;
    return dalsi;
}

KrokPostupu PostupInstalace::HesloZadano(const QString &heslo)
{
    if (m_konec || m_panel != PanelInstalace::InstalacniHeslo)
        return {};
    Result<bool> ok = m_instalace->KontrolaHesla(heslo.toUpper());
    if (!ok.ok())
        return konecProgramu(ok.error());
    if (!ok.value())
        return odmitnuti(PoleInstalace::InstalacniHeslo, kChybneHeslo);
    return m_instalace->AdresarInstalace.isEmpty() ? naplnDisky() : instalacniPanel();
}

KrokPostupu PostupInstalace::naplnDisky()
{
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

KrokPostupu PostupInstalace::DiskZadan(const QString &disk)
{
    if (m_konec || m_panel != PanelInstalace::DiskAdresar)
        return {};
    const QString d = withSlash(disk.trimmed());
    if (!m_disky.contains(d)) {
        m_disk = m_disky.value(0);
        return odmitnuti(PoleInstalace::Disk);
    }
    m_disk = d;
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

KrokPostupu PostupInstalace::ZmenitAdresar(UzivatelInstalace &uzivatel)
{
    if (m_konec || m_panel != PanelInstalace::DiskAdresar)
        return {};
    // A cancelled choice keeps the directory shown.
    const QString zvoleny = uzivatel.vyberAdresare(m_disk);
    if (!zvoleny.isEmpty()) {
        m_adresar = withSlash(zvoleny) + QStringLiteral("Volby");
        m_upozorneni.clear();
    }
    m_fokus = PoleInstalace::Pokracovat;
    return {};
}

KrokPostupu PostupInstalace::Pokracovat(const QString &adresar)
{
    if (m_konec || m_panel != PanelInstalace::DiskAdresar)
        return {};
    m_adresar = adresar.trimmed();
    if (Status s = m_instalace->ZvolAdresar(m_adresar); !s.ok()) {
        KrokPostupu k = selhani(s);
        m_fokus = PoleInstalace::Adresar;
        return k;
    }
    return instalacniPanel();
}

KrokPostupu PostupInstalace::instalacniPanel()
{
    // The panel's own checks first (a demonstration over real precincts ends here),
    // then the work directory the panel's checks read.
    KrokPostupu k = jePM() ? panelPM() : panelOkrsku();
    if (m_konec || !k.hotovo())
        return k;
    KrokPostupu p = pripravPracovniAdresar();
    p.hlaseni = k.hlaseni + p.hlaseni;
    return p;
}

KrokPostupu PostupInstalace::pripravPracovniAdresar()
{
    const Status s = m_instalace->PripravPracovniAdresar();
    if (s.ok())
        return {};
    // Without its work directory no panel check can run: nothing is left to do.
    return konecProgramu(s.error());
}

KrokPostupu PostupInstalace::panelOkrsku()
{
    m_panel = PanelInstalace::Okrsek;
    m_udaje = UdajeInstalace();
    m_obecPrijata = false;
    m_lzeInstalovat = false;
    NalezenaObec n;
    if (Status s = m_instalace->NajdiObec(n); !s.ok())
        return selhani(s);
    if (n.nalezena) {
        m_udaje.obec = n.obec;
        m_udaje.nazevObce = n.nazevObce;
        m_obecPrijata = true;
        m_fokus = PoleInstalace::CisloOkrsku;
    } else {
        m_fokus = PoleInstalace::CisloObce;
    }
    return {};
}

KrokPostupu PostupInstalace::ObecZadana(const QString &obec)
{
    if (m_konec || m_panel != PanelInstalace::Okrsek)
        return {};
    if (m_obecPrijata && obec == m_udaje.obec) {
        m_fokus = PoleInstalace::CisloOkrsku;
        return {};
    }
    // Another municipality: nothing accepted for the one before counts any more.
    m_obecPrijata = false;
    m_lzeInstalovat = false;
    m_udaje.obec.clear();
    m_udaje.nazevObce.clear();
    QString nazev;
    bool nalezena = false;
    if (obec.size() <= DelkaObce && jsouCislice(obec)) {
        if (Status s = m_instalace->KontrolaObce(obec, nazev, nalezena); !s.ok())
            return selhani(s);
    }
    if (!nalezena)
        return odmitnuti(PoleInstalace::CisloObce, kChybnaObec);
    m_udaje.obec = obec;
    m_udaje.nazevObce = nazev;
    m_obecPrijata = true;
    m_fokus = PoleInstalace::CisloOkrsku;
    return {};
}

KrokPostupu PostupInstalace::OkrsekZadan(const QString &okrsek)
{
    if (m_konec || m_panel != PanelInstalace::Okrsek)
        return {};
    m_lzeInstalovat = false;
    m_udaje.okrsek.clear();
    // The municipality's refusal was said when it was left.
    if (!m_obecPrijata)
        return odmitnuti(PoleInstalace::CisloObce);
    QString cislo = okrsek;
    bool prijat = false;
    if (!okrsek.isEmpty() && okrsek.size() <= DelkaOkrsku && jsouCislice(okrsek)) {
        if (Status s = m_instalace->KontrolaOkrsku(cislo, prijat); !s.ok())
            return selhani(s);
    }
    if (!prijat)
        return odmitnuti(PoleInstalace::CisloOkrsku, kChybnyOkrsek);
    m_udaje.okrsek = cislo;
    m_lzeInstalovat = true;
    m_fokus = PoleInstalace::Instalovat;
    return {};
}

KrokPostupu PostupInstalace::panelPM()
{
    m_panel = PanelInstalace::PrebiraciMisto;
    m_udaje = UdajeInstalace();
    m_stanicePrijata = m_hesloPrijato = m_opakovaniPrijato = false;
    m_castecnaViditelna = false;
    m_lzeInstalovat = false;
    if (m_instalace->NactiPM(m_udaje)) {
        // An earlier installation of this point: offer to replace its program only.
        m_stanicePrijata = true;
        m_castecnaViditelna = true;
        m_udaje.castecna = true;
        m_fokus = PoleInstalace::Castecna;
    } else {
        m_fokus = PoleInstalace::Stanice;
    }
    return {};
}

KrokPostupu PostupInstalace::StaniceZadana(const QString &stanice)
{
    if (m_konec || m_panel != PanelInstalace::PrebiraciMisto)
        return {};
    m_stanicePrijata = false;
    m_lzeInstalovat = false;
    if (stanice.isEmpty() || stanice.size() > DelkaStanice || !jsouCislice(stanice) || stanice.toInt() == 0) {
        m_udaje.stanice.clear();
        return odmitnuti(PoleInstalace::Stanice, QStringLiteral("Zadejte číslo stanice 1 až 99."));
    }
    QString cislo = stanice;
    // Only the point's own fields change here; "Částečná instalace" keeps its choice.
    if (Status s = m_instalace->KontrolaStanice(cislo, m_udaje); !s.ok())
        return selhani(s);
    m_udaje.stanice = cislo;
    m_stanicePrijata = true;
    m_fokus = PoleInstalace::HesloSpravce;
    return {};
}

KrokPostupu PostupInstalace::CastecnaKlavesa(bool enter)
{
    if (m_konec || m_panel != PanelInstalace::PrebiraciMisto)
        return {};
    if (enter) {
        m_fokus = m_udaje.castecna ? PoleInstalace::Instaluje : PoleInstalace::HesloSpravce;
        return {};
    }
    m_castecnaViditelna = true;
    m_udaje.castecna = true;
    m_lzeInstalovat = false;
    m_fokus = PoleInstalace::Castecna;
    return {};
}

void PostupInstalace::NastavCastecnou(bool castecna)
{
    if (m_panel != PanelInstalace::PrebiraciMisto || !m_castecnaViditelna)
        return;
    m_udaje.castecna = castecna;
    m_lzeInstalovat = false;
}

KrokPostupu PostupInstalace::HesloSpravceZadano(const QString &heslo)
{
    if (m_konec || m_panel != PanelInstalace::PrebiraciMisto)
        return {};
    m_hesloPrijato = m_opakovaniPrijato = false;
    m_lzeInstalovat = false;
    m_udaje.hesloSpravce.clear();
    m_opakovani.clear();
    const QString h = heslo.toUpper();
    if (h.size() < MinDelkaHeslaSpravce || h.size() > MaxDelkaHeslaSpravce)
        return odmitnuti(PoleInstalace::HesloSpravce,
                         QStringLiteral("Heslo pro uživatele SPRAVCE musí mít %1 až %2 znaků.")
                             .arg(MinDelkaHeslaSpravce)
                             .arg(MaxDelkaHeslaSpravce));
    m_udaje.hesloSpravce = h;
    m_hesloPrijato = true;
    m_fokus = PoleInstalace::OpakovaniHesla;
    return {};
}

KrokPostupu PostupInstalace::OpakovaniZadano(const QString &heslo)
{
    if (m_konec || m_panel != PanelInstalace::PrebiraciMisto)
        return {};
    m_lzeInstalovat = false;
    const QString h = heslo.toUpper();
    if (m_hesloPrijato && !h.isEmpty() && h == m_udaje.hesloSpravce) {
        m_opakovani = h;
        m_opakovaniPrijato = true;
        m_fokus = PoleInstalace::Instaluje;
        return {};
    }
    m_hesloPrijato = m_opakovaniPrijato = false;
    m_udaje.hesloSpravce.clear();
    m_opakovani.clear();
    return odmitnuti(PoleInstalace::HesloSpravce,
                     QStringLiteral("Opakované heslo se neshoduje s heslem pro uživatele SPRAVCE."));
}

KrokPostupu PostupInstalace::InstalujeZadano(const QString &jmeno)
{
    if (m_konec || m_panel != PanelInstalace::PrebiraciMisto)
        return {};
    m_lzeInstalovat = false;
    const QString j = jmeno.trimmed();
    if (j.size() < MinDelkaInstaluje || j.size() > MaxDelkaInstaluje) {
        m_udaje.instaluje.clear();
        return odmitnuti(PoleInstalace::Instaluje, QStringLiteral("Jméno instalujícího musí mít %1 až %2 znaků.")
                                                       .arg(MinDelkaInstaluje)
                                                       .arg(MaxDelkaInstaluje));
    }
    m_udaje.instaluje = j;
    const bool castecna = m_castecnaViditelna && m_udaje.castecna;
    if (!m_stanicePrijata)
        return odmitnuti(PoleInstalace::Stanice, QStringLiteral("Zadejte číslo stanice 1 až 99."));
    if (!castecna && !(m_hesloPrijato && m_opakovaniPrijato))
        return odmitnuti(PoleInstalace::HesloSpravce,
                         QStringLiteral("Zadejte heslo pro uživatele SPRAVCE a jeho opakování."));
    m_lzeInstalovat = true;
    m_fokus = PoleInstalace::Instalovat;
    return {};
}

void PostupInstalace::ZmenaPole(PoleInstalace pole)
{
    switch (pole) {
    case PoleInstalace::CisloObce:
        m_obecPrijata = false;
        m_udaje.nazevObce.clear();
        m_lzeInstalovat = false;
        break;
    case PoleInstalace::Stanice:
        m_stanicePrijata = false;
        m_lzeInstalovat = false;
        break;
    case PoleInstalace::HesloSpravce:
        m_hesloPrijato = m_opakovaniPrijato = false;
        m_lzeInstalovat = false;
        break;
    case PoleInstalace::OpakovaniHesla:
        m_opakovaniPrijato = false;
        m_lzeInstalovat = false;
        break;
    case PoleInstalace::CisloOkrsku:
    case PoleInstalace::Instaluje:
    case PoleInstalace::Castecna:
        m_lzeInstalovat = false;
        break;
    default:
        break;
    }
}

KrokPostupu PostupInstalace::Instaluj(UzivatelInstalace &uzivatel)
{
    if (m_konec || !m_lzeInstalovat || (m_panel != PanelInstalace::Okrsek && m_panel != PanelInstalace::PrebiraciMisto))
        return odmitnuti(m_fokus);
    UdajeInstalace u = m_udaje;
    u.castecna = jePM() && m_castecnaViditelna && m_udaje.castecna;
    m_instaluji = true;
    const Status s = m_instalace->BInstalovat(u, [&](const QString &krok) { uzivatel.prubeh(krok); });
    m_instaluji = false;
    if (!s.ok())
        return selhani(s);

    KrokPostupu k;
    if (m_instalace->nastaveni().tiskProtokolu()) {
        const QStringList radky = m_instalace->RadkyProtokolu(u, m_instalace->hodiny());
        // The installation is complete by now: a protocol that could not be printed is
        // said and logged, and the installation still ends properly (the work directory
        // with the decrypted registers must not stay behind).
        if (Status p = uzivatel.tiskniProtokol(radky, m_instalace->PismoCE); !p.ok()) {
            const QString text = QStringLiteral("Protokol o instalaci nebyl vytištěn: ") + p.error();
            m_instalace->log << text;
            k.hlaseni << HlaskaInstalace{seZalohou(text)};
        }
    }
    m_instalace->log << kKonec;
    if (Status z = m_instalace->ZapisLog(); !z.ok())
        return selhani(z);
    QString konec = kKonec;
    if (!m_instalace->zaloha().isEmpty())
        konec += QStringLiteral("\rPůvodní adresář okrsku byl uložen do zálohy ") + m_instalace->zaloha();
    k.hlaseni << HlaskaInstalace{konec, HlaskaInstalace::Druh::Informace};
    if (!jeLog()) {
        // After the end is recorded: a folder that cannot be removed is said after it.
        if (Status z = m_instalace->SmazPracovniAdresar(); !z.ok())
            k.hlaseni << HlaskaInstalace{QStringLiteral("Pracovní adresář instalace nebyl smazán: ") + z.error()};
        m_konec = true;
    } else {
        m_panel = PanelInstalace::Zadny;
    }
    m_lzeInstalovat = false;
    m_fokus = PoleInstalace::Zadne;
    return k;
}
