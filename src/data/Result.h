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

template <typename T> class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status failure) : m_error(failure.error()) {}
    static Result failure(QString message) { return Result(Status::failure(std::move(message))); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // The value of a failure does not exist: asking for it is a programming error and
    // stops the program (in every build), never a read of garbage.
    const T &value() const & { return *overenaHodnota(); }
    T &value() & { return *overenaHodnota(); }
    // From a temporary the value is moved out, so that `for (x : f().value())` does not
    // walk a destroyed result.
    T value() && { return std::move(*overenaHodnota()); }
    const T &operator*() const { return *overenaHodnota(); }
    const T *operator->() const { return &*overenaHodnota(); }
    const QString &error() const { return m_error; }
    Status status() const { return ok() ? Status() : Status::failure(m_error); }

private:
    std::optional<T> &overenaHodnota() const
    {
        if (!ok())
            qFatal("Result::value() of a failure: %s", qUtf8Printable(m_error));
        return const_cast<std::optional<T> &>(m_value);
    }

    std::optional<T> m_value;
    QString m_error;
};
