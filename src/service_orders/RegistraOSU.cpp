#include "RegistraOSU.h"

#include "CadOSU.h"
#include "CadPecaOSU.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "SelecProdutoU.h"
#include "SelecServicoU.h"
#include "ServiceOrderDeletion.h"
#include "ServiceOrderHistoryList.h"

void Registra_OS() {
    FormRegistry::add<TFCadOS>();
    // part lines of an order and the multi-select pickers
    FormRegistry::add<TFCadPecaOS>();
    FormRegistry::add<TFSelecProduto>(0);
    FormRegistry::add<TFSelecServico>(0);
    // The contact and vehicle histories delete an order as its editor does.
    ServiceOrderHistoryList::setExclusaoOS([](int codigo) {
        ServiceOrderDeletion exclusao(codigo);
        if (!exclusao.confirm()) db::Abort();
        exclusao.execute();
    });
}
