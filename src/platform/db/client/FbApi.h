#pragma once

// Internal: access to the Firebird OO API and conversion of its failures into DbError.
#include "DbError.h"

#include <firebird/Interface.h>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// A status for one call sequence; throws Firebird::FbException on failure.
class Status {
public:
    Status() : raw_(master()->getStatus()), wrapper_(raw_) {}
    ~Status() { raw_->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper_; }
    Firebird::ThrowStatusWrapper* get() { return &wrapper_; }

private:
    Firebird::IStatus* raw_;
    Firebird::ThrowStatusWrapper wrapper_;
};

DbError toDbError(const Firebird::FbException& e);

// Runs f, turning a Firebird failure into DbError.
template <class F> auto guarded(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const Firebird::FbException& e) {
        throw toDbError(e);
    }
}

// Releases an interface pointer when it goes out of scope.
template <class T> struct Releaser {
    T* p = nullptr;
    ~Releaser() {
        if (p) p->release();
    }
};

} // namespace db::fb
