#pragma once

#include "CadPagamentoComissaoU.h"
#include "CommissionTies.h"

#include <functional>

class MovementHandOff;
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

// One payment of a salesperson's commission rows (TBL_COMISSAOVEND) from two sources, consolidated sales
// and service orders, each on its page; the sums are kept by the database and only read back here. The
// payable movement has origin 9.
class TFCadComissaoVend : public TFCadPagamentoComissao {
    Q_OBJECT
public:
    static constexpr int kTela = 271;

    TFCadComissaoVend();
    ~TFCadComissaoVend() override;
    static const EditorSpec& Spec();

    // One page's rows: their source, query, grid and buttons.
    struct Pagina {
        const CommissionSource* fonte = nullptr;
        db::Query qry;
        ui::DbGrid* grid = nullptr;
        QPushButton* listar = nullptr;
        QPushButton* excluir = nullptr;
        QPushButton* excluirTodos = nullptr;
    };

    TLookupField* edVendedor = nullptr;
    ui::DbMemo* edObs = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QTabWidget* PageControl2 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* tsVendas = nullptr;
    QWidget* tsOS = nullptr;
    QPushButton* sbListagemProd = nullptr;
    QPushButton* sbExcluir = nullptr;
    QPushButton* sbExcluir_todos = nullptr;
    QPushButton* splistarcomissoesos = nullptr;
    QPushButton* sbexcluir_os = nullptr;
    QPushButton* sbExcluirtodos_os = nullptr;
    QPushButton* sbApagaParc = nullptr;
    QPushButton* sbImprimir = nullptr;
    ui::DbGrid* grdVendas = nullptr;
    ui::DbGrid* grdOS = nullptr;
    ui::DbCurrencyEdit* edTotal = nullptr;
    ui::DbCheckBox* cbPago = nullptr;

    Pagina vendas;
    Pagina os;

    void listar(Pagina& p);
    void excluir(Pagina& p);
    void excluirTodos(Pagina& p);
    void sbImprimirClick();

protected:
    void FormShow() override;

private:
    void reabre() override;
    // The tie work through vincula, then the payment and its rows read again.
    void aplica(const QString& mensagem, const std::function<void()>& work);
    void montaPagina(Pagina& p, const CommissionSource& fonte, QWidget* pagina, QPushButton* listar,
                     QPushButton* excluir, QPushButton* excluirTodos, ui::DbGrid* grid);
};
