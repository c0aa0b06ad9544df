#pragma once

#include <QColor>
#include <QDialog>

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

    QLabel *ChybaL = nullptr;
    QLabel *HlaskaL = nullptr;
    QPushButton *OpravitBtn = nullptr;
    QPushButton *IgnorovatBtn = nullptr;

    // The message text of a check: the catalogue text with the parameter after one blank
    // for 96, in parentheses otherwise.
    static QString TextHlasky(const QString &text, int iChyba, const QString &iParam);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const TCisChyb *m_katalog = nullptr;
};
