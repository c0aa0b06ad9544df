// The register reader and every conversion step on one XML document: records or a clear
// error, never a crash, a hang or a half-told failure.
#include "setup/PrevodRegistruKroky.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

namespace {

// A one-record municipality register. Its OKRES 3701 matches the district document in okrsky(),
// and its KODZASTUP 500011 matches Strany, Kandidati and the okrsek selection.
const QByteArray Obce = "<R><Z><KODZASTUP>500011</KODZASTUP><OBEC>500011</OBEC><NAZEVOBCE>Obec</NAZEVOBCE>"
                        "<OKRES>3701</OKRES><TYPZASTUP>1</TYPZASTUP><DRUHZASTUP>1</DRUHZASTUP><OBVODY>0</OBVODY>"
                        "<COBVODU>1</COBVODU><CPOU>1</CPOU><NAZEVZAST>Z</NAZEVZAST><STAV_OBCE>0</STAV_OBCE>"
                        "<MANDATY>9</MANDATY><POCET_VS>2</POCET_VS><MINOKRSEK1>1</MINOKRSEK1><MAXOKRSEK1>3</MAXOKRSEK1>"
                        "<MINOKRSEK2>0</MINOKRSEK2><MAXOKRSEK2>0</MAXOKRSEK2><MINOKRSEK3>0</MINOKRSEK3>"
                        "<MAXOKRSEK3>0</MAXOKRSEK3><MINOKRSEK4>0</MINOKRSEK4><MAXOKRSEK4>0</MAXOKRSEK4>"
                        "<MINOKRSEK5>0</MINOKRSEK5><MAXOKRSEK5>0</MAXOKRSEK5><MINOKRSEK6>0</MINOKRSEK6>"
                        "<MAXOKRSEK6>0</MAXOKRSEK6><MINOKRSEK7>0</MINOKRSEK7><MAXOKRSEK7>0</MAXOKRSEK7>"
                        "<MINOKRSEK8>0</MINOKRSEK8><MAXOKRSEK8>0</MAXOKRSEK8><MINOKRSEK9>0</MINOKRSEK9>"
                        "<MAXOKRSEK9>0</MAXOKRSEK9><MINOKRSE10>0</MINOKRSE10><MAXOKRSE10>0</MAXOKRSE10></Z></R>";
// One party and one candidate of that same KODZASTUP, so when the fuzzed input takes one side of
// the merge, the other side is a valid partner.
const QByteArray Strany = "<S><R><KODZASTUP>500011</KODZASTUP><COBVODU>1</COBVODU><POR_STR_HL>1</POR_STR_HL>"
                          "<ZKRATKAO30>A</ZKRATKAO30><NAZEVCELK>A</NAZEVCELK></R></S>";
const QByteArray Kandidati = "<K><R><KODZASTUP>500011</KODZASTUP><COBVODU>1</COBVODU><POR_STR_HL>1</POR_STR_HL>"
                             "<PORCISLO>1</PORCISLO><JMENO>J</JMENO><PRIJMENI>P</PRIJMENI><VEK>40</VEK>"
                             "<PLATNOST>A</PLATNOST></R></K>";

// A failure must say what is wrong; a success leaves whole records.
void over(const Status &s, const QByteArray &vystup, int velikost)
{
    if (!s.ok() && s.error().isEmpty())
        __builtin_trap();
    if (s.ok() && vystup.size() % velikost != 0)
        __builtin_trap();
}

// Members are built in declaration order, so data exists before buffer points at it and buffer
// exists before xml is given it. The buffer is opened only after all three exist.
struct Vstup
{
    QByteArray data;
    QBuffer buffer;
    RegistrXml xml;
    Vstup(const QByteArray &d, const QStringList &prvky)
        : data(d), buffer(&data), xml(&buffer, QStringLiteral("F.XML"), prvky)
    {
        buffer.open(QIODevice::ReadOnly);
    }
};

struct Vystup
{
    QByteArray data;
    QBuffer buffer;
    ZapisovacZaznamu zapis;
    explicit Vystup(int velikost) : buffer(&data), zapis(&buffer, QStringLiteral("F.RCD"), velikost)
    {
        buffer.open(QIODevice::WriteOnly);
    }
    // Always finishes the writer. A failure of the earlier step is returned ahead of the finish
    // result; otherwise the finish result decides.
    Status dokonci(const Status &s)
    {
        Status d = zapis.dokonci();
        return s.ok() ? d : s;
    }
};

// The district document is fixed, so its loading must always succeed. The returned stav carries
// the conversion's state into the merge.
prevod::StavOkrsku okrsky(const QByteArray &obce, const prevod::Vyber &vyber)
{
    Vstup in(obce, prevod::prvkyObci());
    Vstup okresy("<O><R><NUMNUTS>3701</NUMNUTS><NAZEVNUTS>Okres</NAZEVNUTS></R></O>", prevod::prvkyOkresu());
    prevod::CiselnikOkresu ciselnik;
    if (!ciselnik.nacti(okresy.xml).ok())
        __builtin_trap();
    Vystup out(TOkrsekRec::Velikost);
    prevod::StavOkrsku stav;
    const Status s = out.dokonci(prevod::PrevedOkrsky(in.xml, ciselnik, vyber, out.zapis, stav));
    over(s, out.data, TOkrsekRec::Velikost);
    return stav;
}

// Both writers are finished even after a failed merge, and the first error in the chain is kept.
void strany(const QByteArray &s, const QByteArray &k, const prevod::StavOkrsku &stav)
{
    Vstup inS(s, prevod::prvkyStran()), inK(k, prevod::prvkyKandidatu());
    Vystup outS(TStranaRec::Velikost), outK(TKandidatRec::Velikost);
    Status st = prevod::PrevedStranyAKandidaty(inS.xml, inK.xml, stav, outS.zapis, outK.zapis);
    st = outS.dokonci(st);
    st = outK.dokonci(st);
    over(st, outS.data, TStranaRec::Velikost);
    over(st, outK.data, TKandidatRec::Velikost);
}

// Serves the conversion steps that read one register and write one record kind; krok gets the
// reader and the writer.
template <typename F> void katalog(const QByteArray &d, const QStringList &prvky, int velikost, F krok)
{
    Vstup in(d, prvky);
    Vystup out(velikost);
    over(out.dokonci(krok(in.xml, out.zapis)), out.data, velikost);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray in(reinterpret_cast<const char *>(data), qsizetype(size));

    prevod::Vyber pm;
    pm.prebiraciMisto = true;
    pm.cisloPM = 1;
    prevod::Vyber okrsek;
    okrsek.obec = QStringLiteral("500011");
    okrsek.okrsek = 2;

    // The input as the municipality register, then as either side of the merge.
    (void)okrsky(in, pm);
    (void)okrsky(in, okrsek);
    // The merge state comes from the fixed register, so the merge runs even when the fuzzed input
    // is not a valid municipality register.
    const prevod::StavOkrsku stav = okrsky(Obce, pm);
    strany(in, Kandidati, stav);
    strany(Strany, in, stav);
    // Both merge inputs are fuzzed at once.
    strany(in, in, stav);

    katalog(in, prevod::prvkyVolicu(), TRvokRec::Velikost, prevod::PrevedVolice);
    katalog(in, prevod::prvkyChyb(), prevod::VelikostChyby, prevod::PrevedChyby);
    katalog(in, prevod::prvkyAkci(), prevod::VelikostAkce, prevod::PrevedAkce);
    return 0;
}
