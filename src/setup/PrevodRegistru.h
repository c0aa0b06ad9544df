#pragma once

#include "data/TStanice.h"
#include "platform/Result.h"

#include <QString>
#include <QStringList>

enum class DruhInstalace { Okrsek, PrebiraciMisto };

struct ParametryPrevodu
{
    DruhInstalace druh = DruhInstalace::Okrsek;
    // Where the XML registers are and where ZQRVOK.RCD, CISCHYB.RCD and CISAKCE.RCD go.
    QString adresarProgramu;
    // Where OKRSKY.RCD, STRANY.RCD and KANDIDAT.RCD go: the precinct directory, or the
    // program folder of a receiving point.
    QString cilovyAdresar;
    // Its CisloPM (receiving point), Obec and Okrsek (precinct) choose what is kept.
    TStanice stanice;
    // The key in the register names ZQRZ<key>.XML, ZQRS<key>.XML, ZQRK<key>.XML.
    QString klicRegistru;
};

struct VysledekPrevodu
{
    // A failure carries the Czech message to show.
    Status stav;
    // The registers left one of OKRSKY.RCD, STRANY.RCD, KANDIDAT.RCD empty: the message is
    // TextChybyKontrolyRegistru() and the setup program ends at once.
    bool chybaKontrolyRegistru = false;
    // No list or candidate register was delivered: STRANY.RCD and KANDIDAT.RCD were not
    // made (the conversion itself succeeded; `upozorneni` says which register is missing).
    bool bezKandidatnichListin = false;
    // What the conversion skipped without failing (a list or candidate register that is
    // not there), for the caller to show.
    QStringList upozorneni;
    // The district code and name last used, for the station record's Okres and NazevOkresu.
    QString Okres;
    QString NazevOkresu;
    // 0 without a municipality register, 1 after the precinct records, 11 after the lists
    // and candidates.
    int kod = 0;

    bool ok() const { return stav.ok(); }
};

QString TextChybyKontrolyRegistru();

// Converts the XML registers into the record files the precinct program reads. The
// files are written beside their places and put there together only when the whole
// conversion succeeded; a failure leaves the files of an earlier conversion unchanged.
VysledekPrevodu PrevodRegistru(const ParametryPrevodu &parametry);

// The register file name for a prefix ("ZQRZ", "ZQRS", "ZQRK") and a key, cut to 12
// characters as the registers are named.
QString NazevRegistru(const QString &predpona, const QString &klic);

// The key of the register names: for a precinct installation the value "kraj" (any case)
// of coco.txt in the program folder, for a receiving point its number.
Result<QString> KlicRegistru(DruhInstalace druh, const QString &adresarProgramu, const TStanice &stanice);
// The register key becomes part of file names: only letters (without diacritics) and
// digits are a key.
[[nodiscard]] Status OverKlicRegistru(const QString &klic);
// The value "kraj" of a name=value list as coco.txt holds it, checked as a key.
Result<QString> KrajZCoco(const QString &cestaCoco);

// The catalogues alone, as the installation also converts them.
[[nodiscard]] Status PrevodKataloguChyb(const QString &cestaXml, const QString &cestaRcd);
[[nodiscard]] Status PrevodKataloguAkci(const QString &cestaXml, const QString &cestaRcd);
