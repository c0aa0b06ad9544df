#pragma once

#include <QString>

// The fields of the entry form as its model names them: the names of the field table
// (sections I and III), and of the fields that are not typed text. The names are also the
// keys of the journal's lines; the form keeps which control shows which field.
namespace PoleVstupu {
inline const QString ZapsOsoby = QStringLiteral("R_EdZapsOsoby");
inline const QString VydObalky = QStringLiteral("R_EdVydObalky");
inline const QString OdevzdObalky = QStringLiteral("R_EdOdevzdObalky");
inline const QString PlatneHlasy = QStringLiteral("R_EdPlatneHlasy");
inline const QString VolbaStrany = QStringLiteral("R_CBHL_1"); // the party selector
// Page 2, the parties' control numbers and last candidates, shown only.
inline const QString OddilIIPokracovani = QStringLiteral("R_PanVstupT3_2");
inline const QString Stranky = QStringLiteral("R_TN_T3HL");       // the pages themselves
inline const QString Komise = QStringLiteral("R_JmenaKomise_SG"); // the names of the members
// The field of candidate c's votes.
inline QString Kandidat(int c)
{
    return QStringLiteral("R_EdKand_%1").arg(c);
}
// The most digits a candidate's votes take.
constexpr int DelkaKandidata = 4;
} // namespace PoleVstupu

// The summary numbers of page 1 that the commission types.
enum class Souhrn { ZapsOsoby, VydObalky, OdevzdObalky, PlatneHlasy };
constexpr int PocetSouhrnu = 4;

namespace PoleVstupu {
// The most digits a summary number takes, in both entries and in a third value.
constexpr int Delka(Souhrn pole)
{
    switch (pole) {
    case Souhrn::ZapsOsoby:
        return 5;
    case Souhrn::VydObalky:
    case Souhrn::OdevzdObalky:
        return 4;
    case Souhrn::PlatneHlasy:
        return 6;
    }
    return 0;
}
} // namespace PoleVstupu
