#pragma once

#include "TFormU.h"
#include "Transaction.h"

#include <QWidget>

#include <functional>

class QToolButton;
namespace db {
class Query;
}

// The nine buttons over a grid of a document's child rows (hints "Primeiro" … "Cancelar"): they move in the
// rows, include or edit a row when none is pending, post or cancel a pending one, and delete the current
// row when none is pending unless the answer to "Deseja realmente excluir?" is "Não". Every button does
// nothing while `active` says so (no stored line, no order key); a write the window's rights refuse is
// refused before any question.
class RowButtons : public QWidget {
    Q_OBJECT
public:
    // Object names are `prefix` + "primeiro", "anterior", …; `grid` takes the focus for a new or edited row.
    RowButtons(const QString& prefix, db::Query& rows, QWidget* grid, QWidget* parent = nullptr);

    QToolButton* primeiro;
    QToolButton* anterior;
    QToolButton* proximo;
    QToolButton* ultimo;
    QToolButton* incluir;
    QToolButton* editar;
    QToolButton* excluir;
    QToolButton* salvar;
    QToolButton* cancelar;

    std::function<bool()> active;

private:
    void press(QToolButton* b);
    // A refused write tells why and aborts.
    Direito direito(db::WriteKind kind) const;

    db::Query& rows_;
    QWidget* grid_;
};
