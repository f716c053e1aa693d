/*
 * Books a transfer between two accounts from a small form. carrega fills both combos, keeping each
 * balance beside its account key, and caches the keys of the system entries and the invoice type.
 * spOkClick checks the accounts and the amount, then passes one Lado per side to grava, which
 * writes and settles both movements, links them and commits once. A successful transfer empties
 * the combos, which blocks a second one until spNovaClick loads them again.
 */
#include "TransfereU.h"

#include "AmountText.h"
#include "CadMovimentoU.h"
#include "Clock.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "RotinasU.h"
#include "UserAction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// VALOR_TOTAL is NUMERIC(15,2).
const db::AmountFormat kFormatoValor{2, 13, false};

const QString kContasTransfere = "select COD_CONTAS_FIN, DESCRICAO, SALDO from TBL_CONTAS_FIN";
// The entry's name alone does not tell the sides apart; the type of its group does, so the query
// runs once with 'D' for the source and once with 'C' for the destination.
const QString kEntradaTransfere =
    "select C.CH_COD_GRUPO_RD, C.COD_CONTA, C.DESCRICAO  from TBL_CONTAS C, TBL_GRUPO_RD G where C.DESCRICAO "
    "= 'TRANSF. ENTRE CONTAS-BANCO' AND C.CH_COD_GRUPO_RD = G.COD_GRUPO_RD AND G.TIPO =:TIPO";
const QString kTipoFaturaTransfere =
    "SELECT * FROM TBL_TIPO_FATURA WHERE DESCRICAO='TRANSF. ENTRE CONTAS-BANCO'";
const QString kVendedorUsuario = "select CH_COD_VENDEDOR from TBL_USUARIO\nWHERE CODIGO = :cod_usuario";
const QString kPrimeiroContato = "select first 1 CODIGO from TBL_CLIENTE\norder by CODIGO ASC";
// The movement goes in open, with BAIXA 'N' and no account; kBaixaTransfere settles it and names
// the account afterwards. The generated key is returned because the item, the settlement and the
// pairing all need it.
const QString kInsereMovTransfere =
    "insert into TBL_MOVIMENTO (COD_MOVIMENTO, HISTORICO, VALOR_TOTAL, BAIXA, TIPO_DC, DT_VENCIMENTO,\n"
    "DT_FATURAMENTO, DT_CADASTRO, PARCELA, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_USUARIO,\n"
    "CH_COD_CONDPAG, TRANSFERENCIA)\n"
    "values (GEN_ID(GEN_COD_MOVIMENTO, 1), :HISTORICO, :VALOR, 'N', :TIPO_DC, :HOJE, :HOJE, :HOJE, 1,\n"
    ":CONTATO, :TIPO_FATURA, :USUARIO, 1, 'S')\n"
    "returning COD_MOVIMENTO";
const QString kInsereItemTransfere =
    "insert into TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO)\n"
    "values (GEN_ID(GEN_COD_ITENS_MOV, 1), :VALOR, :CONTA, :MOV)";
// Each movement of the pair names the other, so that they are deleted together.
const QString kParTransfere = "update TBL_MOVIMENTO set CH_MOV_TRANSFERENCIA =\n"
                              "  iif(COD_MOVIMENTO = :DE, cast(:PARA as integer), cast(:DE as integer))\n"
                              "where COD_MOVIMENTO in (:DE, :PARA)";
const QString kBaixaTransfere = "update TBL_MOVIMENTO set BAIXA = 'S', DT_BAIXA = :HOJE, CH_COD_CONTA_FIN = "
                                ":CONTA_FIN\nwhere COD_MOVIMENTO = :MOV";

// Reads one column of the first row within the caller's transaction, or gives an invalid QVariant
// when there is no row. TIPO is bound only when a type is passed, since the other statements have
// no such parameter.
QVariant primeiroValor(db::Transaction& t, const QString& sql, const QString& campo,
                       const QString& tipo = {}) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    if (!tipo.isEmpty()) q.ParamByName("TIPO").setAsString(tipo);
    q.Open();
    return q.IsEmpty() ? QVariant() : q.FieldByName(campo).Value();
}

} // namespace

TFTransfere::TFTransfere() {
    setObjectName("FTransfere");
    setWindowTitle("Transferência entre Contas");
    Tag = kScreen;
    spOk->setText("Transferir");
    spCancela->setText("Fechar");
    spNova = new QPushButton("Nova Transferência", Panel2);
    spNova->setObjectName("spNova");
    spNova->setAutoDefault(false);
    // Clicking the button leaves the keyboard focus where it was; spNovaClick then sets it on the
    // value field.
    spNova->setFocusPolicy(Qt::NoFocus);
    static_cast<QVBoxLayout*>(Panel2->layout())->insertWidget(2, spNova);
    connect(spNova, &QPushButton::clicked, this, [this] { runGuarded([this] { spNovaClick(); }); });

    auto* grid = new QGridLayout(Panel1);
    auto conta = [this](const QString& nome) {
        auto* c = new QComboBox(Panel1);
        c->setObjectName(nome);
        c->setMaxVisibleItems(8);
        c->setMinimumWidth(280);
        return c;
    };
    auto saldo = [this](const QString& nome) {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(nome);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(130);
        return e;
    };
    cbOrigem = conta("cbOrigem");
    edSaldoOrigem = saldo("edSaldoOrigem");
    cbDestino = conta("cbDestino");
    edSaldoDestino = saldo("edSaldoDestino");
    grid->addWidget(new QLabel("Conta - Origem", Panel1), 0, 0);
    grid->addWidget(new QLabel("Saldo Atual", Panel1), 0, 1);
    grid->addWidget(cbOrigem, 1, 0);
    grid->addWidget(edSaldoOrigem, 1, 1);
    grid->addWidget(new QLabel("Conta - Destino", Panel1), 2, 0);
    grid->addWidget(new QLabel("Saldo Atual", Panel1), 2, 1);
    grid->addWidget(cbDestino, 3, 0);
    grid->addWidget(edSaldoDestino, 3, 1);
    edValor = new QLineEdit(Panel1);
    edValor->setObjectName("edValor");
    edValor->setAlignment(Qt::AlignRight);
    edValor->setMaximumWidth(130);
    edValor->installEventFilter(this);
    // the key filter sees no paste: the typing rule does
    ui::guardAmountInput(edValor, kFormatoValor, "Valor");
    grid->addWidget(new QLabel("Valor", Panel1), 4, 0);
    grid->addWidget(edValor, 5, 0);
    lbObs = new QLabel("Obs.: o valor deve ser maior que zero e a conta de origem diferente da conta de "
                       "destino. Clique em \"Transferir\" para confirmar a transferência.",
                       Panel1);
    lbObs->setObjectName("lbObs");
    lbObs->setWordWrap(true);
    lbObs->setMaximumWidth(420);
    grid->addWidget(lbObs, 6, 0, 1, 2);

    // These connections serve the user's own choices. carrega and limpa block the combos' signals
    // and update the balance fields themselves.
    connect(cbOrigem, &QComboBox::currentIndexChanged, this,
            [this] { mostraSaldo(cbOrigem, edSaldoOrigem); });
    connect(cbDestino, &QComboBox::currentIndexChanged, this,
            [this] { mostraSaldo(cbDestino, edSaldoDestino); });
}

void TFTransfere::FormShow() {
    TFRelModelo::FormShow();
    // Loading at every show brings in current balances and drops any earlier choice of accounts.
    carrega();
    edValor->setFocus();
}

bool TFTransfere::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key, so the field never receives a character that
    // Filtra_Tecla_Numerica rejects or has already handled.
    if (watched == edValor && event->type() == QEvent::KeyPress &&
        Filtra_Tecla_Numerica(edValor, static_cast<QKeyEvent*>(event)))
        return true;
    return TFRelModelo::eventFilter(watched, event);
}

void TFTransfere::mostraSaldo(QComboBox* combo, QLineEdit* saldo) {
    // The item's default data role holds the account key and the next role its balance. With no
    // selection or a null balance the value is invalid and the field stays blank, so an unknown
    // balance is not shown as 0.00.
    const QVariant v = combo->currentData(Qt::UserRole + 1);
    saldo->setText(v.isValid() ? v.value<db::Money>().toString(2) : QString());
}

// Both account lists with their balances, the first account on both sides, and the system rows.
void TFTransfere::carrega() {
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kContasTransfere);
    q.Open();
    // addItem appends, so without this a second load would list the accounts twice.
    limpa();
    for (QComboBox* c : {cbOrigem, cbDestino}) {
        // The first item added to an empty combo becomes current and would signal at once, before
        // its balance is stored two lines further down.
        const QSignalBlocker bloqueio(c);
        // One result set fills both combos; First rewinds it for the second pass.
        for (q.First(); !q.Eof(); q.Next()) {
            c->addItem(q.FieldByName("DESCRICAO").AsString(), q.FieldByName("COD_CONTAS_FIN").AsInteger());
            const QVariant saldo = q.FieldByName("SALDO").IsNull()
                                       ? QVariant()
                                       : QVariant::fromValue(q.FieldByName("SALDO").AsMoney());
            c->setItemData(c->count() - 1, saldo, Qt::UserRole + 1);
        }
        // Both sides start on the same account, so spOkClick refuses the transfer until the user
        // changes one of them.
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    q.Close();
    // The signals were blocked during the fill, so the balances of the preselected accounts are
    // shown by hand.
    mostraSaldo(cbOrigem, edSaldoOrigem);
    mostraSaldo(cbDestino, edSaldoDestino);
    // A missing system row leaves these values invalid instead of stopping the load; grava then
    // writes null for the entry or the invoice type.
    entradaDebito_ = primeiroValor(t, kEntradaTransfere, "COD_CONTA", "D");
    entradaCredito_ = primeiroValor(t, kEntradaTransfere, "COD_CONTA", "C");
    tipoFatura_ = primeiroValor(t, kTipoFaturaTransfere, "COD_TIPO_FATURA");
    t.Commit();
}

// Empties the combos and both balances but leaves the typed amount, which spOkClick clears itself
// after a transfer.
void TFTransfere::limpa() {
    for (QComboBox* c : {cbOrigem, cbDestino}) {
        const QSignalBlocker bloqueio(c);
        c->clear();
    }
    edSaldoOrigem->clear();
    edSaldoDestino->clear();
}

void TFTransfere::spNovaClick() {
    carrega();
    edValor->setFocus();
}

void TFTransfere::spOkClick() {
    // a transfer inserts two movements, rows of the movement editor's
    const UserAction acao(
        this, {{0, db::WriteKind::Insert}, {TFCadMovimento::Spec().screen, db::WriteKind::Insert}});
    if (!acao) return;
    // An empty combo returns an invalid QVariant here, which is how the next test recognises that
    // no account is chosen.
    const QVariant origem = cbOrigem->currentData();
    const QVariant destino = cbDestino->currentData();
    // Emptied after a transfer until "Nova Transferência".
    if (!origem.isValid() || !destino.isValid()) {
        Mensagem(kMsgSemConta, MessageKind::Alerta);
        return;
    }
    // The keys are compared, not the names, so two accounts with the same description still count
    // as different.
    if (origem == destino) {
        Mensagem(kMsgContasIguais, MessageKind::Alerta);
        return;
    }
    const QString digitado = edValor->text().trimmed();
    // Text that cannot be taken as an amount is refused with a message built from its state; an
    // amount of zero or less gets its own message further down.
    const db::TypedAmount lido = db::readTypedAmount(digitado, kFormatoValor);
    if (!lido.orZero()) {
        Mensagem(ui::amountRefusalMessage(lido.state, kFormatoValor, "Valor"), MessageKind::Alerta);
        edValor->setFocus();
        return;
    }
    const db::Money valor = lido.value;
    if (valor <= db::Money()) {
        Mensagem(kMsgValor, MessageKind::Alerta);
        edValor->setFocus();
        return;
    }
    // The source is the debit side and the destination the credit side. An entry that was not
    // found becomes 0 through toInt, and grava turns that 0 back into null.
    const Lado de{origem.toInt(), cbOrigem->currentText(), entradaDebito_.toInt(), "D"};
    const Lado para{destino.toInt(), cbDestino->currentText(), entradaCredito_.toInt(), "C"};
    // The message and the clearing come after the write, so an exception from grava leaves the
    // accounts and the amount in place for another try.
    grava(de, para, valor);
    Mensagem("Transferência realizada com sucesso no valor de " + digitado + " R$ da conta de origem do(a) " +
                 de.nome + " para o(a) " + para.nome + ".",
             MessageKind::Informacao);
    // With the combos empty, a second click on "Transferir" stops at the missing-account test and
    // cannot book the same transfer twice.
    limpa();
    edValor->clear();
}

// Every statement runs on the one transaction t and the commit comes last, so neither side becomes
// durable without the other, its item, its settlement and the link.
void TFTransfere::grava(const Lado& origem, const Lado& destino, db::Money valor) {
    db::Transaction t(&Modulo->Conect);
    t.StartTransaction();
    QVariant contato;
    bool usuarioExiste = false;
    {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(kVendedorUsuario);
        q.ParamByName("cod_usuario").setAsInteger(Cod_Usuario);
        q.Open();
        // Kept apart from contato because the two can differ: a user whose row has no linked
        // contact still signs the movements, though the contact comes from the fallback.
        usuarioExiste = !q.IsEmpty();
        if (usuarioExiste && q.Fields(0).AsInteger() != 0) contato = q.Fields(0).AsInteger();
    }
    // A user without a row or without a linked contact books on the lowest-coded contact.
    if (!contato.isValid()) contato = primeiroValor(t, kPrimeiroContato, "CODIGO");
    // Cutting both names to 30 characters bounds the text: 20 + 30 + 11 + 30 gives at most 91
    // characters.
    const QString historico =
        "Transferência do(a) " + origem.nome.left(30) + " para o(a) " + destino.nome.left(30);
    // The date is read once, so both movements and their settlements agree even if midnight passes
    // during the loop.
    const QDate hoje = os::Clock::today();
    QList<int> movimentos;
    // The source goes first; the pairing below relies on movimentos holding its key at 0 and the
    // destination's at 1.
    for (const Lado* lado : {&origem, &destino}) {
        db::Query mov(&Modulo->Conect, &t);
        mov.setSQL(kInsereMovTransfere);
        // The writes are declared under the movement editor's screen, the same kind and screen
        // that spOkClick announced in its UserAction.
        mov.declareWrite(db::WriteKind::Insert, TFCadMovimento::Spec().screen);
        mov.ParamByName("HISTORICO").setAsString(historico);
        mov.ParamByName("VALOR").setAsMoney(valor);
        mov.ParamByName("TIPO_DC").setAsString(lado->tipoDc);
        mov.ParamByName("HOJE").setAsDate(hoje);
        mov.ParamByName("CONTATO").setValue(contato);
        mov.ParamByName("TIPO_FATURA").setValue(tipoFatura_);
        // A login without its user row books no user rather than one the database refuses.
        mov.ParamByName("USUARIO").setValue(usuarioExiste ? QVariant(Cod_Usuario) : QVariant());
        mov.ExecSQL();
        const int cod = mov.FieldByName("COD_MOVIMENTO").AsInteger();
        movimentos << cod;

        db::Query item(&Modulo->Conect, &t);
        item.setSQL(kInsereItemTransfere);
        item.declareWrite(db::WriteKind::Insert, TFCadMovimento::Spec().screen);
        item.ParamByName("VALOR").setAsMoney(valor);
        // An entry of 0 means none was found and is written as null, not as a reference to an
        // entry 0.
        item.ParamByName("CONTA").setValue(lado->entrada ? QVariant(lado->entrada) : QVariant());
        item.ParamByName("MOV").setAsInteger(cod);
        item.ExecSQL();

        db::Query baixa(&Modulo->Conect, &t);
        baixa.setSQL(kBaixaTransfere);
        // the new movements are made settled and paired: part of their insertion
        baixa.declareWrite(db::WriteKind::Insert, TFCadMovimento::Spec().screen);
        baixa.ParamByName("HOJE").setAsDate(hoje);
        baixa.ParamByName("CONTA_FIN").setAsInteger(lado->conta);
        baixa.ParamByName("MOV").setAsInteger(cod);
        baixa.ExecSQL();
    }
    // Runs after the loop because both keys must exist. With DE 101 and PARA 102, row 101 receives
    // 102 and row 102 receives 101.
    db::Query par(&Modulo->Conect, &t);
    par.setSQL(kParTransfere);
    par.declareWrite(db::WriteKind::Insert, TFCadMovimento::Spec().screen);
    par.ParamByName("DE").setAsInteger(movimentos.at(0));
    par.ParamByName("PARA").setAsInteger(movimentos.at(1));
    par.ExecSQL();
    t.Commit();
}
