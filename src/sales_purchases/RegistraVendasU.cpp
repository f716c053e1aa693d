/*
 * Registers the sales and purchases windows by class, one call each, passing no argument, a
 * literal 0 or the class's own kScreen.
 */
#include "RegistraVendasU.h"

#include "CadCompraU.h"
#include "CadDescCompraU.h"
#include "CadDescVendaU.h"
#include "CadVendaU.h"
#include "CadXmlCompraU.h"
#include "FormRegistry.h"
#include "ImpVendaConsolid2viasU.h"
#include "ImpVendaConsolidU.h"
#include "LtCompraU.h"
#include "LtHistVendaClienteU.h"
#include "LtVendaU.h"
#include "RelABCU.h"
#include "RelCompraU.h"
#include "RelLucroProdU.h"
#include "RelLucroU.h"
#include "RelProdporCliU.h"
#include "RelProdutosU.h"
#include "RelVendaU.h"

// Each class is named as a template argument, so a new window needs its header included above as
// well as its line here.
void Registra_Vendas() {
    FormRegistry::add<TFCadVenda>();
    FormRegistry::add<TFCadCompra>();
    // Opened by the purchase editor's "Imp. XML NF-e".
    FormRegistry::add<TFCadXmlCompra>(0);
    // Spreading an amount over the lines of a sale or a purchase.
    FormRegistry::add<TFCadDescVenda>(0);
    FormRegistry::add<TFCadDescCompra>(0);
    // The purchase list and its report.
    FormRegistry::add<TFLtCompra>();
    // TFRelCompra also stores kScreen in its Tag, so registry and window share one number, changed
    // in the class alone.
    FormRegistry::add<TFRelCompra>(TFRelCompra::kScreen);
    FormRegistry::add<TFLtVenda>();
    FormRegistry::add<TFLtHistVendaCliente>();
    // Sale prints and the sales listing.
    FormRegistry::add<TFImpVendaConsolid>(0);
    FormRegistry::add<TFImpVendaConsolid2vias>(0);
    // The listing's print form, TFImpVenda, has no line here: the dialog creates it itself when OK
    // is clicked.
    FormRegistry::add<TFRelVenda>(TFRelVenda::kScreen);
    // Product reports and rankings.
    FormRegistry::add<TFRelProdutos>(TFRelProdutos::kScreen);
    // Keep the class and the kScreen owner the same when copying a line; a mismatch would compile
    // and register the window under another's number.
    FormRegistry::add<TFRelAvaliacaoProdutos>(TFRelAvaliacaoProdutos::kScreen);
    FormRegistry::add<TFRelProdutosVarejo>(TFRelProdutosVarejo::kScreen);
    FormRegistry::add<TFRelProdutosAtacado>(TFRelProdutosAtacado::kScreen);
    FormRegistry::add<TFRelLucro>(TFRelLucro::kScreen);
    FormRegistry::add<TFRelProdporCli>(TFRelProdporCli::kScreen);
    FormRegistry::add<TFRelLucroProd>(TFRelLucroProd::kScreen);
    FormRegistry::add<TFRelABCProd_QTD>(TFRelABCProd_QTD::kScreen);
    FormRegistry::add<TFRelABC_cliente>(TFRelABC_cliente::kScreen);
    FormRegistry::add<TFRelABC_cliente_est_serv>(TFRelABC_cliente_est_serv::kScreen);
    FormRegistry::add<TFRelABC_cliente_servico>(TFRelABC_cliente_servico::kScreen);
    FormRegistry::add<TFRelABC_servico>(TFRelABC_servico::kScreen);
}
