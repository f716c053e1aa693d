#include "AvisoComissoes.h"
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
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (1, 'FILTRO', 'F-1', 1)");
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

// Only a commission in a payment not yet handed on (no movement made, not paid) keeps its sale or order
// from being cancelled, whatever path cancels it, with the sentence naming the payment and how to free the
// row. One a payment handed on holds goes through: the row stays in the payment as paid history, the user is
// told what that payment holds of the document now cancelled, and the paid report lists it marked so.
TEST_F(CmCancelTest, OnlyACommissionInAPaymentNotYetHandedOnKeepsTheDocumentUncancelled) {
    // sale 22 worth 100,00: row 205 (3 %) in salesperson payment 1, no movement yet; in its editor
    exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (2201, 22, 1, 1, "
         "100)");
    const QString livre =
        "A venda nº 22 tem comissão de vendedor no pagamento de vendedor nº 1 e não pode ser "
        "cancelada! Retire-a desse pagamento (\"Remover Registro\") para liberá-la.";
    prompter.expect(livre);
    auto* venda = marcaCancelada<TFCadVenda>(22);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(cancelada("TBL_VENDA", 22), "N");
    venda->qryTabela.Cancel();

    const QString desconte = ": desconte esse valor num próximo pagamento do ";
    const struct {
        const char* antes;
        const char* sql;
        QString recusa; // empty: cancelled
        QString aviso;  // what the user is told of the commission kept
    } casos[] = {
        {"", "UPDATE TBL_VENDA SET CANCELADA = 'S' WHERE CODIGO = 22", livre, {}},
        {"UPDATE TBL_COMISSAOVEND SET CHMOVIMENTO = 77 WHERE CODIGO = 1",
         "UPDATE TBL_VENDA SET CANCELADA = 'S' WHERE CODIGO = 22",
         {},
         "A venda nº 22 foi cancelada, mas o pagamento de vendedor nº 1, que já gerou movimentação "
         "financeira, "
         "tem 3,00 de comissão sobre ela" +
             desconte + "vendedor."},
        // order 3: seller row 304 in the same payment, service row 105 in employee payment 1 (a draft)
        {"",
         "UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 3",
         "A O.S. nº 3 tem comissão de serviço no pagamento de comissão de serviço nº 1 e não pode ser "
         "cancelada! Retire-a desse pagamento (\"Remover Registro\") para liberá-la.",
         {}},
        {"UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = NULL WHERE CODIGO = 105",
         "UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 3",
         {},
         "A O.S. nº 3 foi cancelada, mas o pagamento de vendedor nº 1, que já gerou movimentação financeira, "
         "tem 4,40 de comissão sobre ela" +
             desconte + "vendedor."},
        // order 2's service row 102 in employee payment 1, paid
        {"UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 1 WHERE CODIGO = 102",
         "UPDATE TBL_COMISSAOFUNC SET PAG = 'S', DATAPAG = '2024-05-31' WHERE CODIGO = 1",
         {},
         {}},
        {"",
         "UPDATE TBL_OS SET CANCELADA = 'S' WHERE CODIGO = 2",
         {},
         "A O.S. nº 2 foi cancelada, mas o pagamento de comissão de serviço nº 1, que já foi pago, tem 5,00 "
         "de "
         "comissão sobre ela" +
             desconte + "funcionário."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        if (*c.antes) exec(c.antes);
        EXPECT_EQ(recusa(c.sql), c.recusa);
        EXPECT_EQ(Le_Aviso_Comissoes(Modulo->Conect), c.aviso);
    }
    EXPECT_EQ(cancelada("TBL_VENDA", 22), "S");
    EXPECT_EQ(cancelada("TBL_OS", 3), "S");
    EXPECT_EQ(cancelada("TBL_OS", 2), "S");
    // the rows stay in their payments as they were paid
    EXPECT_EQ(rows("select CODIGO, CHCOMISSAOVEND, VL_TOTAL, VL_COMISSAO from TBL_VENDEDORES_VENDA where "
                   "CHCOMISSAOVEND is not null"),
              QStringList{"205|1|100|3"});
    EXPECT_EQ(rows("select CODIGO, CHCOMISSAOFUNC, VL_COMISSAO from TBL_SERVFUNC where CHCOMISSAOFUNC is not "
                   "null"),
              QStringList{"102|1|5"});
    // and the paid reports list them, marked
    using R = CommissionReportQuery::Relatorio;
    using P = CommissionReportQuery::Parte;
    EXPECT_EQ(relatorio(R::VendPaga, P::Vendas, "SITUACAO"), QStringList{"Cancelada"});
    EXPECT_EQ(relatorio(R::VendPaga, P::OS, "SITUACAO"), QStringList{"Cancelada"});
    EXPECT_EQ(relatorio(R::FuncPaga, P::Vendas, "SITUACAO"), QStringList{"Cancelada"});

    // in the order's editor: the payment that made its movement lets the order go, and the window tells it
    prompter.expect("A O.S. nº 1 foi cancelada, mas o pagamento de vendedor nº 1, que já gerou movimentação "
                    "financeira, tem 4,00 de comissão sobre ela" +
                    desconte + "vendedor.");
    exec("UPDATE TBL_VENDEDORES_OS SET CHCOMISSAOVEND = 1 WHERE CODIGO = 301");
    auto* os = marcaCancelada<TFCadOS>(1);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(cancelada("TBL_OS", 1), "S");
    delete os;
    delete venda;
}

// A row in a payment not yet handed on follows its sale, and the payment's total with it; once the payment
// made its movement the row keeps what it is paid on, and the change says so.
TEST_F(CmCancelTest, ARowInADraftFollowsItsSaleAndOneHandedOnStaysAndSaysSo) {
    // sale 21's row 201 (3 %) in salesperson payment 1, which also holds order 3's row 304 (4,40)
    exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = 1 WHERE CODIGO = 201");
    exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (2101, 21, 1, 1, "
         "15.50)");
    exec(
        "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (2102, 21, 1, 1, 10)");
    const QString linha = "select VL_TOTAL, VL_COMISSAO from TBL_VENDEDORES_VENDA where CODIGO = 201";
    const QString pagamento = "select VL_COMISSAO_VENDA, VL_COMISSAO from TBL_COMISSAOVEND where CODIGO = 1";
    EXPECT_EQ(rows(linha), QStringList{"25,5|0,77"});
    EXPECT_EQ(rows(pagamento), QStringList{"0,77|5,17"});
    // part of the sale given back in its editor
    auto devolve = [this](int codigoLinha) {
        auto* f = open<TFCadVenda>([](TFCadVenda& e) { e.Cod_Registro = 21; });
        f->DBGrid1->setFocus();
        ASSERT_TRUE(f->qryItensVenda.Locate("CODIGO", codigoLinha));
        QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
        EXPECT_EQ(prompter.pending(), 0);
        delete f;
    };
    devolve(2102);
    EXPECT_EQ(rows(linha), QStringList{"15,5|0,47"});
    EXPECT_EQ(rows(pagamento), QStringList{"0,47|4,87"});

    exec(
        "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (2103, 21, 1, 1, 10)");
    exec("UPDATE TBL_COMISSAOVEND SET CHMOVIMENTO = 77 WHERE CODIGO = 1");
    prompter.expect(
        "O total da venda nº 21 passou a ser 15,50, mas o pagamento de vendedor nº 1, que já gerou "
        "movimentação financeira, mantém a comissão em 0,77, calculada sobre 25,50: acerte a "
        "diferença num próximo pagamento do vendedor, se for o caso.");
    devolve(2103);
    EXPECT_EQ(rows(linha), QStringList{"25,5|0,77"});
    EXPECT_EQ(rows(pagamento), QStringList{"0,77|5,17"});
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
