/*
 * Maps the font names that documents ask for to installed families, and turns a PismoTisku into a
 * Qt font sized in document units. Texts are measured on a fixed 96 dpi surface. Name lookups are
 * cached per name, and that cache is cleared when the program's own fonts load; metrics are cached
 * per font.
 */
#include "print/Pisma.h"

#include "platform/Runtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <memory>

namespace pisma {

namespace {

// Metric-compatible families shipped by Debian (fonts-liberation2; Croscore names too).
const QHash<QString, QStringList> &Nahrady()
{
    // Keys are lower case; each list is tried in order.
    static const QHash<QString, QStringList> nahrady{
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")}},
    };
    return nahrady;
}

// Family lookups, cleared when fonts are added.
QHash<QString, QString> &Rodiny()
{
    // Empty results are kept too, until fonts are loaded.
    static QHash<QString, QString> rodiny;
    return rodiny;
}

const QString PriponaCE = QStringLiteral(" CE");

// The measuring surface: widths do not depend on any printer's resolution.
const QImage &MericiBitmapa()
{
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(3780); // 96 dpi
        i.setDotsPerMeterY(3780);
        return i;
    }();
    return img;
}

// Every field takes part, so fonts that differ in any one get their own metrics; Arial 10 bold
// gives "Arial|10/0|B---".
QString Klic(const PismoTisku &p)
{
    return p.jmeno + QLatin1Char('|') + QString::number(p.velikost) + QLatin1Char('/') + QString::number(p.jednotky) +
           QLatin1Char('|') + QLatin1Char(p.tucne ? 'B' : '-') + QLatin1Char(p.kurziva ? 'I' : '-') +
           QLatin1Char(p.podtrzene ? 'U' : '-') + QLatin1Char(p.preskrtnute ? 'S' : '-');
}

// Metrics per font; printouts measure many short texts in a handful of fonts.
const QFontMetricsF &Metriky(const PismoTisku &p)
{
    // Shared pointers keep the returned reference valid when later insertions rehash the table.
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString k = Klic(p);
    auto it = cache.constFind(k);
    if (it == cache.constEnd())
        it = cache.insert(k, std::make_shared<QFontMetricsF>(QtPismo(p), &MericiBitmapa()));
    return **it;
}

} // namespace

// Adds half of 72 (with the value's sign) before integer division, rounding halves away from zero:
// 8 gives (768 + 36) / 72 = 11, from an exact 10.67.
int VelikostVJednotkach(int velikost)
{
    // Rounded like the integer scaling of the original printouts (MulDiv).
    return (velikost * 96 + (velikost >= 0 ? 36 : -36)) / 72;
}

Result<int> NactiPismaProgramu(const QString &adresar)
{
    const QString slozka = adresar.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                                                   QLatin1String(platform::runtime::Slozka) + QLatin1Char('/') +
                                                   QLatin1String(platform::runtime::SlozkaPisem)
                                             : adresar;
    int nacteno = 0;
    QStringList chyby;
    const QDir d(slozka);
    // Only .ttf and .otf files are loaded, in name order; a missing folder lists none, and the
    // call returns 0.
    for (const QString &soubor :
         d.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files, QDir::Name)) {
        if (QFontDatabase::addApplicationFont(d.filePath(soubor)) < 0)
            chyby << QStringLiteral("Písmo ze souboru „%1“ nelze načíst; tisk použije náhradní písmo.")
                         .arg(QDir::toNativeSeparators(d.filePath(soubor)));
        else
            ++nacteno;
    }
    // New families may now resolve names that were cached as empty.
    if (nacteno > 0)
        Rodiny().clear();
    // A single failed file makes the whole call fail and drops the count, though the other files
    // stay loaded.
    if (!chyby.isEmpty())
        return Result<int>::failure(chyby.join(QLatin1Char('\n')));
    return nacteno;
}

QString NainstalovanaRodina(const QString &jmeno)
{
    QHash<QString, QString> &cache = Rodiny();
    auto it = cache.constFind(jmeno);
    if (it != cache.constEnd())
        return *it;
    QString vysledek;
    const QStringList rodiny = QFontDatabase::families();
    for (const QString &r : rodiny) {
        if (r.compare(jmeno, Qt::CaseInsensitive) == 0) {
            vysledek = r;
            break;
        }
    }
    if (vysledek.isEmpty()) {
        // The name is lowercased to match the substitute table's keys; a substitute counts only
        // under exactly its listed spelling.
        for (const QString &n : Nahrady().value(jmeno.toLower())) {
            if (rodiny.contains(n)) {
                vysledek = n;
                break;
            }
        }
    }
    // Cached under the name as given, so "Arial" and "arial" are separate entries.
    cache.insert(jmeno, vysledek);
    return vysledek;
}

bool JeDostupne(const QString &jmeno)
{
    return !NainstalovanaRodina(jmeno).isEmpty();
}

QString RodinaProKresleni(const QString &jmeno)
{
    QString r = NainstalovanaRodina(jmeno);
    if (!r.isEmpty())
        return r;
    // "Arial CE" with no such family retries as "Arial", which may give Liberation Sans; the
    // suffix test ignores case.
    if (jmeno.endsWith(PriponaCE, Qt::CaseInsensitive)) {
        r = NainstalovanaRodina(jmeno.chopped(PriponaCE.size()));
        if (!r.isEmpty())
            return r;
    }
    return jmeno;
}

QFont QtPismo(const PismoTisku &p)
{
    QFont f(RodinaProKresleni(p.jmeno));
    // Pixel size equals document units because the painter is scaled to tenths of a millimetre;
    // jednotky override the point size, and qMax keeps the size at least 1.
    f.setPixelSize(qMax(1, p.jednotky > 0 ? p.jednotky : VelikostVJednotkach(p.velikost)));
    f.setBold(p.tucne);
    f.setItalic(p.kurziva);
    f.setUnderline(p.podtrzene);
    f.setStrikeOut(p.preskrtnute);
    // Kerning would make a text's width depend on its neighbours; the layout measures
    // texts piece by piece.
    f.setKerning(false);
    // Unhinted outlines keep the same widths at every resolution, so the 96 dpi measurement
    // matches what is drawn.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

qreal Sirka(const QString &text, const PismoTisku &pismo)
{
    return Metriky(pismo).horizontalAdvance(text);
}

qreal Uvodni(const PismoTisku &pismo)
{
    return Metriky(pismo).ascent();
}

} // namespace pisma
