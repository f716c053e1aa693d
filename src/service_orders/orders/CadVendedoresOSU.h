#pragma once

#include "CadSubModeloU.h"

class InlineRowsGrid;
class RowButtons;
class ServiceOrderSellers;
namespace ui {
class DbCurrencyEdit;
}

// "Comissão Vendedores (O.S.)": the seller rows of the order open in its editor, typed in the grid (seller
// by name, the two percentages), with the order's seller sums in the footer. It has no rows of its own:
// it works on the editor's seller dataset and header; every button does nothing while the order has no
// key. A row still pending when the window closes gets the editor's save question.
class TFCadVendedoresOS : public TFCadSubModelo {
    Q_OBJECT
public:
    TFCadVendedoresOS(ServiceOrderSellers& sellers, db::Query& header);

    InlineRowsGrid* GRIDFUNCIONARIOS;
    ui::DbCurrencyEdit* edComissaoProd;
    ui::DbCurrencyEdit* edComissaoServ;
    ui::DbCurrencyEdit* edComissaoTotal;
    RowButtons* Botoes; // sps_primeiro … sps_cancelar

protected:
    void FormShow() override;
    bool FormCloseQuery() override;

private:
    ServiceOrderSellers& sellers_;
    db::Query& header_;
};
