#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <type_traits>
#include <utility>

// A failed operation carries a message a user can act on (in Czech); callers show it
// in a message box or print it. No exceptions cross layer boundaries.
//
// Where a caller must tell kinds of failure apart (a missing file from a damaged one),
// the failure also carries a kind: a value of the operation's own enum, whose first
// enumerator (value 0) stands for "no particular kind".
class [[nodiscard]] Status
{
public:
    Status() = default;
    static Status failure(QString message)
    {
        Status s;
        s.m_error = std::move(message);
        s.m_failed = true;
        return s;
    }
    template <typename Kind>
    requires std::is_enum_v<Kind>
    static Status failure(Kind kind, QString message)
    {
        Status s = failure(std::move(message));
        s.m_kind = int(kind);
        return s;
    }
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }
    // The kind of a failure (the enum's value 0 for a success or a failure without one).
    template <typename Kind>
    requires std::is_enum_v<Kind> Kind kind()
    const { return Kind(m_kind); }

private:
    template <typename T> friend class Result;
    QString m_error;
    int m_kind = 0;
    bool m_failed = false;
};

template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    // From a failure only: a result without a value from a successful status is a
    // programming error and stops the program, as taking the value of a failure does.
    Result(Status failure) : m_error(failure.error()), m_kind(failure.m_kind)
    {
        if (failure.ok()) [[unlikely]]
            qFatal("Result made from a successful Status without a value");
    }
    static Result failure(QString message) { return Result(Status::failure(std::move(message))); }
    template <typename Kind>
    requires std::is_enum_v<Kind>
    static Result failure(Kind kind, QString message) { return Result(Status::failure(kind, std::move(message))); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Taking the value of a failed result is a programming error: it stops the program
    // in every build instead of reading an empty optional.
    const T &value() const &
    {
        mustBeOk();
        return *m_value;
    }
    T &value() &
    {
        mustBeOk();
        return *m_value;
    }
    // From a temporary the value is moved out, so that `for (x : f().value())` does not
    // walk a destroyed result.
    T value() &&
    {
        mustBeOk();
        return std::move(*m_value);
    }
    const T &operator*() const { return value(); }
    const T *operator->() const { return &value(); }
    const QString &error() const { return m_error; }
    template <typename Kind>
    requires std::is_enum_v<Kind> Kind kind()
    const { return Kind(m_kind); }
    Status status() const
    {
        if (ok())
            return Status();
        Status s = Status::failure(m_error);
        s.m_kind = m_kind;
        return s;
    }

private:
    void mustBeOk() const
    {
        if (!ok()) [[unlikely]]
            qFatal("Result::value() of a failed result: %s", qUtf8Printable(m_error));
    }

    std::optional<T> m_value;
    QString m_error;
    int m_kind = 0;
};
