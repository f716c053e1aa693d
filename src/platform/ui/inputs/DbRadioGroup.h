#pragma once

#include "BoundWidget.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace ui {

// Framed radio buttons bound to a field: each item stands for one value; a value none stands for
// leaves every item off. Items are laid out in the given number of columns.
class DbRadioGroup : public QGroupBox, public BoundWidget {
    Q_OBJECT
public:
    DbRadioGroup(const QString& title, const QStringList& items, const QStringList& values, int columns = 1,
                 QWidget* parent = nullptr);

    QRadioButton* item(int index) const { return buttons_.at(index); }
    int count() const { return int(buttons_.size()); }
    void setItemText(int index, const QString& text);
    // The item checked, -1 for none.
    int itemIndex() const;

signals:
    void changed();

protected:
    QWidget* focusTarget() override;

private:
    void showValue();
    void onClicked(int index);

    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
    QStringList values_;
};

} // namespace ui
