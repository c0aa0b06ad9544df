#include "platform/widgets/TSEdit.h"
#include "platform/widgets/FiltrVstupu.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Three fields in a row, as on a page of the entry form; a log of the fields' events.
struct Tri
{
    QWidget okno;
    TSEdit *pole[3];
    QStringList udalosti;

    Tri()
    {
        auto *l = new QVBoxLayout(&okno);
        for (int i = 0; i < 3; ++i) {
            pole[i] = new TSEdit(&okno);
            pole[i]->setObjectName(QStringLiteral("e%1").arg(i));
            l->addWidget(pole[i]);
            TSEdit *e = pole[i];
            QObject::connect(e, &TSEdit::vstoupeno, [this, e] { udalosti << "enter " + e->objectName(); });
            QObject::connect(e, &TSEdit::opusteno,
                             [this, e] { udalosti << "exit " + e->objectName() + " '" + e->text() + "'"; });
        }
        okno.show();
        okno.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&okno));
        pole[0]->setFocus();
        QApplication::processEvents();
        udalosti.clear();
    }
};

void napis(QWidget *w, const QString &text)
{
    for (QChar z : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(z), Qt::NoModifier);
}

// The ways text enters a field besides single keys.
enum class Cesta { Klavesy, Schranka, Pretazeni, VstupniMetoda };

void vloz(TSEdit *e, Cesta cesta, const QString &text)
{
    switch (cesta) {
    case Cesta::Klavesy:
        napis(e, text);
        break;
    case Cesta::Schranka:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        break;
    case Cesta::Pretazeni: {
        QMimeData data;
        data.setText(text);
        QDropEvent pusteni(QPointF(e->width() - 2, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Straight to the field: without a drag in progress the application would not deliver it.
        static_cast<QObject *>(e)->event(&pusteni);
        break;
    }
    case Cesta::VstupniMetoda: {
        QInputMethodEvent metoda;
        metoda.setCommitString(text);
        QCoreApplication::sendEvent(e, &metoda);
        break;
    }
    }
}

} // namespace

TEST(TSEdit, FiltersPrintableCharactersByValueType)
{
    struct Pripad
    {
        TSEdit::TValueType typ;
        QString znaky;
        bool prijato;
    };
    const Pripad pripady[] = {
        {TSEdit::vtString, QStringLiteral("a7 -:áé"), true},
        {TSEdit::vtCharNumber, QStringLiteral("a7 -:"), true},
        {TSEdit::vtNumber, QStringLiteral("0123456789"), true},
        {TSEdit::vtNumber, QStringLiteral("a -.,:+é"), false},
        {TSEdit::vtUserName, QStringLiteral("09AZaz"), true},
        {TSEdit::vtUserName, QStringLiteral(" _-éÁ"), false},
        {TSEdit::vtUserName2018, QStringLiteral("09AZazÁÉÍÓÚÝáéíóúý"), true},
        {TSEdit::vtUserName2018, QStringLiteral(" _-äö"), false},
        // Whatever their code: the top row of a Czech keyboard types letters above 255 where
        // other keyboards type digits.
        {TSEdit::vtNumber, QStringLiteral("+ěščřžýáíé²€"), false},
        {TSEdit::vtUserName, QStringLiteral("ČĎĚŇŘŠŤŮŽ"), false},
        {TSEdit::vtUserName2018, QStringLiteral("ČĎĚŇŘŠŤŮŽčďěňřšťůž"), true},
        {TSEdit::vtUserName2018, QStringLiteral("ŁĽőű"), false},
        // The editing keys are not characters to test.
        {TSEdit::vtNumber, QStringLiteral("\b\t\r\x7f"), true},
    };
    for (const Pripad &p : pripady)
        for (QChar z : p.znaky)
            EXPECT_EQ(TSEdit::Prijima(p.typ, z), p.prijato) << p.typ << " " << QString(z).toStdString();
}

TEST(TSEdit, RefusedKeyIsDiscardedAcceptedKeyTyped)
{
    Tri t;
    TSEdit *e = t.pole[0];
    e->setValueType(TSEdit::vtNumber);
    QSignalSpy odmitnuto(e, &TSEdit::klavesaOdmitnuta);
    napis(e, QStringLiteral("1a7é"));
    EXPECT_EQ(e->text(), QStringLiteral("17"));
    ASSERT_EQ(odmitnuto.size(), 2);
    EXPECT_EQ(odmitnuto.at(0).at(0).value<QChar>(), QLatin1Char('a'));

    // A key handler may discard a key before the filter sees it.
    QObject::connect(e, &TSEdit::klavesaStisknuta, [](QKeyEvent *k, bool *zahodit) { *zahodit = k->text() == "9"; });
    napis(e, QStringLiteral("98"));
    EXPECT_EQ(e->text(), QStringLiteral("178"));
}

TEST(TSEdit, EnterMovesOnAfterTheExitHandlerSawTheFinalText)
{
    Tri t;
    napis(t.pole[0], QStringLiteral("12"));
    QTest::keyClick(t.pole[0], Qt::Key_Return);
    // The move is posted: the key's own handlers finish before the field is left.
    EXPECT_TRUE(t.pole[0]->hasFocus());
    EXPECT_TRUE(t.udalosti.isEmpty());
    QApplication::processEvents();
    EXPECT_TRUE(t.pole[1]->hasFocus());
    EXPECT_EQ(t.udalosti, QStringList({"exit e0 '12'", "enter e1"}));

    // The keypad's Enter too; Ctrl+Enter is not Enter.
    QTest::keyClick(t.pole[1], Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_TRUE(t.pole[2]->hasFocus());
    QTest::keyClick(t.pole[2], Qt::Key_Return, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(t.pole[2]->hasFocus());
}

TEST(TSEdit, EmptyFieldTakesItsDefaultBeforeTheExitHandler)
{
    Tri t;
    t.pole[0]->setDefaultValue(QStringLiteral("0"));
    t.pole[1]->setDefaultValue(QStringLiteral("0"));
    t.pole[1]->setText(QStringLiteral("5"));
    QTest::keyClick(t.pole[0], Qt::Key_Tab);
    QTest::keyClick(t.pole[1], Qt::Key_Tab);
    EXPECT_EQ(t.udalosti, QStringList({"exit e0 '0'", "enter e1", "exit e1 '5'", "enter e2"}));
    EXPECT_EQ(t.pole[0]->text(), QStringLiteral("0"));
}

TEST(TSEdit, ExitHandlerCanBeDetached)
{
    Tri t;
    t.pole[0]->setExitAttached(false);
    QTest::keyClick(t.pole[0], Qt::Key_Tab);
    EXPECT_EQ(t.udalosti, QStringList({"enter e1"}));
}

TEST(TSEdit, AnotherWindowTakingTheFocusDoesNotLeaveTheField)
{
    Tri t;
    QWidget jine;
    jine.show();
    jine.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&jine));
    t.okno.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.okno));
    EXPECT_TRUE(t.pole[0]->hasFocus());
    EXPECT_TRUE(t.udalosti.isEmpty());
}

TEST(TSEdit, AlignedWhileUnfocusedEditedLeftWhenFocused)
{
    Tri t;
    TSEdit *e = t.pole[1];
    e->setZarovnaniMimoFokus(Qt::AlignRight);
    e->setText(QStringLiteral("42"));
    EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QTest::keyClick(t.pole[0], Qt::Key_Tab);
    EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    t.pole[2]->setZarovnaniMimoFokus(Qt::AlignHCenter);
    t.pole[0]->setFocus();
    EXPECT_EQ(t.pole[2]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Disabled, the value is shown in grey.
    e->setEnabled(false);
    EXPECT_EQ(e->palette().color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
    EXPECT_EQ(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
}

TEST(TSEdit, EnteringSelectsTheWholeTextSoTypingReplacesIt)
{
    Tri t;
    t.pole[1]->setText(QStringLiteral("123"));
    t.pole[2]->setText(QStringLiteral("123"));
    t.pole[2]->setAutoSelect(false);
    QTest::keyClick(t.pole[0], Qt::Key_Tab);
    QApplication::processEvents();
    napis(t.pole[1], QStringLiteral("4"));
    EXPECT_EQ(t.pole[1]->text(), QStringLiteral("4"));

    t.pole[2]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    t.pole[2]->end(false);
    napis(t.pole[2], QStringLiteral("4"));
    EXPECT_EQ(t.pole[2]->text(), QStringLiteral("1234"));
}

TEST(TSEdit, MaximumLengthFollowsTheMask)
{
    TSEdit e;
    e.setMaxDelkaPsani(4);
    EXPECT_EQ(e.maxDelkaPsani(), 4);
    e.setInputMask(QStringLiteral("99:99;_"));
    e.setMaxDelkaPsani(2);
    EXPECT_EQ(e.maxDelkaPsani(), 5);
    e.setInputMask(QStringLiteral(">AA\\-9"));
    e.setMaxDelkaPsani(10);
    EXPECT_EQ(e.maxDelkaPsani(), 4);
}

TEST(TSEdit, EnterInADialogWithADefaultButtonPressesIt)
{
    QDialog d;
    auto *l = new QVBoxLayout(&d);
    auto *e = new TSEdit(&d);
    auto *ok = new QPushButton(QStringLiteral("OK"), &d);
    l->addWidget(e);
    l->addWidget(ok);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
}

TEST(TSEdit, WhatDoesNotFitIsRefusedWholeWhicheverWayItComes)
{
    struct Pripad
    {
        TSEdit::TValueType typ;
        bool jenCp1250;
        int max;
        const char *vlozeno; // UTF-8
        const char *vysledek;
    };
    // Each field holds "12" with the cursor at its end before the text arrives.
    const Pripad pripady[] = {
        {TSEdit::vtNumber, false, 5, "345", "12345"},
        {TSEdit::vtNumber, false, 5, "3ě5", "12"},  // the Czech "2" key without Shift
        {TSEdit::vtNumber, false, 5, "34 ", "12"},  // a blank after a copied number
        {TSEdit::vtNumber, false, 5, "3456", "12"}, // one digit too many: nothing is cut
        {TSEdit::vtNumber, false, 5, "3\n", "12"},  // a line break
        {TSEdit::vtString, true, 0, " Řež, Šťáhlavy", "12 Řež, Šťáhlavy"},
        {TSEdit::vtString, true, 0, "ßäöü€–„“", "12ßäöü€–„“"}, // all of them in the code page
        {TSEdit::vtString, true, 0, " Øresund", "12"},
        {TSEdit::vtString, true, 0, " Ωmega", "12"},
        {TSEdit::vtString, true, 0, " 😀", "12"},
        {TSEdit::vtString, false, 0, " Ωmega", "12 Ωmega"}, // a field that is not stored in a record
        {TSEdit::vtString, true, 3, "ab", "12"},
    };
    Tri t;
    TSEdit *e = t.pole[0];
    for (Cesta cesta : {Cesta::Klavesy, Cesta::Schranka, Cesta::Pretazeni, Cesta::VstupniMetoda})
        for (const Pripad &p : pripady) {
            const QString vlozeno = QString::fromUtf8(p.vlozeno);
            // Enter is no character, and a character beyond the 16-bit range comes from an
            // input method, not from a key.
            if (cesta == Cesta::Klavesy && (vlozeno.contains(QLatin1Char('\n')) || vlozeno.contains(u"😀")))
                continue;
            e->setValueType(p.typ);
            e->setJenCp1250(p.jenCp1250);
            e->setMaxDelkaPsani(p.max);
            e->setText(QStringLiteral("12"));
            e->end(false);
            QSignalSpy odmitnuto(e, &QLineEdit::inputRejected);
            QSignalSpy klavesa(e, &TSEdit::klavesaOdmitnuta);
            vloz(e, cesta, vlozeno);
            // Keys are refused one by one (those before a refused one are in); any other way
            // brings the text as a whole or nothing of it.
            const bool prijato = QString::fromUtf8(p.vysledek) != QLatin1String("12");
            if (cesta != Cesta::Klavesy || prijato) {
                EXPECT_EQ(e->text(), QString::fromUtf8(p.vysledek)) << int(cesta) << " " << p.vlozeno;
            }
            EXPECT_EQ(odmitnuto.size() + klavesa.size() > 0, !prijato) << int(cesta) << " " << p.vlozeno;
        }
}

TEST(TSEdit, ValueSetByTheProgramIsShownWholeAndMayBeShortened)
{
    Tri t;
    TSEdit *e = t.pole[0];
    e->setMaxDelkaPsani(10);
    e->setText(QStringLiteral("23.09.2022 - 24.09.2022"));
    EXPECT_EQ(e->text(), QStringLiteral("23.09.2022 - 24.09.2022"));
    e->end(false);
    napis(e, QStringLiteral("x"));
    EXPECT_EQ(e->text(), QStringLiteral("23.09.2022 - 24.09.2022"));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("23.09.2022 - 24.09.202"));
    // A number field's value shown by the program that is not a number ("N" for a
    // candidate who does not stand) is shown as it is.
    e->setValueType(TSEdit::vtNumber);
    e->setText(QStringLiteral("N"));
    EXPECT_EQ(e->text(), QStringLiteral("N"));
}

TEST(TSEdit, EditingKeysWorkInANumberField)
{
    Tri t;
    TSEdit *e = t.pole[0];
    e->setValueType(TSEdit::vtNumber);
    e->setText(QStringLiteral("1234"));
    e->setCursorPosition(1);
    QTest::keyClick(e, Qt::Key_Delete);
    EXPECT_EQ(e->text(), QStringLiteral("134"));
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), QStringLiteral("34"));
    QTest::keyClick(e, Qt::Key_End);
    napis(e, QStringLiteral("5"));
    EXPECT_EQ(e->text(), QStringLiteral("345"));
}

TEST(TSEdit, EnterFollowedQuicklyByAnotherMoveDoesNotSkipAField)
{
    Tri t;
    napis(t.pole[0], QStringLiteral("1"));
    QTest::keyClick(t.pole[0], Qt::Key_Return);
    // Before the posted move is processed, a click puts the focus into the last field.
    t.pole[2]->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(t.pole[2]->hasFocus());
    EXPECT_EQ(t.udalosti, QStringList({"exit e0 '1'", "enter e2"}));
}

TEST(FiltrVstupu, CodePage1250)
{
    for (QChar z : QStringLiteral("AzĚŠČŘŽÝÁÍÉÚŮěščřžýáíéúůťďňĺľŕăâîşţőűłąęśźżćń€„“–—ßäöü§°×÷ \u00a0"))
        EXPECT_TRUE(FiltrVstupu::vKodovani1250(z)) << QString(z).toStdString();
    for (QChar z : QStringLiteral("ØøñÑΩЖ\u2009ĳ"))
        EXPECT_FALSE(FiltrVstupu::vKodovani1250(z)) << QString(z).toStdString();
}
