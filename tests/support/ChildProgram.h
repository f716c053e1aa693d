#pragma once

#include "Database.h"
#include "DbError.h"
#include "ModuloU.h"
#include "Prompter.h"
#include "RecordingOs.h"

#include <cstdio>
#include <memory>

// What a program that a test starts, to kill it mid-way, keeps around its work: messages go to stderr and
// no message box waits for a user, the operating system's services are recorded under one folder, and the
// data module is its own, with its timed checks off.
class ChildProgram {
public:
    explicit ChildProgram(const QString& folder) {
        ui::Prompter::install(&prompter_);
        os::OsServices::install(&os_);
        os_.setHomeFolder(folder);
        os_.setProgramFolder(folder);
        os_.setTempFolder(folder);
        modulo_ = std::make_unique<TModulo>();
        Modulo = modulo_.get();
        Modulo->RxTimerList1.setActive(false);
    }

private:
    class StderrPrompter : public ui::Prompter {
    public:
        ui::PromptAnswer ask(const ui::Prompt& prompt) override {
            std::fprintf(stderr, "%s\n", qPrintable(prompt.text));
            return {prompt.defaultButton, {}};
        }
    };
    StderrPrompter prompter_;
    os::RecordingOs os_;
    std::unique_ptr<TModulo> modulo_;
};

// True once `count` (a "SELECT COUNT(*) ..." without INTO) counts a row, read on `d`.
inline bool countsAny(db::Database& d, const QString& count) {
    try {
        d.ExecuteImmediate("EXECUTE BLOCK AS DECLARE N INTEGER; BEGIN " + count + " INTO N; N = 1 / N; END");
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}
