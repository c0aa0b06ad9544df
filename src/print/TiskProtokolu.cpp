#include "print/TiskProtokolu.h"

#include "checks/Dopocty.h"
#include "checks/Kontroly.h"
#include "checks/TChybProt.h"
#include "data/TStanice.h"
#include "print/Tisk.h"
#include "print/TiskoveFunkce.h"
#include "print/VystupTisku.h"

namespace {

constexpr int SirkaRadku = 80; // characters of Courier New between the margins
const QString Titulek = QStringLiteral("PROTOKOL O KONTROLÁCH ZA OKRSEK");
const QString Pokracovani = QStringLiteral(" - pokračování");
const QString Pokracovaci = QStringLiteral("     "); // a broken message continues after five blanks

class Protokol
{
public:
    Protokol(Tisk &t, const UdajeProtokolu &u, const TChybProt &p)
        : t(t), u(u), prot(p), pata(PataProtokolu(u, t.PrefixTisku))
    {
    }

    void sestav()
    {
        t.PismoSuffix = u.PismoSuffix;
        t.InicializaceTisku();
        pata = PataProtokolu(u, t.PrefixTisku);
        t.HlidatKonec = true;
        t.dokument().nazevUlohy = QStringLiteral("PROTOKOL");
        t.ZacatekTisku();
        t.VratCanvas();
        t.NastavPismo(QStringLiteral("Courier New"));
        hlavicka();
        chyby();
        zaver();
    }

private:
    void radek(int radky, const QString &text) { t.TiskniRadek(radky, t.LevyOkraj, 0, text); }

    void hlavicka()
    {
        t.NastavStyl(QLatin1Char(' '));
        t.NastavVelikost(t.PismoNormal);
        t.PoziceY = t.HorniOkraj + 200;
        t.TiskniRadek(0, t.PravyOkraj - 400, 0, QStringLiteral("List č.: ") + ZarovnejCislo(t.CisloStrany, 2));

        t.NastavVelikost(t.PismoVelke);
        t.NastavStyl(QLatin1Char('B'));
        const QString nadpis = t.CisloStrany == 1 ? Titulek : Titulek + Pokracovani;
        t.TiskniRadek(2, t.LevyOkraj + (t.PravyOkraj - t.LevyOkraj) / 2 - t.SirkaTextu(nadpis) / 2, 0, nadpis);

        t.NastavVelikost(t.PismoNormal);
        t.NastavStyl(QLatin1Char(' '));
        radek(2, QStringLiteral("                      Obec    Okrsek  KČ1  Název obce"));
        // A long municipality name continues under itself, in its column, inside the
        // line of 80 characters.
        const QString identifikace = QStringLiteral("Identifikace okrsku:  ") + u.Obec + QLatin1Char(' ') +
                                     ZarovnejCislo(u.Okrsek, 6) + ZarovnejCislo(u.KC1, 5) + QStringLiteral("   ");
        const qsizetype mista = qMax<qsizetype>(1, SirkaRadku - identifikace.size());
        QString nazev = OrizniVpravo(u.NazevObce);
        QString odsazeni = identifikace;
        while (nazev.size() > mista) {
            qsizetype k = nazev.left(mista + 1).lastIndexOf(QLatin1Char(' '));
            if (k <= 0)
                k = mista;
            radek(1, odsazeni + nazev.left(k));
            nazev = nazev.mid(k).trimmed();
            odsazeni = QString(identifikace.size(), QLatin1Char(' '));
        }
        radek(1, odsazeni + nazev);
        radek(1, QStringLiteral("Zastupitelstvo: ") + OrizniVpravo(u.NazevZast));
        radek(1, Opakuj(QStringLiteral("-"), SirkaRadku));
        radek(1, QString());
    }

    // After the page-end detection asked for it: footer, new page, its header.
    void kontrolaStrany()
    {
        if (!t.JeZalomeno())
            return;
        t.TiskniRadek(0, t.PravyOkraj - t.SirkaTextu(pata), 56 * t.Radek, pata);
        t.VratCanvas();
        hlavicka();
        t.ZalomenoNa = t.CisloStrany;
        t.HlidatKonec = true;
    }

    void chyby()
    {
        if (prot.isEmpty()) {
            radek(1, QStringLiteral("Nebyly zjištěny žádné chyby."));
            return;
        }
        for (const RadekProtokolu &r : RadkyProtokolu(prot)) {
            if (r.index < 0) {
                // A heading that would end the sheet goes to the next one with its
                // first entry.
                if (t.PoziceY + 2 * t.Radek > t.DolniHranice - 2 * t.DolniOdsazeni) {
                    t.ZalomStranu();
                    kontrolaStrany();
                }
                radek(1, QString());
                radek(1, r.text);
                kontrolaStrany();
                continue;
            }
            const TChyba &c = prot.VratChybu(r.index);
            QString text = r.text;
            // In the preview's list a party's error names its party, as its heading does.
            ChybaVDokumentu chyba{c.Chyba, text.trimmed(), {}};
            if (c.Por_Str_HL != 0)
                chyba.text = QStringLiteral("Strana %1: ").arg(c.Por_Str_HL) + chyba.text;
            while (text.size() > SirkaRadku) {
                // Always breaks a text that does not fit, also a word just over the edge,
                // so every round shortens the text.
                const int k = t.ZlomDoSirky(text, t.LevyOkraj, t.PravyOkraj);
                if (k <= Pokracovaci.size())
                    break;
                radekChyby(chyba, text.left(k));
                text = Pokracovaci + text.mid(k).trimmed();
                kontrolaStrany();
            }
            if (!text.trimmed().isEmpty())
                radekChyby(chyba, text);
            t.dokument().chyby.append(chyba);
            kontrolaStrany();
        }
    }

    // A line of an error, remembered with the error for the preview.
    void radekChyby(ChybaVDokumentu &chyba, const QString &text)
    {
        radek(1, text);
        chyba.radky.append({t.dokument().pocetStran() - 1, t.PoziceY, t.PoziceY + t.Radek});
    }

    void zaver()
    {
        t.NastavVelikost(t.PismoNormal);
        // The closing lines stand on the last sheet when the last of them reaches no
        // lower than the footer's line (they are short, the footer stands at the right);
        // else they go to a new sheet.
        if (t.PoziceY + 4 * t.Radek > t.DolniHranice) {
            t.ZalomStranu();
            kontrolaStrany();
        }
        radek(1, QString());
        radek(1, Opakuj(QStringLiteral("-"), SirkaRadku));
        radek(1, QStringLiteral("Datum: ") + t.DatumTisku + Opakuj(QStringLiteral(" "), 29));
        radek(1, QStringLiteral("Čas  : ") + t.CasTisku + Opakuj(QStringLiteral(" "), 34));
        t.TiskniRadek(0, t.PravyOkraj - t.SirkaTextu(pata), t.DolniHranice, pata);
    }

    Tisk &t;
    const UdajeProtokolu &u;
    const TChybProt &prot;
    QString pata;
};

} // namespace

QList<RadekProtokolu> RadkyProtokolu(const TChybProt &prot)
{
    QList<RadekProtokolu> v;
    int strana = 0;
    QString odsazeni;
    for (int i = 0; i < prot.Count(); ++i) {
        const TChyba &c = prot.VratChybu(i);
        if (c.Por_Str_HL != strana) {
            v.append({-1, QStringLiteral("Pořadové číslo strany: ") + QString::number(c.Por_Str_HL)});
            odsazeni = QStringLiteral("  ");
            strana = c.Por_Str_HL;
        }
        v.append({i, odsazeni + QString::number(c.Chyba) + QStringLiteral(" - ") + prot.VratHlaskuParam(i)});
    }
    return v;
}

UdajeProtokolu UdajeProtokolu::zeStavu(const StavOkrsku &stav, const TStanice &stanice, int typZastup)
{
    UdajeProtokolu u;
    u.Obec = stanice.Obec;
    u.Okrsek = stanice.Okrsek;
    u.TypZastup = typZastup;
    u.KC1 = SpoctiKC1(stanice.Obec.toLongLong(), stanice.Okrsek);
    u.NazevObce = stanice.Nazev;
    u.NazevZast = stav.Registr.AktualniOkrsek.NazevZast;
    u.PismoSuffix = stanice.PismoCE;
    return u;
}

QString PataProtokolu(const UdajeProtokolu &u, const QString &prefixTisku)
{
    return QStringLiteral("      ") + u.Obec + QStringLiteral(" - ") + QString::number(u.Okrsek) +
           QStringLiteral(" - ") + QString::number(u.TypZastup) + QStringLiteral(" - ") + QString() + QLatin1Char(' ') +
           prefixTisku;
}

void SestavProtokol(Tisk &tisk, const UdajeProtokolu &udaje, const TChybProt &prot)
{
    Protokol(tisk, udaje, prot).sestav();
}

Status TiskProtokolu(Tisk &tisk, const UdajeProtokolu &udaje, const TChybProt &prot, VystupTisku &vystup)
{
    SestavProtokol(tisk, udaje, prot);
    tisk.PocetVytisku = 1;
    Status s = tisk.KonecTisku();
    if (!s.ok())
        return s;
    return vystup.nahled(tisk.dokument());
}
