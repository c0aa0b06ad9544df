#pragma once

// The steps of the register import, each working on open devices so that tests and the
// fuzz target can run them on buffers. PrevodRegistru.h puts them together on files.

#include "data/RegistrZaznamy.h"
#include "data/TAkceRec.h"
#include "data/TChybaInfo.h"
#include "platform/Result.h"
#include "setup/RegistrXml.h"
#include "setup/ZapisovacZaznamu.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <string>
#include <unordered_set>
#include <vector>

namespace prevod {

// Element names of the registers, in the order the steps index them.
QStringList prvkyObci();
QStringList prvkyStran();
QStringList prvkyKandidatu();
QStringList prvkyOkresu();
QStringList prvkyVolicu();
QStringList prvkyChyb();
QStringList prvkyAkci();

// Byte order of code page 1250 texts, which orders the council codes.
int porovnejBajty(QStringView a, QStringView b);

// The district code list: the name of the first row of each code.
class CiselnikOkresu
{
public:
    [[nodiscard]] Status nacti(RegistrXml &xml);
    const QString *najdi(const QString &kod) const;

private:
    QHash<QString, QString> m_nazvy;
};

// Which precincts the installation takes.
struct Vyber
{
    bool prebiraciMisto = false;
    int cisloPM = 0; // receiving point
    QString obec;    // precinct installation
    qint32 okrsek = 0;
};

// What the precinct records leave for the lists and candidates.
class StavOkrsku
{
public:
    // Inserts into the sorted council list (byte order, no duplicates).
    void pridejZastupitelstvo(const QString &kod);
    const std::vector<QString> &zastupitelstva() const { return m_zastupitelstva; }

    // Pairs (council code as stored, electoral district as a number) that OKRSKY.RCD
    // holds: lists and candidates are written only for these.
    void pridejOkrsek(const QByteArray &kodZastup, int obvod);
    bool maOkrsek(const QByteArray &kodZastup, int obvod) const;
    // The same for a record's bytes: the council code and the district at the offsets.
    void pridejOkrsek(const QByteArray &zaznam, int kodOffset, int obvodOffset);
    bool maOkrsek(const QByteArray &zaznam, int kodOffset, int obvodOffset) const;

    // The district code and name last used.
    QString okres;
    QString nazevOkresu;

private:
    std::vector<QString> m_zastupitelstva;
    std::unordered_set<std::string> m_okrsky;
};

// Precinct records of every council row that passes the filters.
[[nodiscard]] Status PrevedOkrsky(RegistrXml &obce, const CiselnikOkresu &okresy, const Vyber &vyber,
                                  ZapisovacZaznamu &okrsky, StavOkrsku &stav);
// Lists and candidates of the councils collected by PrevedOkrsky, merged from the two
// registers sorted alike.
[[nodiscard]] Status PrevedStranyAKandidaty(RegistrXml &strany, RegistrXml &kandidati, const StavOkrsku &stav,
                                            ZapisovacZaznamu &zapisStran, ZapisovacZaznamu &zapisKandidatu);
[[nodiscard]] Status PrevedVolice(RegistrXml &volici, ZapisovacZaznamu &zapis);
// The two catalogues; a catalogue without rows is an error.
[[nodiscard]] Status PrevedChyby(RegistrXml &chyby, ZapisovacZaznamu &zapis);
[[nodiscard]] Status PrevedAkce(RegistrXml &akce, ZapisovacZaznamu &zapis);

// Record sizes of the catalogues.
constexpr int VelikostChyby = TChybaInfo::Velikost;
constexpr int VelikostAkce = TAkceRec::Velikost;

} // namespace prevod
