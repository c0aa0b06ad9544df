#include "setup/form/TVelinst_Form.h"

#include "data/Nastaveni.h"
#include "data/TStanice.h"
#include "platform/OdkazProgramu.h"
#include "platform/PathResolver.h"
#include "platform/PevneDisky.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/TSEdit.h"
#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskProtokoluInstalace.h"
#include "print/VystupTisku.h"
#include "setup/Odinstalace.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

namespace {

const QString kTitulek = QString::fromUtf8(Instalace::TitulekFormulare);

// The protocol's printer: the default printer, or a PDF file where none is installed.
class VystupProtokolu : public VystupTisku
{
public:
    VystupProtokolu(bool tiskarna, std::function<QString()> souborPdf)
        : m_tiskarna(tiskarna), m_souborPdf(std::move(souborPdf))
    {
    }

    Status tiskni(const DokumentTisku &d) override
    {
        const QPrinterInfo vychozi = m_tiskarna ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
        QPrinter p(QPrinter::HighResolution);
        if (!vychozi.isNull()) {
            p.setPrinterName(vychozi.printerName());
        } else {
            const QString soubor = m_souborPdf ? m_souborPdf() : QString();
            if (soubor.isEmpty())
                return Status::failure(QStringLiteral("Protokol nebyl vytištěn: není nainstalována žádná tiskárna."));
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(soubor);
        }
        p.setDocName(d.nazevUlohy);
        return TiskniNaZarizeni(d, p, 1, d.pocetStran(), 1);
    }
    Status nahled(DokumentTisku &) override { return Status(); }

private:
    bool m_tiskarna;
    std::function<QString()> m_souborPdf;
};

// Both texts equally wide: the font is there and of fixed pitch.
bool jePevnePismo(const QString &jmeno)
{
    QFont f(jmeno);
    f.setPixelSize(13);
    const QFontMetrics m(f);
    return m.horizontalAdvance(QStringLiteral("iiiiiiiiii")) == m.horizontalAdvance(QStringLiteral("mmmmmmmmmm"));
}

void nastavNazev(QWidget *w, const QString &nazev)
{
    w->setAccessibleName(nazev);
}

// Passwords are typed in upper case, as the setup has always kept them.
void velkaPismena(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pozice = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pozice);
    });
}

} // namespace

TVelinst_Form::TVelinst_Form(Prostredi prostredi, QWidget *parent) : QDialog(parent), m_prostredi(std::move(prostredi))
{
    setObjectName(QStringLiteral("TVelinst_Form"));
    vytvorOvladace();
}

TVelinst_Form::~TVelinst_Form() = default;

QFrame *TVelinst_Form::panel(const char *jmeno)
{
    auto *p = new QFrame(this);
    p->setObjectName(QString::fromLatin1(jmeno));
    p->setGeometry(30, 64, 572, 248);
    p->setFrameShape(QFrame::StyledPanel);
    p->hide();
    return p;
}

TSEdit *TVelinst_Form::edit(QFrame *panel, const char *jmeno, const QString &popisek, int y, int x, int sirka)
{
    auto *l = new QLabel(popisek, panel);
    QFont tucne = l->font();
    tucne.setBold(true);
    l->setFont(tucne);
    l->setGeometry(16, y + 3, x - 20, 20);
    auto *e = new TSEdit(panel);
    e->setObjectName(QString::fromLatin1(jmeno));
    e->setGeometry(x, y, sirka, 24);
    l->setBuddy(e);
    QString nazev = popisek;
    nazev.remove(QLatin1Char('&'));
    nastavNazev(e, nazev);
    return e;
}

void TVelinst_Form::vytvorOvladace()
{
    setWindowTitle(kTitulek);
    setFixedSize(622, 330);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    setFont(f);

    LInstaluji = new QLabel(this);
    LInstaluji->setObjectName(QStringLiteral("LInstaluji"));
    LInstaluji->setGeometry(30, 4, 300, 18);
    m_prubeh = new QProgressBar(this);
    m_prubeh->setObjectName(QStringLiteral("Prubeh"));
    m_prubeh->setGeometry(340, 4, 262, 16);
    m_prubeh->setRange(0, 0);
    m_prubeh->setTextVisible(false);
    m_prubeh->hide();
    nastavNazev(m_prubeh, QStringLiteral("Probíhá instalace"));

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(30, 24, 572, 32);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    QFont titul = Panel1->font();
    titul.setBold(true);
    titul.setPointSize(10);
    Panel1->setFont(titul);

    MLog = new QPlainTextEdit(this);
    MLog->setObjectName(QStringLiteral("MLog"));
    MLog->setGeometry(656, 24, 320, 288);
    MLog->setReadOnly(true);
    nastavNazev(MLog, QStringLiteral("Záznam instalace"));

    PInstalacniHeslo = panel("PInstalacniHeslo");
    EInstalacniHeslo = edit(PInstalacniHeslo, "EInstalacniHeslo", QStringLiteral("Instalační &heslo"), 100);
    EInstalacniHeslo->setEchoMode(QLineEdit::Password);
    EInstalacniHeslo->setMaxDelkaPsani(30);
    velkaPismena(EInstalacniHeslo);

    PDiskAdresar = panel("PDiskAdresar");
    EInstalovatNaDisk = edit(PDiskAdresar, "EInstalovatNaDisk", QStringLiteral("Instalovat na &disk"), 30, 170, 200);
    LDisky = new QLabel(PDiskAdresar);
    LDisky->setObjectName(QStringLiteral("LDisky"));
    LDisky->setGeometry(380, 33, 180, 20);
    EAdresar = edit(PDiskAdresar, "EAdresar", QStringLiteral("&Adresář"), 70, 170, 390);
    MDiskAdresar = new QLabel(QStringLiteral("Instalace vytvoří zadaný adresář, pokud neexistuje."), PDiskAdresar);
    MDiskAdresar->setObjectName(QStringLiteral("MDiskAdresar"));
    MDiskAdresar->setGeometry(16, 110, 540, 40);
    MDiskAdresar->setWordWrap(true);
    MDiskAdresar->setStyleSheet(QStringLiteral("color: red"));
    BZmenitAdresar = new QPushButton(QStringLiteral("&Změnit adresář"), PDiskAdresar);
    BZmenitAdresar->setObjectName(QStringLiteral("BZmenitAdresar"));
    BZmenitAdresar->setGeometry(170, 180, 160, 30);
    BPokracovat = new QPushButton(QStringLiteral("&Pokračovat"), PDiskAdresar);
    BPokracovat->setObjectName(QStringLiteral("BPokracovat"));
    BPokracovat->setGeometry(400, 180, 160, 30);
    nastavNazev(BZmenitAdresar, QStringLiteral("Změnit adresář"));
    nastavNazev(BPokracovat, QStringLiteral("Pokračovat"));

    POkrsek = panel("POkrsek");
    ECisloObce = edit(POkrsek, "ECisloObce", QStringLiteral("Číslo &obce"), 30, 170, 90);
    ECisloObce->setValueType(TSEdit::vtNumber);
    ECisloObce->setMaxDelkaPsani(6);
    LNazevObce = new QLabel(POkrsek);
    LNazevObce->setObjectName(QStringLiteral("LNazevObce"));
    LNazevObce->setGeometry(270, 33, 290, 20);
    ECisloOkrsku = edit(POkrsek, "ECisloOkrsku", QStringLiteral("Číslo o&krsku"), 70, 170, 90);
    ECisloOkrsku->setValueType(TSEdit::vtNumber);
    ECisloOkrsku->setMaxDelkaPsani(5);
    BInstalovaOkrsek = new QPushButton(QStringLiteral("&Instalovat"), POkrsek);
    BInstalovaOkrsek->setObjectName(QStringLiteral("BInstalovaOkrsek"));
    BInstalovaOkrsek->setGeometry(400, 110, 160, 30);
    nastavNazev(BInstalovaOkrsek, QStringLiteral("Instalovat"));
    BInstalovaOkrsek->hide();
    MDemoverze = new QLabel(QStringLiteral("Demoverze programu:\nZadejte obec = 999999, okrsek = 999"), POkrsek);
    MDemoverze->setObjectName(QStringLiteral("MDemoverze"));
    MDemoverze->setGeometry(16, 160, 400, 40);
    MDemoverze->hide();

    PPrebiraciMisto = panel("PPrebiraciMisto");
    EStanice = edit(PPrebiraciMisto, "EStanice", QStringLiteral("&Stanice"), 10, 170, 40);
    EStanice->setValueType(TSEdit::vtNumber);
    EStanice->setMaxDelkaPsani(2);
    ECisloPM = edit(PPrebiraciMisto, "ECisloPM", QStringLiteral("Číslo PM"), 42, 170, 50);
    ECisloPM->setReadOnly(true);
    ECisloPM->setFocusPolicy(Qt::NoFocus);
    LNazevPM = new QLabel(PPrebiraciMisto);
    LNazevPM->setObjectName(QStringLiteral("LNazevPM"));
    LNazevPM->setGeometry(230, 45, 330, 20);
    CheckBox1 = new QCheckBox(QStringLiteral("Čás&tečná instalace"), PPrebiraciMisto);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(170, 74, 200, 22);
    nastavNazev(CheckBox1, QStringLiteral("Částečná instalace"));
    CheckBox1->hide();
    CheckBox1->installEventFilter(this);
    EHesloSpravce =
        edit(PPrebiraciMisto, "EHesloSpravce", QStringLiteral("Heslo pro uživatele\nSPRAVCE"), 104, 170, 150);
    EOpakovaniHesla = edit(PPrebiraciMisto, "EOpakovaniHesla", QStringLiteral("Opakování &hesla"), 140, 170, 150);
    for (TSEdit *e : {EHesloSpravce, EOpakovaniHesla}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxDelkaPsani(15);
        velkaPismena(e);
    }
    nastavNazev(EHesloSpravce, QStringLiteral("Heslo pro uživatele SPRAVCE"));
    EInstaluje = edit(PPrebiraciMisto, "EInstaluje", QStringLiteral("I&nstaluje"), 176, 170, 150);
    EInstaluje->setMaxDelkaPsani(15);
    BInstalovatPM = new QPushButton(QStringLiteral("&Instalovat"), PPrebiraciMisto);
    BInstalovatPM->setObjectName(QStringLiteral("BInstalovatPM"));
    BInstalovatPM->setGeometry(400, 206, 160, 30);
    nastavNazev(BInstalovatPM, QStringLiteral("Instalovat"));
    BInstalovatPM->hide();

    POdinstalace = panel("POdinstalace");
    auto *lOdebrat = new QLabel(QStringLiteral("&Odebrat"), POdinstalace);
    lOdebrat->setGeometry(16, 8, 200, 18);
    CheckListBox1 = new QListWidget(POdinstalace);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setGeometry(16, 28, 360, 200);
    lOdebrat->setBuddy(CheckListBox1);
    nastavNazev(CheckListBox1, QStringLiteral("Odebrat"));
    CheckBox2 = new QCheckBox(QStringLiteral("&Vše"), POdinstalace);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(400, 28, 150, 22);
    nastavNazev(CheckBox2, QStringLiteral("Vše"));
    BOdebrat = new QPushButton(QStringLiteral("Ode&brat"), POdinstalace);
    BOdebrat->setObjectName(QStringLiteral("BOdebrat"));
    BOdebrat->setGeometry(400, 198, 150, 30);
    nastavNazev(BOdebrat, QStringLiteral("Odebrat"));

    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(true);

    connect(EInstalacniHeslo, &TSEdit::opusteno, this, &TVelinst_Form::KontrolaHesla);
    connect(EInstalovatNaDisk, &TSEdit::opusteno, this, &TVelinst_Form::EInstalovatNaDiskExit);
    EInstalovatNaDisk->installEventFilter(this);
    connect(BZmenitAdresar, &QPushButton::clicked, this, &TVelinst_Form::ZmenitAdresar);
    connect(BPokracovat, &QPushButton::clicked, this, &TVelinst_Form::Pokracovat);
    connect(ECisloObce, &TSEdit::opusteno, this, &TVelinst_Form::ECisloObceExit);
    connect(ECisloOkrsku, &TSEdit::opusteno, this, &TVelinst_Form::ECisloOkrskuExit);
    connect(EStanice, &TSEdit::opusteno, this, &TVelinst_Form::EStaniceExit);
    connect(EHesloSpravce, &TSEdit::opusteno, this, &TVelinst_Form::EHesloSpravceExit);
    connect(EOpakovaniHesla, &TSEdit::opusteno, this, &TVelinst_Form::EOpakovaniHeslaExit);
    connect(EInstaluje, &TSEdit::opusteno, this, &TVelinst_Form::EInstalujeExit);
    connect(BInstalovaOkrsek, &QPushButton::clicked, this, &TVelinst_Form::BInstalovat);
    connect(BInstalovatPM, &QPushButton::clicked, this, &TVelinst_Form::BInstalovat);
    connect(CheckBox2, &QCheckBox::clicked, this, &TVelinst_Form::OdebratVse);
    connect(BOdebrat, &QPushButton::clicked, this, &TVelinst_Form::BOdebratClick);
}

bool TVelinst_Form::eventFilter(QObject *o, QEvent *e)
{
    if (o == CheckBox1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_Space && k != Qt::Key_Escape) {
            CastecnaInstalace(k);
            return true;
        }
    }
    if (o == EInstalovatNaDisk && e->type() == QEvent::MouseButtonPress)
        EInstalovatNaDiskClick();
    return QDialog::eventFilter(o, e);
}

void TVelinst_Form::ukazPanel(QFrame *p)
{
    for (QFrame *x : {PInstalacniHeslo, PDiskAdresar, POkrsek, PPrebiraciMisto, POdinstalace})
        if (x != p)
            x->hide();
    if (p)
        p->show();
}

void TVelinst_Form::ukonci()
{
    if (m_ukonceno)
        return;
    m_ukonceno = true;
    hide();
    // The program's main() quits on this signal; tests only look at ukonceno().
    emit ukonceni();
}

void TVelinst_Form::reject()
{
    if (m_pracuje)
        return; // an installation step is running; it cannot be interrupted half-way
    ukonci();
    QDialog::reject();
}

bool TVelinst_Form::zpracuj(const KrokInstalace &k)
{
    if (k.ok())
        return true;
    hlaseni::varovani(this, k.text(), kTitulek);
    if (k.konciProgram())
        ukonci();
    return false;
}

void TVelinst_Form::drzFokus(QWidget *w)
{
    QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
}

void TVelinst_Form::spustNaPozadi(const std::function<void()> &prace)
{
    m_pracuje = true;
    // Disabling the panels takes the focus away; the field keeps it after the step.
    QPointer<QWidget> fokus = focusWidget();
    for (QFrame *p : {PInstalacniHeslo, PDiskAdresar, POkrsek, PPrebiraciMisto})
        p->setEnabled(false);
    m_prubeh->show();
    QEventLoop smycka;
    QThread *t = QThread::create(prace);
    connect(t, &QThread::finished, &smycka, &QEventLoop::quit);
    t->start();
    // The window keeps painting while the worker runs; the panels take no input meanwhile.
    smycka.exec(QEventLoop::ExcludeUserInputEvents);
    t->wait();
    delete t;
    m_prubeh->hide();
    for (QFrame *p : {PInstalacniHeslo, PDiskAdresar, POkrsek, PPrebiraciMisto})
        p->setEnabled(true);
    m_pracuje = false;
    if (fokus && fokus->isVisible())
        fokus->setFocus(Qt::OtherFocusReason);
}

void TVelinst_Form::Inicializace()
{
    const QString programSetupu = m_prostredi.programSetupu;
    const QString zdroj = platform::withSlash(QFileInfo(programSetupu).absolutePath());
    const QString nabidka = m_prostredi.slozkaNabidky.isEmpty() ? platform::SlozkaNabidky() : m_prostredi.slozkaNabidky;
    const QString plocha = m_prostredi.slozkaPlochy.isEmpty() ? platform::SlozkaPlochy() : m_prostredi.slozkaPlochy;

    if (std::optional<QString> rok = RokOdinstalatoru(programSetupu)) {
        m_titulek = QStringLiteral("Volby");
        setWindowTitle(m_titulek);
        Panel1->setText(QStringLiteral("Odebrání programu"));
        m_odinstalace = std::make_unique<Odinstalace>(*rok, nabidka, plocha);
        ukazPanel(POdinstalace);
        naplnOdinstalaci();
        CheckListBox1->setFocus();
        return;
    }

    const QString vw = VerzeWinTohotoSystemu();
    MLog->appendPlainText(QStringLiteral("vw=") + vw);

    const bool tiskarna =
        m_prostredi.jeTiskarna ? m_prostredi.jeTiskarna() : !QPrinterInfo::availablePrinters().isEmpty();
    if (!tiskarna) {
        // Without a printer the protocol goes to a PDF file chosen at the end.
        hlaseni::varovani(
            this, QStringLiteral("Pro použití okrskového programu je potřeba mít instalovánu tiskárnu!!!"), kTitulek);
    }

    QString pismo, suffix;
    if (jePevnePismo(QStringLiteral("Courier New CE"))) {
        pismo = QStringLiteral("Courier New CE");
        suffix = QStringLiteral(" CE");
    } else if (jePevnePismo(QStringLiteral("Courier New"))) {
        pismo = QStringLiteral("Courier New");
    } else {
        hlaseni::varovani(this, QStringLiteral("Nepodařilo se nastavit font\r\nCourier New (Courier New CE)"),
                          kTitulek);
        return;
    }

    const VolbaNastaveni volba = ZvolSouborNastaveni(programSetupu, zdroj);
    QString cesta = volba.cesta;
    if (volba.otazka && hlaseni::otazka(this, QStringLiteral("Okrsek"), kTitulek))
        cesta = volba.cestaO;
    Result<NastaveniInstalace> nastaveni = NastaveniInstalace::nacti(cesta);
    if (!nastaveni.ok()) {
        zpracuj(KrokInstalace::konec(nastaveni.error()));
        return;
    }
    Result<Nastaveni> klice =
        Nastaveni::nacti(platform::resolvePath(zdroj, QString::fromLatin1(Nastaveni::NazevSouboru)));
    if (!klice.ok()) {
        zpracuj(KrokInstalace::konec(klice.error()));
        return;
    }
    m_instalace = std::make_unique<Instalace>(nastaveni.value(), klice.value(), zdroj, programSetupu);
    m_instalace->slozkaNabidky = platform::withSlash(nabidka);
    m_instalace->slozkaPlochy = platform::withSlash(plocha);
    m_instalace->VerzeWin = vw;
    m_instalace->PismoCE = suffix;
    m_instalace->NazevPisma = pismo;
    if (m_prostredi.hodiny)
        m_instalace->hodiny = m_prostredi.hodiny;

    if (nastaveni->jeLog())
        setFixedSize(1000, 330);
    MDemoverze->setVisible(nastaveni->jeDemo());
    m_instalace->NajdiPredchoziInstalaci();
    setWindowTitle(kTitulek);

    if (!m_instalace->jePM()) {
        Panel1->setText(QStringLiteral("Instalace programu pro okrskové volební komise") +
                        (nastaveni->jeDemo() ? QStringLiteral(" - demoverze") : QString()));
        if (!m_instalace->AdresarInstalace.isEmpty())
            ukazInstalacniPanel();
        else
            naplnDisky();
    } else {
        Panel1->setText(QStringLiteral("Instalace programu pro pořízení okrskových výsledků"));
        ukazPanel(PInstalacniHeslo);
        EInstalacniHeslo->setFocus();
    }
}

void TVelinst_Form::KontrolaHesla()
{
    if (m_ukonceno || m_pracuje || !PInstalacniHeslo->isVisible())
        return;
    Result<bool> ok = m_instalace->KontrolaHesla(EInstalacniHeslo->text());
    if (!ok.ok()) {
        zpracuj(KrokInstalace::konec(ok.error()));
        return;
    }
    if (!ok.value()) {
        EInstalacniHeslo->clear();
        hlaseni::varovani(this, QStringLiteral("Chybné instalační heslo"), kTitulek);
        drzFokus(EInstalacniHeslo);
        return;
    }
    EInstalacniHeslo->clear();
    if (!m_instalace->AdresarInstalace.isEmpty())
        ukazInstalacniPanel();
    else
        naplnDisky();
}

void TVelinst_Form::naplnDisky()
{
    m_disky.clear();
    const QList<platform::PevnyDisk> disky = platform::PevneDisky();
    for (const platform::PevnyDisk &d : disky)
        if (MaDostMista(d.Volne))
            m_disky << d.Pozice;
    LDisky->setText(QLatin1Char('[') + m_disky.join(QLatin1Char(' ')) + QLatin1Char(']'));
    if (m_disky.isEmpty()) {
        zpracuj(KrokInstalace::konec(QStringLiteral("Málo místa pro instalaci")));
        return;
    }
    ukazPanel(PDiskAdresar);
    EInstalovatNaDisk->setText(m_disky.first());
    EAdresar->setText(platform::VychoziAdresarInstalace(m_disky.first(), disky));
    BZmenitAdresar->setEnabled(true);
    BPokracovat->setEnabled(true);
    BPokracovat->setFocus();
}

void TVelinst_Form::EInstalovatNaDiskExit()
{
    if (m_ukonceno || m_pracuje || !PDiskAdresar->isVisible())
        return;
    const QString disk = platform::withSlash(EInstalovatNaDisk->text().trimmed());
    if (!m_disky.contains(disk)) {
        EInstalovatNaDisk->setText(m_disky.value(0));
        drzFokus(EInstalovatNaDisk);
        return;
    }
    EInstalovatNaDisk->setText(disk);
    EAdresar->setText(platform::VychoziAdresarInstalace(disk, platform::PevneDisky()));
    BPokracovat->setFocus();
}

void TVelinst_Form::EInstalovatNaDiskClick()
{
    EInstalovatNaDisk->clear();
    EAdresar->clear();
    EInstalovatNaDisk->setFocus();
}

void TVelinst_Form::ZmenitAdresar()
{
    const QString disk = EInstalovatNaDisk->text();
    QString zvoleny;
    if (m_prostredi.vyberAdresare)
        zvoleny = m_prostredi.vyberAdresare(disk);
    else
        zvoleny = QFileDialog::getExistingDirectory(this, QStringLiteral("Adresář instalace"), disk);
    // A cancelled choice keeps the directory shown.
    if (!zvoleny.isEmpty())
        EAdresar->setText(platform::withSlash(zvoleny) + QStringLiteral("Volby"));
    BPokracovat->setFocus();
}

void TVelinst_Form::Pokracovat()
{
    if (!zpracuj(m_instalace->ZvolAdresar(EAdresar->text().trimmed())))
        return;
    ukazInstalacniPanel();
}

void TVelinst_Form::ukazInstalacniPanel()
{
    if (m_instalace->jePM())
        ukazPanelPM();
    else
        ukazPanelOkrsku();
    if (!m_ukonceno)
        PripravPracovniAdresar();
    // The panel's checks run once the work directory is there.
    if (!m_ukonceno && !m_instalace->jePM()) {
        NalezenaObec n;
        if (!zpracuj(m_instalace->NajdiObec(n)))
            return;
        m_obecPrijata = n.nalezena;
        ECisloObce->setText(n.obec);
        LNazevObce->setText(n.nazevObce);
        if (n.nalezena)
            ECisloOkrsku->setFocus();
        else
            ECisloObce->setFocus();
    }
}

void TVelinst_Form::PripravPracovniAdresar()
{
    LInstaluji->setText(QStringLiteral("Příprava instalace..."));
    KrokInstalace k;
    spustNaPozadi([&] { k = m_instalace->PripravPracovniAdresar(); });
    LInstaluji->clear();
    zpracuj(k);
}

void TVelinst_Form::ukazPanelOkrsku()
{
    ukazPanel(POkrsek);
    ECisloObce->clear();
    ECisloOkrsku->clear();
    LNazevObce->clear();
    BInstalovaOkrsek->hide();
    m_obecPrijata = false;
}

void TVelinst_Form::ECisloObceExit()
{
    if (m_ukonceno || m_pracuje || !POkrsek->isVisible())
        return;
    bool nalezena = false;
    QString nazev;
    if (!zpracuj(m_instalace->KontrolaObce(ECisloObce->text(), nazev, nalezena)))
        return;
    if (!nalezena) {
        m_obecPrijata = false;
        hlaseni::varovani(this, QStringLiteral("Chybně zadané číslo obce"), kTitulek);
        ECisloObce->clear();
        LNazevObce->clear();
        BInstalovaOkrsek->hide();
        drzFokus(ECisloObce);
        return;
    }
    m_obecPrijata = true;
    LNazevObce->setText(nazev);
}

void TVelinst_Form::ECisloOkrskuExit()
{
    if (m_ukonceno || m_pracuje || !POkrsek->isVisible())
        return;
    if (!m_obecPrijata) {
        drzFokus(ECisloObce);
        return;
    }
    QString okrsek = ECisloOkrsku->text();
    bool prijat = false;
    if (!zpracuj(m_instalace->KontrolaOkrsku(okrsek, prijat)))
        return;
    if (!prijat || ECisloOkrsku->text().isEmpty()) {
        hlaseni::varovani(this, QStringLiteral("Chybně zadané číslo okrsku"), kTitulek);
        ECisloOkrsku->clear();
        BInstalovaOkrsek->hide();
        drzFokus(ECisloOkrsku);
        return;
    }
    ECisloOkrsku->setText(okrsek);
    m_udaje = UdajeInstalace();
    m_udaje.obec = ECisloObce->text();
    m_udaje.nazevObce = LNazevObce->text();
    m_udaje.okrsek = okrsek;
    BInstalovaOkrsek->show();
    BInstalovaOkrsek->setFocus();
}

void TVelinst_Form::ukazPanelPM()
{
    ukazPanel(PPrebiraciMisto);
    m_udaje = UdajeInstalace();
    if (m_instalace->NactiPM(m_udaje)) {
        EStanice->setText(m_udaje.stanice);
        ECisloPM->setText(m_udaje.cisloPM);
        LNazevPM->setText(m_udaje.nazevPM);
        CheckBox1->show();
        CheckBox1->setChecked(true);
        CheckBox1->setFocus();
    } else {
        EStanice->setFocus();
    }
}

void TVelinst_Form::CastecnaInstalace(int klavesa)
{
    if (klavesa == Qt::Key_Return || klavesa == Qt::Key_Enter) {
        if (CheckBox1->isChecked())
            EInstaluje->setFocus();
        else
            EHesloSpravce->setFocus();
        return;
    }
    CheckBox1->show();
    CheckBox1->setChecked(true);
    CheckBox1->setFocus();
}

void TVelinst_Form::EStaniceExit()
{
    if (m_ukonceno || m_pracuje || !PPrebiraciMisto->isVisible())
        return;
    QString stanice = EStanice->text();
    if (stanice.isEmpty() || stanice.toInt() == 0) {
        drzFokus(EStanice);
        return;
    }
    if (!zpracuj(m_instalace->KontrolaStanice(stanice, m_udaje)))
        return;
    EStanice->setText(stanice);
    ECisloPM->setText(m_udaje.cisloPM);
    LNazevPM->setText(m_udaje.nazevPM);
    CheckBox1->setChecked(false);
    EHesloSpravce->setFocus();
}

void TVelinst_Form::EHesloSpravceExit()
{
    if (m_ukonceno || m_pracuje || !PPrebiraciMisto->isVisible())
        return;
    if (EHesloSpravce->text().size() < 7) {
        EHesloSpravce->clear();
        drzFokus(EHesloSpravce);
        return;
    }
    EOpakovaniHesla->setFocus();
}

void TVelinst_Form::EOpakovaniHeslaExit()
{
    if (m_ukonceno || m_pracuje || !PPrebiraciMisto->isVisible())
        return;
    if (!EOpakovaniHesla->text().isEmpty() && EOpakovaniHesla->text() == EHesloSpravce->text()) {
        EInstaluje->setFocus();
        return;
    }
    EHesloSpravce->clear();
    EOpakovaniHesla->clear();
    drzFokus(EHesloSpravce);
}

void TVelinst_Form::EInstalujeExit()
{
    if (m_ukonceno || m_pracuje || !PPrebiraciMisto->isVisible())
        return;
    if (EInstaluje->text().trimmed().size() < 3) {
        EInstaluje->clear();
        drzFokus(EInstaluje);
        return;
    }
    BInstalovatPM->show();
    BInstalovatPM->setFocus();
}

bool TVelinst_Form::tiskniProtokol(const QStringList &radky)
{
    Tisk t;
    VystupProtokolu tiskarna(
        m_tiskarna, m_prostredi.souborPdf ? m_prostredi.souborPdf : [this] {
            return QFileDialog::getSaveFileName(
                this, QStringLiteral("Protokol o instalaci do souboru PDF (není nainstalována žádná tiskárna)"),
                QDir::homePath() + QStringLiteral("/protokol-instalace.pdf"), QStringLiteral("Dokument PDF (*.pdf)"));
        });
    VystupTisku &vystup = m_prostredi.vystup ? *m_prostredi.vystup : static_cast<VystupTisku &>(tiskarna);
    Status s = TiskProtokoluInstalace(t, radky, m_instalace->PismoCE, vystup);
    if (!s.ok()) {
        hlaseni::varovani(this, s.error(), kTitulek);
        return false;
    }
    return true;
}

void TVelinst_Form::BInstalovat()
{
    if (m_pracuje || m_ukonceno)
        return;
    if (m_instalace->jePM()) {
        m_udaje.castecna = CheckBox1->isVisible() && CheckBox1->isChecked();
        m_udaje.hesloSpravce = EHesloSpravce->text().toUpper();
        m_udaje.instaluje = EInstaluje->text().trimmed();
        m_udaje.stanice = EStanice->text();
    }
    LInstaluji->setText(QStringLiteral("Instaluji..."));
    m_instalace->log = MLog->toPlainText().split(QLatin1Char('\n'));
    KrokInstalace k;
    QString krok;
    spustNaPozadi([&] { k = m_instalace->BInstalovat(m_udaje); });
    LInstaluji->clear();
    for (int i = MLog->toPlainText().split(QLatin1Char('\n')).size(); i < m_instalace->log.size(); ++i)
        MLog->appendPlainText(m_instalace->log.at(i));
    if (!zpracuj(k))
        return;
    if (m_instalace->nastaveni().tiskProtokolu() &&
        !tiskniProtokol(m_instalace->RadkyProtokolu(m_udaje, m_instalace->hodiny())))
        return;
    if (!zpracuj(m_instalace->DokonciInstalaci()))
        return;
    QString konec = QStringLiteral("Konec instalace");
    if (!m_instalace->zaloha().isEmpty())
        konec += QStringLiteral("\rPůvodní adresář okrsku byl uložen do zálohy ") + m_instalace->zaloha();
    hlaseni::informace(this, konec, kTitulek);
    if (!m_instalace->nastaveni().jeLog()) {
        ukonci();
        return;
    }
    POkrsek->hide();
    PPrebiraciMisto->hide();
}

void TVelinst_Form::naplnOdinstalaci()
{
    CheckListBox1->clear();
    for (const QString &p : m_odinstalace->Polozky()) {
        auto *item = new QListWidgetItem(p, CheckListBox1);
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
    if (CheckListBox1->count() == 0) {
        ukonci();
        return;
    }
    QStringList zaskrtnute;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            zaskrtnute << CheckListBox1->item(i)->text();
    const Odinstalace::Vysledek v = m_odinstalace->Odeber(zaskrtnute);
    naplnOdinstalaci();
    CheckListBox1->setFocus();
    if (!v.stav.ok()) {
        hlaseni::varovani(this, v.stav.error(), m_titulek);
        return;
    }
    if (v.konec) {
        if (!v.zprava.isEmpty())
            hlaseni::informace(this, v.zprava, m_titulek);
        ukonci();
    }
}
