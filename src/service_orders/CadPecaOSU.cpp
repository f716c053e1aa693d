/*
 * Shows the part lines of one service order and takes inserts, edits, check marks, deletions and
 * bulk picks from the grid. Whichever route a row takes, posting qryTabela passes through
 * qryTabelaBeforePost, which applies the rules, and qryTabelaAfterPost, which commits, reloads the
 * lines and refreshes the total. The routes share Bloqueia_Inclusao: it is true while the window
 * is idle, and a route that may add rows lifts it just for its own duration. Cod_OS must be set
 * before the lines are opened, since both queries filter by it.
 */
#include "CadPecaOSU.h"

#include "CadAuxPecaOSU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "RotinasU.h"
#include "SelecaoItensU.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// CCONF and CPRODUTO are empty casts that only reserve columns in the result; OnCalcFields fills
// them for each row. The left join keeps lines whose product has no unit.
const QString kSelect =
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
        // Null and zero measures are left out: 2, 0.5 and 0 with unit M give " 2,000 x 0,500 (M)".
        // When none is left the suffix stays empty and the unit is dropped too, so the plain name
        // is returned.
        if (!m.isValid() || m.isNull() || m.value<db::Money>() == db::Money()) continue;
        suffix += (i == 0 ? " " : " x ") + m.value<db::Money>().toString(3);
    }
    if (!suffix.isEmpty()) suffix += " (" + sigla.toString() + ")";
    return nome.toString() + suffix;
}

} // namespace

const EditorSpec& TFCadPecaOS::Spec() {
    static const EditorSpec spec{
        "Cadastro de Produtos da O.S.", 91, kSelect, "TBL_PECA", "CODIGO", "COD_PECA_OS"};
    return spec;
}

TFCadPecaOS::TFCadPecaOS() {
    // The spec brings in kSelect, so it must be applied before the code below looks up fields of
    // qryTabela.
    applySpec(Spec());
    recordsHistory = true;
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);

    // These amounts are not written by this window's own code; the reload after each post brings
    // back their stored values.
    for (const char* name : {"VLSEM_DESC", "PERC_DESC", "VLCOM_DESC", "VLTOTAL"})
        field(name).ReadOnly = true;
    // The format follows the scale of the column, so a new two- or three-decimal column in kSelect
    // is formatted without a change here. Other scales keep their default.
    for (int i = 0; i < qryTabela.FieldCount(); ++i) {
        db::Field& f = qryTabela.Fields(i);
        if (f.isNumeric() && f.Scale() == 2) f.DisplayFormat = "#0.00";
        if (f.isNumeric() && f.Scale() == 3) f.DisplayFormat = "#0.000";
    }
    // The lambda at() returns a reference into the row's value vector, so assigning to it stores
    // the calculated value. A CONF other than "1", null included, shows a blank mark.
    qryTabela.OnCalcFields = [](db::Query& q, std::vector<QVariant>& v) {
        auto at = [&](const char* name) -> QVariant& { return v[size_t(q.FieldByName(name).Index())]; };
        at("CCONF") = at("CONF").toString() == "1" ? QString("x") : QString();
        at("CPRODUTO") =
            productText(at("NOME"), at("SIGLA"), {at("COMPRIMENTO"), at("LARGURA"), at("ALTURA")});
    };

    Grade = new ui::DbGrid(Panel2);
    Grade->setObjectName("Grade");
    Grade->setQuery(&qryTabela);
    Grade->setColumns({{"CCONF", "CF", 3},
                       {"REFERENCIA", "Ref.", 10},
                       {"CPRODUTO", "Produto", 35},
                       {"SIGLA", "Un.", 4},
                       {"QTD", "Qtd.", 8},
                       {"PRECO", "Vl. Unit.", 10},
                       {"VL_DESC", "Vl. Desc.", 10},
                       {"VL_FRETE", "Vl. Frete", 10},
                       {"VL_SEGURO", "Vl. Seguro", 10},
                       {"VL_OUTRASDESPESAS", "Vl. Outras", 10},
                       {"VLTOTAL", "Vl. Total Prod.", 12}});
    // The filter sees the grid's keys before the grid does, which lets eventFilter take over
    // Insert, Delete, F1 and Ctrl+L.
    Grade->installEventFilter(this);
    body->addWidget(Grade, 1);
    connect(Grade, &ui::DbGrid::enterPressed, this, [this] { runGuarded([this] { acEditarExecute(); }); });
    connect(Grade, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { acEditarExecute(); }); });
    connect(Grade, &ui::DbGrid::cellClicked, this, [](int, const QString& fieldName) {
        if (fieldName == "PRECO" && Tipo_Grupo == "U")
            Mensagem("Usuário não autorizado a alterar este campo \"Pr. Unit.\"!!!", MessageKind::Informacao);
    });

    pnInferior = new QFrame(Panel2);
    pnInferior->setObjectName("pnInferior");
    auto* bottom = new QHBoxLayout(pnInferior);
    sbListagemProd = new QPushButton("Listagem", pnInferior);
    sbListagemProd->setObjectName("sbListagemProd");
    sbListagemProd->setToolTip("Listagem de Produtos (Ctrl + L)");
    sbHistVenda = new QPushButton("Hist. Produtos", pnInferior);
    sbHistVenda->setObjectName("sbHistVenda");
    sbHistFinanc = new QPushButton("Hist. Financ.", pnInferior);
    sbHistFinanc->setObjectName("sbHistFinanc");
    for (QPushButton* b : {sbListagemProd, sbHistVenda, sbHistFinanc})
        bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(new QLabel("T. Produtos:", pnInferior));
    edTotal = new QLineEdit(pnInferior);
    edTotal->setObjectName("edTotal");
    edTotal->setReadOnly(true);
    edTotal->setFocusPolicy(Qt::NoFocus);
    edTotal->setAlignment(Qt::AlignRight);
    QFont bold = edTotal->font();
    bold.setBold(true);
    edTotal->setFont(bold);
    bottom->addWidget(edTotal);
    body->addWidget(pnInferior);
    connect(sbListagemProd, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbListagemProdClick(); }); });
    connect(sbHistVenda, &QPushButton::clicked, this,
            [this] { runGuarded([this] { openHistory("TFLtHistVendaCliente"); }); });
    connect(sbHistFinanc, &QPushButton::clicked, this,
            [this] { runGuarded([this] { openHistory("TFLtHistFinancCliente"); }); });

    qryTotal.setDatabase(&Modulo->Conect);
    // The total is read on the window's own transaction, so it reflects the lines this window has
    // just written.
    qryTotal.setTransaction(&ibtTabela);
    qryTotal.setSQL(kTotal);
    resize(900, 480);
}

TFCadPecaOS::~TFCadPecaOS() = default;

// ---- showing ----

void TFCadPecaOS::FormShow() {
    TFCadModelo::FormShow();
    Registro_Alterado = 0;
    // From here on a row can be added only by a method that lifts the block first.
    Bloqueia_Inclusao = true;
    readTotal();
    // Group "F" sees neither price nor discount, nor the bottom panel with the total. Hiding the
    // panel also turns off Ctrl+L, because sbListagemProdClick checks its visibility.
    const bool f = Tipo_Grupo == "F";
    for (const char* name : {"PRECO", "VL_DESC"}) {
        const QList<ui::GridColumn> cols = Grade->queryModel()->columns();
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].fieldName == name) Grade->setColumnHidden(i, f);
    }
    pnInferior->setVisible(!f);
    // A button is usable only when the window class it opens is registered in the running program.
    sbHistVenda->setEnabled(FormRegistry::has("TFLtHistVendaCliente"));
    sbHistFinanc->setEnabled(FormRegistry::has("TFLtHistFinancCliente"));
    sbListagemProd->setEnabled(FormRegistry::has("TFSelecProduto"));
    Grade->setFocus();
}

void TFCadPecaOS::FormClose() {
    TFCadModelo::FormClose();
    qryTotal.Close();
}

void TFCadPecaOS::openRecord() {
    // Navigation runs over the lines themselves, which is why openNavigationRow has nothing to do.
    dsNavegacao = &qryTabela;
    openLines({});
}

void TFCadPecaOS::openLines(const QVariant& locate) {
    qryTabela.Close();
    qryTabela.ParamByName("cod").setValue(Cod_OS);
    qryTabela.Open();
    if (PartLineRules::isSet(locate)) qryTabela.Locate("CODIGO", {locate});
}

void TFCadPecaOS::readTotal() {
    qryTotal.Close();
    qryTotal.ParamByName("COD").setValue(Cod_OS);
    qryTotal.Open();
    // An order that is not found gives a blank total, not a zero.
    edTotal->setText(qryTotal.IsEmpty() ? QString() : qryTotal.Fields(0).AsMoney().toString(2));
}

// ---- lines ----

void TFCadPecaOS::acIncluirExecute() {
    // The Insert key calls this method directly, so the state of the action has to be checked here
    // as well.
    if (!acIncluir->isEnabled()) return;
    Bloqueia_Inclusao = false;
    // The destructor puts the block back on every way out, including an exception from an aborted
    // insert.
    struct Block {
        TFCadPecaOS* w;
        ~Block() { w->Bloqueia_Inclusao = true; }
    } block{this};
    TFCadModelo::acIncluirExecute();
    // The insert can be refused in qryTabelaBeforeInsert, so the editor opens only if the dataset
    // really reached the insert state.
    if (qryTabela.State() == db::DataSetState::Insert) showLineEditor();
    Grade->setFocus();
}

void TFCadPecaOS::acEditarExecute() {
    if (!acEditar->isEnabled() || !qryTabela.Active() || qryTabela.IsEmpty()) return;
    TFCadModelo::acEditarExecute();
    if (!isEditing()) return;
    // Editing lifts the block too, because the editor can ask for a further row through
    // appendLine, which would otherwise be aborted.
    Bloqueia_Inclusao = false;
    struct Block {
        TFCadPecaOS* w;
        ~Block() { w->Bloqueia_Inclusao = true; }
    } block{this};
    showLineEditor();
    Grade->setFocus();
}

void TFCadPecaOS::showLineEditor() {
    auto* editor = createForm<TFCadAuxPecaOS>(*this);
    // Abre_Form must return only once the editor is closed: the check below would otherwise cancel
    // a row still being typed, and the callers set the block again on return.
    Abre_Form(editor, 2);
    // a row the editor left pending is dropped, as its "Fechar" does
    if (isEditing()) qryTabela.Cancel();
}

// Works only while Bloqueia_Inclusao is lifted, that is while the editor is open from
// acIncluirExecute or acEditarExecute.
void TFCadPecaOS::appendLine() {
    qryTabela.Append();
}

void TFCadPecaOS::acExcluirExecute() {
    TFCadModelo::acExcluirExecute();
}

void TFCadPecaOS::Confere() {
    // A row already being edited is left alone, so the toggle cannot post someone's half-typed
    // changes.
    if (!qryTabela.Active() || qryTabela.IsEmpty() || isEditing()) return;
    qryTabela.Edit();
    db::Field& conf = qryTabela.FieldByName("CONF");
    // "1" becomes "0"; "0", null or anything else becomes "1".
    conf.setValue(conf.AsString() == "1" ? "0" : "1");
    // After a refusal the row is cancelled, so that the grid does not stay in edit state with the
    // new mark.
    if (!postLine()) qryTabela.Cancel();
}

// Only EAbort, the sign of a refusal, is turned into false; other errors, such as those of the
// database, go on to the caller. With nothing being edited there is nothing to post and the result
// is true.
bool TFCadPecaOS::postLine() {
    if (!isEditing()) return true;
    try {
        qryTabela.Post();
    } catch (const db::EAbort&) {
        return false;
    }
    return true;
}

// Tipo_Preco chooses the product column to read. Text that does not parse as an amount, such as an
// empty one, gives a price of zero.
db::Money TFCadPecaOS::productPrice(const QVariant& produto) {
    const QString text =
        Busca_Descricao("TBL_PRODUTO", PartLineRules::priceColumn(Tipo_Preco), "CODIGO", produto);
    return RoundN(db::Money::parse(text).value_or(db::Money()), 2);
}

void TFCadPecaOS::sbListagemProdClick() {
    if (!sbListagemProd->isEnabled() || !pnInferior->isVisible()) return;
    commitRetaining();
    // The reload keeps the cursor on the current line and makes sure the list of held products
    // below is built from fresh rows.
    openLines(qryTabela.Active() && !qryTabela.IsEmpty() ? keyField().Value() : QVariant());
    commitRetaining();
    SelecaoItens selecao;
    selecao.picker = "TFSelecProduto";
    selecao.prepare = [this](TForm* f) { f->setProperty("Tipo_Preco", Tipo_Preco); };
    // Collects the products already on the order by row index, without moving the grid's cursor.
    for (int row = 0; row < qryTabela.RecordCount(); ++row)
        selecao.held << qryTabela.valueAt(row, qryTabela.FieldByName("CHPRODUTO").Index()).toString();
    // Runs for a picked product: one unit at the price for the window's price type. Its Post goes
    // through the same hooks as a typed line, so each one is committed on its own.
    selecao.append = [this](qint64 key) {
        qryTabela.Append();
        qryTabela.FieldByName("CHPRODUTO").setValue(key);
        qryTabela.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        qryTabela.FieldByName("PRECO").setAsMoney(productPrice(key));
        try {
            qryTabela.Post();
        } catch (...) {
            // The failed row is cancelled before the error is passed on; left pending, it would
            // hold the dataset in insert state.
            if (isEditing()) qryTabela.Cancel();
            throw;
        }
    };
    Bloqueia_Inclusao = false;
    // Each post reloads the lines, so painting is held back to avoid a flicker per product. Resume
    // turns it on again, and blocks inserts, on every way out.
    Grade->setUpdatesEnabled(false);
    struct Resume {
        TFCadPecaOS* w;
        ~Resume() {
            w->Bloqueia_Inclusao = true;
            w->Grade->setUpdatesEnabled(true);
        }
    } resume{this};
    if (!Seleciona_Itens(selecao)) return;
    openLines(qryTabela.Active() && !qryTabela.IsEmpty() ? keyField().Value() : QVariant());
    readTotal();
}

// The client is handed over as a property by name, so the history classes need not be known here.
// If no window is created, nothing opens.
void TFCadPecaOS::openHistory(const QString& className) {
    TForm* f =
        FormRegistry::create(className, [this](TForm* w) { w->setProperty("Cod_Cliente", Cod_Cliente); });
    if (f) Abre_Form(f, 2);
}

// ---- posting ----

void TFCadPecaOS::qryTabelaBeforeInsert() {
    // An order with an NFe gets its message before the silent block is tested. The base hook runs
    // last, only for an insert that is allowed.
    if (rules().temNFe(ibtTabela)) {
        Mensagem(PartLineRules::kComNFeInclusao, MessageKind::Alerta);
        db::Abort();
    }
    if (Bloqueia_Inclusao) db::Abort();
    TFCadModelo::qryTabelaBeforeInsert();
}

void TFCadPecaOS::qryTabelaBeforePost() {
    commitRetaining();
    // A refusal by the rules leaves this hook by exception: the row is not posted,
    // qryTabelaAfterPost does not run and postLine gives false.
    rules().beforePost(qryTabela, ibtTabela);
}

void TFCadPecaOS::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // The key is taken from the row just posted and used to find it again after the reload.
    openLines(keyField().Value());
    commitRetaining();
    readTotal();
    // FormShow sets this to 0, so a 1 tells that at least one line was posted since the window was
    // shown.
    Registro_Alterado = 1;
    commitRetaining();
}

void TFCadPecaOS::qryTabelaBeforeDelete() {
    // The rules come first, so that a refusal stops the deletion before the base hook does its
    // part.
    rules().beforeDelete(ibtTabela);
    TFCadModelo::qryTabelaBeforeDelete();
}

void TFCadPecaOS::qryTabelaAfterDelete() {
    TFCadModelo::qryTabelaAfterDelete();
    commitRetaining();
    readTotal();
}

bool TFCadPecaOS::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grade && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out so that Insert and Delete on the numeric keypad count as
        // plain keys. Other modifiers still matter: Shift+Insert falls through to the base class.
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier) {
            switch (k->key()) {
            case Qt::Key_Insert:
                runGuarded([this] { acIncluirExecute(); });
                return true;
            case Qt::Key_Delete:
                runGuarded([this] { acExcluirExecute(); });
                return true;
            case Qt::Key_F1:
                runGuarded([this] { Confere(); });
                return true;
            default:
                break;
            }
        }
        if (mods == Qt::ControlModifier && k->key() == Qt::Key_L) {
            runGuarded([this] { sbListagemProdClick(); });
            return true;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}
