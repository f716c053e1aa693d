/*
 * Drives the movement list window TFLtMovimento as a user would, with clicks and menu triggers
 * over installments stored by the fixture, and checks rows, sums, colours, deletion, slips, titles
 * and the chart. Each test stores its rows first and then opens the list. Questions and messages
 * are queued on prompter before the action that raises them, and pending() at zero afterwards
 * shows that all of them were asked. A modal window is read by a ModalScript while the triggering
 * call is still running.
 */
#include "DbGrid.h"
#include "LtMovimentoU.h"
#include "MovimentoFixture.h"
#include "MovimentoOrigem.h"

#include <QChartView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// The bank-slip editor: records what it was handed.
class MovDocBoletoFalso : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(QVariant Chave_Salva MEMBER Chave_Salva)
    Q_PROPERTY(int Cod_Cliente MEMBER Cod_Cliente)
    Q_PROPERTY(QDate Dt_Vencimento MEMBER Dt_Vencimento)
    Q_PROPERTY(db::Money Valor MEMBER Valor)
    Q_PROPERTY(int Ch_Origem MEMBER Ch_Origem)
    Q_PROPERTY(QString Origem_Geral MEMBER Origem_Geral)
    Q_PROPERTY(QStringList Lista_Movimentos MEMBER Lista_Movimentos)
public:
    bool Inclusao = false;
    // The initialiser belongs to Chave_Salva alone; Cod_Registro starts as an invalid QVariant.
    // The properties above expose these fields by name, so code that knows just TForm can fill
    // them.
    QVariant Cod_Registro, Chave_Salva = 0;
    int Cod_Cliente = 0, Ch_Origem = 0;
    QDate Dt_Vencimento;
    db::Money Valor;
    QString Origem_Geral;
    QStringList Lista_Movimentos;
};

// The movement list over installments of the fixture's movement editor.
class MovDocListaTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        // Deletion stamps the current moment, so a fixed clock lets a test compare DT_EXCLUSAO
        // with an exact text.
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        setRights(TFLtMovimento::kScreen, "X", "X", "X", "X");
    }
    // The fixed clock is shared by the whole process; left in place it would reach the tests that
    // run next.
    void TearDown() override {
        MovimentoTest::TearDown();
        os::Clock::reset();
    }
    // Codes come out in the order the query holds them, so comparing the result checks the sorting
    // as well as the rows.
    static QStringList codigos(TFLtMovimento* l) {
        QStringList out;
        db::Query& q = l->qryPrincipal;
        for (int r = 0; r < q.RecordCount(); ++r)
            out << q.valueAt(r, q.FieldByName("COD_MOVIMENTO").Index()).toString();
        return out;
    }
    // The value shown in the sum panel of "Valor" after "Listar Valores".
    static QString liquido(TFLtMovimento* l) {
        // Campos_Soma and ed_soma_vl run in parallel: a field's position in the first is the
        // position of its panel in the second.
        const int slot = int(l->Campos_Soma.indexOf("VALOR_TOTAL"));
        EXPECT_GE(slot, 0);
        // ASSERT_GE cannot be used in a function that returns a value, so a missing field is
        // recorded above and leaves here before at() gets a negative index.
        if (slot < 0) return {};
        QTest::mouseClick(l->sp_soma_valores, Qt::LeftButton);
        return l->ed_soma_vl.at(slot)->text();
    }
    // A failed ASSERT here ends this helper, not the test that called it; the test is marked as
    // failed but runs on from the current row.
    static void poe(TFLtMovimento* l, int codigo) {
        ASSERT_TRUE(l->qryPrincipal.Locate("COD_MOVIMENTO", codigo));
    }
    static void exclui(TFLtMovimento* l) { QTest::mouseClick(l->spExcluir, Qt::LeftButton); }
    // Clicks rows of the grid, the later ones with Ctrl held.
    static void seleciona(TFLtMovimento* l, const QList<int>& linhas) {
        for (int i = 0; i < linhas.size(); ++i) {
            // visualRect answers in viewport coordinates, which is why the click is sent to the
            // viewport and not to the grid.
            const QRect r = l->Grid1->visualRect(l->Grid1->model()->index(linhas[i], 0));
            QTest::mouseClick(l->Grid1->viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier,
                              r.center());
        }
        // the grid keeps one row selected under the mouse: the others are added as Ctrl+click would
        for (int linha : linhas)
            l->Grid1->selectionModel()->select(l->Grid1->model()->index(linha, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

} // namespace

// Newest first, only live installments; "Listar Valores" nets revenue minus expense
// minus investment over the rows held.
TEST_F(MovDocListaTest, ValuesAreTheNetOfTheTypesOverTheLiveRows) {
    parcela(1, 1, 1, 0, {"60", "40"});
    parcela(2, 2, 1, 0, {"30"}, "D");
    parcela(3, 3, 1, 0, {"20"}, "I");
    parcela(5, 5, 1, 0, {"999"});
    // Were this row still counted, 5 would head the list and the net would be 1049,00.
    exec("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO = 5");
    auto* l = openList<TFLtMovimento>();
    EXPECT_EQ(l->windowTitle(), "Listagem de Movimentos");
    EXPECT_EQ(codigos(l), (QStringList{"3", "2", "1"}));
    const int slot = int(l->Campos_Soma.indexOf("VALOR_TOTAL"));
    ASSERT_GE(slot, 0);
    // Opening the list does not add anything up; the panel shows this hint until the button is
    // clicked.
    EXPECT_EQ(l->ed_soma_vl.at(slot)->text(), "Clique Listar Valores");
    // 60 + 40 of revenue, less 30 of expense, less 20 of investment.
    EXPECT_EQ(liquido(l), "50,00");

    // "Despesa Aberta": only the payable
    l->Seleciona(2);
    EXPECT_EQ(codigos(l), QStringList{"2"});
    // With no revenue among the rows held, the expense still counts as negative: 0 - 30.
    EXPECT_EQ(liquido(l), "-30,00");
    l->close();
}

// Cores_Linha is static, so the colour rules are checked without a window or stored rows.
TEST_F(MovDocListaTest, RowsAreColouredByTypeAndState) {
    using Cores = list_widgets::ListGridModel::RowColours;
    // Joins the pair as "background/text"; a row without colours of its own would give an empty
    // string.
    auto cores = [](const QString& t, const QString& b, const QString& c, bool sel) {
        const std::optional<Cores> r = TFLtMovimento::Cores_Linha(t, b, c, sel);
        return r ? QString("%1/%2").arg(r->background.name(), r->text.name()) : QString();
    };
    const QString claro = TFLtModelo::Cor3DClara().name();
    EXPECT_EQ(cores("D", "S", "N", false), claro + "/#ff0000");
    EXPECT_EQ(cores("C", "N", "S", false), "#ffffe0/#0000ff");
    EXPECT_EQ(cores("I", "N", "N", false), "#ffffff/#800000");
    // Selection wins over the state: the type's blue moves from the text to the background, and
    // the text turns white.
    EXPECT_EQ(cores("C", "S", "N", true), "#0000ff/#ffffff");
}

// Deleting installment 2 of 3 leaves 1 and 3; the installment and its items carry the user and moment.
TEST_F(MovDocListaTest, DeletingOneInstallmentLeavesTheOthersOfItsGroup) {
    parcela(11, 11, 1, 0, {"10"});
    parcela(12, 11, 2, 0, {"10", "5"});
    parcela(13, 11, 3, 0, {"10"});
    // This is the user the deletion writes to CH_COD_USUARIO_EXCLUSAO, so it must be set before
    // the click.
    Cod_Usuario = 1;
    auto* l = openList<TFLtMovimento>();
    poe(l, 12);
    prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Sim");
    prompter.expect("Tem certeza que deseja excluir?", "Sim");
    exclui(l);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(codigos(l), (QStringList{"13", "11"}));
    EXPECT_EQ(rows("select COD_MOVIMENTO, EXCLUSAO, CH_COD_USUARIO_EXCLUSAO, DT_EXCLUSAO from TBL_MOVIMENTO "
                   "order by COD_MOVIMENTO"),
              (QStringList{"11|N||", "12|S|1|20/05/2024 09:30:00", "13|N||"}));
    // Installment 12 has two items; "distinct" folds them into one line just when both carry the
    // same user and moment.
    EXPECT_EQ(rows("select distinct CH_COD_USUARIO_EXCLUSAO, DT_EXCLUSAO from TBL_ITENS_MOV where "
                   "CH_COD_MOVIMENTO = 12"),
              QStringList{"1|20/05/2024 09:30:00"});
    // Four items were stored and the two of installment 12 are marked, which leaves those of 11
    // and 13.
    EXPECT_EQ(count("TBL_ITENS_MOV", "EXCLUSAO = 'N'"), 2);
    l->close();
}

// Origins 1 to 4 and 7 to 13 are refused with the editor's messages; "Não" at either question writes nothing;
// an empty list says so.
TEST_F(MovDocListaTest, RefusalsAndAnswersLeaveEverythingLive) {
    parcela(21, 21, 1, 7, {"10"});
    parcela(22, 22, 1, 0, {"10"});
    auto* l = openList<TFLtMovimento>();
    poe(l, 21);
    prompter.expect(movimento::Recusa_Exclusao(7));
    exclui(l);
    poe(l, 22);
    prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Não");
    exclui(l);
    prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Sim");
    prompter.expect("Tem certeza que deseja excluir?", "Não");
    exclui(l);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(count("TBL_ITENS_MOV", "EXCLUSAO = 'N'"), 2);
    EXPECT_EQ(count("TBL_MOVIMENTO", "EXCLUSAO = 'N'"), 2);
    // Guards the first refusal above: an empty text for origin 7 would mean that no refusal was
    // defined.
    EXPECT_FALSE(movimento::Recusa_Exclusao(7).isEmpty());
    l->close();

    exec("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S'");
    l = openList<TFLtMovimento>();
    prompter.expect("Não há registros a serem excluídos!");
    exclui(l);
    EXPECT_EQ(prompter.pending(), 0);
    l->close();
}

// Three selected receivables make one slip with three entries in list order and the last row as origin; a
// payable among them refuses the slip.
TEST_F(MovDocListaTest, SelectedReceivablesMakeOneGroupedSlip) {
    // The recording editor takes the name the list opens. It is registered and given rights before
    // the list opens, so "Gera Boleto" is already enabled when checked.
    FormRegistry::add("TFCadBoleto", 9085, [] { return static_cast<TForm*>(new MovDocBoletoFalso); });
    setRights(9085, "X", "X", "X", "X");
    confBoleto();
    parcela(31, 31, 1, 0, {"10"});
    parcela(32, 32, 1, 0, {"20.5"});
    parcela(33, 33, 1, 0, {"30"});
    parcela(34, 34, 1, 0, {"40"}, "D");
    // Gives each row its own due date: 31 - 30 = 1 makes 2024-04-01. The pattern holds one digit,
    // so it suits codes 31 to 39.
    exec("UPDATE TBL_MOVIMENTO SET DT_VENCIMENTO = '2024-04-0' || (COD_MOVIMENTO - 30)");
    auto* l = openList<TFLtMovimento>();
    ASSERT_TRUE(l->MenuItem1->isEnabled());
    EXPECT_EQ(codigos(l), (QStringList{"34", "33", "32", "31"}));
    // Rows 3, 1 and 2 are movements 31, 33 and 32, picked out of order so that the entries below
    // prove the list's order and not the click order.
    seleciona(l, {3, 1, 2});
    QStringList entradas;
    QString origem;
    {
        // The inner scope ends the script before the second trigger, which is refused and must not
        // open a window.
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* b = qobject_cast<MovDocBoletoFalso*>(w);
            ASSERT_NE(b, nullptr);
            // Copied out while the editor is open, since the checks run after trigger() returns,
            // when the window has been closed.
            entradas = b->Lista_Movimentos;
            origem = QString("%1|%2|%3|%4|%5|%6")
                         .arg(b->Inclusao)
                         .arg(b->Ch_Origem)
                         .arg(b->Origem_Geral)
                         .arg(b->Cod_Cliente)
                         .arg(b->Valor.toString(2))
                         .arg(b->Dt_Vencimento.toString("dd/MM/yyyy"));
            b->close();
        });
        prompter.expect("Tem certeza que deseja agrupar 3 movimentos em um único boleto?", "Sim");
        l->MenuItem1->trigger();
    }
    EXPECT_EQ(entradas, (QStringList{"33;30.00", "32;20.50", "31;10.00"}));
    // The leading 1 is Inclusao as a number. Key, value and due date are those of movement 31, the
    // last row; the value is its own 10,00 and not the 60,50 of the group.
    EXPECT_EQ(origem, "1|31|M|1|10,00|01/04/2024");

    // Row 0 is movement 34, the expense; the two receivables beside it do not save the slip.
    seleciona(l, {0, 1, 2});
    prompter.expect("Não é possível gerar este boleto, pois se trata de Despesa.");
    l->MenuItem1->trigger();
    EXPECT_EQ(prompter.pending(), 0);
    l->close();
}

// One message is queued for two triggers: the duplicata entry raises it, while the receipt entry
// stays silent.
TEST_F(MovDocListaTest, TitlesOnAnEmptyListGiveTheRevenueOnlyMessage) {
    auto* l = openList<TFLtMovimento>();
    prompter.expect("Opção válida somente para movimento do tipo RECEITA!!!");
    l->GeraDuplicata1->trigger();
    l->GeraRecibo1->trigger(); // nothing on an empty list
    EXPECT_EQ(prompter.pending(), 0);
    l->close();
}

// "Gráfico R/D": the three totals, the pie's slices and the saved bitmap read back; a filter run clears it.
TEST_F(MovDocListaTest, TheChartShowsTheThreeTotalsAndSavesABitmap) {
    parcela(41, 41, 1, 0, {"100"});
    parcela(42, 42, 1, 0, {"30"}, "D");
    parcela(43, 43, 1, 0, {"20"}, "I");
    auto* l = openList<TFLtMovimento>();
    QTest::mouseClick(l->sbGrafico, Qt::LeftButton);
    ASSERT_TRUE(l->pnGrafico->isVisible());
    EXPECT_EQ(l->lbTotalReceita->text(), "100,00");
    EXPECT_EQ(l->lbTotalDespesa->text(), "30,00");
    EXPECT_EQ(l->lbTotalInvestimento->text(), "20,00");
    QStringList fatias;
    for (QPieSlice* f : l->srGrafico->slices())
        fatias << f->label() + "=" + f->color().name();
    // Shares of 100 + 30 + 20 = 150: 30 is 20.0%, 100 is 66.7% and 20 is 13.3%. The slice order is
    // checked too.
    EXPECT_EQ(fatias, (QStringList{"Soma despesa 20.0%=#ff0000", "Soma receita 66.7%=#0000ff",
                                   "Soma investimento 13.3%=#00ff00"}));

    QTemporaryDir dir;
    const QString nome = dir.filePath("grafico");
    // Replaces the file choice with a fixed name, without extension; the list adds ".bmp". The
    // previous chooser is put back right after the click so that it does not leak into other
    // tests.
    const auto anterior = TFLtMovimento::setEscolheArquivo([nome](QWidget*) { return nome; });
    QTest::mouseClick(l->btSalvarGrafico, Qt::LeftButton);
    TFLtMovimento::setEscolheArquivo(anterior);
    QImage lida(nome + ".bmp", "BMP");
    ASSERT_FALSE(lida.isNull());
    EXPECT_EQ(lida.size(), l->chGrafico->size());
    // Looks at every second pixel in both directions and stops at the first pure blue one, proof
    // that the saved image holds the drawn pie and not a blank area.
    bool azul = false;
    for (int y = 0; y < lida.height() && !azul; y += 2)
        for (int x = 0; x < lida.width() && !azul; x += 2)
            azul = lida.pixelColor(x, y) == QColor(Qt::blue);
    EXPECT_TRUE(azul) << "the revenue slice is drawn";

    QTest::mouseClick(l->sbExecutar, Qt::LeftButton);
    EXPECT_FALSE(l->pnGrafico->isVisible());
    EXPECT_EQ(l->lbTotalReceita->text(), "");
    EXPECT_TRUE(l->srGrafico->slices().isEmpty());
    l->close();
}

#include "MovListaTest.moc"
