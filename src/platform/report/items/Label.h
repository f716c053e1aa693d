#pragma once

#include "TextItem.h"

namespace report {

// A fixed caption, which a band's before-print callback may change.
class Label : public TextItem {
public:
    Label(const QRectF& geometryMm, const QString& caption);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }

protected:
    Content content(const PrintContext& context) const override;

private:
    QString caption_;
};

} // namespace report
