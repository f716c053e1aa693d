/*
 * Builds the purchases listing's statement by appending to a fixed select: each choice made adds a
 * condition and its bound parameter, and the ORDER BY closes it.
 */
#include "PurchaseListingQuery.h"

#include <stdexcept>

namespace {

// It ends inside the WHERE, so every later condition starts with AND. The left joins keep
// purchases lacking a supplier or payment condition, and the alias TOTAL is the field TFImpCompra
// prints and sums.
const QString kSelectPurchaseListingQuery = "select C.*, P.DESCRICAO AS CONDPAG, F.NOME AS FORNECEDOR,\n"
                                            "C.TOTAL_NF AS TOTAL\n"
                                            "from TBL_COMPRA C\n"
                                            "left join TBL_CLIENTE F ON (C.CHFORNECEDOR = F.CODIGO)\n"
                                            "left join TBL_CONDPAG P ON (C.CHCONDPAG = P.CODIGO)\n"
                                            "WHERE C.TIPO_COMPRA_NFENTRADA='C' AND C.DATA IS NOT NULL";

// A purchase without a final discount keeps it empty: it still has a value.
const QString kValorPurchaseListingQuery = "C.VLSEM_DESC - COALESCE(C.VL_DESC_FINAL, 0)";

} // namespace

const QStringList& PurchaseListingQuery::ordens() {
    // Positions here must match colunas in build, since the chosen index is the sort key.
    static const QStringList ordens = {"CÓDIGO DA COMPRA", "VALOR TOTAL", "N. NOTA FISCAL", "FORNECEDORES",
                                       "DATA"};
    return ordens;
}

OrderReportQuery PurchaseListingQuery::build(const Choices& c) {
    OrderReportQuery q;
    q.sql = kSelectPurchaseListingQuery;
    if (c.periodo) {
        // Both ends of the period are included.
        q.sql += "\nAND (C.Data >= :dt_inicial\nAND C.Data <= :dt_final)";
        q.params.append({"dt_inicial", c.periodo->inicio});
        q.params.append({"dt_final", c.periodo->fim});
    }
    if (c.fornecedor) {
        q.sql += "\nAND F.NOME = :fornecedor";
        q.params.append({"fornecedor", *c.fornecedor});
    }
    if (c.valor) {
        const QString comparacao = c.valor->comparacao;
        // An operator cannot be a bound parameter and is joined into the SQL text, so anything but
        // these three throws.
        if (comparacao != ">" && comparacao != "=" && comparacao != "<")
            throw std::invalid_argument("PurchaseListingQuery: comparação inválida");
        q.sql += "\nAND " + kValorPurchaseListingQuery + " " + comparacao + " :valor";
        q.params.append({"valor", QVariant::fromValue(c.valor->valor)});
    }
    static const QStringList colunas = {"C.CODIGO", kValorPurchaseListingQuery, "C.NUM_NF", "F.NOME",
                                        "C.DATA"};
    const int chave = c.ordem.chave;
    // A key outside the list, such as -1, sorts by the purchase's code. Key 1 sorts by the same
    // expression the amount filter compares.
    const QString coluna = chave >= 0 && chave < colunas.size() ? colunas.at(chave) : "C.Codigo";
    q.sql += "\nORDER BY " + coluna + " " + (c.ordem.descendente ? "Desc" : "");
    return q;
}
