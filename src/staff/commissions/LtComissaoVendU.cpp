/*
 * Derives the salespeople's payment list from the employees' one by copying its description and
 * replacing what differs. The look and the refused deletion come from the parent class.
 */
#include "LtComissaoVendU.h"

#include "GlobaisU.h"

const ListSpec& TFLtComissaoVend::Spec() {
    static const ListSpec spec = [] {
        // A copy, so the employees' description stays unchanged. What is not replaced below
        // carries over, such as the order by C.CODIGO, so the new query must keep the aliases C,
        // CP, F and U.
        ListSpec s = TFLtComissaoFunc::Spec();
        s.caption = "Pagamentos comissões Vendedores";
        s.screen = 270;
        // the salesperson is optional: a payment without one is listed too
        s.query.select =
            "C.CODIGO, C.CHCONDPAG, C.CHVENDEDOR, C.CHMOVIMENTO, C.CHUSUARIO, C.DT_CADASTRO, "
            "C.OBS, C.PAG, C.VL_COMISSAO, C.DATAPAG, CP.DESCRICAO AS CONDPAG, F.NOME_FANTASIA AS "
            "VENDEDOR, U.LOGIN AS USUARIO";
        s.query.from = "TBL_COMISSAOVEND C";
        s.query.joins = {"inner join TBL_CONDPAG CP on (CP.CODIGO = C.CHCONDPAG)",
                         "left join TBL_CLIENTE F on (F.CODIGO = C.CHVENDEDOR)",
                         "inner join TBL_USUARIO U on (U.CODIGO = C.CHUSUARIO)"};
        s.table = "TBL_COMISSAOVEND";
        s.generator = "GEN_COD_COMISSAOVEND";
        // Taken by reference to edit the copied column in place; its F.NOME_FANTASIA remains valid
        // because F is still the joined person.
        for (auto& c : s.columns)
            if (c.field == "FUNCIONARIO") {
                c.field = "VENDEDOR";
                c.label = "Vendedor";
            }
        s.deleteSql = "delete from TBL_COMISSAOVEND\nwhere\nCODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadComissaoVend";
        return s;
    }();
    return spec;
}

TFLtComissaoVend::TFLtComissaoVend() : TFLtComissaoFunc(Spec()) {}
