#pragma once

// Typing as a commission does: every key goes to the control that has the focus, Czech
// text character by character, and whatever a key posted is processed before the next.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>

namespace psani {

inline QString fokus()
{
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

inline void dokonci()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

inline void klavesa(int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        w = QApplication::activeWindow();
    if (!w) {
        std::fprintf(stderr, "klavesa: nothing has the focus\n");
        return;
    }
    QTest::keyClick(w, Qt::Key(key), mod);
    dokonci();
}

inline void napis(const QString &text)
{
    for (QChar z : text) {
        QWidget *w = QApplication::focusWidget();
        if (!w)
            return;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(z), Qt::NoModifier);
    }
    dokonci();
}

// A field typed and left with Enter.
inline void pole(const QString &text)
{
    napis(text);
    klavesa(Qt::Key_Return);
}

} // namespace psani
