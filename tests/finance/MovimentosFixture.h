/*
 * Fills the ledger with installments of chosen kind, settlement and custody, and opens the
 * financial windows that read them. SetUp() lays down the contact, accounts, groups and chart
 * entries first, because parcela() refers to them by key. Its rows go through run(), which binds
 * values as parameters and commits, so a window opened afterwards with open() can read them.
 * type() and choose() then work the window's controls.
 */
#pragma once

#include "ChoiceInput.h"
#include "FinanceFixture.h"
#include "Money.h"
#include "Query.h"
#include "Transaction.h"

#include "RadioChoice.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QVariant>
#include <vector>

// The financial windows with installments and items written as the movement editor posts them, every
// right on the charts' and reports' screens, two financial accounts and a group of each kind.
class MovimentosTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        for (int screen : {63, 64, 65, 66, 67, 122, 218, 219, 220, 221, 233})
            setRights(screen, "X", "X", "X", "X");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (1, "
             "'SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA', 'SILVA E FILHOS COMERCIO DE AUTO PECAS LTDA', 1, "
             "'F')");
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (2, 'BANCO A - CONTA "
             "CORRENTE EMPRESA', 0)");
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (3, 'BANCO B', 0)");
        // Groups 31 and 35 are revenue, 32 and 33 expenses told apart by TIPO_DESPESA 'V' and 'F',
        // and 34 is of type 'I'.
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (31, 'RECEITAS SERVICOS DE "
             "OFICINA', 'C')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) VALUES (32, 'CUSTO "
             "PECAS', 'D', 'V')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) VALUES (33, 'ALUGUEIS', "
             "'D', 'F')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (34, 'APLICACOES', 'I')");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (35, 'VENDAS PECAS', 'C')");
        // Each text is a whole VALUES list, key, quoted name and group, pasted into the statement
        // as it stands; a quote inside a name would have to be doubled.
        const char* entradas[] = {"41, 'MAO DE OBRA MECANICA/ELETRICA', 31", "42, 'PECAS VENDIDAS', 35",
                                  "43, 'COMPRA PECAS', 32", "44, 'ALUGUEL', 33", "45, 'POUPANCA', 34"};
        for (const char* e : entradas)
            exec(
                QString("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (%1)").arg(e));
    }

    // The defaults describe an open revenue installment. An empty dtBaixa or dtCustodia and a
    // contaFin of 0 are stored as NULL, so 0 cannot stand for a real account.
    struct Parcela {
        int cod = 0;
        QString tipo = "C";
        QString baixa = "N";
        int contaFin = 0;
        QString vencimento = "2024-01-10";
        QString dtBaixa;
        QString custodia = "N";
        QString dtCustodia;
        QString exclusao = "N";
    };
    // One installment with one item on the chart entry `conta` (its value is the sum of its items).
    void parcela(const Parcela& p, int conta, const char* valor) {
        auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        auto key = [](int k) { return k == 0 ? QVariant() : QVariant(k); };
        // The due date also serves as the billing date. EXCLUSAO is written as 'N' here whatever
        // `p` asks for; the update at the end sets it.
        run("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, TIPO_DC, PARCELA, CH_COD_CONTATO, "
            "CH_COD_TIPO_FATURA, CH_COD_CONTA_FIN, BAIXA, DT_BAIXA, CUSTODIA, DT_CUSTODIA, EXCLUSAO, "
            "DT_VENCIMENTO, DT_FATURAMENTO) VALUES (:COD, 'DOC', :TIPO, 1, 1, 2, :CONTA, :BAIXA, :DTBAIXA, "
            ":CUSTODIA, :DTCUSTODIA, 'N', :VENC, :VENC)",
            {{"COD", p.cod},
             {"TIPO", p.tipo},
             {"CONTA", key(p.contaFin)},
             {"BAIXA", p.baixa},
             {"DTBAIXA", text(p.dtBaixa)},
             {"CUSTODIA", p.custodia},
             {"DTCUSTODIA", text(p.dtCustodia)},
             {"VENC", p.vencimento}});
        // The item takes the installment's own key, which allows one item per installment and
        // needs `cod` to be unused in both tables. The value must be a valid stored amount, as the
        // parse result is dereferenced directly.
        run("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (:COD, "
            ":VALOR, :CONTA, :MOV)",
            {{"COD", p.cod},
             {"VALOR", QVariant::fromValue(*db::Money::fromStoredText(valor))},
             {"CONTA", conta},
             {"MOV", p.cod}});
        // The mark is put on a row that already has its item; any value other than "S" leaves it
        // at 'N'.
        if (p.exclusao == "S")
            exec(QString("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO = %1").arg(p.cod));
    }

    using Params = std::vector<std::pair<const char*, QVariant>>;
    // Binding lets a null QVariant become NULL and carries Money as a typed value, with no quoting
    // in the text. Names in `params` go without the colon the statement uses.
    void run(const QString& sql, const Params& params) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        for (const auto& [name, value] : params)
            q.ParamByName(name).setValue(value);
        q.ExecSQL();
        t.Commit();
    }
    // Waits for the window to become active because typed keys depend on focus. The wait's result
    // is dropped, so a window that stays inactive does not fail the test here.
    template <class T> T* open() {
        auto* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static void type(QLineEdit* e, const QString& digits) {
        // Selecting everything makes the digits replace the old content instead of adding to it.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, digits);
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
};
