// zqtool tisk zapis / arch: the record "T/3" with the ballot copy, and the counting
// sheets, written as PDF files.

#include "PrikazTisk.h"

#include "data/NazvySouboru.h"
#include "export/DatovySouborOkrsku.h"
#include "export/OtiskSouboru.h"
#include "platform/PathResolver.h"
#include "print/Tisk.h"
#include "print/TiskScitacihoArchu.h"
#include "print/TiskZapisu.h"
#include "print/VystupDoPdf.h"

#include <QDateTime>

namespace {

// Used to parse --cas; the help shows the same pattern as "dd.mm.rrrr hh:mm:ss".
const QString FormatCasu = QStringLiteral("dd.MM.yyyy hh:mm:ss");

// "--cas" fixes the moment of the print run (reproducible renders); otherwise now.
Status Hodiny(const Volani &v, Tisk &t)
{
    // Without --cas, the Tisk keeps its own clock.
    if (!v.je("cas"))
        return Status();
    // Parsing follows the format exactly, so a value with different separators or without the
    // seconds is invalid.
    const QDateTime kdy = QDateTime::fromString(v.hodnota("cas"), FormatCasu);
    if (!kdy.isValid())
        return Status::failure(
            QStringLiteral("Volba --cas očekává datum a čas ve tvaru „dd.mm.rrrr hh:mm:ss“, ne „%1“.")
                .arg(v.hodnota("cas")));
    // The lambda holds the parsed moment by value, so every time query during the run returns the
    // same instant.
    t.hodiny = [kdy] { return kdy; };
    return Status();
}

int spustZapis(const Volani &v, QTextStream &out, QTextStream &err)
{
    // The type, copy count and --cas are checked first and give usage errors. Then come the check
    // run, the export permission, the information address and, for stored checked data, the data
    // file's fingerprint; each of these failures exits with KodTiskSelhal.
    const int typ = tisk::TypZastupitelstva(v);
    if (typ == 0)
        return v.chybnePouziti(tisk::ChybaTypu());
    const QString pdf = v.hodnota("pdf");
    int kopie = 1;
    if (v.je("kopie")) {
        bool ok = false;
        kopie = v.hodnota("kopie").toInt(&ok);
        // A non-number such as "3x" sets ok to false; 0 and 10 are out of range.
        if (!ok || kopie < 1 || kopie > 9)
            return v.chybnePouziti(QStringLiteral("Volba --kopie přijímá počet kopií 1 až 9."));
    }
    Tisk t;
    // --cas is checked before the check run, so a malformed time is a usage error and no precinct
    // file is read.
    if (Status s = Hodiny(v, t); !s.ok())
        return v.chybnePouziti(s.error());

    Result<std::shared_ptr<tisk::KontrolaOkrsku>> k =
        tisk::ProvedKontrolu(v.argument(0), v.hodnota("program"), v.hodnota("nastaveni"), typ);
    if (!k.ok()) {
        err << k.error() << "\n";
        return KodTiskSelhal;
    }
    const tisk::KontrolaOkrsku &ko = *k.value();
    const PostupOkrsku &postup = ko.postup;
    if (Status s = postup.povolenExportTisk(typ); !s.ok()) {
        // The refusal may hold several lines separated by \r. RadkyHlasky puts each on its own
        // line, followed by a pointer to the protocol command.
        err << RadkyHlasky(s.error()) << " (protokol: zqtool tisk protokol)\n";
        return KodTiskSelhal;
    }
    Result<QString> adresa = ko.nastaveni.adresaInformaci();
    if (!adresa.ok()) {
        err << adresa.error() << "\n";
        return KodTiskSelhal;
    }

    UdajeZapisu u = UdajeZapisu::zeStavu(postup.okrsek(), postup.stanice(), postup.chybProt(), adresa.value());
    // The record goes with the stored checked file, the one an export copies.
    if (postup.okrsek().NactenyDruh == QLatin1Char('O')) {
        const QString nazev = NazevDatovehoSouboru(QLatin1Char('O'), postup.identifikace(typ));
        Result<QString> otisk = OtiskSouboru(platform::resolvePath(postup.adresare().AdresarDat, nazev));
        if (!otisk.ok()) {
            err << otisk.error() << "\n";
            return KodTiskSelhal;
        }
        u.SouborDat = nazev;
        u.OtiskDat = otisk.value();
    }
    VystupDoPdf vystup(pdf);
    // The export road: the copies go straight to the printer, then one more composition
    // to the preview; here all of them go to the one PDF file.
    ParametryTiskuZapisu p;
    // The copy count goes to TiskZapisu, and every composition it makes goes to the same PDF
    // output.
    p.kopie = kopie;
    const Status s = TiskZapisu(t, u, p, vystup);
    if (!s.ok()) {
        err << s.error() << "\n";
        return KodTiskSelhal;
    }
    // ListuCelkem is the sheet count that TiskZapisu leaves in the Tisk.
    out << "Zápis T/3 s opisem hlasovacího lístku (" << t.ListuCelkem << " listů, kopií " << kopie << ") zapsán do „"
        << pdf << "“.\n";
    return 0;
}

int spustArch(const Volani &v, QTextStream &out, QTextStream &err)
{
    // Unlike zapis, this runs no checks. It needs the directories, STANICE.RCD, the information
    // address from the settings and the sheet data from NactiUdajeArchu, in that order.
    const int typ = tisk::TypZastupitelstva(v);
    if (typ == 0)
        return v.chybnePouziti(tisk::ChybaTypu());
    const QString pdf = v.hodnota("pdf");
    const QString papir = v.hodnota("papir");
    // Mapping: A4-na-sirku gives A4 with naVysku 0, A4-na-vysku gives A4 with 1, and A3-na-vysku
    // gives A3 with 1. Any other value, empty included, is a usage error; there is no A3
    // landscape.
    int naVysku = 1;
    QString velikost = QStringLiteral("A4");
    if (papir == QLatin1String("A4-na-sirku")) {
        naVysku = 0;
    } else if (papir == QLatin1String("A3-na-vysku")) {
        velikost = QStringLiteral("A3");
    } else if (papir != QLatin1String("A4-na-vysku")) {
        return v.chybnePouziti(QStringLiteral("Volba --papir přijímá A4-na-sirku, A4-na-vysku nebo A3-na-vysku."));
    }

    Result<Adresare> a = tisk::AdresareOkrsku(v.argument(0), v.hodnota("program"));
    if (!a.ok()) {
        err << a.error() << "\n";
        return KodTiskSelhal;
    }
    Result<TStanice> st = NactiStanici(platform::resolvePath(a->AdresarStanice, soubory::Stanice));
    if (!st.ok()) {
        err << st.error() << "\n";
        return KodTiskSelhal;
    }
    Result<Nastaveni> n = tisk::NastaveniInstalace(a.value(), v.hodnota("nastaveni"));
    // A settings failure is carried into adresa, so a single error branch reports either failure.
    Result<QString> adresa = n.ok() ? n->adresaInformaci() : Result<QString>(n.status());
    if (!adresa.ok()) {
        err << adresa.error() << "\n";
        return KodTiskSelhal;
    }
    Result<UdajeArchu> u = NactiUdajeArchu(a.value(), st.value(), typ, adresa.value());
    if (!u.ok()) {
        err << u.error() << "\n";
        return KodTiskSelhal;
    }

    Tisk t;
    VystupDoPdf vystup(pdf);
    ParametryArchu p;
    // The papir field receives the orientation flag: 1 is portrait, 0 is landscape.
    p.papir = naVysku;
    p.velikost = velikost;
    const Status s = TiskArchu(t, u.value(), p, vystup);
    if (!s.ok()) {
        err << s.error() << "\n";
        return KodTiskSelhal;
    }
    // The title line is built from the number of parties in the sheet data and printed before the
    // confirmation.
    out << InfoTitulekArchu(int(u->Strany.size())) << "\n"
        << "Pomocný sčítací arch (" << t.dokument().pocetStran() << " str.) zapsán do „" << pdf << "“.\n";
    return 0;
}

PrikazRegistrace regZapis{{
    .nazev = QStringLiteral("tisk zapis"),
    .popis = QStringLiteral("zápis T/3 s opisem hlasovacího lístku"),
    .argumenty = {tisk::ArgumentOkrsku},
    .volby = {tisk::VolbaTypu,
              tisk::VolbaPdf,
              {"kopie", "N", "počet kopií přímého tisku (1 až 9); soubor obsahuje jedno vyhotovení"},
              tisk::VolbaProgramu,
              tisk::VolbaNastaveni,
              {"cas", "\"dd.mm.rrrr hh:mm:ss\"", "pevně nastaví okamžik tisku"}},
    .podrobnosti =
        QStringLiteral("Provede kontroly uložených dat okrsku a zapíše zápis o průběhu a výsledku hlasování\n"
                       "s opisem hlasovacího lístku do souboru PDF tak, jak jej tiskne export dat: dva dny voleb,\n"
                       "označení demoverze, v patě čísla propustitelných chyb a upozornění z provedených kontrol,\n"
                       "a u uložených zkontrolovaných dat (soubor O) otisk datového souboru v části komise.\n"
                       "Data s blokující chybou se netisknou."),
    .spust = &spustZapis,
    .priznaky = PrikazGrafika,
}};

PrikazRegistrace regArch{{
    .nazev = QStringLiteral("tisk arch"),
    .popis = QStringLiteral("pomocný sčítací arch"),
    .argumenty = {tisk::ArgumentOkrsku},
    .volby = {tisk::VolbaTypu,
              {"papir", "A4-na-sirku|A4-na-vysku|A3-na-vysku", "papír a jeho orientace", true},
              tisk::VolbaPdf,
              tisk::VolbaProgramu,
              tisk::VolbaNastaveni},
    .podrobnosti = QStringLiteral("Zapíše pomocný sčítací arch volebních stran zastupitelstva do souboru PDF, každou\n"
                                  "stranu na novou stránku."),
    .spust = &spustArch,
    .priznaky = PrikazGrafika,
}};

} // namespace
