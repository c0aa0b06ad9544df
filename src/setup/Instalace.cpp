/*
 * Installs the program from a medium in stages that share the object's state.
 * PripravPracovniAdresar needs AdresarInstalace, set by ZvolAdresar or NajdiPredchoziInstalaci; it
 * fills a fresh work directory with the unpacked archive and the decrypted registers, checks that
 * the medium is complete, loads the runtime and places the uninstaller. The checks then read that
 * directory. NajdiObec or KontrolaObce leaves the municipality's row in m_radekObce for
 * KontrolaOkrsku, and KontrolaOkrsku or KontrolaStanice writes coco.txt or pm.txt into it.
 * BInstalovat requires the work directory: it stages folders beside their places, converts the
 * registers, writes the station file, swaps the folder in and creates the shortcuts last.
 */
#include "setup/Instalace.h"

#include "data/Adresare.h"
#include "data/CteniSouboru.h"
#include "data/KopieSouboru.h"
#include "data/RecordFile.h"
#include "data/TMonitorZaznam.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"
#include "export/Pristupy.h"
#include "export/Unlib.h"
#include "platform/AtomicWrite.h"
#include "platform/IoError.h"
#include "platform/MarkedTree.h"
#include "platform/OdkazProgramu.h"
#include "platform/PathResolver.h"
#include "platform/Runtime.h"
#include "setup/PracovniAdresar.h"
#include "setup/PrevodRegistru.h"
#include "setup/RegistrXml.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using platform::resolvePath;
using platform::withSlash;

namespace {

// An XML register of the installation (the national registers run to hundreds of MB),
// and a file of the medium the setup copies (the archive, the program).
constexpr cteni::DruhSouboru kRegistr{1024LL * 1024 * 1024, "registr"};
constexpr cteni::DruhSouboru kSouborInstalace{2048LL * 1024 * 1024, "soubor instalace"};

// The municipality code that marks a demonstration installation (NajdiObec compares the installed
// coco file's "obec" with it), and the precinct number its shortcuts carry in their names.
const QString kDemoObec = QStringLiteral("999999");
const QString kDemoOkrsek = QStringLiteral("00999");

// Files of `adresar` whose names match the mask without regard to case, by name.
QStringList soubory(const QString &adresar, const QString &maska)
{
    QDir d(adresar);
    d.setNameFilters({maska});
    // Directories never match, hidden files do. Without QDir::CaseSensitive the masks match in any
    // case, so "ZQ*.kxml" also finds "zq1.KXML".
    d.setFilter(QDir::Files | QDir::Hidden);
    d.setSorting(QDir::Name);
    QStringList out;
    for (const QFileInfo &fi : d.entryInfoList())
        out << fi.fileName();
    return out;
}

// Walks the rows of a register (the document element's children) and returns the first
// row that `vyber` accepts, with every child element as a pair.
Result<std::optional<SeznamHodnot>> najdiRadek(const QString &cesta,
                                               const std::function<bool(const SeznamHodnot &)> &vyber)
{
    // The whole register is read at once, refused above the 1 GiB limit of kRegistr.
    const Result<QByteArray> obsah = cteni::CtiCelySoubor(cesta, kRegistr);
    if (!obsah.ok())
        return obsah.status();
    QXmlStreamReader xml(obsah.value());
    // Captures the reader by reference, so the message carries the line and error of the moment
    // the parse failed, not of the moment the lambda was made.
    auto chyba = [&] {
        return Result<std::optional<SeznamHodnot>>::failure(QStringLiteral("Soubor „%1“, řádek %2: %3.")
                                                                .arg(cesta)
                                                                .arg(xml.lineNumber())
                                                                .arg(PopisChybyXml(xml.error())));
    };
    // The first start element is the document element. When there is none, a parse error is
    // reported as such; otherwise the file is refused as holding no XML element.
    if (!xml.readNextStartElement())
        return xml.hasError() ? chyba()
                              : Result<std::optional<SeznamHodnot>>::failure(
                                    QStringLiteral("Soubor „%1“ neobsahuje žádný prvek XML.").arg(cesta));
    // Each child of the document element is one row. The inner loop ends at the row's end tag,
    // because readNextStartElement returns false there.
    while (xml.readNextStartElement()) {
        SeznamHodnot radek;
        while (xml.readNextStartElement()) {
            const QString nazev = xml.name().toString();
            // IncludeChildElements gathers the text of nested elements into the value, instead of
            // stopping with an error.
            radek.append({nazev, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
        }
        // Checked before `vyber` sees the row, so a row cut short by a parse error is never
        // accepted.
        if (xml.hasError())
            return chyba();
        // The first accepted row ends the walk; the rows after it are not parsed.
        if (vyber(radek))
            return std::optional<SeznamHodnot>(radek);
    }
    if (xml.hasError())
        return chyba();
    // An empty optional means "read fine, no row matched", which is different from the failures
    // above.
    return std::optional<SeznamHodnot>();
}

// The source file's permission bits as the system keeps them (programs stay executable).
int unixovaPrava(const QString &cesta)
{
    // stat follows links, so a program reached through a link gets the bits of its target. The
    // value is -1 when stat fails.
    struct stat st;
    if (::stat(QFile::encodeName(cesta).constData(), &st) != 0)
        return -1;
    // Only the nine rwx bits are kept: a mode of 0100755 gives 0755.
    return int(st.st_mode & 0777);
}

bool jsouCislice(const QString &t)
{
    // Anchored and with "+", so "" and "12a" fail and only a string made wholly of ASCII digits
    // passes.
    static const QRegularExpression re(QStringLiteral("^[0-9]+$"));
    return re.match(t).hasMatch();
}

// A data file of a precinct ("EO999999.00999") or a result file with anything in it.
bool maVysledky(const QString &adresar)
{
    // Data files and the entry form's journals (values typed after the last save).
    static const QRegularExpression datovy(QStringLiteral("^[EO][OC].*\\.[0-9]{5}(\\.zurnal(\\.poskozeny)?)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Any file whose name fits the data pattern counts, whatever it holds. Examples are
    // "EO999999.00999" and "EO999999.00999.zurnal.poskozeny".
    for (const QFileInfo &fi : QDir(adresar).entryInfoList(QDir::Files | QDir::Hidden)) {
        if (datovy.match(fi.fileName()).hasMatch())
            return true;
        const QString jmeno = fi.fileName().toUpper();
        // These three record files count only when some byte is not zero. A file of zero bytes
        // only, or an empty one, holds no results.
        if (jmeno == QLatin1String("HLASO.RCD") || jmeno == QLatin1String("KOMISE.RCD") ||
            jmeno == QLatin1String("INFOK83.RCD")) {
            QFile f(fi.absoluteFilePath());
            if (!f.open(QIODevice::ReadOnly))
                return true; // unreadable: keep it rather than lose it
            const QByteArray b = f.readAll();
            for (char c : b)
                if (c != 0)
                    return true;
        }
    }
    return false;
}

// An existing directory succeeds at once. errno is cleared first so that a value left from earlier
// calls is not reported. When mkpath fails without setting errno, EACCES is described instead.
Status vytvorAdresar(const QString &cesta)
{
    if (QFileInfo(cesta).isDir())
        return Status();
    errno = 0;
    if (QDir().mkpath(cesta))
        return Status();
    return Status::failure(
        QStringLiteral("Adresář „%1“ nelze vytvořit: %2.").arg(cesta, ioerror::describeErrno(errno ? errno : EACCES)));
}

// A folder holding nothing, or only the temporary file of a marker whose writing was
// cut short (as installations before the marker came with the folder left them).
bool prazdnyAdresar(const QString &adresar)
{
    // Matches "<marker>.<1–10 digits>-<1–2 digits>.tmp", for example "<marker>.48213-3.tmp", where
    // <marker> is platform::InstallationMarker escaped literally.
    static const QRegularExpression znacka(
        QStringLiteral("^") + QRegularExpression::escape(QString::fromLatin1(platform::InstallationMarker)) +
        QStringLiteral("\\.[0-9]{1,10}-[0-9]{1,2}\\.tmp$"));
    // Hidden and system entries are listed too, so nothing escapes the check. A folder with no
    // entries at all is empty.
    for (const QString &n :
         QDir(adresar).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!znacka.match(n).hasMatch())
            return false;
    return true;
}

// "Data" and "Export" in any case: the folders of the commission's results and exports.
bool jeAdresarDat(const QString &nazev)
{
    return nazev.compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0 ||
           nazev.compare(QLatin1String("Export"), Qt::CaseInsensitive) == 0;
}

// What a complete medium puts into the work directory (names or masks, any case).
QStringList povinneSoubory(bool pm)
{
    // The same program folder names as slozkaProgramu. The masks go through `soubory`, so a
    // medium's "ZQRZ01.XML" satisfies "ZQRZ*.xml".
    QStringList out{pm ? QStringLiteral("Velosber") : QStringLiteral("Velomir"),
                    QStringLiteral("velo.ini"),
                    QStringLiteral("CISCHYBY.XML"),
                    QStringLiteral("cnumnuts.xml"),
                    QStringLiteral("ZQRZ*.xml"),
                    QStringLiteral("ZQrvok*.XML")};
    if (pm)
        out << QStringLiteral("CISAKCE.XML") << QStringLiteral("cispm.xml");
    return out;
}

// A folder name beside a precinct's place that an installation uses while it works.
QString docasnyOkrsek(const QString &okrsek, const char *druh)
{
    // For example, ("00123", "novy") gives ".00123.novy-". The leading dot hides the folder, and
    // the trailing dash is where the temporary folder's suffix follows.
    return QLatin1Char('.') + okrsek + QLatin1Char('.') + QLatin1String(druh) + QLatin1Char('-');
}

// A folder an installation builds beside its place: it goes however the installation
// ends, unless it was put in place (then `cesta` is cleared or names what it replaced).
struct DocasnyAdresar
{
    // Not copyable, so exactly one owner removes the folder. Clearing `cesta` hands the folder
    // over; the destructor then does nothing.
    QString cesta;
    DocasnyAdresar() = default;
    DocasnyAdresar(const DocasnyAdresar &) = delete;
    DocasnyAdresar &operator=(const DocasnyAdresar &) = delete;
    ~DocasnyAdresar()
    {
        if (!cesta.isEmpty())
            (void)platform::removeTree(QDir::cleanPath(cesta));
    }
};

// Removes the folders named `predpona`… in `rodic` that an installation killed half-way
// left beside their places (only marked ones, never through a link).
void smazZbytkyPriprav(const QString &rodic, const QString &predpona)
{
    // NoSymLinks together with the marker test means only real folders that an installation marked
    // are removed, never a link's target or a folder of the user's.
    for (const QString &n : QDir(rodic).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (n.startsWith(predpona) && platform::isMarkedTree(withSlash(rodic) + n))
            (void)platform::removeTree(withSlash(rodic) + n);
}

void synchronizujAdresar(const QString &adresar)
{
    // Syncs the directory itself, so that renames within it reach the disk. A path that cannot be
    // opened as a directory is skipped silently.
    const int dfd = ::open(QFile::encodeName(adresar).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
}

Status smazSoubor(const QString &cesta)
{
    // A missing file counts as deleted, so the caller can delete before it writes without checking
    // first. A directory fails, because unlink does not remove directories.
    if (::unlink(QFile::encodeName(cesta).constData()) == 0 || errno == ENOENT)
        return Status();
    return Status::failure(ioerror::fromErrno(ioerror::Operation::Delete, cesta, errno));
}

} // namespace

// Names compare in any case and the first match wins. A missing name and an empty value both give
// an empty string.
QString Hodnota(const SeznamHodnot &seznam, const QString &nazev)
{
    for (const auto &p : seznam)
        if (p.first.compare(nazev, Qt::CaseInsensitive) == 0)
            return p.second;
    return QString();
}

Status UlozSeznam(const QString &cesta, const SeznamHodnot &seznam)
{
    // One "name=value" line per pair, in order, with no quoting. NactiSeznam reads back exactly
    // this layout.
    QByteArray text;
    for (const auto &p : seznam)
        text += (p.first + QLatin1Char('=') + p.second + QLatin1Char('\n')).toUtf8();
    return platform::writeFileAtomically(cesta, text);
}

Result<SeznamHodnot> NactiSeznam(const QString &cesta)
{
    // The size limit of cteni::Nastaveni applies. Any byte sequence that is not valid UTF-8
    // refuses the whole file, rather than decoding it with replacement characters.
    const Result<QByteArray> obsah = cteni::CtiCelySoubor(cesta, cteni::Nastaveni);
    if (!obsah.ok())
        return obsah.status();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(obsah.value());
    if (utf8.hasError())
        return Result<SeznamHodnot>::failure(QStringLiteral("Soubor „%1“ není v kódování UTF-8.").arg(cesta));
    SeznamHodnot out;
    // Splits on '\n' and drops one trailing '\r', so files with CRLF line ends read the same as
    // files with LF.
    for (QString line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines with no '=', or that start with '=', are skipped. The name is trimmed but the
        // value is not: "obec = 12" gives ("obec", " 12"). Duplicate names are all kept, and
        // Hodnota returns the first.
        if (eq > 0)
            out.append({line.left(eq).trimmed(), line.mid(eq + 1)});
    }
    return out;
}

bool MaDostMista(qint64 volne)
{
    // A negative value never passes. Otherwise the integer quotient must exceed 30, so exactly 31
    // × 1028576 bytes passes and one byte less does not.
    return volne >= 0 && volne / 1028576 > 30;
}

// Carries over the source's permission bits, so unpacked programs stay executable. The 2 GiB limit
// of kSouborInstalace applies.
Status KopirujSoubor(const QString &zdroj, const QString &cil)
{
    // Piece by piece: an archive of gigabytes never lies in memory.
    return cteni::KopirujSoubor(zdroj, cil, kSouborInstalace, unixovaPrava(zdroj));
}

// Copies depth first in name order and skips symbolic links entirely. The first failure stops the
// copy and leaves what was already copied in `cil`.
Status KopirujStrom(const QString &zdroj, const QString &cil)
{
    if (Status s = vytvorAdresar(cil); !s.ok())
        return s;
    const QDir z(zdroj);
    for (const QFileInfo &fi :
         z.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        if (fi.isSymLink())
            continue;
        const QString c = withSlash(cil) + fi.fileName();
        Status s = fi.isDir() ? KopirujStrom(fi.absoluteFilePath(), c) : KopirujSoubor(fi.absoluteFilePath(), c);
        if (!s.ok())
            return s;
    }
    return Status();
}

// The source gets a trailing slash, so `m_zdroj + name` forms a path throughout.
Instalace::Instalace(NastaveniInstalace nastaveni, Nastaveni klice, QString zdroj, QString programSetupu)
    : m_nastaveni(std::move(nastaveni)), m_klice(std::move(klice)), m_zdroj(withSlash(zdroj)),
      m_programSetupu(std::move(programSetupu))
{
    slozkaNabidky = platform::SlozkaNabidky();
    slozkaPlochy = platform::SlozkaPlochy();
    VerzeWin = VerzeWinTohotoSystemu();
}

Instalace::~Instalace()
{
    // However the installation ended, its work directory (with the decrypted registers)
    // does not stay; log mode keeps it on purpose.
    if (!m_pracovni.isEmpty() && !m_nastaveni.jeLog())
        (void)platform::removeTree(QDir::cleanPath(m_pracovni));
}

QString Instalace::slozkaProgramu() const
{
    return jePM() ? QStringLiteral("Velosber") : QStringLiteral("Velomir");
}

QString Instalace::slozkaNabidkyInstalace() const
{
    // Built from the menu folder, the installation's menu name and `rok`, with a trailing slash so
    // file names can be appended directly.
    return slozkaNabidky + QString::fromLatin1(SlozkaNabidkyInstalace) + rok + QLatin1Char('/');
}

QString Instalace::cestaOdinstalatoru() const
{
    return AdresarInstalace + QString::fromLatin1(JmenoOdinstalatoru) + rok;
}

QString Instalace::nazevOdkazu(const QString &okrsek) const
{
    // A receiving point passes an empty precinct and gets the plain name; a precinct gets the
    // name, a space and its number.
    return okrsek.isEmpty() ? QString::fromLatin1(NazevOdkazu)
                            : QString::fromLatin1(NazevOdkazu) + QLatin1Char(' ') + okrsek;
}

// The uninstaller's menu shortcut records where the last installation went. No shortcut, an
// unreadable one, or an empty or relative working directory leaves AdresarInstalace unchanged and
// returns false.
bool Instalace::NajdiPredchoziInstalaci()
{
    const QString odkaz = slozkaNabidkyInstalace() + QString::fromLatin1(JmenoOdinstalatoru) + rok +
                          QString::fromLatin1(platform::PriponaOdkazu);
    if (!QFileInfo::exists(odkaz))
        return false;
    Result<platform::OdkazProgramu> o = platform::NactiOdkaz(odkaz);
    if (!o.ok() || o->pracovniAdresar.isEmpty() || QDir::isRelativePath(o->pracovniAdresar))
        return false;
    AdresarInstalace = withSlash(QDir::cleanPath(o->pracovniAdresar));
    return true;
}

Status Instalace::ZvolAdresar(const QString &adresar)
{
    // Only absolute paths are accepted. Relative ones would depend on the current directory when
    // the shortcuts are used.
    if (adresar.trimmed().isEmpty() || QDir::isRelativePath(adresar))
        return Status::failure(QStringLiteral("Adresář instalace „%1“ není úplná cesta.").arg(adresar));
    const QString cesta = QDir::cleanPath(adresar);
    if (Status s = vytvorAdresar(cesta); !s.ok())
        return Status::failure(s.error());
    // The path as it really is: the entries and the uninstaller then name no link that
    // could later be pointed elsewhere.
    const QString skutecna = QFileInfo(cesta).canonicalFilePath();
    // canonicalFilePath is empty when it cannot resolve the path; the cleaned path is then used as
    // it is.
    AdresarInstalace = withSlash(skutecna.isEmpty() ? cesta : skutecna);
    return {};
}

QString Instalace::najdiPrvni(const QString &adresar, const QString &maska) const
{
    const QStringList s = soubory(adresar, maska);
    return s.isEmpty() ? QString() : withSlash(adresar) + s.first();
}

// Each call throws away the previous work directory first, so a repeated call (for example after a
// failed medium) starts clean.
Status Instalace::PripravPracovniAdresar()
{
    // Always a new folder of our own: never one that exists (the user's "temp"), never
    // through a link.
    if (!m_pracovni.isEmpty()) {
        if (Status s = SmazPracovniAdresar(); !s.ok())
            return s;
    }
    // The work directory lives under AdresarInstalace, so ZvolAdresar or NajdiPredchoziInstalaci
    // must have run first.
    Result<QString> novy = pracovni::Vytvor(AdresarInstalace);
    if (!novy.ok())
        return novy.status();
    m_pracovni = novy.value();
    const QString prac = m_pracovni;

    const QString nazevArchivu = jePM() ? QStringLiteral("ZQarchiv.compress") : QStringLiteral("ZQarchvo.compress");
    const QString archiv = resolvePath(m_zdroj, nazevArchivu);
    if (!QFileInfo(archiv).isFile())
        return Status::failure(ChybaInstalace::Medium, QStringLiteral("Chybí archiv"));
    bool ok = false;
    // A non-numeric expected length fails just like a wrong size, so an archive whose length
    // cannot be checked is never unpacked.
    const qint64 delka = m_nastaveni.DelkaArchivu.toLongLong(&ok);
    if (!ok || QFileInfo(archiv).size() != delka)
        return Status::failure(ChybaInstalace::Medium, QStringLiteral("Chybná délka archivu"));
    // The archive is copied into the work directory and unpacked from there; the copy is deleted
    // once it has been unpacked.
    const QString kopie = prac + nazevArchivu;
    if (Status s = KopirujSoubor(archiv, kopie); !s.ok())
        return Status::failure(s.error());

    // Every mask must find a file on the medium. The first match in name order is copied to the
    // work directory under the same name.
    for (const QString &maska : m_nastaveni.Registry) {
        // A mask names files of the medium's own directory, nothing outside it.
        if (maska.isEmpty() || maska.contains(QLatin1Char('/')) || maska.contains(QLatin1Char('\\')))
            return Status::failure(ChybaInstalace::Medium, QStringLiteral("Chybí nebo neúplné registry"));
        const QString soubor = najdiPrvni(m_zdroj, maska);
        if (soubor.isEmpty())
            return Status::failure(ChybaInstalace::Medium, QStringLiteral("Chybí nebo neúplné registry"));
        if (Status s = cteni::KopirujSoubor(soubor, prac + QFileInfo(soubor).fileName(), kRegistr); !s.ok())
            return Status::failure(s.error());
    }

    if (Status s = RozbalArchiv(kopie, prac); !s.ok())
        return Status::failure(QStringLiteral("Archiv „%1“ nelze rozbalit:\r%2").arg(archiv, s.error()));
    if (Status s = smazSoubor(kopie); !s.ok())
        return Status::failure(s.error());
    // Nothing from a medium lands where the commission's results and exports live.
    for (const QString &n :
         QDir(prac).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // The names are compared in any case after unpacking, so an archive that carries "DATA" or
        // "export" at its top level is refused as a whole.
        if (jeAdresarDat(n))
            return Status::failure(QStringLiteral("Archiv „%1“ obsahuje „%2“: soubory z instalačního média nesmějí do "
                                                  "adresářů Data a Export.")
                                       .arg(archiv, n));
    }

    // Which key decrypts the registers depends on the installation kind. A key that cannot be
    // obtained stops the installation before any register is touched.
    Result<QString> klic = m_klice.klic(jePM() ? QStringLiteral("KlicRegistruPM") : QStringLiteral("KlicRegistru"));
    if (!klic.ok())
        return Status::failure(klic.error());
    const QString comp = prac + QStringLiteral("data.comp");
    // The lookup runs again on each pass, because every processed file is deleted. All registers
    // share the intermediate data.comp, and "ZQRZ1.kxml" ends up as "ZQRZ1.xml".
    for (QString n = najdiPrvni(prac, QStringLiteral("ZQ*.kxml")); !n.isEmpty();
         n = najdiPrvni(prac, QStringLiteral("ZQ*.kxml"))) {
        const QFileInfo fi(n);
        const QString xml = prac + fi.completeBaseName() + QStringLiteral(".xml");
        Status s = DesifrujSoubor(n, comp, klic.value());
        if (s.ok())
            s = DekomprimujSoubor(comp, xml);
        if (!s.ok())
            return Status::failure(
                QStringLiteral("Registr „%1“ na instalačním médiu je poškozen:\r%2").arg(fi.fileName(), s.error()));
        if (Status d = smazSoubor(n); !d.ok())
            return Status::failure(d.error());
    }
    // Deleting an absent file counts as success, so a medium with no *.kxml files still passes
    // this step.
    if (Status s = smazSoubor(comp); !s.ok())
        return Status::failure(s.error());
    // A medium without what the program needs would install menu entries that start
    // nothing: every file a complete medium holds is checked before anything is installed.
    QStringList chybi;
    // All missing names are collected, so one message lists everything the medium lacks instead of
    // only the first.
    for (const QString &maska : povinneSoubory(jePM()))
        if (najdiPrvni(prac, maska).isEmpty())
            chybi << maska;
    if (!chybi.isEmpty())
        return Status::failure(
            QStringLiteral("Instalační médium není úplné, chybí: %1").arg(chybi.join(QStringLiteral(", "))));
    // The programs' libraries, plugins, translation and fonts: every one whole before
    // anything is installed.
    m_runtime.reset();
    // The set of a previous call has just been reset, so umistiRuntime places nothing unless this
    // medium's runtime was read whole.
    if (m_nastaveni.sProstredim()) {
        Result<RuntimeSet> runtime = RuntimeSet::OverNaMediu(m_zdroj);
        if (!runtime.ok())
            return runtime.status();
        m_runtime = runtime.value();
    }

    // The uninstaller: a copy of this program in the installation directory and on the medium.
    const QString jmeno = QString::fromLatin1(JmenoOdinstalatoru) + rok;
    // The copy in the installation directory is placed first; umistiRuntime later lets the program
    // folders borrow files from its runtime.
    for (const QString &cil : {AdresarInstalace + jmeno, m_zdroj + jmeno}) {
        // When the running program already is this target, it is neither deleted nor copied onto
        // itself.
        if (QFileInfo(cil).canonicalFilePath() == QFileInfo(m_programSetupu).canonicalFilePath())
            continue; // the uninstaller itself, started from there
        Status s = smazSoubor(cil);
        if (s.ok())
            s = cteni::KopirujSoubor(m_programSetupu, cil, kSouborInstalace);
        // The uninstaller starts from the installation directory with its own runtime.
        if (s.ok() && cil == AdresarInstalace + jmeno)
            s = umistiRuntime(AdresarInstalace);
        if (s.ok())
            continue;
        // Only the copy on the medium may fail: that failure is just logged, while a failure in
        // the installation directory ends the preparation.
        if (cil == AdresarInstalace + jmeno)
            return s;
        // The copy on the medium is a convenience: a write-protected stick, a CD or a
        // medium folder the user cannot write still installs.
        log << QStringLiteral("Odinstalační program nebyl uložen na instalační médium: ") + s.error();
    }
    return {};
}

Result<NalezenaObec> Instalace::NajdiObec()
{
    NalezenaObec v;
    m_radekObce.clear();
    const QString prog = adresarProgramu();
    SeznamHodnot coco;
    bool nalezen = false;
    // When several coco*.txt files exist, the last in name order wins, and a file that cannot be
    // read fails the whole lookup. No such file leaves `nalezena` false.
    for (const QString &s : soubory(prog, QStringLiteral("coco*.txt"))) {
        Result<SeznamHodnot> r = NactiSeznam(prog + s);
        if (!r.ok())
            return Status::failure(r.error());
        coco = r.value();
        nalezen = true;
    }
    if (!nalezen)
        return v;
    const QString obec = Hodnota(coco, QStringLiteral("obec"));
    // The result then has `nalezena` false and `odstranenaDemoverze` true, and m_radekObce stays
    // empty. Errors while deleting the demo's shortcuts are ignored; only the folder removal must
    // succeed.
    if (!m_nastaveni.jeDemo() && obec == kDemoObec) {
        // A demonstration installation gives way to the real one.
        if (Status s = platform::removeTree(QDir::cleanPath(prog)); !s.ok())
            return Status::failure(s.error());
        const QString odkaz = nazevOdkazu(kDemoOkrsek) + QString::fromLatin1(platform::PriponaOdkazu);
        (void)smazSoubor(slozkaPlochy + odkaz);
        (void)smazSoubor(slozkaNabidkyInstalace() + odkaz);
        v.odstranenaDemoverze = true;
        return v;
    }
    if (m_nastaveni.jeDemo() && obec != kDemoObec)
        return Status::failure(
            ChybaInstalace::Demoverze,
            QStringLiteral("Před instalací demoverze je třeba odebrat aktuálně nainstalované okrsky"));
    v.nalezena = true;
    v.obec = obec;
    v.nazevObce = Hodnota(coco, QStringLiteral("nazevobce"));
    // KontrolaOkrsku checks the precinct ranges of this row.
    m_radekObce = coco;
    return v;
}

Result<NalezenaObec> Instalace::KontrolaObce(const QString &obec)
{
    NalezenaObec v;
    // The register comes from the work directory, so PripravPracovniAdresar must have run first.
    const QString registr = najdiPrvni(pracovniAdresar(), QStringLiteral("ZQRZ*.xml"));
    if (registr.isEmpty())
        return Status::failure(ChybaInstalace::Registry, QStringLiteral("Nenalezen číselník obcí"));
    auto r =
        najdiRadek(registr, [&](const SeznamHodnot &radek) { return Hodnota(radek, QStringLiteral("OBEC")) == obec; });
    if (!r.ok())
        return Status::failure(r.error());
    // When nothing matches, `nalezena` stays false and m_radekObce keeps its previous content.
    if (!r->has_value())
        return v;
    m_radekObce = **r;
    v.nalezena = true;
    v.obec = obec;
    v.nazevObce = Hodnota(m_radekObce, QStringLiteral("NAZEVOBCE"));
    return v;
}

Result<std::optional<QString>> Instalace::KontrolaOkrsku(const QString &cislo)
{
    // Padded to five places: "123" becomes "00123", or 123 as a number. More than five digits, or
    // a character that is not a digit, gives an empty result. "" becomes "00000", and it can never
    // lie in a range because every minimum must be positive.
    QString okrsek = cislo;
    while (okrsek.size() < 5)
        okrsek.prepend(QLatin1Char('0'));
    if (!jsouCislice(okrsek) || okrsek.size() > 5)
        return std::optional<QString>();
    const int c = okrsek.toInt();
    bool prijat = false;
    int i = 0;
    // The entries from "minokrsek1" on are read by position as alternating minimum and maximum,
    // not by their names.
    while (i < m_radekObce.size() &&
           m_radekObce.at(i).first.compare(QLatin1String("minokrsek1"), Qt::CaseInsensitive) != 0)
        ++i;
    for (int n = 0; n < 10 && i + 1 < m_radekObce.size(); ++n, i += 2) {
        const int min = m_radekObce.at(i).second.trimmed().toInt();
        const int max = m_radekObce.at(i + 1).second.trimmed().toInt();
        if (min > 0 && min <= c && c <= max) {
            prijat = true;
            break;
        }
        // At most ten ranges are read, and a following minimum of zero or a missing entry ends the
        // list. For example, with 1–5 then 10–12, precinct 11 fails the first range, finds a
        // non-zero 10 next and is accepted by the second.
        if (i + 2 >= m_radekObce.size() || m_radekObce.at(i + 2).second.trimmed().toInt() == 0)
            break;
    }
    if (!prijat)
        return std::optional<QString>();
    // The accepted row is saved as coco.txt in the work directory. BInstalovat copies it into the
    // program folder with the other work files, where NajdiObec later finds it.
    if (Status s = UlozSeznam(pracovniAdresar() + QStringLiteral("coco.txt"), m_radekObce); !s.ok())
        return s;
    return std::optional<QString>(okrsek);
}

bool Instalace::NactiPM(UdajeInstalace &u)
{
    const QString pm = resolvePath(adresarProgramu(), QStringLiteral("pm.txt"));
    // No pm.txt, or one that cannot be read, returns false; `u` is only filled when reading
    // succeeds.
    if (!QFileInfo(pm).isFile())
        return false;
    Result<SeznamHodnot> r = NactiSeznam(pm);
    if (!r.ok())
        return false;
    u.stanice = Hodnota(r.value(), QStringLiteral("stanice"));
    u.cisloPM = Hodnota(r.value(), QStringLiteral("cpou"));
    u.nazevPM = Hodnota(r.value(), QStringLiteral("nazevpou"));
    u.okresPM = Hodnota(r.value(), QStringLiteral("okres"));
    u.obecPM = Hodnota(r.value(), QStringLiteral("obec"));
    return true;
}

Status Instalace::KontrolaStanice(QString &stanice, UdajeInstalace &u)
{
    // A one-character station is padded to two places: "5" becomes "05".
    if (stanice.size() == 1)
        stanice.prepend(QLatin1Char('0'));
    const QString kxml = najdiPrvni(m_zdroj, QStringLiteral("ZQ*.kxml"));
    if (kxml.isEmpty())
        return Status::failure(ChybaInstalace::Medium, QStringLiteral("Nenalezen soubor *.kxml"));
    const QString jmeno = QFileInfo(kxml).fileName();
    // The point number is taken from the medium's first *.kxml, which is still on the medium even
    // after the work copies are gone. "ZQpm042.kxml" loses its five-character ".kxml" and keeps
    // the last three: "042".
    const QString cisloPM = jmeno.left(jmeno.size() - 5).right(3);
    const QString cispm = resolvePath(pracovniAdresar(), QStringLiteral("cispm.xml"));
    if (!QFileInfo(cispm).isFile())
        return Status::failure(ChybaInstalace::Registry, QStringLiteral("Nenalezen číselník pm"));
    u.cisloPM = cisloPM;
    // Register values are padded to three places before they are compared, so a CPOU of "42"
    // matches "042".
    auto r = najdiRadek(cispm, [&](const SeznamHodnot &radek) {
        QString c = Hodnota(radek, QStringLiteral("CPOU")).trimmed();
        while (c.size() < 3)
            c.prepend(QLatin1Char('0'));
        return c == cisloPM;
    });
    if (!r.ok())
        return Status::failure(r.error());
    // When no row matches, only the number from the file name and the station are filled in, and
    // pm.txt then holds just STANICE.
    SeznamHodnot seznam;
    if (r->has_value()) {
        seznam = **r;
        u.nazevPM = Hodnota(seznam, QStringLiteral("NAZEVPOU"));
        u.okresPM = Hodnota(seznam, QStringLiteral("OKRES"));
        u.obecPM = Hodnota(seznam, QStringLiteral("OBECPOU"));
    }
    u.stanice = stanice;
    seznam.append({QStringLiteral("STANICE"), stanice});
    return (UlozSeznam(pracovniAdresar() + QStringLiteral("pm.txt"), seznam));
}

Status Instalace::KontrolaHesla(const QString &heslo) const
{
    Result<bool> shoda = OverHeslo(m_nastaveni.InstalacniHeslo, heslo);
    if (!shoda.ok())
        return shoda.status();
    // A failure to check the password is passed on as it came. Only a clean mismatch is reported
    // as a wrong password.
    if (!shoda.value())
        return Status::failure(ChybaInstalace::ChybneHeslo, QStringLiteral("Chybné instalační heslo"));
    return Status();
}

Status Instalace::pripravAdresarOkrsku(const QString &slozka, const QString &okrsek)
{
    // Tested on the cleaned path, so a trailing slash does not hide a link.
    if (QFileInfo(QDir::cleanPath(slozka)).isSymLink())
        return Status::failure(QStringLiteral("Adresář programu „%1“ je symbolický odkaz.").arg(slozka));
    // A folder that exists is used only when it is already marked or holds nothing. A missing
    // folder is created already marked.
    if (QFileInfo(slozka).isDir()) {
        // The marker goes only into folders an installation made (they carry it from the
        // moment they have their name); an empty one is no one's and is taken over.
        if (!platform::isMarkedTree(slozka) && !prazdnyAdresar(slozka))
            return Status::failure(
                QStringLiteral("Adresář programu „%1“ nevytvořila instalace; instalace do něj nezapíše.").arg(slozka));
        if (Status s = platform::markTree(slozka); !s.ok())
            return Status::failure(s.error());
    } else if (Status s = platform::makeMarkedFolder(slozka); !s.ok()) {
        return Status::failure(s.error());
    }
    // Only the precinct's own leftovers in Data are cleared, for example ".00123.novy-…" and
    // ".00123.stary-…". Other precincts' staging folders are not touched.
    const QString data = resolvePath(slozka, QStringLiteral("Data")) + QLatin1Char('/');
    const QString adresarOkrsku = QDir::cleanPath(data + okrsek);
    if (QFileInfo(adresarOkrsku).isSymLink())
        return Status::failure(
            QStringLiteral("Adresář okrsku „%1“ je symbolický odkaz; instalace jej nepoužije.").arg(adresarOkrsku));
    // What an installation of this precinct killed half-way left beside its place.
    for (const char *druh : {"novy", "stary"})
        smazZbytkyPriprav(data, docasnyOkrsek(okrsek, druh));
    return Status();
}

Result<QString> Instalace::pripravAdresarPM(const QString &slozka, bool castecna)
{
    // The staging folder is always made before any check of the old folder's content passes, and
    // it is made by the same rules as a precinct: a link is refused, and an unmarked folder that
    // is not empty is refused.
    if (QFileInfo(QDir::cleanPath(slozka)).isSymLink())
        return Result<QString>::failure(QStringLiteral("Adresář programu „%1“ je symbolický odkaz.").arg(slozka));
    const bool existuje = QFileInfo(slozka).isDir();
    if (existuje && !platform::isMarkedTree(slozka) && !prazdnyAdresar(slozka))
        return Result<QString>::failure(
            QStringLiteral("Adresář programu „%1“ nevytvořila instalace; instalace do něj nezapíše.").arg(slozka));
    // Marked, so that once replaced it can go.
    if (existuje) {
        if (Status s = platform::markTree(slozka); !s.ok())
            return s;
    }
    // Leftovers of earlier interrupted runs (".Velomir.novy-…" or ".Velosber.stary-…") are removed
    // before a new staging folder is made beside the program folder.
    const QString predpona = QLatin1Char('.') + slozkaProgramu() + QLatin1Char('.');
    for (const char *druh : {"novy-", "stary-"})
        smazZbytkyPriprav(AdresarInstalace, predpona + QLatin1String(druh));
    Result<QString> novy = platform::makeMarkedTemporaryFolder(AdresarInstalace, predpona + QStringLiteral("novy-"));
    if (!novy.ok())
        return novy;
    // On every early return below, the half-built staging folder is removed. After it is cleared
    // at the end, the caller owns it.
    DocasnyAdresar priprava;
    priprava.cesta = novy.value();
    if (existuje) {
        const QString pm = resolvePath(slozka, QStringLiteral("pm.txt"));
        // A partial installation copies the whole old folder. A full one takes only pm.txt;
        // without one it starts from an empty folder.
        if (!castecna && QFileInfo(pm).isFile()) {
            // A full reinstallation keeps only the receiving point's pm.txt.
            Result<QByteArray> text = unlib::CtiSoubor(pm);
            if (!text.ok())
                return text.status();
            if (Status s = platform::writeFileAtomically(novy.value() + QStringLiteral("pm.txt"), text.value());
                !s.ok())
                return s;
        } else if (Status s = KopirujStrom(slozka, novy.value()); !s.ok()) {
            // Otherwise everything of the earlier installation stays.
            return s;
        }
    }
    priprava.cesta.clear();
    return novy;
}

Status Instalace::umistiAdresarPM(QString &pripraveny, const QString &slozka)
{
    // The staging folder and the program folder trade places, and the folder that was replaced
    // moves under a ".<program>.stary-" name.
    Result<QString> stary =
        platform::swapFolder(pripraveny, slozka, QLatin1Char('.') + slozkaProgramu() + QStringLiteral(".stary-"));
    if (!stary.ok())
        return stary.status();
    // What the new folder replaced goes with the staging folder's name.
    pripraveny = stary.value();
    return Status();
}

Status Instalace::umistiOkrsek(const QString &pripraveny, const QString &adresar, const QString &okrsek)
{
    const QString cil = QDir::cleanPath(adresar);
    const QFileInfo fi(cil);
    // The parent is the Data folder that holds the precinct, and the staging folder was made
    // there, so the renames below stay within one directory.
    const QString data = fi.absolutePath();
    if (fi.isSymLink())
        return Status::failure(
            QStringLiteral("Adresář okrsku „%1“ je symbolický odkaz; instalace jej nepoužije.").arg(fi.filePath()));
    QString stary;
    if (fi.exists()) {
        // A precinct with results, or one no installation marked, is never deleted; it is moved to
        // the backups.
        if (maVysledky(cil) || !platform::isMarkedTree(cil)) {
            // Results a commission typed are never deleted: the old directory is kept aside.
            const QString zalohy = AdresarInstalace + QStringLiteral("zalohy/");
            if (Status s = vytvorAdresar(zalohy); !s.ok())
                return Status::failure(s.error());
            // Backups are named "<precinct>-yyyyMMdd-HHmm". A second backup in the same minute
            // gets "-2", the next "-3".
            const QString zaklad =
                zalohy + okrsek + QLatin1Char('-') + hodiny().toString(QStringLiteral("yyyyMMdd-HHmm"));
            QString zaloha = zaklad;
            // A dangling link reports false from exists(), so the link test is needed to skip such
            // a name too.
            for (int n = 2; QFileInfo::exists(zaloha) || QFileInfo(zaloha).isSymLink(); ++n)
                zaloha = zaklad + QLatin1Char('-') + QString::number(n);
            if (::rename(QFile::encodeName(cil).constData(), QFile::encodeName(zaloha).constData()) != 0)
                return Status::failure(QStringLiteral("Adresář okrsku „%1“ nelze přesunout do zálohy „%2“: %3.")
                                           .arg(adresar, zaloha, ioerror::describeErrno(errno)));
            // Recorded for the protocol, which then lists where the old precinct went.
            m_zaloha = zaloha;
            log << QStringLiteral("Původní adresář okrsku %1 byl uložen do zálohy %2").arg(okrsek, zaloha);
        } else {
            // An earlier installation without results: aside first, deleted once the new
            // one is in place.
            Result<QString> bokem = platform::renameToTemporary(cil, data, docasnyOkrsek(okrsek, "stary"));
            if (!bokem.ok())
                return bokem.status();
            stary = bokem.value();
        }
    }
    // When this rename fails, the old precinct stays aside (in the backups or under its temporary
    // name), and the staging folder is removed by the caller's owner.
    if (::rename(QFile::encodeName(QDir::cleanPath(pripraveny)).constData(), QFile::encodeName(cil).constData()) != 0)
        return Status::failure(ioerror::fromErrno(ioerror::Operation::Rename, cil, errno));
    // The parent is synced so the move survives a crash. Removing the old folder afterwards is
    // best effort, and its errors are ignored.
    synchronizujAdresar(data);
    if (!stary.isEmpty())
        (void)platform::removeTree(stary);
    return Status();
}

Status Instalace::umistiRuntime(const QString &adresar)
{
    // Nothing to place when the medium carries no runtime (m_runtime was reset).
    if (!m_runtime)
        return Status();
    // Beside the programs the uninstaller's copy (placed first) lends its files.
    const QString vzor = adresar == AdresarInstalace
                             ? QString()
                             : AdresarInstalace + QLatin1String(platform::runtime::Slozka) + QLatin1Char('/');
    // The installation directory gets the files themselves. Any other folder is given the
    // installation directory's runtime folder as the source to borrow files from, so the
    // uninstaller's runtime must be placed first.
    return m_runtime->Umisti(adresar, vzor);
}

Status Instalace::vytvorOdkazy(const UdajeInstalace &u)
{
    const QString nabidka = slozkaNabidkyInstalace();
    // A missing menu folder is created already marked. An existing one, possibly made by hand, is
    // marked as well, so the uninstaller may later remove it.
    if (Status s = platform::makeMarkedFolder(nabidka); !s.ok())
        return Status::failure(s.error());
    // A menu folder of that name made by hand is the installation's from now on.
    if (Status s = platform::markTree(nabidka); !s.ok())
        return Status::failure(s.error());
    if (Status s = vytvorAdresar(slozkaPlochy); !s.ok())
        return Status::failure(s.error());
    platform::OdkazProgramu o;
    // A precinct's shortcut carries its number in the name and as the program's argument; a
    // receiving point's has neither.
    o.nazev = nazevOdkazu(jePM() ? QString() : u.okrsek);
    o.cil = adresarProgramu() + slozkaProgramu();
    o.argument = jePM() ? QString() : u.okrsek;
    o.pracovniAdresar = adresarProgramu();
    const QString soubor = o.nazev + QString::fromLatin1(platform::PriponaOdkazu);
    // The program shortcut goes into both the menu folder and the desktop folder, and the first
    // failure stops before the uninstaller's shortcut.
    for (const QString &cesta : {nabidka + soubor, slozkaPlochy + soubor})
        if (Status s = platform::ZapisOdkaz(cesta, o); !s.ok())
            return Status::failure(s.error());
    // The uninstaller's shortcut goes only into the menu. Its working directory is what
    // NajdiPredchoziInstalaci reads back as AdresarInstalace.
    platform::OdkazProgramu od;
    od.nazev = QString::fromLatin1(JmenoOdinstalatoru) + rok;
    od.cil = cestaOdinstalatoru();
    od.pracovniAdresar = AdresarInstalace;
    return (platform::ZapisOdkaz(nabidka + od.nazev + QString::fromLatin1(platform::PriponaOdkazu), od));
}

Status Instalace::BInstalovat(const UdajeInstalace &u, const std::function<void(const QString &)> &prubeh)
{
    // The progress callback is optional; each call names the step about to begin.
    auto krok = [&](const QString &popis) {
        if (prubeh)
            prubeh(popis);
    };
    // Cleared so that the protocol lists only a backup made by this run.
    m_zaloha.clear();
    const QString slozka = adresarProgramu();
    const QString prac = pracovniAdresar();
    // A partial installation exists only for a receiving point; a precinct's `u.castecna` is
    // ignored.
    const bool castecna = jePM() && u.castecna;
    // A precinct number must be exactly five digits, as returned by KontrolaOkrsku.
    if (!jePM() && (u.okrsek.size() != 5 || !jsouCislice(u.okrsek)))
        return Status::failure(QStringLiteral("Číslo okrsku „%1“ není pětimístné číslo.").arg(u.okrsek));
    if (prac.isEmpty())
        return Status::failure(QStringLiteral("Pracovní adresář instalace nebyl připraven."));
    const QString data = resolvePath(slozka, QStringLiteral("Data")) + QLatin1Char('/');
    const QString adresarOkrsku = data + u.okrsek + QLatin1Char('/');

    // A receiving point is built whole in a folder beside its place, its station file
    // last, and put in place by one exchange; until then its earlier installation stands.
    // A precinct's program folder takes the program files in place; the precinct itself
    // is built beside its place below.
    QString cil = slozka;
    // For a receiving point, this owner removes the staging folder if any step fails. After a
    // successful swap it holds the replaced folder and removes that instead.
    DocasnyAdresar pripravaPM;
    krok(QStringLiteral("Adresář programu"));
    if (jePM()) {
        Result<QString> p = pripravAdresarPM(slozka, castecna);
        if (!p.ok())
            return p.status();
        pripravaPM.cesta = p.value();
        cil = p.value();
    } else if (Status s = pripravAdresarOkrsku(slozka, u.okrsek); !s.ok()) {
        return s;
    }
    // A full installation copies every work-directory entry except links, the marker and anything
    // named Data or Export. Among these are the coco.txt or pm.txt written by the checks.
    if (!castecna) {
        for (const QString &pod : {QStringLiteral("Data"), QStringLiteral("Export")})
            if (Status s = vytvorAdresar(resolvePath(cil, pod)); !s.ok())
                return Status::failure(s.error());
        krok(QStringLiteral("Soubory programu"));
        const QDir z(prac);
        for (const QFileInfo &fi :
             z.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            // Program files only: never the work directory's marker, never into Data or Export.
            if (fi.isSymLink() || jeAdresarDat(fi.fileName()) ||
                fi.fileName() == QLatin1String(platform::InstallationMarker))
                continue;
            const QString c = cil + fi.fileName();
            Status s = fi.isDir() ? KopirujStrom(fi.absoluteFilePath(), c) : KopirujSoubor(fi.absoluteFilePath(), c);
            if (!s.ok())
                return s;
        }
        if (Status s = umistiRuntime(cil); !s.ok())
            return s;
    }

    // The existing access list is loaded from the folder and the administrator account "SPRAVCE"
    // is added with level '2' and its password hashed. A new, empty monitor file then gets two
    // entries: code 90, then code 31 naming SPRAVCE.
    if (jePM() && !castecna) {
        krok(QStringLiteral("Seznam přístupů"));
        Result<SeznamPristupu> seznam = SeznamPristupu::zNastaveni(m_klice);
        if (!seznam.ok())
            return Status::failure(seznam.error());
        SeznamPristupu sp = seznam.value();
        if (Status s = sp.NactiPristupy(cil); !s.ok())
            return Status::failure(s.error());
        TPristup p;
        p.Jmeno = QStringLiteral("SPRAVCE");
        p.Heslo = sp.HashHesla(u.hesloSpravce);
        p.Uroven = QLatin1Char('2');
        if (Status s = sp.UlozPristup(cil, cil, p); !s.ok())
            return Status::failure(s.error());
        const QString monitor = cil + QStringLiteral("MONITOR.RCD");
        if (Status s = RecordFile::writeAll(monitor, TMonitorZaznam::Velikost, {}); !s.ok())
            return Status::failure(s.error());
        if (Status s = ZapisDoMonitoru(monitor, QStringLiteral("90"), u.instaluje, QString(), hodiny()); !s.ok())
            return Status::failure(s.error());
        if (Status s = ZapisDoMonitoru(monitor, QStringLiteral("31"), u.instaluje, QStringLiteral("SPRAVCE"), hodiny());
            !s.ok())
            return Status::failure(s.error());
    }
    // A partial installation keeps the old folder's data. It adds monitor entry 91 to the copied
    // monitor, stores the new program checksum in the existing station record, replaces only the
    // main program and its runtime, and swaps the folder in. The registers and shortcuts are left
    // as they were.
    if (castecna) {
        krok(QStringLiteral("Částečná instalace"));
        const QString monitor = resolvePath(cil, QStringLiteral("MONITOR.RCD"));
        if (Status s = ZapisDoMonitoru(monitor, QStringLiteral("91"), u.instaluje, QString(), hodiny()); !s.ok())
            return Status::failure(s.error());
        if (Status s = UpravStanici(resolvePath(cil, QStringLiteral("STANICE.RCD")),
                                    [&](TStanice &st) { st.MD5Prog = m_nastaveni.MD5Prog.left(32); });
            !s.ok())
            return Status::failure(s.error());
        if (Status s = KopirujSoubor(resolvePath(prac, slozkaProgramu()), cil + slozkaProgramu()); !s.ok())
            return Status::failure(s.error());
        if (Status s = umistiRuntime(cil); !s.ok())
            return s;
        return umistiAdresarPM(pripravaPM.cesta, slozka);
    }

    // The error catalogue is always converted from XML to a record file; the action catalogue is
    // converted only for a receiving point.
    krok(QStringLiteral("Číselníky"));
    if (jePM()) {
        if (Status s = PrevodKataloguAkci(resolvePath(cil, QStringLiteral("cisakce.xml")),
                                          cil + QStringLiteral("CISAKCE.RCD"));
            !s.ok())
            return Status::failure(s.error());
    }
    if (Status s =
            PrevodKataloguChyb(resolvePath(cil, QStringLiteral("cischyby.xml")), cil + QStringLiteral("CISCHYB.RCD"));
        !s.ok())
        return Status::failure(s.error());

    // A precinct is built beside its place; until it is moved there, its earlier
    // installation (or nothing) stands.
    QString okrsekAdr = cil;
    // A precinct's data are written into a marked staging folder in Data, which this owner removes
    // on any failure. A receiving point writes directly into its staging folder.
    DocasnyAdresar priprava;
    if (!jePM()) {
        Result<QString> novy = platform::makeMarkedTemporaryFolder(data, docasnyOkrsek(u.okrsek, "novy"));
        if (!novy.ok())
            return novy.status();
        priprava.cesta = novy.value();
        okrsekAdr = priprava.cesta;
        // HLASO.RCD starts with one record and INFOK83.RCD with none. maVysledky still treats them
        // as holding no results while every byte is zero.
        if (Status s = RecordFile::writeAll(okrsekAdr + QStringLiteral("HLASO.RCD"), THlaso::Velikost,
                                            {RecordBuffer(THlaso::Velikost)});
            !s.ok())
            return Status::failure(s.error());
        if (Status s = RecordFile::writeAll(okrsekAdr + QStringLiteral("INFOK83.RCD"), TInfoK83::Velikost, {}); !s.ok())
            return Status::failure(s.error());
    }

    // The station record: the one a receiving point keeps, or a new one; written after
    // the registers, because its presence means "installed".
    TStanice st;
    const QString existujici = resolvePath(cil, QStringLiteral("STANICE.RCD"));
    // Only a receiving point whose folder already holds STANICE.RCD keeps that record; a precinct
    // always gets a new one.
    const bool ponechana = jePM() && QFileInfo(existujici).isFile();
    if (ponechana) {
        Result<TStanice> r = NactiStanici(existujici);
        if (!r.ok())
            return Status::failure(r.error());
        st = r.value();
    } else {
        st.PismoCE = PismoCE;
        st.VerzeWin = VerzeWin;
        if (jePM()) {
            st.Stanice = u.stanice;
            st.CisloPM = u.cisloPM;
            // The text fields are cut to 40, 6 and 32 characters.
            st.Nazev = u.nazevPM.left(40);
            st.Obec = u.obecPM.left(6);
            st.MD5Prog = m_nastaveni.MD5Prog.left(32);
            Result<QByteArray> pristupy = unlib::CtiSoubor(cil + QString::fromLatin1(SeznamPristupu::NazevSouboru));
            if (!pristupy.ok())
                return Status::failure(pristupy.error());
            // The checksum is a hex MD5 of the access list saved above, so it covers the SPRAVCE
            // account just added.
            st.MD5Pristupy =
                QString::fromLatin1(QCryptographicHash::hash(pristupy.value(), QCryptographicHash::Md5).toHex());
        } else {
            st.Stanice = QStringLiteral("00");
            st.CisloPM = QStringLiteral("000");
            st.Nazev = u.nazevObce.left(40);
            st.Obec = u.obec.left(6);
            // The precinct is stored as a number: "00123" becomes 123.
            st.Okrsek = u.okrsek.toInt();
        }
    }

    krok(QStringLiteral("Převod registrů"));
    // The key depends on the station record, so every field set above must be in place before it
    // is derived.
    Result<QString> klic = KlicRegistru(jePM() ? DruhInstalace::PrebiraciMisto : DruhInstalace::Okrsek, cil, st);
    if (!klic.ok())
        return Status::failure(klic.error());
    ParametryPrevodu p;
    p.druh = jePM() ? DruhInstalace::PrebiraciMisto : DruhInstalace::Okrsek;
    p.adresarProgramu = cil;
    p.cilovyAdresar = okrsekAdr;
    p.stanice = st;
    p.klicRegistru = klic.value();
    const VysledekPrevodu v = PrevodRegistru(p);
    // A failed register check is reported with the Registry code and its own text; any other
    // conversion failure is passed on as it is.
    if (v.chybaKontrolyRegistru)
        return Status::failure(ChybaInstalace::Registry, TextChybyKontrolyRegistru());
    if (!v.ok())
        return Status::failure(v.stav.error());
    for (const QString &w : v.upozorneni)
        log << w;

    krok(QStringLiteral("Soubor stanice"));
    // These fields come from the conversion, so they can only be filled in after it.
    auto doplnStanici = [&](TStanice &z) {
        z.DatumVoleb = m_nastaveni.Datum.left(23);
        z.Okres = v.Okres;
        z.NazevOkresu = v.NazevOkresu;
    };
    // A kept record is updated in place. A new one is completed and written into the folder being
    // built, after the registers.
    if (ponechana) {
        if (Status s = UpravStanici(existujici, doplnStanici); !s.ok())
            return Status::failure(s.error());
    } else {
        doplnStanici(st);
        if (Status s = ZapisStanici(okrsekAdr + QStringLiteral("STANICE.RCD"), st); !s.ok())
            return Status::failure(s.error());
    }
    // Once the precinct has been moved into place, the owner is cleared so that the destructor
    // does not delete it.
    if (!jePM()) {
        if (Status s = umistiOkrsek(okrsekAdr, adresarOkrsku, u.okrsek); !s.ok())
            return s;
        priprava.cesta.clear();
    } else if (Status s = umistiAdresarPM(pripravaPM.cesta, slozka); !s.ok()) {
        return s;
    }

    // The entries come last: one that exists starts a whole installation.
    krok(QStringLiteral("Zástupci"));
    // If creating the shortcuts fails, the program is already in place but no shortcut points to
    // it.
    return vytvorOdkazy(u);
}

QStringList Instalace::RadkyProtokolu(const UdajeInstalace &u, const QDateTime &kdy) const
{
    // The date comes as "yyyyMMdd v hh:mm", in 24-hour time.
    const QString dne =
        kdy.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(" v ") + kdy.toString(QStringLiteral("hh:mm"));
    QStringList r{QString(),
                  QString(),
                  QString(),
                  QStringLiteral("                    Protokol o instalaci programu"),
                  QStringLiteral("                    -----------------------------"),
                  QString(),
                  QStringLiteral("          Program         : ") + QString::fromUtf8(TitulekFormulare) +
                      QStringLiteral(" -")};
    if (!jePM()) {
        r << QStringLiteral("                            Pořízení výsledků okrskovými volebními komisemi")
          << QStringLiteral("          Obec            : ") + u.obec + QStringLiteral(" - ") + u.nazevObce
          << QStringLiteral("          Okrsek          : ") + u.okrsek
          << QStringLiteral("          Adresář         : ") + AdresarInstalace
          << QStringLiteral("          Instalováno dne : ") + dne;
        // Only when umistiOkrsek moved an old precinct aside during this run of BInstalovat.
        if (!m_zaloha.isEmpty())
            r << QStringLiteral("          Záloha okrsku   : ") + m_zaloha;
    } else {
        r << QStringLiteral("                            Pořízení dat okrsků na přebíracím místě")
          << QStringLiteral("          Okres           : ") + u.okresPM
          << QStringLiteral("          Číslo a název PM: ") + u.cisloPM + QLatin1Char(' ') + u.nazevPM
          << QStringLiteral("          Stanice         : ") + u.stanice
          << (u.castecna ? QStringLiteral("          Typ instalace   : Částečná")
                         : QStringLiteral("          Typ instalace   : Úplná"))
          << QStringLiteral("          Adresář         : ") + AdresarInstalace
          << QStringLiteral("          Instalováno dne : ") + dne
          << QStringLiteral("          Instaloval      : ") + u.instaluje;
    }
    return r;
}

Status Instalace::ZapisLog()
{
    // The log lines are joined by newlines, with one newline at the end. setup.log in the program
    // folder is replaced atomically on each call.
    const QByteArray text = (log.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    return platform::writeFileAtomically(adresarProgramu() + QStringLiteral("setup.log"), text);
}

Status Instalace::SmazPracovniAdresar()
{
    if (m_pracovni.isEmpty())
        return Status();
    if (Status s = platform::removeTree(QDir::cleanPath(m_pracovni)); !s.ok())
        return s;
    // Cleared only after removal succeeds, so a failed removal is tried again by the destructor or
    // by the next PripravPracovniAdresar.
    m_pracovni.clear();
    return Status();
}
