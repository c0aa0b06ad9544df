#include "checks/TChybProt.h"

#include "checks/TCisChyb.h"

#include <algorithm>

TChybProt::TChybProt(const TCisChyb *cisChyb) : m_cisChyb(cisChyb) {}

void TChybProt::PridejChybu(int iPor_Str_HL, int iChyba, const QString &iParam)
{
    TChyba nova(iPor_Str_HL, iChyba, iParam);
    QString klic = nova.AsString();
    // The list is kept sorted, so the first entry whose key is not smaller is the lower
    // bound. QString's operator< compares UTF-16 code units: the ordinal order.
    const auto pozice = std::lower_bound(m_klice.cbegin(), m_klice.cend(), klic);
    const qsizetype index = pozice - m_klice.cbegin();
    m_klice.insert(index, std::move(klic));
    m_chyby.insert(index, std::move(nova));
}

void TChybProt::Clear()
{
    m_chyby.clear();
    m_klice.clear();
}

QString TChybProt::VratHlasku(int index) const
{
    static const TCisChyb prazdny;
    const TCisChyb &katalog = m_cisChyb ? *m_cisChyb : prazdny;
    return katalog.NajdiChybu(m_chyby.at(index).Chyba).ZkrText;
}

QString TChybProt::VratHlaskuParam(int index) const
{
    return VratHlasku(index) + QLatin1Char(' ') + m_chyby.at(index).Param;
}
