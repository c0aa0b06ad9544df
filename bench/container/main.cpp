// Round trip of the largest precinct data file (45 parties x 70 candidates, and an
// unchecked file that also carries all 99 remarks): time per save and per load, on
// disk (with the sync that makes a save durable) and in memory.
#include "data/CteniSouboru.h"
#include "data/Nastaveni.h"
#include "export/DatovySouborOkrsku.h"
#include "export/Unlib.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <zlib.h>

namespace {

// Fills every HL slot from 1 to PocetSlotuHL with PocetKandidatuHL candidates. Each vote count
// comes from a fixed formula taken modulo 1400, so it lies in 0..1399; for p = 1, k = 1 it is
// 112648 % 1400 = 648. The same input always yields the same record, so every run and both cases
// save identical data.
DataOkrsku largest()
{
    DataOkrsku d;
    // T3 is set positionally, so each value lands in the field at that place in TVetaT3's
    // declaration; the Obec and Okrsek set here are copied into each HL record below.
    d.T3 = {1, 0, 0, 3703, 554782, 12345, 3, 1, 1, 99999, 9999, 9999, 999999, 45, 45, 999999, 554782};
    for (int p = 1; p <= PocetSlotuHL; ++p) {
        TVetaHL &h = d.HL[size_t(p)];
        h.TypVety = 2;
        h.Obec = d.T3.Obec;
        h.Okrsek = d.T3.Okrsek;
        h.PorStrHL = quint16(p);
        for (int k = 1; k <= PocetKandidatuHL; ++k)
            h.HlasyKand[size_t(k)] = quint16((p * 7919 + k * 104729) % 1400);
        // The party total is summed from the candidate counts just stored, so with 70 candidates
        // it is at most 70 × 1399 = 97930; KC then adds the slot number to it.
        h.Hlasy = 0;
        for (int k = 1; k <= PocetKandidatuHL; ++k)
            h.Hlasy += h.HlasyKand[size_t(k)];
        h.KC = p + h.Hlasy;
        h.PoslKand = 70;
        h.KontrSoucet = 3000000 + p;
    }
    d.TS.TypVety = 3;
    d.TS.ChybyKody = QStringLiteral("06070809101112");
    d.TS.Datum = QStringLiteral("20221001");
    d.TS.Cas = QStringLiteral("235959");
    d.TS.SoucetKC1 = 141;
    d.TS.SoucetKC = 4000000;
    d.TS.SoucetKontr = 135000000;
    d.TS.Nahoda = 999998;
    d.TS.Kontrola = 99999999999.0;
    return d;
}

// Each of the Poznamky::Pocet remarks is its numbered prefix padded with 'x' up to
// Poznamky::Delka, so the unchecked file carries all remarks at full length. leftJustified only
// pads and never cuts a longer text.
Poznamky allRemarks()
{
    Poznamky p;
    for (int i = 1; i <= Poznamky::Pocet; ++i)
        p[i] = QStringLiteral("Poznámka %1: ").arg(i).leftJustified(Poznamky::Delka, QLatin1Char('x'));
    return p;
}

// Returns the mean milliseconds per call over n calls timed as one block, not a median. n is 200,
// 50 or 2000 here, never zero.
template <typename F> double msPer(int n, F f)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i)
        f();
    return double(t.nsecsElapsed()) / 1e6 / n;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // The data key of the settings file beside the program, as the precinct program uses.
    Result<Nastaveni> nastaveni = Nastaveni::besideProgram();
    Result<QString> klic =
        nastaveni.ok() ? nastaveni->klic(QStringLiteral("KlicDat")) : Result<QString>(nastaveni.status());
    if (!klic.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(klic.error()));
        return 1;
    }
    const QString kKlic = klic.value();
    QTemporaryDir dir;
    // The trailing slash matters, because the directory is joined directly with the file name when
    // the file size and the bounded read look the file up.
    const QString adr = dir.path() + QLatin1Char('/');
    const IdentifikaceOkrsku okrsek{QStringLiteral("554782"), 12345, 1};
    const DataOkrsku data = largest();

    struct Case
    {
        const char *name;
        QChar druh;
        Poznamky remarks;
    };
    const Case cases[] = {{"O, 45 x 70", QLatin1Char('O'), Poznamky()},
                          {"E, 45 x 70 + 99 remarks", QLatin1Char('E'), allRemarks()}};
    bool ok = true;
    for (const Case &c : cases) {
        // Composed and packed once outside the timing, to report the line length and to give the
        // parse loop one fixed container to open.
        const QByteArray line = SestavRadekDat(c.druh, data, c.remarks).value();
        const QByteArray container = unlib::VytvorKontejner(line, kKlic).value();

        const int inMemory = 200;
        const double build = msPer(
            inMemory, [&] { (void)unlib::VytvorKontejner(SestavRadekDat(c.druh, data, c.remarks).value(), kKlic); });
        const double parse = msPer(inMemory, [&] {
            DataOkrsku d;
            Poznamky p;
            // The call stands before && ok so it runs on every iteration; once any run fails, ok
            // stays false.
            ok = RozeberRadekDat(unlib::OtevriKontejner(container, kKlic).value(), c.druh, d, p).ok() && ok;
        });

        const int onDisk = 50;
        // Each save rewrites the same file, so the loads below read what the last save left, and
        // the reported size is taken from it.
        const double save =
            msPer(onDisk, [&] { ok = UlozDataOkrsku(adr, c.druh, okrsek, data, c.remarks, kKlic).ok() && ok; });
        const double load = msPer(onDisk, [&] {
            DataOkrsku d;
            Poznamky p;
            // Besides the status, the loaded T3 must equal the one saved, so a round trip that
            // parses but alters the header fields counts as a failure.
            ok = NactiDataOkrsku(adr, c.druh, okrsek, d, p, kKlic).ok() && ok && d.T3 == data.T3;
        });
        const qint64 size = QFileInfo(adr + NazevDatovehoSouboru(c.druh, okrsek)).size();

        out << c.name << ": line " << line.size() << " characters, container " << size << " bytes\n"
            << QStringLiteral("  save to disk (write, sync, rename) %1 ms, load from disk %2 ms\n")
                   .arg(save, 0, 'f', 3)
                   .arg(load, 0, 'f', 3)
            << QStringLiteral("  in memory: compose + pack + encrypt %1 ms, decrypt + unpack + parse %2 ms\n")
                   .arg(build, 0, 'f', 3)
                   .arg(parse, 0, 'f', 3);
    }

    // What the integrity checks of reading cost on the largest file: inflating the whole
    // stream up to its Adler-32 checksum against stopping at the stored length (as a
    // reader that trusts the header would), and the bounded read of a regular file
    // against a plain read of everything.
    {
        // The E case with all remarks gives the longest line. Its file was already saved by the
        // loop above, and the file reads below rely on that.
        const QByteArray line = SestavRadekDat(QLatin1Char('E'), data, cases[1].remarks).value();
        const QByteArray pack = unlib::Zabal(line).value();
        const int n = 2000;
        const double checked = msPer(n, [&] { ok = unlib::Rozbal(pack, cteni::RadekDat).ok() && ok; });
        const double trusting = msPer(n, [&] {
            // The stored length sits after the name; inflate exactly that much and stop.
            const qsizetype start = 8 + 8 + 4;
            // The output buffer holds exactly the line's length, so inflate can write no more than
            // the line and stops once the buffer is full.
            QByteArray outBuf(line.size(), Qt::Uninitialized);
            z_stream z{};
            // windowBits 15 expects a zlib header and trailer around the deflate data that begins
            // at the given offset.
            inflateInit2(&z, 15);
            z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(pack.constData() + start));
            z.avail_in = uInt(pack.size() - start);
            z.next_out = reinterpret_cast<Bytef *>(outBuf.data());
            z.avail_out = uInt(outBuf.size());
            inflate(&z, Z_NO_FLUSH);
            inflateEnd(&z);
        });
        const QString file = adr + NazevDatovehoSouboru(QLatin1Char('E'), okrsek);
        // CtiCelySoubor is given the DatovySoubor limit; the plain QFile read beside it has none,
        // which shows what the limit costs.
        const double bounded = msPer(n, [&] { ok = cteni::CtiCelySoubor(file, cteni::DatovySoubor).ok() && ok; });
        const double plain = msPer(n, [&] {
            QFile f(file);
            ok = f.open(QIODevice::ReadOnly) && !f.readAll().isEmpty() && ok;
        });
        out << QStringLiteral("integrity checks on the largest file (E, %1 characters):\n").arg(line.size())
            << QStringLiteral("  unpack to the stream's end and checksum %1 ms, stopping at the stored length %2 ms\n")
                   .arg(checked, 0, 'f', 4)
                   .arg(trusting, 0, 'f', 4)
            << QStringLiteral("  bounded read of a regular file %1 ms, QFile::readAll %2 ms\n")
                   .arg(bounded, 0, 'f', 4)
                   .arg(plain, 0, 'f', 4);
    }
    out.flush();
    if (!ok) {
        std::fprintf(stderr, "A save or load failed.\n");
        return 1;
    }
    return 0;
}
