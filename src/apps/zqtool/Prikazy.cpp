/*
 * Keeps the table of zqtool commands, builds their help texts and runs one command from the
 * command-line words. Each command file registers a Prikaz through a static PrikazRegistrace,
 * which appends it to vsechnyPrikazy. SpustZqtool looks up the first word, and for a group command
 * also the second, and answers --help itself. It then lets Volani::rozeber check the options and
 * arguments against the command's declaration, and only after that calls spust. A group's
 * documents are commands named "group document", so listings split names at the first space, and
 * every usage error prints the message followed by the command's usage.
 */
#include "Prikazy.h"

#include <QRegularExpression>
#include <algorithm>

// A function-local static is created on the first call, so registrations that run during the
// static initialization of other files find the list ready whatever order those files initialize
// in. Entry order follows that initialization, which is why the listings sort.
QList<Prikaz> &vsechnyPrikazy()
{
    static QList<Prikaz> prikazy;
    return prikazy;
}

// Pointers into this list, as returned by najdi and serazene, stay valid only while no further
// command is appended.
PrikazRegistrace::PrikazRegistrace(Prikaz prikaz)
{
    vsechnyPrikazy().append(std::move(prikaz));
}

namespace {

// The command tables hold UTF-8 char strings, and every one of them becomes a QString through this
// function.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QString volbaSHodnotou(const VolbaPrikazu &v)
{
    // Example: "--pdf SOUBOR"; an option without a value name shows only "--name".
    QString s = QStringLiteral("--") + u(v.nazev);
    if (v.hodnota)
        s += QLatin1Char(' ') + u(v.hodnota);
    return s;
}

QString argumentVPouziti(const ArgumentPrikazu &a)
{
    QString s = u(a.nazev);
    // Example: nejmene 0 and nejvice 1 give "[ADRESAR_OKRSKU]". A nejvice of -1 (unlimited) or
    // above 1 adds the ellipsis, as in "SOUBOR…".
    if (a.nejvice < 0 || a.nejvice > 1)
        s += QStringLiteral("…");
    return a.nejmene == 0 ? QLatin1Char('[') + s + QLatin1Char(']') : s;
}

// The synopsis: the arguments, then the options that must be given (a group of
// alternatives in parentheses), then the others in brackets.
QString synopse(const Prikaz &p)
{
    QStringList casti{QStringLiteral("zqtool ") + p.nazev};
    // Arguments bound to an option (zaVolbou) are left out here and written after that option by
    // the lambda below.
    for (const ArgumentPrikazu &a : p.argumenty)
        if (!a.zaVolbou)
            casti << argumentVPouziti(a);
    // Shadows the file-level function of the same name. It appends to the option the names of the
    // arguments bound to it, with an ellipsis unless at most one is allowed.
    auto volbaSHodnotou = [&p](const VolbaPrikazu &v) {
        QString s = ::volbaSHodnotou(v);
        for (const ArgumentPrikazu &a : p.argumenty)
            if (a.zaVolbou && u(a.zaVolbou) == u(v.nazev))
                s += QLatin1Char(' ') + u(a.nazev) + (a.nejvice == 1 ? QString() : QStringLiteral("…"));
        return s;
    };
    QStringList skupiny;
    for (const VolbaPrikazu &v : p.volby) {
        // The first option of a jednaZ group writes the whole group at its position, and later
        // members are skipped by the contains check. A group member is shown in parentheses
        // whether or not it is marked povinna.
        if (v.jednaZ) {
            if (skupiny.contains(u(v.jednaZ)))
                continue;
            skupiny << u(v.jednaZ);
            QStringList alternativy;
            for (const VolbaPrikazu &w : p.volby)
                if (w.jednaZ && u(w.jednaZ) == u(v.jednaZ))
                    alternativy << volbaSHodnotou(w);
            casti << QLatin1Char('(') + alternativy.join(QStringLiteral(" | ")) + QLatin1Char(')');
        } else if (v.povinna) {
            casti << volbaSHodnotou(v);
        }
    }
    // This second pass puts the optional ones after all the required ones, whatever their order in
    // the declaration.
    for (const VolbaPrikazu &v : p.volby)
        if (!v.jednaZ && !v.povinna)
            casti << QLatin1Char('[') + volbaSHodnotou(v) + QLatin1Char(']');
    return casti.join(QLatin1Char(' '));
}

// Aligned rows "  name  description".
QString tabulka(const QList<std::pair<QString, QString>> &radky)
{
    // Example: the names "--pdf SOUBOR" (12 characters) and "-h, --help" (10) give width 12, so
    // each name column is padded to 14 characters.
    qsizetype sirka = 0;
    for (const auto &[nazev, popis] : radky)
        sirka = std::max(sirka, nazev.size());
    QString s;
    for (const auto &[nazev, popis] : radky)
        s += QStringLiteral("  ") + nazev.leftJustified(sirka + 2) + popis + QLatin1Char('\n');
    return s;
}

bool zadostONapovedu(const QStringList &args)
{
    for (const QString &a : args) {
        // Everything after "--" is an argument, so in "zqtool rcd -- --help" the --help is a file
        // name and not a help request.
        if (a == QLatin1String("--"))
            return false;
        if (a == QLatin1String("--help") || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

const Prikaz *najdi(const QString &nazev)
{
    // Returns the first match in registration order, so names must be unique.
    for (const Prikaz &p : vsechnyPrikazy())
        if (p.nazev == nazev)
            return &p;
    return nullptr;
}

QList<const Prikaz *> serazene(const QString &skupina)
{
    QList<const Prikaz *> v;
    for (const Prikaz &p : vsechnyPrikazy()) {
        // The text before the first space is the group, and top-level commands have an empty
        // group. So serazene(QString()) lists only those and hides the documents of groups; for
        // example "tisk zapis" belongs to "tisk".
        const qsizetype mezera = p.nazev.indexOf(QLatin1Char(' '));
        const QString rodic = mezera < 0 ? QString() : p.nazev.left(mezera);
        if (rodic == skupina)
            v << &p;
    }
    std::sort(v.begin(), v.end(), [](const Prikaz *a, const Prikaz *b) { return a->nazev < b->nazev; });
    return v;
}

void printOverview(QTextStream &out)
{
    out << "zqtool – nástroj příkazové řádky pro data okrskových volebních komisí\n\n"
        << "Použití: zqtool PŘÍKAZ [VOLBY] [ARGUMENTY]\n"
        << "         zqtool PŘÍKAZ --help   podrobnosti k příkazu\n\n"
        << "Příkazy:\n";
    QList<std::pair<QString, QString>> radky;
    for (const Prikaz *p : serazene(QString()))
        radky.append({p->nazev, p->popis});
    out << tabulka(radky);
}

QString pouzitiSkupiny(const Prikaz &skupina)
{
    QString s = QStringLiteral("Použití: zqtool ") + skupina.nazev + QStringLiteral(" DOKUMENT [VOLBY]\n\n") +
                skupina.popis + QStringLiteral("\n\nDokumenty:\n");
    QList<std::pair<QString, QString>> radky;
    for (const Prikaz *p : serazene(skupina.nazev))
        radky.append({p->nazev.mid(skupina.nazev.size() + 1), p->popis});
    s += tabulka(radky);
    s += QStringLiteral("\nPodrobnosti: zqtool ") + skupina.nazev + QStringLiteral(" DOKUMENT --help\n");
    if (!skupina.podrobnosti.isEmpty())
        s += skupina.podrobnosti + QLatin1Char('\n');
    return s;
}

} // namespace

QString PouzitiPrikazu(const Prikaz &p)
{
    QString s = QStringLiteral("Použití: ") + synopse(p) + QStringLiteral("\n\n") + p.popis + QStringLiteral(".\n");
    QList<std::pair<QString, QString>> argumenty;
    for (const ArgumentPrikazu &a : p.argumenty)
        argumenty.append({u(a.nazev), u(a.popis)});
    if (!argumenty.isEmpty())
        s += QStringLiteral("\nArgumenty:\n") + tabulka(argumenty);
    QList<std::pair<QString, QString>> volby;
    for (const VolbaPrikazu &v : p.volby)
        volby.append({volbaSHodnotou(v), u(v.popis)});
    // This row is always added although it is not declared in volby, because SpustZqtool answers
    // -h and --help before parsing.
    volby.append({QStringLiteral("-h, --help"), QStringLiteral("vypíše tuto nápovědu")});
    s += QStringLiteral("\nVolby:\n") + tabulka(volby);
    if (!p.podrobnosti.isEmpty())
        s += QLatin1Char('\n') + p.podrobnosti + QLatin1Char('\n');
    return s;
}

int Volani::chybnePouziti(const QString &zprava) const
{
    // Flushes so that the usage text is out before the caller returns the exit code.
    m_err << zprava << "\n\n" << PouzitiPrikazu(m_prikaz);
    m_err.flush();
    return KodChybnePouziti;
}

// Must run before any option value or argument is read, because it fills m_parser and m_argumenty.
// Each failure comes back as a status, which the caller turns into a usage error.
Status Volani::rozeber(const QStringList &args)
{
    // An option with two values is handed to the parser as the option given twice.
    QStringList upravene{QStringLiteral("zqtool")};
    bool volbyKonci = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // Once "--" has been seen, no later word is rewritten.
        volbyKonci = volbyKonci || a == QLatin1String("--");
        const VolbaPrikazu *dvojita = nullptr;
        for (const VolbaPrikazu &v : m_prikaz.volby)
            if (!volbyKonci && v.hodnot == 2 && a == QStringLiteral("--") + u(v.nazev))
                dvojita = &v;
        if (!dvojita) {
            upravene << a;
            continue;
        }
        // Both following words must exist, because the values sit at i+1 and i+2.
        if (i + 2 >= args.size())
            return Status::failure(QStringLiteral("Volba %1 vyžaduje dvě hodnoty: %2.").arg(a, u(dvojita->hodnota)));
        upravene << a << args.at(i + 1) << a << args.at(i + 2);
        i += 2;
    }

    for (const VolbaPrikazu &v : m_prikaz.volby) {
        const QString popis = u(v.popis);
        // An option with a value name takes a value; any other option is a flag.
        m_parser.addOption(v.hodnota ? QCommandLineOption(u(v.nazev), popis, u(v.hodnota))
                                     : QCommandLineOption(u(v.nazev), popis));
    }
    if (!m_parser.parse(upravene)) {
        // The parser's own messages are English: each kind of error in Czech.
        QString zprava = QStringLiteral("Chybně zadané volby.");
        const QStringList nezname = m_parser.unknownOptionNames();
        const QRegularExpressionMatch chybi =
            QRegularExpression(QStringLiteral("^Missing value after '(.*)'")).match(m_parser.errorText());
        const QRegularExpressionMatch navic =
            QRegularExpression(QStringLiteral("^Unexpected value after '(.*)'")).match(m_parser.errorText());
        // An unknown option is reported ahead of the other two kinds, and any other parser error
        // keeps the generic message. A one-letter name gets a single dash, so "x" is shown as
        // "-x".
        if (!nezname.isEmpty()) {
            const QString n = nezname.first();
            zprava = QStringLiteral("Neznámá volba „%1%2“.")
                         .arg(n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), n);
        } else if (chybi.hasMatch()) {
            zprava = QStringLiteral("Volba %1 vyžaduje hodnotu.").arg(chybi.captured(1));
        } else if (navic.hasMatch()) {
            zprava = QStringLiteral("Volba %1 nepřijímá hodnotu.").arg(navic.captured(1));
        }
        return Status::failure(zprava);
    }
    m_argumenty = m_parser.positionalArguments();

    // A nejvice of -1 on any argument makes the total unlimited. Example: specifications (1,1) and
    // (0,-1) sum to nejmene 1 and nejvice -1.
    int nejmene = 0, nejvice = 0;
    for (const ArgumentPrikazu &a : m_prikaz.argumenty) {
        nejmene += a.nejmene;
        nejvice = (nejvice < 0 || a.nejvice < 0) ? -1 : nejvice + a.nejvice;
    }
    if (m_argumenty.size() < nejmene) {
        // The first argument that is missing.
        int n = int(m_argumenty.size());
        // Walks the specifications, using up the given count, and reports the first one whose
        // minimum is not covered. Example: with two required arguments and one given, n 1 covers
        // the first (n drops to 0), so the second is reported.
        for (const ArgumentPrikazu &a : m_prikaz.argumenty) {
            if (n < a.nejmene)
                return Status::failure(QStringLiteral("Chybí argument %1 (%2).").arg(u(a.nazev), u(a.popis)));
            n -= a.nejmene;
        }
    }
    // The word at index nejvice is the first extra one; with nejvice 1 and two words, the second
    // word is named.
    if (nejvice >= 0 && m_argumenty.size() > nejvice)
        return Status::failure(
            nejvice == 0 ? QStringLiteral("Příkaz nepřijímá argumenty, uvedeno je „%1“.").arg(m_argumenty.first())
                         : QStringLiteral("Navíc je uvedeno „%1“.").arg(m_argumenty.at(nejvice)));
    for (const VolbaPrikazu &v : m_prikaz.volby) {
        if (v.povinna && !m_parser.isSet(u(v.nazev)))
            return Status::failure(QStringLiteral("Chybí povinná volba %1.").arg(volbaSHodnotou(v)));
        // A two-value option given twice ends up with four values, hence the message that it is
        // given once.
        if (v.hodnot == 2 && m_parser.isSet(u(v.nazev)) && m_parser.values(u(v.nazev)).size() != 2)
            return Status::failure(QStringLiteral("Volba --%1 se uvádí jednou.").arg(u(v.nazev)));
        // This check runs for each member of a group and gives the same verdict each time. Giving
        // none of the group is refused, and so is giving two.
        if (v.jednaZ) {
            QStringList zadane, vsechny;
            for (const VolbaPrikazu &w : m_prikaz.volby) {
                if (!w.jednaZ || u(w.jednaZ) != u(v.jednaZ))
                    continue;
                vsechny << volbaSHodnotou(w);
                if (m_parser.isSet(u(w.nazev)))
                    zadane << w.nazev;
            }
            if (zadane.size() != 1)
                return Status::failure(
                    QStringLiteral("Zadejte právě jednu z voleb %1.").arg(vsechny.join(QStringLiteral(", "))));
        }
    }
    return Status();
}

QString RadkyHlasky(const QString &text)
{
    // Example: "A\r\rB" becomes "A\nB", because empty pieces are dropped.
    return text.split(QLatin1Char('\r'), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
}

// Only the first word is looked at, so for "tisk zapis" the flag of "tisk" decides. A group entry
// must therefore carry PrikazGrafika when any of its documents needs it.
bool PotrebujeGrafiku(const QStringList &args)
{
    const Prikaz *p = args.isEmpty() ? nullptr : najdi(args.first());
    return p && (p->priznaky & PrikazGrafika);
}

// Returns the exit code: 0 after help, KodChybnePouziti for every usage error, otherwise whatever
// the command's spust returns.
int SpustZqtool(const QStringList &vstup, QTextStream &out, QTextStream &err)
{
    QStringList args = vstup;
    if (args.isEmpty()) {
        printOverview(err);
        return KodChybnePouziti;
    }
    QString nazev = args.takeFirst();
    // "napoveda" is recognized only as the first word.
    if (nazev == QLatin1String("--help") || nazev == QLatin1String("-h") || nazev == QLatin1String("napoveda")) {
        printOverview(out);
        return 0;
    }
    const Prikaz *p = najdi(nazev);
    if (!p) {
        err << "Neznámý příkaz „" << nazev << "“.\n\n";
        printOverview(err);
        return KodChybnePouziti;
    }
    if (p->priznaky & PrikazSkupina) {
        const Prikaz &skupina = *p;
        // Group help is given only when --help directly follows the group name. "tisk zapis
        // --help" is handled further down as the document's own help.
        if (!args.isEmpty() && (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
            out << pouzitiSkupiny(skupina);
            return 0;
        }
        if (args.isEmpty()) {
            err << "Chybí název dokumentu.\n\n" << pouzitiSkupiny(skupina);
            return KodChybnePouziti;
        }
        const QString dokument = args.takeFirst();
        p = najdi(skupina.nazev + QLatin1Char(' ') + dokument);
        // A group entry found as a document is refused like an unknown one, so a group entry never
        // reaches spust.
        if (!p || (p->priznaky & PrikazSkupina)) {
            err << "Neznámý dokument „" << dokument << "“.\n\n" << pouzitiSkupiny(skupina);
            return KodChybnePouziti;
        }
    }
    // A help request anywhere before "--" wins over option checking, so --help works even when
    // required options are missing.
    if (zadostONapovedu(args)) {
        out << PouzitiPrikazu(*p);
        return 0;
    }
    Volani volani(*p, err);
    if (Status s = volani.rozeber(args); !s.ok())
        return volani.chybnePouziti(s.error());
    return p->spust(volani, out, err);
}
