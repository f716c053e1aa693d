/*
 * Follows the daily cash book from the rules for one line to the printed report. One test calls
 * CaixaDiario directly; the others use the list, the day's sheet and the report window with the
 * clock fixed. The sheet is modal, so a test first queues the steps to run inside it with
 * ModalScript and the questions in prompter, then clicks the list's button, which returns once the
 * script has closed the sheet. An amount goes from the grid cell to TBL_MOVCAIXA with its sign,
 * then into the sheet's header, the list's TOTAL and the next day's SALDOANTERIOR.
 */
#include "CadCaixaU.h"
#include "CaixaDiario.h"
#include "ChoiceInput.h"
#include "Clock.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "FinanceFixture.h"
#include "GradeDigitavel.h"
#include "ImpCaixaU.h"
#include "LtCaixaU.h"
#include "PageRenderer.h"
#include "RadioChoice.h"
#include "RealWorkshop.h"
#include "RelCaixaU.h"
#include "ReportSupport.h"
#include "RowButtons.h"
#include "TypedAmountCases.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Offers two ways to make a line. folha and linha insert rows directly, so the sign is up to the
// caller; digita and digitaValor work through the grid, where the program's own checks and sign
// rule apply.
class CaixaTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        workshop::writeCompany();
        for (int screen : {33, 34, 61})
            setRights(screen, "X", "X", "X", "X");
        // A Monday.
        os::Clock::setFixed(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    }
    // The fixed clock is static and would outlive the test, so it is released here; otherwise
    // later tests in the same process would still run in June 2024.
    void TearDown() override {
        os::Clock::reset();
        FinanceTest::TearDown();
    }
    // Writes the date alone. Any opening balance a test later reads for such a sheet is therefore
    // worked out from the days before it. The tests insert a sheet before its lines, which refer
    // to it by date.
    void folha(const QString& data) { exec("INSERT INTO TBL_CAIXA (DATA) VALUES ('" + data + "')"); }
    // The value goes into the SQL as a bare number, so it needs a decimal point, and a debit must
    // bring its own minus, as in "-5.5". The texts are put between quotes as they are and must not
    // contain an apostrophe.
    void linha(int codigo, const QString& data, const QString& descricao, const QString& tipo,
               const QString& valor) {
        exec(QString(
                 "INSERT INTO TBL_MOVCAIXA (CODIGO, CHDATA, DESCRICAO, TIPO, VALOR) VALUES (%1, '%2', '%3', "
                 "'%4', %5)")
                 .arg(codigo)
                 .arg(data, descricao, tipo, valor));
    }
    // Looks the line up by description alone, so a test must give each line it reads back a
    // description of its own.
    double valor(const QString& descricao) {
        return scalar("select VALOR from TBL_MOVCAIXA where DESCRICAO = '" + descricao + "'").toDouble();
    }
    // Types a line into the sheet's grid and saves it.
    static void digita(TFCadCaixa* e, const QString& descricao, const QString& tipo, const QString& valor) {
        // The new line has to exist first, because writeText fills the current line. It sets the
        // cells without opening an editor; digitaValor is the helper that goes through the keys.
        QTest::mouseClick(e->Botoes->incluir, Qt::LeftButton);
        e->GridMov->writeText("DESCRICAO", descricao);
        e->GridMov->writeText("TIPO", tipo);
        e->GridMov->writeText("VALOR", valor);
        QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
    }
    static void choose(RadioChoice* rg, int index) { input::choose(rg, index); }
    // The current line's "Valor" cell made current in the focused grid.
    static void vaiParaValor(TFCadCaixa* e) {
        GradeDigitavel* g = e->GridMov;
        int coluna = -1;
        for (int c = 0; c < g->queryModel()->columnCount(); ++c)
            if (g->queryModel()->fieldName(c) == "VALOR") coluna = c;
        // ASSERT_GE leaves only this helper, so without a VALOR column the failure is recorded and
        // the calling test carries on.
        ASSERT_GE(coluna, 0);
        // Keys sent afterwards rely on the grid having the focus and on this cell being the
        // current one.
        g->setFocus();
        g->setCurrentIndex(g->queryModel()->index(g->queryModel()->currentRow(), coluna));
    }
    // Types an amount into the current line's "Valor" cell as a user does: the cell, the keys, Enter.
    static void digitaValor(TFCadCaixa* e, const QString& valor) {
        GradeDigitavel* g = e->GridMov;
        vaiParaValor(e);
        // The first character goes to the grid, which opens the editor with it, and the rest goes
        // to the editor: "1.500" is sent as "1" and then ".500". The text must therefore not be
        // empty.
        QTest::keyClick(g, valor.at(0).toLatin1());
        QLineEdit* editor = nullptr;
        // Qt deletes a closed cell editor only later, so an old hidden one may still be among the
        // children; the visible one is the editor just opened.
        for (QLineEdit* l : g->viewport()->findChildren<QLineEdit*>())
            if (l->isVisible()) editor = l;
        ASSERT_NE(editor, nullptr) << "the key opens the cell's editor";
        QTest::keyClicks(editor, valor.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the cell is written once the editor closes
    }
};

} // namespace

TEST(CaixaDiarioTest, LineChecksSignsBalanceAndText) {
    using CaixaDiario::Falha;
    const db::Money um = db::Money::fromInt(1);
    // The first row breaks all three rules and must report the type, which fixes the order of the
    // checks: type, description, value. The others show that a lower-case "c" is no type, that
    // blanks count as an empty description and that a negative value is accepted, since the sign
    // is settled separately.
    struct Caso {
        const char* tipo;
        const char* descricao;
        db::Money valor;
        Falha falha;
    } casos[] = {{"X", "", db::Money(), Falha::Tipo},
                 {"c", "PAPEL", um, Falha::Tipo},
                 {"", "PAPEL", um, Falha::Tipo},
                 {"C", "  ", um, Falha::Descricao},
                 {"D", "PAPEL", db::Money(), Falha::Valor},
                 {"D", "PAPEL", -um, Falha::Nenhuma}};
    for (const Caso& c : casos)
        EXPECT_EQ(CaixaDiario::confere(c.tipo, c.descricao, c.valor), c.falha)
            << c.tipo << "|" << c.descricao;
    EXPECT_EQ(CaixaDiario::mensagem(Falha::Tipo), "O \"Tipo\" deve ser C (Crédito) ou D (Débito)!");
    EXPECT_EQ(CaixaDiario::mensagem(Falha::Descricao), "Campo \"Descrição\" vazio!");
    EXPECT_EQ(CaixaDiario::mensagem(Falha::Valor), "Campo \"Valor\" vazio!");

    const db::Money cinquenta = db::Money::fromInt(50);
    // The type decides the sign whatever was typed: 50 and -50 both become -50 on a debit and 50
    // on a credit.
    EXPECT_EQ(CaixaDiario::valorComSinal("D", cinquenta), -cinquenta);
    EXPECT_EQ(CaixaDiario::valorComSinal("D", -cinquenta), -cinquenta);
    EXPECT_EQ(CaixaDiario::valorComSinal("C", -cinquenta), cinquenta);
    EXPECT_EQ(CaixaDiario::valorComSinal("C", cinquenta), cinquenta);

    // Floating-point columns summed exactly: 0.1 + 0.2 - 0.3 is 0, not 5.5e-17.
    EXPECT_EQ(CaixaDiario::saldo(0.1, 0.2, -0.3), db::Money());
    // Null columns count as zero, so a day with only one of the three figures still has a balance,
    // here 10,50.
    EXPECT_EQ(CaixaDiario::saldo(QVariant(), 10.5, QVariant()), *db::Money::fromStoredText("10,5"));
    // An amount below one is written without a zero before the comma, and no thousands point is
    // used, as "-1234,50" below shows.
    EXPECT_EQ(CaixaDiario::texto(*db::Money::fromStoredText("0,5")), ",50");
    // QDate numbers the days from Monday as 1 to Sunday as 7, so the Sunday case would expose a
    // list of names that starts on the wrong day.
    EXPECT_EQ(CaixaDiario::diaSemana(QDate(2024, 6, 9)), "Domingo");
    EXPECT_EQ(CaixaDiario::diaSemana(QDate(2024, 6, 11)), "Terça-Feira");
    EXPECT_EQ(CaixaDiario::diaSemana(QDate(2024, 6, 15)), "Sábado");
    EXPECT_EQ(CaixaDiario::texto(*db::Money::fromStoredText("-1234,5")), "-1234,50");
}

TEST_F(CaixaTest, AnEmptyBookCreatesTodaysSheetAndEachLineIsSignedAndDurableWhenPosted) {
    TFLtCaixa* lista = openList<TFLtCaixa>();
    EXPECT_EQ(lista->windowTitle(), "Controle diário de caixa");
    ModalScript modal;
    // These steps run during the click on spIncluir further down, once the sheet is open, and not
    // here.
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCaixa>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), "Controle de Caixa");
        EXPECT_EQ(count("TBL_CAIXA", "DATA = '2024-06-10'"), 1) << "the new sheet is committed at once";
        EXPECT_EQ(e->lbTotaisDia->text(), "Totais do dia Base (Segunda-Feira)");
        EXPECT_EQ(e->lbMovimentacoes->text(), "Movimentações do Dia (Ativado)");
        EXPECT_FALSE(e->spSalvar->isVisible());

        digita(e, "PAPEL", "D", "50");
        // Durable now, seen from another attachment, and the header follows at once.
        EXPECT_DOUBLE_EQ(valor("PAPEL"), -50);
        EXPECT_EQ(e->lbSaldo->text(), "-50,00");
        EXPECT_EQ(e->edSaida->text(), "-50,00");
        // A credit typed as -20 is stored as 20, so the balance goes from -50 to -30.
        digita(e, "TROCO", "C", "-20");
        EXPECT_DOUBLE_EQ(valor("TROCO"), 20);
        EXPECT_EQ(e->lbSaldo->text(), "-30,00");

        // The three refusals, in their order; the line stays in edit.
        QTest::mouseClick(e->Botoes->incluir, Qt::LeftButton);
        // The line starts with a wrong type and a zero value. Each step then mends the fault just
        // reported, so the next message can only come from the next check.
        e->GridMov->writeText("DESCRICAO", "DIVERSOS");
        e->GridMov->writeText("TIPO", "X");
        e->GridMov->writeText("VALOR", "0");
        prompter.expect("O \"Tipo\" deve ser C (Crédito) ou D (Débito)!");
        QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
        e->GridMov->writeText("TIPO", "C");
        e->GridMov->writeText("DESCRICAO", "");
        prompter.expect("Campo \"Descrição\" vazio!");
        QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
        e->GridMov->writeText("DESCRICAO", "DIVERSOS");
        prompter.expect("Campo \"Valor\" vazio!");
        QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
        // Still in Insert after three refusals: nothing was posted and what was typed is kept.
        EXPECT_EQ(e->qryMovCaixa.State(), db::DataSetState::Insert);
        // Closed with the line unfinished: dropped, and no question about the sheet.
        QTest::keyClick(e, Qt::Key_Escape);
    });
    prompter.expect("Deseja inserir a data atual?", "Sim");
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // Only PAPEL and TROCO remain; the unfinished DIVERSOS line was dropped when the sheet closed.
    EXPECT_EQ(count("TBL_MOVCAIXA", "1 = 1"), 2);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("DATA").AsDate(), QDate(2024, 6, 10));
    EXPECT_DOUBLE_EQ(lista->qryPrincipal.FieldByName("TOTAL").AsFloat(), -30);

    // Today's sheet present: said so, and the list's current sheet opens.
    bool aberta = false;
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCaixa>(w);
        ASSERT_NE(e, nullptr);
        // The result is kept in a flag and checked after the click, so the test also fails if the
        // sheet never opens.
        aberta = e->qryMovCaixa.RecordCount() == 2;
        QTest::keyClick(e, Qt::Key_Escape);
    });
    prompter.expect("Data já inserida inserida!");
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(count("TBL_CAIXA", "1 = 1"), 1);
    delete lista;
}

// Amounts typed into the grid read as in every amount box ("1.500" is one thousand five hundred); a line
// changed and one deleted move the header, the list's "Total" and the next day's opening balance.
TEST_F(CaixaTest, LinesTypedChangedAndDeletedThroughTheGridCarryOnToTheNextDay) {
    TFLtCaixa* lista = openList<TFLtCaixa>();
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCaixa>(w);
        ASSERT_NE(e, nullptr);
        // The three values show how a point is read: before three digits it marks thousands, so
        // "1.500" is 1500, while in "12.5" it is the decimal mark. The balance is then -1500 +
        // 2000,50 + 12,50 = 513,00.
        const struct {
            const char* descricao;
            const char* tipo;
            const char* valor;
        } linhas[] = {{"ALUGUEL", "D", "1.500"}, {"VENDA", "C", "2.000,50"}, {"TROCO", "C", "12.5"}};
        for (const auto& l : linhas) {
            QTest::mouseClick(e->Botoes->incluir, Qt::LeftButton);
            e->GridMov->writeText("DESCRICAO", l.descricao);
            e->GridMov->writeText("TIPO", l.tipo);
            digitaValor(e, l.valor);
            QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
        }
        EXPECT_DOUBLE_EQ(valor("ALUGUEL"), -1500);
        EXPECT_DOUBLE_EQ(valor("VENDA"), 2000.5);
        EXPECT_DOUBLE_EQ(valor("TROCO"), 12.5);
        EXPECT_EQ(e->lbSaldo->text(), "513,00");

        // digitaValor works on the current line, so the dataset must be moved to ALUGUEL first.
        ASSERT_TRUE(e->qryMovCaixa.Locate("DESCRICAO", "ALUGUEL"));
        // Typed without a sign, yet stored as -1200 because the line is a debit. Once TROCO is
        // deleted as well, 2000,50 - 1200 leaves 800,50.
        digitaValor(e, "1.200");
        QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
        EXPECT_DOUBLE_EQ(valor("ALUGUEL"), -1200);
        ASSERT_TRUE(e->qryMovCaixa.Locate("DESCRICAO", "TROCO"));
        prompter.expect("Deseja realmente excluir?", "Sim");
        QTest::mouseClick(e->Botoes->excluir, Qt::LeftButton);
        EXPECT_EQ(e->qryMovCaixa.RecordCount(), 2);
        EXPECT_EQ(e->edEntrada->text(), "2000,50");
        EXPECT_EQ(e->edSaida->text(), "-1200,00");
        EXPECT_EQ(e->lbSaldo->text(), "800,50");
        QTest::keyClick(e, Qt::Key_Escape);
    });
    prompter.expect("Deseja inserir a data atual?", "Sim");
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(lista->qryPrincipal.FieldByName("TOTAL").AsFloat(), 800.5);

    // The next day opens with the day's balance.
    os::Clock::setFixed(QDateTime(QDate(2024, 6, 11), QTime(8, 0)));
    // Stays empty if the sheet never opens, which makes the comparison after the click fail.
    QString abertura;
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCaixa>(w);
        ASSERT_NE(e, nullptr);
        abertura = e->edSaldoAnterior->text();
        QTest::keyClick(e, Qt::Key_Escape);
    });
    prompter.expect("Deseja inserir a data atual?", "Sim");
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(abertura, "800,50");
    EXPECT_DOUBLE_EQ(scalar("select SALDOANTERIOR from TBL_CAIXA where DATA = '2024-06-11'").toDouble(),
                     800.5);
    delete lista;
}

// A line's value typed over in its cell and another line deleted: the header, the list's "Total" and the
// opening balance of the next day's sheet all follow.
TEST_F(CaixaTest, ALineEditedAndOneDeletedInTheGridCarryIntoTheTotalsAndTheNextDay) {
    // The rows give an opening balance of 200, taken from the day before, and a total of 200 + 100
    // - 30 - 5,50 = 264,50 for 10 June.
    folha("2024-06-07");
    linha(1, "2024-06-07", "ABERTURA", "C", "200");
    folha("2024-06-10");
    linha(2, "2024-06-10", "VENDA", "C", "100");
    linha(3, "2024-06-10", "PAPEL", "D", "-30");
    linha(4, "2024-06-10", "CAFE", "D", "-5.5");
    TFLtCaixa* lista = openList<TFLtCaixa>();
    ASSERT_EQ(lista->qryPrincipal.FieldByName("DATA").AsDate(), QDate(2024, 6, 10));
    EXPECT_DOUBLE_EQ(lista->qryPrincipal.FieldByName("TOTAL").AsFloat(), 264.5);

    // The cell of a field on the line with that description.
    auto celula = [](TFCadCaixa* e, const QString& descricao, const QString& campo) {
        // Rows are matched by the dataset's description and columns by the model's field name,
        // which takes the grid and the dataset to list their rows in the same order. Without a
        // match the index is invalid, so the callers check isValid before clicking.
        auto* modelo = e->GridMov->queryModel();
        const int texto = e->qryMovCaixa.FieldByName("DESCRICAO").Index();
        for (int r = 0; r < modelo->rowCount(); ++r)
            for (int c = 0; c < modelo->columnCount(); ++c)
                if (e->qryMovCaixa.valueAt(r, texto).toString() == descricao && modelo->fieldName(c) == campo)
                    return modelo->index(r, c);
        return QModelIndex();
    };
    auto clica = [](TFCadCaixa* e, const QModelIndex& i) {
        // visualRect is given in viewport coordinates, and an item view takes its mouse events on
        // the viewport, so the click goes there and not to the grid itself.
        const QRect r = e->GridMov->visualRect(i);
        QTest::mouseClick(e->GridMov->viewport(), Qt::LeftButton, {}, r.center());
    };
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCaixa>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->edSaldoAnterior->text(), "200,00");
        EXPECT_EQ(e->edSaida->text(), "-35,50");
        EXPECT_EQ(e->lbSaldo->text(), "264,50");

        // PAPEL typed over as 45 and "Salvar" clicked with the cell still open: stored as a debit of 45.
        const QModelIndex papel = celula(e, "PAPEL", "VALOR");
        ASSERT_TRUE(papel.isValid());
        clica(e, papel);
        QTest::keyClick(e->GridMov, Qt::Key_F2);
        // F2 moves the focus into the cell editor. If the grid still has it, no editor opened and
        // the keys below would go to the wrong widget.
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, e->GridMov) << "no cell editor";
        QTest::keyClicks(editor, "45");
        // The editor is still open at this click, so its text has to reach the line before the
        // line is posted. With PAPEL at -45 the outgoings are -50,50 and the balance is 300 -
        // 50,50 = 249,50.
        QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
        EXPECT_EQ(e->qryMovCaixa.State(), db::DataSetState::Browse);
        EXPECT_DOUBLE_EQ(valor("PAPEL"), -45);
        EXPECT_EQ(e->edSaida->text(), "-50,50");
        EXPECT_EQ(e->lbSaldo->text(), "249,50");

        // CAFE deleted after the question.
        const QModelIndex cafe = celula(e, "CAFE", "DESCRICAO");
        ASSERT_TRUE(cafe.isValid());
        clica(e, cafe);
        prompter.expect("Deseja realmente excluir?", "Sim");
        // With CAFE gone only PAPEL is left among the outgoings: 200 + 100 - 45 = 255.
        QTest::mouseClick(e->Botoes->excluir, Qt::LeftButton);
        EXPECT_EQ(count("TBL_MOVCAIXA", "DESCRICAO = 'CAFE'"), 0);
        EXPECT_EQ(e->qryMovCaixa.RecordCount(), 2);
        EXPECT_EQ(e->edEntrada->text(), "100,00");
        EXPECT_EQ(e->edSaida->text(), "-45,00");
        EXPECT_EQ(e->lbSaldo->text(), "255,00");
        QTest::keyClick(e, Qt::Key_Escape);
    });
    // Opens the sheet of the list's current day and runs the steps queued above before returning.
    QTest::mouseClick(lista->spEditar, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_EQ(lista->qryPrincipal.FieldByName("DATA").AsDate(), QDate(2024, 6, 10));
    EXPECT_DOUBLE_EQ(lista->qryPrincipal.FieldByName("TOTAL").AsFloat(), 255);

    // The next day's sheet opens with that balance.
    os::Clock::setFixed(QDateTime(QDate(2024, 6, 11), QTime(8, 0)));
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCaixa>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->edData->text(), "11/06/2024");
        EXPECT_EQ(e->edSaldoAnterior->text(), "255,00");
        // The new day has no lines yet, so its balance equals its opening balance.
        EXPECT_EQ(e->lbSaldo->text(), "255,00");
        QTest::keyClick(e, Qt::Key_Escape);
    });
    prompter.expect("Deseja inserir a data atual?", "Sim");
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_EQ(lista->qryPrincipal.FieldByName("DATA").AsDate(), QDate(2024, 6, 11));
    EXPECT_DOUBLE_EQ(lista->qryPrincipal.FieldByName("SALDOANTERIOR").AsFloat(), 255);
    EXPECT_DOUBLE_EQ(lista->qryPrincipal.FieldByName("TOTAL").AsFloat(), 255);
    delete lista;
}

TEST_F(CaixaTest, TheQuestionAnsweredNoAndAClockBeforeTheLatestSheetCreateNothing) {
    TFLtCaixa* lista = openList<TFLtCaixa>();
    prompter.expect("Deseja inserir a data atual?", "Não");
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(count("TBL_CAIXA", "1 = 1"), 0);

    // Inserted after the list was opened, so the refusal depends on the table being read again.
    // The clock says 10 June, two days before this sheet, and the question about the current date
    // is not asked. The single row counted below is this one.
    folha("2024-06-12");
    prompter.expect("Não é possível inserir uma data menor que a última inserida!");
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_CAIXA", "1 = 1"), 1);
    delete lista;
}

TEST_F(CaixaTest, AnOlderSheetIsReadOnlyAndKeptWhileTheLatestCanBeDeleted) {
    folha("2024-06-07");
    linha(1, "2024-06-07", "ABERTURA", "C", "100");
    folha("2024-06-10");
    TFLtCaixa* lista = openList<TFLtCaixa>();
    ASSERT_EQ(lista->qryPrincipal.FieldByName("DATA").AsDate(), QDate(2024, 6, 10)) << "newest first";
    EXPECT_DOUBLE_EQ(lista->qryPrincipal.FieldByName("SALDOANTERIOR").AsFloat(), 100);
    // the day's balance alone in bold
    const QAbstractItemModel* colunas = lista->Grid1->model();
    // Goes through all the columns, so the test fails both when "Total" is not bold and when
    // another column is.
    for (int c = 0; c < colunas->columnCount(); ++c) {
        const QString titulo = colunas->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(colunas->index(0, c).data(Qt::FontRole).value<QFont>().bold(), titulo == "Total")
            << titulo.toStdString();
    }

    // The list runs from newest to oldest, so the last row is 7 June, the older sheet.
    lista->qryPrincipal.Last();
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCaixa>(w);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->edData->text(), "07/06/2024");
        EXPECT_EQ(e->lbTotaisDia->text(), "Totais do dia Base (Sexta-Feira)");
        EXPECT_EQ(e->lbMovimentacoes->text(), "Movimentações do Dia (Desativado)");
        EXPECT_EQ(e->GridMov->editTriggers(), QAbstractItemView::NoEditTriggers);
        // On an older day the button must do nothing: the dataset stays in Browse and no message
        // is expected.
        QTest::mouseClick(e->Botoes->incluir, Qt::LeftButton);
        EXPECT_EQ(e->qryMovCaixa.State(), db::DataSetState::Browse);
        // "Próximo" walks to the next newer day, where the lines can be changed.
        QTest::mouseClick(e->spProx, Qt::LeftButton);
        EXPECT_EQ(e->edData->text(), "10/06/2024");
        // 10 June has no lines, so the 100,00 is purely what 7 June carried over.
        EXPECT_EQ(e->lbSaldo->text(), "100,00");
        EXPECT_EQ(e->lbMovimentacoes->text(), "Movimentações do Dia (Ativado)");
        QTest::mouseClick(e->spPrim, Qt::LeftButton);
        EXPECT_EQ(e->edData->text(), "07/06/2024") << "\"Primeiro\" is the oldest day";
        QTest::keyClick(e, Qt::Key_Escape);
    });
    QTest::mouseClick(lista->spEditar, Qt::LeftButton);

    // The list stood on 7 June when the sheet opened, and the sheet was left on that day too, so
    // this deletion aims at the older sheet.
    prompter.expect("Não é possível excluir movimentações dos dias anteriores!");
    QTest::mouseClick(lista->spExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_CAIXA", "1 = 1"), 2);

    // Back to the newest sheet, the one that may be deleted, and only after the question.
    lista->qryPrincipal.First();
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    QTest::mouseClick(lista->spExcluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_CAIXA", "DATA = '2024-06-10'"), 0);
    delete lista;
}

TEST_F(CaixaTest, TheReportPrintsTheDaysWithLinesInSummaryOrInDetail) {
    folha("2024-06-06");
    linha(1, "2024-06-06", "ABERTURA", "C", "100");
    linha(2, "2024-06-06", "CAFE", "D", "-0.5");
    folha("2024-06-07"); // no lines: not in the report
    folha("2024-06-10");
    linha(3, "2024-06-10", "PAPEL \"A4\"", "D", "-20");

    auto* f = createForm<TFRelCaixa>(nullptr);
    ASSERT_FALSE(f->Refused());
    f->show();
    EXPECT_EQ(f->windowTitle(), "Relatório de Caixa Diário");
    // The period offered runs from the first of the month to today, both taken from the fixed
    // clock.
    EXPECT_EQ(f->edDataInicio->text(), "01/06/2024");
    EXPECT_EQ(f->edDataFinal->text(), "10/06/2024");

    ReportDialogs dialogs;
    // Neither saving the image nor printing to a file creates missing folders, so the folder is
    // made beforehand.
    QDir().mkpath(VELK_BINARY_DIR "/test-artifacts");
    // Runs the report once and returns the texts of its pages. On the way it saves the first page
    // as an image and prints to a PDF. The texts are collected inside the preview, so they are
    // complete by the time the click on spOk returns.
    auto previa = [&](const QString& nome) {
        QStringList texts;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            for (const TextAt& t : allTexts(*p->pages()))
                texts << t.text;
            EXPECT_TRUE(report::PageRenderer::image(p->pages()->page(0), 110)
                            .save(VELK_BINARY_DIR "/test-artifacts/finance_caixa_" + nome + ".png"));
            dialogs.printToPdf = VELK_BINARY_DIR "/test-artifacts/finance_caixa_" + nome + ".pdf";
            // An old PDF from an earlier run would satisfy the check below, so it is removed
            // before printing.
            QFile::remove(dialogs.printToPdf);
            QTest::mouseClick(p->Btn_Imprimir, Qt::LeftButton);
            EXPECT_TRUE(QFile::exists(dialogs.printToPdf));
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        // Objects closed with deleteLater would otherwise linger, because an ordinary round of
        // event processing can leave deferred deletions waiting. Sending them here clears the
        // preview away before the next report.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    };
    QStringList s = previa("sintetico");
    EXPECT_TRUE(s.contains("Caixa Diário"));
    for (const char* t : {"Dia:", "Saldo Ant.", "T. Entradas", "T. Saídas", "Saldo"})
        EXPECT_TRUE(s.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(s.count("06/06/2024"), 1);
    EXPECT_EQ(s.count("10/06/2024"), 1);
    EXPECT_FALSE(s.contains("07/06/2024")) << "a day without lines";
    EXPECT_FALSE(s.contains("Descrição do Movimento"));
    EXPECT_FALSE(s.contains("CAFE"));
    const int dia6 = int(s.indexOf("06/06/2024"));
    // The five texts from the date onward form that day's row: opening 0, in 100, out -0,50 and
    // balance 99,50, with amounts below one written without the leading zero.
    EXPECT_EQ(s.mid(dia6, 5), (QStringList{"06/06/2024", ",00", "100,00", "-,50", "99,50"}));
    EXPECT_FALSE(f->qryPrincipal.Active());

    choose(f->rgTipo, 1);
    s = previa("analitico");
    // The heading is printed once for each day that has lines, 6 and 10 June.
    EXPECT_EQ(s.count("Descrição do Movimento"), 2);
    const int cafe = int(s.indexOf("CAFE"));
    ASSERT_GE(cafe, 0);
    EXPECT_EQ(s.mid(cafe, 3), (QStringList{"CAFE", "D", "-,50"}));
    EXPECT_TRUE(s.contains("PAPEL \"A4\""));

    // The period still contains the sheet of 7 June, but it has no lines, so a message appears in
    // place of the preview and no ModalScript is needed.
    f->edDataInicio->setText("07/06/2024");
    f->edDataFinal->setText("09/06/2024");
    prompter.expect("Nenhum registro localizado !");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}

// Each text typed into a line's "Valor" cell, or pasted into it, is the amount the cell shows or refused
// where it is pasted; a line without an amount is not written. The column is a floating one that takes a
// "-" (a debit line shows its sign): it reads four decimals, and "-0" is zero.
TEST_F(CaixaTest, AValueTypedOrPastedIntoItsCellIsTheAmountItShowsOrRefused) {
    TFLtCaixa* lista = openList<TFLtCaixa>();
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* e = active<TFCadCaixa>(w);
        ASSERT_NE(e, nullptr);
        GradeDigitavel* g = e->GridMov;
        // Numbers the descriptions so that each case can find its own line among those already
        // saved in the same sheet.
        int n = 0;
        for (const TypedAmountCase& c : typedAmountCases()) {
            for (const bool colado : {true, false}) {
                SCOPED_TRACE(c.text.toStdString() + (colado ? " pasted" : " typed"));
                const QString descricao = "LINHA " + QString::number(++n);
                QTest::mouseClick(e->Botoes->incluir, Qt::LeftButton);
                e->GridMov->writeText("DESCRICAO", descricao);
                e->GridMov->writeText("TIPO", "C");
                vaiParaValor(e);
                // Typing and pasting have separate expectations, as a text that typing filters key
                // by key is taken or refused whole when pasted. An empty one stands for no amount.
                QString esperado = c.typedFour;
                if (colado) {
                    esperado = c.pastedFourSigned;
                    // A paste needs an editor to receive it, so F2 opens the cell first; when
                    // typing, the first key does that.
                    QTest::keyClick(g, Qt::Key_F2);
                    QWidget* editor = QApplication::focusWidget();
                    ASSERT_NE(editor, g) << "no cell editor";
                    QGuiApplication::clipboard()->setText(c.text);
                    if (esperado.isEmpty())
                        prompter.expect(
                            c.tooLong ? "O campo \"Valor\" aceita no máximo 13 dígitos antes da vírgula!"
                                      : "Valor inválido no campo \"Valor\"!");
                    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
                } else {
                    // the first key opens the cell's editor; a quote is refused as a key of any box here
                    for (const QChar ch : c.text) {
                        if (ch == '\'') prompter.expect("Caracter não permitido!!!");
                        // The focused widget is looked up anew for each key: the first goes to the
                        // grid, the following ones to the editor it has opened.
                        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
                    }
                }
                QCoreApplication::processEvents();
                EXPECT_EQ(prompter.pending(), 0);
                // Enter closes the editor, and the events processed next let the cell be written
                // before the line is saved.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QCoreApplication::processEvents();
                // Zero and a refused text come to the same thing here: saving the line is answered
                // with the empty value message.
                const db::Money quantia =
                    esperado.isEmpty() ? db::Money() : *db::Money::fromStoredText(esperado);
                if (quantia == db::Money()) prompter.expect("Campo \"Valor\" vazio!");
                QTest::mouseClick(e->Botoes->salvar, Qt::LeftButton);
                EXPECT_EQ(prompter.pending(), 0);
                if (quantia == db::Money()) {
                    // The refused line is still open for editing, so it is cancelled before the
                    // next case adds its own.
                    QTest::mouseClick(e->Botoes->cancelar, Qt::LeftButton);
                    EXPECT_EQ(count("TBL_MOVCAIXA", "DESCRICAO = '" + descricao + "'"), 0);
                } else {
                    EXPECT_EQ(rows("select VALOR from TBL_MOVCAIXA where DESCRICAO = '" + descricao + "'"),
                              QStringList{quantia.toString()});
                }
            }
        }
        QTest::keyClick(e, Qt::Key_Escape);
    });
    // The whole loop over the cases runs inside the click that follows this question.
    prompter.expect("Deseja inserir a data atual?", "Sim");
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    delete lista;
}
