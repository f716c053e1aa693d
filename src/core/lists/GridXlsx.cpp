/*
 * Writes a grid to an .xlsx file through libxlsxwriter, choosing the cell type from each value's
 * QVariant type. The workbook owns its sheet and formats, and workbook_close() both finishes the
 * file and frees them, so once the workbook exists every path has to reach that call. Errors do
 * not stop the writing: the first one is kept, and after closing it decides whether the file
 * stays.
 */
#include "GridXlsx.h"

#include "CNumbersOnThisThread.h"
#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <xlsxwriter.h>

#include <clocale>
#include <locale.h>

namespace {

QString lxwError(lxw_error e) {
    return QString::fromUtf8(lxw_strerror(e));
}

lxw_datetime toLxw(const QDateTime& d) {
    return lxw_datetime{d.date().year(), d.date().month(),  d.date().day(),
                        d.time().hour(), d.time().minute(), double(d.time().second())};
}

} // namespace

bool writeGridXlsx(const QString& path, const GridSheet& sheet, QString* error) {
    // The file needs a decimal point in its numbers whatever the user's locale. This object lives
    // until the function returns, so it covers workbook_close() too, where the library assembles
    // the file.
    const CNumbersOnThisThread cNumbers;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb) {
        if (error) *error = "Não foi possível criar o arquivo " + path + ".";
        return false;
    }
    const QByteArray name = sheet.name.toUtf8();
    // With a null name the library picks its default sheet name.
    lxw_worksheet* ws = workbook_add_worksheet(wb, name.isEmpty() ? nullptr : name.constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format* dateTime = workbook_add_format(wb);
    format_set_num_format(dateTime, "dd/mm/yyyy hh:mm:ss");
    QList<lxw_format*> numbers;
    for (const QString& f : sheet.numberFormats) {
        // A column without a format still adds a null entry, which keeps the list's indexes equal
        // to the column numbers.
        lxw_format* fmt = nullptr;
        if (!f.isEmpty()) {
            fmt = workbook_add_format(wb);
            format_set_num_format(fmt, f.toUtf8().constData());
        }
        numbers << fmt;
    }

    lxw_error failed = LXW_NO_ERROR;
    const auto keep = [&failed](lxw_error e) {
        if (failed == LXW_NO_ERROR) failed = e;
    };
    for (int c = 0; c < sheet.header.size(); ++c)
        keep(worksheet_write_string(ws, 0, lxw_col_t(c), sheet.header.at(c).toUtf8().constData(), bold));
    for (int r = 0; r < sheet.rows.size(); ++r) {
        const QVariantList& row = sheet.rows.at(r);
        // Row 0 holds the header, so data row 0 goes to sheet row 1.
        const auto line = lxw_row_t(r + 1);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& v = row.at(c);
            const auto col = lxw_col_t(c);
            lxw_format* num = c < numbers.size() ? numbers.at(c) : nullptr;
            // A null value writes nothing, and its cell stays empty rather than showing 0 or an
            // empty text.
            if (!v.isValid() || v.isNull()) continue;
            // Money is a type registered at run time with no constant id for a case label, so it
            // is compared before the switch.
            if (v.metaType() == QMetaType::fromType<db::Money>()) {
                keep(worksheet_write_number(ws, line, col, v.value<db::Money>().toDouble(), num));
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::Double:
            case QMetaType::Float:
                keep(worksheet_write_number(ws, line, col, v.toDouble(), num));
                break;
            case QMetaType::QDate: {
                // The date is taken at midnight, which leaves no fraction of a day in the cell's
                // serial number.
                lxw_datetime d = toLxw(QDateTime(v.toDate(), QTime(0, 0)));
                keep(worksheet_write_datetime(ws, line, col, &d, date));
                break;
            }
            case QMetaType::QDateTime: {
                lxw_datetime d = toLxw(v.toDateTime());
                keep(worksheet_write_datetime(ws, line, col, &d, dateTime));
                break;
            }
            default:
                // A cell holds at most 32767 characters.
                keep(worksheet_write_string(ws, line, col, v.toString().left(32767).toUtf8().constData(),
                                            nullptr));
                break;
            }
        }
    }
    // Called even after a failed cell, since it also frees the workbook.
    const lxw_error closed = workbook_close(wb);
    if (failed == LXW_NO_ERROR) failed = closed;
    if (failed != LXW_NO_ERROR) {
        // A file with cells missing is removed rather than left to pass for a complete one.
        QFile::remove(path);
        if (error) *error = "Não foi possível gravar o arquivo " + path + ": " + lxwError(failed);
        return false;
    }
    return true;
}
