#pragma once

#include <clocale>
#include <locale.h>

// libxlsxwriter prints numbers and column widths with the C library, which under a Brazilian
// LC_NUMERIC writes a decimal comma that spreadsheet programs refuse: "C" numbers on this thread.
class CNumbersOnThisThread {
public:
    CNumbersOnThisThread() {
        const locale_t current = duplocale(uselocale(locale_t(0)));
        if (!current) return;
        c_ = newlocale(LC_NUMERIC_MASK, "C", current);
        if (c_)
            previous_ = uselocale(c_);
        else
            freelocale(current);
    }
    ~CNumbersOnThisThread() {
        if (!c_) return;
        uselocale(previous_);
        freelocale(c_);
    }
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

private:
    locale_t c_ = locale_t(0);
    locale_t previous_ = locale_t(0);
};
