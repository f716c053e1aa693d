#pragma once

#include "CoreFixture.h"
#include "Database.h"
#include "Query.h"
#include "Transaction.h"

#include <QString>

// A copy of the template database with one contact, a contract, two borderôs and helpers that write
// titles and contract items the way the factoring windows post them.
class FaFactoringTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (1, 'CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA', 'CLIENTE', 1, 'J')");
        exec(
            "INSERT INTO TBL_CONTRATO_FAC (CODIGO, DT_CADASTRO, DT_VALIDADE, CHCONTRATANTE, "
            "CHCONTRATANTE_REP1, "
            "TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, PRAZO_RECOMPRATITULOS_HORAS, "
            "QTD_DIAS_COMP_CHEQUE, MULTA_DEVOLUCAO, JUROS_MORATORIOS, VL_CONTRATO, TX_ADVALOREM_INFERIOR, "
            "TX_ADVALOREM_SUPERIOR) VALUES (1, '2026-01-05', '2027-01-05', 1, 1, 3, 10000, 'C', 48, 48, 2, "
            "2, "
            "1, 50000, 1, 2)");
        for (int b : {1, 2})
            bordero(b);
    }

    void bordero(int codigo) {
        exec(QString(
                 "INSERT INTO TBL_BORDERO (CODIGO, CHCONTRATO_FAC, CARTEIRA, DT_CADASTRO, DT_BASE, "
                 "TX_COMPRA_MES, TIPO_JUROS, TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, "
                 "NFSE_ENVIADA) VALUES (%1, 1, 'D', '2026-02-02', '2026-02-02', 3, 'C', 1, 2, 0.0041, 0.38, "
                 "'N', 'N')")
                 .arg(codigo));
    }

    // The accounts the borderô's movements take: the titles' receivables (40) and the forms' payables (41).
    void contasDosMovimentos() {
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (10, 'RECEITAS', 'C')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (11, 'DESPESAS', 'D')");
        exec("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (40, 'TITULOS', 10)");
        exec("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (41, 'PAGAMENTOS', 11)");
        exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_TITULOS_BORDERO', '40')");
        exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_PAG_BORDERO', '41')");
    }

    // A title row of TBL_CHEQUE (a duplicata of the contract's client).
    void cheque(int codigo) {
        exec(QString("INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, "
                     "CARTEIRA, SITUACAO, STATUS, CHCLIENTE, CHEMITENTE) VALUES (%1, '%1', 'BANCO', "
                     "'2026-03-20', '2026-03-20', 100, 'C', 'D', 'AB', 'PD', 1, 1)")
                 .arg(codigo));
    }

    // A statement of another workstation: its own attachment to the same database, committed at once.
    void outraEstacao(const QStringList& comandos) {
        db::Database outra;
        outra.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&outra);
        db::Query q(&outra, &t);
        for (const QString& sql : comandos) {
            q.setSQL(sql);
            q.ExecSQL();
        }
        t.Commit();
    }
    void outraEstacao(const QString& sql) { outraEstacao(QStringList{sql}); }

    // A contract item consumed by a borderô (0: none).
    void item(int codigo, int bordero, const char* tipoRd, const char* tributado, const char* valor) {
        exec(QString(
                 "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
                 "DESCRICAO, CHCONTRATO_FAC, CHBORDERO, TRIBUTADO) VALUES (%1, '2026-02-02', '2026-02-02', "
                 "'%2', %3, 'ITEM', 1, %4, '%5')")
                 .arg(codigo)
                 .arg(tipoRd, valor, bordero ? QString::number(bordero) : QString("NULL"), tributado));
    }
};
