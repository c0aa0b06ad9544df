/*
 * Reads the [Instalace] section of a settings file into NastaveniInstalace, picks the settings
 * file a program's name uses, takes an election year from an uninstaller's name, and makes and
 * checks installation password records. nacti and zTextu parse through Nastaveni and share
 * zNastaveni. A password record has the form "pbkdf2-sha256$count$salt-hex$hash-hex": ZaznamHesla
 * writes it and OverHeslo parses it, and both use Pbkdf2Sha256 with a 32-byte output.
 */
#include "setup/NastaveniInstalace.h"

#include "data/Nastaveni.h"
#include "platform/PathResolver.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace {

const QString kInstalace = QStringLiteral("Instalace");

NastaveniInstalace zNastaveni(const Nastaveni &n)
{
    NastaveniInstalace s;
    s.cesta = n.path();
    // Values are trimmed, except Datum, which is kept as written.
    s.Misto = n.value(kInstalace, QStringLiteral("Misto")).trimmed();
    s.demo = n.value(kInstalace, QStringLiteral("demo")).trimmed();
    s.Log = n.value(kInstalace, QStringLiteral("Log")).trimmed();
    s.DelkaArchivu = n.value(kInstalace, QStringLiteral("DelkaArchivu")).trimmed();
    s.Datum = n.value(kInstalace, QStringLiteral("Datum"));
    s.MD5Prog = n.value(kInstalace, QStringLiteral("MD5Prog")).trimmed();
    s.Protokol = n.value(kInstalace, QStringLiteral("Protokol")).trimmed();
    s.InstalacniHeslo = n.value(kInstalace, QStringLiteral("InstalacniHeslo")).trimmed();
    s.Prostredi = n.value(kInstalace, QStringLiteral("Prostredi")).trimmed();
    // Registry keys are read as 0, 1, 2… and the list stops at the first missing index, so a gap
    // ends it.
    for (int i = 0; n.contains(QStringLiteral("Registry"), QString::number(i)); ++i)
        s.Registry << n.value(QStringLiteral("Registry"), QString::number(i)).trimmed();
    return s;
}

} // namespace

Result<NastaveniInstalace> NastaveniInstalace::nacti(const QString &cesta)
{
    Result<Nastaveni> n = Nastaveni::nacti(cesta);
    if (!n.ok())
        return n.status();
    return zNastaveni(n.value());
}

Result<NastaveniInstalace> NastaveniInstalace::zTextu(const QString &text, const QString &cesta)
{
    Result<Nastaveni> n = Nastaveni::zTextu(text, cesta);
    if (!n.ok())
        return n.status();
    return zNastaveni(n.value());
}

VolbaNastaveni ZvolSouborNastaveni(const QString &nazevProgramu, const QString &adresar)
{
    // The name is compared in upper case without ".EXE": "setup.exe" gives "SETUP", so v.cesta is
    // SETUP.INI in `adresar`.
    QString jmeno = QFileInfo(nazevProgramu).fileName().toUpper();
    if (jmeno.endsWith(QLatin1String(".EXE")))
        jmeno.chop(4);
    VolbaNastaveni v;
    v.cesta = platform::resolvePath(platform::withSlash(adresar), jmeno + QStringLiteral(".INI"));
    // A name ending in O is already the O variant and gets no alternative. Otherwise an existing
    // SETUPO.INI fills cestaO and sets otazka.
    if (jmeno.endsWith(QLatin1Char('O')))
        return v;
    const QString o = jmeno + QStringLiteral("O.INI");
    if (platform::pathExists(platform::withSlash(adresar), o)) {
        v.cestaO = platform::resolvePath(platform::withSlash(adresar), o);
        v.otazka = true;
    }
    return v;
}

std::optional<QString> RokOdinstalatoru(const QString &nazevProgramu)
{
    // "direrud2022.exe" becomes "DIRERUD2022" and yields "2022". Any other name yields nullopt.
    static const QRegularExpression re(QStringLiteral("^DIRERUD([0-9]{4})$"));
    QString jmeno = QFileInfo(nazevProgramu).fileName().toUpper();
    if (jmeno.endsWith(QLatin1String(".EXE")))
        jmeno.chop(4);
    const QRegularExpressionMatch m = re.match(jmeno);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1);
}

QByteArray Pbkdf2Sha256(const QByteArray &heslo, const QByteArray &sul, int iteraci, int delka)
{
    QByteArray out;
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, heslo);
    // Each block appends its 1-based index, big-endian in four bytes, to the salt. It then XORs
    // the chain of HMAC results into T, and the 32-byte blocks are joined until `delka` bytes. A
    // `delka` of 32 takes one block, and a `delka` of zero or less gives an empty result.
    for (quint32 blok = 1; out.size() < delka; ++blok) {
        QByteArray s = sul;
        s.append(char(blok >> 24)).append(char(blok >> 16)).append(char(blok >> 8)).append(char(blok));
        // reset clears only the data, so the key given to the constructor stays.
        mac.reset();
        mac.addData(s);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iteraci; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (int j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        out += t;
    }
    return out.left(delka);
}

QString ZaznamHesla(const QString &heslo, const QByteArray &sul, int iteraci)
{
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iteraci)
        .arg(QString::fromLatin1(sul.toHex()),
             QString::fromLatin1(Pbkdf2Sha256(heslo.toUtf8(), sul, iteraci, 32).toHex()));
}

Result<bool> OverHeslo(const QString &zaznam, const QString &heslo)
{
    const QStringList casti = zaznam.split(QLatin1Char('$'));
    bool ok = false;
    // The fields are parsed only when there are exactly four parts; otherwise the defaults fail
    // the check below.
    const int iteraci = casti.size() == 4 ? casti.at(1).toInt(&ok) : 0;
    const QByteArray sul = casti.size() == 4 ? QByteArray::fromHex(casti.at(2).toLatin1()) : QByteArray();
    const QByteArray hash = casti.size() == 4 ? QByteArray::fromHex(casti.at(3).toLatin1()) : QByteArray();
    // Requiring 32 bytes of hash keeps the comparison loop's indices inside both arrays.
    if (casti.size() != 4 || casti.at(0) != QLatin1String("pbkdf2-sha256") || !ok || iteraci < 1 ||
        iteraci > 10000000 || sul.isEmpty() || hash.size() != 32)
        return Result<bool>::failure(
            QStringLiteral("Nastavení „InstalacniHeslo“ v oddílu [Instalace] chybí nebo nemá tvar "
                           "pbkdf2-sha256$počet$sůl$otisk."));
    const QByteArray spocteny = Pbkdf2Sha256(heslo.toUtf8(), sul, iteraci, 32);
    // Compare every byte, so that the time does not tell how much matched.
    unsigned char rozdil = 0;
    for (int i = 0; i < 32; ++i)
        rozdil |= static_cast<unsigned char>(spocteny[i] ^ hash[i]);
    // A wrong password is a successful false; only a malformed record is a failure.
    return rozdil == 0;
}
