/*
 * Queries over the drawing operations of a composed print page, and over PDF files by running
 * pdftotext, pdfinfo and pdffonts and parsing what they print. The page queries look only at text
 * operations and match on exact text, substring, prefix or the y coordinate. Returned pointers
 * point into strana.operace, so they are valid only while that page lives. The PDF helpers return
 * empty results when a tool fails.
 */
#include "support/TiskTestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

namespace printtest {

QList<OperaceKresleni> texty(const StranaTisku &strana)
{
    QList<OperaceKresleni> v;
    for (const OperaceKresleni &op : strana.operace)
        if (op.druh == OperaceKresleni::Druh::Text)
            v.append(op);
    return v;
}

const OperaceKresleni *najdiText(const StranaTisku &strana, const QString &text)
{
    for (const OperaceKresleni &op : strana.operace)
        if (op.druh == OperaceKresleni::Druh::Text && op.text == text)
            return &op;
    return nullptr;
}

QList<OperaceKresleni> textyObsahujici(const StranaTisku &strana, const QString &cast)
{
    QList<OperaceKresleni> v;
    for (const OperaceKresleni &op : strana.operace)
        if (op.druh == OperaceKresleni::Druh::Text && op.text.contains(cast))
            v.append(op);
    return v;
}

QList<OperaceKresleni> naRadku(const StranaTisku &strana, int y)
{
    QList<OperaceKresleni> v;
    for (const OperaceKresleni &op : strana.operace)
        if (op.druh == OperaceKresleni::Druh::Text && op.y1 == y)
            v.append(op);
    // std::sort is not stable, so two texts at the same x may come in either order.
    std::sort(v.begin(), v.end(), [](const auto &a, const auto &b) { return a.x1 < b.x1; });
    return v;
}

const OperaceKresleni *naRadku(const StranaTisku &strana, int y, const QString &text)
{
    for (const OperaceKresleni &op : strana.operace)
        if (op.druh == OperaceKresleni::Druh::Text && op.y1 == y && op.text == text)
            return &op;
    return nullptr;
}

const OperaceKresleni *zacina(const StranaTisku &strana, const QString &zacatek)
{
    for (const OperaceKresleni &op : strana.operace)
        if (op.druh == OperaceKresleni::Druh::Text && op.text.startsWith(zacatek))
            return &op;
    return nullptr;
}

QStringList radky(const StranaTisku &strana)
{
    QList<OperaceKresleni> t = texty(strana);
    // stable_sort keeps texts with equal y and x in their drawing order, so overlapping texts give
    // a fixed result.
    std::stable_sort(t.begin(), t.end(), [](const OperaceKresleni &a, const OperaceKresleni &b) {
        return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
    });
    QStringList v;
    for (const OperaceKresleni &op : t)
        v.append(op.text);
    return v;
}

namespace {
// Waits up to 30 seconds; a timeout, a crash or a nonzero exit code all give an empty string. Only
// standard output is read.
QString spust(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

QString slozkaRenderu(const testsupport::TempDir &docasna)
{
    const QString dir = qEnvironmentVariable("VELO_RENDER_DIR");
    if (dir.isEmpty())
        return docasna.path();
    // Adds the trailing slash when the variable lacks it, so callers can append file names
    // directly.
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

QString pdfText(const QString &cesta)
{
    return spust(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), cesta, QStringLiteral("-")});
}

QStringList pdfRadky(const QString &cesta)
{
    QStringList r;
    // An empty pdfText still splits into one empty piece, so a failed run gives a list with a
    // single empty line.
    for (const QString &radek : pdfText(cesta).split(QLatin1Char('\n')))
        r << radek.simplified();
    return r;
}

QStringList pdfStranky(const QString &cesta)
{
    QStringList v;
    // SkipEmptyParts drops the empty piece after the last form feed, so there is no extra empty
    // page; simplified also turns the line ends inside a page into blanks.
    for (const QString &s : pdfText(cesta).split(QLatin1Char('\f'), Qt::SkipEmptyParts))
        v << s.simplified();
    return v;
}

QString pdfInfo(const QString &cesta, const QString &klic, int strana)
{
    QStringList args;
    // With -f and -l, pdfinfo reports only that page and prints its size as "Page    N size".
    // arg(strana, 4) pads the number to width 4, and simplified() on both sides makes the spacing
    // irrelevant. Example: strana 2 looks for "Page 2 size", and klic is ignored.
    if (strana > 0)
        args << QStringLiteral("-f") << QString::number(strana) << QStringLiteral("-l") << QString::number(strana);
    args << cesta;
    const QString out = spust(QStringLiteral("pdfinfo"), args);
    const QString hledany = strana > 0 ? QStringLiteral("Page %1 size").arg(strana, 4) : klic;
    for (const QString &radek : out.split(QLatin1Char('\n'))) {
        // Splits at the first colon only, so values that contain colons, such as times in dates,
        // are returned whole.
        const int dvojtecka = radek.indexOf(QLatin1Char(':'));
        if (dvojtecka > 0 && radek.left(dvojtecka).simplified() == hledany.simplified())
            return radek.mid(dvojtecka + 1).trimmed();
    }
    return QString();
}

QString pdfFonty(const QString &cesta)
{
    return spust(QStringLiteral("pdffonts"), {cesta});
}

} // namespace printtest
