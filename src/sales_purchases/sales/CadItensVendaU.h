#pragma once

#include "Money.h"
#include "RelModeloU.h"

#include <QPointer>

class DocumentLineEditor;
class QLabel;
class QLineEdit;
class TFCadVenda;
namespace ui {
class DbCurrencyEdit;
class DbEdit;
} // namespace ui

// "Cadastro de Itens da Venda": one line of the sale open in TFCadVenda. The dialog has no record of its
// own: its inputs edit the editor's current line (appended or in edit), every post goes through the
// editor's line rules, and "Salvar" on a new line goes on to the next one.
class TFCadItensVenda : public TFRelModelo {
    Q_OBJECT
public:
    explicit TFCadItensVenda(TFCadVenda* venda);
    ~TFCadItensVenda() override;

    DocumentLineEditor* editor = nullptr;
    ui::DbEdit* edEspecificacao = nullptr;
    QLineEdit* edDtUltVenda = nullptr;
    QLineEdit* edPrUltVenda = nullptr;
    QLineEdit* edUnidadeVenda = nullptr;
    QLabel* lbEstoque = nullptr;
    QLineEdit* edEstoque = nullptr;
    ui::DbCurrencyEdit* edTotalParcial = nullptr;
    QLineEdit* edTotalVenda = nullptr;
    QPushButton* sbHistVenda = nullptr;
    QPushButton* sbHistFinanc = nullptr;

    void spOkClick() override;      // "Salvar"
    void spCancelaClick() override; // "Fechar"
    // "Recalcular Preço Unitário.": the measures times the retail price.
    void sbCalcPrecoClick();

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    db::Query& line();
    bool lineEditing();
    void dbChProdutoChange();
    void post();
    void showTotalVenda();
    void openHistory(const QString& className);
    // Group type "U" may not type this field: the notice, and false.
    bool restrictedField(const QString& caption);

    QPointer<TFCadVenda> venda_;
    QVariant shownProduct_;
    bool following_ = false;
    bool newLine_ = false; // the line was appended in this dialog: "Salvar" goes on to the next
};
