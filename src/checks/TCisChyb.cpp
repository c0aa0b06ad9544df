/*
 * Holds the error catalogue. NactiSoubor reads every fixed-size record of a file in order and
 * decodes each into an entry. Create does the same for the catalogue's fixed name, resolved in the
 * program directory. NajdiChybu scans the entries linearly for a number.
 */
#include "checks/TCisChyb.h"

#include "data/RecordFile.h"
#include "platform/PathResolver.h"

TCisChyb::TCisChyb()
{
    // This fallback entry answers every number that is not found.
    m_nenalezena.Chyba = -1;
    m_nenalezena.ZkrText = QStringLiteral("Chyba nenalezena");
}

Result<TCisChyb> TCisChyb::Create(const QString &adresarProgramu)
{
    return NactiSoubor(platform::resolvePath(adresarProgramu, QString::fromLatin1(NazevSouboru)));
}

Result<TCisChyb> TCisChyb::NactiSoubor(const QString &path)
{
    Result<QList<RecordBuffer>> zaznamy = RecordFile::readAll(path, TChybaInfo::Velikost);
    if (!zaznamy.ok())
        return zaznamy.status();
    TCisChyb c;
    c.m_polozky.reserve(zaznamy->size());
    for (const RecordBuffer &r : zaznamy.value())
        c.m_polozky.append(TChybaInfo::fromBytes(r.bytes()));
    return c;
}

void TCisChyb::Pridej(const TChybaInfo &info)
{
    m_polozky.append(info);
}

void TCisChyb::Clear()
{
    m_polozky.clear();
}

const TChybaInfo &TCisChyb::NajdiChybu(int iChyba) const
{
    for (const TChybaInfo &c : m_polozky) {
        if (c.Chyba == iChyba)
            return c;
    }
    return m_nenalezena;
}
