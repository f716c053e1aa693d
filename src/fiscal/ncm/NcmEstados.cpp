/*
 * Checks the form of an NCM code, spreads the first state row's settings over the others and
 * inserts the state rows an NCM lacks. The first two work in memory; the last reads the lacking
 * states and then inserts their rows within one transaction.
 */
#include "NcmEstados.h"

#include "AllOrNothing.h"
#include "Database.h"
#include "Query.h"
#include "Transaction.h"

#include <QStringList>

namespace ncm {

bool codigoValido(const QString& codigo) {
    if (codigo.size() != 2 && codigo.size() != 8) return false;
    // Compared with '0' to '9' because QChar::isDigit also accepts digits of other scripts.
    for (QChar c : codigo)
        if (c < '0' || c > '9') return false;
    return true;
}

void copiaPrimeira(QVector<LinhaEstado>& linhas) {
    if (linhas.isEmpty()) return;
    const LinhaEstado primeira = linhas.front();
    for (LinhaEstado& l : linhas) {
        l.st = primeira.st;
        l.iva = primeira.iva;
        l.aliquota = primeira.aliquota;
        // A group of 0 in the first row leaves the others alone: a row with group 7 keeps 7, but
        // takes 5 if the first has 5.
        if (primeira.grupoDistribuidor > 0) l.grupoDistribuidor = primeira.grupoDistribuidor;
        if (primeira.grupoConsumidorFinal > 0) l.grupoConsumidorFinal = primeira.grupoConsumidorFinal;
        if (primeira.grupoDevolucao > 0) l.grupoDevolucao = primeira.grupoDevolucao;
    }
}

namespace {

// Distinct because a state has many municipalities. Once every state has its row this finds none,
// so a repeated call inserts nothing.
const char* const kEstadosFaltantes =
    "select distinct M.SIGLA_UF from TBL_NF_MUNICIPIO_IBGE M\n"
    "where not exists (select 1 from TBL_NF_NCM_ITENS_TRIBICMS I\n"
    "                  where I.CH_CLASFISCAL_NCM = :ncm and I.ESTADO = M.SIGLA_UF)\n"
    "order by M.SIGLA_UF";

const char* const kInsereLinha =
    "insert into TBL_NF_NCM_ITENS_TRIBICMS (CODIGO, CH_CLASFISCAL_NCM, ESTADO, ST, IVA_N19,\n"
    "  ALIQUOTA_ICMS_INTERNO_DESTINO) values (gen_id(GEN_COD_NF_NCM_ITENS_TRIBICMS, 1), :ncm, :estado,\n"
    "  'N', 0, 0)";

} // namespace

int geraLinhasEstado(db::Database* database, int ncm, db::WriteKind tipo) {
    int inseridas = 0;
    allOrNothing(database, [&](db::Transaction& t) {
        // The states are collected before the inserts, which write to the very table the select
        // looks at.
        QStringList estados;
        {
            db::Query q(database, &t);
            q.setSQL(kEstadosFaltantes);
            q.ParamByName("ncm").setAsInteger(ncm);
            q.Open();
            for (; !q.Eof(); q.Next())
                estados << q.Fields(0).AsString();
        }
        db::Query ins(database, &t);
        ins.setSQL(kInsereLinha);
        // the NCM's state lines are written with it, as it is
        ins.declareWrite(tipo);
        for (const QString& estado : estados) {
            ins.ParamByName("ncm").setAsInteger(ncm);
            ins.ParamByName("estado").setAsString(estado);
            ins.ExecSQL();
        }
        inseridas = int(estados.size());
    });
    return inseridas;
}

} // namespace ncm
