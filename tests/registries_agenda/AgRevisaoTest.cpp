/*
 * Tests the revision editor and its list from key press to database row. The fixture registers the
 * forms, grants rights and adds one client with one vehicle, which the plate lookup finds. Editors
 * opened modally block the caller, so a ModalScript is filled with the steps first and the call
 * that opens the editor comes after it. Typing in the lookup does not search by itself: moving the
 * focus away does, so the tests set focus elsewhere before reading the result. The expected
 * prompts are likewise queued before the action that raises them.
 */
#include "CadAgRevisao2U.h"
#include "CadVeiculoU.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMaskEdit.h"
#include "EditorRequest.h"
#include "FixedClock.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "LtAgRevisaoU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

class AgRevisaoTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        FormRegistry::add<TFLtAgRevisao>();
        FormRegistry::add<TFCadAgRevisao2>();
        FormRegistry::add<TFCadVeiculo>();
        for (int screen : {4, 21, 22})
            setRights(screen, "X", "X", "X", "X");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_CLIENTE, "
             "FONE1, "
             "FONE2) VALUES (1, 'MARIA SOUZA', 'MARIA', 1, 'F', 'S', '1133334444', '11999998888')");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, 'ABC-1234', "
             "1, "
             "'FIAT', 'UNO')");
        // Matches the vehicle inserted above with code 1, so the next one saved gets 2.
        exec("SET GENERATOR COD_VEICULO TO 1");
        Pesquisa_Campo_Vazio = false;
    }

    static void type(QWidget* w, const QString& text) {
        w->setFocus();
        // Typing starts at the first position, which matters in the masked date boxes.
        QTest::keyClick(w, Qt::Key_Home);
        QTest::keyClicks(w, text);
    }
    static void save(QWidget* f) { QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier); }
    QDate dateOf(int key, const QString& column) {
        return scalar(QString("select %1 from TBL_AGREVISAO where CODIGO = %2").arg(column).arg(key))
            .toDate();
    }
};

TEST_F(AgRevisaoTest, ARevisionAddedFromACalendarDayIsDueThatDayAndReturnsItsKey) {
    // The editor takes the opening date from the clock, so it is fixed at 01/03/2024.
    os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    // The next key drawn is 41, which the request must return as the saved key.
    exec("SET GENERATOR GEN_COD_AGREVISAO TO 40");
    EditorRequest request;
    request.inclusao = true;
    request.showNavigation = false;
    // The calendar day is passed by property name before the editor shows, and becomes the date to
    // return.
    request.prepare = [](TForm* e) {
        e->setProperty("Revisao_Calendario", 1);
        e->setProperty("Data_Calendario", QDate(2024, 3, 20));
    };
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadAgRevisao2*>(w);
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        EXPECT_FALSE(f->PanelBtn1->isVisible());
        EXPECT_EQ(f->edRetornar->text(), QString("20/03/2024"));
        EXPECT_EQ(f->edAbertura->text(), QString("01/03/2024"));
        EXPECT_EQ(f->edUsuario->text(), QString("ADMINISTRADOR"));
        type(f->lkVeiculo->edLookup, "ABC");
        f->edDescricao->setFocus(); // leaving searches; the only vehicle is taken
        EXPECT_EQ(f->qryTabela.FieldByName("CHVEICULO").AsInteger(), 1);
        EXPECT_EQ(f->lkVeiculo->edLookup->text(), QString("ABC-1234"));
        EXPECT_EQ(f->edFabricante->text(), QString("FIAT"));
        EXPECT_EQ(f->edModelo->text(), QString("UNO"));
        EXPECT_EQ(f->edCliente->text(), QString("MARIA SOUZA"));
        // The client has two phones, so the empty last part leaves a trailing separator.
        EXPECT_EQ(f->edTelefones->text(), QString("1133334444 / 11999998888 / "));
        QTest::keyClicks(f->edDescricao, "Revisao dos 10.000 km");
        save(f);
        // The record was just saved, so Esc closes the editor without asking about changes.
        QTest::keyClick(f, Qt::Key_Escape);
    });
    const EditorResult result = request.open("TFCadAgRevisao2", nullptr);
    ASSERT_TRUE(result.shown);
    EXPECT_EQ(result.savedKey.toInt(), 41);
    // The empty fourth value is DATA_RETORNO, still NULL because the revision is open. The
    // description was typed in mixed case and is stored in capitals.
    EXPECT_EQ(
        rows("select CODIGO, DATA_ABERTURA, DATA_RETORNAR, DATA_RETORNO, DESCRICAO, CHVEICULO, CHUSUARIO "
             "from TBL_AGREVISAO"),
        QStringList{"41|01/03/2024|20/03/2024||REVISAO DOS 10.000 KM|1|1"});
}

TEST_F(AgRevisaoTest, RequiredFieldsAreNamedInFieldOrder) {
    auto* f = openEditor<TFCadAgRevisao2>(true);
    // An empty date box still shows its slashes, so they are removed before comparing.
    EXPECT_EQ(f->edRetornar->text().remove('/').trimmed(), QString()) << "no calendar day";
    f->edAbertura->setFocus();
    // The opening date comes filled in, so it is cleared here to make that field missing too.
    QTest::keyClick(f->edAbertura, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f->edAbertura, Qt::Key_Delete);
    // Step i fills the field named by labels[i], so both lists must keep the same order.
    const std::function<void()> fill[] = {
        [&] { type(f->edRetornar, "20032024"); },
        [&] { type(f->edAbertura, "01032024"); },
        [&] { type(f->edDescricao, "Troca de oleo"); },
        [&] {
            type(f->lkVeiculo->edLookup, "ABC");
            f->edDescricao->setFocus();
        },
    };
    const QStringList labels{"Dt. Retornar", "Dt. Abertura", "Descrição", "Placa"};
    // Each pass saves, expects the first field still missing, then fills it. The first pass names
    // "Dt. Retornar" with everything empty, the second "Dt. Abertura", and after four fills the
    // save goes through.
    for (int i = 0; i < labels.size(); ++i) {
        prompter.expect("O campo \"" + labels[i] + "\" é de preenchimento obrigatório!");
        save(f);
        EXPECT_EQ(scalar("select count(*) from TBL_AGREVISAO").toInt(), 0) << labels[i].toStdString();
        fill[i]();
    }
    save(f);
    EXPECT_EQ(rows("select DATA_ABERTURA, DATA_RETORNAR, DESCRICAO, CHVEICULO from TBL_AGREVISAO"),
              QStringList{"01/03/2024|20/03/2024|TROCA DE OLEO|1"});
}

TEST_F(AgRevisaoTest, AnUnknownPlateOffersANewVehicle) {
    const QString pergunta =
        "Placa não encontrado(a)! Para incluir um(a) novo(a) Placa clique em sim !!!\rCaso deseje selecionar "
        "um(a) Placa já cadastrado(a) clique em não e clique no botão (filtro) ao lado do campo Placa !!!";
    auto* f = openEditor<TFCadAgRevisao2>(true);
    type(f->lkVeiculo->edLookup, "QQQ");
    // Two prompts come in this order when the focus leaves: nothing was found, then the offer of a
    // new vehicle, declined here.
    prompter.expect("Nenhum registro localizado!!!").expect(pergunta, "Não");
    f->edDescricao->setFocus();
    EXPECT_TRUE(f->qryTabela.FieldByName("CHVEICULO").IsNull());
    EXPECT_EQ(f->lkVeiculo->edLookup->text(), QString());
    // The focus is back in the emptied box, so the next keys go straight into it.
    EXPECT_TRUE(f->lkVeiculo->edLookup->hasFocus());

    QTest::keyClicks(f->lkVeiculo->edLookup, "QQQ");
    prompter.expect("Nenhum registro localizado!!!").expect(pergunta, "Sim");
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* v = qobject_cast<TFCadVeiculo*>(w);
        ASSERT_NE(v, nullptr);
        QApplication::setActiveWindow(v);
        EXPECT_TRUE(v->Inclusao);
        EXPECT_FALSE(v->PanelBtn1->isVisible());
        v->edPlaca->setFocus();
        QTest::keyClicks(v->edPlaca, "QQQ1A23");
        v->lkCliente->edLookup->setFocus();
        QTest::keyClicks(v->lkCliente->edLookup, "MAR");
        // Leaving the client box runs its search, and "MAR" finds the only client.
        v->edFabricante->setFocus();
        save(v);
        QTest::keyClick(v, Qt::Key_Escape);
    });
    f->edDescricao->setFocus();
    // Saving the new vehicle puts its key 2 in the revision, and the lookup then shows its plate
    // and client.
    EXPECT_EQ(f->qryTabela.FieldByName("CHVEICULO").AsInteger(), 2);
    EXPECT_EQ(f->lkVeiculo->edLookup->text(), QString("QQQ-1A23"));
    EXPECT_EQ(f->edCliente->text(), QString("MARIA SOUZA"));
}

TEST_F(AgRevisaoTest, TheListOrdersByTheDayToReturnAndStandsOnTheEditedRevision) {
    // Revision 1 is due after revision 2 (10 April against 15 March), so sorting by code or by due
    // date gives opposite orders.
    exec("INSERT INTO TBL_AGREVISAO (CODIGO, DATA_ABERTURA, DATA_RETORNAR, DESCRICAO, CHVEICULO) VALUES "
         "(1, '2024-02-01', '2024-04-10', 'Correia', 1)");
    exec("INSERT INTO TBL_AGREVISAO (CODIGO, DATA_ABERTURA, DATA_RETORNAR, DESCRICAO, CHVEICULO) VALUES "
         "(2, '2024-02-05', '2024-03-15', 'Freios', 1)");
    showMainWindow();
    auto* l = createForm<TFLtAgRevisao>(nullptr);
    ASSERT_EQ(Abre_Form(l, 1), l);
    QCoreApplication::processEvents();
    QStringList titles;
    for (int c = 0; c < l->Grid1->model()->columnCount(); ++c)
        titles << l->Grid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
              (QStringList{"Placa", "Nome", "Dt. Abert.", "Descrição", "Dt. Retornar", "Dt. Retorno"}));
    EXPECT_EQ(l->qryPrincipal.FieldByName("DESCRICAO").AsString(), QString("Freios"));

    // Moves to Correia, the later one, so the editor must open on the current row and not on the
    // first.
    l->qryPrincipal.Last();
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFCadAgRevisao2*>(w);
        ASSERT_NE(f, nullptr);
        QApplication::setActiveWindow(f);
        EXPECT_TRUE(f->PanelBtn1->isVisible());
        EXPECT_EQ(f->edDescricao->text(), QString("Correia"));
        type(f->edRetorno, "09042024");
        save(f);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    QTest::keyClick(l->Grid1, Qt::Key_Return);
    EXPECT_EQ(dateOf(1, "DATA_RETORNO"), QDate(2024, 4, 9));
    // The list has reread the row and still stands on the edited revision.
    EXPECT_EQ(l->qryPrincipal.FieldByName("CODIGO").AsInteger(), 1);
    EXPECT_EQ(l->qryPrincipal.FieldByName("DATA_RETORNO").AsDateTime().date(), QDate(2024, 4, 9));
}
