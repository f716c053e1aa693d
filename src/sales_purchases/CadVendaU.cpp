#include "CadVendaU.h"

#include "Clock.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "DocumentReminders.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpMatricialDocumentosU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "SaleDeletion.h"

#include <QCheckBox>
#include <QCursor>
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
const QString kSelect =
    "select V.TIPO, V.CODIGO, V.NUM_NF, V.DATA, V.DATA_BASE, V.VALIDADE, V.CHCLIENTE, V.CHUSUARIO, "
    "V.CH_COD_VENDEDOR, V.CHCONDPAG, V.DT_FATURAMENTO, V.CORTESIA, V.CANCELADA, V.PAG, V.DATAPAG, "
    "V.CHCOD_MOVIMENTO, V.CHNF_2, V.NFEDEL_CODIGO, V.NFEDEL_NNF_B08, V.TIPO_DESC, V.TIPO_SAIDA, "
    "V.MODFRETE_X02, V.CHTRANSPORTADORA, V.DESCRICAO_CURTA, V.OBS, V.VLSEM_DESC, V.PERC_DESC, V.VL_DESC, "
    "V.VLCOM_DESC_PROD, V.VL_FRETE, V.VL_SEGURO, V.VL_OUTRASDESPESAS, V.VLTOTAL, V.VLTOTAL_PROD, "
    "V.VLTOTALCUSTO, V.PERC_DESC_FINAL, V.VL_DESC_FINAL, V.VL_COMISSAO_VEND, U.NOME AS LOGIN\n"
    "from TBL_VENDA V\n"
    "left outer join TBL_USUARIO U on (U.CODIGO = V.CHUSUARIO)\n"
    "where V.CODIGO = :cod";
const QString kLocCliente = "Select NOME, TIPO_PRECO, PERC_DESC_PRODUTO, PERC_DESC_SERVICO, MENSAGEM, "
                            "TIPO_MENSAGEM from TBL_CLIENTE where CODIGO = :COD";
const QString kPesquisaCliente =
    "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\rWHERE F.NOME LIKE %1\rORDER BY F.NOME";
const QString kPesquisaCondPag = "Select C.CODIGO, C.DESCRICAO AS Condicoes\rFROM TBL_CONDPAG C\r"
                                 "WHERE C.DESCRICAO LIKE %1\rORDER BY C.CODIGO";
const QString kPesquisaTransportador = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                       "WHERE F.TP_TRANSPORTADORA='S' AND F.NOME LIKE %1\rORDER BY F.NOME";

const QString kComNFe = "Edição não permitida pois já existe uma NFe gerada para esta Venda!!!";
const QString kConsolida = "Deseja confirmar a consolidação da venda?";
const int kTela = 30;
const int kCondCortesia = 10;
const int kDiasValidade = 15;

// A key of the record: 0 counts as none.
QVariant keyValue(const QVariant& v) {
    return v.isValid() && v.toLongLong() != 0 ? v : QVariant();
}

QPushButton* button(const QString& caption, const QString& name, const QString& hint = {}) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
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
    static const EditorSpec spec{"Cadastro de Vendas", kTela, kSelect, "TBL_VENDA", "CODIGO", QString()};
    return spec;
}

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
    setUpMovementAndReminders();
    buildPrintMenu();

    const struct {
        const char* name;
        const char* label;
        bool required;
    } labels[] = {{"DATA", "Dt. Cadastro", true},
                  {"CHCLIENTE", "Cliente", true},
                  {"CHUSUARIO", "Vendedor", true},
                  {"CHCONDPAG", "Cond. de Pag.", true},
                  {"DT_FATURAMENTO", "Dt. Faturamento", true},
                  {"CHTRANSPORTADORA", "Transportadora", false}};
    for (const auto& l : labels) {
        field(l.name).Required = l.required;
        field(l.name).DisplayLabel = l.label;
    }
    // Kept by the database from the salespeople; never written here.
    field("VL_COMISSAO_VEND").ReadOnly = true;
    for (int i = 0; i < qryTabela.FieldCount(); ++i)
        if (qryTabela.Fields(i).isNumeric() && qryTabela.Fields(i).Scale() == 2)
            qryTabela.Fields(i).DisplayFormat = "#0.00";

    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { recordShown(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { recordShown(); }); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int) {
        runGuarded([this] {
            followCustomer();
            applyMoneyRules();
        });
    });
    connect(spconsvenda, &QPushButton::clicked, this, [this] { spconsvendaClick(); });
    connect(sbImprimir, &QPushButton::clicked, this, [this] { sbImprimirClick(); });
}

TFCadVenda::~TFCadVenda() {
    // The record's signals reach no half-destroyed window.
    disconnect(&qryTabela, nullptr, this, nullptr);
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
    sbcomissaovend = grid.add("", laterButton("Vendedores", "sbcomissaovend"), true);
    chk_autorizacao = grid.add("", new QCheckBox("Imprime Autorização", p), true);
    chk_autorizacao->setObjectName("chk_autorizacao");
}

void TFCadVenda::buildLineTabs(QWidget* p) {
    PageControl2 = new QTabWidget(p);
    PageControl2->setObjectName("PageControl2");
    p->layout()->addWidget(PageControl2);

    auto* produtos = new QWidget;
    PageControl2->addTab(produtos, "Produtos");
    auto* pl = new QVBoxLayout(produtos);
    lbProdutos = new QLabel("Relação de Produtos da Venda", produtos);
    lbProdutos->setObjectName("lbProdutos");
    pl->addWidget(lbProdutos);
    pl->addStretch();

    auto* obs = new QWidget;
    PageControl2->addTab(obs, "Observações");
    FieldGrid go(obs, &qryTabela);
    go.field<ui::DbMemo>("", "OBS");

    tsFrete = new QWidget;
    PageControl2->addTab(tsFrete, "Modalidade Frete / Transportadora");
    FieldGrid gf(tsFrete, &qryTabela);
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
    sbNF = g.add("", laterButton("Gera N.F.", "sbNF", "Gerar ou Abrir uma Nota Fiscal."));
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
    Monta_Soma(
        grid, row,
        {{"Vl. S/ Desc.", "VLSEM_DESC"}, {"Vl. Desc.", "VL_DESC"}, {"Vl. C/ Desc.", "VLCOM_DESC_PROD"}}, "-");
    Monta_Soma(grid, row,
               {{"Vl. C/ Desc.", "VLCOM_DESC_PROD"},
                {"Vl. Frete", "VL_FRETE"},
                {"Vl. Seguro", "VL_SEGURO"},
                {"Vl. Outras Desp.", "VL_OUTRASDESPESAS"},
                {"Total Venda", "VLTOTAL"}},
               "+");
    auto find = [w](const QString& name) { return w->findChild<ui::DbCurrencyEdit*>(name); };
    edVlDesc = find("VL_DESC");
    edVlFrete = find("VL_FRETE");
    edVlSeguro = find("VL_SEGURO");
    edVlOutras = find("VL_OUTRASDESPESAS");
    edVlTotal = find("VLTOTAL");

    // The spreading of a header amount over the lines comes with its dialog.
    auto* buttons = new QHBoxLayout;
    sb_vldesc = laterButton("Desc.", "sb_vldesc", "Insere Vl. Desc.");
    sb_vlfrete = laterButton("Frete", "sb_vlfrete", "Insere Vl. Frete");
    sb_vlseguro = laterButton("Seguro", "sb_vlseguro", "Insere Vl. Seguro");
    sb_vloutras = laterButton("Outras", "sb_vloutras", "Insere Vl. Outras Despesas");
    for (QPushButton* b : {sb_vldesc, sb_vlfrete, sb_vlseguro, sb_vloutras})
        buttons->addWidget(b);
    buttons->addStretch();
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
        const QString cls = impressao.second;
        a->setData(cls);
        connect(a, &QAction::triggered, this, [this, cls] {
            runGuarded([this, cls] {
                const QVariant codigo = keyValue(value("CODIGO"));
                if (!codigo.isValid()) return;
                // The kind of the sale (the row's when the editor has no mode), the first salesperson
                // (none kept yet) and the authorisation flag go with the sale's key.
                const int modo = Modo_Venda == 1 || Modo_Venda == 2 ? Modo_Venda : value("TIPO").toInt();
                if (TForm* f = FormRegistry::create(cls, [&](TForm* w) {
                        w->setProperty("Cod_Venda", codigo);
                        w->setProperty("Modo_Venda", modo);
                        w->setProperty("Nome_Vendedor", QString());
                        w->setProperty("Imprime_Autorizacao", chk_autorizacao->isChecked());
                    }))
                    Abre_Form(f, 3);
            });
        });
    }
    // Text receipts and the dot-matrix page: nothing shows them.
    const QStringList ocultas = {QString(),
                                 "Impressora Térmica (Não Fiscal 76 mm)",
                                 "Impressora Térmica (Não Fiscal 80 mm)",
                                 "Impressora Térmica (Não Fiscal 82,5 mm)",
                                 QString(),
                                 "Impressora Matricial (Não Fiscal 76 mm)",
                                 "Impressora Matricial (Não Fiscal 89 mm)",
                                 "Impressora Matricial (80 colunas)",
                                 "Impressora Matricial"};
    for (const QString& caption : ocultas) {
        QAction* a = caption.isEmpty() ? pmImprimir->addSeparator() : pmImprimir->addAction(caption);
        a->setVisible(false);
        a->setEnabled(false);
    }
    // The dot-matrix page of the sale: hidden, but it works when triggered.
    QAction* matricial = pmImprimir->actions().constLast();
    matricial->setObjectName("actImpressoraMatricial");
    matricial->setEnabled(true);
    connect(matricial, &QAction::triggered, this, [this] {
        runGuarded([this] {
            const QVariant codigo = keyValue(value("CODIGO"));
            if (!codigo.isValid()) return;
            Imprime_Venda_Matricial(codigo.toInt(), chk_autorizacao->isChecked());
        });
    });
}

void TFCadVenda::setUpLookups() {
    auto termos = [this] {
        // the customer's terms may have been changed there
        customerTermsWanted_ = true;
        followCustomer();
    };
    const Pesquisa pesquisas[] = {
        {edCliente, "edCliente", "CHCLIENTE", kPesquisaCliente, "Codigo;Nome", "NOME",
         "Clientes Selecionados", "Cliente", "TBL_CLIENTE", "NOME", "TFCadCliente", "CLIENTE", edCondPag,
         termos},
        {edCondPag,
         "edCondPag",
         "CHCONDPAG",
         kPesquisaCondPag,
         "Condicoes",
         "CONDICOES",
         "Condições Selecionadas",
         "Cond. de Pag.",
         "TBL_CONDPAG",
         "DESCRICAO",
         "TFCadCondPag",
         QString(),
         nullptr,
         {}},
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
    mov.recusaNFe = SaleDeletion::kComNFe;
    mov.historico = [](int codigo) { return "Entrada Venda Nº. " + QString::number(codigo); };
    Movimento = new MovementHandOff(this, mov, sbMovimento, sbApagaParc, pnMovimento, TabSheet2,
                                    {edCondPag, edDtFaturamento});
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
    recordShown();
    if (recordsHistory) Nome_Tela_Historico = windowTitle();
    if (isEditing()) edCliente->edLookup->setFocus();
}

void TFCadVenda::FormClose() {
    TFCadDocumento::FormClose();
    Movimento->Fecha();
}

QVariant TFCadVenda::value(const QString& name) {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return {};
    return qryTabela.FieldByName(name).Value();
}

bool TFCadVenda::novaVenda() {
    return !keyValue(value("CODIGO")).isValid();
}

bool TFCadVenda::orcamento() {
    // A saved row shows its own kind, whoever opened it; a new one the kind its window makes.
    const QVariant tipo = keyValue(value("TIPO"));
    if (tipo.isValid()) return tipo.toInt() == 1;
    return Modo_Venda == 1;
}

void TFCadVenda::recordShown() {
    followCustomer();
    applyLayout();
    applyMoneyRules();
    Movimento->Documento_Mostrado();
    Lembretes->Documento_Mostrado();
}

void TFCadVenda::applyLayout() {
    const bool quote = orcamento();
    setWindowTitle(quote ? "Cadastro de Orçamentos de Vendas" : "Cadastro de Vendas");
    lbProdutos->setText(quote ? "Relação de Produtos do Orçamento" : "Relação de Produtos da Venda");
    spconsvenda->setVisible(quote);
    // Neither a quote nor groups "U" and "F" see the money hand-offs.
    const bool money = !quote && Tipo_Grupo != "U" && Tipo_Grupo != "F";
    for (QWidget* w : std::initializer_list<QWidget*>{sbMovimento, pnMovimento, sbNF, pnNFe})
        w->setVisible(money);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), money);
}

void TFCadVenda::applyMoneyRules() {
    const bool linked = keyValue(value("CHCOD_MOVIMENTO")).isValid();
    const bool cortesia = value("CORTESIA").toString() == "S";
    const bool hasTotal = qryTabela.Active() && !qryTabela.IsEmpty() &&
                          qryTabela.FieldByName("VLTOTAL").AsMoney() > db::Money();
    sbMovimento->setEnabled(hasTotal && !cortesia && FormRegistry::has("TFCadMovimento"));
    sbNF->setEnabled(FormRegistry::has("TFCadNfe_saida"));
    cbcortesia->setEnabled(!linked);
    edCondPag->setEnabled(!linked);
    edDtFaturamento->setEnabled(!linked);
}

void TFCadVenda::followCustomer() {
    const QVariant key = keyValue(value("CHCLIENTE"));
    const bool wanted = customerTermsWanted_;
    if (customerSeen_ && shownCustomer_ == key && !wanted) return;
    shownCustomer_ = key;
    customerSeen_ = true;
    dbChClienteChange(key);
}

void TFCadVenda::dbChClienteChange(const QVariant& key) {
    const bool termsOnly = customerTermsWanted_;
    customerTermsWanted_ = false;
    if (!key.isValid()) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kLocCliente);
    q.ParamByName("COD").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    Aplica_Termos_Cliente(q);
    const QString mensagem = q.FieldByName("MENSAGEM").AsString();
    const QString tipo = q.FieldByName("TIPO_MENSAGEM").AsString();
    q.Close();
    if (!termsOnly && novaVenda() && isEditing()) Aviso_Cliente(mensagem, tipo);
}

void TFCadVenda::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    applyMoneyRules();
}

bool TFCadVenda::FormKeyDown(QKeyEvent* e) {
    // F4 and F5 act only through a button the user could press.
    QPushButton* b = e->key() == Qt::Key_F4 ? sbNF : e->key() == Qt::Key_F5 ? sbMovimento : nullptr;
    if (!b) return TFCadDocumento::FormKeyDown(e);
    if (!b->isHidden() && b->isEnabled()) b->click();
    return true;
}

bool TFCadVenda::permitido(const QString& botao) {
    if (!Verifica_Permissao_Item(kTela, Cod_Grupo, botao)) return true;
    Mensagem(Msg_Nao_Autorizado, MessageKind::Alerta);
    return false;
}

// ---- new sale ----

void TFCadVenda::acIncluirExecute() {
    TFCadDocumento::acIncluirExecute();
    if (isEditing() && novaVenda()) edCliente->edLookup->setFocus();
}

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
    int dias = Modulo->Le_Config("VALIDADE_ORC", QString::number(kDiasValidade)).trimmed().toInt(&ok);
    if (!ok) dias = kDiasValidade;
    set("VALIDADE", today.addDays(dias));
    if (const QVariant vendedor = Vendedor_Usuario(); vendedor.isValid()) set("CH_COD_VENDEDOR", vendedor);
    applyLayout();
}

// ---- posting ----

void TFCadVenda::qryTabelaBeforePost() {
    Verifica_Cabecalho("TBL_VENDA", kComNFe);
    // A window opened without a mode makes sales.
    if (!keyValue(value("TIPO")).isValid()) qryTabela.FieldByName("TIPO").setValue(Modo_Venda == 1 ? 1 : 2);
    if (novaVenda()) keyField().setValue(Modulo->Gera_codigo("COD_VENDA"));
    db::Field& numero = qryTabela.FieldByName("NUM_NF");
    if (numero.AsString().trimmed().isEmpty()) numero.setValue("VD-" + keyField().AsString());
    if (value("CORTESIA").toString() == "S" &&
        qryTabela.FieldByName("CHCONDPAG").AsInteger() != kCondCortesia)
        qryTabela.FieldByName("CHCONDPAG").setValue(kCondCortesia);
}

void TFCadVenda::qryTabelaAfterPost() {
    TFCadDocumento::qryTabelaAfterPost();
    // The database keeps the totals: show what it computed.
    Rele_Documento();
}

// ---- actions ----

void TFCadVenda::spconsvendaClick() {
    runGuarded([this] {
        if (!permitido("spconsvenda")) return;
        if (isEditing()) {
            acSalvarExecute();
            if (isEditing()) return;
        }
        if (novaVenda()) return;
        if (Confirma(kConsolida) != Answer::Sim) return;
        startEditing();
        qryTabela.FieldByName("TIPO").setValue(2);
        try {
            qryTabela.Post();
        } catch (...) {
            // a refused consolidation leaves the quote as it was
            if (isEditing()) qryTabela.Cancel();
            throw;
        }
        applyLayout();
    });
}

void TFCadVenda::sbImprimirClick() {
    runGuarded([this] {
        if (!permitido("sbImprimir")) return;
        if (!Salva_Documento()) return;
        commitRetaining();
        for (QAction* a : pmImprimir->actions())
            if (a->isVisible() && a->data().isValid()) a->setEnabled(FormRegistry::has(a->data().toString()));
        pmImprimir->popup(QCursor::pos());
    });
}

void TFCadVenda::acExcluirExecute() {
    const int codigo = novaVenda() ? 0 : keyField().AsInteger();
    SaleDeletion exclusao(codigo);
    Exclui_Documento([&] { return exclusao.confirm(); }, [&] { exclusao.execute(); });
}
