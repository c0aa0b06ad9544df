/*
 * Test fixtures for precinct 3 of municipality 500011. RegistrFixture writes the OKRSKY, STRANY,
 * KANDIDAT and ZQRVOK registers from its settings. Okrsek uses a temporary program folder with
 * Data/00003/ and writes and loads those registers, then writes the station, HLASO, INFOK83 and
 * the error catalogue. It also fills a vote record that the derived-field routines complete. The
 * recomputation takes the list count from the loaded register, so the registers must be loaded
 * before dobryZapis runs.
 */
#include "support/Okrsek.h"

#include "TestPaths.h"

#include "checks/Dopocty.h"
#include "data/RecordFile.h"
#include "data/RegistrZaznamy.h"
#include "export/DatovySouborOkrsku.h"
#include "setup/PrevodRegistru.h"

#include <QDir>
#include <gtest/gtest.h>
#include <numeric>

namespace testsupport {

namespace {

RecordBuffer buffer(const Result<QByteArray> &bytes)
{
    // A failed encoding is a non-fatal test failure; the value is used anyway.
    EXPECT_TRUE(bytes.ok()) << qPrintable(bytes.error());
    return RecordBuffer(bytes.value());
}

} // namespace

void RegistrFixture::zapis(const Adresare &adresare) const
{
    QList<RecordBuffer> okrsky, strany, kandidati;
    for (int typ : typy) {
        TOkrsekRec o;
        o.Obec = obec;
        o.Okrsek = okrsek;
        o.TypZastup = QString::number(typ);
        o.NazevObce = QStringLiteral("Ukázkov");
        o.KodZastup = kodZastup;
        o.NazevZast = QStringLiteral("Zastupitelstvo obce Ukázkov");
        o.CObvodu = cObvodu;
        o.Mandaty = mandaty;
        // An empty pocetVS falls back to the number of lists, right-justified to two characters,
        // e.g. three lists give " 3".
        o.PocetVS = pocetVS.isEmpty() ? QString::number(kandidatu.size()).rightJustified(2) : pocetVS;
        o.StavObce = stavObce;
        o.PocetOkrsku = QStringLiteral("   4");
        o.Obvody = QStringLiteral("A");
        o.NumNuts = QStringLiteral("3701");
        o.NazevNuts = QStringLiteral("Ukázkov-venkov");
        okrsky.append(buffer(o.toBytes()));
    }
    for (int i = 0; i < kandidatu.size(); ++i) {
        // List numbers come from cislaStran where it has an entry, otherwise from the position
        // counted from 1. Candidates are numbered 1 to kandidatu[i] within each list.
        const int cislo = i < cislaStran.size() ? cislaStran.at(i) : i + 1;
        TStranaRec s;
        s.KodZastup = kodZastup;
        s.CObvodu = cObvodu;
        s.PorStrHL = QString::number(cislo).rightJustified(3);
        s.Zkratka = QStringLiteral("Strana %1").arg(cislo);
        s.NazevCelk = QStringLiteral("Sdružení nezávislých kandidátů %1").arg(cislo);
        s.PocetKand = i < pocetKand.size() ? pocetKand.at(i) : QString::number(kandidatu.at(i)).rightJustified(2);
        strany.append(buffer(s.toBytes()));
        for (int c = 1; c <= kandidatu.at(i); ++c) {
            TKandidatRec k;
            k.KodZastup = kodZastup;
            k.CObvodu = cObvodu;
            k.PorStrHL = s.PorStrHL;
            k.PorCislo = QString::number(c).rightJustified(2);
            k.Jmeno = QStringLiteral("Jana");
            k.Prijmeni = QStringLiteral("Kandidátová %1-%2").arg(cislo).arg(c);
            k.Vek = QStringLiteral(" 44");
            // A candidate whose (list, candidate) pair is in neplatni gets N, every other
            // candidate A.
            k.Platnost = neplatni.contains({cislo, c}) ? QStringLiteral("N") : QStringLiteral("A");
            kandidati.append(buffer(k.toBytes()));
        }
    }
    // ZQRVOK always holds a record for the next precinct with 777 voters. The precinct's own
    // record, with volicu voters, follows only when vRvok is set.
    QList<RecordBuffer> rvok;
    TRvokRec jiny;
    jiny.Obec = obec;
    jiny.Okrsek = okrsek + 1;
    jiny.VolSeznam = 777;
    rvok.append(buffer(jiny.toBytes()));
    if (vRvok) {
        TRvokRec r;
        r.Obec = obec;
        r.Okrsek = okrsek;
        r.VolSeznam = volicu;
        rvok.append(buffer(r.toBytes()));
    }
    EXPECT_TRUE(RecordFile::writeAll(adresare.AdresarStanice + "OKRSKY.RCD", TOkrsekRec::Velikost, okrsky).ok());
    EXPECT_TRUE(RecordFile::writeAll(adresare.AdresarStanice + "STRANY.RCD", TStranaRec::Velikost, strany).ok());
    EXPECT_TRUE(RecordFile::writeAll(adresare.AdresarStanice + "KANDIDAT.RCD", TKandidatRec::Velikost, kandidati).ok());
    EXPECT_TRUE(RecordFile::writeAll(adresare.AdresarProgramu + "ZQRVOK.RCD", TRvokRec::Velikost, rvok).ok());
}

Okrsek::Okrsek()
{
    adresare.AdresarProgramu = dir.path();
    adresare.AdresarStanice = dir.path() + QStringLiteral("Data/00003/");
    adresare.AdresarDat = adresare.AdresarStanice;
    QDir().mkpath(adresare.AdresarStanice);
    vysledky.setAdresarDat(adresare.AdresarDat);

    stanice.Stanice = QStringLiteral("00");
    stanice.CisloPM = QStringLiteral("000");
    stanice.Nazev = QStringLiteral("Ukázkov");
    stanice.Obec = QStringLiteral("500011");
    stanice.Okrsek = 3;
    stanice.Rezerva1 = QString();
    stanice.VerzeWin = QStringLiteral("99");
}

void Okrsek::zapisANactiRegistr()
{
    registr.zapis(adresare);
    // The lookup key is the municipality, precinct and council type 1. A failing ASSERT returns
    // from this helper only, and instaluj then carries on.
    reg.NastavKlic(stanice.Obec, stanice.Okrsek, 1);
    Result<bool> nalezen = reg.NajdiOkrsek(adresare);
    ASSERT_TRUE(nalezen.ok()) << qPrintable(nalezen.error());
    ASSERT_TRUE(reg.NactiStrany(adresare).ok());
    ASSERT_TRUE(reg.NactiKandidaty(adresare).ok());
    ASSERT_TRUE(reg.NactiPocetVolicu(adresare).ok());
}

::testing::AssertionResult Okrsek::instaluj()
{
    zapisANactiRegistr();
    if (!ZapisStanici(adresare.AdresarStanice + "STANICE.RCD", stanice).ok())
        return ::testing::AssertionFailure() << "STANICE.RCD could not be written";
    if (!RecordFile::writeAll(adresare.AdresarDat + "HLASO.RCD", THlaso::Velikost, {RecordBuffer(THlaso::Velikost)})
             .ok() ||
        !RecordFile::writeAll(adresare.AdresarDat + "INFOK83.RCD", TInfoK83::Velikost, {}).ok())
        return ::testing::AssertionFailure() << "HLASO.RCD or INFOK83.RCD could not be written";
    // The error catalogue is converted from the resource XML into the program folder.
    const Status katalog = PrevodKataloguChyb(QStringLiteral(VELO_RESOURCES_DIR "/registry/CISCHYBY.XML"),
                                              adresare.AdresarProgramu + "CISCHYB.RCD");
    if (!katalog.ok())
        return ::testing::AssertionFailure() << qPrintable(katalog.error());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Okrsek::ulozZapisProHlasy(const QList<int> &strana1, const QList<int> &strana2)
{
    // Stores dobryZapis's record as a data file of kind E. Both envelope counts become 9999, and
    // valid votes become the sum of both lists, e.g. {10,5} and {3} give 18. The derived fields
    // are not recomputed after these changes.
    dobryZapis();
    data.T3.VydObalky = 9999;
    data.T3.OdevzdObalky = 9999;
    data.T3.PlatneHlasy =
        std::accumulate(strana1.begin(), strana1.end(), 0) + std::accumulate(strana2.begin(), strana2.end(), 0);
    const IdentifikaceOkrsku okrsek{QStringLiteral("500011"), 3, 1};
    const Status s = UlozDataOkrsku(adresare.AdresarDat, 'E', okrsek, data, Poznamky(), klic("KlicDat"));
    if (!s.ok())
        return ::testing::AssertionFailure() << qPrintable(s.error());
    return ::testing::AssertionSuccess();
}

void Okrsek::dobryZapis()
{
    // The record is cleared first, so nothing from an earlier fill survives. Lists and candidates
    // are indexed from 1 in HL and HlasyKand.
    data.vymaz();
    TVetaT3 &t = data.T3;
    t.TypVety = 1;
    t.NumNuts = 3701;
    t.Obec = 500011;
    t.Okrsek = 3;
    t.TypZastup = 1;
    t.CObvodu = 1;
    t.ZapsOsoby = 400;
    t.VydObalky = 100;
    t.OdevzdObalky = 98;
    t.PlatneHlasy = 480;
    t.PocetVS = 3;
    t.KodZastup = 500011;
    // Three lists of 3, 12 and 2 candidates; the seventh candidate of list 2 has 0 votes. The sum
    // 180 + 220 + 80 equals PlatneHlasy, 480.
    const QList<QList<int>> hlasy = {
        {90, 50, 40},
        {20, 20, 20, 20, 20, 20, 0, 20, 20, 20, 20, 20},
        {40, 40},
    };
    for (int p = 1; p <= hlasy.size(); ++p) {
        for (int c = 1; c <= hlasy.at(p - 1).size(); ++c)
            data.HL[p].HlasyKand[c] = quint16(hlasy.at(p - 1).at(c - 1));
    }
    // Derived fields are computed from the votes set above, before the commission is filled.
    prepocitejVse();
    dobraKomise();
}

void Okrsek::dobraKomise()
{
    THlaso &h = vysledky.Hlaso;
    h.ClenuOVKC = QStringLiteral("7");
    h.ClenuOVKP = QStringLiteral("5");
    h.Zapisovatel = QStringLiteral("Eva Malá");
    h.PoverPred = QStringLiteral("Petr Velký");
    vysledky.Komise = {{QStringLiteral("Jan Novák")},
                       {QStringLiteral("Jana Nová")},
                       {QStringLiteral("Karel Dvořák")},
                       {QStringLiteral("Marie Svobodová")}};
}

void Okrsek::prepocitejVse()
{
    // ProcDopoctiHL runs for each list of the loaded register, then ProcDopoctiTS completes the
    // closing record.
    for (int p = 1; p <= reg.PocetStran(); ++p)
        ProcDopoctiHL(data, p, reg.Strany);
    prepocitejTS();
}

void Okrsek::prepocitejTS()
{
    // Passes pevnyCas() and the constant 4242 as the time and random number of the closing record.
    ProcDopoctiTS(data, reg.PocetStran(), stanice, pevnyCas(), 4242);
}

QString Okrsek::protokol() const
{
    QStringList r;
    for (const TChyba &c : prot.Chyby()) {
        // Each error becomes list/number with the number padded to two digits, e.g. list 2, error
        // 7, parameter X gives "2/07 X". Entries are joined with "; ".
        QString e = QStringLiteral("%1/%2").arg(c.Por_Str_HL).arg(c.Chyba, 2, 10, QLatin1Char('0'));
        if (!c.Param.isEmpty())
            e += QLatin1Char(' ') + c.Param;
        r.append(e);
    }
    return r.join(QStringLiteral("; "));
}

} // namespace testsupport
