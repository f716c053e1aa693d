/*
 * Edits one service order, leaving its data pages, money pages, sellers, print menu and deletion
 * to helper objects that the window creates and calls. Whenever an order is shown, recordShown
 * decides whether the plate may change, follows the keys and refreshes the helpers. The keys
 * CHVEICULO and CHCLIENTE lead to dbCodVeiculoChange and dbChCliChange, which fill the boxes not
 * bound to the query. An order counts as new until qryTabelaBeforePost gives it a CODIGO, and
 * defaults, checks and the plate lock depend on that. After posting, the order is read again for
 * the totals the database computed.
 */
#include "CadOSU.h"

#include "CadVendedoresOSU.h"
#include "Clock.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbRadioGroup.h"
#include "DocumentNFe.h"
#include "DocumentReminders.h"
#include "FieldGrid.h"
#include "FinalDiscount.h"
#include "FormRegistry.h"
#include "GeraNFeOrigem.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "ServiceOrderDataPages.h"
#include "ServiceOrderDeletion.h"
#include "ServiceOrderMoneyPages.h"
#include "ServiceOrderPrintMenu.h"
#include "ServiceOrderSellers.h"
#include "UserAction.h"

#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The left join keeps an order whose CHUSUARIO matches no user; its LOGIN is then null. The
// constructor and the posting code look fields up by name, so a column dropped here breaks them at
// run time.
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
// CHCLIENTE is the vehicle's owner, offered as the order's customer when none is chosen yet.
const QString kLocVeiculo =
    "select PLACA, FABRICANTE, MODELO, ANOMOD, CHCLIENTE from TBL_VEICULO where CODIGO = :COD";
const QString kLocCliente = "select NOME, FONE1, FONE2, FONE3, MENSAGEM, TIPO_MENSAGEM, TIPO_PRECO, "
                            "PERC_DESC_PRODUTO, PERC_DESC_SERVICO from TBL_CLIENTE where CODIGO = :COD";
// Left join, so that a vehicle without an owner can still be found by its plate.
const QString kPesquisaVeiculo = "Select V.CODIGO, V.PLACA AS Placa, V.MODELO AS Modelo, C.NOME AS Cliente\r"
                                 "FROM TBL_VEICULO V\rLEFT JOIN TBL_CLIENTE C ON C.CODIGO = V.CHCLIENTE\r"
                                 "WHERE V.PLACA LIKE %1\rORDER BY V.PLACA";
const QString kPesquisaCondPag =
    "Select CODIGO, DESCRICAO AS Condicoes\rFROM TBL_CONDPAG\rWHERE DESCRICAO LIKE %1\rORDER BY DESCRICAO";

// Key of the payment condition that qryTabelaBeforePost puts on an order with CORTESIA "S", in
// place of the one chosen.
const int kCondCortesia = 10;

// A function and not a constant, so the term for the mechanic is read when the lookups are set up.
// The same term titles the result column and is named in the lookup's column list, and the two
// must match.
QString pesquisaMecanico() {
    return "Select C.CODIGO AS Codigo, C.NOME AS " + Termo_Profissional_Simples +
           "\rFROM TBL_CLIENTE C\rWHERE C.TP_FUNCIONARIO = 'S' AND C.NOME LIKE %1\rORDER BY C.NOME";
}

// A box that only displays: it is not bound to the query, so the key handlers fill it and
// clearLookupTexts empties it. With no focus policy, Tab passes it by.
QLineEdit* plainBox(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

const QString TFCadOS::kComNFe = Recusa_Com_NFe(MudancaComNFe::Edicao, "O.S.");

// Starts disabled; FormShow enables the sellers' button once the window is shown.
QPushButton* TFCadOS::laterButton(const QString& caption, const QString& name) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setEnabled(false);
    return b;
}

const EditorSpec& TFCadOS::Spec() {
    // The key comes from COD_OS in the last check before posting, not from the base.
    static const EditorSpec spec{"Cadastro de OS", 6, kSelect, "TBL_OS", "CODIGO", QString()};
    return spec;
}

TFCadOS::TFCadOS() {
    // Comes first because the field grids, the key observers and the index of PAG below all rely
    // on the query the spec describes.
    applySpec(Spec());
    Documento_NFe = "O.S.";
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    buildHeader(header);
    auto* parties = new QWidget(Panel2);
    body->addWidget(parties);
    buildVehicleAndCustomer(parties);
    Paginas = new ServiceOrderDataPages(*this, Panel2);
    Totalizacao = new ServiceOrderMoneyPages(*this, Panel2);
    // The lookups take edPlaca, edCliente and edKM as they are at this moment, so the layout has
    // to be built before.
    setUpLookups();
    Totalizacao->setUpMovement();
    Paginas->setUpReminders();

    // Sellers: the button's right, the order saved, its seller rows opened; the sums read again after.
    Vendedores = new ServiceOrderSellers(qryTabela, ibtTabela, [this] { Rele_Documento(); });
    Vendedores->setParent(this);
    connect(sbcomissaovend, &QPushButton::clicked, this, [this] {
        runGuarded([this] {
            if (!Botao_Permitido("sbcomissaovend")) return;
            // Stays in scope until the dialog has closed and the order is read again. When the
            // right is refused, the test below stops at its first part, so neither the permission
            // check nor the saving runs.
            const UserAction acao(this, {Direito_Registro()});
            if (!acao || !Alteracao_Permitida() || !Salva_Documento()) return;
            Rele_Documento();
            Vendedores->open();
            Abre_Form(createForm<TFCadVendedoresOS>(this, *Vendedores, qryTabela), 2);
            Rele_Documento();
        });
    });

    Impressao = new ServiceOrderPrintMenu(*this);
    Totalizacao->setUpNFe();
    setUpLineGuard();

    Prepara_Campos({{"CHCLIENTE", "Cliente", true},
                    {"CHVEICULO", "Placa", true},
                    {"PAG", "PAG", true},
                    {"CHCONDPAG", "Cond. de Pag.", true},
                    {"CANCELADA", "CANCELADA", true},
                    {"DT_FATURAMENTO", "Dt. Faturamento", false},
                    {"CHVENDEDOR", "Vendedor", false}});

    Observa_Chave("CHVEICULO", [this](const QVariant& k) { dbCodVeiculoChange(k); });
    Observa_Chave("CHCLIENTE", [this](const QVariant& k) { dbChCliChange(k); });
    // The first callback does the full refresh of a newly shown order. The second follows the keys
    // and the money rules only, leaving veiculoSomenteLeitura_ as it was set for the order on
    // screen.
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       followKeys();
                       Totalizacao->applyRules();
                   });
    // fieldChanged reports every field by index, so the index of PAG is looked up once and the
    // other fields are ignored. It stays right as long as the select keeps its columns.
    const int pag = qryTabela.FieldByName("PAG").Index();
    connect(&qryTabela, &db::Query::fieldChanged, this, [this, pag](int index) {
        if (index == pag) runGuarded([this] { Totalizacao->cbPagClick(); });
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
    // LOGIN comes from the joined TBL_USUARIO and is no column of TBL_OS, so it can only be shown.
    Somente_Leitura(edLogin);
    sbcomissaovend = grid.add("", laterButton("Vendedores", "sbcomissaovend"), true);
}

// Of the vehicle's values only KM belongs to the order and is bound to its query. Maker, model and
// year are read from the vehicle, and the phones from the customer, each time the key changes.
void TFCadOS::buildVehicleAndCustomer(QWidget* p) {
    auto* row = new QHBoxLayout(p);
    row->setContentsMargins(0, 0, 0, 0);
    auto* gbVeiculo = new QGroupBox(" Dados do Veículo ", p);
    row->addWidget(gbVeiculo, 3);
    FieldGrid v(gbVeiculo, &qryTabela);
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

void TFCadOS::setUpLookups() {
    auto termos = [this] {
        // the customer's terms may have been changed there
        customerTermsWanted_ = true;
        // Reads the flag set just above. Without it the customer's key would look unchanged after
        // an edit of the same customer, and the new terms would not be fetched.
        followKeys();
    };
    // Customer and mechanic both search TBL_CLIENTE and open the same TFCadCliente editor, told
    // apart by the "CLIENTE" and "FUNCIONARIO" given with it. Of the lookups written out here,
    // only the customer's has the `termos` callback.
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

// ---- showing ----

void TFCadOS::FormShow() {
    TFCadDocumento::FormShow();
    Totalizacao->shown();
    // Group "F" cannot change plate, customer or mechanic; the payment condition is not in this
    // list.
    for (TLookupField* lk : {edPlaca, edCliente, edMecanico})
        lk->setEnabled(Tipo_Grupo != "F");
    lbMecanico->setText(Termo_Profissional);
    rgAgrupa->setTitle("Agrupa " + Termo_Profissional + "?");
    // The button for a new record works only where an editor is registered under the lookup's
    // class name, so it cannot ask for a form that does not exist.
    for (TLookupField* lk : {edPlaca, edCliente, edMecanico, edCondPag})
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    Paginas->shown();
    sbcomissaovend->setEnabled(true);
    // Runs after the lookups are enabled or disabled, so that the plate's own lock is worked out
    // last.
    recordShown();
    if (isEditing()) edPlaca->edLookup->setFocus();
}

// The unbound texts are emptied on closing, or the next showing could start with the vehicle and
// customer of this order.
void TFCadOS::FormClose() {
    TFCadDocumento::FormClose();
    Movimento->Fecha();
    clearLookupTexts();
}

// New means without a valid key. The answer is true through the whole filling of an order and
// turns false inside qryTabelaBeforePost, so code that runs after posting sees a saved order.
bool TFCadOS::novaOrdem() {
    return !Chave_Valida(Valor("CODIGO")).isValid();
}

// The mark is set for a new order and for any group other than "A". Only group "A", on a saved
// order, can therefore still change the plate with a vehicle chosen.
void TFCadOS::recordShown() {
    // The mark of the order shown, before its vehicle is followed.
    veiculoSomenteLeitura_ = novaOrdem() || Tipo_Grupo != "A";
    followKeys();
    // Called here as well, because the mark can differ between two orders that have the same
    // vehicle.
    applyPlateLock();
    Totalizacao->applyRules();
    // With no record there is no key to fill the boxes from, so what the last order left is
    // cleared.
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
    Movimento->Documento_Mostrado();
    Lembretes->Documento_Mostrado();
    NFe->Documento_Mostrado();
}

void TFCadOS::followKeys() {
    // the customer's terms asked for again follow the same customer too
    Segue_Chaves(customerTermsWanted_ ? "CHCLIENTE" : QString());
}

void TFCadOS::dbCodVeiculoChange(const QVariant& key) {
    // No vehicle: the boxes are emptied and the plate is unlocked again for typing, except for
    // group "F".
    if (!key.isValid()) {
        for (QLineEdit* e : {edFabricante, edModelo, edAnoMod})
            e->clear();
        applyPlateLock();
        return;
    }
    // Reads inside the form's own transaction, so it sees what that transaction has written but
    // not yet committed.
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(kLocVeiculo);
    q.ParamByName("COD").setValue(key);
    q.Open();
    edFabricante->setText(q.FieldByName("FABRICANTE").AsString());
    edModelo->setText(q.FieldByName("MODELO").AsString());
    edAnoMod->setText(q.FieldByName("ANOMOD").AsString());
    // Taken before Close, after which the field's value can no longer be read.
    const QVariant owner = Chave_Valida(q.FieldByName("CHCLIENTE").Value());
    q.Close();
    // The owner only fills a gap: a customer already on the order is kept, and outside editing the
    // record is not touched.
    if (isEditing() && !Chave_Valida(Valor("CHCLIENTE")).isValid() && owner.isValid())
        qryTabela.FieldByName("CHCLIENTE").setValue(owner);
    applyPlateLock();
}

void TFCadOS::dbChCliChange(const QVariant& key) {
    const bool termsOnly = customerTermsWanted_;
    // Cleared before the early returns, so one request causes one forced reading even when the
    // customer is empty or not found.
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
    // The slashes stay when a phone is missing: a customer with FONE1 "111" alone shows "111 /  /
    // ".
    edFone1->setText(q.FieldByName("FONE1").AsString() + " / " + q.FieldByName("FONE2").AsString() + " / " +
                     q.FieldByName("FONE3").AsString());
    // The terms are applied for saved orders too; only the customer's message below is kept for
    // new ones.
    Aplica_Termos_Cliente(q);
    // The message appears when a customer is chosen on a new order being edited. It is not
    // repeated when the customer's record was merely opened and the terms read again.
    if (termsOnly || !novaOrdem() || !isEditing()) return;
    Aviso_Cliente(q.FieldByName("MENSAGEM").AsString(), q.FieldByName("TIPO_MENSAGEM").AsString());
}

void TFCadOS::applyPlateLock() {
    // "F" never types a plate; otherwise a chosen vehicle locks the plate while CHVEICULO is read-only.
    const bool chosen = Chave_Valida(Valor("CHVEICULO")).isValid();
    // On a new order the box is open until a vehicle is chosen and then closes; clearing CHVEICULO
    // opens it again.
    edPlaca->edLookup->setEnabled(Tipo_Grupo != "F" && (!chosen || !veiculoSomenteLeitura_));
}

void TFCadOS::clearLookupTexts() {
    for (TLookupField* lk : {edMecanico, edCliente, edPlaca})
        lk->edLookup->clear();
    for (QLineEdit* e : {edFabricante, edModelo, edAnoMod, edFone1})
        e->clear();
}

void TFCadOS::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    // The money rules are applied again whenever the record enters or leaves editing.
    Totalizacao->applyRules();
}

// ---- new order ----

void TFCadOS::acIncluirExecute() {
    TFCadDocumento::acIncluirExecute();
    // The base may return without having started a new order, and then the texts of the order on
    // screen must stay.
    if (!isEditing() || !novaOrdem()) return;
    clearLookupTexts();
    edPlaca->edLookup->setFocus();
}

void TFCadOS::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    if (!novaOrdem()) return;
    auto set = [this](const char* name, const QVariant& v) { qryTabela.FieldByName(name).setValue(v); };
    // Read once, so the entry and invoicing dates agree even when midnight passes in between.
    const QDate today = os::Clock::today();
    set("DATAIN", today);
    set("DT_FATURAMENTO", today);
    set("HORAIN", os::Clock::time());
    for (const char* name : {"PAG", "CANCELADA", "CORTESIA"})
        set(name, "N");
    // Stored as zero, so the discount sums do not start from null.
    for (const char* name : {"DESCONTO", "VL_DESC", "PERC_DESC"})
        qryTabela.FieldByName(name).setAsMoney(db::Money());
    set("AGRUPA_SERV_MEC", Modulo->Le_Config("AGRUPA_SERV_MEC", "S"));
    // The rate may be kept with a decimal comma: "2,50" becomes "2.50" before it is read. A text
    // that is no number gives a rate of zero.
    const auto iss = db::Money::fromStoredText(Modulo->Le_Config("PORC_ISS", "0").replace(',', '.'));
    qryTabela.FieldByName("PERC_ISS").setAsMoney(iss.value_or(db::Money()));
    set("DATAPAG", QVariant());
    set("TIPO_DESC", "V");
    set("TIPO_SAIDA", "V");
    set("CHUSUARIO", Cod_Usuario);
    // A user with no salesperson linked leaves CHVENDEDOR null.
    if (const QVariant vendedor = Vendedor_Usuario(); vendedor.isValid()) set("CHVENDEDOR", vendedor);
}

// ---- posting ----

bool TFCadOS::temNFe() {
    return Tem_NFe();
}

// Runs for new and saved orders alike down to the novaOrdem test. From there a saved order only
// has its discount adjusted, and a new one passes the configured checks and gets its key.
void TFCadOS::qryTabelaBeforePost() {
    Verifica_Cabecalho();
    if (qryTabela.FieldByName("DESCONTO").IsNull()) qryTabela.FieldByName("DESCONTO").setAsMoney(db::Money());
    // Overrides whatever condition was picked, on every posting of a courtesy order.
    if (Valor("CORTESIA").toString() == "S") qryTabela.FieldByName("CHCONDPAG").setValue(kCondCortesia);

    if (!novaOrdem()) {
        // The kept totals are read, never written back.
        const FinalDiscount d = FinalDiscount::adjusted(
            qryTabela.FieldByName("TIPO_DESC").AsString(), qryTabela.FieldByName("VL_DESC").AsMoney(),
            qryTabela.FieldByName("PERC_DESC").AsMoney(), qryTabela.FieldByName("VLPECA").AsMoney(),
            qryTabela.FieldByName("VLSERVICO").AsMoney());
        // Written only when it differs, so an unchanged discount does not mark the field as
        // changed. The test for null is separate because a null could read as equal to a computed
        // zero, and zero has to be stored.
        if (qryTabela.FieldByName("VL_DESC").AsMoney() != d.value ||
            qryTabela.FieldByName("VL_DESC").IsNull())
            qryTabela.FieldByName("VL_DESC").setAsMoney(d.value);
        if (qryTabela.FieldByName("PERC_DESC").AsMoney() != d.percent ||
            qryTabela.FieldByName("PERC_DESC").IsNull())
            qryTabela.FieldByName("PERC_DESC").setAsMoney(d.percent);
        // The checks below are for new orders only; a saved one can be posted without mechanic or
        // KM, and keeps its key.
        return;
    }
    // Without the setting the mechanic is optional, as "N" is the default. The focus goes to the
    // field at fault before the posting is stopped.
    if (Modulo->Le_Config("OBRIG_OS_MEC", "N") == "S" && !Chave_Valida(Valor("CHMECANICO")).isValid()) {
        Mensagem("Campo \"" + Termo_Profissional + "\" de preenchimento obrigatório!", MessageKind::Alerta);
        edMecanico->edLookup->setFocus();
        db::Abort();
    }
    // Blanks count as missing, but a KM of "0" is accepted.
    if (Modulo->Le_Config("OBRIG_OS_KM", "N") == "S" && Valor("KM").toString().trimmed().isEmpty()) {
        Mensagem("Campo \"KM\" de preenchimento obrigatório!", MessageKind::Alerta);
        edKM->setFocus();
        db::Abort();
    }
    // Comes after every check, so an order refused above has not taken a number from COD_OS.
    keyField().setValue(Modulo->Gera_codigo("COD_OS"));
}

void TFCadOS::qryTabelaAfterPost() {
    // The first seller is added before the order is read again, so the values shown include what
    // the database computes from that row.
    TFCadDocumento::qryTabelaAfterPost();
    // the first seller: the salesperson linked to the user, while the order has none
    Vendedores->addFirstSeller(Cod_Usuario);
    // The database keeps the totals: show what it computed.
    Rele_Documento();
}

// ---- cancel, close, delete ----

void TFCadOS::acCancelarExecute() {
    TFCadDocumento::acCancelarExecute();
    // Cancelling a new order can leave no record behind it, and then nothing else would empty the
    // boxes.
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
}

void TFCadOS::acExcluirExecute() {
    // A new order has no key and goes in as 0.
    ServiceOrderDeletion deletion(novaOrdem() ? 0 : keyField().AsInteger());
    // Both steps hold `deletion` by reference, so they must run before Exclui_Documento returns;
    // it gets the question and the deletion apart and decides whether the second runs.
    Exclui_Documento([&] { return deletion.confirm(this); }, [&] { deletion.execute(); });
    if (!qryTabela.Active() || qryTabela.IsEmpty()) clearLookupTexts();
}

// ---- actions: print menu, kit, check list, line guard ----

void TFCadOS::setUpLineGuard() {
    // Prepares the part and service lines for editing in the order's own transaction, so that
    // lines and order are committed or undone together.
    const std::pair<db::Query*, db::UpdateSql*> linhas[] = {{&qry_peca, &up_peca},
                                                            {&qry_servico, &up_servico}};
    for (const auto& [q, up] : linhas) {
        q->setDatabase(&Modulo->Conect);
        q->setTransaction(&ibtTabela);
        q->setUpdateObject(up);
        // Checked at each posting of a line, not once on opening, so an NF-e issued in the
        // meantime still stops the change. Abort leaves the line unposted.
        q->BeforePost = [this](db::Query&) {
            if (!temNFe()) return;
            Mensagem(kComNFe, MessageKind::Alerta);
            db::Abort();
        };
    }
    // Neither query is opened here; whoever opens one sets cod_os_apaga to the order's key first.
    qry_peca.setSQL("select * from TBL_PECA where CHOS = :cod_os_apaga order by CODIGO");
    qry_servico.setSQL("select * from TBL_SERVICO where CHOS = :cod_os_apaga order by CODIGO");
}

bool TFCadOS::FormKeyDown(QKeyEvent* e) {
    // The keypad flag is left out of the comparison, and the rest must be exactly Ctrl, so
    // Ctrl+Shift+P goes on to the base.
    if (e->key() == Qt::Key_P && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        if (sbImprimir->isVisible() && sbImprimir->isEnabled()) sbImprimir->click();
        // The key is taken even when the print button is hidden or disabled, so the base does not
        // act on it.
        return true;
    }
    return TFCadDocumento::FormKeyDown(e);
}

void TFCadOS::sbImprimirClick() {
    Impressao->abre();
}

void TFCadOS::btn_kit_produtosClick() {
    Paginas->insereKit();
}

void TFCadOS::BitBtn1Click() {
    Paginas->abreCheckList();
}
