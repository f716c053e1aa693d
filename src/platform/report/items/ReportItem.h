#pragma once

#include "Frame.h"

#include <QColor>
#include <QRectF>
#include <QString>

namespace report {

// The smallest size a print draws a text at: under it a print is not read. Every text item keeps to it,
// whatever type it was given.
constexpr qreal kSmallestPoints = 6;

class ItemSink;
class PrintContext;

// Something printed in a band. Its geometry is in millimetres from the band's top-left corner.
class ReportItem {
public:
    explicit ReportItem(const QRectF& geometryMm);
    virtual ~ReportItem();
    ReportItem(const ReportItem&) = delete;
    ReportItem& operator=(const ReportItem&) = delete;

    QString name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    QRectF geometry() const { return geometry_; }
    void setGeometry(const QRectF& geometryMm) { geometry_ = geometryMm; }
    void setLeft(qreal left) { geometry_.moveLeft(left); }
    void setTop(qreal top) { geometry_.moveTop(top); }
    void setWidth(qreal width) { geometry_.setWidth(width); }
    void setHeight(qreal height) { geometry_.setHeight(height); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    Frame frame() const { return frame_; }
    void setFrame(const Frame& frame) { frame_ = frame; }

    // Invalid: transparent.
    QColor background() const { return background_; }
    void setBackground(const QColor& color) { background_ = color; }

    // Reads what the item shows for the current row; runs once each time its band prints.
    virtual void prepare(const PrintContext& context);
    // Height the prepared content needs (more than the geometry only when the item stretches).
    virtual qreal preparedHeight() const;
    // Background, content and frame within `rect` (millimetres on the page).
    void paint(const QRectF& rect, ItemSink& sink) const;

protected:
    virtual void paintContent(const QRectF& rect, ItemSink& sink) const = 0;

private:
    QString name_;
    QRectF geometry_;
    bool enabled_ = true;
    Frame frame_;
    QColor background_;
};

// Fills `rect` with `color`, borderless; nothing for an invalid or transparent colour.
void paintFill(const QRectF& rect, const QColor& color, ItemSink& sink);
// Emits the borders of `frame` around `rect`.
void paintFrame(const Frame& frame, const QRectF& rect, ItemSink& sink);

} // namespace report
