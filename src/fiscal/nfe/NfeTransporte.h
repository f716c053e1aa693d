#pragma once

#include <QWidget>

class QTabWidget;
class TLookupField;
namespace db {
class Query;
}
namespace ui {
class DbComboBox;
class DbCurrencyEdit;
class DbLookupCombo;
class DbMaskEdit;
} // namespace ui

// The NF-e editor's page "Transporte" and its page "Dados Transporte": the freight mode, the carrier, the
// municipality and CFOP of the ICMS retained on the transport with its values, the vehicle and the
// trailer. The page of the volumes goes beside it in `pcTransporte`.
class NfeTransporte : public QWidget {
    Q_OBJECT
public:
    // `naturezas` lists the transport's natures of operation.
    NfeTransporte(QTabWidget* abas, db::Query& nota, db::Query& naturezas);

    QTabWidget* pcTransporte;
    QWidget* tsDadosTransporte;
    TLookupField* edTransportadora;
    TLookupField* edMunicipioTransporte;
    ui::DbLookupCombo* cbCfopTransporte;
    ui::DbCurrencyEdit* edVlServTransp;
    ui::DbCurrencyEdit* edBcRetTransp;
    ui::DbCurrencyEdit* edAliqRetTransp;
    ui::DbCurrencyEdit* edIcmsRetTransp;
    ui::DbMaskEdit* edPlacaVeiculo;
    ui::DbComboBox* cbUfVeiculo;
    ui::DbMaskEdit* edPlacaReboque;
    ui::DbComboBox* cbUfReboque;
};
