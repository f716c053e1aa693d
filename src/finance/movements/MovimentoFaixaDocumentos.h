#pragma once

#include "MovDocumentos.h"

#include <QList>
#include <QObject>

class QBoxLayout;
class QPushButton;
class QWidget;
class TFCadMovimento;

// The movement editor's strip under the settlement: the documents made from the saved installment
// ("Gerar Lembrete", "Recibo", "Boleto", "Duplicata", "Nt. Promissória") and "Excluir Parcelas". The slip's
// button stays hidden and waits for the slip editor too.
class MovimentoFaixaDocumentos : public QObject {
    Q_OBJECT
public:
    explicit MovimentoFaixaDocumentos(TFCadMovimento& editor);

    // Builds the strip into the body's layout.
    void monta(QWidget* corpo, QBoxLayout* layout);
    // The documents' buttons follow the installment on screen: enabled once it is saved.
    void mostraParcela(bool salvo);

    QList<QPushButton*> botoesDocumentos; // reminder, receipt, slip, trade bill, promissory note
    QPushButton* spExcluiParcelas = nullptr;

    // The documents made from the saved installment, and its reminder.
    void sbGeraReciboClick();
    void sbGeraBoletoClick();
    void Sp_b_duplicataClick();
    void Sp_b_ntpromissoriaClick();
    void SPGERARClick();

private:
    mov_documentos::Parcela_Documento parcelaDocumento();

    TFCadMovimento& editor_;
};
