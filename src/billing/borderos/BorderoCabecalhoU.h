#pragma once

#include <QList>
#include <QVariant>
#include <QWidget>

class TFCadBordero;

// The borderô editor's header: dates, portfolio and rates, the contract with its client, credit limit,
// validity and the totals of its open and overdue titles, and the IOF and NFS-e marks. A new borderô takes
// its rates from the chosen contract and the settings. Its inputs are the editor's members of their names.
class BorderoCabecalho : public QWidget {
public:
    BorderoCabecalho(TFCadBordero& editor, QWidget* parent);

    // The contract's key changed: its boxes show it and, while editing, a new borderô takes its rates.
    void Contrato_Mudou(const QVariant& key);
    // Clears the client, limit and validity beside the contract.
    void Limpa_Contrato();
    // The contract's open and overdue titles, as stored now.
    void Mostra_Totais();
    // The inputs locked once the borderô holds titles.
    QList<QWidget*> Campos() const;

private:
    TFCadBordero& editor_;
};
