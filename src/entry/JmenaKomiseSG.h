#pragma once

#include <QPointer>
#include <QTableWidget>

// The grid of the other present members' names: the number column and the name column,
// one row per member. Enter moves to the next row; Enter in the last row returns to the
// first row and leaves for the next control. A name holds at most 50 characters.
class JmenaKomiseSG : public QTableWidget
{
    Q_OBJECT

public:
    static constexpr int DelkaJmena = 50;

    explicit JmenaKomiseSG(QWidget *parent = nullptr);

    // Where Enter in the last row goes.
    void setKamDale(QWidget *w) { m_kamDale = w; }

    // Members 2..n: the number column "2." .. "n." and the names (rows beyond `jmena` empty).
    void nastavClenu(int ostatnich, const QStringList &jmena = {});
    QStringList jmena() const;
    QString jmeno(int radek) const;

    // Enter in the cell editor of row `radek`.
    void enterVRadku(int radek);
    // Tab from a cell: on to the next (or previous) control.
    void odejdi(bool dopredu) { focusNextPrevChild(dopredu); }

    // Typing never searches the rows.
    void keyboardSearch(const QString &search) override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void zvyrazni(bool aktivni);

    QPointer<QWidget> m_kamDale;
};
