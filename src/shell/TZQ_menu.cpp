/*
 * Main window of the precinct program. It builds the Okrsek and help menus, a logo and emblem
 * area, and a three-part status bar. Menu actions are kept in m_akce and their handlers in
 * m_obsluhy, both keyed by Akce; nastavAkci() installs a handler, and an action is enabled only
 * while it has one. On the first show, the workflow m_postup is opened after the window is painted
 * and the status bar is filled. When both types apply, each listed action gets a two-item per-type
 * submenu, and the timer shows the info dialog once. Dialogs and the help window are created on
 * first use, as children of this window.
 */
#include "shell/TZQ_menu.h"

#include "data/Registr.h"
#include "platform/PathResolver.h"
#include "platform/widgets/Hlaseni.h"
#include "platform/widgets/Vzhled.h"
#include "print/preview/TZ_PocetKopii_F.h"
#include "print/preview/TpreviewF.h"
#include "print/preview/VystupNaTiskarnu.h"
#include "shell/NapovedaOkno.h"
#include "shell/TZ_ExportDat_F.h"
#include "shell/TZ_Info_F.h"
#include "shell/TZ_OProgramu_F.h"
#include "shell/TZ_info83_F.h"
#include "shell/TZ_infoE_F.h"
#include "shell/ZnakVoleb.h"
#include "shell/core/Titulky.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Direct printing first makes sure there is somewhere to print to.
class VystupProgramu : public VystupNaTiskarnu
{
public:
    // Wraps the direct printer so that pripravTiskarnu runs before every print.
    VystupProgramu(TpreviewF &nahled, std::function<void()> priprav)
        : VystupNaTiskarnu(nahled), m_priprav(std::move(priprav))
    {
    }
    Status tiskni(const DokumentTisku &dokument) override
    {
        // Runs on every tiskni call, before the base class prints.
        m_priprav();
        return VystupNaTiskarnu::tiskni(dokument);
    }

private:
    std::function<void()> m_priprav;
};

struct PopisAkce
{
    TZQ_menu::Akce akce;
    const char *nazev;
    const char *typ1;
    const char *typ2;
};

// Item names of the per-type pairs.
const PopisAkce kAkce[] = {
    {TZQ_menu::Akce::PorizeniDat, "PorizeniDat_MI", "porT1MI", "porT2MI"},
    {TZQ_menu::Akce::Kontroly, "Kontroly_MI", "kontrT1MI", "kontrT2MI"},
    {TZQ_menu::Akce::ExportTisk, "ExportTisk_MI", "exptiskT1MI", "exptiskT2MI"},
    {TZQ_menu::Akce::ZrusitData, "ZrusitData_MI", "zrusdataT1MI", "zrusdataT2MI"},
    {TZQ_menu::Akce::ScitaciArchV4, "ScitaciArch_vyskaA4_MI", "ScitaciArchV4T1MI", "ScitaciArchV4T2MI"},
    {TZQ_menu::Akce::ScitaciArchS4, "ScitaciArch_sirkaA4_MI", "ScitaciArchS4T1MI", "ScitaciArchS4T2MI"},
    {TZQ_menu::Akce::ScitaciArchV3, "ScitaciArch_vyskaA3_MI", "ScitaciArchV3T1MI", "ScitaciArchV3T2MI"},
    {TZQ_menu::Akce::KontrolniPorizeni, "KontrolniPorizeni_MI", "kontrporT1MI", "kontrporT2MI"},
};

} // namespace

TZQ_menu::TZQ_menu(const Adresare &adresare, QWidget *parent) : QMainWindow(parent), m_adresare(adresare)
{
    setObjectName(QStringLiteral("ZQ_menu"));
    setWindowTitle(QString::fromUtf8(TitulekHlavnihoOkna));
    // The window has only minimize and close buttons and a fixed-size hint.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    vytvorMenu();
    vytvorObsah();

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Z_Timer"));
    // Started only in prvniZobrazeni; ukazInformace stops it at the first tick, so the info dialog
    // appears once, about a second after a successful open.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TZQ_menu::ukazInformace);

    // PorizeniDat and KontrolniPorizeni get no handler here, so they stay disabled until something
    // calls nastavAkci for them.
    nastavAkci(Akce::Kontroly, [this](int typ) { KontrolaDat(typ); });
    nastavAkci(Akce::ZrusitData, [this](int typ) { ZrusitData(typ); });
    nastavAkci(Akce::ExportTisk, [this](int typ) { ExportTisk(typ); });
    // The three sheet variants differ only in their first argument and paper name.
    nastavAkci(Akce::ScitaciArchS4, [this](int typ) { ScitaciArch(0, QStringLiteral("A4"), typ); });
    nastavAkci(Akce::ScitaciArchV4, [this](int typ) { ScitaciArch(1, QStringLiteral("A4"), typ); });
    nastavAkci(Akce::ScitaciArchV3, [this](int typ) { ScitaciArch(1, QStringLiteral("A3"), typ); });

    // The client area (window content below the menu, status bar included) is fixed.
    setFixedSize(712, 554 + menuBar()->sizeHint().height());
}

TZQ_menu::~TZQ_menu() = default;

void TZQ_menu::vytvorMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("Z_MainMenu"));

    QMenu *okrsek = bar->addMenu(QStringLiteral("Okrsek     "));
    okrsek->menuAction()->setObjectName(QStringLiteral("Okrsek_MI"));
    // A shortcut is set only when one is given.
    auto pridej = [this](QMenu *menu, const char *nazev, const QString &text, const QKeySequence &klavesa = {}) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(nazev));
        if (!klavesa.isEmpty())
            a->setShortcut(klavesa);
        return a;
    };
    m_akce.insert(int(Akce::PorizeniDat),
                  pridej(okrsek, "PorizeniDat_MI", QStringLiteral("&Pořízení a oprava dat"), Qt::Key_F2));
    m_akce.insert(int(Akce::KontrolniPorizeni),
                  pridej(okrsek, "KontrolniPorizeni_MI", QStringLiteral("Kontro&lní pořízení hlasů")));
    // Refreshed each time the menu opens, because availability depends on whether a record is
    // saved.
    connect(okrsek, &QMenu::aboutToShow, this, &TZQ_menu::obnovKontrolniPorizeni);
    m_akce.insert(int(Akce::Kontroly), pridej(okrsek, "Kontroly_MI", QStringLiteral("&Kontroly"), Qt::Key_F3));
    m_akce.insert(int(Akce::ExportTisk),
                  pridej(okrsek, "ExportTisk_MI", QStringLiteral("&Export dat a tisk zápisu"), Qt::Key_F4));
    okrsek->addSeparator();
    QMenu *arch = okrsek->addMenu(QStringLiteral("&Sčítací arch"));
    arch->menuAction()->setObjectName(QStringLiteral("ScitaciArch_MI"));
    m_akce.insert(int(Akce::ScitaciArchS4), pridej(arch, "ScitaciArch_sirkaA4_MI", QStringLiteral("A4 na šířku")));
    m_akce.insert(int(Akce::ScitaciArchV4), pridej(arch, "ScitaciArch_vyskaA4_MI", QStringLiteral("A4 na výšku")));
    m_akce.insert(int(Akce::ScitaciArchV3), pridej(arch, "ScitaciArch_vyskaA3_MI", QStringLiteral("A3 na výšku")));
    okrsek->addSeparator();
    m_akce.insert(int(Akce::ZrusitData), pridej(okrsek, "ZrusitData_MI", QStringLiteral("Zrušení pořízených dat")));
    okrsek->addSeparator();
    connect(pridej(okrsek, "VyberTiskarny_MI", QStringLiteral("Výběr tiskárny")), &QAction::triggered, this,
            &TZQ_menu::VyberTiskarny);
    okrsek->addSeparator();
    m_konec = pridej(okrsek, "Konec_MI", QStringLiteral("K&onec"));
    connect(m_konec, &QAction::triggered, this, &QWidget::close);

    QMenu *napoveda = bar->addMenu(titulky::Napoveda);
    napoveda->menuAction()->setObjectName(QStringLiteral("NapovedaH_MI"));
    QAction *napovedaMI = pridej(napoveda, "Napoveda_MI", QStringLiteral("&Nápověda"));
    napovedaMI->setShortcut(QKeySequence(Qt::Key_F1)); // F1: the program has one help page
    connect(napovedaMI, &QAction::triggered, this, [this] { ukazNapovedu(); });
    napoveda->addSeparator();
    connect(pridej(napoveda, "OProgramu_MI", QStringLiteral("&O programu")), &QAction::triggered, this,
            [this] { oProgramuDialog()->exec(); });
    napoveda->addSeparator();
    connect(pridej(napoveda, "ZkusebniTisk_MI", QStringLiteral("Zkušební tisk")), &QAction::triggered, this,
            &TZQ_menu::ZkusebniTisk);

    // Every action in kAkce runs with the current PomTypZastup and starts disabled. Výběr
    // tiskárny, Konec and the help items are not in kAkce, so they are always enabled.
    for (const PopisAkce &p : kAkce) {
        QAction *a = m_akce.value(int(p.akce));
        const Akce akce = p.akce;
        connect(a, &QAction::triggered, this, [this, akce] { spustAkci(akce, stav().PomTypZastup); });
        a->setEnabled(false);
    }
}

void TZQ_menu::vytvorObsah()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Z_Plocha"));
    auto *layout = new QVBoxLayout(central);
    auto *demo = new QLabel(QStringLiteral("DEMOVERZE"), central);
    demo->setObjectName(QStringLiteral("Z_Demo_Lbl"));
    demo->setFont(vzhled::arial(37, true));
    demo->setStyleSheet(QStringLiteral("color: red"));
    auto *horni = new QHBoxLayout;
    // Balances the logo on the right so that the label stays centred.
    horni->addSpacing(ZnakVoleb(ZnakVoleb::Druh::Logo).sizeHint().width());
    horni->addStretch(1);
    horni->addWidget(demo);
    horni->addStretch(1);
    auto *logo = new ZnakVoleb(ZnakVoleb::Druh::Logo, central);
    logo->setObjectName(QStringLiteral("Z_Logo_Img"));
    horni->addWidget(logo, 0, Qt::AlignTop);
    layout->addLayout(horni);
    auto *znak = new ZnakVoleb(ZnakVoleb::Druh::Znak, central);
    znak->setObjectName(QStringLiteral("Z_Znak_Img"));
    // Stretch 1 gives the emblem the space left below the top row, centred in it.
    layout->addWidget(znak, 1, Qt::AlignCenter);
    setCentralWidget(central);

    QStatusBar *status = statusBar();
    status->setObjectName(QStringLiteral("Z_StatusBar"));
    status->setSizeGripEnabled(false);
    m_statusObec = new QLabel(status);
    m_statusObec->setObjectName(QStringLiteral("Z_StatusObec_Lbl"));
    m_statusOkrsek = new QLabel(status);
    m_statusOkrsek->setObjectName(QStringLiteral("Z_StatusOkrsek_Lbl"));
    m_statusOkres = new QLabel(status);
    m_statusOkres->setObjectName(QStringLiteral("Z_StatusOkres_lbl"));
    // The stretch factors 3:1:3 share the bar's width between municipality, precinct and district.
    status->addWidget(m_statusObec, 3);
    status->addWidget(m_statusOkrsek, 1);
    status->addWidget(m_statusOkres, 3);
}

void TZQ_menu::nastavAkci(Akce akce, std::function<void(int)> obsluha)
{
    m_obsluhy.insert(int(akce), std::move(obsluha));
    // Storing an empty function disables the action again.
    const bool dostupna = bool(m_obsluhy.value(int(akce)));
    QAction *a = m_akce.value(int(akce));
    // The handler is stored even when no such menu action exists.
    if (!a)
        return;
    // Once per-type submenus exist, their items are switched and the parent stays enabled.
    if (QMenu *typy = a->menu()) {
        for (QAction *polozka : typy->actions())
            polozka->setEnabled(dostupna);
    } else {
        a->setEnabled(dostupna);
    }
    // This action has further conditions, so its state is recomputed rather than taken from
    // dostupna.
    if (akce == Akce::KontrolniPorizeni)
        obnovKontrolniPorizeni();
}

void TZQ_menu::obnovKontrolniPorizeni()
{
    QAction *a = m_akce.value(int(Akce::KontrolniPorizeni));
    const bool obsluha = bool(m_obsluhy.value(int(Akce::KontrolniPorizeni)));
    // Enabled only with a handler, a loaded station and a saved record of that type.
    auto lze = [this, obsluha](int typ) { return obsluha && nactenaStanice() && m_postup.jeUlozenZapis(typ); };
    if (QMenu *typy = a->menu()) {
        // Each per-type item carries its type (1 or 2) in data().
        for (QAction *polozka : typy->actions())
            polozka->setEnabled(lze(polozka->data().toInt()));
    } else {
        a->setEnabled(lze(stav().PomTypZastup));
    }
}

void TZQ_menu::spustAkci(Akce akce, int typ)
{
    // Stored before the handler runs, so later triggers of a single action use the last chosen
    // type.
    stav().PomTypZastup = quint16(typ);
    if (auto obsluha = m_obsluhy.value(int(akce)))
        obsluha(typ);
}

void TZQ_menu::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Only the first show does this.
    if (!m_prvniZobrazeni) {
        m_prvniZobrazeni = true;
        // Centre now, before the window is mapped; read and fill once it is on screen, so
        // that a message about an unreadable station file stands over a painted window.
        vzhled::naStredObrazovky(this);
        QMetaObject::invokeMethod(this, &TZQ_menu::prvniZobrazeni, Qt::QueuedConnection);
    }
}

void TZQ_menu::prvniZobrazeni()
{
    // The status bar is filled whenever the station loaded, even if otevri failed. On failure, no
    // type items are added, the availability is not refreshed, and the timer never starts.
    const Status s = m_postup.otevri();
    if (m_postup.nactenaStanice()) {
        const StatusTexty texty = StatusZeStanice(m_postup.stanice());
        m_statusObec->setText(texty.obec);
        m_statusOkrsek->setText(texty.okrsek);
        m_statusOkres->setText(texty.okres);
    }
    if (!s.ok()) {
        hlaseni::chyba(this, s.error(), titulky::SpusteniAplikace);
        return;
    }
    if (stav().obaTypy())
        pridejTypovePolozky();
    obnovKontrolniPorizeni();
    m_timer->start();
}

void TZQ_menu::pridejTypovePolozky()
{
    for (const PopisAkce &p : kAkce) {
        QAction *rodic = m_akce.value(int(p.akce));
        // The parent no longer acts on its own: it opens the pair of per-type items.
        rodic->disconnect(this);
        rodic->setShortcut(QKeySequence());
        auto *menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(p.nazev) + QStringLiteral("_Menu"));
        // The same availability rule as in nastavAkci.
        const bool dostupna = bool(m_obsluhy.value(int(p.akce)));
        if (p.akce == Akce::KontrolniPorizeni)
            connect(menu, &QMenu::aboutToShow, this, &TZQ_menu::obnovKontrolniPorizeni);
        // Example: Kontroly gets kontrT1MI with data 1 and kontrT2MI with data 2. Choosing the
        // second calls spustAkci(Kontroly, 2), which stores 2 in PomTypZastup.
        for (int typ = 1; typ <= 2; ++typ) {
            QAction *a = menu->addAction(QStringLiteral("Typ zastupitelstva=%1").arg(typ));
            a->setObjectName(QString::fromLatin1(typ == 1 ? p.typ1 : p.typ2));
            a->setData(typ);
            a->setEnabled(dostupna);
            const Akce akce = p.akce;
            connect(a, &QAction::triggered, this, [this, akce, typ] { spustAkci(akce, typ); });
        }
        rodic->setMenu(menu);
        // The parent is enabled even without a handler so that its submenu opens; the items inside
        // stay disabled.
        rodic->setEnabled(true);
    }
}

void TZQ_menu::ukazInformace()
{
    // Stopped before exec(), because the timer would otherwise fire again every second inside the
    // dialog's modal loop.
    m_timer->stop();
    infoDialog()->exec();
}

VystupTisku &TZQ_menu::vystupTisku()
{
    // When m_vystupTest is set, it replaces the printer altogether.
    if (m_vystupTest)
        return *m_vystupTest;
    if (!m_vystup)
        m_vystup = std::make_unique<VystupProgramu>(*nahled(), [this] { pripravTiskarnu(); });
    return *m_vystup;
}

TZ_Info_F *TZQ_menu::infoDialog()
{
    // Parented to this window, so Qt deletes it together with the window.
    if (!m_info)
        m_info = new TZ_Info_F(this);
    return m_info;
}

TZ_OProgramu_F *TZQ_menu::oProgramuDialog()
{
    if (!m_oProgramu)
        m_oProgramu = new TZ_OProgramu_F(this);
    return m_oProgramu;
}

TpreviewF *TZQ_menu::nahled()
{
    if (!m_nahled) {
        m_nahled = new TpreviewF(this);
        // A request for help on an error opens the chyba-N section over the preview.
        connect(m_nahled, &TpreviewF::napovedaKChybe, this,
                [this](int chyba) { ukazNapovedu(m_nahled, NapovedaOkno::kotvaChyby(chyba)); });
    }
    return m_nahled;
}

TZ_ExportDat_F *TZQ_menu::exportDialog()
{
    if (!m_exportDat) {
        // The export dialog is given the infoE dialog, which is therefore created first.
        m_exportDat = new TZ_ExportDat_F(infoE(), this);
        connect(m_exportDat, &TZ_ExportDat_F::napovedaPozadana, this,
                [this] { ukazNapovedu(m_exportDat, QStringLiteral("export")); });
    }
    return m_exportDat;
}

TZ_PocetKopii_F *TZQ_menu::pocetKopii()
{
    if (!m_pocetKopii)
        m_pocetKopii = new TZ_PocetKopii_F(this);
    return m_pocetKopii;
}

TZ_infoE_F *TZQ_menu::infoE()
{
    if (!m_infoE)
        m_infoE = new TZ_infoE_F(this);
    return m_infoE;
}

TZ_info83_F *TZQ_menu::info83()
{
    if (!m_info83)
        m_info83 = new TZ_info83_F(this);
    return m_info83;
}

QString TZQ_menu::souborNapovedy() const
{
    // The help file is resolved relative to the program directory.
    return platform::resolvePath(m_adresare.AdresarProgramu, QStringLiteral("napoveda/index.html"));
}

namespace {

// The section of the help file for a window's help context.
QString kotvaNapovedy(int kontext)
{
    switch (kontext) {
    // Only context 40 has a section; any other context opens the beginning of the page.
    case 40:
        return QStringLiteral("porizeni");
    default:
        return QString();
    }
}

} // namespace

void TZQ_menu::ukazNapovedu(QWidget *dialog, int kontext)
{
    ukazNapovedu(dialog, kotvaNapovedy(kontext));
}

void TZQ_menu::ukazNapovedu(QWidget *dialog, const QString &kotva)
{
    // The help window stands in for the system's help viewer; it is made on first use
    // because its text engine costs a good part of the start-up time. Over a modal
    // dialog it is that dialog's child, else the dialog would block it; F1 pressed there
    // again turns the same window to the new section.
    QWidget *nad = dialog ? dialog : this;
    NapovedaOkno *okno = m_napoveda;
    bool nove = false;
    if (dialog) {
        // Only direct children are searched, so each dialog reuses at most one help window of its
        // own.
        okno = dialog->findChild<NapovedaOkno *>(QString(), Qt::FindDirectChildrenOnly);
        if (!okno) {
            okno = new NapovedaOkno(dialog);
            // Closing this window deletes it, and the next F1 creates a new one. The main window's
            // help window is not deleted on close and keeps its page.
            okno->setAttribute(Qt::WA_DeleteOnClose);
            nove = true;
        }
    } else if (!m_napoveda) {
        okno = m_napoveda = new NapovedaOkno(this);
    }
    if (Status s = okno->otevri(souborNapovedy(), kotva); !s.ok()) {
        hlaseni::varovani(nad, s.error(), titulky::Napoveda);
        // Only a window created in this call is deleted; m_napoveda is kept after a failed open,
        // unshown.
        if (nove)
            delete okno;
        return;
    }
    // raise and activateWindow bring an existing window forward when it lies behind others.
    okno->show();
    okno->raise();
    okno->activateWindow();
}

void TZQ_menu::closeEvent(QCloseEvent *event)
{
    // Both Konec and the title bar's close button go through this question.
    if (hlaseni::otazka(this, QStringLiteral("Opravdu ukončit program?"), titulky::UkonceniProgramu))
        event->accept();
    else
        event->ignore();
}
