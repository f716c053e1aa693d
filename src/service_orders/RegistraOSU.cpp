#include "RegistraOSU.h"

#include "AvisoAposAcao.h"
#include "CadDescorcamentoU.h"
#include "CadDescosU.h"
#include "CadOSU.h"
#include "CadOrcamentoU.h"
#include "CadPecaOSU.h"
#include "CadServicoOSU.h"
#include "ConvOrcamentoU.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GrORC_OSU.h"
#include "ImpChecagemDadosU.h"
#include "ImpOrcamentoU.h"
#include "LtHistVendaServClienteU.h"
#include "LtOSPendenteU.h"
#include "LtOSU.h"
#include "LtOrcamentoU.h"
#include "MovementHandOff.h"
#include "RelChecagemU.h"
#include "RelImpOSU.h"
#include "RelListagemOSU.h"
#include "RelLucroOSU.h"
#include "RelPlanilhaOSU.h"
#include "RelServicoCliU.h"
#include "SelecProdutoU.h"
#include "SelecServicoU.h"
#include "ServiceOrderDeletion.h"
#include "ServiceOrderHistoryList.h"

void Registra_OS() {
    // a handed-off document's total changed is told after the action that changed it
    aviso_pos_acao::Registra(&MovementHandOff::Avisa_Total);
    FormRegistry::add<TFCadOS>();
    // the budget editor, also opened by the agenda for reminders of origin 5
    FormRegistry::add<TFCadOrcamento>();
    // Order reports, the services history and the budget chart (its menu entry stays off).
    FormRegistry::add<TFRelListagemOS>(TFRelListagemOS::kScreen);
    FormRegistry::add<TFRelLucroOS>(TFRelLucroOS::kScreen);
    FormRegistry::add<TFRelServicoCli>(TFRelServicoCli::kScreen);
    FormRegistry::add<TFLtHistVendaServCliente>();
    FormRegistry::add<TFGrORC_OS>(0);
    // The order lists.
    FormRegistry::add<TFLtOS>();
    FormRegistry::add<TFLtOSPendente>();
    FormRegistry::add<TFLtOrcamento>();
    // part lines of an order and the multi-select pickers
    FormRegistry::add<TFCadPecaOS>();
    FormRegistry::add<TFCadServicoOS>();
    FormRegistry::add<TFSelecProduto>(0);
    FormRegistry::add<TFSelecServico>(0);
    // Spreading an amount over the lines of an order or a budget.
    FormRegistry::add<TFCadDescos>(0);
    FormRegistry::add<TFCadDescorcamento>(0);
    // Order prints and the vehicle check list.
    FormRegistry::add<TFRelImpOS>(TFRelImpOS::kScreen);
    FormRegistry::add<TFRelPlanilhaOS>(TFRelPlanilhaOS::kScreen);
    FormRegistry::add<TFRelChecagem>(TFRelChecagem::kScreen);
    FormRegistry::add<TFImpChecagemDados>(TFImpChecagemDados::kScreen);
    // The budget editor's print.
    FormRegistry::add<TFImpOrcamento>(0);
    // Budget into order, from the budget editor and the main window's hidden entry.
    FormRegistry::add<TFConvOrcamento>(0);
    // The contact and vehicle histories delete an order as its editor does.
    ServiceOrderHistoryList::setExclusaoOS(
        [](TForm* janela, int codigo, const std::function<bool()>& pergunta) {
            ServiceOrderDeletion exclusao(codigo);
            if (!exclusao.pedeDireitos(janela) || !pergunta() || !exclusao.confirm(janela)) db::Abort();
            exclusao.execute();
        });
}
