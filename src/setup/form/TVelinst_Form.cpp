/*
 * A Qt dialog that shows the installation workflow PostupInstalace: five panels share one grid
 * cell, and only the panel the workflow names is shown. Field exits and button clicks go to
 * workflow steps. Each step's VysledekKroku is shown by zobraz(), which displays its messages and
 * then redraws the whole form from the workflow's state in obnov(). Start, Pokracovat and Instaluj
 * run on a worker thread through spustNaPozadi, while a local event loop keeps the window
 * painting. The Uzivatel adapter lets the workflow ask questions and print, and it calls back into
 * the window's thread with blocking queued calls. m_postup stays null until Inicializace(), and
 * each handler checks for that. The flags m_pracuje, m_obnovuje and m_ukonceno keep handlers from
 * running while a step works, during a redraw or after the form has ended.
 */
#include "setup/form/TVelinst_Form.h"

#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/TSEdit.h"
#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskProtokoluInstalace.h"
#include "print/VystupTisku.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// From the literal itself: another file's static text may not be made yet when this one is.
const QString kTitulek = QString::fromUtf8(Instalace::TitulekFormulare);

// The protocol's printer: the chosen or default printer, or a PDF file where none is
// installed.
class VystupProtokolu : public VystupTisku
{
public:
    // souborPdf is called only when no printer is found, so its save dialog appears only in that
    // case.
    VystupProtokolu(bool jeTiskarna, QString tiskarna, std::function<QString()> souborPdf)
        : m_jeTiskarna(jeTiskarna), m_tiskarna(std::move(tiskarna)), m_souborPdf(std::move(souborPdf))
    {
    }

    Status tiskni(const DokumentTisku &d) override
    {
        // Printing is off: a null info, which leads to PDF. An empty name: the system's default
        // printer. Otherwise: the named printer, which may also come back null and fall through to
        // PDF.
        const QPrinterInfo info = !m_jeTiskarna          ? QPrinterInfo()
                                  : m_tiskarna.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                         : QPrinterInfo::printerInfo(m_tiskarna);
        QPrinter p(QPrinter::HighResolution);
        if (!info.isNull()) {
            p.setPrinterName(info.printerName());
        } else {
            const QString soubor = m_souborPdf ? m_souborPdf() : QString();
            // An empty file name, for example from a cancelled save dialog, ends printing with an
            // error.
            if (soubor.isEmpty())
                return Status::failure(QStringLiteral("není nainstalována žádná tiskárna."));
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(soubor);
        }
        p.setDocName(d.nazevUlohy);
        return TiskniNaZarizeni(d, p, 1, d.pocetStran(), 1);
    }
    // The protocol has no preview; the call succeeds without doing anything.
    Status nahled(DokumentTisku &) override { return Status(); }

private:
    bool m_jeTiskarna;
    QString m_tiskarna;
    std::function<QString()> m_souborPdf;
};

// Both texts equally wide: the font is there and of fixed pitch.
bool jePevnePismo(const QString &jmeno)
{
    QFont f(jmeno);
    f.setPixelSize(13);
    const QFontMetrics m(f);
    // At 13 pixels, ten 'i' and ten 'm' have the same advance only in a fixed-pitch font.
    return m.horizontalAdvance(QStringLiteral("iiiiiiiiii")) == m.horizontalAdvance(QStringLiteral("mmmmmmmmmm"));
}

// Passwords are typed in upper case, as the setup has always kept them.
void velkaPismena(QLineEdit *e)
{
    // Qt emits textEdited only for the user's edits and not for setText, so the setText inside the
    // handler does not call it again. The cursor is restored because setText moves it to the end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pozice = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pozice);
    });
}

// A message of the workflow in the box of its kind.
void ukaz(QWidget *rodic, const Hlaska &h)
{
    if (h.druh == DruhHlasky::Informace)
        hlaseni::informace(rodic, h.text, h.titulek);
    else if (h.druh == DruhHlasky::Chyba)
        hlaseni::chyba(rodic, h.text, h.titulek);
    else
        hlaseni::varovani(rodic, h.text, h.titulek);
}

QLabel *tucnyPopisek(const QString &text, QWidget *rodic)
{
    auto *l = new QLabel(text, rodic);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// The form's answers to the workflow's questions: its dialogs and its printer.
class TVelinst_Form::Uzivatel : public UzivatelInstalace
{
public:
    explicit Uzivatel(TVelinst_Form &f) : m_f(f) {}

    bool otazka(const Hlaska &h) override
    {
        // Called from the worker, the question is asked again on the window's thread, and the
        // worker blocks until it is answered. That wait is why capturing ano and h by reference is
        // sound. The inner call then takes the direct path.
        if (QThread::currentThread() != m_f.thread()) {
            bool ano = false;
            QMetaObject::invokeMethod(
                &m_f, [&] { ano = otazka(h); }, Qt::BlockingQueuedConnection);
            return ano;
        }
        return hlaseni::otazka(&m_f, h.text, h.titulek);
    }
    void oznameni(const Hlaska &h) override
    {
        if (QThread::currentThread() != m_f.thread()) {
            QMetaObject::invokeMethod(
                &m_f, [&] { oznameni(h); }, Qt::BlockingQueuedConnection);
            return;
        }
        ukaz(&m_f, h);
    }
    QString vyberAdresare(const QString &od) override
    {
        // A directory picker supplied by the environment replaces the file dialog.
        if (m_f.m_prostredi.vyberAdresare)
            return m_f.m_prostredi.vyberAdresare(od);
        return QFileDialog::getExistingDirectory(&m_f, QStringLiteral("Adresář instalace"), od);
    }
    Status tiskniProtokol(const QStringList &radky, const QString &pismoSuffix) override
    {
        // The workflow runs on a worker thread; printing and its dialogs belong to the
        // window's thread.
        if (QThread::currentThread() != m_f.thread()) {
            Status s;
            QMetaObject::invokeMethod(
                &m_f, [&] { s = tiskniProtokol(radky, pismoSuffix); }, Qt::BlockingQueuedConnection);
            return s;
        }
        Tisk t;
        VystupProtokolu tiskarna(
            m_f.m_jeTiskarna, m_f.m_prostredi.tiskarna, m_f.m_prostredi.souborPdf ? m_f.m_prostredi.souborPdf : [this] {
                return QFileDialog::getSaveFileName(
                    &m_f,
                    QStringLiteral("Protokol o instalaci do souboru PDF (není nainstalována "
                                   "žádná tiskárna)"),
                    QDir::homePath() + QStringLiteral("/protokol-instalace.pdf"),
                    QStringLiteral("Dokument PDF (*.pdf)"));
            });
        // An output supplied by the environment replaces the printer, and the printer object is
        // then left unused.
        VystupTisku &vystup = m_f.m_prostredi.vystup ? *m_f.m_prostredi.vystup : static_cast<VystupTisku &>(tiskarna);
        return TiskProtokoluInstalace(t, radky, pismoSuffix, vystup);
    }
    void prubeh(const QString &krok) override
    {
        // From the worker this call is queued and not waited for, so krok is copied into the
        // lambda because it must outlive the call.
        QMetaObject::invokeMethod(&m_f,
                                  [f = &m_f, krok] { f->LInstaluji->setText(QStringLiteral("Instaluji... ") + krok); });
    }

private:
    TVelinst_Form &m_f;
};

TVelinst_Form::TVelinst_Form(Prostredi prostredi, QWidget *parent)
    : QDialog(parent), m_prostredi(std::move(prostredi)), m_uzivatel(std::make_unique<Uzivatel>(*this))
{
    setObjectName(QStringLiteral("TVelinst_Form"));
    vytvorOvladace();
}

TVelinst_Form::~TVelinst_Form() = default;

QFrame *TVelinst_Form::panel(const char *jmeno)
{
    auto *p = new QFrame(this);
    p->setObjectName(QString::fromLatin1(jmeno));
    p->setFrameShape(QFrame::StyledPanel);
    // Panels start hidden; obnov() shows the one the workflow names.
    p->hide();
    return p;
}

TSEdit *TVelinst_Form::edit(const char *jmeno, const QString &popisek)
{
    auto *e = new TSEdit(this);
    e->setObjectName(QString::fromLatin1(jmeno));
    // The accessible name is the label without its mnemonic or line break. For example, "Heslo pro
    // uživatele\nSPRAVCE" becomes "Heslo pro uživatele SPRAVCE".
    QString nazev = popisek;
    nazev.remove(QLatin1Char('&'));
    nazev.replace(QLatin1Char('\n'), QLatin1Char(' '));
    e->setAccessibleName(nazev);
    return e;
}

void TVelinst_Form::vytvorOvladace()
{
    setWindowTitle(kTitulek);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    // Each panel is a grid: bold labels on the left, the fields beside them, the
    // buttons at the bottom right; all panels share one place below the title.
    auto radek = [](QGridLayout *g, int r, QLabel *l, QWidget *w, QWidget *vedle = nullptr) {
        g->addWidget(l, r, 0);
        g->addWidget(w, r, 1);
        if (vedle)
            g->addWidget(vedle, r, 2);
        // With the buddy set, the label's &-mnemonic moves the focus to its field.
        l->setBuddy(w);
    };
    auto tlacitka = [](QGridLayout *g, int r, std::initializer_list<QPushButton *> b) {
        auto *h = new QHBoxLayout;
        h->addStretch();
        for (QPushButton *x : b)
            h->addWidget(x);
        g->addLayout(h, r, 0, 1, 3);
    };

    LInstaluji = new QLabel(this);
    LInstaluji->setObjectName(QStringLiteral("LInstaluji"));
    m_prubeh = new QProgressBar(this);
    m_prubeh->setObjectName(QStringLiteral("Prubeh"));
    // A range of 0 to 0 makes the bar a busy indicator with no percentage.
    m_prubeh->setRange(0, 0);
    m_prubeh->setTextVisible(false);
    m_prubeh->setAccessibleName(QStringLiteral("Probíhá instalace"));
    m_prubeh->hide();

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setWordWrap(true);
    Panel1->setMargin(6);
    QFont titul = Panel1->font();
    titul.setBold(true);
    titul.setPointSize(10);
    Panel1->setFont(titul);

    MLog = new QPlainTextEdit(this);
    MLog->setObjectName(QStringLiteral("MLog"));
    MLog->setReadOnly(true);
    MLog->setAccessibleName(QStringLiteral("Záznam instalace"));
    MLog->hide();

    PInstalacniHeslo = panel("PInstalacniHeslo");
    {
        auto *g = new QGridLayout(PInstalacniHeslo);
        EInstalacniHeslo = edit("EInstalacniHeslo", QStringLiteral("Instalační &heslo"));
        EInstalacniHeslo->setEchoMode(QLineEdit::Password);
        EInstalacniHeslo->setMaxDelkaPsani(30);
        velkaPismena(EInstalacniHeslo);
        // The stretched empty rows 0 and 2 keep the single password row centred vertically.
        g->setRowStretch(0, 1);
        radek(g, 1, tucnyPopisek(QStringLiteral("Instalační &heslo"), PInstalacniHeslo), EInstalacniHeslo);
        g->setRowStretch(2, 1);
        g->setColumnStretch(2, 1);
    }

    PDiskAdresar = panel("PDiskAdresar");
    {
        auto *g = new QGridLayout(PDiskAdresar);
        EInstalovatNaDisk = edit("EInstalovatNaDisk", QStringLiteral("Instalovat na &disk"));
        LDisky = new QLabel(PDiskAdresar);
        LDisky->setObjectName(QStringLiteral("LDisky"));
        LDisky->setWordWrap(true);
        EAdresar = edit("EAdresar", QStringLiteral("&Adresář"));
        // The width of 40 letters 'x' in the field's own font.
        EAdresar->setMinimumWidth(EAdresar->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 40);
        MDiskAdresar = new QLabel(PDiskAdresar);
        MDiskAdresar->setObjectName(QStringLiteral("MDiskAdresar"));
        MDiskAdresar->setWordWrap(true);
        MDiskAdresar->setStyleSheet(QStringLiteral("color: red"));
        BZmenitAdresar = new QPushButton(QStringLiteral("&Změnit adresář"), PDiskAdresar);
        BZmenitAdresar->setObjectName(QStringLiteral("BZmenitAdresar"));
        BPokracovat = new QPushButton(QStringLiteral("&Pokračovat"), PDiskAdresar);
        BPokracovat->setObjectName(QStringLiteral("BPokracovat"));
        radek(g, 0, tucnyPopisek(QStringLiteral("Instalovat na &disk"), PDiskAdresar), EInstalovatNaDisk, LDisky);
        radek(g, 1, tucnyPopisek(QStringLiteral("&Adresář"), PDiskAdresar), EAdresar);
        // The field is placed again across columns 1 and 2, so it also takes the column where the
        // first row has the disk list.
        g->addWidget(EAdresar, 1, 1, 1, 2);
        g->addWidget(MDiskAdresar, 2, 0, 1, 3);
        g->setRowStretch(3, 1);
        tlacitka(g, 4, {BZmenitAdresar, BPokracovat});
        g->setColumnStretch(2, 1);
    }

    POkrsek = panel("POkrsek");
    {
        auto *g = new QGridLayout(POkrsek);
        ECisloObce = edit("ECisloObce", QStringLiteral("Číslo &obce"));
        ECisloObce->setValueType(TSEdit::vtNumber);
        ECisloObce->setMaxDelkaPsani(PostupInstalace::DelkaObce);
        LNazevObce = new QLabel(POkrsek);
        LNazevObce->setObjectName(QStringLiteral("LNazevObce"));
        ECisloOkrsku = edit("ECisloOkrsku", QStringLiteral("Číslo o&krsku"));
        ECisloOkrsku->setValueType(TSEdit::vtNumber);
        ECisloOkrsku->setMaxDelkaPsani(PostupInstalace::DelkaOkrsku);
        BInstalovaOkrsek = new QPushButton(QStringLiteral("&Instalovat"), POkrsek);
        BInstalovaOkrsek->setObjectName(QStringLiteral("BInstalovaOkrsek"));
        BInstalovaOkrsek->hide();
        MDemoverze = new QLabel(QStringLiteral("Demoverze programu:\nZadejte obec = 999999, okrsek = 999"), POkrsek);
        MDemoverze->setObjectName(QStringLiteral("MDemoverze"));
        MDemoverze->hide();
        radek(g, 0, tucnyPopisek(QStringLiteral("Číslo &obce"), POkrsek), ECisloObce, LNazevObce);
        radek(g, 1, tucnyPopisek(QStringLiteral("Číslo o&krsku"), POkrsek), ECisloOkrsku);
        tlacitka(g, 2, {BInstalovaOkrsek});
        g->setRowStretch(3, 1);
        g->addWidget(MDemoverze, 4, 0, 1, 3);
        g->setColumnStretch(2, 1);
    }

    PPrebiraciMisto = panel("PPrebiraciMisto");
    {
        auto *g = new QGridLayout(PPrebiraciMisto);
        EStanice = edit("EStanice", QStringLiteral("&Stanice"));
        EStanice->setValueType(TSEdit::vtNumber);
        EStanice->setMaxDelkaPsani(PostupInstalace::DelkaStanice);
        ECisloPM = edit("ECisloPM", QStringLiteral("Číslo PM"));
        ECisloPM->setReadOnly(true);
        ECisloPM->setFocusPolicy(Qt::NoFocus);
        LNazevPM = new QLabel(PPrebiraciMisto);
        LNazevPM->setObjectName(QStringLiteral("LNazevPM"));
        CheckBox1 = new QCheckBox(QStringLiteral("Čás&tečná instalace"), PPrebiraciMisto);
        CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
        CheckBox1->hide();
        // The filter sends the checkbox's keys to the workflow (see eventFilter).
        CheckBox1->installEventFilter(this);
        EHesloSpravce = edit("EHesloSpravce", QStringLiteral("Heslo pro uživatele\nSPRAVCE"));
        EOpakovaniHesla = edit("EOpakovaniHesla", QStringLiteral("Opakování &hesla"));
        // Both administrator password fields share the same length limit and the same upper-case
        // rule.
        for (TSEdit *e : {EHesloSpravce, EOpakovaniHesla}) {
            e->setEchoMode(QLineEdit::Password);
            e->setMaxDelkaPsani(PostupInstalace::MaxDelkaHeslaSpravce);
            velkaPismena(e);
        }
        EInstaluje = edit("EInstaluje", QStringLiteral("I&nstaluje"));
        EInstaluje->setMaxDelkaPsani(PostupInstalace::MaxDelkaInstaluje);
        BInstalovatPM = new QPushButton(QStringLiteral("&Instalovat"), PPrebiraciMisto);
        BInstalovatPM->setObjectName(QStringLiteral("BInstalovatPM"));
        BInstalovatPM->hide();
        radek(g, 0, tucnyPopisek(QStringLiteral("&Stanice"), PPrebiraciMisto), EStanice);
        radek(g, 1, tucnyPopisek(QStringLiteral("Číslo PM"), PPrebiraciMisto), ECisloPM, LNazevPM);
        g->addWidget(CheckBox1, 2, 1, 1, 2);
        radek(g, 3, tucnyPopisek(QStringLiteral("Heslo pro uživatele\nSPRAVCE"), PPrebiraciMisto), EHesloSpravce);
        radek(g, 4, tucnyPopisek(QStringLiteral("Opakování &hesla"), PPrebiraciMisto), EOpakovaniHesla);
        radek(g, 5, tucnyPopisek(QStringLiteral("I&nstaluje"), PPrebiraciMisto), EInstaluje);
        g->setRowStretch(6, 1);
        tlacitka(g, 7, {BInstalovatPM});
        g->setColumnStretch(2, 1);
    }

    POdinstalace = panel("POdinstalace");
    {
        auto *g = new QGridLayout(POdinstalace);
        auto *lOdebrat = new QLabel(QStringLiteral("&Odebrat"), POdinstalace);
        CheckListBox1 = new QListWidget(POdinstalace);
        CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
        lOdebrat->setBuddy(CheckListBox1);
        CheckListBox1->setAccessibleName(QStringLiteral("Odebrat"));
        CheckBox2 = new QCheckBox(QStringLiteral("&Vše"), POdinstalace);
        CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
        BOdebrat = new QPushButton(QStringLiteral("Ode&brat"), POdinstalace);
        BOdebrat->setObjectName(QStringLiteral("BOdebrat"));
        g->addWidget(lOdebrat, 0, 0);
        g->addWidget(CheckListBox1, 1, 0, 3, 1);
        g->addWidget(CheckBox2, 1, 1);
        g->setRowStretch(2, 1);
        g->addWidget(BOdebrat, 3, 1);
        g->setColumnStretch(0, 1);
    }

    // The form: the state line, the title bar, the panels in one place, and the log
    // memo beside them in log mode.
    auto *hlavni = new QHBoxLayout(this);
    auto *levy = new QVBoxLayout;
    auto *stav = new QHBoxLayout;
    stav->addWidget(LInstaluji, 1);
    stav->addWidget(m_prubeh, 1);
    levy->addLayout(stav);
    levy->addWidget(Panel1);
    auto *panely = new QGridLayout;
    for (QFrame *p : {PInstalacniHeslo, PDiskAdresar, POkrsek, PPrebiraciMisto, POdinstalace}) {
        // Every panel sits in cell (0, 0); ukazPanel keeps at most one of them visible.
        panely->addWidget(p, 0, 0);
        p->setMinimumSize(572, 248);
    }
    // The panels' place keeps its size while no panel shows: the questions at start stand
    // over the whole form, not over a strip that grows once the first panel appears.
    panely->addItem(new QSpacerItem(572, 248, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 0);
    levy->addLayout(panely, 1);
    hlavni->addLayout(levy, 2);
    hlavni->addWidget(MLog, 1);
    // The panel's minimum follows the font: the layouts grow a panel whose texts need more.
    LInstaluji->setMinimumHeight(LInstaluji->fontMetrics().height());

    // With autoDefault, Enter on a focused button clicks it.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(true);

    // Each field's exit runs its step through opustenePole together with the panel that holds the
    // field. The text is read when the field is left, not when the connection is made.
    auto opusteni = [this](TSEdit *e, QWidget *p, auto krok) {
        connect(e, &TSEdit::opusteno, this,
                [this, e, p, krok] { opustenePole(p, [this, e, krok] { return krok(e->text()); }); });
    };
    opusteni(EInstalacniHeslo, PInstalacniHeslo, [this](const QString &t) { return m_postup->HesloZadano(t); });
    opusteni(EInstalovatNaDisk, PDiskAdresar, [this](const QString &t) { return m_postup->DiskZadan(t); });
    opusteni(ECisloObce, POkrsek, [this](const QString &t) { return m_postup->ObecZadana(t); });
    opusteni(ECisloOkrsku, POkrsek, [this](const QString &t) { return m_postup->OkrsekZadan(t); });
    opusteni(EStanice, PPrebiraciMisto, [this](const QString &t) { return m_postup->StaniceZadana(t); });
    opusteni(EHesloSpravce, PPrebiraciMisto, [this](const QString &t) { return m_postup->HesloSpravceZadano(t); });
    opusteni(EOpakovaniHesla, PPrebiraciMisto, [this](const QString &t) { return m_postup->OpakovaniZadano(t); });
    opusteni(EInstaluje, PPrebiraciMisto, [this](const QString &t) { return m_postup->InstalujeZadano(t); });
    // Typing into a field forgets what was accepted from it.
    const QList<QPair<TSEdit *, PoleInstalace>> zmeny{{ECisloObce, PoleInstalace::CisloObce},
                                                      {ECisloOkrsku, PoleInstalace::CisloOkrsku},
                                                      {EStanice, PoleInstalace::Stanice},
                                                      {EHesloSpravce, PoleInstalace::HesloSpravce},
                                                      {EOpakovaniHesla, PoleInstalace::OpakovaniHesla},
                                                      {EInstaluje, PoleInstalace::Instaluje}};
    for (const auto &[e, p] : zmeny)
        connect(e, &QLineEdit::textEdited, this, [this, p = p] {
            // Nothing happens before Inicializace or during a redraw.
            if (!m_postup || m_obnovuje)
                return;
            m_postup->ZmenaPole(p);
            // A changed field may make the form incomplete, so both install buttons are
            // recomputed. A changed municipality number also drops the name shown for the old one.
            BInstalovaOkrsek->setVisible(m_postup->lzeInstalovat() && POkrsek->isVisible());
            BInstalovatPM->setVisible(m_postup->lzeInstalovat() && PPrebiraciMisto->isVisible());
            if (p == PoleInstalace::CisloObce)
                LNazevObce->clear();
        });
    EInstalovatNaDisk->installEventFilter(this);
    EInstalacniHeslo->installEventFilter(this);
    // The directory change runs on the window's thread because it may open a dialog.
    connect(BZmenitAdresar, &QPushButton::clicked, this, [this] {
        if (m_postup && !m_pracuje && !m_ukonceno)
            zobraz(m_postup->ZmenitAdresar(*m_uzivatel));
    });
    connect(BPokracovat, &QPushButton::clicked, this, [this] {
        if (!m_postup || m_pracuje || m_ukonceno)
            return;
        VysledekKroku k;
        // The directory is read here because widgets belong to the window's thread. k is captured
        // by reference, which works because spustNaPozadi returns only after the worker has ended.
        const QString adresar = EAdresar->text();
        LInstaluji->setText(QStringLiteral("Příprava instalace..."));
        spustNaPozadi([&] { k = m_postup->Pokracovat(adresar); });
        LInstaluji->clear();
        zobraz(k);
    });
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool zaskrtnuto) {
        if (m_postup)
            m_postup->NastavCastecnou(zaskrtnuto);
        obnov();
    });
    connect(BInstalovaOkrsek, &QPushButton::clicked, this, &TVelinst_Form::BInstalovat);
    connect(BInstalovatPM, &QPushButton::clicked, this, &TVelinst_Form::BInstalovat);
    connect(CheckBox2, &QCheckBox::clicked, this, &TVelinst_Form::OdebratVse);
    connect(BOdebrat, &QPushButton::clicked, this, &TVelinst_Form::BOdebratClick);
}

bool TVelinst_Form::eventFilter(QObject *o, QEvent *e)
{
    if (o == CheckBox1 && e->type() == QEvent::KeyPress && m_postup) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Any key other than focus movement, Escape or a modifier goes to the workflow, with a
        // flag saying whether it was Enter. The event is consumed, so keys such as Space do not
        // tick the box on their own.
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Escape && k != Qt::Key_Alt && k != Qt::Key_Shift &&
            k != Qt::Key_Control) {
            zobraz(m_postup->CastecnaKlavesa(k == Qt::Key_Return || k == Qt::Key_Enter));
            return true;
        }
    }
    // The password is the panel's only field: Enter has nowhere to move the focus to, so
    // it checks the password itself.
    if (o == EInstalacniHeslo && e->type() == QEvent::KeyPress && m_postup) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            opustenePole(PInstalacniHeslo, [this] { return m_postup->HesloZadano(EInstalacniHeslo->text()); });
            return true;
        }
    }
    // The click is not consumed and still reaches the field.
    if (o == EInstalovatNaDisk && e->type() == QEvent::MouseButtonPress) {
        // A click into the disk clears it and the directory for a new choice.
        EInstalovatNaDisk->clear();
        EAdresar->clear();
        EInstalovatNaDisk->setFocus();
    }
    return QDialog::eventFilter(o, e);
}

void TVelinst_Form::ukazPanel(QFrame *p)
{
    // A null panel hides them all.
    for (QFrame *x : {PInstalacniHeslo, PDiskAdresar, POkrsek, PPrebiraciMisto, POdinstalace})
        if (x != p)
            x->hide();
    if (p)
        p->show();
}

void TVelinst_Form::ukonci()
{
    // Ending happens at most once, so the signal is emitted only once.
    if (m_ukonceno)
        return;
    m_ukonceno = true;
    hide();
    // The program's main() quits on this signal; tests only look at ukonceno().
    emit ukonceni();
}

void TVelinst_Form::reject()
{
    // While the flag is set, Escape and closing the window do nothing.
    if (m_pracuje)
        return; // an installation step is running; it cannot be interrupted half-way
    ukonci();
    QDialog::reject();
}

QWidget *TVelinst_Form::pole(PoleInstalace p) const
{
    switch (p) {
    case PoleInstalace::Zadne:
        return nullptr;
    case PoleInstalace::InstalacniHeslo:
        return EInstalacniHeslo;
    case PoleInstalace::Disk:
        return EInstalovatNaDisk;
    case PoleInstalace::Adresar:
        return EAdresar;
    case PoleInstalace::Pokracovat:
        return BPokracovat;
    case PoleInstalace::CisloObce:
        return ECisloObce;
    case PoleInstalace::CisloOkrsku:
        return ECisloOkrsku;
    case PoleInstalace::Stanice:
        return EStanice;
    case PoleInstalace::Castecna:
        return CheckBox1;
    case PoleInstalace::HesloSpravce:
        return EHesloSpravce;
    case PoleInstalace::OpakovaniHesla:
        return EOpakovaniHesla;
    case PoleInstalace::Instaluje:
        return EInstaluje;
    case PoleInstalace::Instalovat:
        // One name covers both install buttons: it means the button on whichever of the two panels
        // is visible.
        return POkrsek->isVisible() ? BInstalovaOkrsek : BInstalovatPM;
    case PoleInstalace::Odinstalace:
        return CheckListBox1;
    }
    return nullptr;
}

void TVelinst_Form::zobraz(const VysledekKroku &k)
{
    // A message box takes the focus from the field: its exit must not check it again.
    m_obnovuje = true;
    for (const Hlaska &h : k.hlaseni)
        ukaz(this, h);
    m_obnovuje = false;
    // When the workflow reports the end, the form ends instead of being redrawn.
    if (m_postup && m_postup->konec()) {
        ukonci();
        return;
    }
    obnov();
}

void TVelinst_Form::obnov()
{
    if (!m_postup)
        return;
    const PostupInstalace &p = *m_postup;
    // Hiding the panel that holds the focus moves the focus and may fire a field's exit. The flag
    // makes opustenePole ignore that exit.
    m_obnovuje = true;
    setWindowTitle(p.titulek());
    Panel1->setText(p.nadpis());
    MLog->setVisible(p.jeLog());
    MLog->setPlainText(p.log().join(QLatin1Char('\n')));
    switch (p.panel()) {
    case PanelInstalace::Zadny:
        ukazPanel(nullptr);
        break;
    case PanelInstalace::InstalacniHeslo:
        ukazPanel(PInstalacniHeslo);
        break;
    case PanelInstalace::DiskAdresar:
        ukazPanel(PDiskAdresar);
        break;
    case PanelInstalace::Okrsek:
        ukazPanel(POkrsek);
        break;
    case PanelInstalace::PrebiraciMisto:
        ukazPanel(PPrebiraciMisto);
        break;
    case PanelInstalace::Odinstalace:
        ukazPanel(POdinstalace);
        break;
    }
    // Cases: another panel is shown, so the field is cleared; the password panel is shown with the
    // focus on the password, as when it is asked again, so it is cleared; the password panel is
    // shown with the focus elsewhere, so it is kept.
    if (p.panel() != PanelInstalace::InstalacniHeslo || p.fokus() == PoleInstalace::InstalacniHeslo)
        EInstalacniHeslo->clear();
    // For example, the disks C and D are shown as "[C D]".
    LDisky->setText(QLatin1Char('[') + p.disky().join(QLatin1Char(' ')) + QLatin1Char(']'));
    EInstalovatNaDisk->setText(p.disk());
    EAdresar->setText(p.adresar());
    // Without a warning from the workflow, the red line shows the general note about creating the
    // directory.
    MDiskAdresar->setText(p.upozorneniAdresare().isEmpty()
                              ? QStringLiteral("Instalace vytvoří zadaný adresář, pokud neexistuje.")
                              : p.upozorneniAdresare());
    const UdajeInstalace &u = p.udaje();
    ECisloObce->setText(u.obec);
    LNazevObce->setText(u.nazevObce);
    ECisloOkrsku->setText(u.okrsek);
    MDemoverze->setVisible(p.jeDemo());
    BInstalovaOkrsek->setVisible(p.lzeInstalovat() && p.panel() == PanelInstalace::Okrsek);
    EStanice->setText(u.stanice);
    ECisloPM->setText(u.cisloPM);
    LNazevPM->setText(u.nazevPM);
    CheckBox1->setVisible(p.castecnaViditelna());
    CheckBox1->setChecked(u.castecna);
    EHesloSpravce->setText(u.hesloSpravce);
    EOpakovaniHesla->setText(p.opakovaniHesla());
    EInstaluje->setText(u.instaluje);
    BInstalovatPM->setVisible(p.lzeInstalovat() && p.panel() == PanelInstalace::PrebiraciMisto);
    m_obnovuje = false;
    // The focus goes where the workflow says, now and once more after the key that left
    // the field has been handled. The field it leaves on the way was only passed
    // through: its exit is not a check.
    QPointer<QWidget> w = pole(p.fokus());
    // QPointer makes the deferred call skip a widget that has since been deleted. A hidden or
    // already focused widget is skipped too.
    auto presun = [this, w] {
        if (!w || !w->isVisible() || w->hasFocus())
            return;
        m_obnovuje = true;
        w->setFocus(Qt::OtherFocusReason);
        m_obnovuje = false;
    };
    presun();
    // The zero-delay timer runs after the current event, so a Tab that is still being handled
    // cannot move the focus past the field the workflow asked for.
    QTimer::singleShot(0, this, presun);
}

void TVelinst_Form::opustenePole(QWidget *panel, const std::function<VysledekKroku()> &krok)
{
    // Exits are ignored after the end, during a step, during a redraw, before Inicializace, and
    // from a hidden panel.
    if (m_ukonceno || m_pracuje || m_obnovuje || !m_postup || !panel->isVisible())
        return;
    zobraz(krok());
}

void TVelinst_Form::spustNaPozadi(const std::function<void()> &prace)
{
    m_pracuje = true;
    // POdinstalace stays enabled; it has no step that runs in the background.
    for (QFrame *p : {PInstalacniHeslo, PDiskAdresar, POkrsek, PPrebiraciMisto})
        p->setEnabled(false);
    m_prubeh->show();
    QEventLoop smycka;
    // The finished signal from the worker is queued to the loop, which lives on this thread. If
    // the worker ends before exec(), the quit is still waiting when the loop starts. The same loop
    // delivers the worker's blocking queued calls, which the worker waits on.
    QThread *t = QThread::create(prace);
    connect(t, &QThread::finished, &smycka, &QEventLoop::quit);
    t->start();
    // The window keeps painting while the worker runs; the panels take no input meanwhile.
    smycka.exec(QEventLoop::ExcludeUserInputEvents);
    // wait() makes sure the thread has really exited before it is deleted.
    t->wait();
    delete t;
    m_prubeh->hide();
    for (QFrame *p : {PInstalacniHeslo, PDiskAdresar, POkrsek, PPrebiraciMisto})
        p->setEnabled(true);
    m_pracuje = false;
}

void TVelinst_Form::Inicializace()
{
    ProstrediInstalace p;
    p.programSetupu = m_prostredi.programSetupu;
    p.slozkaNabidky = m_prostredi.slozkaNabidky;
    p.slozkaPlochy = m_prostredi.slozkaPlochy;
    p.jeTiskarna = [this] {
        // The answer is also kept in m_jeTiskarna, which tiskniProtokol later passes to
        // VystupProtokolu. A hook supplied by the environment replaces the printer list.
        m_jeTiskarna = m_prostredi.jeTiskarna ? m_prostredi.jeTiskarna() : !QPrinterInfo::availablePrinters().isEmpty();
        return m_jeTiskarna;
    };
    p.jePevnePismo = jePevnePismo;
    p.hodiny = m_prostredi.hodiny;
    m_postup = std::make_unique<PostupInstalace>(p);
    VysledekKroku k;
    // The start may prepare the work directory (a known installation): off the window's thread.
    spustNaPozadi([&] { k = m_postup->Start(*m_uzivatel); });
    // The removal list is filled before the messages and the redraw, so the panel shows its items
    // at once.
    if (m_postup->panel() == PanelInstalace::Odinstalace)
        naplnOdinstalaci();
    zobraz(k);
}

void TVelinst_Form::BInstalovat()
{
    if (m_pracuje || m_ukonceno || !m_postup)
        return;
    LInstaluji->setText(QStringLiteral("Instaluji..."));
    VysledekKroku k;
    spustNaPozadi([&] { k = m_postup->Instaluj(*m_uzivatel); });
    LInstaluji->clear();
    zobraz(k);
    // After a completed installation in log mode the input panels are hidden even though obnov()
    // has just run, so only the log is shown.
    if (!m_ukonceno && k.hotovo() && m_postup->jeLog()) {
        POkrsek->hide();
        PPrebiraciMisto->hide();
    }
}

void TVelinst_Form::naplnOdinstalaci()
{
    CheckListBox1->clear();
    for (const QString &p : m_postup->polozkyOdinstalace()) {
        auto *item = new QListWidgetItem(p, CheckListBox1);
        // Every item starts unticked, the first row becomes current, and the "all" box is cleared.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (CheckListBox1->count() > 0)
        CheckListBox1->setCurrentRow(0);
    CheckBox2->setChecked(false);
}

void TVelinst_Form::OdebratVse()
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(CheckBox2->isChecked() ? Qt::Checked : Qt::Unchecked);
}

void TVelinst_Form::BOdebratClick()
{
    if (!m_postup || m_ukonceno)
        return;
    QStringList zaskrtnute;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            zaskrtnute << CheckListBox1->item(i)->text();
    // Removal runs on the window's thread without spustNaPozadi. The list is then refilled from
    // what the workflow still offers.
    const VysledekKroku k = m_postup->Odeber(zaskrtnute);
    naplnOdinstalaci();
    zobraz(k);
}
