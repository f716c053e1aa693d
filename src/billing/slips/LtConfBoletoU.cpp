/*
 * Describes the list of slip configurations, joined with the bank's name and number, as one
 * specification for the base list screen. Adding a configuration goes through the notice of
 * TFCadConfBoleto first and reaches the base path after a Sim.
 */
#include "LtConfBoletoU.h"

#include "CadConfBoletoU.h"
#include "GeralU.h"
#include "Query.h"

const ListSpec& TFLtConfBoleto::Spec() {
    // Built on the first call; later calls return the same object.
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem Configura Boleto";
        s.screen = 260;
        s.query.select = "C.CODIGO, C.AGENCIA, C.CH_BANCOBOLETO, C.CARTEIRA, C.COD_CEDENTE, C.CONTACORRENTE, "
                         "C.CONVENIO, C.DIGITO_CONTACORRENTE, C.MODALIDADE_CONTA, C.PADRAO, B.BANCO, "
                         "B.NUM_BANCO, C.DESCRICAO, C.CEDENTE";
        s.query.from = "TBL_CONFBOLETO C";
        // The inner join leaves out a configuration whose CH_BANCOBOLETO matches no bank row.
        s.query.joins = {"inner join TBL_BANCOBOLETO B on (C.CH_BANCOBOLETO = B.CODIGO)"};
        s.query.orderBy = "C.CODIGO desc";
        s.table = "TBL_CONFBOLETO";
        s.deleteSql = "delete from TBL_CONFBOLETO where CODIGO = :OLD_CODIGO";
        s.generator = "GEN_COD_CONFBOLETO";
        s.columns = {{"CODIGO", "Código"},
                     {"PADRAO", "Padrão"},
                     {"DESCRICAO", "Descrição"},
                     {"CEDENTE", "Cedente"},
                     {"BANCO", "Banco"},
                     {"NUM_BANCO", "Num. Banco"},
                     {"AGENCIA", "Agência (Ag)"},
                     {"CONTACORRENTE", "Conta Corrente (C.C.)"},
                     {"DIGITO_CONTACORRENTE", "Dígito C.C."},
                     {"COD_CEDENTE", "Código Cedente"},
                     {"CARTEIRA", "Carteira"},
                     {"MODALIDADE_CONTA", "Modalidade Conta"},
                     {"CONVENIO", "Convênio"}};
        s.editorClass = "TFCadConfBoleto";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtConfBoleto::TFLtConfBoleto() : TFLtModelo(Spec()) {}

void TFLtConfBoleto::spIncluirClick() {
    // An answer other than Sim, whatever it is, ends here, before the base does anything for a new
    // configuration.
    if (Confirma(TFCadConfBoleto::Aviso_Responsabilidade()) != Answer::Sim) return;
    TFLtModelo::spIncluirClick();
}
