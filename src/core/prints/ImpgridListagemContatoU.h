#pragma once

#include "ImpModeloU.h"

#include "DataField.h"
#include "GlobaisRelatorioU.h"
#include "Money.h"

#include <vector>

// The print of a list as the user sees it ("Imprime Listagem"): the list's statement and parameter
// values, its visible columns in their order and widths, a sum under each money column and the row
// count. The request Dados_Listagem_Grid is copied when the report is created, so a list printing
// meanwhile never changes what an open preview prints again.
class TFImpgridListagemContato : public TFImpModelo {
    Q_OBJECT
public:
    explicit TFImpgridListagemContato(QWidget* parent = nullptr);

    // A column's slot: its caption, data field, sum caption and sum.
    struct Slot {
        report::Label* lb = nullptr;
        report::DataField* db = nullptr;
        report::Label* lb_ti_sum = nullptr;
        report::Label* lb_sum = nullptr;
        bool soma = false;
        QString campo;
        db::Money total;
    };

    // A last column placed further right (96 dpi pixels) prints the page landscape.
    static constexpr int kLandscapeLeft = 620;

    ListagemGrid Dados;
    db::Query qry_grid;
    report::QueryDataSource dsGrid{&qry_grid};

    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;
    report::Label* lbTotalRegistros = nullptr; // "Total de Registros:"
    report::Label* lbTotal = nullptr;
    std::vector<Slot> columnSlots;

    // Left of the last column placed, in 96 dpi pixels.
    int Left_Atual = 0;
    int Qtde_Registros = 0;

    // Whether a display format takes the money format and a sum.
    static bool isMoneyFormat(const QString& format);

protected:
    void QrBeforePrint() override;
    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;
    void QrAfterPrint() override;
    void DetailBand1AfterPrint(report::Band& band, bool printed);
    void SummaryBand1BeforePrint(report::Band& band, bool& printBand);

private:
    void placeColumns();
};
