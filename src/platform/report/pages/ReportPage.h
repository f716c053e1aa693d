#pragma once

#include "DisplayItem.h"

#include <QSizeF>

#include <vector>

namespace report {

// A generated page: its paper size in millimetres (as oriented) and what is drawn on it.
struct ReportPage {
    QSizeF sizeMm;
    std::vector<DisplayItem> items;
};

} // namespace report
