/*
 * Builds the product tab of the sale editor and drives the editor's line query from it. Buttons,
 * grid keys and double clicks end in the same handlers, run under TForm::runGuarded, and the
 * query's hooks pass inserts, posts and deletes through SaleLineRules before anything is stored.
 * The widgets and the query are members of the editor, so the constructor has to run before
 * setUpLines, which dereferences those widgets to connect them. After a change the transaction is
 * committed and the lines are opened again on a remembered key. While a kit is being inserted,
 * kitInserting_ holds that commit back until endKit settles the whole kit.
 */
#include "SaleProductsPage.h"

#include "CadItensVendaU.h"
#include "CadVendaU.h"
#include "DbGrid.h"
#include "EventHook.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "KitDestinoU.h"
#include "ModuloU.h"
#include "PartLineRules.h"
#include "SaleLineRules.h"
#include "SelecaoItensU.h"
#include "UserAction.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// CCONF and CPRODUTO are selected as typed nulls to reserve two slots in the row, which
// OnCalcFields fills in setUpLines. The product is joined in the where clause, so a line without a
// matching product does not appear, while the left join keeps a product that has no unit.
const QString kItensCadVenda = "select I.*, P.NOME AS PRODUTO, U.SIGLA, P.CODIGO AS COD_PROD, "
                               "CAST(NULL AS VARCHAR(1)) AS CCONF, CAST(NULL AS VARCHAR(200)) AS CPRODUTO\n"
                               "from TBL_ITENS_VENDA I, TBL_PRODUTO P\n"
                               "Left Join TBL_UNIDADE U ON (U.CODIGO = P.CHUNIDADE)\n"
                               "Where I.CHPRODUTO = P.CODIGO AND\n"
                               "I.CHVENDA = :cod\n"
                               "Order by I.CODIGO";
const QString kKitComLinhas =
    "Para selecionar um Kit não pode ter registros inseridos (produtos) na Relação de "
    "produtos da venda!";
// Kept by the database: read after every post, never written.
const char* const kLinhaMantida[] = {"VLSEM_DESC",  "VLCOM_DESC",  "VLTOTAL",     "VLTOTALCUSTO",
                                     "PRECO_CUSTO", "DT_INCLUSAO", "DT_ALTERACAO"};

} // namespace

// Passes what the kit window reports on to the page. It holds a reference and no state of its own;
// SpeedButton5Click keeps it on the stack while the window is open.
class SaleKit : public KitTarget {
public:
    explicit SaleKit(SaleProductsPage& produtos) : produtos_(produtos) {}
    void addProduct(const KitProductLine& line) override { produtos_.addKitLine(line); }
    // Services in a kit are passed over: this page holds product lines.
    void addService(const KitServiceLine&) override {}
    void finish() override { produtos_.endKit(true); }
    void abandon() override { produtos_.endKit(false); }

private:
    SaleProductsPage& produtos_;
};

// Creates the widgets and stores them in the editor's members; nothing is connected yet, because
// the query has no fields until setUpLines prepares it.
SaleProductsPage::SaleProductsPage(TFCadVenda& venda, QTabWidget* tabs) : QObject(&venda), venda_(venda) {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    venda_.lbProdutos = new QLabel("Relação de Produtos da Venda", w);
    venda_.lbProdutos->setObjectName("lbProdutos");
    l->addWidget(venda_.lbProdutos);
    auto* top = new QHBoxLayout;
    l->addLayout(top);
    // The table holds the addresses of the editor's pointers, so the loop below both creates a
    // button and leaves it where setUpLines later looks for it.
    const struct {
        QToolButton** b;
        const char* text;
        const char* name;
    } moves[] = {{&venda_.SpeedButton1, "|<", "SpeedButton1"},
                 {&venda_.SpeedButton2, "<", "SpeedButton2"},
                 {&venda_.SpeedButton3, ">", "SpeedButton3"},
                 {&venda_.SpeedButton4, ">|", "SpeedButton4"}};
    for (const auto& m : moves) {
        *m.b = new QToolButton(w);
        (*m.b)->setText(m.text);
        (*m.b)->setObjectName(m.name);
        (*m.b)->setFocusPolicy(Qt::NoFocus);
    }
    for (const auto& m : moves)
        top->addWidget(*m.b);
    const struct {
        QPushButton** b;
        const char* caption;
        const char* name;
        const char* hint;
    } botoes[] = {{&venda_.sbIncluir, "Incluir", "sbIncluir", ""},
                  {&venda_.sbEditar, "Editar", "sbEditar", ""},
                  {&venda_.sbExcluir, "Excluir", "sbExcluir", ""},
                  {&venda_.sbListagemProd, "Listagem", "sbListagemProd", "Listagem de Produtos (Ctrl + L)"}};
    for (const auto& c : botoes) {
        *c.b = new QPushButton(c.caption);
        (*c.b)->setObjectName(c.name);
        (*c.b)->setToolTip(c.hint);
    }
    // Without NoFocus, a click would take the focus from the grid, and gridEvent would answer the
    // FocusOut by disabling the very line button being pressed.
    for (QPushButton* b : {venda_.sbIncluir, venda_.sbEditar, venda_.sbExcluir, venda_.sbListagemProd}) {
        b->setFocusPolicy(Qt::NoFocus);
        top->addWidget(b);
    }
    // the three line buttons work while the grid has the focus
    for (QPushButton* b : {venda_.sbIncluir, venda_.sbEditar, venda_.sbExcluir})
        b->setEnabled(false);
    top->addStretch();
    venda_.DBGrid1 = new ui::DbGrid(w);
    venda_.DBGrid1->setObjectName("DBGrid1");
    l->addWidget(venda_.DBGrid1, 1);
    venda_.SpeedButton5 = new QPushButton("Insere Kit de Produtos");
    venda_.SpeedButton5->setObjectName("SpeedButton5");
    venda_.SpeedButton5->setFocusPolicy(Qt::NoFocus);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(venda_.SpeedButton5);
    bottom->addStretch();
    l->addLayout(bottom);
    tabs->addTab(w, "Produtos");
}

// Prepare comes before the field settings because the fields are reached here by name and index
// although the query has not been opened yet.
void SaleProductsPage::setUpLines() {
    db::Query& q = venda_.qryItensVenda;
    q.setDatabase(&Modulo->Conect);
    q.setTransaction(&venda_.ibtTabela);
    q.setSQL(kItensCadVenda);
    q.setUpdateObject(&venda_.upItensVenda);
    q.Prepare();
    for (const char* name : kLinhaMantida)
        q.FieldByName(name).ReadOnly = true;
    for (int i = 0; i < q.FieldCount(); ++i) {
        db::Field& f = q.Fields(i);
        if (f.isNumeric() && f.Scale() == 2) f.DisplayFormat = "#0.00";
        if (f.isNumeric() && f.Scale() == 3) f.DisplayFormat = "#0.000";
    }
    // The row arrives as a vector in field order; at() turns a field name into a reference to its
    // slot, so assigning to it writes the calculated value. A CONF of "1" shows as "x", and
    // another value or null shows as blank.
    q.OnCalcFields = [](db::Query& l, std::vector<QVariant>& v) {
        auto at = [&](const char* name) -> QVariant& { return v[size_t(l.FieldByName(name).Index())]; };
        at("CCONF") = at("CONF").toString() == "1" ? QString("x") : QString();
        at("CPRODUTO") = SaleLineRules::productText(at("PRODUTO").toString(), at("SIGLA").toString(),
                                                    {at("COMPRIMENTO"), at("LARGURA"), at("ALTURA")});
    };
    // The rules object is made anew from codigoVenda() at each event, so the hooks follow the sale
    // now on screen and not the one shown when they were installed.
    q.BeforeInsert = [this](db::Query&) {
        SaleLineRules(venda_.codigoVenda()).beforeInsert(venda_.ibtTabela);
    };
    // Runs on each Append, so lines from the listing and from a kit receive these defaults too,
    // before their own values are set.
    q.AfterInsert = [this](db::Query& l) {
        l.FieldByName("PERC_DESC").setAsMoney(venda_.Perc_Desc_Produto);
        l.FieldByName("TIPO_DESC").setValue("V");
    };
    q.BeforePost = [this](db::Query& l) {
        SaleLineRules(venda_.codigoVenda()).beforePost(l, venda_.ibtTabela);
    };
    q.AfterPost = [this](db::Query&) { lineChanged(); };
    q.BeforeDelete = [this](db::Query&) {
        SaleLineRules(venda_.codigoVenda()).beforeDelete(venda_.ibtTabela);
    };
    // The lines are not reopened here, while Delete is still running; sbExcluirClick does that
    // once Delete has returned.
    q.AfterDelete = [this](db::Query&) {
        Registro_Alterado = 1;
        venda_.commitRetaining();
        if (!venda_.isEditing()) venda_.Rele_Documento();
    };

    venda_.DBGrid1->setQuery(&q);
    venda_.DBGrid1->setColumns({{"CCONF", "CF", 3},
                                {"COD_PROD", "Cod.Prod.", 8},
                                {"CPRODUTO", "Produto", 35},
                                {"ESPECIFICACAO", "Espec.", 15},
                                {"SIGLA", "Un.", 4},
                                {"QTD", "Qtd.", 8},
                                {"VL_UNIT", "Vl. Unit.", 10},
                                {"VL_DESC", "Vl. Desc.", 10},
                                {"VL_FRETE", "Vl. Frete", 10},
                                {"VL_SEGURO", "Vl. Seguro", 10},
                                {"VL_OUTRASDESPESAS", "Vl. Outras Desp.", 10},
                                {"VLTOTAL", "Vl. Total", 12}});
    // Columns count from 0: CCONF 0, COD_PROD 1, CPRODUTO 2, ESPECIFICACAO 3. A column added
    // before the specification shifts this index.
    venda_.DBGrid1->setColumnHidden(3, true);
    venda_.DBGrid1->installEventFilter(
        new EventHook(this, [this](QObject*, QEvent* event) { return gridEvent(event); }));
    connect(venda_.DBGrid1, &ui::DbGrid::rowDoubleClicked, this,
            [this] { TForm::runGuarded([this] { sbEditarClick(); }); });
    connect(venda_.DBGrid1, &ui::DbGrid::enterPressed, this,
            [this] { TForm::runGuarded([this] { sbEditarClick(); }); });
    const struct {
        QPushButton* b;
        void (SaleProductsPage::*click)();
    } clicks[] = {{venda_.sbIncluir, &SaleProductsPage::sbIncluirClick},
                  {venda_.sbEditar, &SaleProductsPage::sbEditarClick},
                  {venda_.sbExcluir, &SaleProductsPage::sbExcluirClick},
                  {venda_.sbListagemProd, &SaleProductsPage::sbListagemProdClick},
                  {venda_.SpeedButton5, &SaleProductsPage::SpeedButton5Click}};
    // The init-capture copies the member pointer out of the local table, which no longer exists
    // when the button is pressed.
    for (const auto& c : clicks)
        connect(c.b, &QPushButton::clicked, this,
                [this, click = c.click] { TForm::runGuarded([this, click] { (this->*click)(); }); });
    const struct {
        QToolButton* b;
        void (db::Query::*move)();
    } moves[] = {{venda_.SpeedButton1, &db::Query::First},
                 {venda_.SpeedButton2, &db::Query::Prior},
                 {venda_.SpeedButton3, &db::Query::Next},
                 {venda_.SpeedButton4, &db::Query::Last}};
    for (const auto& m : moves)
        connect(m.b, &QToolButton::clicked, this, [this, move = m.move] {
            TForm::runGuarded([this, move] {
                // The arrows do nothing until the lines are open, since there is no row to move
                // to.
                if (venda_.qryItensVenda.Active()) (venda_.qryItensVenda.*move)();
            });
        });
}

// The query is closed before the key changes so that Open runs with the new one. Without a valid
// locate, the cursor stays where Open leaves it.
void SaleProductsPage::reopenLines(const QVariant& locate) {
    db::Query& q = venda_.qryItensVenda;
    q.Close();
    q.ParamByName("cod").setAsInteger(venda_.codigoVenda());
    q.Open();
    if (locate.isValid()) q.Locate("CODIGO", locate);
}

// The header is read again only when it is not being edited, so that values being typed there are
// not replaced; the lines are reopened either way.
void SaleProductsPage::releVenda(const QVariant& locate) {
    if (!venda_.isEditing()) venda_.Rele_Documento();
    reopenLines(locate);
}

// Focus events return false so the grid still handles them; a key with an action here returns true
// and is used up.
bool SaleProductsPage::gridEvent(QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // another window or a popup taking the focus is no entering or leaving
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        // only for a group that may change the sale
        const bool altera = venda_.Perm_Modifica || venda_.Perm_Inclui;
        // FocusIn enables the three buttons when either right is held; FocusOut disables them
        // whatever the rights are.
        for (QPushButton* b : {venda_.sbIncluir, venda_.sbEditar, venda_.sbExcluir})
            b->setEnabled(event->type() == QEvent::FocusIn && altera);
        // the sale as stored now, the lines unchanged: nothing is posted again
        TForm::runGuarded([this] {
            db::Query& q = venda_.qryItensVenda;
            // The Browse check keeps a line being inserted or edited out of this, and the
            // isEditing check does the same for a header being typed.
            if (q.Active() && !q.IsEmpty() && q.State() == db::DataSetState::Browse && !venda_.isEditing())
                venda_.Rele_Documento();
        });
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    // Enter on the numeric keypad arrives with KeypadModifier set. Left in, it would fail the
    // NoModifier test below and the key would not open the line.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    void (SaleProductsPage::*action)() = nullptr;
    if (mods == Qt::ControlModifier && k->key() == Qt::Key_L)
        action = &SaleProductsPage::sbListagemProdClick;
    else if (mods == Qt::NoModifier)
        switch (k->key()) {
        case Qt::Key_Insert:
            action = &SaleProductsPage::sbIncluirClick;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            action = &SaleProductsPage::sbEditarClick;
            break;
        case Qt::Key_Delete:
            action = &SaleProductsPage::sbExcluirClick;
            break;
        case Qt::Key_F1:
            action = &SaleProductsPage::Confere;
            break;
        default:
            break;
        }
    // Keys without an action go on to the grid, for example the arrows, or Delete pressed together
    // with Shift.
    if (!action) return false;
    TForm::runGuarded([this, action] { (this->*action)(); });
    return true;
}

// More than a test: it may save the header and open the lines. The save comes before the key check
// because a new sale may have no key until it is stored. Callers use Append, IsEmpty or the fields
// straight after it and so rely on the lines being open.
bool SaleProductsPage::saleReady() {
    // the rights are asked by each button's action; a sale with an NF-e is told by the line rules, in the
    // words of each change
    if (venda_.isEditing() && !venda_.Salva_Documento()) return false;
    if (venda_.codigoVenda() == 0) return false;
    if (!venda_.qryItensVenda.Active()) reopenLines();
    return true;
}

// The right is tested before saleReady, so a refused user does not cause the header to be saved.
// Append runs BeforeInsert, and a rule that throws there stops the handler before the dialog
// opens.
void SaleProductsPage::sbIncluirClick() {
    const UserAction acao(&venda_, {venda_.Direito_Registro()});
    if (!acao || !saleReady()) return;
    venda_.qryItensVenda.Append();
    openLineDialog();
}

void SaleProductsPage::sbEditarClick() {
    const UserAction acao(&venda_, {venda_.Direito_Registro()});
    // IsEmpty is asked last because saleReady may just have opened the lines.
    if (!acao || !saleReady() || venda_.qryItensVenda.IsEmpty()) return;
    venda_.qryItensVenda.Edit();
    openLineDialog();
}

// Expects the query already in insert or edit state, as sbIncluirClick and sbEditarClick leave it;
// the dialog works on that pending row.
void SaleProductsPage::openLineDialog() {
    db::Query& q = venda_.qryItensVenda;
    auto* dialog = createForm<TFCadItensVenda>(&venda_, &venda_);
    Abre_Form(dialog, 2);
    // a line the dialog left pending is dropped, never half-written
    if (q.Active() && q.State() != db::DataSetState::Browse) q.Cancel();
    // The key is taken after the Cancel above, so an abandoned insert comes back to the row the
    // cursor fell back to, and an empty sale gives an invalid key and no locate.
    const QVariant current = q.Active() && !q.IsEmpty() ? q.FieldByName("CODIGO").Value() : QVariant();
    venda_.DBGrid1->setFocus();
    releVenda(current);
}

// The sale and its lines are read again whether or not the delete went through, so the grid shows
// what is stored; a failure is then rethrown for runGuarded.
void SaleProductsPage::sbExcluirClick() {
    const UserAction acao(&venda_, {venda_.Direito_Registro()});
    if (!acao || !saleReady() || venda_.qryItensVenda.IsEmpty()) return;
    try {
        venda_.qryItensVenda.Delete();
    } catch (...) {
        releVenda();
        throw;
    }
    releVenda();
}

// Does not go through saleReady, so a pending header is not saved here. The Post still runs
// BeforePost and lineChanged, so the mark obeys the line rules and is committed like another
// change.
void SaleProductsPage::Confere() {
    db::Query& q = venda_.qryItensVenda;
    if (!q.Active() || q.IsEmpty() || q.State() != db::DataSetState::Browse) return;
    const UserAction acao(&venda_, {venda_.Direito_Registro()});
    if (!acao || !venda_.Alteracao_Permitida()) return;
    q.Edit();
    db::Field& conf = q.FieldByName("CONF");
    // A toggle between "1" and "0": "1" becomes "0", and another value, such as an empty one,
    // becomes "1".
    conf.setValue(conf.AsString() == "1" ? "0" : "1");
    try {
        q.Post();
    } catch (...) {
        // A refused post leaves the row in edit state and has to be cancelled. If the failure came
        // later, from lineChanged, the row may already be back in Browse, with nothing to cancel.
        if (q.State() != db::DataSetState::Browse) q.Cancel();
        throw;
    }
}

void SaleProductsPage::lineChanged() {
    // A commit here would make a kit's first lines permanent before the kit is finished, and
    // endKit could no longer roll them back.
    if (kitInserting_) return;
    Registro_Alterado = 1;
    venda_.commitRetaining();
    // The key has to be read before releVenda closes the query; it puts the cursor back on the
    // line just posted.
    const QVariant posted = venda_.qryItensVenda.FieldByName("CODIGO").Value();
    releVenda(posted);
}

void SaleProductsPage::sbListagemProdClick() {
    // Ctrl+L reaches this handler without the button, so its enabled state is checked by hand.
    if (!venda_.sbListagemProd->isEnabled()) return;
    venda_.commitRetaining();
    if (!venda_.isEditing()) venda_.Rele_Documento();
    venda_.commitRetaining();
    const UserAction acao(&venda_, {venda_.Direito_Registro()});
    if (!acao || !saleReady()) return;
    db::Query& q = venda_.qryItensVenda;
    SelecaoItens selecao;
    selecao.picker = "TFSelecProduto";
    selecao.abridora = &venda_;
    selecao.prepare = [this](TForm* f) { f->setProperty("Tipo_Preco", venda_.Tipo_Preco); };
    const int produto = q.FieldByName("CHPRODUTO").Index();
    // The keys of products already on the sale go to the picker as text, one per line.
    for (int row = 0; row < q.RecordCount(); ++row)
        selecao.held << q.valueAt(row, produto).toString();
    // Called with a product key to add one line with quantity 1. Each Post ends in lineChanged and
    // its commit, so if the third of five products fails, the first two stay on the sale.
    selecao.append = [this, &q](qint64 key) {
        const QString texto =
            Busca_Descricao("TBL_PRODUTO", PartLineRules::priceColumn(venda_.Tipo_Preco), "CODIGO", key);
        // A price that is missing or cannot be read as money becomes zero, and the line is still
        // added.
        const db::Money preco = db::Money::fromStoredText(texto).value_or(db::Money());
        q.Append();
        q.FieldByName("CHPRODUTO").setValue(key);
        q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        q.FieldByName("VL_UNIT").setAsMoney(preco);
        if (venda_.Perc_Desc_Produto > db::Money()) {
            q.FieldByName("PERC_DESC").setAsMoney(venda_.Perc_Desc_Produto);
            q.FieldByName("VL_DESC").setAsMoney(
                SaleLineRules::pickerDiscount(venda_.Perc_Desc_Produto, preco));
        }
        try {
            q.Post();
        } catch (...) {
            if (q.State() != db::DataSetState::Browse) q.Cancel();
            throw;
        }
    };
    const QVariant current = q.IsEmpty() ? QVariant() : q.FieldByName("CODIGO").Value();
    // The destructor rereads the sale even when Seleciona_Itens throws, and puts the cursor on the
    // line that was current before picking. runGuarded is needed inside it because an exception
    // leaving a destructor ends the program.
    struct Reread {
        SaleProductsPage* p;
        QVariant at;
        ~Reread() {
            TForm::runGuarded([this] { p->releVenda(at); });
        }
    } reread{this, current};
    Seleciona_Itens(selecao);
}

void SaleProductsPage::SpeedButton5Click() {
    const UserAction acao(&venda_, {venda_.Direito_Registro()});
    if (!acao || !saleReady()) return;
    // Read again so the emptiness test looks at the stored lines and not at an older result.
    reopenLines();
    if (!venda_.qryItensVenda.IsEmpty()) {
        Mensagem(kKitComLinhas, MessageKind::Informacao);
        return;
    }
    // The window receives the address of this local object, so it must have finished with the kit
    // before the handler returns.
    SaleKit kit(*this);
    TForm* f = FormRegistry::create("TFCadItensKit_venda", &venda_, [&](TForm* w) {
        w->setProperty("Tipo_Documento", "V");
        w->setProperty("Destino_Kit", QVariant::fromValue<KitTarget*>(&kit));
    });
    if (f) Abre_Form(f, 2);
    releVenda();
}

// The flag goes up before Append so that the AfterPost of this line finds it set. If Post throws,
// the row stays pending and the flag stays up until endKit clears both.
void SaleProductsPage::addKitLine(const KitProductLine& line) {
    kitInserting_ = true;
    db::Query& q = venda_.qryItensVenda;
    q.Append();
    const struct {
        const char* name;
        db::Money value;
    } values[] = {{"QTD", line.qtd},          {"VL_UNIT", line.valorUnit},
                  {"VL_DESC", line.desconto}, {"VL_FRETE", line.frete},
                  {"VL_SEGURO", line.seguro}, {"VL_OUTRASDESPESAS", line.outrasDespesas}};
    q.FieldByName("CHPRODUTO").setValue(line.produto);
    for (const auto& v : values)
        q.FieldByName(v.name).setAsMoney(v.value);
    q.Post();
}

// The flag is lowered first so later single lines commit again, and a half-entered row is
// cancelled before the transaction is settled. With keep false, a kit abandoned after three posted
// lines leaves none of them, since none was committed on its own.
void SaleProductsPage::endKit(bool keep) {
    kitInserting_ = false;
    if (venda_.qryItensVenda.State() != db::DataSetState::Browse) venda_.qryItensVenda.Cancel();
    // the kit's lines are kept or dropped together
    if (keep) {
        Registro_Alterado = 1;
        venda_.commitRetaining();
    } else {
        venda_.ibtTabela.RollbackRetaining();
    }
    releVenda();
}
