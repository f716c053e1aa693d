/*
 * Runs the dialog for the order listing. The constructor stacks the rows, FormShow loads the
 * drop-downs, and "OK" has Monta_SQL gather the choices and previews the resulting statement.
 * Monta_SQL gives nothing when a check refuses a choice, and the dialog then stays as it is for
 * the user to correct.
 */
#include "RelListagemOSU.h"

#include "ImpListOSsintU.h"
#include "RadioChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {

// The statement filters by name, so a name shared by several customers is needed once here and
// matches the orders of them all.
const QString kClientes = "select distinct NOME from TBL_CLIENTE where NOME is not null order by NOME";
const QString kPlacas = "select distinct PLACA from TBL_VEICULO where PLACA is not null order by PLACA";
const QString kFuncionariosRelListagemOSU =
    "select NOME from TBL_CLIENTE where CH_COD_CATEG = 3 order by NOME";

} // namespace

TFRelListagemOS::TFRelListagemOS() : OrderReportDialog(OrderReportQuery::ordensOS()) {
    setObjectName("FRelListagemOS");
    setWindowTitle("Listagem de O.S.");
    Tag = kScreen;
    rgCliente = addChoice("Cliente", cbCliente, "cbCliente");
    rgVeiculo = addChoice("Veículo", cbVeiculo, "cbVeiculo");
    rgFuncionario = addChoice("Funcionário (Nome)", cbFuncionario, "cbFuncionario");
    addPeriod();

    auto* situacao = new QGroupBox("Ordem de Serviço", Panel1);
    auto* l = new QHBoxLayout(situacao);
    ckPendente = new QCheckBox("Pendente", situacao);
    ckPendente->setObjectName("ckPendente");
    ckPagas = new QCheckBox("Pagas", situacao);
    ckPagas->setObjectName("ckPagas");
    ckNaoPagas = new QCheckBox("Não Pagas", situacao);
    ckNaoPagas->setObjectName("ckNaoPagas");
    for (QCheckBox* c : {ckPendente, ckPagas, ckNaoPagas})
        l->addWidget(c);
    // Ticking one of the payment states clears the other.
    connect(ckPagas, &QCheckBox::toggled, this, [this](bool on) {
        // Clearing the other box fires its own toggled signal with false, which does nothing, so
        // the two handlers cannot call each other in a loop. Both boxes may stay clear, which
        // lists orders in any payment state.
        if (on) ckNaoPagas->setChecked(false);
    });
    connect(ckNaoPagas, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ckPagas->setChecked(false);
    });
    rgTipo = new RadioChoice("Tipo de Relatório", {"Sintético", "Analítico"}, Panel1);
    rgTipo->setObjectName("rgTipo");
    rgTipo->setIndex(0);
    rgTipo->button(1)->setEnabled(false);
    grid->addWidget(situacao, nextRow, 0);
    grid->addWidget(rgTipo, nextRow++, 1);
    // Stays last: it calls the updateInputs below, which reads rgCliente, rgVeiculo and
    // rgFuncionario.
    addOrder();
}

void TFRelListagemOS::updateInputs() {
    // The base call handles the two dates; each drop-down then follows its own choice. This runs
    // on a click on any of these choices as well as at the end of construction.
    OrderReportDialog::updateInputs();
    cbCliente->setEnabled(rgCliente->index() == 1);
    cbVeiculo->setEnabled(rgVeiculo->index() == 1);
    cbFuncionario->setEnabled(rgFuncionario->index() == 1);
}

void TFRelListagemOS::FormShow() {
    TFRelModelo::FormShow();
    // Each showing reloads the lists, and fill leaves them with nothing current, so an earlier
    // pick is gone and has to be made again under "Selecionar".
    runGuarded([this] {
        fill(cbCliente, kClientes, false);
        fill(cbVeiculo, kPlacas, false);
        fill(cbFuncionario, kFuncionariosRelListagemOSU, false);
    });
}

std::optional<OrderReportQuery> TFRelListagemOS::Monta_SQL() {
    OrderReportQuery::ListagemChoices c;
    // The checks stop at the first refusal, so the user sees one message and the focus stays on
    // that input. Period comes first, then customer, employee and plate.
    if (!periodo(c.periodo) || !escolhido(rgCliente, cbCliente, "Informar o Cliente !", c.cliente) ||
        !escolhido(rgFuncionario, cbFuncionario, "Informar o Funcionário !", c.funcionario) ||
        !escolhido(rgVeiculo, cbVeiculo, "Informar a Placa do Veículo !", c.placa))
        return std::nullopt;
    // The ticks need no check. They add up as AND conditions: "Pendente" with "Pagas" lists orders
    // that have no DataOut and are paid.
    c.pendente = ckPendente->isChecked();
    c.pagas = ckPagas->isChecked();
    c.naoPagas = ckNaoPagas->isChecked();
    c.ordem = ordem();
    return OrderReportQuery::listagem(c);
}

void TFRelListagemOS::spOkClick() {
    const auto q = Monta_SQL();
    if (!q) return;
    // preview calls this after opening qryPrincipal, so the listing receives a query with its rows
    // ready.
    preview(*q, [this] { return createForm<TFImpListOSsint>(this, &qryPrincipal); });
}
