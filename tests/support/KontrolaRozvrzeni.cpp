/*
 * Checks the recorded drawing operations of printed pages for layout faults. CastiTextu splits
 * each text operation into leader runs and word groups, each measured as a tight ink rectangle in
 * its font. KontrolaStrany reports three kinds of fault: parts outside the allowed area, overlaps
 * between parts of different text operations, and parts crossing a line or rectangle edge. Leaders
 * are left out of the overlap test, and underscore leaders out of the line test. KontrolaDokumentu
 * runs the page check on each page and prefixes each finding with the page number counted from 1.
 */
#include "support/KontrolaRozvrzeni.h"

#include "print/Pisma.h"

#include <QFontMetricsF>
#include <QHash>
#include <QRectF>
#include <QRegularExpression>

namespace printtest {

namespace {

// Three or more dots, possibly spaced (". . . .  . . . ."), or a run of underscores.
const QRegularExpression &Vodici()
{
    // Matches a dot followed by at least two more dots, each with at most two blanks before it, so
    // "..." and ". . ." match but ".." does not. It also matches three or more underscores.
    static const QRegularExpression re(QStringLiteral("\\.(?: {0,2}\\.){2,}|_{3,}"));
    return re;
}

QString Popis(const Inkoust &i)
{
    // Gives the text with its rounded ink box as left..right, top..bottom, so a finding can be
    // located on the page.
    return QStringLiteral("„%1“ (%2..%3, %4..%5)")
        .arg(i.text)
        .arg(qRound(i.box.left()))
        .arg(qRound(i.box.right()))
        .arg(qRound(i.box.top()))
        .arg(qRound(i.box.bottom()));
}

// Overlap with more than one unit of depth both ways: touching is not overlapping.
bool Prekryva(const QRectF &a, const QRectF &b)
{
    // Each comparison needs more than one unit of depth. Example: a spans 0..10 and b spans 9..20
    // horizontally; 9+1<10 fails, so sharing a one-unit edge is not an overlap.
    return a.left() + 1 < b.right() && b.left() + 1 < a.right() && a.top() + 1 < b.bottom() && b.top() + 1 < a.bottom();
}

// A drawn line as a thin rectangle, with a readable description for findings.
struct Cara
{
    QRectF box;
    QString popis;
};

QList<Cara> Cary(const StranaTisku &strana)
{
    QList<Cara> v;
    // Widens a horizontal or vertical line by the pen width (at least 1), centred on the line; a
    // slanted line becomes its bounding box. Example: pen 3 from (10,50) to (90,50) gives 10..90
    // by 48.5..51.5.
    const auto pridej = [&v](int x1, int y1, int x2, int y2, int pero) {
        const qreal w = qMax(1, pero);
        QRectF r;
        if (y1 == y2)
            r = QRectF(QPointF(qMin(x1, x2), y1 - w / 2), QPointF(qMax(x1, x2), y1 + w / 2));
        else if (x1 == x2)
            r = QRectF(QPointF(x1 - w / 2, qMin(y1, y2)), QPointF(x1 + w / 2, qMax(y1, y2)));
        else
            r = QRectF(QPointF(qMin(x1, x2), qMin(y1, y2)), QPointF(qMax(x1, x2), qMax(y1, y2)));
        v.append({r, QStringLiteral("line (%1,%2)-(%3,%4)").arg(x1).arg(y1).arg(x2).arg(y2)});
    };
    for (const OperaceKresleni &op : strana.operace) {
        const int w = op.pero.sirka;
        if (op.druh == OperaceKresleni::Druh::Cara) {
            pridej(op.x1, op.y1, op.x2, op.y2, w);
        } else if (op.druh == OperaceKresleni::Druh::Obdelnik) {
            pridej(op.x1, op.y1, op.x2, op.y1, w);
            pridej(op.x1, op.y2, op.x2, op.y2, w);
            pridej(op.x1, op.y1, op.x1, op.y2, w);
            pridej(op.x2, op.y1, op.x2, op.y2, w);
        }
    }
    return v;
}

// Tight ink rectangle of `text` relative to its baseline origin, cached: documents
// repeat their texts (placeholders, leaders, digits) many times.
QRectF InkoustTextu(const QFont &f, const QString &text)
{
    // The key joins the font key and the text, so one string in two fonts is measured twice. The
    // cache is static and grows for the whole process.
    static QHash<QString, QRectF> cache;
    const QString klic = f.key() + QLatin1Char('|') + text;
    auto it = cache.constFind(klic);
    if (it == cache.constEnd())
        it = cache.insert(klic, QFontMetricsF(f).tightBoundingRect(text));
    return *it;
}

} // namespace

QList<Inkoust> CastiTextu(const OperaceKresleni &op)
{
    QList<Inkoust> v;
    const QString &t = op.text;
    const QFont f = pisma::QtPismo(op.pismo);
    const qreal baseline = op.y1 + pisma::Uvodni(op.pismo);
    const qreal vyskaVersalky = QFontMetricsF(f).capHeight();
    // Left edge of the character at index i: the operation's x plus the width of the text before
    // it, measured in the print font.
    const auto x = [&](qsizetype i) { return op.x1 + pisma::Sirka(t.left(i), op.pismo); };
    // Trims blanks from both ends of the range and drops it when nothing is left, so blanks never
    // become ink.
    const auto pridej = [&](qsizetype od, qsizetype po, bool vodici) {
        while (od < po && t.at(od).isSpace())
            ++od;
        while (po > od && t.at(po - 1).isSpace())
            --po;
        if (od >= po)
            return;
        const QString cast = t.mid(od, po - od);
        // The ink itself, between the height of a capital and the baseline: a dot or a
        // "+" does not fill the cell of its line; accents and descenders are left out,
        // so that the texts of neighbouring lines do not count as touching.
        QRectF inkoust = InkoustTextu(f, cast).translated(x(od), baseline);
        // Only a leader that starts with an underscore is a crossing-out; dot leaders are still
        // clamped below.
        const bool skrtnuti = vodici && cast.startsWith(QLatin1Char('_'));
        if (!skrtnuti) { // underscores lie below the baseline
            inkoust.setTop(qMax(inkoust.top(), baseline - vyskaVersalky));
            // The bottom is clamped to the baseline and then kept at least at the top. A part
            // whose ink lies wholly below the baseline thus gets zero height, not a negative one.
            inkoust.setBottom(qMax(inkoust.top(), qMin(inkoust.bottom(), baseline)));
        }
        v.append({inkoust, cast, vodici, skrtnuti});
    };
    // Words apart by two blanks or more are separate inks: a mark may stand between.
    static const QRegularExpression mezery(QStringLiteral(" {2,}"));
    // Cuts a range at every run of two or more blanks, e.g. "Ano  Ne" gives "Ano" and "Ne", while
    // "Ano Ne" stays one part.
    const auto pridejSlova = [&](qsizetype od, qsizetype po) {
        QRegularExpressionMatchIterator it = mezery.globalMatch(t.mid(od, po - od));
        qsizetype z = od;
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            pridej(z, od + m.capturedStart(), false);
            z = od + m.capturedEnd();
        }
        pridej(z, po, false);
    };
    // Text before each leader goes through the word splitter, each leader becomes a single part,
    // and the tail after the last leader comes last.
    qsizetype od = 0;
    QRegularExpressionMatchIterator it = Vodici().globalMatch(t);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        pridejSlova(od, m.capturedStart());
        pridej(m.capturedStart(), m.capturedEnd(), true);
        od = m.capturedEnd();
    }
    pridejSlova(od, t.size());
    return v;
}

QStringList KontrolaStrany(const StranaTisku &strana, const QRect &plocha)
{
    QStringList nalezy;
    QList<QList<Inkoust>> texty;
    for (const OperaceKresleni &op : strana.operace)
        if (op.druh == OperaceKresleni::Druh::Text)
            texty.append(CastiTextu(op));

    // The area is widened by one unit on each side, so ink up to one unit beyond its edge is not
    // reported.
    const QRectF oblast = QRectF(plocha).adjusted(-1, -1, 1, 1);
    for (const QList<Inkoust> &casti : texty)
        for (const Inkoust &i : casti)
            if (i.box.left() < oblast.left() || i.box.right() > oblast.right() || i.box.top() < oblast.top() ||
                i.box.bottom() > oblast.bottom())
                nalezy << QStringLiteral("outside the area: ") + Popis(i);

    // Only parts of different text operations are compared, with b after a. Words within one
    // operation are never tested against each other, and each pair is reported at most once.
    for (qsizetype a = 0; a < texty.size(); ++a)
        for (qsizetype b = a + 1; b < texty.size(); ++b)
            for (const Inkoust &p : texty.at(a)) {
                if (p.vodici)
                    continue;
                for (const Inkoust &q : texty.at(b))
                    if (!q.vodici && Prekryva(p.box, q.box))
                        nalezy << QStringLiteral("overlap: ") + Popis(p) + QStringLiteral(" | ") + Popis(q);
            }

    // A text part is reported once, at the first line it crosses, even if it crosses several.
    const QList<Cara> cary = Cary(strana);
    for (const QList<Inkoust> &casti : texty)
        for (const Inkoust &i : casti) {
            if (i.skrtnuti)
                continue;
            for (const Cara &c : cary)
                if (Prekryva(i.box, c.box)) {
                    nalezy << QStringLiteral("across a line: ") + Popis(i) + QStringLiteral(" | ") + c.popis;
                    break;
                }
        }
    return nalezy;
}

QStringList KontrolaDokumentu(const DokumentTisku &dokument, const QRect &plocha)
{
    QStringList nalezy;
    for (int i = 0; i < dokument.pocetStran(); ++i)
        for (const QString &n : KontrolaStrany(dokument.strana(i), plocha))
            nalezy << QStringLiteral("page %1: ").arg(i + 1) + n;
    return nalezy;
}

} // namespace printtest
