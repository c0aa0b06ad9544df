#pragma once

#include <QColor>
#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QPushButton;
class TCisChyb;

// The message shown while typing when a field check fails: a heading with the check's
// number, the catalogue text with its parameter, "Opravit" to go back to the field and
// "Ignorovat" or "Potvrdit" to go on. Red for errors, blue for warnings.
class THlaskaF : public QDialog
{
    Q_OBJECT

public:
    explicit THlaskaF(QWidget *parent = nullptr);

    void setKatalog(const TCisChyb *katalog) { m_katalog = katalog; }
    void NastavHlasku(int iChyba, const QString &iParam, bool iInfo, bool iPropust);
    // Shown modally unless it already is; true when the user chose to correct.
    bool UkazHlasku();

    bool Opravit = true;
    QColor aktColor = Qt::red;

    // What the form shows: the heading, the message and the caption of the button that goes on.
    QString nadpis() const;
    QString text() const;
    QString textPokracovani() const;

    // Test hook, as the other message boxes have: in the test mode every message is
    // answered at once without being shown, with the next queued answer ("Opravit" when
    // none is queued), and recorded as "heading | text". A queued answer may carry an
    // action that runs while its message is "shown".
    static void nastavTestovaciRezim(bool zapnuto);
    static void nastavDalsiOdpoved(bool opravit, std::function<void()> priZobrazeni = {});
    static const QStringList &zobrazene();
    static void vymazZobrazene();

    // The message text of a check: the catalogue text with the parameter after one blank
    // for 96, in parentheses otherwise.
    static QString TextHlasky(const QString &text, int iChyba, const QString &iParam);

    // The number of the check shown.
    int cislo() const { return m_cislo; }

signals:
    // F1: the help at the section of the check shown; the form stays open.
    void napovedaPozadana(int chyba);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const TCisChyb *m_katalog = nullptr;
    int m_cislo = 0;
    QLabel *ChybaL = nullptr;
    QLabel *HlaskaL = nullptr;
    QPushButton *OpravitBtn = nullptr;
    QPushButton *IgnorovatBtn = nullptr;
};
