/*
 * Edits a slip together with the movements it collects, and controls its settlement and printing.
 * qryTabela holds the slip and qryItens its items; mostraSlip answers row changes and loads items
 * and bank data when the key changes, while reabre forces that reload after a write. A new slip is
 * prefilled from the properties its opener set: a movement list is stored at once, a plain value
 * waits on screen to be posted. Posting runs the checks of qryTabelaBeforePost and then queues a
 * reload. A slip may be cancelled elsewhere while it is on screen, so printing and settling ask
 * the database and do not rely on the displayed row.
 */
#include "CadBoletoU.h"

#include "AllOrNothing.h"
#include "BoletoBaixaBanco.h"
#include "BoletoCabecalhoU.h"
#include "BoletoComposicaoU.h"
#include "BoletoImgTextos.h"
#include "BoletoImgU.h"
#include "Clock.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "EGeradorBoleto.h"
#include "EditorRequest.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpMatricialDocumentosU.h"
#include "ModuloU.h"
#include "PreviewU.h"
#include "Prompter.h"
#include "Query.h"
#include "RotinasU.h"
#include "TGeradorBoleto.h"
#include "TRegraClasseBanco.h"
#include "Transaction.h"
#include "UserAction.h"
#include "ViewerWrites.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

namespace {

// The left join keeps an item in the list even when its movement is not found; its movement
// columns are then null. The item's key settles the order between equal document numbers.
const QString kBolItens =
    "select I.CODIGO, I.CHBOLETO, I.CHMOVIMENTO, I.VALOR, M.NUM_DOC, M.TIPO_DC, M.BAIXA, "
    "M.CUSTODIA\n"
    "from TBL_ITENS_BOLETO I\n"
    "left join TBL_MOVIMENTO M on (M.COD_MOVIMENTO = I.CHMOVIMENTO)\n"
    "where I.CHBOLETO = :cod\n"
    "order by M.NUM_DOC, I.CODIGO";

// Kept to a single table, because cancelamentoGravado may append a row lock to it.
const QString kCancelamento = "select CANCELADO, MOTIVO_CANCELAMENTO from TBL_BOLETO where CODIGO = :cod";

// One entry of an opener's movement list: "code;value".
struct BolEntrada {
    // Greater than zero once bolEntrada has accepted the entry.
    int movimento = 0;
    db::Money valor;
};

// "12;150" is movement 12 with the value text "150". A missing separator, nothing before it, a
// code that is not a positive number or an unreadable value shows the alert and aborts, which ends
// the whole prefill and not just this entry.
BolEntrada bolEntrada(const QString& texto) {
    const int sep = texto.indexOf(';');
    bool ok = false;
    BolEntrada e;
    if (sep > 0) e.movimento = texto.left(sep).trimmed().toInt(&ok);
    const std::optional<db::Money> v =
        sep > 0 ? db::Money::fromStoredText(texto.mid(sep + 1).trimmed()) : std::nullopt;
    if (!ok || e.movimento <= 0 || !v) {
        Mensagem("Movimento inválido na lista do boleto: \"" + texto + "\"", MessageKind::Alerta);
        db::Abort();
    }
    e.valor = *v;
    return e;
}

} // namespace

const QString TFCadBoleto::kSemConfiguracao =
    "Nenhuma configuração de boleto registrada, para configurar vá em (Sistema - Configura Boleto)!!!";
const QString TFCadBoleto::kValorZero = "Campo (Valor) deve ser maior que zero!";

// One spec, built at the first call and shared by the editors. A column that the code reads
// through field() has to be in this select, and prefillMovimentos takes the columns of its insert
// from the same list.
const EditorSpec& TFCadBoleto::Spec() {
    static const EditorSpec spec{
        "Cadastro de Boletos",
        208,
        "select DESCRICAO, CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
        "DATA_IMPRESSAO, CHMOVIMENTO, CHOS, CHVENDA, OBSERVACAO, PORC_MULTA, PORC_JURO, "
        "NUM_DOC, DESCONTO, BAIXADO, CH_ORIGEM, ORIGEM_GERAL, CHCONFBOLETO, VL_ACRESCIMO, CANCELADO, "
        "MOTIVO_CANCELAMENTO, DATA_BAIXA, VALOR_BAIXA\n"
        "from TBL_BOLETO\nwhere CODIGO = :cod",
        "TBL_BOLETO",
        "CODIGO",
        "COD_BOLETO"};
    return spec;
}

// The items and the configuration list are read in ibtTabela, the transaction in which the slip
// itself is posted.
TFCadBoleto::TFCadBoleto() : qryItens(&Modulo->Conect, &ibtTabela), qryConf(&Modulo->Conect, &ibtTabela) {
    // Comes before build, which sets formats and read-only flags on the fields that the spec's
    // select brings.
    applySpec(Spec());
    qryItens.setSQL(kBolItens);
    qryConf.setSQL("select CODIGO, DESCRICAO from TBL_CONFBOLETO order by DESCRICAO");
    build();
}

void TFCadBoleto::build() {
    for (const char* campo : {"VALOR", "DESCONTO", "VL_ACRESCIMO", "PORC_MULTA", "PORC_JURO"})
        field(campo).DisplayFormat = "#0.00";
    // only the database cancels a slip
    for (const char* campo : {"CANCELADO", "MOTIVO_CANCELAMENTO"})
        field(campo).ReadOnly = true;

    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(4, 4, 4, 4);
    Cabecalho = new BoletoCabecalho(*this, Panel2);
    corpo->addWidget(Cabecalho);

    lbOrigem = new QLabel(Panel2);
    lbOrigem->setObjectName("lbOrigem");
    lbOrigem->setStyleSheet("QLabel { color: red; font-weight: bold; }");
    corpo->addWidget(lbOrigem);
    lbCancelado = new QLabel(Panel2);
    lbCancelado->setObjectName("lbCancelado");
    lbCancelado->setWordWrap(true);
    lbCancelado->setStyleSheet("QLabel { color: red; font-weight: bold; }");
    lbCancelado->hide();
    corpo->addWidget(lbCancelado);

    Composicao = new BoletoComposicao(*this, corpo);

    auto ferramenta = [&](const QString& texto, const char* nome) {
        auto* b = new QToolButton(PanelBtn2);
        b->setObjectName(nome);
        b->setText(texto);
        if (PanelBtn2->layout()) PanelBtn2->layout()->addWidget(b);
        return b;
    };
    spAbreBordero = ferramenta("Abre bordero", "spAbreBordero");
    spImprimir = ferramenta("Imprimir", "spImprimir");

    // Makes a slot out of a member function and runs it through runGuarded, because Qt does not
    // support an exception leaving a slot called by a signal.
    auto guard = [this](void (TFCadBoleto::*acao)()) {
        return [this, acao] { runGuarded([this, acao] { (this->*acao)(); }); };
    };
    connect(spAbreBordero, &QToolButton::clicked, this, guard(&TFCadBoleto::spAbreBorderoClick));
    connect(spImprimir, &QToolButton::clicked, this, guard(&TFCadBoleto::spImprimirClick));
    actImpressaoMatricial = new QAction(QStringLiteral("Impressão Matricial"), this);
    actImpressaoMatricial->setObjectName("actImpressaoMatricial");
    actImpressaoMatricial->setVisible(false);
    connect(actImpressaoMatricial, &QAction::triggered, this, guard(&TFCadBoleto::ImpressaoMatricialClick));
    // Opening and moving may both signal for the same slip; the test of chaveMostrada_ in
    // mostraSlip keeps the second call from generating again.
    connect(&qryTabela, &db::Query::rowsReset, this, [this] { runGuarded([this] { mostraSlip(); }); });
    connect(&qryTabela, &db::Query::currentChanged, this, [this] { runGuarded([this] { mostraSlip(); }); });
    connect(&qryTabela, &db::Query::fieldChanged, this, [this](int) { Cabecalho->Mostra_Total(); });
    atualizaBotoes();
    // The buttons depend on which forms are registered, and that may change while the editor is
    // open, so the registry calls back.
    FormRegistry::watch(this, [this] { atualizaBotoes(); });
    resize(980, 700);
}

// Zero means that there is no slip to work on; the callers test for it before they read, generate
// or print.
int TFCadBoleto::codigo() {
    if (!qryTabela.Active() || qryTabela.IsEmpty()) return 0;
    return keyField().AsInteger();
}

void TFCadBoleto::atualizaBotoes() {
    spAbreBordero->setEnabled(FormRegistry::has("TFCadBordero"));
    spImprimir->setEnabled(FormRegistry::has("TfrmBoletoImg"));
}

// ---- opening ----

void TFCadBoleto::FormShow() {
    // While carregado_ is false, mostraSlip stops before the items and the generation, so the
    // prefill does not regenerate a half-filled slip. The key -1 matches no slip, nor the 0 of an
    // empty screen, so the last call below loads everything unless reabre has already done it.
    carregado_ = false;
    chaveMostrada_ = -1;
    if (!qryConf.Active()) qryConf.Open();
    TFCadModelo::FormShow();
    // The state is tested as well, because qryTabelaAfterInsert cancels the insert when there is
    // no configuration. With a movement list the opener's Valor, Descricao and Observacao are not
    // used.
    if (Inclusao && qryTabela.State() == db::DataSetState::Insert) {
        if (Dt_Vencimento.isValid()) field("DATA_VENC").setAsDate(Dt_Vencimento);
        if (Cod_Cliente > 0) field("CHCLIENTE").setValue(Cod_Cliente);
        if (!Lista_Movimentos.isEmpty())
            runGuarded([this] { prefillMovimentos(); });
        else
            runGuarded([this] { prefillValor(); });
    }
    carregado_ = true;
    mostraSlip();
}

// The slip and its items are saved in one transaction, so a failing entry leaves no slip behind.
void TFCadBoleto::prefillMovimentos() {
    // the slip and its items are new rows of this screen's
    const UserAction acao(this, {{0, db::WriteKind::Insert}});
    if (!acao) return;
    if (!Origem_Geral.isEmpty()) {
        field("CH_ORIGEM").setValue(Ch_Origem);
        field("ORIGEM_GERAL").setValue(Origem_Geral);
    }
    // One cent (1 with scale -2) stands in as the value while the required fields are checked, and
    // it is inserted with the slip. The screen shows what the database holds once reabre has read
    // the row again.
    field("VALOR").setAsMoney(db::Money::fromScaled(1, -2));
    // A refused list leaves the new slip as it was, without the placeholder.
    auto desfaz = qScopeGuard([this] { field("VALOR").setAsMoney(db::Money()); });
    checkRequiredFields();
    // The whole list is read before a key is drawn and the transaction starts, so a malformed
    // entry costs neither.
    QList<BolEntrada> entradas;
    for (const QString& texto : Lista_Movimentos)
        entradas << bolEntrada(texto);
    const int chave = Modulo->Gera_codigo(keyGenerator);
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        db::Query q(&Modulo->Conect, &t);
        // Null fields are left out, which lets the table's own defaults apply. CODIGO and NUM_DOC
        // are bound separately: the key is new, and an empty number becomes the key, so slip 57
        // gets the number "57".
        QStringList colunas;
        for (const QString& nome : qryTabela.FieldNames())
            if (nome != "CODIGO" && nome != "NUM_DOC" && !field(nome).IsNull()) colunas << nome;
        // The commas around the joined names are well formed because the list is never empty:
        // VALOR was set above.
        q.setSQL("insert into TBL_BOLETO (CODIGO, NUM_DOC, " + colunas.join(", ") +
                 ") values (:CODIGO, :NUM_DOC, :" + colunas.join(", :") + ")");
        q.ParamByName("CODIGO").setAsInteger(chave);
        const QString numDoc = field("NUM_DOC").AsString().trimmed();
        q.ParamByName("NUM_DOC").setAsString(numDoc.isEmpty() ? QString::number(chave) : numDoc);
        for (const QString& nome : colunas)
            q.ParamByName(nome).setValue(field(nome).Value());
        q.ExecSQL();
        db::Query item(&Modulo->Conect, &t);
        item.setSQL(BoletoComposicao::kInsereItem);
        for (const BolEntrada& e : entradas) {
            // The opener checked it; another workstation may have put it on a slip since.
            BoletoComposicao::Movimento_Livre(t, e.movimento, true);
            item.ParamByName("CHBOLETO").setAsInteger(chave);
            item.ParamByName("CHMOVIMENTO").setAsInteger(e.movimento);
            item.ParamByName("VALOR").setAsMoney(e.valor);
            item.ExecSQL();
        }
    });
    desfaz.dismiss();
    // The row is already stored, so the insert on screen is dropped; posting it would create a
    // second slip. The guard is dismissed only after the transaction has succeeded, and a failure
    // before that sets VALOR back to zero.
    qryTabela.Cancel();
    Chave_Salva = chave;
    Registro_Alterado = 1;
    reabre(chave);
}

// Fills the new slip but stores nothing: it stays in insert until the user saves, and meets the
// usual checks then. The opener's text is added after the instructions that qryTabelaAfterInsert
// took from the configuration.
void TFCadBoleto::prefillValor() {
    field("VALOR").setAsMoney(Valor);
    field("DESCRICAO").setValue(Descricao);
    field("CH_ORIGEM").setValue(Ch_Origem);
    field("ORIGEM_GERAL").setValue(Origem_Geral);
    // No bare line break before or after: it would be an empty instruction line.
    QStringList partes;
    for (const QString& parte : {field("OBSERVACAO").AsString(), Observacao})
        if (!parte.isEmpty()) partes << parte;
    field("OBSERVACAO").setValue(partes.join("\r"));
}

void TFCadBoleto::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    field("DATA_DOC").setAsDate(os::Clock::today());
    field("CHUSUARIO").setValue(Cod_Usuario);
    field("BAIXADO").setValue(QString("N"));
    for (const char* campo : {"VALOR", "DESCONTO", "VL_ACRESCIMO"})
        field(campo).setAsMoney(db::Money());
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select CODIGO, MULTA, JUROS, INSTRUCAO1, INSTRUCAO2, INSTRUCAO3, INSTRUCAO4\n"
             "from TBL_CONFBOLETO\nwhere PADRAO = :padrao\norder by DESCRICAO");
    // The default configuration comes first. If none is marked "S", the first one by description
    // among those marked "N" is taken, and the loop leaves the query open on the row it found.
    for (const char* padrao : {"S", "N"}) {
        q.Close();
        q.ParamByName("padrao").setAsString(padrao);
        q.Open();
        if (!q.IsEmpty()) break;
    }
    if (q.IsEmpty()) {
        Mensagem(kSemConfiguracao, MessageKind::Alerta);
        qryTabela.Cancel();
        return;
    }
    field("CHCONFBOLETO").setValue(q.FieldByName("CODIGO").Value());
    // Fine, interest and instructions are copied into the slip, so a later change to the
    // configuration does not reach it. Agency, account and the other bank data are not copied;
    // they are read through CHCONFBOLETO at each generation.
    field("PORC_MULTA").setAsMoney(q.FieldByName("MULTA").AsMoney());
    field("PORC_JURO").setAsMoney(q.FieldByName("JUROS").AsMoney());
    QStringList daConfiguracao;
    for (int i = 1; i <= 4; ++i) {
        const QString linha = q.FieldByName(QString("INSTRUCAO%1").arg(i)).AsString();
        if (!linha.trimmed().isEmpty()) daConfiguracao << linha;
    }
    // Blank lines are dropped: with only INSTRUCAO1 and INSTRUCAO3 filled in, the message has two
    // lines and no gap.
    field("OBSERVACAO").setValue(daConfiguracao.join("\r"));
}

// ---- the slip on screen ----

void TFCadBoleto::dsTabelaStateChange() {
    TFCadModelo::dsTabelaStateChange();
    mostraOrigem();
}

// An empty or unknown origin keeps the local text. Origin "C" with key 15 reads "Item Bordero nº
// 15" and is the only one that shows the borderô button; whether the button is enabled is decided
// by atualizaBotoes.
void TFCadBoleto::mostraOrigem() {
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    const QString origem = temRegistro ? field("ORIGEM_GERAL").AsString().trimmed() : QString();
    const QString chave = temRegistro ? field("CH_ORIGEM").AsString() : QString();
    QString texto = " Origem: Local";
    if (origem == "M") texto = " Origem: Movimentação Financeira nº " + chave;
    if (origem == "V") texto = " Origem: Venda Consolidada nº " + chave;
    if (origem == "O") texto = " Origem: Ordem de Serviço nº " + chave;
    if (origem == "C") texto = " Origem: Item Bordero nº " + chave;
    lbOrigem->setText(texto);
    spAbreBordero->setVisible(origem == "C");
    const bool cancelado = Cancelado();
    lbCancelado->setVisible(cancelado);
    QString aviso;
    if (cancelado) {
        aviso = " Boleto cancelado: " + field("MOTIVO_CANCELAMENTO").AsString() + ".";
        // A cancelled slip can still be settled when the bank has collected it, so the notice then
        // names both facts.
        if (field("BAIXADO").AsString() == "S" && !field("DATA_BAIXA").IsNull())
            aviso += QString(" Recebido pelo banco em %1, valor %2.")
                         .arg(field("DATA_BAIXA").AsDate().toString("dd/MM/yyyy"),
                              field("VALOR_BAIXA").AsMoney().toString(2));
    }
    lbCancelado->setText(aviso);
}

// Tells what the loaded row says, which may be out of date; cancelamentoGravado asks the database.
bool TFCadBoleto::Cancelado() {
    return qryTabela.Active() && !qryTabela.IsEmpty() && field("CANCELADO").AsString() == "S";
}

// The action completes "não pode ser", as "impresso" does. Action and reason go in with one arg
// call, which replaces both in a single pass, so a "%3" inside the action would not be taken for a
// place to fill.
QString TFCadBoleto::Msg_Cancelado(int boleto, const QString& acao, const QString& motivo) {
    return QString("O boleto nº %1 está cancelado e não pode ser %2: %3.").arg(boleto).arg(acao, motivo);
}

// No value means not cancelled, or no stored slip to ask about. A value means cancelled even when
// the reason is empty, so callers test the optional and not its text. With trava the row stays
// locked until t ends, and no cancellation can come between this check and the caller's write.
std::optional<QString> TFCadBoleto::cancelamentoGravado(db::Transaction& t, bool trava) {
    const int cod = codigo();
    if (cod == 0 || qryTabela.State() == db::DataSetState::Insert) return std::nullopt;
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(trava ? kCancelamento + "\nwith lock" : kCancelamento);
    q.ParamByName("cod").setAsInteger(cod);
    q.Open();
    if (q.IsEmpty() || q.FieldByName("CANCELADO").AsString() != "S") return std::nullopt;
    return q.FieldByName("MOTIVO_CANCELAMENTO").AsString();
}

bool TFCadBoleto::Recusa_Cancelado(const QString& acao) {
    std::optional<QString> motivo;
    {
        // The transaction lives only in this block and has ended before the message waits for the
        // user.
        db::Transaction t(&Modulo->Conect);
        motivo = cancelamentoGravado(t, false);
    }
    if (!motivo) return false;
    Mensagem(Msg_Cancelado(codigo(), acao, *motivo), MessageKind::Alerta);
    // The screen still showed the slip as valid, so it is read again; not during an edit, because
    // reopening would throw away what was typed.
    if (!Cancelado() && !isEditing()) reabre(codigo());
    return true;
}

// The value can be typed only while the slip has no items. With key 0 the query finds none, so the
// field is open for a new slip.
void TFCadBoleto::abreItens() {
    qryItens.Close();
    qryItens.ParamByName("cod").setAsInteger(codigo());
    qryItens.Open();
    if (qryItens.IsEmpty())
        Habilita_DBEdit(edValor);
    else
        Desabilita_DBEdit(edValor);
}

void TFCadBoleto::mostraSlip() {
    mostraOrigem();
    Cabecalho->Mostra_Total();
    const bool temRegistro = qryTabela.Active() && !qryTabela.IsEmpty();
    edUsuario->setText(temRegistro
                           ? Busca_Descricao("TBL_USUARIO", "NOME", "CODIGO", field("CHUSUARIO").Value())
                           : QString());
    if (!carregado_) return;
    const int cod = codigo();
    // Origin, total and user are refreshed at every call, the rest once per key. Without this test
    // a slip that the generator refuses would raise the same alert again at each signal.
    if (cod == chaveMostrada_) return;
    chaveMostrada_ = cod;
    abreItens();
    if (cod != 0)
        Regenera();
    else
        mmInfBoleto->clear();
}

// Does the loading itself, since mostraSlip would skip it for a key already shown. Unsaved changes
// are lost, so the callers make sure that no edit is open or that its data is already stored.
void TFCadBoleto::reabre(int cod) {
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setAsInteger(cod);
    qryTabela.Open();
    chaveMostrada_ = cod;
    abreItens();
    qryItens.Last();
    Cabecalho->Mostra_Total();
    Regenera();
}

// ---- saving ----

void TFCadBoleto::qryTabelaBeforePost() {
    TFCadModelo::qryTabelaBeforePost();
    // Only an edit is tested, since a slip being inserted has no stored cancellation to respect.
    if (qryTabela.State() == db::DataSetState::Edit) {
        // Counts only the change from not settled to settled, so later edits of a settled slip do
        // not bring the questions back.
        const bool baixa =
            field("BAIXADO").AsString() == "S" && field("BAIXADO").OldValue().toString().trimmed() != "S";
        const bool impressao = !field("DATA_IMPRESSAO").IsNull() &&
                               field("DATA_IMPRESSAO").Value() != field("DATA_IMPRESSAO").OldValue();
        // a slip cancelled as stored is settled only as collected by the bank, asked before anything is held
        const std::optional<BaixaPeloBanco> pelobanco =
            baixa && !impressao ? perguntaBaixaPeloBanco() : std::optional<BaixaPeloBanco>();
        // Read again, now locked in the posting transaction: the slip may have been cancelled
        // after perguntaBaixaPeloBanco found it valid. In that case there is no date and value
        // from the bank, and the post is refused.
        if (baixa || impressao)
            if (const std::optional<QString> motivo = cancelamentoGravado(ibtTabela, true)) {
                if (impressao || !pelobanco) {
                    Mensagem(Msg_Cancelado(codigo(),
                                           impressao ? "impresso"
                                                     : "baixado sem a data e o valor recebidos pelo banco",
                                           *motivo),
                             MessageKind::Alerta);
                    db::Abort();
                }
                // Only a cancelled slip gets the bank's date and value here; an ordinary
                // settlement leaves both fields as they are.
                field("DATA_BAIXA").setAsDate(pelobanco->data);
                field("VALOR_BAIXA").setAsMoney(pelobanco->valor);
            }
    }
    if (field("NUM_DOC").AsString().trimmed().isEmpty()) field("NUM_DOC").setValue(keyField().AsString());
    // The test is on the amount charged, not on VALOR alone: 50.00 with a discount of 50.00 is
    // refused.
    const db::Money total =
        field("VALOR").AsMoney() - field("DESCONTO").AsMoney() + field("VL_ACRESCIMO").AsMoney();
    if (total <= db::Money()) {
        Mensagem(kValorZero, MessageKind::Alerta);
        db::Abort();
    }
    // The generator's limit here, or no regeneration of the slip would ever pass.
    if (instrucoes().size() > TRegraClasseBanco::kMaximoInstrucoes) {
        Mensagem(TRegraClasseBanco::MsgInstrucoesDemais(), MessageKind::Alerta);
        db::Abort();
    }
    // Built as the print builds it, with the message as one entry, so the measure matches the
    // paper. The count above uses instrucoes(), where each line of the message is an entry.
    const QStringList impressas = Instrucoes_Boleto(
        field("PORC_MULTA").AsMoney(), field("PORC_JURO").AsMoney(), field("OBSERVACAO").AsString());
    if (!TfrmBoletoImg::Instrucoes_Cabem(impressas.join('\n'))) {
        Mensagem(TfrmBoletoImg::kInstrucoesNaoCabem, MessageKind::Alerta);
        db::Abort();
    }
    // Puts the key of a newly inserted slip into the query's parameter, so that opening the query
    // again finds this slip.
    qryTabela.ParamByName(keyParameter).setValue(keyField().Value());
}

// No value means the slip is not cancelled and is settled in the ordinary way. Declining a
// question puts BAIXADO back to "N" and aborts the post. An unreadable date or amount aborts too
// but leaves BAIXADO as entered, so the user can save again and answer anew.
std::optional<TFCadBoleto::BaixaPeloBanco> TFCadBoleto::perguntaBaixaPeloBanco() {
    const int cod = codigo();
    std::optional<QString> motivo;
    QString cobrava;
    {
        db::Transaction t(&Modulo->Conect);
        motivo = cancelamentoGravado(t, false);
        if (!motivo) return std::nullopt;
        cobrava = baixa_banco::O_Que_Cobrava(t, cod);
    }
    // a refusal leaves the slip as stored, not settled
    auto desiste = [this] {
        // db::Abort leaves by exception, and the code after desiste() relies on that: it uses data
        // and valor without testing them again.
        field("BAIXADO").setValue(QString("N"));
        db::Abort();
    };
    if (Confirma(baixa_banco::Pergunta(cod, *motivo, cobrava)) != Answer::Sim) desiste();
    // Cancelar and Escape, which stands for button 1, both give no value. OK with an emptied input
    // is still an answer and is passed on to Le_Data or Le_Valor.
    auto pergunta = [](const QString& texto, const QString& oferecido) {
        ui::Prompt p;
        p.title = "Recebimento pelo banco";
        p.text = texto;
        p.icon = ui::PromptIcon::Question;
        p.buttons = {"OK", "Cancelar"};
        p.escapeButton = 1;
        p.input = true;
        p.inputValue = oferecido;
        const ui::PromptAnswer a = ui::Prompter::current().ask(p);
        return a.button == 0 ? std::optional<QString>(a.text) : std::nullopt;
    };
    const std::optional<QString> data =
        pergunta(baixa_banco::Pergunta_Data(cod), os::Clock::today().toString("dd/MM/yyyy"));
    if (!data) desiste();
    const std::optional<QDate> dia = baixa_banco::Le_Data(*data, os::Clock::today());
    if (!dia) {
        Mensagem(baixa_banco::kDataInvalida, MessageKind::Alerta);
        db::Abort();
    }
    const db::Money total =
        field("VALOR").AsMoney() - field("DESCONTO").AsMoney() + field("VL_ACRESCIMO").AsMoney();
    // Offers the amount the slip charges as a starting point; the user replaces it when the bank
    // received another sum.
    const std::optional<QString> valor = pergunta(baixa_banco::Pergunta_Valor(cod), total.toString(2));
    if (!valor) desiste();
    const std::optional<db::Money> recebido = baixa_banco::Le_Valor(*valor);
    if (!recebido) {
        Mensagem(baixa_banco::kValorInvalido, MessageKind::Alerta);
        db::Abort();
    }
    return BaixaPeloBanco{*dia, *recebido};
}

void TFCadBoleto::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    // The key is taken now and the reload is queued, because reopening the query inside its own
    // post event would replace the rows under it. By the time it runs the user may have moved to
    // another slip or begun an edit, and then it does nothing.
    const int cod = keyField().AsInteger();
    // The saved slip as the database keeps it; then its bank data once more.
    QMetaObject::invokeMethod(
        this,
        [this, cod] {
            runGuarded([this, cod] {
                if (!isEditing() && codigo() == cod) reabre(cod);
            });
        },
        Qt::QueuedConnection);
}

// ---- bank data ----

QStringList TFCadBoleto::instrucoes() {
    // Here each line of the message is an instruction of its own.
    QString linhas = field("OBSERVACAO").AsString();
    // The pair is replaced first. The other way round, "A\r\nB" would become two line feeds and
    // count an empty instruction between A and B.
    linhas.replace("\r\n", "\n").replace('\r', '\n');
    // Called without a message, it gives the fine line or nothing. With a fine and the message
    // "A\rB" the list has three entries.
    QStringList lista = Instrucoes_Boleto(field("PORC_MULTA").AsMoney(), field("PORC_JURO").AsMoney(), {});
    if (!linhas.isEmpty()) lista << linhas.split('\n');
    return lista;
}

// Works from the fields on screen, so it also tests changes not yet saved. False means no slip or
// a refusal already shown to the user, so callers simply stop.
bool TFCadBoleto::Regenera() {
    const int cod = codigo();
    if (cod == 0) return false;
    auto g = std::make_unique<TGeradorBoleto>();
    g->LimparTudo();
    DadosBoleto d;
    db::Transaction t(&Modulo->Conect);
    db::Query conf(&Modulo->Conect, &t);
    // The bank is joined loosely: a configuration without one still gives its row, with an empty
    // bank number, and the decision falls to the generator.
    conf.setSQL("select C.AGENCIA, B.NUM_BANCO, C.CEDENTE, C.COD_CEDENTE, C.DIGITO_CONTACORRENTE, "
                "C.CONTACORRENTE, C.CARTEIRA, C.MODALIDADE_CONTA, C.CONVENIO\n"
                "from TBL_CONFBOLETO C\nleft join TBL_BANCOBOLETO B on (B.CODIGO = C.CH_BANCOBOLETO)\n"
                "where C.CODIGO = :cod");
    conf.ParamByName("cod").setValue(field("CHCONFBOLETO").Value());
    conf.Open();
    d.leConfiguracao(conf);

    d.codigo = cod;
    d.dataDoc = field("DATA_DOC").AsDate();
    d.numDoc = field("NUM_DOC").AsString();
    d.dataVenc = field("DATA_VENC").AsDate();
    d.total = field("VALOR").AsMoney() - field("DESCONTO").AsMoney() + field("VL_ACRESCIMO").AsMoney();

    db::Query sacado(&Modulo->Conect, &t);
    sacado.setSQL("select NOME, ENDERECO, BAIRRO, CEP, ESTADO, CIDADE, TIPOPESSOA, CPF, CGC\n"
                  "from TBL_CLIENTE\nwhere CODIGO = :cod");
    sacado.ParamByName("cod").setValue(field("CHCLIENTE").Value());
    sacado.Open();
    d.leSacado(sacado);
    // All that is needed is in d by now, so no transaction stays open during the generation or
    // while a refusal waits to be read.
    t.Commit();
    Preenche_Gerador(*g, d);
    g->Instrucoes = instrucoes();

    try {
        g->GerarDados();
    } catch (const EGeradorBoleto& e) {
        // Only the generator's refusals are turned into an alert here; other errors go on to the
        // caller.
        Mensagem(e.mensagem(), MessageKind::Alerta);
        return false;
    }
    const TDadosGerados& dg = g->DadosGerados();
    mmInfBoleto->setPlainText(QStringList{"Agencia / Cod.Cedente: " + dg.AgenciaCodigoCedente,
                                          "Nome Banco: " + dg.NomeBanco, "Nosso Número: " + dg.NumeroBancario,
                                          "Digitavel: " + dg.LinhaDigitavel}
                                  .join('\n'));
    return true;
}

// ---- borderô and print ----

void TFCadBoleto::spAbreBorderoClick() {
    if (!FormRegistry::has("TFCadBordero")) return;
    const QVariant item = field("CH_ORIGEM").Value();
    // CH_ORIGEM holds the key of a borderô item, so the borderô itself is looked up through that
    // item. An empty answer means there is nothing to open.
    const QString bordero = Busca_Descricao("TBL_BORDERO_ITENS", "CHBORDERO", "CODIGO", item);
    if (bordero.isEmpty()) return;
    EditorRequest request;
    request.key = bordero.toInt();
    request.showNavigation = false;
    // Tells the borderô form which item it is opened for and hides its include and delete buttons;
    // a button the form does not have is skipped.
    request.prepare = [item](TForm* f) {
        f->setProperty("Cod_Item", item.toInt());
        for (const char* nome : {"spIncluir", "spExcluir"})
            if (auto* w = f->findChild<QWidget*>(nome)) w->hide();
    };
    request.open(QStringLiteral("TFCadBordero"), this);
}

void TFCadBoleto::spImprimirClick() {
    if (!FormRegistry::has("TfrmBoletoImg")) return;
    if (Recusa_Cancelado("impresso")) return;
    // The print reads the slip from the database, so pending changes are saved first. If the
    // screen is still editing afterwards, the save did not go through and nothing is printed.
    // Regenera then reports a refusal before the print form is created.
    if (isEditing()) acSalvarExecute();
    if (isEditing() || codigo() == 0) return;
    if (!Regenera()) return;
    const int cod = codigo();
    // The key is set by property name while the form is being created, because its band reads the
    // slip by that key.
    TForm* f = FormRegistry::create("TfrmBoletoImg", this,
                                    [cod](TForm* form) { form->setProperty("Cod_Boleto", cod); });
    if (!f) return;
    // Remembered to tell a preview opened by this print from one left by an earlier print; only a
    // new one that was really printed stamps the slip.
    const QPointer<TFPreview> anterior = FPreview;
    Abre_Form(f, 3);
    // printed or saved to be sent: the slip keeps the day, so a later cancellation says to withdraw it
    if (!FPreview || FPreview == anterior || !FPreview->Impresso || codigo() != cod || isEditing()) return;
    carimbaImpressao();
}

// Users without permission to change slips cannot post through the editor, so their print is
// written straight to the stored row. For the others the stamp is an ordinary edit, saved with any
// pending changes.
void TFCadBoleto::carimbaImpressao() {
    if (!Perm_Modifica && !isEditing()) {
        // a viewer's print is stamped too, on the stored row
        const int cod = codigo();
        writeAsViewer(ViewerWrite::SlipPrinted, [cod](db::Transaction& t) {
            db::Query q(&Modulo->Conect, &t);
            q.setSQL("update TBL_BOLETO set DATA_IMPRESSAO = :DIA where CODIGO = :COD");
            q.ParamByName("DIA").setAsDate(os::Clock::today());
            q.ParamByName("COD").setValue(cod);
            q.ExecSQL();
        });
        reabre(cod);
        return;
    }
    // saved with what is on screen
    startEditing();
    // The post passes through qryTabelaBeforePost. When this day differs from the stored one, that
    // locks the row and refuses a slip cancelled in the meantime.
    field("DATA_IMPRESSAO").setAsDate(os::Clock::today());
    acSalvarExecute();
}

void TFCadBoleto::ImpressaoMatricialClick() {
    // A new slip not yet saved may go on, because carimbaImpressao saves it.
    if (codigo() == 0 && !isEditing()) return;
    if (Recusa_Cancelado("impresso")) return;
    carimbaImpressao();
    // Unlike the laser print, this one is stamped before it is printed. If the save was refused,
    // the screen is still editing and nothing is sent.
    if (isEditing() || codigo() == 0) return;
    // The setting holds an account key, from which the bank's number is looked up. An empty or
    // non-numeric text converts to 0 at either step.
    const QString conta = Modulo->Le_Config("BANCO_BOL", "0").trimmed();
    const QString banco = Busca_Descricao("TBL_AGENBANC", "N_COMPENSACAO", "COD_AGENBANC", conta.toInt());
    Imprime_Boleto_Matricial(codigo(), banco.trimmed().toInt());
}

// ---- keys ----

bool TFCadBoleto::FormKeyPress(QKeyEvent* e) {
    // Typed text goes in as typed: no upper-casing and no refused characters here.
    if (isTypedCharacter(e) || e->matches(QKeySequence::Paste) || e->key() == Qt::Key_Backspace ||
        e->key() == Qt::Key_Delete || e->matches(QKeySequence::Cut)) {
        // Typing in the movement box or the item grid concerns the items and must not put the slip
        // itself into edit. Elsewhere the key is held back only when the edit could not be
        // started.
        if (keyTarget() == edMovimento || keyTarget() == grdItens) return false;
        return !beginEditOnTyping(e);
    }
    return false;
}

bool TFCadBoleto::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Consumed after the item is removed, so the same key does not act on the grid as well.
        if (watched == grdItens && k->key() == Qt::Key_Delete) {
            runGuarded([this] { Composicao->spExcluirItemClick(); });
            return true;
        }
        // Return and the keypad's Enter are different keys in Qt, and both add the movement typed
        // in the box.
        if (watched == edMovimento && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            runGuarded([this] { Composicao->spIncluirItemClick(); });
            return true;
        }
        if (auto* e = qobject_cast<ui::DbCurrencyEdit*>(watched)) {
            // A printable key must first open the edit; if that is refused, the key is swallowed.
            // Backspace carries a control character, not a printable one, so it goes straight to
            // the numeric filter below.
            if (!k->text().isEmpty() && k->text().at(0).isPrint() && !beginEditOnTyping(k)) return true;
            if (Filtra_Tecla_Numerica(e, k)) return true;
        }
    }
    return TFCadModelo::eventFilter(watched, event);
}
