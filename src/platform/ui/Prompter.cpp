/*
 * Puts questions to the user through one replaceable Prompter. current returns the installed one,
 * or a built-in message box prompter if there is none. ask blocks until the user answers and
 * returns the chosen button's index, with the text when input was requested.
 */
#include "Prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {
Prompter* g_current = nullptr;
} // namespace

Prompter& Prompter::current() {
    static MessageBoxPrompter boxes;
    return g_current ? *g_current : boxes;
}

// Takes no ownership: the prompter must outlive its installation. The previous one is returned so
// the caller can put it back, and nullptr restores the message boxes.
Prompter* Prompter::install(Prompter* prompter) {
    Prompter* old = g_current;
    g_current = prompter;
    return old;
}

PromptAnswer MessageBoxPrompter::ask(const Prompt& p) {
    PromptAnswer answer;
    QWidget* parent = QApplication::activeWindow();
    if (p.input) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, p.title, p.text, QLineEdit::Normal, p.inputValue, &ok);
        // An input prompt ignores the caption list: OK is 0 and Cancel is 1.
        answer.button = ok ? 0 : 1;
        answer.text = ok ? text : QString();
        return answer;
    }
    QMessageBox box(parent);
    box.setWindowTitle(p.title);
    box.setText(p.text);
    switch (p.icon) {
    case PromptIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case PromptIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case PromptIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case PromptIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case PromptIcon::None:
        break;
    }
    QList<QAbstractButton*> buttons;
    for (const QString& caption : p.buttons)
        buttons << box.addButton(caption, QMessageBox::ActionRole);
    if (p.defaultButton >= 0 && p.defaultButton < buttons.size())
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons[p.defaultButton]));
    if (p.escapeButton >= 0 && p.escapeButton < buttons.size()) box.setEscapeButton(buttons[p.escapeButton]);
    box.exec();
    // The index follows the order of the captions. With no captions Qt adds its own OK button,
    // which is not in the list, so the answer is -1.
    answer.button = int(buttons.indexOf(box.clickedButton()));
    return answer;
}

} // namespace ui
