#include "ModalRunner.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace ui {

namespace {
std::deque<ModalDriver> g_drivers;
std::function<void(QDialog*)> g_unexpected;
bool g_active = false;
} // namespace

void pushModalDriver(ModalDriver driver) {
    g_active = true;
    g_drivers.push_back(std::move(driver));
}

void clearModalDrivers() {
    g_drivers.clear();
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

// Hands the window to the next driver once it is shown.
void scheduleDriver(QDialog* window) {
    if (!g_active) return;
    ModalDriver driver;
    if (!g_drivers.empty()) {
        driver = std::move(g_drivers.front());
        g_drivers.pop_front();
    }
    QPointer<QDialog> w(window);
    QTimer::singleShot(0, window, [w, driver]() {
        if (!w) return;
        if (driver)
            driver(w);
        else if (g_unexpected)
            g_unexpected(w);
        // A driver that left the window open: close it as Esc would.
        if (w && w->isVisible()) w->reject();
    });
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
