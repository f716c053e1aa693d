/*
 * A strip of buttons that moves through, edits, saves and deletes the rows of a query owned
 * elsewhere. Every click goes through runGuarded into press, which compares the button with the
 * query's state and ignores what does not fit. Inserting, editing and deleting first open a
 * UserAction with the right that direito works out for that write.
 */
#include "RowButtons.h"

#include "GeralU.h"
#include "Query.h"
#include "TFormU.h"
#include "UserAction.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

RowButtons::RowButtons(const QString& prefix, db::Query& rows, QWidget* grid, QWidget* parent)
    : QWidget(parent), rows_(rows), grid_(grid) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const struct {
        QToolButton** button;
        const char *name, *hint;
        QStyle::StandardPixmap icon;
    } strip[] = {{&primeiro, "primeiro", "Primeiro", QStyle::SP_MediaSkipBackward},
                 {&anterior, "anterior", "Anterior", QStyle::SP_MediaSeekBackward},
                 {&proximo, "proximo", "Próximo", QStyle::SP_MediaSeekForward},
                 {&ultimo, "ultimo", "Último", QStyle::SP_MediaSkipForward},
                 {&incluir, "incluir", "Incluir", QStyle::SP_FileDialogNewFolder},
                 {&editar, "editar", "Editar", QStyle::SP_FileDialogDetailedView},
                 {&excluir, "excluir", "Excluir", QStyle::SP_TrashIcon},
                 {&salvar, "salvar", "Salvar", QStyle::SP_DialogSaveButton},
                 {&cancelar, "cancelar", "Cancelar", QStyle::SP_DialogCancelButton}};
    // Each entry points at the member that receives its button, so press can tell the buttons
    // apart by comparing pointers; the table's order is the order on screen.
    for (const auto& s : strip) {
        auto* b = new QToolButton(this);
        b->setObjectName(prefix + s.name);
        b->setToolTip(s.hint);
        b->setIcon(QApplication::style()->standardIcon(s.icon));
        // A click leaves the keyboard focus where it was, for instance in the grid.
        b->setFocusPolicy(Qt::NoFocus);
        *s.button = b;
        layout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, b] { TForm::runGuarded([this, b] { press(b); }); });
    }
    layout->addStretch();
}

void RowButtons::press(QToolButton* b) {
    // The active callback is optional; without one, only a closed query blocks the buttons.
    if ((active && !active()) || !rows_.Active()) return;
    const bool pending = rows_.State() == db::DataSetState::Insert || rows_.State() == db::DataSetState::Edit;
    if (b == primeiro) rows_.First();
    if (b == anterior) rows_.Prior();
    if (b == proximo) rows_.Next();
    if (b == ultimo) rows_.Last();
    if ((b == incluir || (b == editar && !rows_.IsEmpty())) && !pending) {
        // The action stays alive until the block ends, so the row is opened inside it; if it is
        // refused, the query's state is not touched.
        const UserAction acao(TForm::Janela_De(this),
                              {direito(b == incluir ? db::WriteKind::Insert : db::WriteKind::Modify)});
        if (!acao) return;
        if (b == incluir)
            rows_.Append();
        else
            rows_.Edit();
        if (grid_) grid_->setFocus();
    }
    // Saving and cancelling open no action of their own: they only finish a row already in insert
    // or edit, and do nothing otherwise.
    if (b == salvar && pending) rows_.Post();
    if (b == cancelar && pending) rows_.Cancel();
    if (b == excluir && !pending && !rows_.IsEmpty()) {
        // The right is settled before the question, so nobody is asked to confirm a deletion that
        // would then be refused.
        const UserAction acao(TForm::Janela_De(this), {direito(db::WriteKind::Delete)});
        if (!acao) return;
        if (Confirma("Deseja realmente excluir?") != Answer::Nao) rows_.Delete();
    }
}

Direito RowButtons::direito(db::WriteKind kind) const {
    // what a row written here asks of the rows' window (a line changes its record), before any question
    const db::Write escrita{&rows_, kind, true};
    // The form guarding the rows' transaction answers first, even if the strip sits in another
    // window; a missing guard, or one that is not a TForm, leaves it to the strip's own window.
    if (rows_.transaction() && rows_.transaction()->guard())
        if (auto* dono = dynamic_cast<TForm*>(rows_.transaction()->guard()))
            return dono->Direito_Da_Escrita(escrita);
    if (TForm* janela = TForm::Janela_De(const_cast<RowButtons*>(this)))
        return janela->Direito_Da_Escrita(escrita);
    return {0, kind};
}
