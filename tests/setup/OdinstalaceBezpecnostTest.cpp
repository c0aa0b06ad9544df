// The uninstaller against hostile layouts and against folders swapped while it deletes:
// nothing outside the installation that its own entry names is ever deleted.

#include "platform/MarkedTree.h"
#include "platform/OdkazProgramu.h"
#include "setup/Odinstalace.h"

#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using testsupport::readFile;
using testsupport::s;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {

// Every file and folder below `koren`, links as links, with the files' contents.
QMap<QString, QByteArray> snimek(const QString &koren)
{
    QMap<QString, QByteArray> out;
    // Hidden and system entries are included. Links are not followed, so a link to another tree is
    // recorded as a link, and its target's contents stay out of the map.
    QDirIterator it(koren, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QFileInfo fi(f);
        // Keys are relative to koren, so snapshots of one tree taken at different times compare
        // directly.
        const QString jmeno = QDir(koren).relativeFilePath(f);
        // The link test comes first because isDir is also true for a link to a folder.
        if (fi.isSymLink())
            out.insert(jmeno, "-> " + QFile::encodeName(fi.symLinkTarget()));
        else if (fi.isDir())
            out.insert(jmeno, "dir");
        else
            out.insert(jmeno, QCryptographicHash::hash(readFile(f), QCryptographicHash::Sha1).toHex());
    }
    return out;
}

// Files of `pred` missing from `po`.
int chybejici(const QMap<QString, QByteArray> &pred, const QMap<QString, QByteArray> &po)
{
    int n = 0;
    // Folders are skipped. Links count as files because their value is not "dir".
    for (auto it = pred.cbegin(); it != pred.cend(); ++it)
        if (it.value() != "dir" && !po.contains(it.key()))
            ++n;
    return n;
}

// An installation as the setup leaves it: program folder and precinct folders with
// their markers, a precinct's files, a menu entry per precinct and the uninstaller's.
struct Instalace
{
    QString koren;   // the installation folder, with "/"
    QString nabidka; // the menu folder Zorud2022, with "/"
    QString plocha;

    // Builds k/Velomir with Export, a marker and a program file. For each precinct it makes a
    // marked Data/<name> folder with a station file, a results file, a subfolder and a menu entry.
    // Finally it marks the menu folder and writes the Direrud2022 entry. An ASSERT failure returns
    // from this function only, leaving the layout partly built.
    void vytvor(const QString &k, const QStringList &okrsky, const QString &menu, const QString &desk)
    {
        koren = k;
        nabidka = menu + s("Zorud2022/");
        plocha = desk;
        ASSERT_TRUE(QDir().mkpath(koren + s("Velomir/Export")));
        ASSERT_TRUE(platform::markTree(koren + s("Velomir")).ok());
        ASSERT_TRUE(writeFile(koren + s("Velomir/Velomir"), "program"));
        for (const QString &o : okrsky) {
            const QString d = koren + s("Velomir/Data/") + o;
            ASSERT_TRUE(QDir().mkpath(d + s("/podadresar")));
            ASSERT_TRUE(platform::markTree(d).ok());
            ASSERT_TRUE(writeFile(d + s("/STANICE.RCD"), QByteArray(256, 0)));
            ASSERT_TRUE(writeFile(d + s("/OO999999.") + o, "vysledky " + o.toUtf8()));
            ASSERT_TRUE(writeFile(d + s("/podadresar/soubor"), "x"));
            // The precinct's entry is written before the menu folder is marked; zastupce makes the
            // folder itself.
            zastupce(o, koren + s("Velomir/"), o);
        }
        ASSERT_TRUE(QDir().mkpath(nabidka));
        ASSERT_TRUE(platform::markTree(nabidka).ok());
        // The Direrud2022 entry has an empty argument and k as its last field.
        platform::OdkazProgramu od{s("Direrud2022"), koren + s("Direrud2022"), QString(), koren};
        ASSERT_TRUE(platform::ZapisOdkaz(nabidka + s("Direrud2022.desktop"), od).ok());
    }

    // Writes the entry "Zaro-Rideziri <precinct>", which runs w + "Velomir" with the given
    // argument and has w as its last field. The hostile cases call it again to overwrite an entry
    // with paths of their own.
    void zastupce(const QString &okrsek, const QString &w, const QString &argument)
    {
        ASSERT_TRUE(QDir().mkpath(nabidka));
        const QString nazev = s("Zaro-Rideziri ") + okrsek;
        platform::OdkazProgramu o{nazev, w + s("Velomir"), argument, w};
        ASSERT_TRUE(platform::ZapisOdkaz(nabidka + nazev + s(".desktop"), o).ok());
    }
};

// Our installation, a second installation elsewhere with markers of its own, and a
// foreign tree.
struct Scena
{
    // Both installations share one desktop folder but have separate menu folders, so only our menu
    // lists our entries. The foreign tree under cizi has an installation's shape but no markers.
    Scena()
    {
        menu = d.file("nabidka/");
        plocha = d.file("plocha/");
        // Only the desktop folder is made here; vytvor makes the menu folders.
        QDir().mkpath(plocha);
        nase.vytvor(d.file("Volby/"), {s("00001"), s("00002")}, menu, plocha);
        druha.vytvor(d.file("Volby-druha/"), {s("00001")}, d.file("nabidka-druha/"), plocha);
        QDir().mkpath(d.file("cizi/Velomir/Data/00001"));
        writeFile(d.file("cizi/Velomir/Data/00001/dulezite.txt"), "cizi");
    }

    // The uninstaller is given our menu folder, not the second installation's.
    Odinstalace odinstalace() const { return Odinstalace(s("2022"), menu, plocha); }

    // What lies outside our installation.
    QMap<QString, QByteArray> venku() const
    {
        // The second installation's keys stay unprefixed and the foreign tree's get "cizi/", so
        // the two sets cannot clash.
        auto a = snimek(d.file("Volby-druha"));
        for (auto [k, v] : snimek(d.file("cizi")).asKeyValueRange())
            a.insert(s("cizi/") + k, v);
        return a;
    }

    // Declared first, so it is initialised before the other members and destroyed after them.
    TempDir d;
    QString menu, plocha;
    Instalace nase, druha;
};

} // namespace

TEST(OdinstalaceBezpecnost, HostileLayoutsDeleteNothingOutsideTheInstallation)
{
    struct Pripad
    {
        const char *nazev;
        std::function<void(Scena &)> priprav;
    };
    // Each case starts from a fresh scene and alters it before the uninstaller runs. The
    // alterations are links swapped in for folders, markers or entry paths pointing elsewhere, an
    // argument climbing out of Data, the installation reached through a link, or a precinct folder
    // without its marker.
    const Pripad pripady[] = {
        {"program folder a link to the other installation's",
         [](Scena &t) {
             ASSERT_TRUE(QDir(t.nase.koren + s("Velomir")).removeRecursively());
             // QFile::link takes the existing target first and the new link's path second.
             ASSERT_TRUE(QFile::link(t.druha.koren + s("Velomir"), t.nase.koren + s("Velomir")));
         }},
        {"Data a link",
         [](Scena &t) {
             ASSERT_TRUE(QDir(t.nase.koren + s("Velomir/Data")).removeRecursively());
             ASSERT_TRUE(QFile::link(t.druha.koren + s("Velomir/Data"), t.nase.koren + s("Velomir/Data")));
         }},
        {"precinct folder a link",
         [](Scena &t) {
             ASSERT_TRUE(QDir(t.nase.koren + s("Velomir/Data/00001")).removeRecursively());
             ASSERT_TRUE(QFile::link(t.druha.koren + s("Velomir/Data/00001"), t.nase.koren + s("Velomir/Data/00001")));
         }},
        {"marker copied into a foreign tree the entry names",
         [](Scena &t) {
             // With markers in place, the foreign tree passes any check that only looks for
             // markers.
             ASSERT_TRUE(platform::markTree(t.d.file("cizi/Velomir")).ok());
             ASSERT_TRUE(platform::markTree(t.d.file("cizi/Velomir/Data/00001")).ok());
             t.nase.zastupce(s("00001"), t.d.file("cizi/Velomir/"), s("00001"));
         }},
        {"entry's Path in the other installation",
         [](Scena &t) { t.nase.zastupce(s("00001"), t.druha.koren + s("Velomir/"), s("00001")); }},
        {"argument leading out of Data",
         [](Scena &t) { t.nase.zastupce(s("00001"), t.nase.koren + s("Velomir/"), s("../../Volby-druha")); }},
        {"installation reached through a link",
         [](Scena &t) {
             // odkaz-na-volby is a link to our installation folder. Both the uninstaller's entry
             // and the precinct's entry are rewritten to go through it.
             ASSERT_TRUE(QFile::link(t.nase.koren, t.d.file("odkaz-na-volby")));
             platform::OdkazProgramu od{s("Direrud2022"), t.d.file("odkaz-na-volby/Direrud2022"), QString(),
                                        t.d.file("odkaz-na-volby/")};
             ASSERT_TRUE(platform::ZapisOdkaz(t.nase.nabidka + s("Direrud2022.desktop"), od).ok());
             t.nase.zastupce(s("00001"), t.d.file("odkaz-na-volby/Velomir/"), s("00001"));
         }},
        {"precinct folder without the marker",
         [](Scena &t) { ASSERT_TRUE(QFile::remove(t.nase.koren + s("Velomir/Data/00001/.velo-instalace"))); }},
    };
    // Sums, over all cases, the files that vanished outside our installation; it is printed at the
    // end as a summary.
    int smazanoVenku = 0;
    for (const Pripad &p : pripady) {
        SCOPED_TRACE(p.nazev);
        Scena t;
        p.priprav(t);
        // Snapshots are taken after the hostile change, so the comparisons see only what the
        // uninstaller did.
        const auto predVenku = t.venku();
        const auto predNase = snimek(t.d.file("Volby"));
        // Every case must be refused as a whole, not partly carried out.
        const Result<Odinstalace::Odebrano> v = t.odinstalace().Odeber({s("Zaro-Rideziri 00001")});
        EXPECT_FALSE(v.ok()) << "removal went ahead";
        // v->konec is read only when v.ok(), so a removal that wrongly succeeded is also checked
        // for having gone on to end the whole installation.
        EXPECT_FALSE(v.ok() && v->konec);
        smazanoVenku += chybejici(predVenku, t.venku());
        EXPECT_EQ(t.venku(), predVenku);
        EXPECT_EQ(snimek(t.d.file("Volby")), predNase) << "a refused removal changes nothing";
        // A refused removal leaves the precinct's menu entry in place.
        EXPECT_TRUE(QFileInfo::exists(t.nase.nabidka + s("Zaro-Rideziri 00001.desktop"))) << "a refused entry stays";
    }
    std::printf("[ hostile layouts: %d, files deleted outside the installation: %d ]\n", int(std::size(pripady)),
                smazanoVenku);
}

TEST(OdinstalaceBezpecnost, OrdinaryRemovalOfAPrecinctThenOfTheWhole)
{
    Scena t;
    Odinstalace od = t.odinstalace();
    // Entries are listed by their menu names, one per precinct; the Direrud2022 entry is not among
    // them.
    ASSERT_EQ(od.Polozky(), (QStringList{s("Zaro-Rideziri 00001"), s("Zaro-Rideziri 00002")}));
    const auto predDruha = snimek(t.d.file("Volby-druha"));
    // Removing one precinct of two deletes only its folder; the program and the other precinct
    // stay.
    Result<Odinstalace::Odebrano> v = od.Odeber({s("Zaro-Rideziri 00001")});
    ASSERT_TRUE(v.ok()) << v.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(t.nase.koren + s("Velomir/Data/00001")));
    EXPECT_TRUE(QFileInfo::exists(t.nase.koren + s("Velomir/Data/00002/STANICE.RCD")));
    // A work folder a killed installation left, and the user's own "temp".
    ASSERT_TRUE(QDir().mkpath(t.nase.koren + s("temp-Ab12Cd/pod")));
    // temp-Ab12Cd carries a marker like the folders setup makes, while temp has none and holds a
    // user file.
    ASSERT_TRUE(platform::markTree(t.nase.koren + s("temp-Ab12Cd")).ok());
    ASSERT_TRUE(QDir().mkpath(t.nase.koren + s("temp")));
    ASSERT_TRUE(writeFile(t.nase.koren + s("temp/moje.txt"), "moje"));
    // Removing the last precinct ends the installation. konec is set, and Velomir and the marked
    // work folder go, while the unmarked temp stays. The message asks the user to delete the
    // installation folder by hand.
    v = od.Odeber({s("Zaro-Rideziri 00002")});
    ASSERT_TRUE(v.ok()) << v.error().toStdString();
    EXPECT_TRUE(v->konec);
    EXPECT_FALSE(QFileInfo::exists(t.nase.koren + s("Velomir")));
    EXPECT_FALSE(QFileInfo::exists(t.nase.koren + s("temp-Ab12Cd")));
    EXPECT_EQ(readFile(t.nase.koren + s("temp/moje.txt")), QByteArray("moje"));
    EXPECT_EQ(v->zprava, s("Pro úplnou odinstalaci odeberte adresář ") + t.nase.koren);
    // Neither removal touched the second installation.
    EXPECT_EQ(snimek(t.d.file("Volby-druha")), predDruha);
}

TEST(OdinstalaceBezpecnost, AFolderSwappedDuringDeletionDoesNotRedirectIt)
{
    Scena t;
    // Between the check and the deletion, Data is moved away and a link to the other
    // installation's Data takes its place.
    platform::setBeforeRemovalHook([&t] {
        ASSERT_TRUE(QDir().rename(t.nase.koren + s("Velomir/Data"), t.nase.koren + s("Velomir/Data.puvodni")));
        ASSERT_TRUE(QFile::link(t.druha.koren + s("Velomir/Data"), t.nase.koren + s("Velomir/Data")));
    });
    const auto predDruha = snimek(t.d.file("Volby-druha"));
    // The outcome is not checked: refusing and removing are both acceptable here, and only where
    // the deletion happened matters.
    const Result<Odinstalace::Odebrano> v = t.odinstalace().Odeber({s("Zaro-Rideziri 00001")});
    // The hook is global state; clearing it keeps later tests from running the swap.
    platform::setBeforeRemovalHook({});
    // The second installation's Data, reachable under our Data path during the removal, must be
    // unchanged.
    EXPECT_EQ(snimek(t.d.file("Volby-druha")), predDruha);
    // What was deleted was the opened folder, wherever it went.
    EXPECT_FALSE(QFileInfo::exists(t.nase.koren + s("Velomir/Data.puvodni/00001")));
    EXPECT_TRUE(QFileInfo::exists(t.nase.koren + s("Velomir/Data.puvodni/00002/STANICE.RCD")));
    (void)v;
}

TEST(OdinstalaceBezpecnost, ConcurrentSwapsDuringRemovals)
{
    // Another thread swaps the precinct's parent folder for a link to the other
    // installation's and back as fast as it can while removals run; whatever moment it
    // hits, nothing of the other installation goes.
    Scena t;
    // 30 rounds normally, 300 when VELO_ZABITI_VSE holds a nonzero number.
    const int kol = qEnvironmentVariableIntValue("VELO_ZABITI_VSE") ? 300 : 30;
    const auto predDruha = snimek(t.d.file("Volby-druha"));
    const QByteArray data = QFile::encodeName(t.nase.koren + s("Velomir/Data"));
    const QByteArray skutecna = QFile::encodeName(t.nase.koren + s("Velomir/Data.skutecna"));
    const QByteArray cizi = QFile::encodeName(t.druha.koren + s("Velomir/Data"));
    // konec stops the swapper, pauza asks it to rest, and klid is its reply that it rests. vymen
    // counts only swaps that actually put a link in place.
    std::atomic<bool> konec{false}, pauza{true}, klid{false};
    std::atomic<int> vymen{0};
    std::thread vymenovac([&] {
        while (!konec) {
            // klid is set at the top of the loop, after any swap has been undone, so a resting
            // swapper has left the real Data in its place.
            if (pauza) {
                klid = true;
                std::this_thread::yield();
                continue;
            }
            klid = false;
            // A failed rename skips this round. A failed symlink still renames the real folder
            // back.
            if (::rename(data.constData(), skutecna.constData()) == 0) {
                if (::symlink(cizi.constData(), data.constData()) == 0) {
                    ++vymen;
                    // Yielding while the link is in place gives the removal a chance to run into
                    // it.
                    std::this_thread::yield();
                    ::unlink(data.constData());
                }
                ::rename(skutecna.constData(), data.constData());
            }
            std::this_thread::yield();
        }
    });
    // Stopped and joined however the test ends.
    struct Konec
    {
        std::atomic<bool> &konec;
        std::thread &vlakno;
        // An ASSERT failure returns from the test body, and destroying a still-joinable
        // std::thread calls std::terminate. This destructor therefore stops and joins the thread
        // on every way out.
        ~Konec()
        {
            konec = true;
            // After the normal end has already joined, the thread is no longer joinable and is
            // skipped.
            if (vlakno.joinable())
                vlakno.join();
        }
    } zastav{konec, vymenovac};
    int odebrano = 0;
    for (int i = 0; i < kol; ++i) {
        // A new precinct is put in place while the swapper rests.
        pauza = true;
        while (!klid)
            std::this_thread::yield();
        // Precinct names are 100 + i padded to five digits: round 0 gives 00100 and round 299
        // gives 00399, clear of 00001 and 00002.
        const QString okrsek = QStringLiteral("%1").arg(100 + i, 5, 10, QLatin1Char('0'));
        const QString adr = t.nase.koren + s("Velomir/Data/") + okrsek;
        ASSERT_TRUE(QDir().mkpath(adr + s("/pod")));
        ASSERT_TRUE(platform::markTree(adr).ok());
        ASSERT_TRUE(writeFile(adr + s("/pod/soubor"), "x"));
        t.nase.zastupce(okrsek, t.nase.koren + s("Velomir/"), okrsek);
        // klid is cleared before the swapper resumes, so the later wait needs a fresh report of
        // rest.
        klid = false;
        pauza = false;
        const Result<Odinstalace::Odebrano> v = t.odinstalace().Odeber({s("Zaro-Rideziri ") + okrsek});
        // Either result is acceptable; the counts are only reported.
        if (v.ok())
            ++odebrano;
        pauza = true;
        while (!klid)
            std::this_thread::yield();
        // Checked every round while the swapper rests, so a loss shows up in the round that caused
        // it.
        ASSERT_EQ(snimek(t.d.file("Volby-druha")), predDruha) << "round " << i;
    }
    // Joined here so the swap count is final before printing.
    konec = true;
    vymenovac.join();
    std::printf("[ removals during swaps: %d (%d went through, the others were refused), swaps: %d ]\n", kol, odebrano,
                vymen.load());
    // A final count of the second installation's files that are gone after all rounds.
    EXPECT_EQ(chybejici(predDruha, snimek(t.d.file("Volby-druha"))), 0);
}
