/*
 * Fills the form registry with the windows of contacts, vehicles, products, services and
 * appointments, so that other code can find an editor or list by its class name without including
 * its header. It also installs two list hooks, which tie a list's own filtering to code that knows
 * the list only as a general form. Everything happens in one straight pass that returns nothing
 * and checks nothing, so it has to run before the first lookup by name.
 */
#include "RegistraCadastrosU.h"

#include "CadAgRevisao2U.h"
#include "CadAgendaU.h"
#include "CadCategoriaProdU.h"
#include "CadCategoriaU.h"
#include "CadClienteU.h"
#include "CadCodigoBarraU.h"
#include "CadFornProdU.h"
#include "CadGrupoProdU.h"
#include "CadGrupoServU.h"
#include "CadItensKit_vendaU.h"
#include "CadKitU.h"
#include "CadMarcaProdU.h"
#include "CadMarcaU.h"
#include "CadMotorU.h"
#include "CadPendenciaU.h"
#include "CadProdutosU.h"
#include "CadServicoU.h"
#include "CadSubGrupoServU.h"
#include "CadSubGrupoU.h"
#include "CadUnidadeBaseU.h"
#include "CadUnidadeU.h"
#include "CadVeiculoU.h"
#include "FormRegistry.h"
#include "ImpAgendaU.h"
#include "ImpEtiquetaProd33U.h"
#include "ImpEtiquetaProdU.h"
#include "LtAgRevisaoU.h"
#include "LtAgendaCalendarioU.h"
#include "LtAgendaU.h"
#include "LtAniversariosU.h"
#include "LtCategoriaProdU.h"
#include "LtCategoriaU.h"
#include "LtClienteU.h"
#include "LtGrupoProdU.h"
#include "LtGrupoServU.h"
#include "LtHistClienteU.h"
#include "LtHistFinancClienteU.h"
#include "LtHistProdutoU.h"
#include "LtHistServicoU.h"
#include "LtHistVeiculoU.h"
#include "LtKitU.h"
#include "LtMarcaU.h"
#include "LtMotorU.h"
#include "LtPendenciaU.h"
#include "LtProdutoU.h"
#include "LtProdutopesquisaU.h"
#include "LtServicoU.h"
#include "LtSubGrupoServU.h"
#include "LtUnidadeBaseU.h"
#include "LtUnidadeU.h"
#include "LtVeiculoU.h"
#include "Ltdetalhes_calenU.h"
#include "ModuloU.h"
#include "ReajPrecoU.h"
#include "RelEtiquetaContatoU.h"
#include "RelListContatoU.h"
#include "RelServicoU.h"

// A class missing from the registry shows up only at run time. Abre_Lembrete, for example, asks
// FormRegistry::has for "TFCadAgenda" and returns false when it is not there, so dropping a line
// here still compiles but takes the window away from such callers. A new window needs both its
// include above and its line here.
void Registra_Cadastros() {
    FormRegistry::add<TFCadCliente>();
    FormRegistry::add<TFCadCategoria>();
    FormRegistry::add<TFLtcategoria>();
    FormRegistry::add<TFLtCliente>();
    FormRegistry::add<TFCadVeiculo>();
    FormRegistry::add<TFLtVeiculo>();
    FormRegistry::add<TFCadProdutos>();
    FormRegistry::add<TFLtProduto>();
    FormRegistry::add<TFCadGrupoProd>();
    FormRegistry::add<TFCadSubGrupo>();
    FormRegistry::add<TFCadCategoriaProd>();
    FormRegistry::add<TFLtCategoriaProd>();
    FormRegistry::add<TFCadUnidade>();
    FormRegistry::add<TFLtUnidade>();
    FormRegistry::add<TFCadUnidadeBase>();
    FormRegistry::add<TFLtUnidadeBase>();
    FormRegistry::add<TFCadMarca>();
    FormRegistry::add<TFLtMarca>();
    FormRegistry::add<TFLtGrupoProd>();
    FormRegistry::add<TFCadFornProd>();
    FormRegistry::add<TFCadMarcaProd>();
    // The two label windows, like TFImpAgenda below, pass an explicit 0, while most lines rely on
    // the default argument. Keep the argument when moving or copying these lines.
    FormRegistry::add<TFImpEtiquetaProd>(0);
    FormRegistry::add<TFImpEtiquetaProd33>(0);
    FormRegistry::add<TFCadAgenda>();
    FormRegistry::add<TFLtAgenda>();
    FormRegistry::add<TFImpAgenda>(0);
    // The alarm check's list: the user's due alarms only.
    TModulo::agendaListSetup = [](TForm* list, const QString& filtroFixo) {
        // The hook receives a plain TForm, so the cast decides: a list of another class gives null
        // and is left unfiltered.
        if (auto* l = qobject_cast<TFLtAgenda*>(list)) l->Filtra_Alarmes(filtroFixo);
    };
    FormRegistry::add<TFLtAgRevisao>();
    FormRegistry::add<TFCadAgRevisao2>();
    // The pending-item windows come in four list and editor pairs, each pair with class names of
    // its own, so a caller picks the variant by the name it asks for.
    FormRegistry::add<TFLtPendencia>();
    FormRegistry::add<TFCadPendencia>();
    FormRegistry::add<TFLtPendencia_Recebe>();
    FormRegistry::add<TFCadPendencia_Recebe>();
    FormRegistry::add<TFLtPendencia_RecebeFim>();
    FormRegistry::add<TFCadPendencia_RecebeFim>();
    FormRegistry::add<TFLtPendencia_Realizado>();
    FormRegistry::add<TFCadPendencia_Realizado>();
    // Static call that needs no window instance. It belongs to the shared base of the lists, so it
    // stands once here and not once per variant.
    TFLtPendenciaBase::installListSetup();
    FormRegistry::add<TFLtKit>();
    FormRegistry::add<TFCadKit>();
    // The argument comes from the class itself, so a change to the constant there reaches the
    // registry without an edit here. The constant is called Screen, kScreen or Tela depending on
    // the class.
    FormRegistry::add<TFCadItensKit_venda>(TFCadItensKit_venda::Screen);
    FormRegistry::add<TFLtMotor>();
    FormRegistry::add<TFCadMotor>();
    FormRegistry::add<TFReajPreco>(TFReajPreco::Screen);
    // The service catalogue, its report and the counter's product lookups.
    FormRegistry::add<TFCadServico>();
    FormRegistry::add<TFLtServico>();
    FormRegistry::add<TFLtHistServico>();
    FormRegistry::add<TFCadGrupoServ>();
    FormRegistry::add<TFLtGrupoServ>();
    FormRegistry::add<TFCadSubGrupoServ>();
    FormRegistry::add<TFLtSubGrupoServ>();
    FormRegistry::add<TFRelServico>(TFRelServico::kScreen);
    FormRegistry::add<TFLtProdutopesquisa_varejo>();
    FormRegistry::add<TFLtProdutopesquisa_atacado>();
    FormRegistry::add<TFLtProdutopesquisa_varejo_atacado>();
    FormRegistry::add<TFLtProdutopesquisa_estoque>();
    FormRegistry::add<TCadCodigoBarra>(TCadCodigoBarra::kScreen);
    FormRegistry::add<TCadCodigoBarraAtac>(TCadCodigoBarraAtac::kScreen);
    FormRegistry::add<TFLtHistProduto>();
    FormRegistry::add<TFLtHistCliente>();
    FormRegistry::add<TFLtHistVeiculo>();
    FormRegistry::add<TFLtAniversarios>();
    FormRegistry::add<TFLtHistFinancCliente>();
    FormRegistry::add<TFRelListContato>(TFRelListContato::Tela);
    FormRegistry::add<TFRelEtiquetaContato>(TFRelEtiquetaContato::Tela);
    FormRegistry::add<TFLtAgendaCalendario>();
    FormRegistry::add<TFLtdetalhes_calen>();
}
