#pragma once
// Program-wide state that a test changes, put back however the test ends (a failed ASSERT included),
// so nothing leaks into the next test of the binary.

#include <QByteArray>
#include <QtGlobal>

#include <clocale>
#include <functional>
#include <utility>

// A global variable, restored to the value it had when the guard was made.
template <class T> class ScopedValue {
public:
    explicit ScopedValue(T& target) : target_(target), saved_(target) {}
    ScopedValue(T& target, T value) : ScopedValue(target) { target_ = std::move(value); }
    ~ScopedValue() { target_ = std::move(saved_); }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& target_;
    T saved_;
};

// Runs `restore` at the end of the scope; for state behind a setter (holiday lookup, colour defaults).
class ScopeExit {
public:
    explicit ScopeExit(std::function<void()> restore) : restore_(std::move(restore)) {}
    ~ScopeExit() {
        if (restore_) restore_();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    std::function<void()> restore_;
};

// Installs a value through a setter that returns the one it replaces; installs that one back at the end.
template <class T> class ScopedInstall {
public:
    template <class Setter>
    ScopedInstall(Setter setter, T value)
        : previous_(setter(std::move(value))), restore_([this, setter] { setter(std::move(previous_)); }) {}
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    T previous_;
    ScopeExit restore_;
};

// An environment variable, set (or unset) for the scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        if (had_) saved_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, saved_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray saved_;
};

// One category of the C library's locale (LC_NUMERIC...) for the scope; ok() is false when the
// machine lacks the locale.
class ScopedCLocale {
public:
    ScopedCLocale(int category, const char* name)
        : category_(category), saved_(std::setlocale(category, nullptr)),
          ok_(std::setlocale(category, name) != nullptr) {}
    ~ScopedCLocale() { std::setlocale(category_, saved_.constData()); }
    bool ok() const { return ok_; }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    int category_;
    QByteArray saved_;
    bool ok_;
};
