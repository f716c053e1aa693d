/*
 * Lists the rows that tie a note to its billed documents and guards the changes to them. Adding
 * and editing both go through abreSelecao, which lends qryTabela to the picker; the picker posts
 * or cancels, and the list is read again afterwards. A changed row passes qryTabelaBeforePost and
 * a deletion passes acExcluirExecute, where linhas_nf may refuse because of the note's lines.
 * Cod_Nota selects the rows and must be set before they are opened.
 */
#include "CadFaturaNFU.h"

#include "CadAuxFaturaNFU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LinhasNF.h"
#include "ModuloU.h"
#include "Query.h"
#include "UserAction.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// CODIGO second: the record key is the second field.
const QString kSelectFaturaNF =
    "select I.CHNF, I.CODIGO, I.CHMOVIMENTO, I.CHOS, I.CHVENDA,\n"
    "  M.DT_VENCIMENTO as MOV_Dt_Venc, M.PARCELA as MOV_Parc, M.ORIGEM as MOV_Origem,\n"
    "  M.CH_ORIGEM as MOV_CH_Origem, M.VALOR_TOTAL as MOV_Valor_Total,\n"
    "  O.VLPECA as OS_Vl_Peca, O.VLSERVICO as OS_Vl_Serv,\n"
    "  (Select TOTAL from CALCULA_OS(O.CODIGO)) AS OS_Vl_Total,\n"
    "  V.VL_DESC as VD_Desc, V.VL_DESC_FINAL as VD_Desc_Final, V.VLSEM_DESC as VD_Vl_Sem_Desc,\n"
    "  V.VLTOTAL as VD_Vl_Total\n"
    "from TBL_ITENS_NF I\n"
    "left join TBL_MOVIMENTO M on (I.CHMOVIMENTO = M.COD_MOVIMENTO)\n"
    "left join TBL_OS O on (I.CHOS = O.CODIGO)\n"
    "left join TBL_VENDA V on (I.CHVENDA = V.CODIGO)\n"
    "Where I.CHNF = :cod\n"
    "Order by I.CODIGO";

// Null becomes 0, so "no document" has a single value when stored and new keys are handed to the
// linhas_nf checks.
int inteiroFaturaNF(db::Query& q, const char* campo) {
    const db::Field& f = q.FieldByName(campo);
    return f.IsNull() ? 0 : f.AsInteger();
}

} // namespace

const EditorSpec& TFCadFaturaNF::Spec() {
    static const EditorSpec spec{"Faturas da Nota Fiscal", 0,        kSelectFaturaNF,
                                 "TBL_ITENS_NF",           "CODIGO", "COD_ITENS_NF"};
    return spec;
}

TFCadFaturaNF::TFCadFaturaNF() : TFCadModelo(false, nullptr) {
    setObjectName("FCadFaturaNF");
    applySpec(Spec());
    recordsHistory = false;
    // Rows are posted or cancelled by the picker, so these two buttons have no part in this
    // window.
    for (QToolButton* b : {spSalvar, spCancelar})
        b->hide();
    // Upper case matches the result columns, because the database folds unquoted aliases such as
    // MOV_Valor_Total.
    for (const char* campo : {"MOV_VALOR_TOTAL", "OS_VL_TOTAL", "VD_VL_TOTAL"}) {
        field(campo).DisplayFormat = "#0.00";
        field(campo).Alignment = Qt::AlignRight;
    }

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    auto* titulo = new QLabel("Relação de Faturas:", Panel2);
    corpo->addWidget(titulo);
    grdFaturas = new ui::DbGrid(Panel2);
    grdFaturas->setObjectName("grdFaturas");
    grdFaturas->setQuery(&qryTabela);
    grdFaturas->setColumns({{"CHMOVIMENTO", "Cod. Mov.", 9, {}, {}},
                            {"MOV_DT_VENC", "Venc. Mov.", 10, {}, {}},
                            {"MOV_VALOR_TOTAL", "Vl. Mov.", 10, Qt::AlignRight, "#0.00"},
                            {"CHOS", "Cod. O.S.", 9, {}, {}},
                            {"OS_VL_TOTAL", "Vl. O.S.", 10, Qt::AlignRight, "#0.00"},
                            {"CHVENDA", "Cod. Venda", 9, {}, {}},
                            {"VD_VL_TOTAL", "Vl. Venda", 10, Qt::AlignRight, "#0.00"}});
    grdFaturas->installEventFilter(this);
    corpo->addWidget(grdFaturas, 1);
    connect(grdFaturas, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { acEditarExecute(); }); });
    connect(grdFaturas, &ui::DbGrid::enterPressed, this,
            [this] { runGuarded([this] { acEditarExecute(); }); });
    resize(720, 420);
}

void TFCadFaturaNF::openRecord() {
    releFaturas();
}

// Closing first lets the parameter take a new note. An unset note is passed as 0 instead of an
// invalid value.
void TFCadFaturaNF::releFaturas() {
    qryTabela.Close();
    qryTabela.ParamByName("cod").setValue(Cod_Nota.isValid() ? Cod_Nota : QVariant(0));
    qryTabela.Open();
}

// Insert and Delete act on the list only while the grid receives the key. Returning true consumes
// the key, so the grid does not handle it as well; other keys go on to the base class.
bool TFCadFaturaNF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdFaturas && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            runGuarded([this] { acIncluirExecute(); });
            return true;
        }
        if (key == Qt::Key_Delete) {
            runGuarded([this] { acExcluirExecute(); });
            return true;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}

// The note is written before the picker opens, so the appended row already belongs to it. A row
// still pending blocks a second append.
void TFCadFaturaNF::acIncluirExecute() {
    if (isEditing()) return;
    if (!qryTabela.Active()) releFaturas();
    qryTabela.Append();
    qryTabela.FieldByName("CHNF").setValue(Cod_Nota);
    abreSelecao();
}

// The row is not put in edit here; the picker does that at the first typed character or when a
// document is picked, so merely looking changes nothing.
void TFCadFaturaNF::acEditarExecute() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    abreSelecao();
}

// The picker works directly on qryTabela, so no values are copied back. The steps after Abre_Form
// count on the picker being finished: they would otherwise cancel a row the user is still filling.
void TFCadFaturaNF::abreSelecao() {
    auto* f = createForm<TFCadAuxFaturaNF>(this);
    f->Fatura = &qryTabela;
    f->Cod_Nota = Cod_Nota;
    f->Cod_Cliente = Cod_Cliente;
    Abre_Form(f, 2);
    // Nothing half-picked stays pending.
    if (isEditing()) qryTabela.Cancel();
    commitRetaining();
    releFaturas();
}

void TFCadFaturaNF::qryTabelaBeforePost() {
    TFCadModelo::qryTabelaBeforePost();
    // A row being inserted billed nothing before, so it cannot take a document away from the
    // note's lines.
    if (qryTabela.State() != db::DataSetState::Edit) return;
    // The row as stored, held until the post's commit: it stops billing a document only while the note
    // holds no line of it, as for a deletion.
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select CHOS, CHVENDA from TBL_ITENS_NF where CODIGO = :cod with lock");
    q.ParamByName("cod").setValue(keyField().Value());
    q.Open();
    if (q.IsEmpty()) return;
    // Stored and new keys are passed in pairs. With order 12 stored and order 15 picked, the check
    // receives 12 and 15 and can tell that the note would stop billing order 12.
    const QString recusa = linhas_nf::recusaAlteracaoFatura(
        Modulo->Conect, ibtTabela, Cod_Nota.toInt(), inteiroFaturaNF(q, "CHOS"),
        inteiroFaturaNF(qryTabela, "CHOS"), inteiroFaturaNF(q, "CHVENDA"),
        inteiroFaturaNF(qryTabela, "CHVENDA"));
    q.Close();
    if (recusa.isEmpty()) return;
    // Ends the transaction that holds the row before the message waits for the user. Abort then
    // stops the post, leaving the new keys unsaved.
    commitRetaining();
    Mensagem(recusa, MessageKind::Alerta);
    db::Abort();
}

void TFCadFaturaNF::acExcluirExecute() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        db::Abort();
    }
    const UserAction acao(this, Direitos_Exclusao());
    if (!acao || !Exclusao_Permitida()) db::Abort();
    // Discards a pending edit before the keys are read, so the check below sees the document the
    // stored row bills and not one merely picked.
    if (isEditing()) qryTabela.Cancel();
    const QString recusa = linhas_nf::recusaExclusaoFatura(Modulo->Conect, ibtTabela, Cod_Nota.toInt(),
                                                           inteiroFaturaNF(qryTabela, "CHOS"),
                                                           inteiroFaturaNF(qryTabela, "CHVENDA"));
    if (!recusa.isEmpty()) {
        Mensagem(recusa, MessageKind::Alerta);
        return;
    }
    try {
        qryTabela.Delete();
    } catch (const db::DbError& e) {
        reportDeleteRefusal(e);
    }
    commitRetaining();
    Registro_Alterado = 1;
}
