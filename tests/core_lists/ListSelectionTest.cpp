/*
 * Drives a list form through real mouse clicks and checks how its option radios, its legend and
 * its row colours work together. Choosing an option, by radio or by legend sample, replaces the
 * fixed condition, clears the other filters and reloads the rows, which the tests read back
 * through the grid and the total label. Two small forms declared here supply the set-ups; they use
 * Q_OBJECT in a source file, so the moc output is included at the end.
 */
#include "ListFixture.h"

#include <QRadioButton>

namespace {

// The example list with a group selection ("Seleciona:") and its legend; AZUL rows drawn light 3-D.
class TFLtExemploSelecao : public TFLtExemplo {
    Q_OBJECT
public:
    TFLtExemploSelecao() {
        // Options pair a caption with a condition. Legend entries give caption, background, text
        // colour and, optionally, the index of the option they choose: the 1 in "Azul" points at
        // the second option.
        Monta_Selecao({{"Todas", ""}, {"Azul", "E.CH_GRUPO=1"}, {"Verde", "E.CH_GRUPO=2"}},
                      {{"Azul", Cor3DClara(), Qt::blue, 1}, {"Outras", Qt::white, Qt::red}});
        Cores_Linhas("GRUPO", {{"AZUL", Cor3DClara()}});
    }
};

// A legend alone, without options.
class TFLtExemploLegenda : public TFLtExemplo {
    Q_OBJECT
public:
    TFLtExemploLegenda() { Monta_Selecao({}, {{"Inativo", Cor3DClara()}, {"Ativo", Qt::white}}); }
};

class ListSelectionTest : public ListTest {
protected:
    // Distinct values of the GRUPO column, so one comparison shows that no row of another group
    // was listed.
    static QSet<QString> groups(TFLtModelo* f) {
        const QStringList g = column(f, "GRUPO");
        return QSet<QString>(g.begin(), g.end());
    }
};

} // namespace

TEST_F(ListSelectionTest, AnOptionSetsTheFixedConditionAndDropsEveryOtherFilter) {
    TFLtExemploSelecao* f = openList<TFLtExemploSelecao>();
    // Asserted, not just expected, because the clicks below index into this list.
    ASSERT_EQ(f->rbSeleciona.size(), 3);
    for (QRadioButton* rb : f->rbSeleciona)
        EXPECT_FALSE(rb->isChecked());
    EXPECT_EQ(f->lb_total_registros->text(), "250");

    // A simple filter and a general filter in force...
    chooseField(f, "Nome");
    typeAndEnter(f->edValorString, "sil");
    EXPECT_EQ(codes(f), (QList<int>{50, 100, 150, 200, 250}));
    // Set directly in the state without running it; the click that follows has to clear it.
    f->Estado.Texto_Filtro_Geral = "E.CODIGO > 100";
    f->pn_filtrorapido->show();

    // ...are dropped by the option: only its condition and the list's own apply.
    QTest::mouseClick(f->rbSeleciona[2], Qt::LeftButton);
    EXPECT_TRUE(f->rbSeleciona[2]->isChecked());
    EXPECT_EQ(f->Filtro_Fixo, "E.CH_GRUPO=2");
    EXPECT_EQ(f->cbCampo->currentText(), "Todos");
    EXPECT_TRUE(f->Estado.Texto_Filtro_Geral.isEmpty());
    EXPECT_FALSE(f->pn_filtrorapido->isVisible());
    EXPECT_EQ(groups(f), QSet<QString>{"VERDE"});
    // Counted again under the option's condition alone: 84 of the 250 rows.
    EXPECT_EQ(f->lb_total_registros->text(), "84");

    // "Todas" lists every row again.
    QTest::mouseClick(f->rbSeleciona[0], Qt::LeftButton);
    // "Todas" carries an empty condition, so choosing it also removes the one left by "Verde".
    EXPECT_TRUE(f->Filtro_Fixo.isEmpty());
    EXPECT_EQ(f->lb_total_registros->text(), "250");
}

TEST_F(ListSelectionTest, TheLegendTakesThePlaceOfTheOptionsAndItsSamplesChoose) {
    TFLtExemploSelecao* f = openList<TFLtExemploSelecao>();
    ASSERT_NE(f->sbLegenda, nullptr);
    EXPECT_EQ(f->sbLegenda->text(), "Ver Legenda");
    EXPECT_TRUE(f->pnSeleciona->isVisible());
    EXPECT_FALSE(f->pnLegenda->isVisible());

    click(f->sbLegenda);
    EXPECT_EQ(f->sbLegenda->text(), "Ocultar Legenda");
    EXPECT_FALSE(f->pnSeleciona->isVisible());
    ASSERT_TRUE(f->pnLegenda->isVisible());
    ASSERT_EQ(f->lbAmostras.size(), 2);
    EXPECT_EQ(f->lbAmostras[0]->text(), "Azul");
    EXPECT_EQ(f->lbAmostras[0]->palette().color(QPalette::Window), TFLtModelo::Cor3DClara());
    EXPECT_EQ(f->lbAmostras[1]->palette().color(QPalette::WindowText), QColor(Qt::red));

    // A sample with an option acts as its radio; one without does nothing.
    QTest::mouseClick(f->lbAmostras[0], Qt::LeftButton);
    // The sample is number 0 in the legend but names option 1, so the second radio gets checked.
    EXPECT_TRUE(f->rbSeleciona[1]->isChecked());
    EXPECT_EQ(groups(f), QSet<QString>{"AZUL"});
    QTest::mouseClick(f->lbAmostras[1], Qt::LeftButton);
    // The second sample names no option, so the condition set by the first click must still be
    // there.
    EXPECT_EQ(f->Filtro_Fixo, "E.CH_GRUPO=1");

    click(f->sbLegenda);
    EXPECT_EQ(f->sbLegenda->text(), "Ver Legenda");
    EXPECT_TRUE(f->pnSeleciona->isVisible());
    EXPECT_FALSE(f->pnLegenda->isVisible());
}

TEST_F(ListSelectionTest, RowsAreColouredByTheirValueAndALegendAloneStaysShown) {
    TFLtExemploSelecao* f = openList<TFLtExemploSelecao>();
    QAbstractItemModel* m = f->Grid1->model();
    const QStringList g = column(f, "GRUPO");
    ASSERT_FALSE(g.isEmpty());
    int azul = 0, outra = 0;
    for (int r = 0; r < g.size(); ++r) {
        // First and last column, to show that the colour spans the row and not just the GRUPO
        // cell.
        for (int c : {0, m->columnCount() - 1}) {
            const QVariant bg = m->data(m->index(r, c), Qt::BackgroundRole);
            if (g[r] == "AZUL") {
                EXPECT_EQ(bg.value<QColor>(), TFLtModelo::Cor3DClara()) << r;
                EXPECT_EQ(m->data(m->index(r, c), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
                ++azul;
            } else {
                EXPECT_NE(bg.value<QColor>(), TFLtModelo::Cor3DClara()) << r;
                ++outra;
            }
        }
    }
    // Without rows of both kinds the loop would pass while leaving one branch untested.
    EXPECT_GT(azul, 0);
    EXPECT_GT(outra, 0);

    TFLtExemploLegenda* l = openList<TFLtExemploLegenda>();
    // With no options to switch back to there is no toggle button, and the samples keep the plain
    // arrow cursor.
    EXPECT_EQ(l->sbLegenda, nullptr);
    EXPECT_TRUE(l->rbSeleciona.isEmpty());
    EXPECT_TRUE(l->pnLegenda->isVisible());
    EXPECT_EQ(l->lbAmostras[0]->cursor().shape(), Qt::ArrowCursor);
}

#include "ListSelectionTest.moc"
