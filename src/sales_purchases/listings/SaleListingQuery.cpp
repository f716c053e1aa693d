/*
 * Turns the choices of the sales listing into SQL text and named parameters, without touching the
 * database. The build starts from a fixed select, appends the conditions one after another and
 * closes with the ORDER BY. Customer, dates and amount travel as parameters; the comparison sign
 * and the sort column go into the text itself, so the sign is checked and the column comes from a
 * fixed list.
 */
#include "SaleListingQuery.h"

#include <stdexcept>

namespace {

// The WHERE already holds a condition, so each later filter can start with AND. The inner joins
// drop a sale whose customer or payment term has no row; the left join keeps one without a seller.
const QString kSelectSaleListingQuery = "select V.CODIGO, V.CHCLIENTE, V.CHCOD_MOVIMENTO,\n"
                                        "V.CHCONDPAG, V.CHUSUARIO, V.VL_DESC_FINAL,\n"
                                        "V.DATA, V.DATA_BASE, V.NUM_NF,\n"
                                        "V.PERC_DESC, V.PERC_DESC_FINAL, V.TIPO,\n"
                                        "V.VL_DESC, V.VLSEM_DESC,\n"
                                        "V.VLTOTAL AS TOTAL,\n"
                                        "C.Nome as Cliente, U.Nome as Vendedor, CP.DESCRICAO as CondPag\n"
                                        "from TBL_VENDA V\n"
                                        "INNER join tbl_cliente C on (C.Codigo = V.ChCliente)\n"
                                        "INNER join tbl_CondPag CP on (CP.Codigo = V.ChCondPag)\n"
                                        "left join tbl_usuario U on (U.Codigo = V.ChUsuario)\n"
                                        "WHERE V.DATA IS NOT NULL";

// A sale without a final discount keeps it empty: it still has a value.
const QString kValorSaleListingQuery = "V.VLSEM_DESC - V.VL_DESC - COALESCE(V.VL_DESC_FINAL, 0)";

} // namespace

const QStringList& SaleListingQuery::ordens() {
    static const QStringList ordens = {"CÓDIGO DA VENDA", "VALOR", "N. NOTA FISCAL",
                                       "CLIENTE",         "DATA",  "VENDEDOR"};
    return ordens;
}

OrderReportQuery SaleListingQuery::build(const Choices& c) {
    OrderReportQuery q;
    q.sql = kSelectSaleListingQuery;
    if (c.periodo) {
        q.sql += "\nAND (V.Data >= :dt_inicial\nAND V.Data <= :dt_final)";
        q.params.append({"dt_inicial", c.periodo->inicio});
        q.params.append({"dt_final", c.periodo->fim});
    }
    // Goods returned to a supplier are not sales.
    q.sql +=
        c.consolidada ? "\nAND V.TIPO = '2' AND COALESCE(V.TIPO_SAIDA, 'V') <> 'D'" : "\nAND V.TIPO = '1'";
    if (c.cliente) {
        q.sql += "\nAND C.NOME = :cliente";
        q.params.append({"cliente", *c.cliente});
    }
    // The amount compared is net of both discounts: 100.00 less 5.00 with no final discount is
    // 95.00, which "=" 95.00 finds.
    if (c.valor) {
        // An operator cannot be bound as a parameter, so anything but the three signs is refused
        // before it reaches the text.
        const QString comparacao = c.valor->comparacao;
        if (comparacao != ">" && comparacao != "=" && comparacao != "<")
            throw std::invalid_argument("SaleListingQuery: comparação inválida");
        q.sql += "\nAND " + kValorSaleListingQuery + " " + comparacao + " :valor";
        q.params.append({"valor", QVariant::fromValue(c.valor->valor)});
    }
    // Paired by position with the captions of ordens(): key 3 is "CLIENTE" and sorts by C.NOME.
    // Change both lists together.
    static const QStringList colunas = {"V.CODIGO", kValorSaleListingQuery, "V.NUM_NF", "C.NOME", "V.DATA",
                                        "U.NOME"};
    const int chave = c.ordem.chave;
    // A key outside the list, such as -1, sorts by the sale's code.
    const QString coluna = chave >= 0 && chave < colunas.size() ? colunas.at(chave) : "V.Codigo";
    q.sql += "\nORDER BY " + coluna + " " + (c.ordem.descendente ? "Desc" : "");
    return q;
}
