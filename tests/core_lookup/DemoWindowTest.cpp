/*
 * Runs a small window over one table through simulated mouse and key input, then checks the table
 * itself with separate SQL. The editor and the grid share one query, so moving in the grid changes
 * what the editor shows. Novo only starts a record; nothing reaches the table until Salvar posts
 * and commits, while Excluir deletes and commits after a confirmation.
 */
#include "CoreFixture.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "QtPrinters.h"
#include "TFormU.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// The smallest window over one table: a bound editor, a grid and three buttons.
class DemoWindow : public TForm {
public:
    // The query is given its transaction, update object, SQL and bound controls before Open() at
    // the end, so the controls are in place when the first rows arrive.
    DemoWindow() : tr(&Modulo->Conect), query(&Modulo->Conect, &tr), update("TESTE_PECA", {"CODIGO"}) {
        query.setUpdateObject(&update);
        query.setSQL("select P.CODIGO, P.NOME from TESTE_PECA P order by P.CODIGO");
        edNome = new ui::DbEdit(this);
        edNome->bind(&query, "NOME");
        grid = new ui::DbGrid(this);
        grid->setQuery(&query);
        novo = new QPushButton("Novo", this);
        salvar = new QPushButton("Salvar", this);
        excluir = new QPushButton("Excluir", this);
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : std::initializer_list<QWidget*>{edNome, grid, novo, salvar, excluir})
            l->addWidget(w);
        // The code comes from the generator at once, so the key is already filled when Salvar
        // posts. Focus then goes to the name, ready for typing.
        connect(novo, &QPushButton::clicked, this, [this] {
            query.Append();
            query.FieldByName("CODIGO").setAsInteger(Modulo->Gera_codigo("GEN_TESTE_PECA"));
            edNome->setFocus();
        });
        connect(salvar, &QPushButton::clicked, this, [this] {
            // After Novo the query is already inserting, so Edit() is needed only when it is still
            // browsing.
            if (query.State() == db::DataSetState::Browse) query.Edit();
            query.Post();
            // Makes the change permanent but keeps the transaction going, so the query can stay
            // open for the next record.
            tr.CommitRetaining();
        });
        connect(excluir, &QPushButton::clicked, this, [this] {
            // Any answer but Sim leaves the row alone.
            if (Confirma("Confirma a exclusão?") != Answer::Sim) return;
            query.Delete();
            tr.CommitRetaining();
        });
        query.Open();
    }
    // Members are built in declaration order, and the query takes the address of tr, so tr must
    // stay above it.
    db::Transaction tr;
    db::Query query;
    db::UpdateSql update;
    ui::DbEdit* edNome;
    ui::DbGrid* grid;
    QPushButton *novo, *salvar, *excluir;
};

} // namespace

TEST_F(CoreTest, DemoWindowInsertsEditsAndDeletesByKeyInput) {
    Modulo->Conect.ExecuteImmediate(
        "CREATE TABLE TESTE_PECA (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(30))");
    // A new generator starts at 0, so the first part gets code 1, which a later check relies on.
    Modulo->Conect.ExecuteImmediate("CREATE GENERATOR GEN_TESTE_PECA");
    DemoWindow w;
    w.Create(nullptr);             // opened from no window: every right
    w.Direitos_Na_Transacao(w.tr); // its rows answer to its rights
    w.show();
    // Qt gives keyboard focus only within the active window, and the Novo handler moves the focus.
    QApplication::setActiveWindow(&w);

    for (const char* name : {"FILTRO DE OLEO", "PASTILHA"}) {
        QTest::mouseClick(w.novo, Qt::LeftButton);
        QTest::keyClicks(w.edNome, name);
        QTest::mouseClick(w.salvar, Qt::LeftButton);
    }
    // The ordered inner select fixes the order in which LIST joins the names.
    EXPECT_EQ(scalar("SELECT LIST(NOME, ',') FROM (SELECT NOME FROM TESTE_PECA ORDER BY CODIGO)").toString(),
              QString("FILTRO DE OLEO,PASTILHA"));

    // Pick the first row in the grid and change its name.
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {},
                      w.grid->visualRect(w.grid->model()->index(0, 1)).center());
    EXPECT_EQ(w.edNome->text(), QString("FILTRO DE OLEO"));
    // The query is in edit state before the typing, so Salvar skips its own Edit() and just posts.
    w.query.Edit();
    w.edNome->selectAll();
    QTest::keyClicks(w.edNome, "FILTRO DE AR");
    QTest::keyClick(w.edNome, Qt::Key_Tab);
    QTest::mouseClick(w.salvar, Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT NOME FROM TESTE_PECA WHERE CODIGO = 1").toString(), QString("FILTRO DE AR"));

    // Delete the second: refused once, then confirmed.
    prompter.expect("Confirma a exclusão?", "Não").expect("Confirma a exclusão?", "Sim");
    // The first row is still current after the save, so one step down reaches PASTILHA. The next
    // line proves that before anything is deleted.
    QTest::keyClick(w.grid, Qt::Key_Down);
    EXPECT_EQ(w.query.FieldByName("NOME").AsString(), QString("PASTILHA"));
    QTest::mouseClick(w.excluir, Qt::LeftButton);
    // The first prompt is answered Não, so both rows remain; the second click gets Sim and leaves
    // one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TESTE_PECA").toInt(), 2);
    QTest::mouseClick(w.excluir, Qt::LeftButton);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TESTE_PECA").toInt(), 1);
    EXPECT_EQ(w.grid->model()->rowCount(), 1);
}
