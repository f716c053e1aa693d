/*
 * Edits one payment form through inputs bound directly to the session's qryFormas, so a post or
 * cancel here acts on the session's current row. setSessao has to run before the window is shown,
 * because the inputs are bound there. On show, a new form takes the first account, while a stored
 * one is posted and put back in edit. Later posts come from leaving the amount, the save button or
 * Ctrl+S, and Ctrl+S may go on to a further form in the same window.
 */
#include "CadBorderoFormaspagU.h"

#include "BorderoFormasPagU.h"
#include "BorderoSessao.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbLookupCombo.h"
#include "DbMemo.h"
#include "Field.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Query.h"
#include "RotinasU.h"

#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An invalid, null or zero code counts as no code, and so does text that is not a number, since
// toInt then gives 0.
bool fpfVazio(const QVariant& v) {
    return !v.isValid() || v.isNull() || v.toInt() == 0;
}

} // namespace

const EditorSpec& TFCadBorderoFormaspag::Spec() {
    static const EditorSpec spec{"Formas de pagamento Bordero",
                                 280,
                                 "select VALIDADO, CODIGO from TBL_BORDERO where CODIGO = :cod",
                                 "TBL_BORDERO",
                                 "CODIGO",
                                 ""};
    return spec;
}

TFCadBorderoFormaspag::TFCadBorderoFormaspag() : TFCadBorderoLinha(&BorderoSessao::qryFormas) {
    applySpec(Spec());
    qryContas.setDatabase(&Modulo->Conect);
    qryContas.setTransaction(&ibtTabela);
    qryContas.setSQL("select COD_CONTAS_FIN, DESCRICAO, SALDO from TBL_CONTAS_FIN");
    auto* corpo = new QVBoxLayout(Panel2);
    corpo->setContentsMargins(8, 8, 8, 8);
    auto* grade = new QFormLayout;
    corpo->addLayout(grade);
    edDtVencimento = new ui::DbDateEdit(Panel2);
    edDtVencimento->setObjectName("DT_VENCIMENTO");
    grade->addRow("Dt. Vencimento", edDtVencimento);
    edValor = new ui::DbCurrencyEdit(Panel2);
    edValor->setObjectName("VALOR");
    edValor->setDisplayFormat("#0.00");
    edValor->setSelectAllOnEntry(true);
    // Without this filter eventFilter would not see the amount's events, and leaving the field
    // would no longer post the form.
    edValor->installEventFilter(this);
    grade->addRow("Vl. Total", edValor);
    cbConta = new ui::DbLookupCombo(Panel2);
    cbConta->setObjectName("CHCONTASFIN");
    cbConta->setMaxVisibleItems(8);
    cbConta->setListSource(&qryContas, "COD_CONTAS_FIN", "DESCRICAO");
    grade->addRow("Conta - Origem", cbConta);
    mmObs = new ui::DbMemo(Panel2);
    mmObs->setObjectName("OBS");
    grade->addRow(QString::fromUtf8("Informações Adicionais"), mmObs);

    escondeBotoesRegistro();
    spSalvarForma = botao("spSalvarForma", "Salvar / Fechar");
    spCancelarForma = botao("spCancelarForma", "Cancelar");
    connect(spSalvarForma, &QPushButton::clicked, this, [this] { runGuarded([this] { spSalvarClick(); }); });
    connect(spCancelarForma, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spCancelarClick(); }); });
    resize(480, 320);
}

TFCadBorderoFormaspag::~TFCadBorderoFormaspag() = default;

// An object of another type, or null, leaves sessao_ null through qobject_cast, and no input is
// bound. The save handlers then return without doing anything.
void TFCadBorderoFormaspag::setSessao(QObject* sessao) {
    sessao_ = qobject_cast<BorderoSessao*>(sessao);
    if (!sessao_) return;
    db::Query& f = sessao_->qryFormas;
    edDtVencimento->bind(&f, "DT_VENCIMENTO");
    edValor->bind(&f, "VALOR");
    cbConta->bind(&f, "CHCONTASFIN");
    mmObs->bind(&f, "OBS");
}

db::Query& TFCadBorderoFormaspag::forma() {
    return linha();
}

// Newness is judged by the row's CODIGO and not by the dataset state, so a row that has received
// its code counts as stored.
bool TFCadBorderoFormaspag::formaNova() {
    return fpfVazio(forma().FieldByName("CODIGO").Value());
}

// A row not in edit or insert is left alone, so FormShow and the amount's filter can call this
// without checking first.
void TFCadBorderoFormaspag::gravaForma() {
    if (!editando()) return;
    forma().Post();
    poeEmEdicao();
}

// Only a row in edit and still without a code is written, so the account of a stored form is not
// replaced. The list has no ORDER BY: the first account is the one the database returns first. An
// empty list leaves CHCONTASFIN as it is.
void TFCadBorderoFormaspag::primeiraConta() {
    if (!editando() || !formaNova()) return;
    if (!qryContas.Active()) qryContas.Open();
    qryContas.First();
    if (!qryContas.IsEmpty())
        forma().FieldByName("CHCONTASFIN").setValue(qryContas.FieldByName("COD_CONTAS_FIN").Value());
}

// Works both ways: it also enables the inputs again when the current form has no movement, which
// matters after a locked form. The notes stay editable in either case.
void TFCadBorderoFormaspag::travaGerada() {
    const bool gerada =
        forma().Active() && !forma().IsEmpty() && !fpfVazio(forma().FieldByName("CHCOD_MOVIMENTO").Value());
    for (QWidget* w : std::initializer_list<QWidget*>{edDtVencimento, edValor, cbConta})
        w->setEnabled(!gerada);
}

void TFCadBorderoFormaspag::openRecord() {
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(sessao_ ? sessao_->Codigo() : 0);
    qryTabela.Open();
}

void TFCadBorderoFormaspag::FormShow() {
    TFCadBorderoLinha::FormShow();
    if (!linhaInformada(QString::fromUtf8("Forma de pagamento do borderô não informada!"))) return;
    // Closing first makes the open read the accounts again, and it has to come before
    // primeiraConta, which takes its proposal from this list.
    qryContas.Close();
    qryContas.Open();
    if (formaNova())
        primeiraConta();
    else
        gravaForma();
    travaGerada();
    edValor->setFocus();
}

void TFCadBorderoFormaspag::FormClose() {
    descartaPendente();
    qryContas.Close();
    TFCadBorderoLinha::FormClose();
}

void TFCadBorderoFormaspag::spSalvarClick() {
    if (!sessao_) return;
    if (editando()) forma().Post();
    CloseForm();
}

void TFCadBorderoFormaspag::acSalvarExecute() {
    if (!sessao_) return;
    // noted before anything posts: a new form would then look stored
    const bool tinhaCodigo = !formaNova();
    Registro_Alterado = 1;
    if (!editando()) return;
    forma().Post();
    // A true result ends the action here; otherwise the window goes on with a new form.
    if (completaGravacao(tinhaCodigo)) return;
    // The new row has to be current first, because the account proposal and the lock both read the
    // current form.
    BorderoFormasPag::Nova_Forma(*sessao_);
    primeiraConta();
    travaGerada();
    edValor->setFocus();
    edValor->selectAll();
}

void TFCadBorderoFormaspag::acCancelarExecute() {
    if (!editando()) return;
    // Read before Cancel, which ends the insert state and would make a new form look like a stored
    // one.
    const bool nova = forma().State() == db::DataSetState::Insert;
    forma().Cancel();
    // a new form starts again with its proposal; a stored one stays open for editing
    if (nova) {
        BorderoFormasPag::Nova_Forma(*sessao_);
        primeiraConta();
    } else {
        poeEmEdicao();
    }
}

bool TFCadBorderoFormaspag::eventFilter(QObject* watched, QEvent* event) {
    // leaving the amount posts the form
    if (watched == edValor && sessao_ && teclaNumerica(edValor, event, true, [this] { gravaForma(); }))
        return true;
    return TFCadBorderoLinha::eventFilter(watched, event);
}
