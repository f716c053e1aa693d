/*
 * Opens the windows of the national code tables and checks what each one lets a user do: some
 * lists are only for consultation, while natures can be edited but neither created nor deleted.
 * openList shows a list, and refusesCreationAndDeletion then tries every way to add or remove a
 * row. Editors are modal, so their steps are queued in a ModalScript before the key or call that
 * opens them. Results are compared in the window's dataset and in the table itself.
 */
#include "CadNatureza_OpU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "GeralU.h"
#include "LtClassiFiscalCapituloU.h"
#include "LtClassiFiscalSecaoU.h"
#include "LtNatureza_OpU.h"
#include "LtOrigemMercadoriaU.h"
#include "LtSituacaoTribU.h"
#include "ModalScript.h"
#include "RegistraFiscalU.h"
#include "RegistriesFixture.h"
#include "WindowInput.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// The national code tables' windows, registered as the program registers them, with every right.
class CodigosTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        Registra_Fiscal();
        // With every right granted, a refusal in these tests comes from the window and not from a
        // missing right.
        for (int screen : {102, 103, 124, 125, 237, 238, 239, 240, 241, 242})
            setRights(screen, "X", "X", "X", "X");
    }
    // The main window is shown once and shared by the lists a test opens. Pending events are
    // processed before returning, because the callers check at once which buttons are visible.
    template <class T> T* openList() {
        if (!mainWindow) showMainWindow();
        auto* f = createForm<T>(nullptr);
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }
    int count(const QString& table) { return scalar("select count(*) from " + table).toInt(); }
    // visualRect gives coordinates of the viewport, so the click goes there and not to the grid,
    // where the headers would shift it. The row must be scrolled into view.
    static void doubleClickRow(ui::DbGrid* grid, int row) {
        const QRect r = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Neither the buttons, the keys nor the double click create or delete a row; `editar` says whether
    // "Editar" stays.
    void refusesCreationAndDeletion(TFLtModelo* lista, const QString& table, bool editar) {
        EXPECT_FALSE(lista->spIncluir->isVisible());
        EXPECT_FALSE(lista->spIncluir->isEnabled());
        EXPECT_FALSE(lista->spExcluir->isVisible());
        EXPECT_FALSE(lista->spExcluir->isEnabled());
        EXPECT_EQ(lista->spEditar->isVisible(), editar);
        EXPECT_EQ(lista->spEditar->isEnabled(), editar);
        const int antes = count(table);
        ModalScript nenhuma; // any editor shown fails the test
        lista->Grid1->setFocus();
        QTest::keyClick(lista->Grid1, Qt::Key_Insert);
        QTest::keyClick(lista->Grid1, Qt::Key_Delete);
        // Enter and the double click are tried only without "Editar": where editing is allowed
        // they may open the editor, which the empty script would report as a failure.
        if (!editar) {
            QTest::keyClick(lista->Grid1, Qt::Key_Return);
            doubleClickRow(lista->Grid1, 0);
        }
        // The buttons are clicked although they are hidden and disabled, to show that not even a
        // click sent to them changes the table.
        QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
        QTest::mouseClick(lista->spExcluir, Qt::LeftButton);
        EXPECT_EQ(count(table), antes);
        EXPECT_EQ(prompter.pending(), 0);
    }
};

TEST_F(CodigosTest, ConsultationListsRefuseCreationAndDeletionFromButtonsAndKeys) {
    auto* cst = openList<TFLtSituacaoTrib>();
    EXPECT_EQ(cst->windowTitle(), "C.S.T (Códigos de Situação Tributária) ");
    refusesCreationAndDeletion(cst, "TBL_SITUACAO_TRIB", false);
    auto* origem = openList<TFLtOrigemMercadoria>();
    EXPECT_EQ(origem->windowTitle(), "Listagem de Origem Mercadoria");
    refusesCreationAndDeletion(origem, "TBL_NF_ORIGEM_MERCADORIA", false);
    EXPECT_EQ(origem->qryPrincipal.FieldByName("NUMERO").AsString(), "0");
    auto* naturezas = openList<TFLtNatureza_Op>();
    EXPECT_EQ(naturezas->windowTitle(), "CFOP - Natureza da Operação");
    refusesCreationAndDeletion(naturezas, "TBL_NATUREZA_OP", true);
}

TEST_F(CodigosTest, TheCstListShowsPisAndCofinsCodeOneAsTwoRows) {
    auto* lista = openList<TFLtSituacaoTrib>();
    QStringList impostos;
    QString anterior;
    auto& q = lista->qryPrincipal;
    // The previous code starts empty, which is not greater than any code, so the first row passes
    // the order check. It is updated before the test for "01", which therefore looks at the
    // current row.
    for (q.First(); !q.Eof(); q.Next()) {
        EXPECT_LE(anterior, q.FieldByName("CST").AsString()) << "ordered by the code";
        anterior = q.FieldByName("CST").AsString();
        const QString imposto = q.FieldByName("IMP_TRIBUTACAO").AsString();
        if (anterior == "01" && (imposto == "PIS" || imposto == "COFINS")) impostos << imposto;
    }
    // Rows with the same code may come in either order, so the taxes are sorted before the
    // comparison.
    impostos.sort();
    EXPECT_EQ(impostos, (QStringList{"COFINS", "PIS"}));
    EXPECT_EQ(lista->Grid1->model()->headerData(0, Qt::Horizontal).toString(), "C.S.T.");
    EXPECT_EQ(lista->Grid1->model()->headerData(2, Qt::Horizontal).toString(), "Tributação Por (Imp)");
}

TEST_F(CodigosTest, ANatureIsDeactivatedAndAnnotatedFromTheListAndTheListStandsOnIt) {
    auto* lista = openList<TFLtNatureza_Op>();
    // The list is placed on the row first because Enter opens the editor on the current one. Its
    // code and description are kept to compare with after the edit.
    ASSERT_TRUE(lista->qryPrincipal.Locate("CFOP", "1102"));
    const int codigo = lista->qryPrincipal.FieldByName("CODIGO").AsInteger();
    const QString descricao = lista->qryPrincipal.FieldByName("DESCRICAO").AsString();
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadNatureza_Op>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), "Cadastro de Natureza da Op.");
        EXPECT_EQ(e->edCFOP->text(), "1102");
        EXPECT_EQ(e->rgTipo->itemIndex(), 0) << "Entrada dentro Estado";
        EXPECT_FALSE(e->rgTipo->isEnabled());
        EXPECT_FALSE(e->spIncluir->isVisible());
        EXPECT_FALSE(e->spExcluir->isVisible());
        // CFOP and description take no typing.
        e->edDescricao->setFocus();
        QTest::keyClicks(e->edDescricao, "XYZ");
        EXPECT_EQ(e->edDescricao->text(), descricao);
        e->mmAplicacao->setFocus();
        QTest::keyClicks(e->mmAplicacao, "VENDA DE PECAS");
        QRadioButton* inativo = e->rgAtivo->item(1);
        // The click lands 8 pixels from the left edge, on the button's own circle; the centre of a
        // wide radio button can lie beyond its label, where clicks have no effect.
        QTest::mouseClick(inativo, Qt::LeftButton, {}, QPoint(8, inativo->height() / 2));
        // The save comes before Escape, and no question is queued in prompter because nothing
        // should be left to save.
        input::ctrl(e, Qt::Key_S);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    lista->Grid1->setFocus();
    QTest::keyClick(lista->Grid1, Qt::Key_Return);
    EXPECT_EQ(
        rows(QString("select CFOP, DESCRICAO, TIPO, ATIVO, APLICACAO from TBL_NATUREZA_OP where CODIGO = %1")
                 .arg(codigo)),
        QStringList{"1102|" + descricao + "|EDE|I|VENDA DE PECAS"});
    // After the editor closes, the list must stand on the same row and already show the new state,
    // so it has to read the row again.
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CODIGO").AsInteger(), codigo);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("ATIVO").AsString(), "I");
}

TEST_F(CodigosTest, TheNatureEditorOpensByClassNameAndANewRowIsNeverSaved) {
    const int antes = count("TBL_NATUREZA_OP");
    const int codigo = scalar("select CODIGO from TBL_NATUREZA_OP where CFOP = '6102'").toInt();
    ModalScript modal;
    // Each dialog uses up one step, in order: the first belongs to the existing nature opened
    // through f, the second to the new row opened through g.
    modal
        .then([&](QDialog* w) {
            auto* e = input::activeAs<TFCadNatureza_Op>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->edCFOP->text(), "6102");
            QTest::keyClick(e, Qt::Key_Escape);
        })
        .then([&](QDialog* w) {
            auto* e = input::activeAs<TFCadNatureza_Op>(w);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->qryTabela.FieldByName("TIPO").AsString(), "S");
            e->mmAplicacao->setFocus();
            QTest::keyClicks(e->mmAplicacao, "NOVA");
            // The new row has no CFOP, so the save is refused and the changes stay pending; Escape
            // then asks about them and "Não" discards them.
            prompter.expect("O campo \"CFOP\" é de preenchimento obrigatório!");
            input::ctrl(e, Qt::Key_S);
            prompter.expect("Deseja Salvar as alterações?", "Não");
            QTest::keyClick(e, Qt::Key_Escape);
        });
    // The callback sets the property while the form is being created, so the record to show is
    // known before Abre_Form opens it.
    TForm* f = FormRegistry::create("TFCadNatureza_Op", nullptr,
                                    [&](TForm* w) { w->setProperty("Cod_Registro", codigo); });
    ASSERT_NE(f, nullptr);
    Abre_Form(f, 2);
    TForm* g =
        FormRegistry::create("TFCadNatureza_Op", nullptr, [](TForm* w) { w->setProperty("Inclusao", true); });
    ASSERT_NE(g, nullptr);
    Abre_Form(g, 2);
    // The form still exists after closing and can be asked for its saved key; 0 means that no row
    // was stored, as the unchanged count confirms.
    EXPECT_EQ(g->property("Chave_Salva").toInt(), 0);
    EXPECT_EQ(count("TBL_NATUREZA_OP"), antes);
}

TEST_F(CodigosTest, SectionAndChapterListsAreForConsultationWithTheirSections) {
    auto* secoes = openList<TFLtClassiFiscalSecao>();
    EXPECT_EQ(secoes->windowTitle(), "Listagem NCM/SH (Seção)");
    refusesCreationAndDeletion(secoes, "TBL_CLASSIF_FISCAL_SECAO", false);
    auto* capitulos = openList<TFLtClassiFiscalCapitulo>();
    EXPECT_EQ(capitulos->windowTitle(), "Listagem NCM/SH (Capítulo)");
    refusesCreationAndDeletion(capitulos, "TBL_CLASSIF_FISCAL_CAPITULO", false);
    // Chapter 87 belongs to section 17, so this row shows that the list carries the section of
    // each chapter.
    ASSERT_TRUE(capitulos->qryPrincipal.Locate("CODIGO", 87));
    EXPECT_EQ(capitulos->qryPrincipal.FieldByName("NUM_SECAO").AsInteger(), 17);
    EXPECT_EQ(capitulos->Grid1->model()->headerData(2, Qt::Horizontal).toString(), "Num. Seção");
}
