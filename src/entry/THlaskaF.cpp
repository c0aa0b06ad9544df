/*
 * Builds the modal box shown when a field check fails, and returns the user's choice. NastavHlasku
 * sets the heading, colour, text and button caption from the check number and the catalogue, and
 * UkazHlasku then shows the box. The answer is kept in Opravit: showing the box, Esc and the
 * Opravit button set it true, and the other button sets it false. A test mode shared by every
 * instance takes the place of showing. It answers from a queue and logs what would have been
 * shown.
 */
#include "entry/THlaskaF.h"

#include "checks/TCisChyb.h"
#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/Vzhled.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One queued test answer: the choice to return, and an optional action that runs in place of the
// showing.
struct Odpoved
{
    bool opravit;
    std::function<void()> priZobrazeni;
};

bool s_testovaciRezim = false;
QList<Odpoved> s_odpovedi;
// The log of messages answered in test mode. Unlike the answer queue, it survives leaving test
// mode and is emptied only by vymazZobrazene.
QStringList s_zobrazene;

} // namespace

void THlaskaF::nastavTestovaciRezim(bool zapnuto)
{
    s_testovaciRezim = zapnuto;
    // Answers still queued are dropped, so they cannot answer the messages of a later test.
    if (!zapnuto)
        s_odpovedi.clear();
}

void THlaskaF::nastavDalsiOdpoved(bool opravit, std::function<void()> priZobrazeni)
{
    s_odpovedi << Odpoved{opravit, std::move(priZobrazeni)};
}

const QStringList &THlaskaF::zobrazene()
{
    return s_zobrazene;
}

void THlaskaF::vymazZobrazene()
{
    s_zobrazene.clear();
}

QString THlaskaF::nadpis() const
{
    return ChybaL->text();
}

QString THlaskaF::text() const
{
    return HlaskaL->text();
}

QString THlaskaF::textPokracovani() const
{
    return IgnorovatBtn->text();
}

THlaskaF::THlaskaF(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("HlaskaF"));
    setWindowTitle(QStringLiteral("Pořízení dat"));
    ChybaL = new QLabel(this);
    ChybaL->setObjectName(QStringLiteral("ChybaL"));
    ChybaL->setAlignment(Qt::AlignCenter);
    QFont f = ChybaL->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    ChybaL->setFont(f);
    HlaskaL = new QLabel(this);
    HlaskaL->setObjectName(QStringLiteral("HlaskaL"));
    HlaskaL->setAlignment(Qt::AlignCenter);
    HlaskaL->setWordWrap(true);
    // Dividing by 1.3 brings the heading's font back to its former size, but it stays bold, so the
    // message text is bold at the normal size.
    f.setPointSizeF(f.pointSizeF() / 1.3);
    HlaskaL->setFont(f);

    OpravitBtn = new QPushButton(QStringLiteral("&Opravit"), this);
    OpravitBtn->setObjectName(QStringLiteral("OpravitBtn"));
    IgnorovatBtn = new QPushButton(QStringLiteral("&Ignorovat"), this);
    IgnorovatBtn->setObjectName(QStringLiteral("IgnorovatBtn"));
    // The result code differs (Rejected for correcting, Accepted for going on), but UkazHlasku
    // returns Opravit and not the code.
    connect(OpravitBtn, &QPushButton::clicked, this, [this] {
        Opravit = true;
        done(QDialog::Rejected);
    });
    connect(IgnorovatBtn, &QPushButton::clicked, this, [this] {
        Opravit = false;
        done(QDialog::Accepted);
    });

    auto *tlacitka = new QHBoxLayout;
    tlacitka->addStretch(1);
    tlacitka->addWidget(OpravitBtn);
    tlacitka->addSpacing(40);
    tlacitka->addWidget(IgnorovatBtn);
    tlacitka->addStretch(1);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(14, 10, 14, 10);
    l->addWidget(ChybaL);
    l->addWidget(HlaskaL, 1);
    l->addLayout(tlacitka);
    setTabOrder(OpravitBtn, IgnorovatBtn);
    auto *napoveda = new QAction(this);
    napoveda->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(napoveda);
    connect(napoveda, &QAction::triggered, this, [this] { emit napovedaPozadana(m_cislo); });
    // Sizes are given for 96 dpi and scaled by the logical dpi. For example, at 120 dpi the factor
    // is 1.25 and the box is 848 by 175.
    const qreal s = logicalDpiX() / 96.0;
    setFixedSize(qRound(678 * s), qRound(140 * s));
    // Minimised, it would leave the blocked entry form with nothing to answer.
    klavesnice::drzVNormalnimStavu(this);
}

QString THlaskaF::TextHlasky(const QString &text, int iChyba, const QString &iParam)
{
    // An empty parameter leaves the catalogue text unchanged.
    if (iParam.isEmpty())
        return text;
    // For example, parameter "5" gives "text 5" for check 96 and "text (5)" for any other check.
    if (iChyba == 96)
        return text + QLatin1Char(' ') + iParam;
    return text + QStringLiteral(" (") + iParam + QLatin1Char(')');
}

void THlaskaF::NastavHlasku(int iChyba, const QString &iParam, bool iInfo, bool iPropust)
{
    // The number as the check protocol prints it: "Chyba č. 6".
    m_cislo = iChyba;
    const QString cislo = QString::number(iChyba);
    if (iInfo) {
        aktColor = Qt::blue;
        ChybaL->setText(QStringLiteral("Upozornění (č. ") + cislo + QLatin1Char(')'));
        IgnorovatBtn->setText(QStringLiteral("&Potvrdit"));
    } else {
        aktColor = Qt::red;
        ChybaL->setText(QStringLiteral("Chyba č. ") + cislo);
        // An error that may be let through offers Potvrdit, like a warning does.
        IgnorovatBtn->setText(iPropust ? QStringLiteral("&Potvrdit") : QStringLiteral("&Ignorovat"));
    }
    const QString barva = QStringLiteral("color: %1").arg(aktColor.name());
    ChybaL->setStyleSheet(barva);
    HlaskaL->setStyleSheet(barva);
    // With no catalogue set, the text is empty and the message shows only the parameter part, for
    // example " (5)".
    const QString text = m_katalog ? m_katalog->NajdiChybu(iChyba).ZkrText.trimmed() : QString();
    HlaskaL->setText(TextHlasky(text, iChyba, iParam));
    // A screen reader reads the whole message when the dialog opens.
    setAccessibleDescription(ChybaL->text() + QStringLiteral(": ") + HlaskaL->text());
    OpravitBtn->setAccessibleDescription(HlaskaL->text());
    update();
}

bool THlaskaF::UkazHlasku()
{
    if (s_testovaciRezim) {
        s_zobrazene << nadpis() + QStringLiteral(" | ") + text();
        // Answers are used in the order they were queued. The action runs before Opravit is set,
        // so it sees the heading and text as shown.
        const Odpoved o = s_odpovedi.isEmpty() ? Odpoved{true, {}} : s_odpovedi.takeFirst();
        if (o.priZobrazeni)
            o.priZobrazeni();
        Opravit = o.opravit;
        return Opravit;
    }
    // When the box is already visible, exec is not entered again and the answer already held in
    // Opravit is returned.
    if (!isVisible())
        exec();
    return Opravit;
}

void THlaskaF::reject()
{
    // Esc or closing the window counts as correcting.
    Opravit = true;
    QDialog::reject();
}

void THlaskaF::showEvent(QShowEvent *event)
{
    // Each showing starts from Opravit, so the box reports correcting unless the other button is
    // pressed.
    Opravit = true;
    vzhled::naStredObrazovky(this);
    QDialog::showEvent(event);
    OpravitBtn->setFocus();
    QApplication::beep();
}

void THlaskaF::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setBrush(Qt::NoBrush);
    // A 5-pixel frame in the message colour draws the whole edge red for errors and blue for
    // warnings.
    p.setPen(QPen(aktColor, 5));
    p.drawRect(QRect(0, 0, width(), height()));
}
