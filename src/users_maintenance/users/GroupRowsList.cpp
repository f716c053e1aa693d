/*
 * Shows the rows of one picked group and switches cells between "X" and empty by a click. The list
 * opens on group 0, which matches the picker's answer for no choice; each pick then commits,
 * rewrites the fixed filter and reopens the query. The picker is given ibtPrincipal, the same
 * transaction that commit() commits and keeps.
 */
#include "GroupRowsList.h"

#include "DbGrid.h"
#include "GroupPicker.h"
#include "ModuloU.h"

#include <QLabel>

GroupRowsList::GroupRowsList(const ListSpec& spec, QString groupColumn, QStringList switches)
    : TFLtModelo(spec), groupColumn_(std::move(groupColumn)), switches_(std::move(switches)) {
    upPrincipal.setTable(spec.table, {spec.key});
    for (const QString& campo : switches_)
        field(campo).Alignment = Qt::AlignCenter;
    cbusuario = new GroupPicker(Panel_Utilitarios, &Modulo->Conect, &ibtPrincipal);
    connect(cbusuario, &GroupPicker::changed, this, [this] { runGuarded([this] { cbusuarioChange(); }); });
    connect(Grid1, &ui::DbGrid::cellClicked, this,
            [this](int, const QString& campo) { runGuarded([this, campo] { Grid1CellClick(campo); }); });
}

void GroupRowsList::FormShow() {
    Filtro_Fixo = groupColumn_ + " = 0";
    TFLtModelo::FormShow();
    spIncluir->hide();
    spEditar->hide();
    spExcluir->hide();
    informativo_incluir->hide();
    runGuarded([this] { cbusuario->load(); });
}

void GroupRowsList::qryPrincipalAfterOpen() {
    TFLtModelo::qryPrincipalAfterOpen();
    informativo_incluir->hide();
}

void GroupRowsList::commit() {
    Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::CommitRetaining);
}

void GroupRowsList::showGroup() {
    // The group's code is a number read from the database: the fixed condition carries no typed text.
    Filtro_Fixo = groupColumn_ + " = " + QString::number(cbusuario->grupo());
    Estado.Lista_Refiltrar = "S";
    reopen();
}

void GroupRowsList::cbusuarioChange() {
    // Comes before the reopening, so the new group is read after the pending changes are
    // committed.
    commit();
    showGroup();
}

void GroupRowsList::Grid1CellClick(const QString& fieldName) {
    if (!qryPrincipal.Active()) return;
    if (switches_.contains(fieldName) && !qryPrincipal.IsEmpty()) {
        qryPrincipal.Edit();
        db::Field& f = qryPrincipal.FieldByName(fieldName);
        // Exactly "X" counts as on and becomes null; null, empty or other text becomes "X".
        f.setValue(f.AsString() == "X" ? QVariant() : QVariant(QStringLiteral("X")));
        qryPrincipal.Post();
    }
    // Runs for a click on any column, also when no row was changed.
    commit();
}
