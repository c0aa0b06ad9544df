#include "platform/widgets/Hlaseni.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A shown box (not the tests' answering mode) is wide enough for its caption as the
// window manager writes it: in bold, beside its icon and buttons.
TEST(Hlaseni, ShortTextKeepsTheWholeCaption)
{
    hlaseni::nastavTestovaciRezim(false);
    const QString titulek = QStringLiteral("Volby do zastupitelstev obcí");
    for (bool otazka : {false, true}) {
        int sirka = 0;
        int potreba = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            QFont tucne = box->font();
            tucne.setBold(true);
            const QFontMetrics m(tucne);
            // The caption and at least room for an icon and three buttons.
            potreba = m.horizontalAdvance(titulek) + 4 * m.height();
            sirka = box->width();
            box->reject();
        });
        if (otazka)
            hlaseni::otazka(nullptr, QStringLiteral("Okrsek"), titulek);
        else
            hlaseni::informace(nullptr, QStringLiteral("Konec instalace"), titulek);
        EXPECT_GE(sirka, potreba) << (otazka ? "question" : "information");
        EXPECT_GT(potreba, 0);
    }
}

} // namespace
