#pragma once

#include "data/Adresare.h"
#include "data/Registr.h"
#include "data/RegistrZaznamy.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

// What the registers say about the current precinct and council type: the precinct
// key completed by the lookup, the list table, the candidate table and the counts the
// checks compare with. The entry form and the check run keep one each.
struct RegistrOkrsku
{
    // Obec, Okrsek and TypZastup are the key; NajdiOkrsek fills the register fields.
    TOkrsekRec AktualniOkrsek;
    // The list table (N = its size, at most 45), in register order.
    QList<TStranaRec> Strany;
    // The candidate table [list number][candidate number].
    TabulkaKandidatu Kandidati;
    // A: the candidates of the council and district whose validity is "A".
    int PlatnychKandidatu = 0;
    // R: the precinct's voters in ZQRVOK.RCD, 0 when it is not listed.
    qint32 PocetVolicu = 0;

    // N.
    int PocetStran() const { return int(Strany.size()); }
    // K(p): the candidate count of the p-th entry of the list table (1-based), 0 for a
    // text that is no number and for p outside the table.
    int PocetKandidatu(int p) const;
    // The register fields read as numbers (0 for a text that is no number).
    int Mandaty() const { return textToInt(AktualniOkrsek.Mandaty); }
    int RegistrPocetVS() const { return textToInt(AktualniOkrsek.PocetVS); }
    int RegistrCObvodu() const { return textToInt(AktualniOkrsek.CObvodu); }

    // The precinct key of a station's municipality and precinct for a council type.
    void NastavKlic(const QString &obec, qint32 okrsek, int typZastup);

    // NajdiOkrsek on OKRSKY.RCD of the precinct directory: true when the precinct is
    // listed for the key's council type.
    Result<bool> NajdiOkrsek(const Adresare &adresare);
    // The list table from STRANY.RCD and the candidate table from KANDIDAT.RCD.
    [[nodiscard]] Status NactiStrany(const Adresare &adresare);
    [[nodiscard]] Status NactiKandidaty(const Adresare &adresare);
    // R from ZQRVOK.RCD in the program folder.
    [[nodiscard]] Status NactiPocetVolicu(const Adresare &adresare);
};

// Paths of the register files of an installation (names looked up case-insensitively).
namespace registr {
QString cestaOkrsky(const Adresare &adresare);
QString cestaStrany(const Adresare &adresare);
QString cestaKandidati(const Adresare &adresare);
QString cestaRvok(const Adresare &adresare);
} // namespace registr
