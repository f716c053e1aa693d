/*
 * Shows one page of a page list in a scroll area, with navigation by page number and zoom in
 * percent. Navigation ends in showPage and zooming in setZoom; both clamp their value and call
 * updateView, which hands the list, a zero-based index and a scale to the inner PageView. That
 * widget sizes itself to the page and draws it through PageRenderer on each paint. The list may
 * grow, and refreshPageCount is what announces the new count.
 */
#include "PreviewControl.h"

#include "PageList.h"
#include "PageRenderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace report {
namespace {

// The page on its white paper, drawn at the control's zoom.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) {}

    // The list may still grow while shown: pages are looked up when painted.
    void show(const PageList* pages, int index, qreal pixelsPerMm) {
        pages_ = pages;
        index_ = index;
        pixelsPerMm_ = pixelsPerMm;
        if (const ReportPage* page = current())
            setFixedSize(qMax(1, qRound(page->sizeMm.width() * pixelsPerMm_)),
                         qMax(1, qRound(page->sizeMm.height() * pixelsPerMm_)));
        else
            setFixedSize(1, 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ReportPage* page = current();
        if (!page) return;
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        PageRenderer::paint(painter, *page, pixelsPerMm_);
        painter.setPen(Qt::darkGray);
        // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's size, so
        // without the -1 the right and bottom edges would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const ReportPage* current() const {
        if (!pages_ || index_ < 0 || index_ >= pages_->pageCount()) return nullptr;
        return &pages_->page(index_);
    }

    const PageList* pages_ = nullptr;
    int index_ = -1;
    qreal pixelsPerMm_ = 1;
};

} // namespace

PreviewControl::PreviewControl(QWidget* parent) : QScrollArea(parent), view_(new PageView(this)) {
    setWidget(view_);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    updateView();
}

PreviewControl::~PreviewControl() = default;

int PreviewControl::pageCount() const {
    return pages_ ? pages_->pageCount() : 0;
}

void PreviewControl::setPages(std::shared_ptr<const PageList> pages) {
    // The view keeps a bare pointer to the list that pages_ owns, so updateView has to follow this
    // exchange before the next paint.
    pages_ = std::move(pages);
    currentPage_ = 0;
    // No real count equals -1, so refreshPageCount emits pagesAvailable even when the new list is
    // as long as the old one.
    knownCount_ = -1;
    refreshPageCount();
    updateView();
    // A list with pages has already announced page 1 through showPage; only an empty one is left
    // to announce.
    if (currentPage_ == 0) emit pageShown(0);
}

void PreviewControl::refreshPageCount() {
    const int count = pageCount();
    if (currentPage_ > count) currentPage_ = count;
    if (count != knownCount_) {
        knownCount_ = count;
        emit pagesAvailable(count);
    }
    if (currentPage_ == 0 && count > 0)
        showPage(1);
    else
        updateView();
}

void PreviewControl::showPage(int page) {
    const int count = pageCount();
    currentPage_ = count == 0 ? 0 : qBound(1, page, count);
    updateView();
    verticalScrollBar()->setValue(0);
    emit pageShown(currentPage_);
}

void PreviewControl::firstPage() {
    showPage(1);
}

void PreviewControl::previousPage() {
    showPage(currentPage_ - 1);
}

void PreviewControl::nextPage() {
    showPage(currentPage_ + 1);
}

void PreviewControl::lastPage() {
    showPage(pageCount());
}

void PreviewControl::zoomIn() {
    setZoom(zoom_ + kZoomStep);
}

void PreviewControl::zoomOut() {
    setZoom(zoom_ - kZoomStep);
}

void PreviewControl::zoomTo100() {
    setZoom(100);
}

void PreviewControl::zoomToFit() {
    if (currentPage_ == 0) return;
    const QSizeF page = pages_->page(currentPage_ - 1).sizeMm;
    const qreal pixelsPerMm100 = logicalDpiX() / 25.4;
    const QSize area = viewport()->size() - QSize(4, 4);
    const qreal fit = qMin(area.width() / (page.width() * pixelsPerMm100),
                           area.height() / (page.height() * pixelsPerMm100));
    // Truncating keeps the page inside the area: at 96 dpi an A4 page is about 794 by 1123 pixels
    // at 100%, so an area of 600 by 800 gives about 0.7127 and a zoom of 71.
    setZoom(static_cast<int>(fit * 100));
}

void PreviewControl::setZoom(int percent) {
    const int zoom = qBound(kMinimumZoom, percent, kMaximumZoom);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    updateView();
    emit zoomChanged(zoom_);
}

void PreviewControl::updateView() {
    // At 96 dpi and 50% the scale is 96 / 25.4 * 0.5, about 1.89 pixels per millimetre. Without a
    // page the index is -1 and the view shrinks to one pixel.
    static_cast<PageView*>(view_)->show(pages_.get(), currentPage_ - 1, logicalDpiX() / 25.4 * zoom_ / 100.0);
}

void PreviewControl::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Plus) {
        zoomIn();
        return;
    }
    if (event->key() == Qt::Key_Minus) {
        zoomOut();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

} // namespace report
