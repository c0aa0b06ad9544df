#pragma once

// What a municipal election's record holds: at most 45 candidate lists (the party slots
// of the record, index 1..45) and at most 70 candidates on a list (index 1..70). The
// registers, the record, the data file, the printouts and the entry form all size
// themselves by these.
constexpr int PocetSlotuHL = 45;
constexpr int PocetKandidatuHL = 70;
