#pragma once

#include <QScrollArea>

#include <memory>

namespace report {

class PageList;

// Shows one page of a generated report at a zoom, with page navigation; '+' and '-' zoom. The
// preview window puts its own buttons around it.
class PreviewControl : public QScrollArea {
    Q_OBJECT

public:
    static constexpr int kMinimumZoom = 10;
    static constexpr int kMaximumZoom = 500;
    static constexpr int kZoomStep = 10;

    explicit PreviewControl(QWidget* parent = nullptr);
    ~PreviewControl() override;

    // Shows page 1 of the pages (none: nothing shown).
    void setPages(std::shared_ptr<const PageList> pages);
    std::shared_ptr<const PageList> pages() const { return pages_; }

    int pageCount() const;
    // From 1; 0 while there is no page.
    int currentPage() const { return currentPage_; }
    int zoom() const { return zoom_; }

public slots:
    // Clamped to the pages there are.
    void showPage(int page);
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void zoomTo100();
    // The whole page in the visible area.
    void zoomToFit();
    void setZoom(int percent);
    // The page list grew (connect to Report::pageAvailable) or changed.
    void refreshPageCount();

signals:
    void pageShown(int page);
    void pagesAvailable(int pageCount);
    void zoomChanged(int percent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateView();

    std::shared_ptr<const PageList> pages_;
    QWidget* view_;
    int currentPage_ = 0;
    int zoom_ = 100;
    int knownCount_ = 0;
};

} // namespace report
