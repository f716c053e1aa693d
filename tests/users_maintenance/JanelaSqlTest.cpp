/*
 * Drives the SQL window and the applied-scripts list through real key presses and clicks, then
 * checks the outcome in the grid and in the database. In the SQL window, runSql replaces the
 * memo's text and presses the execute button; selects fill the grid, while changes raise a
 * question whose answer decides between commit and undo. Answers must be queued in prompter before
 * the action that asks, since the question comes up during the click. The scripts test fills its
 * own table and follows the applied level as a script is deleted.
 */
#include "AtualizacaoU.h"
#include "DbGrid.h"
#include "LtSQLU.h"
#include "LtScriptsU.h"
#include "UsersFixture.h"

#include <QAbstractItemModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

// The SQL window and the applied-scripts list, opened by the support login.
class ManutListasTest : public UsersTest {
protected:
    void SetUp() override {
        // The base fixture has to be ready before loginAs sets the user under whom the windows
        // open.
        UsersTest::SetUp();
        loginAs(1, 1, "A", "ADMINISTRADOR", true);
    }
    // The grid's rows, cells joined by "|".
    static QStringList gridRows(ui::DbGrid* g) {
        // The cells are read through the plain item model, and a null turns into an empty string,
        // so a null type with count 1 reads "|1".
        QStringList out;
        const QAbstractItemModel* m = g->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c)
                cells << m->index(r, c).data().toString();
            out << cells.join('|');
        }
        return out;
    }
    void runSql(TFLtSQL* f, const QString& text) {
        // Old text is removed by selecting all and pressing Delete, so each run also passes
        // through the memo's own key handling and starts from an empty memo.
        f->Memo_SQL->setFocus();
        f->Memo_SQL->selectAll();
        QTest::keyClick(f->Memo_SQL, Qt::Key_Delete);
        typeLines(f->Memo_SQL, text);
        click(f->Btn_ExecutaSQL);
    }
    // Types text with line breaks, Enter between the lines.
    static void typeLines(QPlainTextEdit* memo, const QString& text) {
        // The text "a\nb" is typed as a, Return, b; there is no Return after the last line, so the
        // memo holds as many lines as the text.
        const QStringList lines = text.split('\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, lines[i]);
        }
    }
};

TEST_F(ManutListasTest, SqlWindowRunsASelectWithGroupByAndReportsAnUpdate) {
    TFLtSQL* f = openList<TFLtSQL>();
    EXPECT_EQ(f->windowTitle(), "Execução de SQL");
    EXPECT_TRUE(f->Memo_SQL->hasFocus());
    // The explicit QWidget* list lets pointers to different widget classes go through one loop.
    for (QWidget* w : std::initializer_list<QWidget*>{f->sp_rel_excel, f->spbtn_listarel, f->panel_hab_grid})
        EXPECT_FALSE(w->isVisibleTo(f)) << w->objectName().toStdString();

    runSql(f, "select TIPO, count(*) as N from TBL_GRUPO\ngroup by TIPO\norder by TIPO");
    // The group without a type comes first, as Firebird sorts nulls before values in ascending
    // order.
    EXPECT_EQ(gridRows(f->Grid1), (QStringList{"|1", "A|1", "F|1", "U|1"}));
    EXPECT_TRUE(f->Grid1->hasFocus());

    // The list shortcuts do nothing here: Delete stays in the memo.
    f->Memo_SQL->setFocus();
    QTest::keyClick(f->Memo_SQL, Qt::Key_Delete);
    EXPECT_TRUE(prompter.shown.isEmpty());

    // An empty memo leaves the grid as it was.
    f->Memo_SQL->clear();
    // Two spaces, a line break and one space must count as empty, so the four rows of the earlier
    // select stay.
    typeLines(f->Memo_SQL, "  \n ");
    click(f->Btn_ExecutaSQL);
    EXPECT_EQ(gridRows(f->Grid1).size(), 4);

    // A change of rows is committed only on "Sim" to the count of rows it touched.
    const QString atualiza = "update TBL_GRUPO set DESCRICAO = 'X' || DESCRICAO where TIPO in ('U', 'F')";
    // The condition hits VENDAS (type U) and OFICINA (type F), hence the count of 2.
    prompter.expect("2 registro(s) afetado(s). Confirma?", "Não");
    runSql(f, atualiza);
    EXPECT_EQ(rows("select DESCRICAO from TBL_GRUPO where TIPO in ('U', 'F') order by CODIGO"),
              (QStringList{"VENDAS", "OFICINA"}));
    // Answering "Não" must also end the transaction, or its locks would outlast the refused
    // change.
    EXPECT_FALSE(f->ibtPrincipal.InTransaction());
    prompter.expect("2 registro(s) afetado(s). Confirma?", "Sim");
    runSql(f, atualiza);
    // A single X in front shows that the refused run left nothing behind; otherwise the names
    // would read XXVENDAS and XXOFICINA.
    EXPECT_EQ(rows("select DESCRICAO from TBL_GRUPO where TIPO in ('U', 'F') order by CODIGO"),
              (QStringList{"XVENDAS", "XOFICINA"}));

    // Text literals keep the letters as typed.
    runSql(f, "select 'Oficina' as T from RDB$DATABASE");
    EXPECT_EQ(gridRows(f->Grid1), QStringList{"Oficina"});

    // A statement the database refuses is shown; the grid is left empty.
    prompter.expect("TBL_NAO_EXISTE");
    runSql(f, "select * from TBL_NAO_EXISTE");
    EXPECT_TRUE(gridRows(f->Grid1).isEmpty());
}

TEST_F(ManutListasTest, SqlWindowAsksBeforeAStructureChangeAndUndoesADeleteAnsweredNo) {
    TFLtSQL* f = openList<TFLtSQL>();
    const QString estrutura = "altera a estrutura do banco de dados";
    // Firebird's own catalogue tells whether the table exists: 0 after the refusal, 1 after the
    // consent.
    const QString tabelaNova = "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TBL_SQL_NOVA'";
    prompter.expect(estrutura, "Não");
    runSql(f, "create table TBL_SQL_NOVA (C integer)");
    EXPECT_EQ(rows(tabelaNova), QStringList{"0"});
    prompter.expect(estrutura, "Sim").expect("Comando executado.");
    runSql(f, "create table TBL_SQL_NOVA (C integer)");
    EXPECT_EQ(rows(tabelaNova), QStringList{"1"});

    // Counted before the two inserts, so grupos + 2 below means that both rows survived.
    const int grupos = scalar("select count(*) from TBL_GRUPO").toInt();
    exec("insert into TBL_GRUPO (CODIGO, DESCRICAO, TIPO) values (70, 'APAGAR', 'F')");
    exec("insert into TBL_GRUPO (CODIGO, DESCRICAO, TIPO) values (71, 'APAGAR', 'F')");
    prompter.expect("2 registro(s) afetado(s). Confirma?", "Não");
    runSql(f, "delete from TBL_GRUPO where DESCRICAO = 'APAGAR'");
    EXPECT_EQ(scalar("select count(*) from TBL_GRUPO").toInt(), grupos + 2);
    // A procedure block changes rows too.
    prompter.expect("registro(s) afetado(s). Confirma?", "Não");
    // The semicolon within the block does not end the statement; the whole text has to run as one.
    runSql(f, "execute block as begin delete from TBL_GRUPO where DESCRICAO = 'APAGAR'; end");
    EXPECT_EQ(scalar("select count(*) from TBL_GRUPO").toInt(), grupos + 2);
    // A delete that finds no row still asks, with a count of 0.
    prompter.expect("0 registro(s) afetado(s). Confirma?", "Sim");
    runSql(f, "delete from TBL_GRUPO where CODIGO = -1");
}

TEST_F(ManutListasTest, DeletingTheNewestScriptMakesItPendingAgain) {
    exec("DELETE FROM TBL_SCRIPTS");
    // The first arg fills every %1 and the second fills %2: 126 gives VELK-126.SQL, version 1.126
    // and day 01, and 128 gives day 03.
    for (int n : {126, 127, 128})
        exec(QString("INSERT INTO TBL_SCRIPTS (ARQUIVO, DATA_HORA, VERSAO, DESCRICAO, NR_SCRIPT) VALUES "
                     "('VELK-%1.SQL', '2026-05-0%2', '1.%1', 'Script %1', %1)")
                 .arg(n)
                 .arg(n - 125));
    TFLtScripts* f = openList<TFLtScripts>();
    EXPECT_EQ(f->windowTitle(), "Atualizações via Scripts");
    for (QToolButton* b : {f->spFiltrar, f->spLocalizar, f->spEditar})
        EXPECT_FALSE(b->isVisibleTo(f)) << b->objectName().toStdString();
    EXPECT_EQ(f->Grid1->model()->columnCount(), 5);
    EXPECT_EQ(gridRows(f->Grid1).size(), 3);
    EXPECT_TRUE(gridRows(f->Grid1).last().startsWith("VELK-128.SQL|"));

    // "Novo" has nothing to open.
    click(f->spIncluir);
    EXPECT_EQ(FormRegistry::liveForms().size(), 1);

    // Other groups cannot delete.
    Tipo_Grupo = "U";
    click(f->spExcluir);
    EXPECT_EQ(Nivel_Aplicado(), 128);

    Tipo_Grupo = "A";
    // The deletion takes the current row, so the cursor is moved to script 128 first.
    f->qryPrincipal.Last();
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    click(f->spExcluir);
    // With 128 gone the applied level drops to 127, so script 128 counts as not yet applied.
    EXPECT_EQ(Nivel_Aplicado(), 127);
    EXPECT_EQ(rows("select ARQUIVO from TBL_SCRIPTS order by NR_SCRIPT"),
              (QStringList{"VELK-126.SQL", "VELK-127.SQL"}));
}
