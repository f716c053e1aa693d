#include "RegistraOSU.h"

#include "CadOSU.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "ImpChecagemDadosU.h"
#include "RelChecagemU.h"
#include "RelImpOSU.h"
#include "RelPlanilhaOSU.h"
#include "ServiceOrderDeletion.h"
#include "ServiceOrderHistoryList.h"

void Registra_OS() {
    FormRegistry::add<TFCadOS>();
    // Order prints and the vehicle check list.
    FormRegistry::add<TFRelImpOS>(TFRelImpOS::kScreen);
    FormRegistry::add<TFRelPlanilhaOS>(TFRelPlanilhaOS::kScreen);
    FormRegistry::add<TFRelChecagem>(TFRelChecagem::kScreen);
    FormRegistry::add<TFImpChecagemDados>(TFImpChecagemDados::kScreen);
    // The contact and vehicle histories delete an order as its editor does.
    ServiceOrderHistoryList::setExclusaoOS([](int codigo) {
        ServiceOrderDeletion exclusao(codigo);
        if (!exclusao.confirm()) db::Abort();
        exclusao.execute();
    });
}
