#pragma once

#include "CadDocumentoU.h"

#include <initializer_list>

class MovementHandOff;
class QPushButton;
class TLookupField;

// What the commission payment editors share: the payment's key, the refusals once it has a movement,
// the defaults of a new payment and the movement page following the payment shown.
class TFCadPagamentoComissao : public TFCadDocumento {
    Q_OBJECT
public:
    static const QString kComMovimentoAbrir;
    static const QString kComMovimentoExcluir;

    TLookupField* edCondPag = nullptr;
    QPushButton* sbMovimento = nullptr;
    MovementHandOff* Movimento = nullptr;

    int codigo();
    void acExcluirExecute() override;

protected:
    // FormShow's part after the title: the movement button, the "new" buttons of the lookups whose
    // editor is registered, the payment's rows and movement.
    void mostraPagamento(std::initializer_list<TLookupField*> consultas);
    void FormClose() override;
    void qryTabelaAfterInsert() override;
    bool temMovimento();
    // Refuses with `mensagem` when the payment has a movement; otherwise saves it. False stops.
    bool prepara(const QString& mensagem);
    // The payment shown: its rows read again, then its movement page.
    void registroMostrado();
    // Reads the payment's tied rows again.
    virtual void reabre() = 0;
};
