#pragma once

#include "EGeradorBoleto.h"
#include "Money.h"
#include "TGeradorBoleto.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <memory>

// Slips of the tests: due 2010-01-15 (factor 4483), 150,00, nothing else set.
inline std::unique_ptr<TGeradorBoleto> billingSlip(const QString& banco) {
    auto g = std::make_unique<TGeradorBoleto>();
    g->LimparTudo();
    g->Cedente.CodigoBanco = banco;
    g->Vencimento = QDate(2010, 1, 15);
    g->Valor = db::Money::fromInt(150);
    return g;
}

// The bank-237 slip of the worked example.
inline std::unique_ptr<TGeradorBoleto> billingSlip237() {
    auto g = billingSlip("237");
    g->Cedente.Agencia = "1234";
    g->Cedente.ContaCorrente = "12345";
    g->Cedente.DigitoContaCorrente = u'6';
    g->Carteira = "09";
    g->NossoNumero = "123";
    return g;
}

// The message of the generation's refusal, empty when it succeeded.
inline QString billingRefusal(TGeradorBoleto& g) {
    try {
        g.GerarDados();
    } catch (const EGeradorBoleto& e) {
        return e.mensagem();
    }
    return {};
}
