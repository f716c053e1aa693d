/*
 * Shows messages and questions to the user and reports which button was chosen. Callers ask
 * whichever prompter is current: an installed one, or else a shared one that opens real windows.
 * That one sends input prompts to Qt's input box and builds a MessageDialog for the rest, runs it
 * modally and reads its answer once it has closed. The dialog measures its text against the screen
 * before laying it out, since the measurements decide whether the text wraps, scrolls or stands
 * whole.
 */
#include "Prompter.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace ui {

namespace {
// Not owned: whoever installs a prompter keeps it alive until another one, or null, takes its
// place.
Prompter* g_current = nullptr;
// The tallest a message's text is shown whole; a taller one scrolls (a 768-line screen keeps the box).
constexpr int kTallestText = 520;
} // namespace

// The fallback is a function static, built on the first call and shared from then on, so callers
// get a valid reference with nothing installed.
Prompter& Prompter::current() {
    static MessageBoxPrompter boxes;
    return g_current ? *g_current : boxes;
}

// The previous pointer is handed back so that a caller can put it back later; nothing is deleted
// here.
Prompter* Prompter::install(Prompter* prompter) {
    Prompter* old = g_current;
    g_current = prompter;
    return old;
}

// An input prompt uses neither the icon nor the button list: OK gives 0 and Cancel gives 1, with
// the text emptied on Cancel.
PromptAnswer MessageBoxPrompter::ask(const Prompt& p) {
    PromptAnswer answer;
    QWidget* parent = QApplication::activeWindow();
    if (p.input) {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, p.title, p.text, QLineEdit::Normal, p.inputValue, &ok);
        answer.button = ok ? 0 : 1;
        answer.text = ok ? text : QString();
        return answer;
    }
    MessageDialog box(p, parent);
    box.exec();
    answer.button = box.answer();
    return answer;
}

MessageDialog::MessageDialog(const Prompt& p, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      escape_(p.escapeButton) {
    setObjectName("MessageDialog");
    setWindowTitle(p.title);
    setModal(true);

    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setHorizontalSpacing(16);
    // SP_CustomBase stands for "no icon" here; the text then still goes to column 1 and column 0
    // stays empty.
    QStyle::StandardPixmap pixmap = QStyle::SP_CustomBase;
    switch (p.icon) {
    case PromptIcon::Information:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
    case PromptIcon::Warning:
        pixmap = QStyle::SP_MessageBoxWarning;
        break;
    case PromptIcon::Error:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
    case PromptIcon::Question:
        pixmap = QStyle::SP_MessageBoxQuestion;
        break;
    case PromptIcon::None:
        break;
    }
    if (pixmap != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(this);
        icon->setObjectName("icon");
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(size, size));
        layout->addWidget(icon, 0, 0, Qt::AlignTop);
    }

    text_ = new QLabel(plainLines(p.text), this);
    text_->setObjectName("text");
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Wider than the screen allows: wrap at spaces within that width.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // A 1920-pixel-wide work area gives 1800; a very narrow one still gives 320.
    const int limit = screen ? std::max(320, screen->availableGeometry().width() - 120) : 900;
    int widest = 0;
    for (const QString& line : text_->text().split('\n'))
        widest = std::max(widest, text_->fontMetrics().horizontalAdvance(line));
    if (widest > limit) {
        text_->setWordWrap(true);
        text_->setFixedWidth(limit);
    }
    // Taller than the screen allows: the text scrolls inside a box that fits, the buttons stay in sight.
    const int tallest =
        screen ? std::max(200, std::min(kTallestText, screen->availableGeometry().height() - 200))
               : kTallestText;
    // A wrapped label's height depends on its width, so it is asked for at the limit; an unwrapped
    // one already knows its size.
    const int tall = text_->wordWrap() ? text_->heightForWidth(limit) : text_->sizeHint().height();
    if (tall > tallest) {
        auto* area = new QScrollArea(this);
        area->setObjectName("textArea");
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setWidgetResizable(true);
        const int wide = text_->wordWrap() ? limit : text_->sizeHint().width();
        area->setWidget(text_);
        // The scroll bar's width is added because the horizontal bar is off: without it the bar
        // would cover the ends of the longest lines.
        area->setFixedSize(wide + area->verticalScrollBar()->sizeHint().width(), tallest);
        layout->addWidget(area, 0, 1);
    } else {
        layout->addWidget(text_, 0, 1);
    }

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < p.buttons.size(); ++i) {
        auto* b = new QPushButton(p.buttons[i], this);
        b->setObjectName("button" + QString::number(i));
        // Dialog buttons are auto-default unless told otherwise; turning that off keeps the
        // default on the chosen button when the focus moves to another.
        b->setAutoDefault(i == p.defaultButton);
        b->setDefault(i == p.defaultButton);
        connect(b, &QPushButton::clicked, this, [this, i] {
            // The answer is stored before accept() ends exec(), because ask() reads it right
            // after.
            answer_ = i;
            accept();
        });
        buttons_ << b;
        row->addWidget(b);
    }
    row->addStretch();
    layout->addLayout(row, 1, 0, 1, 2);
    if (p.defaultButton >= 0 && p.defaultButton < buttons_.size()) buttons_[p.defaultButton]->setFocus();
}

// Pairs are replaced before single "\r": "a\r\nb" becomes "a\nb", while the other order would give
// "a\n\nb".
QString MessageDialog::plainLines(const QString& text) {
    QString lines = text;
    lines.replace("\r\n", "\n");
    lines.replace('\r', '\n');
    return lines;
}

// Esc counts as pressing the escape button, so the box ends accepted with that index. With an
// index outside the buttons, the key is swallowed and the box stays open.
void MessageDialog::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (escape_ >= 0 && escape_ < buttons_.size()) {
            answer_ = escape_;
            accept();
        }
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace ui
