/*
 * Provides the dialog that offers commission rows for picking, with three variants that differ
 * only in the configuration they pass. A search reads the controls into Choices, builds a query
 * from them and opens it in the grid. The built query is kept, so sorting by a column changes only
 * its order and keeps the filters of the last search, even if the controls have been altered
 * since.
 */
#include "SelecComissaoU.h"

#include "Clock.h"
#include "DbGrid.h"
#include "RadioChoice.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QDateEdit* cmDateInput(QWidget* parent, const QString& name) {
    auto* e = new QDateEdit(parent);
    e->setObjectName(name);
    e->setDisplayFormat("dd/MM/yyyy");
    e->setCalendarPopup(true);
    e->setDate(os::Clock::today());
    e->setEnabled(false);
    return e;
}

} // namespace

TFSelecComissao::TFSelecComissao(const Config& config) : config_(config) {
    setWindowTitle(config.caption);
    // Both other sources rest on service orders, so only the sales picker goes without the
    // closing-date group.
    const bool ordens = config.fonte != CommissionPickQuery::Fonte::VendVendas;

    auto* body = new QVBoxLayout(this);
    lbInfo = new QLabel(
        "Atenção: Para selecionar um item, utilize a tecla <Espaço> ou clique duas vezes sobre a linha.",
        this);
    lbInfo->setObjectName("lbInfo");
    lbInfo->setTextFormat(Qt::PlainText);
    lbInfo->setStyleSheet("background: #FFFFE1; padding: 3px;");
    body->addWidget(lbInfo);

    auto* choices = new QHBoxLayout;
    body->addLayout(choices);
    auto* periodo = new QGroupBox(config.periodo, this);
    periodo->setObjectName("gbPeriodo");
    auto* prow = new QHBoxLayout(periodo);
    rbTodos = new QRadioButton("Todos", periodo);
    rbTodos->setObjectName("rbTodos");
    rbTodos->setChecked(true);
    rbRealizados = new QRadioButton("Realizados de", periodo);
    rbRealizados->setObjectName("rbRealizados");
    dtInicio = cmDateInput(periodo, "dtInicio");
    dtFinal = cmDateInput(periodo, "dtFinal");
    prow->addWidget(rbTodos);
    prow->addWidget(rbRealizados);
    prow->addWidget(dtInicio);
    prow->addWidget(new QLabel("a", periodo));
    prow->addWidget(dtFinal);
    // The dates can be edited only while they take part in the search; choosing the period moves
    // the focus to the first one.
    connect(rbRealizados, &QRadioButton::toggled, this, [this](bool on) {
        dtInicio->setEnabled(on);
        dtFinal->setEnabled(on);
        if (on) dtInicio->setFocus();
    });
    choices->addWidget(periodo);
    spPesquisar = new QPushButton("Pesquisar", this);
    spPesquisar->setObjectName("spPesquisar");
    // Keeps Enter in the dialog from triggering a search through this button.
    spPesquisar->setAutoDefault(false);
    connect(spPesquisar, &QPushButton::clicked, this, [this] { runGuarded([this] { AtualizaSQL(); }); });
    choices->addWidget(spPesquisar);
    choices->addStretch();

    auto* groups = new QHBoxLayout;
    body->addLayout(groups);
    // The position of each text is what escolhas decodes: 0 all, 1 to be received, 2 paid.
    // Reordering the texts means changing that method too.
    rgPagamento = new RadioChoice(config.pagamento, {"Todas", config.aReceber, config.pagas}, this);
    rgPagamento->setObjectName("rgPagamento");
    rgPagamento->setIndex(0);
    groups->addWidget(rgPagamento);
    if (ordens) {
        rgFechamento = new RadioChoice(" Ordens de Serviço (Data de Fechamento da O.S.) ",
                                       {"O.Ss em Aberto", "O.Ss Fechadas", "Todas"}, this);
        rgFechamento->setObjectName("rgFechamento");
        // Here the unrestricted choice is the last, index 2, not the first as in the payment
        // group.
        rgFechamento->setIndex(2);
        groups->addWidget(rgFechamento);
    }
    // Only the service rows have a status to filter by; for the other sources the group is not
    // created and escolhas allows for that.
    if (config.fonte == CommissionPickQuery::Fonte::ServFunc) {
        rgStatus =
            new RadioChoice("Status do Serviço", {"Serviço em Aberto", "Serviço Realizado", "Todas"}, this);
        rgStatus->setObjectName("rgStatus");
        rgStatus->setIndex(2);
        groups->addWidget(rgStatus);
    }
    groups->addStretch();

    auto* titulo = new QLabel(config.faixa, this);
    titulo->setObjectName("lbFaixa");
    QFont bold = titulo->font();
    bold.setBold(true);
    titulo->setFont(bold);
    addMarkStrip(body, titulo);

    QList<ui::GridColumn> columns{{"SEL", "Sel.", 4}};
    // An empty entry for the mark column keeps sources_ in step with the grid, so a column's
    // number finds its own sort expression.
    sources_ << QString();
    for (const QString& c : config.colunas) {
        // Each text holds field, title and sort expression: "COD_OS|Num. O.S.|O.CODIGO" shows
        // COD_OS under "Num. O.S." and sorts by O.CODIGO. A missing third part gives an empty
        // expression, which leaves the column unsortable.
        const QStringList parts = c.split('|');
        ui::GridColumn col{parts.value(0), parts.value(1)};
        col.width = 12;
        // The field name decides the format: VL_SERVICO and PERC_COMISSAO get two decimals, COD_OS
        // does not.
        if (col.fieldName.startsWith("VL") || col.fieldName.startsWith("PERC")) col.format = "#0.00";
        sources_ << parts.value(2);
        columns << col;
    }
    addGrid(body, columns);
    addOkCancel(body);
    resize(900, 540);
}

TFSelecComissao::~TFSelecComissao() = default;

// Translates the controls into the builder's choices. Cod_Pessoa is read on each call, so it must
// be set before a search.
CommissionPickQuery::Choices TFSelecComissao::escolhas() const {
    CommissionPickQuery::Choices c;
    c.pessoa = Cod_Pessoa;
    if (rbRealizados->isChecked()) c.periodo = CommissionPickQuery::Period{dtInicio->date(), dtFinal->date()};
    const int pag = rgPagamento->index();
    c.pagamento = pag == 1   ? CommissionPickQuery::Pagamento::AReceber
                  : pag == 2 ? CommissionPickQuery::Pagamento::Pagas
                             : CommissionPickQuery::Pagamento::Todas;
    // A group that was not created counts as index 2, which means no restriction.
    const int fech = rgFechamento ? rgFechamento->index() : 2;
    c.fechamento = fech == 0   ? CommissionPickQuery::Fechamento::Abertas
                   : fech == 1 ? CommissionPickQuery::Fechamento::Fechadas
                               : CommissionPickQuery::Fechamento::Todas;
    const int st = rgStatus ? rgStatus->index() : 2;
    c.servico = st == 0   ? CommissionPickQuery::Servico::Aberto
                : st == 1 ? CommissionPickQuery::Servico::Realizado
                          : CommissionPickQuery::Servico::Todos;
    return c;
}

void TFSelecComissao::AtualizaSQL() {
    query_ = CommissionPickQuery::build(config_.fonte, escolhas());
    // The new statement starts in its own order, so the mark of an earlier column sort would no
    // longer be true.
    clearSorted();
    reopen();
}

// Shared by a new search and a change of order: both leave the statement in query_ and then run it
// here.
void TFSelecComissao::reopen() {
    qryLista.Close();
    query_.applyTo(qryLista);
    qryLista.Open();
    // Done after each opening, since the fields are those of the result just opened. It covers
    // numeric fields with two decimal places whatever their names.
    for (int i = 0; i < qryLista.FieldCount(); ++i) {
        db::Field& f = qryLista.Fields(i);
        if (f.isNumeric() && f.Scale() == 2) f.DisplayFormat = "#0.00";
    }
    Grade->applyColumnWidths();
}

void TFSelecComissao::NovoOrderBy_SQL(int column) {
    // Column 0 is the mark, and column 3 is a commission percentage in all three variants; neither
    // sorts. Columns beyond the list or without an expression are ignored as well.
    if (column <= 0 || column == 3 || column >= sources_.size() || sources_[column].isEmpty()) return;
    // Marking comes before sortedDescending is read, so that the direction used belongs to this
    // click.
    markSorted(column);
    query_.reorder(sources_[column], sortedDescending());
    reopen();
}

// Service rows of an employee: the one variant with all three filter groups. The aliases in the
// sort expressions, O, SP and S, must be those of the statement built for this source.
TFSelecServFunc::TFSelecServFunc()
    : TFSelecComissao({CommissionPickQuery::Fonte::ServFunc,
                       "Seleção de Comissões em aberto (Serviços O.S.)",
                       " Período de Realização dos Serviços ",
                       " Ordens de Serviço (Movimentação Financeira) ",
                       "O.Ss à Receber",
                       "O.Ss Pagas",
                       "Comissões em Aberto (Serviços O.S.)",
                       {"COD_OS|Num. O.S.|O.CODIGO", "SERVICO|Nome Serviço|SP.NOME",
                        "PERC_COMISSAO|% Comissão|S.PERC_COMISSAO", "VL_SERVICO|Vl. Total Serv.|S.VL_SERVICO",
                        "VL_COMISSAO|Vl. Comissão|S.VL_COMISSAO"}}) {
    setObjectName("FSelecServFunc");
}

// Sales have neither a closing date nor a service status here, so this variant shows only the
// period and payment filters.
TFSelecVend_Vendas::TFSelecVend_Vendas()
    : TFSelecComissao({CommissionPickQuery::Fonte::VendVendas,
                       "Seleção de Comissões em aberto (Vendas Consolidadas)",
                       " Período de Realização das Vendas Consolidadas",
                       "Vendas Consolidadas (Movimentação Financeira) ",
                       "Vendas à Receber",
                       "Vendas Pagas",
                       "Comissões em Aberto (Vendas Consolidadas)",
                       {"COD_VENDA|Num. Venda|VE.CODIGO", "DATA_VENDA|Dt. Cad. Venda|VE.DATA",
                        "PERC_COMISSAO|% Comissão|V.PERC_COMISSAO", "VL_TOTAL|Vl. Total Venda|V.VL_TOTAL",
                        "VL_COMISSAO|Vl. Comissão|V.VL_COMISSAO"}}) {
    setObjectName("FSelecVend_Vendas");
}

// Shows the closing-date group but not the service status. Product and service parts have separate
// percentage, base and commission columns, followed by the row's total commission.
TFSelecVend_OS::TFSelecVend_OS()
    : TFSelecComissao({CommissionPickQuery::Fonte::VendOS,
                       "Seleção de Comissões em aberto (Ordens de Serviço)",
                       " Período de Realização das Ordens de Serviços",
                       "Ordens de Serviço (Movimentação Financeira) ",
                       "O.S. à Receber",
                       "O.S. Pagas",
                       "Comissões em Aberto (Ordens de Serviço)",
                       {"COD_OS|Num. O.S|O.CODIGO", "DATA_OS|Dt. Cad. O.S|O.DT_CADASTRO",
                        "PERC_COMISSAO_PROD|% Comissão Prod.|V.PERC_COMISSAO_PROD",
                        "VLTOTAL_PROD|Vl. Total Prod.|V.VLTOTAL_PROD",
                        "VL_COMISSAO_PROD|Vl. Comissão Prod.|V.VL_COMISSAO_PROD",
                        "PERC_COMISSAO_SERV|% Comissão Serv.|V.PERC_COMISSAO_SERV",
                        "VLTOTAL_SERV|Vl. Total Serv.|V.VLTOTAL_SERV",
                        "VL_COMISSAO_SERV|Vl. Comissão Serv.|V.VL_COMISSAO_SERV",
                        "VL_COMISSAO|Vl. Total Comissão|V.VL_COMISSAO"}}) {
    setObjectName("FSelecVend_OS");
}
