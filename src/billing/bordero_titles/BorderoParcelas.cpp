/*
 * Loads the installments of one invoice into a query the caller owns and adds up their values.
 */
#include "BorderoParcelas.h"

#include "Field.h"
#include "Query.h"

namespace bordero_parcelas {

QString sql() {
    return "select BI.CODIGO, CH.NUMERO, CH.NUMERO_NF, BI.DT_VENCIMENTO, BI.VL_ORIGINAL, CH.SITUACAO, "
           "CH.STATUS, CH.TIPO, BI.CHCODIGOITEM_PARCELA\n"
           "from TBL_BORDERO_ITENS BI\n"
           "inner join TBL_CHEQUE CH on (CH.CODIGO = BI.CHCHEQUE)\n"
           "where BI.CHCODIGOITEM_PARCELA = :parcela\n"
           "order by BI.CODIGO";
}

void Abre(db::Query& parcelas, const QVariant& itemParcela) {
    parcelas.Close();
    parcelas.setSQL(sql());
    const bool grupo = itemParcela.isValid() && !itemParcela.isNull() && itemParcela.toInt() != 0;
    // A null or zero group is asked for as -1, so that rows holding 0 in CHCODIGOITEM_PARCELA are
    // not taken for one group.
    parcelas.ParamByName("parcela").setValue(grupo ? itemParcela.toInt() : -1);
    parcelas.Open();
}

db::Money Total(db::Query& parcelas) {
    db::Money total;
    // A closed query counts as zero and is not opened here; Abre has to come first.
    if (!parcelas.Active()) return total;
    for (parcelas.First(); !parcelas.Eof(); parcelas.Next())
        total += parcelas.FieldByName("VL_ORIGINAL").AsMoney();
    parcelas.First();
    return total;
}

} // namespace bordero_parcelas
