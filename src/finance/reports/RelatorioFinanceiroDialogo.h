#pragma once

#include "OrderReportDialog.h"
#include "RelatorioFinanceiroSql.h"

#include <functional>

// What the financial report dialogs share over the report choices: a period always applied, a radio
// group across the grid, and the run of a statement into its preview.
class RelatorioFinanceiroDialogo : public OrderReportDialog {
    Q_OBJECT
public:
    using OrderReportDialog::OrderReportDialog;

protected:
    // The two dates on the next row after `rotulo`; the period is always applied.
    void addPeriodoSempre(const QString& rotulo);
    // The caption over the report's options, on the next row.
    void addLegenda();
    // The financial accounts in a drop-down that lists each with its branch and account number (two
    // accounts may share a name); the item's text is the name, its data the key; none chosen.
    void fillBancos(QComboBox* combo);
    // A radio group across the grid on the next row, its first option chosen.
    RadioChoice* addRadio(const QString& titulo, const QStringList& itens, const QString& nome);
    // Runs the statement on qryPrincipal and previews `impressao` while it is open ("Nenhum registro
    // localizado !" without rows); the query is closed afterwards.
    void visualiza(const RelatorioFinanceiroSql& q, const std::function<TForm*()>& impressao);
};
