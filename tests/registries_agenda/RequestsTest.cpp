/*
 * Drives the request lists and editors with simulated keys and clicks, then reads TBL_PENDENCIA to
 * see what was stored. The fixture registers the forms and adds users 2 and 3; rows come either
 * from the editor or straight from request(), which can set up any state. An expected dialog is
 * queued in prompter before the action that raises it, and a FixedClock holds the time for as long
 * as it is in scope.
 */
#include "CadPendenciaU.h"
#include "Clock.h"
#include "DateTimeInput.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FieldGrid.h"
#include "FixedClock.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "LtPendenciaU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {
const QString kRecebe = "Você acaba de receber solicitações! Deseja visualiza-las?";
const QString kRealizada = "Algumas de suas solicitações foram realizadas! Deseja visualiza-las?";
const QString kLidaEditar = "Não é possível editar pois a solicitação já foi lida pelo usuário de destino!";
const QString kLidaExcluir = "Não é possível excluir pois a solicitação já foi lida pelo usuário de destino!";
const QString kAlarmeMaior = "A data e hora do alarme não pode ser maior que a da Pendência!";
const QString kConfirmada = "Não é possível editar pois o usuário de envio já recebeu a confirmação\r" +
                            QString(20, ' ') + "de que a solicitação foi realizada!";
// Stands in for the users editor of a later subsystem.
class FakeUsuario : public TFCadModelo {
public:
    FakeUsuario() {
        // 83 is also the number under which the last test registers this form and grants its
        // rights. COD_USUARIO is the generator that test sets, so the key of a new user is known
        // beforehand.
        applySpec({"Cadastro de Usuários", 83,
                   "select NOME, CODIGO, LOGIN, CHGRUPO from TBL_USUARIO\nwhere CODIGO = :cod", "TBL_USUARIO",
                   "CODIGO", "COD_USUARIO"});
        FieldGrid grid(Panel2, &qryTabela);
        edNome = grid.field("Nome", "NOME");
        edLogin = grid.field("Login", "LOGIN");
    }
    ui::DbEdit* edNome;
    ui::DbEdit* edLogin;

protected:
    // CHGRUPO has no input on this form, so a new user gets group 1 here, after the base handler
    // has run.
    void qryTabelaAfterInsert() override {
        TFCadModelo::qryTabelaAfterInsert();
        field("CHGRUPO").setValue(1);
    }
};

} // namespace

class RequestsTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        FormRegistry::add<TFLtPendencia>();
        FormRegistry::add<TFCadPendencia>();
        FormRegistry::add<TFLtPendencia_Recebe>();
        FormRegistry::add<TFCadPendencia_Recebe>();
        FormRegistry::add<TFLtPendencia_RecebeFim>();
        FormRegistry::add<TFCadPendencia_RecebeFim>();
        FormRegistry::add<TFLtPendencia_Realizado>();
        FormRegistry::add<TFCadPendencia_Realizado>();
        TFLtPendenciaBase::installListSetup();
        // Eight screens, 114 to 121 inclusive, as many as the lists and editors registered above.
        for (int screen = 114; screen <= 121; ++screen)
            setRights(screen, "X", "X", "X", "X");
        // Together with user 1 there are now three users, which is why a request to all gives
        // three rows.
        exec(
            "INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, CHGRUPO, ATIVO) VALUES (3, 'ANA', 'ANA', 1, 'S')");
        exec("INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, CHGRUPO, ATIVO) VALUES (2, 'JOAO', 'JOAO', 1, "
             "'S')");
        Pesquisa_Campo_Vazio = false;
    }
    void TearDown() override {
        // The hook is static and would otherwise stay set for whichever test runs next in this
        // process.
        TModulo::requestListSetup = nullptr;
        RegistriesTest::TearDown();
    }

    // A request of user 1 to user 2, notice in the past, with its three flags.
    int request(const QString& recebido, const QString& realizado, const QString& confirmado,
                const QString& alarme = "S") {
        // The row bypasses the editor, so its text keeps its mixed case, whereas text typed into
        // the editor is stored in capitals. Tests can tell from this whether a column was
        // rewritten.
        exec("INSERT INTO TBL_PENDENCIA (TIPO, DESCRICAO, DT_INICIO, DT_ALARME, ALARME, CH_COD_USUARIO, "
             "CH_COD_USUARIO_ENVIO, USUARIOS_TODOS, RECEBIDO, REALIZADO, REALIZADO_CONFIRMACAO) VALUES "
             "('Ligação', 'Ligar ao cliente', '2024-03-01 08:00', '2024-03-01 08:00', '" +
             alarme + "', 1, 2, 'N', '" + recebido + "', '" + realizado + "', '" + confirmado + "')");
        // The insert names no key, so the highest one is taken as the new row's. That holds as
        // long as keys ascend.
        return scalar("select max(COD_PENDENCIA) from TBL_PENDENCIA").toInt();
    }
    QString column(int key, const QString& name) {
        return scalar(QString("select %1 from TBL_PENDENCIA where COD_PENDENCIA = %2").arg(name).arg(key))
            .toString();
    }
    int count() { return scalar("select count(*) from TBL_PENDENCIA").toInt(); }

    static void type(QWidget* w, const QString& text) {
        // Keys are added at the cursor; text already in the input is not replaced.
        w->setFocus();
        QTest::keyClicks(w, text);
    }
    // A date and time typed into its masked input from the start.
    static void typeMoment(DateTimeInput* w, const QString& digits) {
        w->setFocus();
        // Home puts the cursor on the first position of the mask. Only digits are sent:
        // 010320241000 stands for 01/03/2024 10:00.
        QTest::keyClick(w, Qt::Key_Home);
        QTest::keyClicks(w, digits);
    }
    // Clicks a radio button of a group on its circle.
    static void choose(ui::DbRadioGroup* group, int item) {
        QRadioButton* b = group->item(item);
        // Without a point the click would land in the centre of the widget, which on a wide button
        // can lie beyond its label and select nothing.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // The input typed into last still has the focus when this key arrives, so its text must reach
    // the field without the input being left.
    static void save(QWidget* f) { QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier); }

    // The keys a list shows, opened as `user`.
    template <class L> QList<int> keysShown(int user) {
        // The login comes before the list is opened because the rows depend on the user. It stays
        // in force afterwards, so a caller that needs another user must log in again.
        loginAs(user, 1, "A", "USUARIO");
        auto* l = createForm<L>(nullptr);
        // ASSERT_EQ cannot be used here: it returns without a value, and this function returns a
        // list.
        EXPECT_EQ(Abre_Form(l, 1), l);
        QList<int> keys;
        for (l->qryPrincipal.First(); !l->qryPrincipal.Eof(); l->qryPrincipal.Next())
            keys << l->qryPrincipal.FieldByName("COD_PENDENCIA").AsInteger();
        delete l;
        return keys;
    }
};

TEST_F(RequestsTest, ARequestToAllUsersGivesOneRowEachSavedTogether) {
    const QDateTime now(QDate(2024, 3, 1), QTime(9, 30));
    // A new request takes its start and notice from the clock, so fixing it lets the query below
    // compare them with 09:30.
    os::FixedClock clock(now);
    auto* f = openEditor<TFCadPendencia>(true);
    // A new request starts as a memo to all users, so the description is all that has to be typed
    // before saving.
    EXPECT_EQ(f->qryTabela.FieldByName("TIPO").AsString(), QString("Memorando"));
    EXPECT_FALSE(f->lkUsuario->isEnabled()) << "\"Todos\" needs no user";
    type(f->mmDescricao, "Trazer o orcamento");
    save(f);

    EXPECT_EQ(rows("select CH_COD_USUARIO_ENVIO, CH_COD_USUARIO, TIPO, DESCRICAO, USUARIOS_TODOS, RECEBIDO, "
                   "RESPOSTA_DESC from TBL_PENDENCIA order by CH_COD_USUARIO_ENVIO"),
              (QStringList{"1|1|Memorando|TRAZER O ORCAMENTO|S|N|", "2|1|Memorando|TRAZER O ORCAMENTO|S|N|",
                           "3|1|Memorando|TRAZER O ORCAMENTO|S|N|"}));
    // Three distinct keys with equal moments: each user has a separate row, and the untouched
    // notice equals the start.
    EXPECT_EQ(scalar("select count(distinct COD_PENDENCIA) from TBL_PENDENCIA where DT_INICIO = DT_ALARME "
                     "and DT_INICIO = '2024-03-01 09:30' and DT_FIM is null")
                  .toInt(),
              3);
    EXPECT_EQ(f->qryTabela.FieldByName("CH_COD_USUARIO_ENVIO").AsInteger(), 1) << "the first user's row";
    // The editor stays on one of the three rows after saving. Its key separates the row changed
    // next from the other two.
    const int key = f->keyField().AsInteger();

    // a later change touches its own row only
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->mmDescricao->setFocus();
    // Ctrl+End moves to the end of the text, so the word is appended.
    QTest::keyClick(f->mmDescricao, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(f->mmDescricao, " hoje");
    save(f);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(column(key, "DESCRICAO"), QString("TRAZER O ORCAMENTO HOJE"));
    EXPECT_EQ(rows(QString("select DESCRICAO from TBL_PENDENCIA where COD_PENDENCIA <> %1").arg(key)),
              (QStringList{"TRAZER O ORCAMENTO", "TRAZER O ORCAMENTO"}));
}

TEST_F(RequestsTest, AFailureAtTheThirdUserLeavesNoRowAndTheRequestOnScreen) {
    exec("CREATE EXCEPTION E_GRAVACAO 'Falha de gravação'");
    // The trigger fails only for user 3, when the rows of users 1 and 2 have already been
    // inserted. A count of zero therefore proves that the whole group is undone, not just the
    // failing row.
    exec("CREATE TRIGGER T_FALHA FOR TBL_PENDENCIA ACTIVE BEFORE INSERT POSITION 9 AS BEGIN "
         "IF (NEW.CH_COD_USUARIO_ENVIO = 3) THEN EXCEPTION E_GRAVACAO; END");
    auto* f = openEditor<TFCadPendencia>(true);
    type(f->mmDescricao, "Conferir estoque");
    prompter.expect("Falha de gravação");
    save(f);
    EXPECT_EQ(count(), 0);
    // The editor is still inserting and keeps the typed text, so the user could save again without
    // retyping.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryTabela.FieldByName("DESCRICAO").AsString(), QString("CONFERIR ESTOQUE"));

    // given up: no insertion is recorded in the change history
    prompter.expect("Deseja Salvar as alterações?", "Não");
    f->close();
    // The failed save must not leave a history entry behind either, although two of its inserts
    // had gone through.
    EXPECT_EQ(scalar("select count(*) from TBL_HIST_CADASTRO where TIPO = 'I'").toInt(), 0);

    // With the trigger gone the same entry succeeds, so the failure left nothing behind that
    // blocks a later save.
    exec("DROP TRIGGER T_FALHA");
    f = openEditor<TFCadPendencia>(true);
    type(f->mmDescricao, "Conferir estoque");
    save(f);
    EXPECT_EQ(rows("select CH_COD_USUARIO_ENVIO, DESCRICAO from TBL_PENDENCIA order by 1"),
              (QStringList{"1|CONFERIR ESTOQUE", "2|CONFERIR ESTOQUE", "3|CONFERIR ESTOQUE"}));
}

TEST_F(RequestsTest, OneChosenUserAndTheNoticeRules) {
    os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
    auto* f = openEditor<TFCadPendencia>(true);
    type(f->mmDescricao, "Pagar fornecedor");
    // Item 1 means one chosen user: it sets USUARIOS_TODOS to 'N' and enables the lookup, which
    // then becomes mandatory.
    choose(f->rgUsuarios, 1);
    EXPECT_EQ(f->qryTabela.FieldByName("USUARIOS_TODOS").AsString(), QString("N"));
    EXPECT_TRUE(f->lkUsuario->isEnabled());
    prompter.expect("O campo \"Usuário Solicitado\" é de preenchimento obrigatório!");
    save(f);
    EXPECT_EQ(count(), 0);

    type(f->lkUsuario->edLookup, "JOA");
    f->mmLocal->setFocus(); // leaving searches; the only match is taken
    EXPECT_EQ(f->qryTabela.FieldByName("CH_COD_USUARIO_ENVIO").AsInteger(), 2);
    EXPECT_EQ(f->lkUsuario->edLookup->text(), QString("JOAO"));

    // The start is still the default 09:30, so a notice at 10:00 is later and the save is refused.
    typeMoment(f->edAlarme, "010320241000");
    prompter.expect(kAlarmeMaior);
    save(f);
    EXPECT_EQ(count(), 0);

    f->edAlarme->setFocus();
    // Selecting everything and deleting empties the notice. The save then fills it with the start,
    // 09:30, which is no longer too late.
    QTest::keyClick(f->edAlarme, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f->edAlarme, Qt::Key_Delete);
    save(f);
    EXPECT_EQ(rows("select CH_COD_USUARIO_ENVIO, USUARIOS_TODOS from TBL_PENDENCIA"), QStringList{"2|N"});
    EXPECT_EQ(scalar("select DT_ALARME from TBL_PENDENCIA").toDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(9, 30)));
}

TEST_F(RequestsTest, EachStateShowsInItsListsAndGuardsTheAuthorsChanges) {
    const int written = request("N", "N", "N");
    const int delivered = request("S", "N", "N");
    const int carried = request("S", "S", "N");
    const int confirmed = request("S", "S", "S");
    // Differs from the confirmed request only in ALARME 'N'. That keeps it out of the three other
    // lists; the author's own list still shows it.
    const int noNotice = request("S", "S", "S", "N");
    showMainWindow();
    QList<int> all = keysShown<TFLtPendencia>(1);
    std::sort(all.begin(), all.end()); // all start at once
    EXPECT_EQ(all, (QList<int>{written, delivered, carried, confirmed, noNotice}));
    // Each list goes by the flags: the first takes requests delivered but not carried out, the
    // second those carried out, confirmed or not, and the third, for the author, only confirmed
    // ones.
    EXPECT_EQ(keysShown<TFLtPendencia_Recebe>(2), QList<int>{delivered});
    EXPECT_EQ(keysShown<TFLtPendencia_RecebeFim>(2), (QList<int>{carried, confirmed}));
    EXPECT_EQ(keysShown<TFLtPendencia_Realizado>(1), QList<int>{confirmed});
    EXPECT_TRUE(keysShown<TFLtPendencia>(2).isEmpty()) << "another author's requests";

    // The last keysShown call left user 2 logged in, and these checks are about the author.
    loginAs(1, 1, "A", "ADMINISTRADOR");
    for (int key : {delivered, carried, confirmed}) {
        SCOPED_TRACE(key);
        auto* f = openEditor<TFCadPendencia>(false, key);
        // From delivery on, the author gets the same refusal in each later state, for editing as
        // well as for deleting.
        prompter.expect(kLidaEditar);
        QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        prompter.expect(kLidaExcluir);
        QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
        delete f;
    }
    EXPECT_EQ(count(), 5);

    // delivered while the author's list was open: read again before deleting
    auto* l = createForm<TFLtPendencia>(nullptr);
    ASSERT_EQ(Abre_Form(l, 1), l);
    // The Delete key acts on the current row, so the list is first placed on the request still
    // unread.
    ASSERT_TRUE(l->qryPrincipal.Locate("COD_PENDENCIA", written));
    // Only the table changes; the open list still holds 'N'. A deletion that trusted the list
    // would remove a request its recipient has already received.
    exec(QString("UPDATE TBL_PENDENCIA SET RECEBIDO = 'S' WHERE COD_PENDENCIA = %1").arg(written));
    prompter.expect(kLidaExcluir);
    QTest::keyClick(l->Grid1, Qt::Key_Delete);
    EXPECT_EQ(count(), 5);
    // The flag goes back without reloading the list, and the same key now asks and deletes, so the
    // decision follows the table at the moment of the key press.
    exec(QString("UPDATE TBL_PENDENCIA SET RECEBIDO = 'N' WHERE COD_PENDENCIA = %1").arg(written));
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::keyClick(l->Grid1, Qt::Key_Delete);
    EXPECT_EQ(count(), 4);
}

TEST_F(RequestsTest, ARequestReachesItsRecipientOnlyAfterItsNoticeMoment) {
    {
        // The block limits the life of the clock, so each later step can set its own moment. At
        // 09:00 the request is written with its start at 11:00 and its notice at 10:00.
        os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
        auto* f = openEditor<TFCadPendencia>(true);
        type(f->mmDescricao, "Reuniao com o fornecedor");
        choose(f->rgUsuarios, 1);
        type(f->lkUsuario->edLookup, "JOA");
        typeMoment(f->edInicio, "010320241100");
        typeMoment(f->edAlarme, "010320241000");
        save(f);
        delete f;
    }
    const int key = scalar("select COD_PENDENCIA from TBL_PENDENCIA").toInt();
    showMainWindow();
    loginAs(2, 1, "A", "JOAO");
    {
        os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(9, 59)));
        // One minute before the notice the timer neither asks nor marks the request as received.
        Modulo->SOLICITACAOTimer();
        EXPECT_TRUE(prompter.shown.isEmpty());
        EXPECT_EQ(column(key, "RECEBIDO"), QString("N"));
    }
    {
        // Thirty seconds past the notice the timer asks, and "Sim" opens the list of received
        // requests.
        os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(10, 0, 30)));
        prompter.expect(kRecebe, "Sim");
        Modulo->SOLICITACAOTimer();
    }
    TFLtPendencia_Recebe* aberta = nullptr;
    // The timer opened the list itself and returns no pointer, so the form is looked up among the
    // live ones.
    for (TForm* w : FormRegistry::liveForms())
        if (auto* l = qobject_cast<TFLtPendencia_Recebe*>(w)) aberta = l;
    ASSERT_NE(aberta, nullptr);
    EXPECT_EQ(aberta->qryPrincipal.RecordCount(), 1);
    EXPECT_EQ(aberta->qryPrincipal.FieldByName("COD_PENDENCIA").AsInteger(), key);
    EXPECT_EQ(aberta->qryPrincipal.FieldByName("RECEBIDO").AsString(), QString("N")) << "read before marked";
    EXPECT_EQ(aberta->qryPrincipal.FieldByName("NOME_ENVIADO").AsString(), QString("ADMINISTRADOR"));
    // The table already says 'S' while the open list shows 'N': the rows are loaded first and
    // marked afterwards. Marked first, they would no longer look new in the list.
    EXPECT_EQ(column(key, "RECEBIDO"), QString("S"));
    delete aberta;
    // Opened directly, this list takes only rows with RECEBIDO 'S', so the key appears because the
    // timer marked it.
    EXPECT_EQ(keysShown<TFLtPendencia_Recebe>(2), QList<int>{key});
}

TEST_F(RequestsTest, TheRecipientAnswersAndTheConfirmationClosesTheRequest) {
    const int key = request("S", "N", "N");
    loginAs(2, 1, "A", "JOAO");
    auto* f = openEditor<TFCadPendencia_Recebe>(false, key);
    EXPECT_FALSE(f->spIncluir->isVisible());
    EXPECT_FALSE(f->spExcluir->isVisible());
    EXPECT_EQ(f->edEnvio->text(), QString("ADMINISTRADOR"));
    type(f->mmDescricao, "x"); // the request itself is read-only
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    type(f->mmResposta, "Cliente avisado");
    // Item 0 sets REALIZADO to 'S', which moves the request from delivered to carried out.
    choose(f->rgRealizado, 0);
    save(f);
    // The answer is in capitals but the description keeps its mixed case, so saving the answer
    // left the author's text alone.
    EXPECT_EQ(rows(QString("select REALIZADO, RESPOSTA_DESC, DESCRICAO from TBL_PENDENCIA where "
                           "COD_PENDENCIA = %1")
                       .arg(key)),
              QStringList{"S|CLIENTE AVISADO|Ligar ao cliente"});
    delete f;

    // the author's check confirms it: no more changes
    loginAs(1, 1, "A", "ADMINISTRADOR");
    {
        os::FixedClock clock(QDateTime(QDate(2024, 3, 1), QTime(14, 0)));
        // Answering "Não" only declines to open the list. The author has been told, and that alone
        // confirms the request, as the refusal below shows.
        prompter.expect(kRealizada, "Não");
        Modulo->SOLICITACAO_REALIZADATimer();
    }
    loginAs(2, 1, "A", "JOAO");
    auto* fim = openEditor<TFCadPendencia_RecebeFim>(false, key);
    // The refusal comes with the first key typed into the answer, before the table enters edit
    // state, so the stored answer cannot change.
    prompter.expect(kConfirmada);
    type(fim->mmResposta, "!");
    EXPECT_EQ(fim->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(column(key, "RESPOSTA_DESC"), QString("CLIENTE AVISADO"));
    delete fim;

    // the author's view only shows it
    loginAs(1, 1, "A", "ADMINISTRADOR");
    auto* v = openEditor<TFCadPendencia_Realizado>(false, key);
    for (QToolButton* b : {v->spIncluir, v->spEditar, v->spSalvar, v->spExcluir, v->spCancelar})
        EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(v->mmResposta->toPlainText(), QString("CLIENTE AVISADO"));
    type(v->mmResposta, "?");
    // Hiding the buttons does not by itself disable the shortcut, so Ctrl+E is tried as well.
    QTest::keyClick(v, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(v->qryTabela.State(), db::DataSetState::Browse);
}

TEST_F(RequestsTest, TheRecipientMayBeANewUserAddedFromTheRequest) {
    FormRegistry::add("TFCadUsuario", 83, [] { return static_cast<TForm*>(new FakeUsuario); });
    setRights(83, "X", "X", "X", "X");
    // The fixture inserted users with fixed keys up to 3 without using the generator. Starting
    // from 3 makes the next key 4 and avoids a duplicate.
    exec("SET GENERATOR COD_USUARIO TO 3");
    auto* f = openEditor<TFCadPendencia>(true);
    choose(f->rgUsuarios, 1);
    ModalScript modal;
    // The steps are queued before Insert is pressed, because that key opens a modal dialog and
    // does not return until it closes.
    modal.then([](QDialog* w) {
        auto* u = dynamic_cast<FakeUsuario*>(w);
        ASSERT_NE(u, nullptr);
        // Focus and shortcuts work in the active window, so the dialog is made active before
        // anything is typed.
        QApplication::setActiveWindow(u);
        EXPECT_TRUE(u->Inclusao);
        EXPECT_FALSE(u->PanelBtn1->isVisible());
        type(u->edNome, "PEDRO");
        type(u->edLogin, "PEDRO");
        save(u);
        // Escape closes the saved editor and control returns to the request.
        QTest::keyClick(u, Qt::Key_Escape);
    });
    f->lkUsuario->edLookup->setFocus();
    QTest::keyClick(f->lkUsuario->edLookup, Qt::Key_Insert);
    // The lookup takes over the new user by itself: key 4 goes into the field and the name into
    // the input, with no search.
    EXPECT_EQ(f->qryTabela.FieldByName("CH_COD_USUARIO_ENVIO").AsInteger(), 4);
    EXPECT_EQ(f->lkUsuario->edLookup->text(), QString("PEDRO"));
    type(f->mmDescricao, "Boas-vindas");
    save(f);
    EXPECT_EQ(rows("select CH_COD_USUARIO_ENVIO, USUARIOS_TODOS from TBL_PENDENCIA"), QStringList{"4|N"});
}
