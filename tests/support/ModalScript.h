/*
 * Scripts a test's modal windows through the runner's global driver queue, so the object must
 * outlive the calls that open them; a window without a driver fails the test.
 */
#pragma once

#include "ModalRunner.h"

#include <QDialog>
#include <gtest/gtest.h>

// Drives the modal windows a test opens: each `then` handles the next window shown modally.
class ModalScript {
public:
    ModalScript() {
        ui::clearModalDrivers();
        ui::setModalDriversActive(true);
        ui::setUnexpectedModalHandler([](QDialog* w) {
            ADD_FAILURE() << "unexpected modal window: " << w->metaObject()->className() << " \""
                          << w->windowTitle().toStdString() << "\"";
        });
    }
    // Counts before clearing, and EXPECT rather than ASSERT lets the cleanup run after a failure.
    ~ModalScript() {
        EXPECT_EQ(ui::pendingModalDrivers(), 0) << "modal windows expected but not shown";
        ui::clearModalDrivers();
        ui::setModalDriversActive(false);
    }
    template <class F> ModalScript& then(F&& f) {
        ui::pushModalDriver(std::forward<F>(f));
        return *this;
    }
};
