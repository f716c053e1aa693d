#pragma once

#include "ContactHistoryList.h"

#include <QColor>

// The receivable and payable installments of one contact, newest first, painted by kind and state.
class TFLtHistFinancCliente : public ContactHistoryList {
    Q_OBJECT
public:
    TFLtHistFinancCliente();
    static const ListSpec& Spec();

    QToolButton* sbFiltrar; // the contact search
    void sbFiltrarClick() { searchContact(); }

    // The colours of an installment's cells: text red for payables and investments, blue for receivables;
    // grey when settled, light yellow in custody, else white; a selected cell white on red or blue.
    struct Cores {
        QColor texto;
        QColor fundo;
    };
    static Cores Cores_Movimento(const QString& tipoDC, const QString& baixa, const QString& custodia,
                                 bool selecionada);

protected:
    void FormShow() override;
};
