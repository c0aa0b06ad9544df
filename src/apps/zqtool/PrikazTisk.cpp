// zqtool tisk: the subcommand table, the shared steps, and the documents of this file:
// the check protocol and the test page.

#include "PrikazTisk.h"

#include "data/NazvySouboru.h"
#include "export/DatovySouborOkrsku.h"
#include "platform/PathResolver.h"
#include "print/Tisk.h"
#include "print/TiskProtokolu.h"
#include "print/TiskZkusebniStrany.h"
#include "print/VystupDoPdf.h"

#include <QDir>
#include <QFileInfo>

namespace tisk {

// Only the exact strings "1" and "2" are accepted. Anything else, including a missing option or "
// 1", gives 0, which callers turn into a usage error with ChybaTypu.
int TypZastupitelstva(const Volani &volani)
{
    const QString typ = volani.hodnota("typ");
    return typ == QLatin1String("1") || typ == QLatin1String("2") ? typ.toInt() : 0;
}

QString ChybaTypu()
{
    return QStringLiteral("Volba --typ přijímá 1 nebo 2 (typ zastupitelstva).");
}

// Both directories must exist, and the program directory is checked only after it has been
// derived. Example: okrsek "/inst/Data/00999" gives AdresarStanice and AdresarDat
// "/inst/Data/00999" in withSlash form and, without program, AdresarProgramu "/inst" in the same
// form.
Result<Adresare> AdresareOkrsku(const QString &okrsek, const QString &program)
{
    const QFileInfo info(okrsek);
    if (!info.isDir())
        return Result<Adresare>::failure(QStringLiteral("Adresář okrsku „%1“ neexistuje.").arg(okrsek));
    Adresare a;
    a.AdresarStanice = platform::withSlash(info.absoluteFilePath());
    a.AdresarDat = a.AdresarStanice;
    // "../.." is resolved against the precinct directory, which means two levels up.
    a.AdresarProgramu =
        platform::withSlash(program.isEmpty() ? QDir(a.AdresarStanice + QStringLiteral("../..")).absolutePath()
                                              : QFileInfo(program).absoluteFilePath());
    if (!QFileInfo(a.AdresarProgramu).isDir())
        return Result<Adresare>::failure(QStringLiteral("Adresář programu „%1“ neexistuje.").arg(a.AdresarProgramu));
    return a;
}

// An explicit soubor wins, and if it cannot be read the call fails rather than falling back.
// Otherwise the program directory's settings file is used when it exists as a file, else the one
// beside the program. A missing file in the program directory is not an error; it only falls
// through.
Result<Nastaveni> NastaveniInstalace(const Adresare &adresare, const QString &soubor)
{
    if (!soubor.isEmpty())
        return Nastaveni::nacti(soubor);
    if (!adresare.AdresarProgramu.isEmpty()) {
        const QString ini =
            platform::resolvePath(adresare.AdresarProgramu, QString::fromLatin1(Nastaveni::NazevSouboru));
        if (QFileInfo(ini).isFile())
            return Nastaveni::nacti(ini);
    }
    return Nastaveni::besideProgram();
}

Result<std::shared_ptr<KontrolaOkrsku>> OtevriOkrsek(const QString &okrsek, const QString &program,
                                                     const QString &nastaveni)
{
    // The steps run in order: directories, opening the workflow, then settings, and the settings
    // path is handed to the workflow only after it opened. Any failure returns that step's status
    // and no object.
    Result<Adresare> a = AdresareOkrsku(okrsek, program);
    if (!a.ok())
        return a.status();
    auto k = std::make_shared<KontrolaOkrsku>(a.value());
    if (Status s = k->postup.otevri(); !s.ok())
        return s;
    Result<Nastaveni> n = NastaveniInstalace(a.value(), nastaveni);
    if (!n.ok())
        return n.status();
    k->nastaveni = n.value();
    k->postup.setSouborNastaveni(k->nastaveni.path());
    return k;
}

Result<std::shared_ptr<KontrolaOkrsku>> ProvedKontrolu(const QString &okrsek, const QString &program,
                                                       const QString &nastaveni, int typZastup)
{
    Result<std::shared_ptr<KontrolaOkrsku>> k = OtevriOkrsek(okrsek, program, nastaveni);
    if (!k.ok())
        return k;
    // Without the data key nothing can be read; say so before looking for the data.
    if (Result<QString> klic = k.value()->postup.klicDat(); !klic.ok())
        return klic.status();
    const VysledekKroku v = k.value()->postup.KontrolaBezZmen(typZastup);
    // A refused check returns the text of its first message, or an empty error text when there are
    // no messages.
    if (!v.hotovo())
        return Status::failure(v.hlaseni.isEmpty() ? QString() : v.hlaseni.first().text);
    return k;
}

} // namespace tisk

namespace {

int spustProtokol(const Volani &v, QTextStream &out, QTextStream &err)
{
    // The type is validated before any file is touched, so a bad --typ is a usage error while
    // every later failure exits with KodTiskSelhal.
    const int typ = tisk::TypZastupitelstva(v);
    if (typ == 0)
        return v.chybnePouziti(tisk::ChybaTypu());
    const QString pdf = v.hodnota("pdf");

    Result<std::shared_ptr<tisk::KontrolaOkrsku>> k =
        tisk::ProvedKontrolu(v.argument(0), v.hodnota("program"), v.hodnota("nastaveni"), typ);
    if (!k.ok()) {
        err << k.error() << "\n";
        return KodTiskSelhal;
    }
    const PostupOkrsku &postup = k.value()->postup;

    Tisk t;
    VystupDoPdf vystup(pdf);
    const Status s =
        TiskProtokolu(t, UdajeProtokolu::zeStavu(postup.okrsek(), postup.stanice(), typ), postup.chybProt(), vystup);
    if (!s.ok()) {
        err << s.error() << "\n";
        return KodTiskSelhal;
    }
    // The page count is read from the finished document after printing.
    out << "Protokol o kontrolách (" << t.dokument().pocetStran() << " str.) zapsán do „" << pdf << "“.\n";
    return 0;
}

int spustZkusebni(const Volani &v, QTextStream &out, QTextStream &err)
{
    const QString pdf = v.hodnota("pdf");

    UdajeZkusebniStrany u;
    Adresare adresare;
    // ADRESAR_OKRSKU is optional here. With it, the election date and font suffix come from the
    // precinct's STANICE.RCD, and the program directory is derived as in AdresareOkrsku. Without
    // it, only --program, if given, decides where the installation's settings are looked for.
    if (!v.argumenty().isEmpty()) {
        Result<Adresare> a = tisk::AdresareOkrsku(v.argument(0), v.hodnota("program"));
        if (!a.ok()) {
            err << a.error() << "\n";
            return KodTiskSelhal;
        }
        adresare = a.value();
        Result<TStanice> st = NactiStanici(platform::resolvePath(adresare.AdresarStanice, soubory::Stanice));
        if (!st.ok()) {
            err << st.error() << "\n";
            return KodTiskSelhal;
        }
        u.DatumVoleb = st->DatumVoleb;
        u.PismoSuffix = st->PismoCE;
    } else if (v.je("program")) {
        adresare.AdresarProgramu = platform::withSlash(QFileInfo(v.hodnota("program")).absoluteFilePath());
    }
    Result<Nastaveni> n = tisk::NastaveniInstalace(adresare, v.hodnota("nastaveni"));
    if (!n.ok()) {
        err << n.error() << "\n";
        return KodTiskSelhal;
    }
    // The support e-mail is required, so settings without it stop the page with KodTiskSelhal.
    Result<QString> email = n->emailPodpory();
    if (!email.ok()) {
        err << email.error() << "\n";
        return KodTiskSelhal;
    }
    u.EmailPodpory = email.value();
    // Tiskarna is assigned after zeSystemu, so any printer name that call fills in is replaced by
    // the PDF name.
    u.zeSystemu();
    // The "printer" of this tool is the PDF file.
    u.Tiskarna = QStringLiteral("PDF: ") + QFileInfo(pdf).fileName();

    Tisk t;
    VystupDoPdf vystup(pdf);
    const Status s = TiskZkusebniStrany(t, u, true, 1, vystup);
    if (!s.ok()) {
        err << s.error() << "\n";
        return KodTiskSelhal;
    }
    out << "Zkušební stránka zapsána do „" << pdf << "“.\n";
    return 0;
}

PrikazRegistrace regProtokol{{
    .nazev = QStringLiteral("tisk protokol"),
    .popis = QStringLiteral("protokol o kontrolách za okrsek"),
    .argumenty = {tisk::ArgumentOkrsku},
    .volby = {tisk::VolbaTypu, tisk::VolbaPdf, tisk::VolbaProgramu, tisk::VolbaNastaveni},
    .podrobnosti = QStringLiteral("Provede kontroly uložených dat okrsku jako zqtool kontroly a zapíše protokol\n"
                                  "„PROTOKOL O KONTROLÁCH ZA OKRSEK“ do souboru PDF."),
    .spust = &spustProtokol,
    .priznaky = PrikazGrafika,
}};

PrikazRegistrace regZkusebni{{
    .nazev = QStringLiteral("tisk zkusebni"),
    .popis = QStringLiteral("zkušební stránka tisku"),
    .argumenty = {{"ADRESAR_OKRSKU", "adresář instalovaného okrsku; datum voleb se čte z jeho STANICE.RCD", 0, 1}},
    .volby = {tisk::VolbaPdf, tisk::VolbaProgramu, tisk::VolbaNastaveni},
    .podrobnosti = QStringLiteral("Zapíše zkušební stránku do souboru PDF. E-mail podpory se čte z velo.ini\n"
                                  "instalace, jinak z velo.ini vedle zqtool."),
    .spust = &spustZkusebni,
    .priznaky = PrikazGrafika,
}};

// A group entry without spust: SpustZqtool sees PrikazSkupina and runs "tisk DOKUMENT" as the
// command of that full name. Its PrikazGrafika flag is the one PotrebujeGrafiku sees for every
// tisk document, since only the first word is looked up.
PrikazRegistrace reg{{
    .nazev = QStringLiteral("tisk"),
    .popis = QStringLiteral("zapíše tištěný dokument (protokol, zkušební stránku, …) do souboru PDF"),
    .podrobnosti = QStringLiteral("Návratový kód: 0 zapsáno, 1 dokument nelze vytvořit, 2 chybné použití."),
    .priznaky = PrikazGrafika | PrikazSkupina,
}};

} // namespace
