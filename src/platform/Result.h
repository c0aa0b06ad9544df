#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>
#include <utility>

// A failed operation carries a message a user can act on (in Czech); callers show it
// in a message box or print it. No exceptions cross layer boundaries.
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
    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_error; }

private:
    QString m_error;
    bool m_failed = false;
};

template <typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status failure) : m_error(failure.error()) {}
    static Result failure(QString message) { return Result(Status::failure(std::move(message))); }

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
    Status status() const { return ok() ? Status() : Status::failure(m_error); }

private:
    void mustBeOk() const
    {
        if (!ok()) [[unlikely]]
            qFatal("Result::value() of a failed result: %s", qUtf8Printable(m_error));
    }

    std::optional<T> m_value;
    QString m_error;
};
