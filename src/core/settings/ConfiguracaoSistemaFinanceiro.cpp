/*
 * Lays out the lookups for the default accounts, bank and invoice type, each bound to a column of
 * the query it is given. The constructor names the column and the search, accountLookup fills in
 * the account search for one TIPO, and lookup turns a LookupSearch into a configured TLookupField.
 * Nothing is loaded or saved here: the lookups work on `chaves`, which must outlive the page.
 */
#include "ConfiguracaoSistemaFinanceiro.h"

#include "ConfiguracaoSistemaCampos.h"
#include "ConfiguracaoSistemaU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace configuracao_sistema;

namespace {
// Two placeholders filled at different times: accountLookup replaces %2 with the group's TIPO,
// while %1 stays in the text for the lookup's own search.
const char* const SQL_PESQUISA_CONTA = "Select C.COD_CONTA, C.DESCRICAO AS Descricao, G.DESCRICAO AS Grupo\r"
                                       "FROM TBL_CONTAS C\r"
                                       "JOIN TBL_GRUPO_RD G ON (G.COD_GRUPO_RD = C.CH_COD_GRUPO_RD)\r"
                                       "WHERE G.TIPO = '%2' AND C.DESCRICAO LIKE %1\r"
                                       "ORDER BY C.DESCRICAO";
const char* const SQL_PESQUISA_BANCO =
    "Select COD_CONTAS_FIN, DESCRICAO AS Banco, NUM_AGENCIA AS Num_Agencia, "
    "NUM_CONTA AS Num_Conta\r"
    "FROM TBL_CONTAS_FIN\r"
    "WHERE DESCRICAO LIKE %1\r"
    "ORDER BY DESCRICAO";
const char* const SQL_PESQUISA_TIPO_FATURA = "Select COD_TIPO_FATURA, DESCRICAO AS Tipo_Fatura\r"
                                             "FROM TBL_TIPO_FATURA\r"
                                             "WHERE DESCRICAO LIKE %1\r"
                                             "ORDER BY DESCRICAO";
} // namespace

ConfiguracaoSistemaFinanceiro::ConfiguracaoSistemaFinanceiro(TFConfiguracao* e, db::Query* chaves)
    : chaves_(chaves) {
    auto* col = new QVBoxLayout(this);
    auto* gbContas = new QGroupBox(" Contas Sugeridas: ");
    auto* contas = new QFormLayout(gbContas);
    // The first argument is the column of `chaves`, the second the TIPO that limits the list: "C"
    // here gives WHERE G.TIPO = 'C', so only accounts of such groups are offered.
    e->lkContaOSIndiv = accountLookup("CONTA_PD_OS_INDIV", "C");
    contas->addRow("Conta para O.S. Individual", e->lkContaOSIndiv);
    e->lkContaOSAgrup = accountLookup("CONTA_PD_OS_AGRUP", "C");
    contas->addRow("Conta para O.S. Agrupada", e->lkContaOSAgrup);
    e->lkContaCompra = accountLookup("CONTA_PD_COMPRA", "D");
    contas->addRow("Conta para Compra", e->lkContaCompra);
    e->lkContaVenda = accountLookup("CONTA_PD_VENDA", "C");
    contas->addRow("Conta para Venda", e->lkContaVenda);
    e->lkContaDevolucao = accountLookup("CONTA_PD_DEVOLUCAO", "D");
    contas->addRow("Conta para Devolução mercadoria / Entrada", e->lkContaDevolucao);
    e->lkContaComissaoFunc = accountLookup("CONTA_PD_COMISSAO_FUNC", "D");
    contas->addRow("Conta para Comissão " + Termo_Profissional, e->lkContaComissaoFunc);
    e->lkContaComissaoVendedor = accountLookup("CONTA_PD_COMISSAO_VENDEDOR", "D");
    contas->addRow("Conta para Comissao Vendedor", e->lkContaComissaoVendedor);
    col->addWidget(gbContas);

    // The braces fill LookupSearch by position: SQL, columns, key, located column, caption, table.
    // All six are strings, so two swapped values would still compile.
    e->lkBanco = lookup("BANCO_PD", {SQL_PESQUISA_BANCO, "Banco;Num_Agencia;Num_conta", "COD_CONTAS_FIN",
                                     "Banco", "Bancos Selecionados", "TBL_CONTAS_FIN"});
    col->addWidget(boxed(" Banco Padrão: ", e->lkBanco));
    e->lkTipoFatura = lookup("TIPO_FAT_PD", {SQL_PESQUISA_TIPO_FATURA, "Tipo_Fatura", "COD_TIPO_FATURA",
                                             "Tipo_Fatura", "Lista Tipo de Faturas", "TBL_TIPO_FATURA"});
    col->addWidget(boxed(" Tipo de Fatura Padrão: ", e->lkTipoFatura));
    // In a group made by boxed(), layout item 0 is the input itself, so this widens the lookup.
    // gbContas is skipped because it holds a form of labelled rows instead.
    for (QGroupBox* g : findChildren<QGroupBox*>())
        if (g != gbContas) g->layout()->itemAt(0)->widget()->setMinimumWidth(300);
    col->addStretch();
}

TLookupField* ConfiguracaoSistemaFinanceiro::lookup(const QString& item, const LookupSearch& search) {
    auto* lk = new TLookupField;
    // The column name doubles as the widget's object name, so it must be unique within the page
    // for a search by name to find the right lookup.
    lk->setObjectName(item);
    lk->bind(chaves_, item);
    lk->LimpaSoTexto = true;
    lk->PerguntaInclusao = false;
    lk->sbNovo->hide();
    lk->SqlPesquisa = search.sql;
    lk->Colunas = search.columns;
    lk->CampoChave = search.key;
    lk->CampoLocalizar = search.locate;
    lk->TituloPesquisa = search.caption;
    lk->TabelaDescricao = search.table;
    lk->CampoDescricao = "DESCRICAO";
    // The same key column serves both the pick list and the reading of DESCRICAO from the table,
    // so it has to exist under that name in the search SQL and in the table.
    lk->CampoChaveDescricao = search.key;
    return lk;
}

TLookupField* ConfiguracaoSistemaFinanceiro::accountLookup(const QString& item, const QString& tipo) {
    // replace() touches only %2. QString::arg would fill the lowest-numbered marker first, which
    // is the %1 that must remain.
    return lookup(item, {QString(SQL_PESQUISA_CONTA).replace("%2", tipo), "Descricao;Grupo", "COD_CONTA",
                         "Descricao", "Contas Selecionadas", "TBL_CONTAS"});
}
