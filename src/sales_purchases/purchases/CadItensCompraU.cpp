/*
 * Edits one line of a purchase through controls bound straight to the purchase editor's
 * qryItensCompra. The constructor builds the panels, gives the lookups their searches and listens
 * to the record's fieldChanged signal, so a new product or classification key refreshes the boxes
 * that depend on it. FormShow reloads the combo lists and fills those boxes for the line already
 * there. Leaving an amount posts the line and reopens it for editing, so the values the editor
 * derives show up while the user is still typing. The editor must outlive every use of the line,
 * because linha() reaches the record through it.
 */
#include "CadItensCompraU.h"

#include "CadCompraU.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "EventHook.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "Query.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The aliases Ref, Codigo and Nome are the names setUpProductLookups gives as Colunas and
// CampoChave, so they change together. Only products with SITUACAO 'A' are found by the search.
const QString kPesquisaRef =
    "Select P.REFERENCIA AS Ref,P.CODIGO AS Codigo, P.Nome AS Nome\rFROM TBL_PRODUTO P\r"
    "WHERE P.REFERENCIA LIKE %1\r      AND P.SITUACAO = 'A'\rORDER BY P.REFERENCIA";
const QString kPesquisaNome =
    "Select P.REFERENCIA AS Ref,P.CODIGO AS Codigo, P.Nome AS Nome\rFROM TBL_PRODUTO P\r"
    "WHERE P.NOME LIKE %1\r      AND P.SITUACAO = 'A'\rORDER BY P.NOME";
// Searched by description but sorted by the classification code; the aliases NCMSH and Descricao
// are repeated in the lookup's Colunas.
const QString kPesquisaNCM = "Select C.CL_FISC AS NCMSH, C.DESCRICAO AS Descricao, C.CODIGO\r"
                             "FROM TBL_CLASSIF_FISCAL C\rWHERE C.DESCRICAO LIKE %1\rORDER BY C.CL_FISC";
// The left join keeps a product without a unit: its price and stock still arrive and only SIGLA is
// null.
const QString kProduto = "select P.PRECOCOMPRA, P.ESTFISICO, U.SIGLA from TBL_PRODUTO P\n"
                         "left join TBL_UNIDADE U on U.CODIGO = P.CHUNIDADE\nwhere P.CODIGO = :COD";
// The newest line of the product: latest purchase date, then highest line key.
const QString kUltimaCompra = "select first 1 C.DATA, I.VL_UNIT from TBL_ITENS_COMPRA I\n"
                              "join TBL_COMPRA C on C.CODIGO = I.CHCOMPRA\n"
                              "where I.CHPRODUTO = :COD\n"
                              "order by C.DATA desc nulls last, I.CODIGO desc";
const QString kHintIPI =
    "Informar os campos %IPI e V. Base IPI\ncaso o cálculo do IPI seja por\nalíquota ou os "
    "campos Qtd. Unid. e Vl. por Unid. Trib. caso o cálculo do IPI seja\nvalor por unidade.";

// One combo and the query that fills it. The pointer to member lets a single constant table serve
// every dialog instance, with the combo resolved on the instance in loadLists.
struct ListDef {
    ui::DbLookupCombo* TFCadItensCompra::*combo;
    const char* field;
    const char* sql;
};

// Each query must return CODIGO and DESCRICAO, the two names loadLists passes on as key and text.
// DESCRICAO is the code and the text joined, and "order by 2" sorts on that joined text. The ICMS
// combo takes two groups of codes, ICMS and ICMS_CSOSN.
const ListDef kListas[] = {
    {&TFCadItensCompra::cbCFOP, "CH_CFOP",
     "select CODIGO, CFOP || ' - ' || DESCRICAO AS DESCRICAO from TBL_NATUREZA_OP order by CFOP"},
    {&TFCadItensCompra::cbOrigem, "CH_ORIGEM_MERCADORIA",
     "select CODIGO, NUMERO || ' - ' || DESCRICAO AS DESCRICAO from TBL_NF_ORIGEM_MERCADORIA order by "
     "NUMERO"},
    {&TFCadItensCompra::cbCstIcms, "CHSITUACAO_TRIB",
     "select CODIGO, CST || ' - ' || DESCRICAO AS DESCRICAO from TBL_SITUACAO_TRIB\n"
     "where IMP_TRIBUTACAO='ICMS'  OR IMP_TRIBUTACAO='ICMS_CSOSN' order by 2"},
    {&TFCadItensCompra::cbCstIpi, "CH_O09_CST_IPI",
     "select CODIGO, CST || ' - ' || DESCRICAO AS DESCRICAO from TBL_SITUACAO_TRIB\n"
     "where IMP_TRIBUTACAO='IPI' order by 2"},
    {&TFCadItensCompra::cbCstPis, "CH_Q06_CST_PIS",
     "select CODIGO, CST || ' - ' || DESCRICAO AS DESCRICAO from TBL_SITUACAO_TRIB\n"
     "where IMP_TRIBUTACAO='PIS' order by 2"},
    {&TFCadItensCompra::cbCstCofins, "CH_S06_CST_COFINS",
     "select CODIGO, CST || ' - ' || DESCRICAO AS DESCRICAO from TBL_SITUACAO_TRIB\n"
     "where IMP_TRIBUTACAO='COFINS' order by 2"},
};

// A box for information only. Without focus it cannot pull the cursor out of an amount, so
// clicking it does not post the line.
QLineEdit* infoBox(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QString naoEncontrado(const QString& rotulo) {
    return rotulo + " não encontrado(a)!!! Para selecionar um(a) " + rotulo +
           " já cadastrado(a) clique no botão filtro (seta para baixo) ao lado do campo " + rotulo +
           " !!!\n" + "Verifique também se possui algum(a) " + rotulo + " já cadastrado(a) !!!";
}

} // namespace

// Needs a purchase editor whose qryItensCompra already has its fields, as the controls bind to
// them and their positions are read here. The hook comes first because amount() installs it on
// every box it makes.
TFCadItensCompra::TFCadItensCompra(TFCadCompra* compra) : TFCadSubModelo(nullptr), compra_(compra) {
    // leaving an amount (not for another window or a popup) posts the line
    amountHook_ = new EventHook(this, [this](QObject*, QEvent* event) {
        // The hook answers false on each path, so the box still handles its own focus event.
        if (event->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Opening a popup or switching to another window also sends FocusOut, yet the user has not
        // finished with the amount. The visibility test keeps a dialog being hidden from posting.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && isVisible())
            runGuarded([this] { dbeQtdExit(); });
        return false;
    });
    setWindowTitle("Itens da Compra");
    Tag = 0;
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    // The order of the list is the order of the panels from top to bottom.
    for (auto build : {&TFCadItensCompra::buildProduct, &TFCadItensCompra::buildAmounts,
                       &TFCadItensCompra::buildTabs, &TFCadItensCompra::buildInfo}) {
        auto* w = new QWidget(Panel2);
        body->addWidget(w);
        (this->*build)(w);
    }
    // Has to follow the builders: the product lookups are created in buildProduct and the
    // classification lookup in buildTabs.
    setUpProductLookups();

    // The base's record buttons have nothing to act on, since its record actions are empty in this
    // class. Two buttons working on the purchase line take their place.
    for (QToolButton* b : {spIncluir, spEditar, spSalvar, spExcluir, spCancelar, spFechar})
        b->hide();
    spSalvarItem = new QPushButton("Salvar", PanelBtn2);
    spSalvarItem->setObjectName("spSalvar");
    spCancelarItem = new QPushButton("Cancelar", PanelBtn2);
    spCancelarItem->setObjectName("spCancelar");
    // Like the amounts' neighbours, the two buttons take no focus: pressing them is no leaving of an amount.
    for (QPushButton* b : {spSalvarItem, spCancelarItem}) {
        b->setFocusPolicy(Qt::NoFocus);
        PanelBtn2->layout()->addWidget(b);
    }
    connect(spSalvarItem, &QPushButton::clicked, this, [this] { runGuarded([this] { spSalvarClick(); }); });
    connect(spCancelarItem, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spCancelarClick(); }); });

    // The signal carries a field's position, not its name, so both positions are looked up once
    // and captured by value.
    const int produto = linha().FieldByName("CHPRODUTO").Index();
    const int ncm = linha().FieldByName("CHCLASSIF_FISCAL").Index();
    // A product change arriving here counts as chosen and may set the price. That write to VL_UNIT
    // raises the signal again, but with a position that matches neither test, so it does not loop.
    connect(&linha(), &db::Query::fieldChanged, this, [this, produto, ncm](int index) {
        if (index == produto) runGuarded([this] { dbChProdutoChange(true); });
        if (index == ncm) runGuarded([this] { showClassification(); });
    });
}

// The editor may already be gone, in which case the QPointer is null and there is nothing to
// disconnect. Otherwise the line's signal is cut before the members its handlers use are
// destroyed. The list queries are created with new in loadLists and belong to this dialog.
TFCadItensCompra::~TFCadItensCompra() {
    if (compra_) disconnect(&compra_->qryItensCompra, nullptr, this, nullptr);
    qDeleteAll(lists_);
}

// Dereferences compra_ without a test, so it may be called only while the editor exists.
db::Query& TFCadItensCompra::linha() {
    return compra_->qryItensCompra;
}

// Guards the posts, the cancels and the price write, which make sense only on a line in insert or
// edit state.
bool TFCadItensCompra::editando() {
    const db::DataSetState s = linha().State();
    return s == db::DataSetState::Insert || s == db::DataSetState::Edit;
}

// ---- layout ----

ui::DbCurrencyEdit* TFCadItensCompra::amount(QWidget* p, const QString& fieldName) {
    // The field name doubles as the object name, which buildAmounts and buildTabs use to find
    // boxes again. The event filter is what makes leaving the box post the line, so a box created
    // without this method does not post.
    auto* e = new ui::DbCurrencyEdit(p);
    e->setObjectName(fieldName);
    e->bind(&linha(), fieldName);
    e->installEventFilter(amountHook_);
    return e;
}

void TFCadItensCompra::buildProduct(QWidget* p) {
    FieldGrid g(p, &linha());
    edRef = g.add("Ref.", new TLookupField(p));
    edProduto = g.add("Produto", new TLookupField(p), true);
}

void TFCadItensCompra::buildAmounts(QWidget* p) {
    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(0, 0, 0, 0);
    // The boxes read as one calculation from left to right: 2 X 10,00 = 20,00, less 1,00 = 19,00,
    // plus 3,00 of freight = 22,00. This table only lays it out; the entries marked false show
    // stored fields and nothing is calculated here.
    const struct {
        const char* sign;
        const char* label;
        const char* field;
        bool typed;
    } terms[] = {{"", "Qtd.", "QTD", true},
                 {"X", "Vl. Unit.", "VL_UNIT", true},
                 {"=", "Vl. S/ Desc.", "VLSEM_DESC", false},
                 {"-", "Vl. Desc.", "VL_DESC", true},
                 {"=", "Vl. C/ Desc.", "VLCOM_DESC", false},
                 {"+", "Vl. Frete", "VL_FRETE", true},
                 {"+", "Vl. Seguro", "VL_SEGURO", true},
                 {"+", "Vl. Outras Desp.", "VL_OUTRASDESPESAS", true},
                 {"=", "Vl. Total", "VLTOTAL", false}};
    int c = 0;
    for (const auto& t : terms) {
        // The first term has no sign and takes one grid column, each later one takes two. Qtd.
        // sits in column 0, the X in 1 and Vl. Unit. in 2; the caption goes in the row above its
        // box.
        if (*t.sign) grid->addWidget(new QLabel(t.sign, p), 1, c++);
        grid->addWidget(new QLabel(t.label, p), 0, c);
        ui::DbCurrencyEdit* e = nullptr;
        if (t.typed) {
            e = amount(p, t.field);
        } else {
            // A result is made without amount(), so it has no posting hook. It is locked at the
            // data link as well as in the box, and takes no focus, so Tab goes on to the next
            // typed amount.
            e = new ui::DbCurrencyEdit(p);
            e->setObjectName(t.field);
            e->bind(&linha(), t.field);
            e->link().setReadOnly(true);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        linha().FieldByName(t.field).DisplayLabel = t.label;
        grid->addWidget(e, 1, c++);
    }
    // Found by the object names set in amount(), so these strings must stay equal to the field
    // names in the table above.
    dbeQtd = p->findChild<ui::DbCurrencyEdit*>("QTD");
    dbeVlUnit = p->findChild<ui::DbCurrencyEdit*>("VL_UNIT");
    dbeVlDesc = p->findChild<ui::DbCurrencyEdit*>("VL_DESC");
}

void TFCadItensCompra::buildTabs(QWidget* p) {
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(p);
    PageControl1->setObjectName("PageControl1");
    l->addWidget(PageControl1);
    auto tab = [this](const QString& caption) {
        auto* w = new QWidget;
        PageControl1->addTab(w, caption);
        return w;
    };
    auto combo = [this](FieldGrid& g, const QString& label, ui::DbLookupCombo*& target,
                        const QString& field) {
        // target is a reference to the dialog's member, so this assignment sets cbCFOP and the
        // others. loadLists later reaches the combos through those members and needs them all set.
        target = g.add(label, new ui::DbLookupCombo(g.body()));
        target->setObjectName(field);
        target->bind(&linha(), field);
    };
    // These boxes also come from amount(), so leaving a tax amount posts the line just as leaving
    // the quantity does.
    auto amounts = [this](FieldGrid& g, const QList<std::pair<QString, QString>>& fields) {
        for (const auto& [label, field] : fields)
            g.add(label, amount(g.body(), field));
    };

    QWidget* geral = tab("Dados Gerais");
    FieldGrid gg(geral, &linha());
    // The lookup shows the description while the box beside it shows the code, which
    // showClassification fills in.
    edClassifFiscalSai = gg.add("Descrição NCM/SH (Saída)", new TLookupField(geral));
    edNCMSH = gg.add("NCM/SH", infoBox(geral, "edNCMSH"), true);
    combo(gg, "CFOP - Natureza Operação", cbCFOP, "CH_CFOP");
    combo(gg, "Origem Mercadoria", cbOrigem, "CH_ORIGEM_MERCADORIA");
    combo(gg, "CST ICMS", cbCstIcms, "CHSITUACAO_TRIB");
    gg.field<ui::DbMemo>("Informações Adicionais", "V01_INFADPROD");

    QWidget* icms = tab("ICMS");
    FieldGrid gi(icms, &linha());
    // Unlike the ST and IPI amounts, the three ICMS values are shown only: locked, without focus
    // and without the posting hook.
    for (const auto& [label, field] : {std::pair<QString, QString>{"% ICMS", "PORC_ICMS"},
                                       {"B. Icms", "VL_BASE_ICMS"},
                                       {"Vl. Icms", "VL_ICMS"}}) {
        auto* e = gi.field<ui::DbCurrencyEdit>(label, field);
        e->link().setReadOnly(true);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }

    FieldGrid gst(tab("ST"), &linha());
    amounts(gst, {{"% ICMS ST", "N22_PICMSST"}, {"B. Icms ST", "N21_VBCST"}, {"Vl. Icms ST", "N23_VICMSST"}});
    FieldGrid gsn(tab("Simples Nacional"), &linha());
    amounts(gsn, {{"% Aliquota Cred. (Simples Nacional)", "N29_PCREDSN"},
                  {"Vl. Cred. ICMS (Simples Nacional)", "N30_VCREDICMSSN"}});

    FieldGrid gipi(tab("IPI"), &linha());
    combo(gipi, "CST IPI", cbCstIpi, "CH_O09_CST_IPI");
    amounts(gipi, {{"% IPI", "PORC_IPI"},
                   {"Vl. Base IPI", "O10_VBC"},
                   {"Vl. IPI", "O14_VIPI"},
                   {"Qtd Unid.", "O11_QUNID"},
                   {"Vl. por Unid. Trib.", "O12_VUNID"}});
    // The result of findChild is used without a test, so each name here must also be in the IPI
    // list above. The box for the IPI value itself gets no hint.
    for (const char* name : {"PORC_IPI", "O10_VBC", "O11_QUNID", "O12_VUNID"})
        gipi.body()->findChild<QWidget*>(name)->setToolTip(kHintIPI);

    FieldGrid gpis(tab("PIS"), &linha());
    combo(gpis, "CST PIS", cbCstPis, "CH_Q06_CST_PIS");
    amounts(gpis, {{"% PIS", "Q08_PPIS"},
                   {"Vl. Base PIS", "Q07_VBC"},
                   {"Vl. PIS", "Q09_VPIS"},
                   {"Qtd Unid.", "Q10_QBCPROD"},
                   {"Vl. por Unid. Trib.", "Q11_VALIQPROD"}});
    FieldGrid gcof(tab("COFINS"), &linha());
    combo(gcof, "CST COFINS", cbCstCofins, "CH_S06_CST_COFINS");
    amounts(gcof, {{"% COFINS", "S08_PCOFINS"},
                   {"Vl. Base COFINS", "S07_VBC"},
                   {"Vl. COFINS", "S11_VCOFINS"},
                   {"Qtd Unid.", "S09_QBCPROD"},
                   {"Vl. por Unid. Trib.", "S10_VALIQPROD"}});
    FieldGrid gii(tab("Imposto de Importação (II)"), &linha());
    amounts(gii, {{"Vl. BC II", "P02_VBC"},
                  {"Vl. Desp. Aduaneiras", "P03_VDESPADU"},
                  {"Vl. IOF", "P05_VIOF"},
                  {"Vl. Imp. II", "P04_VII"}});
}

void TFCadItensCompra::buildInfo(QWidget* p) {
    FieldGrid g(p);
    edDtUltCompra = g.add("Dt. Ult. Compra", infoBox(p, "edDtUltCompra"));
    edPrUltCompra = g.add("Pr. Ult. Compra", infoBox(p, "edPrUltCompra"), true);
    edUnidade = g.add("Unidade de Compra", infoBox(p, "edUnidade"), true);
    edEstoque = g.add("Estoque", infoBox(p, "edEstoque"), true);
}

// Both product boxes are bound to the same CHPRODUTO key and differ in the column they search and
// show: REFERENCIA in one, NOME in the other.
void TFCadItensCompra::setUpProductLookups() {
    const struct {
        TLookupField* lk;
        const char* name;
        QString sql, locate, label, description;
    } products[] = {{edRef, "edRef", kPesquisaRef, "REF", "Ref.", "REFERENCIA"},
                    {edProduto, "edProduto", kPesquisaNome, "NOME", "Produto", "NOME"}};
    for (const auto& s : products) {
        TLookupField* lk = s.lk;
        lk->setObjectName(s.name);
        lk->bind(&linha(), "CHPRODUTO");
        lk->SqlPesquisa = s.sql;
        lk->Colunas = "Ref;Nome";
        lk->CampoChave = "CODIGO";
        lk->CampoLocalizar = s.locate;
        lk->TituloPesquisa = "Produtos Selecionados";
        lk->Rotulo = s.label;
        lk->TabelaDescricao = "TBL_PRODUTO";
        lk->CampoDescricao = s.description;
        lk->ClasseEditor = "TFCadProdutos";
        lk->PerguntaInclusao = false;
        // "Limpa o campo" clears the texts only: the line keeps its product.
        lk->LimpaSoTexto = true;
        const QString label = s.label;
        // lk and label are captured by value because the table they come from ends with this
        // method, while the handler runs much later.
        lk->NaoEncontrado = [this, lk, label] {
            Mensagem(naoEncontrado(label), MessageKind::Alerta);
            lk->edLookup->clear();
            lk->edLookup->setFocus();
        };
    }
    // The two boxes describe one product, so a single clear button serves both: the one beside the
    // name also empties the reference text.
    edRef->sbLimpa->hide();
    connect(edProduto->sbLimpa, &QToolButton::clicked, this, [this] { edRef->edLookup->clear(); });
    // A product taken by its reference or a new one moves on to the quantity.
    connect(edRef, &TLookupField::chaveAlterada, this, [this](const QVariant& key) {
        // An invalid key means no product was taken, so the focus stays where it is.
        if (key.isValid()) dbeQtd->setFocus();
    });
    // The flag outlives this method because each handler holds a share of it. Prepara_Editor
    // copies the product editor's Inclusao property into it and the click handler reads it; the
    // reset there keeps one answer from counting for a later click.
    auto novo = std::make_shared<bool>(false);
    for (TLookupField* lk : {edRef, edProduto}) {
        lk->Prepara_Editor = [novo](TForm* f) { *novo = f->property("Inclusao").toBool(); };
        connect(lk->sbNovo, &QToolButton::clicked, this, [this, novo] {
            if (*novo) dbeQtd->setFocus();
            *novo = false;
        });
    }

    TLookupField* ncm = edClassifFiscalSai;
    ncm->setObjectName("edClassifFiscalSai");
    ncm->bind(&linha(), "CHCLASSIF_FISCAL");
    ncm->SqlPesquisa = kPesquisaNCM;
    ncm->Colunas = "NCMSH;Descricao";
    ncm->CampoChave = "CODIGO";
    ncm->CampoLocalizar = "DESCRICAO";
    ncm->TituloPesquisa = "NCM/SH Selecionadas";
    ncm->Rotulo = "CHCLASSIF_FISCAL";
    ncm->TabelaDescricao = "TBL_CLASSIF_FISCAL";
    ncm->CampoDescricao = "DESCRICAO";
    ncm->ClasseEditor = "TFCadClassif_Fiscal";
    // Answers false when the line is in neither insert nor edit state.
    ncm->Antes_Pesquisa = [this] { return editando(); };
}

// ---- showing and closing ----

void TFCadItensCompra::loadLists() {
    // The queries are created and tied to their combos on the first show only; a second round
    // would add duplicates to lists_.
    if (lists_.isEmpty())
        for (const ListDef& d : kListas) {
            auto* q = new db::Query(&Modulo->Conect, &ibtTabela);
            q->setSQL(d.sql);
            lists_ << q;
            (this->*d.combo)->setListSource(q, "CODIGO", "DESCRICAO");
        }
    // Closed and reopened on each show, so the combos offer what the tables hold now.
    for (db::Query* q : lists_) {
        q->Close();
        q->Open();
    }
}

void TFCadItensCompra::FormShow() {
    TFCadSubModelo::FormShow();
    loadLists();
    // The button for a new record is enabled only if the editor class it would open is registered.
    for (TLookupField* lk : {edRef, edProduto, edClassifFiscalSai})
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    for (TLookupField* lk : {edRef, edProduto, edClassifFiscalSai})
        lk->Atualiza();
    // No field changed, so the signal has not filled the boxes for this line. With false the price
    // is left alone: a line at 12,50 stays so even if the product's PRECOCOMPRA is now 15,00.
    dbChProdutoChange(false);
    showClassification();
    edRef->edLookup->setFocus();
}

void TFCadItensCompra::FormClose() {
    // a line never posted is dropped; a posted one keeps its stored values
    runGuarded([this] {
        // After "Salvar" or "Cancelar" the line is no longer being edited and nothing is left to
        // do; this covers the window being closed another way.
        if (editando()) linha().Cancel();
    });
    TFCadSubModelo::FormClose();
}

// ---- the line ----

void TFCadItensCompra::dbeQtdExit() {
    // Reopening the line after the post lets the user go on typing. If Post throws, Edit is
    // skipped and the hook's runGuarded receives the error. Once a new line has been posted, a
    // later cancel no longer removes it: with quantity 2 posted and a price then typed but not
    // left, "Cancelar" drops the price and keeps the line.
    if (!editando()) return;
    linha().Post();
    linha().Edit();
}

void TFCadItensCompra::dbChProdutoChange(bool chosen) {
    db::Query& l = linha();
    const QVariant key = l.Active() ? l.FieldByName("CHPRODUTO").Value() : QVariant();
    // Emptied before any early return, so data of the previous product never stays beside a new or
    // missing one.
    for (QLineEdit* e : {edDtUltCompra, edPrUltCompra, edUnidade, edEstoque})
        e->clear();
    // Null and 0 both mean that the line has no product yet.
    if (!key.isValid() || key.toLongLong() == 0) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kProduto);
    q.ParamByName("COD").setValue(key);
    q.Open();
    // A key without a product row leaves unit and stock blank and the price untouched; the last
    // purchase is looked up all the same.
    if (!q.IsEmpty()) {
        edUnidade->setText(q.FieldByName("SIGLA").AsString());
        // Shown with two decimals and a decimal comma, without thousands separators: 1234.5
        // becomes "1234,50".
        edEstoque->setText(q.FieldByName("ESTFISICO").AsMoney().toString(2).replace('.', ','));
        // Only a product chosen in the dialog sets the price; an opened line keeps its own.
        if (chosen && editando()) l.FieldByName("VL_UNIT").setAsMoney(q.FieldByName("PRECOCOMPRA").AsMoney());
    }
    // The same query object is used again, so it is closed before its SQL is replaced.
    q.Close();
    q.setSQL(kUltimaCompra);
    q.ParamByName("COD").setValue(key);
    q.Open();
    // A product with no purchase line yet leaves the date and price boxes blank.
    if (!q.IsEmpty()) {
        edDtUltCompra->setText(q.FieldByName("DATA").AsDate().toString("dd/MM/yyyy"));
        edPrUltCompra->setText(q.FieldByName("VL_UNIT").AsMoney().toString(2).replace('.', ','));
    }
    q.Close();
    commitRetaining();
}

void TFCadItensCompra::showClassification() {
    // A closed record, a null key and a key of 0 all end in an empty box, so the code of an
    // earlier classification does not linger.
    const QVariant key = linha().Active() ? linha().FieldByName("CHCLASSIF_FISCAL").Value() : QVariant();
    edNCMSH->setText(key.isValid() && key.toLongLong() != 0
                         ? Busca_Descricao("TBL_CLASSIF_FISCAL", "CL_FISC", "CODIGO", key)
                         : QString());
}

void TFCadItensCompra::spSalvarClick() {
    // If the post throws, CloseForm is not reached and the dialog stays open with what was typed.
    if (editando()) linha().Post();
    CloseForm();
}

void TFCadItensCompra::spCancelarClick() {
    // Goes back to the last post, which may have come from leaving an amount and not from
    // "Salvar".
    if (editando()) linha().Cancel();
    CloseForm();
}
