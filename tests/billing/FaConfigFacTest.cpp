/*
 * Drives the factoring settings window as a user would, with clicks, typed keys and shortcuts,
 * then reads TBL_CONFIG_FAC back to see what was stored. SetUp fills the settings row and grants
 * the rights, so a test that needs other data changes it before abre() opens the window. Expected
 * messages are queued in prompter ahead of the action that raises them, and pending() at zero
 * afterwards shows that they were used up. The dataset state tells a refused save (Edit) from a
 * stored one (Browse).
 */
#include "CadConfigFacU.h"
#include "DbComboBox.h"
#include "DbCurrencyEdit.h"
#include "DbIntegerEdit.h"
#include "FaFactoringFixture.h"
#include "LookupFieldU.h"
#include "WindowInput.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The argument is the name the window prints, which is a caption for some fields and the bare
// column name for others, such as TX_COMPRA or CODIGO.
QString faObrigatorio(const QString& rotulo) {
    return "O campo \"" + rotulo + "\" é de preenchimento obrigatório!";
}

} // namespace

class FaConfigFacTest : public FaFactoringTest {
protected:
    void SetUp() override {
        // The base fixture goes first because it inserts client 1, which CHCONTRATADA_REP3 points
        // to below.
        FaFactoringTest::SetUp();
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (2, 'FOMENTO ALFA LTDA', 'ALFA', 1, 'J')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (3, 'JOSE D''AVILA', 'JOSE', 1, 'F')");
        // CHCONTRATADA_REP2 is left out on purpose of the lookup test, which fills it and expects
        // the other representatives unchanged. The values also serve as the "before" state: a
        // refused save must still read 3 for TX_COMPRA or 4,5 for TX_CONSULTASERASA.
        exec("UPDATE TBL_CONFIG_FAC SET CHCONTRATADA = 2, CHCONTRATADA_REP1 = 3, CHCONTRATADA_REP3 = 1, "
             "TX_COMPRA = 3, QTD_DIAS_VALIDADE_CONTRATO = 365, TX_ADVALOREM = 0.5, TX_CONSULTASERASA = 4.5, "
             "QTD_DIAS_COMP_CHEQUE = 2, TX_IOF = 0.0041, TX_IOF_ADIC = 0.38, TX_IOF_PF = 0.0082, "
             "TX_IOF_ADIC_PF = 0.38, TX_IOF_PJ_SIMPLES = 0.00137, TX_IOF_ADIC_PJ_SIMPLES = 0.38, "
             "TX_IOF_PRODUTOR_RURAL = 0.0041, TX_IOF_ADIC_PRODUTOR_RURAL = 0.38, "
             "PRAZO_NOTIFICACAO_HORAS = 48, MULTA_DEVOLUCAO = 2, JUROS_MORATORIOS = 1, "
             "PRAZO_RECOMPRATITULOS_HORAS = 72, TX_ADVALOREM_INFERIOR = 0.3, TX_ADVALOREM_SUPERIOR = 1.2, "
             "VL_CONTRATO = 50000, TIPO_JUROS = 'D'");
        // No screen list hands out rights for this window: a group gets them only by hand.
        setRights(281, "X", "X", "X", "X");
    }
    TFCadConfigFac* abre() { return input::showForm<TFCadConfigFac>(); }
    static void salva(TFCadConfigFac* f) { QTest::mouseClick(f->spSalvar, Qt::LeftButton); }
    static void edita(TFCadConfigFac* f) { QTest::mouseClick(f->spEditar, Qt::LeftButton); }
    // Returns the first row with its columns joined by "|", decimals with a comma and nulls as
    // empty text, so a null first column gives a string that starts with "|".
    QString config(const char* colunas) {
        return rows(QString("SELECT %1 FROM TBL_CONFIG_FAC").arg(colunas)).value(0);
    }
};

TEST_F(FaConfigFacTest, TheSettingsRowIsShownAndAnEmptyRequiredFieldNamesItsLabel) {
    TFCadConfigFac* f = abre();
    ASSERT_FALSE(f->Refused());
    EXPECT_EQ(f->windowTitle(), "Configura Factoring");
    EXPECT_EQ(f->Tag, 281);
    EXPECT_EQ(f->PanelBtn1, nullptr);
    EXPECT_TRUE(f->spIncluir->isVisible());
    EXPECT_EQ(f->edContratada->edLookup->text(), "FOMENTO ALFA LTDA");
    EXPECT_EQ(f->edContratadaRep1->edLookup->text(), "JOSE D'AVILA");
    EXPECT_EQ(f->edIof.at(0)->text(), "0,004100");
    EXPECT_EQ(f->edIof.at(4)->text(), "0,001370");
    EXPECT_EQ(f->cbTipoJuros->currentText(), "D");
    // Capping the screen at 1366 x 768 keeps the size check meaningful on a large monitor, where
    // an oversized window would otherwise still fit.
    const QSize tela = f->screen()->availableGeometry().size().boundedTo(QSize(1366, 768));
    EXPECT_LE(f->frameGeometry().width(), tela.width());
    EXPECT_LE(f->frameGeometry().height(), tela.height());

    struct Caso {
        QLineEdit* edit;
        const char* valor;
        const char* rotulo;
    };
    const Caso casos[] = {
        {f->edTxCompra, "3,25", "TX_COMPRA"},
        {f->edDiasFlt, "3", "Qtd. Dias FLT"},
        {f->edIof.at(1), "0,4", "Tx. IOF Adic. PJ (%)"},
        {f->edPrazoRecompra, "24", "Prazo Recompra Título Devolvido (Horas)"},
        {f->edVlContrato, "60000", "Valor Contrato"},
    };
    edita(f);
    // Each round empties one field, sees the save refused with the dataset still in Edit, and
    // types a valid value back. Without that last step the next round would meet two empty fields
    // and could get the wrong label. The retyped values stay in the record and are what the final
    // save stores.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rotulo);
        input::retype(c.edit, "");
        prompter.expect(faObrigatorio(QString::fromUtf8(c.rotulo)));
        salva(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
        input::retype(c.edit, c.valor);
    }
    // Ctrl+S runs the same check.
    input::retype(f->edTxCompra, "");
    prompter.expect(faObrigatorio("TX_COMPRA"));
    input::ctrl(f->edTxCompra, Qt::Key_S);
    EXPECT_EQ(prompter.pending(), 0);
    input::retype(f->edTxCompra, "3,25");
    salva(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(
        config("TX_COMPRA, QTD_DIAS_COMP_CHEQUE, TX_IOF_ADIC, PRAZO_RECOMPRATITULOS_HORAS, VL_CONTRATO"),
        "3,25|3|0,4|24|60000");
}

TEST_F(FaConfigFacTest, WithoutRightsForItsScreenTheWindowIsRefused) {
    // SetUp has already granted the rights for screen 281, so they are removed before the window
    // opens and checks them.
    exec("DELETE FROM TBL_PERMISSAO WHERE NUM_TELA = 281");
    prompter.expect("Tela não gerada para este grupo de usuário");
    TFCadConfigFac* f = abre();
    EXPECT_TRUE(f->Refused());
    EXPECT_EQ(prompter.pending(), 0);
}

// The insert button leaves CODIGO empty, and the required-field check stops the save there. The
// typed 2 must not land on the existing row either, hence the count of 1 and TX_COMPRA still at 3.
TEST_F(FaConfigFacTest, ANewRowHasNoKeyAndCannotBeSaved) {
    TFCadConfigFac* f = abre();
    QTest::mouseClick(f->spIncluir, Qt::LeftButton);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    input::retype(f->edTxCompra, "2");
    prompter.expect(faObrigatorio("CODIGO"));
    salva(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_CONFIG_FAC"), QStringList{"1"});
    EXPECT_EQ(config("TX_COMPRA"), "3");
}

TEST_F(FaConfigFacTest, AClearedContractedCompanyIsSavedEmptyAndTheThirdRepresentativeIsKept) {
    TFCadConfigFac* f = abre();
    // Quotes are neither refused nor lost: the search finds the name with its apostrophe.
    input::retype(f->edContratadaRep2->edLookup, "JOSE D'A");
    // Leaving the field with Tab runs the search, which completes the partial "JOSE D'A" to the
    // stored name.
    QTest::keyClick(f->edContratadaRep2->edLookup, Qt::Key_Tab);
    EXPECT_EQ(f->edContratadaRep2->edLookup->text(), "JOSE D'AVILA");
    input::retype(f->edContratada->edLookup, "FOMENTO");
    QTest::keyClick(f->edContratada->edLookup, Qt::Key_Tab);
    EXPECT_EQ(f->qryTabela.FieldByName("CHCONTRATADA").AsInteger(), 2);
    QTest::mouseClick(f->edContratada->sbLimpa, Qt::LeftButton);
    EXPECT_TRUE(f->edContratada->edLookup->text().isEmpty());
    salva(f);
    EXPECT_EQ(prompter.pending(), 0);
    // The empty first part is the cleared company, the two 3s are the original and the newly
    // chosen representative, and the 1 is the third representative from SetUp, which no step here
    // touched.
    EXPECT_EQ(config("CHCONTRATADA, CHCONTRATADA_REP1, CHCONTRATADA_REP2, CHCONTRATADA_REP3"), "|3|3|1");
}

TEST_F(FaConfigFacTest, AmountEditsTakeOnlyNumbersAndLettersElsewhereStayAsTyped) {
    TFCadConfigFac* f = abre();
    edita(f);
    f->edTxSerasa->setFocus();
    // Selecting the old 4,5 makes the first accepted key replace it. Of "7a,x5" the letters are
    // dropped and "7,5" remains.
    f->edTxSerasa->selectAll();
    input::type(f->edTxSerasa, "7a,x5");
    EXPECT_EQ(f->edTxSerasa->text(), "7,5");
    // The IOF rates have no key filter but keep six decimals.
    input::retype(f->edIof.at(2), "0,012345");
    salva(f);
    EXPECT_EQ(config("TX_CONSULTASERASA, CAST(TX_IOF_PF AS NUMERIC(18,6))"), "7,5|0,012345");
}

TEST_F(FaConfigFacTest, AHalfTypedAmountStopsTheSaveWithItsMessageAndNothingIsWritten) {
    TFCadConfigFac* f = abre();
    edita(f);
    // This valid change waits in the record through both refused saves. The table must keep
    // showing 4,5 until the faulty rate is corrected, and then both values are stored together.
    input::retype(f->edTxSerasa, "7,5");
    // "1.500" is a whole amount the field took; "1.500.0" is on its way to another and makes none.
    const QString recusa = "Valor inválido no campo \"Tx. IOF Adic. PJ (%)\"!";
    for (const bool tecla : {true, false}) {
        SCOPED_TRACE(tecla ? "Ctrl+S" : "Salvar");
        input::retype(f->edIof.at(1), "1.500.0");
        prompter.expect(recusa);
        if (tecla)
            input::ctrl(f->edIof.at(1), Qt::Key_S);
        else
            salva(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
        EXPECT_EQ(f->edIof.at(1)->text(), "1.500.0");
        // The refused field keeps its text and the focus, so the user can correct it in place.
        EXPECT_TRUE(f->edIof.at(1)->hasFocus());
        EXPECT_EQ(config("TX_CONSULTASERASA, TX_IOF_ADIC"), "4,5|0,38");
    }
    input::retype(f->edIof.at(1), "0,4");
    salva(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(config("TX_CONSULTASERASA, TX_IOF_ADIC"), "7,5|0,4");
}

TEST_F(FaConfigFacTest, ExcluirNeverRemovesTheSettingsRow) {
    TFCadConfigFac* f = abre();
    for (const bool tecla : {false, true}) {
        SCOPED_TRACE(tecla ? "Ctrl+D" : "Excluir");
        // Two prompts come in order: the confirmation, answered "Sim", and then the refusal.
        // Agreeing to the deletion therefore still leaves the row in the table and its values on
        // the screen.
        prompter.expect("Confirma a exclusão?", "Sim").expect(TFCadConfigFac::kMsgExclusao);
        if (tecla)
            input::ctrl(f->edTxCompra, Qt::Key_D);
        else
            QTest::mouseClick(f->spExcluir, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(config("CODIGO, TX_COMPRA, TX_ADVALOREM"), "1|3|0,5");
        EXPECT_EQ(f->edTxCompra->text(), "3,00");
    }
}
