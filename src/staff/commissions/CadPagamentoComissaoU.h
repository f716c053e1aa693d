#pragma once

#include "CadDocumentoU.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>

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
    // The refusal naming the settled installments (number, movement key), in installment order.
    static QString parcelasBaixadas(const QList<std::pair<int, int>>& parcelas);

protected:
    // FormShow's part after the title: the movement button, the "new" buttons of the lookups whose
    // editor is registered, the payment's rows and movement.
    void mostraPagamento(std::initializer_list<TLookupField*> consultas);
    void FormClose() override;
    void qryTabelaAfterInsert() override;
    // A post that unlinks the movement ("Excluir Parcelas") is refused while an installment of the group
    // is settled; the group's installments stay locked until the soft deletion is committed.
    void qryTabelaBeforePost() override;
    bool temMovimento();
    // Refuses with `mensagem` when the payment has a movement; otherwise saves it. False stops.
    bool prepara(const QString& mensagem);
    // The payment shown: its rows read again, then its movement page.
    void registroMostrado();
    // Reads the payment's tied rows again.
    virtual void reabre() = 0;

    // What a listing of open rows starts from: a payment still to be saved, with what was typed in it.
    struct Listagem {
        bool novo = false;
        QList<std::pair<QString, QVariant>> valores;
    };
    // Taken before the listing saves the payment.
    Listagem inicioListagem();
    // Inside the tie's work, on its transaction: the payment holds no row, and either every row chosen went
    // to other payments meanwhile or it is the listing's new payment (nothing was chosen: the picker had
    // nothing open or was left without a choice). A payment the listing saved as new is deleted again;
    // true when refused.
    bool recusaSemLinhas(const Listagem& inicio, bool semLinhas, const QStringList& tomadas);
    // After such a refusal: a new payment back on screen as typed, unsaved, and the rows taken named, or,
    // `semAbertas`, that there is nothing to pay.
    void mostraRecusaSemLinhas(const Listagem& inicio, const QStringList& tomadas, bool semAbertas);
    // Ties or releases rows (CommissionTies) and commits; a failure rolls back and re-reads the rows. A
    // movement made meanwhile on another workstation refuses with `mensagem`, shows the payment as it is
    // now and returns false.
    bool vincula(const QString& mensagem, const std::function<void()>& work);
};
