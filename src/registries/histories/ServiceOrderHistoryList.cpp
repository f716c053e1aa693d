/*
 * Lists the service orders that belong to one entry of a drop-down. FormShow fixes the filter,
 * chooses the visible columns and fills the drop-down; picking an entry then sends its code to the
 * main query through escolher. Deletion is delegated to a function that another part of the
 * program installs with setExclusaoOS and that all lists of this kind share. Edit and delete
 * depend on both the user's rights and the presence of what carries them out.
 */
#include "ServiceOrderHistoryList.h"

#include "DatabaseRefusal.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The function-local static is created on first use, so a setExclusaoOS call made during program
// start-up still finds it constructed.
ServiceOrderHistoryList::ExclusaoOS& exclusaoOS() {
    static ServiceOrderHistoryList::ExclusaoOS e;
    return e;
}

} // namespace

void ServiceOrderHistoryList::setExclusaoOS(ExclusaoOS exclusao) {
    exclusaoOS() = std::move(exclusao);
}

bool ServiceOrderHistoryList::hasExclusaoOS() {
    return bool(exclusaoOS());
}

ServiceOrderHistoryList::ServiceOrderHistoryList(const ServiceOrderHistorySpec& spec)
    : TFLtModelo(spec.list), qryEscolha(&Modulo->Conect, &ibtPrincipal), spec_(spec) {
    auto* row = qobject_cast<QHBoxLayout*>(Panel_Utilitarios->layout());
    if (!row) row = new QHBoxLayout(Panel_Utilitarios);
    row->addWidget(new QLabel(spec_.chooserLabel, Panel_Utilitarios));
    cbEscolha = new QComboBox(Panel_Utilitarios);
    cbEscolha->setObjectName("cbEscolha");
    cbEscolha->setMinimumWidth(320);
    row->addWidget(cbEscolha);
    row->addStretch(1);
    Panel_Utilitarios->show();
    // activated fires only on a choice by the user, so filling the drop-down or resetting its
    // index in code does not read the list.
    connect(cbEscolha, &QComboBox::activated, this,
            [this](int index) { runGuarded([this, index] { escolher(index); }); });
    spIncluir->hide();
    FormRegistry::watch(this, [this] { updateButtons(); });
}

// A right alone is not enough: editing also needs Classe_Editor in the registry, and deleting
// needs an installed function. Adding stays disabled here in every case.
void ServiceOrderHistoryList::updateButtons() {
    spIncluir->setEnabled(false);
    spEditar->setEnabled(Perm_Modifica && FormRegistry::has(Classe_Editor));
    spExcluir->setEnabled(Perm_Exclui && hasExclusaoOS());
}

void ServiceOrderHistoryList::FormShow() {
    Filtro_Fixo = spec_.fixedFilter;
    TFLtModelo::FormShow();
    updateButtons();
    // The selected columns without a title are carried, not shown; a group "F" sees no values.
    QList<ui::GridColumn> columns;
    for (const ListColumn& c : spec_.list.columns)
        if (Tipo_Grupo != "F" || !spec_.valueColumns.contains(c.field))
            columns.append({c.field, c.label, c.width});
    Grid1->setColumns(columns);

    runGuarded([this] {
        qryEscolha.Close();
        qryEscolha.setSQL(spec_.chooserSql);
        qryEscolha.Open();
        cbEscolha->clear();
        for (qryEscolha.First(); !qryEscolha.Eof(); qryEscolha.Next())
            cbEscolha->addItem(qryEscolha.Fields(0).AsString(), qryEscolha.FieldByName("CODIGO").Value());
        // Qt selects the first entry when items are added to an empty combo box. Resetting to -1
        // shows that no entry has been chosen yet.
        cbEscolha->setCurrentIndex(-1);
    });
    cbEscolha->setFocus();
}

void ServiceOrderHistoryList::FormClose() {
    qryEscolha.Close();
    TFLtModelo::FormClose();
}

void ServiceOrderHistoryList::escolher(int index) {
    if (index < 0) return;
    // The item data is the CODIGO stored by FormShow, so entries with equal text still lead to
    // different orders.
    qryPrincipal.ParamByName("cod").setValue(cbEscolha->itemData(index));
    reopen();
}

bool ServiceOrderHistoryList::FormKeyDown(QKeyEvent* e) {
    // Enter in the chooser opens nothing.
    QWidget* focus = QApplication::focusWidget();
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focus &&
        (focus == cbEscolha || cbEscolha->isAncestorOf(focus)))
        return true;
    return TFLtModelo::FormKeyDown(e);
}

// Checks the group, then that the list has a row, then that a deletion function exists, and stops
// at the first failure. Calling an empty std::function would throw std::bad_function_call.
void ServiceOrderHistoryList::spExcluirClick() {
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) db::Abort();
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        db::Abort();
    }
    if (!hasExclusaoOS()) db::Abort();
    const int codigo = qryPrincipal.FieldByName("CODIGO").AsInteger();
    try {
        // The confirmation is handed over as a callback, so the installed function decides when to
        // ask. It returns no result: the list is reread after any normal return, even if the user
        // said no.
        exclusaoOS()(this, codigo, [] { return Confirma("Tem certeza que deseja excluir?") == Answer::Sim; });
    } catch (const db::DbError& e) {
        DatabaseRefusal::tellDeletion(e);
        return;
    }
    reopen();
}
