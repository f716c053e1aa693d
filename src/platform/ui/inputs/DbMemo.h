#pragma once

#include "BoundWidget.h"

#include <QPlainTextEdit>

namespace ui {

// Multi-line text input bound to a text field; each user edit is written at once (an empty text writes
// NULL). A VARCHAR field limits the length.
class DbMemo : public QPlainTextEdit, public BoundWidget {
    Q_OBJECT
public:
    explicit DbMemo(QWidget* parent = nullptr);

    // Characters accepted; 0 takes the field's size (no limit for a text blob).
    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    int maxLength() const;

signals:
    void changed();

private:
    void showValue();
    void onTextChanged();

    int maxLength_ = 0;
};

} // namespace ui
