// The pictures under docs/print against fresh renders of the same compositions. A
// layout change fails here, with the fresh picture and a picture of the difference
// saved under build/rendery; an intended change is re-rendered by `make renders`
// (VELO_RENDER_UPDATE=1), which writes the pictures into docs/print.
#include "support/ZapisFixture.h"

#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "print/Prehravani.h"
#include "print/Tisk.h"
#include "print/TiskProtokolu.h"
#include "print/TiskZkusebniStrany.h"
#include "print/VystupTisku.h"

#include "TestPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using namespace zapistest;

// 80 dots per inch: an A4 page is 661 × 935 pixels, enough to see every line.
constexpr qreal Dpi = 80;
// A pixel differs when its grey differs by more than this; a picture differs when
// more than one pixel in 5000 does (a moved word or line is thousands).
constexpr int PrahSedi = 96;
// At 80 dpi the A4 page is 661 × 935 = 618,035 pixels, so up to 123 differing pixels (618,035 /
// 5000, truncated) still pass as the same picture.
constexpr double PodilPixelu = 1.0 / 5000;

// The reference pictures are read from the source tree's docs/print, and with VELO_RENDER_UPDATE=1
// they are written there.
const QString Obrazky = QStringLiteral(VELO_SOURCE_DIR "/docs/print/");
// Fresh renders and difference pictures of a failed comparison go to a rendery folder beside the
// binary directory, not into the source tree.
const QString Vystup = QStringLiteral(VELO_BIN_DIR "/../rendery/");

// The window picture of the preview is a screenshot of a window, not a page.
const QStringList Okna = {QStringLiteral("nahled-protokolu.png")};

// Composes the record into a Tisk of its own, so each call starts from scratch; unlike
// ArchDokument and Protokol, it sets no clock.
DokumentTisku ZapisDokument(const UdajeZapisu &u)
{
    Tisk t;
    SestavZapisKTisku(t, u);
    return t.dokument();
}

DokumentTisku ObycejnyZapis()
{
    // Six lists with 37, 8, 5, 12, 6 and 3 candidates and 13 further members. The interruption is
    // marked "B", so its date, times and reason are printed in the record.
    UdajeZapisu u = zapistest::Zapis({37, 8, 5, 12, 6, 3});
    u.Clenove = Clenove(13);
    u.CislaChyb = {7, 15, 93};
    u.Hlaso.Preruseno = QStringLiteral("B");
    u.Hlaso.PrerusD = QStringLiteral("23.09.2022");
    u.Hlaso.PrerusOd = QStringLiteral("16:10");
    u.Hlaso.PrerusDo = QStringLiteral("16:40");
    u.Hlaso.DuvodPrer = QStringLiteral("Výpadek elektrického proudu v budově");
    // The fourth candidate of list 2 is marked "N", while the fixture gives every candidate "A".
    u.Kandidati.at(2, 4).Platnost = QStringLiteral("N");
    u.SouborDat = QStringLiteral("OO123456.00002");
    u.OtiskDat = zapistest::OtiskVzor();
    return ZapisDokument(u);
}

DokumentTisku ArchDokument(const UdajeArchu &u, int papir, const char *velikost)
{
    Tisk t;
    // The fixed clock keeps every printed date and time the same from run to run, so the pictures
    // can match pixel for pixel.
    t.hodiny = &CasTisku;
    // papir 0 serves the pictures named "na-sirku" and papir 1 those named "na-vysku"; velikost is
    // the paper name, "A4" or "A3".
    SestavArch(t, u, ParametryArchu{.papir = papir, .velikost = QString::fromLatin1(velikost)});
    return t.dokument();
}

UdajeArchu ObycejnyArch()
{
    UdajeArchu u = zapistest::Arch({37, 8, 1, 70});
    u.Kandidati.at(2, 4).Platnost = QStringLiteral("N");
    return u;
}

DokumentTisku Protokol(const UdajeProtokolu &u, const TCisChyb &katalog, int chybOkrsku, int stran, int naStranu,
                       const QString &parametr)
{
    TChybProt prot(&katalog);
    // Entries under 0 take error numbers 1 to 18 in turn (1 + i % 18), so a 19th entry would
    // repeat number 1. Each of the groups 1..stran then takes naStranu numbers counted from 19.
    // For the longest protocol below that gives 10 entries under 0 and 45 × 4 = 180 entries
    // numbered 19 to 22.
    for (int i = 0; i < chybOkrsku; ++i)
        prot.PridejChybu(0, 1 + i % 18, parametr);
    for (int p = 1; p <= stran; ++p)
        for (int i = 0; i < naStranu; ++i)
            prot.PridejChybu(p, 19 + i, parametr);
    Tisk t;
    t.hodiny = &CasTisku;
    SestavProtokol(t, u, prot);
    return t.dokument();
}

DokumentTisku ObycejnyProtokol()
{
    TCisChyb k;
    // The catalogue holds only the five numbers that the protocol below refers to, each with its
    // short text.
    const std::pair<int, const char *> polozky[] = {
        {7, "Počet voličů je menší než počet vydaných obálek"},
        {15, "Počet platných hlasů neodpovídá součtu hlasů stran"},
        {23, "Hlasy kandidáta chybí"},
        {24, "Kandidát má více hlasů než je odevzdaných obálek"},
        {93, "Okrsek bez voličů v registru"},
    };
    for (const auto &[cislo, text] : polozky) {
        TChybaInfo i;
        i.Chyba = cislo;
        i.ZkrText = QString::fromUtf8(text);
        k.Pridej(i);
    }
    TChybProt prot(&k);
    // Thirty copies of error 7, plus two entries for each of 12 groups, make the protocol run onto
    // a second page, which the "protokol-pokracovani" picture draws.
    for (int i = 0; i < 30; ++i)
        prot.PridejChybu(0, 7);
    prot.PridejChybu(0, 15);
    for (int p = 1; p <= 12; ++p) {
        // The two entries of group p name candidates p and p + 1, so across the 12 groups the
        // texts run from "kandidát 1" to "kandidát 13".
        prot.PridejChybu(p, 23, QStringLiteral("kandidát %1").arg(p));
        prot.PridejChybu(p, 24, QStringLiteral("kandidát %1").arg(p + 1));
    }
    prot.PridejChybu(0, 93);
    UdajeProtokolu u;
    u.Obec = QStringLiteral("999999");
    u.Okrsek = 999;
    u.TypZastup = 1;
    u.KC1 = 3;
    u.NazevObce = QStringLiteral("Věžná Lhota");
    u.NazevZast = QStringLiteral("Zastupitelstvo obce Věžná Lhota");
    Tisk t;
    t.hodiny = &CasTisku;
    SestavProtokol(t, u, prot);
    return t.dokument();
}

DokumentTisku ZkusebniStrana(int delkaTiskarny)
{
    UdajeZkusebniStrany u;
    u.DatumVoleb = QStringLiteral("23.09.2022 - 24.09.2022");
    u.Produkt = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    // delkaTiskarny is 20 for the ordinary test page and 100 for the longest one in the list
    // below.
    u.Tiskarna =
        Delka(QStringLiteral("HP_LaserJet_Enterprise_M507 PCL-6 v kanceláři okrskové volební komise "), delkaTiskarny);
    u.SeznamPisem = QStringLiteral("Arial, Arial CE, Courier New, Courier New CE");
    u.EmailPodpory = QStringLiteral("podpora@volby.example");
    Tisk t;
    t.hodiny = &CasTisku;
    t.InicializaceTisku(); // the date of printing from the fixed clock
    // Only the test page goes through these set-up calls before its Sestav function; the other
    // compositions here call theirs on a bare Tisk.
    t.ZacatekTisku();
    t.VratCanvas();
    SestavZkusebniStranu(t, u);
    return t.dokument();
}

// Describes one reference picture: its file name without ".png", how to get its document, and
// which page of that document to draw.
struct Obrazek
{
    QString nazev;
    // Called once for each picture; pictures that share a composition share the memoised function
    // returned by jednou.
    std::function<DokumentTisku()> dokument;
    int strana;        // 1-based; 0 is the last page
    QString zacatek{}; // else: the first page with a text that begins so
};

// Each picture names its composition and page; a document composed for several
// pictures is composed once.
QList<Obrazek> SeznamObrazku()
{
    // jednou wraps a composer so that it runs at most once. The shared_ptr to an optional is
    // captured by every copy of the returned lambda, including the copies stored in
    // Obrazek::dokument. The first call through any copy therefore fills it, and later calls
    // return the stored document.
    const auto jednou = [](std::function<DokumentTisku()> f) {
        auto d = std::make_shared<std::optional<DokumentTisku>>();
        return [f, d] {
            if (!d->has_value())
                *d = f();
            return **d;
        };
    };
    const auto zapis = jednou(ObycejnyZapis);
    // nejvetsi feeds three pictures (page 4, page 5 and the last page), so memoising saves two
    // compositions of 45 lists of 70 candidates.
    const auto nejvetsi = jednou([] { return ZapisDokument(NejvetsiZapis()); });
    const auto nejdelsi = jednou([] { return ZapisDokument(NejdelsiZapis(1, true)); });
    const auto archSirka = jednou([] { return ArchDokument(ObycejnyArch(), 0, "A4"); });
    const auto protokol = jednou(ObycejnyProtokol);
    // Entries that give an unwrapped lambda compose their own document each time; each of them is
    // used by one picture only.
    return {
        {QStringLiteral("zapis-1"), zapis, 1},
        {QStringLiteral("zapis-2"), zapis, 2},
        {QStringLiteral("zapis-3"), zapis, 3},
        {QStringLiteral("zapis-4"), zapis, 4},
        {QStringLiteral("zapis-5"), zapis, 0},
        {QStringLiteral("listek-nejvetsi-prvni"), nejvetsi, 4},
        {QStringLiteral("listek-nejvetsi-pokracovani"), nejvetsi, 5},
        {QStringLiteral("listek-nejvetsi-zaver"), nejvetsi, 0},
        {QStringLiteral("zapis-nejdelsi-1"), nejdelsi, 1},
        {QStringLiteral("zapis-nejdelsi-2"), nejdelsi, 2},
        {QStringLiteral("listek-nejdelsi"), nejdelsi, -1, QStringLiteral("Volební strana: ")},
        {QStringLiteral("listek-nejdelsi-zaver"), nejdelsi, 0},
        {QStringLiteral("arch-a4-na-sirku"), archSirka, 1},
        {QStringLiteral("arch-a4-na-sirku-pokracovani"), archSirka, 5},
        {QStringLiteral("arch-a4-na-vysku"), [] { return ArchDokument(ObycejnyArch(), 1, "A4"); }, 1},
        {QStringLiteral("arch-a3-na-vysku"), [] { return ArchDokument(ObycejnyArch(), 1, "A3"); }, 1},
        {QStringLiteral("arch-nejdelsi-a4-na-vysku"), [] { return ArchDokument(NejdelsiArch(1, true), 1, "A4"); }, 1},
        {QStringLiteral("protokol"), protokol, 1},
        {QStringLiteral("protokol-pokracovani"), protokol, 2},
        {QStringLiteral("protokol-nejdelsi"),
         [] {
             // Ten entries under 0 and four under each of 45 groups, every one carrying the same
             // long parameter text.
             return Protokol(NejdelsiProtokol(), NejdelsiKatalog(), 10, 45, 4,
                             QStringLiteral("kandidát 70 strany 45: 9999 hlasů, 9999 obálek"));
         },
         1},
        {QStringLiteral("zkusebni-stranka"), [] { return ZkusebniStrana(20); }, 1},
        {QStringLiteral("zkusebni-stranka-nejdelsi"), [] { return ZkusebniStrana(100); }, 1},
    };
}

// Draws the chosen page as RGB32, or returns a null image when no such page exists; the caller
// treats a null image as a failure.
QImage Vykresli(const Obrazek &o)
{
    const DokumentTisku d = o.dokument();
    // strana 0 picks the last page and n picks index n − 1. A negative strana leaves i negative
    // (-1 gives -2), and the loop below then picks the first page with a text that starts with
    // zacatek. The i < 0 checks keep that first match.
    int i = o.strana == 0 ? d.pocetStran() - 1 : o.strana - 1;
    for (int k = 0; i < 0 && k < d.pocetStran(); ++k)
        for (const OperaceKresleni &op : d.strana(k).operace)
            if (op.druh == OperaceKresleni::Druh::Text && op.text.startsWith(o.zacatek) && i < 0)
                i = k;
    // This check covers both a search that found nothing and a strana beyond the last page.
    if (i < 0 || i >= d.pocetStran())
        return QImage();
    // Both this render and the stored picture are converted to RGB32, so Porovnej can read every
    // pixel as one 32-bit QRgb.
    return VykresliStranu(d.strana(i), Dpi).convertToFormat(QImage::Format_RGB32);
}

// Differing pixels; `rozdil` shows them red over a pale copy of the fresh render.
qsizetype Porovnej(const QImage &novy, const QImage &ulozeny, QImage &rozdil)
{
    // The difference picture starts as a copy of the fresh render to get its size and format; the
    // loop below then overwrites every pixel.
    rozdil = novy.copy();
    qsizetype pocet = 0;
    for (int y = 0; y < novy.height(); ++y) {
        // The caller checks that both images have the same size, and both are RGB32, so each scan
        // line holds width() QRgb values in either image.
        const QRgb *a = reinterpret_cast<const QRgb *>(novy.constScanLine(y));
        const QRgb *b = reinterpret_cast<const QRgb *>(ulozeny.constScanLine(y));
        QRgb *r = reinterpret_cast<QRgb *>(rozdil.scanLine(y));
        for (int x = 0; x < novy.width(); ++x) {
            // Only the grey levels are compared. Grey 0 against 255 counts as different (255 >
            // 96), while 100 against 180 does not (80).
            const bool jiny = qAbs(qGray(a[x]) - qGray(b[x])) > PrahSedi;
            pocet += jiny;
            // Unchanged pixels keep a quarter of their darkness and are tinted towards blue: grey
            // 0 becomes (192, 192, 255), and white stays white.
            r[x] = jiny ? qRgb(255, 0, 0) : qRgb(255 - (255 - qGray(a[x])) / 4, 255 - (255 - qGray(a[x])) / 4, 255);
        }
    }
    return pocet;
}

} // namespace

TEST(VykresleneStranky, ThePicturesInDocsMatchTheComposition)
{
    // Only the value 1 turns on re-rendering; an unset or non-numeric variable reads as 0 and
    // leaves the comparison on.
    const bool prekreslit = qEnvironmentVariableIntValue("VELO_RENDER_UPDATE") == 1;
    const QList<Obrazek> obrazky = SeznamObrazku();
    QStringList nazvy;
    for (const Obrazek &o : obrazky) {
        SCOPED_TRACE(o.nazev.toStdString());
        const QString soubor = o.nazev + QStringLiteral(".png");
        // Every name is remembered, even one that then fails, so the stray-file check at the end
        // does not flag it.
        nazvy << soubor;
        const QImage novy = Vykresli(o);
        // ASSERT returns from the whole test, so a missing page also leaves the pictures after it
        // unchecked.
        ASSERT_FALSE(novy.isNull()) << "the composition has no such page";
        if (prekreslit) {
            // In update mode the fresh render replaces the reference picture, and nothing is
            // compared.
            EXPECT_TRUE(novy.save(Obrazky + soubor)) << (Obrazky + soubor).toStdString();
            continue;
        }
        // A missing or unreadable file gives a null QImage, which the next assertion catches.
        const QImage ulozeny = QImage(Obrazky + soubor).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(ulozeny.isNull()) << "no picture " << (Obrazky + soubor).toStdString()
                                       << "; `make renders` draws it";
        // The output folder is created before any failure below tries to save into it.
        QDir().mkpath(Vystup);
        // Pictures of different sizes cannot be compared pixel by pixel, so only the fresh render
        // is saved, for inspection.
        if (ulozeny.size() != novy.size()) {
            novy.save(Vystup + soubor);
            ADD_FAILURE() << "size " << novy.width() << "x" << novy.height() << " instead of " << ulozeny.width() << "x"
                          << ulozeny.height() << "; fresh render in " << (Vystup + soubor).toStdString();
            continue;
        }
        QImage rozdil;
        const qsizetype jinych = Porovnej(novy, ulozeny, rozdil);
        // The limit grows with the page: for 661 × 935 pixels it is 123.
        const qsizetype mez = qsizetype(PodilPixelu * novy.width() * novy.height());
        if (jinych > mez) {
            novy.save(Vystup + soubor);
            rozdil.save(Vystup + o.nazev + QStringLiteral("-rozdil.png"));
            ADD_FAILURE() << jinych << " pixels differ (at most " << mez << "); fresh render and difference in "
                          << Vystup.toStdString() << "; if the change is intended, run `make renders`";
        }
    }

    // Every page picture has its composition here.
    for (const QFileInfo &f : QDir(Obrazky).entryInfoList({QStringLiteral("*.png")}, QDir::Files))
        if (!nazvy.contains(f.fileName()) && !Okna.contains(f.fileName())) {
            // When re-rendering, a picture that no entry produces is deleted, so a renamed or
            // dropped composition leaves no stale file behind. Otherwise such a picture fails the
            // test. Okna lists the window screenshots that are exempt from this check.
            if (prekreslit)
                EXPECT_TRUE(QFile::remove(f.filePath())) << f.filePath().toStdString();
            else
                ADD_FAILURE() << f.fileName().toStdString() << " is no render of this test";
        }
}
