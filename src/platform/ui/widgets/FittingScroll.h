#pragma once

#include <QScrollArea>

#include <functional>

namespace ui {

// The largest client area a dialog may take: it fits a 1366x768 screen under its title bar and the
// desktop's task bar.
inline constexpr QSize kMaxDialogClient(1366, 700);

// Holds a window's body: as large as the body wants while that fits the limit, else the limit with scroll
// bars, so that a window sized by its layout never grows past the screen.
class FittingScroll : public QScrollArea {
public:
    explicit FittingScroll(QWidget* body, QWidget* parent = nullptr);

    // The largest size the area may take, asked each time the size is worked out.
    void setLimit(std::function<QSize()> limit) { limit_ = std::move(limit); }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::function<QSize()> limit_;
};

} // namespace ui
