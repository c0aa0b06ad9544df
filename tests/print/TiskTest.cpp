/*
 * Tests Tisk, which composes printouts by recording drawing operations into a DokumentTisku page
 * by page, together with the pisma font helpers that give its text widths. ZacatekTisku begins a
 * document with no pages, each VratCanvas adds one with the current paper and orientation, and the
 * Tiskni methods draw relative to the cursor PoziceY and may advance it and watch for the page
 * end. Sazba builds a composer with a fixed clock and one open page, and its posledni reads the
 * last operation drawn on the newest page. ZaznamVystupu counts the print and preview calls that
 * reach the output.
 */
#include "print/Tisk.h"
#include "print/Pisma.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

#include "support/TiskTestSupport.h"

#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// A fixed moment so the date and time fields of InicializaceTisku are predictable; the time field
// keeps hours and minutes only.
QDateTime PevnyCas()
{
    return QDateTime(QDate(2022, 9, 23), QTime(14, 5, 9));
}

// A composition with one page begun, the clock fixed.
struct Sazba
{
    Tisk t;
    Sazba()
    {
        t.hodiny = PevnyCas;
        t.InicializaceTisku();
        t.ZacatekTisku();
        t.VratCanvas();
    }
    // The newest page is PocetStran() - 1; callers use this only after drawing something on it.
    const OperaceKresleni &posledni() const { return t.dokument().strana(t.PocetStran() - 1).operace.last(); }
};

struct ZaznamVystupu : VystupTisku
{
    int tisku = 0;
    int nahledu = 0;
    // The page count of each printed document, in call order, so separate copies can be told
    // apart.
    QList<int> stranTisku;
    Status tiskni(const DokumentTisku &d) override
    {
        ++tisku;
        stranTisku.append(d.pocetStran());
        return Status();
    }
    Status nahled(DokumentTisku &) override
    {
        ++nahledu;
        return Status();
    }
};

TEST(Tisk, InicializaceTiskuRestoresEveryDefault)
{
    Tisk t;
    t.hodiny = PevnyCas;
    t.Radek = 45;
    t.PravyOkraj = 2800;
    t.DolniHranice = 1890;
    t.PismoNormal = 20;
    t.PismoVelke = 34;
    t.BezDiakritiky = true;
    t.HlidatKonec = true;
    t.CisloStrany = 5;
    t.ZalomenoNa = 4;
    t.PosunX = 7;
    t.papir = Papir::A3;
    t.orientace = Orientace::NaSirku;
    t.PrefixTisku = QStringLiteral("XX");
    // The argument becomes KontrolniCislo, right-aligned in 12 characters: the 7 digits of 1234567
    // get 5 leading blanks.
    t.InicializaceTisku(1234567.0);

    // The line step of 50: an advance of n lines moves PoziceY by 50 * n in the later cases.
    EXPECT_EQ(t.Radek, 50);
    EXPECT_EQ(t.RadekPaty, 50);
    EXPECT_EQ(t.PravyOkraj, 1900);
    EXPECT_EQ(t.LevyOkraj, 200);
    EXPECT_EQ(t.HorniOkraj, 0);
    // The default area is portrait A4 (2100 by 2970 units) with margins 200 and 1900 and the
    // bottom limit at 2700.
    EXPECT_EQ(t.DolniHranice, 2700);
    EXPECT_EQ(t.DolniOdsazeni, 35);
    EXPECT_EQ(t.PosunX, 0);
    EXPECT_EQ(t.PismoZaklad, 24);
    EXPECT_EQ(t.PismoNormal, 26);
    EXPECT_EQ(t.PismoMale, 16);
    EXPECT_EQ(t.PismoVelke, 32);
    EXPECT_FALSE(t.BezDiakritiky);
    EXPECT_FALSE(t.HlidatKonec);
    EXPECT_EQ(t.CisloStrany, 1);
    EXPECT_EQ(t.ZalomenoNa, 1);
    EXPECT_EQ(t.papir, Papir::A4);
    EXPECT_EQ(t.orientace, Orientace::NaVysku);
    EXPECT_EQ(t.PrefixTisku, QStringLiteral("ZQ"));
    EXPECT_EQ(t.VerzeTisku, QStringLiteral("5.1507.22"));
    EXPECT_EQ(t.DatumTisku, QStringLiteral("23.09.2022"));
    EXPECT_EQ(t.CasTisku, QStringLiteral("14:05"));
    EXPECT_EQ(t.KontrolniCislo, QStringLiteral("     1234567"));
}

TEST(Tisk, FontSizesAreThoseOfA96DpiPrintout)
{
    // The em height in tenths of a millimetre is the size * 96 / 72, rounded.
    EXPECT_EQ(pisma::VelikostVJednotkach(24), 32);
    // 26 * 96 / 72 = 34.67, rounded to 35; 20 gives 26.67, rounded to 27.
    EXPECT_EQ(pisma::VelikostVJednotkach(26), 35);
    EXPECT_EQ(pisma::VelikostVJednotkach(20), 27);
    EXPECT_EQ(pisma::VelikostVJednotkach(15), 20);
    // Courier New is fixed pitch: 0.6 em per character, so 80 characters of the
    // protocol's size fit between the margins 200 and 1900.
    Tisk t;
    t.NastavPismo(QStringLiteral("Courier New"));
    t.NastavVelikost(26);
    // 0.6 of a 35-unit em is 21 units per character: 80 characters take 1680, inside the 1700
    // between the margins.
    EXPECT_EQ(t.SirkaTextu(Opakuj(QStringLiteral("-"), 80)), 80 * 21);
    // A fixed-pitch font gives accented letters the same width as plain ones.
    EXPECT_EQ(t.SirkaTextu(QStringLiteral("žŽ")), t.SirkaTextu(QStringLiteral("zZ")));
}

TEST(Tisk, NastavPismoChoosesArialOrCourierNewWithTheSuffix)
{
    struct Pripad
    {
        const char *jmeno;
        const char *suffix;
        const char *ocekavano;
    };
    // Only the exact names "Courier New" and "Arial" are kept, case included; any other name
    // becomes Arial, and the suffix is appended either way.
    const Pripad pripady[] = {
        {"Courier New", "", "Courier New"}, {"Arial", "", "Arial"},           {"Courier New", " CE", "Courier New CE"},
        {"Arial", " CE", "Arial CE"},       {"Times New Roman", "", "Arial"}, {"courier new", "", "Arial"},
    };
    for (const Pripad &p : pripady) {
        Tisk t;
        t.PismoSuffix = QString::fromUtf8(p.suffix);
        t.NastavPismo(QString::fromUtf8(p.jmeno));
        EXPECT_EQ(t.platno().font.jmeno, QString::fromUtf8(p.ocekavano)) << p.jmeno << "|" << p.suffix;
    }
}

TEST(Tisk, FontsResolveToTheirMetricCompatibleFamilies)
{
    // Each requested family draws with its metric-compatible Liberation family.
    EXPECT_EQ(pisma::RodinaProKresleni(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(pisma::RodinaProKresleni(QStringLiteral("Courier New")), QStringLiteral("Liberation Mono"));
    // The CE variants do not exist here and draw as the plain fonts.
    EXPECT_FALSE(pisma::JeDostupne(QStringLiteral("Arial CE")));
    EXPECT_FALSE(pisma::JeDostupne(QStringLiteral("Courier New CE")));
    EXPECT_EQ(pisma::RodinaProKresleni(QStringLiteral("Arial CE")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(pisma::RodinaProKresleni(QStringLiteral("Courier New CE")), QStringLiteral("Liberation Mono"));
    EXPECT_TRUE(pisma::JeDostupne(QStringLiteral("Arial")));
    EXPECT_TRUE(pisma::JeDostupne(QStringLiteral("Courier New")));
    EXPECT_FALSE(pisma::JeDostupne(QStringLiteral("Neexistující písmo")));
}

// The fonts of the program's folder (an installation from the medium): loaded and
// used; a file that is no font is named and left out.
TEST(Tisk, FontsOfTheProgramsFolderAreLoaded)
{
    QTemporaryDir dir;
    // Relies on the system's Liberation font file at this path; the ASSERT stops the test if it
    // cannot be copied.
    const QString pismo = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf");
    ASSERT_TRUE(QFile::copy(pismo, dir.filePath(QStringLiteral("LiberationSerif-Regular.ttf"))));
    // The value is the number of fonts loaded from the folder.
    const Result<int> nacteno = pisma::NactiPismaProgramu(dir.path());
    ASSERT_TRUE(nacteno.ok()) << nacteno.error().toStdString();
    EXPECT_EQ(nacteno.value(), 1);

    QFile poskozene(dir.filePath(QStringLiteral("Poskozene.ttf")));
    ASSERT_TRUE(poskozene.open(QIODevice::WriteOnly));
    poskozene.write("toto není písmo");
    poskozene.close();
    // With a broken file beside a good one, loading fails as a whole; the error names only the
    // broken file, and the good font is still registered, as the last check shows.
    const Result<int> sPoskozenym = pisma::NactiPismaProgramu(dir.path());
    ASSERT_FALSE(sPoskozenym.ok());
    const QString chyby = sPoskozenym.error();
    EXPECT_TRUE(chyby.contains(dir.filePath(QStringLiteral("Poskozene.ttf")))) << chyby.toStdString();
    EXPECT_FALSE(chyby.contains(QStringLiteral("LiberationSerif"))) << chyby.toStdString();
    EXPECT_EQ(pisma::RodinaProKresleni(QStringLiteral("Times New Roman")), QStringLiteral("Liberation Serif"));
}

// PocetTecek counts dots from 1 up to 499 and returns the first count whose width exceeds x2 - x1,
// or 0 when none does; Tecky repeats a dot that many times.
TEST(Tisk, PocetTecekIsTheSmallestCountWiderThanTheGap)
{
    Tisk t;
    for (const char *jmeno : {"Arial", "Courier New"}) {
        t.NastavPismo(QString::fromUtf8(jmeno));
        t.NastavVelikost(24);
        const int tecka = t.SirkaTextu(QStringLiteral("."));
        ASSERT_GT(tecka, 0);
        // A negative gap gives 0 and an empty string.
        EXPECT_EQ(t.PocetTecek(500, 400), 0) << jmeno;
        EXPECT_EQ(t.Tecky(500, 400), QString()) << jmeno;
        EXPECT_EQ(t.PocetTecek(500, 500), 1) << jmeno;
        // A zero gap needs one dot, and so does any gap narrower than one dot.
        EXPECT_EQ(t.Tecky(500, 500 + tecka - 1), QStringLiteral(".")) << jmeno;
        // For each gap, n is minimal: n dots are wider than the gap, n - 1 are not.
        for (int mezera : {tecka, 3 * tecka + 1, 97, 1000, 1700}) {
            const int n = t.PocetTecek(200, 200 + mezera);
            ASSERT_GT(n, 0) << jmeno << " " << mezera;
            EXPECT_GT(t.SirkaTextu(Opakuj(QStringLiteral("."), n)), mezera) << jmeno << " " << mezera;
            EXPECT_LE(t.SirkaTextu(Opakuj(QStringLiteral("."), n - 1)), mezera) << jmeno << " " << mezera;
            EXPECT_EQ(t.Tecky(200, 200 + mezera).size(), n);
        }
        // No count below 500 is wide enough.
        EXPECT_EQ(t.PocetTecek(0, t.SirkaTextu(Opakuj(QStringLiteral("."), 499))), 0) << jmeno;
        // 499 dots of exactly the gap's width are not wider than it, so the search runs out at 499
        // and gives 0; one unit less and 499 wins.
        EXPECT_EQ(t.PocetTecek(0, t.SirkaTextu(Opakuj(QStringLiteral("."), 499)) - 1), 499) << jmeno;
    }
}

TEST(Tisk, MistoZlomuFindsWhereALineBreaks)
{
    Tisk t;
    t.NastavPismo(QStringLiteral("Courier New"));
    t.NastavVelikost(26); // 21 units a character
    // r is the width of an 11-character word, 231 units, the tolerance the break search works
    // with.
    const int r = t.SirkaTextu(QStringLiteral("DlouhéSlovo"));
    ASSERT_EQ(r, 11 * 21);

    // Fits whole, also when only its trailing blanks would overflow; x2 < x1.
    EXPECT_EQ(t.MistoZlomu(QStringLiteral("krátký text"), 200, 1900), 0);
    // 80 characters take 1680 of the 1700 available; the 10 trailing blanks would overflow but are
    // not counted.
    EXPECT_EQ(t.MistoZlomu(QString(80, QLatin1Char('x')) + QString(10, QLatin1Char(' ')), 200, 1900), 0);
    EXPECT_EQ(t.MistoZlomu(QString(200, QLatin1Char('x')), 1900, 200), 0);

    // A sentence breaks after the first break character past (width - r).
    const QString veta = QStringLiteral("Počet platných hlasů pro stranu neodpovídá součtu hlasů pro kandidáty: strana "
                                        "má více hlasů; kontrola dat");
    const int k = t.MistoZlomu(veta, 200, 1900);
    ASSERT_GT(k, 0);
    EXPECT_TRUE(QStringLiteral(" -.:;").contains(veta.at(k - 1))) << k;
    // 1700 - 231 = 1469, so the break comes after a break character at a position past 69
    // characters of 21 units.
    EXPECT_GT(k * 21, 1700 - r);
    for (int i = 1; i < k; ++i)
        EXPECT_FALSE(i * 21 > 1700 - r && QStringLiteral(" -.:;").contains(veta.at(i - 1))) << i;

    // One long word wider than the area plus r breaks inside the word.
    const QString slovo(120, QLatin1Char('m'));
    const int f = t.MistoZlomu(slovo, 200, 1900);
    // With no break character the cut falls past 1700 + 231 = 1931: 1931 / 21 = 91, plus one gives
    // 92.
    EXPECT_EQ(f, (1700 + r) / 21 + 1);

    // A word a little too wide has no place to break; ZlomDoSirky still breaks it
    // after the last character that fits.
    const QString tesne(85, QLatin1Char('m'));
    EXPECT_EQ(t.MistoZlomu(tesne, 200, 1900), 0);
    // 85 characters (1785 units) leave no break character, so MistoZlomu gives 0 while ZlomDoSirky
    // cuts after 1700 / 21 = 80 characters.
    EXPECT_EQ(t.ZlomDoSirky(tesne, 200, 1900), 1700 / 21);
    EXPECT_EQ(t.ZlomDoSirky(QStringLiteral("krátký text"), 200, 1900), 0);
    EXPECT_EQ(t.ZlomDoSirky(veta, 200, 1900), k);

    // MistoZlomu may leave the head up to r past x2 (a forced break, or a blank found
    // late); ZlomDoSirky keeps every head inside.
    EXPECT_EQ(t.ZlomDoSirky(slovo, 200, 1900), 80);
    const QString pozde = QString(84, QLatin1Char('a')) + QStringLiteral(" bbb");
    // The only blank is at index 84, so MistoZlomu breaks after it at 85, yet 85 * 21 = 1785
    // exceeds 1700 and ZlomDoSirky cuts back to 80.
    EXPECT_EQ(t.MistoZlomu(pozde, 200, 1900), 85);
    EXPECT_EQ(t.ZlomDoSirky(pozde, 200, 1900), 80);
    const QString vcas = QString(75, QLatin1Char('a')) + QLatin1Char(' ') + QString(30, QLatin1Char('b'));
    // The blank at index 75 gives a head of 76 * 21 = 1596 units, inside the area, so both methods
    // agree on 76.
    EXPECT_EQ(t.MistoZlomu(vcas, 200, 1900), 76);
    EXPECT_EQ(t.ZlomDoSirky(vcas, 200, 1900), 76);
}

// TiskniText first advances PoziceY by radky times the line step 50, then draws at PoziceY + y;
// e.g. {1, -30} moves the cursor to 1050 and draws at 1020.
TEST(Tisk, TiskniTextPlacesRelativeToTheCursor)
{
    struct Pripad
    {
        int radky;
        int y;
        int ocekavaneY;
        int novaPozice;
    };
    const Pripad pripady[] = {
        {0, 0, 1000, 1000}, {0, -12, 988, 1000}, {0, 30, 1030, 1000}, {2, 0, 1100, 1100}, {1, -30, 1020, 1050},
    };
    for (const Pripad &p : pripady) {
        Sazba s;
        s.t.PoziceY = 1000;
        s.t.TiskniText(p.radky, 300, p.y, QStringLiteral("text"));
        EXPECT_EQ(s.posledni().y1, p.ocekavaneY) << p.radky << "," << p.y;
        EXPECT_EQ(s.posledni().x1, 300);
        EXPECT_EQ(s.t.PoziceY, p.novaPozice);
    }
}

// A positive y is taken as an absolute position; zero or negative is added to PoziceY, so -15
// draws at 985 and 1 at 1.
TEST(Tisk, TiskniRadekTakesAbsoluteYWhenPositive)
{
    struct Pripad
    {
        int y;
        int ocekavaneY;
    };
    for (const Pripad &p : {Pripad{0, 1000}, Pripad{-15, 985}, Pripad{2800, 2800}, Pripad{1, 1}}) {
        Sazba s;
        s.t.PoziceY = 1000;
        s.t.TiskniRadek(0, 200, p.y, QStringLiteral("patička"));
        EXPECT_EQ(s.posledni().y1, p.ocekavaneY) << p.y;
    }
}

TEST(Tisk, TiskniNaStredCentresWithTruncatedHalves)
{
    Sazba s;
    s.t.NastavPismo(QStringLiteral("Courier New"));
    s.t.NastavVelikost(26);
    s.t.PoziceY = 500;
    // 3 characters = 63 units: 200 + 1701 / 2 - 63 / 2 = 200 + 850 - 31.
    s.t.TiskniNaStred(0, 200, 1901, QStringLiteral("abc"));
    EXPECT_EQ(s.posledni().x1, 1019);
    EXPECT_EQ(s.posledni().y1, 500);

    // y: relative unless the sum falls below 1.
    s.t.TiskniNaStred(0, 200, 1900, QStringLiteral("abc"), QLatin1Char(' '), -10);
    EXPECT_EQ(s.posledni().y1, 490);
    s.t.PoziceY = 5;
    s.t.TiskniNaStred(0, 200, 1900, QStringLiteral("abc"), QLatin1Char(' '), -10);
    // 5 - 10 = -5 falls below 1, so the text stays on the cursor at 5.
    EXPECT_EQ(s.posledni().y1, 5);

    // The width is that of the text with its diacritics and its style.
    s.t.NastavPismo(QStringLiteral("Arial"));
    s.t.BezDiakritiky = true;
    const QString text = QStringLiteral("ZÁPIS ŽLUŤOUČKÝ");
    s.t.NastavStyl(QLatin1Char('B'));
    // The width is measured in bold with the accents still in, though the drawn text is stripped
    // of them.
    const int sirka = s.t.SirkaTextu(text);
    s.t.NastavStyl(QLatin1Char(' '));
    s.t.TiskniNaStred(0, 200, 1900, text, QLatin1Char('B'));
    EXPECT_EQ(s.posledni().text, QStringLiteral("ZAPIS ZLUTOUCKY"));
    EXPECT_EQ(s.posledni().x1, 200 + 850 - sirka / 2);
}

TEST(Tisk, StyleCodesHoldForOneText)
{
    struct Pripad
    {
        char kod;
        bool tucne, kurziva, podtrzene, preskrtnute;
    };
    // Only ' ', '-', 'B', 'I' and 'U' set a style, case included; 'x' and lower-case 'b' draw
    // plain.
    const Pripad pripady[] = {
        {' ', false, false, false, false}, {'-', false, false, false, true}, {'B', true, false, false, false},
        {'I', false, true, false, false},  {'U', false, false, true, false}, {'x', false, false, false, false},
        {'b', false, false, false, false},
    };
    for (const Pripad &p : pripady) {
        Sazba s;
        s.t.TiskniText(0, 200, 0, QStringLiteral("nebylo"), QLatin1Char(p.kod));
        const PismoTisku f = s.posledni().pismo;
        EXPECT_EQ(f.tucne, p.tucne) << p.kod;
        EXPECT_EQ(f.kurziva, p.kurziva) << p.kod;
        EXPECT_EQ(f.podtrzene, p.podtrzene) << p.kod;
        EXPECT_EQ(f.preskrtnute, p.preskrtnute) << p.kod;
        // Reset afterwards: the next line without a code is normal.
        s.t.TiskniRadek(0, 200, 0, QStringLiteral("bylo"));
        // After the styled text the font is back to its name and size with every style flag off.
        EXPECT_EQ(s.posledni().pismo, (PismoTisku{f.jmeno, f.velikost})) << p.kod;
    }
}

TEST(Tisk, PosunXShiftsEveryDrawingOperation)
{
    Sazba s;
    s.t.PosunX = 15;
    s.t.PoziceY = 400;
    s.t.TiskniText(0, 200, 0, QStringLiteral("a"));
    EXPECT_EQ(s.posledni().x1, 215);
    s.t.TiskniRadek(0, 300, 0, QStringLiteral("b"));
    EXPECT_EQ(s.posledni().x1, 315);
    s.t.Hvezdicky(400, 400, 2);
    EXPECT_EQ(s.posledni().x1, 415);
    const int sirka = s.t.SirkaTextu(QStringLiteral("c"));
    s.t.TiskniNaStred(0, 200, 1000, QStringLiteral("c"));
    // Centring on 200..1000 gives a middle at 200 + 400; the shift of 15 is added after centring.
    EXPECT_EQ(s.posledni().x1, 200 + 400 - sirka / 2 + 15);
}

TEST(Tisk, HvezdickyDrawSmallStarsAndReturnToTheBaseSize)
{
    Sazba s;
    s.t.NastavVelikost(20);
    s.t.Hvezdicky(200, 1234, 2);
    // Two stars and a parenthesis at size 15, however large the font was before.
    EXPECT_EQ(s.posledni().text, QStringLiteral("**)"));
    EXPECT_EQ(s.posledni().pismo.velikost, 15);
    EXPECT_EQ(s.posledni().y1, 1234);
    // The size then returns to PismoZaklad (24 after InicializaceTisku), not to the 20 set before.
    EXPECT_EQ(s.t.platno().font.velikost, s.t.PismoZaklad);
}

TEST(Tisk, OneShotSizeIsRestoredAfterTheNextText)
{
    Sazba s;
    s.t.NastavVelikost(24);
    s.t.JednorazovaVelikost(16);
    s.t.TiskniText(0, 200, 0, QStringLiteral("23.09.2022 a 24.09.2022"));
    EXPECT_EQ(s.posledni().pismo.velikost, 16);
    // The one-shot size is consumed by the first text, which clears the flag, so the next text
    // uses 24 again.
    EXPECT_FALSE(s.t.ObnovitVelikost);
    s.t.TiskniText(0, 600, 0, QStringLiteral("dál"));
    EXPECT_EQ(s.posledni().pismo.velikost, 24);
}

TEST(Tisk, PageEndTestOnlyWhileWatchedAndWithEachOperationsLimit)
{
    // TiskniText tests PoziceY > HorniOkraj + DolniHranice - DolniOdsazeni (2665);
    // TiskniNaStred and TiskniRadek test PoziceY > DolniHranice - 2 * DolniOdsazeni (2630).
    struct Pripad
    {
        int druh; // 0 text, 1 centred, 2 line
        int horniOkraj;
        int start;
        bool hlidat;
        bool zlom;
    };
    const Pripad pripady[] = {
        {0, 0, 2615, true, false},   {0, 0, 2616, true, true},  {0, 0, 2700, false, false}, {0, 100, 2716, true, true},
        {0, 100, 2715, true, false}, {1, 0, 2580, true, false}, {1, 0, 2581, true, true},   {1, 100, 2581, true, true},
        {2, 0, 2580, true, false},   {2, 0, 2581, true, true},  {2, 0, 2900, false, false},
    };
    for (const Pripad &p : pripady) {
        Sazba s;
        s.t.HorniOkraj = p.horniOkraj;
        s.t.CisloStrany = 3;
        s.t.ZalomenoNa = 3;
        s.t.PoziceY = p.start;
        s.t.HlidatKonec = p.hlidat;
        if (p.druh == 0)
            s.t.TiskniText(1, 200, 0, QStringLiteral("x"));
        else if (p.druh == 1)
            s.t.TiskniNaStred(1, 200, 1900, QStringLiteral("x"));
        else
            s.t.TiskniRadek(1, 200, 0, QStringLiteral("x"));
        // The advance of 50 happens first and is not undone by a page break.
        EXPECT_EQ(s.t.PoziceY, p.start + 50);
        EXPECT_EQ(s.t.JeZalomeno(), p.zlom) << p.druh << " " << p.start;
        // A break raises CisloStrany and turns watching off, while ZalomenoNa keeps its value.
        if (p.zlom) {
            EXPECT_EQ(s.t.ZalomenoNa, 3);
            EXPECT_EQ(s.t.CisloStrany, 4);
            EXPECT_FALSE(s.t.HlidatKonec);
            // Not watched any more: a further advance does not break again.
            s.t.TiskniText(1, 200, 0, QStringLiteral("y"));
            EXPECT_EQ(s.t.CisloStrany, 4);
        } else {
            EXPECT_EQ(s.t.CisloStrany, 3);
            EXPECT_EQ(s.t.HlidatKonec, p.hlidat);
        }
    }
    // Without an advance there is no test.
    Sazba s;
    s.t.PoziceY = 2900;
    s.t.HlidatKonec = true;
    // An advance of zero lines does not test, even with the cursor past every limit.
    s.t.TiskniText(0, 200, 0, QStringLiteral("x"));
    EXPECT_FALSE(s.t.JeZalomeno());
}

TEST(Tisk, DocumentOperationsBeginAndAddPages)
{
    Tisk t;
    t.ZacatekTisku();
    // ZacatekTisku alone adds no page; each VratCanvas appends one.
    EXPECT_EQ(t.PocetStran(), 0);
    t.VratCanvas();
    t.TiskniText(0, 200, 0, QStringLiteral("první"));
    t.papir = Papir::A3;
    t.orientace = Orientace::NaSirku;
    // Paper and orientation are read when the page is added: the first page is A4 portrait (2100
    // by 2970), the second A3 landscape (4200 by 2970).
    t.VratCanvas();
    t.TiskniText(0, 200, 0, QStringLiteral("druhá"));
    ASSERT_EQ(t.dokument().pocetStran(), 2);
    EXPECT_EQ(t.dokument().odStrany, 1);
    EXPECT_EQ(t.dokument().doStrany, 2);
    EXPECT_EQ(t.dokument().strana(0).velikost(), QSize(2100, 2970));
    EXPECT_EQ(t.dokument().strana(1).velikost(), QSize(4200, 2970));
    EXPECT_EQ(printtest::radky(t.dokument().strana(0)), QStringList{QStringLiteral("první")});
    EXPECT_EQ(printtest::radky(t.dokument().strana(1)), QStringList{QStringLiteral("druhá")});

    // A new document starts over with its first canvas.
    t.ZacatekTisku();
    t.VratCanvas();
    EXPECT_EQ(t.dokument().pocetStran(), 1);
    EXPECT_TRUE(t.dokument().strana(0).operace.isEmpty());
}

TEST(Tisk, DryRunCountsPagesWithoutRecording)
{
    Tisk t;
    // With recording off, pages are still added and counted but no operations are kept, which
    // allows counting pages before a real composition.
    t.dokument().setZaznamenavat(false);
    t.ZacatekTisku();
    for (int i = 0; i < 3; ++i) {
        t.VratCanvas();
        t.TiskniText(1, 200, 0, QStringLiteral("řádek"));
        t.platno().line(0, 0, 100, 100);
    }
    EXPECT_EQ(t.PocetStran(), 3);
    for (const StranaTisku &s : t.dokument().strany())
        EXPECT_TRUE(s.operace.isEmpty());
}

TEST(Tisk, KonecTiskuPrintsOnlyInDirectPrinting)
{
    ZaznamVystupu v;
    Tisk t;
    t.vystup = &v;
    t.ZacatekTisku();
    t.VratCanvas();
    // Without PrimyTisk, KonecTisku sends nothing to the output.
    ASSERT_TRUE(t.KonecTisku().ok());
    EXPECT_EQ(v.tisku, 0);

    // Three copies composed one after another: three complete documents go out.
    t.PrimyTisk = true;
    // Each copy is composed anew and sent as a separate document of two pages.
    for (int kopie = 1; kopie <= 3; ++kopie) {
        t.KopieCislo = kopie;
        t.ZacatekTisku();
        t.VratCanvas();
        t.VratCanvas();
        ASSERT_TRUE(t.KonecTisku().ok());
    }
    EXPECT_EQ(v.tisku, 3);
    EXPECT_EQ(v.stranTisku, (QList<int>{2, 2, 2}));
    EXPECT_EQ(v.nahledu, 0);
}

TEST(Tisk, CanvasKeepsFontAndPenAcrossPagesAndRecordsShapes)
{
    Sazba s;
    // The pen and font set on the canvas carry over to the page added by VratCanvas.
    s.t.platno().pen = PeroTisku{3, StylCary::Plna};
    s.t.platno().moveTo(200, 700);
    s.t.platno().lineTo(1900, 700);
    s.t.platno().rectangle(200, 700, 1900, 1200);
    s.t.NastavPismo(QStringLiteral("Courier New"));
    s.t.VratCanvas();
    s.t.TiskniText(0, 200, 0, QStringLiteral("x"));
    EXPECT_EQ(s.posledni().pismo.jmeno, QStringLiteral("Courier New"));
    const StranaTisku &prvni = s.t.dokument().strana(0);
    // moveTo records nothing; lineTo records one line and rectangle one rectangle with the current
    // pen width.
    ASSERT_EQ(prvni.operace.size(), 2);
    EXPECT_EQ(prvni.operace[0].druh, OperaceKresleni::Druh::Cara);
    EXPECT_EQ(QRect(QPoint(prvni.operace[0].x1, prvni.operace[0].y1), QPoint(prvni.operace[0].x2, prvni.operace[0].y2)),
              QRect(QPoint(200, 700), QPoint(1900, 700)));
    EXPECT_EQ(prvni.operace[1].druh, OperaceKresleni::Druh::Obdelnik);
    EXPECT_EQ(prvni.operace[1].pero.sirka, 3);
}

} // namespace
