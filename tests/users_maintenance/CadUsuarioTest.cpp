/*
 * Drives the user editor through its own controls and checks the rows of TBL_USUARIO, in places
 * also by logging in through the login window. Ctrl+S posts the record and Ctrl+F closes the
 * window; a refused save shows a message and leaves the record in edit or insert. The chosen group
 * steers the rest of the form: its type decides whether a contact is asked for and which contacts
 * are offered. Small editors stand in for other windows that open the user editor or are opened
 * from it.
 */
#include "FieldGrid.h"
#include "LoginU.h"
#include "UsersFixture.h"

#include <QFrame>

namespace {

const QString kContatoObrigatorio = "O campo \"Contato\" é de preenchimento obrigatório!";

// Stand-in for the contact editor of another subsystem: records how it was opened.
class TFCadClienteFalso : public TFCadModelo {
public:
    TFCadClienteFalso() {
        setWindowTitle("Cadastro de Contatos");
        // CODIGO is selected along with the name because it is the key by which upTabela finds the
        // row to update.
        qryTabela.setSQL("select C.NOME, C.CODIGO from TBL_CLIENTE C\nwhere C.CODIGO = :cod");
        upTabela.setTable("TBL_CLIENTE", {"CODIGO"});
    }
};

// A notice editor with a user lookup, as the requests have: F2 in the lookup edits the chosen user.
class TFAvisoTeste : public TFCadModelo {
public:
    TFAvisoTeste() {
        setWindowTitle("Aviso");
        // TBL_AVISO_TESTE is created by the test itself, so this editor can be opened only after
        // that statement has run.
        qryTabela.setSQL(
            "select A.TEXTO, A.CODIGO, A.CH_USUARIO from TBL_AVISO_TESTE A\nwhere A.CODIGO = :cod");
        upTabela.setTable("TBL_AVISO_TESTE", {"CODIGO"});
        FieldGrid grid(Panel2, &qryTabela);
        // The field stores the user's code in CH_USUARIO and shows the matching NOME of
        // TBL_USUARIO. The editor for F2 is given by class name, so it is looked up in the
        // registry when needed.
        lkUsuario = grid.field<TLookupField>("Usuário", "CH_USUARIO");
        lkUsuario->TabelaDescricao = "TBL_USUARIO";
        lkUsuario->CampoDescricao = "NOME";
        lkUsuario->ClasseEditor = "TFCadUsuario";
    }
    TLookupField* lkUsuario;
};

} // namespace

class CadUsuarioTest : public UsersTest {
protected:
    // Logs in through the login window; true when it accepted.
    bool loginAceito(const QString& login, const QString& senha) {
        // Starts at a value that is neither Accepted nor Rejected, so it cannot pass for an answer
        // of the window.
        int result = -1;
        {
            ModalScript script;
            script.then([&](QDialog* w) {
                auto* l = static_cast<TFLogin*>(w);
                retype(l->EditLogin, login);
                retype(l->EditSenha, senha);
                QTest::keyClick(l->EditSenha, Qt::Key_Return);
                // A refused login leaves the window open. It is dismissed here, or ShowModal()
                // would never return; the result is then Rejected and the helper gives false.
                if (l->isVisible()) l->reject();
            });
            result = createForm<TFLogin>(nullptr)->ShowModal();
        }
        return result == QDialog::Accepted;
    }
};

TEST_F(CadUsuarioTest, ANewUserTypedInTheEditorLogsIn) {
    TFCadUsuario* f = novoUsuario();
    ASSERT_FALSE(f->Refused());
    EXPECT_EQ(f->windowTitle(), "Cadastro de Usuários");
    EXPECT_EQ(f->Tag, 83);
    EXPECT_FALSE(f->Panel1->isVisible()); // a new user has no group yet
    EXPECT_EQ(f->ED_SENHA->echoMode(), QLineEdit::Password);

    retype(f->edLogin, "carlos");
    retype(f->edNome, "carlos dias");
    retype(f->ED_SENHA, QString::fromUtf8("AÇÃO"));
    // A part of the description is enough when it matches one group: VEND finds VENDAS.
    choose(f->lkGrupo, "VEND");
    EXPECT_EQ(f->lkGrupo->edLookup->text(), "VENDAS");
    EXPECT_TRUE(f->Panel1->isVisible());
    choose(f->lkVendedor, "ANA");
    ctrl(f->edNome, Qt::Key_S);

    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // An empty box means "no new password" at the next save, so the typed text must not stay in
    // it.
    EXPECT_TRUE(f->ED_SENHA->text().isEmpty());
    // The columns are code, login, name, password digest, group, active flag and contact. Login
    // and name were typed in lower case and are stored in upper case.
    EXPECT_EQ(usuarios().last(), "4|CARLOS|CARLOS DIAS|e0c67102fea0b86f6cab71744b625a|2|S|1");
    EXPECT_EQ(scalar("select DATAHORA from TBL_USUARIO where CODIGO = 4").toDateTime(),
              QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
    // The save refreshes these two values. They stand for the login and name already accepted for
    // this record, which a later save need not check again.
    EXPECT_EQ(f->Login_Carregado, "CARLOS");
    EXPECT_EQ(f->Nome_Carregado, "CARLOS DIAS");
    ctrl(f->edNome, Qt::Key_F);
    // Users leave no change history.
    EXPECT_EQ(scalar("select count(*) from TBL_HIST_CADASTRO").toInt(), 0);

    prompter.expect("Usuário ou senha incorretos!");
    // Accents count: the same word without them gives another digest and is refused. The message
    // queued above is for this attempt only, and the next one must show none.
    EXPECT_FALSE(loginAceito("CARLOS", "ACAO"));
    EXPECT_TRUE(loginAceito("CARLOS", QString::fromUtf8("AÇÃO")));
    EXPECT_EQ(Cod_Usuario, 4);
    EXPECT_EQ(Tipo_Grupo, "U");
    EXPECT_EQ(Nome_Usuario, "CARLOS DIAS");
}

TEST_F(CadUsuarioTest, AnEmptyPasswordKeepsTheDigestAndATypedOneReplacesIt) {
    const QString antes = usuarios().at(1);
    TFCadUsuario* f = usuario(2);
    EXPECT_TRUE(f->Panel1->isVisible()); // the group has a type
    EXPECT_EQ(f->lkVendedor->edLookup->text(), "ANA COSTA");
    retype(f->edNome, "JOAO SILVA SANTOS");
    ctrl(f->edNome, Qt::Key_S);
    // The whole row is compared, so this also proves that digest, group and contact did not
    // change. The login JOAO does not contain the replaced text, so only the name differs.
    EXPECT_EQ(usuarios().at(1), QString(antes).replace("JOAO SILVA", "JOAO SILVA SANTOS"));

    // Typing the password alone puts the record in edit; blanks only are digested as the empty text.
    f->ED_SENHA->setFocus();
    type(f->ED_SENHA, "   ");
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    ctrl(f->ED_SENHA, Qt::Key_S);
    EXPECT_EQ(scalar("select SENHA from TBL_USUARIO where CODIGO = 2").toString(),
              "d41d8cd98f00b204e9800998ecf842");
    retype(f->ED_SENHA, "nova1"); // upper-cased as typed
    ctrl(f->ED_SENHA, Qt::Key_S);
    EXPECT_EQ(scalar("select SENHA from TBL_USUARIO where CODIGO = 2").toString(), Senha_Digest("NOVA1"));
    ctrl(f->edNome, Qt::Key_F);
    // Logging in proves that the editor and the login window digest a password in the same way.
    EXPECT_TRUE(loginAceito("JOAO", "NOVA1"));
}

TEST_F(CadUsuarioTest, RefusalsWriteNothing) {
    // An existing name with a quote, against which the two quoted cases below must find a
    // duplicate.
    addUsuario(4, "OHARA", "O'HARA", "X", 2, 1);
    struct Case {
        const char* what;
        int codigo; // 0: a new user
        std::function<void(TFCadUsuario*)> fill;
        QString message;
        QString title;
        std::function<QWidget*(TFCadUsuario*)> focus; // none: the focus is not moved
    };
    auto novo = [](const QString& login, const QString& nome, const QString& senha, bool contato = true) {
        // Captures by copy, because the returned function runs long after the arguments of this
        // call are gone.
        return [=](TFCadUsuario* f) {
            retype(f->edLogin, login);
            retype(f->edNome, nome);
            // An empty argument leaves the password box untouched, which is how the case without a
            // password is made.
            if (!senha.isEmpty()) retype(f->ED_SENHA, senha);
            choose(f->lkGrupo, "VENDAS");
            if (contato) choose(f->lkVendedor, "ANA");
        };
    };
    // Duplicates send the focus to the name, even when it is the login that is taken.
    auto nome = [](TFCadUsuario* f) -> QWidget* { return f->edNome; };
    const QString suporte = "Login ou Nome (KQOW) não podem ser criados! Insira outro Nome e Login";
    const Case cases[] = {
        {"support login typed in lower case", 0, novo("kqow", "OUTRO", "X"), suporte, "Informação", {}},
        {"support name on an existing user",
         2,
         [](TFCadUsuario* f) { retype(f->edNome, "kqow"); },
         suporte,
         "Informação",
         {}},
        {"new user without password", 0, novo("NOVO", "NOVO", {}), "Senha em branco!", "Erro",
         [](TFCadUsuario* f) -> QWidget* { return f->ED_SENHA; }},
        {"new user, login taken", 0, novo("joao", "OUTRO", "X"), "Login / Usuário já cadastrado!", "Erro",
         nome},
        {"new user, name taken", 0, novo("OUTRO", "MARIA LUZ", "X"), "Login / Usuário já cadastrado!", "Erro",
         nome},
        {"existing user, login taken", 2, [](TFCadUsuario* f) { retype(f->edLogin, "MARIA"); },
         "Login já cadastrado!", "Erro", nome},
        {"existing user, name taken", 2, [](TFCadUsuario* f) { retype(f->edNome, "MARIA LUZ"); },
         "Login já cadastrado!", "Erro", nome},
        // A name with a quote (pasted or prefilled) is compared as a value, never spliced into the SQL.
        {"existing user, quoted name taken", 2,
         [](TFCadUsuario* f) {
             // Assigning a field directly needs a record already in edit. Typing starts the edit
             // by itself, but the assignment below does not.
             ctrl(f->edNome, Qt::Key_E);
             f->qryTabela.FieldByName("NOME").setAsString("O'HARA");
         },
         "Login já cadastrado!", "Erro", nome},
        {"new user, quoted name taken", 0,
         [novo](TFCadUsuario* f) {
             // Fills a valid new user first and then replaces the name. The record is already
             // being inserted, so no edit key is needed.
             novo("OUTRO", "OUTRO", "X")(f);
             f->qryTabela.FieldByName("NOME").setAsString("O'HARA");
         },
         "Login / Usuário já cadastrado!", "Erro", nome},
        {"group chosen without contact", 0, novo("NOVO", "NOVO", "X", false), kContatoObrigatorio, "Alerta",
         [](TFCadUsuario* f) -> QWidget* { return f->lkVendedor->edLookup; }},
        {"existing user whose group is changed, contact cleared", 2,
         [](TFCadUsuario* f) {
             // Both groups have a type, so the contact stays mandatory after the change, and
             // clearing it must stop the save.
             choose(f->lkGrupo, "OFICINA");
             click(f->lkVendedor->sbLimpa);
         },
         kContatoObrigatorio, "Alerta", [](TFCadUsuario* f) -> QWidget* { return f->lkVendedor->edLookup; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList antes = usuarios();
        TFCadUsuario* f = c.codigo ? usuario(c.codigo) : novoUsuario();
        c.fill(f);
        // Taken after filling and before saving: it is the reference for the cases whose refusal
        // must leave the focus where it was.
        QWidget* focoAntes = QApplication::focusWidget();
        prompter.expect(c.message);
        ctrl(f->edNome, Qt::Key_S);
        EXPECT_EQ(prompter.pending(), 0);
        // The check for an empty list keeps last() from being called when no message came; the
        // case then fails on the title instead of crashing.
        EXPECT_EQ(prompter.titles.isEmpty() ? QString() : prompter.titles.last(), c.title);
        // A refusal must keep the record open with what was typed, so that the user can correct it
        // and save again.
        EXPECT_TRUE(f->qryTabela.State() == db::DataSetState::Edit ||
                    f->qryTabela.State() == db::DataSetState::Insert);
        EXPECT_EQ(QApplication::focusWidget(), c.focus ? c.focus(f) : focoAntes);
        EXPECT_EQ(usuarios(), antes);
        // Drops the refused changes before the window is destroyed, so that the next case finds
        // the same users.
        f->qryTabela.Cancel();
        delete f;
    }
}

TEST_F(CadUsuarioTest, TheContactSearchFollowsTheGroupType) {
    struct Case {
        QString grupo;
        QStringList oferecidos; // empty: nothing is searched
        QString titulo;
        bool pergunta; // nothing found asks whether to add one
    };
    // The group OFICINA narrows the search to two contacts and leaves out ANA COSTA, and the title
    // changes with it. VENDAS and ADMIN offer the same three and differ only in the question asked
    // when nothing is found.
    const Case cases[] = {
        {"VENDAS", {"1|ANA COSTA", "2|BETO SOUZA", "3|BRUNO LIMA"}, "VELKORA - Contatos Selecionados", true},
        {"ADMIN", {"1|ANA COSTA", "2|BETO SOUZA", "3|BRUNO LIMA"}, "VELKORA - Contatos Selecionados", false},
        {"OFICINA", {"2|BETO SOUZA", "3|BRUNO LIMA"}, "VELKORA - Mecânico Selecionados", false},
        {"DIVERSOS", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grupo.toStdString());
        TFCadUsuario* f = novoUsuario();
        choose(f->lkGrupo, c.grupo);
        // A group without a type asks for no contact.
        ASSERT_EQ(f->Panel1->isVisible(), !c.oferecidos.isEmpty());
        if (c.oferecidos.isEmpty()) {
            f->qryTabela.Cancel();
            delete f;
            continue;
        }
        {
            ModalScript script;
            if (!c.oferecidos.isEmpty())
                script.then([&](QDialog* w) {
                    auto* pick = qobject_cast<TFFiltro*>(w);
                    ASSERT_NE(pick, nullptr);
                    EXPECT_EQ(pick->windowTitle(), c.titulo);
                    EXPECT_EQ(offered(pick), c.oferecidos);
                    click(pick->spOk); // the first row
                });
            QTest::keyClick(f->lkVendedor->edLookup, Qt::Key_F3);
        }
        // A reference, so the two checks below read the field as it stands at that moment: first
        // after the pick, then after the failed search.
        const db::Field& contato = f->qryTabela.FieldByName("CH_COD_VENDEDOR");
        // The part before the first bar is the code: "2|BETO SOUZA" gives 2, the row the script
        // accepts.
        const QString escolhido =
            c.oferecidos.isEmpty() ? QString() : c.oferecidos.first().section('|', 0, 0);
        EXPECT_EQ(contato.AsString(), escolhido);
        if (!c.oferecidos.isEmpty()) {
            // The messages come in this order. Where no question is expected only the first is
            // queued, so an extra question would be noticed.
            prompter.expect("Nenhum registro localizado!!!");
            if (c.pergunta) prompter.expect("Contato não encontrado(a)!", "Não");
        }
        choose(f->lkVendedor, "ZZZ");
        EXPECT_EQ(prompter.pending(), 0);
        // "Não" clears the contact; without the question the focus only goes back to the edit.
        EXPECT_EQ(contato.AsString(), c.pergunta ? QString() : escolhido);
        f->qryTabela.Cancel();
        delete f;
    }
}

TEST_F(CadUsuarioTest, AUserIsSavedIntoAGroupWithoutAType) {
    TFCadUsuario* f = novoUsuario();
    retype(f->edLogin, "pedro");
    retype(f->edNome, "pedro alves");
    retype(f->ED_SENHA, "abc");
    choose(f->lkGrupo, "DIVERSOS");
    EXPECT_FALSE(f->Panel1->isVisible());
    ctrl(f->edNome, Qt::Key_S);
    EXPECT_EQ(prompter.shown, QStringList{});
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // The row ends with an empty contact, since a group without a type asks for none.
    EXPECT_EQ(usuarios().last(), "4|PEDRO|PEDRO ALVES|" + Senha_Digest("ABC") + "|4|S|");

    // Moved from a typed group to one without a type, a user keeps saving.
    TFCadUsuario* g = usuario(3);
    EXPECT_TRUE(g->Panel1->isVisible());
    choose(g->lkGrupo, "DIVERSOS");
    EXPECT_FALSE(g->Panel1->isVisible());
    ctrl(g->edNome, Qt::Key_S);
    EXPECT_EQ(g->qryTabela.State(), db::DataSetState::Browse);
    // The group is now 4 but the contact is still 2: hiding the panel does not clear the field.
    EXPECT_EQ(usuarios().at(2), "3|MARIA|MARIA LUZ|" + Senha_Digest("SENHA1") + "|4|S|2");
    // Back to a typed group, the contact is asked for again.
    choose(g->lkGrupo, "OFICINA");
    EXPECT_TRUE(g->Panel1->isVisible());
    QTest::mouseClick(g->lkVendedor->sbLimpa, Qt::LeftButton);
    prompter.expect(kContatoObrigatorio);
    ctrl(g->edNome, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    // The refused save leaves the earlier row in place, with group 4 and contact 2, although the
    // window shows OFICINA and no contact.
    EXPECT_EQ(usuarios().at(2), "3|MARIA|MARIA LUZ|" + Senha_Digest("SENHA1") + "|4|S|2");
}

TEST_F(CadUsuarioTest, OnlyAnAdministratorChoosesTheGroup) {
    // The login is of type U and opens its own record, so the group is locked even for the user's
    // own row.
    loginAs(2, 2, "U", "JOAO SILVA");
    TFCadUsuario* f = usuario(2);
    QLineEdit* edGrupo = f->lkGrupo->edLookup;
    EXPECT_EQ(edGrupo->text(), "VENDAS");
    EXPECT_TRUE(edGrupo->isReadOnly());
    EXPECT_FALSE(f->lkGrupo->sbPesquisa->isEnabled());
    EXPECT_FALSE(f->lkGrupo->sbNovo->isEnabled());
    // F3 and F2 open neither the pick list nor the group editor (an unexpected window fails the test).
    {
        ModalScript script;
        edGrupo->setFocus();
        QTest::keyClick(edGrupo, Qt::Key_F3);
        QTest::keyClick(edGrupo, Qt::Key_F2);
    }
    EXPECT_EQ(f->qryTabela.FieldByName("CHGRUPO").AsInteger(), 2);
    delete f;

    // The same record is opened again under a login of type A, so the login is what makes the
    // difference between the two halves.
    loginAs(1, 1, "A", "ADMINISTRADOR");
    f = usuario(2);
    EXPECT_FALSE(f->lkGrupo->edLookup->isReadOnly());
    EXPECT_TRUE(f->lkGrupo->sbPesquisa->isEnabled());
    EXPECT_TRUE(f->lkGrupo->sbNovo->isEnabled());
}

TEST_F(CadUsuarioTest, TheGroupEditorOpensFromTheGroupLookup) {
    TFCadUsuario* f = novoUsuario();
    retype(f->edLogin, "LIA");
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* g = qobject_cast<TFCadGrupo*>(w);
            ASSERT_NE(g, nullptr);
            // The lookup is still empty, so F2 opens the editor to add a group and not to change
            // one.
            EXPECT_TRUE(g->Inclusao);
            EXPECT_FALSE(g->PanelBtn1->isVisible());
            retype(g->edDescricao, "balcao");
            click(g->rgTipo->item(1));
            ctrl(g->edDescricao, Qt::Key_S);
            ctrl(g->edDescricao, Qt::Key_F);
        });
        f->lkGrupo->edLookup->setFocus();
        QTest::keyClick(f->lkGrupo->edLookup, Qt::Key_F2);
    }
    // The code of the group added in the inner window comes back to the lookup, and its type, U,
    // brings up the contact panel.
    EXPECT_EQ(f->qryTabela.FieldByName("CHGRUPO").AsInteger(), 5);
    EXPECT_EQ(f->lkGrupo->edLookup->text(), "BALCAO");
    EXPECT_TRUE(f->Panel1->isVisible());
    EXPECT_EQ(rows("select CODIGO, DESCRICAO, TIPO from TBL_GRUPO where CODIGO = 5"),
              QStringList{"5|BALCAO|U"});
}

TEST_F(CadUsuarioTest, TheContactEditorOpensOnlyOnceRegistered) {
    TFCadUsuario* f = usuario(2);
    // Without a registered class there is no editor to open, so the button is disabled. The window
    // is opened again after the registration to see it enabled.
    EXPECT_FALSE(f->lkVendedor->sbNovo->isEnabled());
    delete f;

    FormRegistry::add("TFCadCliente", 2, [] { return static_cast<TForm*>(new TFCadClienteFalso); });
    f = usuario(2);
    EXPECT_TRUE(f->lkVendedor->sbNovo->isEnabled());
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            EXPECT_EQ(Tipo_Contato, "VENDEDOR");
            // Compared as a QVariant, not with toBool(): a property that was never set would also
            // convert to false, but is not equal to it.
            EXPECT_EQ(w->property("Bloqueia_Produtos"), QVariant(false));
            EXPECT_EQ(w->property("Inclusao").toBool(), false);
            // User 2 already has contact 1, so F2 edits that contact instead of adding one, which
            // is why Inclusao is false.
            EXPECT_EQ(w->property("Cod_Registro").toInt(), 1);
            ctrl(w, Qt::Key_F);
        });
        f->lkVendedor->edLookup->setFocus();
        QTest::keyClick(f->lkVendedor->edLookup, Qt::Key_F2);
    }
    // Closing the contact editor without a change leaves the chosen contact in the user's record.
    EXPECT_EQ(f->qryTabela.FieldByName("CH_COD_VENDEDOR").AsInteger(), 1);
}

TEST_F(CadUsuarioTest, TheLoginAndNameAsSavedAreNotCheckedAgain) {
    TFCadUsuario* f = novoUsuario();
    retype(f->edLogin, "PAULO");
    retype(f->edNome, "PAULO");
    retype(f->ED_SENHA, "X");
    choose(f->lkGrupo, "VENDAS");
    choose(f->lkVendedor, "ANA");
    ctrl(f->edNome, Qt::Key_S);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);

    // Names are no unique key: another workstation gives the same name to another user meanwhile.
    exec("UPDATE TBL_USUARIO SET NOME = 'PAULO' WHERE CODIGO = 3");
    click(f->rgAtivo->item(1)); // "Não", a click on a shown record starts editing it
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    // User 3 now has the same name, but name and login are still as this record last saved them,
    // so the save goes through without a message.
    ctrl(f->edNome, Qt::Key_S);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(scalar("select ATIVO from TBL_USUARIO where CODIGO = 4").toString(), "N");

    // A new name is checked against the others.
    retype(f->edNome, "JOAO SILVA");
    prompter.expect("Login já cadastrado!");
    ctrl(f->edNome, Qt::Key_S);
    // The refused name was not written; the row keeps the one from the first save.
    EXPECT_EQ(scalar("select NOME from TBL_USUARIO where CODIGO = 4").toString(), "PAULO");
}

// Whom may edit only his own row never reaches another user's from a lookup's edit key: the editor says
// so and shows no record, and nobody's row changes.
TEST_F(CadUsuarioTest, ALookupOpensNoOtherUsersRowToWhomMayEditOnlyHisOwn) {
    // Must come before the notice editor is opened, since its query reads this table.
    Modulo->Conect.ExecuteImmediate(
        "CREATE TABLE TBL_AVISO_TESTE (TEXTO VARCHAR(20), CODIGO INTEGER NOT NULL "
        "PRIMARY KEY, CH_USUARIO INTEGER)");
    // The notice points to user 1 while the login below is user 2, so F2 in its lookup asks for
    // somebody else's row.
    exec("INSERT INTO TBL_AVISO_TESTE VALUES ('TROCAR OLEO', 1, 1)");
    loginAs(2, 2, "U", "JOAO SILVA");
    const QStringList antes = usuarios();
    auto* aviso = open<TFAvisoTeste>([](TFAvisoTeste& f) { f.Cod_Registro = 1; });
    ASSERT_EQ(aviso->lkUsuario->edLookup->text(), "ADMINISTRADOR");
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadUsuario*>(w);
            ASSERT_NE(e, nullptr);
            // The refusal has already been shown by the time the script gets the window, so
            // nothing is left in the queue.
            EXPECT_EQ(prompter.pending(), 0);
            EXPECT_TRUE(e->qryTabela.IsEmpty());
            EXPECT_TRUE(e->edLogin->text().isEmpty());
            // Entered only if a record did load. It then tries to save a new password, so that the
            // comparison at the end would show the changed row as well.
            if (!e->qryTabela.IsEmpty()) {
                retype(e->ED_SENHA, "invasor");
                ctrl(e->edNome, Qt::Key_S);
            }
            ctrl(e->edNome, Qt::Key_F);
        });
        // Queued before the key press, because the message comes up while the editor is opening,
        // inside that call.
        prompter.expect("Somente um administrador pode alterar o cadastro de outro usuário!");
        aviso->lkUsuario->edLookup->setFocus();
        QTest::keyClick(aviso->lkUsuario->edLookup, Qt::Key_F2);
    }
    EXPECT_EQ(usuarios(), antes);
}
