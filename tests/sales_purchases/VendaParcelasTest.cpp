#include "CadMovimentoU.h"
#include "FormRegistry.h"
#include "ModalScript.h"
#include "MovementHandOff.h"
#include "SaleFixture.h"

#include <QPushButton>
#include <QTabWidget>

// A sale handing its money to the real movement editor: the sale's condition becomes the installments.
class MovPainelVendaTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        FormRegistry::add<TFCadMovimento>();
        setRights(41, "X", "X", "X", "X");
        config("CONTA_PD_VENDA", "15");
    }
};

TEST_F(MovPainelVendaTest, GeraMovOfASaleOnThirtySixtyNinetySavesThreeInstallmentsOfItsGroup) {
    sale(60, 2, "CHCONDPAG = 4, DT_FATURAMENTO = '2024-05-01'");
    line(60, 60, "1", "300");
    TFCadVenda* f = open(false, 60, 2);
    ASSERT_TRUE(f->sbMovimento->isEnabled());
    int parcelasNoEditor = 0;
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* m = qobject_cast<TFCadMovimento*>(w);
        ASSERT_NE(m, nullptr);
        parcelasNoEditor = m->qryMovParc.RecordCount();
        QTest::keyClick(m, Qt::Key_Escape);
    });
    QTest::mouseClick(f->sbMovimento, Qt::LeftButton);
    EXPECT_EQ(parcelasNoEditor, 3);
    const int grupo = scalar("select CHCOD_MOVIMENTO from TBL_VENDA where CODIGO = 60").toInt();
    ASSERT_GT(grupo, 0);
    EXPECT_EQ(
        rows(QString("select PARCELA, DT_VENCIMENTO, VALOR_TOTAL, ORIGEM, CH_ORIGEM from TBL_MOVIMENTO "
                     "where CH_MOV_PARC1 = %1 and EXCLUSAO = 'N' order by PARCELA")
                 .arg(grupo)),
        (QStringList{"1|31/05/2024|99,99|4|60", "2|30/06/2024|99,99|4|60", "3|30/07/2024|100,02|4|60"}));
    EXPECT_EQ(f->sbMovimento->text(), "Mov. " + QString::number(grupo));
    f->PageControl1->setCurrentWidget(f->TabSheet2);
    EXPECT_EQ(f->Movimento->qryparcelas.RecordCount(), 3);
    f->close();
}
