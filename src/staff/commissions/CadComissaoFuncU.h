#pragma once

#include "CadPagamentoComissaoU.h"
#include "CommissionTies.h"
#include "MovementHandOff.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TLookupField;
namespace ui {
class DbGrid;
class DbMemo;
class DbCheckBox;
class DbCurrencyEdit;
} // namespace ui

// One payment of an employee's commission rows (TBL_COMISSAOFUNC): the rows tied to it from the open ones
// the picker offers, their total kept by the database, and the payable movement of origin 8.
class TFCadComissaoFunc : public TFCadPagamentoComissao {
    Q_OBJECT
public:
    static constexpr int kTela = 269;

    TFCadComissaoFunc();
    ~TFCadComissaoFunc() override;
    static const EditorSpec& Spec();
    // The parcel grid's columns of a commission payment's movement page.
    static void colunasParcelas(MovementHandOff& movimento);
    // The movement hand-off of a commission payment: a payable of `origem` tied by CHMOVIMENTO, dated by
    // DT_CADASTRO, worth VL_COMISSAO, to the contact in `colContato`.
    static MovementHandOffConfig configMovimento(int tela, int origem, const QString& prefixo,
                                                 const QString& tabela, const QString& colContato);
    // A strip button that Enter never presses.
    static QPushButton* botao(const QString& text, const QString& name, QWidget* parent);

    TLookupField* edFuncionario = nullptr;
    QLabel* lbFuncionario = nullptr;
    ui::DbMemo* edObs = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QPushButton* sbListagemProd = nullptr;
    QPushButton* sbExcluir = nullptr;
    QPushButton* sbExcluir_todos = nullptr;
    QPushButton* sbApagaParc = nullptr;
    QPushButton* sbImprimir = nullptr;
    ui::DbGrid* grdServicos = nullptr;
    ui::DbCurrencyEdit* edTotal = nullptr;
    ui::DbCheckBox* cbPago = nullptr;

    // The tied rows with their order and service.
    db::Query qryServicos;

    void sbListagemProdClick();
    void sbExcluirClick();
    void sbExcluir_todosClick();
    void sbImprimirClick();

protected:
    // The rows' source; the salesperson payment has its own.
    virtual const CommissionSource& fonte() const { return CommissionSource::servFunc(); }

    void FormShow() override;

private:
    void reabre() override;
    // The payment's total as the database sums it, posted when the shown value differs.
    void atualizaTotal();
};
