#pragma once

#include "RotinasU.h"

#include <QString>

#include <utility>
#include <vector>

// Records the routines' notices for the life of the object, in place of message boxes.
class NoticeRecorder {
public:
    NoticeRecorder()
        : previous_(setRoutineNoticeHandler(
              [this](const QString& text, RoutineNotice kind) { notices.emplace_back(text, kind); })) {}
    ~NoticeRecorder() { setRoutineNoticeHandler(std::move(previous_)); }
    NoticeRecorder(const NoticeRecorder&) = delete;
    NoticeRecorder& operator=(const NoticeRecorder&) = delete;

    std::vector<std::pair<QString, RoutineNotice>> notices;

private:
    RoutineNoticeHandler previous_;
};
