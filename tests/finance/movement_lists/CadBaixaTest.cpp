/*
 * Exercises the work list of service orders to be settled, from its menu entry to adding,
 * settling, clearing and deleting rows. Tests click the editor's real buttons, then read the
 * tables back through separate queries to see what was really saved. Messages are announced to the
 * prompter before the click that causes them, and a pending count of zero afterwards proves they
 * were shown. Settling touches three places that must agree: the list row, the order and the
 * order's movement.
 */
#include "BaixaFixture.h"
#include "CadBaixaU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "PrincipalU.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString kJaExiste = "O.S. a ser baixada, já existente!";

// Each test starts with one vehicle and three unpaid orders, 70 to 72, all of client 500, and with
// an empty work list. Orders have no movement yet; tests that settle them must create one and link
// it.
class CadBaixaTest : public BaixaFixtureTest {
protected:
    void SetUp() override {
        BaixaFixtureTest::SetUp();
        // Grants everything on screen 37, so a refusal in most tests comes from a business rule
        // and not from missing rights.
        setRights(37, "X", "X", "X", "X");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, CHCLIENTE) VALUES (10, 'ABC1234', 'GOL', 500)");
        for (int os : {70, 71, 72})
            exec(QString(
                     "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) "
                     "VALUES (%1, 500, 10, 1, 'N', 'N', '2026-04-01')")
                     .arg(os));
    }
    // The work list as another workstation reads it.
    QStringList lista() { return rows("select CHOS, PLACA, CLIENTE, PAG from TBL_BAIXA order by CODIGO"); }
    // Fields are joined with a bar and a NULL date reads as empty, so an unpaid order looks like
    // "70|N|".
    QStringList pagas() { return rows("select CODIGO, PAG, DATAPAG from TBL_OS order by CODIGO"); }
    // Only the key and the order are inserted; plate, client and PAG are filled in by the
    // database, as the rows read back by lista show.
    void linha(int codigo, int os) {
        exec(QString("INSERT INTO TBL_BAIXA (CODIGO, CHOS) VALUES (%1, %2)").arg(codigo).arg(os));
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A new row with the number typed into "Num. OS".
    static void digita(TFCadBaixa* f, const QString& numero) {
        // The new row must exist before typing, because the box writes into the current row.
        click(f->spIncluir);
        f->edChOS->setFocus();
        QTest::keyClicks(f->edChOS, numero);
    }
};

TEST_F(CadBaixaTest, TheMenuEntryOpensTheWorkListWhereTheRightsPlaceIt) {
    linha(1, 70);
    TFPrincipal principal;
    QAction* entrada = principal.findChild<QAction*>("BaixadeOS1");
    ASSERT_NE(entrada, nullptr);
    EXPECT_EQ(entrada->text(), "Baixa de O.S.");
    EXPECT_EQ(TFPrincipal::Tag(entrada), 37);
    ASSERT_TRUE(entrada->isEnabled());
    // In "Arquivo", just before the appointments, as the rights list it.
    QMenu* arquivo = principal.findChild<QAction*>("Arquivo1")->menu();
    const QList<QAction*> itens = arquivo->actions();
    // indexOf gives -1 for a missing entry, and value(pos + 1) would then quietly look at the
    // first action; the assertion below stops that.
    const auto pos = itens.indexOf(entrada);
    ASSERT_GE(pos, 0);
    EXPECT_EQ(itens.value(pos + 1)->objectName(), "CalendriodeCompromissos1");

    // The checks on the form sit in a callback that might never run. This flag makes the test fail
    // if the dialog did not open.
    bool aberta = false;
    ModalScript modal;
    // Queued before the trigger, because the modal dialog holds up the trigger until it is closed;
    // rejecting it at the end lets the test go on.
    modal.then([&](QDialog* w) {
        auto* f = qobject_cast<TFCadBaixa*>(w);
        ASSERT_NE(f, nullptr);
        aberta = true;
        EXPECT_EQ(f->windowTitle(), "Baixa de O.S.");
        EXPECT_EQ(f->qryTabela.RecordCount(), 1);
        EXPECT_EQ(f->grdBaixa->model()->headerData(0, Qt::Horizontal).toString(), "Num. OS");
        EXPECT_EQ(f->grdBaixa->model()->index(0, 1).data().toString(), "ABC1234");
        EXPECT_EQ(f->grdBaixa->model()->index(0, 2).data().toString(), "ANTONIO");
        EXPECT_EQ(f->grdBaixa->model()->index(0, 4).data().toString(), "N");
        w->reject();
    });
    entrada->trigger();
    EXPECT_TRUE(aberta);
}

TEST_F(CadBaixaTest, TypedNumbersAreSavedAtOnceAndARepeatedOneIsRefusedLeavingOrSaving) {
    auto* f = openEditor<TFCadBaixa>(false);
    EXPECT_LE(f->width(), 1366);
    EXPECT_LE(f->height(), 700);
    digita(f, "70");
    click(f->spSalvar);
    EXPECT_EQ(lista(), QStringList{"70|ABC1234|ANTONIO|N"}) << "durable when saved";
    EXPECT_EQ(f->qryTabela.FieldByName("PLACA").AsString(), "ABC1234") << "the list re-read";

    // Leaving the box with a number already listed: refused and put back.
    digita(f, "70");
    prompter.expect(kJaExiste);
    // Tab would normally move on, so this runs the check made on leaving the box: the field goes
    // back to NULL and the focus stays for another try.
    QTest::keyClick(f->edChOS, Qt::Key_Tab);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(f->qryTabela.FieldByName("CHOS").IsNull());
    EXPECT_TRUE(f->edChOS->hasFocus());
    // Saving without leaving it: refused the same way, nothing saved.
    QTest::keyClicks(f->edChOS, "70");
    prompter.expect(kJaExiste);
    click(f->spSalvar);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(lista().size(), 1);
    // The same new row is still open after both refusals and its box is empty again, so typing 71
    // gives exactly 71 and the save goes through.
    QTest::keyClicks(f->edChOS, "71");
    click(f->spSalvar);
    EXPECT_EQ(lista(), (QStringList{"70|ABC1234|ANTONIO|N", "71|ABC1234|ANTONIO|N"}));

    // Its own number again is no repetition.
    click(f->spEditar);
    // Selecting the text first makes the typed 71 replace the old one instead of extending it to
    // 7171.
    f->edChOS->selectAll();
    QTest::keyClicks(f->edChOS, "71");
    click(f->spSalvar);
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}

TEST_F(CadBaixaTest, AnUnknownOrderIsRefusedWithTheDatabasesMessage) {
    auto* f = openEditor<TFCadBaixa>(false);
    digita(f, "999");
    prompter.expect("O.S. 999 não encontrada!");
    click(f->spSalvar);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(lista().isEmpty());
    // Drops the refused row before the editor is deleted, so no unsaved insertion is left open.
    f->qryTabela.Cancel();
    delete f;
}

TEST_F(CadBaixaTest, SettlingOneOrAllIsDurableAtOnceAndTheListKeepsItsRows) {
    // each order with its receivable of one open installment
    for (int os : {70, 71}) {
        // Order and movement are linked both ways: the installment carries the order in chOrigem,
        // and the order points to the movement in CHCOD_MOVIMENTO. Order 70 gets 700 and order 71
        // gets 710.
        parcela({.codigo = os * 10, .grupo = os * 10, .parcela = 1, .origem = 1, .chOrigem = os});
        exec(QString("UPDATE TBL_OS SET CHCOD_MOVIMENTO = %1 WHERE CODIGO = %2").arg(os * 10).arg(os));
    }
    linha(1, 70);
    linha(2, 71);
    // The program's date, never the database server's.
    const QString hoje = kHoje.toString("dd/MM/yyyy");
    auto* f = openEditor<TFCadBaixa>(false);
    // Moves to order 71, so that settling one row can be told apart from settling the first or all
    // of them.
    f->qryTabela.Last();
    click(f->btnBaixarSomente);
    EXPECT_EQ(pagas(), (QStringList{"70|N|", "71|S|" + hoje, "72|N|"}));
    EXPECT_EQ(rows("select COD_MOVIMENTO, BAIXA, DT_BAIXA from TBL_MOVIMENTO order by 1"),
              (QStringList{"700|N|", "710|S|" + hoje}));
    EXPECT_EQ(lista(), (QStringList{"70|ABC1234|ANTONIO|N", "71|ABC1234|ANTONIO|S"}));
    // The list is read again after settling; without restoring the position it would stand on key
    // 1.
    EXPECT_EQ(f->keyField().AsInteger(), 2) << "still on the settled row";

    // Row 71 is already settled at this point, and it must neither cause a refusal nor stop row 70
    // from being settled.
    click(f->btnBaixarTodas);
    EXPECT_EQ(pagas(), (QStringList{"70|S|" + hoje, "71|S|" + hoje, "72|N|"}));
    EXPECT_EQ(rows("select COD_MOVIMENTO, BAIXA, DT_BAIXA from TBL_MOVIMENTO order by 1"),
              (QStringList{"700|S|" + hoje, "710|S|" + hoje}));
    EXPECT_EQ(f->qryTabela.RecordCount(), 2);
    EXPECT_EQ(f->grdBaixa->model()->index(0, 4).data().toString(), "S");
    EXPECT_EQ(f->grdBaixa->model()->index(1, 4).data().toString(), "S");
    delete f;
    EXPECT_EQ(lista().size(), 2) << "settling keeps the rows";
}

// An order never handed to the financial side has no account for its money: its row is refused by name,
// and "Baixar Todas" then settles none of the others either.
TEST_F(CadBaixaTest, AnOrderWithoutAMovementIsRefusedByNameAndNothingIsSettled) {
    // Order 70 has a usable movement, order 71 points to one marked as deleted, and order 72
    // points to none. The last two are different ways of lacking a movement and must be refused
    // alike.
    parcela({.codigo = 700, .grupo = 700, .parcela = 1, .origem = 1, .chOrigem = 70});
    exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 700 WHERE CODIGO = 70");
    // order 71 lost its movement: the group was deleted
    parcela({.codigo = 710, .grupo = 710, .parcela = 1, .origem = 1, .chOrigem = 71, .exclusao = "S"});
    exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 710 WHERE CODIGO = 71");
    linha(1, 70);
    linha(2, 71);
    linha(3, 72);
    auto* f = openEditor<TFCadBaixa>(false);
    // The last case settles all rows: 70 would pass, 71 is the first without a movement and is the
    // one named, and 72 is not mentioned. Order 70 must still be unpaid afterwards.
    const struct {
        int row;     // 0: "Baixar Todas"
        int refused; // the order named
    } cases[] = {{3, 72}, {2, 71}, {0, 71}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        prompter.expect(
            QString("A O.S. %1 não tem movimentação financeira: gere o movimento pelo botão \"Gera "
                    "Mov.\" da O.S. antes de baixá-la.")
                .arg(c.refused));
        if (c.row == 0) {
            click(f->btnBaixarTodas);
        } else {
            f->qryTabela.Locate("CODIGO", c.row);
            click(f->btnBaixarSomente);
        }
        EXPECT_EQ(prompter.pending(), 0);
        // Checked after each case, which also proves that the next one starts from the same
        // untouched tables.
        EXPECT_EQ(pagas(), (QStringList{"70|N|", "71|N|", "72|N|"}));
        EXPECT_EQ(rows("select COD_MOVIMENTO, BAIXA from TBL_MOVIMENTO order by 1"),
                  (QStringList{"700|N", "710|N"}));
    }
    delete f;
}

TEST_F(CadBaixaTest, ARefusalOnOneRowSettlesNoneOfTheOthers) {
    // Order 70's installment names its account; order 72 has an open installment without an account and
    // there is no default account.
    parcela({200, 200, 1, 1, 70});
    // An installment's own account is enough to settle it. Row 70 would therefore succeed alone,
    // and it comes before the row that fails, so its settlement must not survive the refusal.
    exec("UPDATE TBL_MOVIMENTO SET CH_COD_CONTA_FIN = 1 WHERE COD_MOVIMENTO = 200");
    exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 200 WHERE CODIGO = 70");
    parcela({300, 300, 1, 1, 72});
    exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 300 WHERE CODIGO = 72");
    // A stored '0' counts as no default account, which leaves order 72 with nowhere to book its
    // money.
    exec("UPDATE TBL_CONFIG SET VALOR_CONFIG = '0' WHERE ITEM_CONFIG = 'BANCO_PD'");
    linha(1, 70);
    linha(2, 72);
    auto* f = openEditor<TFCadBaixa>(false);
    prompter.expect("Não existe conta bancária padrão configurada para a baixa!");
    click(f->btnBaixarTodas);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(pagas(), (QStringList{"70|N|", "71|N|", "72|N|"}));
    EXPECT_EQ(rows("select COD_MOVIMENTO, BAIXA from TBL_MOVIMENTO order by 1"),
              (QStringList{"200|N", "300|N"}));
    EXPECT_EQ(f->qryTabela.RecordCount(), 2);
    delete f;
}

TEST_F(CadBaixaTest, ClearingRemovesEveryRowWithoutAQuestionAndAnEmptyListIsANoOp) {
    auto* f = openEditor<TFCadBaixa>(false);
    // No message is expected for these three clicks: on an empty list they must do nothing and
    // leave the query open.
    click(f->btnBaixarTodas);
    click(f->btnBaixarSomente);
    click(f->btnLimpar);
    EXPECT_TRUE(f->qryTabela.Active());
    EXPECT_TRUE(f->qryTabela.IsEmpty());
    delete f;

    linha(1, 70);
    linha(2, 71);
    f = openEditor<TFCadBaixa>(false);
    // The editor has already read rows 1 and 2 when the table changes behind it. Clearing must
    // remove row 1, accept that row 2 is already gone, and leave row 3, which then appears when
    // the list is read again.
    linha(3, 72); // added by another workstation meanwhile
    exec("DELETE FROM TBL_BAIXA WHERE CODIGO = 2");
    click(f->btnLimpar);
    EXPECT_EQ(lista(), QStringList{"72|ABC1234|ANTONIO|N"}) << "only the rows on screen";
    EXPECT_EQ(f->qryTabela.RecordCount(), 1);
    EXPECT_EQ(pagas(), (QStringList{"70|N|", "71|N|", "72|N|"}));
    delete f;
}

// Settling writes the orders' movements through a procedure: it asks the modify right here and on the
// movement editor before anything is settled; clearing the list deletes its rows and asks the delete right.
TEST_F(CadBaixaTest, SettlingAndClearingAskTheirRightsBeforeAnythingIsWritten) {
    parcela({.codigo = 700, .grupo = 700, .parcela = 1, .origem = 1, .chOrigem = 70});
    exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 700 WHERE CODIGO = 70");
    linha(1, 70);
    const QString sem = "Usuário sem acesso de \"%1\" nesta tela!";
    // Each case pairs the rights on this screen, 37, with those on the movement editor, 41. In the
    // rights strings an X grants and a dot withholds, so "X.X" allows inserting and deleting but
    // not changing.
    const struct {
        const char* caso;
        const char* direitos37; // insert, modify, delete
        const char* direitos41;
        QString baixa, limpa; // the refusals; empty: done
    } casos[] = {
        {"inserting only here", "X..", "XXX", sem.arg("Alteração"), sem.arg("Exclusão")},
        // clearing is a deletion alone: its statement needs no change right
        {"deleting without changing here", "X.X", "XXX", sem.arg("Alteração"), {}},
        {"viewing only the movements",
         "XXX",
         "...",
         "Usuário sem acesso de \"Alteração\" na tela \"Financeiro - (Cadastro de Movimentação)\"!",
         {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        auto marca = [](QChar x) { return x == 'X' ? QString("'X'") : QString("NULL"); };
        // Viewing stays granted on both screens, so even "..." means a user who can look but not
        // write. Only the three writing rights vary.
        for (const auto& [tela, d] : {std::pair{37, c.direitos37}, std::pair{41, c.direitos41}})
            exec(QString("UPDATE TBL_PERMISSAO SET VISUALIZA = 'X', INCLUI = %1, MODIFICA = %2, EXCLUI = %3 "
                         "WHERE CH_COD_GRUPO = 1 AND NUM_TELA = %4")
                     .arg(marca(d[0]), marca(d[1]), marca(d[2]))
                     .arg(tela));
        auto* f = openEditor<TFCadBaixa>(false);
        // Both buttons must refuse in the same way, each with one message of its own.
        for (QPushButton* b : {f->btnBaixarSomente, f->btnBaixarTodas}) {
            prompter.expect(c.baixa);
            click(b);
            EXPECT_EQ(prompter.pending(), 0);
        }
        EXPECT_EQ(pagas(), (QStringList{"70|N|", "71|N|", "72|N|"}));
        EXPECT_EQ(rows("select COD_MOVIMENTO, BAIXA from TBL_MOVIMENTO order by 1"), QStringList{"700|N"});
        // Clearing depends on the delete right of screen 37 alone: in the last case it succeeds
        // although the missing right on screen 41 has just stopped the settling.
        if (!c.limpa.isEmpty()) prompter.expect(c.limpa);
        click(f->btnLimpar);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(lista().size(), c.limpa.isEmpty() ? 0 : 1);
        delete f;
        // Some cases clear the row and others keep it. Emptying the table first lets row 1 be
        // inserted again without a duplicate key.
        exec("DELETE FROM TBL_BAIXA");
        linha(1, 70);
    }
}

TEST_F(CadBaixaTest, ADeletionIsDurableAndTheListMovesOn) {
    linha(1, 70);
    linha(2, 71);
    auto* f = openEditor<TFCadBaixa>(false);
    f->qryTabela.First();
    // Deleting a single row asks first and needs the answer "Sim", unlike clearing the whole list.
    prompter.expect("Confirma a exclusão?", "Sim");
    click(f->spExcluir);
    EXPECT_EQ(lista(), QStringList{"71|ABC1234|ANTONIO|N"});
    EXPECT_EQ(f->qryTabela.RecordCount(), 1);
    delete f;
}

} // namespace
