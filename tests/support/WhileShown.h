#pragma once

#include "Prompter.h"

#include <QString>
#include <functional>
#include <utility>

// Runs `action` once, when the program shows a prompt containing `text`, before the prompter installed
// before it answers (another workstation acting while the user reads the question). Installed over the
// current prompter for its lifetime.
class WhileShown : public ui::Prompter {
public:
    WhileShown(QString text, std::function<void()> action)
        : text_(std::move(text)), action_(std::move(action)) {
        next_ = ui::Prompter::install(this);
    }
    ~WhileShown() override { ui::Prompter::install(next_); }

    ui::PromptAnswer ask(const ui::Prompt& p) override {
        if (action_ && p.text.contains(text_)) std::exchange(action_, nullptr)();
        return next_->ask(p);
    }

private:
    QString text_;
    std::function<void()> action_;
    ui::Prompter* next_ = nullptr;
};
