#pragma once

#include "CadSubModeloU.h"
#include "Money.h"

#include <QDate>
#include <QList>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Dados Prorrogação Título": the charges and new dates of a repurchase or an extension of a title. The
// title editor fills the inputs before showing it modally and reads the results after it closed; only
// "OK" hands results back, "Fechar" and any other close leave them 0 and empty. Its own row (the company
// row) serves nothing.
class TFCadBorderoItens_subret : public TFCadSubModelo {
    Q_OBJECT
public:
    TFCadBorderoItens_subret();

    // Filled by the title editor before showing.
    int Qtd_Dias_Flt = 0;
    db::Money Tx_Encargos;
    QString Dt_PrevBaixa_Ori; // "dd/MM/yyyy"
    db::Money Vl_Original;
    QString Tipo_Juros;

    // Handed back by "OK".
    db::Money Vl_Encargos;
    QString Nova_Dt_Vencimento;
    QString Nova_Dt_PrevBaixa;
    QString Obs_Historico;

    QLineEdit* ed_valor_ori = nullptr;
    QLineEdit* ed_txencargos = nullptr;
    QLineEdit* ed_dtorivenc = nullptr;
    QLineEdit* ed_dtvenc = nullptr;
    QLineEdit* ed_dtprev = nullptr;
    QLineEdit* ed_qtddias = nullptr;
    QComboBox* ed_tipojuros = nullptr;
    QLineEdit* ed_multa = nullptr;
    QLineEdit* ed_valor = nullptr;
    QLineEdit* ed_observacao = nullptr;
    QPushButton* sp_calcula = nullptr;
    QPushButton* sp_descok = nullptr;

    static inline const QString kMsgVencimento =
        QString::fromUtf8("Informe uma Nova Dt. de Vencimento válida!");
    static inline const QString kMsgPrevBaixa =
        QString::fromUtf8("A Nova Dt. de Prev. Baixa deve ser maior que a Dt. Prev. Baixa Ori.!");
    static inline const QString kMsgEncargosVazio =
        QString::fromUtf8("Campo Vl. Encargos Prorrogação não pode ser vazio!!!");
    static inline const QString kMsgVencimentoVazio =
        QString::fromUtf8("Campo Nova Dt. de Vencimento não pode ser vazio!!!");
    static inline const QString kMsgPrevBaixaVazio =
        QString::fromUtf8("Campo Nova Dt. de Prev. Baixa não pode ser vazio!!!");
    static inline const QString kMsgValorInvalido = QString::fromUtf8("Valor inválido!");
    static inline const QString kMsgRecalcular = QString::fromUtf8(
        "A Nova Dt. de Vencimento foi alterada depois do cálculo, clique em \"Calcula\" novamente!!!");

    void sp_calculaClick();
    void sp_descokClick();
    void acFecharExecute() override;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The amount typed in the edit (0 when empty); a message and the focus there when it is no number.
    std::optional<db::Money> valor(QLineEdit* edit);
    void limpaResultados();

    QList<QLineEdit*> valores_;
    // The new due date the last "Calcula" computed from; "OK" takes nothing else.
    QDate calculada_;
};
