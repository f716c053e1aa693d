#include "MovementGroup.h"

#include "ModuloU.h"
#include "Query.h"

namespace {

const QString kContaItens = "select count(*) from TBL_ITENS_MOV I\n"
                            "join TBL_MOVIMENTO M on M.COD_MOVIMENTO = I.CH_COD_MOVIMENTO\n"
                            "where M.CH_MOV_PARC1 = :GRUPO";
const QString kApagaItens = "update TBL_ITENS_MOV set EXCLUSAO = 'S', DT_EXCLUSAO = :AGORA\n"
                            "where CH_COD_MOVIMENTO in (select COD_MOVIMENTO from TBL_MOVIMENTO\n"
                            "  where CH_MOV_PARC1 = :GRUPO)";
const QString kApagaParcelas =
    "update TBL_MOVIMENTO set EXCLUSAO = 'S', DT_EXCLUSAO = :AGORA where CH_MOV_PARC1 = :GRUPO";

} // namespace

namespace movement_group {

bool hasItems(db::Transaction& t, int group) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kContaItens);
    q.ParamByName("GRUPO").setAsInteger(group);
    q.Open();
    return q.Fields(0).AsInteger() > 0;
}

void softDelete(db::Transaction& t, int group, const QDateTime& when) {
    for (const QString& sql : {kApagaItens, kApagaParcelas}) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        q.ParamByName("GRUPO").setAsInteger(group);
        q.ParamByName("AGORA").setAsDateTime(when);
        q.ExecSQL();
    }
}

} // namespace movement_group
