/*
 * Composes the history text of a movement from the notes billed for a service order: numerosNF
 * reads their numbers inside the caller's transaction, texto formats them, and Historico_OS chains
 * the two.
 */
#include "MovementHistory.h"

#include "ModuloU.h"
#include "Query.h"

#include <QStringList>

namespace {

const QString kFormularios = "select F.NUM_NF from TBL_ITENS_NF I\n"
                             "join TBL_FORMULARIO F on F.CHNF = I.CHNF\n"
                             "where I.CHOS = :CHOS\n"
                             "order by F.NUM_NF";
const QString kNotas2 = "select N.NUMERO from TBL_ITENS_NF_2 I\n"
                        "join TBL_NF_2 N on N.CODIGO = I.CHNF_2\n"
                        "where I.CHOS = :CHOS\n"
                        "order by N.NUMERO";

} // namespace

namespace movement_history {

QString texto(const QList<qint64>& numeros, int codigo) {
    if (numeros.isEmpty()) return "Entrada O.S. Nº. " + QString::number(codigo);
    QStringList partes;
    // Padding widens short numbers and leaves longer ones whole: 123 and 1234567 on order 45 give
    // "N.F.: 000123 / 1234567 (OS-45)".
    for (qint64 n : numeros)
        partes << QString::number(n).rightJustified(6, '0');
    return "N.F.: " + partes.join(" / ") + " (OS-" + QString::number(codigo) + ")";
}

QList<qint64> numerosNF(db::Transaction& t, int codigo) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(Modulo->Le_Config("TOTALIZADO_NF", "TODAS") == "TODAS" ? kFormularios : kNotas2);
    q.ParamByName("CHOS").setAsInteger(codigo);
    q.Open();
    QList<qint64> numeros;
    // Null numbers are left out, so an order whose notes have no number yet gets the same "Entrada
    // O.S." text as one without notes.
    for (q.First(); !q.Eof(); q.Next())
        if (!q.Fields(0).IsNull()) numeros << q.Fields(0).Value().toLongLong();
    return numeros;
}

QString Historico_OS(db::Transaction& t, int codigo) {
    return texto(numerosNF(t, codigo), codigo);
}

} // namespace movement_history
