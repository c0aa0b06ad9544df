/*
 * Builds an installation medium in an output folder from the register folder, program files and
 * settings named in ZadaniMedia. VyrobMedium clears the output folder's top-level files, reads two
 * register keys and sorts the register folder. Catalogues go into both archives, ZQ registers are
 * encrypted into the precinct archive, and the remaining XML files lie on the medium. It writes
 * the precinct archive and settings, then the receiving point's archive, files and settings when
 * CISPM.XML is present. Last it copies the setup program, settings, the optional tool and the
 * runtime folder. ZapisZip writes the archives through libzip with Unix permissions per entry.
 */
#include "setup/VyrobaMedia.h"

#include "platform/ZipError.h"

#include "data/Nastaveni.h"
#include "export/Unlib.h"
#include "platform/AtomicWrite.h"
#include "platform/PathResolver.h"
#include "platform/Runtime.h"
#include "setup/Instalace.h"
#include "setup/NastaveniInstalace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>

#include <zip.h>

using platform::withSlash;

namespace {

// A single archive entry or medium file: its name there, its bytes and its Unix permission bits.
struct Polozka
{
    QString nazev;
    QByteArray obsah;
    int prava = 0644;
};

// Permissions collapse to 0755 when the owner may execute the source and to 0644 otherwise; no
// other bits are carried over.
Result<Polozka> soubor(const QString &cesta, const QString &nazev)
{
    Result<QByteArray> b = unlib::CtiSoubor(cesta);
    if (!b.ok())
        return b.status();
    const QFile::Permissions p = QFile::permissions(cesta);
    return Polozka{nazev, b.value(), (p & QFileDevice::ExeOwner) ? 0755 : 0644};
}

// Matches the three prefixes case-insensitively, so "zqrz01.xml" counts as well.
bool jeRegistr(const QString &nazev)
{
    const QString u = nazev.toUpper();
    return u.startsWith(QLatin1String("ZQRZ")) || u.startsWith(QLatin1String("ZQRS")) ||
           u.startsWith(QLatin1String("ZQRK"));
}

// Splits the entries into the two parallel lists ZapisZip takes, where index i of prava belongs to
// entry i.
Status zapisArchiv(const QString &cesta, const QList<Polozka> &polozky)
{
    QList<QPair<QString, QByteArray>> p;
    QList<int> prava;
    for (const Polozka &x : polozky) {
        p.append({x.nazev, x.obsah});
        prava << x.prava;
    }
    return ZapisZip(cesta, p, prava);
}

// MD5Prog and InstalacniHeslo are written only when non-empty, so the precinct edition, which
// passes empty strings, has neither line. [Registry] numbers the names from 0 in the given order,
// for example "0=a.xml" and "1=b.xml".
QString ini(const QString &misto, const ZadaniMedia &z, qint64 delka, const QStringList &registry, const QString &md5,
            const QString &heslo)
{
    QString t = QStringLiteral("; Nastavení instalace. Vyrobeno příkazem zqtool medium.\n[Instalace]\n");
    t += QStringLiteral("Misto=") + misto + QLatin1Char('\n');
    t += QStringLiteral("demo=") + (z.demo ? QStringLiteral("A") : QStringLiteral("N")) + QLatin1Char('\n');
    t += QStringLiteral("DelkaArchivu=") + QString::number(delka) + QLatin1Char('\n');
    t += QStringLiteral("Datum=") + z.datum + QLatin1Char('\n');
    if (!md5.isEmpty())
        t += QStringLiteral("MD5Prog=") + md5 + QLatin1Char('\n');
    t += QStringLiteral("Protokol=") + (z.protokol ? QStringLiteral("A") : QStringLiteral("N")) + QLatin1Char('\n');
    if (!heslo.isEmpty())
        t += QStringLiteral("InstalacniHeslo=") + heslo + QLatin1Char('\n');
    if (!z.runtime.isEmpty())
        t += QStringLiteral("Prostredi=A\n");
    t += QStringLiteral("[Registry]\n");
    for (int i = 0; i < registry.size(); ++i)
        t += QString::number(i) + QLatin1Char('=') + registry.at(i) + QLatin1Char('\n');
    return t;
}

// The runtime folder on the medium: every file of `zdroj` copied, and the list of their
// digests that the installation checks them against.
Status zapisRuntime(const QString &zdroj, const QString &medium, QStringList &zpravy)
{
    namespace rt = platform::runtime;
    // A runtime folder from an earlier build is deleted first, so files no longer in the source do
    // not linger without a line in the list.
    const QString cil = medium + QLatin1String(rt::Slozka) + QLatin1Char('/');
    std::error_code chyba;
    // remove_all treats a missing folder as nothing to do, not as an error.
    std::filesystem::remove_all(QFile::encodeName(QDir::cleanPath(cil)).constData(), chyba);
    if (chyba)
        return Status::failure(QStringLiteral("Adresář „%1“ nelze smazat.").arg(cil));
    const QDir koren(QDir(zdroj).absolutePath());
    if (!koren.exists())
        return Status::failure(QStringLiteral("Adresář „%1“ neexistuje.").arg(zdroj));
    QStringList soubory;
    // Hidden files are included. The names are sorted so that the list file comes out in a stable
    // order.
    QDirIterator it(koren.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        soubory << koren.relativeFilePath(it.next());
    soubory.sort();
    QByteArray seznam;
    for (const QString &rel : soubory) {
        // A list file found in the source is not copied, because a fresh one is written below.
        if (rel == QLatin1String(rt::Seznam))
            continue;
        Result<QByteArray> obsah = unlib::CtiSoubor(koren.filePath(rel));
        if (!obsah.ok())
            return obsah.status();
        if (!QDir().mkpath(QFileInfo(cil + rel).absolutePath()))
            return Status::failure(
                QStringLiteral("Adresář „%1“ nelze vytvořit.").arg(QFileInfo(cil + rel).absolutePath()));
        if (Status s = platform::writeFileAtomically(cil + rel, obsah.value()); !s.ok())
            return s;
        // Each line is the digest, two spaces and the relative path, the form
        // RuntimeSet::OverNaMediu parses, since its second separator may be a space.
        seznam +=
            QCryptographicHash::hash(obsah.value(), QCryptographicHash::Sha256).toHex() + "  " + rel.toUtf8() + '\n';
    }
    if (Status s = platform::writeFileAtomically(cil + QLatin1String(rt::Seznam), seznam); !s.ok())
        return s;
    if (Status s = platform::writeFileAtomically(medium + QLatin1String(rt::QtConf), rt::obsahQtConf()); !s.ok())
        return s;
    zpravy << cil + QStringLiteral(" (%1 souborů)").arg(soubory.size());
    return Status();
}

} // namespace

// Any existing file is removed first. Added entries are only staged until zip_close, which writes
// the archive.
Status ZapisZip(const QString &cesta, const QList<QPair<QString, QByteArray>> &polozky, const QList<int> &prava)
{
    QFile::remove(cesta);
    int kod = 0;
    zip_t *za = zip_open(QFile::encodeName(cesta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!za)
        return Status::failure(QStringLiteral("Archiv „%1“ nelze vytvořit (chyba %2).").arg(cesta).arg(kod));
    for (int i = 0; i < polozky.size(); ++i) {
        const QByteArray &obsah = polozky.at(i).second;
        // libzip reads the buffer at zip_close; the list outlives it.
        zip_source_t *src = zip_source_buffer(za, obsah.constData(), zip_uint64_t(obsah.size()), 0);
        const QByteArray nazev = polozky.at(i).first.toUtf8();
        // A failed source creation takes the same error path as a failed add, because idx is then
        // -1.
        const zip_int64_t idx =
            src ? zip_file_add(za, nazev.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            // The source is freed only when zip_file_add did not take it; once added, it belongs
            // to the archive.
            if (src)
                zip_source_free(src);
            const QString chyba = ioerror::describeZipError(zip_error_code_zip(zip_get_error(za)),
                                                            zip_error_code_system(zip_get_error(za)));
            // zip_discard drops the unfinished archive without writing it.
            zip_discard(za);
            return Status::failure(
                QStringLiteral("Do archivu „%1“ nelze přidat „%2“: %3.").arg(cesta, polozky.at(i).first, chyba));
        }
        // The Unix mode sits in the upper 16 bits of the external attributes. 0100000 marks a
        // regular file and is ORed with the entry's permissions, so 0755 is stored as 0100755
        // shifted left by 16. A missing permission entry defaults to 0644.
        zip_file_set_external_attributes(za, zip_uint64_t(idx), 0, ZIP_OPSYS_UNIX,
                                         zip_uint32_t((0100000 | (i < prava.size() ? prava.at(i) : 0644)) << 16));
    }
    // zip_close performs the actual writing. On failure the archive stays open, so its error is
    // read and it is discarded.
    if (zip_close(za) != 0) {
        const QString chyba =
            ioerror::describeZipError(zip_error_code_zip(zip_get_error(za)), zip_error_code_system(zip_get_error(za)));
        zip_discard(za);
        return Status::failure(QStringLiteral("Archiv „%1“ nelze dokončit: %2.").arg(cesta, chyba));
    }
    return Status();
}

// zpravy may be null, and messages then go nowhere. Any failure returns at once and leaves on disk
// whatever was written so far.
Status VyrobMedium(const ZadaniMedia &z, QStringList *zpravy)
{
    auto zprava = [&](const QString &t) {
        if (zpravy)
            *zpravy << t;
    };
    // withSlash lets the file names below be appended directly.
    const QString out = withSlash(QDir(z.vystup).absolutePath());
    const QString reg = withSlash(QDir(z.registry).absolutePath());
    if (!QFileInfo(reg).isDir())
        return Status::failure(QStringLiteral("Adresář registrů „%1“ neexistuje.").arg(z.registry));
    if (!QDir().mkpath(out))
        return Status::failure(QStringLiteral("Adresář média „%1“ nelze vytvořit.").arg(out));
    // What an earlier build left (another register set, the uninstaller's copy) goes.
    for (const QFileInfo &fi : QDir(out).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::remove(fi.absoluteFilePath());

    // Both register keys must be present before anything is built.
    Result<Nastaveni> klice = Nastaveni::nacti(z.veloIni);
    if (!klice.ok())
        return klice.status();
    Result<QString> klicOkrsku = klice->klic(QStringLiteral("KlicRegistru"));
    Result<QString> klicPM = klice->klic(QStringLiteral("KlicRegistruPM"));
    if (!klicOkrsku.ok())
        return klicOkrsku.status();
    if (!klicPM.ok())
        return klicPM.status();

    // The settings file is stored in the archive as velo.ini whatever its source name.
    Result<Polozka> velo = soubor(z.veloIni, QStringLiteral("velo.ini"));
    if (!velo.ok())
        return velo.status();
    QList<Polozka> okrsek{velo.value()};
    // Both programs are required, and their names inside the archive are fixed.
    for (const auto &[cesta, nazev] :
         {std::pair{z.velomir, QStringLiteral("Velomir")}, std::pair{z.removedrive, QStringLiteral("removedrive")}}) {
        Result<Polozka> p = soubor(cesta, nazev);
        if (!p.ok())
            return p.status();
        okrsek << p.value();
    }
    // The help folder is optional. Its files keep their relative paths under napoveda/ in the
    // archive.
    if (!z.napoveda.isEmpty()) {
        const QDir napoveda(QDir(z.napoveda).absolutePath());
        QDirIterator it(napoveda.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            Result<Polozka> p = soubor(f, QStringLiteral("napoveda/") + napoveda.relativeFilePath(f));
            if (!p.ok())
                return p.status();
            okrsek << p.value();
        }
    }

    QList<Polozka> katalogy;
    QStringList registryOkrsku, registryPM;
    QList<Polozka> souboryPM;
    bool maCisPM = false;
    // Files are taken in name order, so the register lists in the settings come out sorted. Each
    // file is read before the filter below, so an unreadable file that is no register also fails
    // the build.
    for (const QFileInfo &fi : QDir(reg).entryInfoList(QDir::Files, QDir::Name)) {
        const QString n = fi.fileName();
        const QString u = n.toUpper();
        Result<Polozka> p = soubor(fi.absoluteFilePath(), n);
        if (!p.ok())
            return p.status();
        if (u == QLatin1String("COCO.TXT") || !u.endsWith(QLatin1String(".XML")))
            continue; // what the setup writes itself, and anything that is no register
        // Files whose names start with CIS, other than CISPM.XML, are catalogues for both
        // archives. CISPM.XML switches on the receiving point edition.
        if (u.startsWith(QLatin1String("CIS")) && u != QLatin1String("CISPM.XML")) {
            katalogy << p.value();
        } else if (u == QLatin1String("CISPM.XML")) {
            maCisPM = true;
            souboryPM << p.value();
            registryPM << n;
        } else if (u.startsWith(QLatin1String("ZQ"))) {
            // Precinct edition: every ZQ register encrypted inside the archive.
            Result<QByteArray> k = unlib::VytvorKontejner(p->obsah, klicOkrsku.value());
            if (!k.ok())
                return k.status();
            okrsek << Polozka{fi.completeBaseName() + QStringLiteral(".kxml"), k.value(), 0644};
            // Receiving point: the three registers keyed by its number, encrypted beside
            // the archive; the voter counts as they are.
            if (jeRegistr(n)) {
                Result<QByteArray> kp = unlib::VytvorKontejner(p->obsah, klicPM.value());
                if (!kp.ok())
                    return kp.status();
                // Example: with cisloPM "12", "zqrzabc.xml" becomes "ZQRZ12.kxml".
                const QString jmeno = u.left(4) + z.cisloPM + QStringLiteral(".kxml");
                souboryPM << Polozka{jmeno, kp.value(), 0644};
                registryPM << jmeno;
            } else {
                souboryPM << p.value();
                registryPM << n;
            }
        } else {
            // Other lists (districts) lie on the medium as register files of both editions.
            souboryPM << p.value();
            registryPM << n;
            registryOkrsku << n;
        }
    }
    // The catalogues are appended after all other entries of the precinct archive.
    okrsek << katalogy;

    // Only files that were written successfully are reported.
    auto zapisSoubor = [&](const QString &nazev, const QByteArray &obsah) -> Status {
        Status s = platform::writeFileAtomically(out + nazev, obsah);
        if (s.ok())
            zprava(out + nazev);
        return s;
    };
    const QString archivOkrsku = out + QStringLiteral("ZQarchvo.compress");
    if (Status s = zapisArchiv(archivOkrsku, okrsek); !s.ok())
        return s;
    zprava(archivOkrsku);
    // Only the files also listed for the precinct edition are written here; the rest of souboryPM
    // is written with the receiving point edition.
    for (const Polozka &p : souboryPM)
        if (registryOkrsku.contains(p.nazev))
            if (Status s = zapisSoubor(p.nazev, p.obsah); !s.ok())
                return s;
    // The archive length is taken from the file just written.
    if (Status s =
            zapisSoubor(QStringLiteral("VELINSTO.INI"), ini(QStringLiteral("Okrsek"), z, QFileInfo(archivOkrsku).size(),
                                                            registryOkrsku, QString(), QString())
                                                            .toUtf8());
        !s.ok())
        return s;

    if (maCisPM) {
        // A password is required only when the receiving point edition is built.
        if (z.heslo.isEmpty())
            return Status::failure(QStringLiteral("Chybí instalační heslo přebíracího místa."));
        Result<Polozka> sber = soubor(z.velosber, QStringLiteral("Velosber"));
        if (!sber.ok())
            return sber.status();
        QList<Polozka> pm{velo.value(), sber.value()};
        pm << katalogy;
        const QString archivPM = out + QStringLiteral("ZQarchiv.compress");
        if (Status s = zapisArchiv(archivPM, pm); !s.ok())
            return s;
        zprava(archivPM);
        for (const Polozka &p : souboryPM)
            if (Status s = zapisSoubor(p.nazev, p.obsah); !s.ok())
                return s;
        // The password field types upper case only: the medium keeps the password as it
        // can be entered, or nobody could ever enter a lower-case one.
        const QString heslo = z.heslo.toUpper();
        if (heslo != z.heslo)
            zprava(QStringLiteral("Instalační heslo je uloženo velkými písmeny, jak je pole pro heslo píše."));
        // A 16-byte salt from the system generator, where each byte keeps the low 8 bits of one
        // generated 32-bit value.
        QByteArray sul(16, 0);
        for (char &c : sul)
            c = char(QRandomGenerator::system()->generate());
        // The MD5 of the Velosber file goes into the settings as MD5Prog.
        const QString md5 = QString::fromLatin1(QCryptographicHash::hash(sber->obsah, QCryptographicHash::Md5).toHex());
        if (Status s = zapisSoubor(QStringLiteral("VELINST.INI"),
                                   ini(QStringLiteral("PrebiraciMisto"), z, QFileInfo(archivPM).size(), registryPM, md5,
                                       ZaznamHesla(heslo, sul))
                                       .toUtf8());
            !s.ok())
            return s;
    } else {
        // Without CISPM.XML, only the precinct files are on the medium.
        zprava(QStringLiteral("Registry neobsahují cispm.xml: vyrobena jen instalace okrsků."));
    }

    // The setup program and its keys.
    if (Status s = KopirujSoubor(z.velinst, out + QStringLiteral("Velinst")); !s.ok())
        return s;
    zprava(out + QStringLiteral("Velinst"));
    if (Status s = KopirujSoubor(z.veloIni, out + QStringLiteral("velo.ini")); !s.ok())
        return s;
    if (!z.zqtool.isEmpty()) {
        if (Status s = KopirujSoubor(z.zqtool, out + QStringLiteral("zqtool")); !s.ok())
            return s;
        zprava(out + QStringLiteral("zqtool"));
    }
    // The runtime messages are collected in a list of their own and then passed through zprava,
    // which tolerates a null zpravy.
    if (!z.runtime.isEmpty()) {
        QStringList zpravyRuntime;
        if (Status s = zapisRuntime(z.runtime, out, zpravyRuntime); !s.ok())
            return s;
        for (const QString &t : zpravyRuntime)
            zprava(t);
    }
    return Status();
}
