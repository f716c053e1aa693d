#pragma once

#include "ReportItem.h"

#include <QFont>

namespace report {

// HTML text (fixed, or from a field) laid out by QTextDocument; may stretch its band.
class RichTextItem : public ReportItem {
public:
    explicit RichTextItem(const QRectF& geometryMm, const QString& html = {});

    QString html() const { return html_; }
    void setHtml(const QString& html) { html_ = html; }
    // A field holding the HTML replaces the fixed text.
    void setFieldName(const QString& field) { fieldName_ = field; }
    QFont font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }
    bool autoStretch() const { return autoStretch_; }
    void setAutoStretch(bool stretch) { autoStretch_ = stretch; }

    void prepare(const PrintContext& context) override;
    qreal preparedHeight() const override;

protected:
    void paintContent(const QRectF& rect, ItemSink& sink) const override;

private:
    QString html_;
    QString fieldName_;
    QFont font_{QStringLiteral("Arial"), 10};
    bool autoStretch_ = false;
    QString prepared_;
};

} // namespace report
