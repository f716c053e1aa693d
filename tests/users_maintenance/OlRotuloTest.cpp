#include "UnLayoutAntigo.h"

#include "RotCorrecaoU.h"
#include "WindowInput.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// A correction of many rows, then a long step: what the label shows when the step starts.
class OlCorrecao : public TFRotCorrecao {
public:
    OlCorrecao() : TFRotCorrecao("AJ_CORR_MEC", "Terminada!") {}
    int linhas = 5000;
    QString durantePasso;

protected:
    void Corrige() override {
        for (int i = 1; i <= linhas; ++i)
            Rotulo("Corrigindo O.S. N. " + QString::number(i));
        Rotulo("Criando Referência Mecanico - Cliente");
        durantePasso = Label1->text();
        for (int i = 1; i <= 3; ++i)
            Rotulo("Ajustando Peças Orç.: " + QString::number(i));
    }
};

class OlPinturas : public QObject {
public:
    int vezes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++vezes;
        return false;
    }
};

} // namespace

using OlRotuloTest = UnLayoutAntigoTest;

TEST_F(OlRotuloTest, RowsRepaintTheLabelSeldomWhileEachStepAndTheLastTextShow) {
    auto* f = input::showForm<OlCorrecao>();
    OlPinturas pinturas;
    f->Label1->installEventFilter(&pinturas);
    prompter.expect("Terminada!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // A new step is shown before its work starts, however soon after the last row.
    EXPECT_EQ(f->durantePasso, "Criando Referência Mecanico - Cliente");
    // The last running count is the one left on the label.
    EXPECT_EQ(f->Label1->text(), "Ajustando Peças Orç.: 3");
    EXPECT_LT(pinturas.vezes, f->linhas / 10);
}
