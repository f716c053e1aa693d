/*
 * Edits a text field in a plain text box, writing to the link at each change of the text.
 * showValue brings the field's text in, and onTextChanged cuts the text to the limit and sends it
 * out, except while the link is filling.
 */
#include "DbMemo.h"

#include "Field.h"
#include "Query.h"

#include <QSignalBlocker>
#include <QTextCursor>

namespace ui {

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    connect(&link_, &FieldLink::refreshNeeded, this, &DbMemo::showValue);
    connect(&link_, &FieldLink::readOnlyChanged, this, [this](bool ro) { setReadOnly(ro); });
    connect(&link_, &FieldLink::changed, this, &DbMemo::changed);
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::onTextChanged);
}

void DbMemo::bind(db::Query* query, const QString& fieldName) {
    link_.bind(query, fieldName);
}

// A limit set on the memo goes before the field's size; 0 means no limit.
int DbMemo::maxLength() const {
    if (maxLength_ > 0) return maxLength_;
    const db::Field* f = link_.field();
    if (f && (f->DataType() == db::FieldType::VarChar || f->DataType() == db::FieldType::Char))
        return f->Size();
    return 0;
}

void DbMemo::showValue() {
    const db::Field* f = link_.field();
    const QString t = f && link_.query()->Active() ? f->AsString() : QString();
    // setPlainText resets the caret and the undo history, so equal text is left alone.
    if (t != toPlainText()) setPlainText(t);
}

void DbMemo::onTextChanged() {
    if (link_.isFilling() || isReadOnly()) return;
    QString t = toPlainText();
    const int limit = maxLength();
    if (limit > 0 && t.size() > limit) {
        // Drop the characters just typed or pasted past the limit (those before the caret).
        QTextCursor c = textCursor();
        const int over = int(t.size()) - limit;
        // With a limit of 10, pasting 3 characters at position 4 gives 13 characters and a caret
        // at 7; the 3 from position 4 are removed.
        const int pos = std::max(0, c.position() - over);
        t.remove(pos, over);
        {
            // Setting the text would otherwise emit textChanged and enter this method again.
            const QSignalBlocker block(this);
            setPlainText(t);
        }
        c = textCursor();
        c.setPosition(pos);
        setTextCursor(c);
    }
    link_.write(t.isEmpty() ? QVariant() : QVariant(t));
}

} // namespace ui
