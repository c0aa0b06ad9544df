/*
 * Runs the modal entry of one precinct record: six tab pages laid out like the paper form, built
 * once, over a ModelVstupu that holds the record, judges each value and names the next control.
 * Priprav loads the model and fills every control with m_plneni set, and each change handler
 * checks that flag, so filling neither stores nor checks. Leaving a field passes its text to the
 * model; the text the model returns is shown, and any message or move is posted to run after the
 * focus change. Page and party changes save the record as it stands. The save button ends with the
 * final save or with the comparison of both entries.
 */
#include "entry/TR_Vstupni_Form.h"

#include "entry/JmenaKomiseSG.h"
#include "entry/THlaskaF.h"
#include "entry/TR_Rozdily_Form.h"
#include "platform/TvarPoctu.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Klavesnice.h"
#include "platform/widgets/TSEdit.h"
#include "platform/widgets/Vzhled.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kVstupDat = QStringLiteral("Vstup dat za okrsek");
const QString kKontrolni = QStringLiteral("Kontrolní pořízení hlasů");

// The name label of a candidate row the selected list does not use: the same row of
// dashes when the form is created and when a shorter list replaces a longer one.
QString PrazdnyKandidat()
{
    return QString(33, QLatin1Char('-'));
}

// A fixed-pitch font for numbers and candidate rows, so that digits and numbered labels line up in
// columns.
QFont courier(bool tucne = false)
{
    QFont f(QStringLiteral("Courier New"));
    f.setPointSize(9);
    f.setBold(tucne);
    f.setStyleHint(QFont::Monospace);
    return f;
}

// Only a bare Enter counts. With Ctrl, Alt or Shift the key is not reported as Enter to the model
// through the Enter flags.
bool jeEnter(const QKeyEvent *k)
{
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
           !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
}

// The background of a shown-only number: white for a value that exists, the button colour
// for an unused row.
void pozadi(QWidget *w, bool bile)
{
    QPalette p = w->palette();
    const QColor c = bile ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    // All three colour groups are set because these fields are mostly disabled, and a disabled
    // field draws with the Disabled group.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::Base, c);
    w->setPalette(p);
}

QString cislo(qint64 v)
{
    return QString::number(v);
}

// A typed field of sections I and III by its name (the form builds only fields of the table).
const PoleOddilu *poleOddilu(const char *nazev)
{
    // The name must be in PoleOddilu1a3(). A name missing from the table reaches Q_UNREACHABLE and
    // is undefined behaviour, not a null result.
    for (const PoleOddilu &p : PoleOddilu1a3())
        if (QLatin1String(p.nazev) == QLatin1String(nazev))
            return &p;
    Q_UNREACHABLE();
}

} // namespace

TR_Vstupni_Form::TR_Vstupni_Form(const QString &titulekHlavnihoOkna, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("R_Vstupni_Form"));
    m_titulekHlavnihoOkna = titulekHlavnihoOkna;
    setWindowTitle(QStringLiteral("Vstup dat za okrsek - ") + titulekHlavnihoOkna);
    // m_s is the primary screen's logical dpi divided by 96, for example 1.25 at 120 dpi. Every
    // fixed pixel position on the pages is multiplied by it.
    if (QScreen *scr = QGuiApplication::primaryScreen())
        m_s = scr->logicalDotsPerInch() / 96.0;
    QFont pismo(QStringLiteral("Arial"));
    pismo.setPointSize(9);
    setFont(pismo);

    // Set while the pages are built and cleared at the end of the constructor, so handlers that
    // check it ignore everything set up here.
    m_plneni = true;
    R_TN_T3HL = new QTabWidget(this);
    R_TN_T3HL->setObjectName(QStringLiteral("R_TN_T3HL"));
    R_TN_T3HL->tabBar()->setFont(vzhled::arial(13, true));
    R_TN_T3HL->addTab(vytvorStranku0(), QStringLiteral("T/3 - odd. I"));
    R_TN_T3HL->addTab(vytvorStranku1(), QStringLiteral("T/3 - odd. II"));
    R_TN_T3HL->addTab(vytvorStranku2(), QStringLiteral("T/3 - odd. II pokračování"));
    // The HL page builds both candidate panels. The continuation tab gets the second panel from
    // vytvorStranku4, which only adds its header, so vytvorStranku3 must run first.
    R_TN_T3HL->addTab(vytvorStranku3(), QStringLiteral("HL"));
    R_TN_T3HL->addTab(vytvorStranku4(), QStringLiteral("HL pokračování"));
    R_TN_T3HL->addTab(vytvorStranku5(), QStringLiteral("T/3 - odd. III"));
    R_TN_T3HL->setAccessibleName(QStringLiteral("Stránky zápisu"));
    R_LabKontrolni = new QLabel(QStringLiteral("KONTROLNÍ POŘÍZENÍ HLASŮ: zadejte hlasy znovu podle zápisu, bez "
                                               "nahlížení do prvního pořízení. F2 obě pořízení porovná."),
                                this);
    R_LabKontrolni->setObjectName(QStringLiteral("R_LabKontrolni"));
    R_LabKontrolni->setWordWrap(true);
    R_LabKontrolni->setFont(vzhled::arial(13, true));
    R_LabKontrolni->setStyleSheet(QStringLiteral("color: white; background: #b00000; padding: 3px"));
    R_LabKontrolni->hide();
    R_LabVarovaniZapisu = new QLabel(this);
    R_LabVarovaniZapisu->setObjectName(QStringLiteral("R_LabVarovaniZapisu"));
    R_LabVarovaniZapisu->setWordWrap(true);
    R_LabVarovaniZapisu->setFont(vzhled::arial(13, true));
    R_LabVarovaniZapisu->setStyleSheet(QStringLiteral("color: #c00000; background: #fff0f0; padding: 3px"));
    R_LabVarovaniZapisu->hide();
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(R_LabKontrolni);
    l->addWidget(R_TN_T3HL);
    l->addWidget(R_LabVarovaniZapisu);
    // vytvorOdmitnuti connects to the TSEdit fields it finds under the tab widget, so it has to
    // run after every page exists.
    l->addWidget(vytvorOdmitnuti());
    connect(R_TN_T3HL, &QTabWidget::currentChanged, this, &TR_Vstupni_Form::zmenaStranky);

    // The movement menu exists for its shortcuts only.
    auto akce = [this](const char *nazev, const QString &text, const QKeySequence &klavesa) {
        auto *a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(nazev));
        a->setShortcut(klavesa);
        // Window shortcut context: the keys work from any control of the form, including the
        // disabled-looking panels that take the focus.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    // ModelVstupu decides which page comes before or after the current one. The move goes through
    // stranka, so it saves like any page change.
    connect(akce("PageDownMI", QStringLiteral("Další stránka"), Qt::Key_PageDown), &QAction::triggered, this,
            [this] { stranka(ModelVstupu::DalsiStranka(R_TN_T3HL->currentIndex())); });
    connect(akce("PageUpMI", QStringLiteral("Předchozí stránka"), Qt::Key_PageUp), &QAction::triggered, this,
            [this] { stranka(ModelVstupu::PredchoziStranka(R_TN_T3HL->currentIndex())); });
    akce("KCisloMI1", QStringLiteral("Jdi na kontrolní číslo"), QKeySequence(Qt::CTRL | Qt::Key_Return))
        ->setEnabled(false);
    UlozitMI = akce("UlozitMI", QStringLiteral("Ulozit"), Qt::Key_F2);
    connect(UlozitMI, &QAction::triggered, this, [this] {
        // A failed save on the way to the button has been reported: one key, one message.
        m_ulozeniSelhalo = false;
        // m_ulozitHned is set only around the move to section III. A save that fails during that
        // page change is reported at once, and zmenaStranky records the failure in
        // m_ulozeniSelhalo.
        m_ulozitHned = true;
        stranka(stranka::OddilIII);
        m_ulozitHned = false;
        if (m_ulozeniSelhalo)
            return;
        // Focusing the button first makes the field being left run its exit checks. A message
        // posted by them is counted in m_cekajiciHlasky, which the click then respects.
        UlozitOkrBtn->setFocus(Qt::ShortcutFocusReason);
        UlozitOkrBtn->click();
    });
    // F1 asks for the help of the form's own context; the form stays open.
    connect(akce("NapovedaMI", QStringLiteral("Nápověda"), Qt::Key_F1), &QAction::triggered, this,
            [this] { emit napovedaPozadana(KontextNapovedy); });

    // Enter in a field moves on to the next one and never presses a button that merely
    // was focused before; on a focused button it presses that button.
    for (QPushButton *b : {Dalsi_Btn, R_Dalsi2_Btn, ulozitBtn, zrusitBtn, UlozitOkrBtn}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->installEventFilter(this);
    }

    // The fields the model names that are not typed text: their controls.
    m_ovladace.insert(PoleVstupu::ZapsOsoby, R_EdZapsOsoby);
    m_ovladace.insert(PoleVstupu::VydObalky, R_EdVydObalky);
    m_ovladace.insert(PoleVstupu::OdevzdObalky, R_EdOdevzdObalky);
    m_ovladace.insert(PoleVstupu::PlatneHlasy, R_EdPlatneHlasy);
    m_ovladace.insert(PoleVstupu::VolbaStrany, R_CBHL_1);
    m_ovladace.insert(PoleVstupu::OddilIIPokracovani, R_PanVstupT3_2);
    m_ovladace.insert(PoleVstupu::Stranky, R_TN_T3HL);
    m_ovladace.insert(PoleVstupu::Komise, R_JmenaKomise_SG);
    // Where the second entry enters pages 0 and 5, whose fields it does not type.
    m_ovladace.insert(QStringLiteral("Dalsi_Btn"), Dalsi_Btn);
    m_ovladace.insert(QStringLiteral("UlozitOkrBtn"), UlozitOkrBtn);
    // Where the form opens after a replay that ended with the last summary number.
    m_ovladace.insert(QStringLiteral("R_Dalsi2_Btn"), R_Dalsi2_Btn);

    // One box is made here and reused for every check message. Its F1 is forwarded with the box
    // itself as the window the help belongs to.
    m_hlaskaF = new THlaskaF(this);
    connect(m_hlaskaF, &THlaskaF::napovedaPozadana, this,
            [this](int chyba) { emit napovedaKChybePozadana(m_hlaskaF, chyba); });
    // A value that cannot be written to the journal is still in the field and the record.
    // A box at every field left would take the keys typed ahead, so the form says it in
    // one lasting line until the journal has caught up; meanwhile it tries again now and
    // then, so that the line goes as soon as the disk takes the values.
    m_opakovaniZurnalu = new QTimer(this);
    // Every 2 seconds while the warning line is shown. ukazVarovaniZapisu starts and stops the
    // timer.
    m_opakovaniZurnalu->setInterval(2000);
    connect(m_opakovaniZurnalu, &QTimer::timeout, this, [this] {
        // Not in the middle of a field change or under a message.
        const QWidget *modalni = QApplication::activeModalWidget();
        // A tick is skipped while filling or closing, while the form is hidden, while keys are
        // still being typed, or while another modal window is up; the next tick tries again.
        if (m_plneni || Zaviram || !isVisible() || klavesnice::pise(this) || (modalni && modalni != this))
            return;
        // The journal gets another attempt at the values it could not write.
        m_model.DozurnalujZnovu();
        // With the journal whole again, the record itself is stored as well.
        if (!m_model.ZurnalSelhava() && m_model.UlozeniSelhava())
            prubezneUlozeni();
        ukazVarovaniZapisu();
    });
    // A journal failure reported by the model only refreshes the lasting line; no box is shown for
    // it.
    m_model.setChybaZurnalu([this](const Status &) { ukazVarovaniZapisu(); });
    m_cekaniNaKlid = new QTimer(this);
    // Polled every 100 ms while a postponed save message waits for the typing to stop.
    m_cekaniNaKlid->setInterval(100);
    connect(m_cekaniNaKlid, &QTimer::timeout, this, &TR_Vstupni_Form::ukazOdlozenouZpravu);
    // From now on the program knows when a key was last pressed.
    (void)klavesnice::odPosledniKlavesy();
    // First sizing, with the banner and the warning line hidden.
    upravVelikost();
    m_plneni = false;
}

TR_Vstupni_Form::~TR_Vstupni_Form() = default;

QLabel *TR_Vstupni_Form::vytvorOdmitnuti()
{
    // A refused key beeps, which many precinct computers cannot play: the line under the
    // pages says why, until the next key that is taken.
    R_LabOdmitnuti = new QLabel(this);
    R_LabOdmitnuti->setObjectName(QStringLiteral("R_LabOdmitnuti"));
    R_LabOdmitnuti->setStyleSheet(QStringLiteral("color: #b00000; padding: 0px 6px"));
    // Fixed at one text line plus a margin, so the form does not resize when a reason appears or
    // goes. upravVelikost counts this height in.
    R_LabOdmitnuti->setFixedHeight(R_LabOdmitnuti->fontMetrics().height() + qRound(6 * m_s));
    // Every TSEdit on any page shows its refusal here. The next key it reports as pressed clears
    // the line again.
    for (TSEdit *e : R_TN_T3HL->findChildren<TSEdit *>()) {
        connect(e, &TSEdit::vstupOdmitnut, R_LabOdmitnuti, &QLabel::setText);
        connect(e, &TSEdit::klavesaStisknuta, R_LabOdmitnuti, &QLabel::clear);
    }
    return R_LabOdmitnuti;
}

void TR_Vstupni_Form::setKatalog(const TCisChyb *katalog)
{
    m_hlaskaF->setKatalog(katalog);
}

int TR_Vstupni_Form::aktualniStranka() const
{
    return R_TN_T3HL->currentIndex();
}

QWidget *TR_Vstupni_Form::ovladac(const QString &pole) const
{
    // An unmapped name gives null.
    return m_ovladace.value(pole);
}

TSEdit *TR_Vstupni_Form::textovePole(const QString &pole) const
{
    // Null both for unmapped names and for names mapped to a control that is not a TSEdit, such as
    // a radio button or the grid.
    return qobject_cast<TSEdit *>(m_ovladace.value(pole));
}

QRadioButton *TR_Vstupni_Form::tlacitkoVolby(const QString &pole) const
{
    return qobject_cast<QRadioButton *>(m_ovladace.value(pole));
}

void TR_Vstupni_Form::pojmenuj(QWidget *w, const QString &nazev, const QString &popis)
{
    w->setObjectName(nazev);
    w->setAccessibleName(popis);
}

QLabel *TR_Vstupni_Form::popisek(const QString &text, QWidget *parent)
{
    auto *lab = new QLabel(text, parent);
    return lab;
}

TSEdit *TR_Vstupni_Form::cisloEdit(const QString &nazev, int delka, QWidget *parent)
{
    auto *e = new TSEdit(parent);
    e->setObjectName(nazev);
    e->setValueType(TSEdit::vtNumber);
    e->setMaxDelkaPsani(delka);
    e->setZarovnaniMimoFokus(Qt::AlignRight);
    e->setDefaultValue(QStringLiteral("0"));
    e->setFont(courier());
    // Width for the given number of characters: a length of 6 gives 14 + 54 = 68 pixels at 96 dpi.
    // Lengths of 0 or 1 are sized as 2.
    e->setFixedWidth(qRound((14 + 9 * qMax(delka, 2)) * m_s));
    return e;
}

TSEdit *TR_Vstupni_Form::identEdit(const QString &nazev, int delka, QWidget *parent)
{
    TSEdit *e = cisloEdit(nazev, delka, parent);
    // Identification fields only show values. Disabled, they take neither focus nor typing.
    e->setEnabled(false);
    return e;
}

QWidget *TR_Vstupni_Form::vytvorStranku0()
{
    auto *s = new QWidget;
    s->setObjectName(QStringLiteral("R_Stranka0"));
    auto *v = new QVBoxLayout(s);
    v->setContentsMargins(10, 6, 10, 6);
    v->setSpacing(3);

    auto *ident = new QHBoxLayout;
    R_EdObec_Z = identEdit(QStringLiteral("R_EdObec_Z"), 6, s);
    R_EdObec_Z->setAccessibleName(QStringLiteral("Obec"));
    R_LabNazevObce_Z = popisek(QString(), s);
    R_LabNazevObce_Z->setObjectName(QStringLiteral("R_LabNazevObce_Z"));
    R_EdOkrsek_Z = identEdit(QStringLiteral("R_EdOkrsek_Z"), 5, s);
    R_EdOkrsek_Z->setAccessibleName(QStringLiteral("Okrsek"));
    R_EdT3KC_1_Z = identEdit(QStringLiteral("R_EdT3KC_1_Z"), 1, s);
    R_EdT3KC_1_Z->setAccessibleName(QStringLiteral("Kontrolní číslo 1"));
    ident->addWidget(popisek(QStringLiteral("Obec:"), s));
    ident->addWidget(R_EdObec_Z);
    ident->addWidget(R_LabNazevObce_Z, 1);
    ident->addWidget(popisek(QStringLiteral("Okrsek:"), s));
    ident->addWidget(R_EdOkrsek_Z);
    ident->addWidget(popisek(QStringLiteral("KČ1:"), s));
    ident->addWidget(R_EdT3KC_1_Z);
    v->addLayout(ident);
    auto *zast = new QHBoxLayout;
    R_LabNazevZast_Z = popisek(QString(), s);
    R_LabNazevZast_Z->setObjectName(QStringLiteral("R_LabNazevZast_Z"));
    R_LabCObvodu_Z = popisek(QString(), s);
    R_LabCObvodu_Z->setObjectName(QStringLiteral("R_LabCObvodu_Z"));
    zast->addWidget(R_LabNazevZast_Z, 1);
    zast->addWidget(R_LabCObvodu_Z);
    v->addLayout(zast);

    // Sentences of the paper form with their fields in between.
    auto textEdit = [this, s](const char *nazev) {
        const PoleOddilu *p = poleOddilu(nazev);
        auto *e = new TSEdit(s);
        pojmenuj(e, QString::fromLatin1(nazev), QString::fromUtf8(p->popis));
        e->setMaxDelkaPsani(p->kapacita);
        // Numeric fields of the table get number input; every other field is set up as a text
        // field.
        if (p->cislo)
            e->setValueType(TSEdit::vtNumber);
        else
            e->setJenCp1250(true);
        e->setFrame(false);
        // Times and counts are short; a date shows about ten characters and scrolls.
        const int znaku = qMin(p->kapacita, 10);
        e->setFixedWidth(qRound((8 + 8 * znaku) * m_s));
        // Registered under its object name, so the model's field names reach it through ovladac.
        m_ovladace.insert(QString::fromLatin1(nazev), e);
        return e;
    };
    auto radek = [v](std::initializer_list<QWidget *> prvky, bool natahnout = true) {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        for (QWidget *w : prvky)
            h->addWidget(w);
        if (natahnout)
            h->addStretch(1);
        v->addLayout(h);
        return h;
    };
    auto dvojice = [this, s](const char *zaporne, const QString &textZ, const char *kladne, const QString &textK,
                             bool kladnePrvni, const QString &otazka) {
        auto *box = new QWidget(s);
        // Each yes/no pair sits in its own box, so the two buttons are exclusive only with each
        // other. The box is named after the positive button, with BRB replaced by Pan.
        box->setObjectName(QString::fromLatin1(kladne).replace(QStringLiteral("BRB"), QStringLiteral("Pan")));
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        auto *n = new QRadioButton(textZ, box);
        pojmenuj(n, QString::fromLatin1(zaporne), otazka + QLatin1Char(' ') + textZ);
        auto *b = new QRadioButton(textK, box);
        pojmenuj(b, QString::fromLatin1(kladne), otazka + QLatin1Char(' ') + textK);
        h->setSpacing(4);
        h->addWidget(kladnePrvni ? b : n);
        h->addWidget(kladnePrvni ? n : b);
        // The answers are never squeezed: their captions are the sentence.
        box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        m_ovladace.insert(QString::fromLatin1(zaporne), n);
        m_ovladace.insert(QString::fromLatin1(kladne), b);
        // The filter keeps typed characters from changing a choice, and makes Enter move on.
        for (QRadioButton *r : {n, b})
            r->installEventFilter(this);
        return box;
    };

    R_SEdDatumVoleb = new TSEdit(s);
    pojmenuj(R_SEdDatumVoleb, QStringLiteral("R_SEdDatumVoleb"), QStringLiteral("Dny voleb"));
    R_SEdDatumVoleb->setMaxDelkaPsani(10);
    R_SEdDatumVoleb->setFrame(false);
    R_SEdDatumVoleb->setEnabled(false);
    // Wide enough for both days of a two-day election.
    R_SEdDatumVoleb->setFixedWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("00.00.0000 - 00.00.0000")) +
                                   qRound(12 * m_s));
    radek({popisek(QStringLiteral("Zápis o průběhu a výsledku hlasování ve volbách, které proběhlo ve dnech (dne)"), s),
           R_SEdDatumVoleb});
    const QString hodin = QStringLiteral("hodin.");
    radek({popisek(QStringLiteral("Předseda komise zahájil hlasování první den voleb v"), s),
           textEdit("R_SEdZahajeno1"), popisek(hodin, s)});
    radek({popisek(QStringLiteral("Předseda komise ukončil hlasování první den voleb v"), s),
           textEdit("R_SEdUkonceno1"), popisek(hodin, s)});
    radek({popisek(QStringLiteral("Předseda komise zahájil hlasování druhý den voleb v"), s),
           textEdit("R_SEdZahajeno2"), popisek(hodin, s)});
    radek({popisek(QStringLiteral("Předseda komise ukončil hlasování druhý den voleb v"), s),
           textEdit("R_SEdUkonceno2"), popisek(hodin, s)});

    // A reason field stretches over the rest of its line, instead of keeping the fixed width
    // textEdit gave it.
    auto duvod = [&](const char *nazev) {
        auto *e = textEdit(nazev);
        e->setMinimumWidth(0);
        e->setMaximumWidth(QWIDGETSIZE_MAX);
        radek({popisek(QStringLiteral("z důvodu"), s), e}, false);
    };
    // kladnePrvni orders the two buttons as the paper sentence reads, so here the negative answer
    // comes first.
    auto *odroc = dvojice("R_OdrocNRB", QStringLiteral("nebylo odročeno"), "R_OdrocBRB",
                          QStringLiteral("bylo odročeno dne"), false, QStringLiteral("Zahájení hlasování"));
    radek({popisek(QStringLiteral("Zahájení hlasování"), s), odroc, textEdit("R_SEdOdrocenoD"),
           popisek(QStringLiteral("o"), s), textEdit("R_SEdOdrocenoH"), popisek(QStringLiteral("hodin"), s),
           textEdit("R_SEdOdrocenoM"), popisek(QStringLiteral("minut"), s)});
    duvod("R_SEdDuvodOdroc");
    auto *prodl = dvojice("R_ProdlNRB", QStringLiteral("nebyla prodloužena"), "R_ProdlBRB",
                          QStringLiteral("byla prodloužena dne"), false, QStringLiteral("Doba hlasování"));
    radek({popisek(QStringLiteral("Doba hlasování"), s), prodl, textEdit("R_SEdProdlouzD"),
           popisek(QStringLiteral("o"), s), textEdit("R_SEdProdlouzH"), popisek(QStringLiteral("hodin"), s),
           textEdit("R_SEdProdlouzM"), popisek(QStringLiteral("minut"), s)});
    duvod("R_SEdDuvodProdl");
    auto *prerus = dvojice("R_PrerusNRB", QStringLiteral("nebylo přerušeno"), "R_PrerusBRB",
                           QStringLiteral("bylo přerušeno dne"), false, QStringLiteral("Hlasování"));
    radek({popisek(QStringLiteral("Hlasování "), s), prerus, textEdit("R_SEdPrerusD"),
           popisek(QStringLiteral("na dobu od"), s), textEdit("R_SEdPrerusOd"), popisek(QStringLiteral("do"), s),
           textEdit("R_SEdPrerusDo"), popisek(QStringLiteral("hodin"), s)});
    duvod("R_SEdDuvodPrer");
    auto *stizn = dvojice("R_StiznNRB", QStringLiteral("nebyly"), "R_StiznBRB", QStringLiteral("byly"), true,
                          QStringLiteral("Stížnosti nebo oznámení"));
    radek({popisek(QStringLiteral("Při hlasování a zjišťování výsledků hlasování "), s), stizn,
           popisek(QStringLiteral("okrskové volební komisi podány stížnosti nebo oznámení."), s)});
    auto *priloha = popisek(
        QStringLiteral("Jejich stručný obsah, přijatá usnesení a jejich stručné zdůvodnění jsou uvedeny v příloze na"),
        s);
    priloha->setWordWrap(true);
    radek({priloha, textEdit("R_SEdStizListu"), popisek(QStringLiteral("listech."), s)});
    auto *schr = dvojice("R_SchrankaNRB", QStringLiteral("nebyla"), "R_SchrankaBRB", QStringLiteral("byla"), true,
                         QStringLiteral("Přenosná volební schránka"));
    radek({popisek(QStringLiteral("Ve volebním okrsku"), s), schr,
           popisek(QStringLiteral("použita přenosná volební schránka."), s)});
    v->addStretch(1);
    Dalsi_Btn = new QPushButton(QStringLiteral("Pokračovat"), s);
    pojmenuj(Dalsi_Btn, QStringLiteral("Dalsi_Btn"), QStringLiteral("Pokračovat na oddíl II"));
    connect(Dalsi_Btn, &QPushButton::clicked, this, [this] { stranka(stranka::OddilII); });
    // radek already added a trailing stretch, so with one on each side the button sits centred.
    radek({Dalsi_Btn}, true)->insertStretch(0, 1);
    return s;
}

QWidget *TR_Vstupni_Form::vytvorStranku1()
{
    auto *s = new QWidget;
    s->setObjectName(QStringLiteral("R_Stranka1"));
    auto *v = new QVBoxLayout(s);
    v->setContentsMargins(14, 10, 14, 10);

    auto *g = new QGridLayout;
    R_EdObec = identEdit(QStringLiteral("R_EdObec"), 6, s);
    R_EdObec->setAccessibleName(QStringLiteral("Obec"));
    R_EdOkrsek = identEdit(QStringLiteral("R_EdOkrsek"), 5, s);
    R_EdOkrsek->setAccessibleName(QStringLiteral("Okrsek"));
    R_EdT3KC_1 = identEdit(QStringLiteral("R_EdT3KC_1"), 1, s);
    R_EdT3KC_1->setAccessibleName(QStringLiteral("Kontrolní číslo 1"));
    R_EdTypZastup = identEdit(QStringLiteral("R_EdTypZastup"), 1, s);
    R_EdTypZastup->setAccessibleName(QStringLiteral("Typ zastupitelstva"));
    R_LabNazevObce = popisek(QString(), s);
    R_LabNazevObce->setObjectName(QStringLiteral("R_LabNazevObce"));
    R_LabNazevZast = popisek(QString(), s);
    R_LabNazevZast->setObjectName(QStringLiteral("R_LabNazevZast"));
    R_LabCObvodu = popisek(QString(), s);
    R_LabCObvodu->setObjectName(QStringLiteral("R_LabCObvodu"));
    g->addWidget(popisek(QStringLiteral("Obec:"), s), 0, 0);
    g->addWidget(R_EdObec, 0, 1);
    g->addWidget(R_LabNazevObce, 0, 2, 1, 3);
    g->addWidget(popisek(QStringLiteral("Okrsek:"), s), 1, 0);
    g->addWidget(R_EdOkrsek, 1, 1);
    g->addWidget(popisek(QStringLiteral("Kontrolní číslo 1:"), s), 1, 2, Qt::AlignRight);
    g->addWidget(R_EdT3KC_1, 1, 3);
    g->addWidget(popisek(QStringLiteral("Typ zastupitelstva:"), s), 2, 0);
    g->addWidget(R_EdTypZastup, 2, 1);
    g->addWidget(R_LabNazevZast, 2, 2, 1, 3);
    g->addWidget(R_LabCObvodu, 3, 2, 1, 3);
    g->setColumnStretch(4, 1);
    v->addLayout(g);
    v->addSpacing(12);

    auto *f = new QGridLayout;
    f->setVerticalSpacing(8);
    int r = 0;
    // Each line is a label beside a numeric field. The label is the field's buddy, so its mnemonic
    // focuses the field, and without its line break it becomes the field's accessible name.
    auto pole = [&](TSEdit *&e, const char *nazev, int delka, const QString &text, bool zobrazitJen) {
        e = cisloEdit(QString::fromLatin1(nazev), delka, s);
        auto *lab = popisek(text, s);
        lab->setBuddy(e);
        e->setAccessibleName(QString(text).remove(QLatin1Char('\n')).trimmed());
        // Fields marked as shown only are disabled and display what the model computed.
        if (zobrazitJen)
            e->setEnabled(false);
        f->addWidget(lab, r, 0);
        f->addWidget(e, r, 1, Qt::AlignLeft);
        ++r;
    };
    pole(R_EdZapsOsoby, "R_EdZapsOsoby", PoleVstupu::Delka(Souhrn::ZapsOsoby),
         QStringLiteral("Počet osob zapsaných do výpisu ze seznamu voličů\na jeho dodatku celkem:"), false);
    pole(R_EdVydObalky, "R_EdVydObalky", PoleVstupu::Delka(Souhrn::VydObalky),
         QStringLiteral("Počet voličů, kterým byly vydány úřední obálky: "), false);
    pole(R_EdOdevzdObalky, "R_EdOdevzdObalky", PoleVstupu::Delka(Souhrn::OdevzdObalky),
         QStringLiteral("Počet odevzdaných úředních obálek: "), false);
    pole(R_EdPlatneHlasy, "R_EdPlatneHlasy", PoleVstupu::Delka(Souhrn::PlatneHlasy),
         QStringLiteral("Počet platných hlasů ve volebním okrsku \n(celkem pro všechny volební strany): "), false);
    // The party counts and the second check number are filled from the record and never typed.
    pole(R_EdPocet_VS, "R_EdPocet_VS", 2, QStringLiteral("Počet volebních stran ve volebním okrsku (dle HL): "), true);
    pole(R_EdPoc_VS_HL, "R_EdPoc_VS_HL", 2,
         QStringLiteral("Počet volebních stran, které ve volebním okrsku \nzískaly alespoň jeden platný hlas: "), true);
    pole(R_EdT3KC_2, "R_EdT3KC_2", 6, QStringLiteral("Kontrolní číslo 2: "), true);
    f->setColumnStretch(2, 1);
    v->addLayout(f);

    const std::pair<TSEdit *, Souhrn> souhrn[] = {{R_EdZapsOsoby, Souhrn::ZapsOsoby},
                                                  {R_EdVydObalky, Souhrn::VydObalky},
                                                  {R_EdOdevzdObalky, Souhrn::OdevzdObalky},
                                                  {R_EdPlatneHlasy, Souhrn::PlatneHlasy}};
    // Copies are taken from the structured binding so the lambda can capture them.
    for (const auto &[e, pole] : souhrn) {
        TSEdit *edit = e;
        const Souhrn druh = pole;
        connect(edit, &TSEdit::opusteno, this, [this, edit, druh] {
            if (m_plneni)
                return;
            // Only the valid-votes total passes Enter on. Every other total passes false, whatever
            // key left it.
            const bool enter = druh == Souhrn::PlatneHlasy && R_T3PlatneHlasyjeEnter;
            // The model gets the text, the Enter flag and whether the field was edited. The field
            // then shows the text the model returns, and the check numbers are redrawn from the
            // record.
            const VysledekPole r = m_model.OpustSouhrn(druh, edit->text(), enter, edit->isModified());
            edit->setText(r.text);
            zobrazKC();
            // After Enter on the valid-votes total, every party slot in use is redrawn. That is
            // the party count or PocetSlotuHL, whichever is smaller.
            if (enter)
                for (int p = 1; p <= qMin<int>(m_model.Data.T3.PocetVS, PocetSlotuHL); ++p)
                    obnovPoleStrany(p);
            if (r.hlaska)
                Hlaska(*r.hlaska);
        });
    }
    // Entering the field resets the flag, so leaving by mouse or by Tab passes false. Each key
    // then records whether it was a bare Enter.
    connect(R_EdPlatneHlasy, &TSEdit::vstoupeno, this, [this] { R_T3PlatneHlasyjeEnter = false; });
    connect(R_EdPlatneHlasy, &TSEdit::klavesaStisknuta, this,
            [this](QKeyEvent *k, bool *) { R_T3PlatneHlasyjeEnter = jeEnter(k); });

    // Both boxes are hidden and placed in no layout. naplnFormular still sets them from the
    // record, and the second box stays under the key filter.
    R_T3OpravaCB = new QCheckBox(QStringLiteral("Parafovány opravy v datech na přebíracím místě (tiskopis T/3)"), s);
    R_T3OpravaCB->setObjectName(QStringLiteral("R_T3OpravaCB"));
    R_T3OpravaCB->hide();
    R_T3ZapisTNCB = new QCheckBox(QStringLiteral("Pořízení zápisu, který nešel načíst z technického nosiče"), s);
    R_T3ZapisTNCB->setObjectName(QStringLiteral("R_T3ZapisTNCB"));
    R_T3ZapisTNCB->hide();
    R_T3ZapisTNCB->installEventFilter(this);

    v->addStretch(1);
    auto *t = new QHBoxLayout;
    R_Dalsi2_Btn = new QPushButton(QStringLiteral("Pokračovat"), s);
    pojmenuj(R_Dalsi2_Btn, QStringLiteral("R_Dalsi2_Btn"), QStringLiteral("Pokračovat na hlasy kandidátů"));
    ulozitBtn = new QPushButton(QStringLiteral("Uložit"), s);
    ulozitBtn->setObjectName(QStringLiteral("ulozitBtn"));
    ulozitBtn->hide();
    zrusitBtn = new QPushButton(QStringLiteral("Zrušit"), s);
    pojmenuj(zrusitBtn, QStringLiteral("zrusitBtn"), QStringLiteral("Zrušit pořizování"));
    connect(R_Dalsi2_Btn, &QPushButton::clicked, this, [this] {
        // Continuing always starts at the first party. The blocker keeps zmenaVolby from saving
        // for this change, because the page change below saves.
        if (R_CBHL_1->count() > 0) {
            const QSignalBlocker b(R_CBHL_1);
            R_CBHL_1->setCurrentIndex(0);
        }
        stranka(stranka::HL);
    });
    // Cancelling goes through reject, which asks before closing.
    connect(zrusitBtn, &QPushButton::clicked, this, &TR_Vstupni_Form::reject);
    t->addStretch(1);
    t->addWidget(R_Dalsi2_Btn);
    t->addWidget(ulozitBtn);
    t->addSpacing(20);
    t->addWidget(zrusitBtn);
    v->addLayout(t);
    return s;
}

QWidget *TR_Vstupni_Form::vytvorStranku2()
{
    // Every field of the panel is disabled. naplnFormular and obnovPoleStrany fill in their
    // values.
    R_PanVstupT3_2 = new QWidget;
    pojmenuj(R_PanVstupT3_2, QStringLiteral("R_PanVstupT3_2"), QStringLiteral("Kontrolní čísla stran"));
    // Shown only; the panel itself takes the focus so that the page keys work here.
    R_PanVstupT3_2->setFocusPolicy(Qt::StrongFocus);
    auto *nadpis = new QLabel(QStringLiteral("Kontrolní číslo (počet hlasů pro stranu + pořadí strany na HL) a číslo "
                                             "posledního kandidáta:"),
                              R_PanVstupT3_2);
    nadpis->setObjectName(QStringLiteral("R_LabNadpisKC"));
    nadpis->move(qRound(15 * m_s), qRound(15 * m_s));
    nadpis->adjustSize();
    auto px = [this](int v) { return qRound(v * m_s); };
    for (int i = 1; i <= PocetSlotuHL; ++i) {
        // Fifteen slots per column, columns 220 pixels apart. For example, slot 17 is row 1 of
        // column 1: its top is 50 + 28 = 78 and it is shifted right by 220.
        const int radek = (i - 1) % 15;
        const int sloupec = (i - 1) / 15;
        const int top = 50 + 28 * radek;
        const int posun = 220 * sloupec;
        auto *lab =
            new QLabel(QString::number(i).rightJustified(2, QLatin1Char(' ')) + QLatin1Char('.'), R_PanVstupT3_2);
        lab->setObjectName(QStringLiteral("R_LabStrana_%1").arg(i));
        lab->setFont(courier(true));
        lab->move(px(50 + posun), px(top + 2));
        lab->adjustSize();
        auto *kc = new TSEdit(R_PanVstupT3_2);
        auto *posl = new TSEdit(R_PanVstupT3_2);
        // The check-number field stands at x 75 and is 50 wide; the last-candidate field stands at
        // x 130 and is 30 wide. Both are shifted by the column.
        const std::pair<TSEdit *, int> dvojice[] = {{kc, 75}, {posl, 130}};
        for (const auto &[e, left] : dvojice) {
            e->setGeometry(px(left + posun), px(top), px(e == kc ? 50 : 30), px(20));
            e->setText(QStringLiteral("0"));
            e->setEnabled(false);
            e->setZarovnaniMimoFokus(Qt::AlignRight);
            e->setValueType(TSEdit::vtNumber);
            e->setFont(courier());
            // The slot number, stored in the same Tag property the candidate fields use.
            e->setProperty("Tag", i);
            pozadi(e, false);
        }
        kc->setMaxDelkaPsani(5);
        posl->setMaxDelkaPsani(2);
        pojmenuj(kc, QStringLiteral("R_EdKC_%1").arg(i), QStringLiteral("Strana %1, kontrolní číslo").arg(i));
        pojmenuj(posl, QStringLiteral("R_EdPosl_%1").arg(i), QStringLiteral("Strana %1, poslední kandidát").arg(i));
        // The arrays are indexed from 1, so slot i is at [i] and element 0 is not used.
        m_edKC[size_t(i)] = kc;
        m_edPosl[size_t(i)] = posl;
    }
    return R_PanVstupT3_2;
}

QWidget *TR_Vstupni_Form::vytvorStranku3()
{
    R_PanVstupHL_1 = new QWidget;
    R_PanVstupHL_1->setObjectName(QStringLiteral("R_PanVstupHL_1"));
    auto px = [this](int v) { return qRound(v * m_s); };
    auto hlavicka = [&](const QString &text, int x, int y, QWidget *pole, int sirka) {
        auto *lab = new QLabel(text, R_PanVstupHL_1);
        lab->adjustSize();
        lab->move(px(x), px(y) + (px(22) - lab->height()) / 2);
        pole->setGeometry(px(x) + lab->width() + px(4), px(y), px(sirka), px(22));
        pole->setAccessibleName(QString(text).remove(QLatin1Char(':')).trimmed());
        return lab;
    };
    R_EdPorStHL = identEdit(QStringLiteral("R_EdPorStHL"), 3, R_PanVstupHL_1);
    R_EdPorStHL->setMinimumWidth(0);
    R_CBHL_1 = new QComboBox(R_PanVstupHL_1);
    R_CBHL_1->setObjectName(QStringLiteral("R_CBHL_1"));
    R_CBHL_1->setMaxVisibleItems(20);
    R_CBHL_1->installEventFilter(this);
    auto *labStr = hlavicka(QStringLiteral("Strana č.:"), 15, 8, R_EdPorStHL, 40);
    // The selector is placed right of the party-number field, so that field's geometry must be set
    // first.
    R_CBHL_1->setGeometry(R_EdPorStHL->geometry().right() + px(10), px(8), px(400), px(22));
    R_CBHL_1->setAccessibleName(QStringLiteral("Volební strana"));
    Q_UNUSED(labStr);
    R_EdPocHl = identEdit(QStringLiteral("R_EdPocHl"), 6, R_PanVstupHL_1);
    R_EdHLKC2 = identEdit(QStringLiteral("R_EdHLKC2"), 5, R_PanVstupHL_1);
    R_EdHLPoslKand = identEdit(QStringLiteral("R_EdHLPoslKand"), 2, R_PanVstupHL_1);
    for (TSEdit *e : {R_EdPocHl, R_EdHLKC2, R_EdHLPoslKand})
        e->setMinimumWidth(0);
    hlavicka(QStringLiteral("Počet hlasů strany:"), 15, 38, R_EdPocHl, 70);
    hlavicka(QStringLiteral("Kontrolní číslo:"), 260, 38, R_EdHLKC2, 60);
    hlavicka(QStringLiteral("Poslední kandidát:"), 470, 38, R_EdHLPoslKand, 40);
    // Choosing a party by the user goes through zmenaVolby; programmatic changes are blocked where
    // the form sets the index itself.
    connect(R_CBHL_1, &QComboBox::currentIndexChanged, this, &TR_Vstupni_Form::zmenaVolby);

    R_PanVstupHL_2 = new QWidget;
    R_PanVstupHL_2->setObjectName(QStringLiteral("R_PanVstupHL_2"));

    for (int c = 1; c <= PocetKandidatuHL; ++c) {
        // Candidates 1 to 34 go on the HL page in two columns of 17, and the rest on the
        // continuation panel in columns of 18. For example, candidate 40 is row 5, column 0 of the
        // second panel, top 45 + 130 = 175.
        QWidget *panel = c <= 34 ? R_PanVstupHL_1 : R_PanVstupHL_2;
        int top, posun;
        if (c <= 34) {
            top = 70 + 26 * ((c - 1) % 17);
            posun = 350 * ((c - 1) / 17);
        } else {
            top = 45 + 26 * ((c - 35) % 18);
            posun = 350 * ((c - 35) / 18);
        }
        auto *cislo = new QLabel(QString::number(c).rightJustified(2, QLatin1Char(' ')) + QLatin1Char('.'), panel);
        cislo->setObjectName(QStringLiteral("R_LabKand_%1").arg(c));
        cislo->setFont(courier(true));
        cislo->move(px(15 + posun), px(top + 3));
        cislo->adjustSize();
        auto *jmeno = new QLabel(PrazdnyKandidat(), panel);
        jmeno->setObjectName(QStringLiteral("R_LabJmeno_%1").arg(c));
        jmeno->setFont(courier());
        jmeno->setGeometry(px(45 + posun), px(top + 3), px(240), px(16));
        auto *e = new TSEdit(panel);
        // Named by PoleVstupu::Kandidat and mapped under the same name, so the model's navigation
        // and restore targets reach each candidate field.
        e->setObjectName(PoleVstupu::Kandidat(c));
        m_ovladace.insert(PoleVstupu::Kandidat(c), e);
        e->setGeometry(px(290 + posun), px(top), px(50), px(20));
        e->setText(QStringLiteral("0"));
        e->setEnabled(false);
        e->setZarovnaniMimoFokus(Qt::AlignRight);
        e->setValueType(TSEdit::vtNumber);
        e->setMaxDelkaPsani(PoleVstupu::DelkaKandidata);
        e->setFont(courier());
        // The candidate number. zpracujHlasku reads it to find the row whose colour must be reset.
        e->setProperty("Tag", c);
        e->setDefaultValue(QStringLiteral("0"));
        e->setAccessibleName(QStringLiteral("Kandidát %1").arg(c));
        pozadi(e, false);
        m_labKandC[size_t(c)] = cislo;
        m_labKandJ[size_t(c)] = jmeno;
        m_edKand[size_t(c)] = e;

        // Entering clears the Enter flag and colours the row's labels blue; leaving sets them back
        // to black.
        connect(e, &TSEdit::vstoupeno, this, [this, c] {
            R_HLjeEnter = false;
            kandidatBarva(c, Qt::blue);
        });
        // Each key records whether it was a bare Enter, so the flag holds the last key typed
        // before the field was left.
        connect(e, &TSEdit::klavesaStisknuta, this, [this](QKeyEvent *k, bool *) { R_HLjeEnter = jeEnter(k); });
        connect(e, &TSEdit::opusteno, this, [this, c, e] {
            if (m_plneni)
                return;
            // The page is worked out from the candidate number, 34 being the last candidate on the
            // HL page.
            const int naStrance = c <= 34 ? stranka::HL : stranka::HLPokracovani;
            // The model gets the text, the Enter flag, the page and the edited state. It returns
            // the text to show, a possible message and a possible move.
            const VysledekPole r = m_model.OpustKandidata(c, e->text(), R_HLjeEnter, naStrance, e->isModified());
            e->setText(r.text);
            kandidatBarva(c, Qt::black);
            // The selected party's header and totals change with any candidate, so they are
            // redrawn after each one.
            obnovPoleStrany(m_model.VybranaStrana());
            // The move runs once the focus change that left this field is complete.
            if (r.navigace != Navigace::Zadna) {
                const Navigace n = r.navigace;
                QMetaObject::invokeMethod(
                    this, [this, n] { proved(n); }, Qt::QueuedConnection);
            }
            if (r.hlaska)
                Hlaska(*r.hlaska);
        });
    }
    // Only the first panel is returned here. The second becomes the continuation tab through
    // vytvorStranku4.
    return R_PanVstupHL_1;
}

QWidget *TR_Vstupni_Form::vytvorStranku4()
{
    auto px = [this](int v) { return qRound(v * m_s); };
    R_LabVybrStrana = new QLabel(R_PanVstupHL_2);
    R_LabVybrStrana->setObjectName(QStringLiteral("R_LabVybrStrana"));
    R_LabVybrStrana->setGeometry(px(15), px(10), px(360), px(20));
    QFont f = R_LabVybrStrana->font();
    f.setBold(true);
    R_LabVybrStrana->setFont(f);
    // Same header layout as on the HL page, at a fixed top of 10 and a height of 20.
    auto hlavicka = [&](const QString &text, int x, TSEdit *pole, int sirka) {
        auto *lab = new QLabel(text, R_PanVstupHL_2);
        lab->adjustSize();
        lab->move(px(x), px(10) + (px(20) - lab->height()) / 2);
        pole->setMinimumWidth(0);
        pole->setGeometry(px(x) + lab->width() + px(4), px(10), px(sirka), px(20));
        pole->setAccessibleName(QString(text).remove(QLatin1Char(':')).trimmed());
    };
    // Shown only, with the same values as the HL page's header fields, kept in step by
    // obnovPoleStrany.
    R_EdPocHl2 = identEdit(QStringLiteral("R_EdPocHl2"), 6, R_PanVstupHL_2);
    R_EdHLPoslKand2 = identEdit(QStringLiteral("R_EdHLPoslKand2"), 2, R_PanVstupHL_2);
    hlavicka(QStringLiteral("Hlasů:"), 390, R_EdPocHl2, 70);
    hlavicka(QStringLiteral("Posl. kandidát:"), 540, R_EdHLPoslKand2, 40);
    return R_PanVstupHL_2;
}

QWidget *TR_Vstupni_Form::vytvorStranku5()
{
    auto *s = new QWidget;
    s->setObjectName(QStringLiteral("R_Stranka5"));
    auto *v = new QVBoxLayout(s);
    v->setContentsMargins(14, 10, 14, 10);
    v->setSpacing(6);
    // Numeric fields in section III are narrow and fixed-pitch; text fields keep their layout
    // width.
    auto pole = [this, s](const char *nazev) {
        const PoleOddilu *p = poleOddilu(nazev);
        auto *e = new TSEdit(s);
        pojmenuj(e, QString::fromLatin1(nazev), QString::fromUtf8(p->popis));
        e->setMaxDelkaPsani(p->kapacita);
        if (p->cislo) {
            e->setValueType(TSEdit::vtNumber);
            e->setFixedWidth(qRound(34 * m_s));
            e->setFont(courier());
        } else {
            e->setJenCp1250(true);
        }
        m_ovladace.insert(QString::fromLatin1(nazev), e);
        return e;
    };
    auto *h1 = new QHBoxLayout;
    h1->addWidget(popisek(QStringLiteral("Z celkového počtu"), s));
    h1->addWidget(pole("R_SEdClenuOVKC"));
    h1->addWidget(popisek(QStringLiteral("členů okrskové volební komise je v době vyhotovení zápisu  přítomno"), s));
    h1->addStretch(1);
    v->addLayout(h1);
    auto *h2 = new QHBoxLayout;
    h2->addWidget(pole("R_SEdClenuOVKP"));
    h2->addWidget(popisek(QStringLiteral("tj. nadpoloviční většina."), s));
    h2->addStretch(1);
    v->addLayout(h2);
    v->addSpacing(6);
    auto *h3 = new QHBoxLayout;
    h3->addWidget(popisek(QStringLiteral("1."), s));
    h3->addWidget(popisek(QStringLiteral("Jméno a příjmení zapisovatele: "), s));
    h3->addWidget(pole("R_SEdZapisovat"), 1);
    v->addLayout(h3);
    auto *ostatni = popisek(QStringLiteral("Jména a příjmení ostatních členů okrskové volební komise (přítomných při "
                                           "zpracování zápisu): "),
                            s);
    ostatni->setWordWrap(true);
    v->addWidget(ostatni);
    R_JmenaKomise_SG = new JmenaKomiseSG(s);
    pojmenuj(R_JmenaKomise_SG, QStringLiteral("R_JmenaKomise_SG"),
             QStringLiteral("Jména a příjmení ostatních přítomných členů komise"));
    v->addWidget(R_JmenaKomise_SG, 1);
    auto *pover = popisek(QStringLiteral("Člen okrskové volební komise (z výše uvedených) pověřený předáním zápisu "
                                         "Tabulon na územně příslušném pracovišti a k opravám případných chyb v "
                                         "zápisu na místě: (jméno a příjmení):"),
                          s);
    pover->setWordWrap(true);
    v->addWidget(pover);
    TSEdit *poverPred = pole("R_SEdPoverPred");
    v->addWidget(poverPred);
    v->addWidget(popisek(QStringLiteral("Kromě členů komise dále byli v době vyhotovení zápisu přítomni:"), s));
    v->addWidget(pole("R_SEdOstatni"));
    // Enter in the grid's last row goes on to the delegate field.
    R_JmenaKomise_SG->setKamDale(poverPred);
    // A name is committed when its cell editor closes.
    connect(R_JmenaKomise_SG, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *i) {
        // Only the name column counts, and nothing is stored while the form fills the grid.
        if (m_plneni || i->column() != 1)
            return;
        // The model is given the row plus one and compared by the row itself. Row 0 is stored as
        // UlozJmeno(1, …) against JmenaKomise[0], and only a changed name is stored.
        const int radek = i->row() + 1;
        const QString jmeno = i->text().left(JmenaKomiseSG::DelkaJmena);
        if (m_model.JmenaKomise.value(radek - 1) != jmeno)
            m_model.UlozJmeno(radek, jmeno);
    });

    UlozitOkrBtn = new QPushButton(QStringLiteral("Uložit"), s);
    pojmenuj(UlozitOkrBtn, QStringLiteral("UlozitOkrBtn"), QStringLiteral("Uložit zápis"));
    // The same button saves in the ordinary entry and compares in the second entry, where
    // nastavRezim captions it Porovnat.
    connect(UlozitOkrBtn, &QPushButton::clicked, this, [this] {
        if (m_model.JeKontrolniPorizeni())
            porovnej();
        else
            ukonciUlozeni();
    });
    auto *t = new QHBoxLayout;
    t->addStretch(1);
    t->addWidget(UlozitOkrBtn);
    v->addLayout(t);

    // Tab order of the page: totals, present, recorder, grid, delegate, others, save.
    setTabOrder(textovePole(QStringLiteral("R_SEdClenuOVKC")), textovePole(QStringLiteral("R_SEdClenuOVKP")));
    setTabOrder(textovePole(QStringLiteral("R_SEdClenuOVKP")), textovePole(QStringLiteral("R_SEdZapisovat")));
    setTabOrder(textovePole(QStringLiteral("R_SEdZapisovat")), R_JmenaKomise_SG);
    setTabOrder(R_JmenaKomise_SG, poverPred);
    setTabOrder(poverPred, textovePole(QStringLiteral("R_SEdOstatni")));
    setTabOrder(textovePole(QStringLiteral("R_SEdOstatni")), UlozitOkrBtn);

    // Every text field of sections I and III stores its text when it is left.
    for (const PoleOddilu &p : PoleOddilu1a3()) {
        TSEdit *e = textovePole(QString::fromLatin1(p.nazev));
        if (!e)
            continue;
        const PoleOddilu *popis = &p;
        connect(e, &TSEdit::opusteno, this, [this, e, popis] {
            if (m_plneni)
                return;
            m_model.UlozText(*popis, e->text());
            // When the present-members count changes, the grid is resized to RadkuKomise minus one
            // rows and keeps the names already typed. When MaKomisi is false for the text, the
            // grid gets no rows.
            if (QLatin1String(popis->nazev) == QLatin1String("R_SEdClenuOVKP")) {
                const int radku = ModelVstupu::RadkuKomise(e->text());
                if (ModelVstupu::MaKomisi(e->text()))
                    R_JmenaKomise_SG->nastavClenu(radku - 1, R_JmenaKomise_SG->jmena());
                else
                    R_JmenaKomise_SG->nastavClenu(0);
            }
        });
    }
    // Every toggle of the positive button is stored. Checking the negative one unchecks the
    // positive, so that toggle is stored as false.
    for (const VolbaOddilu &vo : VolbyOddilu1()) {
        QRadioButton *b = tlacitkoVolby(QString::fromLatin1(vo.kladne));
        const VolbaOddilu *volba = &vo;
        connect(b, &QRadioButton::toggled, this, [this, volba](bool kladne) {
            if (!m_plneni)
                m_model.UlozVolbu(*volba, kladne);
        });
    }
    return s;
}

bool TR_Vstupni_Form::eventFilter(QObject *o, QEvent *e)
{
    auto *w = qobject_cast<QWidget *>(o);
    // A bare Enter on any filtered push button clicks it and is consumed, so the key does not
    // reach the dialog as well.
    if (auto *b = qobject_cast<QPushButton *>(o);
        b && e->type() == QEvent::KeyPress && jeEnter(static_cast<QKeyEvent *>(e))) {
        b->click();
        return true;
    }
    // Radio buttons, the party selector and the hidden TN box: Enter moves on like Tab.
    const bool volba = qobject_cast<QRadioButton *>(o) || o == R_CBHL_1 || o == R_T3ZapisTNCB;
    if (volba && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (jeEnter(k)) {
            klavesnice::enterJakoTab(this);
            return true;
        }
        // Choices are made with the arrow keys; characters (and Delete in the selector) do nothing.
        if (o == R_CBHL_1 && k->key() == Qt::Key_Delete)
            return true;
        // Printable characters without Ctrl are swallowed. That includes Space, so a radio button
        // is changed only with the arrow keys.
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !(k->modifiers() & Qt::ControlModifier))
            return true;
    }
    if (e->type() == QEvent::FocusOut && w) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        // Losing the focus to another window or to a popup, such as the selector's own list, is
        // not leaving. Neither is a loss while the form fills.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_plneni) {
            if (o == R_CBHL_1) {
                opustVolbu();
            } else if (auto *rb = qobject_cast<QRadioButton *>(o)) {
                // Only choices marked ulozitPriOdchodu are stored again on leaving, with the state
                // of the positive button, whichever of the pair had the focus.
                for (const VolbaOddilu &vo : VolbyOddilu1())
                    if (vo.ulozitPriOdchodu && (rb == tlacitkoVolby(QString::fromLatin1(vo.kladne)) ||
                                                rb == tlacitkoVolby(QString::fromLatin1(vo.zaporne))))
                        m_model.UlozVolbu(vo, tlacitkoVolby(QString::fromLatin1(vo.kladne))->isChecked());
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// The form is reused for each opening, so every piece of state from the last one is reset here
// before the model loads.
Status TR_Vstupni_Form::Priprav(PostupOkrsku &postup, int typZastup, bool kontrolni)
{
    // Closing state from the previous opening is cleared.
    Zaviram = false;
    m_plneni = true;
    R_LabOdmitnuti->clear();
    R_TN_T3HL->setCurrentIndex(stranka::OddilI);
    AktStranka = 0;
    // F2 stays disabled until the form is filled, so it cannot save a half-loaded record.
    UlozitMI->setEnabled(false);
    m_dotazPriZavreni = true;
    // The form opens at the main window's position.
    if (QWidget *rodic = parentWidget())
        move(rodic->pos());

    m_model.nastav(postup, typZastup);
    m_model.NastavKontrolniPorizeni(kontrolni);
    nastavRezim(kontrolni);
    // When loading fails, the filling flag is reset and the error goes back to the caller; the
    // form is not shown.
    if (Status s = m_model.Nacti(); !s.ok()) {
        m_plneni = false;
        return s;
    }
    naplnFormular();
    AktStranka = 0;
    m_cilObnovy = CilObnovy();
    if (m_model.Obnoveno > 0) {
        // Back where the commission stopped typing: the page, party and field of the last
        // value the journal gave back. Nothing is saved on the way; the next change of page
        // stores the values.
        m_cilObnovy = m_model.cilObnovy();
        // A party index outside the selector is ignored, and the first party stays selected.
        if (m_cilObnovy.polozka >= 0 && m_cilObnovy.polozka < R_CBHL_1->count()) {
            const QSignalBlocker b(R_CBHL_1);
            R_CBHL_1->setCurrentIndex(m_cilObnovy.polozka);
            naplnStranu(m_cilObnovy.polozka);
        }
        R_TN_T3HL->setCurrentIndex(m_cilObnovy.stranka);
        AktStranka = m_cilObnovy.stranka;
    }
    // The second entry starts at its first field, the summary numbers.
    if (kontrolni) {
        // This overrides a restore target's page.
        R_TN_T3HL->setCurrentIndex(stranka::OddilII);
        AktStranka = stranka::OddilII;
    }
    UlozitMI->setEnabled(true);
    ukazVarovaniZapisu();
    m_plneni = false;
    return Status();
}

int TR_Vstupni_Form::Otevri(PostupOkrsku &postup, int typZastup)
{
    // When preparation fails, the error is shown over the main window and Rejected comes back
    // without the form opening.
    if (Status s = Priprav(postup, typZastup); !s.ok()) {
        hlaseni::chyba(parentWidget(), s.error(), kVstupDat);
        return QDialog::Rejected;
    }
    return exec();
}

int TR_Vstupni_Form::OtevriKontrolni(PostupOkrsku &postup, int typZastup)
{
    if (Status s = Priprav(postup, typZastup, true); !s.ok()) {
        hlaseni::chyba(parentWidget(), s.error(), kKontrolni);
        return QDialog::Rejected;
    }
    const int r = exec();
    // The form is the ordinary one again for the next opening.
    nastavRezim(false);
    return r;
}

void TR_Vstupni_Form::nastavRezim(bool kontrolni)
{
    // The title follows the mode on every opening.
    setWindowTitle((kontrolni ? kKontrolni : kVstupDat) + QStringLiteral(" - ") + m_titulekHlavnihoOkna);
    R_LabKontrolni->setVisible(kontrolni);
    upravVelikost();
    // Sections I and III are not typed again: shown, not editable.
    for (const PoleOddilu &p : PoleOddilu1a3())
        if (TSEdit *e = textovePole(QString::fromLatin1(p.nazev)))
            e->setEnabled(!kontrolni);
    for (const VolbaOddilu &v : VolbyOddilu1())
        for (const char *nazev : {v.kladne, v.zaporne})
            if (QRadioButton *b = tlacitkoVolby(QString::fromLatin1(nazev)))
                b->setEnabled(!kontrolni);
    R_JmenaKomise_SG->setEnabled(!kontrolni);
    // The button's caption and accessible name follow the mode, and so does its click handler.
    UlozitOkrBtn->setText(kontrolni ? QStringLiteral("Porovnat") : QStringLiteral("Uložit"));
    UlozitOkrBtn->setAccessibleName(kontrolni ? QStringLiteral("Porovnat obě pořízení hlasů")
                                              : QStringLiteral("Uložit zápis"));
}

void TR_Vstupni_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The second entry always starts at the first total and ignores any restore target.
    if (m_model.JeKontrolniPorizeni()) {
        R_EdZapsOsoby->setFocus(Qt::OtherFocusReason);
        return;
    }
    // With no restore target and no journal notice, the form starts at the first time field.
    if (m_cilObnovy.nazev.isEmpty() && m_model.ZpravaZurnalu.isEmpty()) {
        textovePole(QStringLiteral("R_SEdZahajeno1"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    zamerObnovu();
    // The notices come once the form is on the screen, and the field has the focus again
    // afterwards.
    const QString zprava = m_model.ZpravaZurnalu;
    const int obnoveno = m_model.Obnoveno;
    m_model.ZpravaZurnalu.clear();
    QMetaObject::invokeMethod(
        this,
        [this, zprava, obnoveno] {
            if (!zprava.isEmpty())
                hlaseni::varovani(this, zprava, kVstupDat);
            if (obnoveno > 0)
                hlaseni::informace(this,
                                   TvarPoctu(obnoveno, QStringLiteral("Obnoven %1 údaj zadaný po posledním uložení."),
                                             QStringLiteral("Obnoveny %1 údaje zadané po posledním uložení."),
                                             QStringLiteral("Obnoveno %1 údajů zadaných po posledním uložení.")),
                                   kVstupDat);
            // After the boxes, the restore target gets the focus again and is then forgotten, so
            // the next showing starts normally.
            activateWindow();
            zamerObnovu();
            m_cilObnovy = CilObnovy();
        },
        Qt::QueuedConnection);
}

void TR_Vstupni_Form::zamerObnovu()
{
    QWidget *cil = m_cilObnovy.nazev.isEmpty() ? nullptr : ovladac(m_cilObnovy.nazev);
    // Fallback order: the restore target, then the model's entry field for the current page, then
    // the first time field. Each candidate must be mapped and enabled; the restore target must
    // also be visible.
    if (!cil || !cil->isEnabled() || !cil->isVisible()) {
        if (QWidget *w = ovladac(m_model.CilVstupuStranky(R_TN_T3HL->currentIndex())); w && w->isEnabled())
            cil = w;
        else
            cil = textovePole(QStringLiteral("R_SEdZahajeno1"));
    }
    // Restore rows are counted from 1, so row 1 is cell (0, name column).
    if (cil == R_JmenaKomise_SG && m_cilObnovy.radek >= 1)
        R_JmenaKomise_SG->setCurrentCell(m_cilObnovy.radek - 1, 1);
    auto *edit = qobject_cast<TSEdit *>(cil);
    if (edit && m_cilObnovy.obnoveno && !edit->hasFocus()) {
        // A value given back is never offered for overwriting: the caret stands after it.
        edit->setAutoSelect(false);
        // Auto-select is off only while the focus moves here, so later entries into the field
        // select as usual.
        edit->setFocus(Qt::OtherFocusReason);
        edit->setAutoSelect(true);
        edit->deselect();
        edit->end(false);
        return;
    }
    cil->setFocus(Qt::OtherFocusReason);
}

void TR_Vstupni_Form::naplnFormular()
{
    // Read through a const reference; only PocetKandStrany below is written, and through m_model.
    const ModelVstupu &m = m_model;
    const TOkrsekRec &o = m.Registr.AktualniOkrsek;
    const TVetaT3 &t3 = m.Data.T3;
    R_LabNazevObce->setText(o.NazevObce.trimmed());
    R_LabNazevObce_Z->setText(o.NazevObce.trimmed());
    R_LabNazevZast->setText(o.NazevZast.trimmed());
    R_LabNazevZast_Z->setText(o.NazevZast.trimmed());
    const QString obvod = QStringLiteral("Volební obvod č. %1").arg(m.Registr.RegistrCObvodu());
    R_LabCObvodu->setText(obvod);
    R_LabCObvodu_Z->setText(obvod);

    {
        // Blocked so that refilling the list does not run zmenaVolby and save. The index is -1
        // when there is no party.
        const QSignalBlocker b(R_CBHL_1);
        R_CBHL_1->clear();
        R_CBHL_1->addItems(m.PolozkyVolby);
        R_CBHL_1->setCurrentIndex(m.PolozkyVolby.isEmpty() ? -1 : 0);
    }
    // Candidate rows start as unused rows.
    for (int c = 1; c <= PocetKandidatuHL; ++c) {
        m_labKandJ[size_t(c)]->setText(PrazdnyKandidat());
        m_edKand[size_t(c)]->setText(QStringLiteral("0"));
        m_edKand[size_t(c)]->setEnabled(false);
        pozadi(m_edKand[size_t(c)], false);
    }
    // Reset before naplnStranu, which fills it for the first party.
    m_model.PocetKandStrany = 0;
    if (!m.PolozkyVolby.isEmpty())
        naplnStranu(0);

    // Slots above the party count show 0 on the button colour; used slots are white.
    const int n = m.PocetStran();
    for (int i = 1; i <= PocetSlotuHL; ++i) {
        const bool je = i <= n;
        m_edKC[size_t(i)]->setText(je ? cislo(m.Data.HL[size_t(i)].KC) : QStringLiteral("0"));
        m_edPosl[size_t(i)]->setText(je ? cislo(m.Data.HL[size_t(i)].PoslKand) : QStringLiteral("0"));
        pozadi(m_edKC[size_t(i)], je);
        pozadi(m_edPosl[size_t(i)], je);
    }

    const THlaso &h = m.Vysledky.Hlaso;
    // Each text field shows the THlaso member its table entry points to.
    for (const PoleOddilu &p : PoleOddilu1a3())
        if (TSEdit *e = textovePole(QString::fromLatin1(p.nazev)))
            e->setText(h.*(p.pole));
    R_SEdDatumVoleb->setText(m.stanice().DatumVoleb.trimmed());
    for (const VolbaOddilu &v : VolbyOddilu1()) {
        // A choice is positive only when its record value is "B"; any other value, empty included,
        // checks the negative button.
        const bool kladne = h.*(v.pole) == QLatin1String("B");
        tlacitkoVolby(QString::fromLatin1(kladne ? v.kladne : v.zaporne))->setChecked(true);
    }
    // With no stored names the grid has no rows. Otherwise it has RadkuKomise of the present count
    // minus one rows.
    R_JmenaKomise_SG->nastavClenu(m.JmenaKomise.isEmpty() ? 0 : ModelVstupu::RadkuKomise(h.ClenuOVKP) - 1,
                                  m.JmenaKomise);

    R_EdObec->setText(cislo(t3.Obec));
    R_EdObec_Z->setText(cislo(t3.Obec));
    R_EdOkrsek->setText(cislo(t3.Okrsek));
    R_EdOkrsek_Z->setText(cislo(t3.Okrsek));
    R_EdTypZastup->setText(cislo(t3.TypZastup));
    R_EdZapsOsoby->setText(m.TextSouhrnu(Souhrn::ZapsOsoby));
    R_EdVydObalky->setText(m.TextSouhrnu(Souhrn::VydObalky));
    R_EdOdevzdObalky->setText(m.TextSouhrnu(Souhrn::OdevzdObalky));
    R_EdPlatneHlasy->setText(m.TextSouhrnu(Souhrn::PlatneHlasy));
    R_EdPocet_VS->setText(cislo(t3.PocetVS));
    R_EdPoc_VS_HL->setText(cislo(t3.PocVSHL));
    zobrazKC();
    // The two hidden boxes mirror flags of the record: Oprava 1 and ZapisTN 9.
    R_T3OpravaCB->setChecked(t3.Oprava == 1);
    R_T3ZapisTNCB->setChecked(m.Data.TS.ZapisTN == 9);
}

void TR_Vstupni_Form::zobrazKC()
{
    // Both pages show the first check number; the second appears only on section II.
    const TVetaT3 &t3 = m_model.Data.T3;
    R_EdT3KC_1->setText(cislo(t3.KC1));
    R_EdT3KC_1_Z->setText(cislo(t3.KC1));
    R_EdT3KC_2->setText(cislo(t3.KC2));
}

void TR_Vstupni_Form::obnovPoleStrany(int p)
{
    // Party numbers outside 1 to PocetSlotuHL, such as 0, change nothing.
    if (p < 1 || p > PocetSlotuHL)
        return;
    // The model recomputes the party's header values before they are shown.
    m_model.ObnovHlavicku(p);
    const TVetaHL &hl = m_model.Data.HL[size_t(p)];
    R_EdPorStHL->setText(cislo(p));
    R_EdPocHl->setText(cislo(hl.Hlasy));
    R_EdPocHl2->setText(cislo(hl.Hlasy));
    R_EdHLKC2->setText(cislo(hl.KC));
    m_edKC[size_t(p)]->setText(cislo(hl.KC));
    R_EdHLPoslKand->setText(cislo(hl.PoslKand));
    R_EdHLPoslKand2->setText(cislo(hl.PoslKand));
    m_edPosl[size_t(p)]->setText(cislo(hl.PoslKand));
    // The count of parties with votes and the valid-votes total change with any candidate, so they
    // are redrawn here too.
    R_EdPoc_VS_HL->setText(cislo(m_model.Data.T3.PocVSHL));
    R_EdPlatneHlasy->setText(m_model.TextSouhrnu(Souhrn::PlatneHlasy));
    zobrazKC();
}

void TR_Vstupni_Form::naplnStranu(int polozka)
{
    int predchozi = 0;
    // The model returns the chosen party's rows and, through predchozi, how many rows the party
    // shown before used. Rows beyond the new party's count up to that number are reset to unused:
    // 20 rows after 30 clears rows 21 to 30, while after 10 nothing is cleared.
    const QList<RadekKandidata> radky = m_model.NaplnStranu(polozka, &predchozi);
    R_LabVybrStrana->setText(R_CBHL_1->currentText());
    obnovPoleStrany(m_model.VybranaStrana());
    for (int i = 1; i <= radky.size(); ++i) {
        const RadekKandidata &r = radky.at(i - 1);
        m_labKandJ[size_t(i)]->setText(r.jmeno);
        TSEdit *e = m_edKand[size_t(i)];
        e->setText(r.hodnota);
        e->setEnabled(r.povolen);
        pozadi(e, r.povolen);
        e->setAccessibleName(QStringLiteral("Kandidát %1 %2").arg(i).arg(r.jmeno));
    }
    // Capped at PocetKandidatuHL so the arrays are never read past their end.
    for (int i = int(radky.size()) + 1; i <= qMin(predchozi, PocetKandidatuHL); ++i) {
        m_labKandJ[size_t(i)]->setText(PrazdnyKandidat());
        m_edKand[size_t(i)]->setText(QStringLiteral("0"));
        m_edKand[size_t(i)]->setEnabled(false);
        pozadi(m_edKand[size_t(i)], false);
        m_edKand[size_t(i)]->setAccessibleName(QStringLiteral("Kandidát %1").arg(i));
    }
}

void TR_Vstupni_Form::kandidatBarva(int c, const QColor &barva)
{
    if (c < 1 || c > PocetKandidatuHL)
        return;
    // The number label and the name label are coloured together, so the whole row shows which
    // field is being typed.
    for (QLabel *l : {m_labKandC[size_t(c)], m_labKandJ[size_t(c)]}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, barva);
        l->setPalette(p);
    }
}

void TR_Vstupni_Form::stranka(int s)
{
    // A different index goes through zmenaStranky, which saves and then enters the page. On the
    // same page only the entry runs, without saving.
    if (R_TN_T3HL->currentIndex() != s)
        R_TN_T3HL->setCurrentIndex(s); // the change saves and enters the page
    else
        vstupNaStranku();
}

void TR_Vstupni_Form::zmenaStranky(int)
{
    // Index changes made while filling, such as Priprav's own, neither save nor move the focus.
    if (m_plneni)
        return;
    // A party page shows the selected party before anything (a message about the save)
    // can be shown over it.
    const int s = R_TN_T3HL->currentIndex();
    if (!Zaviram && s == stranka::HL)
        vyberVolbu(R_CBHL_1->currentIndex());
    // m_bezUlozeni skips this save when the caller saves on its own. The result goes into
    // m_ulozeniSelhalo for F2.
    if (!Zaviram && !m_bezUlozeni)
        m_ulozeniSelhalo = !prubezneUlozeni(m_ulozitHned);
    vstupNaStranku();
}

void TR_Vstupni_Form::vstupNaStranku()
{
    // Closing and filling change the page without entering it.
    if (m_plneni || Zaviram)
        return;
    const int s = R_TN_T3HL->currentIndex();
    // The page change has just saved: entering the party page only shows the party.
    if (s == stranka::HL)
        vyberVolbu(R_CBHL_1->currentIndex());
    // The model names the field each page starts at; the map turns that name into the control.
    QWidget *cil = ovladac(m_model.CilVstupuStranky(s));
    if (s == stranka::OddilII && !R_EdZapsOsoby->isVisible())
        cil = R_EdObec;
    // A disabled or missing target leaves the focus where it is. On the continuation page the tab
    // bar takes it instead, so the page keys keep working.
    if (cil && cil->isEnabled())
        cil->setFocus(Qt::OtherFocusReason);
    else if (s == stranka::HLPokracovani)
        R_TN_T3HL->setFocus(Qt::OtherFocusReason);
    // AktStranka is updated even when no control took the focus.
    AktStranka = s;
}

bool TR_Vstupni_Form::vyberVolbu(int index)
{
    // With no current party, the first one is selected silently. False comes back only when the
    // selector is empty.
    if (index < 0 && R_CBHL_1->count() > 0) {
        const QSignalBlocker b(R_CBHL_1);
        R_CBHL_1->setCurrentIndex(0);
        index = 0;
    }
    if (index < 0)
        return false;
    naplnStranu(index);
    return true;
}

void TR_Vstupni_Form::zmenaVolby(int index)
{
    if (m_plneni)
        return;
    // A party change by the user saves, except while the form is closing.
    if (vyberVolbu(index) && !Zaviram)
        prubezneUlozeni();
}

void TR_Vstupni_Form::opustVolbu()
{
    // Leaving the selector counts only on the party page, so losing the focus by a page change
    // asks the model nothing.
    if (R_TN_T3HL->currentIndex() != stranka::HL)
        return;
    // The model decides whether the chosen party lets anything be typed.
    const Navigace n = m_model.OpustVolbu();
    if (n == Navigace::Zadna)
        return;
    // A party without a valid candidate has nothing to type: on to the next one.
    QMetaObject::invokeMethod(
        this, [this, n] { proved(n); }, Qt::QueuedConnection);
}

void TR_Vstupni_Form::proved(Navigace n)
{
    // Moves posted before the form closed are dropped.
    if (!isVisible())
        return;
    switch (n) {
    case Navigace::Zadna:
        break;
    case Navigace::Kandidat35:
        stranka(stranka::HLPokracovani);
        break;
    // DalsiStranaStrana3 first returns to the party page. Then, like DalsiStrana, it moves the
    // selector to the next party when there is one, and focuses the selector; on the last party
    // the selector only gets the focus.
    case Navigace::DalsiStranaStrana3:
        stranka(stranka::HL);
        [[fallthrough]];
    case Navigace::DalsiStrana:
        if (R_CBHL_1->currentIndex() + 1 < R_CBHL_1->count())
            R_CBHL_1->setCurrentIndex(R_CBHL_1->currentIndex() + 1);
        R_CBHL_1->setFocus(Qt::OtherFocusReason);
        break;
    // Section III is entered as a page change, so it saves.
    case Navigace::OddilIII:
        stranka(stranka::OddilIII);
        break;
    }
}

bool TR_Vstupni_Form::zobrazChybu(const Status &s)
{
    // True on success; on failure the error is shown over the form.
    if (s.ok())
        return true;
    hlaseni::chyba(this, s.error(), kVstupDat);
    return false;
}

bool TR_Vstupni_Form::prubezneUlozeni(bool hlasitHned)
{
    // Read before this save, so a message is postponed only for the first failure of a run of
    // failed saves.
    const bool uzSelhavalo = m_model.UlozeniSelhava();
    // The committee names are passed from the grid, so names not yet stored by itemChanged are
    // saved too.
    const Status s = m_model.UlozPrubezne(R_JmenaKomise_SG->jmena());
    ukazVarovaniZapisu();
    if (s.ok()) {
        m_odlozenaZprava.clear();
        return true;
    }
    // With hlasitHned the message is shown at once, and any postponed one is dropped.
    if (hlasitHned) {
        m_odlozenaZprava.clear();
        hlasNeulozeno(m_model.ZpravaNeulozeno(s));
    } else if (!uzSelhavalo) {
        // A page or party change comes in the middle of the typing: its message waits until
        // the typing stops, so that no key typed ahead answers it. The lasting line says it
        // meanwhile; while the saves keep failing, the first message stays the only one.
        m_odlozenaZprava = m_model.ZpravaNeulozeno(s);
        // The timer shows the message through ukazOdlozenouZpravu once the typing has stopped.
        m_cekaniNaKlid->start();
    }
    return false;
}

void TR_Vstupni_Form::ukazOdlozenouZpravu()
{
    // A message cleared by a later successful save, or a closed form, stops the waiting.
    if (m_odlozenaZprava.isEmpty() || !isVisible()) {
        m_cekaniNaKlid->stop();
        return;
    }
    // Once the keys have stopped and nothing else is being asked.
    const QWidget *modalni = QApplication::activeModalWidget();
    // The form waits until no key has come for twice the typing pause; with a 500 ms pause, for a
    // whole second.
    if (klavesnice::odPosledniKlavesy() < 2 * klavesnice::pauzaPsani() || klavesnice::pise(this) ||
        (modalni && modalni != this))
        return;
    m_cekaniNaKlid->stop();
    // The message is taken out before it is shown, so it can be shown only once.
    hlasNeulozeno(std::exchange(m_odlozenaZprava, QString()));
}

void TR_Vstupni_Form::hlasNeulozeno(const QString &zprava)
{
    // The typing goes on where it was once the message is answered.
    QPointer<QWidget> fokus = QApplication::focusWidget();
    // The message is modal over the form, and the focus is put back after it.
    hlaseni::chyba(this, zprava, kVstupDat);
    activateWindow();
    // The focus goes back only to a control that still exists and belongs to this form.
    if (fokus && fokus->window() == this)
        fokus->setFocus(Qt::OtherFocusReason);
}

void TR_Vstupni_Form::ukazVarovaniZapisu()
{
    // An empty text means the journal and the record are in order.
    const QString text = m_model.TextVarovaniZapisu();
    const bool bylo = R_LabVarovaniZapisu->isVisibleTo(this);
    R_LabVarovaniZapisu->setText(text);
    R_LabVarovaniZapisu->setToolTip(m_model.ChybaZurnalu());
    R_LabVarovaniZapisu->setAccessibleName(text);
    // The line is hidden when there is nothing to say, and the retry timer follows it.
    R_LabVarovaniZapisu->setVisible(!text.isEmpty());
    if (text.isEmpty())
        m_opakovaniZurnalu->stop();
    else if (!m_opakovaniZurnalu->isActive())
        m_opakovaniZurnalu->start();
    // The form is resized only when the line appears or goes, not when only its text changes.
    if (bylo != !text.isEmpty())
        upravVelikost();
}

void TR_Vstupni_Form::upravVelikost()
{
    // The pages keep their whole height under the banner and above the warning and the
    // line that says why a key was refused.
    const int sirka = qRound(718 * m_s);
    // The base size is 718 by 577 at 96 dpi, plus the refusal line. The banner's and the warning's
    // wrapped heights are added when they are shown.
    int vyska = qRound(577 * m_s) + R_LabOdmitnuti->maximumHeight();
    for (QLabel *l : {R_LabKontrolni, R_LabVarovaniZapisu})
        if (l->isVisibleTo(this))
            vyska += l->heightForWidth(sirka);
    // The size is fixed, so the pages' absolute positions always fit.
    setFixedSize(sirka, vyska);
}

void TR_Vstupni_Form::ukonciUlozeni()
{
    // The field left on the way to the button failed its check: its message comes first.
    // "Opravit" ends the save in that field; going on presses the button again.
    if (m_cekajiciHlasky > 0)
        return;
    // The record's derived values are recomputed before the last save.
    m_model.Prepocitej();
    // The save below is the page change's save too.
    m_bezUlozeni = true;
    stranka(stranka::OddilI);
    m_bezUlozeni = false;
    // A failed save is reported at once, and the form stays open where it was.
    if (!prubezneUlozeni(true))
        return;
    // The final save is the one set by setKoncoveUlozeni. Without it, or when it fails, the form
    // stays open.
    if (!m_koncoveUlozeni || !m_koncoveUlozeni(m_model))
        return;
    // Cleared only after both saves, so closing from here on asks nothing.
    m_dotazPriZavreni = false;
    // Everything is stored: nothing the closing form does is typing any more.
    zobrazChybu(m_model.ZahodZurnal());
    // The journal is discarded before accepting; a failure to discard it is shown but does not
    // stop the closing.
    accept();
}

void TR_Vstupni_Form::porovnej()
{
    // A non-empty question answered No stops the comparison before anything is compared.
    if (const QString dotaz = m_model.DotazPredPorovnanim();
        !dotaz.isEmpty() && !hlaseni::otazkaNe(this, dotaz, kKontrolni))
        return;
    // True means there are differences to decide in the list. False goes straight to finishing.
    if (m_model.Porovnej()) {
        // The list works on the model's comparison object itself, so decisions made in it stay in
        // the model.
        TR_Rozdily_Form rozdily(m_model.Porovnani, this);
        // Back in the form the second entry stands as typed, the decisions are kept, and F2
        // compares again; the form takes the keyboard back wherever the window system left it.
        if (rozdily.exec() != QDialog::Accepted || !m_model.Porovnani.Shoda()) {
            // Closing the list without settling every difference leaves the form open, with the
            // second entry as typed.
            activateWindow();
            return;
        }
    }
    // The comparison is finished with the current time. Its result text is shown as the closing
    // notice.
    const Result<QString> ulozeno = m_model.DokonciPorovnani(QDateTime::currentDateTime());
    if (!zobrazChybu(ulozeno.status()))
        return;
    hlaseni::informace(this, ulozeno.value(), kKontrolni);
    m_dotazPriZavreni = false;
    // Zaviram stops the page change below from saving or entering the page.
    Zaviram = true;
    R_TN_T3HL->setCurrentIndex(stranka::OddilI);
    accept();
}

void TR_Vstupni_Form::reject()
{
    const QString dotaz = m_model.JeKontrolniPorizeni()
                              ? QStringLiteral("Opravdu ukončit kontrolní pořízení?\rHlasy zadané podruhé se neuloží "
                                               "a uložený zápis zůstane, jak je.")
                              : QStringLiteral("Opravdu ukončit pořizování bez uložení změn na aktuální záložce?");
    // Without m_dotazPriZavreni, which a finished save clears, the form closes without asking.
    if (m_dotazPriZavreni && !hlaseni::otazkaNe(this, dotaz, m_model.JeKontrolniPorizeni() ? kKontrolni : kVstupDat))
        return;
    Zaviram = true;
    R_TN_T3HL->setCurrentIndex(stranka::OddilI);
    QDialog::reject();
    // The user chose to leave without saving: what was typed since the last save goes
    // with the journal, and the record is no longer being typed.
    zobrazChybu(m_model.ZahodZurnal());
}

void TR_Vstupni_Form::Hlaska(const HlaskaPole &h)
{
    // Pressing "Zrušit" is no moment for a message about the field just left.
    if (QApplication::focusWidget() == zrusitBtn)
        return;
    // Counts messages posted and not yet shown; ukonciUlozeni does nothing while the count is
    // above zero.
    ++m_cekajiciHlasky;
    // A candidate's check belongs to the party shown now; the selector may move on before
    // the message is shown.
    const int polozka = R_CBHL_1->currentIndex();
    // The message is posted, so it comes after the focus change that left the field.
    QMetaObject::invokeMethod(
        this,
        [this, h, polozka] {
            --m_cekajiciHlasky;
            zpracujHlasku(h, polozka);
        },
        Qt::QueuedConnection);
}

void TR_Vstupni_Form::ukazStranuPrvku(QWidget *w)
{
    // Finds the page whose widget contains the control. A control under no page leaves cilova at
    // -1, and nothing changes.
    int cilova = -1;
    for (int i = 0; i < R_TN_T3HL->count(); ++i)
        if (R_TN_T3HL->widget(i)->isAncestorOf(w))
            cilova = i;
    // A control already on the current page needs no page change.
    if (cilova < 0 || cilova == R_TN_T3HL->currentIndex())
        return;
    // Bringing the page of a field to correct to the front is not a page change: nothing
    // is saved, the page-entry focus rule does not run, and no control on the way runs
    // its exit checks (the focus leaves the old page before it is hidden, so that Qt does
    // not pass it through a control of the new page).
    const bool plneni = m_plneni;
    // The caller's value of m_plneni is restored afterwards, so a call during filling keeps
    // filling.
    m_plneni = true;
    if (QWidget *f = QApplication::focusWidget(); f && R_TN_T3HL->currentWidget()->isAncestorOf(f))
        f->clearFocus();
    R_TN_T3HL->setCurrentIndex(cilova);
    m_plneni = plneni;
}

void TR_Vstupni_Form::zpracujHlasku(const HlaskaPole &h, int polozka)
{
    // Keys typed ahead are dropped before the message, so none of them can answer it.
    klavesnice::zahodPsaniPredem();
    if (!isVisible())
        return;
    // The control that has the focus now decides how the answer is carried out below.
    QWidget *aktivni = QApplication::focusWidget();
    auto *edit = qobject_cast<TSEdit *>(aktivni);
    auto *tlacitko = qobject_cast<QPushButton *>(aktivni);
    // The box is filled from the check's number, parameter and kind before it is shown.
    m_hlaskaF->NastavHlasku(h.cislo, h.param, h.info, h.propust);
    // True means correct the field; false means go on.
    const bool opravit = m_hlaskaF->UkazHlasku();
    // Nor do the keys typed while it was up go on into the fields.
    klavesnice::zahodPsaniPredem();
    // The form takes the keyboard back from the message wherever the window system left it.
    activateWindow();
    // The control to correct, looked up by the name the check gave; it may be null.
    QWidget *cil = ovladac(h.navrat);
    // A candidate's field is corrected in the party it was typed for: where the selector
    // has moved on since (Enter in the party's last candidate), it goes back to that party.
    auto stranaKandidata = [this, cil, polozka, &h] {
        // Nothing is switched when the target is not a candidate, when no party was recorded, or
        // when the party has not changed.
        if (!cil || ModelVstupu::CisloKandidata(h.navrat) == 0 || polozka < 0 || polozka == R_CBHL_1->currentIndex())
            return;
        {
            const QSignalBlocker b(R_CBHL_1);
            R_CBHL_1->setCurrentIndex(polozka);
        }
        naplnStranu(polozka);
    };
    // When correcting from a field, that field's row colour is reset, and its exit checks are
    // detached while the focus moves back, so leaving it posts no second message. When correcting
    // from elsewhere, only the move is made. When going on with a button focused, the button is
    // clicked again, except R_Dalsi2_Btn.
    if (opravit && edit) {
        // Back into the failed field without running the checks of the field just entered.
        if (const int tag = edit->property("Tag").toInt();
            tag > 0 && tag <= PocetKandidatuHL && m_edKand[size_t(tag)] == edit)
            kandidatBarva(tag, Qt::black);
        edit->setExitAttached(false);
        if (cil) {
            stranaKandidata();
            ukazStranuPrvku(cil);
            if (cil->isEnabled())
                cil->setFocus(Qt::OtherFocusReason);
        }
        edit->setExitAttached(true);
    } else if (opravit) {
        // With nothing to go back to, the answer changes nothing.
        if (!cil)
            return;
        stranaKandidata();
        ukazStranuPrvku(cil);
        if (cil->isEnabled())
            cil->setFocus(Qt::OtherFocusReason);
    } else if (tlacitko && tlacitko != R_Dalsi2_Btn) {
        // The action the failed field interrupted goes on.
        tlacitko->click();
    }
}
