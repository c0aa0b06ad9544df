#include "print/TiskProtokoluInstalace.h"

#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

namespace {

// The protocol's left edge, and how far from the paper's right edge its lines may reach:
// a quarter of an inch, the widest margin printers leave unprinted.
constexpr int kLevyOkraj = 100;
constexpr int kNepotistenyOkraj = 64;

// Where a long value is best broken.
const QString kZlomy = QStringLiteral(" /-");

// Where a line's value begins: after its label's ": ", else after its leading blanks.
int zacatekHodnoty(const QString &radek)
{
    const qsizetype dvojtecka = radek.indexOf(QStringLiteral(": "));
    if (dvojtecka > 0)
        return int(dvojtecka) + 2;
    int i = 0;
    while (i < radek.size() && radek.at(i) == QLatin1Char(' '))
        ++i;
    return i;
}

} // namespace

QStringList RadkyDoSirky(const Tisk &t, const QStringList &radky, int x1, int x2)
{
    const int misto = x2 - x1;
    QStringList out;
    for (const QString &radek : radky) {
        QString zbytek = radek;
        QString odsazeni;
        while (t.SirkaTextu(OrizniVpravo(zbytek)) > misto) {
            if (odsazeni.isEmpty()) {
                // The continuation stands under the value, unless the value starts so far
                // right that it would leave no room for itself.
                odsazeni = QString(zacatekHodnoty(radek), QLatin1Char(' '));
                while (!odsazeni.isEmpty() && t.SirkaTextu(odsazeni + QString(10, QLatin1Char('M'))) > misto)
                    odsazeni.chop(1);
            }
            // The longest head that fits, carrying at least one character of the value on.
            int vejde = int(qMin(zbytek.size(), odsazeni.size() + 1));
            while (vejde < zbytek.size() && t.SirkaTextu(zbytek.left(vejde + 1)) <= misto)
                ++vejde;
            // Broken after a blank, a slash or a dash in its last third where there is one
            // (paths and names read best so), else where the paper ends.
            int zlom = vejde;
            const int odkud = int(odsazeni.size()) + (vejde - int(odsazeni.size())) * 2 / 3;
            for (int i = vejde; i > odkud; --i)
                if (kZlomy.contains(zbytek.at(i - 1))) {
                    zlom = i;
                    break;
                }
            out << zbytek.left(zlom);
            zbytek = odsazeni + zbytek.mid(zlom);
        }
        out << zbytek;
    }
    return out;
}

Status TiskProtokoluInstalace(Tisk &t, const QStringList &radky, const QString &pismoSuffix, VystupTisku &vystup)
{
    t.PismoSuffix = pismoSuffix;
    t.InicializaceTisku();
    t.dokument().nazevUlohy = QStringLiteral("Protokol o instalaci");
    t.PrimyTisk = true;
    t.vystup = &vystup;
    t.ZacatekTisku();
    t.VratCanvas();
    t.NastavPismo(QStringLiteral("Courier New"));
    t.NastavVelikostBodu(12);
    // A line printer's lines: one text line per line step of a 12-point font. A line
    // longer than the paper is wide goes on in lines of its own, never cut off.
    t.Radek = 50;
    t.PoziceY = t.HorniOkraj;
    const int prava = VelikostPapiru(t.papir).width() - kNepotistenyOkraj;
    for (const QString &r : RadkyDoSirky(t, radky, kLevyOkraj, prava))
        t.TiskniRadek(1, kLevyOkraj, 0, r);
    Status s = t.KonecTisku();
    t.PrimyTisk = false;
    return s;
}
