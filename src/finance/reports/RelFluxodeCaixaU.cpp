/*
 * Collects the filters of the cash-flow report, works out the balance before the period and opens
 * one of two print forms. Monta_SQL checks the inputs and records them in Escolhas, Contato and
 * Banco; spOkClick then uses Escolhas for the earlier balance and passes the query on to the
 * preview. The print forms receive the dialog itself, so these members must be set before one is
 * created.
 */
#include "RelFluxodeCaixaU.h"

#include "Clock.h"
#include "GeralU.h"
#include "ImpFluxodeCaixaU.h"
#include "ModuloU.h"
#include "RadioChoice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TFRelFluxodeCaixa::TFRelFluxodeCaixa() : RelatorioFinanceiroDialogo(RelatorioFinanceiroSql::ordensFluxo()) {
    setObjectName("FRelFluxodeCaixa");
    setWindowTitle("Fluxo de Caixa");
    Tag = kScreen;

    addLegenda();
    rgContato = addChoice("Contato", cbContato, "cbContato");

    addPeriodoSempre(" Período de Baixa  De:");

    addOrder();
    // Starts with no order chosen; Monta_SQL passes the -1 on as it is.
    rgOrdem->setIndex(-1);

    rgSituacao = addRadio("Situação (Baixa) ",
                          {"Baixados (Realizados)", "Em Aberto (Não Realizados)", "Todos"}, "rgSituacao");

    rgBanco = addChoice("Banco", cbBanco, "cbBanco");
    ckSaldoBancos = new QCheckBox("Exibir saldo de todos os bancos.", Panel1);
    ckSaldoBancos->setObjectName("ckSaldoBancos");
    grid->addWidget(ckSaldoBancos, nextRow++, 1);
    ckContas = new QCheckBox("Exibir contas de Receitas/Despesas", Panel1);
    ckContas->setObjectName("ckContas");
    grid->addWidget(ckContas, nextRow++, 0, 1, 2);
    updateInputs();
}

void TFRelFluxodeCaixa::FormShow() {
    TFRelModelo::FormShow();
    const QDate hoje = os::Clock::today();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    edDataInicial->setText(inicio.toString("dd/MM/yyyy"));
    // The default end is thirty days after the first, not the month's last day: 1 January gives 31
    // January, 1 April gives 1 May.
    edDataFinal->setText(inicio.addDays(30).toString("dd/MM/yyyy"));
    runGuarded([this] {
        fill(cbContato, RelatorioFinanceiroSql::lookupContatos(), false);
        fillBancos(cbBanco);
    });
    updateInputs();
}

// A list is enabled only while its radio stands at index 1. The pointers are tested first, so a
// null input is passed over.
void TFRelFluxodeCaixa::updateInputs() {
    RelatorioFinanceiroDialogo::updateInputs();
    if (rgContato && cbContato) cbContato->setEnabled(rgContato->index() == 1);
    if (rgBanco && cbBanco) cbBanco->setEnabled(rgBanco->index() == 1);
}

db::Money TFRelFluxodeCaixa::Calcula_Saldo_Anterior(const QDate& inicio,
                                                    const std::optional<QVariant>& banco) {
    db::Query q(&Modulo->Conect, &ibtPrincipal);
    RelatorioFinanceiroSql::saldoAnterior(inicio, banco).applyTo(q);
    q.Open();
    // A null balance counts as zero.
    const db::Money saldo = q.FieldByName("SALDO").IsNull() ? db::Money() : q.FieldByName("SALDO").AsMoney();
    q.Close();
    return saldo;
}

// Returns nothing when the period or a required choice is missing. The members are written only
// after those checks, so a refused attempt leaves the previous choices in place.
std::optional<RelatorioFinanceiroSql> TFRelFluxodeCaixa::Monta_SQL() {
    std::optional<OrderReportQuery::Period> p;
    if (!periodo(p) || !p) return std::nullopt;
    std::optional<QString> nomeContato, nomeBanco;
    if (!escolhido(rgContato, cbContato, "Informe o Contato !", nomeContato)) return std::nullopt;
    if (!escolhido(rgBanco, cbBanco, "Informe o Banco !", nomeBanco)) return std::nullopt;
    RelatorioFinanceiroSql::Fluxo c;
    // With no situation chosen the index is -1; max turns it into 0, the settled one.
    c.situacao = static_cast<RelatorioFinanceiroSql::Situacao>(std::max(0, rgSituacao->index()));
    c.periodo = {p->inicio, p->fim};
    if (nomeContato) c.contato = cbContato->currentData();
    if (nomeBanco) c.banco = cbBanco->currentData();
    c.ordem = {rgOrdem->index(), Ordem_Direcao == "Desc"};
    Escolhas = c;
    Contato = nomeContato.value_or(QString());
    Banco = nomeBanco.value_or(QString());
    return RelatorioFinanceiroSql::fluxo(c);
}

void TFRelFluxodeCaixa::spOkClick() {
    const std::optional<RelatorioFinanceiroSql> q = Monta_SQL();
    if (!q) return;
    // Must follow Monta_SQL, which fills Escolhas with the start date and bank used here.
    Saldo_Anterior = Calcula_Saldo_Anterior(Escolhas.periodo.inicio, Escolhas.banco);
    visualiza(*q, [this]() -> TForm* {
        if (ckContas->isChecked()) return createForm<TFImpFluxodeCaixa>(this, this);
        return createForm<TFImpFluxodeCaixa2>(this, this);
    });
}
