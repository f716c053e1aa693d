/*
 * Shows and edits the part lines of one service order, adding to the shared order-lines window
 * what is special to parts. The price type set on the window chooses the product's price column
 * and is handed on to the picker. A line posted from the editor, by F1 or by the picker passes the
 * line rules in the before-post hook; the after-post hook then rereads the lines and the total and
 * commits. Cod_OS links lines, rules and total, so it must be set before the window is shown.
 */
#include "CadPecaOSU.h"

#include "CadAuxPecaOSU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "RotinasU.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// CCONF and CPRODUTO are selected as typed nulls to reserve places in the row, which OnCalcFields
// fills. The unit is left joined, so a product without one still lists its line.
const QString kSelectCadPecaOSU =
    "select P.CHOS, P.CODIGO, P.CHPRODUTO, P.QTD, P.PRECO, P.VL_DESC, P.VL_FRETE, P.VL_SEGURO, "
    "P.VL_OUTRASDESPESAS, P.COMPRIMENTO, P.LARGURA, P.ALTURA, P.CONF, P.INFADPROD, P.QTD_DESC, P.VLSEM_DESC, "
    "P.PERC_DESC, P.VLCOM_DESC, P.VLTOTAL, PR.REFERENCIA, PR.NOME, PR.PRECOVENDA, U.SIGLA, "
    "CAST(NULL AS VARCHAR(1)) AS CCONF, CAST(NULL AS VARCHAR(200)) AS CPRODUTO\n"
    "from TBL_PECA P\n"
    "join TBL_PRODUTO PR on PR.CODIGO = P.CHPRODUTO\n"
    "left join TBL_UNIDADE U on U.CODIGO = PR.CHUNIDADE\n"
    "where P.CHOS = :cod\n"
    "order by P.CODIGO";
const QString kTotal = "select VLTOTAL_PROD from TBL_OS where CODIGO = :COD";

// Name of the product with its measures: " 2,000 x 0,500 (M)".
QString productText(const QVariant& nome, const QVariant& sigla, const QVariantList& medidas) {
    QString suffix;
    for (int i = 0; i < medidas.size(); ++i) {
        const QVariant& m = medidas[i];
        if (!m.isValid() || m.isNull() || m.toString().isEmpty()) continue;
        suffix += (i == 0 ? " " : " x ") + m.value<db::Money>().toString(3);
    }
    // The unit describes the measures, so it is left out when none was written and the bare name
    // remains.
    if (!suffix.isEmpty()) suffix += " (" + sigla.toString() + ")";
    return nome.toString() + suffix;
}

} // namespace

const EditorSpec& TFCadPecaOS::Spec() {
    static const EditorSpec spec{
        "Cadastro de Produtos da O.S.", 91, kSelectCadPecaOSU, "TBL_PECA", "CODIGO", "COD_PECA_OS"};
    return spec;
}

TFCadPecaOS::TFCadPecaOS() : OrderLinesWindow(Spec(), kTotal, "Listagem de Produtos (Ctrl + L)") {
    for (const char* name : {"VLSEM_DESC", "PERC_DESC", "VLCOM_DESC", "VLTOTAL"})
        field(name).ReadOnly = true;
    // Columns are found by name in the row's values, so the order of the select list can change
    // without touching this code.
    qryTabela.OnCalcFields = [](db::Query& q, std::vector<QVariant>& v) {
        auto at = [&](const char* name) -> QVariant& { return v[size_t(q.FieldByName(name).Index())]; };
        at("CCONF") = at("CONF").toString() == "1" ? QString("x") : QString();
        at("CPRODUTO") =
            productText(at("NOME"), at("SIGLA"), {at("COMPRIMENTO"), at("LARGURA"), at("ALTURA")});
    };
    // The base finds PRECO and VL_DESC by these field names when it hides prices, so they must not
    // be renamed here alone.
    Grade->setColumns({{"CCONF", "CF", 3},
                       {"REFERENCIA", "Ref.", 10},
                       {"CPRODUTO", "Produto", 35},
                       {"SIGLA", "Un.", 4},
                       {"QTD", "Qtd.", 8, {}, "#0.00"},
                       {"PRECO", "Vl. Unit.", 10, {}, "#0.00"},
                       {"VL_DESC", "Vl. Desc.", 10, {}, "#0.00"},
                       {"VL_FRETE", "Vl. Frete", 10, {}, "#0.00"},
                       {"VL_SEGURO", "Vl. Seguro", 10, {}, "#0.00"},
                       {"VL_OUTRASDESPESAS", "Vl. Outras", 10, {}, "#0.00"},
                       {"VLTOTAL", "Vl. Total Prod.", 12, {}, "#0.00"}});

    sbHistVenda = new QPushButton("Hist. Produtos", pnInferior);
    sbHistVenda->setObjectName("sbHistVenda");
    sbHistFinanc = new QPushButton("Hist. Financ.", pnInferior);
    sbHistFinanc->setObjectName("sbHistFinanc");
    barra()->addWidget(sbHistVenda);
    barra()->addWidget(sbHistFinanc);
    barra()->addStretch();
    edTotal = addTotal("T. Produtos:", "edTotal");
    connect(sbHistVenda, &QPushButton::clicked, this,
            [this] { runGuarded([this] { openHistory("TFLtHistVendaCliente"); }); });
    connect(sbHistFinanc, &QPushButton::clicked, this,
            [this] { runGuarded([this] { openHistory("TFLtHistFinancCliente"); }); });
}

TFCadPecaOS::~TFCadPecaOS() = default;

void TFCadPecaOS::FormShow() {
    sbHistVenda->setEnabled(FormRegistry::has("TFLtHistVendaCliente"));
    sbHistFinanc->setEnabled(FormRegistry::has("TFLtHistFinancCliente"));
    OrderLinesWindow::FormShow();
}

void TFCadPecaOS::readTotal() {
    // Closing first makes the query read the total again; an order with no row leaves the box
    // empty instead of showing 0.00.
    qryTotal.Close();
    qryTotal.ParamByName("COD").setValue(Cod_OS);
    qryTotal.Open();
    edTotal->setText(qryTotal.IsEmpty() ? QString() : qryTotal.Fields(0).AsMoney().toString(2));
}

// ---- lines ----

void TFCadPecaOS::showLineEditor() {
    auto* editor = createForm<TFCadAuxPecaOS>(this, *this);
    Abre_Form(editor, 2);
    // a row the editor left pending is dropped, as its "Fechar" does
    if (isEditing()) qryTabela.Cancel();
}

void TFCadPecaOS::Confere() {
    // A row already in edit is left alone, because posting the mark would also post whatever has
    // been typed so far.
    if (!qryTabela.Active() || qryTabela.IsEmpty() || isEditing()) return;
    qryTabela.Edit();
    db::Field& conf = qryTabela.FieldByName("CONF");
    conf.setValue(conf.AsString() == "1" ? "0" : "1");
    // When the rules refuse the post the row is still in edit, so cancelling brings the old mark
    // back.
    if (!postLine()) qryTabela.Cancel();
}

bool TFCadPecaOS::gridKey(int key) {
    if (key != Qt::Key_F1) return false;
    runGuarded([this] { Confere(); });
    return true;
}

db::Money TFCadPecaOS::productPrice(const QVariant& produto) {
    const QString text =
        Busca_Descricao("TBL_PRODUTO", PartLineRules::priceColumn(Tipo_Preco), "CODIGO", produto);
    // A stored text that cannot be read as an amount counts as a price of zero.
    return RoundN(db::Money::fromStoredText(text).value_or(db::Money()), 2);
}

SelecaoItens TFCadPecaOS::picker() {
    SelecaoItens selecao;
    selecao.picker = "TFSelecProduto";
    selecao.prepare = [this](TForm* f) { f->setProperty("Tipo_Preco", Tipo_Preco); };
    return selecao;
}

void TFCadPecaOS::fillPicked(qint64 key) {
    // The row already holds the product and the quantity here and is posted right after, so the
    // price must be set now.
    qryTabela.FieldByName("PRECO").setAsMoney(productPrice(key));
}

void TFCadPecaOS::openHistory(const QString& className) {
    // The client is set in the creation callback, so the history window knows it before it is
    // opened.
    TForm* f = FormRegistry::create(className, this,
                                    [this](TForm* w) { w->setProperty("Cod_Cliente", Cod_Cliente); });
    if (f) Abre_Form(f, 2);
}

// ---- posting ----

void TFCadPecaOS::checkInsert() {
    if (rules().temNFe(ibtTabela)) {
        Mensagem(PartLineRules::kComNFeInclusao, MessageKind::Alerta);
        db::Abort();
    }
}

void TFCadPecaOS::qryTabelaBeforePost() {
    // Committing first limits the rollback below to what was done for this post.
    commitRetaining();
    try {
        rules().beforePost(qryTabela, ibtTabela);
    } catch (const db::EAbort&) {
        // the order's row is not held while the user mends the refused line
        ibtTabela.RollbackRetaining();
        // Thrown again so that the write does not happen; postLine turns it into false and leaves
        // the row in edit.
        throw;
    }
}

void TFCadPecaOS::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // The reread shows the line as stored, and its key brings the grid back to the same row.
    openLines(keyField().Value());
    commitRetaining();
    readTotal();
    // FormShow sets this to 0, so 1 records that a line was posted during this showing.
    Registro_Alterado = 1;
    commitRetaining();
}

void TFCadPecaOS::qryTabelaBeforeDelete() {
    // The rules come first, so an exception from them ends the delete before the base has done its
    // part.
    rules().beforeDelete(ibtTabela);
    TFCadModelo::qryTabelaBeforeDelete();
}
