/*
 * Checks seller commissions on service orders, both by writing the tables directly and by working
 * the order and sellers windows as a user. The tests change order lines, percentages or payment
 * links, then read the seller rows and the order's sums back from the database as text joined by
 * "|". Bases and commissions are not worked out by the tests' SQL: they follow from the order's
 * lines until a row is tied to a paid payment, which freezes it. Expected messages are queued on
 * the prompter, and window scripts on the modal helper, before the action that raises them.
 */
#include "AvisoComissoes.h"
#include "CadVendedoresOSU.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "InlineRowsInput.h"
#include "ModalScript.h"
#include "OSFixture.h"
#include "RowButtons.h"
#include "ServiceOrderDeletion.h"
#include "ServiceOrderSellers.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

using inline_rows::pickName;
using inline_rows::typeCell;

// Order 1 of customer 1 with a part line of 100,00 and a service line of 50,00; salespeople 6 (5 % on
// parts, 10 % on services) and 7 (2 % and 3 %).
class SellersTest : public OSTest {
protected:
    // The base fixture goes first, since the rows added here build on its data. The order exists
    // before its lines, and the two lines give the bases 100 and 50 that the expected commissions
    // are worked from.
    void SetUp() override {
        OSTest::SetUp();
        seller(6, "PAULO VENDEDOR", "5", "10");
        seller(7, "RITA VENDEDORA", "2", "3");
        order(1);
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 1, 100)");
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 1, 50)");
    }
    // The contact is stored first, then an update marks it as a salesperson and sets its two
    // percentages. They go into the SQL as plain text, so a fraction needs a decimal point: a
    // comma would split the value in two.
    void seller(int code, const QString& name, const QString& prod, const QString& serv) {
        contact(code, name, "", "", "'V', 0, 0", "N");
        exec(QString("UPDATE TBL_CLIENTE SET TP_VENDEDOR = 'S', PORC_COMISSAOVEND_PROD_OS = %1, "
                     "PORC_COMISSAOVEND_SERV_OS = %2 WHERE CODIGO = %3")
                 .arg(prod, serv)
                 .arg(code));
    }
    // The order's seller rows: seller|% parts|parts base|commission|% services|services base|commission|
    // total|payment.
    QStringList sellers(int order) {
        // Rows come in key order, so expected lists follow the order of insertion. A row without a
        // payment ends in a bare "|", as in "6|5|100|5|10|50|5|10|".
        return rows(QString("select CHVENDEDOR, PERC_COMISSAO_PROD, VLTOTAL_PROD, VL_COMISSAO_PROD, "
                            "PERC_COMISSAO_SERV, VLTOTAL_SERV, VL_COMISSAO_SERV, VL_COMISSAO, CHCOMISSAOVEND "
                            "from TBL_VENDEDORES_OS where CHOS = %1 order by CODIGO")
                        .arg(order));
    }
    // Parts, services and total commission as stored on the order itself, which lets a test
    // compare them with the seller rows. An order that doesn't exist gives an empty string.
    QString sums(int order) {
        return rows(
                   QString("select VL_COMISSAO_PROD_VEND, VL_COMISSAO_SERV_VEND, VL_COMISSAO_TOTAL_VEND from "
                           "TBL_OS where CODIGO = %1")
                       .arg(order))
            .value(0);
    }
};

// Open seller rows follow the order's totals; a row of a paid payment keeps its bases, says so, and holds
// its order.
TEST_F(SellersTest, OpenRowsFollowTheOrderAndAPaidRowKeepsItsValuesAndItsOrder) {
    // The bases go in as 0 on purpose: the row must still come back with the order's own 100 and
    // 50, so 5 % and 10 % give 5 and 5, total 10.
    exec("INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, PERC_COMISSAO_SERV, "
         "VLTOTAL_PROD, VLTOTAL_SERV) VALUES (1, 1, 6, 5, 10, 0, 0)");
    EXPECT_EQ(sellers(1), QStringList{"6|5|100|5|10|50|5|10|"});
    EXPECT_EQ(sums(1), QString("5|5|10"));
    // The payment is already paid when the row is linked to it, so the link alone is what closes
    // the row. The payment's own totals must then pick up the row's 5 + 5 = 10.
    exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG, PAG) VALUES (1, 6, 1, 'S')");
    exec("UPDATE TBL_VENDEDORES_OS SET CHCOMISSAOVEND = 1 WHERE CODIGO = 1");
    EXPECT_EQ(rows("select VL_COMISSAO_PROD_OS, VL_COMISSAO_SERV_OS, VL_COMISSAO_OS, VL_COMISSAO from "
                   "TBL_COMISSAOVEND"),
              QStringList{"5|5|10|10"});
    // A second seller, left open, shows both behaviours in one order when the service price
    // changes next.
    exec("INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, PERC_COMISSAO_SERV) "
         "VALUES (2, 1, 7, 2, 3)");
    exec("UPDATE TBL_SERVICO SET PRECO = 70.05 WHERE CODIGO = 1");
    // Row 6 keeps the base of 50 while row 7 moves to 70,05, where 3 % is 2,1015, stored as 2,1.
    // The order's sums mix both rows: parts 5 + 2 = 7, services 5 + 2,1 = 7,1, total 14,1.
    EXPECT_EQ(sellers(1), (QStringList{"6|5|100|5|10|50|5|10|1", "7|2|100|2|3|70,05|2,1|4,1|"}));
    EXPECT_EQ(sums(1), QString("7|7,1|14,1"));
    // The notice compares the new total, 100 + 70,05, with the 150,00 held in the paid row's two
    // bases.
    EXPECT_EQ(
        Le_Aviso_Comissoes(Modulo->Conect),
        "O total da O.S. nº 1 passou a ser 170,05, mas o pagamento de vendedor nº 1, que já foi pago, "
        "mantém a comissão em 10,00, calculada sobre 150,00: acerte a diferença num próximo pagamento do "
        "vendedor, se for o caso.");

    // a paid row is neither changed nor deleted
    EXPECT_THROW(exec("UPDATE TBL_VENDEDORES_OS SET PERC_COMISSAO_PROD = 6 WHERE CODIGO = 1"), db::DbError);
    EXPECT_THROW(exec("DELETE FROM TBL_VENDEDORES_OS WHERE CODIGO = 1"), db::DbError);
    // the paid row holds the order, told naming its payment: nothing is deleted, no line and no mark
    exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 100 WHERE CODIGO = 1");
    exec("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, CH_COD_CONTATO, "
         "CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM) VALUES (100, 100, 1, 'C', 1, 2, 1, 1)");
    exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1, 150, "
         "15, "
         "100)");
    exec("INSERT INTO TBL_CHECAGEM (CH_COD_OS, PNEU_ESTEPE) VALUES (1, 'B')");
    // Reads the deletion marks of the movement and its item together with the order's link to the
    // movement, so one comparison shows whether a refused deletion touched them.
    const QString marks =
        "select M.EXCLUSAO, I.EXCLUSAO, O.CHCOD_MOVIMENTO from TBL_MOVIMENTO M join TBL_ITENS_MOV "
        "I on I.CH_COD_MOVIMENTO = M.COD_MOVIMENTO join TBL_OS O on O.CODIGO = 1";
    const QStringList before = rows(marks);
    ServiceOrderDeletion deletion(1);
    prompter.expect(
        "Exclusão não permitida pois esta O.S. tem comissão de vendedor já paga (pagamento de comissão nº "
        "1)! A "
        "comissão paga fica registrada com ela. Se o pagamento foi lançado por engano, desfaça a baixa das "
        "parcelas dele no movimento (\"Baixado\": Não), use \"Excluir Parcelas\" no pagamento e retire-a "
        "dele "
        "(\"Remover Registro\").");
    EXPECT_THROW(deletion.execute(), db::EAbort);
    // Nothing left pending means the refusal was really shown, not just that the deletion aborted.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(sellers(1).size(), 2);
    EXPECT_EQ(rows("select count(*) from TBL_PECA"), QStringList{"1"});
    EXPECT_EQ(rows("select count(*) from TBL_SERVICO"), QStringList{"1"});
    EXPECT_EQ(rows("select count(*) from TBL_CHECAGEM"), QStringList{"1"});
    EXPECT_EQ(rows(marks), before);
    // Pins the starting state too: without it, two empty results would also compare as equal.
    EXPECT_EQ(before, QStringList{"N|N|100"});

    // released, the order goes with its open rows
    exec("UPDATE TBL_VENDEDORES_OS SET CHCOMISSAOVEND = NULL");
    // Clearing the link is accepted even on the paid row, and the payment's totals drop back to 0
    // as the row leaves it.
    EXPECT_EQ(rows("select VL_COMISSAO_OS, VL_COMISSAO from TBL_COMISSAOVEND"), QStringList{"0|0"});
    ServiceOrderDeletion(1).execute();
    EXPECT_EQ(rows("select count(*) from TBL_VENDEDORES_OS"), QStringList{"0"});
    EXPECT_EQ(rows("select count(*) from TBL_OS"), QStringList{"0"});
}

// The sellers window: a chosen seller brings its percentages, replacing what was typed; rows are durable at
// once and the footer shows the order's new sums; "Não" keeps a row; a row pending at closing is asked for.
TEST_F(SellersTest, TheSellersWindowTypesRowsInTheGridAndShowsTheOrdersSums) {
    setRights(6, "X", "X", "X", "X");
    ModalScript modal;
    TFCadOS* os = open(false, 1);
    ASSERT_TRUE(os->sbcomissaovend->isEnabled());
    // The script is queued before the button is clicked, because it has to run while the sellers
    // window is open. A failed ASSERT inside it leaves only this lambda, not the whole test.
    modal.then([&](QDialog* w) {
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        auto* f = qobject_cast<TFCadVendedoresOS*>(w);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QString("Comissão Vendedores (O.S.)"));
        // The dataset belongs to the order window's seller module, not to the sellers window, so
        // its state can be checked directly while the grid is being worked.
        db::Query& q = os->Vendedores->qryvendedoresitens;
        QTest::mouseClick(f->Botoes->incluir, Qt::LeftButton);
        ASSERT_EQ(q.State(), db::DataSetState::Insert);
        prompter.expect("O campo \"Vendedor\" é de preenchimento obrigatório!");
        QTest::mouseClick(f->Botoes->salvar, Qt::LeftButton);
        // A refused save leaves the new row in insertion, so the seller can still be picked
        // without starting again.
        EXPECT_EQ(q.State(), db::DataSetState::Insert);
        pickName(f->GRIDFUNCIONARIOS, "PAULO VENDEDOR");
        EXPECT_EQ(q.FieldByName("PERC_COMISSAO_PROD").AsString(), QString("5"));
        // Typing over the seller's own 5 must be allowed; the next pick then shows that a change
        // of seller discards the typed 7.
        typeCell(f->GRIDFUNCIONARIOS, "PERC_COMISSAO_PROD", "7");
        EXPECT_EQ(q.FieldByName("PERC_COMISSAO_PROD").AsString(), QString("7"));
        // another seller replaces both percentages
        pickName(f->GRIDFUNCIONARIOS, "RITA VENDEDORA");
        EXPECT_EQ(q.FieldByName("PERC_COMISSAO_PROD").AsString(), QString("2"));
        EXPECT_EQ(q.FieldByName("PERC_COMISSAO_SERV").AsString(), QString("3"));
        QTest::mouseClick(f->Botoes->salvar, Qt::LeftButton);
        // Seller 7 on the same bases: 2 % of 100 is 2 and 3 % of 50 is 1,5, total 3,5. Reading the
        // table rather than the grid proves the row is already stored.
        EXPECT_EQ(sellers(1), QStringList{"7|2|100|2|3|50|1,5|3,5|"});
        EXPECT_EQ(f->edComissaoTotal->text(), QString("3,50"));
        // a stored row's seller changed in the grid: its percentages follow
        pickName(f->GRIDFUNCIONARIOS, "PAULO VENDEDOR");
        // Picking a name on a stored row puts it into editing without the edit button.
        EXPECT_EQ(q.State(), db::DataSetState::Edit);
        QTest::mouseClick(f->Botoes->salvar, Qt::LeftButton);
        EXPECT_EQ(sellers(1), QStringList{"6|5|100|5|10|50|5|10|"});
        EXPECT_EQ(f->edComissaoProd->text(), QString("5,00"));
        EXPECT_EQ(f->edComissaoServ->text(), QString("5,00"));
        prompter.expect("Deseja realmente excluir?", "Não");
        QTest::mouseClick(f->Botoes->excluir, Qt::LeftButton);
        EXPECT_EQ(sellers(1).size(), 1);
        prompter.expect("Deseja realmente excluir?", "Sim");
        QTest::mouseClick(f->Botoes->excluir, Qt::LeftButton);
        EXPECT_TRUE(sellers(1).isEmpty());
        EXPECT_EQ(f->edComissaoTotal->text(), QString("0,00"));
        // a row pending at closing: "Não" drops it
        QTest::mouseClick(f->Botoes->incluir, Qt::LeftButton);
        pickName(f->GRIDFUNCIONARIOS, "RITA VENDEDORA");
        prompter.expect("Deseja Salvar as alterações?", "Não");
        QTest::mouseClick(f->spFechar, Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    });
    QTest::mouseClick(os->sbcomissaovend, Qt::LeftButton);
    EXPECT_TRUE(sellers(1).isEmpty());
    // The order's own dataset must show the zeroed sum once the window has closed, with no reload
    // by the test.
    EXPECT_EQ(os->qryTabela.FieldByName("VL_COMISSAO_TOTAL_VEND").AsMoney(), db::Money());

    // the button's right
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CODIGO, CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (900, 1, "
         "'sbcomissaovend', 'F', 6)");
    // No window script is queued for this second click, as the refusal must come before the
    // sellers window opens. The same button worked above, so the new permission row takes effect
    // on an order window already open.
    prompter.expect(
        "Usuário não autorizado a executar este procedimento (verifique suas permissões em Grupos "
        "de usuários)!!!");
    QTest::mouseClick(os->sbcomissaovend, Qt::LeftButton);
}

// A new order has key 0 until its first save, so a seller row would have no order to belong to.
// The window is built directly instead of through the order's button, and no message is expected
// from any click.
TEST_F(SellersTest, WithoutAnOrderKeyEveryButtonDoesNothing) {
    TFCadOS* os = open(true);
    ASSERT_EQ(os->Vendedores->orderKey(), 0);
    os->Vendedores->open();
    auto* f = createForm<TFCadVendedoresOS>(nullptr, *os->Vendedores, os->qryTabela);
    f->show();
    for (QToolButton* b :
         {f->Botoes->incluir, f->Botoes->editar, f->Botoes->excluir, f->Botoes->salvar, f->Botoes->ultimo})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(os->Vendedores->qryvendedoresitens.State(), db::DataSetState::Browse);
    EXPECT_EQ(os->Vendedores->qryvendedoresitens.RecordCount(), 0);
    delete f;
}

// A user linked to a salesperson: the order's first save adds one seller row with the salesperson's
// percentages; later saves add none. An unlinked user gets none.
TEST_F(SellersTest, TheFirstSaveOfALinkedUsersOrderAddsOneSellerRow) {
    exec("UPDATE TBL_USUARIO SET CH_COD_VENDEDOR = 6 WHERE CODIGO = 1");
    // Starts generated order codes at 10, clear of order 1, which the fixture stored with a fixed
    // code.
    exec("ALTER SEQUENCE COD_OS RESTART WITH 10");
    TFCadOS* f = open(true);
    typeAndLeave(f->edPlaca, "abc", f->edKM);
    typeAndLeave(f->edCondPag, "30 DIAS", f->edKM);
    save(f);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    const int codigo = column(f, "CODIGO").toInt();
    ASSERT_GT(codigo, 1);
    // The order has no lines yet, so the percentages are filled in while bases and commissions
    // stay 0.
    EXPECT_EQ(sellers(codigo), QStringList{"6|5|0|0|10|0|0|0|"});
    // a later save adds none; the row's bases follow the order's lines
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    // A real change to the order makes the second save a true one; otherwise it would prove
    // nothing about added rows.
    f->edKM->setFocus();
    QTest::keyClicks(f->edKM, "123");
    save(f);
    // The line is written straight to the table, with code 2 because the fixture already uses 1.
    // The seller row must follow by itself: 10 % of 80 is 8.
    exec(QString("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (2, %1, 1, 1, 80)")
             .arg(codigo));
    EXPECT_EQ(sellers(codigo), QStringList{"6|5|0|0|10|80|8|8|"});
    EXPECT_EQ(sums(codigo), QString("0|8|8"));
    delete f;

    // The link is removed before the next order window opens, and the same steps are then
    // repeated, so the link is the only difference between the two saves.
    exec("UPDATE TBL_USUARIO SET CH_COD_VENDEDOR = NULL WHERE CODIGO = 1");
    f = open(true);
    typeAndLeave(f->edPlaca, "abc", f->edKM);
    typeAndLeave(f->edCondPag, "30 DIAS", f->edKM);
    save(f);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_TRUE(sellers(column(f, "CODIGO").toInt()).isEmpty());
}
