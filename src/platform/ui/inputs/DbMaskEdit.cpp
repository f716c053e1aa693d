#include "DbMaskEdit.h"

#include "Field.h"
#include "Query.h"

namespace ui {

namespace {

// A mask position of the program's notation in Qt's, or a null character for a literal.
QChar qtPosition(QChar c) {
    switch (c.unicode()) {
    case '0':
        return '9';
    case '9':
        return '0';
    case '#':
        return '#';
    case 'L':
        return 'A';
    case 'l':
        return 'a';
    case 'A':
        return 'N';
    case 'a':
        return 'n';
    case 'C':
        return 'X';
    case 'c':
        return 'x';
    default:
        return {};
    }
}

} // namespace

DbMaskEdit::Parsed DbMaskEdit::parse(const QString& pattern) {
    Parsed p;
    auto literal = [&p](QChar c) {
        // literals Qt would read as mask characters are escaped
        if (QStringLiteral("90NnAaXxDdHhBb#!{}[];\\<>").contains(c)) p.qtMask += '\\';
        p.qtMask += c;
        p.positions.append(c);
    };
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == '!') continue; // how the blanks are kept: neither shown nor stored
        if (c == '<' && i + 1 < pattern.size() && pattern.at(i + 1) == '>') {
            p.qtMask += '!'; // case left as typed
            ++i;
        } else if (c == '>' || c == '<') {
            p.qtMask += c;
        } else if (c == '\\') {
            if (i + 1 < pattern.size()) literal(pattern.at(++i));
        } else if (const QChar q = qtPosition(c); !q.isNull()) {
            p.qtMask += q;
            p.positions.append(QChar());
        } else {
            literal(c);
        }
    }
    return p;
}

DbMaskEdit::DbMaskEdit(QWidget* parent) : DbEdit(parent) {}

void DbMaskEdit::setEditMask(const QString& mask) {
    if (mask == mask_) return;
    mask_ = mask;
    const QStringList parts = mask.split(';');
    const Parsed parsed = parse(parts.value(0));
    positions_ = parsed.positions;
    storesLiterals_ = parts.size() < 2 || parts.at(1) != "0";
    const QString blankPart = parts.value(2);
    blank_ = blankPart.isEmpty() ? QChar(' ') : blankPart.at(0);
    setInputMask(positions_.isEmpty() ? QString() : parsed.qtMask + ';' + blank_);
    showField();
}

QString DbMaskEdit::typedCharacters(const QString& text) const {
    QString out;
    for (qsizetype i = 0; i < positions_.size() && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (positions_.at(i).isNull() && c != ' ' && c != blank_) out += c;
    }
    return out;
}

QString DbMaskEdit::masked(const QString& value) const {
    if (positions_.isEmpty() || storesLiterals_) return value;
    // Only the typed characters are stored: put the literals back between them.
    QString out;
    int v = 0;
    for (QChar literal : positions_) {
        if (literal.isNull())
            out += v < value.size() ? value.at(v++) : QChar(' ');
        else
            out += literal;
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
    if (positions_.isEmpty()) return DbEdit::valueFromText(text);
    const QString typed = typedCharacters(displayText());
    if (typed.trimmed().isEmpty()) return QVariant();
    if (!storesLiterals_) return QVariant(typed);
    return QVariant(text);
}

void DbMaskEdit::setShownText(const QString& text) {
    if (text == this->text()) return;
    setText(text);
    if (positions_.isEmpty() || !hasFocus()) return;
    // Typing goes on after what is already typed, never past the end of the mask.
    const QString shown = displayText();
    int after = 0;
    for (qsizetype i = 0; i < positions_.size() && i < shown.size(); ++i) {
        const QChar c = shown.at(i);
        if (positions_.at(i).isNull() && c != ' ' && c != blank_) after = int(i) + 1;
    }
    setCursorPosition(after);
}

void DbMaskEdit::applyFieldSettings() {
    // The mask sets the length.
    if (positions_.isEmpty()) DbEdit::applyFieldSettings();
}

} // namespace ui
