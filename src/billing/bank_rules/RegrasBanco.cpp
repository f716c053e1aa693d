/*
 * Turns a class name into a new bank rule object by looking it up in a fixed table of creation
 * functions. A new bank needs its header included above and an entry in the table.
 */
#include "RegrasBanco.h"

#include "TRegraBanco001.h"
#include "TRegraBanco033.h"
#include "TRegraBanco104.h"
#include "TRegraBanco151.h"
#include "TRegraBanco237.h"
#include "TRegraBanco341.h"
#include "TRegraBanco353.h"
#include "TRegraBanco356.h"
#include "TRegraBanco409.h"
#include "TRegraBanco748.h"
#include "TRegraBancoBASE.h"

#include <functional>
#include <map>

namespace {

// Returns the base pointer type for each rule, so that all instances share one signature and fit
// in the same map.
template <class Regra> std::unique_ptr<TRegraClasseBanco> billingNewRule() {
    return std::make_unique<Regra>();
}

using BillingRuleFactory = std::unique_ptr<TRegraClasseBanco> (*)();

const std::map<QString, BillingRuleFactory>& billingRules() {
    // Built on the first call and reused afterwards; the names are matched exactly, including
    // case.
    static const std::map<QString, BillingRuleFactory> regras = {
        {"TRegraBancoBASE", &billingNewRule<TRegraBancoBASE>},
        {"TRegraBanco001", &billingNewRule<TRegraBanco001>},
        {"TRegraBanco033", &billingNewRule<TRegraBanco033>},
        {"TRegraBanco104", &billingNewRule<TRegraBanco104>},
        {"TRegraBanco151", &billingNewRule<TRegraBanco151>},
        {"TRegraBanco237", &billingNewRule<TRegraBanco237>},
        {"TRegraBanco341", &billingNewRule<TRegraBanco341>},
        {"TRegraBanco353", &billingNewRule<TRegraBanco353>},
        {"TRegraBanco356", &billingNewRule<TRegraBanco356>},
        {"TRegraBanco409", &billingNewRule<TRegraBanco409>},
        {"TRegraBanco748", &billingNewRule<TRegraBanco748>},
    };
    return regras;
}

} // namespace

std::unique_ptr<TRegraClasseBanco> CriarRegraBanco(const QString& nomeClasse) {
    const auto& regras = billingRules();
    const auto it = regras.find(nomeClasse);
    // An unknown name gives null, so the caller must test the result. Otherwise the caller owns a
    // fresh object.
    return it == regras.end() ? nullptr : it->second();
}
