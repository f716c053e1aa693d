/*
 * Turns the customer, period and order choices of the dialog into one statement and previews its
 * service lines. OK asks Monta_SQL for the statement, which gives none when the period is refused,
 * and then nothing is previewed. The dates go to the printed form as typed, separately from the
 * ones bound in the statement.
 */
#include "RelServicoCliU.h"

#include "ImpServicoCliU.h"
#include "RadioChoice.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// By key, so each of two contacts of one name can be chosen.
const QString kClientesRelServicoCli = "select NOME, CODIGO from TBL_CLIENTE order by NOME";

} // namespace

TFRelServicoCli::TFRelServicoCli() : OrderReportDialog(OrderReportQuery::ordensServico()) {
    setObjectName("FRelServicoCli");
    setWindowTitle("Listagem de Serviços Realizados por Cliente ou Período");
    Tag = kScreen;
    rgCliente = addChoice("Cliente", cbCliente, "cbCliente");
    addPeriod();
    addOrder();
}

void TFRelServicoCli::updateInputs() {
    OrderReportDialog::updateInputs();
    // Monta_SQL reads the list under the same condition, so a disabled list never narrows the
    // report.
    cbCliente->setEnabled(rgCliente->index() == 1);
}

void TFRelServicoCli::FormShow() {
    TFRelModelo::FormShow();
    // The list stands on its first name: "Selecionar" without a pick takes that contact.
    runGuarded([this] { fill(cbCliente, kClientesRelServicoCli, true); });
}

std::optional<OrderReportQuery> TFRelServicoCli::Monta_SQL() {
    OrderReportQuery::ServicoCliChoices c;
    if (!periodo(c.periodo)) return std::nullopt;
    if (rgCliente->index() == 1) c.cliente = cbCliente->currentData();
    c.ordem = ordem();
    return OrderReportQuery::servicoCli(c);
}

void TFRelServicoCli::spOkClick() {
    const auto q = Monta_SQL();
    if (!q) return;
    QStringList periodo;
    // Stays empty when no period is chosen, so the form can tell that case from one with dates.
    if (rgPeriodo->index() == 1) periodo = QStringList{edDataInicial->text(), edDataFinal->text()};
    preview(*q, [this, periodo] { return createForm<TFImpServicoCli>(this, &qryPrincipal, periodo); });
}
