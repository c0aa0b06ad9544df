/*
 * Implements the receiving point's take-over of a precinct data file. NactiSouborKPrevzeti reads
 * the file once into a SouborKPrevzeti, which holds the bytes and their fingerprint.
 * CelyOtiskZeZapisu and SkupinaZeZapisu turn what the operator typed into numbered groups, and
 * Souhlasi compares those groups with the file's fingerprint. PrevezmiData then decodes the same
 * bytes as an "O" file, checks the file name against the precinct it holds and, given a register
 * folder, runs the data-file checks. Every refusal travels back as a Status inside the Result, and
 * nothing is printed here.
 */
#include "shell/core/PrevzetiDat.h"

#include "checks/RegistrOkrsku.h"
#include "checks/TChybProt.h"
#include "checks/TCisChyb.h"
#include "checks/ZQkontr.h"
#include "data/CteniSouboru.h"
#include "export/DatovySouborOkrsku.h"
#include "export/OtiskSouboru.h"
#include "platform/PathResolver.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

// A file named as a data file must be the checked file of the precinct it holds.
Status overNazev(const QString &cesta, const TVetaT3 &t3)
{
    // A name outside this form is not checked at all and passes. A match splits "OO123456.00002"
    // into the letter O (checked file), the letter O for council type 1 (C gives 2), the
    // municipality "123456" and the precinct "00002".
    static const QRegularExpression tvar(QStringLiteral("^([OE])([OC])([0-9A-Z]{1,6})\\.([0-9]{5})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString nazev = QFileInfo(cesta).fileName();
    const QRegularExpressionMatch m = tvar.match(nazev);
    if (!m.hasMatch())
        return Status();
    // An "E" file is refused here even when the rest of its name fits the precinct.
    if (m.captured(1).toUpper() != QLatin1String("O"))
        return Status::failure(QStringLiteral("Soubor „%1“ nejsou zkontrolovaná data okrsku: předávají se jen soubory "
                                              "začínající písmenem O.")
                                   .arg(cesta));
    const int typ = m.captured(2).toUpper() == QLatin1String("O") ? 1 : 2;
    // The municipality is compared as text with the number printed without leading zeros, so
    // "0123" never matches Obec 123. The precinct is compared as a number, so "00002" matches
    // Okrsek 2.
    if (typ != int(t3.TypZastup) || m.captured(3) != QString::number(t3.Obec) ||
        m.captured(4).toInt() != int(t3.Okrsek))
        return Status::failure(QStringLiteral("Soubor „%1“ obsahuje data okrsku %2 obce %3 pro typ zastupitelstva %4, "
                                              "jeho název však patří jinému okrsku.")
                                   .arg(cesta)
                                   .arg(t3.Okrsek)
                                   .arg(t3.Obec)
                                   .arg(t3.TypZastup));
    return Status();
}

} // namespace

Result<SouborKPrevzeti> NactiSouborKPrevzeti(const QString &cesta)
{
    // The whole file is read under the data file's size limit, and a read error is passed on
    // unchanged.
    Result<QByteArray> bajty = cteni::CtiCelySoubor(cesta, cteni::DatovySoubor);
    if (!bajty.ok())
        return bajty.status();
    // The fingerprint and the bytes later decoded by PrevezmiData come from this one read, so the
    // file cannot change between the comparison and the decoding.
    return SouborKPrevzeti{cesta, bajty.value(), OtiskDat(bajty.value())};
}

Result<OtiskZeZapisu> CelyOtiskZeZapisu(const QString &text)
{
    // Input that is empty or only blanks gets its own message instead of the parser's.
    if (text.trimmed().isEmpty())
        return Result<OtiskZeZapisu>::failure(QStringLiteral("Otisk ze zápisu nebyl zadán."));
    const Result<QString> otisk = RozeberOtisk(text, QStringLiteral("Otisk ze zápisu"));
    if (!otisk.ok())
        return otisk.status();
    OtiskZeZapisu z;
    // The groups are stored under keys 0 to n-1, so a fully typed fingerprint fills every group
    // that Souhlasi compares.
    const QStringList skupiny = SkupinyOtisku(otisk.value());
    for (int i = 0; i < skupiny.size(); ++i)
        z.skupiny.insert(i, skupiny.at(i));
    return z;
}

Result<QString> SkupinaZeZapisu(const QString &text, int skupina)
{
    if (text.trimmed().isEmpty())
        return Result<QString>::failure(QStringLiteral("Skupina %1 otisku nebyla zadána.").arg(skupina + 1));
    return RozeberSkupinuOtisku(text, QStringLiteral("Skupina %1 otisku").arg(skupina + 1));
}

bool Souhlasi(const QString &otisk, const OtiskZeZapisu &zapis)
{
    const QStringList skupiny = SkupinyOtisku(otisk);
    // An empty map never matches, so typing nothing cannot pass. A file fingerprint that does not
    // split into exactly SkupinOtisku groups also fails.
    if (zapis.skupiny.isEmpty() || skupiny.size() != SkupinOtisku)
        return false;
    for (auto it = zapis.skupiny.cbegin(); it != zapis.skupiny.cend(); ++it)
        if (it.key() < 0 || it.key() >= skupiny.size() || skupiny.at(it.key()) != it.value())
            return false;
    return true;
}

QString TextOtiskuZeZapisu(const OtiskZeZapisu &zapis)
{
    QStringList s;
    for (int i = 0; i < SkupinOtisku; ++i)
        s << zapis.skupiny.value(i, QStringLiteral("····"));
    return s.join(QLatin1Char(' '));
}

Result<VysledekPrevzeti> PrevezmiData(const SouborKPrevzeti &soubor, const QString &klicDat,
                                      const QString &adresarRegistru)
{
    VysledekPrevzeti v;
    Poznamky poznamky;
    // The bytes are decoded as an "O" file with the data key. The remarks collected here are not
    // returned.
    if (Status s = RozeberDatovySoubor(soubor.bajty, soubor.cesta, QLatin1Char('O'), v.Data, poznamky, klicDat);
        !s.ok())
        return s;
    const TVetaT3 &t3 = v.Data.T3;
    // The name check comes after decoding because it compares against the decoded record T/3.
    if (Status s = overNazev(soubor.cesta, t3); !s.ok())
        return s;
    // Without a register folder only the decoding and the name are checked, and Kontrolovano stays
    // false.
    if (adresarRegistru.isEmpty())
        return v;

    if (!QFileInfo(adresarRegistru).isDir())
        return Status::failure(QStringLiteral("Adresář s registry „%1“ neexistuje.").arg(adresarRegistru));
    const QString adresar = platform::withSlash(QFileInfo(adresarRegistru).absoluteFilePath());
    // One folder serves as all three directories of Adresare, so the catalogue, the registers and
    // the precinct lookup all read from it.
    const Adresare a{adresar, adresar, adresar};
    // The error catalogue is loaded before the lookup, so a missing or bad catalogue stops the
    // take-over before any check.
    Result<TCisChyb> katalog = TCisChyb::Create(a.AdresarProgramu);
    if (!katalog.ok())
        return katalog.status();
    RegistrOkrsku registr;
    const QString obec = QString::number(t3.Obec);
    registr.NastavKlic(obec, t3.Okrsek, t3.TypZastup);
    Result<bool> nalezen = registr.NajdiOkrsek(a);
    if (!nalezen.ok())
        return nalezen.status();
    // A lookup that ran but found no precinct is a refusal that names the register file's path.
    if (!nalezen.value())
        return Status::failure(
            QStringLiteral("Okrsek %1 obce %2 není v registru okrsků „%3“ pro typ zastupitelstva %4.")
                .arg(t3.Okrsek)
                .arg(obec, registr::cestaOkrsky(a))
                .arg(t3.TypZastup));
    if (Status s = registr.NactiStrany(a); !s.ok())
        return s;

    TChybProt prot(&katalog.value());
    const VysledkoveSoubory bezKomise;
    // The checks get an empty VysledkoveSoubory, because the commission's part is not in the file.
    ZQkontr kontroly(v.Data, registr, bezKomise);
    kontroly.setAdresare(a);
    kontroly.setObecStanice(obec);
    kontroly.setProtokol(&prot);
    kontroly.setJenDatovySoubor(true);
    // A failed run returns its status, and the partial protocol is dropped.
    if (Status s = kontroly.ProvedKontroly(ZQkontr::VybranoUzivatelem); !s.ok())
        return s;
    v.Kontrolovano = true;
    v.Kontroly.OkrsekVRegistru = true;
    v.Kontroly.JsouChyby = kontroly.JsouChyby();
    v.Kontroly.JsouPropustitelne = kontroly.JsouPropustitelne();
    v.Kontroly.JsouUpozorneni = kontroly.JsouUpozorneni();
    // Each protocol entry is copied with its party number, error number and trimmed message text.
    for (int i = 0; i < prot.Count(); ++i)
        v.Chyby << ChybaPrevzeti{prot.VratChybu(i).Por_Str_HL, prot.VratChybu(i).Chyba,
                                 prot.VratHlaskuParam(i).trimmed()};
    // The party names keep the order of registr.Strany.
    for (const TStranaRec &s : registr.Strany)
        v.NazvyStran << s.NazevCelk.trimmed();
    return v;
}
