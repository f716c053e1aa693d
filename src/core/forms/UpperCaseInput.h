#pragma once

#include <QLineEdit>

// Letters typed into the input become upper case, the cursor staying where it was.
inline void upperCaseWhileTyping(QLineEdit* e) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString upper = t.toUpper();
        if (upper == t) return;
        const int pos = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(pos);
    });
}
