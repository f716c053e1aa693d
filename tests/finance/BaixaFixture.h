/*
 * Writes ledger installments straight in SQL against a clock held at one moment, so due and
 * settlement dates compare the same on any day the tests run. SetUp() fixes the time and adds the
 * contact; parcela() then stores an installment, open or settled, and baixa() switches its state
 * later. SetUp() has to come first, since the installments name contact 500.
 */
#pragma once

#include "Clock.h"
#include "FinanceFixture.h"
#include "Money.h"

// Installments over contact 500 on a fixed Monday 04/05/2026, with their items on chart entry 15.
class BaixaFixtureTest : public FinanceTest {
protected:
    static inline const QDate kHoje{2026, 5, 4};

    void SetUp() override {
        FinanceTest::SetUp();
        os::Clock::setFixed(QDateTime(kHoje, QTime(10, 30)));
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (500, 'ANTONIO', 'ANTONIO', 1, 'F')");
    }
    void TearDown() override {
        // The fixed time is held outside the fixture: without this reset, later tests would still
        // read 10:30 of that day.
        os::Clock::reset();
        FinanceTest::TearDown();
    }

    struct Parcela {
        int codigo;
        int grupo;
        int parcela;
        int origem = 0;
        int chOrigem = 0;
        const char* baixa = "N";
        const char* exclusao = "N";
        const char* valor = "100.00";
    };
    // An installment with one item of its value.
    void parcela(const Parcela& p) {
        // Only baixa "S" brings a settlement date and financial account 1; otherwise both are
        // NULL. The due date, 2026-05-01, lies three days before kHoje.
        exec(
            QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, HISTORICO, TIPO_DC, PARCELA, "
                    "CH_MOV_PARC1, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_USUARIO, BAIXA, DT_BAIXA, "
                    "CH_COD_CONTA_FIN, CUSTODIA, EXCLUSAO, DT_FATURAMENTO, DT_VENCIMENTO, ORIGEM, CH_ORIGEM) "
                    "VALUES (%1, 'VD-%5', 'VENDA', 'C', %2, %3, 500, 2, 1, '%6', %7, %8, 'N', '%9', "
                    "'2026-04-01', '2026-05-01', %4, %5)")
                .arg(p.codigo)
                .arg(p.parcela)
                .arg(p.grupo)
                .arg(p.origem)
                .arg(p.chOrigem)
                .arg(p.baixa)
                .arg(QString(p.baixa) == "S" ? "'2026-04-20'" : "NULL")
                .arg(QString(p.baixa) == "S" ? "1" : "NULL")
                .arg(p.exclusao));
        // The item reuses the installment's key, so `codigo` must be free in both tables.
        exec(QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                     "VALUES (%1, %2, 15, %1)")
                 .arg(p.codigo)
                 .arg(p.valor));
    }
    // Settling and reopening change flag, date and account together, so an open installment keeps
    // neither date nor account.
    void baixa(int codigo, bool baixada) {
        exec(QString("UPDATE TBL_MOVIMENTO SET BAIXA = '%1', DT_BAIXA = %2, CH_COD_CONTA_FIN = %3 "
                     "WHERE COD_MOVIMENTO = %4")
                 .arg(baixada ? "S" : "N", baixada ? "'2026-05-02'" : "NULL", baixada ? "1" : "NULL")
                 .arg(codigo));
    }
    static db::Money dinheiro(const char* texto) { return *db::Money::fromStoredText(texto); }
};
