/*
 * Drives the group editor and its rights check boxes, then reads TBL_GRUPO and TBL_GRUPO_PERMISSAO
 * to see what was stored. A ticked or unticked box stays in the window until the group is posted,
 * left by navigation or closed; then the whole set goes to the table, one T or F row per right.
 * The tests compare those rows with a list built from Direitos_Grupo(). Expected messages and
 * modal steps are queued before the action that raises them, since a modal window holds that
 * action up until it closes.
 */
#include "DireitosGrupoU.h"
#include "UsersFixture.h"

#include <QTabWidget>

namespace {

// A list that asks for a list button's right as the grid tools do.
class TFLtUsuarioDireito : public TFLtUsuario {
public:
    using TFLtModelo::Permissao_Botao;
};

// Stand-in for a later window, logging each opening.
class JanelaFalsa : public TForm {
public:
    explicit JanelaFalsa(const QString& name) { setObjectName(name); }
    // One log shared by all instances, since the registry's factory creates the windows and the
    // test holds no pointer to them. It outlives a test, so it is cleared before use.
    static inline QStringList aberturas;

protected:
    void FormShow() override { aberturas << objectName(); }
};

} // namespace

class CadGrupoTest : public UsersTest {
protected:
    TFCadGrupo* grupo(int codigo) {
        return open<TFCadGrupo>([codigo](TFCadGrupo& f) { f.Cod_Registro = codigo; });
    }
    // Every right of the table, as saved with the given boxes forbidden.
    static QStringList esperado(const QStringList& proibidos = {}) {
        // The result follows the order of Direitos_Grupo() and the lists are compared in order, so
        // direitos() has to give its rows in that order too. With sbNF__6 forbidden, its row is
        // expected as sbNF|6|F: the suffix belongs to the box, not to the stored name.
        QStringList out;
        for (const DireitoGrupo& d : Direitos_Grupo())
            out << Nome_Direito(d.caixa) + "|" + QString::number(d.tela) + "|" +
                       (proibidos.contains(d.caixa) ? "F" : "T");
        return out;
    }
    // Returns the boxes that are not checked, that is the rights denied, so an empty list means
    // all is allowed. The names keep their suffix and compare directly with what esperado() takes.
    static QStringList marcadas(TFCadGrupo* f) {
        QStringList out;
        for (QCheckBox* cb : f->caixas)
            if (!cb->isChecked()) out << cb->objectName();
        return out;
    }
};

TEST_F(CadGrupoTest, ANewGroupIsSavedWithEveryRightAllowed) {
    TFCadGrupo* f = open<TFCadGrupo>([](TFCadGrupo& g) { g.Inclusao = true; });
    ASSERT_FALSE(f->Refused());
    EXPECT_EQ(f->windowTitle(), "Grupos e Usuários");
    ASSERT_EQ(f->caixas.size(), 38);
    EXPECT_TRUE(marcadas(f).isEmpty()); // every box checked
    EXPECT_EQ(f->rgTipo->title(), " Tipo ");
    EXPECT_EQ(f->rgTipo->item(2)->text(), "Mecânico");
    EXPECT_FALSE(f->PageControl1->isTabVisible(Aba_Oculta_Direitos));
    // isVisibleTo() tells whether the box would show if its page did. isVisible() would be false
    // for any box on a page that is not current and so prove nothing.
    EXPECT_FALSE(f->caixa("sbimpxml__262")->isVisibleTo(f->PageControl1->widget(1)));
    EXPECT_EQ(f->PageControl1->tabText(Aba_Tela_269), "Pgt. Comissão Mecânico \"Serviço\" (N.tela: 269)");
    EXPECT_EQ(f->lbTelas.at(Aba_Tela_269)->text(), "Tela: Pgt. Comissão Mecânico \"Serviço\" (N.tela: 269)");
    EXPECT_EQ(f->caixa("sp_rel_excel__")->text(), "\"Exp. Excel\"?");
    // The number after the double underscore is the window the right belongs to, here 30, kept as
    // the Tag of the box.
    EXPECT_EQ(f->caixa("sbMovimento__30")->property("Tag").toInt(), 30);

    retype(f->edDescricao, "caixa");
    click(f->rgTipo->item(1));
    ctrl(f->edDescricao, Qt::Key_S);
    EXPECT_EQ(rows("select CODIGO, DESCRICAO, TIPO from TBL_GRUPO where CODIGO = 5"),
              QStringList{"5|CAIXA|U"});
    EXPECT_EQ(direitos(5), esperado());
    // One button name serves six windows, so a right is identified by name and TAG_TELA together;
    // the name alone would match six rows.
    EXPECT_EQ(rows("select TAG_TELA from TBL_GRUPO_PERMISSAO where CHGRUPO = 5 and DESCRICAO = 'sbMovimento' "
                   "order by TAG_TELA"),
              (QStringList{"6", "30", "258", "262", "269", "271"}));
    ctrl(f->edDescricao, Qt::Key_F);
    // Groups keep their change history.
    EXPECT_EQ(rows("select TIPO, CODIGO_TELA, NOME_TELA from TBL_HIST_CADASTRO"),
              QStringList{"I|5|Grupos e Usuários"});
}

TEST_F(CadGrupoTest, AnUntickedExcelExportIsRefusedInEveryList) {
    TFCadGrupo* f = grupo(1);
    EXPECT_TRUE(marcadas(f).isEmpty()); // no rows yet: everything allowed
    // A box on a page that is not current is hidden and cannot be clicked, so its page is brought
    // forward first.
    f->PageControl1->setCurrentIndex(7);
    click(f->caixa("sp_rel_excel__"));
    EXPECT_TRUE(direitos(1).isEmpty()); // nothing written before closing
    ctrl(f->edDescricao, Qt::Key_F);
    EXPECT_EQ(direitos(1), esperado({"sp_rel_excel__"}));

    // A second editor on the same group shows that the stored F is read back into the box.
    TFCadGrupo* outra = grupo(1);
    EXPECT_EQ(marcadas(outra), QStringList{"sp_rel_excel__"});
    delete outra;

    auto* lista = openList<TFLtUsuarioDireito>();
    // One message is queued for the two button checks that follow: the refused one uses it up and
    // the allowed one must show none.
    prompter.expect(Msg_Nao_Autorizado);
    EXPECT_FALSE(lista->Permissao_Botao("sp_rel_excel"));
    EXPECT_EQ(prompter.titles.last(), "Alerta");
    EXPECT_TRUE(lista->Permissao_Botao("spbtn_listarel"));
    // This function answers true for a refused item, so false means that group 2 still has the
    // right.
    EXPECT_FALSE(Verifica_Permissao_Item(0, 2, "sp_rel_excel")); // another group is not touched
}

TEST_F(CadGrupoTest, ANewGroupKeepsItsUntickedBoxesHoweverItIsPosted) {
    // Saved through the closing question, and posted by a move to the next group.
    for (const bool fechando : {true, false}) {
        SCOPED_TRACE(fechando ? "Sim ao fechar" : "navegação");
        // Both passes start without stored rights, so the rows found at the end come from this
        // pass.
        exec("DELETE FROM TBL_GRUPO_PERMISSAO");
        auto* lista = openList<TFLtGrupo>();
        ASSERT_TRUE(lista->qryPrincipal.Locate("CODIGO", 1));
        // An increment of 0 reads the generator without moving it; one more is the code the next
        // group gets. It is read in each pass because each inserts a group: 5 after a generator at
        // 4, then 6.
        const int codigo = scalar("select gen_id(COD_GRUPO, 0) from RDB$DATABASE").toInt() + 1;
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* f = qobject_cast<TFCadGrupo*>(w);
            ASSERT_NE(f, nullptr);
            click(f->spIncluir);
            retype(f->edDescricao, fechando ? "caixa" : "balcao");
            f->PageControl1->setCurrentIndex(7);
            click(f->caixa("sp_rel_excel__"));
            if (fechando) {
                prompter.expect("Deseja Salvar as alterações?", "Sim");
                f->close();
            } else {
                // Moving on posts the new group first, so its boxes must be written under the new
                // code before those of the next group are loaded.
                click(f->spProx);
                ctrl(f->edDescricao, Qt::Key_F);
            }
        });
        // The editor opens modally here, so the call returns only after the script has closed it.
        // The script's captured locals are therefore still alive when it runs.
        QTest::keyClick(lista->Grid1, Qt::Key_Return);
        EXPECT_EQ(scalar(QString("select DESCRICAO from TBL_GRUPO where CODIGO = %1").arg(codigo)).toString(),
                  fechando ? "CAIXA" : "BALCAO");
        EXPECT_EQ(direitos(codigo), esperado({"sp_rel_excel__"}));
        EXPECT_TRUE(Verifica_Permissao_Item(0, codigo, "sp_rel_excel")); // refused
        delete lista;
    }
}

TEST_F(CadGrupoTest, ClosingKeepsTheBoxesEvenWhenTheRecordIsNotSaved) {
    TFCadGrupo* f = grupo(2);
    retype(f->edDescricao, "OUTRO NOME");
    f->PageControl1->setCurrentIndex(4);
    click(f->caixa("sbNF__6"));
    // The answer drops the new description only. The boxes are written on closing whatever is
    // answered, as the two checks below show.
    prompter.expect("Deseja Salvar as alterações?", "Não");
    f->close();
    EXPECT_EQ(rows("select DESCRICAO from TBL_GRUPO where CODIGO = 2"), QStringList{"VENDAS"});
    EXPECT_EQ(direitos(2), esperado({"sbNF__6"}));
}

TEST_F(CadGrupoTest, NavigationSavesTheBoxesOfTheGroupLeftAndLoadsTheNext) {
    // Group 3 starts with just two rows. Rights without a row read as allowed, so only sbNF__6
    // comes up unticked.
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, TAG_TELA, STATUS) VALUES (3, 'sbNF', 6, 'F')");
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, TAG_TELA, STATUS) VALUES (3, 'btnMarca', 18, "
         "'Y')");
    auto* lista = openList<TFLtGrupo>();
    // By description: ADMINISTRADOR, DIVERSOS, OFICINA, VENDAS.
    ASSERT_TRUE(lista->qryPrincipal.Locate("CODIGO", 1));
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* f = qobject_cast<TFCadGrupo*>(w);
            ASSERT_NE(f, nullptr);
            click(f->caixa("menudesktop__"));
            click(f->spProx);
            EXPECT_EQ(f->edDescricao->text(), "DIVERSOS");
            // Group 4 has no rows, so the box unticked for the group just left must be ticked
            // again and not carried over.
            EXPECT_TRUE(marcadas(f).isEmpty());
            click(f->caixa("btnMarca__18"));
            click(f->spProx);
            EXPECT_EQ(f->edDescricao->text(), "OFICINA");
            EXPECT_EQ(marcadas(f), QStringList{"sbNF__6"}); // "Y" reads as allowed, as the rights check does
            ctrl(f->edDescricao, Qt::Key_F);
        });
        QTest::keyClick(lista->Grid1, Qt::Key_Return);
    }
    EXPECT_EQ(direitos(1), esperado({"menudesktop__"}));
    EXPECT_EQ(direitos(4), esperado({"btnMarca__18"}));
    EXPECT_EQ(rows("select DESCRICAO, TAG_TELA, STATUS from TBL_GRUPO_PERMISSAO where CHGRUPO = 3 "
                   "and TAG_TELA in (6, 18) and DESCRICAO in ('sbNF', 'btnMarca') order by DESCRICAO"),
              (QStringList{"btnMarca|18|T", "sbNF|6|F"}));
    // Two rows existed and 38 are found, one per box: the save fills in the missing rights and
    // leaves no duplicates of the old ones.
    EXPECT_EQ(scalar("select count(*) from TBL_GRUPO_PERMISSAO where CHGRUPO = 3").toInt(), 38);
}

TEST_F(CadGrupoTest, TheBoxesAreWrittenAllOrNone) {
    db::Database& c = Modulo->Conect;
    c.ExecuteImmediate("CREATE EXCEPTION EX_TESTE_DIREITO 'Falha ao gravar o direito.'");
    // The trigger fails on a single right, so rows inserted before it would remain if the boxes
    // were not written in one transaction.
    c.ExecuteImmediate("CREATE TRIGGER TESTE_DIREITO FOR TBL_GRUPO_PERMISSAO BEFORE INSERT AS BEGIN "
                       "IF (NEW.DESCRICAO = 'menudesktop') THEN EXCEPTION EX_TESTE_DIREITO; END");
    TFCadGrupo* f = grupo(2);
    prompter.expect("Falha ao gravar o direito.");
    ctrl(f->edDescricao, Qt::Key_F);
    EXPECT_TRUE(f->isVisible()); // the window stays, nothing was saved
    EXPECT_TRUE(direitos(2).isEmpty());

    c.ExecuteImmediate("DROP TRIGGER TESTE_DIREITO");
    // The same window is used again, which shows that the failed save left its boxes and its state
    // fit for another attempt.
    ctrl(f->edDescricao, Qt::Key_F);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(direitos(2), esperado());
}

TEST_F(CadGrupoTest, TheRightsWindowsOpenOnlyOnceRegistered) {
    TFCadGrupo* f = grupo(1);
    EXPECT_TRUE(f->btn_gerapermissoestela->isEnabled());
    EXPECT_TRUE(f->btn_geramenus->isEnabled());
    delete f;

    // Puts the registry back to a state without the two windows. The editor is opened anew after
    // each change of the registry, and its buttons are checked each time.
    FormRegistry::restore(semUsuarios);
    f = grupo(1);
    EXPECT_FALSE(f->btn_gerapermissoestela->isEnabled());
    EXPECT_FALSE(f->btn_geramenus->isEnabled());
    delete f;

    JanelaFalsa::aberturas.clear();
    // The lambda outlives the loop, so it copies the pointer; the pointer stays valid because it
    // refers to a string literal.
    for (const char* name : {"TFCadPermissao", "TFCadHabilitamenus"})
        FormRegistry::add(name, 0, [name] { return static_cast<TForm*>(new JanelaFalsa(name)); });
    f = grupo(1);
    ASSERT_TRUE(f->btn_gerapermissoestela->isEnabled());
    {
        ModalScript script;
        script.then([](QDialog* w) { w->reject(); }).then([](QDialog* w) { w->reject(); });
        click(f->btn_gerapermissoestela);
        click(f->btn_geramenus);
    }
    EXPECT_EQ(JanelaFalsa::aberturas, (QStringList{"TFCadPermissao", "TFCadHabilitamenus"}));
}
