/*
 * Reports focus changes of an input through an event filter, and returns the focus to an input
 * after a warning.
 */
#include "FocusWatch.h"

#include "BoundWidget.h"
#include "GeralU.h"
#include "TFormU.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

class FocusWatcher : public QObject {
public:
    // The input is the parent, so the watcher is deleted along with it.
    FocusWatcher(QWidget* input, std::function<void()> entered, std::function<void()> left)
        : QObject(input), entered_(std::move(entered)), left_(std::move(left)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && entered_) {
            TForm::runGuarded(entered_);
        } else if (event->type() == QEvent::FocusOut && left_) {
            // The reason filter applies to leaving only; returning from another window runs
            // entered_ again.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                TForm::runGuarded(left_);
        }
        // False lets the input handle the event as usual.
        return false;
    }

private:
    std::function<void()> entered_;
    std::function<void()> left_;
};

} // namespace

void watchFocus(QWidget* input, std::function<void()> entered, std::function<void()> left) {
    input->installEventFilter(new FocusWatcher(input, std::move(entered), std::move(left)));
}

void warnAndRefocus(const QString& text, QWidget* input) {
    Mensagem(text, MessageKind::Alerta);
    // A zero timer waits for the event loop, so the focus change in progress finishes first. With
    // the input as context, the call is dropped if the input is destroyed before then.
    QTimer::singleShot(0, input, [input] {
        if (ui::BoundWidget* b = ui::BoundWidget::of(input))
            b->focusInput();
        else
            input->setFocus();
    });
}
