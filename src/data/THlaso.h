/*
 * Declares the in-memory form of the single HLASO.RCD record, each part held as text, with raw as
 * the base that toBytes writes over.
 */
#pragma once

#include "data/RecordLayout.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

// Sections I and III of the record as typed: the one 1194-byte record of HLASO.RCD.
struct THlaso
{
    // Both the layout and the file reads and writes use this as the record length.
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
    // maKomisi decides from this text whether KOMISE.RCD is used.
    QString ClenuOVKP;
    QString Ostatni;
    QString PoverPred;
    QString Zapisovatel;
    QByteArray raw;

    static const RecordLayout<THlaso> &layout();
    static THlaso fromBytes(const QByteArray &bytes);
    Result<QByteArray> toBytes() const;
};
