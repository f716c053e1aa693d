#pragma once

#include "CadOrcamentoU.h"
#include "DbEdit.h"
#include "OSFixture.h"
#include "PreviewU.h"

// The budget editor over the order editor's contacts and vehicles, with a salesperson (5) linked to the
// user; budgets are written by hand where a test needs a saved one.
class BudgetTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        FormRegistry::add<TFCadOrcamento>();
        setRights(8, "X", "X", "X", "X");
        contact(5, "VERA VENDEDORA", "", "", "'V', 0, 0", "N");
        exec("UPDATE TBL_CLIENTE SET TP_VENDEDOR = 'S' WHERE CODIGO = 5");
        exec("UPDATE TBL_USUARIO SET CH_COD_VENDEDOR = 5 WHERE CODIGO = 1");
    }

    // A saved budget of customer 1 with vehicle 1 and condition 1; `more` sets further columns.
    void budget(int code, const QString& more = {}) {
        exec(QString("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG, VIROU_OS, "
                     "CORTESIA, TIPO_DESC, VL_DESC, PERC_DESC) VALUES (%1, '2024-05-10', 1, 1, 1, 'N', 'N', "
                     "'V', 0, 0)")
                 .arg(code));
        if (!more.isEmpty())
            exec(QString("UPDATE TBL_ORCAMENTO SET %1 WHERE CODIGO = %2").arg(more).arg(code));
    }
    void partLine(int budget, const QString& qty, const QString& price) {
        exec(QString("INSERT INTO TBL_PECA_OR (CHORCAMENTO, CHPRODUTO, QTD, PRECO) VALUES (%1, 1, %2, %3)")
                 .arg(budget)
                 .arg(qty, price));
    }
    void serviceLine(int budget, const QString& price) {
        exec(QString("INSERT INTO TBL_SERVICO_OR (CHORCAMENTO, CHSERVICOP, QTD, PRECO) VALUES (%1, 1, 1, %2)")
                 .arg(budget)
                 .arg(price));
    }

    TFCadOrcamento* openBudget(bool inclusao, int codigo = 0) {
        return openEditor<TFCadOrcamento>(inclusao, codigo);
    }
    static void saveBudget(TFCadOrcamento* f) { QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier); }
    static void editKM(TFCadOrcamento* f, const QString& km) {
        f->edKM->setFocus();
        f->edKM->selectAll();
        QTest::keyClicks(f->edKM, km);
    }
    QVariant value(TFCadOrcamento* f, const char* name) { return f->qryTabela.FieldByName(name).Value(); }
};

// The budget's print until its own window is in the program: a preview that prints when `imprime` says.
class FakeBudgetPrint : public TForm {
public:
    static inline bool imprime = false;
    static inline QList<int> impressos; // Cod_Orcamento of each preview

    void RunPreview() override {
        impressos << property("Cod_Orcamento").toInt();
        auto* preview = new TFPreview;
        preview->Impresso = imprime;
        preview->deleteLater();
    }
};
