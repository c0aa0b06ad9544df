#include "platform/widgets/FiltrVstupu.h"

#include <QApplication>
#include <QLineEdit>
#include <QSet>
#include <QStringDecoder>

FiltrVstupu::FiltrVstupu(QLineEdit *edit, Znak prijima, int maxDelka)
    : QValidator(edit), m_edit(edit), m_prijima(std::move(prijima)), m_maxDelka(maxDelka), m_prijaty(edit->text())
{
    edit->setValidator(this);
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_prijaty = text; });
    connect(edit, &QLineEdit::inputRejected, this, [] { QApplication::beep(); });
}

QValidator::State FiltrVstupu::validate(QString &text, int &) const
{
    // The program's setText() clears the edit's undo history; a change by the user is on
    // it. Only the user's changes are tested.
    if (!m_edit->isUndoAvailable())
        return Acceptable;
    const QString &stary = m_prijaty;
    // The characters the change brings: the new text without what it shares with the old
    // one at both ends.
    qsizetype zacatek = 0;
    const qsizetype kratsi = qMin(stary.size(), text.size());
    while (zacatek < kratsi && stary.at(zacatek) == text.at(zacatek))
        ++zacatek;
    qsizetype konec = 0;
    while (konec < kratsi - zacatek && stary.at(stary.size() - 1 - konec) == text.at(text.size() - 1 - konec))
        ++konec;
    const QStringView nove = QStringView(text).mid(zacatek, text.size() - zacatek - konec);
    for (QChar z : nove)
        if (!z.isPrint() || (m_prijima && !m_prijima(z))) {
            m_odmitnutyZnak = z;
            return Invalid;
        }
    // A text the program made longer than the limit may still be shortened.
    if (m_maxDelka > 0 && text.size() > m_maxDelka && text.size() > stary.size()) {
        m_odmitnutyZnak = QChar();
        return Invalid;
    }
    return Acceptable;
}

bool FiltrVstupu::vKodovani1250(QChar znak)
{
    // The code page's characters, taken once from the system's converter.
    static const QSet<char16_t> znaky = [] {
        QSet<char16_t> s;
        QStringDecoder dekoder("windows-1250", QStringConverter::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const QString z = dekoder.decode(QByteArrayView(&c, 1));
            if (z.size() == 1 && z.at(0) != QChar::ReplacementCharacter)
                s.insert(z.at(0).unicode());
        }
        return s;
    }();
    return znaky.contains(znak.unicode());
}
