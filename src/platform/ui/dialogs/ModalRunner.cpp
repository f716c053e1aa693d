#include "ModalRunner.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <vector>

namespace ui {

namespace {
std::deque<ModalDriver> g_drivers;
std::function<void(QDialog*)> g_unexpected;
bool g_active = false;
// Windows shown through the runner whose driver has not run yet, in the order they were shown.
std::vector<QPointer<QDialog>> g_waiting;
} // namespace

void pushModalDriver(ModalDriver driver) {
    g_active = true;
    g_drivers.push_back(std::move(driver));
}

void clearModalDrivers() {
    g_drivers.clear();
    g_waiting.clear();
}

int pendingModalDrivers() {
    return int(g_drivers.size());
}

void setUnexpectedModalHandler(std::function<void(QDialog*)> handler) {
    g_unexpected = std::move(handler);
}

bool modalDriversActive() {
    return g_active;
}

void setModalDriversActive(bool active) {
    g_active = active;
}

namespace {

// A window shown after `w` (a dialog or question of its opening) is still open and waiting for its driver.
bool coveredByLater(const QDialog* w) {
    bool after = false;
    for (const QPointer<QDialog>& p : g_waiting) {
        if (p == w)
            after = true;
        else if (after && p && p->isVisible())
            return true;
    }
    return false;
}

void runDriver(const QPointer<QDialog>& w) {
    if (!w) return;
    // as a user sees it: a window works once what its opening put over it is closed
    if (coveredByLater(w)) {
        QTimer::singleShot(0, w, [w] { runDriver(w); });
        return;
    }
    std::erase_if(g_waiting, [&](const QPointer<QDialog>& p) { return !p || p == w; });
    ModalDriver driver;
    if (!g_drivers.empty()) {
        driver = std::move(g_drivers.front());
        g_drivers.pop_front();
    }
    if (driver)
        driver(w);
    else if (g_unexpected)
        g_unexpected(w);
    // A driver that left the window open: close it as Esc would.
    if (w && w->isVisible()) w->reject();
}

// Hands the window to the next driver once it is shown, in the order the windows come to the user.
void scheduleDriver(QDialog* window) {
    if (!g_active) return;
    QPointer<QDialog> w(window);
    g_waiting.push_back(w);
    QTimer::singleShot(0, window, [w] { runDriver(w); });
}

} // namespace

int execModal(QDialog* window) {
    scheduleDriver(window);
    return window->exec();
}

void execModeless(QDialog* window) {
    QPointer<QDialog> w(window);
    QEventLoop loop;
    QObject::connect(window, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    scheduleDriver(window);
    window->show();
    window->raise();
    window->activateWindow();
    if (w && w->isVisible()) loop.exec();
}

} // namespace ui
