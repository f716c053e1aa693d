/*
 * Collects the choices for the cheque report, checks them and previews the result. The constructor
 * adds this report's inputs to the common dialog, and updateInputs enables only those that the
 * current choices use. On OK, Monta_SQL validates the inputs and hands them to ChequeRelatorioSql;
 * spOkClick then opens the shared query with that statement and passes it to the printed listing.
 * The position of each radio option carries meaning, since it is converted directly into the
 * matching enum.
 */
#include "RelChequesU.h"

#include "GeralU.h"
#include "ImpChequeU.h"
#include "RadioChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// DISTINCT covers name and code together, so clients who share a name are listed separately. The
// report filters by name alone, so choosing either brings the titles of both.
const QString kClientesCheques = "select DISTINCT(C.NOME), C.CODIGO\nfrom TBL_CLIENTE C\norder by C.NOME";

} // namespace

// The order of these captions must match ChequeRelatorioSql::Ordem, because Monta_SQL casts the
// chosen index to it.
TFRelCheques::TFRelCheques() : OrderReportDialog({"DATA PREVISTA", "NÚMERO DO CHEQUE", "NOME DO CLIENTE"}) {
    setObjectName("FRelCheques");
    setWindowTitle("Cheques por Dia");
    Tag = kScreen;
    // The period follows the situation chosen here, not a choice of its own.
    rgPeriodo->hide();

    rgCliente = addChoice(" Cliente (Nome) ", cbCliente, "cbCliente");

    gbPeriodo = new QGroupBox(" Período ", Panel1);
    gbPeriodo->setObjectName("gbPeriodo");
    auto* periodo = new QHBoxLayout(gbPeriodo);
    // The base dialog's date inputs move into this box, so enabling or disabling the box does the
    // same to both of them.
    edDataInicial->setParent(gbPeriodo);
    edDataFinal->setParent(gbPeriodo);
    periodo->addWidget(new QLabel("De", gbPeriodo));
    periodo->addWidget(edDataInicial);
    periodo->addWidget(new QLabel("a", gbPeriodo));
    periodo->addWidget(edDataFinal);
    periodo->addStretch(1);
    grid->addWidget(gbPeriodo, nextRow++, 0, 1, 2);

    // Positions matter here: the index is cast to ChequeRelatorioSql::Situacao, and 2 and 3 are
    // the two states that take a period, as updateInputs also assumes.
    rgSituacao = new RadioChoice(" Situação do Cheque ",
                                 {"Todos", "Sem Fundo", "Pré-Datados", "Baixados", "Repassados"}, Panel1);
    rgSituacao->setObjectName("rgSituacao");
    rgSituacao->setIndex(0);
    grid->addWidget(rgSituacao, nextRow++, 0, 1, 2);
    connect(rgSituacao, &RadioChoice::clicked, this, [this](int i) {
        if (i == 2) gbPeriodo->setTitle(" Período de Pré-Datado ");
        if (i == 3) gbPeriodo->setTitle(" Período de Baixa ");
        updateInputs();
    });

    rgNumero = new RadioChoice(" Número ", {"Todos", "Selecionar"}, Panel1);
    rgNumero->setObjectName("rgNumero");
    rgNumero->setIndex(0);
    edNumero = new QLineEdit(Panel1);
    edNumero->setObjectName("edNumero");
    edNumero->setMaxLength(10);
    edNumero->setMaximumWidth(140);
    // nextRow advances only with the second widget, which puts the options and the number input on
    // the same row.
    grid->addWidget(rgNumero, nextRow, 0);
    grid->addWidget(edNumero, nextRow++, 1, Qt::AlignLeft);
    connect(rgNumero, &RadioChoice::clicked, this, [this](int i) {
        updateInputs();
        if (i == 1) edNumero->setFocus();
    });

    rgTipo = new RadioChoice(" Tipo ", {"Todos", "Débito", "Crédito"}, Panel1);
    rgTipo->setObjectName("rgTipo");
    rgTipo->setIndex(0);
    grid->addWidget(rgTipo, nextRow++, 0, 1, 2);

    btnAsc->setText("Asc.");
    btnDesc->setText("Desc.");
    addOrder();
    // Starts with no order chosen. The index -1 matches no named order, so the statement falls
    // back to the expected date.
    rgOrdem->setIndex(-1);
}

void TFRelCheques::updateInputs() {
    cbCliente->setEnabled(rgCliente->index() == 1);
    edNumero->setEnabled(rgNumero->index() == 1);
    const int s = rgSituacao->index();
    gbPeriodo->setEnabled(s == 2 || s == 3);
}

void TFRelCheques::FormShow() {
    TFRelModelo::FormShow();
    runGuarded([this] { fill(cbCliente, kClientesCheques, false); });
    updateInputs();
}

std::optional<ChequeRelatorioSql> TFRelCheques::Monta_SQL() {
    // The period counts only while its box is enabled, and then only real dates do.
    const bool usaPeriodo = gbPeriodo->isEnabled();
    const QDate inicio = typedDate(edDataInicial);
    const QDate fim = typedDate(edDataFinal);
    // Tells the user, moves the focus to the input at fault and yields an empty result, so each
    // check can end the method with a single return.
    auto recusa = [](const QString& mensagem, MessageKind tipo, QWidget* foco) {
        Mensagem(mensagem, tipo);
        foco->setFocus();
        return std::nullopt;
    };
    // Checks run in sequence and only the first refusal is shown. This one needs two real dates; a
    // missing date passes it and is caught further down. Equal dates are accepted as a period of
    // one day.
    if (usaPeriodo && inicio.isValid() && fim.isValid() && fim < inicio)
        return recusa("Data inicial maior que data final!", MessageKind::Erro, edDataInicial);
    if (rgCliente->index() == 1 && cbCliente->currentIndex() < 0)
        return recusa("Informar o Cliente !", MessageKind::Alerta, cbCliente);
    if (usaPeriodo && (!inicio.isValid() || !fim.isValid()))
        return recusa("É necessário informar a data Inicial e Data Final !", MessageKind::Alerta,
                      edDataInicial);
    if (rgNumero->index() == 1 && edNumero->text().trimmed().isEmpty())
        return recusa("Informar o Número do Cheque !", MessageKind::Alerta, edNumero);

    ChequeRelatorioSql::Escolhas e;
    // An option left unset adds no condition to the statement.
    if (rgCliente->index() == 1) e.cliente = cbCliente->currentText();
    if (rgNumero->index() == 1) e.numero = edNumero->text().trimmed();
    e.tipo = static_cast<ChequeRelatorioSql::Tipo>(std::max(0, rgTipo->index()));
    e.situacao = static_cast<ChequeRelatorioSql::Situacao>(std::max(0, rgSituacao->index()));
    // Copied even when the period is not in use; monta binds the dates only for pre-dated and
    // settled titles.
    e.inicio = inicio;
    e.fim = fim;
    e.ordem = static_cast<ChequeRelatorioSql::Ordem>(rgOrdem->index());
    e.descendente = Ordem_Direcao == "Desc";
    return ChequeRelatorioSql::monta(e);
}

// An empty choice previews an empty listing with zero totals.
void TFRelCheques::spOkClick() {
    const std::optional<ChequeRelatorioSql> q = Monta_SQL();
    if (!q) return;
    // Closes the query on every way out, including an exception from Open(). The listing reads the
    // query while it prints, so it must not be closed before Abre_Form returns.
    struct Fecha {
        db::Query& q;
        ~Fecha() { q.Close(); }
    } fecha{qryPrincipal};
    qryPrincipal.Close();
    q->applyTo(qryPrincipal);
    qryPrincipal.Open();
    Abre_Form(createForm<TFImpCheque>(this, &qryPrincipal), 3);
}
