#include "CadMovimentoU.h"
#include "DbRadioGroup.h"
#include "FormRegistry.h"
#include "ModalScript.h"
#include "PreviewU.h"
#include "RealWorkshop.h"
#include "RelDREU.h"
#include "ReportSupport.h"
#include "SaleFixture.h"
#include "WindowInput.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Sales hand their money to the real movement editor: sales are booked on the revenue entry 20 (VENDAS,
// group RECEITAS-VENDAS), goods returns on the seeded goods-return entry 17.
class SaleReturnMovementTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        workshop::writeCompany();
        FormRegistry::add<TFCadMovimento>();
        setRights(41, "X", "X", "X", "X");
        setRights(TFRelDemoResultado::kScreen, "X", "X", "X", "X");
        exec("INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (5, 'RECEITAS-VENDAS', 'C')");
        exec("INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (20, 'VENDAS', 5)");
        config("CONTA_PD_VENDA", "20");
    }
    // "Gera Mov." with the movement editor closed as it opens: the hand-off has saved the movement.
    static void geraMov(TFCadVenda* f) {
        ASSERT_TRUE(f->sbMovimento->isEnabled());
        ModalScript script;
        script.then([](QDialog* w) {
            ASSERT_NE(qobject_cast<TFCadMovimento*>(w), nullptr);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::mouseClick(f->sbMovimento, Qt::LeftButton);
    }
    // The texts of the income statement of May 2024, as previewed.
    QStringList demonstrativo() {
        auto* f = input::showForm<TFRelDemoResultado>();
        input::retype(f->edDataInicial, "01052024");
        input::retype(f->edDataFinal, "31052024");
        QStringList texts;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            for (const TextAt& t : allTexts(*p->pages()))
                if (!t.text.isEmpty()) texts << t.text;
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }
    static QStringList after(const QStringList& texts, const QString& label, int n) {
        const qsizetype i = texts.indexOf(label);
        return i < 0 ? QStringList{"<no " + label + ">"} : texts.mid(i + 1, n);
    }
};

} // namespace

// A sale of 52,00 and three filters of 37,50 sent back to the supplier on a sale of kind "Devolução": the
// return's receivable is booked on the goods-return entry, its kind is locked once handed on, and once
// both are paid the income statement's revenue is the sale's alone, the supplier's money lowering the
// returns' costs.
TEST_F(SaleReturnMovementTest, AReturnsMoneyIsNotSalesRevenue) {
    sale(60, 2);
    line(60, 60, "4", "13");
    sale(61, 2);
    line(61, 61, "3", "12.5");
    TFCadVenda* venda = open(false, 60, 2);
    geraMov(venda);
    delete venda;

    TFCadVenda* f = open(false, 61, 2);
    ASSERT_TRUE(f->rgTipoSaida->isEnabled());
    edit(f);
    QRadioButton* devolucao = f->rgTipoSaida->item(1);
    QTest::mouseClick(devolucao, Qt::LeftButton, {}, QPoint(6, devolucao->height() / 2));
    save(f);
    geraMov(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("select M.CH_ORIGEM, M.TIPO_DC, I.CH_COD_CONTA, I.VALOR from TBL_ITENS_MOV I join "
                   "TBL_MOVIMENTO M on M.COD_MOVIMENTO = I.CH_COD_MOVIMENTO where M.ORIGEM = 4 and "
                   "I.EXCLUSAO = 'N' order by M.CH_ORIGEM"),
              (QStringList{"60|C|20|52", "61|C|17|37,5"}));
    EXPECT_FALSE(f->rgTipoSaida->isEnabled()) << "the kind stays as it was handed on";
    delete f;

    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-05-20', CH_COD_CONTA_FIN = 1 "
         "WHERE ORIGEM = 4");
    const QStringList texts = demonstrativo();
    EXPECT_EQ(after(texts, "1 - RECEITAS", 2), (QStringList{"52,00", "100,00"}));
    EXPECT_EQ(after(texts, "RECEITAS-VENDAS", 1), QStringList{"52,00"});
    EXPECT_EQ(after(texts, "DESPESAS-DEVOLUCAO/ENTRADA", 1), QStringList{"-37,50"});
}
