/*
 * Extends the sale fixture with priced products, units with measures and two salespeople.
 * product() and productLine() write rows directly and lines() reads a sale's lines back as text,
 * so a test can compare what the editor stored with one list. openSale() leaves the focus in the
 * lines grid, ready for its keys, and the typing helpers send single key presses to the line
 * dialogs.
 */
#pragma once

#include "CadItensVendaU.h"
#include "CadVendedoresVendaU.h"
#include "DbCurrencyEdit.h"
#include "DbGrid.h"
#include "DocumentLineEditor.h"
#include "ModalScript.h"
#include "SaleFixture.h"
#include "SelecProdutoU.h"
#include "WindowInput.h"

#include <QPushButton>

// The sale editor's lines: products by barcode (FILTRO 33,33 / 30,00; PNEU 100 / 90), LONA measured by
// width only and VIDRO by length and width (retail 10 each); salespeople 5 (5 %) and 6 (7,5 %).
class SaleLinesTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        FormRegistry::add<TFSelecProduto>(0);
        // lines written here take keys below the program's
        exec("ALTER SEQUENCE COD_ITENS_VENDA RESTART WITH 100");
        exec("ALTER SEQUENCE GEN_COD_VENDEDORES_VENDA RESTART WITH 100");
        // Product 1 already exists from the base fixture without prices or barcode, so it is
        // completed here instead of inserted.
        exec("UPDATE TBL_PRODUTO SET SITUACAO = 'A', PRECOVENDA = 33.33, PRECOATACADO = 30, CODBARRA = "
             "'789001' "
             "WHERE CODIGO = 1");
        exec("INSERT INTO TBL_UNIDADE_BASE (CODIGO, DESCRICAO, UTILIZA_COMPRIMENTO, UTILIZA_LARGURA, "
             "UTILIZA_ALTURA) VALUES (1, 'LARGURA', 'N', 'S', 'N')");
        exec("INSERT INTO TBL_UNIDADE_BASE (CODIGO, DESCRICAO, UTILIZA_COMPRIMENTO, UTILIZA_LARGURA, "
             "UTILIZA_ALTURA) VALUES (2, 'AREA', 'S', 'S', 'N')");
        exec(
            "INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA, CHUNIDADE_BASE) VALUES (2, 'METRO', 'M', 1)");
        exec(
            "INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA, CHUNIDADE_BASE) VALUES (3, 'METRO QUADRADO', "
            "'M2', 2)");
        // The fourth argument is the unit: 1 has no measures, 2 rests on the width-only base and 3
        // on the base with length and width.
        product(2, "PNEU", "P-2", 1, "100", "90", "789002");
        product(3, "LONA", "L-3", 2, "10", "9", "789003");
        product(4, "VIDRO", "V-4", 3, "10", "9", "789004");
        for (int c : {5, 6}) {
            contact(c, c == 5 ? "VENDEDOR A" : "VENDEDOR B", "", "", "'V', 0", "N");
            exec(QString("UPDATE TBL_CLIENTE SET TP_VENDEDOR = 'S', PORC_COMISSAOVEND_PROD_VENDA = %1 WHERE "
                         "CODIGO = %2")
                     .arg(c == 5 ? "5" : "7.5")
                     .arg(c));
        }
    }

    void product(int code, const QString& name, const QString& ref, int unit, const QString& retail,
                 const QString& wholesale, const QString& barcode) {
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, SITUACAO, CHUNIDADE, PRECOVENDA, "
                     "PRECOATACADO, CODBARRA) VALUES (%1, '%2', '%3', 'A', %4, %5, %6, '%7')")
                 .arg(code)
                 .arg(name, ref)
                 .arg(unit)
                 .arg(retail, wholesale, barcode));
    }
    // Leaves discount and tick unset, so lines() shows such a row as "1|2|10||". Once it has been
    // posted through the editor it reads "1|2|10|0|1".
    void productLine(int sale, int code, int product, const QString& qtd, const QString& price) {
        exec(QString("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (%1, %2, "
                     "%3, %4, %5)")
                 .arg(code)
                 .arg(sale)
                 .arg(product)
                 .arg(qtd, price));
    }
    // The sale's lines: product|qtd|price|discount|conf.
    QStringList lines(int sale) {
        return rows(
            QString("select CHPRODUTO, QTD, VL_UNIT, VL_DESC, CONF from TBL_ITENS_VENDA where CHVENDA "
                    "= %1 order by CODIGO")
                .arg(sale));
    }
    // The sale editor on a saved sale, shown and active, the lines grid focused.
    TFCadVenda* openSale(int codigo) {
        TFCadVenda* f = open(false, codigo);
        // The focus given below takes effect only in an active window, so the window is activated
        // and waited for first.
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        f->DBGrid1->setFocus();
        return f;
    }
    template <class T> static T* active(QDialog* w) { return input::activeAs<T>(w); }
    static QLineEdit* lookupEdit(TFCadItensVenda* d, const char* name) {
        return d->editor->lookup(name)->edLookup;
    }
    // Each character is narrowed to a single char for the key event, so the text has to be plain
    // ASCII.
    static void type(QWidget* w, const QString& text) {
        for (QChar c : text)
            QTest::keyClick(w, char(c.unicode()));
    }
    static void retype(QLineEdit* e, const QString& text) {
        e->setFocus();
        // With everything selected, the first key typed replaces the old content.
        e->selectAll();
        type(e, text);
    }
};
