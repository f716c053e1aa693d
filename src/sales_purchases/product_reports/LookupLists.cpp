/*
 * Builds the "all or one" choice of a dialog and fills its combo from a query, keeping each row's
 * key as item data behind the visible text.
 */
#include "LookupLists.h"

#include "Query.h"
#include "RadioChoice.h"

#include <QGridLayout>

#include <QComboBox>

namespace LookupLists {

void fill(QComboBox* combo, db::Query& list, const QString& textField, const QString& keyField) {
    combo->clear();
    // Closing first makes Open run the query again, so rows changed since the last fill appear.
    list.Close();
    list.Open();
    for (list.First(); !list.Eof(); list.Next())
        combo->addItem(list.FieldByName(textField).AsString(), list.FieldByName(keyField).Value());
    // An empty list leaves the combo without a current item.
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

} // namespace LookupLists

namespace LookupLists {

RadioChoice* choice(QGridLayout* grid, int row, const QString& title, const QString& name, QComboBox*& combo,
                    const QString& comboName) {
    QWidget* parent = grid->parentWidget();
    auto* rg = new RadioChoice(title, {"Todos", "Selecionar"}, parent);
    rg->setObjectName(name);
    rg->setIndex(0);
    auto* c = new QComboBox(parent);
    c->setObjectName(comboName);
    c->setMinimumWidth(240);
    c->setEnabled(false);
    grid->addWidget(rg, row, 0);
    grid->addWidget(c, row, 1);
    // Captures the local pointer, not the caller's reference, which may be gone by the time of a
    // click.
    QObject::connect(rg, &RadioChoice::clicked, c, [c](int i) {
        c->setEnabled(i == 1);
        if (i == 1) c->setFocus();
    });
    combo = c;
    return rg;
}

} // namespace LookupLists
