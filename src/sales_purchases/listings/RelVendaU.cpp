/*
 * Collects the choices for the sales listing, of consolidated sales or of quotes, and previews it.
 * On OK, Monta_SQL fills the Choices from the inputs and SaleListingQuery builds the statement,
 * then a TFImpVenda is created over qryPrincipal. A refused period or amount ends the click
 * without a preview.
 */
#include "RelVendaU.h"

#include "GeralU.h"
#include "ImpVendaU.h"
#include "RadioChoice.h"
#include "RotinasU.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Every contact's name: contacts of one name are all matched.
const QString kClientes = "select nome FROM TBL_CLIENTE order by nome";
// Must follow rgValor's captions. The order differs from the purchases dialog, where index 1 is
// ">" and not "<", so the two lists are not interchangeable.
const QStringList kComparacoesRelVenda = {"", "<", "=", ">"};

} // namespace

// The base gets no sort captions, because Cb_Ordem below offers them instead.
TFRelVenda::TFRelVenda() : OrderReportDialog(QStringList()) {
    setObjectName("FRelVenda");
    setWindowTitle("Listagem de Vendas");
    Tag = kScreen;
    auto* faixa = new QLabel("Opções para selecionamento de Vendas.", Panel1);
    faixa->setObjectName("lbOpcoes");
    grid->addWidget(faixa, nextRow++, 0, 1, 2);
    rgCliente = addChoice("Cliente", cbCliente, "cbCliente");
    rgPeriodo->setTitle(" Período de Realização ");
    addPeriod();

    rgValor = addAmountChoice("Valor da Venda", {"Todos", "<", "=", ">"}, edprecovalor);
    rgValor->setObjectName("rgValor");
    edprecovalor->setObjectName("edprecovalor");

    rgTipo = new RadioChoice("Tipo Venda", {"Venda Consolidada", "Orçamento de Venda"}, Panel1);
    rgTipo->setObjectName("rgTipo");
    rgTipo->setIndex(0);
    grid->addWidget(rgTipo, nextRow++, 0, 1, 2);

    // The order: a drop-down in place of the base's radio group.
    auto* ordem = new QWidget(Panel1);
    auto* lo = new QVBoxLayout(ordem);
    lo->setContentsMargins(0, 0, 0, 0);
    lo->addWidget(new QLabel("Ordenado por:", ordem));
    Cb_Ordem = new QComboBox(ordem);
    Cb_Ordem->setObjectName("Cb_Ordem");
    Cb_Ordem->addItems(SaleListingQuery::ordens());
    // Starts with nothing selected, so the sort key is -1 until the user picks one. FormShow does
    // not reset it, so a pick lasts as long as the window.
    Cb_Ordem->setCurrentIndex(-1);
    lo->addWidget(Cb_Ordem);
    btnAsc->setObjectName("Botao_Asc");
    btnDesc->setObjectName("Botao_Des");
    addOrder(ordem);
}

void TFRelVenda::updateInputs() {
    OrderReportDialog::updateInputs();
    // Index 1 is the choice that filters by customer; otherwise the name is ignored.
    cbCliente->setEnabled(rgCliente->index() == 1);
    edprecovalor->setEnabled(rgValor->index() > 0);
}

void TFRelVenda::FormShow() {
    TFRelModelo::FormShow();
    // Filled at each showing, before the choices return to their first option.
    runGuarded([this] { fill(cbCliente, kClientes, true); });
    rgCliente->setIndex(0);
    rgPeriodo->setIndex(0);
    rgValor->setIndex(0);
    rgTipo->setIndex(0);
    updateInputs();
}

std::optional<OrderReportQuery> TFRelVenda::Monta_SQL() {
    SaleListingQuery::Choices c;
    // periodo fills the field itself and answers false on a refusal.
    if (!periodo(c.periodo)) return std::nullopt;
    if (rgCliente->index() == 1) c.cliente = cbCliente->currentText();
    // Index 0 leaves c.valor empty, so no amount condition is asked for and the edit's text is not
    // read.
    if (rgValor->index() > 0) {
        const auto valor = typedAmount(edprecovalor);
        if (!valor) return std::nullopt;
        c.valor = SaleListingQuery::Valor{kComparacoesRelVenda.at(rgValor->index()), *valor};
    }
    // Anything but index 1 counts as consolidated, including no selection. spOkClick uses the same
    // test, so the print's title agrees with the rows selected; change both together.
    c.consolidada = rgTipo->index() != 1;
    c.ordem = {Cb_Ordem->currentIndex(), Ordem_Direcao == "Desc"};
    return SaleListingQuery::build(c);
}

void TFRelVenda::spOkClick() {
    const auto q = Monta_SQL();
    // An empty result means an input was refused, so the dialog simply stays open for another try.
    if (!q) return;
    const bool consolidada = rgTipo->index() != 1;
    preview(*q, [this, consolidada] { return createForm<TFImpVenda>(this, &qryPrincipal, consolidada); });
}
