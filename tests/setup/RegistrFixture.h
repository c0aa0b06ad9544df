#pragma once

#include "data/RegistrZaznamy.h"
#include "platform/Result.h"
#include "setup/PrevodRegistruKroky.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Small XML registers written in the tests themselves.
namespace registrtest {

using Radek = QList<QPair<QString, QString>>;

// A document element with one row element per row, fields in the given order.
QByteArray dokument(const QList<Radek> &radky);

// A council row of the municipality register: the given fields override defaults of a
// municipality 500011 with one council and the range 1..5.
Radek obec(const Radek &zmeny = {});
// The ten ranges as (minimum, maximum); missing ranges are (0, 0).
Radek rozsahy(const QList<QPair<int, int>> &r);

Radek strana(const QString &kod, const QString &obvod, const QString &cislo, const QString &zkratka = QString());
Radek kandidat(const QString &kod, const QString &obvod, const QString &strana, const QString &cislo,
               const QString &jmeno = QStringLiteral("Jan"), const QString &vek = QStringLiteral("40"),
               const QString &platnost = QStringLiteral("A"));

struct VysledekOkrsku
{
    Status stav;
    QList<TOkrsekRec> zaznamy;
    QByteArray bajty;
    prevod::StavOkrsku okrsky;
};

// Runs the precinct step on the rows with a district list of (code, name) pairs.
VysledekOkrsku prevedOkrsky(const QList<Radek> &radky, const prevod::Vyber &vyber,
                            const QList<QPair<QString, QString>> &okresy = {
                                {QStringLiteral("3701"), QStringLiteral("Okres")}});

struct VysledekStran
{
    Status stav;
    QList<TStranaRec> strany;
    QList<TKandidatRec> kandidati;
    QByteArray bajtyStran;
    QByteArray bajtyKandidatu;
};

// Runs the precinct step, then the merge of the given lists and candidates.
VysledekStran prevedStrany(const QList<Radek> &obce, const prevod::Vyber &vyber, const QList<Radek> &strany,
                           const QList<Radek> &kandidati);

prevod::Vyber prebiraciMisto(int cislo);
prevod::Vyber okrsek(const QString &obec, int cislo);

} // namespace registrtest
