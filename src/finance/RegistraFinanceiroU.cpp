/*
 * Installs the function that totals a document under a payment condition, then makes the financial
 * windows known to the form registry. Windows are registered by type, some with the screen number
 * the class declares as kScreen and some without a number. No window is created here; control
 * passes to the registry, which is given only types and numbers. The hand-off function can also be
 * installed alone, without registering a window.
 */
#include "RegistraFinanceiroU.h"

#include "CadBaixaU.h"
#include "CadCaixaU.h"
#include "CadChequeU.h"
#include "CadCondPagU.h"
#include "CadContaFinU.h"
#include "CadContaU.h"
#include "CadDuplicataU.h"
#include "CadFeriadoAnoU.h"
#include "CadGrupoRDU.h"
#include "CadMovimentoU.h"
#include "CadReciboU.h"
#include "CadTipoFaturaU.h"
#include "FormRegistry.h"
#include "GeraParcelas.h"
#include "GrFinanceiroU.h"
#include "LtCaixaU.h"
#include "LtChequeU.h"
#include "LtCondPagU.h"
#include "LtContaU.h"
#include "LtContasFinU.h"
#include "LtDocumentosAReceberU.h"
#include "LtDuplicataU.h"
#include "LtFeriadoAnoU.h"
#include "LtGrupoRDU.h"
#include "LtMovimentoEstadoU.h"
#include "LtMovimentoExcluidosU.h"
#include "LtMovimentoU.h"
#include "LtReciboU.h"
#include "LtTipoFaturaU.h"
#include "MovementHandOff.h"
#include "RelCaixaU.h"
#include "RelChequesU.h"
#include "RelContasU.h"
#include "RelDREU.h"
#include "RelFluxoMensalU.h"
#include "RelFluxodeCaixaU.h"
#include "RelMovFinancU.h"
#include "RelResumoContasU.h"
#include "RelSaldoContasGerenciaisU.h"
#include "Transaction.h"
#include "TransfereU.h"

// Puts a lambda that captures nothing in MovementHandOff::Total_Condicao, so a repeated call
// merely sets the same function again. The total is worked out on the caller's own transaction and
// that transaction's database; no other connection or transaction is opened. The transaction
// passed in must have a database, since the pointer is dereferenced at once.
void Registra_Total_Condicao() {
    MovementHandOff::Total_Condicao = [](db::Transaction& t, int condicao, db::Money valor, bool umTermo) {
        return GeraParcelas::totalDaCondicao(*t.database(), t, condicao, valor, umTermo);
    };
}

// Run this before a window is asked for through the registry. A new window of this module needs
// its own line here as well as its include above.
void Registra_Financeiro() {
    Registra_Total_Condicao();
    FormRegistry::add<TFLtGrupoRD>();
    FormRegistry::add<TFCadGrupoRD>();
    FormRegistry::add<TFLtConta>();
    FormRegistry::add<TFCadConta>();
    FormRegistry::add<TFLtTipoFatura>();
    FormRegistry::add<TFCadTipoFatura>();
    // The number comes from the class's own constant, which the TFRelContas constructor also puts
    // in Tag, so registry and window cannot disagree about it.
    FormRegistry::add<TFRelContas>(TFRelContas::kScreen);
    FormRegistry::add<TFLtCondPag>();
    FormRegistry::add<TFCadCondPag>();
    FormRegistry::add<TFLtContasFin>();
    FormRegistry::add<TFCadContaFin>();
    FormRegistry::add<TFRelSaldoContasGerenciais>(TFRelSaldoContasGerenciais::kScreen);
    FormRegistry::add<TFLtFeriadoAno>();
    FormRegistry::add<TFCadFeriadoAno>();
    FormRegistry::add<TFTransfere>(TFTransfere::kScreen);
    FormRegistry::add<TFGrContasFin>(TFGrContasFin::kScreen);
    FormRegistry::add<TFGrSaldoContasFin>(TFGrSaldoContasFin::kScreen);
    FormRegistry::add<TFGrRD>(TFGrRD::kScreen);
    FormRegistry::add<TFGrRDPIZ>(TFGrRDPIZ::kScreen);
    FormRegistry::add<TFGrRDPIZABERTO>(TFGrRDPIZABERTO::kScreen);
    FormRegistry::add<TFRelResumoPlanConta>(TFRelResumoPlanConta::kScreen);
    FormRegistry::add<TFRelDemoResultado>(TFRelDemoResultado::kScreen);
    // Registration is left to the type's own static function here, instead of an add with the
    // class named.
    FluxoMensalTipo::registra();
    FormRegistry::add<TFCadBaixa>();
    FormRegistry::add<TFCadMovimento>();
    FormRegistry::add<TFLtCaixa>();
    FormRegistry::add<TFCadCaixa>();
    FormRegistry::add<TFRelCaixa>(TFRelCaixa::kScreen);
    FormRegistry::add<TFRelMovFinanc>(TFRelMovFinanc::kScreen);
    FormRegistry::add<TFRelFluxodeCaixa>(TFRelFluxodeCaixa::kScreen);
    FormRegistry::add<TFLtDuplicata>();
    FormRegistry::add<TFCadDuplicata>();
    FormRegistry::add<TFLtNotapromissoria>();
    FormRegistry::add<TFCadNotapromissoria>();
    FormRegistry::add<TFLtCheque>();
    FormRegistry::add<TFCadCheque>();
    FormRegistry::add<TFRelCheques>(TFRelCheques::kScreen);
    FormRegistry::add<TFLtRecibo>();
    FormRegistry::add<TFCadRecibo>();
    FormRegistry::add<TFLtMovimento>();
    FormRegistry::add<TFLtOSAReceber>();
    FormRegistry::add<TFLtVENDAAReceber>();
    FormRegistry::add<TFLtCompraAReceber>();
    FormRegistry::add<TFLtMovimentoAberto>();
    FormRegistry::add<TFLtMovimentoBaixa>();
    FormRegistry::add<TFLtMovimentoExcluidos>();
    // The one add with a literal number; the others pass kScreen or no argument.
    FormRegistry::add<TFltItensMovExcluidos>(0);
    FormRegistry::add<TFLtMovimentoBackup>();
}
