#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace report {

class ReportRecord;

// What an item sees while its band prints: the current row, the page and the clock.
class PrintContext {
public:
    // Field of the band's row, then of the master row; throws ReportError when neither has it.
    QVariant value(const QString& field) const;
    bool hasField(const QString& field) const;

    const ReportRecord* record() const { return record_; }
    const ReportRecord* masterRecord() const { return master_; }
    int pageNumber() const { return pageNumber_; }
    // Position of the master row, from 1; 0 before the first row.
    int recordNumber() const { return recordNumber_; }
    QDateTime now() const { return now_; }
    const QLocale& locale() const { return locale_; }
    QString reportTitle() const { return reportTitle_; }

    void setRecords(const ReportRecord* record, const ReportRecord* master);
    void setPageNumber(int page) { pageNumber_ = page; }
    void setRecordNumber(int number) { recordNumber_ = number; }
    void setNow(const QDateTime& now) { now_ = now; }
    void setLocale(const QLocale& locale) { locale_ = locale; }
    void setReportTitle(const QString& title) { reportTitle_ = title; }

private:
    const ReportRecord* record_ = nullptr;
    const ReportRecord* master_ = nullptr;
    int pageNumber_ = 0;
    int recordNumber_ = 0;
    QDateTime now_;
    QLocale locale_;
    QString reportTitle_;
};

} // namespace report
