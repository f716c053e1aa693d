#pragma once

#include <QString>
#include <initializer_list>

class FieldGrid;
class QLineEdit;
namespace ui {
class DbEdit;
}

// Boxes the user reads and never types into.

// A box of a grid, not bound, painted as disabled: a value of another row shown beside the record (a
// contact's phones, a bank's site). `beside` continues the grid's last row.
QLineEdit* caixaInformativa(FieldGrid& grid, const QString& label, const QString& name, bool beside);

// Bound inputs kept by the program or the database: read-only and passed over by the focus.
void caixasSoLeitura(std::initializer_list<ui::DbEdit*> caixas);
