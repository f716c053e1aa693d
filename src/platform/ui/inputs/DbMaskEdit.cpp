#include "DbMaskEdit.h"

#include "Field.h"
#include "Query.h"

namespace ui {

namespace {

bool isMaskPosition(QChar c) {
    return QStringLiteral("09#LlAaCc").contains(c);
}

// The mask part in Qt's notation; literals Qt would read as mask characters are escaped.
QString toQtMask(const QString& pattern, QChar blank) {
    QString out;
    for (QChar c : pattern) {
        switch (c.unicode()) {
        case '0':
            out += '9';
            break;
        case '9':
            out += '0';
            break;
        case '#':
            out += '#';
            break;
        case 'L':
            out += 'A';
            break;
        case 'l':
            out += 'a';
            break;
        case 'A':
            out += 'N';
            break;
        case 'a':
            out += 'n';
            break;
        case 'C':
            out += 'X';
            break;
        case 'c':
            out += 'x';
            break;
        case '>':
        case '<':
            out += c;
            break;
        default:
            if (QStringLiteral("90NnAaXxDdHhBb#!{}[];\\").contains(c)) out += '\\';
            out += c;
        }
    }
    return out + ';' + blank;
}

} // namespace

DbMaskEdit::DbMaskEdit(QWidget* parent) : DbEdit(parent) {}

void DbMaskEdit::setEditMask(const QString& mask) {
    if (mask == mask_) return;
    mask_ = mask;
    const QStringList parts = mask.split(';');
    pattern_ = parts.value(0);
    storesLiterals_ = parts.size() < 2 || parts.at(1) != "0";
    const QString blankPart = parts.value(2);
    blank_ = blankPart.isEmpty() ? QChar(' ') : blankPart.at(0);
    setInputMask(pattern_.isEmpty() ? QString() : toQtMask(pattern_, blank_));
    showField();
}

QString DbMaskEdit::typedCharacters(const QString& text) const {
    QString out;
    int t = 0;
    for (QChar m : pattern_) {
        if (m == '>' || m == '<') continue;
        if (t >= text.size()) break;
        const QChar c = text.at(t++);
        if (isMaskPosition(m) && c != ' ' && c != blank_) out += c;
    }
    return out;
}

QString DbMaskEdit::masked(const QString& value) const {
    if (pattern_.isEmpty() || storesLiterals_) return value;
    // Only the typed characters are stored: put the literals back between them.
    QString out;
    int v = 0;
    for (QChar m : pattern_) {
        if (m == '>' || m == '<') continue;
        if (isMaskPosition(m))
            out += v < value.size() ? value.at(v++) : QChar(' ');
        else
            out += m;
    }
    return out;
}

QString DbMaskEdit::textForDisplay() const {
    return masked(DbEdit::textForDisplay());
}

QString DbMaskEdit::textForEditing() const {
    return masked(DbEdit::textForEditing());
}

std::optional<QVariant> DbMaskEdit::valueFromText(const QString& text) const {
    if (pattern_.isEmpty()) return DbEdit::valueFromText(text);
    const QString typed = typedCharacters(displayText());
    if (typed.trimmed().isEmpty()) return QVariant();
    if (!storesLiterals_) return QVariant(typed);
    return QVariant(text);
}

void DbMaskEdit::setShownText(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    if (pattern_.isEmpty() || !hasFocus()) return;
    // Typing goes on after what is already typed, never past the end of the mask.
    const QString shown = displayText();
    int after = 0;
    int t = 0;
    for (QChar m : pattern_) {
        if (m == '>' || m == '<') continue;
        if (t >= shown.size()) break;
        const QChar c = shown.at(t++);
        if (isMaskPosition(m) && c != ' ' && c != blank_) after = t;
    }
    setCursorPosition(after);
}

void DbMaskEdit::applyFieldSettings() {
    // The mask sets the length.
    if (pattern_.isEmpty()) DbEdit::applyFieldSettings();
}

} // namespace ui
