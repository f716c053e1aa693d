#pragma once

#include "EGeradorBoleto.h"
#include "Money.h"
#include "TGeradorBoleto.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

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

// One refusal of a chain: the message, the values padded before it (empty: not checked), and what
// the user corrects before generating again.
struct BillingStep {
    QString mensagem;
    QString nossoNumero;
    QString conta;
    QString agencia;
    std::function<void(TGeradorBoleto&)> corrige;
};

// Starts from a slip that breaks every check and corrects one thing at a time: each generation must
// stop at the next check in order; after the last correction the slip is generated.
inline void billingExpectChain(TGeradorBoleto& g, const std::vector<BillingStep>& passos) {
    for (const BillingStep& p : passos) {
        EXPECT_EQ(billingRefusal(g), p.mensagem);
        if (!p.nossoNumero.isEmpty()) EXPECT_EQ(g.NossoNumero, p.nossoNumero) << p.mensagem.toStdString();
        if (!p.conta.isEmpty()) EXPECT_EQ(g.Cedente.ContaCorrente, p.conta) << p.mensagem.toStdString();
        if (!p.agencia.isEmpty()) EXPECT_EQ(g.Cedente.Agencia, p.agencia) << p.mensagem.toStdString();
        p.corrige(g);
    }
    EXPECT_EQ(billingRefusal(g), "");
    EXPECT_EQ(g.DadosGerados().CodigoBarras.size(), 44);
}
