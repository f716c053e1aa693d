/*
 * Checks that two product lists report the same totals and pages as a direct statement with every
 * join, although their own count statement leaves out the joins it does not need. SetUp stores
 * twelve products whose group, subgroup, category and status vary independently. One template then
 * opens a list, compares it with the reference query, orders it by clicking a title and filters it
 * by group. The window reads the same database connection as the reference query, so both see the
 * same rows.
 */
#include "DbGrid.h"
#include "GeralU.h"
#include "LtProdutoU.h"
#include "LtProdutopesquisaU.h"
#include "QueryRows.h"
#include "RegistriesFixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>

namespace {

// The aliases P, U, G, S and C are used by the conditions passed to expected(). The trailing space
// keeps the appended "where" or "order by" apart from the last join.
const QString kUbJoins = "from TBL_PRODUTO P "
                         "left join TBL_UNIDADE U on (P.CHUNIDADE = U.CODIGO) "
                         "left join TBL_GRUPO_PROD G on (P.CHGRUPOPROD = G.CODIGO) "
                         "left join TBL_SUBGRUPO S on (P.CHSUBGRUPO = S.CODIGO) "
                         "left join TBL_CATEGORIA_PROD C on (P.CHCATEGORIA_PROD = C.CODIGO) ";

// Twelve products: groups FREIOS (odd codes) and MOTOR (even), no group for 12; subgroup DISCOS on every
// third; category PECAS on half; every fourth inactive.
class UbProductCountTest : public RegistriesTest {
protected:
    void SetUp() override {
        RegistriesTest::SetUp();
        // These rights come on top of those the base SetUp grants. They must exist before a list
        // is created, because openUbList() expects a window that was not refused.
        for (int screen : {17, 225})
            setRights(screen, "X", "X", "X", "X");
        showMainWindow();
        exec("INSERT INTO TBL_GRUPO_PROD VALUES (801, 'FREIOS')");
        exec("INSERT INTO TBL_GRUPO_PROD VALUES (802, 'MOTOR')");
        exec("INSERT INTO TBL_SUBGRUPO VALUES (801, 'DISCOS', 801)");
        exec("INSERT INTO TBL_CATEGORIA_PROD VALUES (801, 'PECAS')");
        // Worked rows: 3 gets group 802 - 1 = 801, subgroup 801, no category and status A. 12 gets
        // no group, subgroup 801, category 801 and status I. The rows with empty links survive
        // only because the reference uses left joins.
        Modulo->Conect.ExecuteImmediate(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 12) DO BEGIN "
            "INSERT INTO TBL_PRODUTO (CODIGO, NOME, SITUACAO, CHUNIDADE, CHGRUPOPROD, CHSUBGRUPO, "
            "CHCATEGORIA_PROD, PRECOCOMPRA, PRECOVENDA, PRECOATACADO) VALUES (:I, 'PRODUTO ' || :I, "
            "IIF(MOD(:I, 4) = 0, 'I', 'A'), 1, IIF(:I = 12, NULL, 801 + 1 - MOD(:I, 2)), "
            "IIF(MOD(:I, 3) = 0, 801, NULL), IIF(MOD(:I, 2) = 0, 801, NULL), 1, 2, 1.5); "
            "I = I + 1; END END");
    }

    // EXPECT is used here because a fatal ASSERT cannot stand in a function that returns a value.
    template <class T> T* openUbList() {
        auto* f = createForm<T>(nullptr);
        EXPECT_FALSE(f->Refused());
        EXPECT_EQ(Abre_Form(f, 1), f);
        QCoreApplication::processEvents();
        return f;
    }
    // The codes on the list's page.
    static QStringList codes(TFLtModelo* f) {
        QStringList out;
        const int i = f->qryPrincipal.FieldByName("CODIGO").Index();
        for (int r = 0; r < f->qryPrincipal.RecordCount(); ++r)
            out << f->qryPrincipal.valueAt(r, i).toString();
        return out;
    }
    // The codes counted with every join of the lists, ascending.
    QStringList expected(const QString& where) {
        return queryRows(Modulo->Conect, "select P.CODIGO " + kUbJoins + where + " order by P.CODIGO");
    }
    static void clickTitle(TFLtModelo* f, const QString& title) {
        QAbstractItemModel* m = f->Grid1->model();
        int column = -1;
        for (int c = 0; c < m->columnCount() && column < 0; ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title) column = c;
        // A fatal check leaves only this helper. The calling test goes on, with the failure
        // recorded.
        ASSERT_GE(column, 0) << title.toStdString();
        QHeaderView* h = f->Grid1->horizontalHeader();
        // The header's viewport receives the click, five pixels inside the section and at half its
        // height, so that it hits the title itself.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
        QCoreApplication::processEvents();
    }
    static void filterBy(TFLtModelo* f, const QString& field, const QString& text) {
        const int i = f->cbCampo->findText(field);
        ASSERT_GE(i, 0) << field.toStdString();
        f->cbCampo->setCurrentIndex(i);
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand.
        emit f->cbCampo->activated(i);
        retype(f->edValorString, text);
        QTest::keyClick(f->edValorString, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Opens the list: its count and page match the statement with every join, the count runs without the
    // joins, and ordering by the code both ways keeps the count. Filtering by the group keeps that join.
    template <class T> void expectCountsAsWithEveryJoin(const QString& where, const QString& codeTitle) {
        T* f = openUbList<T>();
        QStringList all = expected(where);
        EXPECT_EQ(f->Lista_Total_Registros, all.size());
        EXPECT_EQ(f->lb_total_registros->text(), QString::number(all.size()));
        EXPECT_FALSE(f->qrycontaprincipal.SQL().contains("join")) << f->qrycontaprincipal.SQL().toStdString();
        QStringList descending = all;
        std::reverse(descending.begin(), descending.end());
        EXPECT_EQ(codes(f), descending);
        // Two clicks cover both directions. Either order is accepted after each, since only the
        // total and the set of rows matter here.
        for (int i = 0; i < 2; ++i) {
            clickTitle(f, codeTitle);
            EXPECT_EQ(f->Lista_Total_Registros, all.size());
            const QStringList page = codes(f);
            EXPECT_TRUE(page == all || page == descending) << page.join(',').toStdString();
        }

        filterBy(f, "Grupo", "MOTOR");
        // MOTOR holds 2, 4, 6, 8 and 10, as 12 has no group. The inactive 4 and 8 are expected
        // from both lists, also from the one that opens with active products only.
        const QStringList motor = expected("where G.DESCRICAO = 'MOTOR'");
        EXPECT_EQ(f->Lista_Total_Registros, motor.size());
        QStringList page = codes(f);
        // Sorted as numbers to match the reference, because as text "10" would come before "2".
        std::sort(page.begin(), page.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        EXPECT_EQ(page, motor);
        const QString count = f->qrycontaprincipal.SQL();
        EXPECT_TRUE(count.contains("TBL_GRUPO_PROD G")) << count.toStdString();
        for (const char* other : {"TBL_UNIDADE", "TBL_SUBGRUPO", "TBL_CATEGORIA_PROD"})
            EXPECT_FALSE(count.contains(other)) << other << "\n" << count.toStdString();
    }
};

} // namespace

TEST_F(UbProductCountTest, ProductListCountsAsWithEveryJoin) {
    expectCountsAsWithEveryJoin<TFLtProduto>("", "Cód.Produto");
}

TEST_F(UbProductCountTest, StockLookupCountsAsWithEveryJoin) {
    // The condition leaves nine products: 4, 8 and 12 are inactive.
    expectCountsAsWithEveryJoin<TFLtProdutopesquisa_estoque>("where P.SITUACAO = 'A'", "Codigo");
}
