#include "CadFormularioNFU.h"
#include "CadNFU.h"
#include "CadServNFU.h"
#include "ComposicaoNFFixture.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtNFU.h"
#include "MainFixture.h"
#include "ModalScript.h"
#include "ScopedState.h"
#include "WindowInput.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// The printed notes of the composition with a main window's work area for the list.
class CompNFJanelaTest : public CompNFTest {
protected:
    void SetUp() override {
        CompNFTest::SetUp();
        janela = std::make_unique<QMainWindow>();
        auto* area = new QMdiArea;
        janela->setCentralWidget(area);
        janela->resize(1024, 700);
        FormRegistry::setMdiArea(area);
        janela->show();
        (void)QTest::qWaitForWindowExposed(janela.get());
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        FormRegistry::setMdiArea(nullptr);
        janela.reset();
        CompNFTest::TearDown();
    }
    TFLtNF* abreLista() {
        auto* f = createForm<TFLtNF>(nullptr);
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }
    static QStringList coluna(db::Query& q, const char* campo) {
        QStringList out;
        const int at = q.RecNo();
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName(campo).AsString();
        q.setRecNo(at);
        return out;
    }
    static void clica(ui::DbGrid* g, int row, bool duplo = false) {
        const QPoint p = g->visualRect(g->model()->index(row, 1)).center();
        if (duplo)
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, p);
        else
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, p);
    }
    std::unique_ptr<QMainWindow> janela;
};

// Note 1 with sheets 120 and 118, note 2 with sheet 121 and note 3 without sheets.
class CompNFListaTest : public CompNFJanelaTest {
protected:
    void SetUp() override {
        CompNFJanelaTest::SetUp();
        nota(2, "P");
        nota(3, "S");
        exec("SET GENERATOR COD_NF TO 3");
        folha(11, 1, 120);
        folha(12, 1, 118);
        folha(13, 2, 121);
        linha(1, 11, true);
        linha(1, 11, false);
    }
};

// The sheets by number with their totals, every note below, the notes grid following the sheet grid;
// a note without sheets is only below; no deletion is offered.
TEST_F(CompNFListaTest, SheetsAndNotesInStep) {
    TFLtNF* f = abreLista();
    EXPECT_EQ(f->windowTitle(), "Listagem de Notas Fiscais");
    EXPECT_EQ(f->lbNotas->text(), "Agrupamentos de Formulários / N.F.");
    EXPECT_FALSE(f->spExcluir->isVisible());
    EXPECT_EQ(coluna(f->qryPrincipal, "NUM_NF"), (QStringList{"121", "120", "118"}));
    EXPECT_EQ(coluna(f->qryPrincipal, "COD_NF"), (QStringList{"2", "1", "1"}));
    EXPECT_EQ(coluna(f->qryNotas, "CODIGO"), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(coluna(f->qryNotas, "QTD_FORMULARIO"), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(f->qryNotas.FieldByName("CODIGO").AsInteger(), 2);
    // Sheet 120 holds a product of 10,00 and a service of 50,00.
    EXPECT_EQ(f->Grid1->queryModel()->displayText(1, 8), "60,00");
    QTest::keyClick(f->Grid1, Qt::Key_Down);
    EXPECT_EQ(f->qryNotas.FieldByName("CODIGO").AsInteger(), 1);
    QTest::keyClick(f->Grid1, Qt::Key_Up);
    EXPECT_EQ(f->qryNotas.FieldByName("CODIGO").AsInteger(), 2);
}

// "Editar" opens the note of the notes grid; after a save the sheets are read again on the first sheet
// of that note; a new note without sheets leaves the list on its first row.
TEST_F(CompNFListaTest, EditorOpensTheNoteOfTheNotesGridAndTheListFollowsTheSave) {
    TFLtNF* f = abreLista();
    clica(f->GridNotas, 2);
    ASSERT_EQ(f->qryNotas.FieldByName("CODIGO").AsInteger(), 1);
    {
        ModalScript modal;
        modal
            .then([&](QDialog* d) {
                auto* e = input::activeAs<TFCadNF>(d);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->qryTabela.FieldByName("CODIGO").AsInteger(), 1);
                input::retype(e->edHistorico, "REVISADA");
                QTest::mouseClick(e->spSalvar, Qt::LeftButton);
                QTest::keyClick(e, Qt::Key_Escape);
            })
            .then([&](QDialog* d) {
                auto* e = input::activeAs<TFCadNF>(d);
                ASSERT_NE(e, nullptr);
                EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Insert);
                e->qryTabela.FieldByName("TIPO").setValue("P");
                e->qryTabela.FieldByName("CHNATUREZA_OP").setValue(natureza());
                e->qryTabela.FieldByName("CHCLIENTE").setValue(9101);
                QTest::mouseClick(e->spSalvar, Qt::LeftButton);
                QTest::keyClick(e, Qt::Key_Escape);
            });
        QTest::mouseClick(f->spEditar, Qt::LeftButton);
        EXPECT_EQ(f->qryPrincipal.FieldByName("NUM_NF").AsInteger(), 120);
        EXPECT_EQ(f->qryNotas.FieldByName("CODIGO").AsInteger(), 1);
        QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    }
    EXPECT_EQ(scalar("SELECT HISTORICO FROM TBL_NF WHERE CODIGO = 1").toString(), "REVISADA");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_NF").toInt(), 4);
    EXPECT_EQ(scalar("SELECT MAX(CODIGO) FROM TBL_NF").toInt(), 4);
    EXPECT_EQ(f->qryPrincipal.FieldByName("NUM_NF").AsInteger(), 121);
    EXPECT_EQ(coluna(f->qryNotas, "CODIGO").size(), 4);
    EXPECT_EQ(f->qryNotas.FieldByName("CODIGO").AsInteger(), 2);
}

// The sheet path as a user takes it, on note 1 with a 10,00 service discount: order 500's services filled
// onto sheet 120 and printed, the spoiled form cancelled, the services filled again onto sheet 121 and
// printed, then order 501's service onto sheet 122. The list's "Total N.F." shows what each paper says:
// nothing for the cancelled form, the whole discount on 121, none left for 122; the note bills each
// service once.
TEST_F(CompNFJanelaTest, SheetPathFillPrintCancelFillAgainAndTheListsTotals) {
    ScopedValue<QString> grupo(Tipo_Grupo, "U");
    exec("UPDATE TBL_NF SET DESC_SERV = 10 WHERE CODIGO = 1");
    ordem(501, 9101);
    exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (501, 9101, 1, 30)");
    fatura(0, 500, 0);
    fatura(0, 501, 0);
    auto* nf = input::showForm<TFCadNF>([](TFCadNF& f) { f.Cod_Registro = 1; });
    auto adiciona = [&](int ordem) {
        ModalScript modal;
        modal.then([&](QDialog* d) {
            auto* f = input::activeAs<TFCadServNF>(d);
            ASSERT_NE(f, nullptr);
            f->cbOS->setFocus();
            for (int i = 0; i < f->cbOS->count() && f->cbOS->currentData().toInt() != ordem; ++i)
                QTest::keyClick(f->cbOS, Qt::Key_Down);
            ASSERT_EQ(f->cbOS->currentData().toInt(), ordem);
            QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QTest::mouseClick(nf->spServicos, Qt::LeftButton);
    };
    auto formularios = [&](const std::function<void(TFCadFormularioNF*)>& trabalho) {
        ModalScript modal;
        modal.then([&](QDialog* d) {
            auto* f = input::activeAs<TFCadFormularioNF>(d);
            ASSERT_NE(f, nullptr);
            // The preview puts the page out.
            f->Imprime_NF_Matricial = [](int, int) { return true; };
            trabalho(f);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QTest::mouseClick(nf->spFormularios, Qt::LeftButton);
    };

    adiciona(500);
    formularios([&](TFCadFormularioNF* f) {
        ASSERT_EQ(f->qryTabela.FieldByName("NUM_NF").AsInteger(), 120);
        f->acImprimirAtual->trigger();
        prompter.expect("Tem certeza que deseja cancelar esta Nota?", "Sim");
        QTest::mouseClick(f->rgCancelada->item(0), Qt::LeftButton);
        input::retype(f->edMotivo, "PAPEL ENROSCOU");
        QTest::mouseClick(f->spSalvar, Qt::LeftButton);
    });
    EXPECT_EQ(nf->edValorServ->text(), "0,00");
    adiciona(500);
    formularios([&](TFCadFormularioNF* f) {
        QTest::mouseClick(f->spUlt, Qt::LeftButton);
        ASSERT_EQ(f->qryTabela.FieldByName("NUM_NF").AsInteger(), 121);
        EXPECT_EQ(f->lbQtdServicos->text(), "2 Itens");
        f->acImprimirAtual->trigger();
    });
    adiciona(501);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(servicos(), (QStringList{"500|9101|1|120", "500|9102|4|120", "500|9101|1|121", "500|9102|4|121",
                                       "501|9101|1|122"}));
    EXPECT_EQ(rows("SELECT NUM_NF, IMPRESSA, CANCELADA, MOT_CANCELADA FROM TBL_FORMULARIO ORDER BY NUM_NF"),
              (QStringList{"120|S|S|PAPEL ENROSCOU", "121|S|N|", "122|N|N|"}));
    EXPECT_EQ(nf->edValorServ->text(), "170,00");

    TFLtNF* l = abreLista();
    EXPECT_EQ(coluna(l->qryPrincipal, "NUM_NF"), (QStringList{"122", "121", "120"}));
    QStringList totais;
    for (int r = 0; r < 3; ++r)
        totais << l->Grid1->queryModel()->displayText(r, 8);
    EXPECT_EQ(totais, (QStringList{"30,00", "130,00", "0,00"}));
}

// The main menu's billing entry opens the list where the seeded rights place it.
class CompNFMenuTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        Registra_Fiscal();
    }
};

TEST_F(CompNFMenuTest, BillingMenuOpensTheNotesList) {
    joaoRights({TFLtNF::kScreen});
    auto w = loggedIn("JOAO", "SEGREDO");
    ASSERT_TRUE(w);
    auto* a = w->findChild<QAction*>("ListagemdeNotasFiscais1");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(TFPrincipal::Habilitado(a));
    a->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = w->MdiArea->activeSubWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(qobject_cast<TFLtNF*>(sub->widget()), nullptr);
    finish(w);
}
