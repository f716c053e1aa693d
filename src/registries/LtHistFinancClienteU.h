#pragma once

#include "LtModeloU.h"

#include <QColor>

class QLineEdit;
class QToolButton;

// The receivable and payable installments of one contact, newest first, painted by kind and state.
class TFLtHistFinancCliente : public TFLtModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
public:
    TFLtHistFinancCliente();
    static const ListSpec& Spec();

    // The contact the opener fixed; 0 lets the user choose.
    int Cod_Cliente = 0;

    QLineEdit* edCliente;
    QToolButton* sbFiltrar;

    // The contact shown (the hidden code box): not 0 fills the name and reads its installments, 0 empties
    // the grid.
    int codigo() const { return codigo_; }
    void setCodigo(int codigo);
    void sbFiltrarClick();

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
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int codigo_ = 0;
    bool searching_ = false;
};
