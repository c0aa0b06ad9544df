// The note beside a data file that the votes were typed twice and agreed.

#include "entrylog/ZaznamShody.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The note name built from this identity is checked in the first test as "EC500011.00003.shoda",
// with the 3 shown zero-padded to five digits.
const IdentifikaceOkrsku kOkrsek{QStringLiteral("500011"), 3, 2};

// Builds a valid, agreed note with fixed values; its fingerprint is taken over data with one field
// set, so the fingerprint round-trips as a real value.
ZaznamShody vzor()
{
    ZaznamShody z;
    z.Plati = true;
    z.Porovnano = QDateTime(QDate(2022, 9, 24), QTime(14, 5, 9));
    z.PorovnanychPoli = 20;
    // Two corrected out of 20 compared. The damage case that replaces "polí: 2\n" with "polí:
    // 21\n" touches only this line (the compared line reads "20\n"), leaving 21 corrected against
    // 20 compared, which the reader refuses.
    z.OpravenychPoli = 2;
    DataOkrsku d;
    d.T3.PocetVS = 1;
    z.Otisk = OtiskHlasu(d);
    return z;
}

} // namespace

TEST(ZaznamShody, IsReadableTextAndReadsBackWhatWasWritten)
{
    EXPECT_EQ(NazevZaznamuShody(kOkrsek), "EC500011.00003.shoda");
    const ZaznamShody z = vzor();
    const QString text = QString::fromUtf8(SestavZaznamShody(z));
    // The lines come in this fixed order, and the time is written as day.month.year
    // hours:minutes:seconds, so 24 September 2022 14:05:09 reads "24.09.2022 14:05:09".
    EXPECT_TRUE(text.startsWith("Hlasy pořízeny dvakrát a porovnány: ano\nPorovnáno: 24.09.2022 14:05:09\n"
                                "Porovnaných polí: 20\nOpravených polí: 2\nOtisk hlasů: "));
    // The second argument is the file name that errors quote; "x" is enough here because this
    // parse succeeds.
    Result<ZaznamShody> zpet = RozeberZaznamShody(text.toUtf8(), "x");
    ASSERT_TRUE(zpet.ok()) << qPrintable(zpet.error());
    EXPECT_EQ(zpet.value(), z);

    ZaznamShody zrusena = z;
    zrusena.Plati = false;
    // One hour after the comparison: 14:05:09 plus 3600 seconds gives the "15:05:09" expected in
    // the text.
    zrusena.Zruseno = z.Porovnano.addSecs(3600);
    zrusena.DuvodZruseni = DuvodZmenaHlasu;
    const QString zruseny = QString::fromUtf8(SestavZaznamShody(zrusena));
    EXPECT_TRUE(zruseny.contains("Shoda zrušena: 24.09.2022 15:05:09\nDůvod zrušení: hlasy změněny při opravě dat"));
    EXPECT_EQ(RozeberZaznamShody(zruseny.toUtf8(), "x").value(), zrusena);
}

TEST(ZaznamShody, ADamagedNoteIsRefusedNamingTheFileAndWhat)
{
    const QString dobry = QString::fromUtf8(SestavZaznamShody(vzor()));
    // Each case pairs damaged text with a fragment the error must contain.
    const struct
    {
        QString text;
        const char *duvod;
    } pripady[] = {
        {QString(), "chybí řádek „Hlasy pořízeny dvakrát a porovnány“"},
        {QString(dobry).replace(": ano", ": snad"), "není „ano“ ani „ne“"},
        {QString(dobry).replace("24.09.2022", "31.02.2022"), "„Porovnáno“ není datum a čas"},
        {QString(dobry).replace("polí: 2\n", "polí: 21\n"), "počty polí"},
        {QString(dobry).replace("Otisk hlasů: ", "Otisk hlasů: zz"), "není platný otisk"},
        {dobry + "Shoda zrušena: 24.09.2022 15:05:09\n", "shoda platí i je zrušena"},
        {dobry + "nesmysl\n", "nemá tvar"},
    };
    for (const auto &p : pripady) {
        SCOPED_TRACE(p.duvod);
        // Every refusal must quote the path passed in, so the user can find the file.
        const Result<ZaznamShody> r = RozeberZaznamShody(p.text.toUtf8(), "/data/EC500011.00003.shoda");
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().contains("/data/EC500011.00003.shoda")) << qPrintable(r.error());
        EXPECT_TRUE(r.error().contains(QString::fromUtf8(p.duvod))) << qPrintable(r.error());
    }
}

TEST(ZaznamShody, TheAgreementHoldsForTheAgreedVotesOnlyAndIsVoidedOnce)
{
    // A fresh empty folder, so the first reads see no note at all.
    testsupport::TempDir dir;
    DataOkrsku d;
    d.T3.PocetVS = 2;
    d.T3.ZapsOsoby = 400;
    d.HL[2].HlasyKand[5] = 12;

    // Without a note nothing is said and nothing is written.
    ASSERT_TRUE(NactiZaznamShody(dir.path(), kOkrsek).ok());
    // A missing note is not an error: the result is ok and holds no note.
    EXPECT_FALSE(NactiZaznamShody(dir.path(), kOkrsek).value());
    // Voiding when no note exists succeeds and must not create one.
    ASSERT_TRUE(ZrusShodu(dir.path(), kOkrsek, QDateTime::currentDateTime(), DuvodZmenaHlasu, &d).ok());
    EXPECT_FALSE(QFile::exists(dir.path() + NazevZaznamuShody(kOkrsek)));

    ZaznamShody z = vzor();
    z.Otisk = OtiskHlasu(d);
    ASSERT_TRUE(UlozZaznamShody(dir.path(), kOkrsek, z).ok());
    // The stored fingerprint matches the data it was taken from.
    EXPECT_TRUE(ShodaPlati(NactiZaznamShody(dir.path(), kOkrsek).value(), d));

    // Whatever is not typed twice does not matter; every typed vote does.
    DataOkrsku jina = d;
    // TS.Nahoda and the party total HL[2].Hlasy are not part of the fingerprint, so changing them
    // keeps the agreement.
    jina.TS.Nahoda = 77;
    jina.HL[2].Hlasy = 999;
    EXPECT_EQ(OtiskHlasu(jina), OtiskHlasu(d));
    // Each change touches one typed vote; every such change must alter the fingerprint and break
    // the agreement.
    for (auto zmen : std::initializer_list<std::function<void(DataOkrsku &)>>{
             [](DataOkrsku &x) { x.T3.ZapsOsoby = 401; }, [](DataOkrsku &x) { x.T3.PlatneHlasy = 1; },
             [](DataOkrsku &x) { x.HL[2].HlasyKand[5] = 21; }, [](DataOkrsku &x) { x.HL[1].HlasyKand[70] = 1; }}) {
        DataOkrsku x = d;
        zmen(x);
        EXPECT_NE(OtiskHlasu(x), OtiskHlasu(d));
        EXPECT_FALSE(ShodaPlati(z, x));
    }

    // The same votes keep it; other votes void it, and the note says when and why.
    ASSERT_TRUE(ZrusShodu(dir.path(), kOkrsek, QDateTime::currentDateTime(), DuvodZmenaHlasu, &d).ok());
    EXPECT_TRUE(NactiZaznamShody(dir.path(), kOkrsek).value()->Plati);
    const QDateTime kdy(QDate(2022, 9, 24), QTime(20, 0, 0));
    // Without data to compare, the call voids the agreement and records the time and reason.
    ASSERT_TRUE(ZrusShodu(dir.path(), kOkrsek, kdy, DuvodZruseniDat).ok());
    const std::optional<ZaznamShody> zrusena = NactiZaznamShody(dir.path(), kOkrsek).value();
    ASSERT_TRUE(zrusena);
    EXPECT_FALSE(zrusena->Plati);
    EXPECT_EQ(zrusena->Zruseno, kdy);
    EXPECT_EQ(zrusena->DuvodZruseni, DuvodZruseniDat);
    EXPECT_EQ(zrusena->Porovnano, z.Porovnano);
    EXPECT_FALSE(ShodaPlati(zrusena, d));
    // A voided agreement stays voided: a second change does not rewrite the note.
    ASSERT_TRUE(ZrusShodu(dir.path(), kOkrsek, kdy.addDays(1), DuvodZmenaHlasu).ok());
    EXPECT_EQ(NactiZaznamShody(dir.path(), kOkrsek).value()->Zruseno, kdy);

    // A damaged note proves nothing and is reported by name.
    QFile f(dir.path() + NazevZaznamuShody(kOkrsek));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Only the first line is written, so the note is incomplete and reading it fails.
    f.write("Hlasy pořízeny dvakrát a porovnány: ano\n");
    f.close();
    const auto r = NactiZaznamShody(dir.path(), kOkrsek);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(NazevZaznamuShody(kOkrsek)));
    // Voiding still returns ok when the note on disk cannot be read.
    ASSERT_TRUE(ZrusShodu(dir.path(), kOkrsek, kdy, DuvodZmenaHlasu, &d).ok());
}
