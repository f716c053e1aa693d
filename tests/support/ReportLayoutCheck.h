#pragma once
// The layout check every generated report page of the tests passes through (ReportLayoutCheck.cpp):
// no two texts touch or overlap, no text is cut by its box or runs past the printable width.
#include "ReportPage.h"

#include <QRectF>
#include <QString>
#include <QStringList>

// Where the glyphs of a text item land on its page, in millimetres; empty for what draws nothing.
QRectF inkOf(const report::DisplayItem& item);

// What is wrong with the texts of a page whose printable area is `printable` (millimetres), one line each;
// with `smallestPoints`, a text drawn smaller than that is wrong too.
QStringList layoutFaults(const report::ReportPage& page, const QRectF& printable, qreal smallestPoints = 0);

// Texts of a page whose glyphs a ruled line (a line, a rectangle's edge) runs through, one line each.
QStringList textsOnRules(const report::ReportPage& page);

// While one lives, generated pages are not checked: for the tests of the engine itself that lay texts
// past their boxes on purpose.
class ReportLayoutCheckOff {
public:
    ReportLayoutCheckOff();
    ~ReportLayoutCheckOff();
    ReportLayoutCheckOff(const ReportLayoutCheckOff&) = delete;
    ReportLayoutCheckOff& operator=(const ReportLayoutCheckOff&) = delete;
};
