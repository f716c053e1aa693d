#pragma once

#include "KitDestinoU.h"
#include "RelModeloU.h"

class QComboBox;
class QLabel;

// "Insere Kit": drops the lines of a kit into the document that opened it. The opener sets
// Tipo_Documento ("V" sale, "OM" budget, "OS" service order) and Destino_Kit, the document's lines.
class TFCadItensKit_venda : public TFRelModelo {
    Q_OBJECT
    Q_PROPERTY(QString Tipo_Documento MEMBER Tipo_Documento)
    Q_PROPERTY(KitTarget* Destino_Kit MEMBER Destino_Kit)
public:
    TFCadItensKit_venda();
    static constexpr int Screen = 0;

    QString Tipo_Documento;
    KitTarget* Destino_Kit = nullptr;

    QComboBox* cbKit;
    QLabel* lbObs;

    void spOkClick() override;

protected:
    void FormShow() override;

private:
    bool inserido_ = false;
};
