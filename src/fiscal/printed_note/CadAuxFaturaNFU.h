#pragma once

#include "RelModeloU.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class RadioChoice;

// "Seleção de Faturas": picks the movement installment, service order or sale of the invoice window's
// current row among the note customer's, shows what it is worth, and posts the row. A new row is followed
// by a fresh one, so several documents are billed in a row.
class TFCadAuxFaturaNF : public TFRelModelo {
    Q_OBJECT
    Q_PROPERTY(QVariant Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(QVariant Cod_Nota MEMBER Cod_Nota)
public:
    TFCadAuxFaturaNF();

    // The invoice window's rows; the picker edits the current one.
    db::Query* Fatura = nullptr;
    QVariant Cod_Cliente;
    QVariant Cod_Nota;

    enum Opcao { Movimento = 0, OS = 1, Venda = 2 };

    RadioChoice* rgOpcao;
    QGroupBox* gbGrupo[3];
    QLineEdit* edNumero[3];
    QPushButton* spPesquisa[3];
    QLineEdit* edMovValor;
    QLineEdit* edMovDtFat;
    QLineEdit* edMovDtVenc;
    QLineEdit* edMovParcela;
    QLineEdit* edOSValor;
    QLineEdit* edOSDtEnt;
    QLineEdit* edVendaValor;
    QLineEdit* edVendaData;

    void spOkClick() override;
    void spCancelaClick() override;
    void escolhe(int opcao);
    void pesquisa(int opcao);

protected:
    void FormShow() override;

private:
    void carregaDetalhes();
    // The row in edit, put there when it was shown.
    bool editaFatura();
    int chave(const char* campo) const;
    void escreve(const char* campo, int valor);
};
