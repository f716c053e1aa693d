/*
 * Drives the sale window: it builds the controls, fills and checks the header row in qryTabela,
 * and hands lines, salespeople, totals, printing, movement, NFe and reminders to helper objects
 * that work on this editor. When a record is shown, recordShown compares its key with the last
 * one, reopens the child rows if it differs, then refreshes customer terms, layout, money locks
 * and helpers. A post passes through qryTabelaBeforePost, which settles kind, key and document
 * number, and then qryTabelaAfterPost, which rereads the row for the database's totals.
 * Consolidating a quote is an ordinary post of the same row with TIPO 2.
 */
#include "CadVendaU.h"

#include "Clock.h"
#include "DbCheckBox.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "DocumentReminders.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeraNFeOrigem.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "RotinasU.h"
#include "SaleDeletion.h"
#include "SalePrintMenu.h"
#include "SaleProductsPage.h"
#include "SaleSalespeople.h"
#include "SaleTotalsPanel.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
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
const QString kLocCliente = "Select NOME, TIPO_PRECO, PERC_DESC_PRODUTO, PERC_DESC_SERVICO, MENSAGEM, "
                            "TIPO_MENSAGEM from TBL_CLIENTE where CODIGO = :COD";
// The %1 is a placeholder for the typed name pattern, and the output names Codigo and Nome must
// match the column list "Codigo;Nome" given in setUpLookups.
const QString kPesquisaCliente =
    "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\rWHERE F.NOME LIKE %1\rORDER BY F.NOME";
const QString kPesquisaTransportador = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                       "WHERE F.TP_TRANSPORTADORA='S' AND F.NOME LIKE %1\rORDER BY F.NOME";

const QString kConsolida = "Deseja confirmar a consolidação da venda?";
// Shared by the editor spec, the movement hand-off and the NFe request, so a change here reaches
// all of them.
const int kTela = 30;
// The payment condition code that qryTabelaBeforePost forces on a courtesy sale; it must exist as
// a condition in the database.
const int kCondCortesia = 10;
// Days of validity for a new row when the VALIDADE_ORC setting is not a whole number.
const int kDiasValidade = 15;

} // namespace

const EditorSpec& TFCadVenda::Spec() {
    // The key comes from COD_VENDA in the last step before posting, not from the base.
    static const EditorSpec spec{"Cadastro de Vendas", kTela,    kSelectCadVenda,
                                 "TBL_VENDA",          "CODIGO", QString()};
    return spec;
}

// The order matters. The header and the tabs come first, then the totals panel, which creates
// edCondPag and the movement and NFe buttons. The lookups and the hand-offs take those pointers,
// so setting them up earlier would pass uninitialised members.
TFCadVenda::TFCadVenda() {
    applySpec(Spec());
    Documento_NFe = "Venda";
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    buildHeader(header);
    buildLineTabs(Panel2);
    Totais = new SaleTotalsPanel(*this, Panel2);
    setUpLookups();
    Produtos->setUpLines();
    Vendedores = new SaleSalespeople(*this);
    Vendedores->setUp();
    setUpMovementAndReminders();
    Impressao = new SalePrintMenu(*this);

    Prepara_Campos({{"DATA", "Dt. Cadastro", true},
                    {"CHCLIENTE", "Cliente", true},
                    {"CHUSUARIO", "Vendedor", true},
                    {"CHCONDPAG", "Cond. de Pag.", true},
                    {"DT_FATURAMENTO", "Dt. Faturamento", true},
                    {"CHTRANSPORTADORA", "Transportadora", false}});
    // Kept by the database from the salespeople; never written here.
    field("VL_COMISSAO_VEND").ReadOnly = true;

    // Registered here but driven by followCustomer, which decides when the key is to be followed
    // again.
    Observa_Chave("CHCLIENTE", [this](const QVariant& k) { dbChClienteChange(k); });
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       // A lighter refresh than recordShown: just the customer and the money
                       // locks, with no reopening of lines or salespeople.
                       followCustomer();
                       applyMoneyRules();
                   });
    connect(spconsvenda, &QPushButton::clicked, this, [this] { spconsvendaClick(); });
    connect(sbcomissaovend, &QPushButton::clicked, this,
            [this] { runGuarded([this] { Vendedores->sbcomissaovendClick(); }); });
}

TFCadVenda::~TFCadVenda() {
    // The record's signals reach no half-destroyed window.
    disconnect(&qryTabela, nullptr, this, nullptr);
    // These queries are members, so they are destroyed after this body ends. Their signals and
    // hooks are cut now, so that nothing they raise while closing calls into the window or its
    // salespeople helper.
    for (db::Query* q : {&qryItensVenda, &qryvendedoresitens}) {
        for (QObject* receiver : {static_cast<QObject*>(this), static_cast<QObject*>(Vendedores)})
            disconnect(q, nullptr, receiver, nullptr);
        q->BeforeInsert = q->AfterInsert = q->BeforePost = q->AfterPost = nullptr;
        q->BeforeDelete = q->AfterDelete = nullptr;
    }
}

// ---- layout ----

void TFCadVenda::buildHeader(QWidget* p) {
    FieldGrid grid(p, &qryTabela);
    edCodigo = grid.field("Código", "CODIGO");
    // The key is drawn in qryTabelaBeforePost, so the user sees it but cannot type it.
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
    // LOGIN comes from the join with TBL_USUARIO and is not a column of TBL_VENDA, hence
    // read-only.
    edLogin = grid.beside("Usuário (Cadastro)", "LOGIN");
    Somente_Leitura(edLogin);
    edDescricaoCurta = grid.field("Descrição Curta", "DESCRICAO_CURTA");
    sbcomissaovend = new QPushButton("Vendedores");
    sbcomissaovend->setObjectName("sbcomissaovend");
    grid.add("", sbcomissaovend, true);
    // A plain check box with no field behind it: its state is not stored with the sale.
    chk_autorizacao = grid.add("", new QCheckBox("Imprime Autorização", p), true);
    chk_autorizacao->setObjectName("chk_autorizacao");
}

void TFCadVenda::buildLineTabs(QWidget* p) {
    PageControl2 = new QTabWidget(p);
    PageControl2->setObjectName("PageControl2");
    p->layout()->addWidget(PageControl2);

    // The page adds itself to PageControl2, so the tab widget has to exist first.
    Produtos = new SaleProductsPage(*this, PageControl2);

    auto* obs = new QWidget;
    PageControl2->addTab(obs, "Observações");
    FieldGrid go(obs, &qryTabela);
    go.field<ui::DbMemo>("", "OBS");

    tsFrete = new QWidget;
    PageControl2->addTab(tsFrete, "Modalidade Frete / Transportadora");
    FieldGrid gf(tsFrete, &qryTabela);
    // Captions and stored values are parallel lists, matched by position: the fourth choice stores
    // "9", not "3". Adding a choice means extending both lists in the same place.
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

void TFCadVenda::setUpLookups() {
    // Raising the flag before followCustomer makes the unchanged customer count as one to follow
    // again; dbChClienteChange then applies the terms without repeating the customer's message.
    auto termos = [this] {
        // the customer's terms may have been changed there
        customerTermsWanted_ = true;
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
    // The same prefix that qryTabelaBeforePost uses for an empty NUM_NF; keep the two in step.
    mov.prefixoDoc = "VD-";
    mov.tabela = "TBL_VENDA";
    mov.recusaNFe = SaleDeletion::kComNFe;
    mov.documento = "da venda";
    // Sale 57 gives "Entrada Venda Nº. 57".
    mov.historico = [](int codigo) { return "Entrada Venda Nº. " + QString::number(codigo); };
    mov.escondeNavegacao = false;
    // The kind of sale chooses the account of its movement's item: it stays as handed on.
    Movimento = new MovementHandOff(this, mov, sbMovimento, sbApagaParc, pnMovimento, TabSheet2,
                                    {edCondPag, edDtFaturamento, rgTipoSaida});
    NFeRequestConfig nfe;
    nfe.tela = kTela;
    nfe.semMovimento = "Antes de gerar a NFe é necessário Gerar a Movimentação Financeira da Venda!!!";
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
    // The "new" button of a lookup works only when the editor class it would open is registered.
    for (TLookupField* lk : {edCliente, edCondPag, edTransportador})
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    sbListagemProd->setEnabled(FormRegistry::has("TFSelecProduto"));
    recordShown();
    // Read after recordShown, because applyLayout has by then set the title that fits a quote or a
    // sale.
    if (recordsHistory) Nome_Tela_Historico = windowTitle();
    if (isEditing()) edCliente->edLookup->setFocus();
}

void TFCadVenda::FormClose() {
    TFCadDocumento::FormClose();
    Movimento->Fecha();
}

bool TFCadVenda::novaVenda() {
    // A row gets its key in qryTabelaBeforePost, so a missing CODIGO marks a sale not yet posted.
    return !Chave_Valida(Valor("CODIGO")).isValid();
}

bool TFCadVenda::orcamento() {
    // A saved row shows its own kind, whoever opened it; a new one the kind its window makes.
    const QVariant tipo = Chave_Valida(Valor("TIPO"));
    // The stored kind wins over the window's mode: with Modo_Venda 1 and TIPO 2 the answer is
    // false, and the row is laid out as a sale.
    if (tipo.isValid()) return tipo.toInt() == 1;
    return Modo_Venda == 1;
}

void TFCadVenda::recordShown() {
    // the lines and the salespeople follow the shown key
    const QVariant key = codigoVenda() != 0 ? QVariant(codigoVenda()) : QVariant();
    // keyShown_ is needed for the first showing: a new row has an invalid key, equal to the
    // initial shownKey_, and the comparison alone would skip the first reopening. Posting a new
    // sale changes the key from invalid to its number, so the child rows are reopened then too.
    if (!keyShown_ || key != shownKey_) {
        keyShown_ = true;
        shownKey_ = key;
        Produtos->reopenLines();
        Vendedores->reopen();
    }
    followCustomer();
    applyLayout();
    applyMoneyRules();
    Movimento->Documento_Mostrado();
    NFe->Documento_Mostrado();
    Lembretes->Documento_Mostrado();
}

void TFCadVenda::applyLayout() {
    const bool quote = orcamento();
    setWindowTitle(quote ? "Cadastro de Orçamentos de Vendas" : "Cadastro de Vendas");
    lbProdutos->setText(quote ? "Relação de Produtos do Orçamento" : "Relação de Produtos da Venda");
    spconsvenda->setVisible(quote);
    // Neither a quote nor groups "U" and "F" see the money hand-offs.
    const bool money = !quote && Tipo_Grupo != "U" && Tipo_Grupo != "F";
    // Hiding a button also turns off its shortcut, because FormKeyDown tests isHidden.
    for (QWidget* w : std::initializer_list<QWidget*>{sbMovimento, pnMovimento, sbNF, pnNFe})
        w->setVisible(money);
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), money);
}

void TFCadVenda::applyMoneyRules() {
    const bool linked = Chave_Valida(Valor("CHCOD_MOVIMENTO")).isValid();
    const bool cortesia = Valor("CORTESIA").toString() == "S";
    // The order of the tests matters: VLTOTAL is read only from an open query that has a row. The
    // total must be above zero, so 0.00 keeps the movement button disabled.
    const bool hasTotal = qryTabela.Active() && !qryTabela.IsEmpty() &&
                          qryTabela.FieldByName("VLTOTAL").AsMoney() > db::Money();
    sbMovimento->setEnabled(hasTotal && !cortesia && FormRegistry::has("TFCadMovimento"));
    sbNF->setEnabled(FormRegistry::has("TFCadNfe_saida"));
    // Once a movement is linked, these three inputs are locked. Courtesy belongs with them because
    // setting it would also rewrite the payment condition at the next post.
    cbcortesia->setEnabled(!linked);
    edCondPag->setEnabled(!linked);
    edDtFaturamento->setEnabled(!linked);
}

void TFCadVenda::followCustomer() {
    // the customer's terms asked for again follow the same customer too
    Segue_Chaves(customerTermsWanted_ ? "CHCLIENTE" : QString());
}

void TFCadVenda::dbChClienteChange(const QVariant& key) {
    // The flag is copied and cleared before any return, so one request serves one call even when
    // the customer is empty or not found.
    const bool termsOnly = customerTermsWanted_;
    customerTermsWanted_ = false;
    if (!key.isValid()) return;
    // Reads through the editor's own transaction, so it sees what that transaction sees.
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kLocCliente);
    q.ParamByName("COD").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    Aplica_Termos_Cliente(q);
    // Both texts are copied out before Close, while the customer's row is still open.
    const QString mensagem = q.FieldByName("MENSAGEM").AsString();
    const QString tipo = q.FieldByName("TIPO_MENSAGEM").AsString();
    q.Close();
    // The message appears only while a new sale is being edited; browsing saved sales or
    // refreshing the terms stays silent.
    if (!termsOnly && novaVenda() && isEditing()) Aviso_Cliente(mensagem, tipo);
}

void TFCadVenda::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    // Applied after the base's handling, so these locks are set last.
    applyMoneyRules();
}

bool TFCadVenda::FormKeyDown(QKeyEvent* e) {
    // F4 and F5 act only through a button the user could press.
    QPushButton* b = e->key() == Qt::Key_F4 ? sbNF : e->key() == Qt::Key_F5 ? sbMovimento : nullptr;
    if (!b) return TFCadDocumento::FormKeyDown(e);
    // click() takes the same path as the mouse. The key counts as handled even when the button is
    // hidden or disabled, so it does not fall through to the base.
    if (!b->isHidden() && b->isEnabled()) b->click();
    return true;
}

// ---- new sale ----

void TFCadVenda::acIncluirExecute() {
    TFCadDocumento::acIncluirExecute();
    // The base may not have started a new row, so the focus moves only when one is really in edit.
    if (isEditing() && novaVenda()) edCliente->edLookup->setFocus();
}

void TFCadVenda::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    auto set = [this](const char* name, const QVariant& v) { qryTabela.FieldByName(name).setValue(v); };
    const QDate today = os::Clock::today();
    // All three dates take the same reading of the clock, so they cannot differ around midnight.
    for (const char* name : {"DATA", "DATA_BASE", "DT_FATURAMENTO"})
        set(name, today);
    for (const char* name : {"PAG", "CANCELADA", "CORTESIA"})
        set(name, "N");
    set("CHUSUARIO", Cod_Usuario);
    for (const char* name : {"TIPO_DESC", "TIPO_SAIDA"})
        set(name, "V");
    // A number of days the item does not hold gives the usual validity.
    bool ok = false;
    // "30" gives today plus 30 days, while blank text or "abc" fails to parse and gives 15. "0"
    // does parse, so the validity is then today.
    int dias = Modulo->Le_Config("VALIDADE_ORC", QString::number(kDiasValidade)).trimmed().toInt(&ok);
    if (!ok) dias = kDiasValidade;
    set("VALIDADE", today.addDays(dias));
    // A user with no salesperson leaves the field empty.
    if (const QVariant vendedor = Vendedor_Usuario(); vendedor.isValid()) set("CH_COD_VENDEDOR", vendedor);
    // TIPO is still empty on the new row, so the layout follows Modo_Venda.
    applyLayout();
}

// ---- posting ----

void TFCadVenda::qryTabelaBeforePost() {
    // Checked before the key is drawn, so a header refused here by an exception uses up no
    // COD_VENDA number.
    Verifica_Cabecalho();
    // A window opened without a mode makes sales.
    if (!Chave_Valida(Valor("TIPO")).isValid())
        qryTabela.FieldByName("TIPO").setValue(Modo_Venda == 1 ? 1 : 2);
    // Only a row without a key draws one; editing a saved sale keeps its number.
    if (novaVenda()) keyField().setValue(Modulo->Gera_codigo("COD_VENDA"));
    db::Field& numero = qryTabela.FieldByName("NUM_NF");
    // Must follow the key: sale 120 with a blank or all-space number becomes "VD-120", while a
    // typed number is kept.
    if (numero.AsString().trimmed().isEmpty()) numero.setValue("VD-" + keyField().AsString());
    // Done at post time, so it overrides whatever condition was picked: a courtesy sale with
    // condition 3 is stored with 10.
    if (Valor("CORTESIA").toString() == "S" &&
        qryTabela.FieldByName("CHCONDPAG").AsInteger() != kCondCortesia)
        qryTabela.FieldByName("CHCONDPAG").setValue(kCondCortesia);
}

void TFCadVenda::qryTabelaAfterPost() {
    TFCadDocumento::qryTabelaAfterPost();
    // The database keeps the totals: show what it computed.
    Rele_Documento();
    // Comes after the post because the salespeople rows need the sale's key.
    runGuarded([this] { Vendedores->primeiroVendedor(); });
}

// ---- actions ----

void TFCadVenda::spconsvendaClick() {
    runGuarded([this] {
        if (!Botao_Permitido("spconsvenda")) return;
        if (isEditing()) {
            acSalvarExecute();
            // Still editing means the save did not go through, so the consolidation stops before
            // asking anything.
            if (isEditing()) return;
        }
        if (novaVenda()) return;
        if (Confirma(kConsolida) != Answer::Sim) return;
        startEditing();
        // This value survives qryTabelaBeforePost even in the quotes' window, since Modo_Venda
        // fills TIPO only when it is missing.
        qryTabela.FieldByName("TIPO").setValue(2);
        try {
            qryTabela.Post();
        } catch (...) {
            // a refused consolidation leaves the quote as it was
            if (isEditing()) qryTabela.Cancel();
            // Passed on to the surrounding runGuarded after the edit is undone; applyLayout is
            // skipped, so the window still shows a quote.
            throw;
        }
        // The key has not changed, so the title, the consolidate button and the money controls are
        // switched to a sale here.
        applyLayout();
    });
}

void TFCadVenda::acExcluirExecute() {
    // An unsaved sale is passed as 0, since it has no key to read.
    const int codigo = novaVenda() ? 0 : keyField().AsInteger();
    SaleDeletion exclusao(codigo);
    // Both callbacks hold the local exclusao by reference, so they must run before this method
    // returns; the same object confirms and then deletes.
    Exclui_Documento([&] { return exclusao.confirm(this); }, [&] { exclusao.execute(); });
}

// ---- lines and salespeople ----

int TFCadVenda::codigoVenda() {
    // An invalid key converts to 0, which callers take as "not posted yet".
    return Chave_Valida(Valor("CODIGO")).toInt();
}

// Any other name gives null, so callers must test the result.
QObject* TFCadVenda::Linhas(const QString& tipo) {
    if (tipo == "ITENS") return &qryItensVenda;
    if (tipo == "VENDEDORES") return &qryvendedoresitens;
    return nullptr;
}

void TFCadVenda::Apos_Rateio() {
    // Reopens on the line that was current. With the query closed or empty there is no CODIGO to
    // return to, and an invalid value is passed instead.
    Produtos->reopenLines(qryItensVenda.Active() && !qryItensVenda.IsEmpty()
                              ? qryItensVenda.FieldByName("CODIGO").Value()
                              : QVariant());
}

void TFCadVenda::reopenVendedores(const QVariant& locate) {
    Vendedores->reopen(locate);
}
