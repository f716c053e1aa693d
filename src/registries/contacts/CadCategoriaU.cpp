/*
 * Edits the contact categories and keeps the reserved codes from being changed. One test on the
 * code decides, and it is applied in three places: when a row is shown, to lock the boxes and show
 * the red note; before an edit begins; and before a deletion. The last two show the same message.
 */
#include "CadCategoriaU.h"

#include "DbEdit.h"
#include "FieldGrid.h"
#include "GeralU.h"

#include <QLabel>

const QString TFCadCategoria::Msg_Protegida =
    "Esta categoria não pode ser alterada ou excluída caso deseje criar "
    "uma nova categoria clique em Incluir";

const EditorSpec& TFCadCategoria::Spec() {
    static const EditorSpec spec{"Cadastro de Categorias",
                                 26,
                                 "select DESCRICAO, COD_CATEGORIA, SEGMENTO from  TBL_CATEGORIA\n"
                                 "where COD_CATEGORIA = :cod",
                                 "TBL_CATEGORIA",
                                 "COD_CATEGORIA",
                                 "COD_CATEGORIA"};
    return spec;
}

// Codes 1 and 8 are protected, 0 and 9 are not. A value that does not convert to a number counts
// as unprotected.
bool TFCadCategoria::Categoria_Protegida(const QVariant& code) {
    bool ok = false;
    const int c = code.toInt(&ok);
    return ok && c > 0 && c < 9;
}

TFCadCategoria::TFCadCategoria() {
    applySpec(Spec());
    FieldGrid grid(Panel2, &qryTabela);
    edCodigo = grid.field("Código", "COD_CATEGORIA");
    // The code is never typed; it is read-only for every category, whatever codeShown decides for
    // the other boxes.
    edCodigo->link().setReadOnly(true);
    edDescricao = grid.field("Descrição", "DESCRICAO");
    edDescricao->setCharCase(ui::DbEdit::CharCase::Upper);
    edSegmento = grid.field("Segmento", "SEGMENTO");
    edSegmento->setCharCase(ui::DbEdit::CharCase::Upper);
    lbObs = grid.add(
        "", new QLabel("Obs: Esta categoria não pode ser alterada ou excluída \r\n        caso deseje "
                       "criar uma nova categoria clique em Incluir"));
    lbObs->setObjectName("lbObs");
    lbObs->setStyleSheet("color: red;");
    lbObs->hide();
    field("DESCRICAO").Required = true;
    // Both signals are needed: one covers a reloaded result, the other a move to another row.
    // Without either, the boxes could keep the lock of the row shown before.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { codeShown(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { codeShown(); }); });
}

void TFCadCategoria::codeShown() {
    // Active() is tested first so the key is read only from an open query. With the query closed,
    // the boxes are unlocked and the note is hidden.
    const bool locked = qryTabela.Active() && Categoria_Protegida(keyField().Value());
    edDescricao->link().setReadOnly(locked);
    edSegmento->link().setReadOnly(locked);
    lbObs->setVisible(locked);
}

void TFCadCategoria::qryTabelaBeforeEdit() {
    // Read-only boxes only stop typing; this refuses the edit itself, however it was started, and
    // does so ahead of the base handler.
    if (Categoria_Protegida(keyField().Value())) {
        Mensagem(Msg_Protegida, MessageKind::Informacao);
        db::Abort();
    }
    TFCadModelo::qryTabelaBeforeEdit();
}

void TFCadCategoria::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    // A new category shows code 0 until its first save takes the next one.
    keyField().setValue(0);
}

void TFCadCategoria::acExcluirExecute() {
    // The key is tested only when there is a row to delete. A closed or empty query goes on to the
    // base method.
    if (qryTabela.Active() && !qryTabela.IsEmpty() && Categoria_Protegida(keyField().Value())) {
        Mensagem(Msg_Protegida, MessageKind::Informacao);
        return;
    }
    TFCadModelo::acExcluirExecute();
}
