/*
 * Drives the settings window, the pay record list and editor, and the hour-bank editor and list
 * with key presses and mouse clicks, then checks the widgets, the datasets and the tables. SetUp
 * seeds the two pay records the tests share, key 1 for ZE and key 2 for MARIA. Dialogs that block
 * are handled by ModalScript steps, registered before the key or click that opens them. Expected
 * messages are likewise queued in prompter before the action that raises them. Several tests cross
 * windows: a value saved in one has to show up in the calculation, totals or list of another.
 */
#include "CadBancoHorasU.h"
#include "CadFuncPgtU.h"
#include "DatabaseRefusal.h"
#include "DbCheckBox.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "Field.h"
#include "GeralU.h"
#include "HoraTrabalhoInput.h"
#include "LookupFieldU.h"
#include "LtBancoHorasU.h"
#include "LtFuncPgtU.h"
#include "ModalScript.h"
#include "RegistraStaffU.h"
#include "RelConfFuncPGTU.h"
#include "StaffFixture.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace {

class StaffBancoTest : public StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
        Registra_Staff();
        exec("INSERT INTO TBL_CARGO (COD_CARGO, DESCRICAO) VALUES (10, 'MECANICO')");
        exec("INSERT INTO TBL_DEPARTAMENTO (COD_DEPARTAMENTO, DESCRICAO) VALUES (20, 'OFICINA')");
        exec(
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (501, 'MARIA SOUZA', "
            "'MARIA', 3)");
        exec("INSERT INTO TBL_FUNC_PGT (COD_FUNC_PGT, CH_COD_CLIENTE, CH_COD_CARGO, CH_COD_DEPARTAMENTO, "
             "FUNC_ATIVO) VALUES (1, 500, 10, 20, 'S')");
        exec("INSERT INTO TBL_FUNC_PGT (COD_FUNC_PGT, CH_COD_CLIENTE, CH_COD_CARGO, CH_COD_DEPARTAMENTO, "
             "FUNC_ATIVO) VALUES (2, 501, 10, 20, 'S')");
        // The two records above carry fixed keys, so the sequence is moved up by hand. Tests here
        // tell a new record by its key being above 2.
        exec("ALTER SEQUENCE GEN_COD_FUNC_PGT RESTART WITH 2");
    }
    // The hours go into the SQL as written, so they need a decimal point and not the comma typed
    // in the windows. Hours outside the norm, date and times are fixed.
    void entrada(int pgt, const char* normal) {
        exec(QString(
                 "INSERT INTO TBL_BANCOHORAS (CH_COD_FUNC_PGT, QTD_HORAS_EXTRA_NORM, QTD_HORAS_EXTRA_FORA, "
                 "DT_HORA_EXTRA, HR_INI, HR_FIM) VALUES (%1, %2, 0, '2024-03-01', '18:00', '20:00')")
                 .arg(pgt)
                 .arg(normal));
    }
    // Presses 6 pixels from the left edge at half height: a check box reacts over its mark and
    // label, not over the empty space to their right, while a push button takes the click there
    // too.
    static void click(QAbstractButton* b) {
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // The new pay record the list opened, naming MARIA, the job title and the department.
    static TFCadFuncPgt* novoPreenchido(QDialog* w) {
        // A dialog of another type gives nullptr, which callers assert on before going further.
        // The three keys are written straight to the dataset, so no lookup search runs.
        auto* e = qobject_cast<TFCadFuncPgt*>(w);
        if (!e) return nullptr;
        e->qryTabela.FieldByName("CH_COD_CLIENTE").setAsInteger(501);
        e->qryTabela.FieldByName("CH_COD_CARGO").setAsInteger(10);
        e->qryTabela.FieldByName("CH_COD_DEPARTAMENTO").setAsInteger(20);
        return e;
    }
    // Reads by row and column number instead of stepping through the query, as tests look at the
    // current record right after calling this.
    static QStringList coluna(TFLtModelo* f, const QString& campo) {
        QStringList out;
        const int i = f->qryPrincipal.FieldByName(campo).Index();
        for (int r = 0; r < f->qryPrincipal.RecordCount(); ++r)
            out << f->qryPrincipal.valueAt(r, i).toString();
        return out;
    }
    // There is no WHERE on purpose of the comparison: a second settings row would add an element
    // to the list and fail it. The casts give text with two decimals, such as 1412.50.
    QStringList configuracao() {
        return rows("select COD_CONF_FUNCPGT, cast(VL_SAL_MIN as varchar(20)), cast(VL_UNIT_REFEICAO as "
                    "varchar(20)), cast(VL_UNIT_TRANSPORTE as varchar(20)) from TBL_CONF_FUNCPGT");
    }
};

// The table starts empty, so the window opens with zeros and "OK" has to create the row with key
// 1. Note the two similar buttons: spCancelar is "Cancelar", which restores and stays, and
// spCancela is "Fechar", which closes.
TEST_F(StaffBancoTest, SettingsWindowCreatesRowOneAndAsksOnClosing) {
    auto* f = createForm<TFRelConfFuncPGT>(nullptr);
    ASSERT_FALSE(f->Refused());
    // Becomes null if the window is deleted, so the assertions after "OK" and "Cancelar" can tell
    // that the window is still there without touching a dangling pointer.
    QPointer<TFRelConfFuncPGT> guard(f);
    f->show();
    (void)QTest::qWaitForWindowActive(f);
    EXPECT_EQ(f->windowTitle(), "Configuração de Pgt. Profissional");
    EXPECT_EQ(f->edSalMin->text(), "0,00");
    EXPECT_EQ(f->edUnitRefeicao->text(), "0,00");
    EXPECT_EQ(f->edUnitTransporte->text(), "0,00");
    retype(f->edSalMin, "1412,5");
    retype(f->edUnitTransporte, "4,35");
    click(f->spOk);
    ASSERT_TRUE(guard);
    EXPECT_EQ(configuracao(), QStringList{"1|1412.50|0.00|4.35"});
    EXPECT_EQ(f->edSalMin->text(), "1412,50");
    // "Cancelar" puts the stored values back and stays.
    retype(f->edSalMin, "9");
    click(f->spCancelar);
    ASSERT_TRUE(guard);
    EXPECT_EQ(f->edSalMin->text(), "1412,50");
    // Keys that make no amount are dropped; a number left half-typed is told and nothing is written.
    retype(f->edUnitRefeicao, "abc");
    EXPECT_EQ(f->edUnitRefeicao->text(), "0,00");
    // "1." passes the key filter because more digits could follow, so it can only be refused when
    // "OK" tries to store it. The row must then still hold 0.00 for the meal.
    retype(f->edUnitRefeicao, "1.");
    prompter.expect("Valor inválido!");
    click(f->spOk);
    EXPECT_EQ(configuracao(), QStringList{"1|1412.50|0.00|4.35"});
    // A change and "Fechar": asked; "Não" closes keeping the old values.
    retype(f->edUnitRefeicao, "30");
    prompter.expect("Deseja Salvar a Configuração?", "Não");
    click(f->spCancela);
    QCoreApplication::processEvents();
    EXPECT_EQ(configuracao(), QStringList{"1|1412.50|0.00|4.35"});

    // The pay record's automatic calculation reads row 1.
    TFCadFuncPgt* p = open<TFCadFuncPgt>([](TFCadFuncPgt& e) { e.Cod_Registro = 1; });
    // With the salary and its automatic unit both switched on, the unit is taken from the settings
    // saved above: 2 x 1412.50 = 2825.
    p->qryTabela.Edit();
    p->qryTabela.FieldByName("SALARIO").setAsString("S");
    p->qryTabela.FieldByName("CALC_AUTOM_SALARIO").setAsString("S");
    p->qryTabela.FieldByName("QTD_SALARIO").setAsInteger(2);
    click(p->salario.btnCalcula);
    EXPECT_EQ(p->qryTabela.FieldByName("VL_SALARIO").AsMoney(), *db::Money::fromStoredText("2825"));
}

// "Fechar" asks while the row is in edit: from the opening on, and again once typed into after "OK" or
// "Cancelar", which end the edit.
TEST_F(StaffBancoTest, SettingsWindowAsksOnClosingWhileItsRowIsInEdit) {
    exec("INSERT INTO TBL_CONF_FUNCPGT (COD_CONF_FUNCPGT, VL_SAL_MIN, VL_UNIT_REFEICAO, VL_UNIT_TRANSPORTE) "
         "VALUES (1, 1000, 20, 5)");
    // Each case opens a fresh window, runs faz on it and then closes it; pergunta says whether
    // closing must raise the question. antes only labels a failure.
    const struct {
        const char* antes;
        std::function<void(TFRelConfFuncPGT*)> faz;
        bool pergunta;
    } casos[] = {
        {"nothing", [](TFRelConfFuncPGT*) {}, true},
        {"OK", [](TFRelConfFuncPGT* f) { click(f->spOk); }, false},
        {"Cancelar", [](TFRelConfFuncPGT* f) { click(f->spCancelar); }, false},
        {"OK, then a value typed",
         [](TFRelConfFuncPGT* f) {
             click(f->spOk);
             retype(f->edUnitRefeicao, "21");
         },
         true},
        {"Cancelar, then a value typed",
         [](TFRelConfFuncPGT* f) {
             click(f->spCancelar);
             // 1000 is the value already stored, yet the question is still due: typing puts the
             // row in edit, and that state decides, not a difference in the amounts.
             retype(f->edSalMin, "1000");
         },
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.antes);
        auto* f = createForm<TFRelConfFuncPGT>(nullptr);
        ASSERT_FALSE(f->Refused());
        QPointer<TFRelConfFuncPGT> guard(f);
        f->show();
        (void)QTest::qWaitForWindowActive(f);
        c.faz(f);
        if (c.pergunta) prompter.expect("Deseja Salvar a Configuração?", "Não");
        click(f->spCancela);
        QCoreApplication::processEvents();
        // processEvents alone does not run deletions requested with deleteLater, so they are
        // delivered explicitly before the window is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(prompter.pending(), 0);
        // Both ways of closing pass, deleted or merely hidden. In the second case the delete below
        // removes the window, and in the first it gets a null pointer, which does nothing.
        EXPECT_TRUE(!guard || !guard->isVisible()) << "closed";
        delete guard.data();
    }
    // No case changes the row: the question is answered "Não" where it comes, and "OK" is pressed
    // only while the fields still show the stored values.
    EXPECT_EQ(configuracao(), QStringList{"1|1000.00|20.00|5.00"});
}

TEST_F(StaffBancoTest, PayRecordListNewestFirstAndStandsOnTheNewRecord) {
    auto* f = createForm<TFLtFuncPgt>(nullptr);
    ASSERT_FALSE(f->Refused());
    ASSERT_EQ(Abre_Form(f, 1), f);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->windowTitle(), "Listagem de Profissionais Pgt.");
    EXPECT_EQ(coluna(f, "NOME_FANTASIA"), (QStringList{"MARIA", "ZE"}));
    // the name is titled "Nome Profissional" and searched as "Nome Funcionário"
    EXPECT_EQ(f->Grid1->model()->headerData(2, Qt::Horizontal).toString(), "Nome Profissional");
    QStringList campos;
    for (int i = 0; i < f->cbCampo->count(); ++i)
        campos << f->cbCampo->itemText(i);
    EXPECT_TRUE(campos.contains("Nome Funcionário")) << campos.join(" | ").toStdString();
    EXPECT_FALSE(campos.contains("Nome Profissional")) << campos.join(" | ").toStdString();
    {
        // The Insert key opens a modal editor and returns only once it is closed, so the step that
        // fills, saves and closes it has to be registered first.
        ModalScript script;
        script.then([&](QDialog* w) {
            TFCadFuncPgt* e = novoPreenchido(w);
            ASSERT_NE(e, nullptr);
            save(e->lkProfissional->edLookup);
            ctrl(e->lkProfissional->edLookup, Qt::Key_F);
        });
        QTest::keyClick(f->Grid1, Qt::Key_Insert);
    }
    const int novo = scalar("select max(COD_FUNC_PGT) from TBL_FUNC_PGT").toInt();
    EXPECT_GT(novo, 2);
    // Newest first means highest key first, so the new record heads the list. The next check is
    // separate: the list's current record must be that one too.
    EXPECT_EQ(coluna(f, "COD_FUNC_PGT").first().toInt(), novo);
    EXPECT_EQ(f->qryPrincipal.FieldByName("COD_FUNC_PGT").AsInteger(), novo);
}

// "Calcula" and the hour-bank buttons save a new record through "Salvar": the editor hands its key back at
// once, and the list, once the editor closes without another save, re-reads and stands on the record.
TEST_F(StaffBancoTest, CalculaAndTheHourBankButtonsSaveANewRecordThroughSalvar) {
    auto* f = createForm<TFLtFuncPgt>(nullptr);
    ASSERT_EQ(Abre_Form(f, 1), f);
    QCoreApplication::processEvents();
    // botao is a pointer to a member of the editor, so one loop can press different buttons. lista
    // tells which dialog the button opens, the hour-bank list or a new entry, and has no effect
    // for "Calcula".
    const struct {
        const char* what;
        QPushButton* TFCadFuncPgt::*botao; // nullptr: the salary's "Calcula"
        bool lista;
    } cases[] = {{"Calcula", nullptr, false},
                 {"Insere Banco de Horas", &TFCadFuncPgt::btnInsereBancoHoras, false},
                 {"Localiza Cadastros Banco de Horas", &TFCadFuncPgt::btnLocalizaBancoHoras, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int key = 0;
        ModalScript script;
        script.then([&](QDialog* w) {
            TFCadFuncPgt* e = novoPreenchido(w);
            ASSERT_NE(e, nullptr);
            if (c.botao) {
                e->PageControl1->setCurrentIndex(4);
                click(e->*c.botao);
            } else {
                e->PageControl1->setCurrentIndex(2);
                // A new record has its salary switched off and the button disabled, so the
                // component is ticked before "Calcula" can be pressed.
                click(e->salario.cbFlag);
                click(e->salario.btnCalcula);
            }
            // For the two hour-bank buttons this runs after the second dialog has closed, because
            // the click above blocks until then. The key is copied out here since the editor is
            // closed by the end of this step.
            key = e->keyField().AsInteger();
            EXPECT_GT(key, 2);
            EXPECT_EQ(e->Chave_Salva.toInt(), key);
            ctrl(e, Qt::Key_F);
        });
        // This step runs nested inside the first one, while its click is still waiting. "Calcula"
        // opens no dialog, so registering it there would leave a step with nothing to handle.
        if (c.botao)
            script.then([&](QDialog* w) {
                if (c.lista) {
                    auto* l = qobject_cast<TFLtBancoHoras*>(w);
                    ASSERT_NE(l, nullptr);
                    l->CloseForm();
                } else {
                    auto* b = qobject_cast<TFCadBancoHoras*>(w);
                    ASSERT_NE(b, nullptr);
                    // The new entry is cancelled before the window is closed, so this part adds no
                    // hour-bank row.
                    QTest::mouseClick(b->spCancelar, Qt::LeftButton);
                    ctrl(b->edQtdFora, Qt::Key_F);
                }
            });
        QTest::keyClick(f->Grid1, Qt::Key_Insert);
        EXPECT_EQ(key, scalar("select max(COD_FUNC_PGT) from TBL_FUNC_PGT").toInt());
        EXPECT_EQ(coluna(f, "COD_FUNC_PGT").first().toInt(), key);
        EXPECT_EQ(f->qryPrincipal.FieldByName("COD_FUNC_PGT").AsInteger(), key);
    }
}

TEST_F(StaffBancoTest, EntriesFromThePayRecordAndItsTotals) {
    // An entry of the other employee: it must not appear in the list opened from record 1, nor
    // count in that record's totals.
    entrada(2, "5");
    TFCadFuncPgt* p = open<TFCadFuncPgt>([](TFCadFuncPgt& e) { e.Cod_Registro = 1; });
    p->PageControl1->setCurrentIndex(4);
    ASSERT_TRUE(p->btnInsereBancoHoras->isEnabled());
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadBancoHoras*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->qryTabela.FieldByName("CH_COD_FUNC_PGT").AsInteger(), 1);
            EXPECT_EQ(e->lkProfissional->edLookup->text(), "ZE");
            // The employee comes from the pay record and cannot be changed here, so focus starts
            // on the date instead.
            EXPECT_FALSE(e->btnAbrirProfissional->isEnabled());
            EXPECT_FALSE(e->lkProfissional->sbNovo->isEnabled());
            EXPECT_EQ(e->focusWidget(), e->edDtHoraExtra);
            input::type(e->edDtHoraExtra, "01032024");
            // An end before the start is stored as typed.
            retype(e->edHrIni, "2200");
            retype(e->edHrFim, "0600");
            // 100 is just above the limit of 99,99. The database refuses the row, the editor stays
            // in insert with what was typed, and correcting the one value to 8 is enough to save.
            retype(e->edQtdNormal, "100");
            retype(e->edQtdFora, "1,5");
            prompter.expect(DatabaseRefusal::foraDoPermitido(
                "TBL_BANCOHORAS",
                "QTD_HORAS_EXTRA_NORM entre -99,99 e 99,99 e QTD_HORAS_EXTRA_FORA entre -99,99 e 99,99"));
            save(e->edQtdFora);
            EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Insert);
            retype(e->edQtdNormal, "8");
            save(e->edQtdFora);
            EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Browse);
            EXPECT_GT(e->Chave_Salva.toInt(), 0);
            // "Novo" keeps the employee.
            ctrl(e->edQtdFora, Qt::Key_N);
            EXPECT_EQ(e->qryTabela.FieldByName("CH_COD_FUNC_PGT").AsInteger(), 1);
            // "Novo" has started another insert, which is dropped so that closing leaves the
            // single saved entry.
            QTest::mouseClick(e->spCancelar, Qt::LeftButton);
            ctrl(e->edQtdFora, Qt::Key_F);
        });
        click(p->btnInsereBancoHoras);
    }
    EXPECT_EQ(rows("select cast(HR_INI as varchar(13)), cast(HR_FIM as varchar(13)) from TBL_BANCOHORAS "
                   "where CH_COD_FUNC_PGT = 1"),
              QStringList{"22:00:00.0000|06:00:00.0000"});
    // The pay record stayed open behind the dialog and must show the sums without being reopened.
    EXPECT_EQ(p->qryTabela.FieldByName("QTD_HORAS_EXTRA_NORM").AsMoney(), *db::Money::fromStoredText("8"));
    EXPECT_EQ(p->qryTabela.FieldByName("QTD_HORAS_EXTRA_FORA").AsMoney(), *db::Money::fromStoredText("1,5"));

    // The list opened from the pay record shows only its entries; closing it shows the new totals.
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* l = qobject_cast<TFLtBancoHoras*>(w);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(coluna(l, "PROFISSIONAL"), QStringList{"ZE"});
            // Inserted straight into the table while the list is open, so the pay record can learn
            // of it only by reading its totals again on closing: 8 + 2 = 10.
            entrada(1, "2");
            l->CloseForm();
        });
        click(p->btnLocalizaBancoHoras);
    }
    EXPECT_EQ(p->qryTabela.FieldByName("QTD_HORAS_EXTRA_NORM").AsMoney(), *db::Money::fromStoredText("10"));
}

} // namespace
