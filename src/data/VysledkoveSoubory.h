#pragma once

#include "data/THlaso.h"
#include "data/TInfoK83.h"
#include "data/TKomise.h"
#include "data/VetyOkrsku.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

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
    // Looks for the other council type's record; when the file holds one, it stays in
    // Porovnani and PorovnaniNalezeno() tells so.
    [[nodiscard]] Status NactiInfoK83(int typ);
    bool PorovnaniNalezeno() const { return m_porovnaniNalezeno; }
    // Rewrites INFOK83.RCD: the other type's record when the last NactiInfoK83 found
    // one, then the record of the type being worked on.
    [[nodiscard]] Status UlozInfoK83(const TVetaT3 &t3);

    // True when at least two members are present, so KOMISE.RCD is written and read.
    bool maKomisi() const;

private:
    QString m_adresarDat;
    bool m_porovnaniNalezeno = false;
};
