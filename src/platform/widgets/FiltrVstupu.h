#pragma once

#include <QValidator>
#include <functional>

class QLineEdit;

// What may enter a line edit, whichever way it comes: typed, pasted, dropped or committed
// by an input method. Every character that the edit would gain must be printable and
// accepted by the edit's own rule; a change that would make the text longer than the
// maximum length is refused. A refused change is refused as a whole (nothing is cut) and
// the edit beeps. Text that the program sets is not tested, so a value the program shows
// appears whole even where it is longer than what may be typed.
class FiltrVstupu : public QValidator
{
public:
    using Znak = std::function<bool(QChar)>;

    // Installs itself as the edit's validator. `maxDelka` 0: no limit.
    FiltrVstupu(QLineEdit *edit, Znak prijima, int maxDelka = 0);

    void setMaxDelka(int delka) { m_maxDelka = delka; }
    int maxDelka() const { return m_maxDelka; }

    State validate(QString &text, int &pos) const override;

    // Whether the record files (single-byte code page 1250) can hold the character.
    static bool vKodovani1250(QChar znak);

    // Why the last change was refused: the first character refused, or a null character
    // when the text would have been too long.
    QChar odmitnutyZnak() const { return m_odmitnutyZnak; }

private:
    QLineEdit *m_edit;
    Znak m_prijima;
    int m_maxDelka;
    QString m_prijaty; // the text before the change being validated
    mutable QChar m_odmitnutyZnak;
};
