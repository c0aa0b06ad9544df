#pragma once

#include "data/RecordLayout.h"
#include "data/VetyOkrsku.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// Sections I and III of the record as typed: the one 1194-byte record of HLASO.RCD.
struct THlaso
{
    static constexpr int Velikost = 1194;

    QString DatumVoleb;
    QString Zahajeno1;
    QString Ukonceno1;
    QString Zahajeno2;
    QString Ukonceno2;
    QString Odroceno;
    QString OdrocenoD;
    QString OdrocenoH;
    QString OdrocenoM;
    QString DuvodOdroc;
    QString Prodlouzeno;
    QString ProdlouzD;
    QString ProdlouzH;
    QString ProdlouzM;
    QString DuvodProdl;
    QString Preruseno;
    QString PrerusD;
    QString PrerusOd;
    QString PrerusDo;
    QString DuvodPrer;
    QString Stiznosti;
    QString StizListu;
    QString Schranka;
    QString ClenuOVKC;
    QString ClenuOVKP;
    QString Ostatni;
    QString PoverPred;
    QString Zapisovatel;
    QByteArray raw;

    static const RecordLayout<THlaso> &layout();
    static THlaso fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};

// One further member present: one 51-byte record of KOMISE.RCD.
struct TKomise
{
    static constexpr int Velikost = 51;

    QString clen;

    static const RecordLayout<TKomise> &layout();
    static TKomise fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};

struct TInfoK83;
// Numbers only (see RecordMembers).
template <> struct RecordMembers<TInfoK83>
{
    using type = std::variant<qint32 TInfoK83::*, qint16 TInfoK83::*, quint16 TInfoK83::*>;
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

    static const RecordLayout<TInfoK83> &layout();
    static TInfoK83 fromBytes(const QByteArray &bytes);
    QByteArray toBytes() const;
};

// One 55-byte entry of the monitoring log MONITOR.RCD.
struct TMonitorZaznam
{
    static constexpr int Velikost = 55;

    QString Akce;
    QString Datum; // "yyyymmdd"
    QString Cas;   // "hh:nn:ss"
    QString UzivJmeno;
    QString Text;

    static const RecordLayout<TMonitorZaznam> &layout();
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
