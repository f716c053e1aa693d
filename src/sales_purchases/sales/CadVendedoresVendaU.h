#pragma once

#include "CadSubModeloU.h"

#include <QPointer>

class InlineRowsGrid;
class QLineEdit;
class QPushButton;
class TFCadVenda;

// "Comissão Vendedores (vendas consolidadas)": the salespeople rows of the sale open in TFCadVenda, typed in
// the grid (salesperson picked by name, the percentage) on the editor's own rows (qryvendedoresitens); each
// change is stored at once by the editor. Every button does nothing while the sale has no key.
class TFCadVendedoresVenda : public TFCadSubModelo {
    Q_OBJECT
public:
    // A paid row (tied to a commission payment) is neither changed nor deleted.
    static inline const QString kComissaoPaga = "Comissão já paga: não pode ser alterada nem excluída.";
    // The database's own text (EX_VENDEDOR_DEVOLUCAO).
    static inline const QString kDevolucao = "Uma devolução ao fornecedor não tem vendedor nem comissão!";

    explicit TFCadVendedoresVenda(TFCadVenda* venda);
    ~TFCadVendedoresVenda() override;

    InlineRowsGrid* GRIDFUNCIONARIOS = nullptr;
    QLineEdit* edVlComissao = nullptr; // "Vl Total Comissão:"
    QPushButton* spPrimeiro = nullptr;
    QPushButton* spAnterior = nullptr;
    QPushButton* spProximo = nullptr;
    QPushButton* spUltimo = nullptr;
    QPushButton* spIncluirVend = nullptr;
    QPushButton* spEditarVend = nullptr;
    QPushButton* spExcluirVend = nullptr;
    QPushButton* spSalvarVend = nullptr;
    QPushButton* spCancelarVend = nullptr;
    QPushButton* spFecharVend = nullptr;

    // The base's own record is not used.
    void acIncluirExecute() override {}
    void acEditarExecute() override {}
    void acExcluirExecute() override {}
    void acSalvarExecute() override {}
    void acCancelarExecute() override {}

protected:
    void FormShow() override;
    void FormClose() override;

private:
    db::Query& rows();
    bool editing();
    void showTotal();
    // The current row is paid, as read or as stored now: told, and true.
    bool recusaPaga();
    // Runs a post or a deletion of the rows; the database's refusal of a paid row is told plainly, the row
    // put back as stored, and false returned.
    bool guardaPaga(const std::function<void()>& grava);
    // Posts the row being typed, under the paid-row guard; false when it was refused.
    bool gravaLinha();
    // Runs a button's action only for a sale with a key.
    void act(const std::function<void()>& action);

    QPointer<TFCadVenda> venda_;
    db::Query::Event beforeEditAnterior_; // the rows' own handler, given back on closing
};
