/*
 * Exercises the search behind Pesquisa_Registro, which runs a select and returns the key of the
 * row it ends on. With no row or a single row it answers without the pick list; with several it
 * opens TFFiltro, and what the user does there decides the result. The fixture fills a small table
 * for the tests. As the dialog is modal, the tests that open it queue their ModalScript steps
 * first, one for each search in call order, and then run the searches.
 */
#include "CoreFixture.h"
#include "DbGrid.h"
#include "FiltroU.h"
#include "ModalScript.h"
#include "PesquisaU.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class PesquisaTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        exec("CREATE TABLE TESTE_MARCA (CODIGO INTEGER, NOME VARCHAR(30), NUM INTEGER)");
        // Bosch and bico differ in the case of their first letter, and the last key equals the 0
        // that a search without a result returns. The searches below rely on both.
        const char* rows[] = {"(1, 'Bosch', 5)", "(2, 'bico', 7)", "(3, 'Cofap', 70)", "(0, 'ZERO', 0)"};
        for (const char* r : rows)
            exec(QString("INSERT INTO TESTE_MARCA VALUES %1").arg(r));
        // The flag is global and outlives a test, so each one starts with messages switched on.
        Pesquisa_Campo_Vazio = false;
    }
    static QString sql(const QString& where) {
        // The aliases are the names the searches list as columns. The order by CODIGO fixes the
        // row positions: with CODIGO > 0, rows 1 to 3 are Bosch, bico and Cofap.
        return "Select M.CODIGO AS Codigo, M.NOME AS Marca, M.NUM AS Num\rFROM TESTE_MARCA M\rWHERE " +
               where + "\rORDER BY M.CODIGO";
    }
};

TEST_F(PesquisaTest, NoRowOneRowAndSilentMode) {
    prompter.expect("Nenhum registro localizado!!!");
    EXPECT_EQ(Pesquisa_Registro(sql("M.NOME LIKE 'X%'"), "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(),
              0);
    EXPECT_EQ(Resultado_Pesquisa.toInt(), 0);

    prompter.expect("Registro já selecionado, para selecionar outro registro limpe o atual");
    EXPECT_EQ(
        Pesquisa_Registro(sql("M.NOME LIKE 'Cof%'"), "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(), 3);

    Pesquisa_Campo_Vazio = true; // silent for one search
    EXPECT_EQ(
        Pesquisa_Registro(sql("M.NOME LIKE 'Cof%'"), "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(), 3);
    // The search itself clears the flag, so the next identical call has to show its message again.
    EXPECT_FALSE(Pesquisa_Campo_Vazio);
    prompter.expect("Registro já selecionado");
    EXPECT_EQ(
        Pesquisa_Registro(sql("M.NOME LIKE 'Cof%'"), "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(), 3);

    // A row whose key is 0 returns 0 just as an empty result does; only the message tells them
    // apart.
    prompter.expect("Registro já selecionado");
    EXPECT_EQ(Pesquisa_Registro(sql("M.NOME = 'ZERO'"), "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(),
              0);
}

TEST_F(PesquisaTest, PickListTakesTheRowByEnterDoubleClickOrCancelsByEsc) {
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QString("VELKORA - Marcas"));
        // The select yields three columns, but the grid shows just the two named in
        // "Codigo;Marca".
        EXPECT_EQ(f->DBGrid1->queryModel()->columnCount(), 2);
        EXPECT_EQ(f->DBGrid1->queryModel()->headerData(1, Qt::Horizontal).toString(), QString("Marca"));
        EXPECT_TRUE(f->lcLocalizar->hasFocus() || f->focusWidget() == f->lcLocalizar);
        QTest::keyClick(f->lcLocalizar, Qt::Key_Down); // the combo moves, the key is not lost
        // Sets an absolute position, so the result is key 2 wherever the Down key left the query.
        f->qryFiltro.setRecNo(2);
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFFiltro*>(w);
        // Model rows count from 0, so index 2 is the third row, Cofap, with key 3.
        const QRect r = f->DBGrid1->visualRect(f->DBGrid1->model()->index(2, 1));
        QTest::mouseDClick(f->DBGrid1->viewport(), Qt::LeftButton, {}, r.center());
    });
    modal.then([](QDialog* w) { QTest::keyClick(qobject_cast<TFFiltro*>(w)->DBGrid1, Qt::Key_Escape); });
    const QString all = sql("M.CODIGO > 0");
    EXPECT_EQ(Pesquisa_Registro(all, "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(), 2);
    EXPECT_EQ(Pesquisa_Registro(all, "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(), 3);
    EXPECT_EQ(Pesquisa_Registro(all, "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(), 0);
    // Esc also resets the shared result, which the search before had left at 3.
    EXPECT_EQ(Resultado_Pesquisa.toInt(), 0);
}

TEST_F(PesquisaTest, TypedCharacterJumpsByTheFirstColumn) {
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFFiltro*>(w);
        QTest::keyClicks(f->DBGrid1, "b"); // case-sensitive: bico, not Bosch
        EXPECT_EQ(f->qryFiltro.FieldByName("CODIGO").AsInteger(), 2);
        QTest::keyClicks(f->DBGrid1, "C");
        EXPECT_EQ(f->qryFiltro.FieldByName("CODIGO").AsInteger(), 3);
        QTest::keyClicks(f->DBGrid1, "x"); // no match: stays
        EXPECT_EQ(f->qryFiltro.FieldByName("CODIGO").AsInteger(), 3);
        QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    });
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFFiltro*>(w);
        QTest::keyClicks(f->DBGrid1, "7"); // numeric first column: equal, not prefix
        EXPECT_EQ(f->qryFiltro.FieldByName("NUM").AsInteger(), 7);
        // A letter cannot equal a number, so the row with NUM 7 stays current and the OK button
        // returns its key, 2.
        QTest::keyClicks(f->DBGrid1, "a");
        EXPECT_EQ(f->qryFiltro.FieldByName("NUM").AsInteger(), 7);
        f->spOk->click();
    });
    // The first listed column decides what typing searches, while the returned value is still
    // CODIGO.
    EXPECT_EQ(Pesquisa_Registro(sql("M.CODIGO > 0"), "Marca;Codigo", "CODIGO", "MARCA", "Marcas").toInt(), 3);
    EXPECT_EQ(Pesquisa_Registro(sql("M.CODIGO > 0"), "Num;Marca", "CODIGO", "MARCA", "Marcas").toInt(), 2);
}

TEST_F(PesquisaTest, LocateMovesToTheFirstMatchAndEnterTakesIt) {
    ModalScript modal;
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFFiltro*>(w);
        ASSERT_NE(f, nullptr);
        QTest::keyClicks(f->lcLocalizar->lineEdit(), "Cof");
        EXPECT_EQ(f->qryFiltro.FieldByName("CODIGO").AsInteger(), 3);
        QTest::keyClick(f->lcLocalizar->lineEdit(), Qt::Key_Return);
    });
    modal.then([](QDialog* w) {
        auto* f = qobject_cast<TFFiltro*>(w);
        QTest::keyClicks(f->lcLocalizar->lineEdit(), "BI"); // any case
        EXPECT_EQ(f->qryFiltro.FieldByName("CODIGO").AsInteger(), 2);
        // The text is now "BIx", which fits no name, so bico stays current and Enter returns 2.
        QTest::keyClicks(f->lcLocalizar->lineEdit(), "x"); // no match: stays
        EXPECT_EQ(f->qryFiltro.FieldByName("CODIGO").AsInteger(), 2);
        QTest::keyClick(f->lcLocalizar->lineEdit(), Qt::Key_Return);
    });
    const QString all = sql("M.CODIGO > 0");
    EXPECT_EQ(Pesquisa_Registro(all, "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(), 3);
    EXPECT_EQ(Pesquisa_Registro(all, "Codigo;Marca", "CODIGO", "MARCA", "Marcas").toInt(), 2);
}
