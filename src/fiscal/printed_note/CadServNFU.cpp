/*
 * Configures the shared line editor for a note's service lines, each traced to its service order,
 * with no sale as a possible origin. Cancelled lines and lines on cancelled sheets are left out,
 * and lines without a sheet stay. The list runs by order and service name, whereas the printed
 * sheet runs by line code.
 */
#include "CadServNFU.h"

namespace {

// CODIGO second: the record key is the second field.
const QString kSelectServNF =
    "select SN.CHNF, SN.CODIGO, SN.CHOS, SN.CHSERVICO, SN.QTD, SN.VL_UNIT, SN.VL_DESC, SN.CHFORMULARIO,\n"
    "  SN.CANCELADA,\n"
    "  S.NOME as Servico, F.IMPRESSA, F.NUM_NF,\n"
    "  'O.S. ' || SN.CHOS as ORIGEM,\n"
    "  CAST(SN.QTD * SN.VL_UNIT AS NUMERIC(18,2)) as TOTAL\n"
    "from TBL_SERVICO_NF SN\n"
    "INNER JOIN TBL_SERVICOP S ON (S.CODIGO = SN.CHSERVICO)\n"
    "LEFT JOIN TBL_FORMULARIO F ON (F.CODIGO = SN.CHFORMULARIO)\n"
    "Where SN.CHNF = :COD AND\n"
    "SN.CANCELADA = 'N' AND coalesce(F.CANCELADA, 'N') = 'N'\n"
    "ORDER BY SN.CHOS, S.NOME";

} // namespace

const EditorSpec& TFCadServNF::Spec() {
    static const EditorSpec spec{
        "Cadastro de Serviços da N.F.", 0, kSelectServNF, "TBL_SERVICO_NF", "CODIGO", "COD_SERVICO_NF"};
    return spec;
}

// The false flag marks this as the service side. Every column named here must be returned by the
// select, so renaming an alias there means renaming it here.
TFCadServNF::TFCadServNF()
    : TFCadLinhasNF({Spec(),
                     false,
                     "Relação de Serviços (Não Cancelados):",
                     {{"ORIGEM", "Origem", 12},
                      {"SERVICO", "Serviço", 48},
                      {"QTD", "Qtd.", 8},
                      {"VL_UNIT", "Unit.", 11},
                      {"TOTAL", "Total", 12},
                      {"VL_DESC", "Desc.", 11}},
                     "SERVICO",
                     {"QTD", "VL_UNIT", "VL_DESC"}}) {
    setObjectName("FCadServNF");
}
