/*
 * Drives the item dialog of the movement editor by keys and clicks, then compares the grid, the
 * total and the stored rows. The tests seed a movement with parcela, open the editor with abre
 * and, where the dialog is needed, queue its steps with dialogoItens before the click or key that
 * opens it. Expected messages are likewise queued on prompter before the action that raises them.
 * Item keys follow from the movement's code: movement 500 gets items 5000 and 5001, on accounts 30
 * and 31.
 */
#include "Database.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "ItemMovimentoTrava.h"
#include "ModuloU.h"
#include "MovimentoFixture.h"
#include "Transaction.h"

namespace {

const QString kRepetido = "Item de Movimentação já inserido neste Movimento";

// Account names the item dialog's search offers for a pattern.
QStringList contasOferecidas(TFCadAuxItensMov* d, const QString& padrao) {
    // The query shares the module's connection and transaction. The pattern is pasted into the SQL
    // text in place of %1, so the caller must bring the SQL quotes along, as in '%' with its
    // quotes for no restriction by name.
    db::Query q(&Modulo->Conect, &Modulo->Transaction);
    q.setSQL(d->edConta->SqlPesquisa.arg(padrao));
    q.Open();
    QStringList nomes;
    for (q.First(); !q.Eof(); q.Next())
        nomes << q.FieldByName("Descricao").AsString();
    return nomes;
}

} // namespace

// Item 5000 holds account 30 with 10, and item 5001 holds account 31 with 20 but is marked
// deleted. The check for a repeated account still counts the deleted row, so SERVICOS (31) is
// refused. An edit does not count the row being edited, so 5000 may be saved again on VENDAS.
TEST_F(MovimentoTest, AnAccountOfADeletedItemIsRefusedAndAnEditKeepingItsAccountIsAccepted) {
    parcela(500, 500, 1, 0, {"10", "20"});
    exec("UPDATE TBL_ITENS_MOV SET EXCLUSAO = 'S' WHERE COD_ITENS_MOV = 5001");
    abre(pedido(false, 500, {}), [&](TFCadMovimento* e) {
        EXPECT_EQ(e->qryItensMov.RecordCount(), 1);
        dialogoItens([&](TFCadAuxItensMov* d) {
            prompter.expect(kRepetido);
            digitaItem(d, "SERVICOS", "5");
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(int(e->qryItensMov.State()), int(db::DataSetState::Insert))
                << "the item waits in the dialog";
            prompter.expect("É necessário uma conta!");
            // The refused item is still pending, so clearing its account brings up the next check
            // on the same item. Cancel then drops it, which is why the count after the click is
            // still 1.
            d->edConta->Limpar();
            QTest::mouseClick(d->spOk, Qt::LeftButton);
            QTest::mouseClick(d->spCancela, Qt::LeftButton);
        });
        clica(e->spIncluiItens);
        EXPECT_EQ(e->qryItensMov.RecordCount(), 1);
        dialogoItens([&](TFCadAuxItensMov* d) {
            EXPECT_EQ(d->edConta->edLookup->text(), "VENDAS");
            // A zero value is refused with the dialog left open, so the 15 typed next goes into
            // the same edit.
            prompter.expect("O Valor deve ser maior que zero !!!");
            d->edValor->setFocus();
            d->edValor->selectAll();
            QTest::keyClicks(d->edValor, "0");
            QTest::mouseClick(d->spOk, Qt::LeftButton);
            d->edValor->selectAll();
            QTest::keyClicks(d->edValor, "15");
            QTest::mouseClick(d->spOk, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible()) << "a stored item closes the dialog";
        });
        clica(e->spEditaItens);
        // Only the item that is not deleted counts: 15,00 here and 15 in VALOR_TOTAL, without the
        // 20 of item 5001.
        EXPECT_EQ(e->edTotal->text(), "15,00");
    });
    EXPECT_EQ(rows("select COD_ITENS_MOV, CH_COD_CONTA, VALOR, EXCLUSAO from TBL_ITENS_MOV order by 1"),
              (QStringList{"5000|30|15|N", "5001|31|20|S"}));
    EXPECT_EQ(scalar("select VALOR_TOTAL from TBL_MOVIMENTO where COD_MOVIMENTO = 500").toString(), "15");
}

TEST_F(MovimentoTest, TheAccountSearchOffersOnlyEntriesOfTheMovementsType) {
    parcela(510, 510, 1, 0, {}, "D");
    parcela(511, 511, 1, 0, {}, "I");
    const QStringList despesas = rows("select C.DESCRICAO from TBL_CONTAS C join TBL_GRUPO_RD G on "
                                      "G.COD_GRUPO_RD = C.CH_COD_GRUPO_RD where G.TIPO = 'D' order by 1");
    // Guards the comparison below: with an empty expected list, a search that finds nothing would
    // pass.
    ASSERT_TRUE(despesas.contains("ALUGUEL"));
    for (const auto& [codigo, esperadas] :
         {std::pair{510, despesas}, std::pair{511, QStringList{"POUPANCA"}}}) {
        // C++17 does not let a lambda capture a structured binding by reference, so esperadas is
        // copied in by an init capture.
        abre(pedido(false, codigo, {}), [&, esperadas = esperadas](TFCadMovimento* e) {
            dialogoItens([&](TFCadAuxItensMov* d) {
                EXPECT_EQ(contasOferecidas(d, "'%'"), esperadas);
                QTest::mouseClick(d->spCancela, Qt::LeftButton);
            });
            clica(e->spIncluiItens);
        });
    }
}

// A stored new item leaves the dialog open on a fresh, empty one, so two items go in through one
// opening. Esc then abandons the third, empty item, leaving 10 + 5,5 = 15,50 in two rows.
TEST_F(MovimentoTest, SalvarGoesOnToTheNextItemAndFecharDropsTheEmptyOne) {
    parcela(520, 520, 1, 0, {});
    abre(pedido(false, 520, {}), [&](TFCadMovimento* e) {
        EXPECT_TRUE(e->pnInserirValor->isVisible());
        dialogoItens([&](TFCadAuxItensMov* d) {
            digitaItem(d, "VENDAS", "10");
            EXPECT_EQ(int(e->qryItensMov.State()), int(db::DataSetState::Insert));
            EXPECT_TRUE(d->edConta->edLookup->text().isEmpty());
            digitaItem(d, "SERVICOS", "5,5");
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::keyClick(e->grdItens, Qt::Key_Insert);
        EXPECT_EQ(e->edTotal->text(), "15,50");
        EXPECT_EQ(e->qryItensMov.RecordCount(), 2);
    });
    EXPECT_EQ(rows("select CH_COD_CONTA, VALOR from TBL_ITENS_MOV where CH_COD_MOVIMENTO = 520 order by 1"),
              (QStringList{"30|10", "31|5,5"}));
}

// Going from 10,40 to 10,45 logs both values but leaves TIPO and the user empty; going from 10,45
// to 11,45 fills them in. The row of item 777 has key 900000, so code that picked the newest row
// of the whole table would write to the wrong item.
TEST_F(MovimentoTest, AChangeInWholeUnitsNamesTheItemsOwnNewestLogRow) {
    parcela(600, 600, 1, 0, {"10.40", "3"});
    // a newer row of another workstation's item
    exec("INSERT INTO TBL_ITENS_MOV_BACKUP (COD_ITENS_MOV, VALOR, COD_ITENS_MOV_EXCLUIDO) VALUES (900000, 1, "
         "777)");
    auto muda = [&](TFCadMovimento* e, const QString& valor) {
        // The edit button works on the grid's current row, so the item is located before each
        // change.
        e->qryItensMov.Locate("COD_ITENS_MOV", 6000);
        dialogoItens([valor](TFCadAuxItensMov* d) {
            d->edValor->setFocus();
            d->edValor->selectAll();
            QTest::keyClicks(d->edValor, valor);
            QTest::keyClick(d, Qt::Key_Return);
        });
        clica(e->spEditaItens);
    };
    // Ordering by the log's key puts the rows in the order they are expected, the older change
    // first.
    const QString log =
        "select VALOR_ANTERIOR, VALOR, TIPO, CH_COD_USUARIO_EXCLUSAO from TBL_ITENS_MOV_BACKUP "
        "where COD_ITENS_MOV_EXCLUIDO = %1 order by COD_ITENS_MOV";
    abre(pedido(false, 600, {}), [&](TFCadMovimento* e) {
        muda(e, "10,45");
        EXPECT_EQ(rows(log.arg(6000)), QStringList{"10,4|10,45||"});
        muda(e, "11,45");
        EXPECT_EQ(e->edTotal->text(), "14,45");
    });
    EXPECT_EQ(rows(log.arg(6000)),
              (QStringList{"10,4|10,45||", "10,45|11,45|Item Alterado (Não Baixado)|1"}));
    EXPECT_EQ(rows(log.arg(777)), QStringList{"|1||"});
}

// Deletion only marks the row: item 7001 keeps its value 4 and gains the user and the time of the
// fixed clock, and no backup row is written. The Delete key and the button ask the same question,
// and "Não" leaves both items in place.
TEST_F(MovimentoTest, DeletingAnItemAsksAndKeepsItsValue) {
    os::FixedClock clock(QDateTime(QDate(2024, 9, 9), QTime(8, 0)));
    parcela(700, 700, 1, 0, {"10", "4"});
    abre(pedido(false, 700, {}), [&](TFCadMovimento* e) {
        e->qryItensMov.Locate("COD_ITENS_MOV", 7001);
        prompter.expect("Tem certeza que deseja excluir?", "Não");
        QTest::keyClick(e->grdItens, Qt::Key_Delete);
        EXPECT_EQ(e->qryItensMov.RecordCount(), 2);
        e->qryItensMov.Locate("COD_ITENS_MOV", 7001);
        prompter.expect("Tem certeza que deseja excluir?", "Sim");
        clica(e->spExcluiItens);
        EXPECT_EQ(e->qryItensMov.RecordCount(), 1);
        EXPECT_EQ(e->edTotal->text(), "10,00");
    });
    EXPECT_EQ(
        rows("select COD_ITENS_MOV, VALOR, EXCLUSAO, CH_COD_USUARIO_EXCLUSAO, DT_EXCLUSAO from TBL_ITENS_MOV "
             "order by 1"),
        (QStringList{"7000|10|N||", "7001|4|S|1|09/09/2024 08:00:00"}));
    EXPECT_EQ(count("TBL_ITENS_MOV_BACKUP", "1 = 1"), 0);
}

// Another workstation deletes the installment, or only the item, while the dialog is open: the save is
// refused in its own transaction, the dialog closes on the items as stored, and the deleted rows keep
// their values. A new item on a deleted installment is refused the same way.
TEST_F(MovimentoTest, AnItemSavedAfterAnotherWorkstationDeletedItsMovementIsRefused) {
    struct Case {
        const char* name;
        const char* exclusao; // what the other workstation deletes
        bool novo;            // a new item instead of an edit
        QString mensagem;
    };
    // The first case deletes the header and its items, the second only the header, the third only
    // the edited item. No text ends in a semicolon, because split would then give an empty
    // statement to run.
    const Case cases[] = {
        {"installment, edit",
         "update TBL_MOVIMENTO set EXCLUSAO = 'S' where COD_MOVIMENTO = 800;"
         "update TBL_ITENS_MOV set EXCLUSAO = 'S' where CH_COD_MOVIMENTO = 800",
         false, movimento::kMovimentoExcluidoItem},
        {"installment, new item", "update TBL_MOVIMENTO set EXCLUSAO = 'S' where COD_MOVIMENTO = 800", true,
         movimento::kMovimentoExcluidoItem},
        {"item alone, edit", "update TBL_ITENS_MOV set EXCLUSAO = 'S' where COD_ITENS_MOV = 8000", false,
         movimento::kItemExcluido},
    };
    // The seeded items already use accounts 30 and 31. The new item takes a third one, so that a
    // refusal for a repeated account cannot come instead of the expected one.
    exec("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (35, 'PECAS', 10)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case seeds the same keys again, so the rows of the last one go first, items before
        // the movements they point to.
        exec("delete from TBL_ITENS_MOV_BACKUP");
        exec("delete from TBL_ITENS_MOV");
        exec("delete from TBL_MOVIMENTO");
        parcela(800, 800, 1, 0, {"10", "4"});
        db::Database outra;
        outra.Open(TModulo::connectParams(copy.mainPath()));
        abre(pedido(false, 800, {}), [&](TFCadMovimento* e) {
            e->pcPrincipal->setCurrentIndex(0);
            ASSERT_TRUE(e->qryItensMov.Locate("COD_ITENS_MOV", 8000));
            dialogoItens([&](TFCadAuxItensMov* d) {
                {
                    // The deletion is committed on the second connection while the dialog is open,
                    // so the save that follows meets it as stored data.
                    db::Transaction t(&outra);
                    for (const QString& sql : QString(c.exclusao).split(';')) {
                        db::Query q(&outra, &t);
                        q.setSQL(sql);
                        q.ExecSQL();
                    }
                    t.Commit();
                }
                if (c.novo) {
                    prompter.expect(c.mensagem);
                    digitaItem(d, "PECAS", "7");
                } else {
                    d->edValor->setFocus();
                    d->edValor->selectAll();
                    QTest::keyClicks(d->edValor, "25");
                    prompter.expect(c.mensagem);
                    QTest::mouseClick(d->spOk, Qt::LeftButton);
                }
                EXPECT_EQ(prompter.pending(), 0);
                EXPECT_FALSE(d->isVisible()) << "nothing is left to save again";
            });
            if (c.novo)
                clica(e->spIncluiItens);
            else
                clica(e->spEditaItens);
            // The refused edit or insert must not stay pending in the editor's dataset.
            EXPECT_EQ(int(e->qryItensMov.State()), int(db::DataSetState::Browse));
        });
        // Neither the 25 typed into item 8000 nor the new item of 7 reaches the table.
        EXPECT_EQ(rows("select COD_ITENS_MOV, VALOR from TBL_ITENS_MOV order by 1"),
                  (QStringList{"8000|10", "8001|4"}));
        EXPECT_EQ(count("TBL_ITENS_MOV_BACKUP", "1 = 1"), 0);
    }
}
