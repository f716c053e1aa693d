#pragma once

#include "Query.h"
#include "TFormU.h"

#include <QObject>
#include <QString>
#include <QVariant>

class BorderoSessao;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TFCadBordero;
namespace ui {
class DbGrid;
}

// The borderô editor's page "Formas Pagamento Bordero" (the payment forms, edited in
// "TFCadBorderoFormaspag") and its panel "Movimentações Financeiras Geradas" with "Gera Mov.", "Excluir"
// and "Excluir Todos". The receivables and payables are made by "TFCadMovimento" in its self-closing
// mode for the borderô, reached through the form registry: "Gera Mov." and the installment's opening stay
// disabled while it is not registered.
class BorderoFormasPag : public QObject {
    Q_OBJECT
public:
    static inline const QString kClasseForma = "TFCadBorderoFormaspag";
    static inline const QString kClasseMovimento = "TFCadMovimento";
    static inline const QString kMsgFormaMovimento = QString::fromUtf8(
        "Item Forma Pagamento não pode ser excluido pois possui uma movimentação financeira gerada exclua a "
        "movimentação em (Movimentação Financeira Geradas) para depois excluir o Item!!!");
    static inline const QString kMsgFormaAlterada = QString::fromUtf8(
        "Esta Forma de Pagamento não pode ser alterada pois possui uma movimentação financeira gerada, "
        "primeiro exclua a movimentação em (Movimentação Financeira Geradas) para depois alterar esta "
        "Forma de Pagamento!!!");
    static inline const QString kMsgFormaValor =
        QString::fromUtf8("O campo \"Vl. Total\" deve ser maior que zero!");
    static inline const QString kMsgDiferenca = QString::fromUtf8(
        "Total Valor Formas de Pagamento diferente do Vl.Liquido Liberado, deseja continuar?");
    static inline const QString kMsgNaoCriado = QString::fromUtf8("O movimento não foi criado!");
    static inline const QString kMsgExcluiParcela =
        QString::fromUtf8("Deseja realmente excluir  a parcela já gerada?");
    static inline const QString kMsgExcluiTodas =
        QString::fromUtf8("Deseja realmente excluir todas as parcelas já geradas?");

    // Builds the page into the editor's PageControl1 and the movements panel beside it.
    explicit BorderoFormasPag(TFCadBordero* editor);

    // Appends a form to the session's forms with today, "N" and what is still to be paid.
    static void Nova_Forma(BorderoSessao& sessao);

    // A borderô was shown: forms, total and movements read again.
    void Documento_Mostrado();

    void spincluir_formaspagClick();
    void speditar_formaspagClick();
    void spexcluir_formaspagClick();
    void sbMovimentoClick();
    void sbexcluiparcelaClick();
    void sbApagaParcClick();
    // The editor closes: the movement list's shared transaction is committed and left inactive.
    void Fecha();
    // Opens the selected installment in the movement editor.
    void abreParcela();

    db::Query qryMovimentos;

    QWidget* tsFormas = nullptr;
    ui::DbGrid* DBGrid_formaspag = nullptr;
    QLabel* lbTotal = nullptr;
    QToolButton* spincluir_formaspag = nullptr;
    QToolButton* speditar_formaspag = nullptr;
    QToolButton* spexcluir_formaspag = nullptr;
    QWidget* pnMovimentos = nullptr;
    ui::DbGrid* DBGrid_movimentos = nullptr;
    QPushButton* sbMovimento = nullptr;
    QPushButton* sbexcluiparcela = nullptr;
    QPushButton* sbApagaParc = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BorderoSessao& sessao();
    bool salvaBordero();
    void releBordero();
    // Re-reads the forms selecting `codigo` (else the last) and shows their total.
    void releFormas(const QVariant& codigo = QVariant());
    void releMovimentos(const QVariant& codigo = QVariant());
    void mostraTotal();
    void abreForma(bool inclusao);
    // Deleting receivables: the borderô's rights and the movements' delete right; false after telling.
    QList<Direito> direitosParcelas();
    bool autorizado(const char* botao);
    // One movement made without the user; its group key, 0 when none was made.
    int geraMovimento(const QList<std::pair<const char*, QVariant>>& campos);
    // Runs a deletion on the editor's transaction: all of it or nothing; everything re-read.
    template <class Work> void exclui(Work&& work);
    void seleciona(db::Query& q);
    // The checks of a form's post, inside its transaction: an amount above 0, a new form only on a borderô
    // not validated, and a form with a payable keeps its amount, date and account.
    void confereForma(db::Query& q);
    void applyState();

    TFCadBordero* editor_;
    QVariant formaGravada_;
    bool focoFormas_ = false;
};
