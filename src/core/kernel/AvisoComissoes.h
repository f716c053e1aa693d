#pragma once

#include <QString>

namespace db {
class Database;
}

// What the actions this attachment committed since the last reading did under commissions a payment handed
// on (its movement made, or paid) keeps as they were (TBL_COMISSAO_AVISO): a sale or order cancelled, with
// what each such payment holds of its commission, so it can be deducted; or its value (a service line's)
// changed, the payment keeping the commission on the value it had. One sentence each. Reading forgets them.
// Empty when none.
QString Le_Aviso_Comissoes(db::Database& banco);

// The commissions of Le_Aviso_Comissoes told to the user in one message, nothing when there are none. Told
// by the window base when an action that committed ends (AvisoAposAcao.h), as the slips are.
void Avisa_Comissoes(db::Database& banco);
