#include "support/InstalaceOkrsku.h"
#include "data/TStanice.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <gtest/gtest.h>

// The fixture other tests stand on must not hand them a half-written installation.
TEST(InstalaceOkrsku, WritesTheInstallationOrSaysWhyNot)
{
    testsupport::TempDir dir;
    QString chyba;
    const QString okrsek = testsupport::InstalaceOkrsku().zapis(dir.path(), &chyba);
    ASSERT_EQ(okrsek, dir.path() + QStringLiteral("Data/00999/")) << chyba.toStdString();
    EXPECT_TRUE(chyba.isEmpty());
    Result<TStanice> s = NactiStanici(okrsek + QStringLiteral("STANICE.RCD"));
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(s.value().Okrsek, 999);

    // A file where the program folder should be: nothing can be written below it.
    ASSERT_TRUE(testsupport::writeFile(dir.file("soubor"), "x"));
    EXPECT_TRUE(testsupport::InstalaceOkrsku().zapis(dir.file("soubor/"), &chyba).isEmpty());
    EXPECT_TRUE(chyba.contains(QStringLiteral("soubor"))) << chyba.toStdString();
}
