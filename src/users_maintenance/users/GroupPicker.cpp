/*
 * Puts a labelled combo box of user groups on a panel and tells which group is chosen and its
 * type. Each item carries its CODIGO, and 0 stands for no choice.
 */
#include "GroupPicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

GroupPicker::GroupPicker(QWidget* panel, db::Database* database, db::Transaction* transaction)
    : QObject(panel), qryGrupo_(database, transaction) {
    if (!panel->layout()) new QHBoxLayout(panel);
    auto* label = new QLabel("Selecione um Grupo de Usuários", panel);
    combo_ = new QComboBox(panel);
    combo_->setObjectName("cbusuario");
    combo_->setMinimumWidth(220);
    label->setBuddy(combo_);
    panel->layout()->addWidget(label);
    panel->layout()->addWidget(combo_);
    if (auto* box = qobject_cast<QBoxLayout*>(panel->layout())) box->addStretch(1);
    panel->show();
    // Qt emits activated only when the user picks an item, so load() and select() do not emit
    // changed().
    connect(combo_, &QComboBox::activated, this, [this] { emit changed(); });
}

void GroupPicker::load() {
    // Read before clear() loses it. If the group is gone after reloading, findData gives -1 and
    // nothing is selected.
    const int atual = grupo();
    combo_->clear();
    qryGrupo_.Close();
    qryGrupo_.setSQL("select CODIGO, DESCRICAO from TBL_GRUPO order by DESCRICAO, CODIGO");
    qryGrupo_.Open();
    for (; !qryGrupo_.Eof(); qryGrupo_.Next())
        combo_->addItem(qryGrupo_.FieldByName("DESCRICAO").AsString(),
                        qryGrupo_.FieldByName("CODIGO").AsInteger());
    qryGrupo_.Close();
    combo_->setCurrentIndex(combo_->findData(atual));
}

int GroupPicker::grupo() const {
    return combo_->currentIndex() < 0 ? 0 : combo_->currentData().toInt();
}

QString GroupPicker::tipo() {
    // Without a group there is nothing to query; otherwise TIPO is read afresh on each call.
    if (grupo() == 0) return {};
    qryGrupo_.Close();
    qryGrupo_.setSQL("select TIPO from TBL_GRUPO where CODIGO = :cod");
    qryGrupo_.ParamByName("cod").setAsInteger(grupo());
    qryGrupo_.Open();
    const QString t = qryGrupo_.IsEmpty() ? QString() : qryGrupo_.FieldByName("TIPO").AsString().trimmed();
    qryGrupo_.Close();
    return t;
}

void GroupPicker::select(int codigo) {
    // An unknown code clears the selection.
    combo_->setCurrentIndex(combo_->findData(codigo));
}
