#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class TFCadVenda;

// The sale's salespeople (the editor's qryvendedoresitens, edited in the "Vendedores" window): each row is
// durable at once and the sale shows the commission total the database kept. A saved sale without any gets
// the logged-in user's salesperson; a salesperson chosen on a row brings the commission percentage. A return
// to the supplier ("Tipo Saída" Devolução) has none.
class SaleSalespeople : public QObject {
    Q_OBJECT
public:
    explicit SaleSalespeople(TFCadVenda& venda);

    // The rows with their labels and rules, and the salespeople to choose from.
    void setUp();
    void reopen(const QVariant& locate = {});
    // The name of the sale's first salesperson row (by key), empty when it has none.
    QString primeiroVendedor(int venda);
    // The logged-in user's salesperson gets the first row of a sale without any.
    void primeiroVendedor();
    // "Vendedores": the sale saved, then the salespeople window on its rows; refused for a return.
    void sbcomissaovendClick();

private:
    void vendedorEscolhido();
    // The sale on screen is a return to the supplier.
    bool devolucao();

    TFCadVenda& venda_;
};
