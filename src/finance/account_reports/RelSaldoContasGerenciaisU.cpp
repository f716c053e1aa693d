/*
 * Collects the choices for the balance listing and opens its preview. The constructor builds the
 * inputs in Panel1 and wires them. spOkClick checks them and copies them into a SaldoContas, which
 * writes the statement into qryPrincipal; the open query then goes to the print form. The
 * direction buttons only set Descendente, which is not read until OK is clicked, and
 * preencheContas fills the account box the first time it is needed.
 */
#include "RelSaldoContasGerenciaisU.h"

#include "Clock.h"
#include "GeralU.h"
#include "ImpSaldoContasGerenciaisU.h"
#include "ModuloU.h"
#include "OrderReportDialog.h"
#include "RadioChoice.h"
#include "SaldoContas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFRelSaldoContasGerenciais::TFRelSaldoContasGerenciais() {
    setObjectName("FRelSaldoContasGerenciais");
    setWindowTitle("Listagem de Contas Bancárias");
    Tag = kScreen;

    auto* grid = new QGridLayout(Panel1);
    const QString hoje = os::Clock::today().toString("dd/MM/yyyy");
    edSaldoPrevisto = OrderReportDialog::dateInput(Panel1, "edSaldoPrevisto");
    edSaldoPrevisto->setText(hoje);
    edSaldoBancario = OrderReportDialog::dateInput(Panel1, "edSaldoBancario");
    edSaldoBancario->setText(hoje);
    grid->addWidget(new QLabel("Saldo Previsto", Panel1), 0, 0);
    grid->addWidget(edSaldoPrevisto, 0, 1);
    grid->addWidget(new QLabel("Saldo Bancário", Panel1), 1, 0);
    grid->addWidget(edSaldoBancario, 1, 1);

    rgContas = new RadioChoice("Contas", {"Todas", "Selecionar"}, Panel1);
    rgContas->setObjectName("rgContas");
    rgContas->setIndex(0);
    cbConta = new QComboBox(Panel1);
    cbConta->setObjectName("cbConta");
    cbConta->setMinimumWidth(260);
    cbConta->setEnabled(false);
    grid->addWidget(rgContas, 2, 0);
    grid->addWidget(cbConta, 2, 1);
    // The names are loaded before the box is enabled and focused. Going back to "Todas" only
    // disables the box; its selection stays but is not used, because spOkClick looks at the index
    // of rgContas first.
    connect(rgContas, &RadioChoice::clicked, this, [this](int i) {
        runGuarded([this, i] {
            if (i == 1) preencheContas();
            cbConta->setEnabled(i == 1);
            if (i == 1) cbConta->setFocus();
        });
    });

    cbOrdem = new QComboBox(Panel1);
    cbOrdem->setObjectName("cbOrdem");
    cbOrdem->addItems({"DESCRIÇÃO", "SALDO"});
    btnAsc = new QPushButton("Ascendente", Panel1);
    btnAsc->setObjectName("btnAsc");
    btnDesc = new QPushButton("Descendente", Panel1);
    btnDesc->setObjectName("btnDesc");
    btnAsc->setCheckable(true);
    btnDesc->setCheckable(true);
    btnAsc->setAutoExclusive(true);
    btnDesc->setAutoExclusive(true);
    // The checked button has to agree with the initial Descendente = false, since setChecked does
    // not emit clicked and so does not run the handlers below.
    btnAsc->setChecked(true);
    auto* botoes = new QWidget(Panel1);
    auto* bl = new QVBoxLayout(botoes);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(btnAsc);
    bl->addWidget(btnDesc);
    grid->addWidget(new QLabel("Ordem", Panel1), 3, 0);
    grid->addWidget(cbOrdem, 3, 1);
    grid->addWidget(botoes, 4, 1);
    connect(btnAsc, &QPushButton::clicked, this, [this] { Descendente = false; });
    connect(btnDesc, &QPushButton::clicked, this, [this] { Descendente = true; });
}

// Filled once, the first time "Selecionar" is chosen; one entry per name.
void TFRelSaldoContasGerenciais::preencheContas() {
    if (contasLidas_) return;
    db::Query q(&Modulo->Conect, &ibtPrincipal);
    // The listing filters by name, so two accounts that share a description appear here once and
    // are both listed when that entry is chosen.
    q.setSQL("select DISTINCT(DESCRICAO)  from TBL_CONTAS_FIN\norder by DESCRICAO");
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        cbConta->addItem(q.FieldByName("DESCRICAO").AsString());
    q.Close();
    // Adding the first item to an empty combo box selects it. Clearing the selection makes the
    // user pick a name; otherwise the empty-text check in spOkClick would accept the first
    // account.
    cbConta->setCurrentIndex(-1);
    // Set last, so that an exception while reading leaves it false and the next choice of
    // "Selecionar" queries again.
    contasLidas_ = true;
}

void TFRelSaldoContasGerenciais::spOkClick() {
    const bool umaConta = rgContas->index() == 1;
    if (umaConta && cbConta->currentText().isEmpty()) {
        Mensagem("Informar a Conta !", MessageKind::Alerta);
        cbConta->setFocus();
        return;
    }
    QDate previsto, bancario;
    if (!OrderReportDialog::typedDates(edSaldoPrevisto, edSaldoBancario, previsto, bancario)) return;
    SaldoContas s;
    s.saldoPrevisto = previsto;
    s.saldoBancario = bancario;
    // For "Todas" the optional stays unset, and the statement then has no condition on the name.
    if (umaConta) s.conta = cbConta->currentText();
    s.ordemSaldo = cbOrdem->currentText() == "SALDO";
    s.descendente = Descendente;
    s.prepare(qryPrincipal);
    qryPrincipal.Open();
    // The form receives a pointer to the open query, so the query is closed only after Abre_Form
    // returns. The dates are passed as typed, for display.
    Abre_Form(createForm<TFImpSaldoContasGerenciais>(this, &qryPrincipal, edSaldoPrevisto->text(),
                                                     edSaldoBancario->text()),
              3);
    qryPrincipal.Close();
}
