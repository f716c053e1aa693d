#pragma once

#include "PrintFixture.h"

// Saved budgets on the order editor's fixture, written by hand: customer 1 (a person) with vehicle 1,
// condition 1, a second product and a second catalogue service.
class BudgetRowsTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        exec(
            "INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (2, 'PASTILHA', 'P-2', 1)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (2, 'ALINHAMENTO', "
             "'S-2', 'A', 60)");
    }

    // A budget of customer 1, vehicle 1 and condition 1 on 10/05/2024; `more` sets further columns.
    void budget(int code, const QString& more = {}) {
        exec(QString("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG, VIROU_OS, "
                     "CORTESIA, TIPO_DESC, VL_DESC, PERC_DESC) VALUES (%1, '2024-05-10', 1, 1, 1, 'N', 'N', "
                     "'V', 0, 0)")
                 .arg(code));
        if (!more.isEmpty())
            exec(QString("UPDATE TBL_ORCAMENTO SET %1 WHERE CODIGO = %2").arg(more).arg(code));
    }
    // A part line; `more` is a list of further "COLUMN = value" settings.
    void partLine(int budget, int product, const QString& qty, const QString& price,
                  const QString& more = {}) {
        exec(QString("INSERT INTO TBL_PECA_OR (CHORCAMENTO, CHPRODUTO, QTD, PRECO) VALUES (%1, %2, %3, %4)")
                 .arg(budget)
                 .arg(product)
                 .arg(qty, price));
        if (!more.isEmpty())
            exec(QString("UPDATE TBL_PECA_OR SET %1 WHERE CODIGO = (SELECT MAX(CODIGO) FROM TBL_PECA_OR)")
                     .arg(more));
    }
    void serviceLine(int budget, int service, const QString& qty, const QString& price,
                     const QString& more = {}) {
        exec(QString(
                 "INSERT INTO TBL_SERVICO_OR (CHORCAMENTO, CHSERVICOP, QTD, PRECO) VALUES (%1, %2, %3, %4)")
                 .arg(budget)
                 .arg(service)
                 .arg(qty, price));
        if (!more.isEmpty())
            exec(QString(
                     "UPDATE TBL_SERVICO_OR SET %1 WHERE CODIGO = (SELECT MAX(CODIGO) FROM TBL_SERVICO_OR)")
                     .arg(more));
    }
    // Writes a text column of a budget through a parameter.
    void setBudgetText(int code, const QString& column, const QString& text) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(QString("UPDATE TBL_ORCAMENTO SET %1 = :TEXTO WHERE CODIGO = :COD").arg(column));
        q.ParamByName("TEXTO").setValue(text);
        q.ParamByName("COD").setValue(code);
        q.ExecSQL();
        t.Commit();
    }
};
