/*
 * Gives the line tests a seeded database and helpers that write rows, read them back as text and
 * drive the lines window. SetUp builds on OSTest, inserting the catalogue before the two orders.
 * Tests then add rows with line(), open the window with openLines() and compare lines() and
 * total() with expected strings, so the database is the state they share.
 */
#pragma once

#include "CadAuxPecaOSU.h"
#include "CadPecaOSU.h"
#include "DocumentLineEditor.h"
#include "ModalScript.h"
#include "OSFixture.h"
#include "SelecProdutoU.h"
#include "SelecServicoU.h"

#include <QPushButton>

// Orders 1 and 2 of customer 1 with a small catalogue: products by group "GERAL" (1) and "FILTROS" (2),
// one measured by length and width (unit "M2"), one inactive; services, one inactive.
class PartLinesTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        setRights(91, "X", "X", "X", "X");
        FormRegistry::add<TFSelecProduto>(0);
        FormRegistry::add<TFSelecServico>(0);
        // Parents go in before the rows that name them: the sub-group points at group 2, the unit
        // at base unit 1.
        exec("INSERT INTO TBL_GRUPO_PROD (CODIGO, DESCRICAO) VALUES (2, 'FILTROS')");
        exec("INSERT INTO TBL_SUBGRUPO (CODIGO, DESCRICAO, CHGRUPOPROD) VALUES (1, 'OLEO', 2)");
        exec("INSERT INTO TBL_CATEGORIA_PROD (CODIGO, DESCRICAO) VALUES (1, 'LINHA LEVE')");
        exec("INSERT INTO TBL_UNIDADE_BASE (CODIGO, DESCRICAO, UTILIZA_COMPRIMENTO, UTILIZA_LARGURA, "
             "UTILIZA_ALTURA) VALUES (1, 'AREA', 'S', 'S', 'N')");
        exec(
            "INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA, CHUNIDADE_BASE) VALUES (2, 'METRO QUADRADO', "
            "'M2', 1)");
        // Product 1 is updated, not inserted, so it must already exist once OSTest::SetUp()
        // returns. It becomes the one product of group 2.
        exec("UPDATE TBL_PRODUTO SET SITUACAO = 'A', CHGRUPOPROD = 2, CHSUBGRUPO = 1, PRECOVENDA = 10, "
             "PRECOATACADO = 8, CODBARRA = '789001' WHERE CODIGO = 1");
        product(2, "AMORTECEDOR", "A-2", "A", 1, "100", "90", "789002");
        product(3, "CORREIA", "C-3", "A", 1, "30", "25", "789003");
        product(4, "BATERIA", "B-4", "A", 1, "300", "280", "789004");
        product(5, "VELHO", "V-5", "I", 1, "5", "5", "789005");
        product(6, "LONA", "L-6", "A", 1, "40", "35", "789006");
        // product() writes unit 1 into its rows, so LONA gets the area unit afterwards.
        exec("UPDATE TBL_PRODUTO SET CHUNIDADE = 2 WHERE CODIGO = 6");
        exec("UPDATE TBL_PRODUTO SET CHCATEGORIA_PROD = 1 WHERE CODIGO = 3");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (2, 'ALINHAMENTO', "
             "'S-2', 'A', 60)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (3, 'ANTIGO', "
             "'S-3', "
             "'I', 10)");
        order(1);
        order(2);
    }

    void product(int code, const QString& name, const QString& ref, const QString& situacao, int group,
                 const QString& retail, const QString& wholesale, const QString& barcode) {
        // arg() fills the lowest-numbered markers still left, so these calls must keep their
        // order. The values are pasted in as SQL text: prices need a decimal point, and names no
        // apostrophe.
        exec(QString("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, SITUACAO, CHGRUPOPROD, CHUNIDADE, "
                     "PRECOVENDA, PRECOATACADO, CODBARRA) VALUES (%1, '%2', '%3', '%4', %5, 1, %6, %7, '%8')")
                 .arg(code)
                 .arg(name, ref, situacao)
                 .arg(group)
                 .arg(retail, wholesale, barcode));
    }
    void line(int order, int product, const QString& qtd, const QString& preco) {
        // The key comes from a generator, so sorting by CODIGO in lines() gives the order of
        // insertion. Discount and CONF stay unset: 2 of product 4 at 300 reads back as
        // "4|2|300||".
        exec(QString(
                 "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (GEN_ID(COD_PECA_OS, 1), "
                 "%1, %2, %3, %4)")
                 .arg(order)
                 .arg(product)
                 .arg(qtd, preco));
    }
    // The order's lines: product|qtd|price|discount|conf.
    QStringList lines(int order) {
        return rows(
            QString("select CHPRODUTO, QTD, PRECO, VL_DESC, CONF from TBL_PECA where CHOS = %1 order by "
                    "CODIGO")
                .arg(order));
    }
    QString total(int order) {
        // value(0) gives an empty string when the order does not exist, so the test fails on its
        // comparison.
        return rows(QString("select VLTOTAL_PROD from TBL_OS where CODIGO = %1").arg(order)).value(0);
    }

    // The lines window of an order, its customer's terms given.
    TFCadPecaOS* openLines(int order, const QString& tipoPreco = "V", const QString& perc = "0") {
        auto* f = createForm<TFCadPecaOS>(nullptr);
        // EXPECT and not ASSERT, because an ASSERT macro returns without a value and would not
        // compile in a function returning a pointer.
        EXPECT_FALSE(f->Refused());
        f->Cod_OS = order;
        f->Cod_Cliente = 1;
        f->Tipo_Preco = tipoPreco;
        // perc must be text the parser accepts, as its result is dereferenced at once.
        f->Perc_Desc_Produto = *db::Money::fromStoredText(perc);
        f->show();
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        return f;
    }
    static void type(QWidget* w, const QString& text) {
        // Each character is cut down to a char, so keep the text within ASCII.
        for (QChar c : text)
            QTest::keyClick(w, char(c.unicode()));
    }
    static void ctrl(QWidget* w, Qt::Key key) { QTest::keyClick(w, key, Qt::ControlModifier); }
    static QLineEdit* lookupEdit(TFCadAuxPecaOS* e, const char* name) {
        return e->editor->lookup(name)->edLookup;
    }
};
