/*
 * Runs the dialog for the profit per order. It adds an order number and a three-way payment choice
 * to the shared rows, and "OK" turns them into LucroChoices, then a statement, then a preview. The
 * filters are combined, so a chosen number together with a customer lists the order only if it
 * belongs to that customer.
 */
#include "RelLucroOSU.h"

#include "GeralU.h"
#include "ImpLucroOSU.h"
#include "RadioChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>

namespace {

const QString kClientesRelLucroOSU =
    "select distinct NOME from TBL_CLIENTE where NOME is not null order by NOME";
const QString kPlacasRelLucroOSU =
    "select distinct PLACA from TBL_VEICULO where PLACA is not null order by PLACA";

} // namespace

TFRelLucroOS::TFRelLucroOS() : OrderReportDialog(OrderReportQuery::ordensOS()) {
    setObjectName("FRelLucroOS");
    setWindowTitle("Lucro com O.S.");
    Tag = kScreen;
    rgNumero = new RadioChoice("Número da O.S.", {"Todas", "Selecionar"}, Panel1);
    rgNumero->setObjectName("rgNumero");
    rgNumero->setIndex(0);
    edNumero = new QLineEdit(Panel1);
    edNumero->setObjectName("edNumero");
    // The upper limit is the largest 32-bit int, matching the toInt in Monta_SQL. The validator
    // still lets the input stand empty, so Monta_SQL has to check it again.
    edNumero->setValidator(new QIntValidator(1, 2147483647, edNumero));
    connect(rgNumero, &RadioChoice::clicked, this, [this](int i) {
        updateInputs();
        if (i == 1) edNumero->setFocus();
    });
    grid->addWidget(rgNumero, nextRow, 0);
    grid->addWidget(edNumero, nextRow++, 1);
    rgPagamento = new RadioChoice("Pagamento", {"Pagas", "Não Pagas", "Todas"}, Panel1);
    rgPagamento->setObjectName("rgPagamento");
    // Index 2 is "Todas", so the dialog opens without a payment filter.
    rgPagamento->setIndex(2);
    // Spans both columns because no input stands beside it, and so moves nextRow on by itself.
    grid->addWidget(rgPagamento, nextRow++, 0, 1, 2);
    rgCliente = addChoice("Cliente", cbCliente, "cbCliente");
    rgVeiculo = addChoice("Veículo", cbVeiculo, "cbVeiculo");
    addPeriod();
    // Has to follow the rows above, since it ends in updateInputs, which reads rgNumero, rgCliente
    // and rgVeiculo.
    addOrder();
}

void TFRelLucroOS::updateInputs() {
    OrderReportDialog::updateInputs();
    // The number is enabled by its own choice, like the drop-downs; the base class knows nothing
    // of it.
    edNumero->setEnabled(rgNumero->index() == 1);
    cbCliente->setEnabled(rgCliente->index() == 1);
    cbVeiculo->setEnabled(rgVeiculo->index() == 1);
}

void TFRelLucroOS::FormShow() {
    TFRelModelo::FormShow();
    runGuarded([this] {
        // Nothing is preselected, so "Selecionar" without a pick is refused in Monta_SQL instead
        // of filtering by the first name.
        fill(cbCliente, kClientesRelLucroOSU, false);
        fill(cbVeiculo, kPlacasRelLucroOSU, false);
    });
}

std::optional<OrderReportQuery> TFRelLucroOS::Monta_SQL() {
    OrderReportQuery::LucroChoices c;
    if (rgNumero->index() == 1) {
        bool ok = false;
        const int numero = edNumero->text().trimmed().toInt(&ok);
        // Empty text makes toInt fail. The number is checked before the other choices, so its
        // message comes first.
        if (!ok) {
            Mensagem("Informe o número da O.S.!", MessageKind::Alerta);
            edNumero->setFocus();
            return std::nullopt;
        }
        c.numero = numero;
    }
    if (!periodo(c.periodo) || !escolhido(rgCliente, cbCliente, "Informar o Cliente !", c.cliente) ||
        !escolhido(rgVeiculo, cbVeiculo, "Informar a Placa do Veículo !", c.placa))
        return std::nullopt;
    const int pagamento = rgPagamento->index();
    // Follows the caption order of rgPagamento: 0 is "Pagas", 1 is "Não Pagas", and 2 or any other
    // index means no filter. Reordering the captions means changing this too.
    c.pagamento = pagamento == 0   ? OrderReportQuery::Pagamento::Pagas
                  : pagamento == 1 ? OrderReportQuery::Pagamento::NaoPagas
                                   : OrderReportQuery::Pagamento::Todas;
    c.ordem = ordem();
    return OrderReportQuery::lucro(c);
}

void TFRelLucroOS::spOkClick() {
    const auto q = Monta_SQL();
    // The user has already been told why by the check that refused, so no further message is
    // needed.
    if (!q) return;
    preview(*q, [this] { return createForm<TFImpLucroOS>(this, &qryPrincipal); });
}
