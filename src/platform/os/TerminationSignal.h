#pragma once

#include <QObject>

class QSocketNotifier;

namespace os {

// SIGTERM and SIGINT (a desktop logout, a shutdown, Ctrl+C) delivered as the Qt signal `received` on the
// user-interface thread, through a socket pair the handler writes one byte into. One instance at a time;
// the previous dispositions come back when it is destroyed.
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // A signal arrived and was delivered since this instance was installed.
    static bool requested();

signals:
    void received(int signalNumber);

private:
    void deliver();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace os
