/*
 * The print preview dialog shows one page of a DokumentTisku at a time in a scroll area, through
 * NahledStranky, which paints the page with KresliStranu at meritko's scale and overlays marked
 * areas. m_strana is 1-based, and 0 when the document is empty, while the document's pages and
 * RadekNaStrane::strana are 0-based; hence the m_strana - 1 throughout. obnov clamps the page,
 * sets the toolbar and rescales, and navigation, zoom changes and setDokument all end in it. For a
 * check protocol, the error combo box, clicks on the page and F1 connect the document's chyby to
 * their line areas. Printing sends the document's own odStrany..doStrany range through m_tiskarna
 * and TiskniNaZarizeni.
 */
#include "print/preview/TpreviewF.h"

#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"
#include "print/Prehravani.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// One page unit is a tenth of a millimetre (25.4 mm per inch), so the default 2100 x 2970 units is
// an A4 sheet.
constexpr qreal JednotekNaPalec = 254.0;
constexpr int Okraj = 12; // grey border around the page, in pixels
// This is the title of the warning boxes raised by printing.
const QString TitulekTisku = QStringLiteral("Tisk");

} // namespace

// The page at the preview's scale, on a grey surround.
class NahledStranky : public QWidget
{
public:
    explicit NahledStranky(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Nahled_Stranky"));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(p);
    }

    // Called with the point clicked, in the page's units.
    std::function<void(QPointF)> priKliknuti;

    // Areas of the page (in its units) shown marked, the lines of a selected error.
    void oznac(const QList<QRect> &oblasti)
    {
        // An unchanged list causes no repaint, because obnov calls this on every refresh.
        if (oblasti == m_oznaceni)
            return;
        m_oznaceni = oblasti;
        update();
    }

    void nastav(const StranaTisku *strana, qreal meritko)
    {
        m_strana = strana;
        m_meritko = meritko;
        const QSize v = strana ? strana->velikost() : QSize(2100, 2970);
        // The page is scaled and rounded up, with a border on each side. At scale 0.5, a width of
        // 2100 gives 1050 + 24 = 1074 pixels. Without a page the widget still takes the size of an
        // A4 sheet.
        setFixedSize(qCeil(v.width() * meritko) + 2 * Okraj, qCeil(v.height() * meritko) + 2 * Okraj);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Without a page only the grey auto-filled background shows.
        if (!m_strana)
            return;
        QPainter p(this);
        const QSize v = m_strana->velikost();
        const QRectF papir(Okraj, Okraj, v.width() * m_meritko, v.height() * m_meritko);
        // The shadow, offset by 3 pixels, is filled before the white paper so that only its right
        // and bottom edges stay visible.
        p.fillRect(papir.translated(3, 3), QColor(64, 64, 64));
        p.fillRect(papir, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // The clip is set before the transform, so it is in widget pixels. After translate and
        // scale, KresliStranu and the marks both draw in page units.
        p.setClipRect(papir);
        p.translate(Okraj, Okraj);
        p.scale(m_meritko, m_meritko);
        KresliStranu(p, *m_strana);
        // The marks are filled after the page, translucent, so the marked lines stay readable
        // beneath them.
        for (const QRect &r : m_oznaceni)
            p.fillRect(r, QColor(255, 210, 0, 90));
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_strana || !priKliknuti || event->button() != Qt::LeftButton) {
            QWidget::mousePressEvent(event);
            return;
        }
        // The border is removed and the result is divided by the scale to get page units: a click
        // at (112, 62) at scale 0.5 lands at (200, 100).
        priKliknuti((event->position() - QPointF(Okraj, Okraj)) / m_meritko);
    }

private:
    const StranaTisku *m_strana = nullptr;
    qreal m_meritko = 1.0;
    QList<QRect> m_oznaceni;
};

TpreviewF::TpreviewF(QWidget *parent) : QDialog(parent), m_tiskarna(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("TpreviewF"));
    setWindowTitle(QStringLiteral("Preview"));
    setMinimumWidth(600);
    resize(900, 1000);
    setSizeGripEnabled(true);

    auto *lupaL = new QLabel(QStringLiteral("Lupa:"), this);
    m_lupaCB = new QComboBox(this);
    m_lupaCB->setObjectName(QStringLiteral("Lupa_CB"));
    m_lupaCB->addItems({QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("Celá šířka"),
                        QStringLiteral("Celá strana"), QStringLiteral("1000%")});
    // The items follow the values of Lupa, because combo indices and Lupa are cast into each other
    // here, in the activated connection and in obnov.
    m_lupaCB->setCurrentIndex(int(Lupa::CelaSirka));
    m_lupaCB->setAccessibleName(QStringLiteral("Lupa"));
    lupaL->setBuddy(m_lupaCB);

    const auto tlacitko = [this](const char *jmeno, QStyle::StandardPixmap ikona, const QString &napoveda) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(jmeno));
        b->setIcon(style()->standardIcon(ikona));
        b->setToolTip(napoveda);
        // An icon alone says nothing to a screen reader.
        b->setAccessibleName(napoveda);
        b->setAutoRaise(true);
        return b;
    };
    m_prvni = tlacitko("Prvni_Btn", QStyle::SP_MediaSkipBackward, QStringLiteral("První strana"));
    m_predchozi = tlacitko("Predchozi_Btn", QStyle::SP_MediaSeekBackward, QStringLiteral("Předchozí strana"));
    m_dalsi = tlacitko("Dalsi_Btn", QStyle::SP_MediaSeekForward, QStringLiteral("Následující strana"));
    m_posledni = tlacitko("Posledni_Btn", QStyle::SP_MediaSkipForward, QStringLiteral("Poslední strana"));
    m_nastaveni = tlacitko("Nastaveni_Btn", QStyle::SP_FileDialogDetailedView, QStringLiteral("Nastavení tiskárny"));
    // The theme's print icon is used when the theme has one; otherwise the standard pixmap set
    // above stays.
    m_nastaveni->setIcon(QIcon::fromTheme(QStringLiteral("document-print"), m_nastaveni->icon()));

    m_stranaL = new QLabel(this);
    m_stranaL->setObjectName(QStringLiteral("Strana_L"));
    m_stranaL->setAlignment(Qt::AlignCenter);
    m_stranaL->setMinimumWidth(m_stranaL->fontMetrics().horizontalAdvance(QStringLiteral("Strana 00 z 00")) + 8);

    m_tisk = new QPushButton(QStringLiteral("Tisk"), this);
    m_tisk->setObjectName(QStringLiteral("Tisk_Btn"));
    m_tisk->setToolTip(QStringLiteral("Tisk dle nastavení"));
    m_tisk->setAutoDefault(false);
    m_zavrit = new QPushButton(QStringLiteral("Zavřít"), this);
    m_zavrit->setObjectName(QStringLiteral("Zavrit_Btn"));
    m_zavrit->setToolTip(QStringLiteral("Ukončení náhledu"));
    m_zavrit->setAutoDefault(false);
    // Narrow enough that the toolbar fits the window's minimum width.
    for (QPushButton *b : {m_tisk, m_zavrit})
        b->setMinimumWidth(qMin(b->sizeHint().width(), b->fontMetrics().horizontalAdvance(b->text()) + 24));

    // The toolbar; the last three buttons stay at the right edge: "Zavřít" 20 pixels
    // from it, "Tisk" 30 before "Zavřít", the printer setup 15 before "Tisk".
    auto *lista = new QHBoxLayout;
    lista->setContentsMargins(8, 6, 20, 6);
    lista->setSpacing(4);
    lista->addWidget(lupaL);
    lista->addWidget(m_lupaCB);
    lista->addSpacing(8);
    lista->addWidget(m_prvni);
    lista->addWidget(m_predchozi);
    lista->addWidget(m_stranaL);
    lista->addWidget(m_dalsi);
    lista->addWidget(m_posledni);
    lista->addStretch(1);
    lista->addWidget(m_nastaveni);
    lista->addSpacing(15 - lista->spacing());
    lista->addWidget(m_tisk);
    lista->addSpacing(30 - lista->spacing());
    lista->addWidget(m_zavrit);

    // The errors of a check protocol, each with its help.
    m_chyby = new QWidget(this);
    m_chyby->setObjectName(QStringLiteral("Chyby_Panel"));
    auto *chybaL = new QLabel(QStringLiteral("&Chyba:"), m_chyby);
    m_chybaCB = new QComboBox(m_chyby);
    m_chybaCB->setObjectName(QStringLiteral("Chyba_CB"));
    m_chybaCB->setAccessibleName(QStringLiteral("Chyba v protokolu"));
    m_chybaCB->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_chybaCB->setMinimumContentsLength(20);
    chybaL->setBuddy(m_chybaCB);
    m_napovedaKChybe = new QPushButton(QStringLiteral("&Nápověda k chybě"), m_chyby);
    m_napovedaKChybe->setObjectName(QStringLiteral("NapovedaKChybe_Btn"));
    m_napovedaKChybe->setToolTip(QStringLiteral("Popis vybrané chyby v nápovědě (F1)"));
    m_napovedaKChybe->setAutoDefault(false);
    auto *chyby = new QHBoxLayout(m_chyby);
    chyby->setContentsMargins(8, 0, 20, 6);
    chyby->addWidget(chybaL);
    chyby->addWidget(m_chybaCB, 1);
    chyby->addWidget(m_napovedaKChybe);

    m_stranka = new NahledStranky(this);
    m_stranka->priKliknuti = [this](QPointF bod) { klikNaStranu(bod); };
    m_plocha = new QScrollArea(this);
    m_plocha->setObjectName(QStringLiteral("Plocha"));
    m_plocha->setAccessibleName(QStringLiteral("Náhled strany"));
    m_plocha->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_plocha->setBackgroundRole(QPalette::Dark);
    m_plocha->setWidget(m_stranka);
    m_plocha->setWidgetResizable(false);

    auto *hlavni = new QVBoxLayout(this);
    hlavni->setContentsMargins(0, 0, 0, 0);
    hlavni->setSpacing(0);
    hlavni->addLayout(lista);
    hlavni->addWidget(m_chyby);
    hlavni->addWidget(m_plocha, 1);

    // activated fires only on a user's choice, so obnov's setCurrentIndex does not loop back into
    // nastavLupu.
    connect(m_lupaCB, &QComboBox::activated, this, [this](int i) { nastavLupu(Lupa(i)); });
    connect(m_prvni, &QToolButton::clicked, this, &TpreviewF::prvniStrana);
    connect(m_predchozi, &QToolButton::clicked, this, &TpreviewF::predchoziStrana);
    connect(m_dalsi, &QToolButton::clicked, this, &TpreviewF::dalsiStrana);
    connect(m_posledni, &QToolButton::clicked, this, &TpreviewF::posledniStrana);
    connect(m_nastaveni, &QToolButton::clicked, this, &TpreviewF::nastaveniTiskarny);
    // A failure is shown by tiskni itself.
    connect(m_tisk, &QPushButton::clicked, this, [this] { static_cast<void>(tiskni()); });
    connect(m_zavrit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_napovedaKChybe, &QPushButton::clicked, this, &TpreviewF::napovedaKVybraneChybe);
    // This also runs when klikNaStranu selects an error; naplnChyby blocks it while refilling the
    // list.
    connect(m_chybaCB, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_dokument || i < 0 || i >= pocetChyb())
            return;
        // To the error's page unless one of its lines is on the page shown.
        const QList<RadekNaStrane> &radky = m_dokument->chyby.at(i).radky;
        const bool naStrane = std::any_of(radky.begin(), radky.end(),
                                          [this](const RadekNaStrane &r) { return r.strana == m_strana - 1; });
        if (!naStrane && !radky.isEmpty()) {
            // jdiNaStranu scrolls to the top, and ensureVisible then brings the first line into
            // view with a margin of a third of the viewport. With y1 = 1000 at scale 0.4 that is
            // the point 12 + 400 = 412 pixels down.
            jdiNaStranu(radky.first().strana + 1);
            m_plocha->ensureVisible(0, Okraj + qRound(radky.first().y1 * meritko()), 0,
                                    m_plocha->viewport()->height() / 3);
        }
        oznacVybranouChybu();
    });
    // F1 is an action on the dialog, so it works whichever child has focus.
    auto *napoveda = new QAction(this);
    napoveda->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(napoveda);
    connect(napoveda, &QAction::triggered, this, &TpreviewF::napovedaKVybraneChybe);

    // With no document yet, this hides the error row, shows "Prázdný dokument" and disables the
    // page and print buttons.
    naplnChyby();
    obnov();
    klavesnice::enterStiskneTlacitko(this);
}

TpreviewF::~TpreviewF() = default;

int TpreviewF::pocetStran() const
{
    return m_dokument ? m_dokument->pocetStran() : 0;
}

void TpreviewF::setDokument(DokumentTisku *dokument)
{
    m_dokument = dokument;
    // A document is opened at its first page.
    m_strana = pocetStran() > 0 ? 1 : 0;
    // doStrany < 1 means no range has been set, so the whole document is taken; a range already
    // set is kept as it stands.
    if (m_dokument && pocetStran() > 0 && m_dokument->doStrany < 1) {
        m_dokument->odStrany = 1;
        m_dokument->doStrany = pocetStran();
    }
    naplnChyby();
    obnov();
}

int TpreviewF::pocetChyb() const
{
    return m_dokument ? int(m_dokument->chyby.size()) : 0;
}

int TpreviewF::vybranaChyba() const
{
    // With no errors this is -1, whatever index the combo box holds.
    return pocetChyb() > 0 ? m_chybaCB->currentIndex() : -1;
}

void TpreviewF::napovedaKVybraneChybe()
{
    const int i = vybranaChyba();
    if (i >= 0)
        emit napovedaKChybe(m_dokument->chyby.at(i).chyba);
}

void TpreviewF::naplnChyby()
{
    {
        // The blocker keeps clearing and filling from firing the handler that jumps to an error's
        // page, so opening a document stays on page 1.
        const QSignalBlocker b(m_chybaCB);
        m_chybaCB->clear();
        for (int i = 0; i < pocetChyb(); ++i)
            m_chybaCB->addItem(m_dokument->chyby.at(i).text);
        // The first error is selected, so that F1 explains it at once.
        m_chybaCB->setCurrentIndex(pocetChyb() > 0 ? 0 : -1);
    }
    // The button too, so that nothing looks for a button of a hidden row.
    m_chyby->setVisible(pocetChyb() > 0);
    m_napovedaKChybe->setVisible(pocetChyb() > 0);
}

void TpreviewF::oznacVybranouChybu()
{
    QList<QRect> oblasti;
    const int i = vybranaChyba();
    // The m_strana > 0 test guards the strana(m_strana - 1) call. Each line of the selected error
    // on the shown page becomes a full-width strip from y1 to y2.
    if (i >= 0 && m_strana > 0) {
        const int sirka = m_dokument->strana(m_strana - 1).velikost().width();
        for (const RadekNaStrane &r : m_dokument->chyby.at(i).radky)
            if (r.strana == m_strana - 1)
                oblasti << QRect(0, r.y1, sirka, r.y2 - r.y1);
    }
    m_stranka->oznac(oblasti);
}

void TpreviewF::klikNaStranu(QPointF bod)
{
    // The first error in list order that has a line on this page containing the click's y wins. x
    // is not used, y2 is exclusive, and a click outside every line leaves the selection as it is.
    for (int i = 0; i < pocetChyb(); ++i)
        for (const RadekNaStrane &r : m_dokument->chyby.at(i).radky)
            if (r.strana == m_strana - 1 && bod.y() >= r.y1 && bod.y() < r.y2) {
                // This fires the index handler, which marks the lines but does not jump, because
                // the line is on the shown page.
                m_chybaCB->setCurrentIndex(i);
                return;
            }
}

int TpreviewF::Ukaz(DokumentTisku &dokument)
{
    // The dialog keeps the pointer after exec returns, and the user may have changed the
    // document's range by then.
    setDokument(&dokument);
    return exec();
}

void TpreviewF::showEvent(QShowEvent *event)
{
    // The window opens at the top of the screen's available area, centred.
    if (QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect k = s->availableGeometry();
        // The window is centred by its frame width; a window wider than the area is placed at the
        // area's left edge.
        move(k.left() + qMax(0, (k.width() - frameGeometry().width()) / 2), k.top());
    }
    vejdiSe();
    // Each showing starts from one copy and a full-width zoom; obnov then brings the combo box in
    // line with m_lupa.
    PocetKopii = 1;
    m_tiskarna.setCopyCount(1);
    m_lupa = Lupa::CelaSirka;
    QDialog::showEvent(event);
    obnov();
}

void TpreviewF::vejdiSe()
{
    // A 1366 x 768 laptop has no room to spare for 900 x 1000. Until the window manager
    // has framed the window its frame is not known, and the title bar's height stands for
    // it; once framed (the window manager moves it then), the real frame is used.
    QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // A minimized, maximized or full-screen window is sized by the window manager, so it is left
    // alone.
    if (!s || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect k = s->availableGeometry();
    QMargins ramecek = ramecekOkna();
    // The measured frame is recorded before the estimate replaces it, so that a real frame
    // arriving later differs from it and dorovnejRamecek fits the window again.
    m_ramecek = ramecek;
    if (ramecek.isNull())
        ramecek = QMargins(4, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4, 4, 4);
    // Example: with 740 pixels of available height and a 20-pixel title bar estimate (top 24,
    // bottom 4), the height becomes min(1000, 712) = 712.
    const int sirka = qMin(width(), k.width() - ramecek.left() - ramecek.right());
    const int vyska = qMin(height(), k.height() - ramecek.top() - ramecek.bottom());
    if (sirka != width() || vyska != height())
        resize(sirka, vyska);
    // The frame's top-left corner, kept inside the area.
    const QPoint roh(qBound(k.left(), x(), k.right() + 1 - (sirka + ramecek.left() + ramecek.right())),
                     qBound(k.top(), y(), k.bottom() + 1 - (vyska + ramecek.top() + ramecek.bottom())));
    // roh is a frame position, as pos() and move() are for a top-level window.
    if (roh != pos())
        move(roh);
}

void TpreviewF::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // The window manager moves the window when it frames it, which is when the real frame becomes
    // known.
    dorovnejRamecek();
}

QMargins TpreviewF::ramecekOkna() const
{
    const QRect okno = geometry();
    const QRect ram = frameGeometry();
    return QMargins(okno.left() - ram.left(), okno.top() - ram.top(), ram.right() - okno.right(),
                    ram.bottom() - okno.bottom());
}

void TpreviewF::dorovnejRamecek()
{
    // The window manager frames the window after it is shown, and may tell its parts
    // one by one (the border first, the title bar later); whenever the frame differs
    // from the one the window was fitted with, the window is fitted again (a title bar
    // taller than the estimate would otherwise push the bottom off the screen).
    if (!isVisible() || frameGeometry() == geometry() || ramecekOkna() == m_ramecek)
        return;
    vejdiSe();
}

void TpreviewF::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    dorovnejRamecek();
    // Only the fitted zooms depend on the window size; 50%, 100% and 1000% keep the page's size.
    if (m_lupa == Lupa::CelaSirka || m_lupa == Lupa::CelaStrana)
        prizpusobLupu();
}

void TpreviewF::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        dalsiStrana();
        return;
    case Qt::Key_PageUp:
        predchoziStrana();
        return;
    default:
        // Other keys keep the dialog's handling, such as Escape closing the preview.
        QDialog::keyPressEvent(event);
    }
}

void TpreviewF::jdiNaStranu(int strana)
{
    if (pocetStran() == 0)
        return;
    // Clamping makes "previous" on page 1 and "next" on the last page do nothing, and an empty
    // document returns early.
    m_strana = qBound(1, strana, pocetStran());
    obnov();
    // A new page is shown from its top.
    m_plocha->verticalScrollBar()->setValue(0);
}

void TpreviewF::prvniStrana()
{
    jdiNaStranu(1);
}

void TpreviewF::predchoziStrana()
{
    jdiNaStranu(m_strana - 1);
}

void TpreviewF::dalsiStrana()
{
    jdiNaStranu(m_strana + 1);
}

void TpreviewF::posledniStrana()
{
    jdiNaStranu(pocetStran());
}

void TpreviewF::nastavLupu(Lupa lupa)
{
    m_lupa = lupa;
    obnov();
}

qreal TpreviewF::meritko() const
{
    // This gives screen pixels per page unit at 100%. At 96 dpi that is 0.378, so an A4 width of
    // 2100 units becomes about 794 pixels.
    const qreal naJednotku = logicalDpiX() / JednotekNaPalec;
    switch (m_lupa) {
    case Lupa::Procent50:
        return 0.5 * naJednotku;
    case Lupa::Procent100:
        return naJednotku;
    case Lupa::Procent1000:
        return 10.0 * naJednotku;
    case Lupa::CelaSirka:
    case Lupa::CelaStrana:
        break;
    }
    const QSize v = (m_dokument && m_strana > 0) ? m_dokument->strana(m_strana - 1).velikost() : QSize(2100, 2970);
    const QSize viewport = m_plocha->maximumViewportSize();
    // The width of a vertical scroll bar is always held back, so the width fit stays the same
    // whether a scroll bar appears or not. A viewport 876 pixels wide with a 15-pixel bar gives
    // 837 / 2100 ≈ 0.399.
    const int rezerva = 2 * Okraj + m_plocha->verticalScrollBar()->sizeHint().width();
    // qMax(1, …) keeps the scale above zero even in a window smaller than the reserve.
    const qreal naSirku = qMax(1, viewport.width() - rezerva) / qreal(v.width());
    if (m_lupa == Lupa::CelaSirka)
        return naSirku;
    // The whole page takes the smaller of the two fits, so that both the page's width and its
    // height show.
    const qreal naVysku = qMax(1, viewport.height() - 2 * Okraj) / qreal(v.height());
    return qMin(naSirku, naVysku);
}

void TpreviewF::prizpusobLupu()
{
    const StranaTisku *s = (m_dokument && m_strana > 0) ? &m_dokument->strana(m_strana - 1) : nullptr;
    m_stranka->nastav(s, meritko());
}

void TpreviewF::obnov()
{
    // The page is clamped here as well, because the document may have changed since m_strana was
    // set.
    const int n = pocetStran();
    if (n == 0)
        m_strana = 0;
    else
        m_strana = qBound(1, m_strana, n);
    m_stranaL->setText(n == 0 ? QStringLiteral("Prázdný dokument")
                              : QStringLiteral("Strana %1 z %2").arg(m_strana).arg(n));
    m_prvni->setEnabled(m_strana > 1);
    m_predchozi->setEnabled(m_strana > 1);
    m_dalsi->setEnabled(m_strana < n);
    m_posledni->setEnabled(m_strana < n);
    m_tisk->setEnabled(n > 0);
    m_nastaveni->setEnabled(n > 0);
    // Setting the combo box programmatically does not emit activated, so this does not call
    // nastavLupu.
    if (m_lupaCB->currentIndex() != int(m_lupa))
        m_lupaCB->setCurrentIndex(int(m_lupa));
    m_stranka->setVisible(n > 0);
    prizpusobLupu();
    // Marking comes after rescaling, so the strips belong to the page now shown.
    oznacVybranouChybu();
}

void TpreviewF::prevezmiNastaveni(bool rozsah, int od, int doStrany, int kopie)
{
    // The copy count is kept even without a document, with at least one copy.
    PocetKopii = qMax(1, kopie);
    if (!m_dokument)
        return;
    const int n = pocetStran();
    // A range is taken only if it starts at 1 or later and does not end before it starts, and it
    // is cut to the page count: with 3 pages, 2..5 becomes 2..3. Anything else prints the whole
    // document.
    if (rozsah && od >= 1 && doStrany >= od) {
        m_dokument->odStrany = qMin(od, n);
        m_dokument->doStrany = qMin(doStrany, n);
    } else {
        m_dokument->odStrany = 1;
        m_dokument->doStrany = n;
    }
}

void TpreviewF::nastaveniTiskarny()
{
    if (!m_dokument || pocetStran() == 0)
        return;
    m_tiskarna.setCopyCount(PocetKopii);
    // The old from/to values are cleared, so that with AllPages no earlier range stays in the
    // printer.
    m_tiskarna.setFromTo(0, 0);
    QPrintDialog dlg(&m_tiskarna, this);
    dlg.setWindowTitle(QStringLiteral("Nastavení tiskárny"));
    dlg.setMinMax(1, pocetStran());
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The dialog opens with the document's range, a partial range as PageRange and the whole
    // document as AllPages.
    if (m_dokument->odStrany > 1 || m_dokument->doStrany < pocetStran()) {
        m_tiskarna.setPrintRange(QPrinter::PageRange);
        m_tiskarna.setFromTo(m_dokument->odStrany, m_dokument->doStrany);
    } else {
        m_tiskarna.setPrintRange(QPrinter::AllPages);
    }
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Only a confirmed dialog changes the range and the copies; the printer and its options chosen
    // there stay in m_tiskarna.
    prevezmiNastaveni(m_tiskarna.printRange() == QPrinter::PageRange, m_tiskarna.fromPage(), m_tiskarna.toPage(),
                      m_tiskarna.copyCount());
}

Status TpreviewF::tiskni()
{
    // m_tiskne keeps a second print from starting while one is running. This failure is returned
    // without a message box, unlike the others.
    if (m_tiskne || !m_dokument || pocetStran() == 0)
        return Status::failure(QStringLiteral("Není co tisknout."));
    // QPrinter uses PDF output when no printer is available, and without a file name there is
    // nowhere to write.
    if (m_tiskarna.outputFormat() == QPrinter::PdfFormat && m_tiskarna.outputFileName().isEmpty()) {
        const Status s = Status::failure(QStringLiteral("Není k dispozici žádná tiskárna.\rV Nastavení tiskárny "
                                                        "zvolte tiskárnu nebo tisk do souboru."));
        hlaseni::varovani(this, s.error(), TitulekTisku);
        return s;
    }
    m_tiskne = true;
    m_tiskarna.setDocName(m_dokument->nazevUlohy);
    // The printer makes the copies where it can; otherwise the range goes out as often.
    int kopie = qMax(1, PocetKopii);
    m_tiskarna.setCopyCount(kopie);
    if (m_tiskarna.supportsMultipleCopies())
        kopie = 1;
    else
        m_tiskarna.setCopyCount(1);
    // The range is ours; the printer must not pick pages itself.
    m_tiskarna.setPrintRange(QPrinter::AllPages);
    m_tiskarna.setFromTo(0, 0);
    const Status s = TiskniNaZarizeni(*m_dokument, m_tiskarna, m_dokument->odStrany, m_dokument->doStrany, kopie);
    // The flag is cleared whether or not printing succeeded, so the next print can start.
    m_tiskne = false;
    if (!s.ok())
        hlaseni::varovani(this, s.error(), TitulekTisku);
    return s;
}
