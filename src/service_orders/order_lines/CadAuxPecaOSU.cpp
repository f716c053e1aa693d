/*
 * Edits one part line in a modal window, working directly on the host's current query row. A
 * product set on that row, or a move to another row, reaches productChanged() through the query's
 * signals; it loads the info boxes, fills in a zero quantity or price and keeps the retail price
 * for the measures calculation. Saving goes through the host's postPartLine(), whose answer
 * decides whether the window goes on with the row or checks if it must close. FormShow() applies
 * the user group's limits and loads the product already on the row; FormClose() cuts the query's
 * signals.
 */
#include "CadAuxPecaOSU.h"

#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DocumentLineEditor.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "PartLineRules.h"
#include "RotinasU.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The left joins keep the product's row when it has no group, subgroup or unit; with inner joins
// such a product would return nothing and its stock and price would not load.
const char* const kLocProduto =
    "select P.NOME, P.CODIGO, P.REFERENCIA, P.PRECOVENDA, P.PRECOATACADO, P.CODBARRA, G.DESCRICAO AS GRUPO, "
    "S.DESCRICAO AS SUBGRUPO, P.ESTFISICO, P.ULTCOMPRA, P.ULTVENDA, U.DESCRICAO AS UNIDADE, U.SIGLA, "
    "B.UTILIZA_COMPRIMENTO, B.UTILIZA_LARGURA, B.UTILIZA_ALTURA\n"
    "from TBL_PRODUTO P\n"
    "left join TBL_GRUPO_PROD G on G.CODIGO = P.CHGRUPOPROD\n"
    "left join TBL_SUBGRUPO S on S.CODIGO = P.CHSUBGRUPO\n"
    "left join TBL_UNIDADE U on U.CODIGO = P.CHUNIDADE\n"
    "left join TBL_UNIDADE_BASE B on B.CODIGO = U.CHUNIDADE_BASE\n"
    "where P.CODIGO = :COD";

// `condition` must open the WHERE clause and end in LIKE, because the pattern's %1 and the AND
// follow it directly. The search offers products with SITUACAO 'A'; kLocProduto has no such
// filter, so a line whose product has since left that state still shows its data.
QString productSearch(const QString& first, const QString& condition, const QString& order) {
    return "Select " + first + ",P.CODIGO AS Codigo, P.Nome AS Nome\rFROM TBL_PRODUTO P\r" + condition +
           " %1\rAND P.SITUACAO = 'A'\r" + order;
}

} // namespace

DocumentLineEditor::Config TFCadAuxPecaOS::Configuracao(bool medidas) {
    DocumentLineEditor::Config c;
    // Column lists such as "Ref;Nome" name the aliases of the same entry's SELECT, so an alias
    // renamed in productSearch() must be renamed here too.
    c.lookups = {
        {"edCodBarra", "Cód. Barra", "CODBARRA",
         productSearch("P.CODBARRA AS CodBarra", "WHERE P.CODBARRA LIKE", "ORDER BY P.REFERENCIA"),
         "CodBarra;Nome", "Filtro(F3)", false, false},
        {"edReferencia", "Ref.", "REFERENCIA",
         productSearch("P.REFERENCIA AS Ref", "WHERE P.REFERENCIA LIKE", "ORDER BY P.REFERENCIA"), "Ref;Nome",
         "Filtro(F3)", false, true},
        {"edProduto", "Produto", "NOME",
         productSearch("P.REFERENCIA AS Ref", "WHERE P.NOME LIKE", "ORDER BY P.NOME"), "Ref;Nome",
         "Filtro(F3)/Novo(F2)", true, true},
    };
    c.costs = {"VL_FRETE", "VL_SEGURO", "VL_OUTRASDESPESAS"};
    c.total = "VLTOTAL";
    c.measures = medidas;
    c.memo = "INFADPROD";
    c.memoCaption = "Informações Adicionais do Produto";
    return c;
}

namespace {

// Without focus the box is skipped by Tab and clicks; its text comes from productChanged().
QLineEdit* infoBox(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

// The host is kept by reference and its query is bound to the editor, so the host must outlive the
// window.
TFCadAuxPecaOS::TFCadAuxPecaOS(PartLineHost& lines, const DocumentLineEditor::Config& config)
    : lines_(lines) {
    setWindowTitle("Peça da O.S.");
    spOk->setText("Salvar");
    spCancela->setText("Fechar");
    auto* body = new QVBoxLayout(Panel1);
    editor = new DocumentLineEditor(config, &lines.partLines(), Panel1);
    body->addWidget(editor);
    auto* info = new QFormLayout(editor->pnInfo);
    edUltVenda = infoBox(editor->pnInfo, "edUltVenda");
    edUnidadeVenda = infoBox(editor->pnInfo, "edUnidadeVenda");
    edEstoque = infoBox(editor->pnInfo, "edEstoque");
    info->addRow("Dt. Ult. Venda", edUltVenda);
    info->addRow("Unidade de Venda", edUnidadeVenda);
    info->addRow("Estoque", edEstoque);

    editor->postLine = [this] { runGuarded([this] { post(); }); };
    // Backs up the read-only price set in aplicaGrupo(): for group "U" an entered price is
    // answered with a message and refused, for other groups it is accepted.
    editor->priceEntered = [] {
        if (Tipo_Grupo != "U") return true;
        Mensagem("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!", MessageKind::Informacao);
        return false;
    };
    // The signal is shared by all the lookups, so the focus tells which search was used. After a
    // search by name the focus is left where it is.
    connect(editor, &DocumentLineEditor::itemChosen, this, [this] {
        runGuarded([this] { produtoEncontrado(); });
        // the barcode and reference searches go on to the quantity
        for (const char* name : {"edCodBarra", "edReferencia"})
            if (editor->lookup(name)->edLookup->hasFocus()) editor->edQtd->setFocus();
    });
    if (editor->sbRecalcula)
        connect(editor->sbRecalcula, &QToolButton::clicked, this,
                [this] { runGuarded([this] { sbRecalculaClick(); }); });
    editor->lookup("edCodBarra")->edLookup->installEventFilter(this);

    db::Query& q = lines.partLines();
    // productChanged() itself writes QTD and PRECO, which raises fieldChanged again; following_
    // keeps that from starting a nested load.
    auto follow = [this] {
        if (!following_) runGuarded([this] { productChanged(); });
    };
    connect(&q, &db::Query::fieldChanged, this, follow);
    connect(&q, &db::Query::currentChanged, this, follow);
    connect(&q, &db::Query::rowsReset, this, follow);
    resize(760, 420);
}

db::Query& TFCadAuxPecaOS::line() {
    return lines_.partLines();
}

void TFCadAuxPecaOS::FormShow() {
    TFRelModelo::FormShow();
    aplicaGrupo();
    // Forgetting the last product makes the next call load the data of a line that already has
    // one, instead of taking it as shown.
    shownProduct_ = QVariant();
    productChanged();
    editor->lookup("edCodBarra")->edLookup->setFocus();
}

// Group "F" does not see the price, group "U" sees it but cannot type it, and other groups can do
// both.
void TFCadAuxPecaOS::aplicaGrupo() {
    const bool f = Tipo_Grupo == "F";
    for (QWidget* w :
         {static_cast<QWidget*>(editor->edPreco), static_cast<QWidget*>(editor->edVlComDesc),
          static_cast<QWidget*>(editor->lbVlSemDesc), static_cast<QWidget*>(editor->lbIgualPreco)})
        w->setVisible(!f);
    editor->edPreco->link().setReadOnly(Tipo_Grupo == "U");
    editor->edPreco->setReadOnly(Tipo_Grupo == "U");
}

void TFCadAuxPecaOS::FormClose() {
    // The window may close with the focus still in the barcode edit, so the global flag is reset
    // here as well as on FocusOut.
    Campo_Barras_Ativo = 0;
    disconnect(&lines_.partLines(), nullptr, this, nullptr);
    TFRelModelo::FormClose();
}

void TFCadAuxPecaOS::productChanged() {
    db::Query& q = line();
    if (!q.Active()) return;
    const QVariant produto = q.FieldByName("CHPRODUTO").Value();
    // Two unset products count as equal, whatever value they hold. With 15 shown, a row with 15
    // returns here, while 20 or an unset product goes on.
    if (PartLineRules::isSet(produto) == PartLineRules::isSet(shownProduct_) &&
        (!PartLineRules::isSet(produto) || produto == shownProduct_))
        return;
    shownProduct_ = produto;
    following_ = true;
    // The destructor clears the flag on the early returns and on exceptions too; left set, it
    // would stop the window from following the row.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{following_};
    editor->showItem();
    if (!PartLineRules::isSet(produto)) {
        for (QLineEdit* e : {edUltVenda, edUnidadeVenda, edEstoque})
            e->clear();
        // Without this, a recalculation would still use the previous product's price.
        precoVenda_ = db::Money();
        editor->setMeasures(QString(), {});
        return;
    }
    // Reading in the lines' own transaction also shows changes made there and not yet committed.
    db::Query p(&Modulo->Conect, &lines_.partTransaction());
    p.setSQL(kLocProduto);
    p.ParamByName("COD").setValue(produto);
    p.Open();
    if (p.IsEmpty()) return;
    edUltVenda->setText(p.FieldByName("ULTVENDA").IsNull()
                            ? QString()
                            : p.FieldByName("ULTVENDA").AsDate().toString("dd/MM/yyyy"));
    edUnidadeVenda->setText(p.FieldByName("UNIDADE").AsString());
    edEstoque->setText(p.FieldByName("ESTFISICO").AsMoney().toString(3));
    precoVenda_ = p.FieldByName("PRECOVENDA").AsMoney();
    // A row in Browse is left untouched. In an open row just zero amounts are filled, so a typed
    // quantity of 3 stays 3, and the price column follows the host's price type.
    if (q.State() == db::DataSetState::Insert || q.State() == db::DataSetState::Edit) {
        if (q.FieldByName("QTD").AsMoney() == db::Money())
            q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        if (q.FieldByName("PRECO").AsMoney() == db::Money())
            q.FieldByName("PRECO").setAsMoney(
                RoundN(p.FieldByName(PartLineRules::priceColumn(lines_.partPriceType())).AsMoney(), 2));
    }
    editor->setMeasures(p.FieldByName("SIGLA").AsString(), {p.FieldByName("UTILIZA_COMPRIMENTO").AsString(),
                                                            p.FieldByName("UTILIZA_LARGURA").AsString(),
                                                            p.FieldByName("UTILIZA_ALTURA").AsString()});
}

// After a successful post the row is reopened, so the user can go on editing it. After a refusal
// the window stays open while the row is still in Insert or Edit.
void TFCadAuxPecaOS::post() {
    if (lines_.postPartLine())
        line().Edit();
    else
        fechaSemLinha();
}

void TFCadAuxPecaOS::fechaSemLinha() {
    const db::DataSetState estado = line().State();
    if (estado != db::DataSetState::Insert && estado != db::DataSetState::Edit) CloseForm();
}

void TFCadAuxPecaOS::sbRecalculaClick() {
    db::Query& q = line();
    // Fields can be written only in an open row. The calculation needs precoVenda_, which
    // productChanged() loaded for the current product.
    if (q.State() == db::DataSetState::Browse) q.Edit();
    q.FieldByName("PRECO").setAsMoney(PartLineRules::measuredPrice(
        q.FieldByName("COMPRIMENTO").AsMoney(), q.FieldByName("LARGURA").AsMoney(),
        q.FieldByName("ALTURA").AsMoney(), precoVenda_));
}

void TFCadAuxPecaOS::spOkClick() {
    // True means the editor has finished with the line and the window closes. After false it stays
    // for corrections, unless the row has left Insert and Edit.
    if (editor->salvaLinha(
            lines_.partTransaction(), [this] { return lines_.postPartLine(); },
            editor->lookup("edCodBarra")->edLookup, [this] { lines_.appendPartLine(); }))
        CloseForm();
    else
        fechaSemLinha();
}

void TFCadAuxPecaOS::spCancelaClick() {
    db::Query& q = line();
    // Cancel drops what was typed since the row was last opened; values already stored by post()
    // remain.
    if (q.State() == db::DataSetState::Insert || q.State() == db::DataSetState::Edit) q.Cancel();
    CloseForm();
}

bool TFCadAuxPecaOS::eventFilter(QObject* watched, QEvent* event) {
    // Events can arrive before the constructor has created the editor.
    if (!editor) return TFRelModelo::eventFilter(watched, event);
    TLookupField* barra = editor->lookup("edCodBarra");
    if (watched == barra->edLookup) {
        if (event->type() == QEvent::FocusIn) Campo_Barras_Ativo = 1;
        if (event->type() == QEvent::FocusOut) Campo_Barras_Ativo = 0;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter takes one piece of the product found: the quantity becomes 1, replacing any
            // earlier one, and the line is posted at once. With no product on the line nothing is
            // written. The state is read again after the focus move, and a row already back in
            // Browse is not posted.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                runGuarded([this, barra] {
                    DocumentLineEditor::Pesquisa_Codigo_Barras(barra);
                    db::Query& q = line();
                    if (!PartLineRules::isSet(q.FieldByName("CHPRODUTO").Value())) return;
                    if (q.State() == db::DataSetState::Browse) q.Edit();
                    q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
                    editor->edPreco->setFocus();
                    if (q.State() != db::DataSetState::Browse) post();
                });
                // The key is consumed even when no product was found, so it does not also act as
                // the form's Enter.
                return true;
            }
        }
    }
    return TFRelModelo::eventFilter(watched, event);
}
