/*
 * Generates installments from a stored finance title and checks the rows that result, first
 * through ParcelasTitulo directly and then through the TFCadDuplicata editor. A test stores
 * titles, triggers a generation, deletion or change of installment, then reads the group back from
 * TBL_DUPLICATAS as text rows and, in the editor tests, compares the form's own datasets too.
 * Dialogs are answered by the fixture's prompter, so an expected message is queued before the
 * click that raises it, and pending() at zero proves that it appeared. Refusals and failures are
 * checked by comparing the whole table with a snapshot taken beforehand.
 */
#include "DbError.h"
#include "ModuloU.h"
#include "ParcelasTitulo.h"
#include "TituloFixture.h"

#include "DbGrid.h"
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

class TituloParcelasTest : public TituloTest {
protected:
    // Runs the split without the editor, so a refusal comes back in the result instead of a
    // dialog. The kind must match the stored title's: the same code asked for under another kind
    // counts as not found.
    ResultadoParcelas gera(int titulo, int condicao, const QString& tipo = "D") {
        return ParcelasTitulo(Modulo->Conect, tipo).gerarPorCondicao(titulo, condicao);
    }
    // The editor on a stored title, with the generation panel usable.
    TFCadDuplicata* abre(int codigo) {
        // The caller deletes the returned editor. The check on the panel is not fatal, so the form
        // is returned even when it fails.
        auto* f = openEditor<TFCadDuplicata>(false, codigo);
        EXPECT_TRUE(f->gbGeracao->isEnabled());
        return f;
    }
};

} // namespace

// Each condition over a title due 10/01/2024: the title is installment 1, the others are new titles.
TEST_F(TituloParcelasTest, ConditionsSplitTheTitleAsATable) {
    const struct {
        const char* nome;
        int condicao;
        const char* valor;
        QStringList esperado;
    } casos[] = {
        {"50/50", 20, "1000.00", {"1|500.00|2024-02-09|%1 - 1/2", "2|500.00|2024-03-10|%1 - 2/2"}},
        {"2 % added", 21, "1000.00", {"1|510.00|2024-02-09|%1 - 1/2", "2|510.00|2024-03-10|%1 - 2/2"}},
        {"three thirds",
         22,
         "1000.00",
         {"1|333.30|2024-02-09|%1 - 1/3", "2|333.30|2024-03-10|%1 - 2/3", "3|333.30|2024-04-09|%1 - 3/3"}},
        {"odd cent", 20, "1000.01", {"1|500.01|2024-02-09|%1 - 1/2", "2|500.00|2024-03-10|%1 - 2/2"}},
        {"first term today", 23, "1000.00", {"1|500.00|2024-01-10|%1 - 1/2", "2|500.00|2024-02-09|%1 - 2/2"}},
    };
    int codigo = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new code for each case keeps its group apart from the earlier ones, which stay in the
        // table.
        codigo += 10;
        titulo(codigo, "D", c.valor, "2024-01-10");
        const ResultadoParcelas r = gera(codigo, c.condicao);
        EXPECT_TRUE(r.feito) << r.mensagem.toStdString();
        QStringList esperado;
        // Puts the title's code into the order number: for 110, "%1 - 1/2" becomes "110 - 1/2".
        for (const QString& e : c.esperado)
            esperado << e.arg(codigo);
        EXPECT_EQ(grupo(codigo, "D"), esperado);
    }
    // Every installment copies the title's columns and starts open and not protested.
    EXPECT_EQ(rows("select distinct CH_COD_CLIENTE, PRACA_PAGAMENTO, TIPO, BAIXA, PROTESTO, TIPO_EMISSAO, "
                   "CH_COD_AVALISTA1 from TBL_DUPLICATAS"),
              QStringList{"1|CURITIBA|M|N|N|D|"});
}

TEST_F(TituloParcelasTest, RefusalsChangeNothing) {
    titulo(100, "D", "1000.00", "2024-01-10");
    // Titles 101 and 102 share the origin "V" 7 as installments 1 and 2, so asking to split 101
    // meets a group that already has two members.
    titulo(101, "D", "500.00", "2024-01-10", "V", 7, 1);
    titulo(102, "D", "500.00", "2024-02-10", "V", 7, 2);
    const struct {
        const char* nome;
        int titulo, condicao;
        QString mensagem;
    } casos[] = {
        {"no condition", 100, 0, ParcelasMovimento::kMsgSemCondicao},
        {"first share 0 %", 100, 24, GeraParcelas::kMsgPrimeiraParcela},
        {"group of two", 101, 20, ParcelasTitulo::kMsgJaGeradas},
        {"gone", 999, 20, ParcelasTitulo::kMsgSemTitulo},
        {"other kind", 100, 20, ParcelasTitulo::kMsgSemTitulo},
    };
    const QStringList antes = rows("select * from TBL_DUPLICATAS order by CODIGO");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The last case differs only in kind: title 100 exists as "D" but is requested as "N".
        const ResultadoParcelas r = gera(c.titulo, c.condicao, QString(c.nome) == "other kind" ? "N" : "D");
        EXPECT_FALSE(r.feito);
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
    EXPECT_EQ(rows("select * from TBL_DUPLICATAS order by CODIGO"), antes);
    // A note's installments keep its guarantors.
    titulo(110, "N", "300.00", "2024-01-10");
    // Comes after the snapshot comparison because this generation succeeds and adds rows.
    EXPECT_TRUE(gera(110, 20, "N").feito);
    EXPECT_EQ(rows("select PARCELA, TIPO, CH_COD_AVALISTA1 from TBL_DUPLICATAS where CH_ORIGEM = 110 "
                   "order by PARCELA"),
              (QStringList{"1||3", "2||3"}));
}

TEST_F(TituloParcelasTest, ProvisionCopiesTheTitleMonthlyOrEveryNDays) {
    // The 31st exercises month ends: February gives the 29th, yet March returns to the 31st, so
    // each date must be counted from the first due date and not from the previous installment. The
    // value is repeated in full, not divided, and the quantity of 3 includes the title itself.
    titulo(100, "D", "250.00", "2024-01-31");
    TFCadDuplicata* f = abre(100);
    EXPECT_EQ(f->edValorProvisao->text(), "250,00");
    f->edQtdParc->setValue(3);
    click(f->spVisualizar1);
    EXPECT_EQ(grupo(100, "D"), (QStringList{"1|250.00|2024-01-31|100 - 1/3", "2|250.00|2024-02-29|100 - 2/3",
                                            "3|250.00|2024-03-31|100 - 3/3"}));
    EXPECT_EQ(f->qryTabela.FieldByName("NUM_ORDEM").AsString(), "100 - 1/3");
    EXPECT_EQ(f->qryParcelas.RecordCount(), 3);
    EXPECT_EQ(Registro_Alterado, 1);

    // A group of two or more refuses both ways of generating.
    for (QPushButton* gerar : {f->spVisualizar1, f->sp_gera_parc_condpag}) {
        prompter.expect(ParcelasTitulo::kMsgJaGeradas);
        click(gerar);
    }
    EXPECT_EQ(grupo(100, "D").size(), 3);
    delete f;

    titulo(200, "D", "80.00", "2024-01-31");
    f = abre(200);
    // Switches from monthly steps to a fixed number of days: 15 and 30 days after 2024-01-31 are
    // 2024-02-15 and 2024-03-01.
    f->rbIntervalo->setChecked(true);
    f->edIntervalo->setValue(15);
    f->edQtdParc->setValue(3);
    click(f->spVisualizar1);
    EXPECT_EQ(grupo(200, "D"), (QStringList{"1|80.00|2024-01-31|200 - 1/3", "2|80.00|2024-02-15|200 - 2/3",
                                            "3|80.00|2024-03-01|200 - 3/3"}));
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}

TEST_F(TituloParcelasTest, TheEditorSplitsByTheChosenConditionAndDeletesAllButTheFirst) {
    titulo(100, "D", "1000.00", "2024-01-10");
    TFCadDuplicata* f = abre(100);
    // Conditions by name.
    EXPECT_EQ(f->cbCondPag->itemText(0), "14 DIAS");
    f->cbCondPag->setCurrentIndex(f->cbCondPag->findText("T TERCOS"));
    click(f->sp_gera_parc_condpag);
    EXPECT_EQ(grupo(100, "D").size(), 3);
    EXPECT_EQ(f->qryTabela.FieldByName("VALOR").AsMoney().toString(2), "333,30");
    EXPECT_EQ(f->qryParcelas.RecordCount(), 3);
    // The third term's days are 90: a fourth installment by provision is refused, so add one by hand.
    titulo(103, "D", "10.00", "2024-05-10", "D", 100, 4);
    // "Não" must leave all four rows in place. "Sim" then keeps only installment 1, renumbered
    // from 1/3 to 1/1, with its split value of 333.30 and not the original 1000.00.
    prompter.expect(TFCadDuplicata::kMsgApagar, "Não");
    click(f->spApagarParc);
    EXPECT_EQ(grupo(100, "D").size(), 4);
    prompter.expect(TFCadDuplicata::kMsgApagar, "Sim");
    click(f->spApagarParc);
    EXPECT_EQ(grupo(100, "D"), QStringList{"1|333.30|2024-02-09|100 - 1/1"});
    EXPECT_EQ(f->keyField().AsInteger(), 100);
    EXPECT_EQ(f->qryTabela.FieldByName("NUM_ORDEM").AsString(), "100 - 1/1");
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}

// A split that would store a title of 0,00 is refused, and a failure on a later term undoes the earlier
// ones: the title and its group stay as they were.
TEST_F(TituloParcelasTest, ARefusedOrFailedGenerationLeavesTheTitleAndItsGroupUnchanged) {
    // Four equal shares of 0.03 cannot each hold a cent, so at least one installment would be
    // 0,00.
    condicao(25, "T QUARTOS", "N", {{30, "25", "0"}, {60, "25", "0"}, {90, "25", "0"}, {120, "25", "0"}});
    titulo(100, "D", "0.03", "2024-01-10");
    titulo(110, "D", "1000.00", "2024-01-10");
    // Covers both titles, so the single comparison at the end checks the refusal on 100 and the
    // failure on 110 together.
    const QStringList antes = rows("select * from TBL_DUPLICATAS order by CODIGO");
    TFCadDuplicata* f = abre(100);
    f->cbCondPag->setCurrentIndex(f->cbCondPag->findText("T QUARTOS"));
    prompter.expect("O valor não comporta 4 parcelas.");
    click(f->sp_gera_parc_condpag);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->qryTabela.FieldByName("VALOR").AsMoney().toString(2), "0,03");
    EXPECT_EQ(f->qryParcelas.RecordCount(), 1);
    delete f;

    exec("CREATE EXCEPTION E_TESTE_TITULO 'parcela recusada'");
    // Fails only on inserting installment 3, when the split is already under way. The unchanged
    // table then shows that the earlier work was undone, while the DbError still reaches the
    // caller.
    exec("CREATE TRIGGER T_TESTE_TITULO FOR TBL_DUPLICATAS BEFORE INSERT AS BEGIN IF (NEW.PARCELA = 3) THEN "
         "EXCEPTION E_TESTE_TITULO; END");
    EXPECT_THROW(gera(110, 22), db::DbError);
    EXPECT_EQ(rows("select * from TBL_DUPLICATAS order by CODIGO"), antes);
}

TEST_F(TituloParcelasTest, ChoosingAnotherInstallmentAsksToSaveChangesFirst) {
    titulo(100, "D", "1000.00", "2024-01-10");
    // Fatal on failure, since the steps below need a group with a second installment to move to.
    ASSERT_TRUE(gera(100, 22).feito);
    TFCadDuplicata* f = abre(100);
    ctrl(f, Qt::Key_E);
    input::retype(input<QLineEdit>(f, "OBS"), "URGENTE");
    const QString pergunta = "Deseja Salvar as alterações?";
    // "Cancelar" keeps the edit; "Sim" saves it, then opens installment 2.
    prompter.expect(pergunta, "Cancelar");
    // Any code other than the open title's raises the question; "Cancelar" must leave the editor
    // on 100, still in edit state.
    f->Abre_Parcela(f->qryParcelas.FieldByName("CODIGO").AsInteger() + 1);
    EXPECT_EQ(f->keyField().AsInteger(), 100);
    EXPECT_TRUE(f->qryTabela.State() == db::DataSetState::Edit);
    // Return in the grid opens its current row, so the cursor moves to installment 2 first.
    f->qryParcelas.Next();
    prompter.expect(pergunta, "Sim");
    QTest::keyClick(f->grdParcelas, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryTabela.FieldByName("PARCELA").AsInteger(), 2);
    EXPECT_TRUE(f->pnCarregando->isVisible());
    EXPECT_TRUE(f->pnCarregando->text().contains("CARREGANDO"));
    // Read from the table itself, because the editor's dataset has already moved on to installment
    // 2.
    EXPECT_EQ(scalar("select OBS from TBL_DUPLICATAS where CODIGO = 100").toString(), "URGENTE");
    EXPECT_EQ(f->qryParcelas.FieldByName("PARCELA").AsInteger(), 2);
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}
