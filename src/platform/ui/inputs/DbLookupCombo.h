#pragma once

#include "BoundWidget.h"
#include "GuardedComboBox.h"

#include <QPointer>

namespace ui {

// Combo fed by a list query: shows the list's display field and writes the chosen row's key field into
// the bound field. The list is read again whenever the list query is reopened; choosing does not move it.
class DbLookupCombo : public GuardedComboBox, public BoundWidget {
    Q_OBJECT
public:
    explicit DbLookupCombo(QWidget* parent = nullptr);

    void setListSource(db::Query* list, const QString& keyField, const QString& displayField);
    db::Query* listQuery() const { return list_; }
    // Key of the item shown (invalid when none).
    QVariant currentKey() const;

signals:
    void changed();

private:
    void reloadList();
    void showValue();
    void onActivated(int index);

    QPointer<db::Query> list_;
    QString keyField_;
    QString displayField_;
    QMetaObject::Connection listConnection_;
};

} // namespace ui
