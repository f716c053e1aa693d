/*
 * Turns SIGTERM and SIGINT into a Qt signal. The handler writes the signal number into a socket
 * pair, the notifier wakes the event loop, and deliver() reads it there and emits received. The
 * globals are shared because a signal handler has no object to work on.
 */
#include "TerminationSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace os {

namespace {

const int kSignals[] = {SIGTERM, SIGINT};

int g_pair[2] = {-1, -1};
struct sigaction g_previous[2];
bool g_requested = false;
TerminationSignal* g_installed = nullptr;

// May interrupt any code, so it calls only write(), which is async-signal-safe, and restores errno
// for the code it interrupted.
void onSignal(int number) {
    const int saved = errno;
    const unsigned char c = static_cast<unsigned char>(number);
    const ssize_t n = ::write(g_pair[1], &c, 1);
    (void)n;
    errno = saved;
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
    if (g_installed) throw std::logic_error("TerminationSignal: already installed");
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0)
        throw std::runtime_error("TerminationSignal: socketpair failed");
    g_installed = this;
    g_requested = false;
    notifier_ = new QSocketNotifier(g_pair[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignal::deliver);

    // Installed last, when the socket pair is ready for the handler to write to.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
}

TerminationSignal::~TerminationSignal() {
    // Handlers go first, so none writes to a closed descriptor.
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    delete notifier_;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
    g_installed = nullptr;
    g_requested = false;
}

bool TerminationSignal::requested() {
    return g_requested;
}

void TerminationSignal::deliver() {
    unsigned char c = 0;
    if (::read(g_pair[0], &c, 1) != 1) return;
    // Set before the emit, so slots already see requested() return true.
    g_requested = true;
    emit received(int(c));
}

} // namespace os
