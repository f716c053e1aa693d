/*
 * Builds and runs the edit form for a factoring contract: the constructor lays out widgets bound
 * to qryTabela and registers callbacks that fire when the record or one of its keys changes. Those
 * callbacks refresh what the dataset doesn't hold itself, namely client names, open and overdue
 * totals, reminders and button state. Lookups, totals and report data are read through ibtTabela,
 * the form's own transaction. A new record takes its starting values from a configuration row.
 * Printing needs the record saved and committed first, and only then offers the report menu.
 */
#include "CadContratoFacU.h"

#include "Clock.h"
#include "ContratoDocumento.h"
#include "ContratoValores.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbIntegerEdit.h"
#include "DbMemo.h"
#include "DocumentReminders.h"
#include "Field.h"
#include "FieldGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ImpContratoFacAbertoU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"
#include "Transaction.h"

#include <QAction>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Passed to DocumentReminders as the origin of the reminders this form handles.
const int kKcOrigemAgenda = 8;

// Selects one contract by its code. Each name in kKcDefaults must also be a column here, because
// qryTabelaAfterInsert writes those fields through qryTabela.
const char* const kKcSelect =
    "select DT_CADASTRO, CODIGO, DT_VALIDADE, CHCONTRATANTE, CHCONTRATANTE_REP1, CHCONTRATANTE_REP2, "
    "CHCONTRATANTE_REP3, CHCONTRATANTE_REP4, CHCONTRATANTE_REP5, TX_COMPRA, VL_LIMITE_CREDITO, OBS, "
    "TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, MULTA_DEVOLUCAO, JUROS_MORATORIOS, PRAZO_RECOMPRATITULOS_HORAS, "
    "TX_ADVALOREM_INFERIOR, TX_ADVALOREM_SUPERIOR, VL_CONTRATO, QTD_DIAS_COMP_CHEQUE, CH_FIADOR1, "
    "CH_FIADOR2\n"
    "from TBL_CONTRATO_FAC\n"
    "WHERE CODIGO = :cod";

// The settings a new contract starts from.
const char* const kKcDefaults[] = {"TX_COMPRA",
                                   "PRAZO_NOTIFICACAO_HORAS",
                                   "MULTA_DEVOLUCAO",
                                   "JUROS_MORATORIOS",
                                   "PRAZO_RECOMPRATITULOS_HORAS",
                                   "TX_ADVALOREM_INFERIOR",
                                   "TX_ADVALOREM_SUPERIOR",
                                   "VL_CONTRATO",
                                   "QTD_DIAS_COMP_CHEQUE",
                                   "TIPO_JUROS"};

// Makes a read-only, right-aligned box for a figure that has no column in the contract table.
// Nothing binds it to the dataset, so mostraTotais has to fill and clear it.
QLineEdit* kcTotal(QWidget* parent, const char* name) {
    QLineEdit* e = TFCadDocumento::Caixa_Somente_Leitura(parent, name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

// Sums value and count of the contract's cheques in situation 'AB' expected up to and including
// limite. The aggregates have no GROUP BY, so exactly one row comes back even when nothing
// matches; coalesce turns the null sum into 0, and count is already 0. That is why the fields are
// read with no check for an empty result.
KcTotaisTitulos KcTotaisTitulos::le(db::Database& banco, db::Transaction& transacao, int contrato,
                                    const QDateTime& limite) {
    db::Query q(&banco, &transacao);
    q.setSQL("select coalesce(sum(BI.VL_ORIGINAL), 0) as VALOR, count(BI.CODIGO) as QTD\n"
             "from TBL_BORDERO_ITENS BI\n"
             "inner join TBL_BORDERO B on (B.CODIGO = BI.CHBORDERO)\n"
             "inner join TBL_CHEQUE C on (C.CODIGO = BI.CHCHEQUE)\n"
             "where B.CHCONTRATO_FAC = :cod and C.SITUACAO = 'AB' and C.DTPREVISTA <= :limite");
    q.ParamByName("cod").setValue(contrato);
    q.ParamByName("limite").setValue(limite);
    q.Open();
    KcTotaisTitulos t;
    t.valor = q.FieldByName("VALOR").AsMoney();
    t.quantidade = q.FieldByName("QTD").AsInteger();
    return t;
}

// The static is built on the first call and lives until the program ends, so callers may keep the
// reference. The initialisers are positional and must stay in the order of EditorSpec's members.
const EditorSpec& TFCadContratoFac::Spec() {
    static const EditorSpec spec{"Contrato Factoring", 273,      kKcSelect,
                                 "TBL_CONTRATO_FAC",   "CODIGO", "GEN_COD_CONTRATO_FAC"};
    return spec;
}

TFCadContratoFac::TFCadContratoFac() {
    applySpec(Spec());
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);

    auto* header = new QWidget(Panel2);
    body->addWidget(header);
    FieldGrid top(header, &qryTabela);
    edDtCadastro = top.field("Dt. Cadastro", "DT_CADASTRO");
    // The date is set by qryTabelaAfterInsert, so the user can neither change it nor move the
    // focus into it.
    Somente_Leitura(edDtCadastro);
    edDtCadastro->setFocusPolicy(Qt::NoFocus);
    edCodigo = top.beside("Código / Contrato", "CODIGO");
    Somente_Leitura(edCodigo);
    edCodigo->setEnabled(false);
    QFont bold = edCodigo->font();
    bold.setBold(true);
    edCodigo->setFont(bold);
    edDtValidade = top.beside<ui::DbDateEdit>("Dt. Validade Contrato", "DT_VALIDADE");
    edVlAberto = top.add("Vl. Total Aberto", kcTotal(header, "edVlAberto"));
    edQtdAberto = top.add("Qtd.Tit.", kcTotal(header, "edQtdAberto"), true);
    edVlAtraso = top.add("Vl. Total Atraso", kcTotal(header, "edVlAtraso"), true);
    edQtdAtraso = top.add("Qtd.Tit.", kcTotal(header, "edQtdAtraso"), true);

    PageControl1 = new QTabWidget(Panel2);
    PageControl1->setObjectName("PageControl1");
    body->addWidget(PageControl1, 1);
    auto* geral = new QWidget(PageControl1);
    PageControl1->addTab(geral, "Dados Gerais");
    FieldGrid grid(geral, &qryTabela);
    // partes() gathers the lookups created from here to Fiador 2, so they must all exist before
    // the loop further down that registers their key callbacks.
    edContratante = grid.add("Contratante", parte("edContratante", "CHCONTRATANTE", "Contratante"));
    for (int i = 1; i <= 5; ++i) {
        const QByteArray nome = "edContratanteRep" + QByteArray::number(i);
        const QByteArray campo = "CHCONTRATANTE_REP" + QByteArray::number(i);
        const QString rotulo = QString("Contratante (Representante %1)").arg(i);
        // only the first representative's column carries a label
        TLookupField* lk = parte(nome.constData(), campo.constData(), i == 1 ? rotulo : QString(campo));
        edContratanteRep << grid.add(rotulo, lk, i % 2 == 0);
    }
    edFiador1 = grid.add("Fiador 1", parte("edFiador1", "CH_FIADOR1", "Fiador 1"));
    edFiador2 = grid.add("Fiador 2", parte("edFiador2", "CH_FIADOR2", "Fiador 2"), true);

    // Registers a currency box for keyboard filtering. Both steps are needed: the event filter
    // brings its key presses to this form, and membership of valores_ is what eventFilter tests
    // before it applies the numeric rules.
    auto valor = [this](ui::DbCurrencyEdit* e) {
        e->installEventFilter(this);
        valores_ << e;
        return e;
    };
    edTxCompra = valor(grid.field<ui::DbCurrencyEdit>("Tx. Compra (%)", "TX_COMPRA"));
    edVlLimiteCredito = valor(grid.beside<ui::DbCurrencyEdit>("Vl. Limite Crédito", "VL_LIMITE_CREDITO"));
    for (ui::DbCurrencyEdit* e : {edTxCompra, edVlLimiteCredito}) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, QColor(Qt::yellow));
        e->setPalette(pal);
    }
    cbTipoJuros = grid.beside<ui::DbComboBox>("Tipo Cálculo", "TIPO_JUROS");
    cbTipoJuros->setChoices({"C", "D", "S", "T"});
    edPrazoNotificacao =
        grid.field<ui::DbIntegerEdit>("Prazo Notificação Retorno Títulos (Horas)", "PRAZO_NOTIFICACAO_HORAS");
    edPrazoRecompra = grid.beside<ui::DbIntegerEdit>("Prazo Recompra Título Devolvido (Horas)",
                                                     "PRAZO_RECOMPRATITULOS_HORAS");
    edDiasFlt = grid.beside<ui::DbIntegerEdit>("Qtd. Dias FLT", "QTD_DIAS_COMP_CHEQUE");
    edMulta = valor(grid.field<ui::DbCurrencyEdit>("Multa Devolução Título (%)", "MULTA_DEVOLUCAO"));
    edJuros =
        valor(grid.beside<ui::DbCurrencyEdit>("Juros Moratórios Devolução Título (%)", "JUROS_MORATORIOS"));
    edAdvaloremInferior =
        valor(grid.field<ui::DbCurrencyEdit>("Tx. Inferior Advalorem (%)", "TX_ADVALOREM_INFERIOR"));
    edAdvaloremSuperior =
        valor(grid.beside<ui::DbCurrencyEdit>("Tx. Superior Advalorem (%)", "TX_ADVALOREM_SUPERIOR"));
    edVlContrato = valor(grid.beside<ui::DbCurrencyEdit>("Valor Contrato", "VL_CONTRATO"));
    mmObs = grid.field<ui::DbMemo>("Observações", "OBS");
    mmObs->setMaximumHeight(80);

    auto* agenda = new QWidget(PageControl1);
    PageControl1->addTab(agenda, "Agendamento (Lembretes)");
    DocumentRemindersConfig cfg;
    cfg.origem = kKcOrigemAgenda;
    cfg.colCliente = "CHCONTRATANTE";
    Lembretes = new DocumentReminders(this, cfg, agenda);

    sbImprimir_contrato = new QPushButton("Gerar Contrato");
    sbImprimir_contrato->setObjectName("sbImprimir_contrato");
    PanelBtn2->layout()->addWidget(sbImprimir_contrato);
    // This handler is wrapped in runGuarded here, while sbImprimirClick does its own wrapping.
    connect(sbImprimir_contrato, &QPushButton::clicked, this,
            [this] { runGuarded([this] { sbImprimir_contratoClick(); }); });
    sbImprimir = new QPushButton("Imprimir");
    sbImprimir->setObjectName("sbImprimir");
    PanelBtn2->layout()->addWidget(sbImprimir);
    connect(sbImprimir, &QPushButton::clicked, this, [this] { sbImprimirClick(); });
    pmImprimir = new QMenu(this);
    pmImprimir->setObjectName("pmImprimir");
    for (auto tipo : {ContratoFacAberto::Tipo::Aberto, ContratoFacAberto::Tipo::Atraso,
                      ContratoFacAberto::Tipo::Baixados}) {
        QAction* a = pmImprimir->addAction(QString::fromUtf8(ContratoFacAberto::sabor(tipo).menu));
        // tipo is captured by value, so each menu action keeps its own report type after the loop
        // has moved on.
        connect(a, &QAction::triggered, this, [this, tipo] { runGuarded([this, tipo] { Imprime(tipo); }); });
        acImprime << a;
    }

    // The labels repeat the captions given to the widgets above, so a caption changed there has to
    // be changed here too.
    Prepara_Campos({{"DT_CADASTRO", "Dt. Cadastro", true},
                    {"DT_VALIDADE", "Dt. Validade Contrato", true},
                    {"CHCONTRATANTE", "Contratante", true},
                    {"CHCONTRATANTE_REP1", "Contratante (Representante 1)", true},
                    {"TX_COMPRA", "Tx. Compra (%)", true},
                    {"VL_LIMITE_CREDITO", "Vl. Limite Crédito", true},
                    {"TIPO_JUROS", "Tipo Cálculo", true},
                    {"PRAZO_NOTIFICACAO_HORAS", "Prazo Notificação Retorno Títulos (Horas)", true},
                    {"MULTA_DEVOLUCAO", "Multa Devolução Título (%)", true},
                    {"JUROS_MORATORIOS", "Juros Moratórios Devolução Título (%)", true},
                    {"PRAZO_RECOMPRATITULOS_HORAS", "Prazo Recompra Título Devolvido (Horas)", true},
                    {"TX_ADVALOREM_INFERIOR", "Tx. Inferior Advalorem (%)", true},
                    {"TX_ADVALOREM_SUPERIOR", "Tx. Superior Advalorem (%)", true},
                    {"VL_CONTRATO", "Valor Contrato", true},
                    {"QTD_DIAS_COMP_CHEQUE", "Qtd. Dias FLT", true}});
    // The column to watch comes from the property that parte() stored on the lookup. Capturing lk
    // lets one handler serve the contracting party, representatives and guarantors alike.
    for (TLookupField* lk : partes())
        Observa_Chave(lk->property("kcCampo").toString(),
                      [this, lk](const QVariant& k) { parteMudou(lk, k); });
    // The totals depend on the contract code alone among the record's fields, so a change of code
    // is enough to recompute them.
    Observa_Chave("CODIGO", [this](const QVariant&) { mostraTotais(); });
    Segue_Registro([this] { recordShown(); },
                   [this] {
                       Segue_Chaves();
                       applyState();
                   });
}

// Cuts qryTabela's signals to this form before its members are destroyed; otherwise one emitted
// later in the teardown could run a callback that uses them.
TFCadContratoFac::~TFCadContratoFac() {
    disconnect(&qryTabela, nullptr, this, nullptr);
}

// Lists the lookups in form order: contracting party, five representatives, two guarantors. Code
// that treats them alike loops over this, so a new client lookup belongs here as well.
QList<TLookupField*> TFCadContratoFac::partes() const {
    QList<TLookupField*> l{edContratante};
    l << edContratanteRep << edFiador1 << edFiador2;
    return l;
}

// Creates a lookup on TBL_CLIENTE for one key column of the contract. All of them share the same
// search and client editor and differ only in object name, column and label. The column name is
// also kept in the kcCampo property, which the constructor reads back to register the key
// callback.
TLookupField* TFCadContratoFac::parte(const char* nome, const char* campo, const QString& rotulo) {
    auto* lk = new TLookupField(Panel2);
    lk->setProperty("kcCampo", QString(campo));
    Pesquisa p{
        lk,
        nome,
        campo,
        "Select F.CODIGO AS Codigo, F.Nome AS Nome\rFROM TBL_CLIENTE F\rWHERE F.NOME LIKE %1\rORDER BY "
        "F.NOME",
        "Codigo;Nome",
        "Nome",
        "Clientes Selecionados",
        rotulo,
        "TBL_CLIENTE",
        "NOME",
        "TFCadCliente",
        "CLIENTE",
        nullptr,
        {}};
    Prepara_Pesquisa(p);
    return lk;
}

void TFCadContratoFac::FormShow() {
    TFCadDocumento::FormShow();
    // The button for a new client is usable only if the editor class named in the lookup is
    // registered.
    for (TLookupField* lk : partes())
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    recordShown();
}

void TFCadContratoFac::FormClose() {
    TFCadDocumento::FormClose();
    Lembretes->qryagenda.Close();
}

// Brings everything outside the bound fields into line with the current record. With no record
// there is no key to look up, so the client names are cleared directly; mostraTotais clears its
// own boxes.
void TFCadContratoFac::recordShown() {
    Segue_Chaves();
    if (!qryTabela.Active() || qryTabela.IsEmpty())
        for (TLookupField* lk : partes())
            lk->edLookup->clear();
    Lembretes->Documento_Mostrado();
    mostraTotais();
    applyState();
}

// Printing needs a current record. Only sbImprimir is switched here; the contract button stays as
// it is, and its handler makes the same test itself.
void TFCadContratoFac::applyState() {
    sbImprimir->setEnabled(qryTabela.Active() && !qryTabela.IsEmpty());
}

void TFCadContratoFac::dsTabelaStateChange() {
    TFCadDocumento::dsTabelaStateChange();
    applyState();
}

// Shows the client's name for a changed key, or blanks it when the key is invalid. The name,
// message and message type come from a single query.
void TFCadContratoFac::parteMudou(TLookupField* lk, const QVariant& key) {
    if (!key.isValid()) {
        lk->edLookup->clear();
        return;
    }
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select NOME, MENSAGEM, TIPO_MENSAGEM from TBL_CLIENTE where CODIGO = :cod");
    q.ParamByName("cod").setValue(key);
    q.Open();
    if (q.IsEmpty()) return;
    lk->edLookup->setText(q.FieldByName("NOME").AsString());
    const QString mensagem = q.FieldByName("MENSAGEM").AsString();
    const QString tipo = q.FieldByName("TIPO_MENSAGEM").AsString();
    q.Close();
    // The client's message appears only while editing a contract that has no valid code yet, so
    // browsing or changing a contract that has one doesn't raise it again.
    if (isEditing() && !Chave_Valida(Valor("CODIGO")).isValid()) Aviso_Cliente(mensagem, tipo);
}

// Clears the boxes first, so a record without a valid code shows blanks rather than the previous
// contract's figures. Both totals come from the same query with different limits, and the open one
// includes the overdue one. With 100 expected yesterday and 250 next month, open shows 350 in 2
// titles and overdue 100 in 1.
void TFCadContratoFac::mostraTotais() {
    for (QLineEdit* e : {edVlAberto, edQtdAberto, edVlAtraso, edQtdAtraso})
        e->clear();
    const QVariant codigo = Chave_Valida(Valor("CODIGO"));
    if (!codigo.isValid()) return;
    const QDateTime agora = os::Clock::now();
    // A limit 36500 days ahead, about a hundred years, makes the date condition let practically
    // every open title through.
    const KcTotaisTitulos aberto = KcTotaisTitulos::le(Modulo->Conect, ibtTabela, codigo.toInt(),
                                                       QDateTime(agora.date().addDays(36500), agora.time()));
    const KcTotaisTitulos atraso = KcTotaisTitulos::le(Modulo->Conect, ibtTabela, codigo.toInt(), agora);
    edVlAberto->setText(aberto.valor.toString(2));
    edQtdAberto->setText(QString::number(aberto.quantidade));
    edVlAtraso->setText(atraso.valor.toString(2));
    edQtdAtraso->setText(QString::number(atraso.quantidade));
}

// Fills a new contract from row 1 of TBL_CONFIG_FAC. Without that row only the two dates are set,
// both to today, and the user enters the rest.
void TFCadContratoFac::qryTabelaAfterInsert() {
    TFCadDocumento::qryTabelaAfterInsert();
    const QDate hoje = os::Clock::today();
    qryTabela.FieldByName("DT_CADASTRO").setValue(hoje);
    db::Query cfg(&Modulo->Conect, &ibtTabela);
    cfg.setSQL("select * from TBL_CONFIG_FAC where CODIGO = 1");
    cfg.Open();
    if (cfg.IsEmpty()) {
        qryTabela.FieldByName("DT_VALIDADE").setValue(hoje);
        return;
    }
    // Each name is used for both the configuration row and the contract, so the column must exist
    // under the same name in both.
    for (const char* campo : kKcDefaults)
        qryTabela.FieldByName(campo).setValue(cfg.FieldByName(campo).Value());
    // Validity counts from today: a configured 90 gives the date 90 days ahead.
    qryTabela.FieldByName("DT_VALIDADE")
        .setValue(hoje.addDays(cfg.FieldByName("QTD_DIAS_VALIDADE_CONTRATO").AsInteger()));
}

// Works from the record as it stands in qryTabela, with no save or commit beforehand, unlike
// sbImprimirClick.
void TFCadContratoFac::sbImprimir_contratoClick() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return;
    ContratoDocumento(Modulo->Conect).gerar(ContratoDados::doRegistro(qryTabela));
}

// Handles typing in the boxes listed in valores_; other events go to the base class. Returning
// true swallows the key.
bool TFCadContratoFac::eventFilter(QObject* watched, QEvent* event) {
    const bool valor =
        std::any_of(valores_.begin(), valores_.end(), [watched](QObject* e) { return e == watched; });
    if (event->type() == QEvent::KeyPress && valor) {
        auto* k = static_cast<QKeyEvent*>(event);
        // A printable character must first put the record into edit mode, and is dropped if that
        // is refused. Keys such as Backspace carry no printable text and skip this test, but still
        // pass through the numeric filter.
        if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
        if (Filtra_Tecla_Numerica(static_cast<QLineEdit*>(watched), k)) return true;
    }
    return TFCadDocumento::eventFilter(watched, event);
}

// Saves, commits and then opens the report menu at the mouse pointer. The code is checked after
// the save, so it is the saved record's code that counts. A failed save or an invalid code stops
// before the commit, and no menu appears.
void TFCadContratoFac::sbImprimirClick() {
    runGuarded([this] {
        if (!Botao_Permitido("sbImprimir") || !qryTabela.Active() || qryTabela.IsEmpty()) return;
        if (!Salva_Documento() || !Chave_Valida(Valor("CODIGO")).isValid()) return;
        commitRetaining();
        // popup returns at once; the choice arrives later through the action's triggered signal,
        // which calls Imprime under its own runGuarded.
        pmImprimir->popup(QCursor::pos());
    });
}

// Reads the contract code again, since it runs after the menu handler has already returned. The
// data is loaded before the report form is created, and a form that reports Refused is neither
// prepared nor previewed.
void TFCadContratoFac::Imprime(ContratoFacAberto::Tipo tipo) {
    const QVariant codigo = Chave_Valida(Valor("CODIGO"));
    if (!codigo.isValid()) return;
    const ContratoFacAberto dados =
        ContratoFacAberto::le(Modulo->Conect, ibtTabela, codigo.toInt(), tipo, os::Clock::now());
    auto* f = createForm<TFImpContratoFacAberto>();
    if (f->Refused()) return;
    f->prepara(dados, tipo);
    Previa_Impressa(f);
}
