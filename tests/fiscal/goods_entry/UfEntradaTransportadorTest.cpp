#include "EntradaMercadoriaFixture.h"
#include "WindowInput.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// Backspace in the carrier's box empties the carrier at once (not one letter); the save keeps none.
TEST_F(EntradaTest, UfBackspaceInTheCarrierClearsItAndTheSavedDocumentKeepsNone) {
    document(5, "CHTRANSPORTADORA = 30");
    TFCadCompra_nfe* f = open(false, 5);
    QLineEdit* caixa = f->edTransportador->edLookup;
    EXPECT_EQ(caixa->text(), QString("TRANSPORTES RAPIDO"));
    caixa->setFocus();
    caixa->end(false);
    QTest::keyClick(caixa, Qt::Key_Backspace);
    EXPECT_EQ(caixa->text(), QString());
    input::ctrl(f, Qt::Key_S);
    EXPECT_EQ(rows("select CHTRANSPORTADORA, CHFORNECEDOR from TBL_COMPRA where CODIGO = 5"),
              QStringList{"|10"});
}
