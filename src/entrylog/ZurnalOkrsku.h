#pragma once

#include "export/DatovySouborOkrsku.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// The field journal of a precinct and council type: every value the commission commits
// in the entry form is appended here, and synced, before the form goes on, so that a
// power cut or a crash between two saves of the data file loses nothing. The saves of
// the data file empty it; opening the form replays what it holds.
//
// It lives beside the data file as the unchecked file's name + ".zurnal"
// ("EO123456.00002.zurnal"), one UTF-8 text line per entry:
//
//   <CRC-32 of the rest, 8 hex digits> <rest>
//
// The first line is the header "ZURNAL 2 <municipality> <precinct> <council type>
// <fingerprint of the data file> <fingerprint of HLASO.RCD and KOMISE.RCD>"; every
// other line is "<CRC-32 of its key> <key> <value>", the key being "<time> <council
// type> <party> <field>" (the local time of the commit, "yyyy-MM-ddTHH:mm:ss") and the
// value's backslashes, line feeds and carriage returns written as "\\", "\n" and "\r".
// The key's own checksum tells which field a line whose value is damaged was for. The
// fingerprints name the stored files the journal builds on: lines over files that a
// later save replaced are old and are not replayed.
//
// Journals of the first format ("ZURNAL 1", lines "<council type> <party> <field>
// <value>" without time and key checksum) are still read, so that an update of the
// program between a crash and the next start loses nothing.
//
// The lines are not encrypted. The data file's key only keeps the export file from
// being read or altered on its way to the receiving point; the journal never leaves the
// computer, holds only what the commission copies from its paper record (public once
// counted) next to HLASO.RCD and KOMISE.RCD, which are stored in the clear as well, and
// the key sits in the settings file beside the program anyway. A plain line can be read
// when the replay refuses it.

// One committed value.
struct ZaznamZurnalu
{
    int typZastup = 1;
    int strana = 0; // the party's ballot number for a candidate's votes, else 0
    QString pole;   // the field: its control's name, or "R_JmenaKomise_SG.<row>" for a grid row
    QString hodnota;
    // When it was committed, to the second; invalid for a line of the first format. The
    // writer stamps a value without one.
    QDateTime cas{};

    bool operator==(const ZaznamZurnalu &) const = default;
};

// What the journal builds on.
struct HlavickaZurnalu
{
    IdentifikaceOkrsku okrsek;
    QString otiskDat;    // OtiskDat()
    QString otiskOddilu; // OtiskOddilu()

    bool operator==(const HlavickaZurnalu &) const = default;
};

// "EO123456.00002.zurnal"; empty for an invalid precinct.
QString NazevZurnalu(const IdentifikaceOkrsku &okrsek);
// The journal's path in `adresarDat` (an existing file of another spelling is found).
QString CestaZurnalu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek);
// The copy a damaged journal is kept as when it is emptied.
QString CestaPoskozenehoZurnalu(const QString &adresarDat, const IdentifikaceOkrsku &okrsek);
// True when the precinct's journal exists and holds anything: the record is being typed.
bool ExistujeZurnal(const QString &adresarDat, const IdentifikaceOkrsku &okrsek);
// Removes the journal and, unless `jenZurnal`, the kept copy of a damaged one (missing
// files are fine).
[[nodiscard]] Status SmazZurnal(const QString &adresarDat, const IdentifikaceOkrsku &okrsek, bool jenZurnal = false);

// The data file the form loads ("O" before "E") as its kind and a digest of its bytes;
// "-" when the precinct has none.
Result<QString> OtiskDat(const QString &adresarDat, const IdentifikaceOkrsku &okrsek);
// HLASO.RCD and KOMISE.RCD (shared by both council types) as a digest.
Result<QString> OtiskOddilu(const QString &adresarDat);

// --- Lines ---------------------------------------------------------------------------
QByteArray RadekHlavicky(const HlavickaZurnalu &h);
QByteArray RadekZaznamu(const ZaznamZurnalu &z);

// A line that cannot be replayed, with what is known of it.
struct PoskozenyRadekZurnalu
{
    int radek = 0; // 1-based
    QString duvod; // why it is refused (Czech)
    // The field it was for, where its key is whole (the value is not known then, or the
    // form does not take it); empty when the field itself cannot be read.
    std::optional<ZaznamZurnalu> zaznam;
    // The times of the nearest readable lines before and after it (invalid: none), which
    // bound when the unreadable value was typed.
    QDateTime po;
    QDateTime pred;
};

// A journal's content: every whole line, and the damaged ones between them.
struct ObsahZurnalu
{
    bool maHlavicku = false;
    int verze = 0; // the format of the header: 1 or 2
    HlavickaZurnalu hlavicka;
    QList<ZaznamZurnalu> zaznamy; // the whole lines, in order
    // Damaged lines that whole lines follow (a damaged or cut last line is the write a
    // crash interrupted and is dropped without a word). A damaged header refuses the
    // whole journal: zaznamy is empty then and its line is the only one here.
    QList<PoskozenyRadekZurnalu> poskozene;
};
ObsahZurnalu RozeberZurnal(const QByteArray &obsah);

// --- Writing -------------------------------------------------------------------------
// Appends lines to one precinct's journal: the first line after creation (or after
// vyprazdni) creates the file with the header; every line is on the device
// (fdatasync) when pripis returns.
class ZapisovacZurnalu
{
public:
    ZapisovacZurnalu() = default;
    ZapisovacZurnalu(const ZapisovacZurnalu &) = delete;
    ZapisovacZurnalu &operator=(const ZapisovacZurnalu &) = delete;
    ~ZapisovacZurnalu();

    // The journal `cesta` and the header of its next creation. An existing journal is
    // appended to only when `pokracovat` is set (its lines build on the same files);
    // otherwise the first line replaces it.
    void nastav(const QString &cesta, const HlavickaZurnalu &hlavicka, bool pokracovat);
    // The header of the next creation (after a save changed the files).
    void setHlavicka(const HlavickaZurnalu &hlavicka) { m_hlavicka = hlavicka; }
    // The header the journal was (or will be) created with.
    const HlavickaZurnalu &hlavicka() const { return m_hlavicka; }
    const QString &cesta() const { return m_cesta; }

    [[nodiscard]] Status pripis(const ZaznamZurnalu &z);
    // Removes the journal, the folder synced.
    [[nodiscard]] Status vyprazdni();
    void zavri();

private:
    [[nodiscard]] Status otevri();

    QString m_cesta;
    HlavickaZurnalu m_hlavicka;
    bool m_pokracovat = false;
    int m_fd = -1;
    qint64 m_delka = 0; // the journal's length after its last whole line
};
