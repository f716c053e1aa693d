/*
 * Builds the statements for a contract's running account from a table of filters, adds up the rows
 * they return and reads back what a single item is tied to. sql joins a filter's condition to a
 * shared select, and soma then walks the opened query. vinculos asks the database again, so its
 * answer does not depend on the rows on screen.
 */
#include "ContratoItens.h"

#include "Field.h"
#include "Query.h"

#include <QVariant>

namespace contrato_itens {

namespace {

// Ends inside the where clause so that sql can append further conditions with "and".
const QString kSelect =
    "select CI.DT_CADASTRO, CI.CODIGO, CI.DT_VENCIMENTO, CI.DATAPAG, CI.OBS, CI.TIPO_RD, CI.VL_TOTAL,\n"
    "  CI.DESCRICAO, CI.CHCONTRATO_FAC, CI.CHCHEQUE, CI.CHBORDERO, CI.CHCOD_MOVIMENTO, CI.PAG, "
    "CI.TRIBUTADO,\n"
    "  CI.CHBORDEROITENS\n"
    "from TBL_CONTRATO_FAC_ITENS CI\n"
    "where CI.CHCONTRATO_FAC = :contrato";
// Looser than Pendente: an unpaid item that already has a movement is included too.
const QString kSemFiltro = "CI.PAG = 'N' and CI.CHBORDERO is null";

} // namespace

const QString kRecusaExclusao =
    "Item não pode ser excluído pois possui movimentação financeira gerada ou está "
    "inserido em um borderô!";

const QString kRecusaAlteracao =
    "Item não pode ser alterado pois possui movimentação financeira gerada ou está "
    "inserido em um borderô!";

// The entries must follow the order of Filtro, because filtro looks them up by position.
const QList<FiltroDef>& filtros() {
    static const QList<FiltroDef> lista = {
        {Filtro::Pendente,
         "Em Aberto (Pendente)",
         "CI.PAG = 'N' and CI.CHBORDERO is null and CI.CHCOD_MOVIMENTO is null",
         {"PAG", "DATAPAG", "CHCOD_MOVIMENTO", "CHBORDERO"}},
        {Filtro::Todos, "Todos", QString(), {}},
        {Filtro::Bordero,
         "Baixado (Inserido Borderô)",
         "CI.CHBORDERO is not null",
         {"PAG", "DATAPAG", "CHCOD_MOVIMENTO"}},
        {Filtro::MovBaixado,
         "Baixado (Mov. Financ)",
         "CI.PAG = 'S' and CI.CHCOD_MOVIMENTO is not null and CI.CHBORDERO is null",
         {"CHBORDERO"}},
        {Filtro::MovAberto,
         "Em Aberto (Mov. Financ)",
         "CI.PAG = 'N' and CI.CHCOD_MOVIMENTO is not null and CI.CHBORDERO is null",
         {"CHBORDERO"}},
    };
    return lista;
}

const FiltroDef& filtro(Filtro f) {
    return filtros().at(int(f));
}

QString sql(std::optional<Filtro> f) {
    const QString condicao = f ? filtro(*f).condicao : kSemFiltro;
    QString s = kSelect;
    if (!condicao.isEmpty()) s += " and " + condicao;
    return s + "\norder by CI.CODIGO";
}

// A closed query gives zero totals. The walk moves the cursor, so a caller loses its current row.
// A credit of 50.00 and a debit of 80.00 make diferenca() -30.00.
Totais soma(db::Query& itens) {
    Totais t;
    if (!itens.Active()) return t;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        const QString tipo = itens.FieldByName("TIPO_RD").AsString();
        const db::Money valor = itens.FieldByName("VL_TOTAL").AsMoney();
        if (tipo == "C") t.credito = t.credito + valor;
        if (tipo == "D") t.debito = t.debito + valor;
    }
    itens.First();
    return t;
}

QString formata(db::Money valor) {
    return db::formatValue(QVariant::fromValue(valor), QStringLiteral("#,###,##0.00"), db::FieldType::Numeric,
                           4);
}

// Takes over the query passed in, replacing its statement and rows, so it must not be one still
// being read. Both values are copied before the query closes.
std::optional<Vinculos> vinculos(db::Query& leitura, int item) {
    leitura.Close();
    leitura.setSQL("select CHBORDERO, CHCOD_MOVIMENTO from TBL_CONTRATO_FAC_ITENS where CODIGO = :item");
    leitura.ParamByName("item").setAsInteger(item);
    leitura.Open();
    if (leitura.IsEmpty()) {
        leitura.Close();
        return std::nullopt;
    }
    Vinculos v{leitura.Fields(0).AsInteger(), leitura.Fields(1).AsInteger()};
    leitura.Close();
    return v;
}

QString recusaBordero(int bordero) {
    return "Item já inserido no Borderô nº " + QString::number(bordero) +
           ", não é possível gerar movimentação!";
}

} // namespace contrato_itens
