#pragma once

#include "TributacaoItemNFe.h"

namespace db {
class Database;
class Transaction;
} // namespace db

namespace fiscal {

// One line of a note being imported: the item window's fields and the line's product, base and quantity.
struct LinhaNFe {
    int Cod_NFe = 0;
    int Tipo_NF = 1;
    QString Destino_NFe;
    int CHPRODUTO = 0;
    Money base;       // B
    Money quantidade; // QTD_COM_I10
};

// Reads, on the caller's transaction, the product with its IPI and PIS/COFINS groups, the note and its
// recipient with the state letters of the recipient's municipality, the NCM row of that state and the
// three ICMS groups it names.
EntradaItem Le_Entrada_Item(db::Database& banco, db::Transaction& transacao, const LinhaNFe& linha);

// The line's taxes. For "101" and "201" the credit sentence is appended to the note's INFCLP_Z03 on the
// same transaction, committed with the line.
TributosItem Calcula_Tributos_Item_NFe(db::Database& banco, db::Transaction& transacao,
                                       const LinhaNFe& linha);

} // namespace fiscal
