#include "RegistraOSU.h"

#include "CadOSU.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "LtOSPendenteU.h"
#include "LtOSU.h"
#include "ServiceOrderDeletion.h"
#include "ServiceOrderHistoryList.h"

void Registra_OS() {
    FormRegistry::add<TFCadOS>();
    // The order lists.
    FormRegistry::add<TFLtOS>();
    FormRegistry::add<TFLtOSPendente>();
    // The contact and vehicle histories delete an order as its editor does.
    ServiceOrderHistoryList::setExclusaoOS([](int codigo) {
        ServiceOrderDeletion exclusao(codigo);
        if (!exclusao.confirm()) db::Abort();
        exclusao.execute();
    });
}
