// The installation protocol: its lines as the installation writes them, printed as a
// line printer would print them, and never cut at the paper's edge.
#include "print/Tisk.h"
#include "print/TiskProtokoluInstalace.h"
#include "print/VystupDoPdf.h"

#include "support/TestSupport.h"
#include "support/TiskTestSupport.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using testsupport::s;

namespace {

const QString kAdresar = s("/home/volebni-komise-okrsku/Dokumenty/Volby do zastupitelstev obcí 2026/Instalace/");
const QString kZaloha = kAdresar + s("zalohy/00999-20261217-0830-2");

// The lines of a precinct installation that kept the old precinct aside.
QStringList radkyProtokolu()
{
    return {QString(),
            QString(),
            QString(),
            s("                    Protokol o instalaci programu"),
            s("                    -----------------------------"),
            QString(),
            s("          Program         : Volby do zastupitelstev obcí -"),
            s("                            Pořízení výsledků okrskovými volebními komisemi"),
            s("          Obec            : 999999 - Demoobec"),
            s("          Okrsek          : 00999"),
            s("          Adresář         : ") + kAdresar,
            s("          Instalováno dne : 20261217 v 08:30"),
            s("          Záloha okrsku   : ") + kZaloha};
}

TEST(ProtokolInstalace, LongValuesGoOnUnderTheValueAndNothingIsCut)
{
    testsupport::TempDir dir;
    const QString pdf = dir.file(s("protokol.pdf"));
    Tisk t;
    VystupDoPdf v(pdf);
    ASSERT_TRUE(TiskProtokoluInstalace(t, radkyProtokolu(), QString(), v).ok());
    ASSERT_EQ(t.dokument().pocetStran(), 1);

    // Every text ends inside the paper, a quarter of an inch before its edge.
    const StranaTisku &strana = t.dokument().strana(0);
    const int okraj = strana.velikost().width() - 64;
    QStringList vytistene;
    for (const OperaceKresleni &op : printtest::texty(strana)) {
        vytistene << op.text;
        EXPECT_LE(op.x1 + t.SirkaTextu(op.text, op.pismo), okraj) << op.text.toStdString();
    }
    // The lines that fit stay as they are, the long ones go on under their values.
    EXPECT_TRUE(vytistene.contains(s("                            Pořízení výsledků okrskovými volebními komisemi")));
    EXPECT_TRUE(vytistene.contains(s("          Okrsek          : 00999")));
    const qsizetype zaloha = vytistene.indexOf(QRegularExpression(s("^          Záloha okrsku   : /home/.*")));
    ASSERT_GE(zaloha, 0) << vytistene.join(QLatin1Char('\n')).toStdString();
    ASSERT_LT(zaloha + 1, vytistene.size());
    EXPECT_TRUE(vytistene.at(zaloha + 1).startsWith(QString(28, QLatin1Char(' '))));
    EXPECT_NE(vytistene.at(zaloha + 1).at(28), QLatin1Char(' '));

    // The PDF holds every value whole, once its continuation lines are joined.
    QString spojeno;
    for (const QString &radek : printtest::pdfText(pdf).split(QLatin1Char('\n')))
        spojeno += radek.trimmed();
    // (pdftotext does not keep runs of blanks exactly: they are compared without blanks.)
    const auto bezMezer = [](QString t) { return t.remove(QLatin1Char(' ')); };
    EXPECT_TRUE(bezMezer(spojeno).contains(bezMezer(s("Záloha okrsku : ") + kZaloha)))
        << printtest::pdfText(pdf).toStdString();
    EXPECT_TRUE(bezMezer(spojeno).contains(bezMezer(s("Adresář : ") + kAdresar)))
        << printtest::pdfText(pdf).toStdString();
}

} // namespace
