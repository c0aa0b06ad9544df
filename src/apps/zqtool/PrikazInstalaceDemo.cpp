// zqtool instalace-demo: lays out the demonstration precinct (municipality 999999,
// precinct 999) below a program folder from the XML registers, as the setup program
// installs a precinct: folders, catalogues, empty result files, station file, registers.

#include "Prikazy.h"

#include "data/Adresare.h"
#include "data/CteniSouboru.h"
#include "data/RecordFile.h"
#include "data/TStanice.h"
#include "data/VysledkoveSoubory.h"
#include "platform/PathResolver.h"
#include "setup/PrevodRegistru.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The only municipality and precinct that this command ever installs.
const QString kObec = QStringLiteral("999999");
constexpr int kOkrsek = 999;

// name=value lines of coco.txt, names compared without case.
QString hodnotaCoco(const QString &path, const QString &nazev)
{
    // Yields an empty string when coco.txt cannot be read; the station name then stays empty.
    const Result<QByteArray> obsah = cteni::CtiCelySoubor(path, cteni::Coco);
    if (!obsah.ok())
        return QString();
    const QStringList lines = QString::fromUtf8(obsah.value()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Each line is split at its first '='. A line without '=' or starting with it (eq == 0) is
        // skipped, and the first matching line wins. For example "NazevObce = Demo" matches
        // "NAZEVOBCE" and yields "Demo".
        if (eq > 0 && line.left(eq).trimmed().compare(nazev, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

// Copies only the plain files of zdroj, without subfolders, into cil. The name is appended
// directly, so cil must end with a separator. Existing targets are removed first because
// QFile::copy does not overwrite. The copy stops at the first file that fails.
Status kopirujObsah(const QString &zdroj, const QString &cil)
{
    QDir z(zdroj);
    for (const QFileInfo &fi : z.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = cil + fi.fileName();
        QFile::remove(target);
        if (!QFile::copy(fi.absoluteFilePath(), target))
            return Status::failure(QStringLiteral("Soubor „%1“ nelze zkopírovat do „%2“.").arg(fi.absoluteFilePath(), cil));
    }
    return Status();
}

// Parses its own raw arguments: one positional program folder, a required --registry and an
// optional --datum, each option taking the next argument. It then lays out the folders, copies the
// registers, converts the error catalogue, and writes the empty result files and the station file.
// Finally it converts the registers and fills the date and district into the station.
int spust(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString program, registry, datum = QStringLiteral("23.09.2022 - 24.09.2022");
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        // An option given last without a value falls through to the error branch, as does a second
        // positional argument.
        if ((a == QLatin1String("--registry") || a == QLatin1String("--datum")) && i + 1 < args.size()) {
            (a == QLatin1String("--registry") ? registry : datum) = args.at(++i);
        } else if (!a.startsWith(QLatin1String("--")) && program.isEmpty()) {
            program = a;
        } else {
            err << "Neznámá nebo neúplná volba „" << a << "“. Nápovědu vypíše: zqtool instalace-demo --help\n";
            return KodChybnePouziti;
        }
    }
    // Missing arguments give KodChybnePouziti; failures on disk below give 1.
    if (program.isEmpty() || registry.isEmpty()) {
        err << "Chybí adresář programu nebo volba --registry. Nápovědu vypíše: zqtool instalace-demo --help\n";
        return KodChybnePouziti;
    }
    if (!QFileInfo(registry).isDir()) {
        err << "Adresář registrů „" << registry << "“ neexistuje.\n";
        return 1;
    }
    program = platform::withSlash(QDir(program).absolutePath());
    registry = platform::withSlash(QDir(registry).absolutePath());

    const QString okrsek = program + QStringLiteral("Data/") + NazevAdresareOkrsku(kOkrsek) + QLatin1Char('/');
    // mkpath also succeeds when a folder already exists, so rerunning the command over an existing
    // program folder works.
    if (!QDir().mkpath(program + QStringLiteral("Data")) || !QDir().mkpath(program + QStringLiteral("Export"))) {
        err << "Adresář programu „" << program << "“ nelze vytvořit.\n";
        return 1;
    }
    // A new installation of the precinct replaces its directory.
    QDir(okrsek).removeRecursively();
    // The precinct folder removed just above is created again, empty.
    if (!QDir().mkpath(okrsek)) {
        err << "Adresář okrsku „" << okrsek << "“ nelze vytvořit.\n";
        return 1;
    }
    // The registers are copied into the program folder because the following steps look for
    // CISCHYBY.XML and coco.txt there.
    if (Status s = kopirujObsah(registry, program); !s.ok()) {
        err << s.error() << "\n";
        return 1;
    }
    auto selhani = [&](const QString &text) {
        err << text << "\n";
        return 1;
    };
    if (Status s = PrevodKataloguChyb(platform::resolvePath(program, QStringLiteral("CISCHYBY.XML")),
                                      program + QStringLiteral("CISCHYB.RCD"));
        !s.ok())
        return selhani(s.error());
    // HLASO.RCD gets one empty record of THlaso::Velikost bytes, while INFOK83.RCD is written with
    // no records.
    if (Status s = RecordFile::writeAll(okrsek + QStringLiteral("HLASO.RCD"), THlaso::Velikost, {RecordBuffer(THlaso::Velikost)});
        !s.ok())
        return selhani(s.error());
    if (Status s = RecordFile::writeAll(okrsek + QStringLiteral("INFOK83.RCD"), TInfoK83::Velikost, {}); !s.ok())
        return selhani(s.error());

    const QString coco = platform::resolvePath(program, QStringLiteral("coco.txt"));
    TStanice st;
    // These station and receiving-point numbers are the same ones prevod-registru sets for a
    // precinct.
    st.Stanice = QStringLiteral("00");
    st.CisloPM = QStringLiteral("000");
    st.Nazev = hodnotaCoco(coco, QStringLiteral("NAZEVOBCE"));
    st.Obec = kObec;
    st.Okrsek = kOkrsek;
    st.VerzeWin = VerzeWinTohotoSystemu();
    const QString stanice = okrsek + QStringLiteral("STANICE.RCD");
    if (Status s = ZapisStanici(stanice, st); !s.ok())
        return selhani(s.error());

    // The key needs the filled station record. The conversion that follows writes the precinct's
    // record files into okrsek, and its district values are used below.
    Result<QString> klic = KlicRegistru(DruhInstalace::Okrsek, program, st);
    if (!klic.ok())
        return selhani(klic.error());
    ParametryPrevodu p;
    p.druh = DruhInstalace::Okrsek;
    p.adresarProgramu = program;
    p.cilovyAdresar = okrsek;
    p.stanice = st;
    p.klicRegistru = klic.value();
    const VysledekPrevodu v = PrevodRegistru(p);
    if (!v.ok())
        return selhani(v.stav.error());

    // The district is known only after the conversion, so the station file is updated afterwards.
    // Any --datum text longer than 23 characters is cut to its first 23.
    if (Status s = UpravStanici(stanice, [&](TStanice &z) {
            z.DatumVoleb = datum.left(23);
            z.Okres = v.Okres;
            z.NazevOkresu = v.NazevOkresu;
        });
        !s.ok())
        return selhani(s.error());

    out << "Nainstalován okrsek " << kOkrsek << " obce " << kObec << " (" << st.Nazev << ") do „" << okrsek << "“.\n";
    return 0;
}

// Registered with the plain form of name, description, usage text and handler; this handler parses
// raw arguments instead of a Volani.
PrikazRegistrace registrace{
    "instalace-demo", "připraví demonstrační okrsek 999 obce 999999 z registrů XML",
    "zqtool instalace-demo ADRESAR_PROGRAMU --registry ADRESAR_REGISTRU [--datum TEXT]\n\n"
    "Zkopíruje registry do adresáře programu, převede číselník chyb, vytvoří adresář okrsku\n"
    "Data/00999 se souborem stanice, registry okrsku a prázdnými soubory výsledků.",
    &spust};

} // namespace
