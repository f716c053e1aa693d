/*
 * The window for one row of TBL_OS. The constructor builds the widgets over qryTabela's fields and
 * wires them; recordShown then follows the vehicle and customer keys, applies the locks and
 * informs the movement, reminder and NF-e helpers. A post goes through qryTabelaBeforePost, which
 * checks the record and gives a new order its key, and qryTabelaAfterPost, which adds a first
 * seller and rereads. Parts, services, sellers and kits are edited in windows of their own: the
 * order is saved before they open and read again afterwards, because the database computes the
 * totals.
 */
#include "CadOSU.h"

#include "CadVendedoresOSU.h"
#include "Clock.h"
#include "ComprovanteTextoMenu.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "DocumentReminders.h"
#include "FieldGrid.h"
#include "FinalDiscount.h"
#include "FormRegistry.h"
#include "GeraNFeOrigem.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpFichaExecucaoU.h"
#include "ImpMatricialDocumentosU.h"
#include "ImpOSCPSU.h"
#include "ImpOSCPS_DupU.h"
#include "ImpOSSPSU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "MovementHistory.h"
#include "OrderKitTarget.h"
#include "PreviewU.h"
#include "ServiceOrderDeletion.h"
#include "ServiceOrderSellers.h"

#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Loads one order by its key. The user's name comes through a left join, so an order without a
// matching user still appears, with LOGIN empty.
const QString kSelect =
    "select O.OSANTIGO, O.CODIGO, O.CHCLIENTE, O.CHVEICULO, O.PAG, O.CHCONDPAG, O.CANCELADA, O.KM, "
    "O.CHMECANICO, O.DATAIN, O.HORAIN, O.DATA_PREV, O.HORA_PREV, O.DT_TERMINO, O.HR_TERMINO, O.DATAOUT, "
    "O.HORAOUT, O.DT_FATURAMENTO, O.DT_CADASTRO, O.CHUSUARIO, O.OBS, O.OBS_LONGA, O.DEFEITO_ENCONTRADO, "
    "O.SOLUCAO_DEFEITO, O.AGRUPA_SERV_MEC, O.CORTESIA, O.DATAPAG, O.CHCOD_MOVIMENTO, O.CHNF_2, "
    "O.NFEDEL_CODIGO, O.NFEDEL_NNF_B08, O.CHVENDEDOR, O.QTD_IMPRESSAO, O.TIPOPAG, O.TIPO_SAIDA, O.PERC_ISS, "
    "O.DESCONTO, O.TIPO_DESC, O.VL_DESC, O.PERC_DESC, O.VLPECA, O.VL_DESC_PECA, O.VLCOM_DESC_PROD, "
    "O.VL_FRETE, O.VL_SEGURO, O.VL_OUTRASDESPESAS, O.VLTOTAL_PROD, O.VLSERVICO, O.VL_DESC_SERV, "
    "O.VLCOM_DESC_SERV, O.VLTOTAL_SERV, O.VLTOTAL, O.VLTOTALCUSTO, O.VLTOTALCOMISSAO, "
    "O.VL_COMISSAO_PROD_VEND, O.VL_COMISSAO_SERV_VEND, O.VL_COMISSAO_TOTAL_VEND, U.NOME AS LOGIN\n"
    "from TBL_OS O\n"
    "left join TBL_USUARIO U on U.CODIGO = O.CHUSUARIO\n"
    "where O.CODIGO = :cod";
const QString kLocVeiculo =
    "select PLACA, FABRICANTE, MODELO, ANOMOD, CHCLIENTE from TBL_VEICULO where CODIGO = :COD";
const QString kLocCliente = "select NOME, FONE1, FONE2, FONE3, MENSAGEM, TIPO_MENSAGEM, TIPO_PRECO, "
                            "PERC_DESC_PRODUTO, PERC_DESC_SERVICO from TBL_CLIENTE where CODIGO = :COD";
const QString kPesquisaVeiculo = "Select V.CODIGO, V.PLACA AS Placa, V.MODELO AS Modelo, C.NOME AS Cliente\r"
                                 "FROM TBL_VEICULO V\rLEFT JOIN TBL_CLIENTE C ON C.CODIGO = V.CHCLIENTE\r"
                                 "WHERE V.PLACA LIKE %1\rORDER BY V.PLACA";
const QString kPesquisaCondPag =
    "Select CODIGO, DESCRICAO AS Condicoes\rFROM TBL_CONDPAG\rWHERE DESCRICAO LIKE %1\rORDER BY DESCRICAO";

// Used by the header check before posting, by the guard on both line queries and by the kit
// button, so the refusal reads the same in those places.
const QString kComNFe = "Edição não permitida pois já existe uma NFe gerada para esta O.S.!!!";
// Key of the payment condition that qryTabelaBeforePost writes into a courtesy order, over
// whatever the user chose.
const int kCondCortesia = 10;

// A function and not a constant, because the text contains a global term that must be read when
// the window is built, not during static initialisation. The column alias must match the column
// list given in setUpLookups.
QString pesquisaMecanico() {
    return "Select C.CODIGO AS Codigo, C.NOME AS " + Termo_Profissional_Simples +
           "\rFROM TBL_CLIENTE C\rWHERE C.TP_FUNCIONARIO = 'S' AND C.NOME LIKE %1\rORDER BY C.NOME";
}

// For values that are not fields of the order, such as the vehicle's model: the box is bound to
// nothing and the key handlers fill it by code.
QLineEdit* plainBox(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QPushButton* laterButton(const QString& caption, const QString& name) {
    // Its window comes with another part of the program; until then it stays disabled.
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    // What enables a button later varies: FormShow and actionsShown look for its window in the
    // registry, and applyMoneyRules decides on the movement button.
    b->setEnabled(false);
    return b;
}

} // namespace

const EditorSpec& TFCadOS::Spec() {
    // The key comes from COD_OS in the last check before posting, not from the base.
    static const EditorSpec spec{"Cadastro de OS", 6, kSelect, "TBL_OS", "CODIGO", QString()};
    return spec;
}

// The order of the steps matters: the build methods create the widgets that setUpLookups,
// setUpMovementAndReminders and the connections below use, and setUpActions needs sbImprimir to
// exist.
TFCadOS::TFCadOS() {
    applySpec(Spec());
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    buildHeader(header);
    auto* parties = new QWidget(Panel2);
    body->addWidget(parties);
    buildVehicleAndCustomer(parties);
    buildOrderTabs(Panel2);
    buildMoneyTabs(Panel2);
    setUpLookups();
    setUpMovementAndReminders();
    // Part lines: the order saved first, its totals read again after.
    sbPecas->setToolTip("Peças substituídas");
    connect(sbPecas, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            // The part lines refer to the order by its key, and a new order gets that key only on
            // saving. If the save is refused, the window does not open.
            if (!Salva_Documento()) return;
            TForm* f = FormRegistry::create("TFCadPecaOS", [this](TForm* w) {
                w->setProperty("Cod_OS", keyField().AsInteger());
                w->setProperty("Cod_Cliente", qryTabela.FieldByName("CHCLIENTE").AsInteger());
                w->setProperty("Tipo_Preco", Tipo_Preco);
                w->setProperty("Perc_Desc_Produto", QVariant::fromValue(Perc_Desc_Produto));
            });
            // create can give back null. The reread follows in either case and brings in the
            // totals changed by the lines.
            if (f) Abre_Form(f, 2);
            Rele_Documento();
        });
    });

    // Service lines: the order saved first; the grouping employee credited on new lines.
    sbServicos->setToolTip("Serviços realizados");
    connect(sbServicos, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            if (!Salva_Documento()) return;
            const bool agrupa = qryTabela.FieldByName("AGRUPA_SERV_MEC").AsString() == "S";
            TForm* f = FormRegistry::create("TFCadServicoOS", [this, agrupa](TForm* w) {
                w->setProperty("Cod_OS", keyField().AsInteger());
                // Only an order that groups its services passes its mechanic on; otherwise 0 says
                // that there is none to credit.
                w->setProperty("Cod_Mecanico", agrupa ? qryTabela.FieldByName("CHMECANICO").AsInteger() : 0);
                w->setProperty("Perc_Desc_Servico", QVariant::fromValue(Perc_Desc_Servico));
            });
            if (f) Abre_Form(f, 2);
            Rele_Documento();
        });
    });

    // Sellers: the button's right, the order saved, its seller rows opened; the sums read again after.
    Vendedores = new ServiceOrderSellers(qryTabela, ibtTabela, [this] { Rele_Documento(); });
    // The window becomes its Qt parent and deletes it, so no delete is needed in the destructor.
    Vendedores->setParent(this);
    connect(sbcomissaovend, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            if (!Botao_Permitido("sbcomissaovend")) return;
            if (!Salva_Documento()) return;
            // Salva_Documento also succeeds when nothing was in edit, and the record may then be
            // older than the stored row. The reread brings it up to date before the seller rows
            // are opened on it.
            Rele_Documento();
            Vendedores->open();
            Abre_Form(createForm<TFCadVendedoresOS>(*Vendedores, qryTabela), 2);
            Rele_Documento();
        });
    });

    sbImprimir = new QPushButton("Imprimir", PanelBtn2);
    sbImprimir->setObjectName("sbImprimir");
    sbImprimir->setEnabled(false);
    PanelBtn2->layout()->addWidget(sbImprimir);
    setUpActions();

    Prepara_Campos({{"CHCLIENTE", "Cliente", true},
                    {"CHVEICULO", "Placa", true},
                    {"PAG", "PAG", true},
                    {"CHCONDPAG", "Cond. de Pag.", true},
                    {"CANCELADA", "CANCELADA", true},
                    {"DT_FATURAMENTO", "Dt. Faturamento", false},
                    {"CHVENDEDOR", "Vendedor", false}});

    Observa_Chave("CHVEICULO", [this](const QVariant& k) { dbCodVeiculoChange(k); });
    Observa_Chave("CHCLIENTE", [this](const QVariant& k) { dbChCliChange(k); });
    // The first callback does the full refresh for a record shown. The second only follows the
    // keys and the money rules, so the vehicle mark set in recordShown stays as it was.
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       followKeys();
                       applyMoneyRules();
                   });
    // The signal carries a field index, not a name, so the index of PAG is looked up once and
    // compared on each change.
    const int pag = qryTabela.FieldByName("PAG").Index();
    connect(&qryTabela, &db::Query::fieldChanged, this, [this, pag](int index) {
        if (index == pag) runGuarded([this] { cbPagClick(); });
    });
}

TFCadOS::~TFCadOS() {
    // The record's signals reach no half-destroyed window.
    disconnect(&qryTabela, nullptr, this, nullptr);
}

// ---- layout ----

void TFCadOS::buildHeader(QWidget* p) {
    FieldGrid grid(p, &qryTabela);
    edCodigo = grid.field("OS Número", "CODIGO");
    Somente_Leitura(edCodigo);
    QFont bold = edCodigo->font();
    bold.setBold(true);
    edCodigo->setFont(bold);
    edDtCadastro = grid.beside<ui::DbDateEdit>("Dt. Cadastro", "DT_CADASTRO");
    Somente_Leitura(edDtCadastro);
    edDtFaturamento = grid.beside<ui::DbDateEdit>("Dt. Faturamento", "DT_FATURAMENTO");
    edLogin = grid.beside("Usuario (Cadastro)", "LOGIN");
    Somente_Leitura(edLogin);
    sbcomissaovend = grid.add("", laterButton("Vendedores", "sbcomissaovend"), true);
}

void TFCadOS::buildVehicleAndCustomer(QWidget* p) {
    auto* row = new QHBoxLayout(p);
    row->setContentsMargins(0, 0, 0, 0);
    auto* gbVeiculo = new QGroupBox(" Dados do Veículo ", p);
    row->addWidget(gbVeiculo, 3);
    FieldGrid v(gbVeiculo, &qryTabela);
    // Created without a field here; setUpLookups binds it, along with its search and its editor.
    edPlaca = v.add("Placa", new TLookupField(gbVeiculo));
    edKM = v.beside("KM", "KM");
    edFabricante = v.add("Fabricante", plainBox(gbVeiculo, "edFabricante"));
    edModelo = v.add("Modelo", plainBox(gbVeiculo, "edModelo"), true);
    edAnoMod = v.add("Ano/Mod.", plainBox(gbVeiculo, "edAnoMod"), true);

    auto* gbCliente = new QGroupBox(" Dados do Cliente ", p);
    row->addWidget(gbCliente, 2);
    FieldGrid c(gbCliente, &qryTabela);
    edCliente = c.add("Cliente", new TLookupField(gbCliente));
    edFone1 = c.add("Telefones", plainBox(gbCliente, "edFone1"));
}

void TFCadOS::buildOrderTabs(QWidget* p) {
    PageControl1 = new QTabWidget(p);
    PageControl1->setObjectName("PageControl1");
    p->layout()->addWidget(PageControl1);

    auto* dados = new QWidget;
    PageControl1->addTab(dados, "Dados O.S");
    FieldGrid g(dados, &qryTabela);
    edMecanico = g.add(Termo_Profissional, new TLookupField(dados));
    // The grid creates the caption label itself, so it is found again by its text. This has to
    // happen while the tab holds just this field, before another caption could match. FormShow
    // uses the pointer to renew the text.
    for (QLabel* l : dados->findChildren<QLabel*>())
        if (l->text() == Termo_Profissional) lbMecanico = l;
    rgAgrupa = g.add(
        "", new ui::DbRadioGroup("Agrupa " + Termo_Profissional + "?", {"Sim", "Não"}, {"S", "N"}, 2), true);
    rgAgrupa->setObjectName("AGRUPA_SERV_MEC");
    rgAgrupa->bind(&qryTabela, "AGRUPA_SERV_MEC");
    g.field<ui::DbDateEdit>("Dt. Entrada", "DATAIN");
    g.beside("H. Ent.", "HORAIN");
    g.beside<ui::DbDateEdit>("Dt. Prevista", "DATA_PREV");
    g.beside("H. Prev.", "HORA_PREV");
    g.field<ui::DbDateEdit>("Dt. Término", "DT_TERMINO");
    g.beside("H. Termin.", "HR_TERMINO");
    g.beside<ui::DbDateEdit>("Dt. Saída", "DATAOUT");
    g.beside("H. Saída", "HORAOUT");
    g.field("Obs. (Descrição)", "OBS");

    auto* obs = new QWidget;
    PageControl1->addTab(obs, "Observação");
    FieldGrid go(obs, &qryTabela);
    go.field<ui::DbMemo>("", "OBS_LONGA");
    auto* defeito = new QWidget;
    PageControl1->addTab(defeito, "Defeito / Solução");
    FieldGrid gd(defeito, &qryTabela);
    gd.field<ui::DbMemo>("Defeito Encontrado", "DEFEITO_ENCONTRADO");
    gd.field<ui::DbMemo>("Solução do Defeito", "SOLUCAO_DEFEITO");
    TabAgenda = new QWidget;
    PageControl1->addTab(TabAgenda, "Agendamento (Lembretes) - Revisões");

    auto* buttons = new QHBoxLayout;
    sbPecas = laterButton("Peças", "sbPecas");
    sbServicos = laterButton("Serviços", "sbServicos");
    sbKit = laterButton("Insere Kit", "sbKit");
    sbCheckList = laterButton("Check-List", "sbCheckList");
    for (QPushButton* b : {sbPecas, sbServicos, sbKit, sbCheckList})
        buttons->addWidget(b);
    buttons->addStretch();
    // The cast relies on the constructor having given this panel a QVBoxLayout; addLayout is not
    // available on the plain QLayout.
    static_cast<QVBoxLayout*>(p->layout())->addLayout(buttons);
}

void TFCadOS::buildMoneyTabs(QWidget* p) {
    PageControl2 = new QTabWidget(p);
    PageControl2->setObjectName("PageControl2");
    p->layout()->addWidget(PageControl2);
    auto* mov = new QWidget;
    PageControl2->addTab(mov, "Movimentação / Totalização");
    auto* l = new QVBoxLayout(mov);
    pnTotais = new QFrame(mov);
    pnTotais->setObjectName("pnTotais");
    l->addWidget(pnTotais);
    auto* pl = new QHBoxLayout(pnTotais);
    pl->addWidget(buildTotals(pnTotais), 3);

    auto* side = new QWidget(pnTotais);
    pl->addWidget(side, 2);
    FieldGrid g(side, &qryTabela);
    cbcortesia = g.field<ui::DbCheckBox>("", "CORTESIA");
    cbcortesia->setText("Cortesia");
    cbPag = g.field<ui::DbCheckBox>("", "PAG");
    cbPag->setText("Pagou?");
    field("PAG").DisplayLabel = "PAG";
    edDataPag = g.beside<ui::DbDateEdit>("Dt. Pagamento", "DATAPAG");
    cbCancelada = g.field<ui::DbCheckBox>("", "CANCELADA");
    cbCancelada->setText("Cancelada");
    // Hidden but still bound to the record; a new order receives "N" in this field from
    // qryTabelaAfterInsert.
    cbCancelada->hide();
    field("CANCELADA").DisplayLabel = "CANCELADA";
    edCondPag = g.add("Cond. de Pag.", new TLookupField(side));
    sbNF = g.add("", laterButton("Gera N.F.", "sbNF"));
    sbMovimento = g.add("", laterButton("Gera Mov.", "sbMovimento"), true);
    sbMovimento->setToolTip("Gerar ou Abrir Movimento Financeiro.");
    pnNFe = g.add("", new QLabel("NFe não gerada", side));
    pnNFe->setObjectName("pnNFe");
    pnMovimento = g.add("", new QLabel("Movimentação Financeira não gerada", side), true);
    pnMovimento->setObjectName("pnMovimento");

    TabSheet2 = new QWidget;
    PageControl2->addTab(TabSheet2, "Parcelas da Movimentação");
    auto* tl = new QHBoxLayout(TabSheet2);
    tl->addWidget(new QLabel("Parcelas da movimentação\ngeradas a partir\ndesta O.S.", TabSheet2));
    sbApagaParc = laterButton("Excluir Parcelas", "sbApagaParc");
    sbApagaParc->setToolTip("Excluir Parcelas Geradas na Movimentação");
    tl->addWidget(sbApagaParc);
}

// The boxes are read-only, because Monta_Soma makes them so. The header's discounts, freight,
// insurance and other expenses are changed through the buttons between the sums, which spread an
// amount over the lines.
QWidget* TFCadOS::buildTotals(QWidget* p) {
    auto* w = new QWidget(p);
    auto* grid = new QGridLayout(w);
    // Shared by the two lambdas below: a title takes one row and a sum two. The first title is on
    // row 0, its sum on rows 1 and 2, and the next title on row 3.
    int row = 0;
    // one sum per line: a − b = c, or a + b + ... = total
    auto sum = [&](const QList<std::pair<QString, QString>>& terms, const QString& sign) {
        Monta_Soma(grid, row, terms, sign);
    };
    auto title = [&](const QString& caption) {
        grid->addWidget(new QLabel("<b>" + caption + "</b>", w), row++, 0);
    };
    title("Serviços");
    sum({{"Vl.Serv. S/Desc.", "VLSERVICO"},
         {"Vl. Desc.", "VL_DESC_SERV"},
         {"Vl. Total Serv.", "VLTOTAL_SERV"}},
        "-");
    title("Produtos");
    sum({{"Vl.Prod. S/Desc.", "VLPECA"},
         {"Vl. Desc.", "VL_DESC_PECA"},
         {"Vl.Prod C/Desc.", "VLCOM_DESC_PROD"}},
        "-");
    sum({{"Vl.Prod C/Desc.", "VLCOM_DESC_PROD"},
         {"Vl. Frete", "VL_FRETE"},
         {"Vl. Seguro", "VL_SEGURO"},
         {"Vl.Outras Desp.", "VL_OUTRASDESPESAS"},
         {"Vl. Total Prod.", "VLTOTAL_PROD"}},
        "+");
    // The header amounts are the lines' shares: typed here, spread over the lines.
    auto* rateio = new QHBoxLayout;
    auto spreadButton = [&](const char* caption, const char* name, const char* hint) {
        auto* b = new QPushButton(caption, w);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        rateio->addWidget(b);
        return b;
    };
    sb_vldesc_serv = spreadButton("Desc. Serv.", "sb_vldesc_serv", "Insere Vl. Desc.");
    sb_vldesc_prod = spreadButton("Desc. Prod.", "sb_vldesc_prod", "Insere Vl. Desc.");
    sb_vlfrete = spreadButton("Frete", "sb_vlfrete", "Insere Vl. Frete");
    sb_vlseguro = spreadButton("Seguro", "sb_vlseguro", "Insere Vl. Seguro");
    sb_vloutras = spreadButton("Outras", "sb_vloutras", "Insere Vl. Outras Despesas");
    rateio->addStretch();
    grid->addLayout(rateio, row++, 0, 1, -1);
    sum({{"Vl. Total Serv.", "VLTOTAL_SERV"}, {"Vl. Total Prod.", "VLTOTAL_PROD"}, {"Total O.S", "VLTOTAL"}},
        "+");
    // Monta_Soma names each box after its field. VLCOM_DESC_PROD, VLTOTAL_SERV and VLTOTAL_PROD
    // occur in two sums and so have two boxes each; the names looked up here occur once, which
    // keeps the result unambiguous.
    auto find = [w](const QString& name) { return w->findChild<ui::DbCurrencyEdit*>(name); };
    edVlDescServ = find("VL_DESC_SERV");
    edVlDescPeca = find("VL_DESC_PECA");
    edVlFrete = find("VL_FRETE");
    edVlSeguro = find("VL_SEGURO");
    edVlOutras = find("VL_OUTRASDESPESAS");
    const QString semServicos = "Deve possuir itens de Relação de serviços da O.S!!!";
    const QString semPecas = "Deve possuir itens de Relação de peças da O.S!!!";
    // Pairs each button and box with the column to spread and the table that receives it. The
    // service discount goes to TBL_SERVICO, the other four amounts to TBL_PECA, and CHOS ties the
    // lines to the order. It must come after the lookups above, which set the box pointers.
    const struct {
        QPushButton* botao;
        QWidget* campo;
        Rateio r;
    } rateios[] = {
        {sb_vldesc_serv,
         edVlDescServ,
         {"vldesc_serv", "VL_DESC_SERV", "Vl. Desc. Serv.", "TBL_SERVICO", "CHOS", semServicos}},
        {sb_vldesc_prod,
         edVlDescPeca,
         {"vldesc_prod", "VL_DESC_PECA", "Vl. Desc. Prod.", "TBL_PECA", "CHOS", semPecas}},
        {sb_vlfrete, edVlFrete, {"vlfrete", "VL_FRETE", "Vl. Frete", "TBL_PECA", "CHOS", semPecas}},
        {sb_vlseguro, edVlSeguro, {"vlseguro", "VL_SEGURO", "Vl. Seguro", "TBL_PECA", "CHOS", semPecas}},
        {sb_vloutras,
         edVlOutras,
         {"vloutras", "VL_OUTRASDESPESAS", "Vl. Outras Desp.", "TBL_PECA", "CHOS", semPecas}},
    };
    for (const auto& x : rateios)
        Liga_Rateio(x.botao, x.campo, "TFCadDescos", x.r);
    edVlTotal = find("VLTOTAL");
    edVlTotal->setStyleSheet(
        "QLineEdit { background: blue; color: white; font-size: 14pt; font-weight: bold; }");
    return w;
}

void TFCadOS::setUpLookups() {
    // Runs after the customer's editor was used. The key may be unchanged while price type or
    // discounts are not, so the flag makes followKeys treat CHCLIENTE as a key to follow again.
    auto termos = [this] {
        // the customer's terms may have been changed there
        customerTermsWanted_ = true;
        followKeys();
    };
    // Filled by position, so a new member in Pesquisa shifts the values after it. The last two are
    // the widget that gets the focus after a new record and the work to do after the editor. Only
    // the customer has such work here, because its terms are handed on to the part and service
    // windows.
    const Pesquisa pesquisas[] = {
        {edPlaca,
         "edPlaca",
         "CHVEICULO",
         kPesquisaVeiculo,
         "Placa;Modelo;Cliente",
         "CLIENTE",
         "Veículos Selecionados",
         "Placa",
         "TBL_VEICULO",
         "PLACA",
         "TFCadVeiculo",
         QString(),
         edMecanico,
         {}},
        {edCliente, "edCliente", "CHCLIENTE", Sql_Pesquisa_Cliente, "Codigo;Cliente", "CLIENTE",
         "Clientes Selecionados", "Cliente", "TBL_CLIENTE", "NOME", "TFCadCliente", "CLIENTE", edMecanico,
         termos},
        {edMecanico,
         "edMecanico",
         "CHMECANICO",
         pesquisaMecanico(),
         "Codigo;" + Termo_Profissional_Simples,
         Termo_Profissional_Simples.toUpper(),
         Termo_Profissionais + " Selecionados",
         Termo_Profissional,
         "TBL_CLIENTE",
         "NOME",
         "TFCadCliente",
         "FUNCIONARIO",
         edKM,
         {}},
        Pesquisa_CondPag(edCondPag, kPesquisaCondPag, edPlaca),
    };
    for (const Pesquisa& p : pesquisas)
        Prepara_Pesquisa(p);
    Prepara_Placa(edPlaca);
}

// Needs the widgets of buildMoneyTabs and buildOrderTabs, since both helpers receive pointers to
// them.
void TFCadOS::setUpMovementAndReminders() {
    MovementHandOffConfig mov;
    mov.tela = 6;
    mov.origem = 1;
    mov.tipoDC = "C";
    mov.prefixoDoc = "OS-";
    mov.tabela = "TBL_OS";
    mov.recusaNFe = ServiceOrderDeletion::kComNFe;
    // Called later with a movement's code, so it captures the window and reads through the
    // window's transaction at that moment.
    mov.historico = [this](int codigo) { return movement_history::Historico_OS(ibtTabela, codigo); };
    Movimento = new MovementHandOff(this, mov, sbMovimento, sbApagaParc, pnMovimento, TabSheet2,
                                    {edCondPag, edDtFaturamento});
    DocumentRemindersConfig agenda;
    agenda.origem = 2;
    agenda.colVeiculo = "CHVEICULO";
    Lembretes = new DocumentReminders(this, agenda, TabAgenda);
}

// ---- showing ----

void TFCadOS::FormShow() {
    TFCadDocumento::FormShow();
    // Group "F" sees no totals and cannot change vehicle, customer or mechanic. The instalments
    // tab is also hidden from group "U".
    const bool seesTotals = Tipo_Grupo != "F";
    pnTotais->setVisible(seesTotals);
    PageControl2->setTabVisible(PageControl2->indexOf(TabSheet2), Tipo_Grupo != "F" && Tipo_Grupo != "U");
    for (TLookupField* lk : {edPlaca, edCliente, edMecanico})
        lk->setEnabled(seesTotals);
    // The paid state belongs to the movement editor.
    cbPag->setEnabled(false);
    edDataPag->setEnabled(false);
    cbCancelada->setEnabled(Tipo_Grupo != "U");
    // Set again on each showing, so that a change in the term since the window was built appears
    // in both captions.
    lbMecanico->setText(Termo_Profissional);
    rgAgrupa->setTitle("Agrupa " + Termo_Profissional + "?");
    // The button beside a lookup works only if the editor class it would open is registered.
    for (TLookupField* lk : {edPlaca, edCliente, edMecanico, edCondPag})
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    sbPecas->setEnabled(FormRegistry::has("TFCadPecaOS"));
    actionsShown();
    sbServicos->setEnabled(FormRegistry::has("TFCadServicoOS"));
    sbcomissaovend->setEnabled(true);
    // Comes after the enabling above so that its rules have the last word: the loop over the
    // lookups may have enabled a plate that applyPlateLock must lock.
    recordShown();
    if (isEditing()) edPlaca->edLookup->setFocus();
}

// The texts are cleared on closing so that the next showing does not start with those of the
// previous order.
void TFCadOS::FormClose() {
    TFCadDocumento::FormClose();
    Movimento->Fecha();
    clearLookupTexts();
}

// True as long as the record has no valid key. For an order being entered that lasts until the
// last step of qryTabelaBeforePost, so code that runs after the post already sees a saved order.
bool TFCadOS::novaOrdem() {
    return !Chave_Valida(Valor("CODIGO")).isValid();
}

void TFCadOS::recordShown() {
    // The mark of the order shown, before its vehicle is followed.
    veiculoSomenteLeitura_ = novaOrdem() || Tipo_Grupo != "A";
    // Goes first because it fills in the vehicle's and the customer's data; the locks that follow
    // then judge a record that is complete on screen. The three helpers are told last.
    followKeys();
    applyPlateLock();
    applyMoneyRules();
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
    Movimento->Documento_Mostrado();
    Lembretes->Documento_Mostrado();
    NFe->Documento_Mostrado();
}

void TFCadOS::followKeys() {
    // the customer's terms asked for again follow the same customer too
    Segue_Chaves(customerTermsWanted_ ? "CHCLIENTE" : QString());
}

// Fills the vehicle's boxes, or empties them when the key goes away, and renews the plate lock in
// both cases.
void TFCadOS::dbCodVeiculoChange(const QVariant& key) {
    if (!key.isValid()) {
        for (QLineEdit* e : {edFabricante, edModelo, edAnoMod})
            e->clear();
        applyPlateLock();
        return;
    }
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kLocVeiculo);
    q.ParamByName("COD").setValue(key);
    q.Open();
    edFabricante->setText(q.FieldByName("FABRICANTE").AsString());
    edModelo->setText(q.FieldByName("MODELO").AsString());
    edAnoMod->setText(q.FieldByName("ANOMOD").AsString());
    // Read before Close, while the vehicle's row is still available.
    const QVariant owner = Chave_Valida(q.FieldByName("CHCLIENTE").Value());
    q.Close();
    // The vehicle's owner becomes the customer only while the order is in edit and has none. A
    // customer already chosen stays, even if the vehicle belongs to someone else.
    if (isEditing() && !Chave_Valida(Valor("CHCLIENTE")).isValid() && owner.isValid())
        qryTabela.FieldByName("CHCLIENTE").setValue(owner);
    applyPlateLock();
}

void TFCadOS::dbChCliChange(const QVariant& key) {
    // Copied and cleared at once, so that an early return below does not leave the request pending
    // for the next customer.
    const bool termsOnly = customerTermsWanted_;
    customerTermsWanted_ = false;
    if (!key.isValid()) {
        edFone1->clear();
        return;
    }
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kLocCliente);
    q.ParamByName("COD").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    edFone1->setText(q.FieldByName("FONE1").AsString() + " / " + q.FieldByName("FONE2").AsString() + " / " +
                     q.FieldByName("FONE3").AsString());
    Aplica_Termos_Cliente(q);
    // The customer's message is meant for the moment the customer is chosen on a new order.
    // Showing a saved order, or only refreshing the terms, must not bring it up again.
    if (termsOnly || !novaOrdem() || !isEditing()) return;
    // Stays the last step, since a message of type "B" cancels the order being entered.
    Aviso_Cliente(q.FieldByName("MENSAGEM").AsString(), q.FieldByName("TIPO_MENSAGEM").AsString());
}

void TFCadOS::applyPlateLock() {
    // "F" never types a plate; otherwise a chosen vehicle locks the plate while CHVEICULO is read-only.
    const bool chosen = Chave_Valida(Valor("CHVEICULO")).isValid();
    // A new order with a vehicle chosen has the mark set, so the plate is locked. A saved order
    // shown to group "A" has it cleared, so the plate stays open. Without a vehicle the plate is
    // open for each group but "F".
    edPlaca->edLookup->setEnabled(Tipo_Grupo != "F" && (!chosen || !veiculoSomenteLeitura_));
}

// Once a movement is linked, courtesy, payment condition and billing date are locked. The movement
// button ignores the link, as it also opens an existing movement, but it needs a total above 0 and
// an order that is not a courtesy.
void TFCadOS::applyMoneyRules() {
    const bool linked = Chave_Valida(Valor("CHCOD_MOVIMENTO")).isValid();
    const bool cortesia = Valor("CORTESIA").toString() == "S";
    // The first two tests must stay in front: they keep the total from being read without an open
    // record.
    const bool hasTotal = qryTabela.Active() && !qryTabela.IsEmpty() &&
                          qryTabela.FieldByName("VLTOTAL").AsMoney() > db::Money();
    sbMovimento->setEnabled(hasTotal && !cortesia && FormRegistry::has("TFCadMovimento"));
    cbcortesia->setEnabled(!linked);
    edCondPag->setEnabled(!linked);
    edDtFaturamento->setEnabled(!linked);
}

void TFCadOS::clearLookupTexts() {
    for (TLookupField* lk : {edMecanico, edCliente, edPlaca})
        lk->edLookup->clear();
    for (QLineEdit* e : {edFabricante, edModelo, edAnoMod, edFone1})
        e->clear();
}

void TFCadOS::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    // Runs after the base has reacted to the new state, so that its locks prevail over whatever
    // the base enabled.
    applyMoneyRules();
}

// ---- new order ----

void TFCadOS::acIncluirExecute() {
    TFCadDocumento::acIncluirExecute();
    // The base may return without having started a new record; in that case the texts of the order
    // shown must stay.
    if (!isEditing() || !novaOrdem()) return;
    clearLookupTexts();
    edPlaca->edLookup->setFocus();
}

void TFCadOS::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    // The defaults are only for a record without a key, so they cannot overwrite the values of an
    // order that already has one.
    if (!novaOrdem()) return;
    auto set = [this](const char* name, const QVariant& v) { qryTabela.FieldByName(name).setValue(v); };
    const QDate today = os::Clock::today();
    set("DATAIN", today);
    set("DT_FATURAMENTO", today);
    set("HORAIN", os::Clock::time());
    for (const char* name : {"PAG", "CANCELADA", "CORTESIA"})
        set(name, "N");
    // The discount starts at zero and not at null, so that later reads and comparisons find an
    // amount.
    for (const char* name : {"DESCONTO", "VL_DESC", "PERC_DESC"})
        qryTabela.FieldByName(name).setAsMoney(db::Money());
    set("AGRUPA_SERV_MEC", Modulo->Le_Config("AGRUPA_SERV_MEC", "S"));
    // The setting may be written with a decimal comma: "2,5" becomes "2.5" and converts. A text
    // that does not convert gives 0.
    const auto iss = db::Money::parse(Modulo->Le_Config("PORC_ISS", "0").replace(',', '.'));
    qryTabela.FieldByName("PERC_ISS").setAsMoney(iss.value_or(db::Money()));
    set("DATAPAG", QVariant());
    set("TIPO_DESC", "V");
    set("TIPO_SAIDA", "V");
    set("CHUSUARIO", Cod_Usuario);
    // Only a user of group "U" with a linked salesperson gets a value here; otherwise the field is
    // left alone.
    if (const QVariant vendedor = Vendedor_Usuario(); vendedor.isValid()) set("CHVENDEDOR", vendedor);
}

// Keeps the payment date in step with PAG: "S" puts in today's date if there is none, and another
// value removes it. It is started by the change of the field, not by a click, so it also reacts
// when code sets PAG. Writing DATAPAG does not start it again, as the signal is filtered by the
// index of PAG.
void TFCadOS::cbPagClick() {
    if (!isEditing()) return;
    db::Field& data = qryTabela.FieldByName("DATAPAG");
    if (Valor("PAG").toString() == "S") {
        if (data.IsNull()) data.setValue(os::Clock::today());
    } else if (!data.IsNull()) {
        data.setValue(QVariant());
    }
}

// ---- posting ----

bool TFCadOS::temNFe() {
    return Tem_NFe("TBL_OS");
}

// Two paths. A saved order has its final discount brought in line with the current totals and
// leaves early; a new one must pass the mandatory fields and then receives its key. An abort at
// any of the checks stops the post.
void TFCadOS::qryTabelaBeforePost() {
    Verifica_Cabecalho("TBL_OS", kComNFe);
    if (qryTabela.FieldByName("DESCONTO").IsNull()) qryTabela.FieldByName("DESCONTO").setAsMoney(db::Money());
    if (Valor("CORTESIA").toString() == "S") qryTabela.FieldByName("CHCONDPAG").setValue(kCondCortesia);

    if (!novaOrdem()) {
        // The kept totals are read, never written back.
        const FinalDiscount d = FinalDiscount::adjusted(
            qryTabela.FieldByName("TIPO_DESC").AsString(), qryTabela.FieldByName("VL_DESC").AsMoney(),
            qryTabela.FieldByName("PERC_DESC").AsMoney(), qryTabela.FieldByName("VLPECA").AsMoney(),
            qryTabela.FieldByName("VLSERVICO").AsMoney());
        // Written only when the value really differs. Null is tested apart because a null amount
        // may compare equal to a computed zero and would then stay null.
        if (qryTabela.FieldByName("VL_DESC").AsMoney() != d.value ||
            qryTabela.FieldByName("VL_DESC").IsNull())
            qryTabela.FieldByName("VL_DESC").setAsMoney(d.value);
        if (qryTabela.FieldByName("PERC_DESC").AsMoney() != d.percent ||
            qryTabela.FieldByName("PERC_DESC").IsNull())
            qryTabela.FieldByName("PERC_DESC").setAsMoney(d.percent);
        // Leaving here keeps the order's key, and the mandatory fields below are not demanded of
        // orders already saved.
        return;
    }
    if (Modulo->Le_Config("OBRIG_OS_MEC", "N") == "S" && !Chave_Valida(Valor("CHMECANICO")).isValid()) {
        Mensagem("Campo \"" + Termo_Profissional + "\" de preenchimento obrigatório!", MessageKind::Alerta);
        // The focus moves before the abort, since the abort ends the method.
        edMecanico->edLookup->setFocus();
        db::Abort();
    }
    if (Modulo->Le_Config("OBRIG_OS_KM", "N") == "S" && Valor("KM").toString().trimmed().isEmpty()) {
        Mensagem("Campo \"KM\" de preenchimento obrigatório!", MessageKind::Alerta);
        edKM->setFocus();
        db::Abort();
    }
    // Last on purpose: a post refused by one of the checks above uses up no code. From here on
    // novaOrdem is false.
    keyField().setValue(Modulo->Gera_codigo("COD_OS"));
}

// Runs after each post, not just the first. By now the order has its key, which a seller row needs
// in order to refer to it.
void TFCadOS::qryTabelaAfterPost() {
    TFCadDocumento::qryTabelaAfterPost();
    // the first seller: the salesperson linked to the user, while the order has none
    Vendedores->addFirstSeller(Cod_Usuario);
    // The database keeps the totals: show what it computed.
    Rele_Documento();
}

// ---- cancel, close, delete ----

void TFCadOS::acCancelarExecute() {
    TFCadDocumento::acCancelarExecute();
    // Cancelling a new order can leave no record at all, and the unbound texts would otherwise
    // still show the abandoned vehicle and customer.
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
}

void TFCadOS::acExcluirExecute() {
    // An order not yet saved is passed as 0.
    ServiceOrderDeletion deletion(novaOrdem() ? 0 : keyField().AsInteger());
    // The lambdas capture the local object by reference, which holds because Exclui_Documento
    // calls them before it returns.
    Exclui_Documento([&] { return deletion.confirm(); }, [&] { deletion.execute(); });
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
}

// ---- actions: print menu, kit, check list, NF-e request, line guard ----

namespace {

const QString kComPecas = "O.S com Produtos e Serviços Realizados";
const QString kSomenteServicos = "O.S com Relação de Serviços Realizados";
// Name of the setting with the maximum number of prints; the normal and the dot-matrix printing
// share it and the same counter.
const QString kLimiteImpressao = "QTD_MAX_IMP_OS";
const QString kKitComPecas = "Para selecionar um Kit não pode ter registros inseridos em \"Produtos\"!";
const QString kKitComServicos = "Para selecionar um Kit não pode ter registros inseridos em \"Serviços\"!";
const QString kLinhasNFe = "select CHPRODUTO from TBL_PECA where CHOS = :DOC order by CODIGO";

} // namespace

void TFCadOS::setUpActions() {
    sbImprimir->setToolTip("Imprimir (Ctrl+P)");
    sbImprimir->setEnabled(true);
    connect(sbImprimir, &QPushButton::clicked, this, [this] { sbImprimirClick(); });
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    // Each entry runs its work under runGuarded. The work is copied into the connection, because
    // this helper is gone by the time the entry is used.
    auto entry = [this](const QString& caption, const char* name, std::function<void()> work) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, work] { runGuarded(work); });
        return a;
    };
    ImpressoraaJato1 =
        entry("Com Peças e Serviços - Normal", "ImpressoraaJato1", [this] { Imprime_OS(kComPecas, false); });
    OSSomentecomServios1 =
        entry("Somente com Serviços", "OSSomentecomServios1", [this] { Imprime_OS(kSomenteServicos, true); });
    // This entry and the execution sheet below neither ask for the print limit nor raise the
    // count; that happens only in Imprime_OS and Imprime_Matricial.
    ImpressoraaJato2 = entry("Sem Peças e Serviços", "ImpressoraaJato2", [this] {
        const QVariant codigo = Chave_Valida(Valor("CODIGO"));
        if (!codigo.isValid()) return;
        auto* f = createForm<TFImpOSSPS>();
        f->Cod_OS = codigo.toInt();
        Abre_Form(f, 3);
    });
    f1 = entry("Ficha para execução de Serviços", "f1", [this] {
        const QVariant codigo = Chave_Valida(Valor("CODIGO"));
        if (!codigo.isValid()) return;
        auto* f = createForm<TFImpFichaExecucao>();
        f->Cod_OS = codigo.toInt();
        Abre_Form(f, 3);
    });

    // Entries nothing shows: the laser "Somente com Peças", the text receipts and the dot-matrix group.
    auto hidden = [](QAction* a) {
        a->setVisible(false);
        a->setEnabled(false);
    };
    QMenu* jato = PopupMenu1->addMenu("Impressão a Jato de tinta / Laser");
    jato->setObjectName("ImpressaoJato");
    jato->addAction("Somente com Peças");
    hidden(jato->menuAction());
    // The code is fetched when an entry is used, not now, because the menu is built once and the
    // order shown changes. Without a saved order it gives 0.
    addReceiptEntries(
        PopupMenu1, DocumentoComprovante::OS, [this] { return Chave_Valida(Valor("CODIGO")).toInt(); },
        [](const std::function<void()>& print) { runGuarded(print); });
    ImpressaoMatricial = PopupMenu1->addMenu("Impressão Matricial");
    ImpressaoMatricial->setObjectName("ImpressaoMatricial");
    hidden(ImpressaoMatricial->menuAction());
    // The entries are fully wired although their menu is hidden; showing and enabling the menu
    // action is enough to bring them back.
    auto matricial = [this](const QString& caption, const char* name, std::function<void()> work) {
        QAction* a = ImpressaoMatricial->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, work] { runGuarded(work); });
        return a;
    };
    MatricialSemPecas = matricial("Sem Peças e Serviços", "MatricialSemPecas", [this] {
        const QVariant codigo = Chave_Valida(Valor("CODIGO"));
        if (codigo.isValid()) Imprime_OS_Entrada_Matricial(codigo.toInt());
    });
    MatricialNormal = matricial("Com Peças e Serviços - Normal", "MatricialNormal",
                                [this] { Imprime_Matricial(true, true); });
    MatricialSomentePecas =
        matricial("Somente com Peças", "MatricialSomentePecas", [this] { Imprime_Matricial(true, false); });
    MatricialSomenteServicos = matricial("Somente com Serviços", "MatricialSomenteServicos",
                                         [this] { Imprime_Matricial(false, true); });

    sbKit->setToolTip("Insere Kit de produtos e serviços");
    connect(sbKit, &QPushButton::clicked, this, [this] { runGuarded([this] { btn_kit_produtosClick(); }); });
    connect(sbCheckList, &QPushButton::clicked, this, [this] { runGuarded([this] { BitBtn1Click(); }); });

    NFeRequestConfig nfe;
    nfe.tela = 6;
    nfe.semMovimento = "Antes de gerar a NFe é necessário Gerar a Movimentação Financeira da O.S.!!!";
    nfe.linhasSql = kLinhasNFe;
    nfe.semLinhas = "Nenhum produto da venda inserido  - Deve ter ao menos um produto inserido na venda!!!";
    nfe.origem = "O";
    NFe = new GeraNFeOrigem(this, nfe, sbNF, pnNFe);

    const std::pair<db::Query*, db::UpdateSql*> linhas[] = {{&qry_peca, &up_peca},
                                                            {&qry_servico, &up_servico}};
    for (const auto& [q, up] : linhas) {
        q->setDatabase(&Modulo->Conect);
        q->setTransaction(&ibtTabela);
        q->setUpdateObject(up);
        // Refuses to post a part or service line once the order has an NF-e, just as the header
        // does. The check is made at each post, since the NF-e may appear while the window is
        // open.
        q->BeforePost = [this](db::Query&) {
            if (!temNFe()) return;
            Mensagem(kComNFe, MessageKind::Alerta);
            db::Abort();
        };
    }
    qry_peca.setSQL("select * from TBL_PECA where CHOS = :cod_os_apaga order by CODIGO");
    qry_servico.setSQL("select * from TBL_SERVICO where CHOS = :cod_os_apaga order by CODIGO");
}

// The registry decides: each button is enabled only if the window it opens is registered.
void TFCadOS::actionsShown() {
    sbKit->setEnabled(FormRegistry::has("TFCadItensKit_venda"));
    sbCheckList->setEnabled(FormRegistry::has("TFRelChecagem"));
    sbNF->setEnabled(FormRegistry::has(GeraNFeOrigem::kEditor));
}

bool TFCadOS::FormKeyDown(QKeyEvent* e) {
    // The keypad flag is masked out so that it cannot spoil the comparison, while Ctrl+Shift+P
    // does not match and goes to the base. Ctrl+P counts as handled even when the button is hidden
    // or disabled.
    if (e->key() == Qt::Key_P && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        if (sbImprimir->isVisible() && sbImprimir->isEnabled()) sbImprimir->click();
        return true;
    }
    return TFCadDocumento::FormKeyDown(e);
}

void TFCadOS::sbImprimirClick() {
    runGuarded([this] {
        if (!Botao_Permitido("sbImprimir")) return;
        // Saved first so that the printed order matches what is on screen.
        if (!Salva_Documento()) return;
        if (!Chave_Valida(Valor("CODIGO")).isValid()) return; // nothing saved to print
        // popup returns at once; the printing starts later from the signal of the entry chosen.
        PopupMenu1->popup(QCursor::pos());
    });
}

void TFCadOS::Imprime_OS(const QString& titulo, bool somenteServicos) {
    const QVariant codigo = Chave_Valida(Valor("CODIGO"));
    if (!codigo.isValid()) return;
    if (!Verifica_Limite_Impressao(kLimiteImpressao)) return;
    ServiceOrderPrint* f = nullptr;
    // Any value other than "N" selects the two-copy form. Both forms are then handled through the
    // common base pointer, but the restriction to services has to be set while the concrete type
    // is known.
    if (Modulo->Le_Config("OS_DUAS_VIAS", "N") != "N") {
        auto* duas = createForm<TFImpOSCPS_Dup>();
        if (somenteServicos) duas->Somente_Servicos();
        f = duas;
    } else {
        auto* uma = createForm<TFImpOSCPS>();
        if (somenteServicos) uma->Somente_Servicos();
        f = uma;
    }
    f->Cod_OS = codigo.toInt();
    f->setTitulo(titulo);
    Abre_Form(f, 3);
    // Counted only if the preview reports a print, so looking at the order and closing it does not
    // use up the limit.
    if (TFPreview::lastPrinted()) Conta_Impressao();
}

void TFCadOS::Imprime_Matricial(bool comPecas, bool comServicos) {
    const QVariant codigo = Chave_Valida(Valor("CODIGO"));
    if (!codigo.isValid()) return;
    if (!Verifica_Limite_Impressao(kLimiteImpressao)) return;
    // There is no preview here, so the printing routine's own result decides whether the print is
    // counted.
    if (Imprime_OS_Matricial(codigo.toInt(), comPecas, comServicos)) Conta_Impressao();
}

// A kit goes only into a saved order without an NF-e and without part or service lines. The save
// comes before the lines are counted because the count needs the order's key.
void TFCadOS::btn_kit_produtosClick() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    if (temNFe()) {
        Mensagem(kComNFe, MessageKind::Alerta);
        return;
    }
    if (!Salva_Documento()) return;
    const QVariant codigo = Chave_Valida(Valor("CODIGO"));
    if (!codigo.isValid()) return;
    const std::pair<const char*, QString> linhas[] = {
        {"select count(*) from TBL_PECA where CHOS = :COD", kKitComPecas},
        {"select count(*) from TBL_SERVICO where CHOS = :COD", kKitComServicos}};
    for (const auto& [sql, mensagem] : linhas) {
        db::Query q(&Modulo->Conect, &ibtTabela);
        q.setSQL(sql);
        q.ParamByName("COD").setValue(codigo);
        q.Open();
        // count(*) returns one row even when the order has no lines, so the field can be read
        // without a test for an empty result. The first table with lines ends the method with its
        // own message.
        if (q.Fields(0).AsInteger() > 0) {
            Mensagem(mensagem, MessageKind::Informacao);
            return;
        }
    }
    const qint64 mecanico =
        Valor("AGRUPA_SERV_MEC").toString() == "S" ? qryTabela.FieldByName("CHMECANICO").AsLargeInt() : 0;
    // Lives on the stack while the kit window holds a pointer to it. The window must be finished
    // with it when Abre_Form returns; opening it without waiting would leave the pointer dangling.
    OrderKitTarget destino(codigo.toLongLong(), mecanico);
    TForm* kit = FormRegistry::create("TFCadItensKit_venda", [&destino](TForm* w) {
        w->setProperty("Tipo_Documento", QString("OS"));
        w->setProperty("Destino_Kit", QVariant::fromValue<KitTarget*>(&destino));
    });
    if (kit) Abre_Form(kit, 2);
    Rele_Documento();
}

void TFCadOS::BitBtn1Click() {
    if (!qryTabela.Active()) return;
    if (novaOrdem()) {
        acSalvarExecute();
        // A new order needs a key before the check list can refer to it. If the save was refused,
        // the order is still without a key or in edit, and nothing is opened.
        if (novaOrdem() || isEditing()) return;
    }
    const int codigo = keyField().AsInteger();
    TForm* f =
        FormRegistry::create("TFRelChecagem", [codigo](TForm* w) { w->setProperty("Cod_OS", codigo); });
    if (f) Abre_Form(f, 2);
    // An order already saved may still be in edit when the check list opens, so its changes are
    // posted afterwards. The reread is skipped if that save is refused, because closing the query
    // would lose the edits.
    if (isEditing()) acSalvarExecute();
    if (!isEditing()) Rele_Documento();
}
