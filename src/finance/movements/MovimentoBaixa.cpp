/*
 * Builds the panel where an installment is settled, and checks the settlement before a save. The
 * settled flag, its date and the bank are bound to the editor's qryTabela, while the value paid
 * and the due date of the difference live only as text and are parsed when needed. Typing a value,
 * choosing "Sim" or "Não" and leaving the date all rewrite BAIXA and DT_BAIXA so that the two
 * agree. At the save confereBaixa leaves a partial payment in pagamento_, and tomaPagamento hands
 * it over. monta must run first, since the widget pointers are null until then.
 */
#include "MovimentoBaixa.h"

#include "AmountText.h"
#include "CadMovimentoU.h"
#include "Clock.h"
#include "DbDateEdit.h"
#include "DbError.h"
#include "DbRadioGroup.h"
#include "FormatoFinanceiro.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <utility>

namespace {

// The parameter is called saldo but receives the account's code, not a balance.
const QString kSaldoMov = "select SALDO from TBL_CONTAS_FIN\nwhere COD_CONTAS_FIN =:saldo";

// A third and fourth decimal may be typed: the save compares after rounding to cents.
const db::AmountFormat kFormatoPago{db::Money::kDecimals, 13, false};
const QString kRotuloPago = "Valor Pago";

// "Valor Pago" and "Diferença" in the "0.00" format.
QString valorPainel(db::Money v) {
    // The formatted text can lack its leading zero: ",50" becomes "0,50" and "-,50" becomes
    // "-0,50".
    QString t = Formato_Ponto00(v);
    if (t.startsWith(',')) t.prepend('0');
    if (t.startsWith("-,")) t.insert(1, '0');
    return t;
}

} // namespace

// The query takes the connection and transaction from the parameter, not from editor_, which is
// declared after it in the class and is not yet set at this point.
MovimentoBaixa::MovimentoBaixa(TFCadMovimento& editor)
    : qry_saldoatual(&Modulo->Conect, &editor.ibtTabela), editor_(editor) {
    qry_saldoatual.setSQL(kSaldoMov);
}

void MovimentoBaixa::monta(QWidget* corpo, QBoxLayout* layout) {
    db::Query* tabela = &editor_.qryTabela;
    pnBaixa = new QFrame(corpo);
    pnBaixa->setObjectName("pnBaixa");
    pnBaixa->setFrameShape(QFrame::StyledPanel);
    auto* baixa = new QHBoxLayout(pnBaixa);
    rgBaixa = new ui::DbRadioGroup("Baixado", {"Sim", "Não"}, {"S", "N"}, 2, pnBaixa);
    rgBaixa->setObjectName("BAIXA");
    rgBaixa->bind(tabela, "BAIXA");
    baixa->addWidget(rgBaixa);
    auto* formBaixa = new QFormLayout;
    baixa->addLayout(formBaixa);
    auto* dtBaixa = new ui::DbDateEdit(pnBaixa);
    dtBaixa->setObjectName("DT_BAIXA");
    dtBaixa->bind(tabela, "DT_BAIXA");
    edDtBaixa = dtBaixa;
    formBaixa->addRow("Dt. Baixa", dtBaixa);
    edBanco = new TLookupField(pnBaixa);
    edBanco->setObjectName("edBanco");
    edBanco->bind(tabela, "CH_COD_CONTA_FIN");
    edBanco->Rotulo = "Banco";
    // Banco is the alias of DESCRICAO, and Colunas and CampoLocalizar below refer to it by that
    // alias; renaming it here means renaming it there too.
    edBanco->SqlPesquisa = "Select M.COD_CONTAS_FIN, M.DESCRICAO AS Banco, M.NUM_AGENCIA AS Num_Agencia, "
                           "M.NUM_CONTA AS Num_Conta\rFROM TBL_CONTAS_FIN M\rWHERE M.DESCRICAO LIKE %1\r"
                           "ORDER BY M.DESCRICAO";
    edBanco->Colunas = "Banco;Num_Agencia;Num_conta";
    edBanco->CampoChave = "COD_CONTAS_FIN";
    edBanco->CampoLocalizar = "Banco";
    edBanco->TituloPesquisa = "Bancos Selecionados";
    edBanco->TabelaDescricao = "TBL_CONTAS_FIN";
    edBanco->CampoDescricao = "DESCRICAO";
    edBanco->CampoChaveDescricao = "COD_CONTAS_FIN";
    edBanco->ClasseEditor = "TFCadContaFin";
    connect(edBanco, &TLookupField::chaveAlterada, this,
            [this] { TForm::runGuarded([this] { abreSaldo(); }); });
    formBaixa->addRow("Banco", edBanco);
    auto* formValores = new QFormLayout;
    baixa->addLayout(formValores);
    edValorPago = new QLineEdit(pnBaixa);
    edValorPago->setObjectName("edValorPago");
    edValorPago->setAlignment(Qt::AlignRight);
    ui::guardAmountInput(edValorPago, kFormatoPago, kRotuloPago);
    edDiferenca = new QLineEdit(pnBaixa);
    edDiferenca->setObjectName("edDiferenca");
    edDiferenca->setReadOnly(true);
    edDiferenca->setFocusPolicy(Qt::NoFocus);
    edDiferenca->setAlignment(Qt::AlignRight);
    edDataVenc = new QLineEdit(pnBaixa);
    edDataVenc->setObjectName("edDataVenc");
    // With this mask an untouched field reads as "//" and not as an empty string, so testing the
    // text for emptiness would not tell whether a date was typed.
    edDataVenc->setInputMask("99/99/9999;_");
    edSaldoAtual = new QLineEdit(pnBaixa);
    edSaldoAtual->setObjectName("edSaldoAtual");
    edSaldoAtual->setReadOnly(true);
    edSaldoAtual->setFocusPolicy(Qt::NoFocus);
    formValores->addRow("Valor Pago", edValorPago);
    formValores->addRow("Diferença", edDiferenca);
    auto* formSaldo = new QFormLayout;
    baixa->addLayout(formSaldo);
    formSaldo->addRow("Data Venc.", edDataVenc);
    formSaldo->addRow("Saldo Atual", edSaldoAtual);
    // custody is not entered here: present, hidden and disabled
    rgCustodia = new ui::DbRadioGroup("Custódia", {"Sim", "Não"}, {"S", "N"}, 2, pnBaixa);
    rgCustodia->setObjectName("CUSTODIA");
    rgCustodia->bind(tabela, "CUSTODIA");
    auto* dtCustodia = new ui::DbDateEdit(pnBaixa);
    dtCustodia->setObjectName("DT_CUSTODIA");
    dtCustodia->bind(tabela, "DT_CUSTODIA");
    edDtCustodia = dtCustodia;
    // Both stay bound to the record although hidden, so custodiaEscolhida and the bank rule of
    // confereBaixa still act on CUSTODIA. The cast gives the list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(rgCustodia), edDtCustodia}) {
        w->setEnabled(false);
        w->hide();
    }
    // textEdited fires only for the user's typing, so the setText in mostraValorPago does not undo
    // a settlement. textChanged, connected next, fires for both, which keeps the difference
    // current in either case.
    connect(edValorPago, &QLineEdit::textEdited, this,
            [this] { TForm::runGuarded([this] { valorPagoDigitado(); }); });
    connect(edValorPago, &QLineEdit::textChanged, this, [this] { mostraDiferenca(); });
    connect(rgBaixa, &ui::DbRadioGroup::changed, this,
            [this] { TForm::runGuarded([this] { baixaEscolhida(); }); });
    connect(rgCustodia, &ui::DbRadioGroup::changed, this,
            [this] { TForm::runGuarded([this] { custodiaEscolhida(); }); });
    edDtBaixa->installEventFilter(&editor_);
    layout->addWidget(pnBaixa);
}

// The exchange empties pagamento_, so a second call gets nothing and one payment cannot be applied
// to two saves.
std::optional<baixa_parcial::Pagamento> MovimentoBaixa::tomaPagamento() {
    return std::exchange(pagamento_, std::nullopt);
}

// A zero from here may also mean unreadable text; code that must tell the two apart calls
// recusaValorPago first.
db::Money MovimentoBaixa::valorPago() const {
    return db::readTypedAmount(edValorPago->text(), kFormatoPago).value;
}

// Passing this check does not mean the value is above zero, so baixaEscolhida and
// custodiaEscolhida test for zero on their own.
bool MovimentoBaixa::recusaValorPago() {
    const db::TypedAmount lido = db::readTypedAmount(edValorPago->text(), kFormatoPago);
    if (lido.orZero()) return false;
    Mensagem(ui::amountRefusalMessage(lido.state, kFormatoPago, kRotuloPago), MessageKind::Alerta);
    edValorPago->setFocus();
    return true;
}

void MovimentoBaixa::mostraValorPago() {
    const bool temRegistro = editor_.qryTabela.Active() && !editor_.qryTabela.IsEmpty();
    // Set before the setText below, whose textChanged signal runs mostraDiferenca, which reads it.
    totalMostrado_ = temRegistro ? editor_.field("VALOR_TOTAL").AsMoney() : db::Money();
    edValorPago->setText(valorPainel(totalMostrado_));
    // Needed when the text stays the same and no signal fires: with "80,00" typed over a total of
    // 100, moving to an installment of 80 leaves the text as it is, but the difference must go
    // from 20 to 0.
    mostraDiferenca();
}

void MovimentoBaixa::mostraDiferenca() {
    // Each side is rounded to cents before subtracting: a total of 100 with 33.334 paid shows
    // 66.67. Paying more than the total gives a negative difference.
    edDiferenca->setText(valorPainel(RoundN(totalMostrado_, 2) - RoundN(valorPago(), 2)));
}

void MovimentoBaixa::valorPagoDigitado() {
    if (!editor_.qryTabela.Active() || editor_.qryTabela.IsEmpty()) return;
    // a changed value must be settled again
    const bool baixado = editor_.field("BAIXA").AsString() == "S";
    const bool custodia = editor_.field("CUSTODIA").AsString() == "S";
    // Editing starts only if something has to change: on an unsettled total of 100, retyping 100
    // leaves the record alone, while typing 80 puts it in edit. A settled or in-custody record
    // always needs it, because its flags are reset below.
    if (!mov_tela::Editando(editor_.qryTabela) && (baixado || custodia || valorPago() != totalMostrado_))
        editor_.startEditing();
    if (baixado) {
        editor_.field("BAIXA").setValue(QString("N"));
        editor_.field("DT_BAIXA").setValue(QVariant());
    }
    if (custodia) {
        editor_.field("CUSTODIA").setValue(QString("N"));
        editor_.field("DT_CUSTODIA").setValue(QVariant());
    }
}

// Works from the BAIXA field, not the radio group, so saiDataBaixa can set the field and call it
// too. "Sim" holds only with a readable, non-zero value; otherwise the field goes back to "N" and
// the date is cleared.
void MovimentoBaixa::baixaEscolhida() {
    if (editor_.field("BAIXA").AsString() != "S") {
        editor_.field("DT_BAIXA").setValue(QVariant());
        edDtBaixa->setEnabled(false);
        return;
    }
    if (recusaValorPago()) {
        editor_.field("BAIXA").setValue(QString("N"));
        editor_.field("DT_BAIXA").setValue(QVariant());
        return;
    }
    // Tested after rounding, so 0.004 is refused just like zero.
    if (RoundN(valorPago(), 2) == db::Money()) {
        editor_.field("BAIXA").setValue(QString("N"));
        editor_.field("DT_BAIXA").setValue(QVariant());
        Mensagem(TFCadMovimento::Msg_Valor_Pago_Zero, MessageKind::Alerta);
        edValorPago->setFocus();
        return;
    }
    // A date already present is kept, which matters when saiDataBaixa arrives here because the
    // user typed one.
    if (editor_.field("DT_BAIXA").IsNull()) editor_.field("DT_BAIXA").setValue(os::Clock::today());
    edDtBaixa->setEnabled(true);
    // The bank comes next because confereBaixa refuses a settlement without it.
    edBanco->edLookup->setFocus();
}

void MovimentoBaixa::custodiaEscolhida() {
    if (editor_.field("CUSTODIA").AsString() != "S") {
        editor_.field("DT_CUSTODIA").setValue(QVariant());
        return;
    }
    if (recusaValorPago()) {
        editor_.field("CUSTODIA").setValue(QString("N"));
        return;
    }
    if (RoundN(valorPago(), 2) == db::Money()) {
        editor_.field("CUSTODIA").setValue(QString("N"));
        Mensagem(TFCadMovimento::Msg_Valor_Pago_Zero, MessageKind::Alerta);
        return;
    }
    if (editor_.field("DT_CUSTODIA").IsNull()) editor_.field("DT_CUSTODIA").setValue(os::Clock::today());
}

// Acts only when date and flag disagree: a date with "N" turns to "S", no date with "S" turns to
// "N". baixaEscolhida then applies its own rules, so a date typed while the value paid is zero
// ends cleared, with the flag back at "N".
void MovimentoBaixa::saiDataBaixa() {
    if (!mov_tela::Editando(editor_.qryTabela)) return;
    const bool temData = static_cast<ui::DbDateEdit*>(edDtBaixa)->date().isValid();
    const bool baixado = editor_.field("BAIXA").AsString() == "S";
    if (temData == baixado) return;
    editor_.field("BAIXA").setValue(QString(temData ? "S" : "N"));
    baixaEscolhida();
}

void MovimentoBaixa::confereBaixa(bool saiuDataBaixa) {
    // a save by Ctrl+S or "Salvar" from the settlement date applies the rule of leaving it
    if (saiuDataBaixa) saiDataBaixa();
    // Cleared before any refusal, so a save that is refused leaves no payment behind from an
    // earlier check.
    pagamento_.reset();
    const bool semBanco = editor_.field("CH_COD_CONTA_FIN").AsInteger() == 0;
    if (semBanco &&
        (editor_.field("BAIXA").AsString() == "S" || editor_.field("CUSTODIA").AsString() == "S")) {
        Mensagem(TFCadMovimento::Msg_Sem_Banco, MessageKind::Alerta);
        edBanco->edLookup->setFocus();
        db::Abort();
    }
    // a text that is no amount would settle the whole total
    if (recusaValorPago()) db::Abort();
    baixa_parcial::Pagamento p;
    p.codMovimento = editor_.codigo();
    p.valorPago = valorPago();
    p.total = editor_.field("VALOR_TOTAL").AsMoney();
    p.usuario = Cod_Usuario;
    // Without a split pagamento_ stays empty, and tomaPagamento then returns nothing for this
    // save.
    if (!baixa_parcial::Divide(p.valorPago, p.total)) return;
    p.itens = editor_.contaItens(p.codMovimento);
    // A text that yields no date becomes an invalid QDate, which is left for Confere to judge.
    p.vencimento = ui::DbDateEdit::dateFromText(edDataVenc->text()).value_or(QVariant()).toDate();
    if (const auto recusa = baixa_parcial::Confere(p)) {
        Mensagem(recusa->mensagem, MessageKind::Alerta);
        if (recusa->foco == baixa_parcial::Foco::DataVencimento)
            edDataVenc->setFocus();
        else
            edValorPago->setFocus();
        db::Abort();
    }
    // Stored only once every check has passed.
    pagamento_ = p;
}

// Without a record the code looked up is 0. When no account row comes back the field is left
// blank, so "no account" does not look like a zero balance; a negative balance is shown in red.
void MovimentoBaixa::abreSaldo() {
    qry_saldoatual.Close();
    const int conta = editor_.qryTabela.Active() && !editor_.qryTabela.IsEmpty()
                          ? editor_.field("CH_COD_CONTA_FIN").AsInteger()
                          : 0;
    qry_saldoatual.ParamByName("saldo").setAsInteger(conta);
    qry_saldoatual.Open();
    const db::Money saldo = qry_saldoatual.IsEmpty() ? db::Money() : qry_saldoatual.Fields(0).AsMoney();
    edSaldoAtual->setText(qry_saldoatual.IsEmpty() ? QString() : Formato_Ponto00(saldo));
    edSaldoAtual->setStyleSheet(saldo < db::Money() ? "QLineEdit { color: red; }" : QString());
}
