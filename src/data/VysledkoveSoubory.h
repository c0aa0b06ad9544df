#pragma once

#include "data/Result.h"
#include "data/VetyOkrsku.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Sections I and III of the record as typed: the one 1194-byte record of HLASO.RCD.
struct THlaso
{
    static constexpr int Velikost = 1194;

    QString DatumVoleb;  // [10] at 0
    QString Zahajeno1;   // [5] at 11
    QString Ukonceno1;   // [5] at 17
    QString Zahajeno2;   // [5] at 23
    QString Ukonceno2;   // [5] at 29
    QString Odroceno;    // [1] at 35
    QString OdrocenoD;   // [23] at 37
    QString OdrocenoH;   // [2] at 61
    QString OdrocenoM;   // [2] at 64
    QString DuvodOdroc;  // [200] at 67
    QString Prodlouzeno; // [1] at 268
    QString ProdlouzD;   // [23] at 270
    QString ProdlouzH;   // [2] at 294
    QString ProdlouzM;   // [2] at 297
    QString DuvodProdl;  // [200] at 300
    QString Preruseno;   // [1] at 501
    QString PrerusD;     // [23] at 503
    QString PrerusOd;    // [5] at 527
    QString PrerusDo;    // [5] at 533
    QString DuvodPrer;   // [200] at 539
    QString Stiznosti;   // [1] at 740
    QString StizListu;   // [2] at 742
    QString Schranka;    // [1] at 745
    QString ClenuOVKC;   // [2] at 750
    QString ClenuOVKP;   // [2] at 753
    QString Ostatni;     // [200] at 756
    QString PoverPred;   // [200] at 957
    QString Zapisovatel; // [35] at 1158
    QByteArray raw;

    static THlaso fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};

// One further member present: one 51-byte record of KOMISE.RCD.
struct TKomise
{
    static constexpr int Velikost = 51;
    QString clen; // [50] at 0
};

// The counts that must agree between the two council types: 20 bytes of INFOK83.RCD.
struct TInfoK83
{
    static constexpr int Velikost = 20;

    qint32 Obec = 0;
    qint32 Okrsek = 0;
    qint16 TypZastup = 0;
    qint32 ZapsOsoby = 0;
    quint16 VydObalky = 0;
    quint16 OdevzdObalky = 0;

    static TInfoK83 fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;
};

// One 55-byte entry of the monitoring log MONITOR.RCD.
struct TMonitorZaznam
{
    static constexpr int Velikost = 55;

    QString Akce;      // [2] at 0
    QString Datum;     // [8] at 3, "yyyymmdd"
    QString Cas;       // [8] at 12, "hh:nn:ss"
    QString UzivJmeno; // [15] at 21
    QString Text;      // [17] at 37

    static TMonitorZaznam fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};

// Appends one entry dated `kdy` (the current time when invalid) after the last record.
[[nodiscard]] Status ZapisDoMonitoru(const QString &path, const QString &akce, const QString &uzivatel,
                                     const QString &text, const QDateTime &kdy = QDateTime());

// HLASO.RCD, KOMISE.RCD and INFOK83.RCD of one precinct (in AdresarDat) with the
// shared in-memory state the operations work on.
class VysledkoveSoubory
{
public:
    explicit VysledkoveSoubory(const QString &adresarDat = QString());

    void setAdresarDat(const QString &adresarDat);
    QString cestaHlaso() const;
    QString cestaKomise() const;
    QString cestaInfoK83() const;

    THlaso Hlaso;
    QList<TKomise> Komise;
    // The record last read by NactiInfoK83.
    TInfoK83 Porovnani;

    [[nodiscard]] Status UlozHlaso();
    [[nodiscard]] Status NactiHlaso();
    void NastavPocetClenu(int n);
    [[nodiscard]] Status UlozKomisi();
    [[nodiscard]] Status NactiKomisi();
    // True when the file holds a record of the other council type; it stays in Porovnani.
    Result<bool> NactiInfoK83(int typ);
    // Rewrites INFOK83.RCD: the other type's record when the last NactiInfoK83 found
    // one, then the record of the type being worked on.
    [[nodiscard]] Status UlozInfoK83(const TVetaT3 &t3);

    // True when at least two members are present, so KOMISE.RCD is written and read.
    bool maKomisi() const;

private:
    QString m_adresarDat;
    bool m_porovnaniNalezeno = false;
};
