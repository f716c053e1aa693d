#pragma once

#include <QDialog>
#include <functional>

namespace ui {

// Every modal window of the program is shown through execModal. A test installs a driver that receives
// each window once it is shown, works it like a user and closes it; execModal then returns as usual.
using ModalDriver = std::function<void(QDialog* window)>;

int execModal(QDialog* window);
// Shows the window without blocking the others and returns once it was closed (a local event loop);
// the test drivers see it as a modal window.
void execModeless(QDialog* window);

// Drivers are used in the order given, one per window in the order the windows come to the user: a
// window that opens another while it is being shown comes after it. With drivers installed, a window
// nobody expected is reported to the unexpected-window handler and closed.
void pushModalDriver(ModalDriver driver);
void clearModalDrivers();
int pendingModalDrivers();
void setUnexpectedModalHandler(std::function<void(QDialog*)> handler);
bool modalDriversActive();
void setModalDriversActive(bool active);

} // namespace ui
