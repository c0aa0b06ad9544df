// Time of the largest record "T/3" with its ballot copy: 45 lists of 70 candidates,
// every text of sections I and III at its full length, 40 further members. Measures
// the print run's compositions (the counting one and the recorded one) and writing
// the document as PDF; optionally keeps the PDF (first argument).

#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskZapisu.h"
#include "print/VystupTisku.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Repeats zaklad until the text is at least delka long, then cuts it to exactly delka; for "ab"
// and 5 the result is "ababa".
QString Text(const QString &zaklad, int delka)
{
    QString s;
    while (s.size() < delka)
        s += zaklad;
    return s.left(delka);
}

// Builds the largest record: 45 parties of 70 candidates, where candidate 13 of each is marked N
// with 0 votes and every other candidate k has 200 + k votes.
UdajeZapisu NejvetsiZapis()
{
    UdajeZapisu u;
    TOkrsekRec &o = u.AktualniOkrsek;
    o.Obec = QStringLiteral("554782");
    o.Okrsek = 1024;
    o.TypZastup = QStringLiteral("1");
    o.NazevObce = QStringLiteral("Praha");
    o.NazevNuts = QStringLiteral("Hlavní město Praha");
    o.NazevZast = QStringLiteral("Zastupitelstvo hlavního města Prahy");
    o.Mandaty = QStringLiteral("65");
    o.Obvody = QStringLiteral("A");
    o.CObvodu = QStringLiteral(" 1");
    u.DatumVoleb = QStringLiteral("23.09.2022 - 24.09.2022");

    TVetaT3 &t = u.Data.T3;
    t.Obec = 554782;
    t.Okrsek = 1024;
    t.TypZastup = 1;
    t.KC1 = 3;
    t.ZapsOsoby = 1999;
    t.VydObalky = 1500;
    t.OdevzdObalky = 1498;
    t.PocetVS = 45;
    t.PocVSHL = 45;
    u.Kandidati.reset();
    for (int p = 1; p <= 45; ++p) {
        TStranaRec s;
        s.PorStrHL = QString::number(p);
        s.Zkratka = QStringLiteral("Strana %1").arg(p);
        s.NazevCelk =
            Text(QStringLiteral("Sdružení nezávislých kandidátů pro rozvoj a bezpečnost hlavního města "), 120);
        s.PocetKand = QStringLiteral("70");
        u.Strany.append(s);
        TVetaHL &hl = u.Data.HL[size_t(p)];
        for (int k = 1; k <= 70; ++k) {
            TKandidatRec &c = u.Kandidati.at(p, k);
            c.Jmeno = QStringLiteral("Maximiliána Kristýna");
            c.Prijmeni = QStringLiteral("Procházková-Dvořáková");
            c.Platnost = k == 13 ? QStringLiteral("N") : QStringLiteral("A");
            hl.HlasyKand[size_t(k)] = k == 13 ? 0 : quint16(200 + k);
            // Each party adds 70 × 200 + (1 + … + 70) − 213 = 14000 + 2485 − 213 = 16272 votes, so
            // over the loop PlatneHlasy grows by 45 × 16272 = 732240.
            hl.Hlasy += hl.HlasyKand[size_t(k)];
        }
        hl.PoslKand = 70;
        t.PlatneHlasy += hl.Hlasy;
    }
    // KC2 is the summed valid votes plus 45; starting from zero, that comes to 732240 + 45 =
    // 732285.
    t.KC2 = t.PlatneHlasy + 45;
    u.Data.TS.Kontrola = 123456789;

    THlaso &h = u.Hlaso;
    const QString duvod = QStringLiteral("Porucha elektrického vedení v budově školy, kde je volební místnost; ");
    h.Zahajeno1 = QStringLiteral("14:00");
    h.Ukonceno1 = QStringLiteral("22:00");
    h.Zahajeno2 = QStringLiteral("08:00");
    h.Ukonceno2 = QStringLiteral("14:00");
    // The five fields share one value, set through a list of pointers to them.
    for (QString *pole : {&h.Odroceno, &h.Prodlouzeno, &h.Preruseno, &h.Stiznosti, &h.Schranka})
        *pole = QStringLiteral("B");
    h.OdrocenoD = h.ProdlouzD = h.PrerusD = QStringLiteral("sobota 24. září 2022");
    h.OdrocenoH = h.ProdlouzH = QStringLiteral("10");
    h.OdrocenoM = h.ProdlouzM = QStringLiteral("30");
    h.PrerusOd = QStringLiteral("11:00");
    h.PrerusDo = QStringLiteral("11:30");
    // The three reasons, like the long texts below, are cut to exactly 200 characters by Text.
    h.DuvodOdroc = h.DuvodProdl = h.DuvodPrer = Text(duvod, 200);
    h.StizListu = QStringLiteral("12");
    h.ClenuOVKC = QStringLiteral("45");
    h.ClenuOVKP = QStringLiteral("42");
    h.Ostatni = Text(QStringLiteral("Jan Pozorovatel, Marie Pozorovatelová, "), 200);
    h.PoverPred = Text(QStringLiteral("Petr Pověřený "), 200);
    h.Zapisovatel = QStringLiteral("Eva Zapisovatelová-Nováková");
    // Forty members are added beyond the named fields above, so the member list runs long.
    for (int i = 1; i <= 40; ++i)
        u.Clenove.append(QStringLiteral("Člen komise s dlouhým jménem %1").arg(i));
    u.CislaChyb = {7, 15, 93, 95};
    u.AdresaInformaci = QStringLiteral("https://www.volby.example/okrsky");
    return u;
}

// Takes the composed document without showing anything.
class Nahled : public VystupTisku
{
public:
    // Nothing is printed, since this run takes only the preview route.
    Status tiskni(const DokumentTisku &) override { return Status(); }
    // Records the composed document's page count, which is reported as the number of sheets.
    Status nahled(DokumentTisku &d) override
    {
        stran = d.pocetStran();
        return Status();
    }
    int stran = 0;
};

// median() sorts in place and takes index size/2; with 10 runs that is the 6th smallest.
struct Mereni
{
    std::vector<double> ms;
    void pridej(qint64 ns) { ms.push_back(ns / 1e6); }
    double median()
    {
        std::sort(ms.begin(), ms.end());
        return ms[ms.size() / 2];
    }
    double min() { return *std::min_element(ms.begin(), ms.end()); }
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr int Opakovani = 10;

    const UdajeZapisu u = NejvetsiZapis();
    QTemporaryDir tmp;
    // With a first argument the PDF goes to that path and stays; otherwise it lands in the
    // temporary directory and is removed with it.
    const QString pdf = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tmp.filePath(QStringLiteral("zapis.pdf"));

    Mereni sestaveni;
    Mereni zapisPdf;
    int stran = 0;
    qint64 operaci = 0;
    for (int i = 0; i < Opakovani; ++i) {
        Tisk t;
        Nahled n;
        QElapsedTimer c;
        c.start();
        // The preview road: the counting composition, then the recorded one.
        if (!TiskZapisu(t, u, ParametryTiskuZapisu{.nahledPred = true, .nahledPo = false}, n).ok())
            return 1;
        // The composition time covers both compositions and the call into Nahled.
        sestaveni.pridej(c.nsecsElapsed());
        stran = n.stran;
        operaci = 0;
        // Operations are summed over all pages into a qint64. Like the page count, the value
        // printed is the last run's.
        for (const StranaTisku &s : t.dokument().strany())
            operaci += s.operace.size();

        c.restart();
        if (!ZapisPdf(t.dokument(), pdf).ok())
            return 1;
        zapisPdf.pridej(c.nsecsElapsed());
    }
    std::printf("zapis T/3 + opis hl. listku, 45 stran x 70 kandidatu, 40 clenu: %d listu, %lld kreslicich operaci\n",
                stran, static_cast<long long>(operaci));
    std::printf("  sestaveni (pocitaci + zaznamenane): median %.1f ms, min %.1f ms\n", sestaveni.median(),
                sestaveni.min());
    // The size is given in whole kilobytes, rounded down by the integer division.
    std::printf("  zapis PDF: median %.1f ms, min %.1f ms, %lld kB\n", zapisPdf.median(), zapisPdf.min(),
                static_cast<long long>(QFileInfo(pdf).size() / 1024));
    return 0;
}
