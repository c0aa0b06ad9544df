#include "export/DatovySouborOkrsku.h"

#include "data/Cp1250.h"
#include "data/IoError.h"
#include "export/Unlib.h"
#include "platform/PathResolver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

using ioerror::Operation;

namespace {

QChar velke(QChar druh)
{
    return druh.toUpper();
}

bool platnyDruh(QChar druh)
{
    return velke(druh) == QLatin1Char('E') || velke(druh) == QLatin1Char('O');
}

bool jeO(QChar druh)
{
    return velke(druh) == QLatin1Char('O');
}

QString cesta(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// --- Writing -------------------------------------------------------------------------

class Skladac
{
public:
    explicit Skladac(QString veta) : m_veta(std::move(veta)) {}

    void cislo(const char *pole, qint64 hodnota, int sirka)
    {
        doplnVpravo(pole, QByteArray::number(hodnota), sirka);
    }

    void realne(const char *pole, double hodnota, int sirka)
    {
        if (!std::isfinite(hodnota)) {
            chyba(pole, QStringLiteral("hodnota není konečné číslo"));
            m_radek.append(QByteArray(sirka, ' '));
            return;
        }
        double r = std::round(hodnota);
        if (r == 0)
            r = 0; // no "-0"
        doplnVpravo(pole, QByteArray::number(r, 'f', 0), sirka);
    }

    void text(const char *pole, const QString &hodnota, int sirka)
    {
        Result<QByteArray> b = cp1250::encode(hodnota);
        if (!b.ok()) {
            chyba(pole, QStringLiteral("text obsahuje znak, který kódová stránka 1250 nezná"));
            m_radek.append(QByteArray(sirka, ' '));
            return;
        }
        QByteArray t = b->left(sirka);
        if (t.contains('\r') || t.contains('\n'))
            chyba(pole, QStringLiteral("text obsahuje konec řádku"));
        t.append(QByteArray(sirka - t.size(), ' '));
        m_radek.append(t);
    }

    QByteArray radek() const { return m_radek; }
    const QString &chyba() const { return m_chyba; }

private:
    void doplnVpravo(const char *pole, const QByteArray &t, int sirka)
    {
        if (t.size() > sirka) {
            // A longer value would shift every later field and make the file unreadable.
            chyba(pole, QStringLiteral("hodnota %1 se nevejde do %2 znaků").arg(QString::fromLatin1(t)).arg(sirka));
            m_radek.append(QByteArray(sirka, '#'));
            return;
        }
        m_radek.append(QByteArray(sirka - t.size(), ' '));
        m_radek.append(t);
    }

    void chyba(const char *pole, const QString &duvod)
    {
        if (m_chyba.isEmpty())
            m_chyba = QStringLiteral("Datový soubor nelze sestavit: pole %1 věty %2: %3.")
                          .arg(QString::fromLatin1(pole), m_veta, duvod);
    }

    QString m_veta;
    QByteArray m_radek;
    QString m_chyba;
};

// --- Reading -------------------------------------------------------------------------

class Ctenar
{
public:
    Ctenar(const QByteArray &radek, qsizetype zacatek, QString veta)
        : m_radek(radek), m_zacatek(zacatek), m_veta(std::move(veta))
    {
    }

    // Positions are 1-based within the record, as the layout lists them.
    qint64 cislo(const char *pole, int od, int sirka, qint64 min, qint64 max)
    {
        const QByteArray t = kus(od, sirka);
        if (!m_chyba.isEmpty())
            return 0;
        qsizetype i = 0;
        while (i < t.size() && t.at(i) == ' ')
            ++i;
        bool zaporne = false;
        if (i < t.size() && (t.at(i) == '-' || t.at(i) == '+'))
            zaporne = t.at(i++) == '-';
        if (i == t.size()) {
            chyba(pole, od, sirka, t, QStringLiteral("neobsahuje číslo"));
            return 0;
        }
        qint64 v = 0;
        for (; i < t.size(); ++i) {
            const char c = t.at(i);
            if (c < '0' || c > '9') {
                chyba(pole, od, sirka, t, QStringLiteral("neobsahuje číslo"));
                return 0;
            }
            v = v * 10 + (c - '0');
        }
        if (zaporne)
            v = -v;
        if (v < min || v > max) {
            chyba(pole, od, sirka, t, QStringLiteral("číslo je mimo rozsah %1 až %2").arg(min).arg(max));
            return 0;
        }
        return v;
    }

    quint16 u16(const char *pole, int od, int sirka) { return quint16(cislo(pole, od, sirka, 0, 65535)); }
    qint32 i32(const char *pole, int od, int sirka)
    {
        return qint32(cislo(pole, od, sirka, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    }

    double realne(const char *pole, int od, int sirka)
    {
        const QByteArray t = kus(od, sirka);
        if (!m_chyba.isEmpty())
            return 0;
        QByteArray s = t.trimmed();
        s.replace(',', '.');
        bool ok = !s.isEmpty();
        for (char c : s)
            ok = ok && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E');
        const double v = ok ? QLocale::c().toDouble(QString::fromLatin1(s), &ok) : 0;
        if (!ok || !std::isfinite(v)) {
            chyba(pole, od, sirka, t, QStringLiteral("neobsahuje číslo"));
            return 0;
        }
        return v;
    }

    QString text(int od, int sirka)
    {
        const QByteArray t = kus(od, sirka);
        return m_chyba.isEmpty() ? cp1250::decode(t) : QString();
    }

    const QString &chyba() const { return m_chyba; }

private:
    QByteArray kus(int od, int sirka)
    {
        const qsizetype pozice = m_zacatek + od - 1;
        if (pozice + sirka > m_radek.size()) {
            if (m_chyba.isEmpty())
                m_chyba = QStringLiteral("řádek dat končí uvnitř věty %1 (pozice %2)").arg(m_veta).arg(pozice + 1);
            return QByteArray();
        }
        return m_radek.mid(pozice, sirka);
    }

    void chyba(const char *pole, int od, int sirka, const QByteArray &t, const QString &duvod)
    {
        if (m_chyba.isEmpty())
            m_chyba = QStringLiteral("pole %1 věty %2 (znaky %3–%4 řádku) %5: „%6“")
                          .arg(QString::fromLatin1(pole), m_veta)
                          .arg(m_zacatek + od)
                          .arg(m_zacatek + od + sirka - 1)
                          .arg(duvod, cp1250::decode(t));
    }

    const QByteArray &m_radek;
    qsizetype m_zacatek;
    QString m_veta;
    QString m_chyba;
};

Status overIdentifikaci(QChar druh, const IdentifikaceOkrsku &o)
{
    if (!platnyDruh(druh))
        return Status::failure(QStringLiteral("Neplatný druh datového souboru „%1“ (povoleno E nebo O).").arg(druh));
    if (NazevDatovehoSouboru(druh, o).isEmpty())
        return Status::failure(
            QStringLiteral("Neplatná identifikace okrsku pro název datového souboru: obec „%1“, okrsek %2, typ zastupitelstva %3.")
                .arg(o.Obec)
                .arg(o.Okrsek)
                .arg(o.TypZastup));
    return Status();
}

QString cestaSouboru(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &o)
{
    return platform::resolvePath(platform::withSlash(adresarDat), NazevDatovehoSouboru(druh, o));
}

} // namespace

QString NazevDatovehoSouboru(QChar druh, int typZastup, const QString &obec, int okrsek)
{
    if (!platnyDruh(druh) || (typZastup != 1 && typZastup != 2) || okrsek < 0 || okrsek > 99999)
        return QString();
    if (obec.isEmpty() || obec.size() > 6)
        return QString();
    for (QChar c : obec)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return QString();
    return QString(velke(druh)) + (typZastup == 1 ? QLatin1Char('O') : QLatin1Char('C')) + obec + QLatin1Char('.')
           + QStringLiteral("%1").arg(okrsek, 5, 10, QLatin1Char('0'));
}

QString NazevDatovehoSouboru(QChar druh, const IdentifikaceOkrsku &okrsek)
{
    return NazevDatovehoSouboru(druh, okrsek.TypZastup, okrsek.Obec, okrsek.Okrsek);
}

QChar DruhZNazvu(const QString &cestaNeboNazev)
{
    const QString nazev = QFileInfo(cestaNeboNazev).fileName();
    if (nazev.isEmpty())
        return QChar();
    const QChar d = velke(nazev.at(0));
    return platnyDruh(d) ? d : QChar();
}

Result<QByteArray> SestavRadekDat(QChar druh, const DataOkrsku &data, const Poznamky &poznamky)
{
    const TVetaT3 &t3 = data.T3;
    if (t3.PocetVS > PocetSlotuHL)
        return Result<QByteArray>::failure(
            QStringLiteral("Datový soubor nelze sestavit: počet volebních stran %1 je větší než %2.")
                .arg(t3.PocetVS)
                .arg(PocetSlotuHL));

    QByteArray radek;
    radek.reserve(DelkaVetyT3 + t3.PocetVS * DelkaVetyHL + DelkaVetyTS);

    Skladac a(QStringLiteral("T3"));
    a.cislo("TypVety", t3.TypVety, 1);
    a.cislo("Oprava", t3.Oprava, 1);
    a.cislo("Chyba", t3.Chyba, 1);
    a.cislo("NumNuts", t3.NumNuts, 4);
    a.cislo("Obec", t3.Obec, 6);
    a.cislo("Okrsek", t3.Okrsek, 5);
    a.cislo("KC1", t3.KC1, 1);
    a.cislo("TypZastup", t3.TypZastup, 1);
    a.cislo("CObvodu", t3.CObvodu, 2);
    a.cislo("ZapsOsoby", t3.ZapsOsoby, 5);
    a.cislo("VydObalky", t3.VydObalky, 4);
    a.cislo("OdevzdObalky", t3.OdevzdObalky, 4);
    a.cislo("PlatneHlasy", t3.PlatneHlasy, 6);
    a.cislo("PocetVS", t3.PocetVS, 3);
    a.cislo("PocVSHL", t3.PocVSHL, 3);
    a.cislo("KC2", t3.KC2, 6);
    a.cislo("KodZastup", t3.KodZastup, 6);
    if (!a.chyba().isEmpty())
        return Result<QByteArray>::failure(a.chyba());
    radek.append(a.radek());

    for (int p = 1; p <= t3.PocetVS; ++p) {
        const TVetaHL &hl = data.HL[size_t(p)];
        Skladac b(QStringLiteral("HL strany %1").arg(p));
        b.cislo("TypVety", hl.TypVety, 1);
        b.cislo("Oprava", hl.Oprava, 1);
        b.cislo("Chyba", hl.Chyba, 1);
        b.cislo("NumNuts", hl.NumNuts, 4);
        b.cislo("Obec", hl.Obec, 6);
        b.cislo("Okrsek", hl.Okrsek, 5);
        b.cislo("KC1", hl.KC1, 1);
        b.cislo("TypZastup", hl.TypZastup, 1);
        b.cislo("PorStrHL", p, 3);
        b.cislo("Hlasy", hl.Hlasy, 6);
        for (int k = 1; k <= PocetKandidatuHL; ++k)
            b.cislo("HlasyKand", hl.HlasyKand[size_t(k)], 4);
        b.cislo("KC", hl.KC, 5);
        b.cislo("PoslKand", hl.PoslKand, 2);
        b.cislo("KontrSoucet", hl.KontrSoucet, 7);
        if (!b.chyba().isEmpty())
            return Result<QByteArray>::failure(b.chyba());
        radek.append(b.radek());
    }

    const TVetaTS &ts = data.TS;
    Skladac c(QStringLiteral("TS"));
    c.cislo("TypVety", ts.TypVety, 1);
    c.cislo("Oprava", ts.Oprava, 1);
    c.cislo("Chyba", ts.Chyba, 1);
    c.cislo("NumNuts", ts.NumNuts, 4);
    c.cislo("Obec", ts.Obec, 6);
    c.cislo("Okrsek", ts.Okrsek, 5);
    c.cislo("KC1", ts.KC1, 1);
    c.cislo("TypZastup", ts.TypZastup, 1);
    c.text("ChybyKody", ts.ChybyKody, 50);
    c.text("Datum", ts.Datum, 8);
    c.text("Cas", ts.Cas, 6);
    c.realne("RezervaStanice", ts.RezervaStanice, 10);
    c.cislo("ZapisTN", ts.ZapisTN, 1);
    c.cislo("VerzeWin", ts.VerzeWin, 2);
    c.text("PM_Znak", ts.PM_Znak, 1);
    c.cislo("PM_Cislo1", ts.PM_Cislo1, 2);
    c.text("PM_Text1", ts.PM_Text1, 15);
    c.text("PM_Datum1", ts.PM_Datum1, 8);
    c.text("PM_Cas1", ts.PM_Cas1, 6);
    c.realne("PM_Real1", ts.PM_Real1, 10);
    c.cislo("PM_Cislo2", ts.PM_Cislo2, 2);
    c.text("PM_Text2", ts.PM_Text2, 15);
    c.text("PM_Datum2", ts.PM_Datum2, 8);
    c.text("PM_Cas2", ts.PM_Cas2, 6);
    c.realne("PM_Real2", ts.PM_Real2, 10);
    c.realne("SoucetKC1", ts.SoucetKC1, 3);
    c.realne("SoucetKC", ts.SoucetKC, 7);
    c.realne("SoucetKontr", ts.SoucetKontr, 9);
    c.cislo("Nahoda", ts.Nahoda, 6);
    c.cislo("Rezerva1", ts.Rezerva1, 6);
    c.cislo("Rezerva2", ts.Rezerva2, 6);
    c.realne("Kontrola", ts.Kontrola, 11);
    c.realne("Rezerva3", ts.Rezerva3, 11);
    c.realne("Rezerva4", ts.Rezerva4, 11);
    if (!c.chyba().isEmpty())
        return Result<QByteArray>::failure(c.chyba());
    radek.append(c.radek());

    if (!jeO(druh)) {
        for (int n = 1; n <= Poznamky::Pocet; ++n) {
            if (poznamky[n].isEmpty())
                continue;
            Skladac d(QStringLiteral("poznámky %1").arg(n));
            d.cislo("Druh", 6, 1);
            d.cislo("Obec", t3.Obec, 6);
            d.cislo("Okrsek", t3.Okrsek, 5);
            d.cislo("TypZastup", t3.TypZastup, 1);
            d.cislo("Cislo", n, 2);
            d.text("Text", poznamky[n], Poznamky::Delka);
            if (!d.chyba().isEmpty())
                return Result<QByteArray>::failure(d.chyba());
            radek.append(d.radek());
        }
    }
    return radek;
}

Status RozeberRadekDat(const QByteArray &radek, QChar druh, DataOkrsku &data, Poznamky &poznamky)
{
    data.vymaz();
    const bool spoznamkami = !jeO(druh);
    if (spoznamkami)
        poznamky.vymaz();

    DataOkrsku d;
    Poznamky pozn;
    auto selhani = [&](const QString &duvod) {
        data.vymaz();
        if (spoznamkami)
            poznamky.vymaz();
        return Status::failure(QStringLiteral("Datový soubor je poškozen: %1.").arg(duvod));
    };

    if (radek.size() < DelkaVetyT3)
        return selhani(QStringLiteral("řádek dat má jen %1 znaků, věta T3 jich potřebuje %2")
                           .arg(radek.size())
                           .arg(DelkaVetyT3));

    Ctenar a(radek, 0, QStringLiteral("T3"));
    TVetaT3 &t3 = d.T3;
    t3.TypVety = a.u16("TypVety", 1, 1);
    t3.Oprava = a.u16("Oprava", 2, 1);
    t3.Chyba = a.u16("Chyba", 3, 1);
    t3.NumNuts = a.u16("NumNuts", 4, 4);
    t3.Obec = a.i32("Obec", 8, 6);
    t3.Okrsek = a.i32("Okrsek", 14, 5);
    t3.KC1 = a.u16("KC1", 19, 1);
    t3.TypZastup = a.u16("TypZastup", 20, 1);
    t3.CObvodu = a.u16("CObvodu", 21, 2);
    t3.ZapsOsoby = a.i32("ZapsOsoby", 23, 5);
    t3.VydObalky = a.u16("VydObalky", 28, 4);
    t3.OdevzdObalky = a.u16("OdevzdObalky", 32, 4);
    t3.PlatneHlasy = a.i32("PlatneHlasy", 36, 6);
    t3.PocetVS = a.u16("PocetVS", 42, 3);
    t3.PocVSHL = a.u16("PocVSHL", 45, 3);
    t3.KC2 = a.i32("KC2", 48, 6);
    t3.KodZastup = a.i32("KodZastup", 54, 6);
    if (!a.chyba().isEmpty())
        return selhani(a.chyba());

    const int n = t3.PocetVS;
    if (n > PocetSlotuHL)
        return selhani(QStringLiteral("počet volebních stran %1 je větší než %2").arg(n).arg(PocetSlotuHL));
    const qsizetype potreba = DelkaVetyT3 + qsizetype(n) * DelkaVetyHL + DelkaVetyTS;
    if (radek.size() < potreba)
        return selhani(QStringLiteral("řádek dat má %1 znaků, pro PocetVS = %2 jich potřebuje %3")
                           .arg(radek.size())
                           .arg(n)
                           .arg(potreba));

    for (int p = 1; p <= n; ++p) {
        Ctenar b(radek, DelkaVetyT3 + qsizetype(p - 1) * DelkaVetyHL, QStringLiteral("HL strany %1").arg(p));
        TVetaHL &hl = d.HL[size_t(p)];
        hl.TypVety = b.u16("TypVety", 1, 1);
        hl.Oprava = b.u16("Oprava", 2, 1);
        hl.Chyba = b.u16("Chyba", 3, 1);
        hl.NumNuts = b.u16("NumNuts", 4, 4);
        hl.Obec = b.i32("Obec", 8, 6);
        hl.Okrsek = b.i32("Okrsek", 14, 5);
        hl.KC1 = b.u16("KC1", 19, 1);
        hl.TypZastup = b.u16("TypZastup", 20, 1);
        hl.PorStrHL = b.u16("PorStrHL", 21, 3);
        hl.Hlasy = b.i32("Hlasy", 24, 6);
        for (int k = 1; k <= PocetKandidatuHL; ++k)
            hl.HlasyKand[size_t(k)] = b.u16("HlasyKand", 30 + (k - 1) * 4, 4);
        hl.KC = b.i32("KC", 310, 5);
        hl.PoslKand = b.u16("PoslKand", 315, 2);
        hl.KontrSoucet = b.i32("KontrSoucet", 317, 7);
        if (!b.chyba().isEmpty())
            return selhani(b.chyba());
    }

    const qsizetype zacatekTS = DelkaVetyT3 + qsizetype(n) * DelkaVetyHL;
    Ctenar c(radek, zacatekTS, QStringLiteral("TS"));
    TVetaTS &ts = d.TS;
    ts.TypVety = c.u16("TypVety", 1, 1);
    ts.Oprava = c.u16("Oprava", 2, 1);
    ts.Chyba = c.u16("Chyba", 3, 1);
    ts.NumNuts = c.u16("NumNuts", 4, 4);
    ts.Obec = c.i32("Obec", 8, 6);
    ts.Okrsek = c.i32("Okrsek", 14, 5);
    ts.KC1 = c.u16("KC1", 19, 1);
    ts.TypZastup = c.u16("TypZastup", 20, 1);
    ts.ChybyKody = c.text(21, 50);
    ts.Datum = c.text(71, 8);
    ts.Cas = c.text(79, 6);
    ts.RezervaStanice = c.realne("RezervaStanice", 85, 10);
    ts.ZapisTN = c.u16("ZapisTN", 95, 1);
    ts.VerzeWin = c.u16("VerzeWin", 96, 2);
    ts.PM_Znak = c.text(98, 1);
    ts.PM_Cislo1 = c.u16("PM_Cislo1", 99, 2);
    ts.PM_Text1 = c.text(101, 15);
    ts.PM_Datum1 = c.text(116, 8);
    ts.PM_Cas1 = c.text(124, 6);
    ts.PM_Real1 = c.realne("PM_Real1", 130, 10);
    ts.PM_Cislo2 = c.u16("PM_Cislo2", 140, 2);
    ts.PM_Text2 = c.text(142, 15);
    ts.PM_Datum2 = c.text(157, 8);
    ts.PM_Cas2 = c.text(165, 6);
    ts.PM_Real2 = c.realne("PM_Real2", 171, 10);
    ts.SoucetKC1 = c.realne("SoucetKC1", 181, 3);
    ts.SoucetKC = c.realne("SoucetKC", 184, 7);
    ts.SoucetKontr = c.realne("SoucetKontr", 191, 9);
    ts.Nahoda = c.i32("Nahoda", 200, 6);
    ts.Rezerva1 = c.i32("Rezerva1", 206, 6);
    ts.Rezerva2 = c.i32("Rezerva2", 212, 6);
    ts.Kontrola = c.realne("Kontrola", 218, 11);
    ts.Rezerva3 = c.realne("Rezerva3", 229, 11);
    ts.Rezerva4 = c.realne("Rezerva4", 240, 11);
    if (!c.chyba().isEmpty())
        return selhani(c.chyba());

    if (spoznamkami) {
        const qsizetype zacatek = zacatekTS + DelkaVetyTS;
        const qsizetype pocet = (radek.size() - zacatek) / DelkaVetyPoznamky;
        for (qsizetype i = 0; i < pocet; ++i) {
            Ctenar e(radek, zacatek + i * DelkaVetyPoznamky, QStringLiteral("poznámky %1").arg(i + 1));
            const qint64 cislo = e.cislo("Cislo", 14, 2, -9, 99);
            QString text = e.text(16, Poznamky::Delka);
            if (!e.chyba().isEmpty())
                return selhani(e.chyba());
            if (cislo < 1 || cislo > Poznamky::Pocet)
                continue;
            qsizetype s = 0;
            while (s < text.size() && text.at(s) == QLatin1Char(' '))
                ++s;
            pozn[int(cislo)] = text.mid(s);
        }
        poznamky = pozn;
    }
    data = d;
    return Status();
}

Status ZapisDatovySoubor(QIODevice &vystup, QChar druh, const DataOkrsku &data, const Poznamky &poznamky,
                         const QString &klicDat)
{
    if (!platnyDruh(druh))
        return Status::failure(QStringLiteral("Neplatný druh datového souboru „%1“ (povoleno E nebo O).").arg(druh));
    Result<QByteArray> radek = SestavRadekDat(druh, data, poznamky);
    if (!radek.ok())
        return radek.status();
    return unlib::ZapisKontejner(vystup, radek.value(), klicDat);
}

Status ZapisDatovySoubor(const QString &cesta_, QChar druh, const DataOkrsku &data, const Poznamky &poznamky,
                         const QString &klicDat)
{
    if (!platnyDruh(druh))
        return Status::failure(QStringLiteral("Neplatný druh datového souboru „%1“ (povoleno E nebo O).").arg(druh));
    Result<QByteArray> radek = SestavRadekDat(druh, data, poznamky);
    if (!radek.ok())
        return radek.status();
    Result<QByteArray> kontejner = unlib::VytvorKontejner(radek.value(), klicDat);
    if (!kontejner.ok())
        return kontejner.status();
    Status s = unlib::ZapisSouborAtomicky(cesta_, kontejner.value());
    if (!s.ok())
        return Status::failure(
            QStringLiteral("%1\nPředchozí obsah souboru „%2“ zůstal beze změny.").arg(s.error(), cesta(cesta_)));
    return s;
}

Status CtiDatovySoubor(const QString &cesta_, QChar druh, DataOkrsku &data, Poznamky &poznamky,
                       const QString &klicDat)
{
    data.vymaz();
    if (!jeO(druh))
        poznamky.vymaz();
    Result<QByteArray> radek = NactiTextZKontejneru(cesta_, klicDat, cteni::DatovySoubor, cteni::RadekDat);
    if (!radek.ok())
        return radek.status();
    Status s = RozeberRadekDat(radek.value(), druh, data, poznamky);
    if (!s.ok())
        return Status::failure(QStringLiteral("Soubor „%1“: %2").arg(cesta(cesta_), s.error()));
    return s;
}

Status UlozDataOkrsku(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek,
                      const DataOkrsku &data, const Poznamky &poznamky, const QString &klicDat)
{
    Status platne = overIdentifikaci(druh, okrsek);
    if (!platne.ok())
        return platne;
    const QString cil = cestaSouboru(adresarDat, druh, okrsek);
    const bool cilExistoval = QFileInfo::exists(cil);

    Status s = ZapisDatovySoubor(cil, druh, data, poznamky, klicDat);
    if (!s.ok())
        return s;

    // Only now that the new file is safely in place may the unchecked file go: a
    // checked result saved for the first time replaces the precinct's "E" file.
    if (jeO(druh) && !cilExistoval) {
        const QString eSoubor = cestaSouboru(adresarDat, QLatin1Char('E'), okrsek);
        if (QFileInfo::exists(eSoubor) && ::unlink(QFile::encodeName(eSoubor).constData()) != 0)
            return Status::failure(QStringLiteral("Data byla uložena do souboru „%1“, ale %2")
                                       .arg(cesta(cil), ioerror::fromErrno(Operation::Delete, eSoubor, errno)));
    }
    return Status();
}

Status NactiDataOkrsku(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek, DataOkrsku &data,
                       Poznamky &poznamky, const QString &klicDat, bool *nalezen)
{
    data.vymaz();
    if (nalezen)
        *nalezen = false;
    Status platne = overIdentifikaci(druh, okrsek);
    if (!platne.ok())
        return platne;
    const QString soubor = cestaSouboru(adresarDat, druh, okrsek);
    if (!QFileInfo::exists(soubor))
        return Status();
    if (nalezen)
        *nalezen = true;
    return CtiDatovySoubor(soubor, druh, data, poznamky, klicDat);
}

bool ExistujeDatovySoubor(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek)
{
    if (!overIdentifikaci(druh, okrsek).ok())
        return false;
    return QFileInfo(cestaSouboru(adresarDat, druh, okrsek)).isFile();
}

Status SmazDatovySoubor(const QString &adresarDat, QChar druh, const IdentifikaceOkrsku &okrsek)
{
    Status platne = overIdentifikaci(druh, okrsek);
    if (!platne.ok())
        return platne;
    const QString soubor = cestaSouboru(adresarDat, druh, okrsek);
    if (!QFileInfo::exists(soubor))
        return Status();
    if (::unlink(QFile::encodeName(soubor).constData()) != 0)
        return Status::failure(ioerror::fromErrno(Operation::Delete, soubor, errno));
    return Status();
}

namespace {

// The block copy of the fallback path: 4096-byte blocks into a temporary file beside
// the target; renamed over it only when every byte has been written and synced.
bool kopirujPoBlocich(const QString &zdroj, const QString &cil, QString *chyba)
{
    const QByteArray zdrojN = QFile::encodeName(zdroj);
    const int in = ::open(zdrojN.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        if (chyba)
            *chyba = ioerror::fromErrno(Operation::Open, zdroj, errno);
        return false;
    }
    QByteArray obsah;
    char blok[4096];
    for (;;) {
        const ssize_t n = ::read(in, blok, sizeof blok);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (chyba)
                *chyba = ioerror::fromErrno(Operation::Read, zdroj, errno);
            ::close(in);
            return false;
        }
        if (n == 0)
            break;
        obsah.append(blok, n);
    }
    ::close(in);
    Status s = unlib::ZapisSouborAtomicky(cil, obsah);
    if (!s.ok() && chyba)
        *chyba = s.error();
    return s.ok();
}

} // namespace

int KopirujDataOkrsku(const QString &adresarDat, const QString &cil, const QString &obec, int okrsek, int typZastup,
                      QString *chyba)
{
    const QString nazev = NazevDatovehoSouboru(QLatin1Char('O'), typZastup, obec, okrsek);
    if (nazev.isEmpty()) {
        if (chyba)
            *chyba = QStringLiteral("Neplatná identifikace okrsku: obec „%1“, okrsek %2, typ zastupitelstva %3.")
                         .arg(obec)
                         .arg(okrsek)
                         .arg(typZastup);
        return 0;
    }
    const QString zdroj = platform::resolvePath(platform::withSlash(adresarDat), nazev);
    const QString adresarCile = platform::withSlash(cil);
    const QString cilova = platform::resolvePath(adresarCile, nazev);

    // The system's copy: QFile::copy into a temporary name beside the target, synced,
    // then renamed over it, so that a full medium never leaves half a file.
    {
        const QString docasny = adresarCile + QLatin1Char('.') + nazev + QStringLiteral(".kopie");
        QFile::remove(docasny);
        if (QFile::copy(zdroj, docasny)) {
            bool ok = false;
            const int fd = ::open(QFile::encodeName(docasny).constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) {
                ok = ::fsync(fd) == 0;
                ok = (::close(fd) == 0) && ok;
            }
            ok = ok
                 && QFileInfo(docasny).size() == QFileInfo(zdroj).size()
                 && ::rename(QFile::encodeName(docasny).constData(), QFile::encodeName(cilova).constData()) == 0;
            if (ok) {
                const int dfd = ::open(QFile::encodeName(adresarCile).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (dfd >= 0) {
                    (void)::fsync(dfd);
                    ::close(dfd);
                }
                return 1;
            }
        }
        QFile::remove(docasny);
    }

    return kopirujPoBlocich(zdroj, cilova, chyba) ? 2 : 0;
}
