/*
 * Builds the register file paths of an installation and fills a RegistrOkrsku from them.
 * AktualniOkrsek, set by NastavKlic and completed by NajdiOkrsek, is the key the list, candidate
 * and voter reads use, so those two calls come first.
 */
#include "checks/RegistrOkrsku.h"

#include "data/NazvySouboru.h"
#include "platform/PathResolver.h"

namespace registr {

QString cestaOkrsky(const Adresare &adresare)
{
    return platform::resolvePath(adresare.AdresarStanice, soubory::Okrsky);
}

QString cestaStrany(const Adresare &adresare)
{
    return platform::resolvePath(adresare.AdresarStanice, soubory::Strany);
}

QString cestaKandidati(const Adresare &adresare)
{
    return platform::resolvePath(adresare.AdresarStanice, soubory::Kandidati);
}

QString cestaRvok(const Adresare &adresare)
{
    // Only this register is looked up under AdresarProgramu; the others under AdresarStanice.
    return platform::resolvePath(adresare.AdresarProgramu, soubory::Rvok);
}

} // namespace registr

int RegistrOkrsku::PocetKandidatu(int p) const
{
    // p is 1-based: p 1 reads Strany[0]; p 0 or past the table yields 0.
    if (p < 1 || p > Strany.size())
        return 0;
    return textToInt(Strany.at(p - 1).PocetKand);
}

void RegistrOkrsku::NastavKlic(const QString &obec, qint32 okrsek, int typZastup)
{
    // Resetting the record drops register fields a previous lookup filled in.
    AktualniOkrsek = TOkrsekRec();
    AktualniOkrsek.Obec = obec;
    AktualniOkrsek.Okrsek = okrsek;
    AktualniOkrsek.TypZastup = QString::number(typZastup);
}

Result<bool> RegistrOkrsku::NajdiOkrsek(const Adresare &adresare)
{
    return ::NajdiOkrsek(registr::cestaOkrsky(adresare), AktualniOkrsek);
}

Status RegistrOkrsku::NactiStrany(const Adresare &adresare)
{
    Result<QList<TStranaRec>> s = ::NactiStrany(registr::cestaStrany(adresare), AktualniOkrsek);
    // On failure Strany keeps its previous content.
    if (!s.ok())
        return s.status();
    Strany = s.value();
    return Status();
}

Status RegistrOkrsku::NactiKandidaty(const Adresare &adresare)
{
    Result<int> k = ::NactiKandidaty(registr::cestaKandidati(adresare), AktualniOkrsek, Kandidati);
    if (!k.ok())
        return k.status();
    // PlatnychKandidatu changes only when the read succeeds.
    PlatnychKandidatu = k.value();
    return Status();
}

Status RegistrOkrsku::NactiPocetVolicu(const Adresare &adresare)
{
    Result<qint32> r = ::PocetVolicu(registr::cestaRvok(adresare), AktualniOkrsek.Obec, AktualniOkrsek.Okrsek);
    // On failure PocetVolicu keeps its previous value.
    if (!r.ok())
        return r.status();
    PocetVolicu = r.value();
    return Status();
}
