#include "Database.h"
#include "DbError.h"
#include "InlineRowsInput.h"
#include "ModuloU.h"
#include "SaleLinesFixture.h"
#include "Transaction.h"

// A salesperson row of a sale tied to a commission payment: sale 1 of 100,00 with row 1 (VENDEDOR A at
// 30 %, 30,00) tied to payment 1 and rows 2 and 3 open.
class SalePaidSellerTest : public SaleLinesTest {
protected:
    void SetUp() override {
        SaleLinesTest::SetUp();
        sale(1, 2);
        sale(2, 2);
        productLine(1, 1, 2, "1", "100");
        exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG) VALUES (1, 5, 1)");
        for (const char* row : {"(1, 1, 5, 30)", "(2, 1, 6, 7.5)", "(3, 1, 5, 5)"})
            exec(
                QString(
                    "INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) VALUES ") +
                row);
        exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = 1 WHERE CODIGO = 1");
    }
    QStringList sellers() {
        return rows("select CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO, VL_COMISSAO, CHCOMISSAOVEND from "
                    "TBL_VENDEDORES_VENDA order by CODIGO");
    }
    QString paymentTotal() {
        return rows("select VL_COMISSAO from TBL_COMISSAOVEND where CODIGO = 1").value(0);
    }
    // Ties a row to payment 1 through a second attachment, as another workstation would.
    void tieElsewhere(int row) {
        db::Database outra;
        outra.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&outra);
        db::Query q(&outra, &t);
        q.setSQL("update TBL_VENDEDORES_VENDA set CHCOMISSAOVEND = 1 where CODIGO = :cod");
        q.ParamByName("cod").setAsInteger(row);
        q.ExecSQL();
        t.Commit();
    }
};

TEST_F(SalePaidSellerTest, TheDatabaseRefusesToDeleteMoveOrChangeAPaidRow) {
    const QStringList before = sellers();
    ASSERT_EQ(before.first(), "1|1|5|30|30|1");
    ASSERT_EQ(paymentTotal(), "30");
    for (const char* sql : {"DELETE FROM TBL_VENDEDORES_VENDA WHERE CODIGO = 1",
                            "UPDATE TBL_VENDEDORES_VENDA SET CHVENDEDOR = 6 WHERE CODIGO = 1",
                            "UPDATE TBL_VENDEDORES_VENDA SET CHVENDEDOR = NULL WHERE CODIGO = 1",
                            "UPDATE TBL_VENDEDORES_VENDA SET CHVENDA = 2 WHERE CODIGO = 1",
                            "UPDATE TBL_VENDEDORES_VENDA SET PERC_COMISSAO = 10 WHERE CODIGO = 1",
                            "DELETE FROM TBL_VENDEDORES_VENDA WHERE CHVENDA = 1"}) {
        SCOPED_TRACE(sql);
        try {
            exec(sql);
            ADD_FAILURE() << "not refused";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains("EX_COMISSAO_PAGA")) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(TFCadVendedoresVenda::kComissaoPaga))
                << e.message().toStdString();
        }
        EXPECT_EQ(sellers(), before);
        EXPECT_EQ(paymentTotal(), "30");
    }
    // the same values written again, an open row moved, the paid row released: all stored
    exec("UPDATE TBL_VENDEDORES_VENDA SET CHVENDEDOR = 5, PERC_COMISSAO = 30 WHERE CODIGO = 1");
    exec("UPDATE TBL_VENDEDORES_VENDA SET CHVENDEDOR = 5 WHERE CODIGO = 2");
    exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = NULL WHERE CODIGO = 1");
    EXPECT_EQ(paymentTotal(), "0");
    exec("DELETE FROM TBL_VENDEDORES_VENDA WHERE CODIGO = 1");
    EXPECT_EQ(sellers(), (QStringList{"2|1|5|7,5|7,5|", "3|1|5|5|5|"}));
}

// The salespeople window refuses a paid row plainly before any question, from a button or a typed cell,
// also one paid on another workstation after the rows were read, and one paid between the start of its
// edit and its save.
TEST_F(SalePaidSellerTest, TheSalespeopleWindowRefusesToDeleteOrChangeAPaidRow) {
    TFCadVenda* f = openSale(1);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadVendedoresVenda>(w);
        ASSERT_NE(d, nullptr);
        db::Query& v = f->qryvendedoresitens;
        auto refused = [&](QPushButton* b) {
            const int shown = prompter.shown.size();
            prompter.expect(TFCadVendedoresVenda::kComissaoPaga);
            QTest::mouseClick(b, Qt::LeftButton);
            ASSERT_EQ(prompter.shown.size(), shown + 1) << "one message, no question";
            EXPECT_EQ(prompter.shown.last(), TFCadVendedoresVenda::kComissaoPaga);
            EXPECT_EQ(v.State(), db::DataSetState::Browse);
        };
        QTest::mouseClick(d->spPrimeiro, Qt::LeftButton);
        ASSERT_EQ(v.FieldByName("CODIGO").AsInteger(), 1);
        refused(d->spExcluirVend);
        refused(d->spEditarVend);
        // its cells in the grid: one message each, the row as it was
        const struct {
            const char* cell;
            std::function<void()> type;
        } cells[] = {
            {"% Comissão", [&] { inline_rows::typeCell(d->GRIDFUNCIONARIOS, "PERC_COMISSAO", "50"); }},
            {"Vendedor", [&] { inline_rows::pickName(d->GRIDFUNCIONARIOS, "VENDEDOR B"); }}};
        for (const auto& c : cells) {
            SCOPED_TRACE(c.cell);
            const int shown = prompter.shown.size();
            prompter.expect(TFCadVendedoresVenda::kComissaoPaga);
            c.type();
            QApplication::processEvents();
            ASSERT_EQ(prompter.shown.size(), shown + 1) << "one message, no question";
            EXPECT_EQ(v.State(), db::DataSetState::Browse);
            EXPECT_EQ(v.FieldByName("CHVENDEDOR").AsInteger(), 5);
            EXPECT_EQ(v.FieldByName("PERC_COMISSAO").AsMoney(), *db::Money::fromStoredText("30"));
        }

        // row 2, open when read, paid elsewhere meanwhile
        QTest::mouseClick(d->spProximo, Qt::LeftButton);
        ASSERT_EQ(v.FieldByName("CODIGO").AsInteger(), 2);
        tieElsewhere(2);
        refused(d->spExcluirVend);
        refused(d->spEditarVend);

        // row 3 paid elsewhere while its salesperson is being changed here
        QTest::mouseClick(d->spUltimo, Qt::LeftButton);
        ASSERT_EQ(v.FieldByName("CODIGO").AsInteger(), 3);
        QTest::mouseClick(d->spEditarVend, Qt::LeftButton);
        ASSERT_EQ(v.State(), db::DataSetState::Edit);
        inline_rows::pickName(d->GRIDFUNCIONARIOS, "VENDEDOR B");
        ASSERT_EQ(v.FieldByName("CHVENDEDOR").AsInteger(), 6);
        tieElsewhere(3);
        refused(d->spSalvarVend);
        EXPECT_EQ(v.FieldByName("CHVENDEDOR").AsInteger(), 5) << "the row as stored";
        QTest::mouseClick(d->spFecharVend, Qt::LeftButton);
    });
    QTest::mouseClick(f->sbcomissaovend, Qt::LeftButton);
    EXPECT_EQ(sellers(), (QStringList{"1|1|5|30|30|1", "2|1|6|7,5|7,5|1", "3|1|5|5|5|1"}));
    EXPECT_EQ(paymentTotal(), "42,5");
    EXPECT_EQ(prompter.pending(), 0);
}

// A row typed in the grid and left for another row, by a click on it or by the arrows, is stored as
// "Salvar" stores it: an open row is saved, a row paid on another workstation meanwhile is refused with
// the same plain message, put back as stored, and not left in edit.
TEST_F(SalePaidSellerTest, ARowLeftForAnotherIsSavedOrRefusedAsTheSaveDoes) {
    TFCadVenda* f = openSale(1);
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* d = active<TFCadVendedoresVenda>(w);
        ASSERT_NE(d, nullptr);
        db::Query& v = f->qryvendedoresitens;
        ui::DbGrid* grid = d->GRIDFUNCIONARIOS;
        const auto clickRow = [grid](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QApplication::processEvents();
        };
        const struct {
            const char* how;
            std::function<void()> leave;
        } ways[] = {{"a click on the first row", [&] { clickRow(0); }},
                    {"\"|<\"", [&] { QTest::mouseClick(d->spPrimeiro, Qt::LeftButton); }}};
        for (const auto& way : ways) {
            SCOPED_TRACE(way.how);
            // row 2, open: its new percentage is stored on leaving it
            QTest::mouseClick(d->spProximo, Qt::LeftButton);
            ASSERT_EQ(v.FieldByName("CODIGO").AsInteger(), 2);
            inline_rows::typeCell(d->GRIDFUNCIONARIOS, "PERC_COMISSAO", "8");
            ASSERT_EQ(v.State(), db::DataSetState::Edit);
            way.leave();
            EXPECT_EQ(v.State(), db::DataSetState::Browse);
            EXPECT_EQ(v.FieldByName("CODIGO").AsInteger(), 1);
            EXPECT_EQ(rows("select PERC_COMISSAO from TBL_VENDEDORES_VENDA where CODIGO = 2"),
                      QStringList{"8"});
            exec("UPDATE TBL_VENDEDORES_VENDA SET PERC_COMISSAO = 7.5 WHERE CODIGO = 2");
            f->reopenVendedores(1);
        }
        // row 3 typed here and paid elsewhere before it is left
        for (const auto& way : ways) {
            SCOPED_TRACE(way.how);
            QTest::mouseClick(d->spUltimo, Qt::LeftButton);
            ASSERT_EQ(v.FieldByName("CODIGO").AsInteger(), 3);
            inline_rows::typeCell(d->GRIDFUNCIONARIOS, "PERC_COMISSAO", "9");
            ASSERT_EQ(v.State(), db::DataSetState::Edit);
            tieElsewhere(3);
            const int shown = prompter.shown.size();
            prompter.expect(TFCadVendedoresVenda::kComissaoPaga);
            way.leave();
            ASSERT_EQ(prompter.shown.size(), shown + 1) << "one message";
            EXPECT_EQ(prompter.shown.last(), TFCadVendedoresVenda::kComissaoPaga);
            EXPECT_EQ(v.State(), db::DataSetState::Browse);
            EXPECT_EQ(v.FieldByName("CODIGO").AsInteger(), 3) << "on the refused row";
            EXPECT_EQ(v.FieldByName("PERC_COMISSAO").AsMoney(), *db::Money::fromStoredText("5"))
                << "as stored";
            exec("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = NULL WHERE CODIGO = 3");
            f->reopenVendedores(3);
        }
        QTest::mouseClick(d->spFecharVend, Qt::LeftButton);
    });
    QTest::mouseClick(f->sbcomissaovend, Qt::LeftButton);
    EXPECT_EQ(sellers(), (QStringList{"1|1|5|30|30|1", "2|1|6|7,5|7,5|", "3|1|5|5|5|"}));
    EXPECT_EQ(prompter.pending(), 0);
}
