#pragma once

#include "checks/TChyba.h"

#include <QList>
#include <QString>

class TCisChyb;

// The error protocol of one check run, in print order: ascending by TChyba::AsString()
// (ordinal comparison of the texts), so precinct entries (party 0) come first, then
// each party's entries together, within a party by check number, then by parameter
// text (candidate 12 before candidate 5).
//
// A printout walks it as:
//   for (int i = 0; i < prot.Count(); ++i) {
//       const TChyba &e = prot.VratChybu(i);   // e.Por_Str_HL, e.Chyba
//       QString text = prot.VratHlaskuParam(i); // catalogue text + " " + parameter
//   }
class TChybProt
{
public:
    // An empty protocol that reads its texts from `cisChyb` (not owned, must outlive it).
    explicit TChybProt(const TCisChyb *cisChyb);

    // Inserts before the first entry whose key is not smaller, so an entry equal to an
    // existing one goes before it.
    void PridejChybu(int iPor_Str_HL, int iChyba, const QString &iParam = QString());
    void Clear();

    int Count() const { return int(m_chyby.size()); }
    bool isEmpty() const { return m_chyby.isEmpty(); }
    const TChyba &VratChybu(int index) const { return m_chyby.at(index); }
    const QList<TChyba> &Chyby() const { return m_chyby; }

    // The catalogue text of the entry's check number ("Chyba nenalezena" when the
    // catalogue lacks it).
    QString VratHlasku(int index) const;
    // The catalogue text, one blank and the parameter (so it ends in a blank when the
    // entry has no parameter).
    QString VratHlaskuParam(int index) const;

private:
    QList<TChyba> m_chyby;
    QList<QString> m_klice; // AsString() of each entry, same order
    const TCisChyb *m_cisChyb = nullptr;
};
