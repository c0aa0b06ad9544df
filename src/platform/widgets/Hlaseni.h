#pragma once

#include <QList>
#include <QString>

class QWidget;

// The programs' message boxes: Czech buttons ("&Ano", "&Ne", "OK"), the caption and
// icon the caller names, "\r" in a text shown as a line break, centred on the screen.
//
// Tests answer boxes without showing them: queue answers with nastavDalsiOdpoved(), or
// switch on the test mode, in which every box is answered at once (questions with "Ne")
// and recorded.
namespace hlaseni {

enum class Ikona { Zadna, Informace, Varovani, Chyba, Otazka };
enum class Odpoved { Ok, Ano, Ne };

struct Zaznam
{
    QString titulek;
    QString text; // with "\r" already turned into line breaks
    Ikona ikona;
    bool otazka;
};

void informace(QWidget *parent, const QString &text, const QString &titulek);
void varovani(QWidget *parent, const QString &text, const QString &titulek);
void chyba(QWidget *parent, const QString &text, const QString &titulek);
// Yes/No with a question icon; true for "Ano".
bool otazka(QWidget *parent, const QString &text, const QString &titulek);
// The same with "Ne" as the default button, for questions whose hasty Enter must not lose work.
bool otazkaNe(QWidget *parent, const QString &text, const QString &titulek);

// Test hook.
void nastavTestovaciRezim(bool zapnuto);
void nastavDalsiOdpoved(Odpoved odpoved);
QList<Zaznam> zobrazene();
void vymazZobrazene();

// "\r\n" and "\r" become "\n".
QString upravZalomeni(const QString &text);

} // namespace hlaseni
