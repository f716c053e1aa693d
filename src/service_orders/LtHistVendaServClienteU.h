#pragma once

#include "LtModeloU.h"

class QLineEdit;
class QToolButton;

// Every service a contact was sold, newest first, as HIST_VENDA_SERVICO gives it. The opener may fix the
// contact; otherwise the user searches one by name.
class TFLtHistVendaServCliente : public TFLtModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
public:
    TFLtHistVendaServCliente();
    static const ListSpec& Spec();

    // The contact the opener fixed; 0 lets the user choose.
    int Cod_Cliente = 0;

    QLineEdit* edCliente;
    QToolButton* spLocCliente; // "Filtrar"

    // The contact shown (the hidden key edit): not 0 fills the name and reads the history, 0 closes it.
    int codigo() const { return codigo_; }
    void setCodigo(int codigo);
    void spLocClienteClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int codigo_ = 0;
    bool searching_ = false;
};
