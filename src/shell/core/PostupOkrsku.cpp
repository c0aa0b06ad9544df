/*
 * Drives the steps a precinct commission takes on its data for one council type: opening the
 * station and catalogues, entering, checking, storing, cancelling, exporting and printing.
 * PostupOkrsku keeps across calls the station record, the working state m_stav, the last check
 * result and the loaded precinct records, and most steps first write the chosen type into
 * m_stav.PomTypZastup. Steps return a VysledekKroku with an ending and messages, and reach the
 * user only through UzivatelOkrsku. otevri loads the station the other steps use. A type's record
 * is a data file of kind "E" or "O", alongside an optional journal and notes of agreement and of
 * the last export.
 */
#include "shell/core/PostupOkrsku.h"

#include "checks/Dopocty.h"
#include "data/Nastaveni.h"
#include "data/NazvySouboru.h"
#include "entrylog/ZaznamShody.h"
#include "entrylog/ZurnalOkrsku.h"
#include "export/OtiskSouboru.h"
#include "export/ZaznamExportu.h"
#include "platform/FileSet.h"
#include "platform/PathResolver.h"
#include "shell/core/Titulky.h"

#include <QFileInfo>

namespace {

// Maps "O" to "E" and every other character, "E" included, to "O".
QChar druhJiny(QChar druh)
{
    return druh == QLatin1Char('O') ? QLatin1Char('E') : QLatin1Char('O');
}

Hlaska hlaska(const QString &text, const QString &titulek, DruhHlasky druh)
{
    return Hlaska{text, titulek, druh};
}

// Builds a step result with the given ending and at most one message.
VysledekKroku konec(Prubeh prubeh, std::optional<Hlaska> h = std::nullopt)
{
    VysledekKroku v;
    v.prubeh = prubeh;
    if (h)
        v.hlaseni << *h;
    return v;
}

// Appends the messages of a later step; the later step's ending decides.
VysledekKroku spoj(VysledekKroku prvni, const VysledekKroku &dalsi)
{
    prvni.prubeh = dalsi.prubeh;
    prvni.hlaseni += dalsi.hlaseni;
    return prvni;
}

const QString kExportovano = QStringLiteral("Data okrsku byla již vyexportována.\r");

} // namespace

// Returns a loader for the check run: it reads the "O" file of the requested precinct and type
// when one exists and the "E" file otherwise. It returns the kind it read, a null QChar when
// NactiDataOkrsku finds no file, or the read error. With a null poznamky the remarks go to a local
// list that is thrown away.
NacitaniDat NacitaniDatovehoSouboru(const QString &adresarDat, const QString &klicDat, Poznamky *poznamky)
{
    // The directory and key are captured by value, so the loader does not depend on the caller's
    // strings; poznamky is captured as a pointer and must outlive the loader.
    return [adresarDat, klicDat, poznamky](const TOkrsekRec &o, int typZastup, DataOkrsku &data) -> Result<QChar> {
        const IdentifikaceOkrsku id{o.Obec, o.Okrsek, typZastup};
        const QChar druh = ExistujeDatovySoubor(adresarDat, QLatin1Char('O'), id) ? QLatin1Char('O') : QLatin1Char('E');
        Poznamky zahozene;
        const Result<bool> nalezen =
            NactiDataOkrsku(adresarDat, druh, id, data, poznamky ? *poznamky : zahozene, klicDat);
        if (!nalezen.ok())
            return nalezen.status();
        return nalezen.value() ? druh : QChar();
    };
}

PostupOkrsku::PostupOkrsku(const Adresare &adresare) : m_adresare(adresare) {}

Status PostupOkrsku::otevri()
{
    // Cleared first, so a failed station read leaves the station marked as not loaded.
    m_nactenaStanice = false;
    // The registers and catalogues are one set: a conversion cut short after its commit
    // record is finished before any of them is read, so no reader mixes two sets.
    if (Status s = platform::finishFileSet(m_adresare.AdresarProgramu); !s.ok())
        return s;
    Result<TStanice> st = NactiStanici(platform::resolvePath(m_adresare.AdresarStanice, soubory::Stanice));
    if (!st.ok())
        return st.status();
    m_stanice = st.value();
    m_nactenaStanice = true;
    // The working state is reset only once a station has been read, and ZjistiTypyZastupitelstev
    // then builds on this default.
    m_stav.vychozi();

    // Without the catalogue no check could name its error: stop like an unreadable station.
    Result<TCisChyb> katalog = TCisChyb::Create(m_adresare.AdresarProgramu);
    if (!katalog.ok())
        return katalog.status();
    m_cisChyb = katalog.value();
    // The error protocol of an earlier run is emptied before any new check.
    m_chybProt.Clear();

    Result<PracovniStav> stav = ZjistiTypyZastupitelstev(m_adresare, m_stanice, m_stav);
    if (!stav.ok())
        return stav.status();
    m_stav = stav.value();
    return Status();
}

QString PostupOkrsku::souborNastaveni() const
{
    // An explicitly set settings path wins; otherwise the file named by Nastaveni::NazevSouboru in
    // the program directory is used.
    if (!m_souborNastaveni.isEmpty())
        return m_souborNastaveni;
    return platform::resolvePath(m_adresare.AdresarProgramu, QString::fromLatin1(Nastaveni::NazevSouboru));
}

Result<QString> PostupOkrsku::klicDat() const
{
    // The settings are loaded again on every call, so each step uses the current file; a load
    // failure passes its status through.
    Result<Nastaveni> n = Nastaveni::nacti(souborNastaveni());
    return n.ok() ? n->klic(QStringLiteral("KlicDat")) : Result<QString>(n.status());
}

Result<QString> PostupOkrsku::adresaInformaci() const
{
    Result<Nastaveni> n = Nastaveni::nacti(souborNastaveni());
    return n.ok() ? n->adresaInformaci() : Result<QString>(n.status());
}

IdentifikaceOkrsku PostupOkrsku::identifikace(int typZastup) const
{
    return IdentifikaceOkrsku{m_stanice.Obec, m_stanice.Okrsek, typZastup};
}

bool PostupOkrsku::existujeData(QChar druh, int typZastup) const
{
    return ExistujeDatovySoubor(m_adresare.AdresarDat, druh, identifikace(typZastup));
}

bool PostupOkrsku::rozepsano(int typZastup) const
{
    return ExistujeZurnal(m_adresare.AdresarDat, identifikace(typZastup));
}

std::optional<VysledekKroku> PostupOkrsku::nejdrivFormular(int typZastup, UzivatelOkrsku &uzivatel, const QString &akce,
                                                           const QString &titulek) const
{
    // No journal: nothing is returned and the caller goes on. With a journal the step always ends
    // here, as Rozepsano if the user wants the entry form opened and as Zruseno if not.
    if (!rozepsano(typZastup))
        return std::nullopt;
    const QString otazka =
        QStringLiteral("Záznam za typ zastupitelstva %1 se pořizuje: údaje zadané po posledním uložení jsou zatím "
                       "jen v žurnálu „%2“.\r%3 až po jejich uložení ve formuláři pořízení dat.\r\r"
                       "Otevřít pořízení dat?")
            .arg(typZastup)
            .arg(NazevZurnalu(identifikace(typZastup)), akce);
    if (uzivatel.otazka(hlaska(otazka, titulek, DruhHlasky::Informace)))
        return konec(Prubeh::Rozepsano);
    return konec(Prubeh::Zruseno);
}

Hlaska PostupOkrsku::chyba(const QString &text, const QString &titulek) const
{
    return hlaska(text, titulek, DruhHlasky::Chyba);
}

VysledekKroku PostupOkrsku::selhani(const Status &s, const QString &titulek) const
{
    return konec(Prubeh::Selhalo, chyba(s.error(), titulek));
}

VysledekKroku PostupOkrsku::PorizeniDat(int typZastup, UzivatelOkrsku &uzivatel)
{
    m_stav.PomTypZastup = quint16(typZastup);
    // Export state "A" marks the type as exported; reopening needs the user's consent because the
    // export and the printed record must then be repeated.
    if (m_stanice.exportState(typZastup) == QLatin1String("A") &&
        !uzivatel.otazka(hlaska(kExportovano + QStringLiteral("V případě znovuotevření dat budete muset zopakovat "
                                                              "export dat i tisk zápisu.\rChcete opravdu znovu "
                                                              "upravovat data?"),
                                titulky::VstupDat, DruhHlasky::Informace)))
        return konec(Prubeh::Zruseno);
    // With Necinny, a later Kontroly call shows its protocol to the user.
    m_stav.vybrano = Vybrano::Necinny;
    return konec(Prubeh::Hotovo);
}

bool PostupOkrsku::jeUlozenZapis(int typZastup) const
{
    return existujeData(QLatin1Char('E'), typZastup) || existujeData(QLatin1Char('O'), typZastup);
}

VysledekKroku PostupOkrsku::KontrolniPorizeniHlasu(int typZastup, UzivatelOkrsku &uzivatel)
{
    m_stav.PomTypZastup = quint16(typZastup);
    // Either an "E" or an "O" file counts as a stored record; a journal alone does not.
    if (!jeUlozenZapis(typZastup))
        return konec(Prubeh::Odmitnuto,
                     hlaska(QStringLiteral("Data nejsou pořízena!\rKontrolní pořízení hlasů porovnává hlasy "
                                           "s uloženým zápisem; nejdříve pořiďte zápis (Pořízení a oprava dat)."),
                            titulky::KontrolniPorizeni, DruhHlasky::Varovani));
    // The second entry is compared with the stored record: values still only in the
    // journal are stored by the ordinary form first.
    if (std::optional<VysledekKroku> v = nejdrivFormular(
            typZastup, uzivatel, QStringLiteral("Kontrolní pořízení hlasů lze začít"), titulky::KontrolniPorizeni))
        return *v;
    return PorizeniDat(typZastup, uzivatel);
}

QString PostupOkrsku::radekDvojihoPorizeni(int typZastup) const
{
    // Three outcomes: no note gives an empty line, which callers skip; a readable note that
    // ShodaPlati accepts for the loaded records gives "ano"; a rejected note or a read error gives
    // "ne".
    const Result<std::optional<ZaznamShody>> z = NactiZaznamShody(m_adresare.AdresarDat, identifikace(typZastup));
    if (z.ok() && !z.value())
        return QString();
    // A damaged note proves no agreement.
    const bool ano = z.ok() && ShodaPlati(z.value(), m_okrsek.Data);
    return QStringLiteral("Hlasy pořízeny dvakrát a porovnány: ") +
           (ano ? QStringLiteral("ano") : QStringLiteral("ne"));
}

Status PostupOkrsku::nactiAZkontroluj()
{
    Result<QString> klic = klicDat();
    if (!klic.ok())
        return klic.status();

    // The records come from the data file; an "O" file has no remarks, so none of an
    // earlier run may survive into the next "E" file.
    m_poznamky.vymaz();
    const NacitaniDat nacti = NacitaniDatovehoSouboru(m_adresare.AdresarDat, klic.value(), &m_poznamky);
    // This is the free function Kontroly, not the member; int(vybrano) tells it which step runs
    // the checks, and it fills m_chybProt and m_okrsek.
    Result<VysledekKontrol> v =
        ::Kontroly(m_adresare, m_stanice, m_stav.PomTypZastup, int(m_stav.vybrano), nacti, m_chybProt, m_okrsek);
    if (!v.ok())
        return v.status();
    m_vysledek = v.value();
    return Status();
}

VysledekKroku PostupOkrsku::Kontroly(UzivatelOkrsku &uzivatel)
{
    // DataOK starts true on every run; only the steps that find no usable data file set it false.
    m_stav.DataOK = true;
    const int typ = m_stav.PomTypZastup;
    if (Status s = nactiAZkontroluj(); !s.ok())
        return selhani(s, titulky::KontrolaDat);
    // A precinct the register does not list for the type ends Hotovo without marking the check or
    // touching the export flags; callers test OkrsekVRegistru themselves.
    if (!m_vysledek.OkrsekVRegistru)
        return konec(Prubeh::Hotovo);

    if (Status s = OznacKontrolu(m_adresare, typ); !s.ok())
        return selhani(s, titulky::KontrolaDat);
    // After a successful run the in-memory export state goes back to "N", so any earlier export of
    // the type counts as not done.
    m_stanice.setExportState(typ, QStringLiteral("N"));
    // Both flags are false when the run found errors, which povolenExportTisk then refuses.
    m_stav.KontrolyOK = m_stav.ExportOK = !m_vysledek.JsouChyby;
    if (m_stav.vybrano == Vybrano::Necinny || m_stav.vybrano == Vybrano::KontrolaUzivatelem) {
        // A protocol that cannot be shown is reported; the check run itself stands.
        if (Status s = uzivatel.ukazProtokol(*this); !s.ok())
            return konec(Prubeh::Hotovo, chyba(s.error(), titulky::KontrolaDat));
    }
    return konec(Prubeh::Hotovo);
}

VysledekKroku PostupOkrsku::KontrolaBezZmen(int typZastup)
{
    m_stav.PomTypZastup = quint16(typZastup);
    if (!existujeData(QLatin1Char('E'), typZastup) && !existujeData(QLatin1Char('O'), typZastup))
        return konec(Prubeh::Odmitnuto, hlaska(QStringLiteral("Data nejsou pořízena!!! (%1 ani %2 v „%3“)")
                                                   .arg(NazevDatovehoSouboru(QLatin1Char('E'), identifikace(typZastup)),
                                                        NazevDatovehoSouboru(QLatin1Char('O'), identifikace(typZastup)),
                                                        m_adresare.AdresarDat),
                                               titulky::KontrolaDat, DruhHlasky::Varovani));
    // The mode is set only for the run and restored afterwards; unlike Kontroly this step neither
    // marks the check, changes the export state nor shows the protocol.
    const Vybrano predtim = m_stav.vybrano;
    m_stav.vybrano = Vybrano::KontrolaUzivatelem;
    const Status s = nactiAZkontroluj();
    m_stav.vybrano = predtim;
    if (!s.ok())
        return selhani(s, titulky::KontrolaDat);
    if (!m_vysledek.OkrsekVRegistru)
        return konec(Prubeh::Odmitnuto,
                     hlaska(QStringLiteral("Okrsek %1 obce %2 není v registru okrsků pro typ zastupitelstva %3.")
                                .arg(m_stanice.Okrsek)
                                .arg(m_stanice.Obec)
                                .arg(typZastup),
                            titulky::KontrolaDat, DruhHlasky::Varovani));
    m_stav.KontrolyOK = m_stav.ExportOK = !m_vysledek.JsouChyby;
    return konec(Prubeh::Hotovo);
}

Status PostupOkrsku::povolenExportTisk(int typZastup) const
{
    // Either flag permits; with both false the message names the type, e.g. type 2 gives "... =
    // 2.".
    if (m_stav.ExportOK || m_stav.KontrolyOK)
        return Status();
    return Status::failure(QStringLiteral("CHYBY V DATECH ZA TYP ZASTUPITELSTVA = %1.\r\r"
                                          "NELZE VYTVOŘIT EXPORT DAT ANI VYTISKNOUT ZÁPIS!!!")
                               .arg(typZastup));
}

Status PostupOkrsku::UlozData(int typZastup, QChar druh)
{
    Result<QString> klic = klicDat();
    if (!klic.ok())
        return klic.status();
    const IdentifikaceOkrsku id = identifikace(typZastup);
    // Exactly one data file of the type stays: the new one is written completely
    // before the other kind is deleted, so a failure in between loses nothing.
    if (Status s = UlozDataOkrsku(m_adresare.AdresarDat, druh, id, m_okrsek.Data, m_poznamky, klic.value()); !s.ok())
        return s;
    if (Status s = SmazDatovySoubor(m_adresare.AdresarDat, druhJiny(druh), id); !s.ok())
        return s;
    // Every stored change voids the note of the last export, with DuvodUlozeniDat as the reason.
    return zrusExport(typZastup, DuvodUlozeniDat);
}

VysledekKroku PostupOkrsku::KontrolaDat(int typZastup, UzivatelOkrsku &uzivatel)
{
    m_stav.PomTypZastup = quint16(typZastup);
    if (std::optional<VysledekKroku> v =
            nejdrivFormular(typZastup, uzivatel, QStringLiteral("Kontrolu dat lze spustit"), titulky::KontrolaDat))
        return *v;
    if (m_stanice.exportState(typZastup) == QLatin1String("A") &&
        !uzivatel.otazka(hlaska(kExportovano + QStringLiteral("V případě opakovaných kontrol budete muset zopakovat "
                                                              "export dat i tisk zápisu.\rChcete opravdu znovu "
                                                              "zkontrolovat data?"),
                                titulky::VstupDat, DruhHlasky::Informace)))
        return konec(Prubeh::Zruseno);

    // Tested after the journal and export questions, so the user answers those before learning no
    // data are stored.
    if (!existujeData(QLatin1Char('E'), typZastup) && !existujeData(QLatin1Char('O'), typZastup)) {
        m_stav.DataOK = false;
        return konec(Prubeh::Odmitnuto,
                     hlaska(QStringLiteral("Data nejsou pořízena!!!"), titulky::KontrolaDat, DruhHlasky::Varovani));
    }

    // KontrolaUzivatelem makes Kontroly show the protocol; the mode returns to Necinny whatever
    // the result.
    m_stav.vybrano = Vybrano::KontrolaUzivatelem;
    VysledekKroku v = Kontroly(uzivatel);
    m_stav.vybrano = Vybrano::Necinny;
    // A failed or cancelled run, or a precinct outside the register, returns without storing
    // anything.
    if (!v.hotovo() || !m_vysledek.OkrsekVRegistru)
        return v;

    // Derived totals are recomputed before storing; errors store an "E" file and a clean run an
    // "O" file, which ExportTisk requires.
    ProcDopoctiTS(m_okrsek.Data, m_okrsek.Data.T3.PocetVS, m_stanice);
    if (Status s = UlozData(typZastup, m_vysledek.JsouChyby ? QLatin1Char('E') : QLatin1Char('O')); !s.ok())
        return spoj(v, selhani(s, titulky::KontrolaDat));
    return v;
}

VysledekKroku PostupOkrsku::ZrusitData(int typZastup, UzivatelOkrsku &uzivatel)
{
    m_stav.PomTypZastup = quint16(typZastup);
    const IdentifikaceOkrsku id = identifikace(typZastup);
    // Values typed since the last save are data too, even before the first save.
    const bool zurnal = rozepsano(typZastup);
    // "O" is tried first, then "E"; with neither file only a journal lets the step go on, with
    // druh left at "E".
    QChar druh = QLatin1Char('O');
    if (!existujeData(druh, typZastup)) {
        druh = QLatin1Char('E');
        if (!existujeData(druh, typZastup) && !zurnal)
            return konec(Prubeh::Odmitnuto,
                         hlaska(QStringLiteral("Data nejsou pořízena!"), titulky::RuseniDat, DruhHlasky::Informace));
    }
    if (!uzivatel.otazka(
            hlaska(QStringLiteral("Opravdu chcete zrušit pořízená data?"), titulky::RuseniDat, DruhHlasky::Informace)))
        return konec(Prubeh::Zruseno);

    Status s = SmazDatovySoubor(m_adresare.AdresarDat, druh, id);
    // A delete that reports success but leaves the file becomes a failure, so the journal below is
    // kept.
    if (s.ok() && existujeData(druh, typZastup))
        s = Status::failure(QStringLiteral("Soubor „%1“ v „%2“ stále existuje.")
                                .arg(NazevDatovehoSouboru(druh, id), m_adresare.AdresarDat));
    // The journal goes last: a failure before it leaves the values it holds.
    if (s.ok())
        s = SmazZurnal(m_adresare.AdresarDat, id);
    if (!s.ok())
        return konec(Prubeh::Selhalo, hlaska(QStringLiteral("Data se nepovedlo zrušit!\r") + s.error(),
                                             titulky::RuseniDat, DruhHlasky::Informace));
    // Failures to void the agreement or the export note are added as messages while the step still
    // ends Hotovo, because the data are already deleted.
    VysledekKroku v =
        konec(Prubeh::Hotovo, hlaska(QStringLiteral("Data jsou zrušena."), titulky::RuseniDat, DruhHlasky::Informace));
    // The votes the two entries agreed on are gone: a standing agreement is void.
    if (Status z =
            ZrusShodu(m_adresare.AdresarDat, identifikace(typZastup), QDateTime::currentDateTime(), DuvodZruseniDat);
        !z.ok())
        v.hlaseni << chyba(z.error(), titulky::RuseniDat);
    if (Status e = ZrusZaznamExportu(m_adresare.AdresarDat, identifikace(typZastup), QDateTime::currentDateTime(),
                                     DuvodZruseniExportovanych);
        !e.ok())
        v.hlaseni << chyba(e.error(), titulky::RuseniDat);
    return v;
}

Status PostupOkrsku::AktualizujInfoK83()
{
    VysledkoveSoubory &v = m_okrsek.Vysledky;
    v.setAdresarDat(m_adresare.AdresarDat);
    const TVetaT3 &t3 = m_okrsek.Data.T3;
    // A failed load stores nothing; RozdilZapisuK83 later compares against Vysledky.Porovnani.
    if (Status s = v.NactiInfoK83(t3.TypZastup); !s.ok())
        return s;
    return v.UlozInfoK83(t3);
}

std::optional<RozdilZapisu> PostupOkrsku::RozdilZapisuK83() const
{
    const TVetaT3 &t3 = m_okrsek.Data.T3;
    const TInfoK83 &jiny = m_okrsek.Vysledky.Porovnani;
    // Only the three counts decide; TypZastup is displayed but not compared.
    if (t3.ZapsOsoby == jiny.ZapsOsoby && t3.VydObalky == jiny.VydObalky && t3.OdevzdObalky == jiny.OdevzdObalky)
        return std::nullopt;
    // Joins four values with "\r" for one dialog column, e.g. 1, 850, 512, 510 gives
    // "1\r850\r512\r510".
    auto sloupec = [](qint64 a, qint64 b, qint64 c, qint64 d) {
        return QStringLiteral("%1\r%2\r%3\r%4").arg(a).arg(b).arg(c).arg(d);
    };
    RozdilZapisu r;
    r.otazka = QStringLiteral("Rozdílné údaje budou důvodem\rk odmítnutí zápisu při přejímce.\r\r"
                              "CHCETE PŘESTO POKRAČOVAT \rS TISKEM ZÁPISU A EXPORTEM DAT?");
    r.nadpis = QStringLiteral("    ROZDÍL V ÚDAJÍCH MEZI ZÁPISY:");
    r.popisky = QStringLiteral("typ zastupitelstva:\rvoliči v seznamu:\rvydané obálky:\rodevzdané obálky:");
    r.hodnoty = sloupec(t3.TypZastup, t3.ZapsOsoby, t3.VydObalky, t3.OdevzdObalky);
    r.hodnotyJine = sloupec(jiny.TypZastup, jiny.ZapsOsoby, jiny.VydObalky, jiny.OdevzdObalky);
    return r;
}

Result<InfoDialog> PostupOkrsku::exportujDo(const CilExportu &cil, int typZastup)
{
    const QString nepovedl = QStringLiteral("Export se nepovedl.");
    // Cleared first, so after any failure the last export reads as empty.
    m_posledniExport = Export();
    Result<QString> klic = klicDat();
    if (!klic.ok())
        return Result<InfoDialog>::failure(nepovedl + QLatin1Char('\r') + klic.error());
    const Result<InfoExportu> v =
        ExportujData(cil, m_adresare, m_stanice, typZastup, klic.value(), m_predCtenimExportu);
    if (!v.ok())
        return Result<InfoDialog>::failure(nepovedl + QLatin1Char('\r') + v.error());
    ZaznamExportu z;
    z.Plati = true;
    z.Exportovano = QDateTime::currentDateTime();
    z.Soubor = v->Soubor;
    z.Otisk = v->Otisk;
    // The note is written only after the copy succeeded; if writing it fails the step fails and
    // m_posledniExport stays empty, although the file was copied.
    if (Status s = UlozZaznamExportu(m_adresare.AdresarDat, identifikace(typZastup), z); !s.ok())
        return Result<InfoDialog>::failure(nepovedl + QLatin1Char('\r') + s.error());
    m_posledniExport = Export{v->Soubor, v->Otisk};
    return InfoDialog{titulky::ExportTisk, v->InfoTitulek, v->InfoText};
}

QString PostupOkrsku::radekPoslednihoExportu(int typZastup) const
{
    const IdentifikaceOkrsku id = identifikace(typZastup);
    const Result<std::optional<ZaznamExportu>> z = NactiZaznamExportu(m_adresare.AdresarDat, id);
    // No note at all gives an empty line, which the caller skips; a note that cannot be read is
    // reported as damaged.
    if (z.ok() && !z.value())
        return QString();
    const QString nadpis = QStringLiteral("Otisk posledního exportu");
    if (!z.ok())
        return nadpis + QStringLiteral(": záznam je poškozen");
    const ZaznamExportu &e = *z.value();
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm");
    const QString kdy = QStringLiteral(" (%1)").arg(e.Exportovano.toString(format));
    if (!e.Plati)
        return nadpis + kdy + QStringLiteral(": neplatí, %1 %2").arg(e.DuvodZruseni, e.Zruseno.toString(format));
    // The note holds only while the stored file is the one exported.
    const Result<QString> otisk =
        OtiskSouboru(platform::resolvePath(m_adresare.AdresarDat, NazevDatovehoSouboru(QLatin1Char('O'), id)));
    // The fingerprint is taken of the stored "O" file; an unreadable file and a different
    // fingerprint both void the note.
    if (!otisk.ok() || otisk.value() != e.Otisk)
        return nadpis + kdy + QStringLiteral(": neplatí, uložená data jsou jiná");
    // RadkyOtisku gives the two display lines of the stored fingerprint.
    const auto [prvni, druhy] = RadkyOtisku(e.Otisk);
    return nadpis + kdy + QStringLiteral(":\r") + prvni + QLatin1Char('\r') + druhy;
}

Status PostupOkrsku::zrusExport(int typZastup, const QString &duvod) const
{
    const Status s =
        ZrusZaznamExportu(m_adresare.AdresarDat, identifikace(typZastup), QDateTime::currentDateTime(), duvod);
    // The message says the data are stored because both callers reach this only after writing the
    // record.
    if (!s.ok())
        return Status::failure(QStringLiteral("Data jsou uložena, ale záznam o posledním exportu se nepodařilo "
                                              "zneplatnit:\r") +
                               s.error());
    return s;
}

VysledekKroku PostupOkrsku::ExportTisk(int typZastup, UzivatelOkrsku &uzivatel)
{
    m_stav.PomTypZastup = quint16(typZastup);
    m_posledniExport = Export();
    const QString t = QString::number(typZastup);
    // After UlozeniFormulare (ExportZUlozeni) the journal question and the check run are skipped,
    // since that step has just checked and stored the data.
    if (m_stav.vybrano != Vybrano::ExportZUlozeni) {
        if (std::optional<VysledekKroku> v = nejdrivFormular(
                typZastup, uzivatel, QStringLiteral("Export dat a tisk zápisu lze spustit"), titulky::ExportTisk)) {
            m_stav.vybrano = Vybrano::Necinny;
            return *v;
        }
    }

    // An "E" file refuses before "O" is looked at, so a leftover "E" beside an "O" also refuses.
    if (existujeData(QLatin1Char('E'), typZastup)) {
        m_stav.DataOK = false;
        m_stav.vybrano = Vybrano::Necinny;
        return konec(Prubeh::Odmitnuto,
                     hlaska(QStringLiteral("Data obsahují chyby, nebo nebyly po editaci dat spuštěny kontroly!"),
                            titulky::ExportDat, DruhHlasky::Varovani));
    }
    if (!existujeData(QLatin1Char('O'), typZastup)) {
        m_stav.DataOK = false;
        m_stav.vybrano = Vybrano::Necinny;
        return konec(Prubeh::Odmitnuto,
                     hlaska(QStringLiteral("Data nejsou pořízena!"), titulky::ExportDat, DruhHlasky::Varovani));
    }

    // Stays without messages when the check is skipped; spoj then carries only the later endings.
    VysledekKroku vysledek;
    if (m_stav.vybrano != Vybrano::ExportZUlozeni) {
        m_stav.vybrano = Vybrano::KontrolaExportem;
        vysledek = Kontroly(uzivatel);
        m_stav.vybrano = Vybrano::Necinny;
        if (!vysledek.hotovo())
            return vysledek;
    }
    m_stav.vybrano = Vybrano::Necinny;
    // DataOK, set false by an earlier refusal, stops the export with no further message.
    if (!m_stav.DataOK)
        return spoj(vysledek, konec(Prubeh::Odmitnuto));
    if (Status s = povolenExportTisk(typZastup); !s.ok())
        return spoj(vysledek, konec(Prubeh::Odmitnuto, hlaska(s.error(), titulky::ExportTisk, DruhHlasky::Varovani)));

    // With both council types present, the counts of the two records are compared; declining the
    // difference clears KontrolyOK, and a difference with KontrolyOK already false also cancels.
    if (m_stav.obaTypy()) {
        if (Status s = AktualizujInfoK83(); !s.ok())
            return spoj(vysledek, selhani(s, titulky::ExportTisk));
        if (const std::optional<RozdilZapisu> r = RozdilZapisuK83()) {
            if (!uzivatel.rozdilZapisu(*r))
                m_stav.KontrolyOK = false;
            if (!m_stav.KontrolyOK)
                return spoj(vysledek, konec(Prubeh::Zruseno));
        }
    }

    const QString dovetek = QStringLiteral("\r\rNa přebíracím místě budete vyzváni k uvedení možné příčiny zjištěných "
                                           "chyb a budete podepisovat ");
    QString oznameni;
    // The notice follows the check result: both kinds ask for "protokoly", one kind for
    // "protokol", and neither gives no notice.
    if (m_vysledek.JsouPropustitelne && m_vysledek.JsouUpozorneni)
        oznameni =
            QStringLiteral("Data obsahují PROPUSTITELNÉ CHYBY a UPOZORNĚNÍ.") + dovetek + QStringLiteral("protokoly.");
    else if (m_vysledek.JsouPropustitelne)
        oznameni = QStringLiteral("Data obsahují PROPUSTITELNÉ CHYBY.") + dovetek + QStringLiteral("protokol.");
    else if (m_vysledek.JsouUpozorneni)
        oznameni = QStringLiteral("Data obsahují UPOZORNĚNÍ.") + dovetek + QStringLiteral("protokol.");
    if (!oznameni.isEmpty())
        uzivatel.oznameni(hlaska(oznameni, titulky::ExportTisk, DruhHlasky::Informace));

    QString info = QStringLiteral("Pro export na USB disk\rvložte (zapojte) technický nosič,\rna který chcete data "
                                  "exportovat.\r\rPokud žádný nevložíte,\rbude umožněn jen export dat na pevný disk.");
    // Only a commission that typed the votes twice hears about it.
    if (const QString dvakrat = radekDvojihoPorizeni(typZastup); !dvakrat.isEmpty())
        info += QStringLiteral("\r\r") + dvakrat;
    if (const QString exportovano = radekPoslednihoExportu(typZastup); !exportovano.isEmpty())
        info += QStringLiteral("\r\r") + exportovano;
    uzivatel.povoleniExportu(InfoDialog{
        titulky::ExportTisk,
        QStringLiteral("TISK ZÁPISU I EXPORT DAT\rZA TYP ZASTUPITELSTVA = ") + t + QStringLiteral(" POVOLEN."), info});

    // If the user does not export, the station stays unchanged and nothing is printed.
    if (!uzivatel.exportDat(*this, typZastup))
        return spoj(vysledek, konec(Prubeh::Zruseno));

    // The station file is updated before the in-memory copy, so a failed write leaves the type
    // shown as not exported.
    if (Status s = UpravStanici(platform::resolvePath(m_adresare.AdresarStanice, soubory::Stanice),
                                [typZastup](TStanice &st) { st.setExportState(typZastup, QStringLiteral("A")); });
        !s.ok())
        return spoj(vysledek, selhani(s, titulky::ExportTisk));
    m_stanice.setExportState(typZastup, QStringLiteral("A"));

    // Printing comes last; a print failure is reported while the export state stays "A".
    const int kopie = uzivatel.pocetKopii();
    if (Status s = uzivatel.tiskniZapis(*this, kopie); !s.ok())
        return spoj(vysledek, selhani(s, titulky::ExportTisk));
    return spoj(vysledek, konec(Prubeh::Hotovo));
}

Status PostupOkrsku::UlozMezivysledek(int typZastup, const DataOkrsku &data, const Poznamky &poznamky,
                                      const THlaso &hlaso, const QStringList &clenove)
{
    Result<QString> klic = klicDat();
    if (!klic.ok())
        return klic.status();
    const IdentifikaceOkrsku id = identifikace(typZastup);
    // The full paths serve only the messages; the writes go through the directory and the
    // identification.
    const QString adresar = platform::withSlash(m_adresare.AdresarDat);
    const QString eSoubor = platform::resolvePath(adresar, NazevDatovehoSouboru(QLatin1Char('E'), id));
    const QString oSoubor = platform::resolvePath(adresar, NazevDatovehoSouboru(QLatin1Char('O'), id));
    // Each failure says what the disk holds afterwards: the record last stored stays
    // where the form loads it from.
    const bool oExistuje = existujeData(QLatin1Char('O'), typZastup);
    // The "E" file is complete on disk before the "O" file goes.
    if (Status s = UlozDataOkrsku(m_adresare.AdresarDat, QLatin1Char('E'), id, data, poznamky, klic.value()); !s.ok()) {
        if (!oExistuje)
            return s;
        return Status::failure(
            s.error() +
            QStringLiteral("\nNaposledy uložený zápis je v souboru „%1“ a zůstal beze změny.").arg(oSoubor));
    }
    // After this the "E" file is the only record; an "O" left behind would be read first by the
    // loader, which prefers "O".
    if (Status s = SmazDatovySoubor(m_adresare.AdresarDat, QLatin1Char('O'), id); !s.ok())
        return Status::failure(QStringLiteral("Zápis je uložen v souboru „%1“, ale starší soubor „%2“ nelze "
                                              "odstranit a při otevření by měl přednost:\n%3")
                                   .arg(eSoubor, oSoubor, s.error()));
    if (Status s = zrusExport(typZastup, DuvodUlozeniDat); !s.ok())
        return s;
    const QString ulozeno = QStringLiteral("Hlasy a souhrnné údaje jsou uloženy v souboru „%1“, ale ").arg(eSoubor);

    // A fresh result set is used, so only the given hlaso and member names are written.
    VysledkoveSoubory v;
    v.setAdresarDat(m_adresare.AdresarDat);
    v.Hlaso = hlaso;
    if (Status s = v.UlozHlaso(); !s.ok())
        return Status::failure(ulozeno +
                               QStringLiteral("oddíly I a III zápisu do souboru „%1“ ne (jeho předchozí obsah zůstal "
                                              "beze změny):\n%2")
                                   .arg(v.cestaHlaso(), s.error()));
    if (v.maKomisi()) {
        // Each member name is cut to its first 50 characters.
        for (const QString &clen : clenove)
            v.Komise.append(TKomise{clen.left(50)});
        if (Status s = v.UlozKomisi(); !s.ok())
            return Status::failure(ulozeno +
                                   QStringLiteral("jména členů komise do souboru „%1“ ne (jeho předchozí obsah "
                                                  "zůstal beze změny):\n%2")
                                       .arg(v.cestaKomise(), s.error()));
    }
    if (Status s = OznacKontrolu(m_adresare, typZastup); !s.ok())
        return Status::failure(QStringLiteral("Zápis je uložen, ale nelze poznamenat, že je třeba jej znovu "
                                              "zkontrolovat:\n") +
                               s.error());
    // The record changed, so the in-memory export state returns to "N" as well as the check being
    // marked.
    m_stanice.setExportState(typZastup, QStringLiteral("N"));
    return Status();
}

VysledekKroku PostupOkrsku::UlozeniFormulare(int typZastup, UzivatelOkrsku &uzivatel)
{
    m_stav.PomTypZastup = quint16(typZastup);
    m_stav.vybrano = Vybrano::KontrolaUzivatelem;
    VysledekKroku v = Kontroly(uzivatel);
    // A precinct the register does not list for the type loaded nothing: storing the
    // cleared records would overwrite what the form has just saved.
    if (!v.hotovo() || !m_vysledek.OkrsekVRegistru) {
        m_stav.vybrano = Vybrano::Necinny;
        return v;
    }

    // The reloaded records carry the check run's error marks and codes now.
    DataOkrsku &data = m_okrsek.Data;
    // Totals are recomputed for each party page of the register, numbered from 1, then the summary
    // counts.
    for (int p = 1; p <= m_okrsek.Registr.PocetStran(); ++p)
        ProcDopoctiHL(data, p, m_okrsek.Registr.Strany);
    ProcDopoctiTS(data, data.T3.PocetVS, m_stanice);

    if (Status s = OznacKontrolu(m_adresare, typZastup); !s.ok()) {
        m_stav.vybrano = Vybrano::Necinny;
        return spoj(v, selhani(s, titulky::VstupDat));
    }
    m_stanice.setExportState(typZastup, QStringLiteral("N"));
    if (m_stav.obaTypy()) {
        if (Status s = AktualizujInfoK83(); !s.ok()) {
            m_stav.vybrano = Vybrano::Necinny;
            return spoj(v, selhani(s, titulky::VstupDat));
        }
    }
    m_stav.vybrano = Vybrano::Necinny;

    // A failed check stores the record as "E" and stops; a clean one stores "O" and offers the
    // export.
    if (!m_stav.KontrolyOK) {
        if (Status s = UlozData(typZastup, QLatin1Char('E')); !s.ok())
            return spoj(v, selhani(s, titulky::VstupDat));
        return v;
    }
    if (Status s = UlozData(typZastup, QLatin1Char('O')); !s.ok())
        return spoj(v, selhani(s, titulky::VstupDat));
    if (!uzivatel.otazka(hlaska(QStringLiteral("Chcete pokračovat exportem dat a tiskem zápisu?"), titulky::VstupDat,
                                DruhHlasky::Informace)))
        return v;
    // ExportZUlozeni makes ExportTisk skip the journal question and a second check run.
    m_stav.vybrano = Vybrano::ExportZUlozeni;
    return spoj(v, ExportTisk(typZastup, uzivatel));
}
