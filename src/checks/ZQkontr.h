#pragma once

#include "checks/RegistrOkrsku.h"
#include "data/Adresare.h"
#include "data/VetyOkrsku.h"
#include "data/VysledkoveSoubory.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

class TChybProt;

// The numbered checks of a precinct record and the full check run.
//
// A check returns true when the data pass. In its recording form (tichy = false) a
// failure is recorded by ZaznamenejChybu; in its quiet form nothing is recorded. The
// warnings 91..97 and the commission check 39 have no quiet form. Only the check run
// (ProvedKontroly) and checks 62, 63, 64 put entries into the protocol.
//
// The object reads and marks caller-owned state: the records, the registers of the
// precinct, sections I and III with the commission names. All of it must outlive it.
class ZQkontr
{
public:
    // Check classes by number.
    static bool JePropustitelna(int cislo) { return cislo >= 6 && cislo <= 12; }
    static bool JeUpozorneni(int cislo) { return cislo >= 91 && cislo <= 97; }

    // The Vybrano value of a run started by the user or by the entry form's save: only
    // such a run resets the records' error marks first.
    static constexpr int VybranoUzivatelem = 5;

    ZQkontr(DataOkrsku &data, RegistrOkrsku &registr, const VysledkoveSoubory &vysledky);

    // Where the register files lie (checks 01, 02, 05 and the check run read them).
    void setAdresare(const Adresare &adresare) { m_adresare = adresare; }
    // The station's municipality code (check 39 asks no delegated member of "999997").
    void setObecStanice(const QString &obec) { m_obecStanice = obec; }
    // The protocol the check run fills; checks 62, 63, 64 add to it in recording form.
    void setProtokol(TChybProt *prot) { m_prot = prot; }
    // The run has the data file only, as a receiving point reads it: the commission's
    // part (check 39) is on the signed paper, not in the file, and is not checked.
    void setJenDatovySoubor(bool jen) { m_jenDatovySoubor = jen; }

    // Run state.
    bool JsouChyby() const { return m_jsouChyby; }
    bool JsouPropustitelne() const { return m_jsouPropustitelne; }
    bool JsouUpozorneni() const { return m_jsouUpozorneni; }
    // Clears the three flags (ChybyKody is the record's and stays).
    void VymazPriznaky();

    // Records a failure of check `cislo`: its two-digit code joins ChybyKody (once,
    // cut to 50 characters), the class flag is set, and for a non-warning the Chyba
    // field of the record is set: index 0 = TVetaT3, 1..45 = that party slot,
    // -1 = TVetaTS (any other index marks nothing).
    void ZaznamenejChybu(int cislo, int index);
    // True when `kod` is one of the two-digit codes of `kody` (never straddling two).
    static bool ObsahujeKod(const QString &kody, const QString &kod);
    // "06" for 6.
    static QString Kod(int cislo);

    // Precinct checks. 01, 02 and 05 read OKRSKY.RCD and can fail with its I/O error.
    Result<bool> Kontrola01(bool tichy);
    Result<bool> Kontrola02(bool tichy);
    bool Kontrola03(bool tichy);
    // `spravne` receives the correct KČ1.
    bool Kontrola04(bool tichy, int *spravne = nullptr);
    Result<bool> Kontrola05(bool tichy);
    bool Kontrola06(bool tichy);
    bool Kontrola07(bool tichy);
    bool Kontrola08(bool tichy);
    bool Kontrola09(bool tichy);
    bool Kontrola10(bool tichy);
    bool Kontrola11(bool tichy);
    bool Kontrola12(bool tichy);
    bool Kontrola13(bool tichy);
    bool Kontrola14(bool tichy);
    bool Kontrola15(bool tichy);
    bool Kontrola16(bool tichy);
    bool Kontrola17(bool tichy);
    // `spravne` receives the correct KČ2.
    bool Kontrola18(bool tichy, qint64 *spravne = nullptr);
    bool Kontrola22(bool tichy);

    // Party checks for slot p (1..45); candidate checks also for candidate c (1..70).
    bool Kontrola19(int p, bool tichy);
    bool Kontrola20(int p, bool tichy);
    bool Kontrola21(int p, bool tichy);
    bool Kontrola23(int p, int c, bool tichy);
    bool Kontrola24(int p, int c, bool tichy);
    bool Kontrola25(int p, bool tichy);
    bool Kontrola26(int p, int c, bool tichy);
    bool Kontrola27(int p, int c, bool tichy);
    // `spravne` receives the correct party control number.
    bool Kontrola28(int p, bool tichy, qint64 *spravne = nullptr);
    bool Kontrola29(int p, bool tichy);
    bool Kontrola30(int p, bool tichy);

    // Record checks over T3, the slots 1..N and TS.
    bool Kontrola60(bool tichy);
    bool Kontrola62(bool tichy);
    bool Kontrola63(bool tichy);
    bool Kontrola64(bool tichy);
    bool Kontrola66(bool tichy);
    bool Kontrola67(bool tichy);
    bool Kontrola68(bool tichy);
    bool Kontrola74(bool tichy);

    // Warnings (always recorded). 96 and 93 use R of the registers.
    bool Kontrola91();
    bool Kontrola92();
    bool Kontrola93();
    bool Kontrola94();
    // With no valid candidate (A = 0) the test has no meaning and passes.
    bool Kontrola95();
    bool Kontrola96();
    bool Kontrola97();
    // The parameter of 96: "(" R ")".
    QString Param96() const;

    // Commission completeness (always recorded). `param` receives
    // "Nalezené problémy: " and the list of problems.
    bool Kontrola39(QString *param = nullptr);

    // The full check run in its fixed order, filling the protocol. `vybrano` is who
    // started it (VybranoUzivatelem resets the records' Chyba fields first). The list
    // and candidate tables and R are read again from the registers; an input/output
    // error ends the run with its text.
    [[nodiscard]] Status ProvedKontroly(int vybrano);

private:
    int N() const { return m_registr.PocetStran(); }
    bool vysledek(bool ok, bool tichy, int cislo, int index);
    void doProtokolu(int strana, int cislo, const QString &param = QString());
    Result<bool> existujeOkrsek(const QString &typ);

    DataOkrsku &m_data;
    RegistrOkrsku &m_registr;
    const VysledkoveSoubory &m_vysledky;
    Adresare m_adresare;
    QString m_obecStanice;
    TChybProt *m_prot = nullptr;
    bool m_jenDatovySoubor = false;

    bool m_jsouChyby = false;
    bool m_jsouPropustitelne = false;
    bool m_jsouUpozorneni = false;
};
