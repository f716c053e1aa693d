#pragma once

#include "../finance_database/FinanceFixture.h"

// A copy of the template database with one contact, two products and one catalogue service, for the
// fiscal tables.
class FiscalTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO) VALUES (1, "
             "'PASTILHA', 1, "
             "10, 'A')");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO) VALUES (2, 'DISCO', "
             "1, 20, "
             "'A')");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, SITUACAO) VALUES (1, 'ALINHAMENTO', 'A')");
    }
    // The key of the operation nature with this CFOP.
    int natureza(const QString& cfop) {
        return scalar(QString("SELECT MIN(CODIGO) FROM TBL_NATUREZA_OP WHERE CFOP = '%1'").arg(cfop)).toInt();
    }
};
