#pragma once

#include <QString>

namespace db {
class Transaction;
}

// The slips the database cancelled in the transaction so far (CANCELA_BOLETO: an installment or a title
// they stand for was deleted or changed its value or due date), told to the user: one line a slip with
// its number, due date, total and reason, then what to do. Empty when none. Read it before the commit.
QString Aviso_Boletos_Cancelados(db::Transaction& t);
