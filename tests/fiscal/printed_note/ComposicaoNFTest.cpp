#include "CadAuxFaturaNFU.h"
#include "CadFaturaNFU.h"
#include "CadFormularioNFU.h"
#include "CadNFU.h"
#include "CadProdNFU.h"
#include "CadServNFU.h"
#include "ComposicaoNFFixture.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "GlobaisU.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "MovementHistory.h"
#include "QueryTableModel.h"
#include "RadioChoice.h"
#include "ScopedState.h"
#include "Transaction.h"
#include "WindowFit.h"
#include "WindowInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

QStringList compNFItens(QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

// Billing through the note editor: the installment of an order picked in "Seleção de Faturas" also
// bills the order, which the product and service windows then offer; adding an order twice adds
// nothing the second time, and both part lines of one product are billed.
TEST_F(CompNFTest, InstallmentOfAnOrderBillsTheOrderAndItsLines) {
    auto* nf = input::showForm<TFCadNF>([](TFCadNF& f) { f.Cod_Registro = 1; });
    for (QPushButton* b : {nf->spFaturas, nf->spProdutos, nf->spServicos, nf->spFormularios})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    {
        ModalScript modal;
        modal
            .then([&](QDialog* d) {
                auto* f = input::activeAs<TFCadFaturaNF>(d);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->windowTitle(), "Faturas da Nota Fiscal");
                EXPECT_EQ(f->Cod_Cliente.toInt(), 9101);
                EXPECT_FALSE(f->spSalvar->isVisible());
                QTest::mouseClick(f->spIncluir, Qt::LeftButton);
                const QStringList linhas = compNFGrade(f->grdFaturas);
                ASSERT_EQ(linhas.size(), 1);
                EXPECT_EQ(linhas[0].section('|', 0, 0), "700");
                EXPECT_EQ(linhas[0].section('|', 2, 3), "390,00|500");
                QTest::keyClick(f, Qt::Key_Escape);
            })
            .then([&](QDialog* d) {
                auto* p = input::activeAs<TFCadAuxFaturaNF>(d);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->windowTitle(), "Seleção de Faturas");
                for (QGroupBox* g : p->gbGrupo)
                    EXPECT_FALSE(g->isEnabled());
                QTest::mouseClick(p->rgOpcao->button(0), Qt::LeftButton);
                EXPECT_TRUE(p->gbGrupo[0]->isEnabled());
                EXPECT_FALSE(p->gbGrupo[1]->isEnabled());
                // Another customer's installment is not offered: one row is taken at once.
                QTest::keyClicks(p->edNumero[0], "OS5");
                prompter.expect("Registro já selecionado");
                QTest::mouseClick(p->spPesquisa[0], Qt::LeftButton);
                EXPECT_EQ(p->edMovValor->text(), "390,00");
                EXPECT_EQ(p->edMovDtVenc->text(), "20/12/2026");
                EXPECT_EQ(p->edNumero[1]->text(), "500");
                QTest::mouseClick(p->spOk, Qt::LeftButton);
                // A fresh row follows; "Fechar" drops it.
                EXPECT_TRUE(p->rgOpcao->isEnabled());
                EXPECT_TRUE(p->edNumero[0]->text().isEmpty());
                QTest::mouseClick(p->spCancela, Qt::LeftButton);
            })
            .then([&](QDialog* d) {
                auto* f = input::activeAs<TFCadProdNF>(d);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->windowTitle(), "Cadastro de Produtos da N.F.");
                EXPECT_EQ(compNFItens(f->cbOS), QStringList{"O.S.: 500"});
                EXPECT_EQ(f->cbVenda->count(), 0);
                QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
                QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
                EXPECT_EQ(f->grdLinhas->queryModel()->rowCount(), 3);
                EXPECT_EQ(compNFGrade(f->grdLinhas).value(0).section('|', 0, 0), "O.S. 500");
                // Nothing to remove from an empty combo.
                QTest::mouseClick(f->spRemoveVenda, Qt::LeftButton);
                QTest::keyClick(f, Qt::Key_Escape);
            })
            .then([&](QDialog* d) {
                auto* f = input::activeAs<TFCadServNF>(d);
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(compNFItens(f->cbOS), QStringList{"O.S.: 500"});
                QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
                EXPECT_EQ(f->grdLinhas->queryModel()->rowCount(), 2);
                QTest::keyClick(f, Qt::Key_Escape);
            });
        QTest::mouseClick(nf->spFaturas, Qt::LeftButton);
        QTest::mouseClick(nf->spProdutos, Qt::LeftButton);
        QTest::mouseClick(nf->spServicos, Qt::LeftButton);
    }
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(faturas(), QStringList{"700|500|"});
    EXPECT_EQ(pecas(), (QStringList{"500|9102|1|120", "500|9101|1|120", "500|9101|2|121"}));
    EXPECT_EQ(servicos(), (QStringList{"500|9101|1|120", "500|9102|4|120"}));
    // The editor shows the totals the database keeps from the lines.
    EXPECT_EQ(nf->edValorProd->text(), "337,00");
    EXPECT_EQ(nf->edValorServ->text(), "140,00");
}

// The note's composition windows work for the note: on a view-only note each opens, and none adds,
// changes or removes a row.
TEST_F(CompNFTest, OnAViewOnlyNoteTheCompositionWindowsWriteNothing) {
    fatura(700, 500, 0);
    servicoDaOrdemNaFolha();
    setRights(TFCadNF::kScreen, "X", "", "", "");
    const QString semInclusao = "Usuário sem acesso de \"Inclusão\" nesta tela!";
    const QString semAlteracao = "Usuário sem acesso de \"Alteração\" nesta tela!";
    const QString semExclusao = "Usuário sem acesso de \"Exclusão\" nesta tela!";
    const auto delete_ = [](ui::DbGrid* g) {
        g->setFocus();
        QTest::keyClick(g, Qt::Key_Delete);
    };
    const auto folhas = [this] { return rows("SELECT * FROM TBL_FORMULARIO ORDER BY CODIGO"); };
    const QStringList antes = faturas() + pecas() + servicos() + folhas();
    const struct {
        const char* botao;
        std::function<void(QDialog*)> tenta;
    } kJanelas[] = {
        {"spFaturas",
         [&](QDialog* d) {
             auto* f = input::activeAs<TFCadFaturaNF>(d);
             ASSERT_NE(f, nullptr);
             prompter.expect(semInclusao).expect(semExclusao);
             QTest::mouseClick(f->spIncluir, Qt::LeftButton);
             delete_(f->grdFaturas);
         }},
        {"spProdutos",
         [&](QDialog* d) {
             auto* f = input::activeAs<TFCadProdNF>(d);
             ASSERT_NE(f, nullptr);
             prompter.expect(semInclusao);
             QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
         }},
        {"spServicos",
         [&](QDialog* d) {
             auto* f = input::activeAs<TFCadServNF>(d);
             ASSERT_NE(f, nullptr);
             prompter.expect(semExclusao).expect(semExclusao);
             delete_(f->grdLinhas);
             QTest::mouseClick(f->spRemoveOS, Qt::LeftButton);
         }},
        {"spFormularios",
         [&](QDialog* d) {
             auto* f = input::activeAs<TFCadFormularioNF>(d);
             ASSERT_NE(f, nullptr);
             prompter.expect(semAlteracao);
             QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
         }},
    };
    // The note as its list opens it, modally; each button's window in turn.
    ModalScript modal;
    modal.then([&](QDialog* nf) {
        for (const auto& j : kJanelas)
            QTest::mouseClick(nf->findChild<QPushButton*>(j.botao), Qt::LeftButton);
        nf->reject();
    });
    for (const auto& j : kJanelas)
        modal.then([&](QDialog* d) {
            SCOPED_TRACE(j.botao);
            j.tenta(d);
            EXPECT_EQ(prompter.pending(), 0);
            QTest::keyClick(d, Qt::Key_Escape);
        });
    EditorRequest request;
    request.key = 1;
    request.open(createForm<TFCadNF>(nullptr));
    EXPECT_EQ(faturas() + pecas() + servicos() + folhas(), antes);
}

// The invoice row of the order stays while the order's lines are on the note; a row without lines
// goes at once, with no question.
TEST_F(CompNFTest, InvoiceRowKeptWhileTheOrderHasLines) {
    fatura(700, 500, 0);
    fatura(701, 0, 0);
    servicoDaOrdemNaFolha();
    auto* f = faturasDaNota();
    ASSERT_EQ(f->grdFaturas->queryModel()->rowCount(), 2);
    prompter.expect("Não é possível excluir esta fatura, existem serviços adicionados\npara esta O.S.");
    QTest::mouseClick(f->spExcluir, Qt::LeftButton);
    EXPECT_EQ(faturas().size(), 2);
    QTest::mouseClick(f->grdFaturas->viewport(), Qt::LeftButton, {},
                      f->grdFaturas->visualRect(f->grdFaturas->model()->index(1, 0)).center());
    ASSERT_EQ(f->qryTabela.FieldByName("CHMOVIMENTO").AsInteger(), 701);
    f->grdFaturas->setFocus();
    QTest::keyClick(f->grdFaturas, Qt::Key_Delete);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(faturas(), QStringList{"700|500|"});
}

// A sale made in the program has no final discount stored (NULL): "Seleção de Faturas" and the note's
// invoice grid show its own total all the same, charges on its lines included, and a sale with a final
// discount shows its total after it.
TEST_F(CompNFTest, ASaleIsOfferedAndListedAtItsOwnTotal) {
    exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG) "
         "VALUES (601, 2, 'N', '2026-12-03', '2026-12-03', 9101, 1, 1)");
    exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_FRETE) VALUES (601, 9101, 2, 25, "
         "10)");
    ASSERT_TRUE(scalar("SELECT VL_DESC_FINAL FROM TBL_VENDA WHERE CODIGO = 601").isNull());
    fatura(0, 0, 600);
    auto* f = faturasDaNota();
    {
        ModalScript modal;
        modal.then([&](QDialog* d) {
            auto* p = input::activeAs<TFCadAuxFaturaNF>(d);
            ASSERT_NE(p, nullptr);
            QTest::mouseClick(p->rgOpcao->button(2), Qt::LeftButton);
            QTest::keyClicks(p->edNumero[2], "601");
            prompter.expect("Registro já selecionado");
            QTest::mouseClick(p->spPesquisa[2], Qt::LeftButton);
            EXPECT_EQ(p->edVendaValor->text(), "60,00");
            QTest::mouseClick(p->spOk, Qt::LeftButton);
            QTest::mouseClick(p->spCancela, Qt::LeftButton);
        });
        f->grdFaturas->setFocus();
        QTest::keyClick(f->grdFaturas, Qt::Key_Insert);
    }
    EXPECT_EQ(prompter.pending(), 0);
    QStringList valores;
    for (const QString& linha : compNFGrade(f->grdFaturas))
        valores << linha.section('|', 5, 6);
    EXPECT_EQ(valores, (QStringList{"600|746,00", "601|60,00"}));
}

// Editing an invoice row locks the choice to its document; an empty row is not posted.
TEST_F(CompNFTest, PickerLocksTheKindOfAStoredRowAndRefusesAnEmptyOne) {
    fatura(0, 0, 600);
    auto* f = faturasDaNota();
    {
        ModalScript modal;
        modal
            .then([&](QDialog* d) {
                auto* p = input::activeAs<TFCadAuxFaturaNF>(d);
                ASSERT_NE(p, nullptr);
                EXPECT_FALSE(p->rgOpcao->isEnabled());
                EXPECT_EQ(p->rgOpcao->index(), 2);
                EXPECT_TRUE(p->gbGrupo[2]->isEnabled());
                // The sale's own total: 751,00 of lines less its final discount of 5,00.
                EXPECT_EQ(p->edVendaValor->text(), "746,00");
                EXPECT_EQ(p->edVendaData->text(), "02/12/2026");
                QTest::mouseClick(p->spOk, Qt::LeftButton);
            })
            .then([&](QDialog* d) {
                auto* p = input::activeAs<TFCadAuxFaturaNF>(d);
                ASSERT_NE(p, nullptr);
                EXPECT_TRUE(p->rgOpcao->isEnabled());
                prompter.expect("Selecione o Movimento, a O.S. ou a Venda a faturar.");
                QTest::mouseClick(p->spOk, Qt::LeftButton);
                // Letters are no order number; the order is found among the customer's.
                QTest::mouseClick(p->rgOpcao->button(1), Qt::LeftButton);
                QTest::keyClicks(p->edNumero[1], "X50");
                EXPECT_EQ(p->edNumero[1]->text(), "50");
                prompter.expect("Registro já selecionado");
                QTest::mouseClick(p->spPesquisa[1], Qt::LeftButton);
                EXPECT_EQ(p->edNumero[1]->text(), "500");
                EXPECT_EQ(p->edOSDtEnt->text(), "01/12/2026");
                QTest::mouseClick(p->spOk, Qt::LeftButton);
                QTest::mouseClick(p->spCancela, Qt::LeftButton);
            });
        f->grdFaturas->setFocus();
        QTest::keyClick(f->grdFaturas, Qt::Key_Return);
        QTest::keyClick(f->grdFaturas, Qt::Key_Insert);
    }
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(faturas(), (QStringList{"||600", "|500|"}));
}

// Two part lines of one product give two note lines; removing the order keeps its lines on printed
// sheets; a correction on a printed sheet is refused and undone; a correction elsewhere is saved.
TEST_F(CompNFTest, LinesOfPrintedSheetsStayAndCannotChange) {
    fatura(0, 500, 0);
    fatura(0, 0, 600);
    auto* f = input::showForm<TFCadProdNF>([](TFCadProdNF& w) { w.Cod_Nota = 1; });
    EXPECT_EQ(compNFItens(f->cbVenda), QStringList{"V.D.: 600"});
    QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
    QTest::mouseClick(f->spAdicionaVenda, Qt::LeftButton);
    EXPECT_EQ(pecas(), (QStringList{"500|9102|1|120", "500|9101|1|120", "500|9101|2|121", "600|9102|3|121",
                                    "600|9101|1|122"}));
    exec("UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE NUM_NF = 120");
    QTest::mouseClick(f->spRemoveOS, Qt::LeftButton);
    EXPECT_EQ(pecas(), (QStringList{"500|9102|1|120", "500|9101|1|120", "600|9102|3|121", "600|9101|1|122"}));

    // The grid: the sale's lines first (no order), then the order's, on the printed sheet.
    ASSERT_EQ(f->grdLinhas->queryModel()->rowCount(), 4);
    f->qryTabela.Last();
    prompter.expect("Nota fiscal número 120 já impressa!\nProduto não pode ser mais modificado.");
    EXPECT_FALSE(f->escreveCelula("QTD", "5"));
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    prompter.expect("Nota fiscal número 120 já impressa!\nProduto não pode ser mais excluído.");
    QTest::mouseClick(f->spExcluir, Qt::LeftButton);
    EXPECT_EQ(pecas().size(), 4);

    // A correction of a line on an open sheet: saved at once, the cursor stays on it.
    f->grdLinhas->setCurrentIndex(f->grdLinhas->model()->index(1, 2));
    const int chave = f->keyField().AsInteger();
    EXPECT_TRUE(f->escreveCelula("QTD", "4,5"));
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(pecas().value(3), "600|9101|4,5|122");
    EXPECT_EQ(f->keyField().AsInteger(), chave);
    EXPECT_EQ(compNFGrade(f->grdLinhas).value(1),
              "Venda 600|PASTILHA DE FREIO DIANTEIRA CERAMICA COM SENSOR|4,500|UN|31,00|139,50|0,21|0,00");
    // Insert from the grid starts nothing.
    QTest::keyClick(f->grdLinhas, Qt::Key_Insert);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
}

// Sheets printed elsewhere after the window read them still refuse the change.
TEST_F(CompNFTest, SheetPrintedMeanwhileRefusesTheSave) {
    fatura(0, 500, 0);
    auto* f = input::showForm<TFCadServNF>([](TFCadServNF& w) { w.Cod_Nota = 1; });
    QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
    ASSERT_EQ(f->grdLinhas->queryModel()->rowCount(), 2);
    f->qryTabela.First();
    f->qryTabela.Edit();
    exec("UPDATE TBL_FORMULARIO SET IMPRESSA = 'S'");
    f->qryTabela.FieldByName("VL_UNIT").setValue(1.0);
    prompter.expect("Nota fiscal número 120 já impressa!\nServiço não pode ser mais modificado.");
    EXPECT_THROW(f->qryTabela.Post(), db::EAbort);
    EXPECT_EQ(servicos(), (QStringList{"500|9101|1|120", "500|9102|4|120"}));
}

// A product note has no service window; its lines and the order's vehicle reach the order's history.
TEST_F(CompNFTest, ProductNoteAndTheOrdersMovementHistory) {
    exec("UPDATE TBL_NF SET TIPO = 'P' WHERE CODIGO = 1");
    config("PROX_NF_PROD", "123");
    config("PROX_FORM_PROD", "5");
    config("QTD_LINHA_PROD", "10");
    fatura(700, 500, 0);
    auto* nf = input::showForm<TFCadNF>([](TFCadNF& f) { f.Cod_Registro = 1; });
    EXPECT_FALSE(nf->spServicos->isEnabled());
    EXPECT_TRUE(nf->spProdutos->isEnabled());
    {
        ModalScript modal;
        modal.then([&](QDialog* d) {
            auto* f = input::activeAs<TFCadProdNF>(d);
            ASSERT_NE(f, nullptr);
            QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QTest::mouseClick(nf->spProdutos, Qt::LeftButton);
    }
    EXPECT_EQ(pecas(), (QStringList{"500|9102|1|123", "500|9101|1|123", "500|9101|2|123"}));
    db::Transaction t(&Modulo->Conect);
    EXPECT_EQ(movement_history::Historico_OS(t, 500), "N.F.: 000123 (OS-500)");
}

// Opened from the note editor's buttons at their opening size on a 1366x768 screen, with a product and a
// service named at the longest the catalogue takes and figures in the thousands: every column of the lines
// is in view and whole, the figures the user corrects among them; a name wider than its column shows whole
// on hover.
TEST_F(CompNFTest, EveryColumnOfTheLinesIsInViewAtTheOpeningSize) {
    const QString produto =
        "JOGO DE PASTILHAS DE FREIO DIANTEIRAS CERAMICAS COM SENSOR DE DESGASTE ORIGINAIS";
    const QString servico =
        "REVISAO COMPLETA DOS FREIOS DIANTEIRO E TRASEIRO COM TROCA DO FLUIDO DOT 4 500ML";
    ASSERT_EQ(produto.size(), 80);
    ASSERT_EQ(servico.size(), 80);
    exec("UPDATE TBL_PRODUTO SET NOME = '" + produto + "' WHERE CODIGO = 9102");
    exec("UPDATE TBL_SERVICOP SET NOME = '" + servico + "' WHERE CODIGO = 9102");
    exec("INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHOS, CHPRODUTO, QTD, VL_UNIT, VL_DESC, PORC_ICMS) VALUES "
         "(1, 1, 500, 9102, 1234.5, 12345.67, 1234.56, 17.5)");
    exec(
        "INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC, PORC_ICMS) VALUES "
        "(2, 1, 600, 9101, 2, 31, 0, 18)");
    exec("INSERT INTO TBL_SERVICO_NF (CODIGO, CHNF, CHOS, CHSERVICO, QTD, VL_UNIT, VL_DESC) VALUES "
         "(1, 1, 500, 9102, 1234, 12345.67, 1234.56)");
    auto* nf = input::showForm<TFCadNF>([](TFCadNF& f) { f.Cod_Registro = 1; });
    const struct {
        QPushButton* botao;
        QString nome;
        QStringList editaveis;
    } janelas[] = {{nf->spProdutos, produto, {"Qtd.", "Unit.", "Desc.", "% ICMS"}},
                   {nf->spServicos, servico, {"Qtd.", "Unit.", "Desc."}}};
    for (const auto& j : janelas) {
        SCOPED_TRACE(j.botao->text().toStdString());
        bool visto = false;
        ModalScript modal;
        modal.then([&](QDialog* d) {
            auto* f = qobject_cast<TFCadLinhasNF*>(d);
            ASSERT_NE(f, nullptr);
            QCoreApplication::processEvents();
            visto = true;
            EXPECT_TRUE(window_fit::fitsScreen(f)) << f->width() << "x" << f->height();
            EXPECT_TRUE(window_fit::shownWhole(f->grdLinhas));
            EXPECT_EQ(window_fit::scrolledAreas(f), QStringList());
            auto* m = f->grdLinhas->queryModel();
            int nome = -1;
            QStringList editaveis;
            for (int c = 0; c < m->columnCount(); ++c) {
                if (m->flags(m->index(0, c)) & Qt::ItemIsEditable) editaveis << m->title(c);
                if (m->title(c) == "Produto" || m->title(c) == QString::fromUtf8("Serviço")) nome = c;
            }
            EXPECT_EQ(editaveis, j.editaveis);
            ASSERT_GE(nome, 0);
            QStringList cortadas = window_fit::cutColumns(f->grdLinhas);
            cortadas.removeAll(m->title(nome));
            EXPECT_EQ(cortadas, QStringList());
            int linha = -1;
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->displayText(r, nome) == j.nome) linha = r;
            ASSERT_GE(linha, 0);
            EXPECT_EQ(m->index(linha, nome).data(Qt::ToolTipRole).toString(), j.nome);
            QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
            f->grab().save(VELK_BINARY_DIR "/test-artifacts/fiscal_" + f->objectName() + ".png");
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QTest::mouseClick(j.botao, Qt::LeftButton);
        EXPECT_TRUE(visto);
    }
}

// The line chosen in the product window keeps its colour: a line of an order its yellow, one of a sale its
// green, whichever cell the user clicks.
TEST_F(CompNFTest, TheChosenLineKeepsItsColour) {
    exec("INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHOS, CHPRODUTO, QTD, VL_UNIT, VL_DESC, PORC_ICMS) VALUES "
         "(1, 1, 500, 9102, 1, 10, 0, 17)");
    exec(
        "INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC, PORC_ICMS) VALUES "
        "(2, 1, 600, 9101, 2, 31, 0, 18)");
    auto* f = input::showForm<TFCadProdNF>([](TFCadProdNF& w) { w.Cod_Nota = 1; });
    auto* m = f->grdLinhas->queryModel();
    ASSERT_EQ(m->rowCount(), 2);
    for (int linha = 0; linha < 2; ++linha)
        for (int coluna = 0; coluna < m->columnCount(); ++coluna) {
            if (f->grdLinhas->isColumnHidden(coluna)) continue;
            const QString origem = m->value(linha, "CHOS").toInt() > 0 ? "O.S." : "venda";
            SCOPED_TRACE((origem + " / " + m->title(coluna)).toStdString());
            const QColor cor = origem == "O.S." ? QColor(248, 253, 149) : QColor(183, 255, 183);
            const QRect celula = f->grdLinhas->visualRect(f->grdLinhas->model()->index(linha, coluna));
            QTest::mouseClick(f->grdLinhas->viewport(), Qt::LeftButton, {}, celula.center());
            QCoreApplication::processEvents();
            ASSERT_TRUE(
                f->grdLinhas->selectionModel()->isSelected(f->grdLinhas->model()->index(linha, coluna)));
            const QImage tela = f->grdLinhas->viewport()->grab().toImage();
            // the cell's ground beside its text, within its outline
            EXPECT_EQ(tela.pixelColor(celula.left() + 4, celula.bottom() - 3), cor);
        }
}

// A correction typed into a quantity cell and confirmed with Enter is saved at once.
TEST_F(CompNFTest, AQuantityTypedInTheGridIsSaved) {
    fatura(0, 0, 600);
    auto* f = input::showForm<TFCadProdNF>([](TFCadProdNF& w) { w.Cod_Nota = 1; });
    QTest::mouseClick(f->spAdicionaVenda, Qt::LeftButton);
    ASSERT_EQ(f->grdLinhas->queryModel()->rowCount(), 2);
    int coluna = -1;
    for (int c = 0; c < f->grdLinhas->queryModel()->columnCount(); ++c)
        if (f->grdLinhas->queryModel()->fieldName(c) == "QTD") coluna = c;
    ASSERT_GE(coluna, 0);
    const QModelIndex celula = f->grdLinhas->model()->index(1, coluna);
    QTest::mouseClick(f->grdLinhas->viewport(), Qt::LeftButton, {},
                      f->grdLinhas->visualRect(celula).center());
    QTest::keyClick(f->grdLinhas, Qt::Key_F2);
    auto* editor = f->grdLinhas->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "4,5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the grid closes its editor after the key
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(compNFGrade(f->grdLinhas).value(1).section('|', 2, 2), "4,500");
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
}

// An invoice row cannot stop billing the order whose lines the note holds, as it cannot be deleted: the
// change is refused and left for "Fechar" to undo. A row changed to a movement of no document bills no
// order any more.
TEST_F(CompNFTest, InvoiceRowKeepsTheDocumentOfItsLines) {
    fatura(700, 500, 0);
    servicoDaOrdemNaFolha();
    auto* f = faturasDaNota();
    auto trocaParaAvulso = [&](bool aceita) {
        ModalScript modal;
        modal.then([&, aceita](QDialog* d) {
            auto* p = input::activeAs<TFCadAuxFaturaNF>(d);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->rgOpcao->index(), 0);
            p->edNumero[0]->clear();
            QTest::keyClicks(p->edNumero[0], "AVULSO");
            prompter.expect("Registro já selecionado");
            QTest::mouseClick(p->spPesquisa[0], Qt::LeftButton);
            EXPECT_EQ(p->edNumero[1]->text(), "");
            if (!aceita)
                prompter.expect(
                    "Não é possível alterar esta fatura, existem serviços adicionados\npara esta O.S.");
            QTest::mouseClick(p->spOk, Qt::LeftButton);
            if (!aceita) QTest::mouseClick(p->spCancela, Qt::LeftButton);
        });
        f->grdFaturas->setFocus();
        QTest::keyClick(f->grdFaturas, Qt::Key_Return);
    };
    trocaParaAvulso(false);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(faturas(), QStringList{"700|500|"});

    exec("DELETE FROM TBL_SERVICO_NF");
    trocaParaAvulso(true);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(faturas(), QStringList{"701||"});
}

// An order already billed by another printed note is picked only after a warning naming that note and
// its sheets: "Não" leaves the row as it was, "Sim" bills it here too. Its installment warns the same.
TEST_F(CompNFTest, AnOrderBilledByAnotherNoteIsPickedAfterAWarning) {
    nota(2, "A");
    exec("INSERT INTO TBL_ITENS_NF (CODIGO, CHNF, CHOS) VALUES (GEN_ID(COD_ITENS_NF, 1), 2, 500)");
    exec("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES "
         "(21, 91, 91, 2, 'S', 'N')");
    exec("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES "
         "(22, 92, 92, 2, 'N', 'S')");
    const QString aviso =
        QString::fromUtf8("A O.S. nº 500 já está faturada na nota fiscal de código 2 (N.F. nº "
                          "91).\nDeseja faturá-la também nesta nota?");
    auto* f = faturasDaNota();
    ModalScript modal;
    modal.then([&](QDialog* d) {
        auto* p = input::activeAs<TFCadAuxFaturaNF>(d);
        ASSERT_NE(p, nullptr);
        QTest::mouseClick(p->rgOpcao->button(1), Qt::LeftButton);
        QTest::keyClicks(p->edNumero[1], "500");
        prompter.expect("Registro já selecionado");
        prompter.expect(aviso, "Não");
        QTest::mouseClick(p->spPesquisa[1], Qt::LeftButton);
        EXPECT_EQ(p->Fatura->FieldByName("CHOS").AsInteger(), 0);
        EXPECT_EQ(p->edOSDtEnt->text(), "");
        prompter.expect("Registro já selecionado");
        prompter.expect(aviso, "Sim");
        QTest::mouseClick(p->spPesquisa[1], Qt::LeftButton);
        EXPECT_EQ(p->edOSDtEnt->text(), "01/12/2026");
        QTest::mouseClick(p->spOk, Qt::LeftButton);
        // The order's installment bills the order: the same warning.
        QTest::mouseClick(p->rgOpcao->button(0), Qt::LeftButton);
        QTest::keyClicks(p->edNumero[0], "OS5");
        prompter.expect("Registro já selecionado");
        prompter.expect(aviso, "Não");
        QTest::mouseClick(p->spPesquisa[0], Qt::LeftButton);
        EXPECT_EQ(p->edMovValor->text(), "");
        QTest::mouseClick(p->spCancela, Qt::LeftButton);
    });
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(faturas(), QStringList{"|500|"});
}

// A spoiled form bills nothing: with the order's services on printed sheet 120, now cancelled, "Adiciona"
// puts them on a new sheet and the note bills them whole; the window lists only the lines that bill.
// A cancelled sheet keeps its lines as its record, through "Remove" as well, and they hold no invoice row.
TEST_F(CompNFTest, ACancelledSheetsDocumentIsBilledAgainOnANewSheet) {
    fatura(0, 500, 0);
    auto* f = input::showForm<TFCadServNF>([](TFCadServNF& w) { w.Cod_Nota = 1; });
    QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
    exec("UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE NUM_NF = 120");
    exec("UPDATE TBL_FORMULARIO SET CANCELADA = 'S' WHERE NUM_NF = 120");
    const QString valores = "SELECT VALOR_SERV FROM TBL_NF WHERE CODIGO = 1";
    EXPECT_EQ(rows(valores), QStringList{"0"});

    QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
    EXPECT_EQ(servicos(),
              (QStringList{"500|9101|1|120", "500|9102|4|120", "500|9101|1|121", "500|9102|4|121"}));
    EXPECT_EQ(rows(valores), QStringList{"140"});
    EXPECT_EQ(compNFGrade(f->grdLinhas).size(), 2);
    // Added again, nothing more.
    QTest::mouseClick(f->spAdicionaOS, Qt::LeftButton);
    EXPECT_EQ(servicos().size(), 4);

    // An unprinted sheet cancelled too: its lines stay through "Remove" and bill nothing.
    exec("UPDATE TBL_FORMULARIO SET CANCELADA = 'S' WHERE NUM_NF = 121");
    QTest::mouseClick(f->spRemoveOS, Qt::LeftButton);
    EXPECT_EQ(servicos().size(), 4);
    EXPECT_EQ(rows(valores), QStringList{"0"});
    EXPECT_EQ(compNFGrade(f->grdLinhas).size(), 0);
    f->close();

    auto* fat = faturasDaNota();
    ASSERT_EQ(fat->grdFaturas->queryModel()->rowCount(), 1);
    QTest::mouseClick(fat->spExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(faturas().isEmpty());
}
