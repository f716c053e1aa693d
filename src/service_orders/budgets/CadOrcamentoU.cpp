/*
 * Runs the budget editor: one header record in qryTabela, surrounded by part lines, service lines,
 * reminders and totals. When a key column changes, its observer reopens the lines, fills the
 * vehicle texts or takes the customer's terms. Posting passes through qryTabelaBeforePost, which
 * numbers a new budget, and qryTabelaAfterPost, which reads back the computed totals. Printing and
 * conversion save the document first, then create their window by name and hand it the budget's
 * code.
 */
#include "CadOrcamentoU.h"

#include "BudgetDeletion.h"
#include "BudgetLinePage.h"
#include "BudgetLineRules.h"
#include "BudgetPages.h"
#include "BudgetTotalsPanel.h"
#include "Clock.h"
#include "ComprovanteTextoMenu.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DocumentReminders.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpMatricialDocumentosU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "UserAction.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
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
const QString kLeVeiculo =
    "select FABRICANTE, MODELO, ANOMOD, CHCLIENTE from TBL_VEICULO where CODIGO = :COD";
const QString kLeCliente = "select MENSAGEM, TIPO_MENSAGEM, ISS_RETIDO, TIPO_PRECO, PERC_DESC_PRODUTO, "
                           "PERC_DESC_SERVICO from TBL_CLIENTE where CODIGO = :COD";
// The tables are joined on the owner, so a vehicle whose CHCLIENTE is null or matches no customer
// is not found by its plate.
const QString kPesquisaPlaca = "Select V.CODIGO, V.PLACA AS Placa, V.MODELO AS Modelo,\rC.NOME AS Cliente\r"
                               "FROM TBL_VEICULO V, TBL_CLIENTE C\rWHERE V.CHCLIENTE = C.CODIGO AND\r"
                               "      V.PLACA LIKE %1\rORDER BY V.PLACA";
const QString kPesquisaCondicao = "Select C.CODIGO, C.DESCRICAO AS Condicoes\rFROM TBL_CONDPAG C\r"
                                  "WHERE C.DESCRICAO LIKE %1\rORDER BY C.DESCRICAO";
// Sellers are TBL_CLIENTE rows flagged TP_VENDEDOR='S', which is why the seller lookup names the
// customer table and the customer editor.
const QString kPesquisaVendedor = "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\r"
                                  "WHERE F.TP_VENDEDOR='S' AND\rF.NOME LIKE %1\rORDER BY F.NOME";

const int kTela = 8;
// Payment condition that qryTabelaBeforePost puts on a budget marked as courtesy, whatever
// condition was chosen.
const int kCondCortesiaCadOrcamento = 10;
const int kDiasValidade = 15;
const QString kLimiteImpressaoCadOrcamento = "QTD_MAX_IMP_ORC";
// Names under which FormRegistry knows the two windows; applyState keeps the matching button
// disabled while a name is not registered.
const QString kImpressao = "TFImpOrcamento";
const QString kConversao = "TFConvOrcamento";

} // namespace

const EditorSpec& TFCadOrcamento::Spec() {
    // The key comes from COD_ORCAMENTO in the last step before posting, not from the base.
    static const EditorSpec spec{"Cadastro de Orçamentos", kTela,    kSelectCadOrcamento,
                                 "TBL_ORCAMENTO",          "CODIGO", QString()};
    return spec;
}

TFCadOrcamento::TFCadOrcamento() {
    applySpec(Spec());
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    buildHeader(header);
    // The pages and the totals panel must exist before buildButtons and setUpLookups run: those
    // use sbconvos, btn_kit, edCondPag and PageControl1, which neither this constructor nor
    // buildHeader creates.
    Paginas = new BudgetPages(*this, Panel2);
    body->addWidget(new BudgetTotalsPanel(*this, Panel2));
    buildButtons();
    setUpLookups();

    Paginas->setUpLines();
    Paginas->setUpReminders();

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
    Observa_Chave("CHVEICULO", [this](const QVariant& k) { dbChVeiculoChange(k); });
    Observa_Chave("CHCLIENTE", [this](const QVariant& k) { dbChClienteChange(k); });
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       // Lighter than recordShown: keys and status are followed again, but the
                       // reminders are left as they are.
                       Segue_Chaves();
                       applyState();
                   });
}

// qryTabela belongs to a base class and is destroyed after this class's own members, so a signal
// sent in between would run lambdas that use pages and fields already gone.
TFCadOrcamento::~TFCadOrcamento() {
    // The record's signals reach no half-destroyed window.
    disconnect(&qryTabela, nullptr, this, nullptr);
}

// Besides the unit prices, FormShow uses this answer to lock the seller lookup for the same two
// groups.
bool TFCadOrcamento::Preco_Somente_Leitura() const {
    return Tipo_Grupo == "U" || Tipo_Grupo == "F";
}

QPushButton* TFCadOrcamento::button(const QString& caption, const QString& name, const QString& hint) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

// The button starts disabled and applyState decides later: it needs a saved budget and a
// registered window.
QPushButton* TFCadOrcamento::pending(const QString& caption, const QString& name, const QString& hint) {
    QPushButton* b = button(caption, name, hint);
    b->setEnabled(false);
    return b;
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

    edPlaca = grid.add("Placa", new TLookupField(p));
    // These three boxes are bound to no budget column; dbChVeiculoChange fills them from
    // TBL_VEICULO whenever the vehicle key changes.
    edFabricante = grid.add("Fabricante", Caixa_Somente_Leitura(p, "edFabricante"), true);
    edModelo = grid.add("Modelo", Caixa_Somente_Leitura(p, "edModelo"), true);
    edAnoMod = grid.add("Ano/Mod.", Caixa_Somente_Leitura(p, "edAnoMod"), true);
    edKM = grid.beside("KM", "KM");
    edCliente = grid.add("Cliente", new TLookupField(p));
    edVendedor = grid.add("Vendedor", new TLookupField(p), true);
    edDescricao = grid.field("Obs. (Descrição)", "DESCRICAO");
    edValidade = grid.beside<ui::DbDateEdit>("Validade", "VALIDADE");
}

db::Query& TFCadOrcamento::qryPecaOr() {
    return Pecas->qryLinhas;
}

db::Query& TFCadOrcamento::qryServicoOr() {
    return Servicos->qryLinhas;
}

// Maps a line type to its query. The comparison is exact and case-sensitive, and another type
// gives null, so a caller must test the result.
QObject* TFCadOrcamento::Linhas(const QString& tipo) {
    if (tipo == "PECA") return &qryPecaOr();
    if (tipo == "SERVICO") return &qryServicoOr();
    return nullptr;
}

// The price lookups run on ibtTabela, the transaction this editor also uses for its vehicle and
// customer reads.
void TFCadOrcamento::InsereDadosPadrao() {
    BudgetLineRules::InsereDadosPadrao(qryPecaOr(), ibtTabela);
}

void TFCadOrcamento::InsereDadosServPadrao() {
    BudgetLineRules::InsereDadosServPadrao(qryServicoOr(), ibtTabela);
}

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
    // The entry is connected although invisible, so triggering the action from code still prints.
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
        // Runs the customer observer again even if the key is the same as before. The flag set
        // above makes dbChClienteChange take the terms without repeating the customer's message.
        Segue_Chaves("CHCLIENTE");
    };
    // Customer and seller share a table and an editor window, told apart by "CLIENTE" and
    // "VENDEDOR". The customer entry passes the termos callback because the budget copies terms
    // from that record; the plate and seller entries pass an empty one.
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
    // The guard is raised again at each showing, whatever value the property was left with.
    Bloqueia_Insercao_Itens = true;
    for (TLookupField* lk : {edPlaca, edCliente, edCondPag, edVendedor})
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    // "U" and "F" keep the seller the budget has.
    edVendedor->setEnabled(!Preco_Somente_Leitura());
    Paginas->shown();
    // FormClose emptied the lookup texts and closed the reminders, so a window shown a second time
    // has to be filled again here.
    recordShown();
    // Focus goes to the plate during editing only, and not when the lookup is disabled.
    if (isEditing() && edPlaca->edLookup->isEnabled()) edPlaca->edLookup->setFocus();
}

// The current line's key is read before Abre reopens the query, since the position is lost with
// the old rows. An empty page has no CODIGO to read and passes an invalid QVariant instead.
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

// A budget counts as new while CODIGO holds no valid key. Once qryTabelaBeforePost assigns the
// number this turns false, even though the row is not written yet, so the order of tests in that
// method matters.
bool TFCadOrcamento::novoOrcamento() {
    return !Chave_Valida(Valor("CODIGO")).isValid();
}

void TFCadOrcamento::recordShown() {
    Segue_Chaves();
    // Clearing comes after Segue_Chaves, so when there is no row no text written by a key observer
    // is left behind.
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
    Lembretes->Documento_Mostrado();
    applyState();
}

void TFCadOrcamento::applyState() {
    // Anything but "S", a null included, is shown as not generated.
    const bool gerada = Valor("VIROU_OS").toString() == "S";
    pnStatus->setText(gerada ? "O.S Gerada" : "O.S Não Gerada");
    pnStatus->setStyleSheet(gerada ? "QLabel { background: #00a000; color: white; }"
                                   : "QLabel { background: #e00000; color: white; }");
    const bool saved = !novoOrcamento();
    sbImprimir->setEnabled(saved && FormRegistry::has(kImpressao));
    // VIROU_OS does not disable the conversion: a budget already converted may give another order,
    // after the question asked in TFConvOrcamento::spOkClick.
    sbconvos->setEnabled(saved && FormRegistry::has(kConversao));
}

// Posting or cancelling can change whether the budget has a key, so the buttons are judged again
// at each state change.
void TFCadOrcamento::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    applyState();
}

void TFCadOrcamento::clearLookupTexts() {
    for (TLookupField* lk : {edPlaca, edCliente, edCondPag, edVendedor})
        lk->edLookup->clear();
    for (QLineEdit* e : {edFabricante, edModelo, edAnoMod})
        e->clear();
}

void TFCadOrcamento::dbChVeiculoChange(const QVariant& key) {
    // Emptied before the read, so that a removed or unknown vehicle does not leave the previous
    // one's data on screen.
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
    // Kept in a local because the row is gone after Close. With CHCLIENTE already 12 and a vehicle
    // owned by 30, the budget keeps 12; with no customer yet, it becomes 30.
    const QVariant owner = Chave_Valida(q.FieldByName("CHCLIENTE").Value());
    q.Close();
    // the vehicle's owner only for a budget without a customer
    if (isEditing() && owner.isValid() && !Chave_Valida(Valor("CHCLIENTE")).isValid())
        qryTabela.FieldByName("CHCLIENTE").setValue(owner);
}

void TFCadOrcamento::dbChClienteChange(const QVariant& key) {
    // The flag is taken and reset before any early return. If it survived one, the next customer
    // chosen would be handled as a refresh and its message would not appear.
    const bool termsOnly = std::exchange(customerTermsWanted_, false);
    if (!key.isValid()) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kLeCliente);
    q.ParamByName("COD").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    const QString mensagem = q.FieldByName("MENSAGEM").AsString();
    const QString tipo = q.FieldByName("TIPO_MENSAGEM").AsString();
    const bool issRetido = q.FieldByName("ISS_RETIDO").AsString() == "S";
    // The message is for a new budget under edit: browsing saved budgets, or coming back from the
    // customer's window, stays silent. A message made of blanks counts as none.
    const bool aviso = !termsOnly && novoOrcamento() && isEditing() && !mensagem.trimmed().isEmpty();
    if (aviso) {
        Aviso_Cliente(mensagem, tipo);
        // a blocked customer's budget is cancelled: its terms are not taken
        if (tipo == "B") return;
    }
    // Must run while q is still open, since the terms are read from its current row.
    Aplica_Termos_Cliente(q);
    q.Close();
    if (aviso && issRetido) qryTabela.FieldByName("PERC_ISS").setAsMoney(Perc_ISS_Config());
}

// ---- new budget ----

void TFCadOrcamento::acIncluirExecute() {
    TFCadDocumento::acIncluirExecute();
    // The base may end without a new row in edit; the texts of the budget on screen are then kept.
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
    // " 20 " gives 20 days, while "abc" fails the conversion and falls back to 15: a budget dated
    // 10 March is then valid until 25 March. Zero converts normally and makes the validity end on
    // the day of entry.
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
    // Without a seller tied to the user the column stays unset, which posting accepts because the
    // seller is not a required field.
    if (const QVariant vendedor = Vendedor_Usuario(); vendedor.isValid()) set("CH_COD_VENDEDOR", vendedor);
}

// ---- posting ----

void TFCadOrcamento::qryTabelaBeforePost() {
    TFCadDocumento::qryTabelaBeforePost();
    // A user can empty these amounts after the insert set them to zero, so nulls are turned back
    // into zero before the row is stored.
    for (const char* name : {"VL_DESC", "VL_DESC_FINAL", "PERC_DESC"})
        if (qryTabela.FieldByName(name).IsNull()) qryTabela.FieldByName(name).setAsMoney(db::Money());
    // Spec names no generator, so without this step a new row would be posted with no key.
    // Ajusta_Desconto_Final runs for budgets that already had a number; the test must come before
    // the key is set.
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
    // Taken after the reread, so the base's record code matches the row now shown, a newly
    // numbered one included.
    Cod_Registro = keyField().Value();
}

// ---- actions ----

void TFCadOrcamento::sbImprimirClick() {
    runGuarded([this] {
        // The right is tested before saving, so a refused user does not cause a post; a save that
        // does not succeed stops the printing.
        if (!Botao_Permitido("sbImprimir") || !Salva_Documento()) return;
        // The callback's result tells whether something was printed: false if the window could not
        // be created or its preview ended without printing. The code is set while the window is
        // being created, before it is previewed.
        Impressao_Contada(kLimiteImpressaoCadOrcamento, [this] {
            TForm* f = FormRegistry::create(kImpressao, this, [this](TForm* w) {
                w->setProperty("Cod_Orcamento", keyField().AsInteger());
            });
            return f && Previa_Impressa(f);
        });
    });
}

void TFCadOrcamento::btn_kitClick() {
    Paginas->insereKit();
}

void TFCadOrcamento::ImpressoraMatricialClick() {
    runGuarded([this] {
        if (!Salva_Documento()) return;
        // Uses the same limit item as the normal print, so both kinds of copy are held to one
        // maximum.
        Impressao_Contada(kLimiteImpressaoCadOrcamento,
                          [this] { return Imprime_Orcamento_Matricial(keyField().AsInteger()); });
    });
}

void TFCadOrcamento::sbconvosClick() {
    runGuarded([this] {
        if (!Botao_Permitido("sbconvos")) return;
        const UserAction acao(this, {Direito_Registro()});
        // Rights and permission to change come before the save, because conversion also marks the
        // budget. acao lives until the end of the lambda and so covers the conversion window and
        // the reread.
        if (!acao || !Alteracao_Permitida() || !Salva_Documento()) return;
        // Without a key there is nothing the conversion window could look up.
        if (novoOrcamento()) return;
        TForm* f = FormRegistry::create(
            kConversao, this, [this](TForm* w) { w->setProperty("Cod_Orcamento", keyField().AsInteger()); });
        if (f) Abre_Form(f, 2);
        // The conversion wrote VIROU_OS and CHOS on its own transaction.
        Rele_Documento();
    });
}

// ---- cancel and delete ----

void TFCadOrcamento::acCancelarExecute() {
    TFCadDocumento::acCancelarExecute();
    // Cancelling an insert can leave no row at all, and the unbound lookup texts would otherwise
    // still show what was typed.
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
}

void TFCadOrcamento::acExcluirExecute() {
    // An unsaved budget is passed as 0. The object lives on this stack frame and both lambdas
    // refer to it, so Exclui_Documento has to run them before it returns.
    BudgetDeletion exclusao(novoOrcamento() ? 0 : keyField().AsInteger());
    Exclui_Documento([&] { return exclusao.confirm(); }, [&] { exclusao.execute(); });
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
}
