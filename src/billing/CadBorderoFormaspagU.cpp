/*
 * Edits one payment form of a borderô, working directly on the current row of the session's
 * qryFormas instead of a row of its own. The caller has to pass the session through setSessao
 * before showing the window: that call binds the four fields, and FormShow closes the window again
 * when there is no session or qryFormas is closed. The borderô row named in Spec is loaded as
 * background and is not edited. Typing puts the row into edit, leaving the amount posts it, and
 * closing cancels what was not posted. A commit happens here just in acSalvarExecute.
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

#include <QAction>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Invalid, null and 0 count alike as no key, and so does text that is not a whole number, because
// toInt then gives 0. A CODIGO of 12 gives false, 0 gives true.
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

TFCadBorderoFormaspag::TFCadBorderoFormaspag() : TFCadSubModelo(nullptr) {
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
    // Without this filter eventFilter would see neither the keys typed in the amount nor the loss
    // of focus that posts the form.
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

    for (QToolButton* b : {spIncluir, spEditar, spSalvar, spExcluir, spCancelar, spFechar})
        b->hide();
    auto botao = [this](const char* nome, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), PanelBtn2);
        b->setObjectName(nome);
        // pressing a button is no leaving of the amount: the action posts by itself
        b->setFocusPolicy(Qt::NoFocus);
        PanelBtn2->layout()->addWidget(b);
        return b;
    };
    spSalvarForma = botao("spSalvarForma", "Salvar / Fechar");
    spCancelarForma = botao("spCancelarForma", "Cancelar");
    connect(spSalvarForma, &QPushButton::clicked, this, [this] { runGuarded([this] { spSalvarClick(); }); });
    connect(spCancelarForma, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spCancelarClick(); }); });
    resize(480, 320);
}

TFCadBorderoFormaspag::~TFCadBorderoFormaspag() = default;

QObject* TFCadBorderoFormaspag::sessaoObjeto() const {
    return sessao_.data();
}

// An object of another class, or null, ends as a null session. The fields then stay unbound and
// the session tests in the other methods stop them early.
void TFCadBorderoFormaspag::setSessao(QObject* sessao) {
    sessao_ = qobject_cast<BorderoSessao*>(sessao);
    if (!sessao_) return;
    db::Query& f = sessao_->qryFormas;
    edDtVencimento->bind(&f, "DT_VENCIMENTO");
    edValor->bind(&f, "VALOR");
    cbConta->bind(&f, "CHCONTASFIN");
    mmObs->bind(&f, "OBS");
}

// Needs a session. Callers test sessao_ first, directly or through editando(), which is false
// without one.
db::Query& TFCadBorderoFormaspag::forma() {
    return sessao_->qryFormas;
}

bool TFCadBorderoFormaspag::editando() {
    if (!sessao_) return false;
    const db::DataSetState s = forma().State();
    return s == db::DataSetState::Insert || s == db::DataSetState::Edit;
}

// Goes by the key and not by the dataset state, so a row that has received its CODIGO counts as
// stored even while it is being edited again.
bool TFCadBorderoFormaspag::formaNova() {
    return fpfVazio(forma().FieldByName("CODIGO").Value());
}

// An Insert or Edit in progress is left alone, and an empty set has no row to edit.
void TFCadBorderoFormaspag::poeEmEdicao() {
    if (forma().Active() && forma().State() == db::DataSetState::Browse && !forma().IsEmpty()) forma().Edit();
}

// Posts without committing and goes straight back to edit, so the user can keep typing in the same
// row.
void TFCadBorderoFormaspag::gravaForma() {
    if (!editando()) return;
    forma().Post();
    poeEmEdicao();
}

// Proposes the first account of the list, for a new row that is open for writing. A stored row
// keeps its account, and an empty list leaves the field untouched.
void TFCadBorderoFormaspag::primeiraConta() {
    if (!editando() || !formaNova()) return;
    if (!qryContas.Active()) qryContas.Open();
    qryContas.First();
    if (!qryContas.IsEmpty())
        forma().FieldByName("CHCONTASFIN").setValue(qryContas.FieldByName("COD_CONTAS_FIN").Value());
}

void TFCadBorderoFormaspag::openRecord() {
    qryTabela.Close();
    qryTabela.ParamByName(keyParameter).setValue(sessao_ ? sessao_->Codigo() : 0);
    qryTabela.Open();
}

void TFCadBorderoFormaspag::FormShow() {
    TFCadSubModelo::FormShow();
    if (!sessao_ || !forma().Active()) {
        Mensagem(QString::fromUtf8("Forma de pagamento do borderô não informada!"), MessageKind::Alerta);
        setResult(QDialog::Rejected);
        // The window is still inside its own show handling here. The queued call closes it once
        // control is back in the event loop.
        QMetaObject::invokeMethod(
            this, [this] { CloseForm(); }, Qt::QueuedConnection);
        return;
    }
    qryContas.Close();
    qryContas.Open();
    // A stored row found in edit is posted and reopened; one in browse passes through gravaForma
    // unchanged.
    if (formaNova())
        primeiraConta();
    else
        gravaForma();
    edValor->setFocus();
}

void TFCadBorderoFormaspag::FormClose() {
    // what was not posted is dropped; posted changes stay
    runGuarded([this] {
        // After Salvar / Fechar the row is back in browse and nothing is cancelled. After the
        // amount posted by itself the row is in edit again, so what is lost is the typing since
        // then.
        if (editando()) forma().Cancel();
    });
    qryContas.Close();
    TFCadSubModelo::FormClose();
}

void TFCadBorderoFormaspag::spSalvarClick() {
    if (!sessao_) return;
    if (editando()) forma().Post();
    CloseForm();
}

void TFCadBorderoFormaspag::spCancelarClick() {
    if (editando()) forma().Cancel();
    CloseForm();
}

void TFCadBorderoFormaspag::acSalvarExecute() {
    if (!sessao_) return;
    // noted before anything posts: a new form would then look stored
    const bool tinhaCodigo = !formaNova();
    Registro_Alterado = 1;
    if (!editando()) return;
    forma().Post();
    sessao_->Commit();
    poeEmEdicao();
    if (editando()) forma().Post();
    sessao_->Commit();
    // A stored form closes after saving. A new one leaves the window open with a fresh row, so
    // several forms can be entered in a row.
    if (tinhaCodigo) {
        CloseForm();
        return;
    }
    BorderoFormasPag::Nova_Forma(*sessao_);
    primeiraConta();
    edValor->setFocus();
    edValor->selectAll();
}

void TFCadBorderoFormaspag::acCancelarExecute() {
    if (!editando()) return;
    // Has to be read before Cancel, which takes the dataset out of Insert.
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

// The base runs first so that the settings made here have the last word.
void TFCadBorderoFormaspag::dsTabelaStateChange() {
    // the borderô row is never edited here: saving and cancelling act on the form
    TFCadSubModelo::dsTabelaStateChange();
    for (QAction* a : {acIncluir, acEditar, acExcluir})
        a->setEnabled(false);
    for (QAction* a : {acSalvar, acCancelar})
        a->setEnabled(true);
}

bool TFCadBorderoFormaspag::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edValor && sessao_) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            // The row enters edit before the key is judged, since the character is about to change
            // the amount. Filtra_Tecla_Numerica then decides whether the key is swallowed.
            if (!k->text().isEmpty() && k->text().at(0).isPrint()) runGuarded([this] { poeEmEdicao(); });
            if (Filtra_Tecla_Numerica(edValor, k)) return true;
        } else if (event->type() == QEvent::FocusOut) {
            // leaving the amount posts the form (not for another window or a popup taking the focus)
            const Qt::FocusReason razao = static_cast<QFocusEvent*>(event)->reason();
            // The isVisible test keeps a focus loss during hiding or closing from posting what
            // FormClose is meant to drop.
            if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason && isVisible())
                runGuarded([this] { gravaForma(); });
        }
    }
    return TFCadSubModelo::eventFilter(watched, event);
}
