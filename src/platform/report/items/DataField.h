#pragma once

#include "TextItem.h"

namespace report {

// The value of a field of the band's row, shown through a display format.
class DataField : public TextItem {
public:
    DataField(const QRectF& geometryMm, const QString& fieldName, const QString& displayFormat = {});

    QString fieldName() const { return fieldName_; }
    void setFieldName(const QString& name) { fieldName_ = name; }
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }

protected:
    Content content(const PrintContext& context) const override;

private:
    QString fieldName_;
    QString displayFormat_;
};

} // namespace report
