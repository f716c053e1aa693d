#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db

// Lines of a printed note copied from the documents it bills, and their removal. Each copied line is
// bound to a sheet given by the caller (the note editor's allocation) and is durable once posted.
namespace linhas_nf {

enum class Documento { OS, Venda };

// The sheet for the next new line; nothing when it was refused (the refusal already told).
using Folha = std::function<std::optional<int>()>;

struct Resultado {
    int adicionadas = 0;
    bool interrompida = false; // a sheet was refused: the remaining lines were not copied
};

// Copies the part lines of an order or the item lines of a sale. A product the note already holds for
// that document is left out; a product it does not hold is copied with every line the document has of
// it, so adding a document twice adds nothing the second time and two lines of one product are billed.
Resultado adicionaProdutos(db::Database& database, db::Transaction& transaction, int nota,
                           Documento documento, int chave, const Folha& folha);
// The service lines of an order, on the same terms.
Resultado adicionaServicos(db::Database& database, db::Transaction& transaction, int nota, int os,
                           const Folha& folha);

// Deletes the note's live lines of the document that are not on a printed sheet; the number deleted.
int removeProdutos(db::Database& database, db::Transaction& transaction, int nota, Documento documento,
                   int chave);
int removeServicos(db::Database& database, db::Transaction& transaction, int nota, int os);

// Why an invoice row of the note cannot be deleted: the note still holds product lines of its order or
// sale, or service lines of its order. Empty when it can.
QString recusaExclusaoFatura(db::Database& database, db::Transaction& transaction, int nota, int os,
                             int venda);

// "Nota fiscal número 12 já impressa!" with its second line, for a change or a deletion of a line.
QString mensagemImpressa(int numNf, bool produto, bool exclusao);

} // namespace linhas_nf
