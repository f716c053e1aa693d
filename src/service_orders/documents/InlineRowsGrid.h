#pragma once

#include "DbGrid.h"

#include <QList>
#include <QStringList>
#include <QVariant>

// A grid of a document's small child rows (employee commissions, sellers) typed in place: a name column
// picked from a list writes the chosen key into the key column behind it, amount columns take typed
// values, every other column is read only and grey. A typed cell puts a stored row into edit; the window
// posts it with its own buttons.
class InlineRowsGrid : public ui::DbGrid {
    Q_OBJECT
public:
    struct Choice {
        QVariant key;
        QString name;
    };

    explicit InlineRowsGrid(QWidget* parent = nullptr);

    // The name column shown from `nameField`, written into `keyField` by picking one of `choices`.
    void setLookup(const QString& nameField, const QString& keyField, const QList<Choice>& choices);
    void setAmountColumns(const QStringList& fields);

    bool isEditableField(const QString& field) const;
    const QString& lookupField() const { return nameField_; }
    const QList<Choice>& choices() const { return choices_; }
    const QStringList& amountColumns() const { return amounts_; }

    // Writes a picked choice (by its position) or a typed amount into the current row; a stored row is
    // put into edit first. False when there is no row to write.
    bool writeChoice(int choice);
    bool writeAmount(const QString& field, const QString& text);

signals:
    void keyChosen();

private:
    bool prepareRow();
    void updateEditable();

    QString nameField_, keyField_;
    QList<Choice> choices_;
    QStringList amounts_;
};
