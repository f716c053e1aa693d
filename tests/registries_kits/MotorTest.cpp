/*
 * Covers the engine editor with its service lines, and the window that adjusts those lines' prices
 * by a percentage. Engines and lines are inserted by SQL, the forms are worked by keyboard and
 * mouse, and TBL_SERV_MOTOR is read back to see what was stored. The price tests build on the
 * engine fixture and add four lines spread over two engines and over two service groups or none.
 * Notices and questions must be queued in the order they will appear, before the click that raises
 * them.
 */
#include "CadMotorU.h"
#include "CadServMotor2U.h"
#include "DbEdit.h"
#include "KitsFixture.h"
#include "LookupFieldU.h"
#include "ReajPrecoU.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The notice that follows a search whose text matches a record; a test has to expect it each time
// a search button is used with a valid name.
const char* const kJaSelecionado = "Registro já selecionado";

class MotorTest : public KitsTest {
protected:
    void SetUp() override {
        KitsTest::SetUp();
        // Codes 7 and 1234 give references shorter and longer than six characters. Neither service
        // has a group, so a price adjustment limited to a group must pass them by.
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, PRECO, SITUACAO) VALUES (7, 'RETIFICA', 70, 'A')");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, PRECO, SITUACAO) VALUES (1234, 'BRUNIMENTO', 12, 'A')");
        exec("INSERT INTO TBL_MOTOR (CODIGO, DESCRICAO, CILINDRO, DIAMETRO) VALUES (3, 'MOTOR AP', 4, 81.5)");
        exec(
            "INSERT INTO TBL_MOTOR (CODIGO, DESCRICAO, CILINDRO, DIAMETRO) VALUES (5, 'MOTOR ZETEC', 4, 82)");
        // The lines the tests insert use small fixed codes; starting the generator at 100 keeps
        // the codes the editor draws from colliding with them.
        exec("SET GENERATOR COD_SERV_MOTOR TO 100");
    }
    // The reference is stored as a plain 'X', so a properly built one can only come from the code
    // under test. Prices go in as SQL literals with a decimal point, and the previous price
    // defaults to NULL, meaning never adjusted.
    void addLine(int codigo, int motor, int servico, const QString& preco, const QString& anterior = "NULL") {
        exec(QString("INSERT INTO TBL_SERV_MOTOR (CODIGO, REF, CHSERVICOP, CHMOTOR, PRECO, QTD, PRECO_ANT) "
                     "VALUES (%1, 'X', %2, %3, %4, 1, %5)")
                 .arg(codigo)
                 .arg(servico)
                 .arg(motor)
                 .arg(preco, anterior));
    }
    TFCadMotor* editar(int motor) {
        return open<TFCadMotor>([motor](TFCadMotor& f) { f.Cod_Registro = motor; });
    }
};

TEST_F(MotorTest, LineReferenceBuiltFromServiceAndEngine) {
    struct Case {
        int motor;
        const char* servico;
        int codigo;
        const char* ref;
    };
    const Case cases[] = {{3, "RETIFICA", 7, "007-03"}, {5, "BRUNIMENTO", 1234, "1234-0"}};
    for (const Case& c : cases) {
        ModalScript modal;
        TFCadMotor* f = editar(c.motor);
        // The handler runs inside the click on spIncluirLinha, while f and c still exist, which
        // makes capturing them by reference possible.
        modal.then([&](QDialog* w) {
            auto* d = qobject_cast<TFCadServMotor2*>(w);
            ASSERT_TRUE(d);
            d->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            EXPECT_EQ(d->edMotor->text(), f->edDescricao->text());
            d->lkServico->edLookup->setFocus();
            type(d->lkServico->edLookup, c.servico);
            // Moving the focus to the price leaves the lookup, whose typed name must by then have
            // become the service code checked in the stored row.
            d->edPreco->setFocus();
            retype(d->edPreco, "50,00");
            QTest::mouseClick(d->spOk, Qt::LeftButton);
            // A new line was posted: the next one is ready at once; Cancela gives it up.
            EXPECT_EQ(f->qryServMotor.State(), db::DataSetState::Insert);
            QTest::mouseClick(d->spCancela, Qt::LeftButton);
        });
        QTest::mouseClick(f->spIncluirLinha, Qt::LeftButton);
        EXPECT_EQ(
            rows(
                QString("select REF, CHSERVICOP, PRECO from TBL_SERV_MOTOR where CHMOTOR = %1").arg(c.motor)),
            QStringList{QString("%1|%2|50").arg(c.ref).arg(c.codigo)});
        // One line was posted and the next, already open for insertion, was cancelled, so a single
        // record remains.
        EXPECT_EQ(f->qryServMotor.RecordCount(), 1);
        delete f;
    }
}

TEST_F(MotorTest, NewEngineIsSavedBeforeItsFirstLine) {
    ModalScript modal;
    TFCadMotor* f = open<TFCadMotor>([](TFCadMotor& m) { m.Inclusao = true; });
    // An untouched new engine is given up by the save: no line without an engine.
    QTest::mouseClick(f->spIncluirLinha, Qt::LeftButton);
    // Still the two engines of the fixture: the untouched record was not saved and no line dialog
    // came up.
    EXPECT_EQ(scalar("select count(*) from TBL_MOTOR").toInt(), 2);
    // The first click gave up the new record, so another one has to be started before a
    // description can be typed.
    f->acIncluirExecute();
    type(f->edDescricao, "MOTOR NOVO");
    modal.then([&](QDialog* w) {
        auto* d = qobject_cast<TFCadServMotor2*>(w);
        ASSERT_TRUE(d);
        // The dialog already shows the description because the engine was saved before the dialog
        // opened, and it stays saved when the line is cancelled.
        EXPECT_EQ(d->edMotor->text(), "MOTOR NOVO");
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    QTest::mouseClick(f->spIncluirLinha, Qt::LeftButton);
    EXPECT_EQ(rows("select DESCRICAO from TBL_MOTOR where CODIGO not in (3, 5)"), QStringList{"MOTOR NOVO"});
    EXPECT_EQ(scalar("select count(*) from TBL_SERV_MOTOR").toInt(), 0);
    // Cancelling must also close the pending line insertion, or the dataset would be left in the
    // middle of an edit.
    EXPECT_EQ(f->qryServMotor.State(), db::DataSetState::Browse);
}

TEST_F(MotorTest, ImportOnlyIntoAnEngineWithoutLines) {
    addLine(1, 3, 7, "100", "90");
    addLine(2, 3, 1234, "30");
    TFCadMotor* cheio = editar(3);
    EXPECT_FALSE(cheio->spImportar->isEnabled());
    EXPECT_FALSE(cheio->sbMotorImporta->isEnabled());
    EXPECT_TRUE(cheio->edMotorImporta->isReadOnly());
    delete cheio;

    TFCadMotor* f = editar(5);
    EXPECT_TRUE(f->spImportar->isEnabled());
    prompter.expect("Defina o motor a ser importado!");
    QTest::mouseClick(f->spImportar, Qt::LeftButton);
    // Typing the name alone selects nothing; the search button turns it into the engine to import
    // from.
    type(f->edMotorImporta, "MOTOR AP");
    prompter.expect(kJaSelecionado);
    QTest::mouseClick(f->sbMotorImporta, Qt::LeftButton);
    QTest::mouseClick(f->spImportar, Qt::LeftButton);
    // The copies keep service, price and quantity, but their references are rebuilt for engine 5
    // and the previous prices start empty.
    EXPECT_EQ(rows("select REF, CHSERVICOP, PRECO, QTD, PRECO_ANT from TBL_SERV_MOTOR where CHMOTOR = 5 "
                   "order by CHSERVICOP"),
              (QStringList{"007-05|7|100|1|", "1234-0|1234|30|1|"}));
    // The engine now has lines, so importing closes again without reopening the editor.
    EXPECT_FALSE(f->spImportar->isEnabled());
    EXPECT_TRUE(f->edMotorImporta->isReadOnly());
    EXPECT_EQ(f->qryServMotor.RecordCount(), 2);
}

class ReajPrecoTest : public MotorTest {
protected:
    void SetUp() override {
        MotorTest::SetUp();
        addLine(1, 3, 1, "100");      // group MOTOR
        addLine(2, 3, 3, "0.05");     // group FREIOS
        addLine(3, 5, 3, "100");      // group FREIOS, another engine
        addLine(4, 5, 7, "80", "70"); // no group
    }
    // Null until a test or reajusta opens the window, then kept, so that several adjustments run
    // one after another in the same window.
    TFReajPreco* f = nullptr;
    // Types the percentage, picks adjust or undo and confirms; `refusal` is the notice that follows.
    void reajusta(const QString& percentual, bool desfazer = false, const QString& refusal = {}) {
        if (!f) f = open<TFReajPreco>([](TFReajPreco&) {});
        retype(f->edPercentual, percentual);
        QTest::mouseClick(desfazer ? f->rbDesfazerSim : f->rbDesfazerNao, Qt::LeftButton);
        // Confirmation comes first, and a refused percentage is reported only after "Sim", hence
        // the order of the two expectations.
        prompter.expect("Tem certeza que deseja modificar a tabela de preços?", "Sim");
        if (!refusal.isEmpty()) prompter.expect(refusal);
        QTest::mouseClick(f->spOk, Qt::LeftButton);
    }
    QStringList precos() {
        return rows("select CODIGO, PRECO, PRECO_ANT from TBL_SERV_MOTOR order by CODIGO");
    }
};

TEST_F(ReajPrecoTest, AdjustEveryLineAndRoundHalfCentsUp) {
    reajusta("10");
    EXPECT_EQ(precos(), (QStringList{"1|110|100", "2|0,06|0,05", "3|110|100", "4|88|80"}));
    EXPECT_EQ(f->pbReajuste->value(), 0);
    reajusta("-10");
    // The second run starts from the rounded prices: 0,06 x 0,90 = 0,054 gives 0,05, and 88 x 0,90
    // = 79,2.
    EXPECT_EQ(precos(), (QStringList{"1|99|110", "2|0,05|0,06", "3|99|110", "4|79,2|88"}));
}

TEST_F(ReajPrecoTest, AGroupLimitsTheLinesAcrossEngines) {
    f = open<TFReajPreco>([](TFReajPreco&) {});
    type(f->edGrupo, "FREIOS");
    prompter.expect(kJaSelecionado);
    QTest::mouseClick(f->sbGrupo, Qt::LeftButton);
    reajusta("-10");
    EXPECT_EQ(precos(), (QStringList{"1|100|", "2|0,05|0,05", "3|90|100", "4|80|70"}));
}

TEST_F(ReajPrecoTest, AGroupTypedButNotSearchedIsSearchedBeforeTheAdjustment) {
    f = open<TFReajPreco>([](TFReajPreco&) {});
    // OK clicked while still in the box: the group it shows, FREIOS, and nothing else
    retype(f->edPercentual, "-10");
    f->edGrupo->setFocus();
    type(f->edGrupo, "FREIOS");
    // The window searches the pending group text by itself before it asks for confirmation, so the
    // search notice is expected first.
    prompter.expect(kJaSelecionado).expect("Tem certeza que deseja modificar a tabela de preços?", "Sim");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(precos(), (QStringList{"1|100|", "2|0,05|0,05", "3|90|100", "4|80|70"}));
    EXPECT_EQ(f->edGrupo->text(), "FREIOS");

    // Enter in the box after typing another group
    retype(f->edGrupo, "MOTOR");
    prompter.expect(kJaSelecionado).expect("Tem certeza que deseja modificar a tabela de preços?", "Sim");
    QTest::keyClick(f->edGrupo, Qt::Key_Return);
    EXPECT_EQ(precos(), (QStringList{"1|90|100", "2|0,05|0,05", "3|90|100", "4|80|70"}));

    // a group that does not exist: nothing adjusted, the box emptied for the user to see
    retype(f->edGrupo, "NENHUM");
    // No confirmation is queued, because a failed search must stop the run before the question.
    // Going on without a group would have adjusted all the lines.
    prompter.expect("Nenhum registro localizado!!!");
    QTest::keyClick(f->edGrupo, Qt::Key_Return);
    EXPECT_EQ(precos(), (QStringList{"1|90|100", "2|0,05|0,05", "3|90|100", "4|80|70"}));
    EXPECT_TRUE(f->edGrupo->text().isEmpty());
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(ReajPrecoTest, EachPriceIsRoundedOnceToTheCent) {
    // The standard lines are replaced by four prices whose results lie close to a rounding limit.
    exec("DELETE FROM TBL_SERV_MOTOR");
    const char* const precosAntes[] = {"80.30", "59.09", "1.00", "99.99"};
    for (int i = 0; i < 4; ++i)
        addLine(i + 1, 3, 1, precosAntes[i]);
    // For 59,09 the exact 59,674991 gives 59,67, whereas rounding to 59,6750 first would lead to
    // 59,68.
    reajusta("0,99");
    // 81,09497, 59,674991, 1,0099 and 100,979901
    EXPECT_EQ(precos(), (QStringList{"1|81,09|80,3", "2|59,67|59,09", "3|1,01|1", "4|100,98|99,99"}));
}

TEST_F(ReajPrecoTest, UndoRestoresTheSecondAdjustmentsBaseAndLeavesNeverAdjustedPrices) {
    exec("UPDATE TBL_SERV_MOTOR SET PRECO_ANT = NULL WHERE CODIGO = 4");
    // The percentage is zero here: that value is refused for an adjustment but has no part in an
    // undo.
    reajusta("0", true);
    EXPECT_EQ(precos(), (QStringList{"1|100|", "2|0,05|", "3|100|", "4|80|"}));
    reajusta("10");
    reajusta("10");
    reajusta("0", true);
    EXPECT_EQ(precos(), (QStringList{"1|110|110", "2|0,06|0,06", "3|110|110", "4|88|88"}));
    reajusta("0", true);
    EXPECT_EQ(precos(), (QStringList{"1|110|110", "2|0,06|0,06", "3|110|110", "4|88|88"}));
}

TEST_F(ReajPrecoTest, RefusalsChangeNothing) {
    const QStringList antes = precos();
    f = open<TFReajPreco>([](TFReajPreco&) {});
    // This step works the window directly because reajusta queues "Sim" as its answer, and here
    // the question is declined.
    retype(f->edPercentual, "10");
    prompter.expect("Tem certeza que deseja modificar a tabela de preços?", "Não");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    reajusta("0", false, "Valor de Reajuste igual a zero! Reajuste não efetuado.");
    reajusta("-100", false, "Reajuste deve ser maior que -100%! Reajuste não efetuado.");
    // The refused percentage stays in the box, so the user can correct it.
    EXPECT_EQ(f->edPercentual->text(), "-100");
    EXPECT_EQ(precos(), antes);
}

} // namespace
