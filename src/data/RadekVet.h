#pragma once

#include "data/VetyOkrsku.h"

#include <QString>

#include <span>
#include <type_traits>
#include <variant>
#include <vector>

// The precinct result records as fields of the precinct data file's line, declared once:
// the writer, the reader and the JSON view of the data file all walk these lists.
//
// A field's kind follows from its member: integers are numbers (right-aligned, leading
// spaces), doubles reals (rounded to a whole number, right-aligned), QStrings fixed
// texts (padded with spaces to the width); HlasyKand is PocetKandidatuHL numbers of the
// field's width each.
template <typename R> struct LineMembers
{
    using type = std::variant<quint16 R::*, qint32 R::*, double R::*, QString R::*>;
};
// Only the party record holds the candidates' votes.
template <> struct LineMembers<TVetaHL>
{
    using type = std::variant<quint16 TVetaHL::*, qint32 TVetaHL::*, double TVetaHL::*, QString TVetaHL::*,
                              HlasyKandidatu TVetaHL::*>;
};

template <typename R> struct LineField
{
    using Member = typename LineMembers<R>::type;

    const char *name;
    int width;
    Member member;
    // 1-based position of the field's first character within its record.
    int position = 0;

    // Number of values: PocetKandidatuHL for HlasyKand, otherwise 1.
    int count() const
    {
        if constexpr (std::is_same_v<R, TVetaHL>)
            return std::holds_alternative<HlasyKandidatu R::*>(member) ? PocetKandidatuHL : 1;
        else
            return 1;
    }
    // Characters the field occupies in the line.
    int length() const { return width * count(); }
};

template <typename R> class LineLayout
{
public:
    // The fields follow each other in the order given.
    explicit LineLayout(std::span<const LineField<R>> fields) : m_fields(fields.begin(), fields.end())
    {
        int position = 1;
        for (LineField<R> &f : m_fields) {
            f.position = position;
            position += f.length();
        }
        m_length = position - 1;
    }

    const std::vector<LineField<R>> &fields() const { return m_fields; }
    // Characters of the whole record.
    int length() const { return m_length; }

    // The field of a member; the layout must declare it.
    template <typename T> const LineField<R> &of(T R::*m) const
    {
        for (const LineField<R> &f : m_fields) {
            if (const auto *p = std::get_if<T R::*>(&f.member); p && *p == m)
                return f;
        }
        Q_ASSERT_X(false, "LineLayout::of", "member not in the layout");
        return m_fields.front();
    }

private:
    std::vector<LineField<R>> m_fields;
    int m_length = 0;
};

// One remark of an "E" file as its record in the line. The program holds only the number
// and the text; the rest is taken from TVetaT3 when the record is written.
struct TVetaPoznamky
{
    static constexpr int DelkaTextu = 200;

    quint16 Druh = 6;
    qint32 Obec = 0;
    qint32 Okrsek = 0;
    quint16 TypZastup = 0;
    qint32 Cislo = 0;
    QString Text;
};

const LineLayout<TVetaT3> &RadekVetyT3();
const LineLayout<TVetaHL> &RadekVetyHL();
const LineLayout<TVetaTS> &RadekVetyTS();
const LineLayout<TVetaPoznamky> &RadekVetyPoznamky();
