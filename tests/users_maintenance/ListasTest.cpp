/*
 * Tests the user and group lists together with the editors opened from them: filtering, the type
 * word, and who may edit or delete what. Most tests open a list under some login, place it on a
 * row with Locate, queue the expected messages and then click or press a key. Editors opened by
 * Return are modal, so a ModalScript is prepared beforehand and works on the dialog while the key
 * press is still waiting. Results are read from the list's dataset through coluna and from the
 * tables through rows, so both the refresh and the stored data are checked.
 */
#include "UsersFixture.h"

#include <QComboBox>

namespace {

const QString kSemAcesso = "Usuário sem acesso a essa opção!";
const QString kVinculado =
    "Não é possível excluir este registro pois ele está vinculado a outros lançamentos no Banco de Dados.";

// Stand-in for the screen rights list, logging each opening.
class TFCadPermissaoFalsa : public TForm {
public:
    // The registry creates the form and the test holds no pointer to it, so the count is static;
    // it outlives the form and must be set to zero before use.
    static inline int aberturas = 0;
    bool IsMdiChild() const override { return true; }

protected:
    void FormShow() override { ++aberturas; }
};

// Reads the dataset and not the grid, so the values come without display formatting; the rows keep
// the order of the query, which the tests compare too.
QStringList coluna(TFLtModelo* f, const QString& campo) {
    QStringList out;
    const int i = f->qryPrincipal.FieldByName(campo).Index();
    for (int r = 0; r < f->qryPrincipal.RecordCount(); ++r)
        out << f->qryPrincipal.valueAt(r, i).toString();
    return out;
}

} // namespace

using ListasTest = UsersTest;

TEST_F(ListasTest, TheWindowsAreRegisteredByScreen) {
    EXPECT_EQ(FormRegistry::classForScreen(80), "TFLtGrupo");
    EXPECT_EQ(FormRegistry::classForScreen(81), "TFCadGrupo");
    EXPECT_EQ(FormRegistry::classForScreen(82), "TFLtUsuario");
    EXPECT_EQ(FormRegistry::classForScreen(83), "TFCadUsuario");
}

TEST_F(ListasTest, FilteringUsersByNameListsEachOnce) {
    auto* f = openList<TFLtUsuario>();
    EXPECT_EQ(f->windowTitle(), "Listagem de Usuários");
    EXPECT_EQ(coluna(f, "NOME"), (QStringList{"ADMINISTRADOR", "JOAO SILVA", "MARIA LUZ"}));
    // Same row order as the names above: JOAO SILVA belongs to VENDAS and MARIA LUZ to OFICINA.
    EXPECT_EQ(coluna(f, "DESCRICAO"), (QStringList{"ADMINISTRADOR", "VENDAS", "OFICINA"}));
    EXPECT_EQ(f->qryPrincipal.FieldByName("ATIVO").Alignment, Qt::AlignCenter);
    QStringList campos;
    for (int i = 0; i < f->cbCampo->count(); ++i)
        campos << f->cbCampo->itemText(i);
    EXPECT_EQ(campos, (QStringList{"Código", "Nome", "Descrição", "Todos"}));

    struct Case {
        QString campo;
        QString valor;
        QStringList nomes;
    };
    const Case cases[] = {
        {"Nome", "J", {"JOAO SILVA"}},
        {"Nome", "MARIA", {"MARIA LUZ"}},
        {"Descrição", "OFI", {"MARIA LUZ"}},
    };
    // Each pass replaces the filter before it: "MARIA" after "J" must find MARIA LUZ and not an
    // empty set. "OFI" finds her through the description of her group.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valor.toStdString());
        const int i = f->cbCampo->findText(c.campo);
        f->cbCampo->setCurrentIndex(i);
        emit f->cbCampo->activated(i);
        f->edValorString->setText(c.valor);
        click(f->sbExecutar);
        EXPECT_EQ(coluna(f, "NOME"), c.nomes);
    }
}

TEST_F(ListasTest, AUserWhoIsNotAdministratorEditsOnlyHisOwnRow) {
    // User 2 in group 2, of type "U", so not an administrator.
    loginAs(2, 2, "U", "JOAO SILVA");
    auto* f = openList<TFLtUsuario>();
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 3));
    {
        // The script must exist before Return is pressed, since keyClick comes back only after the
        // modal editor closes; the braces end it before the next dialog gets its own.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadUsuario*>(w);
            // Inside the lambda a failed ASSERT leaves only the lambda, and the test goes on.
            ASSERT_NE(e, nullptr);
            EXPECT_TRUE(e->qryTabela.IsEmpty()); // another user's row: no record
            EXPECT_TRUE(e->edLogin->text().isEmpty());
            ctrl(e->edNome, Qt::Key_F);
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 2));
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadUsuario*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->edLogin->text(), "JOAO");
            retype(e->edNome, "JOAO S");
            // Ctrl+S saves and Ctrl+F closes the editor, which lets the waiting keyClick return.
            ctrl(e->edNome, Qt::Key_S);
            ctrl(e->edNome, Qt::Key_F);
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    // The open list shows the new name without being opened again.
    EXPECT_EQ(coluna(f, "NOME"), (QStringList{"ADMINISTRADOR", "JOAO S", "MARIA LUZ"}));

    // The refusal is the only message queued: it has to come without the question about deleting.
    prompter.expect(kSemAcesso);
    click(f->spExcluir);
    EXPECT_EQ(prompter.titles.last(), "Alerta");
    EXPECT_EQ(usuarios().size(), 3);
}

TEST_F(ListasTest, TheAdministratorDeletesUsersButNeverUserOne) {
    auto* f = openList<TFLtUsuario>();
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 1));
    // the database's rule speaks by its sentence alone, as a warning
    const QString administrador = "O usuário 1 (administrador do sistema) não pode ser excluído.";
    // The question is answered first and the refusal comes from the database afterwards, so the
    // two messages are queued in that order.
    prompter.expect("Tem certeza que deseja excluir?", "Sim").expect(administrador);
    click(f->spExcluir);
    // An exact comparison, so that any database text around the sentence would fail here.
    EXPECT_EQ(prompter.shown.last(), administrador);
    EXPECT_EQ(prompter.titles.last(), "Alerta");
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 3));
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    click(f->spExcluir);
    EXPECT_EQ(rows("select CODIGO from TBL_USUARIO order by CODIGO"), (QStringList{"1", "2"}));
}

TEST_F(ListasTest, GroupListShowsTheTypeWordAndGuardsDeletion) {
    // Type "X" has no word, so CTIPO is empty for ESTRANHO just as for DIVERSOS, which has no
    // type.
    exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (5, 'ESTRANHO', 'X')");
    auto* f = openList<TFLtGrupo>();
    EXPECT_EQ(f->windowTitle(), "Listagem de Grupos");
    EXPECT_EQ(coluna(f, "DESCRICAO"),
              (QStringList{"ADMINISTRADOR", "DIVERSOS", "ESTRANHO", "OFICINA", "VENDAS"}));
    EXPECT_EQ(coluna(f, "CTIPO"), (QStringList{"Administrador", "", "", "Mecânico", "Vendedor"}));
    EXPECT_TRUE(f->spPermissoes->isEnabled());

    // A group with users stays; one without goes.
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 2));
    prompter.expect("Tem certeza que deseja excluir?", "Sim").expect(kVinculado);
    click(f->spExcluir);
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 4));
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    click(f->spExcluir);
    EXPECT_EQ(rows("select CODIGO from TBL_GRUPO order by CODIGO"), (QStringList{"1", "2", "3", "5"}));

    // Only an administrator deletes groups.
    exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI) "
         "VALUES (2, 80, 'X', 'X', 'X', 'X')");
    loginAs(2, 2, "U", "JOAO SILVA");
    // A second list is opened, under the new login.
    auto* g = openList<TFLtGrupo>();
    // Group 5 has no users, so nothing but the login stands in the way of its deletion.
    ASSERT_TRUE(g->qryPrincipal.Locate("CODIGO", 5));
    prompter.expect(kSemAcesso);
    click(g->spExcluir);
    EXPECT_EQ(scalar("select count(*) from TBL_GRUPO").toInt(), 4);
}

TEST_F(ListasTest, GroupRightsButtonOpensTheScreenRightsOnceRegistered) {
    {
        // After the restore TFLtGrupo has to be registered again, while TFCadPermissao stays
        // unknown, which keeps the rights button disabled.
        FormRegistry::restore(semUsuarios);
        FormRegistry::add<TFLtGrupo>();
        auto* antes = openList<TFLtGrupo>();
        EXPECT_FALSE(antes->spPermissoes->isEnabled());
        antes->Btn_SairClick();
    }
    TFCadPermissaoFalsa::aberturas = 0;
    // Registered under the class name of the real window; the cast gives the lambda the TForm*
    // return type.
    FormRegistry::add("TFCadPermissao", 0, [] { return static_cast<TForm*>(new TFCadPermissaoFalsa); });
    // Opened after the registration, unlike the first list, and now the button is enabled.
    auto* f = openList<TFLtGrupo>();
    ASSERT_TRUE(f->spPermissoes->isEnabled());
    click(f->spPermissoes);
    EXPECT_EQ(TFCadPermissaoFalsa::aberturas, 1);
}

// The salesperson's editor, opened on his own row, walks to no other user: no navigation is offered, and
// the password he types is saved on his own row only, never on the administrator's.
TEST_F(ListasTest, TheOwnRowEditorWalksToNoOtherUser) {
    loginAs(2, 2, "U", "JOAO SILVA");
    // A snapshot of all users; only the row of user 2 is changed in it later, so a change to any
    // other row fails the comparison.
    QStringList esperado = usuarios();
    auto* f = openList<TFLtUsuario>();
    ASSERT_TRUE(f->qryPrincipal.Locate("CODIGO", 2));
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* e = qobject_cast<TFCadUsuario*>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_FALSE(e->PanelBtn1->isVisible());
            // the first row is the administrator's
            if (e->spPrim->isVisible()) click(e->spPrim);
            retype(e->ED_SENHA, "nova");
            ctrl(e->edNome, Qt::Key_S);
            ctrl(e->edNome, Qt::Key_F);
        });
        QTest::keyClick(f->Grid1, Qt::Key_Return);
    }
    // Index 1 is user 2. The password is typed as "nova", but the digest expected is that of
    // "NOVA".
    esperado[1] = "2|JOAO|JOAO SILVA|" + Senha_Digest("NOVA") + "|2|S|1";
    EXPECT_EQ(usuarios(), esperado);
    // After the editor closes, the list still stands on the row it was opened from.
    EXPECT_EQ(f->qryPrincipal.FieldByName("CODIGO").AsInteger(), 2);
}

// Only an administrator deletes users and groups: their editors' Excluir (Ctrl+D) refuses anyone else as
// their lists do, before the question.
TEST_F(ListasTest, OnlyAnAdministratorDeletesFromTheUserAndGroupEditors) {
    // Rights on screen 81, the group editor, are needed for its Excluir button to be enabled.
    exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI) "
         "VALUES (2, 81, 'X', 'X', 'X', 'X')");
    loginAs(2, 2, "U", "JOAO SILVA");
    // "union all" keeps the codes that occur in both tables, which a plain union would merge, so a
    // loss in either one shows.
    const QStringList antes = rows("select CODIGO from TBL_USUARIO union all select CODIGO from TBL_GRUPO");
    // The functions open each editor only when its turn comes, so the two are not open together.
    const struct {
        const char* editor;
        std::function<TFCadModelo*()> abre;
    } kEditores[] = {
        {"usuário", [this] { return usuario(2); }},
        {"grupo", [this] { return open<TFCadGrupo>([](TFCadGrupo& g) { g.Cod_Registro = 4; }); }}};
    for (const auto& c : kEditores) {
        SCOPED_TRACE(c.editor);
        TFCadModelo* e = c.abre();
        // An enabled button shows that the refusal comes from the delete action itself and not
        // from a disabled control.
        ASSERT_TRUE(e->spExcluir->isEnabled());
        prompter.expect(kSemAcesso);
        ctrl(e->spExcluir, Qt::Key_D);
        // Zero pending means that the refusal was really shown.
        EXPECT_EQ(prompter.pending(), 0);
        ctrl(e->spExcluir, Qt::Key_F);
    }
    EXPECT_EQ(rows("select CODIGO from TBL_USUARIO union all select CODIGO from TBL_GRUPO"), antes);
}
