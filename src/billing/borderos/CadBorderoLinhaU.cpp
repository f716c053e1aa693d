/*
 * Gives the windows that edit one row of a borderô their common edit state, number boxes, buttons
 * and save sequence. The row belongs to a query inside the session, chosen by the pointer to
 * member passed at construction, so the same code serves different kinds of row. The session
 * pointer starts empty and linha() needs it set.
 */
#include "CadBorderoLinhaU.h"

#include "BorderoSessao.h"
#include "GeralU.h"
#include "Query.h"
#include "RotinasU.h"

#include <QAction>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QToolButton>

TFCadBorderoLinha::TFCadBorderoLinha(db::Query BorderoSessao::*linha)
    : TFCadSubModelo(nullptr), linha_(linha) {}

QObject* TFCadBorderoLinha::sessaoObjeto() const {
    return sessao_.data();
}

db::Query& TFCadBorderoLinha::linha() {
    return (*sessao_).*linha_;
}

// Answers false without a session, so cancelling also works in a window that never got one.
bool TFCadBorderoLinha::editando() {
    if (!sessao_) return false;
    const db::DataSetState s = linha().State();
    return s == db::DataSetState::Insert || s == db::DataSetState::Edit;
}

void TFCadBorderoLinha::poeEmEdicao() {
    if (linha().Active() && linha().State() == db::DataSetState::Browse && !linha().IsEmpty()) linha().Edit();
}

void TFCadBorderoLinha::escondeBotoesRegistro() {
    for (QToolButton* b : {spIncluir, spEditar, spSalvar, spExcluir, spCancelar, spFechar})
        b->hide();
}

QPushButton* TFCadBorderoLinha::botao(const char* nome, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), PanelBtn2);
    b->setObjectName(nome);
    // Pressing a button is no leaving of a number: the action posts by itself.
    b->setFocusPolicy(Qt::NoFocus);
    PanelBtn2->layout()->addWidget(b);
    return b;
}

bool TFCadBorderoLinha::linhaInformada(const QString& mensagem) {
    if (sessao_ && linha().Active()) return true;
    Mensagem(mensagem, MessageKind::Alerta);
    setResult(QDialog::Rejected);
    // Queued, so the window does not close while the caller is still running in it.
    QMetaObject::invokeMethod(
        this, [this] { CloseForm(); }, Qt::QueuedConnection);
    return false;
}

void TFCadBorderoLinha::descartaPendente() {
    runGuarded([this] {
        if (editando()) linha().Cancel();
    });
}

void TFCadBorderoLinha::spCancelarClick() {
    if (editando()) linha().Cancel();
    CloseForm();
}

bool TFCadBorderoLinha::completaGravacao(bool tinhaCodigo) {
    sessao_->Commit();
    poeEmEdicao();
    if (editando()) linha().Post();
    sessao_->Commit();
    if (!tinhaCodigo) return false;
    CloseForm();
    return true;
}

bool TFCadBorderoLinha::teclaNumerica(QObject* caixa, QEvent* event, bool filtra,
                                      const std::function<void()>& grava) {
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Backspace and the arrows carry no printable text and do not start an edit here.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) runGuarded([this] { poeEmEdicao(); });
        return filtra && Filtra_Tecla_Numerica(static_cast<QLineEdit*>(caixa), k);
    }
    if (saida_.primeira(event)) {
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(event)->reason();
        // The visibility test keeps a focus loss caused by hiding the window from saving the row.
        if (razao != Qt::PopupFocusReason && razao != Qt::ActiveWindowFocusReason && isVisible())
            runGuarded(grava);
    }
    return false;
}

void TFCadBorderoLinha::dsTabelaStateChange() {
    TFCadSubModelo::dsTabelaStateChange();
    // Set after the base class has had its turn, so these states prevail over its own.
    for (QAction* a : {acIncluir, acEditar, acExcluir})
        a->setEnabled(false);
    for (QAction* a : {acSalvar, acCancelar})
        a->setEnabled(true);
}
