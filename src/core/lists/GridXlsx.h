#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A grid's rows written to a new .xlsx workbook of one sheet: a header line, then one line per row with
// numbers, amounts and dates as typed cells and everything else as text.
struct GridSheet {
    QString name;
    QStringList header;
    QStringList numberFormats; // per column: the Excel number format of its numbers (empty: general)
    QList<QVariantList> rows;
};

// Writes the workbook at `path`; false with `error` set (a Portuguese text) when it could not be written.
bool writeGridXlsx(const QString& path, const GridSheet& sheet, QString* error);
