/*
 * Keeps a note and the document it came from consistent in the database: the lock on the note's
 * row, the link from document to note, the key of a new note, and deletion. exclui clears the link
 * and leaves the deleted note's key and number on the origin document, where chaveNova can pick
 * them up for the next note of that document. The tables of origin documents differ by kind, and
 * their names come from NfeRegras::origem. Except for exclui, which opens its own transaction, the
 * functions work on the caller's.
 */
#include "NfeBanco.h"

#include "AllOrNothing.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "NfeRegras.h"
#include "Query.h"
#include "Transaction.h"

namespace {

// "with lock" holds the note's row until the transaction ends, so the status that was checked
// cannot be changed by another transaction before the writes that depend on it.
const QString kNfeEstado = "select STATUS_NFE_CURTO, STATUS_NFE, NNF_B08, ORIGEM, CHORIGEM from TBL_NFE\n"
                           "where CODIGO = :COD\n"
                           "with lock";

// A table name cannot be a statement parameter and has to be joined into the SQL text. Only names
// from the known origins get there; an unknown origin raises an error.
QString nfeTabelaDe(const QString& origem) {
    const auto o = NfeRegras::origem(origem);
    if (!o) throw db::DbError(QString::fromUtf8("Origem da NF-e desconhecida: ") + origem);
    return o->tabela;
}

// `documento`: the origin document whose link the statement changes, a row of its editor's; `comNota`: a
// link that goes with the note being deleted, part of that deletion
int nfeExecuta(db::Transaction& t, const QString& sql, const QVariantMap& params,
               const NfeRegras::Origem* documento = nullptr, bool comNota = false) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    // The change is declared under the screen of the document's own editor, since the row belongs
    // to that document and not to the note.
    if (documento) q.declareWrite(db::WriteKind::Modify, FormRegistry::screenOf(documento->editor));
    if (comNota) q.declareWrite(db::WriteKind::Delete);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.ParamByName(it.key()).setValue(it.value());
    q.ExecSQL();
    // exclui uses the count to notice that the note's row was not there to delete.
    return q.RowsAffected();
}

// Callers rely on this not returning: exclui goes on to read the row right after refusing an empty
// result.
void nfeRecusa(const QString& texto) {
    Mensagem(texto, MessageKind::Alerta);
    db::Abort();
}

} // namespace

namespace NfeBanco {

// Reading the state also locks the note for the rest of the caller's transaction. Empty when the
// note does not exist.
std::optional<EstadoGravado> estadoGravado(db::Transaction& t, int nota) {
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(kNfeEstado);
    q.ParamByName("COD").setAsInteger(nota);
    q.Open();
    if (q.IsEmpty()) return std::nullopt;
    return EstadoGravado{q.FieldByName("STATUS_NFE_CURTO").AsString().trimmed(),
                         q.FieldByName("STATUS_NFE").AsString()};
}

void gravaVinculo(db::Transaction& t, const QString& origem, int chOrigem, int nota) {
    // A note without an origin document has nothing to link, so this returns quietly instead of
    // raising the error of nfeTabelaDe.
    if (!NfeRegras::origem(origem) || chOrigem == 0) return;
    // the document's link follows its note's save: the program's bookkeeping of that save
    db::Query q(&Modulo->Conect, &t);
    q.setSQL("update " + nfeTabelaDe(origem) + " set CHNF_2 = :NOTA where CODIGO = :DOC");
    q.declareProgramOwn();
    q.ParamByName("NOTA").setAsInteger(nota);
    q.ParamByName("DOC").setAsInteger(chOrigem);
    q.ExecSQL();
}

ChaveNova chaveNova(db::Transaction& t, const QString& origem, int chOrigem, bool reaproveita) {
    if (reaproveita && NfeRegras::origem(origem)) {
        db::Query q(&Modulo->Conect, &t);
        // OCUPADA counts the notes that still hold the remembered key; reusing a key in use would
        // collide with that note.
        q.setSQL("select D.NFEDEL_CODIGO, D.NFEDEL_NNF_B08,\n"
                 "  (select count(*) from TBL_NFE N where N.CODIGO = D.NFEDEL_CODIGO) as OCUPADA\n"
                 "from " +
                 nfeTabelaDe(origem) + " D where D.CODIGO = :DOC");
        q.ParamByName("DOC").setAsInteger(chOrigem);
        q.Open();
        // A cancelled, unlinked note keeps its key: the number is then not taken over.
        if (!q.IsEmpty() && q.FieldByName("NFEDEL_CODIGO").AsInteger() != 0 &&
            q.FieldByName("OCUPADA").AsInteger() == 0)
            return {q.FieldByName("NFEDEL_CODIGO").AsInteger(), q.FieldByName("NFEDEL_NNF_B08").Value()};
    }
    // A fresh key comes without a note number, which the invalid QVariant tells the caller.
    return {Modulo->Gera_codigo("GEN_COD_NFE"), QVariant()};
}

void exclui(int nota, const std::function<void(db::Transaction&)>& tambem) {
    allOrNothing(&Modulo->Conect, [nota, &tambem](db::Transaction& t) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(kNfeEstado);
        q.ParamByName("COD").setAsInteger(nota);
        q.Open();
        if (q.IsEmpty()) nfeRecusa(kNaoExiste);
        if (!NfeRegras::alteravel(q.FieldByName("STATUS_NFE_CURTO").AsString()))
            nfeRecusa(QString::fromUtf8("NFe não pode ser excluido, ") +
                      q.FieldByName("STATUS_NFE").AsString() + " !!!");
        // The origin and the number are copied before the query closes, since they are needed
        // after the item rows are deleted.
        const QString origem = q.FieldByName("ORIGEM").AsString().trimmed();
        const int chOrigem = q.FieldByName("CHORIGEM").AsInteger();
        const QVariant numero = q.FieldByName("NNF_B08").Value();
        q.Close();
        const QVariantMap cod{{"COD", nota}};
        nfeExecuta(t, "delete from TBL_NFE_PROD_SERV where CHNFE = :COD", cod);
        // The seals are found through their volumes, so they must go first; once the volumes are
        // deleted, this subselect would find none.
        nfeExecuta(t,
                   "delete from TBL_NF_GRUPOLACRES_X33 where CH_COD_NF_GRUPOVOLUME_X26 in\n"
                   "  (select CODIGO from TBL_NF_GRUPOVOLUME_X26 where CH_COD_NF2 = :COD)",
                   cod);
        nfeExecuta(t, "delete from TBL_NF_GRUPOVOLUME_X26 where CH_COD_NF2 = :COD", cod);
        if (NfeRegras::origem(origem) && chOrigem != 0) {
            const QString tabela = nfeTabelaDe(origem);
            // Only a note that already had a number leaves its key and number behind. Otherwise
            // just the link is cleared, and values kept from an earlier deletion stay as they are.
            if (numero.isValid() && !numero.isNull())
                nfeExecuta(
                    t,
                    "update " + tabela +
                        " set CHNF_2 = null, NFEDEL_CODIGO = :COD, NFEDEL_NNF_B08 = :NUM where CODIGO = :DOC",
                    {{"COD", nota}, {"NUM", numero}, {"DOC", chOrigem}}, nullptr, true);
            else
                nfeExecuta(t, "update " + tabela + " set CHNF_2 = null where CODIGO = :DOC",
                           {{"DOC", chOrigem}}, nullptr, true);
        }
        if (nfeExecuta(t, "delete from TBL_NFE where CODIGO = :COD", cod) == 0) nfeRecusa(kNaoExiste);
        // The caller's extra work runs last and on the same transaction, when the note and its
        // rows are already deleted.
        if (tambem) tambem(t);
    });
}

// Clears the document's link to this note and returns the text that reports it, which ends in the
// document's key. The text is the same whether or not a row matched.
QString desvincula(db::Transaction& t, const QString& origem, int chOrigem, int nota) {
    const auto o = NfeRegras::origem(origem);
    if (!o) throw db::DbError(QString::fromUtf8("Origem da NF-e desconhecida: ") + origem);
    // A document that already has another note keeps it.
    nfeExecuta(t, "update " + o->tabela + " set CHNF_2 = null where CODIGO = :DOC and CHNF_2 = :NOTA",
               {{"DOC", chOrigem}, {"NOTA", nota}}, &*o);
    return o->desvinculada + QString::number(chOrigem) + "!";
}

} // namespace NfeBanco
