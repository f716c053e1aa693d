/*
 * Edits one TBL_VENDA row, a quote (TIPO 1) or a sale (TIPO 2), with its product lines and
 * salespeople. The three record sets share the editor's transaction, and recordShown reopens the
 * two child sets when the shown key changes. A child row needs a stored header, so the line
 * actions save a pending header first. The database keeps the totals, so a posted line is
 * committed and the header is then read again. Inserting a kit suspends that commit until endKit
 * keeps or drops its lines together.
 */
#include "CadVendaU.h"

#include "CadItensVendaU.h"
#include "CadVendedoresVendaU.h"
#include "Clock.h"
#include "ComprovanteTextoMenu.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "DocumentReminders.h"
#include "EventHook.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeraNFeOrigem.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpMatricialDocumentosU.h"
#include "KitDestinoU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "PartLineRules.h"
#include "RotinasU.h"
#include "SaleDeletion.h"
#include "SaleLineRules.h"
#include "SelecaoItensU.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The key second, as the base editor wants; the required fields in the order they are checked.
const QString kSelectCadVenda =
    "select V.TIPO, V.CODIGO, V.NUM_NF, V.DATA, V.DATA_BASE, V.VALIDADE, V.CHCLIENTE, V.CHUSUARIO, "
    "V.CH_COD_VENDEDOR, V.CHCONDPAG, V.DT_FATURAMENTO, V.CORTESIA, V.CANCELADA, V.PAG, V.DATAPAG, "
    "V.CHCOD_MOVIMENTO, V.CHNF_2, V.NFEDEL_CODIGO, V.NFEDEL_NNF_B08, V.TIPO_DESC, V.TIPO_SAIDA, "
    "V.MODFRETE_X02, V.CHTRANSPORTADORA, V.DESCRICAO_CURTA, V.OBS, V.VLSEM_DESC, V.PERC_DESC, V.VL_DESC, "
    "V.VLCOM_DESC_PROD, V.VL_FRETE, V.VL_SEGURO, V.VL_OUTRASDESPESAS, V.VLTOTAL, V.VLTOTAL_PROD, "
    "V.VLTOTALCUSTO, V.PERC_DESC_FINAL, V.VL_DESC_FINAL, V.VL_COMISSAO_VEND, U.NOME AS LOGIN\n"
    "from TBL_VENDA V\n"
    "left outer join TBL_USUARIO U on (U.CODIGO = V.CHUSUARIO)\n"
    "where V.CODIGO = :cod";
// Read by dbChClienteChange: the price kind and discounts are the customer's terms, the message
// columns feed the notice for a new sale.
const QString kLocCliente = "Select NOME, TIPO_PRECO, PERC_DESC_PRODUTO, PERC_DESC_SERVICO, MENSAGEM, "
                            "TIPO_MENSAGEM from TBL_CLIENTE where CODIGO = :COD";
const QString kPesquisaCliente =
    "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\rWHERE F.NOME LIKE %1\rORDER BY F.NOME";
const QString kPesquisaTransportador = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                       "WHERE F.TP_TRANSPORTADORA='S' AND F.NOME LIKE %1\rORDER BY F.NOME";

// CCONF and CPRODUTO are empty columns of the right width, filled for each row by OnCalcFields in
// setUpLines. The order by CODIGO shows the lines in key order.
const QString kItensCadVenda = "select I.*, P.NOME AS PRODUTO, U.SIGLA, P.CODIGO AS COD_PROD, "
                               "CAST(NULL AS VARCHAR(1)) AS CCONF, CAST(NULL AS VARCHAR(200)) AS CPRODUTO\n"
                               "from TBL_ITENS_VENDA I, TBL_PRODUTO P\n"
                               "Left Join TBL_UNIDADE U ON (U.CODIGO = P.CHUNIDADE)\n"
                               "Where I.CHPRODUTO = P.CODIGO AND\n"
                               "I.CHVENDA = :cod\n"
                               "Order by I.CODIGO";
// The left join keeps a salesperson row visible even when its contact is not found; LGCHVENDEDOR
// is then null.
const QString kVendedoresItens = "select VV.*, C.NOME AS LGCHVENDEDOR\n"
                                 "from TBL_VENDEDORES_VENDA VV\n"
                                 "left join TBL_CLIENTE C on (C.CODIGO = VV.CHVENDEDOR)\n"
                                 "WHERE VV.CHVENDA=:COD\n"
                                 "Order by VV.CODIGO";
const QString kVendedores = "select CODIGO,NOME\nfrom TBL_CLIENTE\nwhere TP_VENDEDOR='S'\norder by NOME";
const QString kComissaoVendedor =
    "select PERC_DESC_PRODUTO, PERC_DESC_SERVICO, PORC_COMISSAOVEND_PROD_OS, PORC_COMISSAOVEND_SERV_OS, "
    "PORC_COMISSAOVEND_PROD_VENDA from TBL_CLIENTE\nwhere CODIGO=:cod";
// The inner join gives no row for a user without a linked salesperson, and primeiroVendedor then
// adds nothing.
const QString kVendedorUsuario =
    "select U.CODIGO, U.CH_COD_VENDEDOR, C.PORC_COMISSAOVEND_PROD_OS, C.PORC_COMISSAOVEND_PROD_VENDA, "
    "C.PORC_COMISSAOVEND_SERV_OS, C.DESCMAX_VEND_PROD_OS, C.DESCMAX_VEND_PROD_VENDA, C.DESCMAX_VEND_SERV_OS\n"
    "from TBL_USUARIO U\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=U.CH_COD_VENDEDOR)\n"
    "WHERE U.CODIGO=:COD";
const QString kKitComLinhas =
    "Para selecionar um Kit não pode ter registros inseridos (produtos) na Relação de "
    "produtos da venda!";
// Kept by the database: read after every post, never written.
const char* const kLinhaMantida[] = {"VLSEM_DESC",  "VLCOM_DESC",  "VLTOTAL",     "VLTOTALCUSTO",
                                     "PRECO_CUSTO", "DT_INCLUSAO", "DT_ALTERACAO"};

const QString kComNFe = "Edição não permitida pois já existe uma NFe gerada para esta Venda!!!";
const QString kConsolida = "Deseja confirmar a consolidação da venda?";
const int kTela = 30;
// The CODIGO of the payment condition that qryTabelaBeforePost puts on a courtesy sale.
const int kCondCortesia = 10;
// The days of validity used when the VALIDADE_ORC item is absent or is not a whole number.
const int kDiasValidade = 15;

// Made without a parent: the layout or grid the button is put into has to take it over.
QPushButton* button(const QString& caption, const QString& name, const QString& hint = {}) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

// These buttons take no focus, because the grid losing it would disable the line buttons through
// gridEvent.
QToolButton* moveButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QPushButton* laterButton(const QString& caption, const QString& name, const QString& hint = {}) {
    // Its action comes with another part of the program; until then it stays disabled.
    QPushButton* b = button(caption, name, hint);
    b->setEnabled(false);
    return b;
}

} // namespace

const EditorSpec& TFCadVenda::Spec() {
    // The key comes from COD_VENDA in the last step before posting, not from the base.
    static const EditorSpec spec{"Cadastro de Vendas", kTela,    kSelectCadVenda,
                                 "TBL_VENDA",          "CODIGO", QString()};
    return spec;
}

// The build steps come first because the set-up steps use their widgets: setUpLookups needs the
// three lookup boxes, setUpLines the grid and its buttons, and setUpMovementAndReminders the tabs
// and the movement buttons.
TFCadVenda::TFCadVenda() {
    applySpec(Spec());
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    buildHeader(header);
    buildLineTabs(Panel2);
    buildMoneyTabs(Panel2);
    setUpLookups();
    setUpLines();
    setUpVendedores();
    setUpMovementAndReminders();
    buildPrintMenu();

    Prepara_Campos({{"DATA", "Dt. Cadastro", true},
                    {"CHCLIENTE", "Cliente", true},
                    {"CHUSUARIO", "Vendedor", true},
                    {"CHCONDPAG", "Cond. de Pag.", true},
                    {"DT_FATURAMENTO", "Dt. Faturamento", true},
                    {"CHTRANSPORTADORA", "Transportadora", false}});
    // Kept by the database from the salespeople; never written here.
    field("VL_COMISSAO_VEND").ReadOnly = true;

    Observa_Chave("CHCLIENTE", [this](const QVariant& k) { dbChClienteChange(k); });
    // The first callback does the whole refresh for a newly shown record; the second, lighter one
    // follows the customer and sets the money controls again.
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       followCustomer();
                       applyMoneyRules();
                   });
    connect(spconsvenda, &QPushButton::clicked, this, [this] { spconsvendaClick(); });
    connect(sbcomissaovend, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbcomissaovendClick(); }); });
    connect(sbImprimir, &QPushButton::clicked, this, [this] { sbImprimirClick(); });
}

TFCadVenda::~TFCadVenda() {
    // The record's signals reach no half-destroyed window.
    disconnect(&qryTabela, nullptr, this, nullptr);
    // The handlers capture this window, while the two queries are members and are destroyed only
    // after this body has run. Clearing the hooks here keeps a late event from calling into a
    // window that is already going. OnCalcFields captures nothing and can stay.
    for (db::Query* q : {&qryItensVenda, &qryvendedoresitens}) {
        disconnect(q, nullptr, this, nullptr);
        q->BeforeInsert = q->AfterInsert = q->BeforePost = q->AfterPost = nullptr;
        q->BeforeDelete = q->AfterDelete = nullptr;
    }
}

// ---- layout ----

void TFCadVenda::buildHeader(QWidget* p) {
    FieldGrid grid(p, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    Somente_Leitura(edCodigo);
    QFont bold = edCodigo->font();
    bold.setBold(true);
    edCodigo->setFont(bold);
    edNumNF = grid.beside("Num. Documento", "NUM_NF");
    edData = grid.beside<ui::DbDateEdit>("Dt. Cadastro", "DATA");
    Somente_Leitura(edData);
    edDataBase = grid.beside<ui::DbDateEdit>("Dt. Fechamento", "DATA_BASE");
    edDtFaturamento = grid.beside<ui::DbDateEdit>("Dt. Faturamento", "DT_FATURAMENTO");
    edValidade = grid.beside<ui::DbDateEdit>("Dt. Validade Orc.", "VALIDADE");
    edCliente = grid.add("Cliente", new TLookupField(p));
    edLogin = grid.beside("Usuário (Cadastro)", "LOGIN");
    Somente_Leitura(edLogin);
    edDescricaoCurta = grid.field("Descrição Curta", "DESCRICAO_CURTA");
    sbcomissaovend = grid.add("", button("Vendedores", "sbcomissaovend"), true);
    chk_autorizacao = grid.add("", new QCheckBox("Imprime Autorização", p), true);
    chk_autorizacao->setObjectName("chk_autorizacao");
}

void TFCadVenda::buildLineTabs(QWidget* p) {
    PageControl2 = new QTabWidget(p);
    PageControl2->setObjectName("PageControl2");
    p->layout()->addWidget(PageControl2);

    PageControl2->addTab(buildProducts(), "Produtos");

    auto* obs = new QWidget;
    PageControl2->addTab(obs, "Observações");
    FieldGrid go(obs, &qryTabela);
    go.field<ui::DbMemo>("", "OBS");

    tsFrete = new QWidget;
    PageControl2->addTab(tsFrete, "Modalidade Frete / Transportadora");
    FieldGrid gf(tsFrete, &qryTabela);
    // Captions and stored values are paired by position, so the fourth choice stores "9", not "3".
    rgModFrete = gf.add("", new ui::DbRadioGroup("Modalidade do frete",
                                                 {"0- Por conta do emitente", "1- Por conta do destinatário",
                                                  "2- Por conta de terceiros", "9- Sem frete"},
                                                 {"0", "1", "2", "9"}, 2));
    rgModFrete->setObjectName("MODFRETE_X02");
    rgModFrete->bind(&qryTabela, "MODFRETE_X02");
    rgTipoSaida = gf.add("", new ui::DbRadioGroup("Tipo Saída", {"Venda", "Devolução"}, {"V", "D"}, 2), true);
    rgTipoSaida->setObjectName("TIPO_SAIDA");
    rgTipoSaida->bind(&qryTabela, "TIPO_SAIDA");
    edTransportador = gf.add("Transportadora", new TLookupField(tsFrete));

    TabAgenda = new QWidget;
    PageControl2->addTab(TabAgenda, "Agendamento (Lembretes)");
}

QWidget* TFCadVenda::buildProducts() {
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    lbProdutos = new QLabel("Relação de Produtos da Venda", w);
    lbProdutos->setObjectName("lbProdutos");
    l->addWidget(lbProdutos);
    auto* top = new QHBoxLayout;
    l->addLayout(top);
    SpeedButton1 = moveButton("|<", "SpeedButton1", w);
    SpeedButton2 = moveButton("<", "SpeedButton2", w);
    SpeedButton3 = moveButton(">", "SpeedButton3", w);
    SpeedButton4 = moveButton(">|", "SpeedButton4", w);
    for (QToolButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        top->addWidget(b);
    sbIncluir = button("Incluir", "sbIncluir");
    sbEditar = button("Editar", "sbEditar");
    sbExcluir = button("Excluir", "sbExcluir");
    sbListagemProd = button("Listagem", "sbListagemProd", "Listagem de Produtos (Ctrl + L)");
    for (QPushButton* b : {sbIncluir, sbEditar, sbExcluir, sbListagemProd}) {
        // A click must leave the focus in the grid: the three line buttons are enabled only while
        // the grid has it, and gridEvent would disable them as soon as it left.
        b->setFocusPolicy(Qt::NoFocus);
        top->addWidget(b);
    }
    // the three line buttons work while the grid has the focus
    for (QPushButton* b : {sbIncluir, sbEditar, sbExcluir})
        b->setEnabled(false);
    top->addStretch();
    DBGrid1 = new ui::DbGrid(w);
    DBGrid1->setObjectName("DBGrid1");
    l->addWidget(DBGrid1, 1);
    SpeedButton5 = button("Insere Kit de Produtos", "SpeedButton5");
    SpeedButton5->setFocusPolicy(Qt::NoFocus);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(SpeedButton5);
    bottom->addStretch();
    l->addLayout(bottom);
    return w;
}

void TFCadVenda::buildMoneyTabs(QWidget* p) {
    PageControl1 = new QTabWidget(p);
    PageControl1->setObjectName("PageControl1");
    p->layout()->addWidget(PageControl1);
    auto* mov = new QWidget;
    PageControl1->addTab(mov, "Movimentação / Totalização");
    auto* l = new QHBoxLayout(mov);
    gbTotais = new QGroupBox("Totalização da Venda", mov);
    gbTotais->setObjectName("gbTotais");
    l->addWidget(gbTotais, 3);
    auto* tl = new QVBoxLayout(gbTotais);
    tl->addWidget(buildTotals(gbTotais));

    auto* side = new QWidget(mov);
    l->addWidget(side, 2);
    FieldGrid g(side, &qryTabela);
    edCondPag = g.add("Cond. de Pag.", new TLookupField(side));
    cbPag = g.field<ui::DbCheckBox>("", "PAG");
    cbPag->setText("Pagou?");
    field("PAG").DisplayLabel = "PAG";
    cbcortesia = g.beside<ui::DbCheckBox>("", "CORTESIA");
    cbcortesia->setText("Cortesia");
    field("CORTESIA").DisplayLabel = "CORTESIA";
    cbCancelada = g.beside<ui::DbCheckBox>("", "CANCELADA");
    cbCancelada->setText("Cancelada");
    cbCancelada->hide();
    field("CANCELADA").DisplayLabel = "CANCELADA";
    spconsvenda = g.add("", button("Consolidar", "spconsvenda"));
    sbNF = g.add("", button("Gera N.F.", "sbNF", "Gerar ou Abrir uma Nota Fiscal."));
    sbMovimento =
        g.add("", laterButton("Gera Mov.", "sbMovimento", "Gerar ou Abrir Movimento Financeiro."), true);
    pnNFe = g.add("", new QLabel("NFe não gerada", side));
    pnNFe->setObjectName("pnNFe");
    pnMovimento = g.add("", new QLabel("Movimentação Financeira não gerada", side), true);
    pnMovimento->setObjectName("pnMovimento");

    TabSheet2 = new QWidget;
    PageControl1->addTab(TabSheet2, "Parcelas da Movimentação");
    auto* il = new QHBoxLayout(TabSheet2);
    il->addWidget(new QLabel("Parcelas da movimentação\ngeradas a partir\ndesta venda", TabSheet2));
    sbApagaParc = laterButton("Excluir Parcelas", "sbApagaParc", "Excluir Parcelas Geradas na Movimentação");
    il->addWidget(sbApagaParc);
}

QWidget* TFCadVenda::buildTotals(QWidget* p) {
    auto* w = new QWidget(p);
    auto* grid = new QGridLayout(w);
    int row = 0;
    // First sum: value without discount less the discount. With 100.00 and 10.00 the third box
    // shows 90.00.
    Monta_Soma(
        grid, row,
        {{"Vl. S/ Desc.", "VLSEM_DESC"}, {"Vl. Desc.", "VL_DESC"}, {"Vl. C/ Desc.", "VLCOM_DESC_PROD"}}, "-");
    // The second sum starts from the result of the first: 90.00 plus freight 5.00, insurance 2.00
    // and other expenses 3.00 gives a sale total of 100.00.
    Monta_Soma(grid, row,
               {{"Vl. C/ Desc.", "VLCOM_DESC_PROD"},
                {"Vl. Frete", "VL_FRETE"},
                {"Vl. Seguro", "VL_SEGURO"},
                {"Vl. Outras Desp.", "VL_OUTRASDESPESAS"},
                {"Total Venda", "VLTOTAL"}},
               "+");
    // The amount boxes are found by object name, which is the field name. A name that matches no
    // box would give null, and the pointer would then go into the spread table below.
    auto find = [w](const QString& name) { return w->findChild<ui::DbCurrencyEdit*>(name); };
    edVlDesc = find("VL_DESC");
    edVlFrete = find("VL_FRETE");
    edVlSeguro = find("VL_SEGURO");
    edVlOutras = find("VL_OUTRASDESPESAS");
    edVlTotal = find("VLTOTAL");

    // The header amounts are the lines' shares: typed here, spread over the lines.
    auto* buttons = new QHBoxLayout;
    sb_vldesc = button("Desc.", "sb_vldesc", "Insere Vl. Desc.");
    sb_vlfrete = button("Frete", "sb_vlfrete", "Insere Vl. Frete");
    sb_vlseguro = button("Seguro", "sb_vlseguro", "Insere Vl. Seguro");
    sb_vloutras = button("Outras", "sb_vloutras", "Insere Vl. Outras Despesas");
    const QString semLinhas = "Deve possuir itens de Relação de produtos de venda!!!";
    // Ties each button to its header box and to the line column the amount is spread over.
    // semLinhas is the text for a sale that has no lines to share it.
    const struct {
        QPushButton* botao;
        ui::DbCurrencyEdit* campo;
        Rateio r;
    } rateios[] = {
        {sb_vldesc, edVlDesc, {"vldesc", "VL_DESC", "Vl. Desc.", "TBL_ITENS_VENDA", "CHVENDA", semLinhas}},
        {sb_vlfrete,
         edVlFrete,
         {"vlfrete", "VL_FRETE", "Vl. Frete", "TBL_ITENS_VENDA", "CHVENDA", semLinhas}},
        {sb_vlseguro,
         edVlSeguro,
         {"vlseguro", "VL_SEGURO", "Vl. Seguro", "TBL_ITENS_VENDA", "CHVENDA", semLinhas}},
        {sb_vloutras,
         edVlOutras,
         {"vloutras", "VL_OUTRASDESPESAS", "Vl. Outras Desp.", "TBL_ITENS_VENDA", "CHVENDA", semLinhas}},
    };
    for (const auto& r : rateios) {
        Liga_Rateio(r.botao, r.campo, "TFCadDescVenda", r.r);
        buttons->addWidget(r.botao);
    }
    buttons->addStretch();
    // The column span of -1 stretches the buttons to the right edge, and row++ puts the total box
    // on the row below them.
    grid->addLayout(buttons, row++, 0, 1, -1);

    grid->addWidget(new QLabel("Total Venda", w), row, 0);
    edTotalVenda = new ui::DbCurrencyEdit(w);
    edTotalVenda->setObjectName("edTotalVenda");
    edTotalVenda->bind(&qryTabela, "VLTOTAL");
    Somente_Leitura(edTotalVenda);
    edTotalVenda->setStyleSheet(
        "QLineEdit { background: blue; color: white; font-size: 14pt; font-weight: bold; }");
    grid->addWidget(edTotalVenda, row, 1, 1, 3);
    return w;
}

void TFCadVenda::buildPrintMenu() {
    sbImprimir = button("Imprimir", "sbImprimir");
    PanelBtn2->layout()->addWidget(sbImprimir);
    pmImprimir = new QMenu(this);
    pmImprimir->setObjectName("pmImprimir");
    // The sale prints, opened by name; disabled while they are not in the program.
    const std::pair<QString, QString> impressoes[] = {
        {"Impressora a Jato de tinta / Laser", "TFImpVendaConsolid"},
        {"Impressora a Jato de tinta / Laser (2 vias)", "TFImpVendaConsolid2vias"}};
    for (const auto& impressao : impressoes) {
        QAction* a = pmImprimir->addAction(impressao.first);
        // A copy for the lambdas, since the table is local and gone by the time an entry is
        // triggered.
        const QString cls = impressao.second;
        // The class name stored here lets sbImprimirClick check the entry against the registry
        // each time the menu opens.
        a->setData(cls);
        connect(a, &QAction::triggered, this, [this, cls] {
            runGuarded([this, cls] {
                // The key is read when the entry is triggered, not when the menu is built, so it
                // belongs to the sale shown then. Without a valid key nothing opens.
                const QVariant codigo = Chave_Valida(Valor("CODIGO"));
                if (!codigo.isValid()) return;
                // The kind of the sale (the row's when the editor has no mode), the first salesperson
                // and the authorisation flag go with the sale's key.
                const int modo = Modo_Venda == 1 || Modo_Venda == 2 ? Modo_Venda : Valor("TIPO").toInt();
                const QString vendedor = primeiroVendedor(codigo.toInt());
                // The properties are set inside the creation callback, and the form is opened only
                // if the registry returned one.
                if (TForm* f = FormRegistry::create(cls, [&](TForm* w) {
                        w->setProperty("Cod_Venda", codigo);
                        w->setProperty("Modo_Venda", modo);
                        w->setProperty("Nome_Vendedor", vendedor);
                        w->setProperty("Imprime_Autorizacao", chk_autorizacao->isChecked());
                    }))
                    Abre_Form(f, 3);
            });
        });
    }
    // Text receipts, hidden and disabled: nothing shows them.
    addReceiptEntries(
        pmImprimir, DocumentoComprovante::Venda, [this] { return Chave_Valida(Valor("CODIGO")).toInt(); },
        [](const std::function<void()>& print) { runGuarded(print); });
    // The dot-matrix page of the sale: hidden, but it works when triggered.
    QAction* matricial = pmImprimir->addAction("Impressora Matricial");
    matricial->setObjectName("actImpressoraMatricial");
    matricial->setVisible(false);
    // This entry carries no class name, so sbImprimirClick leaves its state alone; like the others
    // it does nothing without a valid key.
    connect(matricial, &QAction::triggered, this, [this] {
        runGuarded([this] {
            const QVariant codigo = Chave_Valida(Valor("CODIGO"));
            if (!codigo.isValid()) return;
            Imprime_Venda_Matricial(codigo.toInt(), chk_autorizacao->isChecked());
        });
    });
}

void TFCadVenda::setUpLookups() {
    auto termos = [this] {
        // the customer's terms may have been changed there
        customerTermsWanted_ = true;
        // With the flag set, followCustomer names CHCLIENTE to Segue_Chaves, so the terms are read
        // again even though the customer's key has not changed.
        followCustomer();
    };
    const Pesquisa pesquisas[] = {
        {edCliente, "edCliente", "CHCLIENTE", kPesquisaCliente, "Codigo;Nome", "NOME",
         "Clientes Selecionados", "Cliente", "TBL_CLIENTE", "NOME", "TFCadCliente", "CLIENTE", edCondPag,
         termos},
        Pesquisa_CondPag(edCondPag, Sql_Pesquisa_CondPag),
        {edTransportador,
         "edTransportador",
         "CHTRANSPORTADORA",
         kPesquisaTransportador,
         "Codigo;Nome",
         "NOME",
         "Clientes Selecionados",
         "Transportadora",
         "TBL_CLIENTE",
         "NOME",
         "TFCadCliente",
         "TRANSPORTADORA",
         nullptr,
         {}},
    };
    for (const Pesquisa& p : pesquisas)
        Prepara_Pesquisa(p);
}

void TFCadVenda::setUpMovementAndReminders() {
    MovementHandOffConfig mov;
    mov.tela = kTela;
    mov.origem = 4;
    mov.tipoDC = "C";
    mov.prefixoDoc = "VD-";
    mov.tabela = "TBL_VENDA";
    // The text comes from SaleDeletion; this file's own kComNFe is the one used when the header is
    // posted.
    mov.recusaNFe = SaleDeletion::kComNFe;
    // Sale 57 gives the history text "Entrada Venda Nº. 57".
    mov.historico = [](int codigo) { return "Entrada Venda Nº. " + QString::number(codigo); };
    mov.escondeNavegacao = false;
    // The hand-off gets the two boxes that applyMoneyRules also locks once a movement is linked:
    // the payment condition and the billing date.
    Movimento = new MovementHandOff(this, mov, sbMovimento, sbApagaParc, pnMovimento, TabSheet2,
                                    {edCondPag, edDtFaturamento});
    NFeRequestConfig nfe;
    nfe.tela = kTela;
    nfe.semMovimento = "Antes de gerar a NFe é necessário Gerar a Movimentação Financeira da Venda!!!";
    // The sale's key goes in as :DOC. A sale for which this returns no row has nothing to invoice
    // and meets the semLinhas text.
    nfe.linhasSql = "select CHPRODUTO from TBL_ITENS_VENDA where CHVENDA = :DOC order by CODIGO";
    nfe.semLinhas = "Nenhum produto da venda inserido  - Deve ter ao menos um produto inserido na venda!!!";
    nfe.origem = "V";
    NFe = new GeraNFeOrigem(this, nfe, sbNF, pnNFe);
    DocumentRemindersConfig agenda;
    agenda.origem = 4;
    Lembretes = new DocumentReminders(this, agenda, TabAgenda);
}

// ---- showing ----

void TFCadVenda::FormShow() {
    TFCadDocumento::FormShow();
    // The paid state belongs to the movement editor.
    cbPag->setEnabled(false);
    for (TLookupField* lk : {edCliente, edCondPag, edTransportador})
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    sbListagemProd->setEnabled(FormRegistry::has("TFSelecProduto"));
    // Called here as well as on record changes, so that the title, the buttons and the child rows
    // are right on the first showing.
    recordShown();
    // Taken after recordShown, because applyLayout has by then set the title for a quote or a
    // sale.
    if (recordsHistory) Nome_Tela_Historico = windowTitle();
    if (isEditing()) edCliente->edLookup->setFocus();
}

void TFCadVenda::FormClose() {
    TFCadDocumento::FormClose();
    Movimento->Fecha();
}

// A row counts as new until qryTabelaBeforePost gives it a key, so this holds through the whole
// typing of a first version.
bool TFCadVenda::novaVenda() {
    return !Chave_Valida(Valor("CODIGO")).isValid();
}

bool TFCadVenda::orcamento() {
    // A saved row shows its own kind, whoever opened it; a new one the kind its window makes.
    const QVariant tipo = Chave_Valida(Valor("TIPO"));
    if (tipo.isValid()) return tipo.toInt() == 1;
    // Without a kind in the row, mode 1 makes a quote and any other mode counts as a sale, the
    // same choice qryTabelaBeforePost makes.
    return Modo_Venda == 1;
}

void TFCadVenda::recordShown() {
    // the lines and the salespeople follow the shown key
    const QVariant key = codigoVenda() != 0 ? QVariant(codigoVenda()) : QVariant();
    // keyShown_ covers the first call: a new sale has an invalid key, which equals the initial
    // shownKey_, and without the flag its child queries would not be opened. Later calls with the
    // same key keep the open rows and their position.
    if (!keyShown_ || key != shownKey_) {
        keyShown_ = true;
        shownKey_ = key;
        reopenLines();
        reopenVendedores();
    }
    followCustomer();
    applyLayout();
    applyMoneyRules();
    Movimento->Documento_Mostrado();
    NFe->Documento_Mostrado();
    Lembretes->Documento_Mostrado();
}

// The look depends on the kind of document, so this runs again after an insert and after a
// consolidation, not only when another record is shown.
void TFCadVenda::applyLayout() {
    const bool quote = orcamento();
    setWindowTitle(quote ? "Cadastro de Orçamentos de Vendas" : "Cadastro de Vendas");
    lbProdutos->setText(quote ? "Relação de Produtos do Orçamento" : "Relação de Produtos da Venda");
    spconsvenda->setVisible(quote);
    // Neither a quote nor groups "U" and "F" see the money hand-offs.
    const bool money = !quote && Tipo_Grupo != "U" && Tipo_Grupo != "F";
    for (QWidget* w : std::initializer_list<QWidget*>{sbMovimento, pnMovimento, sbNF, pnNFe})
        w->setVisible(money);
    // The instalments tab is hidden together with the movement and invoice controls, since it
    // belongs to the same hand-off.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), money);
}

void TFCadVenda::applyMoneyRules() {
    // A sale already linked to a movement must keep the terms that movement was made from, so
    // courtesy, payment condition and billing date are locked.
    const bool linked = Chave_Valida(Valor("CHCOD_MOVIMENTO")).isValid();
    const bool cortesia = Valor("CORTESIA").toString() == "S";
    // The query is checked first because the field has no row to read while it is closed or empty.
    // A total of 0.00 does not count: there is nothing to move.
    const bool hasTotal = qryTabela.Active() && !qryTabela.IsEmpty() &&
                          qryTabela.FieldByName("VLTOTAL").AsMoney() > db::Money();
    sbMovimento->setEnabled(hasTotal && !cortesia && FormRegistry::has("TFCadMovimento"));
    sbNF->setEnabled(FormRegistry::has("TFCadNfe_saida"));
    cbcortesia->setEnabled(!linked);
    edCondPag->setEnabled(!linked);
    edDtFaturamento->setEnabled(!linked);
}

// Passing CHCLIENTE asks for that key's handler again; an empty name leaves the handlers to real
// changes of key.
void TFCadVenda::followCustomer() {
    // the customer's terms asked for again follow the same customer too
    Segue_Chaves(customerTermsWanted_ ? "CHCLIENTE" : QString());
}

void TFCadVenda::dbChClienteChange(const QVariant& key) {
    // The flag is read and cleared before the early returns, so a missing customer cannot leave it
    // set for the next change.
    const bool termsOnly = customerTermsWanted_;
    customerTermsWanted_ = false;
    if (!key.isValid()) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kLocCliente);
    q.ParamByName("COD").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    Aplica_Termos_Cliente(q);
    // Both texts are taken before the query is closed; the notice comes last, after the terms are
    // already in place.
    const QString mensagem = q.FieldByName("MENSAGEM").AsString();
    const QString tipo = q.FieldByName("TIPO_MENSAGEM").AsString();
    q.Close();
    // The notice is for choosing a customer on a new sale. Rereading the terms, or showing a
    // stored sale, stays silent.
    if (!termsOnly && novaVenda() && isEditing()) Aviso_Cliente(mensagem, tipo);
}

void TFCadVenda::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    // Entering or leaving edit mode may change the enabled state of the controls, so the money
    // rules are applied again after the base.
    applyMoneyRules();
}

bool TFCadVenda::FormKeyDown(QKeyEvent* e) {
    // F4 and F5 act only through a button the user could press.
    QPushButton* b = e->key() == Qt::Key_F4 ? sbNF : e->key() == Qt::Key_F5 ? sbMovimento : nullptr;
    if (!b) return TFCadDocumento::FormKeyDown(e);
    // isHidden tells whether the button itself was hidden by applyLayout. isVisible would also be
    // false while another tab is in front, and the key would then do nothing.
    if (!b->isHidden() && b->isEnabled()) b->click();
    // The key counts as handled even when the button could not be pressed, so F4 and F5 do not
    // reach the base.
    return true;
}

// ---- new sale ----

void TFCadVenda::acIncluirExecute() {
    TFCadDocumento::acIncluirExecute();
    // The base may not have started an insert, so the focus moves only when a new row is really
    // being edited.
    if (isEditing() && novaVenda()) edCliente->edLookup->setFocus();
}

// Fills the defaults of a new row. The key, TIPO and the document number are left to
// qryTabelaBeforePost, so an insert that is given up draws no number from the generator.
void TFCadVenda::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    auto set = [this](const char* name, const QVariant& v) { qryTabela.FieldByName(name).setValue(v); };
    const QDate today = os::Clock::today();
    for (const char* name : {"DATA", "DATA_BASE", "DT_FATURAMENTO"})
        set(name, today);
    for (const char* name : {"PAG", "CANCELADA", "CORTESIA"})
        set(name, "N");
    set("CHUSUARIO", Cod_Usuario);
    for (const char* name : {"TIPO_DESC", "TIPO_SAIDA"})
        set(name, "V");
    // A number of days the item does not hold gives the usual validity.
    bool ok = false;
    // "30" makes the quote valid until today plus 30 days; an item such as "abc" or an empty one
    // fails the conversion and falls back to 15.
    int dias = Modulo->Le_Config("VALIDADE_ORC", QString::number(kDiasValidade)).trimmed().toInt(&ok);
    if (!ok) dias = kDiasValidade;
    set("VALIDADE", today.addDays(dias));
    // A user without a linked salesperson leaves the field unset instead of writing an invalid
    // key.
    if (const QVariant vendedor = Vendedor_Usuario(); vendedor.isValid()) set("CH_COD_VENDEDOR", vendedor);
    // The new row has no TIPO yet, so the layout follows the mode the window was opened with.
    applyLayout();
}

// ---- posting ----

void TFCadVenda::qryTabelaBeforePost() {
    // The header check comes before anything is filled in, so a header it refuses with an
    // exception takes no number from COD_VENDA.
    Verifica_Cabecalho("TBL_VENDA", kComNFe);
    // A window opened without a mode makes sales.
    if (!Chave_Valida(Valor("TIPO")).isValid())
        qryTabela.FieldByName("TIPO").setValue(Modo_Venda == 1 ? 1 : 2);
    if (novaVenda()) keyField().setValue(Modulo->Gera_codigo("COD_VENDA"));
    db::Field& numero = qryTabela.FieldByName("NUM_NF");
    // Must follow the key, which it is made from: sale 57 without a typed number becomes "VD-57".
    // A number the user typed is kept.
    if (numero.AsString().trimmed().isEmpty()) numero.setValue("VD-" + keyField().AsString());
    // A courtesy sale is stored with condition 10 whatever was chosen; the test avoids writing the
    // field when it already holds that value.
    if (Valor("CORTESIA").toString() == "S" &&
        qryTabela.FieldByName("CHCONDPAG").AsInteger() != kCondCortesia)
        qryTabela.FieldByName("CHCONDPAG").setValue(kCondCortesia);
}

void TFCadVenda::qryTabelaAfterPost() {
    TFCadDocumento::qryTabelaAfterPost();
    // The database keeps the totals: show what it computed.
    Rele_Documento();
    // Guarded on its own, because the sale itself has already been posted when the first
    // salesperson is added.
    runGuarded([this] { primeiroVendedor(); });
}

// ---- actions ----

void TFCadVenda::spconsvendaClick() {
    runGuarded([this] {
        if (!Botao_Permitido("spconsvenda")) return;
        // Pending changes are saved before the question. If the editor is still editing after
        // that, the save did not go through and the consolidation stops.
        if (isEditing()) {
            acSalvarExecute();
            if (isEditing()) return;
        }
        if (novaVenda()) return;
        if (Confirma(kConsolida) != Answer::Sim) return;
        startEditing();
        // This is the whole consolidation: the same row changes from kind 1 to kind 2 and keeps
        // its key, lines and salespeople. qryTabelaBeforePost leaves a TIPO that is already set as
        // it is.
        qryTabela.FieldByName("TIPO").setValue(2);
        try {
            qryTabela.Post();
        } catch (...) {
            // a refused consolidation leaves the quote as it was
            if (isEditing()) qryTabela.Cancel();
            throw;
        }
        // The row is now a sale, so the title changes, the consolidate button goes and the money
        // controls may appear.
        applyLayout();
    });
}

void TFCadVenda::sbImprimirClick() {
    runGuarded([this] {
        if (!Botao_Permitido("sbImprimir")) return;
        if (!Salva_Documento()) return;
        // The commit makes the saved sale visible outside this transaction, so a print that reads
        // through another one finds it.
        commitRetaining();
        // Checked at each opening. The entries without a class name, such as the dot-matrix page,
        // are passed over.
        for (QAction* a : pmImprimir->actions())
            if (a->isVisible() && a->data().isValid()) a->setEnabled(FormRegistry::has(a->data().toString()));
        pmImprimir->popup(QCursor::pos());
    });
}

void TFCadVenda::acExcluirExecute() {
    const int codigo = novaVenda() ? 0 : keyField().AsInteger();
    // The deletion object is local and the callbacks refer to it, so Exclui_Documento must run
    // them before it returns and must not keep them. Key 0 stands for a sale that was never
    // stored.
    SaleDeletion exclusao(codigo);
    Exclui_Documento([&] { return exclusao.confirm(); }, [&] { exclusao.execute(); });
}

// ---- lines ----

class SaleKit : public KitTarget {
public:
    // Holds the window by reference, so the window must outlive it; SpeedButton5Click keeps the
    // object on its stack while the kit dialog is open.
    explicit SaleKit(TFCadVenda& venda) : venda_(venda) {}
    void addProduct(const KitProductLine& line) override { venda_.addKitLine(line); }
    // The services of a kit are passed over: this editor has product lines only.
    void addService(const KitServiceLine&) override {}
    // finish and abandon both end in endKit, the one place where the kit's lines are committed or
    // rolled back.
    void finish() override { venda_.endKit(true); }
    void abandon() override { venda_.endKit(false); }

private:
    TFCadVenda& venda_;
};

// Gives 0 for a row without a valid key, because an invalid QVariant converts to 0. The callers
// use that 0 as the sign of an unsaved sale.
int TFCadVenda::codigoVenda() {
    return Chave_Valida(Valor("CODIGO")).toInt();
}

// Hands out the live query by name, so a dialog that writes through it passes the same event
// handlers as the grid. The window keeps the ownership; an unknown name gives null.
QObject* TFCadVenda::Linhas(const QString& tipo) {
    if (tipo == "ITENS") return &qryItensVenda;
    if (tipo == "VENDEDORES") return &qryvendedoresitens;
    return nullptr;
}

void TFCadVenda::setUpLines() {
    db::Query& q = qryItensVenda;
    q.setDatabase(&Modulo->Conect);
    // The lines share the header's transaction, which lets endKit undo a whole kit with a single
    // rollback.
    q.setTransaction(&ibtTabela);
    q.setSQL(kItensCadVenda);
    q.setUpdateObject(&upItensVenda);
    // Prepared before it is first opened, because the read-only flags, the formats and the column
    // set-up below need its fields.
    q.Prepare();
    for (const char* name : kLinhaMantida)
        q.FieldByName(name).ReadOnly = true;
    // The format follows the column's scale: 12.5 shows as 12.50 with two places and as 12.500
    // with three.
    for (int i = 0; i < q.FieldCount(); ++i) {
        db::Field& f = q.Fields(i);
        if (f.isNumeric() && f.Scale() == 2) f.DisplayFormat = "#0.00";
        if (f.isNumeric() && f.Scale() == 3) f.DisplayFormat = "#0.000";
    }
    // Runs for one row at a time; v holds that row's values in field order, so each column is
    // reached through its field index. Nothing calculated here is written to the table.
    q.OnCalcFields = [](db::Query& l, std::vector<QVariant>& v) {
        auto at = [&](const char* name) -> QVariant& { return v[size_t(l.FieldByName(name).Index())]; };
        // CONF "1" shows an "x" in the grid and any other value shows an empty cell; Confere
        // switches it.
        at("CCONF") = at("CONF").toString() == "1" ? QString("x") : QString();
        at("CPRODUTO") = SaleLineRules::productText(at("PRODUTO").toString(), at("SIGLA").toString(),
                                                    {at("COMPRIMENTO"), at("LARGURA"), at("ALTURA")});
    };
    // The rules object is made anew for each event, because the sale's key changes while the query
    // lives on. A key captured at set-up would still be 0 for a new sale.
    q.BeforeInsert = [this](db::Query&) { SaleLineRules(codigoVenda()).beforeInsert(ibtTabela); };
    // A new line starts with the customer's product discount, which dbChClienteChange brought in
    // with the terms.
    q.AfterInsert = [this](db::Query& l) {
        l.FieldByName("PERC_DESC").setAsMoney(Perc_Desc_Produto);
        l.FieldByName("TIPO_DESC").setValue("V");
    };
    q.BeforePost = [this](db::Query& l) { SaleLineRules(codigoVenda()).beforePost(l, ibtTabela); };
    q.AfterPost = [this](db::Query&) { lineChanged(); };
    q.BeforeDelete = [this](db::Query&) { SaleLineRules(codigoVenda()).beforeDelete(ibtTabela); };
    // Only the header is read again here. The lines are reopened by sbExcluirClick once Delete has
    // returned.
    q.AfterDelete = [this](db::Query&) {
        Registro_Alterado = 1;
        commitRetaining();
        if (!isEditing()) Rele_Documento();
    };

    DBGrid1->setQuery(&q);
    DBGrid1->setColumns({{"CCONF", "CF", 3},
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
    // Columns count from 0, so 3 is ESPECIFICACAO: CCONF is 0, COD_PROD 1 and CPRODUTO 2. A column
    // added before it moves this number.
    DBGrid1->setColumnHidden(3, true);
    // gridEvent sees the grid's events first; the ones it answers with true are taken as handled.
    DBGrid1->installEventFilter(
        new EventHook(this, [this](QObject*, QEvent* event) { return gridEvent(event); }));
    connect(DBGrid1, &ui::DbGrid::rowDoubleClicked, this,
            [this] { runGuarded([this] { sbEditarClick(); }); });
    connect(DBGrid1, &ui::DbGrid::enterPressed, this, [this] { runGuarded([this] { sbEditarClick(); }); });
    const struct {
        QPushButton* b;
        void (TFCadVenda::*click)();
    } clicks[] = {{sbIncluir, &TFCadVenda::sbIncluirClick},
                  {sbEditar, &TFCadVenda::sbEditarClick},
                  {sbExcluir, &TFCadVenda::sbExcluirClick},
                  {sbListagemProd, &TFCadVenda::sbListagemProdClick},
                  {SpeedButton5, &TFCadVenda::SpeedButton5Click}};
    // The click actions run under runGuarded here, so the functions themselves may throw after
    // putting their state right.
    for (const auto& c : clicks)
        connect(c.b, &QPushButton::clicked, this,
                [this, click = c.click] { runGuarded([this, click] { (this->*click)(); }); });
    // Pairs each mover with a member function of the query; the moves do nothing while the lines
    // are closed.
    const struct {
        QToolButton* b;
        void (db::Query::*move)();
    } moves[] = {{SpeedButton1, &db::Query::First},
                 {SpeedButton2, &db::Query::Prior},
                 {SpeedButton3, &db::Query::Next},
                 {SpeedButton4, &db::Query::Last}};
    for (const auto& m : moves)
        connect(m.b, &QToolButton::clicked, this, [this, move = m.move] {
            runGuarded([this, move] {
                if (qryItensVenda.Active()) (qryItensVenda.*move)();
            });
        });
}

// The query is closed before its parameter changes and opened again for the current key. An
// unsaved sale asks for cod 0. With a key in locate the cursor returns to that line, otherwise it
// stays where opening puts it.
void TFCadVenda::reopenLines(const QVariant& locate) {
    qryItensVenda.Close();
    qryItensVenda.ParamByName("cod").setAsInteger(codigoVenda());
    qryItensVenda.Open();
    if (locate.isValid()) qryItensVenda.Locate("CODIGO", locate);
}

void TFCadVenda::Apos_Rateio() {
    // The spread changed the stored lines, so they are read again; the current line's key is taken
    // first to keep the user's place.
    reopenLines(qryItensVenda.Active() && !qryItensVenda.IsEmpty()
                    ? qryItensVenda.FieldByName("CODIGO").Value()
                    : QVariant());
}

// Brings the window level with the database after a line change. The header is left alone while it
// is being edited, so typed values are not lost; the lines are reopened in either case.
void TFCadVenda::releVenda(const QVariant& locate) {
    if (!isEditing()) Rele_Documento();
    reopenLines(locate);
}

bool TFCadVenda::gridEvent(QEvent* event) {
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // another window or a popup taking the focus is no entering or leaving
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        for (QPushButton* b : {sbIncluir, sbEditar, sbExcluir})
            b->setEnabled(event->type() == QEvent::FocusIn);
        // the sale as stored now, the lines unchanged: nothing is posted again
        runGuarded([this] {
            if (qryItensVenda.Active() && !qryItensVenda.IsEmpty() &&
                qryItensVenda.State() == db::DataSetState::Browse && !isEditing())
                Rele_Documento();
        });
        // The focus event is passed on, so the grid still does its own part with it.
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    // The keypad's Enter arrives with the keypad modifier set; removing it lets that key match the
    // case without modifiers below.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    void (TFCadVenda::*action)() = nullptr;
    if (mods == Qt::ControlModifier && k->key() == Qt::Key_L)
        action = &TFCadVenda::sbListagemProdClick;
    else if (mods == Qt::NoModifier)
        switch (k->key()) {
        case Qt::Key_Insert:
            action = &TFCadVenda::sbIncluirClick;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            action = &TFCadVenda::sbEditarClick;
            break;
        case Qt::Key_Delete:
            action = &TFCadVenda::sbExcluirClick;
            break;
        // F1 marks the current line as checked, or takes the mark off, without opening the dialog.
        case Qt::Key_F1:
            action = &TFCadVenda::Confere;
            break;
        default:
            break;
        }
    if (!action) return false;
    runGuarded([this, action] { (this->*action)(); });
    // A key with an action is kept from the grid, so Enter does not also raise enterPressed and
    // open the dialog twice.
    return true;
}

// The gate for the line actions: a pending header is saved first, because the lines store its key
// in CHVENDA. False means the save was refused or the sale still has no key, and the caller must
// stop.
bool TFCadVenda::saleReady() {
    if (isEditing() && !Salva_Documento()) return false;
    if (codigoVenda() == 0) return false;
    if (!qryItensVenda.Active()) reopenLines();
    return true;
}

void TFCadVenda::sbIncluirClick() {
    if (!saleReady()) return;
    // The new row is left pending on the shared query; the dialog fills it and posts it, or
    // openLineDialog cancels it.
    qryItensVenda.Append();
    openLineDialog();
}

void TFCadVenda::sbEditarClick() {
    // saleReady must come first, since it opens the lines if they are closed; only then does
    // IsEmpty tell anything.
    if (!saleReady() || qryItensVenda.IsEmpty()) return;
    qryItensVenda.Edit();
    openLineDialog();
}

void TFCadVenda::openLineDialog() {
    auto* dialog = createForm<TFCadItensVenda>(this);
    Abre_Form(dialog, 2);
    // a line the dialog left pending is dropped, never half-written
    if (qryItensVenda.Active() && qryItensVenda.State() != db::DataSetState::Browse) qryItensVenda.Cancel();
    // Taken after the cancel and before releVenda, which closes the query and would lose the
    // position.
    const QVariant current = qryItensVenda.Active() && !qryItensVenda.IsEmpty()
                                 ? qryItensVenda.FieldByName("CODIGO").Value()
                                 : QVariant();
    // Back in the grid, the focus-in event enables the line buttons again.
    DBGrid1->setFocus();
    releVenda(current);
}

void TFCadVenda::sbExcluirClick() {
    if (!saleReady() || qryItensVenda.IsEmpty()) return;
    try {
        qryItensVenda.Delete();
    } catch (...) {
        // A refused delete also reads everything again, so the grid shows what is stored, and then
        // passes the error on to the guarded caller.
        releVenda();
        throw;
    }
    releVenda();
}

void TFCadVenda::Confere() {
    // Works only on a line at rest, so a row pending in Insert or Edit is not posted by a mere
    // mark.
    if (!qryItensVenda.Active() || qryItensVenda.IsEmpty() ||
        qryItensVenda.State() != db::DataSetState::Browse)
        return;
    qryItensVenda.Edit();
    db::Field& conf = qryItensVenda.FieldByName("CONF");
    // "1" becomes "0" and any other value, an empty one included, becomes "1".
    conf.setValue(conf.AsString() == "1" ? "0" : "1");
    try {
        // An ordinary post: the line rules run before it, and lineChanged commits and rereads
        // after it.
        qryItensVenda.Post();
    } catch (...) {
        if (qryItensVenda.State() != db::DataSetState::Browse) qryItensVenda.Cancel();
        throw;
    }
}

void TFCadVenda::lineChanged() {
    // During a kit the commit must wait, or endKit could no longer roll back the lines already
    // posted.
    if (kitInserting_) return;
    Registro_Alterado = 1;
    commitRetaining();
    // The posted line's key is read before releVenda closes the query, so that the cursor can
    // return to it.
    const QVariant posted = qryItensVenda.FieldByName("CODIGO").Value();
    releVenda(posted);
}

void TFCadVenda::sbListagemProdClick() {
    // Ctrl+L arrives here from gridEvent without passing through the button, so the button's state
    // is checked again.
    if (!sbListagemProd->isEnabled()) return;
    commitRetaining();
    if (!isEditing()) Rele_Documento();
    commitRetaining();
    if (!saleReady()) return;
    SelecaoItens selecao;
    selecao.picker = "TFSelecProduto";
    selecao.prepare = [this](TForm* f) { f->setProperty("Tipo_Preco", Tipo_Preco); };
    // The index is looked up once. The loop then reads the rows by number, without moving the
    // cursor, to tell the picker which products the sale already has.
    const int produto = qryItensVenda.FieldByName("CHPRODUTO").Index();
    for (int row = 0; row < qryItensVenda.RecordCount(); ++row)
        selecao.held << qryItensVenda.valueAt(row, produto).toString();
    // Called with the key of a picked product. It adds a line of quantity 1 at the price from the
    // column for the customer's price kind. Each post passes through lineChanged, so each product
    // is committed on its own.
    selecao.append = [this](qint64 key) {
        const QString texto =
            Busca_Descricao("TBL_PRODUTO", PartLineRules::priceColumn(Tipo_Preco), "CODIGO", key);
        // A price that cannot be read as money becomes zero instead of stopping the selection.
        const db::Money preco = db::Money::parse(texto).value_or(db::Money());
        qryItensVenda.Append();
        qryItensVenda.FieldByName("CHPRODUTO").setValue(key);
        qryItensVenda.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        qryItensVenda.FieldByName("VL_UNIT").setAsMoney(preco);
        // AfterInsert has already set the percentage; here the discount amount is also worked out
        // from the same percentage and the price.
        if (Perc_Desc_Produto > db::Money()) {
            qryItensVenda.FieldByName("PERC_DESC").setAsMoney(Perc_Desc_Produto);
            qryItensVenda.FieldByName("VL_DESC").setAsMoney(
                SaleLineRules::pickerDiscount(Perc_Desc_Produto, preco));
        }
        try {
            qryItensVenda.Post();
        } catch (...) {
            if (qryItensVenda.State() != db::DataSetState::Browse) qryItensVenda.Cancel();
            throw;
        }
    };
    const QVariant current =
        qryItensVenda.IsEmpty() ? QVariant() : qryItensVenda.FieldByName("CODIGO").Value();
    // Its destructor reads the sale again when the function is left, also when the selection
    // throws. The reread is guarded inside, because an exception leaving a destructor during
    // unwinding would end the program.
    struct Reread {
        TFCadVenda* w;
        QVariant at;
        ~Reread() {
            runGuarded([this] { w->releVenda(at); });
        }
    } reread{this, current};
    Seleciona_Itens(selecao);
}

void TFCadVenda::SpeedButton5Click() {
    if (isEditing() && !Salva_Documento()) return;
    if (codigoVenda() == 0) return;
    // The lines are read again first, so the test for an empty list goes by what is stored and not
    // by an older view.
    reopenLines();
    if (!qryItensVenda.IsEmpty()) {
        Mensagem(kKitComLinhas, MessageKind::Informacao);
        return;
    }
    SaleKit kit(*this);
    // The dialog gets only a pointer to the kit object, which lives until this function returns;
    // Abre_Form must therefore not return while the dialog can still use it.
    TForm* f = FormRegistry::create("TFCadItensKit_venda", [&](TForm* w) {
        w->setProperty("Tipo_Documento", "V");
        w->setProperty("Destino_Kit", QVariant::fromValue<KitTarget*>(&kit));
    });
    if (f) Abre_Form(f, 2);
    releVenda();
}

void TFCadVenda::addKitLine(const KitProductLine& line) {
    // Set with each line and left on until endKit, so that lineChanged does not commit between the
    // lines of a kit.
    kitInserting_ = true;
    qryItensVenda.Append();
    const struct {
        const char* name;
        db::Money value;
    } values[] = {{"QTD", line.qtd},          {"VL_UNIT", line.valorUnit},
                  {"VL_DESC", line.desconto}, {"VL_FRETE", line.frete},
                  {"VL_SEGURO", line.seguro}, {"VL_OUTRASDESPESAS", line.outrasDespesas}};
    qryItensVenda.FieldByName("CHPRODUTO").setValue(line.produto);
    for (const auto& v : values)
        qryItensVenda.FieldByName(v.name).setAsMoney(v.value);
    // If the post throws, the row stays pending and the flag stays set; endKit clears both.
    qryItensVenda.Post();
}

void TFCadVenda::endKit(bool keep) {
    // Cleared before anything else, so that later posts commit by themselves again, whichever way
    // the kit ended.
    kitInserting_ = false;
    if (qryItensVenda.State() != db::DataSetState::Browse) qryItensVenda.Cancel();
    // the kit's lines are kept or dropped together
    if (keep) {
        Registro_Alterado = 1;
        commitRetaining();
    } else {
        // Takes back what was posted since the last commit while the transaction stays open for
        // the editor.
        ibtTabela.RollbackRetaining();
    }
    releVenda();
}

// ---- salespeople ----

void TFCadVenda::setUpVendedores() {
    qryVendedores.setDatabase(&Modulo->Conect);
    qryVendedores.setTransaction(&ibtTabela);
    qryVendedores.setSQL(kVendedores);

    db::Query& q = qryvendedoresitens;
    q.setDatabase(&Modulo->Conect);
    q.setTransaction(&ibtTabela);
    q.setSQL(kVendedoresItens);
    q.setUpdateObject(&upvendedoresitens);
    // The fields must exist before their flags, formats and labels are set.
    q.Prepare();
    for (const char* name : {"VL_COMISSAO", "CHCOMISSAOVEND"})
        q.FieldByName(name).ReadOnly = true;
    for (int i = 0; i < q.FieldCount(); ++i)
        if (q.Fields(i).isNumeric() && q.Fields(i).Scale() == 2) q.Fields(i).DisplayFormat = "#0.00";
    const struct {
        const char* name;
        const char* label;
    } labels[] = {{"LGCHVENDEDOR", "Vendedor"},
                  {"CHVENDEDOR", "Vendedor"},
                  {"PERC_COMISSAO", "% Comissão"},
                  {"VL_TOTAL", "Vl. Total Venda"},
                  {"VL_COMISSAO", "Vl. Comissão"}};
    for (const auto& l : labels)
        q.FieldByName(l.name).DisplayLabel = l.label;
    // Completes a new row with its key, the sale's key and the sale's total. A row that already
    // has a key passes unchanged; primeiroVendedor relies on this and fills those fields itself.
    q.BeforePost = [this](db::Query& v) {
        if (Chave_Valida(v.FieldByName("CODIGO").Value()).isValid()) return;
        v.FieldByName("CHVENDA").setAsInteger(codigoVenda());
        v.FieldByName("CODIGO").setAsInteger(Modulo->Gera_codigo("GEN_COD_VENDEDORES_VENDA"));
        v.FieldByName("VL_TOTAL").setAsMoney(qryTabela.FieldByName("VLTOTAL").AsMoney());
    };
    // Each row is durable at once; the sale shows the commission total the database kept.
    auto changed = [this](db::Query& v) {
        // The row's key is read before the commit and the reopening. After a delete this is the
        // row the cursor then rests on, and an empty list gives no key.
        const QVariant posted = v.State() == db::DataSetState::Browse && !v.IsEmpty()
                                    ? v.FieldByName("CODIGO").Value()
                                    : QVariant();
        commitRetaining();
        if (!isEditing()) Rele_Documento();
        reopenVendedores(posted);
    };
    q.AfterPost = changed;
    q.AfterDelete = [changed](db::Query& v) { changed(v); };
    const int vendedor = q.FieldByName("CHVENDEDOR").Index();
    // Only a change of CHVENDEDOR counts. vendedorEscolhido writes other fields of the same row,
    // and without this test its own writes would call it again.
    connect(&q, &db::Query::fieldChanged, this, [this, vendedor](int index) {
        if (index == vendedor) runGuarded([this] { vendedorEscolhido(); });
    });
}

QString TFCadVenda::primeiroVendedor(int venda) {
    // read apart, so a salesperson row being typed stays as it is
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kVendedoresItens);
    q.ParamByName("COD").setAsInteger(venda);
    q.Open();
    // First means the lowest CODIGO, from the statement's order. A sale without salespeople gives
    // an empty name.
    return q.IsEmpty() ? QString() : q.FieldByName("LGCHVENDEDOR").AsString();
}

void TFCadVenda::reopenVendedores(const QVariant& locate) {
    qryvendedoresitens.Close();
    qryvendedoresitens.ParamByName("COD").setAsInteger(codigoVenda());
    qryvendedoresitens.Open();
    if (locate.isValid()) qryvendedoresitens.Locate("CODIGO", locate);
}

void TFCadVenda::vendedorEscolhido() {
    db::Query& v = qryvendedoresitens;
    // The percentage and the name can be written only into a row being inserted or edited; changes
    // in any other state are passed over.
    if (v.State() != db::DataSetState::Insert && v.State() != db::DataSetState::Edit) return;
    const QVariant vendedor = Chave_Valida(v.FieldByName("CHVENDEDOR").Value());
    db::Money perc;
    if (vendedor.isValid()) {
        db::Transaction t(&Modulo->Conect);
        db::Query c(&Modulo->Conect, &t);
        c.setSQL(kComissaoVendedor);
        c.ParamByName("cod").setValue(vendedor);
        c.Open();
        // perc starts at zero and stays so when no salesperson is chosen or the contact is not
        // found, which clears the percentage of an earlier choice.
        if (!c.IsEmpty()) perc = c.FieldByName("PORC_COMISSAOVEND_PROD_VENDA").AsMoney();
    }
    v.FieldByName("PERC_COMISSAO").setAsMoney(perc);
    const QString nome =
        vendedor.isValid() ? Busca_Descricao("TBL_CLIENTE", "NOME", "CODIGO", vendedor) : QString();
    // LGCHVENDEDOR comes from the join and would keep the old name until the rows are read again,
    // so it is set by hand.
    v.FieldByName("LGCHVENDEDOR").setValue(nome);
}

// Runs after each post of the header, but adds the user's own salesperson only while the sale has
// none, so saving again does not repeat the row.
void TFCadVenda::primeiroVendedor() {
    if (codigoVenda() == 0) return;
    reopenVendedores();
    if (!qryvendedoresitens.IsEmpty()) return;
    db::Query u(&Modulo->Conect, &ibtTabela);
    u.setSQL(kVendedorUsuario);
    u.ParamByName("COD").setAsInteger(Cod_Usuario);
    u.Open();
    if (u.IsEmpty() || !Chave_Valida(u.FieldByName("CH_COD_VENDEDOR").Value()).isValid()) return;
    db::Query& v = qryvendedoresitens;
    v.Append();
    // Giving the key here makes BeforePost skip the row, so the sale's key and the total must be
    // set here too.
    v.FieldByName("CODIGO").setAsInteger(Modulo->Gera_codigo("GEN_COD_VENDEDORES_VENDA"));
    v.FieldByName("CHVENDA").setAsInteger(codigoVenda());
    v.FieldByName("CHVENDEDOR").setValue(u.FieldByName("CH_COD_VENDEDOR").Value());
    // Set after CHVENDEDOR, whose change also leads to vendedorEscolhido and a write to this
    // field; the value from the user's query is the one that stays.
    v.FieldByName("PERC_COMISSAO").setAsMoney(u.FieldByName("PORC_COMISSAOVEND_PROD_VENDA").AsMoney());
    v.FieldByName("VL_TOTAL").setAsMoney(qryTabela.FieldByName("VLTOTAL").AsMoney());
    try {
        v.Post();
    } catch (...) {
        // A refused row is cancelled before the error goes on, so the salespeople are not left
        // with a half-made row.
        if (v.State() != db::DataSetState::Browse) v.Cancel();
        throw;
    }
}

void TFCadVenda::sbcomissaovendClick() {
    if (!Botao_Permitido("sbcomissaovend")) return;
    if (isEditing() && !Salva_Documento()) return;
    // The header is read first because new salesperson rows take VLTOTAL from it.
    Rele_Documento();
    reopenVendedores();
    // Reopened at each call, so the choices are read afresh for the dialog.
    qryVendedores.Close();
    qryVendedores.Open();
    auto* dialog = createForm<TFCadVendedoresVenda>(this);
    Abre_Form(dialog, 2);
    // A row the dialog left unposted is dropped before the header, with its commission total, and
    // the rows are read again.
    if (qryvendedoresitens.State() != db::DataSetState::Browse) qryvendedoresitens.Cancel();
    Rele_Documento();
    reopenVendedores();
}
