#pragma once

#include "BaixaParcial.h"
#include "Money.h"
#include "Query.h"

#include <QObject>
#include <optional>

class QBoxLayout;
class QFrame;
class QLineEdit;
class QWidget;
class TFCadMovimento;
class TLookupField;
namespace ui {
class DbRadioGroup;
}

// The movement editor's panel "Pagamento / Baixa": settled or not, the settlement date, the bank and its
// balance, the value paid, the difference and the due date of the installment made for it. A value paid
// below the total splits the installment at the save (baixa_parcial).
class MovimentoBaixa : public QObject {
    Q_OBJECT
public:
    explicit MovimentoBaixa(TFCadMovimento& editor);

    // Builds the panel into the body's layout.
    void monta(QWidget* corpo, QBoxLayout* layout);

    db::Query qry_saldoatual;

    QFrame* pnBaixa = nullptr;
    ui::DbRadioGroup* rgBaixa = nullptr;
    QWidget* edDtBaixa = nullptr;
    TLookupField* edBanco = nullptr;
    QLineEdit* edValorPago = nullptr;       // the value paid, unbound
    QLineEdit* edDiferenca = nullptr;       // total minus the value paid
    QLineEdit* edDataVenc = nullptr;        // due date of the difference installment, unbound
    ui::DbRadioGroup* rgCustodia = nullptr; // custody: kept hidden and disabled
    QWidget* edDtCustodia = nullptr;
    QLineEdit* edSaldoAtual = nullptr;

    // The value typed in "Valor Pago" (0 when empty or no amount).
    db::Money valorPago() const;
    // The total "Valor Pago" was last filled with.
    db::Money totalMostrado() const { return totalMostrado_; }
    // "Valor Pago" filled with the installment's total, and the difference.
    void mostraValorPago();
    void mostraDiferenca();
    // The balance of the chosen bank.
    void abreSaldo();
    // Leaving the settlement date: a date selects "Sim", no date "Não".
    void saiDataBaixa();
    // The settlement rules of a save (from the settlement date: the rule of leaving it first): the bank,
    // then the partial settlement's refusals.
    void confereBaixa(bool saiuDataBaixa);
    // The payment the last check took for the save under way, handed over once.
    std::optional<baixa_parcial::Pagamento> tomaPagamento();

private:
    // A "Valor Pago" that is no amount is told and takes the focus (true).
    bool recusaValorPago();
    void valorPagoDigitado();
    void baixaEscolhida();
    void custodiaEscolhida();

    TFCadMovimento& editor_;
    db::Money totalMostrado_;
    // The payment of the save under way, taken before the post (the panel shows the total after it).
    std::optional<baixa_parcial::Pagamento> pagamento_;
};
