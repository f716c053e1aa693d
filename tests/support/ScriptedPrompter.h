#pragma once

#include "Prompter.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

// Answers the program's questions from a queue and records every text shown. A question nobody
// expected fails the test and is answered with its Esc button.
class ScriptedPrompter : public ui::Prompter {
public:
    ScriptedPrompter() { previous_ = ui::Prompter::install(this); }
    ~ScriptedPrompter() override {
        ui::Prompter::install(previous_);
        EXPECT_TRUE(expected_.empty())
            << "expected questions not asked, first: " << expected_.front().text.toStdString();
    }

    // The next prompt must contain `text`; it is answered with the button captioned `button`
    // (or the typed text for input prompts).
    ScriptedPrompter& expect(const QString& text, const QString& button = "OK", const QString& typed = {}) {
        expected_.push_back({text, button, typed});
        return *this;
    }

    ui::PromptAnswer ask(const ui::Prompt& p) override {
        shown << p.text;
        titles << p.title;
        ui::PromptAnswer a;
        if (expected_.empty()) {
            ADD_FAILURE() << "unexpected message: " << p.title.toStdString() << " / " << p.text.toStdString();
            a.button = p.escapeButton;
            return a;
        }
        const Step s = expected_.front();
        expected_.pop_front();
        EXPECT_TRUE(p.text.contains(s.text))
            << "expected \"" << s.text.toStdString() << "\" but got \"" << p.text.toStdString() << "\"";
        a.button = int(p.buttons.indexOf(s.button));
        if (p.input) {
            a.button = s.button == "OK" ? 0 : 1;
            a.text = s.typed;
        }
        EXPECT_GE(a.button, 0) << "no button " << s.button.toStdString() << " in " << p.text.toStdString();
        return a;
    }

    int pending() const { return int(expected_.size()); }

    QStringList shown;
    QStringList titles;

private:
    struct Step {
        QString text;
        QString button;
        QString typed;
    };
    std::deque<Step> expected_;
    ui::Prompter* previous_ = nullptr;
};
