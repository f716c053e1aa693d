#pragma once

#include <QString>

class QComboBox;
namespace db {
class Query;
}

namespace LookupLists {
// Opens a dialog's lookup list afresh and puts its rows into the combo (text and key); the combo then
// shows the first row as chosen, as the list's current row.
void fill(QComboBox* combo, db::Query& list, const QString& textField, const QString& keyField);
} // namespace LookupLists

class QGridLayout;
class QWidget;
class RadioChoice;

namespace LookupLists {
// "Todos"/"Selecionar" over a lookup combo, put on a row of a dialog's grid: the combo is enabled and
// takes the focus on "Selecionar", disabled on "Todos".
RadioChoice* choice(QGridLayout* grid, int row, const QString& title, const QString& name, QComboBox*& combo,
                    const QString& comboName);
} // namespace LookupLists
