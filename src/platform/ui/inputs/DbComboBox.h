#pragma once

#include "BoundWidget.h"
#include "GuardedComboBox.h"

#include <QStringList>

namespace ui {

// Combo of fixed choices bound to a field: the items shown and, when given, the values stored in their
// place (otherwise the item text itself is stored). An editable combo also stores a typed text.
class DbComboBox : public GuardedComboBox, public BoundWidget {
    Q_OBJECT
public:
    explicit DbComboBox(QWidget* parent = nullptr);

    // values parallel to items; empty to store the item texts.
    void setChoices(const QStringList& items, const QStringList& values = {});
    const QStringList& values() const { return values_; }
    // The value stored for an item.
    QString valueOf(int index) const;

signals:
    void changed();

private:
    void showValue();
    void onActivated(int index);
    void onTextEdited(const QString& text);

    QStringList values_;
};

} // namespace ui
