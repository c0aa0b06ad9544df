// zqtool prevod-registru and rcd: the register conversion and the record files as
// administrators and scripts use them.
#include "TestPaths.h"
#include "support/MediumFixture.h"
#include "support/QtTisk.h"
#include "support/TestSupport.h"
#include "support/Zqtool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

using testsupport::Beh;
using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;
using testsupport::zqtool;

namespace {

// Every file of the register resources is copied into one temporary folder, which then serves as
// both the register folder and the program folder. Copy failures are not checked.
QString kopieRegistru(const TempDir &d)
{
    const QString reg = s(VELO_RESOURCES_DIR "/registry/");
    const QString cil = d.path() + s("Velomir/");
    QDir().mkpath(cil);
    for (const QString &f : QDir(reg).entryList(QDir::Files))
        QFile::copy(reg + f, cil + f);
    return cil;
}

TEST(ZqtoolPrevodRegistru, DemonstrationPrecinct)
{
    TempDir d;
    // Precinct records go to the --cil folder, data/00999, while ZQRVOK.RCD, CISCHYB.RCD and
    // CISAKCE.RCD are written into the register folder itself. The loops below check both places
    // byte for byte against the golden files.
    const QString prog = kopieRegistru(d);
    const QString okrsek = prog + s("data/00999");
    const Beh b =
        zqtool({s("prevod-registru"), s("--okrsek"), s("999999"), s("999"), s("--registry"), prog, s("--cil"), okrsek});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    EXPECT_EQ(b.out, s("Okres: 9901\nNázev okresu: Demonstrační okres\n"));
    EXPECT_TRUE(b.err.isEmpty());
    const QString golden = s(VELO_SOURCE_DIR "/tests/setup/golden/okrsek-999999-00999/");
    for (const char *f : {"OKRSKY.RCD", "STRANY.RCD", "KANDIDAT.RCD"})
        EXPECT_EQ(readFile(okrsek + s("/") + s(f)), readFile(golden + s(f))) << f;
    for (const char *f : {"ZQRVOK.RCD", "CISCHYB.RCD", "CISAKCE.RCD"})
        EXPECT_EQ(readFile(prog + s(f)), readFile(golden + s(f))) << f;
}

TEST(ZqtoolPrevodRegistru, RegisterKeyFromCocoOrOption)
{
    TempDir d;
    const QString prog = kopieRegistru(d);
    // With coco.txt gone the key can come only from --kraj, so the first run fails with 1 and its
    // message names both sources.
    QFile::remove(prog + s("coco.txt"));
    const QStringList zaklad{s("prevod-registru"), s("--okrsek"), s("999999"), s("999"),
                             s("--registry"),      prog,          s("--cil"),  prog + s("data/00999")};
    const Beh bez = zqtool(zaklad);
    EXPECT_EQ(bez.kod, 1);
    EXPECT_TRUE(bez.err.contains(s("coco.txt"))) << bez.err.toStdString();
    EXPECT_TRUE(bez.err.contains(s("--kraj")));
    const Beh s9999 = zqtool(zaklad + QStringList{s("--kraj"), s("9999")});
    EXPECT_EQ(s9999.kod, 0) << s9999.err.toStdString();
    // The option wins over coco.txt.
    ASSERT_TRUE(writeFile(prog + s("coco.txt"), "KRAJ=1234\n"));
    EXPECT_EQ(zqtool(zaklad + QStringList{s("--kraj"), s("9999")}).kod, 0);
    // Register files are named by their key, as the renames in ReceivingPoint show, and the copies
    // carry 9999. Without the option, coco.txt's 1234 finds none of them and the run ends with 3,
    // the status seen when ZQRZ9999.XML is removed.
    EXPECT_EQ(zqtool(zaklad).kod, 3);
}

TEST(ZqtoolPrevodRegistru, ReceivingPoint)
{
    TempDir d;
    const QString prog = kopieRegistru(d);
    // At a receiving point the register files carry the --pm number in place of the region key, so
    // the copies are renamed from 9999 to 998.
    for (const char *p : {"ZQRZ", "ZQRS", "ZQRK"})
        QFile::rename(prog + s(p) + s("9999.XML"), prog + s(p) + s("998.XML"));
    const Beh b = zqtool({s("prevod-registru"), s("--pm"), s("998"), s("--registry"), prog, s("--cil"), prog});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    // The trailing space after "statutární" is part of the district name as the registers give it.
    EXPECT_EQ(b.out, s("Okres: 9902\nNázev okresu: Velkov – statutární \n"));
    EXPECT_EQ(readFile(prog + s("KANDIDAT.RCD")),
              readFile(s(VELO_SOURCE_DIR "/tests/setup/golden/pm-998/KANDIDAT.RCD")));
}

TEST(ZqtoolPrevodRegistru, FailuresGoToStandardErrorWithTheirStatus)
{
    struct Pripad
    {
        const char *nazev;
        // The file at cil is always removed first, because QFile::copy does not overwrite an
        // existing file.
        const char *fixture, *cil; // register replaced (null fixture: removed)
        int kod;
        const char *zprava;
    };
    const QList<Pripad> pripady{
        {"broken register", "zqrz-chybi-prvek.xml", "ZQRZ9999.XML", 1,
         "Soubor „ZQRZ9999.XML“, řádek registru 2 (řádek 4 souboru): chybí prvek MANDATY.\n"},
        {"register check", nullptr, "ZQRZ9999.XML", 3, "Chyba při kontrole registrů\nInstalace bude ukončena\n"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        TempDir d;
        const QString prog = kopieRegistru(d);
        QFile::remove(prog + s(p.cil));
        if (p.fixture)
            QFile::copy(s(VELO_SOURCE_DIR "/tests/setup/fixtures/chybne/") + s(p.fixture), prog + s(p.cil));
        const Beh b = zqtool({s("prevod-registru"), s("--okrsek"), s("999999"), s("999"), s("--registry"), prog,
                              s("--cil"), prog + s("data/00999")});
        EXPECT_EQ(b.kod, p.kod);
        EXPECT_EQ(b.err, s(p.zprava));
        EXPECT_TRUE(b.out.isEmpty());
    }
}

TEST(ZqtoolPrevodRegistru, SkippedRegistersAreReported)
{
    TempDir d;
    const QString prog = kopieRegistru(d);
    // Without the party register, the precinct register is still converted, but the party and
    // candidate files are not created, and the status 4 tells this apart from 0.
    QFile::remove(prog + s("ZQRS9999.XML"));
    const Beh b = zqtool({s("prevod-registru"), s("--okrsek"), s("999999"), s("999"), s("--registry"), prog, s("--cil"),
                          prog + s("data/00999")});
    // The conversion is done, but a precinct without lists cannot record a result: a
    // script must not take it for a finished installation.
    EXPECT_EQ(b.kod, 4);
    EXPECT_TRUE(QFileInfo::exists(prog + s("data/00999/OKRSKY.RCD")));
    EXPECT_FALSE(QFileInfo::exists(prog + s("data/00999/STRANY.RCD")));
    EXPECT_TRUE(b.err.startsWith(s("Upozornění: Registr volebních stran „"))) << b.err.toStdString();
    EXPECT_TRUE(b.err.contains(s("soubory STRANY.RCD a KANDIDAT.RCD nebyly vytvořeny.")));
    EXPECT_EQ(b.out, s("Okres: 9901\nNázev okresu: Demonstrační okres\n"));
}

TEST(ZqtoolPrevodRegistru, RegisterKeyIsLettersAndDigitsOnly)
{
    TempDir d;
    const QString prog = kopieRegistru(d);
    // A register outside the register folder that a key could reach.
    ASSERT_TRUE(writeFile(d.path() + s("ZQRZ.XML"), readFile(prog + s("ZQRZ9999.XML"))));
    const QStringList zaklad{s("prevod-registru"), s("--okrsek"), s("999999"), s("999"),
                             s("--registry"),      prog,          s("--cil"),  prog + s("data/00999")};
    // The rejected keys hold path separators, a space, a backslash or a non-ASCII letter, or are
    // empty. Each one given as an option is a usage error, 2, and no record is written.
    for (const char *klic : {"/../../a", "../", "99 99", "9999/", "", "kraj\\1", "ÁB"}) {
        SCOPED_TRACE(klic);
        const Beh b = zqtool(zaklad + QStringList{s("--kraj"), s(klic)});
        EXPECT_EQ(b.kod, 2);
        EXPECT_TRUE(b.err.contains(s("Klíč jmen registrů „") + s(klic) + s("“ je neplatný"))) << b.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(prog + s("data/00999/OKRSKY.RCD")));
    }
    // The value of coco.txt that the installation passes is checked alike.
    ASSERT_TRUE(writeFile(prog + s("coco.txt"), "OBEC=999999\nKRAJ=/../../\n"));
    const Beh b = zqtool(zaklad);
    // The same key read from coco.txt is a failure of the file's content, so the code is 1, not 2.
    EXPECT_EQ(b.kod, 1);
    EXPECT_TRUE(b.err.contains(s("coco.txt“: Klíč jmen registrů „/../../“ je neplatný"))) << b.err.toStdString();
    // An explicit --kraj takes the place of coco.txt's bad value, so the run succeeds.
    EXPECT_EQ(zqtool(zaklad + QStringList{s("--kraj"), s("9999")}).kod, 0);
}

TEST(ZqtoolPrevodRegistru, BadUsage)
{
    TempDir d;
    const QString r = d.path();
    // The cases cover no options, a precinct number left out, --cil left out, both --okrsek and
    // --pm, a non-digit municipality, seven digits for the municipality, 123456 as the precinct,
    // 1234 for --pm, and an unknown option.
    const QList<QStringList> pripady{
        {},
        {s("--okrsek"), s("999999")},
        {s("--okrsek"), s("999999"), s("999"), s("--registry"), r},
        {s("--okrsek"), s("999999"), s("999"), s("--pm"), s("1"), s("--registry"), r, s("--cil"), r},
        {s("--okrsek"), s("99999x"), s("999"), s("--registry"), r, s("--cil"), r},
        {s("--okrsek"), s("1234567"), s("999"), s("--registry"), r, s("--cil"), r},
        {s("--okrsek"), s("999999"), s("123456"), s("--registry"), r, s("--cil"), r},
        {s("--pm"), s("1234"), s("--registry"), r, s("--cil"), r},
        {s("--pm"), s("7"), s("--registry"), r, s("--cil"), r, s("--navic")},
    };
    for (const QStringList &a : pripady) {
        const Beh b = zqtool(QStringList{s("prevod-registru")} + a);
        EXPECT_EQ(b.kod, 2) << a.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(b.err.isEmpty());
    }
    // A register folder that does not exist is found only when the command runs, so the code is 1,
    // not the usage code.
    const Beh chybiAdresar =
        zqtool({s("prevod-registru"), s("--pm"), s("7"), s("--registry"), r + s("neni"), s("--cil"), r});
    EXPECT_EQ(chybiAdresar.kod, 1);
    EXPECT_TRUE(chybiAdresar.err.contains(s("neexistuje")));
}

TEST(ZqtoolPrevodRegistru, CzechHelp)
{
    const Beh b = zqtool({s("prevod-registru"), s("--help")});
    EXPECT_EQ(b.kod, 0);
    for (const char *t : {"Použití: zqtool prevod-registru", "--okrsek OBEC CISLO_OKRSKU", "--pm CISLO_PM", "--kraj",
                          "coco.txt", "Návratový kód"})
        EXPECT_TRUE(b.out.contains(s(t))) << t;
    EXPECT_TRUE(zqtool({s("--help")}).out.contains(s("prevod-registru")));
    EXPECT_TRUE(zqtool({s("--help")}).out.contains(s("rcd")));
}

TEST(ZqtoolRcd, RecordsAsJson)
{
    TempDir d;
    const QString golden = s(VELO_SOURCE_DIR "/tests/setup/golden/okrsek-999999-00999/");
    // The type comes from the name in any case.
    QFile::copy(golden + s("KANDIDAT.RCD"), d.file(s("kandidat.rcd")));
    const Beh b = zqtool({s("rcd"), d.file(s("kandidat.rcd"))});
    ASSERT_EQ(b.kod, 0) << b.err.toStdString();
    const QJsonArray a = QJsonDocument::fromJson(b.out.toUtf8()).array();
    ASSERT_EQ(a.size(), 71);
    const QJsonObject prvni = a.at(0).toObject();
    EXPECT_EQ(prvni.value(s("Jmeno")).toString(), s("Ing. Přemysl Čeněk"));
    EXPECT_EQ(prvni.value(s("Prijmeni")).toString(), s("Hřebíček-Úlehla"));
    // The field keeps its leading spaces, so values are given as text from the record, not
    // trimmed.
    EXPECT_EQ(prvni.value(s("PorStrHL")).toString(), s("  1"));
    // QJsonObject keeps its keys sorted, so this is the full field set in alphabetical order.
    EXPECT_EQ(prvni.keys(), (QStringList{s("CObvodu"), s("Jmeno"), s("KodZastup"), s("Platnost"), s("PorCislo"),
                                         s("PorStrHL"), s("Prijmeni"), s("Vek")}));

    const Beh okrsky = zqtool({s("rcd"), golden + s("OKRSKY.RCD")});
    const QJsonObject o = QJsonDocument::fromJson(okrsky.out.toUtf8()).array().at(0).toObject();
    EXPECT_EQ(o.value(s("Okrsek")).toInt(), 999);
    EXPECT_EQ(o.value(s("NazevNuts")).toString(), s("Demonstrační okres"));

    const Beh chyby = zqtool({s("rcd"), golden + s("CISCHYB.RCD")});
    const QJsonArray ch = QJsonDocument::fromJson(chyby.out.toUtf8()).array();
    ASSERT_FALSE(ch.isEmpty());
    EXPECT_EQ(ch.at(0).toObject().value(s("Chyba")).toInt(), 1);
    EXPECT_EQ(ch.at(0).toObject().value(s("TypChyby")).toString(), s("Z"));

    // The 256 zero bytes are accepted as whole STANICE records, and a field of zeros reads as the
    // number 0.
    ASSERT_TRUE(writeFile(d.file(s("STANICE.RCD")), QByteArray(256, '\0')));
    const Beh st = zqtool({s("rcd"), d.file(s("STANICE.RCD"))});
    EXPECT_EQ(st.kod, 0);
    EXPECT_EQ(QJsonDocument::fromJson(st.out.toUtf8()).array().at(0).toObject().value(s("Okrsek")).toInt(), 0);
}

TEST(ZqtoolRcd, Failures)
{
    TempDir d;
    // 150 bytes leave a remainder of 2 after one 148-byte record, so the length is refused with 1.
    ASSERT_TRUE(writeFile(d.file(s("OKRSKY.RCD")), QByteArray(150, '\0')));
    ASSERT_TRUE(writeFile(d.file(s("NECO.RCD")), QByteArray(10, '\0')));
    const Beh kratky = zqtool({s("rcd"), d.file(s("OKRSKY.RCD"))});
    EXPECT_EQ(kratky.kod, 1);
    EXPECT_TRUE(kratky.err.contains(s("není násobek délky záznamu 148"))) << kratky.err.toStdString();
    const Beh neznamy = zqtool({s("rcd"), d.file(s("NECO.RCD"))});
    // An unknown file name is a usage error, 2, and the message lists the known names, STANICE.RCD
    // among them.
    EXPECT_EQ(neznamy.kod, 2);
    EXPECT_TRUE(neznamy.err.contains(s("STANICE.RCD")));
    // This file was never created in the temporary folder, so the missing file gives 1.
    const Beh chybi = zqtool({s("rcd"), d.file(s("STRANY.RCD"))});
    EXPECT_EQ(chybi.kod, 1);
    EXPECT_TRUE(chybi.err.contains(s("neexistuje"))) << chybi.err.toStdString();
    EXPECT_EQ(zqtool({s("rcd")}).kod, 2);
}

} // namespace
