/*
 * Writes and reads back freedesktop desktop entries that start a program. ZapisOdkaz quotes the
 * program and its argument with citujArgument (through SlozExec), then escapes every value with
 * escapujHodnotu and writes the file atomically as executable. NactiOdkaz undoes this in reverse
 * order: it unescapes each value with odescapujHodnotu first, then splits Exec with RozlozExec.
 * The two layers must stay in that order, or backslashes and quotes in paths come back wrong.
 * SlozkaNabidky and SlozkaPlochy give the folders that the entries go in.
 */
#include "platform/OdkazProgramu.h"

#include "platform/IoError.h"

#include "platform/AtomicWrite.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <cerrno>

namespace platform {

namespace {

// Inside double quotes of an Exec argument these four need a backslash.
QString citujArgument(const QString &arg)
{
    // Example: `say "hi" 5%` becomes `"say \"hi\" 5%%"`; the percent doubling runs over the
    // finished string, which is sound because quoting adds no percent signs.
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    // A literal percent sign would start a field code.
    out.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return out;
}

// The escapes of a string value of a desktop entry.
QString escapujHodnotu(const QString &v)
{
    // A backslash from citujArgument is doubled here, so `"a\"b"` is stored as `"a\\"b"`; spaces
    // are written as they are.
    QString out;
    for (const QChar c : v) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

// Accepts `\s` as well as what escapujHodnotu writes; any other escaped character stands for
// itself (`\\` gives `\`), and a lone backslash at the end is kept.
QString odescapujHodnotu(const QString &v)
{
    QString out;
    for (int i = 0; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (c != QLatin1Char('\\') || i + 1 == v.size()) {
            out += c;
            continue;
        }
        const QChar n = v.at(++i);
        switch (n.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            out += n;
            break;
        }
    }
    return out;
}

// ZapisOdkaz refuses a name with a line end rather than escaping it.
bool jeNazevBezpecny(const QString &nazev)
{
    return !nazev.contains(QLatin1Char('\n')) && !nazev.contains(QLatin1Char('\r'));
}

} // namespace

QString SlozkaNabidky()
{
    // An empty location stays empty, since withSlash does not turn "" into "/".
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
}

QString SlozkaPlochy()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QString SlozExec(const QString &program, const QString &argument)
{
    QString exec = citujArgument(program);
    // An empty argument is left out, so an entry cannot carry an empty-string argument.
    if (!argument.isEmpty())
        exec += QLatin1Char(' ') + citujArgument(argument);
    return exec;
}

Result<QStringList> RozlozExec(const QString &exec)
{
    QStringList args;
    QString cur;
    // Marks that a token has begun, so that `""` yields an empty argument while a run of blanks
    // yields none.
    bool maArg = false;
    bool vUvozovkach = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (vUvozovkach) {
            // Inside quotes a backslash takes the next character literally, and field codes other
            // than `%%` are kept verbatim. Example: `"/opt/a b/p" "x%%" %f` gives ["/opt/a b/p",
            // "x%"].
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                cur += exec.at(++i);
            } else if (c == QLatin1Char('"')) {
                vUvozovkach = false;
            } else if (c == QLatin1Char('%') && i + 1 < exec.size() && exec.at(i + 1) == QLatin1Char('%')) {
                cur += c;
                ++i;
            } else {
                cur += c;
            }
            continue;
        }
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (maArg)
                args << cur;
            cur.clear();
            maArg = false;
        } else if (c == QLatin1Char('"')) {
            vUvozovkach = true;
            maArg = true;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // %% is a percent sign; any other field code expands to nothing here.
            if (exec.at(++i) == QLatin1Char('%')) {
                cur += c;
                maArg = true;
            }
        } else {
            cur += c;
            maArg = true;
        }
    }
    // A trailing backslash inside quotes also ends here, because it is kept and the quote never
    // closes.
    if (vUvozovkach)
        return Result<QStringList>::failure(QStringLiteral("neukončené uvozovky v řádku Exec"));
    if (maArg)
        args << cur;
    return args;
}

Status ZapisOdkaz(const QString &cesta, const OdkazProgramu &odkaz)
{
    if (!jeNazevBezpecny(odkaz.nazev))
        return Status::failure(QStringLiteral("Název zástupce „%1“ obsahuje konec řádku.").arg(odkaz.nazev));
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\n");
    text += QStringLiteral("Name=") + escapujHodnotu(odkaz.nazev) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + escapujHodnotu(SlozExec(odkaz.cil, odkaz.argument)) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + escapujHodnotu(odkaz.pracovniAdresar) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");

    // Desktops start a launcher found on the desktop only when it is executable.
    AtomicWriteOptions volby;
    volby.permissions = 0755;
    volby.keepPermissions = false;
    return writeFileAtomically(cesta, text.toUtf8(), volby);
}

Result<OdkazProgramu> NactiOdkaz(const QString &cesta)
{
    // An entry is a few lines; anything else behind its name (a pipe, a device, a huge
    // file) is refused before it is read.
    constexpr qint64 kNejvyseBajtu = 64 * 1024;
    const QFileInfo info(cesta);
    // A missing file passes this check and fails at open below, with the errno text.
    if (info.exists() && (!info.isFile() || info.size() > kNejvyseBajtu))
        return Result<OdkazProgramu>::failure(
            QStringLiteral("Zástupce „%1“ není soubor zástupce (nejvýše %2 bajtů).").arg(cesta).arg(kNejvyseBajtu));
    QFile f(cesta);
    // Cleared so that a stale errno is not reported; if open fails without setting it, EACCES is
    // named instead.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        return Result<OdkazProgramu>::failure(QStringLiteral("Zástupce „%1“ nelze přečíst: %2.")
                                                  .arg(cesta, ioerror::describeErrno(errno ? errno : EACCES)));
    // Invalid UTF-8 fails outright instead of being read with replacement characters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(f.readAll());
    if (utf8.hasError())
        return Result<OdkazProgramu>::failure(QStringLiteral("Zástupce „%1“ není v kódování UTF-8.").arg(cesta));

    OdkazProgramu o;
    bool vSkupine = false;
    bool maExec = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Lets files with CRLF line ends be read.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('['))) {
            // Each group header switches reading on or off, so keys of later groups are ignored.
            vSkupine = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" or beginning with it.
        if (!vSkupine || eq <= 0)
            continue;
        // Keys are trimmed and matched exactly, so localized keys such as Name[cs] are not read; a
        // repeated key overwrites the earlier one.
        const QString klic = line.left(eq).trimmed();
        const QString hodnota = odescapujHodnotu(line.mid(eq + 1).trimmed());
        if (klic == QLatin1String("Name")) {
            o.nazev = hodnota;
        } else if (klic == QLatin1String("Path")) {
            o.pracovniAdresar = hodnota;
        } else if (klic == QLatin1String("Exec")) {
            Result<QStringList> args = RozlozExec(hodnota);
            // Only one or two parts are accepted, matching what SlozExec writes.
            if (!args.ok() || args->isEmpty() || args->size() > 2)
                return Result<OdkazProgramu>::failure(QStringLiteral("Zástupce „%1“ má chybný řádek Exec.").arg(cesta));
            o.cil = args->at(0);
            o.argument = args->size() > 1 ? args->at(1) : QString();
            maExec = true;
        }
    }
    // Name and Path may be missing and stay empty; only Exec is required.
    if (!maExec)
        return Result<OdkazProgramu>::failure(QStringLiteral("Zástupce „%1“ nemá řádek Exec.").arg(cesta));
    return o;
}

} // namespace platform
