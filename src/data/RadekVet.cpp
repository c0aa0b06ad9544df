/*
 * Declares the four record layouts of the precinct data file's line as static field lists. Each
 * list is turned into a LineLayout on the first call and shared afterwards. The order in each
 * array is the order in the line, and LineLayout derives each field's position by adding up the
 * widths before it. Moving a field or changing a width therefore shifts every later field of the
 * line format that data files hold.
 */
#include "data/RadekVet.h"

const LineLayout<TVetaT3> &RadekVetyT3()
{
    using R = TVetaT3;
    // The widths add up to 59 characters. The first eight fields, 20 characters in all, are the
    // same in the party and summary records.
    static const LineField<R> p[] = {
        {"TypVety", 1, &R::TypVety},
        {"Oprava", 1, &R::Oprava},
        {"Chyba", 1, &R::Chyba},
        {"NumNuts", 4, &R::NumNuts},
        {"Obec", 6, &R::Obec},
        {"Okrsek", 5, &R::Okrsek},
        {"KC1", 1, &R::KC1},
        {"TypZastup", 1, &R::TypZastup},
        {"CObvodu", 2, &R::CObvodu},
        {"ZapsOsoby", 5, &R::ZapsOsoby},
        {"VydObalky", 4, &R::VydObalky},
        {"OdevzdObalky", 4, &R::OdevzdObalky},
        {"PlatneHlasy", 6, &R::PlatneHlasy},
        {"PocetVS", 3, &R::PocetVS},
        {"PocVSHL", 3, &R::PocVSHL},
        {"KC2", 6, &R::KC2},
        {"KodZastup", 6, &R::KodZastup},
    };
    static const LineLayout<R> l(p);
    return l;
}

const LineLayout<TVetaHL> &RadekVetyHL()
{
    using R = TVetaHL;
    // HlasyKand takes 70 values of 4 characters each, 280 in all, starting at position 30, so the
    // record is 323 characters long.
    static const LineField<R> p[] = {
        {"TypVety", 1, &R::TypVety},
        {"Oprava", 1, &R::Oprava},
        {"Chyba", 1, &R::Chyba},
        {"NumNuts", 4, &R::NumNuts},
        {"Obec", 6, &R::Obec},
        {"Okrsek", 5, &R::Okrsek},
        {"KC1", 1, &R::KC1},
        {"TypZastup", 1, &R::TypZastup},
        {"PorStrHL", 3, &R::PorStrHL},
        {"Hlasy", 6, &R::Hlasy},
        {"HlasyKand", 4, &R::HlasyKand},
        {"KC", 5, &R::KC},
        {"PoslKand", 2, &R::PoslKand},
        {"KontrSoucet", 7, &R::KontrSoucet},
    };
    static const LineLayout<R> l(p);
    return l;
}

const LineLayout<TVetaTS> &RadekVetyTS()
{
    using R = TVetaTS;
    // The widths add up to 250 characters; ChybyKody alone occupies positions 21 to 70.
    static const LineField<R> p[] = {
        {"TypVety", 1, &R::TypVety},
        {"Oprava", 1, &R::Oprava},
        {"Chyba", 1, &R::Chyba},
        {"NumNuts", 4, &R::NumNuts},
        {"Obec", 6, &R::Obec},
        {"Okrsek", 5, &R::Okrsek},
        {"KC1", 1, &R::KC1},
        {"TypZastup", 1, &R::TypZastup},
        {"ChybyKody", 50, &R::ChybyKody},
        {"Datum", 8, &R::Datum},
        {"Cas", 6, &R::Cas},
        {"RezervaStanice", 10, &R::RezervaStanice},
        {"ZapisTN", 1, &R::ZapisTN},
        {"VerzeWin", 2, &R::VerzeWin},
        {"PM_Znak", 1, &R::PM_Znak},
        {"PM_Cislo1", 2, &R::PM_Cislo1},
        {"PM_Text1", 15, &R::PM_Text1},
        {"PM_Datum1", 8, &R::PM_Datum1},
        {"PM_Cas1", 6, &R::PM_Cas1},
        {"PM_Real1", 10, &R::PM_Real1},
        {"PM_Cislo2", 2, &R::PM_Cislo2},
        {"PM_Text2", 15, &R::PM_Text2},
        {"PM_Datum2", 8, &R::PM_Datum2},
        {"PM_Cas2", 6, &R::PM_Cas2},
        {"PM_Real2", 10, &R::PM_Real2},
        {"SoucetKC1", 3, &R::SoucetKC1},
        {"SoucetKC", 7, &R::SoucetKC},
        {"SoucetKontr", 9, &R::SoucetKontr},
        {"Nahoda", 6, &R::Nahoda},
        {"Rezerva1", 6, &R::Rezerva1},
        {"Rezerva2", 6, &R::Rezerva2},
        {"Kontrola", 11, &R::Kontrola},
        {"Rezerva3", 11, &R::Rezerva3},
        {"Rezerva4", 11, &R::Rezerva4},
    };
    static const LineLayout<R> l(p);
    return l;
}

const LineLayout<TVetaPoznamky> &RadekVetyPoznamky()
{
    using R = TVetaPoznamky;
    // 1 + 6 + 5 + 1 + 2 + 200 gives 215 characters. The text field comes last and takes DelkaTextu
    // characters.
    static const LineField<R> p[] = {
        {"Druh", 1, &R::Druh},           {"Obec", 6, &R::Obec},   {"Okrsek", 5, &R::Okrsek},
        {"TypZastup", 1, &R::TypZastup}, {"Cislo", 2, &R::Cislo}, {"Text", TVetaPoznamky::DelkaTextu, &R::Text},
    };
    static const LineLayout<R> l(p);
    return l;
}
