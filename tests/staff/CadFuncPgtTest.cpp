/*
 * Exercises the pay record editor: defaults, required fields, pay calculation, weekly schedule and
 * lookups. A test takes a form from novo or novoCompleto, works its widgets, then compares the
 * dataset's fields and, after a save, the stored row. PageControl1 is switched to the right page
 * before its widgets are used, since a widget on a hidden page cannot take focus. Schedule times
 * are addressed by day, 0 for Monday to 6 for Sunday, and by box 0 to 5, where an even box starts
 * a period and the odd one after it ends that period.
 */
#include "CadFuncPgtU.h"
#include "Clock.h"
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "Field.h"
#include "HoraTrabalhoInput.h"
#include "LookupFieldU.h"
#include "StaffFixture.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Adds the job title and department that a pay record must name; the contact, key 500, is already
// there from the base fixture. No pay record is seeded, so a test can count the rows to prove that
// nothing was saved.
class StaffPgtTest : public StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
        exec("INSERT INTO TBL_CARGO (COD_CARGO, DESCRICAO) VALUES (10, 'MECANICO')");
        exec("INSERT INTO TBL_DEPARTAMENTO (COD_DEPARTAMENTO, DESCRICAO) VALUES (20, 'OFICINA')");
    }
    // A new pay record naming the seeded contact, the job title and the department.
    TFCadFuncPgt* novoCompleto() {
        TFCadFuncPgt* f = novo<TFCadFuncPgt>();
        f->qryTabela.FieldByName("CH_COD_CLIENTE").setAsInteger(500);
        f->qryTabela.FieldByName("CH_COD_CARGO").setAsInteger(10);
        f->qryTabela.FieldByName("CH_COD_DEPARTAMENTO").setAsInteger(20);
        return f;
    }
    // Null comes back as an empty string, so a test can compare an unset field with "".
    static QString valor(TFCadFuncPgt* f, const QString& campo) {
        const db::Field& c = f->qryTabela.FieldByName(campo);
        return c.IsNull() ? QString() : c.AsString();
    }
    // Box i maps to period i / 2 and, when i is odd, to its end: box 3 is the end of the second
    // period. An empty time gives an empty string.
    static QString hora(TFCadFuncPgt* f, int dia, int i) {
        const db::Field& c = f->qryTabela.FieldByName(TFCadFuncPgt::campoHorario(dia, i / 2, i % 2 == 1));
        return c.IsNull() ? QString() : c.AsTime().toString("hh:mm");
    }
    // A click near the left end, where a check box's mark is.
    static void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // Types a time into a schedule box and leaves it.
    static void digitaHora(TFCadFuncPgt* f, int dia, int i, const QString& texto) {
        // The schedule page has to be in front, or the box would not get the focus. Tab at the end
        // matters as well, because leaving the box is what has the typed time checked.
        f->PageControl1->setCurrentIndex(3);
        HoraTrabalhoInput* h = f->horarios[dia][i];
        h->setFocus();
        h->selectAll();
        QTest::keyClick(h, Qt::Key_Backspace);
        input::type(h, texto);
        QTest::keyClick(h, Qt::Key_Tab);
    }
};

TEST_F(StaffPgtTest, NewRecordDefaultsAndDismissalFields) {
    // One second of slack here and in the upper bound below keeps the check valid if the
    // registration time is stored without its fraction of a second.
    const QDateTime antes = os::Clock::now().addSecs(-1);
    TFCadFuncPgt* f = novo<TFCadFuncPgt>();
    ASSERT_FALSE(f->Refused());
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_TRUE(f->keyField().IsNull());
    EXPECT_EQ(valor(f, "FUNC_ATIVO"), "S");
    for (const char* zero : {"VL_SALARIO", "VL_TRANSPORTE", "VL_REFEICAO", "VL_UNIT_SALARIO",
                             "VL_UNIT_REFEICAO", "VL_UNIT_TRANSPORTE", "QTD_VALE_TRANSP", "QTD_VALE_REFEICAO",
                             "QTD_SALARIO", "VL_HORA_EXTRA_NORM", "VL_HORA_EXTRA_FORA"})
        EXPECT_EQ(f->qryTabela.FieldByName(zero).AsMoney(), db::Money()) << zero;
    for (const char* nao : {"CALC_AUTOM_SALARIO", "CALC_AUTOM_TRANSPORTE", "CALC_AUTOM_REFEICAO", "SALARIO",
                            "REFEICAO", "TRANSPORTE", "COMISSAO", "HORA_EXTRA"})
        EXPECT_EQ(valor(f, nao), "N") << nao;
    const QDateTime cadastro = f->qryTabela.FieldByName("DT_CADASTRO").AsDateTime();
    EXPECT_GE(cadastro, antes);
    EXPECT_LE(cadastro, os::Clock::now().addSecs(1));
    // Every pay component starts off.
    for (auto* c : {&f->salario, &f->transporte, &f->refeicao}) {
        EXPECT_FALSE(c->painel->isEnabled());
        EXPECT_FALSE(c->btnCalcula->isEnabled());
        EXPECT_FALSE(c->cbAutomatico->isEnabled());
    }
    // The dismissal fields follow "Func. Ativo.".
    f->PageControl1->setCurrentIndex(1);
    EXPECT_FALSE(f->edDtDemissao->isEnabled());
    EXPECT_FALSE(f->edDispensa->isEnabled());
    QCoreApplication::processEvents();
    // A new record starts active, so the first click unticks the box and opens the dismissal
    // fields, and the second one closes them again.
    click(f->cbFuncAtivo);
    EXPECT_EQ(valor(f, "FUNC_ATIVO"), "N");
    EXPECT_TRUE(f->edDtDemissao->isEnabled());
    EXPECT_TRUE(f->edDispensa->isEnabled());
    click(f->cbFuncAtivo);
    EXPECT_FALSE(f->edDtDemissao->isEnabled());
    // Ticking a component enables its panel.
    f->PageControl1->setCurrentIndex(2);
    click(f->salario.cbFlag);
    EXPECT_TRUE(f->salario.painel->isEnabled());
    EXPECT_TRUE(f->salario.btnCalcula->isEnabled());
    // The components are independent: ticking the salary must leave transport disabled.
    EXPECT_FALSE(f->transporte.painel->isEnabled());
}

TEST_F(StaffPgtTest, RequiredFieldsRefuseThePostInColumnOrder) {
    TFCadFuncPgt* f = novo<TFCadFuncPgt>();
    // Several required fields are empty, but one message is expected for each save, naming the
    // first missing column.
    prompter.expect("O campo \"Nome Profissional\" é de preenchimento obrigatório!");
    save(f->lkProfissional->edLookup);
    f->qryTabela.FieldByName("CH_COD_CLIENTE").setAsInteger(500);
    // The department is filled and the job title skipped, so the next refusal must move on to
    // "Cargo".
    f->qryTabela.FieldByName("CH_COD_DEPARTAMENTO").setAsInteger(20);
    prompter.expect("O campo \"Cargo\" é de preenchimento obrigatório!");
    save(f->lkProfissional->edLookup);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    // "Calcula" saves first: the same refusal ends it before anything is computed.
    f->PageControl1->setCurrentIndex(2);
    click(f->salario.cbFlag);
    prompter.expect("O campo \"Cargo\" é de preenchimento obrigatório!");
    click(f->salario.btnCalcula);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    // Three saves were refused, one of them started by "Calcula", and none may have left a row
    // behind.
    EXPECT_EQ(scalar("select count(*) from TBL_FUNC_PGT").toInt(), 0);
    // The contact's boxes show its data.
    EXPECT_FALSE(f->lkProfissional->edLookup->text().isEmpty());
    // The phones are shown in a single box, joined by " // ".
    EXPECT_TRUE(f->edFones->text().contains(" // "));
}

TEST_F(StaffPgtTest, CalculaTakesTheSettingsOrTheTypedUnit) {
    exec("INSERT INTO TBL_CONF_FUNCPGT (COD_CONF_FUNCPGT, VL_SAL_MIN, VL_UNIT_REFEICAO, VL_UNIT_TRANSPORTE) "
         "VALUES (1, 1000, 25, 4.35)");
    TFCadFuncPgt* f = novoCompleto();
    f->PageControl1->setCurrentIndex(2);
    click(f->salario.cbFlag);
    click(f->salario.cbAutomatico);
    retype(f->salario.edQuantidade, "1,5");
    // This typed unit is there to be replaced: with the automatic box ticked, the 1000 of the
    // settings wins, and the total is 1,5 x 1000 = 1500, not 15.
    retype(f->salario.edUnitario, "10,00");
    click(f->salario.btnCalcula);
    // Saved first (the key came), left in edit with the unit and the total.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    const int key = f->keyField().AsInteger();
    EXPECT_GT(key, 0);
    EXPECT_EQ(valor(f, "VL_UNIT_SALARIO"), "1000");
    EXPECT_EQ(f->qryTabela.FieldByName("VL_SALARIO").AsMoney(), *db::Money::fromStoredText("1500"));
    EXPECT_EQ(f->salario.edTotal->text(), "1.500,00");
    // The calculation changed the record after its own save, so the unit and total reach the table
    // only with this second save.
    save(f->salario.edQuantidade);
    EXPECT_EQ(rows(QString("select cast(QTD_SALARIO as varchar(20)), cast(VL_UNIT_SALARIO as varchar(20)), "
                           "cast(VL_SALARIO as varchar(20)) from TBL_FUNC_PGT "
                           "where COD_FUNC_PGT = %1")
                       .arg(key)),
              QStringList{"1.50|1000.00|1500.00"});
    // Unticked: the typed unit stays and is multiplied.
    click(f->salario.cbAutomatico);
    retype(f->salario.edUnitario, "800");
    click(f->salario.btnCalcula);
    EXPECT_EQ(f->qryTabela.FieldByName("VL_UNIT_SALARIO").AsMoney(), *db::Money::fromStoredText("800"));
    EXPECT_EQ(f->qryTabela.FieldByName("VL_SALARIO").AsMoney(), *db::Money::fromStoredText("1200"));
    // A component not ticked keeps its total; its automatic unit is still copied.
    f->qryTabela.FieldByName("CALC_AUTOM_TRANSPORTE").setAsString("S");
    f->qryTabela.FieldByName("QTD_VALE_TRANSP").setAsInteger(22);
    // Called directly because the button is disabled while the component is not ticked. The flag
    // TRANSPORTE is still "N" at this point, so the unit becomes 4,35 but the total stays zero;
    // once it is "S", the total is 22 x 4,35 = 95,70.
    f->Calcula(f->transporte);
    EXPECT_EQ(f->qryTabela.FieldByName("VL_UNIT_TRANSPORTE").AsMoney(), *db::Money::fromStoredText("4,35"));
    EXPECT_EQ(f->qryTabela.FieldByName("VL_TRANSPORTE").AsMoney(), db::Money());
    f->qryTabela.FieldByName("TRANSPORTE").setAsString("S");
    f->Calcula(f->transporte);
    EXPECT_EQ(f->qryTabela.FieldByName("VL_TRANSPORTE").AsMoney(), *db::Money::fromStoredText("95,70"));
}

// With no settings row, the automatic unit is zero and replaces the typed 30,00, so 20 meals cost
// 20 x 0 = 0. The missing row raises no message.
TEST_F(StaffPgtTest, CalculaWithoutSettingsGivesZero) {
    TFCadFuncPgt* f = novoCompleto();
    f->PageControl1->setCurrentIndex(2);
    click(f->refeicao.cbFlag);
    click(f->refeicao.cbAutomatico);
    retype(f->refeicao.edQuantidade, "20");
    retype(f->refeicao.edUnitario, "30,00");
    click(f->refeicao.btnCalcula);
    EXPECT_EQ(f->qryTabela.FieldByName("VL_UNIT_REFEICAO").AsMoney(), db::Money());
    EXPECT_EQ(f->qryTabela.FieldByName("VL_REFEICAO").AsMoney(), db::Money());
}

TEST_F(StaffPgtTest, RepeatVariantsChangeOnlyTheirDays) {
    // ultimoDia is the last day the button may write to: 6 for Sunday, 5 for Saturday, 4 for
    // Friday.
    struct Case {
        QPushButton* TFCadFuncPgt::*botao;
        int ultimoDia;
    };
    const Case cases[] = {{&TFCadFuncPgt::btnRepetirTodos, 6},
                          {&TFCadFuncPgt::btnRepetirMenosDomingo, 5},
                          {&TFCadFuncPgt::btnRepetirMenosFimSemana, 4}};
    for (const Case& c : cases) {
        TFCadFuncPgt* f = novoCompleto();
        // Fills Tuesday to Sunday with a marker that differs by day, such as 01:05 for Saturday. A
        // day left alone can then be told from one overwritten or swapped with another.
        for (int dia = 1; dia < 7; ++dia)
            for (int i = 0; i < 6; ++i)
                f->qryTabela.FieldByName(TFCadFuncPgt::campoHorario(dia, i / 2, i % 2 == 1))
                    .setValue(QTime(1, dia));
        digitaHora(f, 0, 0, "0800");
        digitaHora(f, 0, 1, "1200");
        digitaHora(f, 0, 2, "1300");
        digitaHora(f, 0, 3, "1800");
        // Monday's third period empty.
        click(f->*c.botao);
        for (int dia = 1; dia < 7; ++dia) {
            // For the button without the weekend the last day is 4: Friday shows Monday's times,
            // while Saturday still shows 01:05 in its six boxes.
            const bool copiado = dia <= c.ultimoDia;
            const QString outro = QTime(1, dia).toString("hh:mm");
            const QStringList esperado = copiado ? QStringList{"08:00", "12:00", "13:00", "18:00", "", ""}
                                                 : QStringList{outro, outro, outro, outro, outro, outro};
            QStringList visto;
            for (int i = 0; i < 6; ++i)
                visto << hora(f, dia, i);
            EXPECT_EQ(visto, esperado) << "dia " << dia << " até " << c.ultimoDia;
        }
        // Removes this case's form before the next one opens its own.
        delete f;
    }
}

TEST_F(StaffPgtTest, ScheduleTimesClearingAndWeeklyTime) {
    TFCadFuncPgt* f = novoCompleto();
    // Saved first so that the record has a key, which the queries below use to read the stored
    // row.
    save(f->lkProfissional->edLookup);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    const int key = f->keyField().AsInteger();
    digitaHora(f, 0, 0, "0800");
    digitaHora(f, 0, 1, "1200");
    digitaHora(f, 0, 2, "1300");
    digitaHora(f, 0, 3, "1800");
    click(f->btnRepetirMenosFimSemana);
    digitaHora(f, 5, 0, "0800");
    digitaHora(f, 5, 1, "1230");
    f->PageControl1->setCurrentIndex(4);
    click(f->btnCalculoAutomatico);
    // Monday to Friday give 4 h + 5 h = 9 h a day, 45 h in all, and Saturday adds 4 h 30 min: 49
    // hours and 30 minutes, kept in two fields. Sunday is empty and adds nothing.
    EXPECT_EQ(valor(f, "HORAS_TRAB_SEM"), "49");
    EXPECT_EQ(valor(f, "MINUTOS_TRAB_SEM"), "30");
    save(f->btnCalculoAutomatico);
    EXPECT_EQ(rows(QString("select HORAS_TRAB_SEM, MINUTOS_TRAB_SEM, HR_FIM1_TRAB_SAB, HR_INI1_TRAB_DOM "
                           "from TBL_FUNC_PGT where COD_FUNC_PGT = %1")
                       .arg(key)),
              QStringList{"49|30|12:30:00|"});

    // "Limpar Campos" on a record only shown: it enters edit and empties that day.
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    f->PageControl1->setCurrentIndex(3);
    click(f->btnLimpar[5]);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    EXPECT_EQ(hora(f, 5, 0), "");
    EXPECT_EQ(hora(f, 5, 1), "");
    // Friday's end of the second period, the day before the one cleared, must survive.
    EXPECT_EQ(hora(f, 4, 3), "18:00");

    // Backspace empties a time at once.
    HoraTrabalhoInput* h = f->horarios[1][3];
    h->setFocus();
    QTest::keyClick(h, Qt::Key_End);
    // One Backspace at the end of 18:00 removes the whole time, not just its last digit. The field
    // is empty before the box is left, and the separator is all that remains on screen.
    QTest::keyClick(h, Qt::Key_Backspace);
    EXPECT_EQ(hora(f, 1, 3), "");
    EXPECT_EQ(h->text(), ":");

    // 25:00 is refused when leaving, the field keeps its value.
    prompter.expect("Hora inválida!");
    h = f->horarios[2][3];
    h->setFocus();
    h->selectAll();
    input::type(h, "2500");
    QTest::keyClick(h, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(hora(f, 2, 3), "18:00");
    // Typed and saved without leaving the box: refused, nothing written.
    h = f->horarios[2][0];
    h->setFocus();
    h->selectAll();
    input::type(h, "2630");
    prompter.expect("Hora inválida!");
    // The focus is still in the box, so the check made on leaving it has not run; the save itself
    // has to catch 26:30. The query then proves that the stored 08:00 is untouched and the record
    // is still in edit.
    save(h);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    EXPECT_EQ(scalar(QString("select HR_INI1_TRAB_QUART from TBL_FUNC_PGT where COD_FUNC_PGT = %1").arg(key))
                  .toTime(),
              QTime(8, 0));
    // Corrected, it saves.
    h->selectAll();
    input::type(h, "0730");
    save(h);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(scalar(QString("select HR_INI1_TRAB_QUART from TBL_FUNC_PGT where COD_FUNC_PGT = %1").arg(key))
                  .toTime(),
              QTime(7, 30));
    QCoreApplication::processEvents();
}

TEST_F(StaffPgtTest, JobTitleSearchWithoutMatchOffersNoInclude) {
    TFCadFuncPgt* f = novoCompleto();
    f->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(f->lkCargo->edLookup->text(), "MECANICO");
    EXPECT_EQ(f->lkDepartamento->edLookup->text(), "OFICINA");
    // New job titles cannot be added from here, which is why the failed search below only informs
    // and asks nothing.
    EXPECT_FALSE(f->lkCargo->sbNovo->isVisible());
    retype(f->lkCargo->edLookup, "SOLDADOR");
    // Two messages follow one click and are queued in the order they appear: first the search
    // result, then the advice for this field.
    prompter.expect("Nenhum registro localizado!!!");
    prompter.expect("Cargo não encontrado(a)!!! Para selecionar um(a) Cargo já cadastrado(a) clique no botão "
                    "(filtro) ao lado do campo Cargo !!!\rVerifique também se possui algum(a) Cargo já "
                    "cadastrado(a) !!!");
    click(f->lkCargo->sbPesquisa);
    // The failed search also drops the earlier choice, key 10, so the record is not left naming a
    // job title that the box no longer shows.
    EXPECT_TRUE(f->qryTabela.FieldByName("CH_COD_CARGO").IsNull());
    EXPECT_EQ(f->lkCargo->edLookup->text(), "");
    // The contact search that finds nothing offers the include.
    f->PageControl1->setCurrentIndex(0);
    retype(f->lkProfissional->edLookup, "NINGUEM ASSIM");
    prompter.expect("Nenhum registro localizado!!!");
    // Unlike the job title, this message is a question. "Não" declines the include, and the
    // contact is emptied together with the phones shown for it.
    prompter.expect(
        "Nome Profissional não encontrado(a)! Para incluir um(a) novo(a) Nome Profissional clique "
        "em sim !!!\rCaso deseje selecionar um(a) Nome Profissional já cadastrado(a) clique em não "
        "e clique no botão (filtro) ao lado do campo Nome Profissional !!!",
        "Não");
    click(f->lkProfissional->sbPesquisa);
    EXPECT_TRUE(f->qryTabela.FieldByName("CH_COD_CLIENTE").IsNull());
    EXPECT_EQ(f->edFones->text(), "");
}

} // namespace
