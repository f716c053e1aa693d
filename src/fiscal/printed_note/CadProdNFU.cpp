/*
 * Configures the shared line editor for the product lines of one printed note, listing those that
 * are not cancelled. A line whose sheet is cancelled drops out as well, while one with no sheet
 * yet stays because the missing flag counts as 'N'. ORIGEM names the service order when CHOS is
 * above zero and otherwise the sale.
 */
#include "CadProdNFU.h"

namespace {

// CODIGO second: the record key is the second field.
const QString kSelectProdNF =
    "select PN.CHNF, PN.CODIGO, PN.CHOS, PN.CHVENDA, PN.CHPRODUTO, PN.QTD, PN.VL_UNIT, PN.VL_DESC, "
    "PN.PORC_ICMS,\n"
    "  PN.CHFORMULARIO, PN.CANCELADA, P.NOME as Produto, U.SIGLA as UN, F.IMPRESSA, F.NUM_NF,\n"
    "  case when PN.CHOS > 0 then 'O.S. ' || PN.CHOS else 'Venda ' || PN.CHVENDA end as ORIGEM,\n"
    "  CAST(PN.QTD * PN.VL_UNIT AS NUMERIC(18,2)) as TOTAL\n"
    "from TBL_PECA_NF PN\n"
    "INNER JOIN TBL_PRODUTO P ON (P.CODIGO = PN.CHPRODUTO)\n"
    "LEFT JOIN TBL_UNIDADE U ON (P.CHUNIDADE = U.CODIGO)\n"
    "LEFT JOIN TBL_FORMULARIO F ON (F.CODIGO = PN.CHFORMULARIO)\n"
    "Where PN.CHNF = :COD AND\n"
    "PN.CANCELADA = 'N' AND coalesce(F.CANCELADA, 'N') = 'N'\n"
    "ORDER BY PN.CHOS, PN.CHVENDA, PN.CODIGO";

} // namespace

const EditorSpec& TFCadProdNF::Spec() {
    static const EditorSpec spec{
        "Cadastro de Produtos da N.F.", 0, kSelectProdNF, "TBL_PECA_NF", "CODIGO", "COD_PECA_NF"};
    return spec;
}

// Column names must match what the select returns: ORIGEM, PRODUTO, UN and TOTAL exist only
// through its aliases and joins. The flag is true for products and false in the service editor.
TFCadProdNF::TFCadProdNF()
    : TFCadLinhasNF({Spec(),
                     true,
                     "Relação de Produtos (Não cancelados):",
                     {{"ORIGEM", "Origem", 12},
                      {"PRODUTO", "Produto", 48},
                      {"QTD", "Qtd.", 10},
                      {"UN", "Un.", 4},
                      {"VL_UNIT", "Unit.", 11},
                      {"TOTAL", "Total", 12},
                      {"VL_DESC", "Desc.", 11},
                      {"PORC_ICMS", "% ICMS", 6}},
                     "PRODUTO",
                     {"QTD", "VL_UNIT", "VL_DESC", "PORC_ICMS"}}) {
    setObjectName("FCadProdNF");
}
