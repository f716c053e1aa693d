#pragma once

#include "Money.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Database;
class Transaction;
} // namespace db

// Lines of a printed note copied from the documents it bills, and their removal. Each copied line is
// written on the sheet the caller's allocation takes, in the allocation's own transaction, and is durable
// once written.
namespace linhas_nf {

enum class Documento { OS, Venda };

// Writes a new line on a sheet, on the given transaction.
using Grava = std::function<void(db::Transaction&, int folha)>;
// Takes the sheet for the next new line and writes it there with `grava`; false when the sheet was refused
// (the refusal already told).
using Folha = std::function<bool(const Grava&)>;

struct Resultado {
    int adicionadas = 0;
    bool interrompida = false; // a sheet was refused: the remaining lines were not copied
};

// Copies the part lines of an order or the item lines of a sale. A product the note already bills for
// that document is left out; a product it does not bill is copied with every line the document has of
// it, so adding a document twice adds nothing the second time and two lines of one product are billed.
// A line on a cancelled sheet bills nothing: its document is copied again onto a sheet that is open.
// Each line keeps its price and carries its discount (VL_DESC): the document line's own, and for a sale
// its share of the sale's final discount; and the freight, insurance and other charges of its document line,
// so the note bills what the document does.
Resultado adicionaProdutos(db::Database& database, db::Transaction& transaction, int nota,
                           Documento documento, int chave, const Folha& folha);
// The service lines of an order, on the same terms.
Resultado adicionaServicos(db::Database& database, db::Transaction& transaction, int nota, int os,
                           const Folha& folha);

// Deletes the note's live lines of the document that are not on a printed sheet; a cancelled sheet keeps
// its lines. The number deleted.
int removeProdutos(db::Database& database, db::Transaction& transaction, int nota, Documento documento,
                   int chave);
int removeServicos(db::Database& database, db::Transaction& transaction, int nota, int os);

// Why an invoice row of the note cannot be deleted: the note still bills product lines of its order or
// sale, or service lines of its order (lines of cancelled sheets do not count). Empty when it can.
QString recusaExclusaoFatura(db::Database& database, db::Transaction& transaction, int nota, int os,
                             int venda);

// Why an invoice row of the note cannot change from billing `osAntiga`/`vendaAntiga` to `osNova`/`vendaNova`:
// the note still holds lines of a document the row would stop billing. Empty when it can.
QString recusaAlteracaoFatura(db::Database& database, db::Transaction& transaction, int nota, int osAntiga,
                              int osNova, int vendaAntiga, int vendaNova);

// The warning when an order (os) or a sale (venda) is already billed by another printed note, naming
// that note and its live sheets' numbers; empty when it is not.
QString faturadoEmOutraNota(db::Database& database, db::Transaction& transaction, int nota, int os,
                            int venda);

// The share of sale `venda`'s final discount each of its lines carries (rateiaDesconto over what each line
// is worth after its own discount), by line key; none when the sale has no final discount.
QHash<int, db::Money> descontoFinalVenda(db::Database& database, db::Transaction& transaction, int venda);

// A document's final discount spread over its lines in proportion to what each is worth after its own
// discount, to the cent: the shares add up to the discount exactly, the cents rounding leaves going to
// the lines with the largest remainders. A line worth nothing takes no share; nothing to spread over
// gives no shares.
QList<db::Money> rateiaDesconto(db::Money desconto, const QList<db::Money>& valores);

// A line's value: quantity × unit price rounded once to the cent (half away from zero), as the database
// reads the two floating-point columns to four places.
db::Money valorLinha(db::Money quantidade, db::Money unitario);

// A line whose discount is above its value (quantity × unit price): "O desconto não pode ser maior que o
// valor da linha (R$ 60,00)!".
QString mensagemDescontoMaior(db::Money valor);

// "Nota fiscal número 12 já impressa!" with its second line, for a change or a deletion of a line.
QString mensagemImpressa(int numNf, bool produto, bool exclusao);

} // namespace linhas_nf
