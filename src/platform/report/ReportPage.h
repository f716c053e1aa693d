#pragma once

#include "DisplayItem.h"

#include <QSizeF>

#include <vector>

namespace velk::report {

// A generated page: its paper size in millimetres (as oriented) and what is drawn on it.
struct ReportPage {
    QSizeF sizeMm;
    std::vector<DisplayItem> items;
};

} // namespace velk::report
