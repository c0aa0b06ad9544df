#pragma once

#include <QLineEdit>

class FiltrVstupu;

// The single-line edit of every typed value: a value type that filters what may be typed,
// a default text that an empty field takes when it is left, Enter acting as Tab (so that
// the field's exit handler sees the final text before the next field is entered), and a
// right-aligned or centred display of the value while the field does not have the focus.
class TSEdit : public QLineEdit
{
    Q_OBJECT

public:
    enum TValueType { vtString, vtUserName, vtNumber, vtUserName2018, vtCharNumber };

    explicit TSEdit(QWidget *parent = nullptr);

    TValueType ValueType() const { return FValueType; }
    void setValueType(TValueType v) { FValueType = v; }

    // Alignment of the display while the field is not focused; focused, it edits left-aligned.
    Qt::Alignment zarovnaniMimoFokus() const { return FAlignment; }
    void setZarovnaniMimoFokus(Qt::Alignment value);

    QString DefaultValue() const { return FDefaultValue; }
    void setDefaultValue(const QString &v) { FDefaultValue = v; }

    void setAutoSelect(bool v) { FAutoSelect = v; }

    // The most characters that may be typed or pasted (0: no limit); with an input mask
    // the mask's character count. A value that the program sets is shown whole.
    void setMaxDelkaPsani(int value);
    int maxDelkaPsani() const { return FMaxLength; }
    // QLineEdit's own limit would also cut the values that the program shows.
    void setMaxLength(int) = delete;

    // Whether the character may be typed into a field of this value type, whatever its
    // code (a number field takes the digits alone). Characters that are not printable
    // (the editing keys) are not tested.
    static bool Prijima(TValueType typ, QChar znak);

    // Only characters that the record files (code page 1250) can hold may be typed or pasted.
    void setJenCp1250(bool v) { FJenCp1250 = v; }
    // Whether the character may enter this field.
    bool PrijimaZnak(QChar znak) const;

    // The exit event can be detached for a while (the form does so while it fills its pages
    // and while it returns to a failed field).
    void setExitAttached(bool attached) { FExitAttached = attached; }
    bool ExitAttached() const { return FExitAttached; }

    bool Focused() const { return FFocused; }

    // What a refusal of `znak` says (a null character: the text would be too long).
    QString TextOdmitnuti(QChar znak) const;

signals:
    // Before the edit's own key handling; setting *zahodit discards the key.
    void klavesaStisknuta(QKeyEvent *event, bool *zahodit);
    // The field was entered (the focus came to it).
    void vstoupeno();
    // The field was left; an empty field has already taken its default value.
    void opusteno();
    // A typed character was refused (with a beep).
    void klavesaOdmitnuta(QChar znak);
    // A typed key or a paste was refused (with a beep); `duvod` says why, for a status line
    // (many computers cannot play the beep).
    void vstupOdmitnut(const QString &duvod);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void zobrazZarovnani();
    bool maVychoziTlacitko() const;

    Qt::Alignment FAlignment = Qt::AlignLeft;
    bool FFocused = false;
    TValueType FValueType = vtString;
    QString FDefaultValue;
    bool FAutoSelect = true;
    bool FExitAttached = true;
    bool FJenCp1250 = false;
    int FMaxLength = 0;
    FiltrVstupu *m_filtr = nullptr;
    bool FPsanoOdVstupu = false; // a character was typed since the field was entered
};
