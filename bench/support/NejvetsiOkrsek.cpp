/*
 * Lays out on disk the largest precinct the records hold and builds a matching result record in
 * memory. instaluj creates Data/00017/ under the program folder, fills in the station and passes
 * both to zapisInstalaci. zapisInstalaci writes one OKRSKY record, 45 lists of 70 candidates, a
 * voter register of 15001 rows, the station file and the HLASO and KOMISE records. zapis touches
 * no files: it fills a T3 record for the same lists, with one vote count per candidate, and lets
 * ProcDopoctiHL and ProcDopoctiTS compute the rest.
 */
#include "NejvetsiOkrsek.h"

#include "checks/Dopocty.h"
#include "data/RecordFile.h"
#include "data/RegistrZaznamy.h"
#include "data/VysledkoveSoubory.h"

#include <QDir>

namespace nejvetsi {

namespace {

template <typename T> RecordBuffer buf(const T &rec)
{
    return RecordBuffer(rec.toBytes().value());
}

} // namespace

bool zapisInstalaci(const Adresare &a, const TStanice &stanice)
{
    TOkrsekRec o;
    o.Obec = stanice.Obec;
    o.Okrsek = stanice.Okrsek;
    o.TypZastup = QStringLiteral("1");
    o.NazevObce = QStringLiteral("Velké Město");
    o.KodZastup = stanice.Obec;
    o.NazevZast = QStringLiteral("Zastupitelstvo města");
    o.CObvodu = QStringLiteral(" 1");
    o.Mandaty = QStringLiteral("55");
    o.PocetVS = QStringLiteral("45");
    o.StavObce = QStringLiteral("0");
    o.PocetOkrsku = QStringLiteral(" 200");
    o.Obvody = QStringLiteral("N");
    o.NumNuts = QStringLiteral("3100");
    o.NazevNuts = QStringLiteral("Město");
    QList<RecordBuffer> strany, kandidati;
    for (int p = 1; p <= Stran; ++p) {
        TStranaRec s;
        s.KodZastup = o.KodZastup;
        s.CObvodu = o.CObvodu;
        // Order numbers are right-justified, so list 7 becomes "  7" and, below, candidate 5
        // becomes " 5".
        s.PorStrHL = QString::number(p).rightJustified(3);
        s.Zkratka = QStringLiteral("Strana %1").arg(p);
        s.NazevCelk = QStringLiteral("Volební strana číslo %1").arg(p);
        s.PocetKand = QString::number(Kandidatu);
        strany.append(buf(s));
        for (int c = 1; c <= Kandidatu; ++c) {
            TKandidatRec k;
            k.KodZastup = o.KodZastup;
            k.CObvodu = o.CObvodu;
            k.PorStrHL = s.PorStrHL;
            k.PorCislo = QString::number(c).rightJustified(2);
            k.Jmeno = QStringLiteral("Jméno");
            k.Prijmeni = QStringLiteral("Příjmení %1").arg(c);
            k.Vek = QStringLiteral(" 50");
            k.Platnost = QStringLiteral("A");
            kandidati.append(buf(k));
        }
    }
    // A voter register of a whole region: the precinct is one of many.
    QList<RecordBuffer> rvok;
    // Rows cover municipalities 500000 to 500300 with precincts 1 to 50: i = 49 gives 500000/50
    // and i = 50 gives 500001/1, so none of them is the station's own municipality.
    for (int i = 1; i <= 15000; ++i) {
        TRvokRec r;
        r.Obec = QString::number(500000 + i / 50);
        r.Okrsek = i % 50 + 1;
        r.VolSeznam = 1000;
        rvok.append(buf(r));
    }
    // The station's own row comes last, after 15000 others, with 9000 voters, the same count zapis
    // puts in ZapsOsoby.
    TRvokRec vlastni;
    vlastni.Obec = stanice.Obec;
    vlastni.Okrsek = stanice.Okrsek;
    vlastni.VolSeznam = 9000;
    rvok.append(buf(vlastni));

    // The && chain stops at the first write that fails; the voter register goes to the program
    // folder and the rest to the station folder.
    bool ok = RecordFile::writeAll(a.AdresarStanice + "OKRSKY.RCD", TOkrsekRec::Velikost, {buf(o)}).ok() &&
              RecordFile::writeAll(a.AdresarStanice + "STRANY.RCD", TStranaRec::Velikost, strany).ok() &&
              RecordFile::writeAll(a.AdresarStanice + "KANDIDAT.RCD", TKandidatRec::Velikost, kandidati).ok() &&
              RecordFile::writeAll(a.AdresarProgramu + "ZQRVOK.RCD", TRvokRec::Velikost, rvok).ok() &&
              ZapisStanici(a.AdresarStanice + "STANICE.RCD", stanice).ok();

    VysledkoveSoubory v(a.AdresarDat);
    v.Hlaso.ClenuOVKC = QStringLiteral("15");
    v.Hlaso.ClenuOVKP = QStringLiteral("12");
    v.Hlaso.Zapisovatel = QStringLiteral("Zapisovatel");
    v.Hlaso.PoverPred = QStringLiteral("Pověřený člen");
    for (int i = 2; i <= 12; ++i)
        v.Komise.append(TKomise{QStringLiteral("Člen %1").arg(i)});
    // HLASO and KOMISE are saved only when every earlier write succeeded; Komise holds 11 members,
    // Člen 2 to Člen 12.
    return ok && v.UlozHlaso().ok() && v.UlozKomisi().ok();
}

DataOkrsku zapis(const TStanice &stanice, int odevzdano, int hlasuKandidata)
{
    DataOkrsku d;
    TVetaT3 &t = d.T3;
    t.TypVety = 1;
    t.NumNuts = 3100;
    t.Obec = stanice.Obec.toInt();
    t.Okrsek = stanice.Okrsek;
    t.TypZastup = 1;
    t.CObvodu = 1;
    t.ZapsOsoby = 9000;
    t.VydObalky = 6000;
    // quint16 keeps only the low 16 bits, so an argument of 70000 would be stored as 4464.
    t.OdevzdObalky = quint16(odevzdano);
    t.PocetVS = Stran;
    t.KodZastup = t.Obec;
    QList<TStranaRec> strany;
    for (int p = 1; p <= Stran; ++p) {
        TStranaRec s;
        s.PocetKand = QString::number(Kandidatu);
        strany.append(s);
        for (int c = 1; c <= Kandidatu; ++c)
            d.HL[p].HlasyKand[c] = quint16(hlasuKandidata);
    }
    // Valid votes are the total over all lists: with 2 votes per candidate, 45 × 70 × 2 = 6300.
    t.PlatneHlasy = Stran * Kandidatu * hlasuKandidata;
    for (int p = 1; p <= Stran; ++p)
        ProcDopoctiHL(d, p, strany);
    ProcDopoctiTS(d, Stran, stanice);
    return d;
}

std::optional<Instalace> instaluj(const QString &koren)
{
    Instalace i;
    i.a.AdresarProgramu = koren + QStringLiteral("/");
    i.a.AdresarStanice = i.a.AdresarProgramu + QStringLiteral("Data/00017/");
    i.a.AdresarDat = i.a.AdresarStanice;
    i.stanice.Stanice = QStringLiteral("00");
    i.stanice.CisloPM = QStringLiteral("000");
    i.stanice.Nazev = QStringLiteral("Velké Město");
    i.stanice.Obec = QStringLiteral("554782");
    i.stanice.Okrsek = 17;
    i.stanice.VerzeWin = QStringLiteral("99");
    // Returns nothing when the folder cannot be created or any file fails to be written;
    // AdresarDat equals the station folder, so the result records land beside the station files.
    if (!QDir().mkpath(i.a.AdresarStanice) || !zapisInstalaci(i.a, i.stanice))
        return std::nullopt;
    return i;
}

} // namespace nejvetsi
