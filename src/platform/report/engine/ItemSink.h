#pragma once

#include "DisplayItem.h"

#include <functional>

namespace report {

// Receives what the items of a band draw on the page being generated.
class ItemSink {
public:
    using PageText = std::function<QString(int page, int pageCount)>;

    virtual ~ItemSink() = default;
    virtual void add(DisplayItem&& item) = 0;
    // A text completed once the pages are counted (page numbers, "Pág.: 1/3").
    virtual void addPageText(DisplayItem&& item, PageText text) = 0;
};

} // namespace report
