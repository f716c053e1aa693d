#pragma once

#include <QString>

namespace db {
class Database;
}

// The slips the database cancelled (an installment, a title or a document they stand for was deleted or
// cancelled, or changed its value or due date) or left open at the bank although what they collect is now
// settled, paid or repurchased, in the actions this attachment committed since the last reading
// (TBL_BOLETO_AVISO): one line a slip with its number, due date, total, the date it was printed when it
// was, and the reason, then what to do. Reading forgets them. Empty when none.
QString Le_Aviso_Boletos(db::Database& banco);

// The slips of Le_Aviso_Boletos told to the user in one message, nothing when there are none. The window
// base calls it when an action that committed ends (AvisoAposAcao.h), so no writing path calls it itself.
void Avisa_Boletos(db::Database& banco);
