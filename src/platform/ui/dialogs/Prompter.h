#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;

namespace ui {

enum class PromptIcon { None, Information, Warning, Error, Question };

// One question or notice shown to the user.
struct Prompt {
    QString title;
    QString text;
    PromptIcon icon = PromptIcon::Information;
    QStringList buttons{"OK"};
    int defaultButton = 0;
    int escapeButton = 0; // the answer of Esc
    bool input = false;   // asks for a text (input box)
    QString inputValue;   // the text offered
};

struct PromptAnswer {
    int button = -1; // index into Prompt::buttons; -1 when the box was closed from its title bar
    QString text;    // the text typed, for input prompts
};

// Every message box and question of the program goes through the current prompter; tests install a
// scripted one.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer ask(const Prompt& prompt) = 0;

    static Prompter& current();
    // Installs a prompter and returns the previous one (nullptr restores the message boxes).
    static Prompter* install(Prompter* prompter);
};

// The real one: message boxes and input dialogs.
class MessageBoxPrompter : public Prompter {
public:
    PromptAnswer ask(const Prompt& prompt) override;
};

// The message box: the text keeps its own line breaks ("\r", "\n" or both) and the box widens to
// the longest line; only a line wider than the screen allows is wrapped, at spaces, and a text taller
// than the screen allows scrolls inside a box that fits, above the buttons.
class MessageDialog : public QDialog {
    Q_OBJECT
public:
    MessageDialog(const Prompt& prompt, QWidget* parent = nullptr);

    QLabel* textLabel() const { return text_; }
    QList<QPushButton*> buttons() const { return buttons_; }
    // The index of the button chosen; -1 when the box was closed from its title bar.
    int answer() const { return answer_; }

    static QString plainLines(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* text_;
    QList<QPushButton*> buttons_;
    int escape_;
    int answer_ = -1;
};

} // namespace ui
