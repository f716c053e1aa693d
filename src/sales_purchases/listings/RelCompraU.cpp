/*
 * Collects the choices for the purchases listing and previews the result. On OK, Monta_SQL turns
 * the inputs into Choices and has PurchaseListingQuery build the statement, then the preview
 * creates a TFImpCompra over qryPrincipal. A refused input stops this before anything is
 * previewed.
 */
#include "RelCompraU.h"

#include "GeralU.h"
#include "ImpCompraU.h"
#include "RadioChoice.h"
#include "RotinasU.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The suppliers offered: contacts of category 2.
const QString kFornecedores = "select nome from TBL_CLIENTE\nWHERE CH_COD_CATEG=2\norder by nome";
const QStringList kComparacoes = {"", ">", "=", "<"};

} // namespace

TFRelCompra::TFRelCompra() : OrderReportDialog(PurchaseListingQuery::ordens()) {
    setObjectName("FRelCompra");
    setWindowTitle("Listagem de Compras");
    Tag = kScreen;
    auto* faixa = new QLabel("Opções para selecionamento de Compras.", Panel1);
    faixa->setObjectName("lbOpcoes");
    grid->addWidget(faixa, nextRow++, 0, 1, 2);
    rgFornecedor = addChoice("Fornecedor", cbFornecedor, "cbFornecedor");

    rgValor = addAmountChoice("Valor da Compra", {"Todos", ">", "=", "<"}, edprecovalor);
    rgValor->setObjectName("rgValor");
    edprecovalor->setObjectName("edprecovalor");

    addPeriod();
    addOrder();
}

void TFRelCompra::updateInputs() {
    OrderReportDialog::updateInputs();
    cbFornecedor->setEnabled(rgFornecedor->index() == 1);
    edprecovalor->setEnabled(rgValor->index() > 0);
}

void TFRelCompra::FormShow() {
    TFRelModelo::FormShow();
    // The suppliers are read again at each showing, so the list follows the table.
    runGuarded([this] { fill(cbFornecedor, kFornecedores, true); });
    rgFornecedor->setIndex(0);
    rgPeriodo->setIndex(0);
    rgValor->setIndex(0);
    // Called outright so the inputs match the choices even when setIndex changed nothing.
    updateInputs();
}

std::optional<OrderReportQuery> TFRelCompra::Monta_SQL() {
    PurchaseListingQuery::Choices c;
    // A false result means the period was refused, and no statement is built.
    if (!periodo(c.periodo)) return std::nullopt;
    // a supplier chosen from an empty list selects no purchase
    if (rgFornecedor->index() == 1) c.fornecedor = cbFornecedor->currentText();
    if (rgValor->index() > 0) {
        const auto valor = typedAmount(edprecovalor);
        if (!valor) return std::nullopt;
        // With "=" chosen the index is 2, which picks "=" from kComparacoes.
        c.valor = PurchaseListingQuery::Valor{kComparacoes.at(rgValor->index()), *valor};
    }
    c.ordem = ordem();
    return PurchaseListingQuery::build(c);
}

void TFRelCompra::spOkClick() {
    const auto q = Monta_SQL();
    if (!q) return;
    preview(*q, [this] { return createForm<TFImpCompra>(this, &qryPrincipal); });
}
