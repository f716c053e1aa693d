/*
 * Edits the lines of a sale one at a time, working directly on the sale's own qryItensVenda and
 * not on a copy. The line editor writes the fields, the query's signals lead to
 * dbChProdutoChange(), and that refreshes the product details and gives a new line its price.
 * "Salvar" stores the line and, if the window was opened on a new one, appends the next, so
 * several items can be entered in a row. The sale must exist as long as this window uses its
 * query. User groups limit who may change the price and the discount.
 */
#include "CadItensVendaU.h"

#include "CadVendaU.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DocumentLineEditor.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "PartLineRules.h"
#include "RotinasU.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The left joins keep a product without a unit in the result, with the unit columns null. No row
// at all thus means that the product itself was not found.
const char* const kProdutoCadItensVenda =
    "Select P.NOME, P.CODIGO, P.REFERENCIA, P.PRECOVENDA, P.PRECOATACADO, P.CODBARRA,\n"
    "P.IPI_SAIDA, P.ESTFISICO, U.DESCRICAO AS UNIDADE, U.SIGLA,\n"
    "UB.UTILIZA_COMPRIMENTO, UB.UTILIZA_LARGURA, UB.UTILIZA_ALTURA\n"
    "From TBL_PRODUTO P\n"
    "LEFT JOIN TBL_UNIDADE U ON (U.CODIGO = P.CHUNIDADE)\n"
    "LEFT JOIN TBL_UNIDADE_BASE UB ON (UB.CODIGO = U.CHUNIDADE_BASE)\n"
    "where P.CODIGO = :cod";
// The newest line of the product: latest sale date, then highest line key.
const char* const kUltimaVenda = "Select first 1 C.DATA, I.VL_UNIT\n"
                                 "From TBL_VENDA C\n"
                                 "INNER JOIN TBL_ITENS_VENDA I ON (I.CHVENDA = C.CODIGO)\n"
                                 "Where I.CHPRODUTO = :COD\n"
                                 "order by C.DATA desc nulls last, I.CODIGO desc";

// Pieces of the three searches below; each carries its own line breaks, so they can be joined
// without running words together.
const QString kCategoria =
    "FROM TBL_PRODUTO P\rLeft Join TBL_CATEGORIA_PROD C ON (C.CODIGO = P.CHCATEGORIA_PROD)\r";
// The %1 is left open for the search text. Only products in situation 'A' can be found, so others
// cannot be picked for a line through these searches.
const QString kAtivo = " %1\r      AND P.SITUACAO = 'A'\r";

// The lookup names are keys: the window asks for "edBarra" and "edRef" by name, so renaming one
// here means changing those calls too. The configuration is built once and shared by all windows.
const DocumentLineEditor::Config& saleLineConfig() {
    static const DocumentLineEditor::Config config = [] {
        DocumentLineEditor::Config c;
        // The search lists show the stock with two decimals, while the edEstoque box shows three.
        const QString estoque = "cast(P.ESTFISICO as numeric(10,2)) AS Estoque";
        c.lookups = {
            {"edBarra", "Cód. Barra", "CODBARRA",
             "Select P.CODBARRA AS CodBarra,P.CODIGO AS Codigo, \rP.Nome AS Nome, " + estoque +
                 ",\rC.Descricao AS Categoria\r" + kCategoria + "WHERE P.CODBARRA LIKE" + kAtivo +
                 "ORDER BY P.CODBARRA",
             "CodBarra;Estoque;Nome;Categoria", "Filtro(F3)", false, false},
            {"edRef", "Ref.", "REFERENCIA",
             "Select P.REFERENCIA AS Ref,P.CODIGO AS Codigo, \rP.Nome AS Nome, " + estoque +
                 ",\rC.Descricao AS Categoria\r" + kCategoria + "WHERE P.REFERENCIA LIKE" + kAtivo +
                 "ORDER BY P.REFERENCIA",
             "Ref;Estoque;Nome;Categoria", "Filtro(F3)", false, true},
            {"edProduto", "Produto", "NOME",
             "Select P.REFERENCIA AS Ref,P.CODIGO AS Codigo,\rP.Nome AS Nome, C.Descricao AS Categoria,\r" +
                 estoque + " \r" + kCategoria + "WHERE P.NOME LIKE" + kAtivo + "ORDER BY P.NOME",
             "Ref;Estoque;Nome;Categoria", "Filtro(F3)/Novo(F2)", true, true},
        };
        // The price column is the one that dbChProdutoChange() and sbCalcPrecoClick() write, so
        // all three have to name the same field.
        c.price = "VL_UNIT";
        c.costs = {"VL_FRETE", "VL_SEGURO", "VL_OUTRASDESPESAS"};
        c.total = "VLTOTAL";
        c.totalCaption = "Total Parcial";
        c.measures = true;
        c.memo = "INFADPROD";
        c.memoCaption = "Informações Adicionais do Produto";
        return c;
    }();
    return config;
}

// A plain box with no link to a field: its text changes only when this window sets it. Tab and
// mouse pass it by, so entry goes straight through the editable fields.
QLineEdit* infoBoxCadItensVenda(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The field link and the widget each have a read-only state; setting them together keeps them in
// agreement.
void setReadOnly(ui::DbCurrencyEdit* e, bool readOnly) {
    e->link().setReadOnly(readOnly);
    e->setReadOnly(readOnly);
}

} // namespace

TFCadItensVenda::TFCadItensVenda(TFCadVenda* venda) : venda_(venda) {
    setWindowTitle("Cadastro de Itens da Venda");
    spOk->setText("Salvar");
    spCancela->setText("Fechar");
    auto* body = new QHBoxLayout(Panel1);
    // The editor gets the same query as the window, so both see one current line and one edit
    // state.
    editor = new DocumentLineEditor(saleLineConfig(), &line(), Panel1);
    body->addWidget(editor, 1);

    FieldGrid info(editor->pnInfo, &line());
    edEspecificacao = info.field("Especificação", "ESPECIFICACAO");
    edDtUltVenda = info.add("Dt. Ult. Venda", infoBoxCadItensVenda(editor->pnInfo, "edDtUltVenda"));
    edPrUltVenda = info.add("Pr. Ult. Venda", infoBoxCadItensVenda(editor->pnInfo, "edPrUltVenda"), true);
    edUnidadeVenda =
        info.add("Unidade de Venda", infoBoxCadItensVenda(editor->pnInfo, "edUnidadeVenda"), true);
    edEstoque = info.add("Estoque", infoBoxCadItensVenda(editor->pnInfo, "edEstoque"), true);
    // The label is found by its text, which must equal the caption given to edEstoque above,
    // because lbEstoque is used right after the loop. It is kept since its text later includes the
    // unit.
    for (QLabel* l : editor->pnInfo->findChildren<QLabel*>())
        if (l->text() == "Estoque") lbEstoque = l;
    lbEstoque->setObjectName("lbEstoque");

    auto* right = new QWidget(Panel1);
    auto* rl = new QFormLayout(right);
    edTotalParcial = new ui::DbCurrencyEdit(right);
    edTotalParcial->setObjectName("edTotalParcial");
    // The line's total is bound and follows its field; the sale's total below is plain text that
    // showTotalVenda() has to refresh.
    edTotalParcial->bind(&line(), "VLTOTAL");
    setReadOnly(edTotalParcial, true);
    edTotalParcial->setFocusPolicy(Qt::NoFocus);
    rl->addRow("Total Parcial", edTotalParcial);
    edTotalVenda = infoBoxCadItensVenda(right, "edTotalVenda");
    rl->addRow("Total Venda", edTotalVenda);
    sbHistVenda = new QPushButton("Hist. Vendas", right);
    sbHistVenda->setObjectName("sbHistVenda");
    sbHistVenda->setToolTip("Histórico de Vendas (Produtos)");
    sbHistFinanc = new QPushButton("Hist. Financ.", right);
    sbHistFinanc->setObjectName("sbHistFinanc");
    sbHistFinanc->setToolTip("Histórico Financeiro");
    for (QPushButton* b : {sbHistVenda, sbHistFinanc}) {
        b->setFocusPolicy(Qt::NoFocus);
        rl->addRow(b);
    }
    body->addWidget(right);

    // The editor decides when a line is to be stored and calls back here, so an error from the
    // database is handled by runGuarded and does not escape into the editor.
    editor->postLine = [this] { runGuarded([this] { post(); }); };
    // The answer false refuses a price entry, after restrictedField() has told the user.
    editor->priceEntered = [this] { return restrictedField("Pr. Unit."); };
    editor->edVlDesc->installEventFilter(this);
    editor->lookup("edBarra")->edLookup->installEventFilter(this);
    connect(editor, &DocumentLineEditor::itemChosen, this, [this] {
        // the barcode and reference searches go on to the quantity
        for (const char* name : {"edBarra", "edRef"})
            if (editor->lookup(name)->edLookup->hasFocus()) editor->edQtd->setFocus();
    });
    // The button belongs to the editor, but the calculation needs the product's price and so is
    // done by this window.
    editor->sbRecalcula->setObjectName("sbCalcPreco");
    connect(editor->sbRecalcula, &QToolButton::clicked, this,
            [this] { runGuarded([this] { sbCalcPrecoClick(); }); });
    connect(sbHistVenda, &QPushButton::clicked, this,
            [this] { runGuarded([this] { openHistory("TFLtHistVendaCliente"); }); });
    connect(sbHistFinanc, &QPushButton::clicked, this,
            [this] { runGuarded([this] { openHistory("TFLtHistFinancCliente"); }); });

    // The product can change by an edit, by a move to another row or by a reload, hence three
    // signals. Setting VL_UNIT inside dbChProdutoChange() fires fieldChanged again; `following_`
    // stops that from re-entering.
    db::Query& q = line();
    auto follow = [this] {
        if (!following_) runGuarded([this] { dbChProdutoChange(); });
    };
    connect(&q, &db::Query::fieldChanged, this, follow);
    connect(&q, &db::Query::currentChanged, this, follow);
    connect(&q, &db::Query::rowsReset, this, follow);
    resize(900, 460);
}

// The query belongs to the sale and can go on sending signals. QObject would cut the connections
// only in its own destructor, after this class's members are gone.
TFCadItensVenda::~TFCadItensVenda() {
    if (venda_) disconnect(&venda_->qryItensVenda, nullptr, this, nullptr);
}

db::Query& TFCadItensVenda::line() {
    return venda_->qryItensVenda;
}

// Posting and cancelling ask this first, because both make sense only while a row is being
// inserted or edited.
bool TFCadItensVenda::lineEditing() {
    return line().State() == db::DataSetState::Insert || line().State() == db::DataSetState::Edit;
}

// Returns whether the user may change the field and shows the message if not. Only group "U" is
// refused here; FormShow() sets the fields read-only for group "F" as well.
bool TFCadItensVenda::restrictedField(const QString& caption) {
    if (Tipo_Grupo != "U") return true;
    Mensagem("Usuário não autorizado a alterar este campo \"" + caption + "\"!!!", MessageKind::Informacao);
    return false;
}

// ---- showing and closing ----

void TFCadItensVenda::FormShow() {
    TFRelModelo::FormShow();
    // groups "U" and "F" take the price and the discounts as given
    const bool restricted = Tipo_Grupo == "U" || Tipo_Grupo == "F";
    for (ui::DbCurrencyEdit* e : {editor->edPreco, editor->edPercDesc, editor->edVlDesc})
        setReadOnly(e, restricted);
    // openHistory() creates these windows by class name, so a button is usable only when its class
    // is registered.
    sbHistVenda->setEnabled(FormRegistry::has("TFLtHistVendaCliente"));
    sbHistFinanc->setEnabled(FormRegistry::has("TFLtHistFinancCliente"));
    // Forgetting the product last shown makes the refresh below run even when the window opens on
    // the same product again.
    shownProduct_ = QVariant();
    // Noted now because the state does not last: post() turns an inserted row into an edited one,
    // and spOkClick() would then take a new line for an old one.
    newLine_ = line().State() == db::DataSetState::Insert;
    dbChProdutoChange();
    editor->lookup("edBarra")->edLookup->setFocus();
    showTotalVenda();
}

// The signals are cut on closing too, so later changes to the sale's lines no longer reach a
// hidden window.
void TFCadItensVenda::FormClose() {
    Campo_Barras_Ativo = 0;
    if (venda_) disconnect(&venda_->qryItensVenda, nullptr, this, nullptr);
    TFRelModelo::FormClose();
}

// The total is read from the sale and not added up here, so it is shown as it stands at the call
// and has to be read again after a line is stored.
void TFCadItensVenda::showTotalVenda() {
    edTotalVenda->setText(venda_->Documento().FieldByName("VLTOTAL").AsMoney().toString(2) + " R$");
}

// ---- the product ----

void TFCadItensVenda::dbChProdutoChange() {
    // Any field change may lead here, so the method first finds out whether the product is really
    // another one. Then it clears the details, loads the product, prices a line that was never
    // stored from the column chosen by the sale's Tipo_Preco, and last looks up the latest sale.
    db::Query& q = line();
    if (!q.Active()) return;
    const QVariant produto = q.FieldByName("CHPRODUTO").Value();
    // Two unset products count as equal whatever their values hold; set ones are compared.
    // Changing the quantity of a line with product 12 ends here without a query.
    if (PartLineRules::isSet(produto) == PartLineRules::isSet(shownProduct_) &&
        (!PartLineRules::isSet(produto) || produto == shownProduct_))
        return;
    // Noted before the queries run, so if one fails, the next field change does not repeat the
    // failure for the same product.
    shownProduct_ = produto;
    following_ = true;
    // The destructor resets the flag on every way out, the early returns and exceptions included;
    // left set, it would stop all later refreshes.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{following_};
    editor->showItem();
    // Cleared before loading, so a product that is not found or was never sold does not show the
    // previous one's details.
    for (QLineEdit* e : {edDtUltVenda, edPrUltVenda, edUnidadeVenda, edEstoque})
        e->clear();
    lbEstoque->setText("Estoque");
    if (!PartLineRules::isSet(produto)) {
        editor->setMeasures(QString(), {});
        return;
    }
    // The lookups run in a transaction of their own, so the Commit below does not touch the
    // pending line of the sale.
    db::Transaction t(&Modulo->Conect);
    db::Query p(&Modulo->Conect, &t);
    p.setSQL(kProdutoCadItensVenda);
    p.ParamByName("cod").setValue(produto);
    p.Open();
    if (p.IsEmpty()) return;
    // only a line never stored takes the price of its product
    if (lineEditing() && !PartLineRules::isSet(q.FieldByName("CODIGO").Value()))
        q.FieldByName("VL_UNIT").setAsMoney(
            RoundN(p.FieldByName(PartLineRules::priceColumn(venda_->Tipo_Preco)).AsMoney(), 2));
    const QString sigla = p.FieldByName("SIGLA").AsString();
    edEstoque->setText(p.FieldByName("ESTFISICO").AsMoney().toString(3));
    lbEstoque->setText("Estoque [" + sigla + "]");
    edUnidadeVenda->setText(p.FieldByName("UNIDADE").AsString());
    editor->setMeasures(sigla, {p.FieldByName("UTILIZA_COMPRIMENTO").AsString(),
                                p.FieldByName("UTILIZA_LARGURA").AsString(),
                                p.FieldByName("UTILIZA_ALTURA").AsString()});
    // The query object is used again, so it is closed before it gets its new SQL.
    p.Close();
    p.setSQL(kUltimaVenda);
    p.ParamByName("COD").setValue(produto);
    p.Open();
    if (!p.IsEmpty()) {
        // Sales without a date sort last, so the date is blank only if the product has no dated
        // sale. Price and date are shown for information and do not alter the line.
        edDtUltVenda->setText(p.FieldByName("DATA").IsNull()
                                  ? QString()
                                  : p.FieldByName("DATA").AsDate().toString("dd/MM/yyyy"));
        edPrUltVenda->setText(p.FieldByName("VL_UNIT").AsMoney().toString(2));
    }
    p.Close();
    t.Commit();
}

// Recalculates the unit price from the three measures and the product's PRECOVENDA, replacing the
// price in the line. It does nothing without a product, and the result stays unposted until the
// line is stored.
void TFCadItensVenda::sbCalcPrecoClick() {
    db::Query& q = line();
    if (!q.Active() || !PartLineRules::isSet(q.FieldByName("CHPRODUTO").Value())) return;
    // A row in browse state takes no values, so it is put into edit first.
    if (q.State() == db::DataSetState::Browse) q.Edit();
    const QString preco =
        Busca_Descricao("TBL_PRODUTO", "PRECOVENDA", "CODIGO", q.FieldByName("CHPRODUTO").Value());
    // A price text that cannot be read as money counts as zero.
    q.FieldByName("VL_UNIT").setAsMoney(PartLineRules::measuredPrice(
        q.FieldByName("COMPRIMENTO").AsMoney(), q.FieldByName("LARGURA").AsMoney(),
        q.FieldByName("ALTURA").AsMoney(), db::Money::fromStoredText(preco).value_or(db::Money())));
}

// ---- posting ----

void TFCadItensVenda::post() {
    // Stores the line and opens it again at once, so the user can keep typing. In browse state
    // there is nothing to store.
    if (!lineEditing()) return;
    line().Post();
    line().Edit();
}

void TFCadItensVenda::spOkClick() {
    Registro_Alterado = 1;
    db::Query& q = line();
    // The first post stores the row, so the second always updates an existing one. With the row no
    // longer in edit, it can be left without losing input.
    if (lineEditing()) {
        q.Post();
        q.Edit();
        q.Post();
    }
    // A window opened on an existing line is finished after saving; one opened on a new line stays
    // for the next item until "Fechar".
    if (!newLine_) {
        CloseForm();
        return;
    }
    // the focus first: leaving an amount edit must not post the next, empty line
    editor->lookup("edBarra")->edLookup->setFocus();
    // The append moves to an empty row, and its signal makes dbChProdutoChange() clear the details
    // of the item just saved.
    q.Append();
    showTotalVenda();
}

// Cancel drops only what came after the last post: a line already stored by post() stays in the
// sale, while the empty line appended after a save disappears.
void TFCadItensVenda::spCancelaClick() {
    if (lineEditing()) line().Cancel();
    CloseForm();
}

void TFCadItensVenda::openHistory(const QString& className) {
    const QVariant cliente = venda_->Documento().FieldByName("CHCLIENTE").Value();
    // The customer is set as a property in the callback, by name, because the class of the window
    // is known only as text. If no window is created, nothing opens.
    TForm* f =
        FormRegistry::create(className, this, [&](TForm* w) { w->setProperty("Cod_Cliente", cliente); });
    if (f) Abre_Form(f, 2);
}

bool TFCadItensVenda::eventFilter(QObject* watched, QEvent* event) {
    if (!editor) return TFRelModelo::eventFilter(watched, event);
    if (watched == editor->edVlDesc) {
        // Entering by Tab only shows the message, while a click is stopped as well. Focus gained
        // by mouse is left out here, as it would show the message twice.
        const bool tab = event->type() == QEvent::FocusIn &&
                         (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason ||
                          static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason);
        if (tab) restrictedField("Desc. (R$)");
        if (event->type() == QEvent::MouseButtonPress && !restrictedField("Desc. (R$)")) return true;
        return TFRelModelo::eventFilter(watched, event);
    }
    TLookupField* barra = editor->lookup("edBarra");
    if (watched == barra->edLookup) {
        // This window resets the flag only in FormClose(), so it stays set while the focus moves
        // to other fields.
        if (event->type() == QEvent::FocusIn) Campo_Barras_Ativo = 1;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter, on the main keys or the keypad, completes a barcode: search, quantity 1,
            // cursor on the price. Scanning an item thus needs no typing for a single unit.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                runGuarded([this, barra] {
                    DocumentLineEditor::Pesquisa_Codigo_Barras(barra);
                    db::Query& q = line();
                    // If the search found no product, the focus stays on the barcode and no
                    // quantity is set.
                    if (!PartLineRules::isSet(q.FieldByName("CHPRODUTO").Value())) return;
                    if (q.State() == db::DataSetState::Browse) q.Edit();
                    // The focus enters the quantity before the 1 is set and leaves it afterwards,
                    // so the editor's handling of a left amount field sees the new quantity.
                    editor->edQtd->setFocus();
                    q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
                    editor->edPreco->setFocus();
                });
                // The key is used up here; passed on, it would be handled a second time by the
                // field.
                return true;
            }
        }
    }
    return TFRelModelo::eventFilter(watched, event);
}
