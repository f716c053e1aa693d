/*
 * Edits a subgroup and shows the description of the group it belongs to in a plain read-only box.
 * Since that box isn't bound to the query, showGroup refills it whenever rows, the current record
 * or a field change. The same method remembers the last valid group in shownGroup_, which a new
 * record then takes over. Saving fills a missing group first, then checks for repeats, then
 * obtains the key.
 */
#include "CadSubGrupoU.h"

#include "DbEdit.h"
#include "DbError.h"
#include "DescricaoRepetida.h"
#include "FieldGrid.h"
#include "FocusWatch.h"
#include "GeralU.h"

#include <QLineEdit>

const EditorSpec& TFCadSubGrupo::Spec() {
    static const EditorSpec spec{"Cadastro de Sub-Grupos",
                                 0,
                                 "select S.DESCRICAO, S.CODIGO, S.CHGRUPOPROD from TBL_SUBGRUPO S\n"
                                 "Where S.Codigo = :cod",
                                 "TBL_SUBGRUPO",
                                 "CODIGO",
                                 "COD_SUBGRUPO"};
    return spec;
}

TFCadSubGrupo::TFCadSubGrupo() {
    applySpec(Spec());
    recordsHistory = false;
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    edCodigo->link().setReadOnly(true);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edGrupo = grid.add("Grupo", new QLineEdit);
    edGrupo->setObjectName("edGrupo");
    edGrupo->setReadOnly(true);
    // Three signals are needed: reopening the query, moving between records and changing a field
    // can each change the group.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { showGroup(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { showGroup(); }); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this] { runGuarded([this] { showGroup(); }); });
}

void TFCadSubGrupo::showGroup() {
    const QVariant group = qryTabela.Active() ? qryTabela.FieldByName("CHGRUPOPROD").Value() : QVariant();
    // Null and zero aren't remembered, so a blank new record can't erase the group it is about to
    // inherit.
    if (group.isValid() && !group.isNull() && group.toLongLong() != 0) shownGroup_ = group;
    edGrupo->setText(group.isValid() && !group.isNull() && group.toLongLong() != 0
                         ? Busca_Descricao("TBL_GRUPO_PROD", "DESCRICAO", "CODIGO", group)
                         : QString());
}

// The group box is a plain input, emptied with the others when a record is started.
void TFCadSubGrupo::FormShow() {
    TFCadModelo::FormShow();
    runGuarded([this] { showGroup(); });
}

void TFCadSubGrupo::acIncluirExecute() {
    TFCadModelo::acIncluirExecute();
    // Repeated after the base call, which empties plain inputs after the insert has already set
    // the group.
    showGroup();
}

void TFCadSubGrupo::qryTabelaAfterInsert() {
    // A new subgroup joins the opener's group, or the group of the subgroup that was on screen.
    TFCadModelo::qryTabelaAfterInsert();
    // The remembered group comes first: with 7 last shown and Cod_Grupo_Prod at 3, the new record
    // gets 7. With neither, the field is left alone.
    if (shownGroup_.isValid())
        qryTabela.FieldByName("CHGRUPOPROD").setValue(shownGroup_);
    else if (Cod_Grupo_Prod != 0)
        qryTabela.FieldByName("CHGRUPOPROD").setAsInteger(Cod_Grupo_Prod);
}

void TFCadSubGrupo::qryTabelaBeforePost() {
    commitRetaining();
    checkRequiredFields();
    db::Field& group = qryTabela.FieldByName("CHGRUPOPROD");
    // Must come before the repeat check, which compares descriptions within this group's value.
    if ((group.IsNull() || group.AsInteger() == 0) && Cod_Grupo_Prod != 0) group.setAsInteger(Cod_Grupo_Prod);
    if (Descricao_Repetida(ibtTabela, "TBL_SUBGRUPO", qryTabela.FieldByName("DESCRICAO").AsString(),
                           keyField().Value(), "CHGRUPOPROD", group.Value())) {
        warnAndRefocus("Sub-Grupo já cadastrado para este Grupo !", edDescricao);
        // Stops the post before generateKey runs for a refused subgroup.
        db::Abort();
    }
    generateKey();
}
