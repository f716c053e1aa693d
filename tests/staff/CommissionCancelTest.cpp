#include "CadOSU.h"
#include "CadVendaU.h"
#include "CmCommissionFixture.h"
#include "CommissionPickQuery.h"
#include "CommissionReportQuery.h"
#include "CommissionTies.h"
#include "DbCheckBox.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "ModuloU.h"
#include "Query.h"
#include "RaisedException.h"
#include "SelecComissaoU.h"
#include "Transaction.h"

#include <QTest>

namespace {

using Q = CommissionPickQuery;

// The fixture's commission rows with the sale and order editors at hand.
class CmCancelTest : public CmCommissionTest {
protected:
    void SetUp() override {
        CmCommissionTest::SetUp();
        setRights(6, "X", "X", "X", "X");
        setRights(30, "X", "X", "X", "X");
        FormRegistry::add<TFCadOS>();
        // the mechanics' commission of the closed orders, for the closed-order report
        exec("UPDATE TBL_SERVICO SET CHMECANICO = 601, PR_MEC = PRECO, VLCOMISSAO = PRECO / 10 WHERE CODIGO "
             "IN "
             "(12, 13)");
    }
    void TearDown() override {
        Lista_Selecionados.clear();
        CmCommissionTest::TearDown();
    }
    // "Cancelada" ticked (or unticked) in the document's editor and saved; the editor stays open.
    template <class T> T* marcaCancelada(int codigo) {
        T* f = open<T>([codigo](T& e) { e.Cod_Registro = codigo; });
        QTest::mouseClick(f->cbCancelada, Qt::LeftButton, {}, QPoint(6, f->cbCancelada->height() / 2));
        save(f);
        return f;
    }
    QString cancelada(const char* tabela, int codigo) {
        return scalar(QString("select coalesce(CANCELADA, 'N') from %1 where CODIGO = %2")
                          .arg(tabela)
                          .arg(codigo))
            .toString();
    }
    // The keys a picker offers a person.
    template <class T> QStringList oferecidas(int pessoa) {
        auto* f = open<T>([pessoa](T& p) { p.Cod_Pessoa = pessoa; });
        QStringList keys;
        const int i = f->qryLista.FieldByName("CODIGO").Index();
        for (int r = 0; r < f->qryLista.RecordCount(); ++r)
            keys << f->qryLista.valueAt(r, i).toString();
        f->close();
        return keys;
    }
    // The rows a commission report's statement gives, by `campo`.
    QStringList relatorio(CommissionReportQuery::Relatorio r, CommissionReportQuery::Parte parte,
                          const char* campo = "CODIGO") {
        CommissionReportQuery::Choices c;
        c.relatorio = r;
        if (r == CommissionReportQuery::Relatorio::FuncFechada)
            c.periodo = OrderReportQuery::Period{QDate(2024, 5, 1), QDate(2024, 5, 31)};
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        CommissionReportQuery::build(c, parte).applyTo(q);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next())
            out << q.FieldByName(campo).AsString();
        std::sort(out.begin(), out.end());
        return out;
    }
    // The sentence the database refuses a statement with; empty when it runs.
    QString recusa(const QString& sql) {
        try {
            exec(sql);
        } catch (const db::DbError& e) {
            return db::raisedText(e);
        }
        return {};
    }
};

} // namespace

// Sale 21 and order 1, cancelled in their editors, earn no commission: their open rows (201 and 204, 101
// and 301) are neither offered by the pickers nor reported, and come back when the cancellation is taken
// back. A closed order cancelled (order 2, by any path) leaves the closed-order report.
TEST_F(CmCancelTest, ACancelledSaleOrOrderEarnsNoCommission) {
    auto* venda = marcaCancelada<TFCadVenda>(21);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(cancelada("TBL_VENDA", 21), "S");
    auto* os = marcaCancelada<TFCadOS>(1);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(cancelada("TBL_OS", 1), "S");

    EXPECT_EQ(oferecidas<TFSelecVend_Vendas>(611), QStringList{"202"});
    EXPECT_EQ(oferecidas<TFSelecVend_Vendas>(612), QStringList{});
    EXPECT_EQ(oferecidas<TFSelecVend_OS>(611), QStringList{"302"});
    EXPECT_EQ(oferecidas<TFSelecServFunc>(601), (QStringList{"102", "103"}));
    {
        db::Transaction t(&Modulo->Conect);
        EXPECT_FALSE(CommissionTies(t, CommissionSource::vendVendas()).hasOpen(612));
    }
    using R = CommissionReportQuery::Relatorio;
    using P = CommissionReportQuery::Parte;
    EXPECT_EQ(relatorio(R::Vend, P::Vendas), QStringList{"202"});
    EXPECT_EQ(relatorio(R::Vend, P::OS), (QStringList{"302", "303"}));
    EXPECT_EQ(relatorio(R::Func, P::Vendas), (QStringList{"102", "103", "104"}));
    // by order and mechanic: order 3's second line has none
    EXPECT_EQ(relatorio(R::FuncFechada, P::Vendas, "NUM_OS"), (QStringList{"2", "3", "3"}));
    exec("UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 2");
    EXPECT_EQ(relatorio(R::FuncFechada, P::Vendas, "NUM_OS"), (QStringList{"3", "3"}));
    // what a payment already holds is still reported as paid
    EXPECT_EQ(relatorio(R::VendPaga, P::Vendas), QStringList{"205"});

    // taken back: the rows are offered again
    QTest::mouseClick(venda->cbCancelada, Qt::LeftButton, {}, QPoint(6, venda->cbCancelada->height() / 2));
    save(venda);
    QTest::mouseClick(os->cbCancelada, Qt::LeftButton, {}, QPoint(6, os->cbCancelada->height() / 2));
    save(os);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(oferecidas<TFSelecVend_Vendas>(611), (QStringList{"201", "202"}));
    EXPECT_EQ(oferecidas<TFSelecServFunc>(601), (QStringList{"101", "103"})) << "order 2 is still cancelled";
}

// A sale or order whose commission a payment holds stays what it is, whatever path cancels it, and the
// sentence names the payment: one without a movement lets the row go from it ("Remover Registro"), one
// whose movement was made or which was paid does not.
TEST_F(CmCancelTest, ACommissionHeldByAPaymentKeepsTheDocumentUncancelled) {
    // sale 22: row 205 in salesperson payment 1, no movement yet; in its editor
    const QString livre =
        "A venda nº 22 tem comissão de vendedor no pagamento de vendedor nº 1 e não pode ser "
        "cancelada! Retire-a desse pagamento (\"Remover Registro\") para liberá-la.";
    prompter.expect(livre);
    auto* venda = marcaCancelada<TFCadVenda>(22);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(cancelada("TBL_VENDA", 22), "N");
    venda->qryTabela.Cancel();

    const struct {
        const char* antes;
        const char* sql;
        QString frase;
    } casos[] = {
        {"", "UPDATE TBL_VENDA SET CANCELADA = 'S' WHERE CODIGO = 22", livre},
        {"UPDATE TBL_COMISSAOVEND SET CHMOVIMENTO = 77 WHERE CODIGO = 1",
         "UPDATE TBL_VENDA SET CANCELADA = 'S' WHERE CODIGO = 22",
         "A venda nº 22 tem comissão de vendedor no pagamento de vendedor nº 1, que já gerou movimentação "
         "financeira, e não pode ser cancelada!"},
        {"UPDATE TBL_COMISSAOVEND SET PAG = 'S' WHERE CODIGO = 1",
         "UPDATE TBL_VENDA SET CANCELADA = 'S' WHERE CODIGO = 22",
         "A venda nº 22 tem comissão de vendedor já paga (pagamento de vendedor nº 1) e não pode ser "
         "cancelada!"},
        // order 3: seller row 304 in the same payment, service row 105 in employee payment 1
        {"", "UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 3",
         "A O.S. nº 3 tem comissão de vendedor já paga (pagamento de vendedor nº 1) e não pode ser "
         "cancelada!"},
        {"UPDATE TBL_VENDEDORES_OS SET CHCOMISSAOVEND = NULL WHERE CODIGO = 304",
         "UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 3",
         "A O.S. nº 3 tem comissão de serviço no pagamento de comissão de serviço nº 1 e não pode ser "
         "cancelada! Retire-a desse pagamento (\"Remover Registro\") para liberá-la."},
        {"UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = NULL WHERE CODIGO = 105",
         "UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 3", ""},
    };
    for (const auto& c : casos) {
        if (*c.antes) exec(c.antes);
        EXPECT_EQ(recusa(c.sql), c.frase) << c.sql;
    }
    EXPECT_EQ(cancelada("TBL_VENDA", 22), "N");
    EXPECT_EQ(cancelada("TBL_OS", 3), "S");

    // in the order's editor, the sentence as it stands
    prompter.expect("A O.S. nº 1 tem comissão de vendedor no pagamento de vendedor nº 1, que já gerou "
                    "movimentação financeira, e não pode ser cancelada!");
    exec("UPDATE TBL_COMISSAOVEND SET PAG = 'N' WHERE CODIGO = 1");
    exec("UPDATE TBL_VENDEDORES_OS SET CHCOMISSAOVEND = 1 WHERE CODIGO = 301");
    auto* os = marcaCancelada<TFCadOS>(1);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(cancelada("TBL_OS", 1), "N");
    os->qryTabela.Cancel();
}

// A payment takes no row of a cancelled sale or order, whatever path ties it: a key picked before the
// cancellation was saved elsewhere is refused with the database's sentence, and nothing is tied.
TEST_F(CmCancelTest, APaymentTakesNoRowOfACancelledDocument) {
    exec("UPDATE TBL_VENDA SET CANCELADA = 'S' WHERE CODIGO = 21");
    exec("UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 1");
    const struct {
        const CommissionSource& fonte;
        QString chave;
        QString frase;
    } casos[] = {
        {CommissionSource::vendVendas(), "201",
         "A venda nº 21 está cancelada: sua comissão não pode ser paga!"},
        {CommissionSource::vendOS(), "301", "A O.S. nº 1 está cancelada: sua comissão não pode ser paga!"},
        {CommissionSource::servFunc(), "101", "A O.S. nº 1 está cancelada: sua comissão não pode ser paga!"},
    };
    for (const auto& c : casos) {
        db::Transaction t(&Modulo->Conect);
        try {
            CommissionTies(t, c.fonte).tie(1, {c.chave});
            ADD_FAILURE() << "tied " << c.chave.toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(db::exceptionText(e, "EX_COMISSAO_CANCELADA"), c.frase) << e.message().toStdString();
        }
        t.Rollback();
        EXPECT_EQ(rows(QString("select coalesce(%1, 0) from %2 where CODIGO = %3")
                           .arg(c.fonte.tieColumn, c.fonte.table, c.chave)),
                  QStringList{"0"});
    }
}
