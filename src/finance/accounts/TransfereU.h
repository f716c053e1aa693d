#pragma once

#include "Money.h"
#include "RelModeloU.h"

#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Moves an amount between two financial accounts: a settled payable on the source and a settled
// receivable on the destination, both transfer movements on the system entries and invoice type
// "TRANSF. ENTRE CONTAS-BANCO", written in one transaction.
class TFTransfere : public TFRelModelo {
    Q_OBJECT
public:
    TFTransfere();
    static constexpr int kScreen = 230;

    QComboBox* cbOrigem;
    QLineEdit* edSaldoOrigem;
    QComboBox* cbDestino;
    QLineEdit* edSaldoDestino;
    QLineEdit* edValor;
    QLabel* lbObs;
    QPushButton* spNova;

    // "Transferir".
    void spOkClick() override;
    // "Nova Transferência": the accounts read again, the first one chosen on both sides.
    void spNovaClick();

    static inline const QString kMsgContasIguais =
        "A \"Conta-Origem\" deve ser diferente da \"Conta-Destino\"!!!";
    static inline const QString kMsgValor = "O campo \"Valor\" de ser maior que zero!!!";
    static inline const QString kMsgSemConta = "Escolha a \"Conta-Origem\" e a \"Conta-Destino\"!!!";

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Lado {
        int conta = 0;
        QString nome;
        int entrada = 0; // chart-of-accounts entry
        QString tipoDc;
    };
    void carrega();
    void limpa();
    void mostraSaldo(QComboBox* combo, QLineEdit* saldo);
    // The payable and the receivable with their items, settled, in one transaction.
    void grava(const Lado& origem, const Lado& destino, db::Money valor);

    QVariant entradaDebito_, entradaCredito_, tipoFatura_;
};
