/*
 * Writes a small precinct installation to disk with the project's record writers. It writes the
 * station record, one OKRSKY record per council type with two lists of three candidates each, one
 * blank HLASO record, an empty INFOK83 file and, optionally, an error catalogue. Every status goes
 * through one collector that keeps only the first failure. Writing therefore continues past
 * errors, and the caller learns the earliest reason.
 */
#include "support/InstalaceOkrsku.h"

#include "data/Adresare.h"
#include "data/RecordFile.h"
#include "data/RegistrZaznamy.h"
#include "data/TChybaInfo.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"

#include <QDir>

namespace testsupport {

QString InstalaceOkrsku::zapis(const QString &adresarProgramu, QString *chyba) const
{
    // Only the first error is kept, so the reported reason names the earliest step that failed.
    QString prvniChyba;
    auto over = [&prvniChyba](const Status &s) {
        if (!s.ok() && prvniChyba.isEmpty())
            prvniChyba = s.error();
    };
    // Turns an encoding result into a record buffer. On failure it records the error and uses a
    // buffer of the fixed record size instead, so each file still gets one record per loop pass.
    auto bajty = [&over](const Result<QByteArray> &r, int velikost) {
        over(r.status());
        return r.ok() ? RecordBuffer(r.value()) : RecordBuffer(velikost);
    };

    // The precinct folder name comes from NazevAdresareOkrsku applied to the precinct number. The
    // path ends in a slash so file names can be appended directly.
    const QString dir = adresarProgramu + QStringLiteral("Data/") + NazevAdresareOkrsku(okrsek) + QLatin1Char('/');
    // A folder that cannot be created is recorded as an error, but the writes below still run.
    for (const QString &adresar : {dir, adresarProgramu + QStringLiteral("Export")})
        if (!QDir().mkpath(adresar))
            over(Status::failure(QStringLiteral("Adresář „%1“ nelze vytvořit.").arg(adresar)));

    TStanice s;
    s.Stanice = QStringLiteral("00");
    s.CisloPM = QStringLiteral("000");
    s.Nazev = nazevObce;
    s.Obec = obec;
    s.Okrsek = okrsek;
    s.Okres = okres;
    s.NazevOkresu = nazevOkresu;
    s.DatumVoleb = QStringLiteral("23.09.2022 - 24.09.2022");
    s.VerzeWin = QStringLiteral("99");
    s.Export1 = export1;
    s.Export2 = export2;
    over(ZapisStanici(dir + QStringLiteral("STANICE.RCD"), s));

    QList<RecordBuffer> okrsky;
    QList<RecordBuffer> strany;
    QList<RecordBuffer> kandidati;
    // For type 1 the council code and name are the municipality's own. Any other type gets a code
    // of 9 followed by the last five digits of the municipality code, e.g. 500011 gives 900011.
    for (int typ : typy) {
        TOkrsekRec o;
        o.Obec = obec;
        o.Okrsek = okrsek;
        o.TypZastup = QString::number(typ);
        o.NazevObce = nazevObce;
        o.KodZastup = typ == 1 ? obec : QStringLiteral("9%1").arg(obec.right(5));
        o.NazevZast = typ == 1 ? nazevObce : QStringLiteral("Městská část Ukázkov-Sever");
        o.CObvodu = QStringLiteral(" 0");
        o.Mandaty = QStringLiteral("15");
        o.PocetVS = QStringLiteral(" 2");
        o.StavObce = QStringLiteral("0");
        o.PocetOkrsku = QStringLiteral("   1");
        o.Obvody = QStringLiteral("N");
        o.NumNuts = okres;
        o.NazevNuts = nazevOkresu;
        okrsky.append(bajty(o.toBytes(), TOkrsekRec::Velikost));
        // Each list declares three candidates in PocetKand and is followed by exactly three
        // candidate records, so STRANY and KANDIDAT agree.
        for (int p = 1; p <= 2; ++p) {
            TStranaRec st;
            st.KodZastup = o.KodZastup;
            st.CObvodu = QStringLiteral(" 0");
            // The list number is right-justified to three characters, e.g. 1 becomes "  1". The
            // candidate records copy it to point at their list.
            st.PorStrHL = QString::number(p).rightJustified(3);
            st.Zkratka = QStringLiteral("Strana %1").arg(p);
            st.NazevCelk = QStringLiteral("Sdružení nezávislých kandidátů %1").arg(p);
            st.PocetKand = QStringLiteral(" 3");
            strany.append(bajty(st.toBytes(), TStranaRec::Velikost));
            for (int k = 1; k <= 3; ++k) {
                TKandidatRec kr;
                kr.KodZastup = o.KodZastup;
                kr.CObvodu = QStringLiteral(" 0");
                kr.PorStrHL = st.PorStrHL;
                kr.PorCislo = QString::number(k).rightJustified(2);
                kr.Jmeno = QStringLiteral("Jan");
                kr.Prijmeni = QStringLiteral("Novák %1").arg(k);
                kr.Vek = QStringLiteral(" 40");
                kr.Platnost = QStringLiteral("A");
                kandidati.append(bajty(kr.toBytes(), TKandidatRec::Velikost));
            }
        }
    }
    over(RecordFile::writeAll(dir + QStringLiteral("OKRSKY.RCD"), TOkrsekRec::Velikost, okrsky));
    over(RecordFile::writeAll(dir + QStringLiteral("STRANY.RCD"), TStranaRec::Velikost, strany));
    over(RecordFile::writeAll(dir + QStringLiteral("KANDIDAT.RCD"), TKandidatRec::Velikost, kandidati));
    // HLASO.RCD gets one blank record and INFOK83.RCD no records at all.
    over(RecordFile::writeAll(dir + QStringLiteral("HLASO.RCD"), THlaso::Velikost, {RecordBuffer(THlaso::Velikost)}));
    over(RecordFile::writeAll(dir + QStringLiteral("INFOK83.RCD"), TInfoK83::Velikost, {}));

    // The catalogue goes into the program folder, not the precinct folder. It holds entries 1 and
    // 7, both of type E.
    if (katalog) {
        QList<RecordBuffer> chyby;
        for (const auto &[cislo, text] :
             {std::pair{1, "Obec není v registru."}, std::pair{7, "Vydaných obálek je více než voličů."}}) {
            TChybaInfo c;
            c.Chyba = cislo;
            c.TypChyby = QStringLiteral("E");
            c.ZkrText = QString::fromUtf8(text);
            chyby.append(bajty(c.toBytes(), TChybaInfo::Velikost));
        }
        over(RecordFile::writeAll(adresarProgramu + QStringLiteral("CISCHYB.RCD"), TChybaInfo::Velikost, chyby));
    }
    // On any failure no path is returned. Without a chyba pointer the process ends through qFatal;
    // otherwise the reason goes to chyba and the result is empty.
    if (!prvniChyba.isEmpty()) {
        if (!chyba)
            qFatal("Test installation not written: %s", qPrintable(prvniChyba));
        *chyba = prvniChyba;
        return QString();
    }
    return dir;
}

} // namespace testsupport
