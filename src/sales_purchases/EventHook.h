#pragma once

#include <QObject>
#include <functional>

// An event filter that runs a handler: installed on a window's own inputs, apart from the window itself,
// which may already see every event of the application (key preview).
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QObject*, QEvent*)>;
    EventHook(QObject* parent, Handler handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override { return handler_(watched, event); }

private:
    Handler handler_;
};
