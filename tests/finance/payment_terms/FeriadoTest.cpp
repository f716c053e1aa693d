/*
 * Checks the holiday year editor and its list, and how Eh_Feriado answers from the dates stored
 * through them or by SQL. The first test works inside a modal editor through a script registered
 * before the click that opens it. The second seeds misplaced, repeated and missing dates directly.
 */
#include "CadFeriadoAnoU.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FinanceFixture.h"
#include "GradeDigitavel.h"
#include "LtFeriadoAnoU.h"
#include "RotinasU.h"
#include "RowButtons.h"

#include <QToolButton>

namespace {

class FeriadoTest : public FinanceTest {};

} // namespace

TEST_F(FeriadoTest, ANewYearGetsItsKeyOnEnteringTheGridAndEachDateIsDurableWhenSaved) {
    TFLtFeriadoAno* lista = openList<TFLtFeriadoAno>();
    EXPECT_EQ(lista->windowTitle(), "Feriados (Ano)");
    // Filled inside the script and read after the editor has closed, which is why the lambda
    // captures by reference.
    int codigo = 0;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadFeriadoAno>(w);
        ASSERT_NE(e, nullptr);
        e->edAno->setFocus();
        QTest::keyClicks(e->edAno, "2025");
        e->GridDatas->setFocus(Qt::MouseFocusReason);
        codigo = e->keyField().AsInteger();
        EXPECT_GT(codigo, 0) << "the year is saved before its first date";
        QTest::mouseClick(e->Botoes->incluir, Qt::LeftButton);
        ASSERT_TRUE(e->GridDatas->writeText("DATA", "25/12/2025"));
        ASSERT_TRUE(e->GridDatas->writeText("DESCRICAO", "NATAL"));
        QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
        // Durable now, seen from another attachment's transaction, before the editor closes.
        EXPECT_EQ(
            rows(QString("select CHFERIADOANO, DESCRICAO from TBL_FERIADO_DATA where DATA = '2025-12-25'")),
            QStringList{QString::number(codigo) + "|NATAL"});
        // A date without a date is kept and never a holiday.
        QTest::mouseClick(e->Botoes->incluir, Qt::LeftButton);
        // DATA stays empty here, yet the row is saved; it is the second of the two rows counted
        // below.
        ASSERT_TRUE(e->GridDatas->writeText("DESCRICAO", "A DEFINIR"));
        QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
        // "Não" must leave the row in place, otherwise the count below would be 1.
        prompter.expect("Deseja realmente excluir?", "Não");
        QTest::mouseClick(e->Botoes->excluir, Qt::LeftButton);
        QTest::keyClick(e, Qt::Key_Escape);
    });
    // The click returns after the script has closed the editor, so the checks below see its final
    // result.
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_FERIADO_DATA", QString("CHFERIADOANO = %1").arg(codigo)), 2);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CODIGO").AsInteger(), codigo);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("ANO").AsInteger(), 2025);
    EXPECT_TRUE(Eh_Feriado(QDate(2025, 12, 25)));
    EXPECT_FALSE(Eh_Feriado(QDate(2025, 12, 24)));
    delete lista;
}

// The dates of 2026 hang under the year 2024, so Eh_Feriado has to go by the date itself and not
// by ANO. A date stored twice still counts as a holiday, and a null QDate must not match the row
// whose DATA is NULL.
TEST_F(FeriadoTest, ADateUnderTheWrongYearIsStillAHoliday) {
    exec("INSERT INTO TBL_FERIADO_ANO (CODIGO, ANO) VALUES (1, 2024)");
    exec("INSERT INTO TBL_FERIADO_DATA (CODIGO, CHFERIADOANO, DATA, DESCRICAO) VALUES (1, 1, '2026-04-21', "
         "'TIRADENTES')");
    exec("INSERT INTO TBL_FERIADO_DATA (CODIGO, CHFERIADOANO, DATA, DESCRICAO) VALUES (2, 1, '2026-04-21', "
         "'DE NOVO')");
    exec("INSERT INTO TBL_FERIADO_DATA (CODIGO, CHFERIADOANO, DATA, DESCRICAO) VALUES (3, 1, NULL, 'SEM "
         "DATA')");
    EXPECT_TRUE(Eh_Feriado(QDate(2026, 4, 21)));
    EXPECT_FALSE(Eh_Feriado(QDate(2026, 4, 22)));
    EXPECT_FALSE(Eh_Feriado(QDate()));

    TFCadFeriadoAno* f = openEditor<TFCadFeriadoAno>(false, 1);
    EXPECT_EQ(f->qryItensCond.RecordCount(), 3);
    EXPECT_EQ(f->qryItensCond.FieldByName("DESCRICAO").AsString(), "SEM DATA")
        << "ordered by date, null first";
    delete f;
}
