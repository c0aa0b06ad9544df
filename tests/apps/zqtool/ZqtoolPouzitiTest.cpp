// Every command of zqtool as a command line people know: `zqtool --help` lists it,
// `zqtool COMMAND --help` prints its usage, and a wrong use prints the error and the
// usage on the error output and ends with the usage code.
#include "support/Zqtool.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using testsupport::Beh;
using testsupport::zqtool;

namespace {

// The names in the "Příkazy:" / "Dokumenty:" table of a usage text.
QStringList Tabulka(const QString &text, const QString &nadpis)
{
    QStringList nazvy;
    const qsizetype zacatek = text.indexOf(nadpis);
    if (zacatek < 0)
        return nazvy;
    for (const QString &radek : text.mid(zacatek + nadpis.size()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^  (\\S+)\\s")).match(radek);
        if (!m.hasMatch()) {
            if (nazvy.isEmpty())
                continue;
            break;
        }
        nazvy << m.captured(1);
    }
    return nazvy;
}

// Every command, the documents of "tisk" as "tisk DOKUMENT".
QStringList VsechnyPrikazy()
{
    QStringList prikazy;
    const Beh prehled = zqtool({QStringLiteral("--help")});
    EXPECT_EQ(prehled.kod, 0);
    for (const QString &p : Tabulka(prehled.out, QStringLiteral("Příkazy:"))) {
        const Beh skupina = zqtool({p, QStringLiteral("--help")});
        const QStringList dokumenty = Tabulka(skupina.out, QStringLiteral("Dokumenty:"));
        if (dokumenty.isEmpty())
            prikazy << p;
        for (const QString &d : dokumenty)
            prikazy << p + QLatin1Char(' ') + d;
    }
    return prikazy;
}

} // namespace

TEST(ZqtoolPouziti, EveryCommandHasItsHelpAndRefusesAWrongUseWithItsUsage)
{
    const QStringList prikazy = VsechnyPrikazy();
    for (const char *p : {"data", "kontroly", "prevod-registru", "rcd", "sifruj", "desifruj", "medium", "odkaz",
                          "instalace", "tisk protokol", "tisk zkusebni", "tisk zapis", "tisk arch"})
        EXPECT_TRUE(prikazy.contains(QString::fromUtf8(p))) << p << " in " << prikazy.join(", ").toStdString();

    for (const QString &p : prikazy) {
        SCOPED_TRACE(p.toStdString());
        const QStringList slova = p.split(QLatin1Char(' '));
        const QString pouziti = QStringLiteral("Použití: zqtool ") + p;

        const Beh napoveda = zqtool(slova + QStringList{QStringLiteral("--help")});
        EXPECT_EQ(napoveda.kod, 0);
        EXPECT_TRUE(napoveda.out.startsWith(pouziti)) << napoveda.out.toStdString();
        EXPECT_TRUE(napoveda.err.isEmpty()) << napoveda.err.toStdString();
        EXPECT_EQ(zqtool(slova + QStringList{QStringLiteral("-h")}).out, napoveda.out);

        const Beh spatne = zqtool(slova + QStringList{QStringLiteral("--neznama-volba")});
        EXPECT_EQ(spatne.kod, 2);
        EXPECT_TRUE(spatne.out.isEmpty()) << spatne.out.toStdString();
        EXPECT_TRUE(spatne.err.contains(QStringLiteral("--neznama-volba"))) << spatne.err.toStdString();
        EXPECT_TRUE(spatne.err.contains(pouziti)) << spatne.err.toStdString();
    }
}

TEST(ZqtoolPouziti, OptionsAndArgumentsAreCheckedBeforeTheCommandRuns)
{
    struct Pripad
    {
        QStringList args;
        const char *hlaska;
    };
    const Pripad pripady[] = {
        // A value missing at the end, an argument too many, one missing.
        {{QStringLiteral("rcd"), QStringLiteral("a.rcd"), QStringLiteral("b.rcd")}, "Navíc je uvedeno „b.rcd“"},
        {{QStringLiteral("rcd")}, "Chybí argument SOUBOR"},
        {{QStringLiteral("data"), QStringLiteral("EO1.00001"), QStringLiteral("--druh")},
         "Volba --druh vyžaduje hodnotu"},
        // A switch given a value.
        {{QStringLiteral("medium"), QStringLiteral("--ostra=ano")}, "Volba --ostra nepřijímá hodnotu"},
        // An option that must be given, and alternatives of which exactly one must be.
        {{QStringLiteral("sifruj"), QStringLiteral("a"), QStringLiteral("b")}, "Chybí povinná volba --klic JMENO"},
        {{QStringLiteral("prevod-registru"), QStringLiteral("--registry"), QStringLiteral("r"), QStringLiteral("--cil"),
          QStringLiteral("c")},
         "Zadejte právě jednu z voleb --okrsek OBEC CISLO_OKRSKU, --pm CISLO_PM"},
        {{QStringLiteral("prevod-registru"), QStringLiteral("--registry"), QStringLiteral("r"), QStringLiteral("--cil"),
          QStringLiteral("c"), QStringLiteral("--okrsek"), QStringLiteral("1")},
         "Volba --okrsek vyžaduje dvě hodnoty: OBEC CISLO_OKRSKU"},
        {{QStringLiteral("neznamy")}, "Neznámý příkaz „neznamy“"},
        // Precinct numbers belong to --okrsek only, and it needs at least one.
        {{QStringLiteral("instalace"), QStringLiteral("--adresar"), QStringLiteral("a"), QStringLiteral("--okrsek"),
          QStringLiteral("999999"), QStringLiteral("1")},
         "Chybí povinná volba --medium ADRESAR"},
        {{QStringLiteral("instalace"), QStringLiteral("--medium"), QStringLiteral("m"), QStringLiteral("--adresar"),
          QStringLiteral("a")},
         "Zadejte právě jednu z voleb --okrsek OBEC, --pm STANICE"},
        {{QStringLiteral("instalace"), QStringLiteral("--medium"), QStringLiteral("m"), QStringLiteral("--adresar"),
          QStringLiteral("a"), QStringLiteral("--okrsek"), QStringLiteral("999999")},
         "Za --okrsek OBEC chybí čísla okrsků"},
        {{QStringLiteral("instalace"), QStringLiteral("--medium"), QStringLiteral("m"), QStringLiteral("--adresar"),
          QStringLiteral("a"), QStringLiteral("--pm"), QStringLiteral("7"), QStringLiteral("5")},
         "Navíc je uvedeno „5“"},
    };
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.args.join(QLatin1Char(' ')).toStdString());
        const Beh b = zqtool(p.args);
        EXPECT_EQ(b.kod, 2);
        EXPECT_TRUE(b.out.isEmpty());
        EXPECT_TRUE(b.err.contains(QString::fromUtf8(p.hlaska))) << b.err.toStdString();
    }
}
