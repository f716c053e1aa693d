/*
 * Edits one budget: the header row of TBL_ORCAMENTO, its part and service lines, its totals and
 * its reminders. The constructor builds the controls, then hooks observers to the key columns, so
 * a change of budget, vehicle or customer reloads the lines, the vehicle boxes or the customer's
 * terms. Insert fills the defaults, the step before posting draws the key, and the step after it
 * rereads the row because the database computes the totals. Printing, kit insertion and conversion
 * save the document first, then open a window found by name in FormRegistry. Header, lines and
 * small lookups work through the shared ibtTabela transaction.
 */
#include "CadOrcamentoU.h"

#include "BudgetDeletion.h"
#include "BudgetLinePage.h"
#include "BudgetLineRules.h"
#include "CadAuxPecaOrcU.h"
#include "CadAuxServOrcU.h"
#include "Clock.h"
#include "ComprovanteTextoMenu.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbMemo.h"
#include "DocumentReminders.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpMatricialDocumentosU.h"
#include "KitDestinoU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "RotinasU.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The key second, as the base editor wants; the required columns in the order they are checked.
const QString kSelectCadOrcamento =
    "select O.DESCRICAO, O.CODIGO, O.DATA, O.CHCLIENTE, O.CHVEICULO, O.VALIDADE, O.OBSERVACAO, O.CHCONDPAG, "
    "O.CH_COD_VENDEDOR, O.QTD_IMPRESSAO, O.KM, O.VIROU_OS, O.CHOS, O.CORTESIA, O.VLPECA, O.VLSERVICO, "
    "O.VL_DESC, O.PERC_DESC, O.VL_DESC_FINAL, O.PERC_ISS, O.VL_DESC_PECA, O.VL_DESC_SERV, O.TIPO_DESC, "
    "O.VL_FRETE, O.VL_SEGURO, O.VL_OUTRASDESPESAS, O.VLCOM_DESC_PROD, O.VLCOM_DESC_SERV, O.VLTOTAL_SERV, "
    "O.VLTOTAL_PROD, O.VLTOTAL, O.VLTOTALCUSTO, O.TIPO_SAIDA, O.CHUSUARIO, U.NOME AS LOGIN\n"
    "from TBL_ORCAMENTO O\n"
    "left join TBL_USUARIO U on U.CODIGO = O.CHUSUARIO\n"
    "where O.CODIGO = :cod";
// CPRODUTO is selected as a typed NULL only to reserve a column; the OnCalcFields handler in
// setUpLines fills it from NOME, SIGLA and the three measures, so those columns must stay in the
// select. The product is an inner join and the unit a left join: a product without a unit still
// shows its line.
const QString kPecasCadOrcamento =
    "select P.CHORCAMENTO, P.CODIGO, P.CHPRODUTO, P.QTD, P.PRECO, P.QTD_DESC, P.COMPRIMENTO, P.LARGURA, "
    "P.ALTURA, P.VL_DESC, P.PERC_DESC, P.VL_FRETE, P.VL_SEGURO, P.VL_OUTRASDESPESAS, P.INFADPROD, "
    "P.VLSEM_DESC, P.VLCOM_DESC, P.VLTOTAL, PR.REFERENCIA, PR.NOME, PR.PRECOVENDA, U.SIGLA, "
    "CAST(NULL AS VARCHAR(200)) AS CPRODUTO\n"
    "from TBL_PECA_OR P\n"
    "join TBL_PRODUTO PR on PR.CODIGO = P.CHPRODUTO\n"
    "left join TBL_UNIDADE U on U.CODIGO = PR.CHUNIDADE\n"
    "where P.CHORCAMENTO = :cod\n"
    "order by P.CODIGO";
const QString kServicosCadOrcamento =
    "select S.CHORCAMENTO, S.CODIGO, S.CHSERVICOP, S.QTD_DESC, S.QTD, S.PRECO, S.VL_DESC, "
    "S.PERC_DESC, S.VLSEM_DESC, S.VLCOM_DESC, S.VLTOTAL, SP.NOME AS SERVICO, SP.REFERENCIA\n"
    "from TBL_SERVICO_OR S\n"
    "join TBL_SERVICOP SP on SP.CODIGO = S.CHSERVICOP\n"
    "where S.CHORCAMENTO = :cod\n"
    "order by S.CODIGO";
const QString kLeVeiculo =
    "select FABRICANTE, MODELO, ANOMOD, CHCLIENTE from TBL_VEICULO where CODIGO = :COD";
// Read by dbChClienteChange, which hands the open query to Aplica_Termos_Cliente; a column dropped
// here is missing there too.
const QString kLeCliente = "select MENSAGEM, TIPO_MENSAGEM, ISS_RETIDO, TIPO_PRECO, PERC_DESC_PRODUTO, "
                           "PERC_DESC_SERVICO from TBL_CLIENTE where CODIGO = :COD";
// %1 takes the search pattern. The join on CHCLIENTE is an inner one, so a vehicle without a
// customer is not found by this search.
const QString kPesquisaPlaca = "Select V.CODIGO, V.PLACA AS Placa, V.MODELO AS Modelo,\rC.NOME AS Cliente\r"
                               "FROM TBL_VEICULO V, TBL_CLIENTE C\rWHERE V.CHCLIENTE = C.CODIGO AND\r"
                               "      V.PLACA LIKE %1\rORDER BY V.PLACA";
const QString kPesquisaCondicao = "Select C.CODIGO, C.DESCRICAO AS Condicoes\rFROM TBL_CONDPAG C\r"
                                  "WHERE C.DESCRICAO LIKE %1\rORDER BY C.DESCRICAO";
// Sellers are rows of TBL_CLIENTE with TP_VENDEDOR 'S', which is why the seller lookup in
// setUpLookups names the customer table.
const QString kPesquisaVendedor = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                  "WHERE F.TP_VENDEDOR='S' AND\rF.NOME LIKE %1\rORDER BY F.NOME";

const int kTela = 8;
const int kOrigemAgenda = 5;
// Forced into CHCONDPAG by qryTabelaBeforePost when CORTESIA is "S", so a condition with this code
// has to exist in TBL_CONDPAG.
const int kCondCortesiaCadOrcamento = 10;
const int kDiasValidade = 15;
const QString kLimiteImpressaoCadOrcamento = "QTD_MAX_IMP_ORC";
// These names are looked up in FormRegistry. While one is not registered, the button that opens it
// stays disabled.
const QString kImpressao = "TFImpOrcamento";
const QString kConversao = "TFConvOrcamento";
const QString kKit = "TFCadItensKit_venda";

// A button whose window or dialog comes with another part of the program: disabled until then.
QPushButton* button(const QString& caption, const QString& name, const QString& hint = {}) {
    // Created without a parent: the layout the caller adds it to gives it one, and with it an
    // owner.
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

// Its action comes with another part of the program; until then it stays disabled.
QPushButton* pending(const QString& caption, const QString& name, const QString& hint = {}) {
    QPushButton* b = button(caption, name, hint);
    b->setEnabled(false);
    return b;
}

// The budget as a kit's destination: each line goes through the list's rules; the lines are committed
// together at the end, or all taken back.
class BudgetKit : public KitTarget {
public:
    // Posts made through either list stay uncommitted from here until finish() or abandon()
    // settles them, which is what makes the kit all or nothing.
    explicit BudgetKit(TFCadOrcamento* editor) : editor_(editor) {
        for (BudgetLinePage* p : {editor_->Pecas, editor_->Servicos})
            p->setAdiaCommit(true);
    }
    // Puts both lists back to committing on their own even when neither finish() nor abandon()
    // ran, for instance when the kit window could not be created.
    ~BudgetKit() override {
        for (BudgetLinePage* p : {editor_->Pecas, editor_->Servicos})
            p->setAdiaCommit(false);
    }
    void addProduct(const KitProductLine& l) override {
        post(*editor_->Pecas, [&](db::Query& q) {
            q.FieldByName("CHPRODUTO").setValue(l.produto);
            q.FieldByName("PRECO").setAsMoney(l.valorUnit);
            q.FieldByName("QTD").setAsMoney(l.qtd);
            q.FieldByName("VL_FRETE").setAsMoney(l.frete);
            q.FieldByName("VL_SEGURO").setAsMoney(l.seguro);
            q.FieldByName("VL_OUTRASDESPESAS").setAsMoney(l.outrasDespesas);
            q.FieldByName("VL_DESC").setAsMoney(l.desconto);
        });
    }
    // QTD_DESC receives the unit (un) of the kit line, not a number; the service list shows that
    // column under "Un.".
    void addService(const KitServiceLine& l) override {
        post(*editor_->Servicos, [&](db::Query& q) {
            q.FieldByName("CHSERVICOP").setValue(l.servico);
            q.FieldByName("PRECO").setAsMoney(l.valorUnit);
            q.FieldByName("QTD").setAsMoney(l.qtd);
            q.FieldByName("VL_DESC").setAsMoney(l.desconto);
            q.FieldByName("QTD_DESC").setValue(l.un);
        });
    }
    // One commit covers parts and services alike, since both were posted on the editor's
    // transaction. It comes before reopen() so that the lists and totals are read from the settled
    // data.
    void finish() override {
        editor_->Transacao().CommitRetaining();
        reopen();
    }
    void abandon() override {
        editor_->Transacao().RollbackRetaining();
        reopen();
    }

private:
    // Shared path for both kinds of line: append, fill, post. The list's own rules run on the
    // post, so a kit line is checked like one typed by hand.
    void post(BudgetLinePage& page, const std::function<void(db::Query&)>& fill) {
        page.qryLinhas.Append();
        fill(page.qryLinhas);
        try {
            page.qryLinhas.Post();
        } catch (...) {
            // A failed Post can leave the row in Insert state, and it would then be pending when
            // the next line is appended. The state is tested because there is nothing to cancel
            // once the dataset has left Insert. The error goes on to the kit window.
            if (page.qryLinhas.State() == db::DataSetState::Insert) page.qryLinhas.Cancel();
            throw;
        }
    }
    // Deferral is switched off before the lists are opened again, and the header is reread last
    // because its totals depend on the lines just kept or undone.
    void reopen() {
        for (BudgetLinePage* p : {editor_->Pecas, editor_->Servicos}) {
            p->setAdiaCommit(false);
            p->Abre();
        }
        editor_->Rele_Documento();
    }
    // Not owned; the editor must outlive the kit target.
    TFCadOrcamento* editor_;
};

} // namespace

const EditorSpec& TFCadOrcamento::Spec() {
    // The key comes from COD_ORCAMENTO in the last step before posting, not from the base.
    static const EditorSpec spec{"Cadastro de Orçamentos", kTela,    kSelectCadOrcamento,
                                 "TBL_ORCAMENTO",          "CODIGO", QString()};
    return spec;
}

// The order of the build steps matters. buildPages creates the tabs and btn_kit, buildTotals
// creates edCondPag and sbconvos, and only then can buildButtons connect those buttons,
// setUpLookups configure edCondPag and setUpLines place the lists on their tabs. The observers
// come last because they use Pecas, Servicos and Lembretes.
TFCadOrcamento::TFCadOrcamento() {
    applySpec(Spec());
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    buildHeader(header);
    buildPages(Panel2);
    body->addWidget(buildTotals(Panel2));
    buildButtons();
    setUpLookups();

    setUpLines();
    DocumentRemindersConfig agenda;
    agenda.origem = kOrigemAgenda;
    Lembretes = new DocumentReminders(this, agenda, tsAgenda);

    Prepara_Campos({{"DATA", "Dt. Cadastro", true},
                    {"CHCLIENTE", "Cliente", true},
                    {"CHVEICULO", "Placa", true},
                    {"CHCONDPAG", "Cond. de Pag.", true},
                    {"CH_COD_VENDEDOR", "Vendedor", false},
                    {"VL_DESC_PECA", "Vl. Desc. Prod.", false},
                    {"VL_DESC_SERV", "Vl. Desc. Serv.", false},
                    {"VL_FRETE", "Vl. Frete", false},
                    {"VL_SEGURO", "Vl. Seguro", false},
                    {"VL_OUTRASDESPESAS", "Vl. Outras Desp.", false}});
    // the lines of the budget shown, whenever its key changes
    Observa_Chave("CODIGO", [this](const QVariant&) {
        Pecas->Abre();
        Servicos->Abre();
    });
    // The two observers can chain: choosing a vehicle may write its owner into CHCLIENTE, and that
    // change then brings in the customer's terms.
    Observa_Chave("CHVEICULO", [this](const QVariant& k) { dbChVeiculoChange(k); });
    Observa_Chave("CHCLIENTE", [this](const QVariant& k) { dbChClienteChange(k); });
    // The first callback is the full refresh, reminders included. The second follows the keys and
    // the state only, so it does not reload the reminders.
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       Segue_Chaves();
                       applyState();
                   });
}

TFCadOrcamento::~TFCadOrcamento() {
    // The record's signals reach no half-destroyed window.
    disconnect(&qryTabela, nullptr, this, nullptr);
}

// FormShow also uses this to lock the seller field, so adding a group here affects more than
// prices.
bool TFCadOrcamento::Preco_Somente_Leitura() const {
    return Tipo_Grupo == "U" || Tipo_Grupo == "F";
}

// ---- layout ----

void TFCadOrcamento::buildHeader(QWidget* p) {
    FieldGrid grid(p, &qryTabela);
    grid.section("Dados Iniciais");
    edCodigo = grid.field("Código", "CODIGO");
    Somente_Leitura(edCodigo);
    QFont bold = edCodigo->font();
    bold.setBold(true);
    edCodigo->setFont(bold);
    edData = grid.beside<ui::DbDateEdit>("Dt. Cadastro", "DATA");
    Somente_Leitura(edData);
    edLogin = grid.beside("Usuario (Cadastro)", "LOGIN");
    Somente_Leitura(edLogin);
    pnStatus = grid.add("", new QLabel(p), true);
    pnStatus->setObjectName("pnStatus");
    pnStatus->setAlignment(Qt::AlignCenter);
    pnStatus->setMinimumWidth(140);
    pnStatus->setFont(bold);

    // The lookup fields are placed here without a column; setUpLookups ties them to CHVEICULO,
    // CHCLIENTE and CH_COD_VENDEDOR.
    edPlaca = grid.add("Placa", new TLookupField(p));
    // These three boxes show vehicle data and are bound to no budget column. dbChVeiculoChange
    // fills them and clearLookupTexts empties them.
    edFabricante = grid.add("Fabricante", Caixa_Somente_Leitura(p, "edFabricante"), true);
    edModelo = grid.add("Modelo", Caixa_Somente_Leitura(p, "edModelo"), true);
    edAnoMod = grid.add("Ano/Mod.", Caixa_Somente_Leitura(p, "edAnoMod"), true);
    edKM = grid.beside("KM", "KM");
    edCliente = grid.add("Cliente", new TLookupField(p));
    edVendedor = grid.add("Vendedor", new TLookupField(p), true);
    edDescricao = grid.field("Obs. (Descrição)", "DESCRICAO");
    edValidade = grid.beside<ui::DbDateEdit>("Validade", "VALIDADE");
}

// Expects p to have its QVBoxLayout already: the constructor sets it on Panel2 beforehand, and the
// cast at the end does not check the type.
void TFCadOrcamento::buildPages(QWidget* p) {
    PageControl1 = new QTabWidget(p);
    PageControl1->setObjectName("PageControl1");
    p->layout()->addWidget(PageControl1);

    tsPecas = new QWidget;
    tsPecas->setObjectName("tsPecas");
    PageControl1->addTab(tsPecas, "Relação de Peças");
    tsServicos = new QWidget;
    tsServicos->setObjectName("tsServicos");
    PageControl1->addTab(tsServicos, "Relação de Serviços");

    tsObservacoes = new QWidget;
    PageControl1->addTab(tsObservacoes, "Observações");
    FieldGrid go(tsObservacoes, &qryTabela);
    go.section("Observações do Orçamento");
    go.field<ui::DbMemo>("", "OBSERVACAO");

    tsAgenda = new QWidget;
    PageControl1->addTab(tsAgenda, "Agendamento (Lembretes)");

    auto* bar = new QHBoxLayout;
    // Starts disabled; FormShow enables it when the kit window is registered.
    btn_kit = pending("Insere Kit", "btn_kit");
    bar->addWidget(btn_kit);
    bar->addStretch();
    static_cast<QVBoxLayout*>(p->layout())->addLayout(bar);
}

// Returns the finished panel for the caller to place. r is the next free grid row: Monta_Soma
// moves it on, so whatever is added after a sum lands below it. It is reset to 0 for each new
// grid.
QWidget* TFCadOrcamento::buildTotals(QWidget* p) {
    auto* w = new QWidget(p);
    w->setObjectName("pnTotais");
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);

    // Every amount comes from the database.
    auto* gbServicos = new QGroupBox("Serviços", w);
    row->addWidget(gbServicos, 2);
    auto* gs = new QGridLayout(gbServicos);
    int r = 0;
    Monta_Soma(gs, r,
               {{"Vl.Serv. S/Desc.", "VLSERVICO"},
                {"Vl. Desc.", "VL_DESC_SERV"},
                {"Vl. Total Serv.", "VLTOTAL_SERV"}},
               "-");
    sb_vldesc_serv = button("Desc.", "sb_vldesc_serv", "Insere Vl. Desc.");
    gs->addWidget(sb_vldesc_serv, r, 2);

    auto* gbProdutos = new QGroupBox("Produtos", w);
    row->addWidget(gbProdutos, 5);
    auto* gp = new QGridLayout(gbProdutos);
    r = 0;
    Monta_Soma(gp, r,
               {{"Vl.Prod. S/Desc.", "VLPECA"},
                {"Vl. Desc.", "VL_DESC_PECA"},
                {"Vl.Prod C/Desc.", "VLCOM_DESC_PROD"}},
               "-");
    // Carries on from the sum above, so VLCOM_DESC_PROD appears in both. Read together: 1000 of
    // parts less 50 of discount is 950, and 950 plus 30 freight, 10 insurance and 5 other costs is
    // 995 in VLTOTAL_PROD.
    Monta_Soma(gp, r,
               {{"Vl.Prod C/Desc.", "VLCOM_DESC_PROD"},
                {"Vl. Frete", "VL_FRETE"},
                {"Vl. Seguro", "VL_SEGURO"},
                {"Vl.Outras Desp.", "VL_OUTRASDESPESAS"},
                {"Vl Total Prod.", "VLTOTAL_PROD"}},
               "+");
    auto* spread = new QHBoxLayout;
    sb_vldesc_prod = button("Desc.", "sb_vldesc_prod", "Insere Vl. Desc.");
    sb_vlfrete = button("Frete", "sb_vlfrete", "Insere Vl. Frete");
    sb_vlseguro = button("Seguro", "sb_vlseguro", "Insere Vl. Seguro");
    sb_vloutras = button("Outras", "sb_vloutras", "Insere Vl. Outras Despesas");
    for (QPushButton* b : {sb_vldesc_prod, sb_vlfrete, sb_vlseguro, sb_vloutras})
        spread->addWidget(b);
    spread->addStretch();
    gp->addLayout(spread, r, 0, 1, -1);

    // The header amounts are the lines' shares: typed here, spread over the lines.
    const QString semServicos = "Deve possuir itens de Relação de serviços do orçamento!!!";
    const QString semPecas = "Deve possuir itens de Relação de peças do orçamento!!!";
    // Ties each button to the header column it changes, the line table that receives the shares
    // and the text for a budget without such lines. Only the service discount goes to
    // TBL_SERVICO_OR; the other four go to TBL_PECA_OR.
    const struct {
        QPushButton* botao;
        Rateio r;
    } rateios[] = {
        {sb_vldesc_serv,
         {"vldesc_serv", "VL_DESC_SERV", "Vl. Desc. Serv.", "TBL_SERVICO_OR", "CHORCAMENTO", semServicos}},
        {sb_vldesc_prod,
         {"vldesc_prod", "VL_DESC_PECA", "Vl. Desc. Prod.", "TBL_PECA_OR", "CHORCAMENTO", semPecas}},
        {sb_vlfrete, {"vlfrete", "VL_FRETE", "Vl. Frete", "TBL_PECA_OR", "CHORCAMENTO", semPecas}},
        {sb_vlseguro, {"vlseguro", "VL_SEGURO", "Vl. Seguro", "TBL_PECA_OR", "CHORCAMENTO", semPecas}},
        {sb_vloutras,
         {"vloutras", "VL_OUTRASDESPESAS", "Vl. Outras Desp.", "TBL_PECA_OR", "CHORCAMENTO", semPecas}},
    };
    // The amount box is found by its object name, which must equal the column name. Each column in
    // this table is shown once on the panel, so the search is unambiguous; VLTOTAL_SERV or
    // VLTOTAL_PROD, shown twice, could not be found reliably this way.
    for (const auto& x : rateios)
        Liga_Rateio(x.botao, w->findChild<QWidget*>(x.r.coluna), "TFCadDescorcamento", x.r);

    auto* side = new QWidget(w);
    row->addWidget(side, 3);
    auto* gt = new QGridLayout(side);
    r = 0;
    Monta_Soma(gt, r,
               {{"Vl. Total Serv.", "VLTOTAL_SERV"},
                {"Vl Total Prod.", "VLTOTAL_PROD"},
                {"Total Orçamento", "VLTOTAL"}},
               "+");
    // A small grid of its own inside one row of the totals, so that the condition and the courtesy
    // box sit side by side without disturbing the columns of the sum.
    FieldGrid g(new QWidget(side), &qryTabela);
    gt->addWidget(g.body(), r++, 0, 1, -1);
    edCondPag = g.add("Cond. de Pag.", new TLookupField(g.body()));
    cbcortesia = g.beside<ui::DbCheckBox>("", "CORTESIA");
    cbcortesia->setText("Cortesia");
    field("CORTESIA").DisplayLabel = "CORTESIA";
    sbconvos = pending("Conv. O.S.", "sbconvos", "Converter o orçamento em O.S.");
    gt->addWidget(sbconvos, r++, 0, 1, -1);

    // Runs after the Monta_Soma calls because it looks for the boxes they created. A name that
    // matches none gives null, and edVlTotal is used straight away.
    auto find = [w](const QString& name) { return w->findChild<ui::DbCurrencyEdit*>(name); };
    edVlDescServ = find("VL_DESC_SERV");
    edVlDescPeca = find("VL_DESC_PECA");
    edVlFrete = find("VL_FRETE");
    edVlSeguro = find("VL_SEGURO");
    edVlOutras = find("VL_OUTRASDESPESAS");
    edVlTotal = find("VLTOTAL");
    edVlTotal->setStyleSheet(
        "QLineEdit { background: blue; color: white; font-size: 14pt; font-weight: bold; }");
    return w;
}

// Configures the two lists and the callbacks they run. The callbacks capture the editor and read
// its members when called, so they follow the budget and customer shown at that moment.
void TFCadOrcamento::setUpLines() {
    BudgetLinePageConfig pecas;
    pecas.titulo = "Relação de Peças do Orçamento";
    pecas.select = kPecasCadOrcamento;
    pecas.tabela = "TBL_PECA_OR";
    pecas.campoItem = "CHPRODUTO";
    pecas.colunas = {{"REFERENCIA", "Ref.", 10},
                     {"CPRODUTO", "Produto", 35},
                     {"SIGLA", "Un.", 4},
                     {"QTD", "Qtd.", 8},
                     {"PRECO", "Vl. Unit.", 10},
                     {"VL_DESC", "Vl. Desc.", 10},
                     {"VL_FRETE", "Vl. Frete", 10},
                     {"VL_SEGURO", "Vl. Seguro", 10},
                     {"VL_OUTRASDESPESAS", "Vl. Outras", 10},
                     {"VLTOTAL", "Vl. Total Prod.", 12}};
    pecas.picker = "TFSelecProduto";
    pecas.listagem = "Listagem de Peças";
    pecas.dicaListagem = "Listagem de Produtos (Ctrl + L)";
    pecas.prefixo = "Prod";
    Pecas = new BudgetLinePage(this, pecas, tsPecas);
    // v holds the row's values in field order. The helper returns a reference into it, so the same
    // call reads NOME or SIGLA and writes CPRODUTO.
    Pecas->qryLinhas.OnCalcFields = [](db::Query& q, std::vector<QVariant>& v) {
        auto at = [&](const char* name) -> QVariant& { return v[size_t(q.FieldByName(name).Index())]; };
        at("CPRODUTO") = BudgetLineRules::produtoTexto(at("NOME").toString(), at("SIGLA").toString(),
                                                       {at("COMPRIMENTO"), at("LARGURA"), at("ALTURA")});
    };
    // The rules object is made anew for each post, with the key the budget has then. One made here
    // would keep the key from before any budget was shown.
    Pecas->regras = [this](db::Query& q) {
        BudgetLineRules(keyField().AsLargeInt()).beforePostPart(q, ibtTabela);
    };
    Pecas->janela = [this] { return static_cast<TForm*>(createForm<TFCadAuxPecaOrc>(*this)); };
    // Tipo_Preco is passed when the picker is about to open, so the picker gets the price type of
    // the customer now on the budget, as precoListado does.
    Pecas->preparaPicker = [this](TForm* f) { f->setProperty("Tipo_Preco", Tipo_Preco); };
    // Fills a line for a product chosen from the listing: quantity 1, the price for the customer's
    // price type and, if the customer has a product discount above zero, its percentage and
    // amount. The amount is worked out from the unit price, which fits the quantity of 1 set here.
    // Without such a discount both columns are left alone.
    Pecas->preencheListado = [this](db::Query& q, qint64 produto) {
        q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        const db::Money preco = precoListado(produto);
        q.FieldByName("PRECO").setAsMoney(preco);
        if (Perc_Desc_Produto > db::Money()) {
            q.FieldByName("PERC_DESC").setAsMoney(Perc_Desc_Produto);
            q.FieldByName("VL_DESC").setAsMoney(BudgetLineRules::descontoListado(Perc_Desc_Produto, preco));
        }
    };

    BudgetLinePageConfig servicos;
    servicos.titulo = "Relação de Serviços do Orçamento";
    servicos.select = kServicosCadOrcamento;
    servicos.tabela = "TBL_SERVICO_OR";
    servicos.campoItem = "CHSERVICOP";
    servicos.colunas = {{"SERVICO", "Serviço", 35},   {"QTD_DESC", "Un.", 6},
                        {"QTD", "Qtd.", 8},           {"PRECO", "Vl. Unit.", 10},
                        {"VL_DESC", "Vl. Desc.", 10}, {"VLTOTAL", "Vl. Total Serv.", 12}};
    servicos.picker = "TFSelecServico";
    servicos.listagem = "Listagem de Serv.";
    servicos.dicaListagem = "Listagem de Serviços (Ctrl + L)";
    servicos.prefixo = "";
    Servicos = new BudgetLinePage(this, servicos, tsServicos);
    Servicos->janela = [this] { return static_cast<TForm*>(createForm<TFCadAuxServOrc>(*this)); };
    Servicos->regras = [this](db::Query& q) {
        BudgetLineRules(keyField().AsLargeInt()).beforePostService(q, ibtTabela);
    };
    // Gives a new service line quantity 1. Values written after the insert win: BudgetKit appends
    // first and then sets QTD from the kit.
    Servicos->qryLinhas.AfterInsert = [](db::Query& q) {
        q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
    };
    Servicos->preencheListado = [](db::Query& q, qint64 servico) {
        q.FieldByName("QTD").setAsMoney(db::Money::fromInt(1));
        // The price arrives as text; one that is empty or cannot be parsed becomes zero instead of
        // stopping the insertion.
        const QString preco = Busca_Descricao("TBL_SERVICOP", "PRECO", "CODIGO", servico);
        q.FieldByName("PRECO").setAsMoney(db::Money::parse(preco).value_or(db::Money()));
    };

    // the retained ISS under the service lines
    auto* iss = new QHBoxLayout;
    iss->addStretch();
    iss->addWidget(new QLabel("(%) ISS Ret.:", tsServicos));
    edPercISS = new ui::DbCurrencyEdit(tsServicos);
    edPercISS->setObjectName("PERC_ISS");
    edPercISS->bind(&qryTabela, "PERC_ISS");
    iss->addWidget(edPercISS);
    // buildPages gives tsServicos no layout. The cast relies on the vertical one that
    // BudgetLinePage puts there, so this must stay after Servicos is created.
    static_cast<QVBoxLayout*>(tsServicos->layout())->addLayout(iss);
}

db::Query& TFCadOrcamento::qryPecaOr() {
    return Pecas->qryLinhas;
}

db::Query& TFCadOrcamento::qryServicoOr() {
    return Servicos->qryLinhas;
}

// Gives other windows a line query by kind. The match is exact and case-sensitive, and another
// text gives null, which the caller has to test.
QObject* TFCadOrcamento::Linhas(const QString& tipo) {
    if (tipo == "PECA") return &qryPecaOr();
    if (tipo == "SERVICO") return &qryServicoOr();
    return nullptr;
}

void TFCadOrcamento::InsereDadosPadrao() {
    BudgetLineRules::InsereDadosPadrao(qryPecaOr(), ibtTabela);
}

void TFCadOrcamento::InsereDadosServPadrao() {
    BudgetLineRules::InsereDadosServPadrao(qryServicoOr(), ibtTabela);
}

// Type "A" reads PRECOATACADO; another type, or none, reads PRECOVENDA. The result has two
// decimals, so 12.348 becomes 12.35, and a missing or unreadable price gives zero.
db::Money TFCadOrcamento::precoListado(qint64 produto) {
    const QString coluna = Tipo_Preco == "A" ? "PRECOATACADO" : "PRECOVENDA";
    return RoundN(
        db::Money::parse(Busca_Descricao("TBL_PRODUTO", coluna, "CODIGO", produto)).value_or(db::Money()), 2);
}

// Connects sbconvos and btn_kit too, so it must run after buildTotals and buildPages have created
// them.
void TFCadOrcamento::buildButtons() {
    sbImprimir = pending("Imprimir", "sbImprimir");
    PanelBtn2->layout()->addWidget(sbImprimir);
    connect(sbImprimir, &QPushButton::clicked, this, [this] { sbImprimirClick(); });
    connect(sbconvos, &QPushButton::clicked, this, [this] { sbconvosClick(); });
    connect(btn_kit, &QPushButton::clicked, this, [this] { btn_kitClick(); });
    // "Imprimir" prints at once; the menu with the dot-matrix page is shown by nothing.
    pmImprimir = new QMenu(this);
    pmImprimir->setObjectName("pmImprimir");
    actImpressoraMatricial = pmImprimir->addAction("Impressora Matricial");
    actImpressoraMatricial->setObjectName("actImpressoraMatricial");
    actImpressoraMatricial->setVisible(false);
    connect(actImpressoraMatricial, &QAction::triggered, this, [this] { ImpressoraMatricialClick(); });
    // Text receipts, hidden and disabled like the whole menu.
    addReceiptEntries(
        pmImprimir, DocumentoComprovante::Orcamento, [this] { return Chave_Valida(Valor("CODIGO")).toInt(); },
        [](const std::function<void()>& print) { runGuarded(print); });
}

void TFCadOrcamento::setUpLookups() {
    auto termos = [this] {
        // the customer's terms may have been changed there
        customerTermsWanted_ = true;
        // Must follow the flag: this refresh of CHCLIENTE leads to dbChClienteChange, which takes
        // the flag back and applies the terms again without repeating the customer's message.
        Segue_Chaves("CHCLIENTE");
    };
    // Customer and seller name the same table and editor window; CLIENTE or VENDEDOR after the
    // window name tells the two uses apart.
    const Pesquisa pesquisas[] = {
        {edPlaca,
         "edPlaca",
         "CHVEICULO",
         kPesquisaPlaca,
         "Placa;Modelo;Cliente",
         "CLIENTE",
         "Veículos Selecionados",
         "Placa",
         "TBL_VEICULO",
         "PLACA",
         "TFCadVeiculo",
         QString(),
         edCliente,
         {}},
        {edCliente, "edCliente", "CHCLIENTE", Sql_Pesquisa_Cliente, "Codigo;Cliente", "CLIENTE",
         "Clientes Selecionados", "Cliente", "TBL_CLIENTE", "NOME", "TFCadCliente", "CLIENTE", edCondPag,
         termos},
        Pesquisa_CondPag(edCondPag, kPesquisaCondicao, PageControl1),
        {edVendedor,
         "edVendedor",
         "CH_COD_VENDEDOR",
         kPesquisaVendedor,
         "Codigo;Nome",
         "NOME",
         "Fornecedores Selecionados",
         "Vendedor",
         "TBL_CLIENTE",
         "NOME",
         "TFCadCliente",
         "VENDEDOR",
         edDescricao,
         {}},
    };
    for (const Pesquisa& p : pesquisas)
        Prepara_Pesquisa(p);
    Prepara_Placa(edPlaca);
}

// ---- showing ----

void TFCadOrcamento::FormShow() {
    TFCadDocumento::FormShow();
    // Stays true while the window is in use, except during btn_kitClick, which lifts it for as
    // long as the kit window runs.
    Bloqueia_Insercao_Itens = true;
    // The "new" button of a lookup works only if the editor window behind it is registered.
    for (TLookupField* lk : {edPlaca, edCliente, edCondPag, edVendedor})
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    // "U" and "F" keep the seller the budget has.
    edVendedor->setEnabled(!Preco_Somente_Leitura());
    for (BudgetLinePage* page : {Pecas, Servicos})
        page->sbListagem->setEnabled(FormRegistry::has(page == Pecas ? "TFSelecProduto" : "TFSelecServico"));
    btn_kit->setEnabled(FormRegistry::has(kKit));
    recordShown();
    if (isEditing() && edPlaca->edLookup->isEnabled()) edPlaca->edLookup->setFocus();
}

// Reopening a list would lose its position, so the key of the current line is read first and
// passed to Abre. An empty list has no line to read a key from and passes an invalid value.
void TFCadOrcamento::Apos_Rateio() {
    // the lists show the shares, each on the line that was current
    for (BudgetLinePage* page : {Pecas, Servicos})
        page->Abre(page->vazia() ? QVariant() : page->qryLinhas.FieldByName("CODIGO").Value());
}

void TFCadOrcamento::FormClose() {
    TFCadDocumento::FormClose();
    Lembretes->qryagenda.Close();
    Pecas->Fecha();
    Servicos->Fecha();
    clearLookupTexts();
}

// A budget counts as new while it has no valid key, whatever state the dataset is in. The answer
// changes inside qryTabelaBeforePost, once the key has been drawn.
bool TFCadOrcamento::novoOrcamento() {
    return !Chave_Valida(Valor("CODIGO")).isValid();
}

// The keys are followed first, which refreshes the lookups and what hangs on them. With no record
// shown the texts are then cleared by hand, so nothing of the previous budget stays on screen.
void TFCadOrcamento::recordShown() {
    Segue_Chaves();
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
    Lembretes->Documento_Mostrado();
    applyState();
}

// A VIROU_OS other than "S", null included, shows as not generated. Printing and conversion need
// both a key to pass on and a registered window, so they are off for a new budget.
void TFCadOrcamento::applyState() {
    const bool gerada = Valor("VIROU_OS").toString() == "S";
    pnStatus->setText(gerada ? "O.S Gerada" : "O.S Não Gerada");
    pnStatus->setStyleSheet(gerada ? "QLabel { background: #00a000; color: white; }"
                                   : "QLabel { background: #e00000; color: white; }");
    const bool saved = !novoOrcamento();
    sbImprimir->setEnabled(saved && FormRegistry::has(kImpressao));
    sbconvos->setEnabled(saved && FormRegistry::has(kConversao));
}

void TFCadOrcamento::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    applyState();
}

// Clears the displayed texts only; the key columns of the record are not touched.
void TFCadOrcamento::clearLookupTexts() {
    for (TLookupField* lk : {edPlaca, edCliente, edCondPag, edVendedor})
        lk->edLookup->clear();
    for (QLineEdit* e : {edFabricante, edModelo, edAnoMod})
        e->clear();
}

// The boxes are emptied before anything else, so a cleared key or a vehicle that is not found
// leaves them blank instead of showing the previous vehicle.
void TFCadOrcamento::dbChVeiculoChange(const QVariant& key) {
    for (QLineEdit* e : {edFabricante, edModelo, edAnoMod})
        e->clear();
    if (!key.isValid()) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kLeVeiculo);
    q.ParamByName("COD").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    edFabricante->setText(q.FieldByName("FABRICANTE").AsString());
    edModelo->setText(q.FieldByName("MODELO").AsString());
    edAnoMod->setText(q.FieldByName("ANOMOD").AsString());
    const QVariant owner = Chave_Valida(q.FieldByName("CHCLIENTE").Value());
    q.Close();
    // the vehicle's owner only for a budget without a customer
    if (isEditing() && owner.isValid() && !Chave_Valida(Valor("CHCLIENTE")).isValid())
        qryTabela.FieldByName("CHCLIENTE").setValue(owner);
}

void TFCadOrcamento::dbChClienteChange(const QVariant& key) {
    // The flag is read and reset before any return. Otherwise a cleared or unknown customer would
    // leave it set, and the next real change of customer would pass without its message.
    const bool termsOnly = std::exchange(customerTermsWanted_, false);
    if (!key.isValid()) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kLeCliente);
    q.ParamByName("COD").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    // Copied out now because q is closed before issRetido is used for the last time.
    const QString mensagem = q.FieldByName("MENSAGEM").AsString();
    const QString tipo = q.FieldByName("TIPO_MENSAGEM").AsString();
    const bool issRetido = q.FieldByName("ISS_RETIDO").AsString() == "S";
    // The message appears only while a new budget is being edited and the customer has a text that
    // is not blank. Browsing saved budgets or coming back from the customer's editor does not show
    // it.
    const bool aviso = !termsOnly && novoOrcamento() && isEditing() && !mensagem.trimmed().isEmpty();
    if (aviso) {
        Aviso_Cliente(mensagem, tipo);
        // a blocked customer's budget is cancelled: its terms are not taken
        if (tipo == "B") return;
    }
    // Takes its values from the open query, so it must come before q.Close().
    Aplica_Termos_Cliente(q);
    q.Close();
    if (aviso && issRetido) qryTabela.FieldByName("PERC_ISS").setAsMoney(Perc_ISS_Config());
}

// ---- new budget ----

void TFCadOrcamento::acIncluirExecute() {
    TFCadDocumento::acIncluirExecute();
    // The insertion may not have taken place; the lookup texts then still belong to the record on
    // screen and must stay.
    if (!isEditing() || !novoOrcamento()) return;
    clearLookupTexts();
    edPlaca->edLookup->setFocus();
}

void TFCadOrcamento::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    auto set = [this](const char* name, const QVariant& v) { qryTabela.FieldByName(name).setValue(v); };
    const QDate today = os::Clock::today();
    set("DATA", today);
    // A number of days the item does not hold gives the usual validity.
    bool ok = false;
    // Counts from today: "30" on 1 March gives 31 March, while "abc" fails to convert and falls
    // back to 15 days, 16 March. A configured "0" is a valid number and gives today.
    int dias = Modulo->Le_Config("VALIDADE_ORC", QString::number(kDiasValidade)).trimmed().toInt(&ok);
    if (!ok) dias = kDiasValidade;
    set("VALIDADE", today.addDays(dias));
    for (const char* name : {"VL_DESC", "VL_DESC_FINAL", "PERC_DESC"})
        qryTabela.FieldByName(name).setAsMoney(db::Money());
    qryTabela.FieldByName("PERC_ISS").setAsMoney(Perc_ISS_Config());
    set("VIROU_OS", "N");
    set("CORTESIA", "N");
    set("TIPO_DESC", "V");
    set("CHUSUARIO", Cod_Usuario);
    // A user without a seller leaves the column null instead of storing an invalid key.
    if (const QVariant vendedor = Vendedor_Usuario(); vendedor.isValid()) set("CH_COD_VENDEDOR", vendedor);
}

// ---- posting ----

void TFCadOrcamento::qryTabelaBeforePost() {
    TFCadDocumento::qryTabelaBeforePost();
    // Repeats the zeros of the insert for values cleared since then or rows stored with null, so
    // that the discounts are posted as numbers.
    for (const char* name : {"VL_DESC", "VL_DESC_FINAL", "PERC_DESC"})
        if (qryTabela.FieldByName(name).IsNull()) qryTabela.FieldByName(name).setAsMoney(db::Money());
    // The number is drawn after the base step, so an error raised there uses none up. A budget
    // that already has a key keeps it and has its final discount adjusted instead.
    if (novoOrcamento())
        keyField().setValue(Modulo->Gera_codigo("COD_ORCAMENTO"));
    else
        Ajusta_Desconto_Final();
    // the courtesy condition, once some condition passed the check
    if (Valor("CORTESIA").toString() == "S" &&
        qryTabela.FieldByName("CHCONDPAG").AsInteger() != kCondCortesiaCadOrcamento)
        qryTabela.FieldByName("CHCONDPAG").setValue(kCondCortesiaCadOrcamento);
}

void TFCadOrcamento::qryTabelaAfterPost() {
    TFCadDocumento::qryTabelaAfterPost();
    // The database keeps the totals: show what it computed.
    Rele_Documento();
    Cod_Registro = keyField().Value();
}

// ---- actions ----

void TFCadOrcamento::sbImprimirClick() {
    runGuarded([this] {
        // Evaluated left to right: without permission nothing is saved, and without a successful
        // save nothing is printed. The saved row also guarantees that the preview finds a key.
        if (!Botao_Permitido("sbImprimir") || !Salva_Documento()) return;
        Impressao_Contada(kLimiteImpressaoCadOrcamento, [this] {
            TForm* f = FormRegistry::create(
                kImpressao, [this](TForm* w) { w->setProperty("Cod_Orcamento", keyField().AsInteger()); });
            // The callback's result tells Impressao_Contada whether the print went through; a
            // window that could not be created counts as false.
            return f && Previa_Impressa(f);
        });
    });
}

void TFCadOrcamento::btn_kitClick() {
    runGuarded([this] {
        if (!Pecas->vazia()) {
            Mensagem("Para selecionar um Kit não pode ter registros inseridos em \"Produtos\"!",
                     MessageKind::Informacao);
            return;
        }
        if (!Servicos->vazia()) {
            Mensagem("Para selecionar um Kit não pode ter registros inseridos em \"Serviços\"!",
                     MessageKind::Informacao);
            return;
        }
        // The lines refer to the budget through CHORCAMENTO, so the header must be stored and have
        // its key before the kit adds any.
        if (!Salva_Documento() || novoOrcamento()) return;
        Cod_Registro = keyField().Value();
        // Lives only until this handler ends, and the kit window receives a bare pointer to it, so
        // the window must not use the target after Abre_Form returns.
        BudgetKit destino(this);
        TForm* f = FormRegistry::create(kKit, [&destino](TForm* w) {
            w->setProperty("Tipo_Documento", "OM");
            w->setProperty("Destino_Kit", QVariant::fromValue<KitTarget*>(&destino));
        });
        if (!f) return;
        // Restores the block when the scope is left, also by an exception from the kit window.
        const QScopedValueRollback<bool> guard(Bloqueia_Insercao_Itens, false);
        Abre_Form(f, 2);
    });
}

void TFCadOrcamento::ImpressoraMatricialClick() {
    runGuarded([this] {
        if (!Salva_Documento()) return;
        Impressao_Contada(kLimiteImpressaoCadOrcamento,
                          [this] { return Imprime_Orcamento_Matricial(keyField().AsInteger()); });
    });
}

void TFCadOrcamento::sbconvosClick() {
    runGuarded([this] {
        if (!Botao_Permitido("sbconvos") || !Salva_Documento()) return;
        if (novoOrcamento()) return;
        TForm* f = FormRegistry::create(
            kConversao, [this](TForm* w) { w->setProperty("Cod_Orcamento", keyField().AsInteger()); });
        // The reread below runs even when no window was created; it then just shows the same row
        // again.
        if (f) Abre_Form(f, 2);
        // The conversion wrote VIROU_OS and CHOS on its own transaction.
        Rele_Documento();
    });
}

// ---- cancel and delete ----

void TFCadOrcamento::acCancelarExecute() {
    TFCadDocumento::acCancelarExecute();
    // Cancelling a new budget can leave no record to show, and the lookup texts would then keep
    // what had been typed.
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
}

void TFCadOrcamento::acExcluirExecute() {
    // The key is read before Exclui_Documento starts, while the record is still current; 0 stands
    // for a budget never saved. Both callbacks hold this local object by reference, so they must
    // finish within the call.
    BudgetDeletion exclusao(novoOrcamento() ? 0 : keyField().AsInteger());
    Exclui_Documento([&] { return exclusao.confirm(); }, [&] { exclusao.execute(); });
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
}
