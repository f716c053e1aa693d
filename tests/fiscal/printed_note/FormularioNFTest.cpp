#include "CadFormularioNFU.h"
#include "CadNFU.h"
#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "DbIntegerEdit.h"
#include "DbRadioGroup.h"
#include "GlobaisU.h"
#include "ModalScript.h"
#include "NotaImpressaFixture.h"
#include "OtherWorkstation.h"
#include "RegistraFiscalU.h"
#include "ScopedState.h"
#include "WindowInput.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

class FormNFTest : public NotaImpTest {
protected:
    void SetUp() override {
        NotaImpTest::SetUp();
        Registra_Fiscal();
        setRights(TFCadNF::kScreen, "X", "X", "X", "X");
    }
    TFCadFormularioNF* abre(int nota, const QString& tipo) {
        return input::showForm<TFCadFormularioNF>([nota, tipo](TFCadFormularioNF& f) {
            f.Cod_Nota = nota;
            f.Tipo_Nota = tipo;
        });
    }
    QString situacao(int folha) {
        return rows(QString("SELECT IMPRESSA, CANCELADA FROM TBL_FORMULARIO WHERE CODIGO = %1").arg(folha))
            .value(0);
    }
    // A combined note 1 with sheets 11 (NUM_NF 21: two products, one of them cancelled, one service)
    // and 12 (NUM_NF 20: one service).
    void notaCombinada() {
        nota(1, "A");
        folha(11, 1, 21);
        folha(12, 1, 20);
        linha(1, 11, true);
        linha(1, 11, true);
        exec("UPDATE TBL_PECA_NF SET CANCELADA = 'S', QTD = 3, VL_UNIT = 1.15 WHERE CODIGO = (SELECT "
             "MAX(CODIGO) "
             "FROM TBL_PECA_NF)");
        linha(1, 11, false);
        linha(1, 12, false);
    }
};

// The note editor's "Formulários" opens the sheets of its note with its type: a product note shows
// only the product lines.
TEST_F(FormNFTest, NoteEditorOpensTheSheetsOfItsNote) {
    nota(1, "P");
    nota(2, "P");
    folha(11, 1, 31);
    folha(12, 1, 30);
    folha(13, 2, 29);
    linha(1, 12, true);
    auto* nf = input::showForm<TFCadNF>([](TFCadNF& f) { f.Cod_Registro = 1; });
    ASSERT_TRUE(nf->spFormularios->isEnabled());
    bool aberta = false;
    {
        ModalScript modal;
        modal.then([&](QDialog* d) {
            auto* f = input::activeAs<TFCadFormularioNF>(d);
            ASSERT_NE(f, nullptr);
            aberta = true;
            EXPECT_EQ(f->windowTitle(), "Cadastro de Formulários / NF");
            EXPECT_EQ(f->grdFormularios->model()->rowCount(), 2);
            EXPECT_EQ(f->qryTabela.FieldByName("NUM_NF").AsInteger(), 30);
            EXPECT_FALSE(f->pnServicos->isVisible());
            EXPECT_TRUE(f->pnProdutos->isVisible());
            EXPECT_EQ(f->lbQtdProdutos->text(), "1 Itens");
            for (QToolButton* b : {f->spIncluir, f->spExcluir, f->spCancelar})
                EXPECT_FALSE(b->isVisible());
            EXPECT_FALSE(f->acImprimirTodas->isEnabled());
            QTest::keyClick(f, Qt::Key_Escape);
        });
        QTest::mouseClick(nf->spFormularios, Qt::LeftButton);
    }
    EXPECT_TRUE(aberta);
}

// Walking the sheets reads each one's lines, cancelled ones included, with their totals.
TEST_F(FormNFTest, EachSheetShowsItsOwnLines) {
    notaCombinada();
    auto* f = abre(1, "A");
    EXPECT_TRUE(f->pnProdutos->isVisible());
    EXPECT_TRUE(f->pnServicos->isVisible());
    ASSERT_EQ(f->keyField().AsInteger(), 12);
    EXPECT_EQ(f->lbQtdProdutos->text(), "0 Itens");
    EXPECT_EQ(f->lbQtdServicos->text(), "1 Itens");
    QTest::mouseClick(f->spProx, Qt::LeftButton);
    ASSERT_EQ(f->keyField().AsInteger(), 11);
    EXPECT_EQ(f->lbQtdProdutos->text(), "2 Itens");
    EXPECT_EQ(f->lbQtdServicos->text(), "1 Itens");
    QStringList totais;
    auto* m = f->grdProdutos->queryModel();
    for (int r = 0; r < m->rowCount(); ++r)
        totais << m->displayText(r, 4);
    totais.sort();
    EXPECT_EQ(totais, (QStringList{"10,00", "3,45"}));
    // A service note hides the products.
    auto* s = abre(1, "S");
    EXPECT_FALSE(s->pnProdutos->isVisible());
    EXPECT_EQ(s->lbQtdServicos->text(), "1 Itens");
}

// Numbers open only to an administrator on an unprinted sheet; the charges while unprinted; taking a
// cancellation back only for an administrator.
TEST_F(FormNFTest, GroupAndSheetStateDecideWhatIsEditable) {
    struct Caso {
        const char* grupo;
        const char* impressa;
        const char* cancelada;
        bool numeros, despesas, cancelamento;
    };
    const Caso casos[] = {
        {"A", "N", "N", true, true, true},   {"A", "S", "N", false, false, true},
        {"A", "N", "S", true, true, true},   {"U", "N", "N", false, true, true},
        {"U", "N", "S", false, true, false}, {"F", "S", "S", false, false, false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(n);
        ScopedValue<QString> grupo(Tipo_Grupo, c.grupo);
        ++n;
        nota(n, "P");
        folha(100 + n, n, n, c.impressa, c.cancelada);
        auto* f = abre(n, "P");
        EXPECT_EQ(f->edNumNF->isEnabled(), c.numeros);
        EXPECT_EQ(f->edNumForm->isEnabled(), c.numeros);
        EXPECT_EQ(f->pnDespesas->isEnabled(), c.despesas);
        EXPECT_EQ(f->rgCancelada->isEnabled(), c.cancelamento);
        EXPECT_FALSE(f->rgImpressa->isEnabled());
        f->close();
    }
}

// Cancelling asks first: "Não" undoes the edit, "Sim" and a save cancel the sheet; a user then cannot
// take it back.
TEST_F(FormNFTest, CancellingAsksAndOnlyAnAdministratorUndoes) {
    ScopedValue<QString> grupo(Tipo_Grupo, "U");
    nota(1, "P");
    folha(11, 1, 5);
    auto* f = abre(1, "P");
    prompter.expect("Tem certeza que deseja cancelar esta Nota?", "Não");
    QTest::mouseClick(f->rgCancelada->item(0), Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(f->rgCancelada->item(1)->isChecked());
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);

    prompter.expect("Tem certeza que deseja cancelar esta Nota?", "Sim");
    QTest::mouseClick(f->rgCancelada->item(0), Qt::LeftButton);
    QTest::mouseClick(f->spSalvar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(situacao(11), "N|S");
    EXPECT_FALSE(f->rgCancelada->isEnabled());
    EXPECT_FALSE(f->edNumNF->isEnabled());
}

// An administrator takes a cancellation back while no later sheet of the note is printed (an earlier
// printed sheet or a later cancelled one do not count). Once another workstation printed a later sheet,
// the save is refused naming it: the sheet stays cancelled and what else was typed is saved next.
TEST_F(FormNFTest, ACancellationIsNotTakenBackOnceALaterSheetIsPrinted) {
    ScopedValue<QString> grupo(Tipo_Grupo, "A");
    nota(1, "S");
    folha(10, 1, 19, "S");
    folha(11, 1, 20, "S", "S");
    folha(12, 1, 21);
    folha(13, 1, 22, "S", "S");
    auto* f = abre(1, "S");
    QTest::mouseClick(f->spProx, Qt::LeftButton);
    ASSERT_EQ(f->keyField().AsInteger(), 11);
    QTest::mouseClick(f->rgCancelada->item(1), Qt::LeftButton);
    QTest::mouseClick(f->spSalvar, Qt::LeftButton);
    EXPECT_EQ(situacao(11), "S|N");
    prompter.expect("Tem certeza que deseja cancelar esta Nota?", "Sim");
    QTest::mouseClick(f->rgCancelada->item(0), Qt::LeftButton);
    QTest::mouseClick(f->spSalvar, Qt::LeftButton);
    EXPECT_EQ(situacao(11), "S|S");

    otherWorkstationExec(copy.mainPath(), "UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE CODIGO = 12");
    QTest::mouseClick(f->rgCancelada->item(1), Qt::LeftButton);
    input::retype(f->edDadosAdicionais, "FORMULARIO RASGADO");
    prompter.expect(
        QString::fromUtf8("Não é possível desfazer o cancelamento da Nota Fiscal número 20: a Nota "
                          "Fiscal número 21, posterior a ela, já foi impressa."));
    QTest::mouseClick(f->spSalvar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(prompter.titles.value(prompter.titles.size() - 1), "Alerta");
    EXPECT_TRUE(f->rgCancelada->item(0)->isChecked());
    EXPECT_EQ(situacao(11), "S|S");
    QTest::mouseClick(f->spSalvar, Qt::LeftButton);
    EXPECT_EQ(rows("SELECT CANCELADA, DADOS_ADICIONAIS FROM TBL_FORMULARIO WHERE CODIGO = 11"),
              QStringList{"S|FORMULARIO RASGADO"});
}

// Printed and cancelled sheets are refused; the sheet is marked printed only when the preview put the
// page out, and only for the three models.
TEST_F(FormNFTest, PrintMarksTheSheetOnlyAfterOutput) {
    ScopedValue<QString> grupo(Tipo_Grupo, "A");
    nota(1, "P");
    folha(11, 1, 7, "S", "N");
    folha(12, 1, 8, "N", "S");
    folha(13, 1, 9);
    auto* f = abre(1, "P");
    QStringList chamadas;
    bool saida = false;
    f->Imprime_NF_Matricial = [&](int modelo, int folha) {
        chamadas << QString("%1|%2").arg(modelo).arg(folha);
        return saida;
    };
    prompter.expect("Nota Fiscal número 7 já impressa!\nImpressão cancelada!");
    f->acImprimirAtual->trigger();
    QTest::mouseClick(f->spProx, Qt::LeftButton);
    prompter.expect("Nota Fiscal número 8 Cancelada!\nImpressão cancelada!");
    f->acImprimirAtual->trigger();
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(prompter.titles.value(0), "Alerta");
    EXPECT_TRUE(chamadas.isEmpty());

    QTest::mouseClick(f->spProx, Qt::LeftButton);
    ASSERT_EQ(f->keyField().AsInteger(), 13);
    for (const char* modelo : {"Modelo 4", "modelo 2", "MODELO 3"}) {
        config("MODELO_NF_AMBOS", modelo);
        f->acImprimirAtual->trigger();
    }
    EXPECT_EQ(chamadas, (QStringList{"2|13", "3|13"}));
    EXPECT_EQ(situacao(13), "N|N");
    EXPECT_TRUE(f->edNumNF->isEnabled());

    saida = true;
    config("MODELO_NF_AMBOS", "Modelo 1");
    f->acImprimirAtual->trigger();
    EXPECT_EQ(chamadas.value(2), "1|13");
    EXPECT_EQ(situacao(13), "S|N");
    EXPECT_FALSE(f->edNumNF->isEnabled());
    EXPECT_FALSE(f->pnDespesas->isEnabled());
}

// Another workstation prints or cancels the sheet while this window still shows it open: the print reads
// the sheet again under a lock, refuses it as it refuses a sheet shown so, and shows it as it is. While a
// sheet prints, no other workstation changes it, and it keeps the figures it was printed with.
TEST_F(FormNFTest, PrintReadsTheSheetAgainUnderALock) {
    ScopedValue<QString> grupo(Tipo_Grupo, "A");
    nota(1, "P");
    folha(11, 1, 7);
    folha(12, 1, 8);
    folha(13, 1, 9);
    linha(1, 13, true);
    auto outraEstacao = [this](const QString& sql) { otherWorkstationExec(copy.mainPath(), sql); };
    auto* f = abre(1, "P");
    QStringList chamadas;
    QString duranteImpressao;
    f->Imprime_NF_Matricial = [&](int modelo, int folha) {
        chamadas << QString("%1|%2").arg(modelo).arg(folha);
        try {
            outraEstacao(QString("UPDATE TBL_FORMULARIO SET CANCELADA = 'S' WHERE CODIGO = %1").arg(folha));
            duranteImpressao = "alterada";
        } catch (const db::DbError& e) {
            duranteImpressao = e.isUpdateConflict() ? "travada" : e.message();
        }
        return true;
    };
    outraEstacao("UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE CODIGO = 11");
    prompter.expect("Nota Fiscal número 7 já impressa!\nImpressão cancelada!");
    f->acImprimirAtual->trigger();
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->keyField().AsInteger(), 11);
    EXPECT_TRUE(f->rgImpressa->item(0)->isChecked());
    EXPECT_FALSE(f->edNumNF->isEnabled());

    QTest::mouseClick(f->spProx, Qt::LeftButton);
    ASSERT_EQ(f->keyField().AsInteger(), 12);
    outraEstacao("UPDATE TBL_FORMULARIO SET CANCELADA = 'S' WHERE CODIGO = 12");
    prompter.expect("Nota Fiscal número 8 Cancelada!\nImpressão cancelada!");
    f->acImprimirAtual->trigger();
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_TRUE(f->rgCancelada->item(0)->isChecked());

    QTest::mouseClick(f->spProx, Qt::LeftButton);
    ASSERT_EQ(f->keyField().AsInteger(), 13);
    f->acImprimirAtual->trigger();
    EXPECT_EQ(chamadas, QStringList{"1|13"});
    EXPECT_EQ(duranteImpressao, "travada");
    EXPECT_EQ(situacao(13), "S|N");
    EXPECT_EQ(rows("SELECT IMP_VALOR_PROD, (SELECT TOTAL_NF FROM CALCULA_NF(13)) FROM TBL_FORMULARIO WHERE "
                   "CODIGO = 13"),
              QStringList{"10|10"});
    EXPECT_FALSE(f->pnDespesas->isEnabled());
}
