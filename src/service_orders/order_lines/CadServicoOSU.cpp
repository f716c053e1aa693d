/*
 * Keeps the service lines of one service order together with the commission rows of the line in
 * hand. Two updatable queries share the window's transaction: qryTabela holds the lines, and
 * qryservfunc holds the commissions opened by the current line's key. Posting a line runs the line
 * rules before and after the write, then rereads the lines, the commissions and both totals. A
 * commission row takes its line's key and total when first posted, so the line has to be stored
 * before it.
 */
#include "CadServicoOSU.h"

#include "CadAuxServOSU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "PartLineRules.h"
#include "RotinasU.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

const QString kSelectCadServicoOSU =
    "select S.CHOS, S.CODIGO, S.CHSERVICOP, S.QTD, S.PRECO, S.VL_DESC, S.OK, S.DT_INICIO, S.HR_INICIO, "
    "S.DT_PREVISTA, S.HR_PREVISTA, S.DT_FIM, S.HR_FIM, S.OBS, S.DESCRICAO_OLD, S.QTD_DESC, S.CHMECANICO, "
    "S.PERC_COMISSAO, S.PR_MEC, S.VLSEM_DESC, S.PERC_DESC, S.VLCOM_DESC, S.VLTOTAL, S.VLCOMISSAO, SP.NOME, "
    "U.SIGLA\n"
    "from TBL_SERVICO S\n"
    "join TBL_SERVICOP SP on SP.CODIGO = S.CHSERVICOP\n"
    "left join TBL_UNIDADE U on U.CODIGO = SP.CHUNIDADE\n"
    "where S.CHOS = :cod\n"
    "order by S.CODIGO";
// readTotal takes these by position, services first and commissions second, so the order of the
// two columns matters.
const QString kTotalCadServicoOSU = "select VLCOM_DESC_SERV, VLTOTALCOMISSAO from TBL_OS where CODIGO = :COD";
// The left join keeps a commission row visible even when its employee has no matching contact.
const QString kServFunc =
    "select F.CODIGO, F.CHSERVICO, F.CHFUNCIONARIO, F.PERC_COMISSAO, F.VL_SERVICO, F.VL_COMISSAO, "
    "F.CHCOMISSAOFUNC, C.NOME\n"
    "from TBL_SERVFUNC F\n"
    "left join TBL_CLIENTE C on C.CODIGO = F.CHFUNCIONARIO\n"
    "where F.CHSERVICO = :COD\n"
    "order by F.CODIGO";
const QString kFuncionarios = "select CODIGO,NOME\nfrom TBL_CLIENTE\nwhere TP_FUNCIONARIO='S'\norder by NOME";
const QString kCliente = "select CHCLIENTE from TBL_OS where CODIGO = :COD";

QPixmap donePicture(bool done) {
    return QApplication::style()
        ->standardIcon(done ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton)
        .pixmap(14, 14);
}

} // namespace

const EditorSpec& TFCadServicoOS::Spec() {
    static const EditorSpec spec{
        "Cadastro de Serviços da O.S.", 90, kSelectCadServicoOSU, "TBL_SERVICO", "CODIGO", "COD_SERV_OS"};
    return spec;
}

TFCadServicoOS::TFCadServicoOS()
    : OrderLinesWindow(Spec(), kTotalCadServicoOSU, "Listagem de Serviços (Ctrl + L)"),
      upServfunc("TBL_SERVFUNC", {"CODIGO"}) {
    for (const char* name : {"VLSEM_DESC", "PERC_DESC", "VLCOM_DESC", "VLTOTAL", "VLCOMISSAO"})
        field(name).ReadOnly = true;
    field("CHSERVICOP").DisplayLabel = "Serviço";
    Grade->setColumns({{"OK", "Realizado?", 8},
                       {"NOME", "Nome", 35},
                       {"QTD_DESC", "Espec.", 10},
                       {"SIGLA", "Un.", 4},
                       {"QTD", "Qtd.", 8, {}, "#0.00"},
                       {"PRECO", "Vl. Unit.", 10, {}, "#0.00"},
                       {"VL_DESC", "Vl. Desc.", 10, {}, "#0.00"},
                       {"VLTOTAL", "Vl. Total Serv.", 12, {}, "#0.00"}});
    // Columns count from 0, so 2 is QTD_DESC; inserting a column before it means changing this
    // number.
    Grade->setColumnHidden(2, true);
    Grade->setCellPainter("OK", [](QPainter* p, const QRect& r, const QString& text) {
        const QPixmap pic = donePicture(text == "S");
        // The picture is centred in the height of the cell: a 20 pixel row and a 14 pixel picture
        // leave 3 pixels above it.
        p->drawPixmap(r.left() + 17, r.top() + (r.height() - pic.height()) / 2, pic);
        return true;
    });

    sbHistServ = new QPushButton("Hist. Serv.", pnInferior);
    sbHistServ->setObjectName("sbHistServ");
    sbHistServ->setToolTip("Histórico de Vendas (Serviços)");
    barra()->addWidget(sbHistServ);
    barra()->addStretch();
    edTotal = addTotal("T. Serviços:", "edTotal");
    edComissao = addTotal("T. Comissões:", "edComissao");
    connect(sbHistServ, &QPushButton::clicked, this, [this] { runGuarded([this] { sbHistServClick(); }); });

    qryFuncionarios.setDatabase(&Modulo->Conect);
    qryFuncionarios.setTransaction(&ibtTabela);
    qryFuncionarios.setSQL(kFuncionarios);
    qryservfunc.setDatabase(&Modulo->Conect);
    qryservfunc.setTransaction(&ibtTabela);
    qryservfunc.setSQL(kServFunc);
    // The select joins the employee's name, so changes are written through this object, which
    // addresses TBL_SERVFUNC alone by CODIGO.
    qryservfunc.setUpdateObject(&upServfunc);
    // Prepared here so that the fields exist for the settings below, long before the first open.
    qryservfunc.Prepare();
    // the database keeps the commission and an open row's base; the payment is the staff side's
    for (const char* name : {"VL_COMISSAO", "CHCOMISSAOFUNC"})
        qryservfunc.FieldByName(name).ReadOnly = true;
    for (const char* name : {"PERC_COMISSAO", "VL_SERVICO", "VL_COMISSAO"})
        qryservfunc.FieldByName(name).DisplayFormat = "#0.00";
    qryservfunc.BeforePost = [this](db::Query&) { commissionBeforePost(); };
    // Each change of a commission row is durable at once; the line's and the order's totals follow.
    auto committed = [this](db::Query&) {
        commitRetaining();
        // Reading the rows again after the commit brings in VL_COMISSAO, which this window does
        // not write itself.
        qryservfunc.Refresh();
        readTotal();
    };
    qryservfunc.AfterPost = committed;
    qryservfunc.AfterDelete = committed;
}

TFCadServicoOS::~TFCadServicoOS() = default;

// ---- showing ----

void TFCadServicoOS::FormShow() {
    sbHistServ->setEnabled(FormRegistry::has("TFLtHistVendaServCliente"));
    OrderLinesWindow::FormShow();
}

void TFCadServicoOS::FormClose() {
    // A half-typed commission row is dropped rather than stored by closing the window.
    if (qryservfunc.State() == db::DataSetState::Insert || qryservfunc.State() == db::DataSetState::Edit)
        qryservfunc.Cancel();
    qryservfunc.Close();
    OrderLinesWindow::FormClose();
    qryFuncionarios.Close();
}

void TFCadServicoOS::readTotal() {
    qryTotal.Close();
    qryTotal.ParamByName("COD").setValue(Cod_OS);
    qryTotal.Open();
    // One test serves both boxes: without an order row both go blank.
    const bool none = qryTotal.IsEmpty();
    edTotal->setText(none ? QString() : qryTotal.Fields(0).AsMoney().toString(2));
    edComissao->setText(none ? QString() : qryTotal.Fields(1).AsMoney().toString(2));
}

bool TFCadServicoOS::lineStored() {
    // A row being appended makes the query non-empty too, so it is the key that tells a stored
    // line from a new one.
    return qryTabela.Active() && !qryTabela.IsEmpty() && PartLineRules::isSet(keyField().Value());
}

void TFCadServicoOS::openCommissions() {
    qryservfunc.Close();
    // An unstored line still opens the query, with -1 as its key, so the editor finds an open but
    // empty set of rows instead of a closed query.
    qryservfunc.ParamByName("COD").setValue(lineStored() ? keyField().AsLargeInt() : qint64(-1));
    qryservfunc.Open();
}

// ---- lines ----

void TFCadServicoOS::showLineEditor() {
    // The commissions and the employee list are opened before the editor is created on this
    // window. The employees are read again each time instead of being kept from the last call.
    openCommissions();
    qryFuncionarios.Close();
    qryFuncionarios.Open();
    auto* editor = createForm<TFCadAuxServOS>(this, *this);
    Abre_Form(editor, 2);
    // a row the editor left pending is dropped, as its "Fechar" does
    if (isEditing()) qryTabela.Cancel();
    // The commission query has an edit state of its own, apart from the line's, so cancelling the
    // line does not cover it.
    if (qryservfunc.State() == db::DataSetState::Insert || qryservfunc.State() == db::DataSetState::Edit)
        qryservfunc.Cancel();
}

void TFCadServicoOS::appendLine() {
    OrderLinesWindow::appendLine();
    // The appended row has no stored key yet, so this clears the commission rows of the line
    // before it from view.
    openCommissions();
}

SelecaoItens TFCadServicoOS::picker() {
    SelecaoItens selecao;
    selecao.picker = "TFSelecServico";
    return selecao;
}

void TFCadServicoOS::fillPicked(qint64 key) {
    const QString preco = Busca_Descricao("TBL_SERVICOP", "PRECO", "CODIGO", key).trimmed();
    // Only a readable price is copied; with a blank one PRECO stays as the append left it and is
    // not forced to zero.
    if (const auto p = db::Money::fromStoredText(preco); p && !preco.isEmpty())
        qryTabela.FieldByName("PRECO").setAsMoney(*p);
}

void TFCadServicoOS::sbHistServClick() {
    // The method is public, so it repeats the button's own conditions for callers other than the
    // click.
    if (!sbHistServ->isEnabled() || !pnInferior->isVisible()) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kCliente);
    q.ParamByName("COD").setValue(Cod_OS);
    q.Open();
    // The window itself is not given a client, so it is read from the order; an order that is not
    // found passes 0.
    const int cliente = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
    q.Close();
    TForm* f = FormRegistry::create("TFLtHistVendaServCliente", this,
                                    [cliente](TForm* w) { w->setProperty("Cod_Cliente", cliente); });
    if (f) Abre_Form(f, 2);
}

// ---- posting ----

void TFCadServicoOS::checkInsert() {
    rules().beforeInsert(ibtTabela);
}

void TFCadServicoOS::qryTabelaBeforePost() {
    // Earlier work is committed first, so a rollback such as postLine's for a line changed
    // elsewhere reaches back no further than this point.
    commitRetaining();
    rules().beforePost(qryTabela, ibtTabela);
}

void TFCadServicoOS::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // Copied before openLines closes the query, since both the rules and the search for the row
    // need it.
    const QVariant key = keyField().Value();
    // This runs ahead of the commit, so what the rules add for the line, such as its automatic
    // commission row, becomes durable together with it.
    rules().afterPost(key.toLongLong(), qryTabela.FieldByName("CHSERVICOP").AsLargeInt(), ibtTabela);
    openLines(key);
    commitRetaining();
    // Must follow openLines, because it takes the key of the row on which the grid now stands.
    openCommissions();
    readTotal();
    Registro_Alterado = 1;
}

void TFCadServicoOS::qryTabelaBeforeDelete() {
    TFCadModelo::qryTabelaBeforeDelete();
    rules().beforeDelete(ibtTabela);
}

void TFCadServicoOS::commissionBeforePost() {
    if (!PartLineRules::isSet(qryservfunc.FieldByName("CHFUNCIONARIO").Value())) {
        Mensagem("O campo \"" + Termo_Profissional + "\" é de preenchimento obrigatório!",
                 MessageKind::Alerta);
        db::Abort();
    }
    // A row that already has its code is being edited, so it keeps its code and its line, and the
    // service value is not set again.
    if (PartLineRules::isSet(qryservfunc.FieldByName("CODIGO").Value())) return;
    qryservfunc.FieldByName("CHSERVICO").setValue(keyField().Value());
    qryservfunc.FieldByName("CODIGO").setValue(Modulo->Gera_codigo("GEN_COD_SERVFUNC"));
    // The line's total is the starting base of the commission: on a line of 200.00 the new row
    // gets VL_SERVICO 200.00. It is read from the current row of qryTabela, which must therefore
    // still be the owning line.
    qryservfunc.FieldByName("VL_SERVICO").setValue(qryTabela.FieldByName("VLTOTAL").Value());
}
