/*
 * Drives the list of product groups and subgroups with keys, clicks and buttons, and checks the
 * result in the list's queries and in the tables. The current group in the upper grid decides
 * which subgroups the lower grid shows, and the grid last focused decides what insert, edit and
 * delete act on. Expected messages are queued in prompter and editor steps in ModalScript, both
 * before the action that brings them up. Each test moves through one open list, so its later steps
 * depend on the row and focus left by the earlier ones.
 */
#include "CadGrupoProdU.h"
#include "CadSubGrupoU.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "LtGrupoProdU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

class LtGrupoProdTest : public RegistriesTest {
protected:
    // Group 1, GERAL, is not inserted here, yet subgroup 12 hangs on it and the tests expect it in
    // the list, so it has to exist once the base SetUp has run.
    void SetUp() override {
        RegistriesTest::SetUp();
        setRights(15, "X", "X", "X", "X");
        FormRegistry::add<TFCadGrupoProd>();
        FormRegistry::add<TFCadSubGrupo>();
        FormRegistry::add<TFLtGrupoProd>();
        exec("INSERT INTO TBL_GRUPO_PROD (CODIGO, DESCRICAO) VALUES (2, 'FREIOS')");
        exec("INSERT INTO TBL_SUBGRUPO (CODIGO, DESCRICAO, CHGRUPOPROD) VALUES (10, 'PASTILHAS', 2)");
        exec("INSERT INTO TBL_SUBGRUPO (CODIGO, DESCRICAO, CHGRUPOPROD) VALUES (11, 'DISCOS', 2)");
        exec("INSERT INTO TBL_SUBGRUPO (CODIGO, DESCRICAO, CHGRUPOPROD) VALUES (12, 'DIVERSOS', 1)");
        // The generators are set to the highest codes inserted above, so records saved by the
        // editors get the next free ones instead of colliding with these rows.
        exec("SET GENERATOR COD_GRUPO_PROD TO 2");
        exec("SET GENERATOR COD_SUBGRUPO TO 12");
        showMainWindow();
    }
    TFLtGrupoProd* openList() {
        auto* f = createForm<TFLtGrupoProd>(nullptr);
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }
    // Reads the list's own query, not a copy, so the record number is kept and restored. Otherwise
    // the walk would leave the list on its last row and the following steps would act on the wrong
    // record.
    static QStringList descriptions(db::Query& q) {
        QStringList out;
        const int at = q.RecNo();
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("DESCRICAO").AsString();
        q.setRecNo(at);
        return out;
    }
    static void clickRow(ui::DbGrid* grid, int row) {
        // Item views take mouse events on their viewport, and visualRect gives its coordinates, so
        // the click is sent there and not to the grid itself.
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void doubleClickRow(ui::DbGrid* grid, int row) {
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Types a description in the editor shown, saves it and closes it.
    static void saveAs(QDialog* w, const QString& text) {
        // The cast goes to the base form of both editors, so the same helper serves groups and
        // subgroups.
        auto* e = qobject_cast<TFCadModelo*>(w);
        ASSERT_NE(e, nullptr);
        // Keyboard focus only takes effect in the active window, so the editor is made active
        // before anything is typed.
        QApplication::setActiveWindow(e);
        auto* descricao = e->findChild<QLineEdit*>("DESCRICAO");
        ASSERT_NE(descricao, nullptr);
        retype(descricao, text);
        ctrl(descricao, Qt::Key_S);
        e->CloseForm();
    }
};

TEST_F(LtGrupoProdTest, SubgroupsFollowTheGroupAndTheFocusedGridTakesTheButtons) {
    TFLtGrupoProd* f = openList();
    EXPECT_EQ(f->windowTitle(), "Listagem de Grupos e Sub-Grupos");
    EXPECT_EQ(f->lbGrupos->text(), "Grupos de Produtos");
    EXPECT_EQ(f->lbSubGrupos->text(), "Sub-Grupos de Produtos");
    // Both grids are ordered by description, not by code: FREIOS (2) is row 0 and GERAL (1) is row
    // 1. The row numbers used below rest on this order.
    EXPECT_EQ(descriptions(f->qryPrincipal), (QStringList{"FREIOS", "GERAL"}));
    EXPECT_EQ(descriptions(f->qrySubGrupo), (QStringList{"DISCOS", "PASTILHAS"}));
    EXPECT_EQ(f->alvo(), TFLtGrupoProd::Alvo::Grupos);

    QTest::keyClick(f->Grid1, Qt::Key_Down);
    EXPECT_EQ(f->qryPrincipal.FieldByName("DESCRICAO").AsString(), "GERAL");
    EXPECT_EQ(descriptions(f->qrySubGrupo), QStringList{"DIVERSOS"});
    // Back to FREIOS, so that row 1 of the lower grid is PASTILHAS (10), the subgroup deleted
    // next.
    QTest::keyClick(f->Grid1, Qt::Key_Up);

    // Delete in the lower grid asks the list's question and removes the subgroup only.
    clickRow(f->GridSubGrupo, 1);
    EXPECT_EQ(f->alvo(), TFLtGrupoProd::Alvo::SubGrupos);
    // The Delete key and the button lead to the same question. "Não" keeps the row, so the second
    // attempt still finds subgroup 10; "Sim" then removes it and leaves 11 and 12.
    prompter.expect("Tem certeza que deseja excluir?", "Não");
    QTest::keyClick(f->GridSubGrupo, Qt::Key_Delete);
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::mouseClick(f->spExcluir, Qt::LeftButton);
    EXPECT_EQ(rows("select CODIGO from TBL_SUBGRUPO order by CODIGO"), (QStringList{"11", "12"}));
    EXPECT_EQ(descriptions(f->qrySubGrupo), QStringList{"DISCOS"});

    // Back on the groups, a group with subgroups is refused by the database.
    clickRow(f->Grid1, 0);
    EXPECT_EQ(f->alvo(), TFLtGrupoProd::Alvo::Grupos);
    // Two messages in order: the question, then the refusal, because DISCOS still belongs to
    // FREIOS. Both groups must remain in the table.
    prompter.expect("Tem certeza que deseja excluir?", "Sim")
        .expect(
            "Não é possível excluir este registro pois ele está vinculado a outros lançamentos no Banco de "
            "Dados.");
    QTest::keyClick(f->Grid1, Qt::Key_Delete);
    EXPECT_EQ(rows("select CODIGO from TBL_GRUPO_PROD order by CODIGO"), (QStringList{"1", "2"}));

    // An empty lower grid has nothing to delete or edit.
    exec("DELETE FROM TBL_SUBGRUPO WHERE CHGRUPOPROD = 2");
    // The rows were deleted directly in the table, which the open list does not know. Leaving the
    // group and coming back makes the lower grid read its subgroups again.
    QTest::keyClick(f->Grid1, Qt::Key_Down);
    QTest::keyClick(f->Grid1, Qt::Key_Up);
    // With no row left to click, focus is given directly to make the lower grid the target.
    f->GridSubGrupo->setFocus();
    prompter.expect("Não há registros a serem excluídos!");
    QTest::keyClick(f->GridSubGrupo, Qt::Key_Delete);
    prompter.expect("Não há registros a serem alterados!");
    QTest::keyClick(f->GridSubGrupo, Qt::Key_Return);
}

TEST_F(LtGrupoProdTest, SavedSubgroupLeavesTheListOnItsGroup) {
    TFLtGrupoProd* f = openList();
    QTest::keyClick(f->Grid1, Qt::Key_Down); // GERAL, the second row
    ModalScript modal;
    // The double click on DIVERSOS must open subgroup 12 with its own group filled in; the new
    // name is saved from inside the editor.
    modal.then([](QDialog* w) {
        auto* e = qobject_cast<TFCadSubGrupo*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->keyField().AsInteger(), 12);
        EXPECT_EQ(e->edGrupo->text(), "GERAL");
        saveAs(w, "OUTROS");
    });
    doubleClickRow(f->GridSubGrupo, 0);
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 1);
    EXPECT_EQ(descriptions(f->qrySubGrupo), QStringList{"OUTROS"});

    // A new subgroup joins the current group; the list stands on it.
    modal.then([](QDialog* w) {
        auto* e = qobject_cast<TFCadSubGrupo*>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Insert);
        EXPECT_EQ(e->edGrupo->text(), "GERAL");
        saveAs(w, "ACESSORIOS");
    });
    QTest::keyClick(f->GridSubGrupo, Qt::Key_Insert);
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 1);
    EXPECT_EQ(descriptions(f->qrySubGrupo), (QStringList{"ACESSORIOS", "OUTROS"}));
    EXPECT_EQ(f->qrySubGrupo.FieldByName("DESCRICAO").AsString(), "ACESSORIOS");
    // The editor was given no group by hand, so the stored 1 can only come from the group current
    // in the list.
    EXPECT_EQ(rows("select CHGRUPOPROD from TBL_SUBGRUPO where DESCRICAO = 'ACESSORIOS'"), QStringList{"1"});

    // Novo on the groups opens the group editor; the list goes to the saved group.
    modal.then([](QDialog* w) {
        ASSERT_NE(qobject_cast<TFCadGrupoProd*>(w), nullptr);
        saveAs(w, "SUSPENSAO");
    });
    // The editor was the active window until it closed. The main window is made active again so
    // that the click can move the focus to the upper grid; otherwise Novo could still act on
    // subgroups.
    QApplication::setActiveWindow(mainWindow.get());
    clickRow(f->Grid1, 0);
    EXPECT_EQ(f->alvo(), TFLtGrupoProd::Alvo::Grupos);
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    EXPECT_EQ(f->qryPrincipal.FieldByName("DESCRICAO").AsString(), "SUSPENSAO");
    // A group just created has no subgroups, so the lower grid must be empty and not keep those of
    // the group shown before.
    EXPECT_TRUE(descriptions(f->qrySubGrupo).isEmpty());
}

} // namespace
