#pragma once

#include "TextItem.h"

namespace report {

enum class SystemData {
    Date,
    Time,
    DateTime,
    PageNumber,
    PageCount,
    PageNumberOfCount,
    ReportTitle,
    RecordNumber
};

// Date, time, page number, page count ("1/3"), report title or row number, after a fixed prefix
// such as "Pág.: ". The date and time are those of the generation's start.
class SystemDataItem : public TextItem {
public:
    SystemDataItem(const QRectF& geometryMm, SystemData data, const QString& prefix = {});

    SystemData data() const { return data_; }
    QString prefix() const { return prefix_; }
    void setPrefix(const QString& prefix) { prefix_ = prefix; }
    // Qt date/time format; empty: "dd/MM/yyyy", "hh:mm:ss".
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }

protected:
    Content content(const PrintContext& context) const override;

private:
    SystemData data_;
    QString prefix_;
    QString displayFormat_;
};

} // namespace report
