#pragma once

#include "ReportItem.h"

#include <QDateTime>
#include <QImage>

namespace report {

enum class ImageFit { Stretch, Center };

// A picture from a field (image bytes), a file or given directly; stretched to the item's box or
// centred in it at its own size (cut to the box).
class ImageItem : public ReportItem {
public:
    explicit ImageItem(const QRectF& geometryMm, ImageFit fit = ImageFit::Stretch);

    ImageFit fit() const { return fit_; }
    void setFit(ImageFit fit) { fit_ = fit; }
    // Each source replaces the others.
    void setFieldName(const QString& field);
    void setFileName(const QString& path);
    void setImage(const QImage& image);

    void prepare(const PrintContext& context) override;

protected:
    void paintContent(const QRectF& rect, ItemSink& sink) const override;

private:
    ImageFit fit_;
    QString fieldName_;
    QString fileName_;
    QImage image_;
    QImage prepared_;
    QByteArray lastBytes_;
    QDateTime fileStamp_;
};

} // namespace report
