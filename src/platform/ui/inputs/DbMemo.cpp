/*
 * Keeps a multi-line editor and a text field in step. The link's refresh fills the editor through
 * showValue; a user edit reaches onTextChanged, which cuts it to the limit and writes it.
 */
#include "DbMemo.h"

#include "Field.h"
#include "Query.h"

#include <QSignalBlocker>
#include <QTextCursor>

namespace ui {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    connect(&link(), &FieldLink::refreshNeeded, this, &DbMemo::showValue);
    connect(&link(), &FieldLink::readOnlyChanged, this, [this](bool ro) { setReadOnly(ro); });
    connect(&link(), &FieldLink::changed, this, &DbMemo::changed);
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::onTextChanged);
}

int DbMemo::maxLength() const {
    if (maxLength_ > 0) return maxLength_;
    const db::Field* f = link().field();
    if (f && (f->DataType() == db::FieldType::VarChar || f->DataType() == db::FieldType::Char))
        return f->Size();
    return 0;
}

void DbMemo::showValue() {
    const db::Field* f = link().field();
    const QString t = f && link().query()->Active() ? f->AsString() : QString();
    // Setting the same text again would reset the caret and the undo history.
    if (t != toPlainText()) setPlainText(t);
}

void DbMemo::onTextChanged() {
    if (link().isFilling() || isReadOnly()) return;
    QString t = toPlainText();
    const int limit = maxLength();
    if (limit > 0 && t.size() > limit) {
        // Drop the characters just typed or pasted past the limit (those before the caret).
        QTextCursor c = textCursor();
        const int over = int(t.size()) - limit;
        // With a limit of 10 and 12 characters after a paste that left the caret at 8, the
        // characters at 6 and 7 go and the caret returns to 6.
        const int pos = std::max(0, c.position() - over);
        t.remove(pos, over);
        {
            // Otherwise setPlainText would call onTextChanged again from within itself.
            const QSignalBlocker block(this);
            setPlainText(t);
        }
        c = textCursor();
        c.setPosition(pos);
        setTextCursor(c);
    }
    link().write(t.isEmpty() ? QVariant() : QVariant(t));
}

} // namespace ui
