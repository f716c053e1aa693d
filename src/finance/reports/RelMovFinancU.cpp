/*
 * Builds the dialog of the financial movement report, turns its choices into a statement and
 * previews the result. The constructor lays out the option groups, FormShow sets the dates and
 * loads the lookups, and updateInputs keeps a drop-down disabled while its group is not on the
 * second option. On OK, Monta_SQL validates the choices, stores them in escolhas_ and returns the
 * statement, which visualiza runs on qryPrincipal. The preview form then takes kind, situation and
 * period from escolhas_, so Monta_SQL has to run before it is created.
 */
#include "RelMovFinancU.h"

#include "Clock.h"
#include "GeralU.h"
#include "ImpMovimFinancU.h"
#include "RadioChoice.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kGruposMovimentacao =
    "select G.DESCRICAO, G.COD_GRUPO_RD\nfrom TBL_GRUPO_RD G\norder by G.DESCRICAO";
const QString kContasMovimentacao =
    "select C.DESCRICAO, C.COD_CONTA\nfrom TBL_CONTAS C\norder by C.DESCRICAO";
const QString kUsuariosMovimentacao = "select NOME, CODIGO\nfrom TBL_USUARIO\nOrder by NOME";
const QString kTiposFaturaMovimentacao =
    "select DESCRICAO, COD_TIPO_FATURA from TBL_TIPO_FATURA\norder by DESCRICAO";

// Gives the key of the chosen item only when the group stands on its second option (index 1) and
// the combo has a current row. Otherwise it gives nullopt, which the statement builder takes as no
// condition.
std::optional<QVariant> chaveEscolhida(RadioChoice* rg, QComboBox* cb) {
    if (rg->index() != 1 || cb->currentIndex() < 0) return std::nullopt;
    return cb->currentData();
}

} // namespace

TFRelMovFinanc::TFRelMovFinanc() : RelatorioFinanceiroDialogo(RelatorioFinanceiroSql::ordensMovimentacao()) {
    setObjectName("FRelMovFinanc");
    setWindowTitle("Movimentação Financeira");
    Tag = kScreen;

    addLegenda();
    rgTipos = addRadio("Tipos", {"Despesas", "Receitas", "Investimentos", "Todos"}, "rgTipos");
    rgContato = addChoice("Contato", cbContato, "cbContato");

    addPeriodoSempre(" Período:");

    rgSituacao = addRadio("Situação (Baixa)",
                          {"Baixados (Realizados)", "Em Aberto (Não Realizados)", "Todos"}, "rgSituacao");
    rgGrupo = addChoice("Grupo", cbGrupo, "cbGrupo");
    rgConta = addChoice("Conta", cbConta, "cbConta");
    rgBanco = addChoice("Banco", cbBanco, "cbBanco");
    rgCustodia =
        addRadio("Situação (Custódia) ", {"Todos", "Sob Custódia", "Custódia em Aberto"}, "rgCustodia");
    rgUsuario = addChoice("Usuário do Lançamento", cbUsuario, "cbUsuario");
    rgTransferencia = addRadio("Transferência", {"Não", "Sim"}, "rgTransferencia");
    rgTipoFatura = addChoice("Tipo Fatura", cbTipoFatura, "cbTipoFatura");
    addOrder();
    // No sort key is chosen at first. Index -1 travels unchanged into c.ordem, and addOrdem then
    // sorts by the date column of the situation.
    rgOrdem->setIndex(-1);
}

void TFRelMovFinanc::FormShow() {
    // The call names TFRelModelo directly, so a FormShow in a class between would not run; the
    // dates and lookups are set here instead.
    TFRelModelo::FormShow();
    const QDate hoje = os::Clock::today();
    const QDate inicio(hoje.year(), hoje.month(), 1);
    edDataInicial->setText(inicio.toString("dd/MM/yyyy"));
    // The end date is the first of the month plus 40 days: for a day in March, 01/03 gives 10/04.
    edDataFinal->setText(inicio.addDays(40).toString("dd/MM/yyyy"));
    runGuarded([this] {
        fill(cbContato, RelatorioFinanceiroSql::lookupContatos(), false);
        fill(cbGrupo, kGruposMovimentacao, false);
        fill(cbConta, kContasMovimentacao, false);
        fillBancos(cbBanco);
        // These two take the row current in their lookups, the first one until another is chosen.
        fill(cbUsuario, kUsuariosMovimentacao, true);
        fill(cbTipoFatura, kTiposFaturaMovimentacao, true);
    });
    updateInputs();
}

void TFRelMovFinanc::updateInputs() {
    RelatorioFinanceiroDialogo::updateInputs();
    const std::pair<RadioChoice*, QComboBox*> escolhas[] = {
        {rgContato, cbContato}, {rgGrupo, cbGrupo},     {rgConta, cbConta},
        {rgBanco, cbBanco},     {rgUsuario, cbUsuario}, {rgTipoFatura, cbTipoFatura}};
    // A pair with a widget not yet created is passed over, so the method can be called before the
    // layout is complete.
    for (const auto& [rg, cb] : escolhas)
        if (rg && cb) cb->setEnabled(rg->index() == 1);
}

std::optional<RelatorioFinanceiroSql> TFRelMovFinanc::Monta_SQL() {
    std::optional<OrderReportQuery::Period> p;
    if (!periodo(p) || !p) return std::nullopt;
    const std::tuple<RadioChoice*, QComboBox*, const char*> exigidos[] = {
        {rgContato, cbContato, "Informe o Contato !"},
        {rgGrupo, cbGrupo, "Informe o Grupo !"},
        {rgConta, cbConta, "Informe a Conta !"},
        {rgBanco, cbBanco, "Informe a Conta Gerencial !"}};
    // User and invoice type are not in this list: their combos start on a row, and with none
    // current chaveEscolhida merely drops the condition.
    for (const auto& [rg, cb, mensagem] : exigidos) {
        std::optional<QString> nome;
        if (!escolhido(rg, cb, QString::fromUtf8(mensagem), nome)) return std::nullopt;
    }
    RelatorioFinanceiroSql::Movimentacao c;
    // The radio index is cast straight to the enum, so captions and enumerators must keep the same
    // order: index 2, "Investimentos", is Tipo::Investimentos. An index of -1 is raised to 0, the
    // first option.
    c.tipo = static_cast<RelatorioFinanceiroSql::Tipo>(std::max(0, rgTipos->index()));
    c.situacao = static_cast<RelatorioFinanceiroSql::Situacao>(std::max(0, rgSituacao->index()));
    c.contato = chaveEscolhida(rgContato, cbContato);
    c.grupo = chaveEscolhida(rgGrupo, cbGrupo);
    c.conta = chaveEscolhida(rgConta, cbConta);
    c.banco = chaveEscolhida(rgBanco, cbBanco);
    c.usuario = chaveEscolhida(rgUsuario, cbUsuario);
    c.tipoFatura = chaveEscolhida(rgTipoFatura, cbTipoFatura);
    c.periodo = {p->inicio, p->fim};
    c.custodia = static_cast<RelatorioFinanceiroSql::Custodia>(std::max(0, rgCustodia->index()));
    c.transferencias = rgTransferencia->index() == 1;
    c.ordem = {rgOrdem->index(), Ordem_Direcao == "Desc"};
    escolhas_ = c;
    return RelatorioFinanceiroSql::movimentacao(c);
}

void TFRelMovFinanc::spOkClick() {
    const std::optional<RelatorioFinanceiroSql> q = Monta_SQL();
    if (!q) return;
    // The lambda runs inside visualiza once rows were found, so no preview form is created for an
    // empty result.
    visualiza(*q, [this] {
        return createForm<TFImpMovimFinanc>(this, &qryPrincipal, escolhas_.tipo, escolhas_.situacao,
                                            escolhas_.periodo.inicio, escolhas_.periodo.fim);
    });
}
