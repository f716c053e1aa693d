#pragma once

#include "CadBorderoLinhaU.h"

#include <QString>

class BorderoSessao;
class QPushButton;
namespace db {
class Query;
}
namespace ui {
class DbCurrencyEdit;
class DbDateEdit;
class DbLookupCombo;
class DbMemo;
} // namespace ui

// "Formas de pagamento Bordero": one payment form of the borderô open in the borderô editor. The window
// has no row of its own: its inputs edit the session's current form (qryFormas), which the borderô
// editor appended or put in edit before showing it; each post goes through the session's form hooks.
//
// Opener's Qt properties: `Sessao` (the BorderoSessao) and `Cod_Registro` (the borderô).
class TFCadBorderoFormaspag : public TFCadBorderoLinha {
    Q_OBJECT
    Q_PROPERTY(QObject* Sessao READ sessaoObjeto WRITE setSessao)
public:
    TFCadBorderoFormaspag();
    ~TFCadBorderoFormaspag() override;
    static const EditorSpec& Spec();

    void setSessao(QObject* sessao);

    // Every financial account, for "Conta - Origem".
    db::Query qryContas;

    ui::DbDateEdit* edDtVencimento = nullptr;
    ui::DbCurrencyEdit* edValor = nullptr;
    ui::DbLookupCombo* cbConta = nullptr;
    ui::DbMemo* mmObs = nullptr;
    QPushButton* spSalvarForma = nullptr;   // "Salvar / Fechar"
    QPushButton* spCancelarForma = nullptr; // "Cancelar"

    void spSalvarClick();
    // Ctrl+S: post twice with commits, then close (a form that had a code) or chain a new form.
    void acSalvarExecute() override;
    // Ctrl+Z: the form's pending changes are dropped; the window stays.
    void acCancelarExecute() override;
    void acIncluirExecute() override {}
    void acEditarExecute() override {}
    void acExcluirExecute() override {}

protected:
    void FormShow() override;
    void FormClose() override;
    void openRecord() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Query& forma();
    bool formaNova();
    // Posts the form when edited or inserted and puts it back into edit.
    void gravaForma();
    // A new form takes the first account.
    void primeiraConta();
    // A form with a generated payable keeps its amount, date and account.
    void travaGerada();
};
