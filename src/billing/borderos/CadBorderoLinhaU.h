#pragma once

#include "CadSubModeloU.h"
#include "SaidaUnica.h"

#include <QPointer>
#include <QString>
#include <functional>

class BorderoSessao;
class QPushButton;
namespace db {
class Query;
}

// The editor of one row of the borderô open in the borderô editor (a title, a payment form). The window
// has no row of its own to edit: its inputs edit the session's current row, which the borderô editor
// appended or put in edit before showing it; saving and cancelling act on that row.
class TFCadBorderoLinha : public TFCadSubModelo {
    Q_OBJECT
public:
    QObject* sessaoObjeto() const;

    // "Cancelar": the row's pending changes are dropped and the window closes.
    void spCancelarClick();

protected:
    // `linha` is the session's query whose current row the window edits.
    explicit TFCadBorderoLinha(db::Query BorderoSessao::*linha);

    db::Query& linha();
    bool editando();
    void poeEmEdicao();

    // The record buttons give way to the window's own push buttons on PanelBtn2.
    void escondeBotoesRegistro();
    QPushButton* botao(const char* nome, const char* texto);

    // Without a session or its open rows the message is shown and the window closes (false).
    bool linhaInformada(const QString& mensagem);
    // What was not posted is dropped; posted changes stay.
    void descartaPendente();
    // After the save's first post: commit, post again and commit; a row that had a code closes the
    // window (true).
    bool completaGravacao(bool tinhaCodigo);
    // A number box of the row: a printable key puts the row in edit (and with `filtra` only numeric keys
    // pass); leaving the box runs `grava` (not for another window or a popup taking the focus). True when
    // the key was eaten.
    bool teclaNumerica(QObject* caixa, QEvent* event, bool filtra, const std::function<void()>& grava);

    // The window's own row is never edited: saving and cancelling act on the session's row.
    void dsTabelaStateChange() override;

    QPointer<BorderoSessao> sessao_;

private:
    db::Query BorderoSessao::*linha_;
    SaidaUnica saida_;
};
