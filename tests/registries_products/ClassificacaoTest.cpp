/*
 * Covers the small registries that classify products: units, base units, groups, sub-groups and
 * brands, and the unit list. Editors are opened on a new record through novo, typed into and saved
 * with Ctrl+S, and the stored rows are compared. The tests fix how each registry treats a repeated
 * name: units and groups warn when the field is left but still save, while sub-groups and brands
 * refuse the save and stay in insertion. Messages are queued in prompter before the action that
 * raises them.
 */
#include "CadGrupoProdU.h"
#include "CadMarcaU.h"
#include "CadSubGrupoU.h"
#include "CadUnidadeBaseU.h"
#include "CadUnidadeU.h"
#include "DbCheckBox.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "ListWidgets.h"
#include "LookupFieldU.h"
#include "LtUnidadeBaseU.h"
#include "LtUnidadeU.h"
#include "ModalScript.h"
#include "RegistriesFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

class ClassificacaoTest : public RegistriesTest {
protected:
    // Inclusao is set before prepare runs, so the caller can add fields such as Cod_Grupo_Prod on
    // top of it. An empty prepare is skipped, since calling an empty std::function would throw.
    template <class T> T* novo(const std::function<void(T&)>& prepare = {}) {
        return open<T>([&prepare](T& f) {
            f.Inclusao = true;
            if (prepare) prepare(f);
        });
    }
    static void save(QWidget* w) { ctrl(w, Qt::Key_S); }
};

// Base units answer to screens of their own: a group without rows for them opens neither their list
// nor their editor.
TEST_F(ClassificacaoTest, BaseUnitsAnswerToTheirOwnScreens) {
    // With no permission row at all for the two screens, opening is refused with a message of its
    // own, before any right is looked at for a button.
    exec("DELETE FROM TBL_PERMISSAO WHERE NUM_TELA IN (284, 285)");
    const std::function<TForm*()> janelas[] = {[] { return createForm<TFLtUnidadeBase>(nullptr); },
                                               [] { return createForm<TFCadUnidadeBase>(nullptr); }};
    for (const auto& cria : janelas) {
        prompter.expect("Tela não gerada para este grupo de usuário");
        TForm* f = cria();
        // The refused form is still returned, marked as Refused, so the test has to delete it.
        EXPECT_TRUE(f->Refused()) << f->metaObject()->className();
        EXPECT_EQ(prompter.pending(), 0);
        delete f;
    }
}

TEST_F(ClassificacaoTest, RequiredDescriptionsAndSigla) {
    struct Case {
        // Returns an input of the opened editor rather than the form, so that one loop can serve
        // editors of different types; the form is reached again through window().
        std::function<QWidget*()> open;
        QString message;
    };
    const Case cases[] = {
        {[this] { return novo<TFCadUnidade>()->edDescricao; },
         "O campo \"Sigla\" é de preenchimento obrigatório!"},
        {[this] { return novo<TFCadUnidadeBase>()->edDescricao; },
         "O campo \"Descrição da Unidade\" é de preenchimento obrigatório!"},
    };
    for (const Case& c : cases) {
        QWidget* input = c.open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(input->window()));
        // Everything is still empty in both editors, so this is the first required field each one
        // reports. For the unit that is the Sigla, not the description.
        prompter.expect(c.message);
        save(input);
        // Deleting the window takes the input with it, so input must not be used after this.
        delete input->window();
    }
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(ClassificacaoTest, NewUnitDefaultsAndRepeatedDescriptionWarnedButSaved) {
    TFCadUnidade* f = novo<TFCadUnidade>();
    retype(f->edDescricao, "UNIDADE"); // the seeded unit's description
    prompter.expect("Unidade já cadastrada !");
    f->edSigla->setFocus();
    // Lets the return of the focus take place before it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(f->focusWidget(), f->edDescricao);
    // Each leaving warns again; the save is not blocked.
    prompter.expect("Unidade já cadastrada !");
    // Typing in the Sigla leaves the description once more, which is why the same warning is
    // queued a second time.
    retype(f->edSigla, "UN2");
    save(f->edSigla);
    const int codigo = f->keyField().AsInteger();
    EXPECT_GT(codigo, 1);
    // Only the description and the Sigla were typed; the three values of 1 are the defaults of a
    // new unit.
    EXPECT_EQ(rows(QString("select DESCRICAO, SIGLA, QUANTIDADE, ESTOQUE, MULTIPLICATIVO from TBL_UNIDADE "
                           "where CODIGO = %1")
                       .arg(codigo)),
              QStringList{"UNIDADE|UN2|1|1|1"});
}

TEST_F(ClassificacaoTest, RepeatedGroupWarnedAndSaved) {
    TFCadGrupoProd* f = novo<TFCadGrupoProd>();
    retype(f->edDescricao, "GERAL"); // the seeded group
    prompter.expect("Grupo já cadastrado!");
    f->edCodigo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->focusWidget(), f->edDescricao);
    // The focus is already back on the description and does not leave it again, so no second
    // warning is queued.
    save(f->edDescricao);
    EXPECT_EQ(rows("select DESCRICAO from TBL_GRUPO_PROD order by CODIGO"), (QStringList{"GERAL", "GERAL"}));
}

TEST_F(ClassificacaoTest, SubgroupNamesAreUniqueWithinTheirGroup) {
    exec("INSERT INTO TBL_GRUPO_PROD (CODIGO, DESCRICAO) VALUES (2, 'FREIOS')");
    // Code 100 lies above the codes given to the new sub-groups, so this row comes last in the
    // ordered result at the end of the test.
    exec("INSERT INTO TBL_SUBGRUPO (CODIGO, DESCRICAO, CHGRUPOPROD) VALUES (100, 'PASTILHAS', 1)");
    // Same name in another group: accepted.
    TFCadSubGrupo* f = novo<TFCadSubGrupo>([](TFCadSubGrupo& e) { e.Cod_Grupo_Prod = 2; });
    EXPECT_EQ(f->edGrupo->text(), "FREIOS");
    retype(f->edDescricao, "PASTILHAS");
    save(f->edDescricao);
    EXPECT_EQ(prompter.pending(), 0);
    // "Novo" keeps the group; the same name twice in it is refused.
    ctrl(f->edDescricao, Qt::Key_N);
    EXPECT_EQ(f->edGrupo->text(), "FREIOS");
    retype(f->edDescricao, "PASTILHAS");
    prompter.expect("Sub-Grupo já cadastrado para este Grupo !");
    save(f->edDescricao);
    // After the refusal the record is still being inserted, so the name can be corrected and saved
    // without typing the rest again.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    retype(f->edDescricao, "DISCOS");
    save(f->edDescricao);
    // Renaming a subgroup to its own name is no repetition.
    save(f->edDescricao);
    EXPECT_EQ(rows("select DESCRICAO, CHGRUPOPROD from TBL_SUBGRUPO order by CODIGO"),
              (QStringList{"PASTILHAS|2", "DISCOS|2", "PASTILHAS|1"}));
}

// Switches left alone are stored as N, not as null; the one clicked becomes S.
TEST_F(ClassificacaoTest, NewBaseUnitMeasuresOff) {
    TFCadUnidadeBase* f = novo<TFCadUnidadeBase>();
    retype(f->edDescricao, "AREA");
    QTest::mouseClick(f->cbLargura, Qt::LeftButton);
    save(f->edDescricao);
    EXPECT_EQ(
        rows("select DESCRICAO, UTILIZA_COMPRIMENTO, UTILIZA_LARGURA, UTILIZA_ALTURA from TBL_UNIDADE_BASE"),
        QStringList{"AREA|N|S|N"});
}

TEST_F(ClassificacaoTest, ProductUnitLookupIncludesANewUnit) {
    // Registered before the product editor opens, since the lookup's "Novo" button depends on it.
    FormRegistry::add<TFCadUnidade>();
    TFCadProdutos* p = open<TFCadProdutos>([](TFCadProdutos& e) { e.Inclusao = true; });
    ASSERT_TRUE(p->edUnidade->sbNovo->isEnabled());
    ModalScript modal;
    // The script is set before F2 is pressed: the key opens the unit editor modally and returns
    // when that is closed.
    modal.then([this](QDialog* w) {
        auto* u = qobject_cast<TFCadUnidade*>(w);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->qryTabela.State(), db::DataSetState::Insert);
        retype(u->edDescricao, "CAIXA");
        retype(u->edSigla, "CX");
        save(u->edSigla);
        u->CloseForm();
    });
    QTest::keyClick(p->edUnidade->edLookup, Qt::Key_F2);
    const QVariant codigo = scalar("select CODIGO from TBL_UNIDADE where SIGLA = 'CX'");
    ASSERT_TRUE(codigo.isValid());
    // The new unit is taken over at once: its code goes into the product's dataset and its
    // description into the lookup, with no search by the user.
    EXPECT_EQ(p->qryTabela.FieldByName("CHUNIDADE").AsInteger(), codigo.toInt());
    EXPECT_EQ(p->edUnidade->edLookup->text(), "CAIXA");
}

TEST_F(ClassificacaoTest, RepeatedBrandRefusedAndOwnNameAccepted) {
    exec("INSERT INTO TBL_MARCA (CODIGO, DESCRICAO) VALUES (50, 'BOSCH')");
    TFCadMarca* f = novo<TFCadMarca>();
    EXPECT_FALSE(f->btnProdutos->isEnabled()); // the links window is not registered
    retype(f->edDescricao, "BOSCH");
    prompter.expect("Marca já cadastrada !");
    save(f->edDescricao);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    // A quote typed is refused by the editor.
    prompter.expect("Caracter não permitido!!!");
    // Just the quote is left out and the rest of the typing goes in, so "D'ANGELO" is stored as
    // "DANGELO".
    retype(f->edDescricao, "D'ANGELO");
    save(f->edDescricao);
    const int codigo = f->keyField().AsInteger();
    ctrl(f->edDescricao, Qt::Key_E);
    // The check for repeated names has to pass over the record's own row, or an unchanged brand
    // could not be saved.
    save(f->edDescricao); // its own name
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("select DESCRICAO from TBL_MARCA order by DESCRICAO"), (QStringList{"BOSCH", "DANGELO"}));
    EXPECT_EQ(scalar("select CODIGO from TBL_MARCA where DESCRICAO = 'DANGELO'").toInt(), codigo);

    // "Produtos --->" on a new brand with the save refused opens nothing.
    QStringList opened;
    // The button's state follows the registration when the editor opens, so the new editor below
    // has it enabled while the earlier one had it disabled.
    FormRegistry::add("TFCadMarcaProd", 202, [&opened] {
        opened << "TFCadMarcaProd";
        return new TForm;
    });
    TFCadMarca* g = novo<TFCadMarca>();
    ASSERT_TRUE(g->btnProdutos->isEnabled());
    retype(g->edDescricao, "BOSCH");
    prompter.expect("Será necessário salvar a Marca, Deseja fazer agora?", "Sim")
        .expect("Marca já cadastrada !");
    QTest::mouseClick(g->btnProdutos, Qt::LeftButton);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace

// The units' select takes every unit column by "U.*" and joins the base units on their CODIGO: the count
// is of the units, with or without a base unit.
TEST_F(ClassificacaoTest, TheUnitListCountsEveryUnitAndShowsItsThreeColumns) {
    setRights(13, "X", "X", "X", "X");
    exec("INSERT INTO TBL_UNIDADE_BASE (CODIGO, DESCRICAO, UTILIZA_COMPRIMENTO, UTILIZA_LARGURA, "
         "UTILIZA_ALTURA) VALUES (901, 'METRO X', 'S', 'N', 'N')");
    // Unit 901 has the same code as the base unit but no link to it, and 902 is linked through
    // CHUNIDADE_BASE. A join that dropped units without a base unit would lose 901 and 903 from
    // the count.
    exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA) VALUES (901, 'UNIDADE X', 'UX')");
    exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA, CHUNIDADE_BASE) "
         "VALUES (902, 'METRO X', 'MX', 901)");
    exec("INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA) VALUES (903, 'CAIXA X', 'CX')");
    // Counted after the inserts and with the units already present, so the test does not depend on
    // how many were seeded.
    const int units = scalar("SELECT COUNT(*) FROM TBL_UNIDADE").toInt();
    showMainWindow();
    auto* f = createForm<TFLtUnidade>(nullptr);
    ASSERT_EQ(Abre_Form(f, 1), f);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->lbRegistros->text(), "Registros " + QString::number(units));
    // The counter takes the current row, the rows loaded and the total. Loading stops at 100 rows,
    // so with fewer units the last two numbers are equal.
    EXPECT_EQ(f->lb_registro_desc->text(), list_widgets::counterText(1, std::min(units, 100), units));
    QStringList shown;
    const QAbstractItemModel* m = f->Grid1->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (!f->Grid1->isColumnHidden(c)) shown << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown, (QStringList{"Código", "Unidade", "Sigla"}));
    // Three of the seven columns are visible, so four stay hidden in the model.
    EXPECT_EQ(m->columnCount(), 7); // the others wait in "Colunas"
    delete f;
}
