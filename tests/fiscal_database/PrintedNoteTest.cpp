#include "FiscalFixture.h"
#include "RaisedException.h"

// A printed note as the note editor posts it, with sheets and floating-point lines as the line windows
// post them.
class PrintedNoteTest : public FiscalTest {
protected:
    void SetUp() override {
        FiscalTest::SetUp();
        run("INSERT INTO TBL_NF (CODIGO, TIPO, SITUACAO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO, VALOR_PROD, "
            "VALOR_SERV, DESC_PROD, DESC_SERV, VALOR_ICMS, PORC_ISS, PORC_ISS_RETIDO, PORC_IRRF, CHUSUARIO) "
            "VALUES (1, 'A', 'A', :NAT, 1, '2024-05-10', 0, 0, 10.00, 3.00, 20.00, 5.00, 2.00, 0, 1)",
            {{"NAT", natureza("5102")}});
    }
    void folha(int codigo, int numNf, const QString& cancelada = "N", const QString& extras = "0, 0, 0") {
        exec(QString("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA, "
                     "VL_FRETE, VL_SEGURO, VL_OUTRA_DESPESA) VALUES (%1, %2, %2, 1, 'N', '%3', %4)")
                 .arg(codigo)
                 .arg(numNf)
                 .arg(cancelada, extras));
    }
    // A product line without CANCELADA, as the windows post it, with the discount it carries.
    void peca(int folha, double qtd, double unit, double icms, const char* desc = "0") {
        run("INSERT INTO TBL_PECA_NF (CHNF, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO, VL_DESC) "
            "VALUES "
            "(1, 1, :QTD, :UNIT, :ICMS, :F, :DESC)",
            {{"QTD", qtd}, {"UNIT", unit}, {"ICMS", icms}, {"F", folha}, {"DESC", amount(desc)}});
    }
    void servico(int folha, double qtd, double unit, const char* desc = "0") {
        run("INSERT INTO TBL_SERVICO_NF (CHNF, CHSERVICO, QTD, VL_UNIT, CHFORMULARIO, VL_DESC) VALUES (1, 1, "
            ":QTD, :UNIT, :F, :DESC)",
            {{"QTD", qtd}, {"UNIT", unit}, {"F", folha}, {"DESC", amount(desc)}});
    }
    QString valores() { return table("SELECT VALOR_PROD, VALOR_SERV FROM TBL_NF WHERE CODIGO = 1").value(0); }
    QString calcula(int folha) {
        return table(
                   QString("SELECT VALOR_PROD, DESC_PROD, VALOR_SERV, DESC_SERV, BASE_ICMS, VALOR_ICMS, "
                           "SUB_TOTAL_PROD, BASE_ISS, PORC_ISS, VALOR_ISS, VALOR_ISS_RETIDO, SUB_TOTAL_SERV, "
                           "VL_FRETE, VL_SEGURO, VL_OUTRA_DESPESA, TOTAL_NF FROM CALCULA_NF(%1)")
                       .arg(folha))
            .value(0);
    }
    void totalizado(const QString& modo) {
        exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'TOTALIZADO_NF'");
        exec(QString("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('TOTALIZADO_NF', '%1')")
                 .arg(modo));
    }
};

// Each line is quantity times price rounded to the cent on decimals: 1 × 1.005 and 1.5 × 33.33 would
// land a cent low in binary floating point.
TEST_F(PrintedNoteTest, NoteValuesAreTheRoundedSumsOfItsLiveLines) {
    folha(1, 101);
    EXPECT_EQ(valores(), "0,00|0,00");
    peca(1, 1, 1.005, 18);
    peca(1, 3, 0.335, 18);
    peca(1, 2.5, 10.10, 18);
    run("INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO, CANCELADA) "
        "VALUES (50, 1, 2, 1, 100, 18, 1, NULL)");
    servico(1, 1.5, 33.33);
    servico(1, 2, 0.125);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_PECA_NF WHERE CANCELADA = 'N'"), QStringList{"4"});
    EXPECT_EQ(valores(), "127,27|50,25");

    struct Step {
        const char* what;
        const char* sql;
        const char* expected;
    };
    const Step steps[] = {
        {"line cancelled", "UPDATE TBL_PECA_NF SET CANCELADA = 'S' WHERE CODIGO = 50", "27,27|50,25"},
        {"service line repriced", "UPDATE TBL_SERVICO_NF SET VL_UNIT = 0.5 WHERE QTD = 2", "27,27|51,00"},
        {"line deleted", "DELETE FROM TBL_PECA_NF WHERE QTD = 2.5", "2,02|51,00"},
        {"note saved with stale values",
         "UPDATE TBL_NF SET VALOR_PROD = 0, VALOR_SERV = 999 WHERE CODIGO = 1", "2,02|51,00"},
        {"cancelled line taken back", "UPDATE TBL_PECA_NF SET CANCELADA = 'N' WHERE CODIGO = 50",
         "102,02|51,00"},
    };
    for (const Step& s : steps) {
        exec(s.sql);
        EXPECT_EQ(valores(), s.expected) << s.what;
    }
}

// Sheets 101 and 103 are live, 102 is cancelled. The note has a product discount of 10,00, a service
// discount of 3,00, a typed ICMS of 20,00, ISS 5% and retained ISS 2%.
//   101: products 2 × 30,00 (18%) + 1 × 15,00 (12%) = 75,00, ICMS 12,60; service 40,00; insurance 1,00,
//        other charges 2,00
//   102: product 500,00 and service 300,00, never counted
//   103: product 3 × 8,33 (18%) = 24,99, ICMS 4,50; service 2 × 12,50 = 25,00; freight 10,00
// Spread: product discount 10 × 75 / 99,99 = 7,50 on 101 and 2,50 on 103; service discount 3 × 40 / 65 =
// 1,85 and 1,15. Each sheet's ICMS base adds its charges: 70,50 and 32,49. Each line's ICMS is on its value
// less its share of its sheet's part of the discount, plus its share of the sheet's charges: on 101 60,00
// takes 6,00 and 2,40, 15,00 1,50 and 0,60 (10,15 + 1,69 = 11,84); on 103 24,99 takes 2,50 and 10,00
// (5,85). The typed ICMS goes as the lines compute it: 20 × 11,84 / 17,69 = 13,39 and 6,61. Carried by the
// last sheet, the 13,00 of charges go 7,80, 1,95 and 3,25 over the three lines with the discount's 6,00,
// 1,50 and 2,50 (11,12 + 1,85 + 4,63 = 17,60).
TEST_F(PrintedNoteTest, SheetTotalsSpreadTheNoteOrCarryItOnTheLastSheet) {
    folha(1, 101, "N", "0, 1.00, 2.00");
    folha(2, 102, "S", "50.00, 0, 0");
    folha(3, 103, "N", "10.00, 0, 0");
    peca(1, 2, 30.00, 18);
    peca(1, 1, 15.00, 12);
    servico(1, 1, 40.00);
    peca(2, 1, 500.00, 18);
    servico(2, 1, 300.00);
    peca(3, 3, 8.33, 18);
    servico(3, 2, 12.50);

    struct Case {
        const char* what;
        const char* setup;
        int folha;
        // VALOR_PROD|DESC_PROD|VALOR_SERV|DESC_SERV|BASE_ICMS|VALOR_ICMS|SUB_TOTAL_PROD|BASE_ISS|PORC_ISS|
        // VALOR_ISS|VALOR_ISS_RETIDO|SUB_TOTAL_SERV|VL_FRETE|VL_SEGURO|VL_OUTRA_DESPESA|TOTAL_NF
        const char* expected;
    };
    const char* zeros = "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00";
    const Case cases[] = {
        {"page by page, first sheet", "", 1,
         "75,00|7,50|40,00|1,85|70,50|13,39|67,50|38,15|5,00|1,91|0,76|38,15|0,00|1,00|2,00|107,89"},
        {"page by page, last sheet takes the remainder", "", 3,
         "24,99|2,50|25,00|1,15|32,49|6,61|22,49|23,85|5,00|1,19|0,48|23,85|10,00|0,00|0,00|55,86"},
        {"page by page, cancelled sheet", "", 2, zeros},
        {"no ICMS typed: computed per sheet", "UPDATE TBL_NF SET VALOR_ICMS = 0 WHERE CODIGO = 1", 1,
         "75,00|7,50|40,00|1,85|70,50|11,84|67,50|38,15|5,00|1,91|0,76|38,15|0,00|1,00|2,00|107,89"},
        {"no ICMS typed, last sheet", "", 3,
         "24,99|2,50|25,00|1,15|32,49|5,85|22,49|23,85|5,00|1,19|0,48|23,85|10,00|0,00|0,00|55,86"},
        {"last page only, first sheet", "ULTIMA", 1, zeros},
        {"last page only, last sheet carries the note", "ULTIMA", 3,
         "99,99|10,00|65,00|3,00|102,99|17,60|89,99|62,00|5,00|3,10|1,24|62,00|10,00|1,00|2,00|163,75"},
        {"last page only, typed ICMS", "UPDATE TBL_NF SET VALOR_ICMS = 20.00 WHERE CODIGO = 1", 3,
         "99,99|10,00|65,00|3,00|102,99|20,00|89,99|62,00|5,00|3,10|1,24|62,00|10,00|1,00|2,00|163,75"},
        {"last page only, cancelled sheet", "", 2, zeros},
        {"setting back to page by page", "TODAS", 1,
         "75,00|7,50|40,00|1,85|70,50|13,39|67,50|38,15|5,00|1,91|0,76|38,15|0,00|1,00|2,00|107,89"},
        {"last sheet cancelled: the first one is the last",
         "UPDATE TBL_FORMULARIO SET CANCELADA = 'S' WHERE "
         "CODIGO = 3",
         1, "75,00|10,00|40,00|3,00|68,00|20,00|65,00|37,00|5,00|1,85|0,74|37,00|0,00|1,00|2,00|104,26"},
        {"unknown sheet", "", 99, zeros},
    };
    for (const Case& c : cases) {
        const QString setup = c.setup;
        if (setup == "ULTIMA" || setup == "TODAS")
            totalizado(setup);
        else if (!setup.isEmpty())
            exec(setup);
        EXPECT_EQ(calcula(c.folha), c.expected) << c.what;
    }
}

// The discounts the lines carry stay on their own sheets, on top of each sheet's share of the note's typed
// discounts, and each line's ICMS is on its value less its discount and its share of the note's: the sheets
// add up to the lines less every discount, in either totalling mode, before and after the first sheet is
// printed. The note's discounts go over what the lines still bill (54,00, 15,00 and 24,00; services 36,00
// and 25,00): 7,42 and 2,58, 1,77 and 1,23. The note keeps the lines' discounts beside its values.
TEST_F(PrintedNoteTest, LineDiscountsStayOnTheirSheetsWithTheirIcmsOnTheNet) {
    exec("UPDATE TBL_NF SET VALOR_ICMS = 0 WHERE CODIGO = 1");
    folha(1, 101);
    folha(2, 102);
    peca(1, 2, 30.00, 18, "6.00");
    peca(1, 1, 15.00, 12);
    servico(1, 1, 40.00, "4.00");
    peca(2, 3, 8.33, 18, "0.99");
    servico(2, 2, 12.50);
    EXPECT_EQ(table("SELECT VALOR_PROD, DESC_ITENS_PROD, VALOR_SERV, DESC_ITENS_SERV FROM TBL_NF"),
              QStringList{"99,99|6,99|65,00|4,00"});

    // VALOR_PROD|DESC_PROD|VALOR_SERV|DESC_SERV|BASE_ICMS|VALOR_ICMS|SUB_TOTAL_PROD|BASE_ISS|PORC_ISS|
    // VALOR_ISS|VALOR_ISS_RETIDO|SUB_TOTAL_SERV|VL_FRETE|VL_SEGURO|VL_OUTRA_DESPESA|TOTAL_NF
    const QString primeira =
        "75,00|13,42|40,00|5,77|61,58|10,28|61,58|34,23|5,00|1,71|0,68|34,23|0,00|0,00|0,00|95,13";
    const QString segunda =
        "24,99|3,57|25,00|1,23|21,42|3,86|21,42|23,77|5,00|1,19|0,48|23,77|0,00|0,00|0,00|44,71";
    const QString nota =
        "99,99|16,99|65,00|7,00|83,00|14,14|83,00|58,00|5,00|2,90|1,16|58,00|0,00|0,00|0,00|139,84";
    const QString zeros = "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00";
    const QString restoUltima =
        "24,99|3,57|25,00|1,23|21,42|3,86|21,42|23,77|5,00|1,19|0,48|23,77|0,00|0,00|0,00|44,71";
    const struct {
        const char* what;
        const char* modo;
        const char* sql;
        QString esperadas[2];
    } casos[] = {
        {"page by page", "TODAS", "", {primeira, segunda}},
        {"the last sheet carries the note", "ULTIMA", "", {zeros, nota}},
        {"the first sheet printed, page by page",
         "TODAS",
         "UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE CODIGO = 1",
         {primeira, segunda}},
        {"the first sheet printed, the last sheet carries the rest", "ULTIMA", "", {primeira, restoUltima}},
    };
    for (const auto& c : casos) {
        totalizado(c.modo);
        if (*c.sql) exec(c.sql);
        EXPECT_EQ(calcula(1), c.esperadas[0]) << c.what;
        EXPECT_EQ(calcula(2), c.esperadas[1]) << c.what;
    }
}

// The note's own discount and typed ICMS go only where something is still billed or taxed: sheet 101's
// line was given whole, sheet 104 holds a service alone. The discount of 10,00 goes 5,00 and 5,00 over
// 102 (33,33) and 103 (33,34), the last sheet that bills products taking the cent rounding leaves; the
// typed ICMS of 7,00 goes over what 102 and 103 compute (5,10 each); the sheets add up to the note.
TEST_F(PrintedNoteTest, TheNotesSharesGoWhereSomethingIsStillBilled) {
    exec("UPDATE TBL_NF SET DESC_PROD = 10, DESC_SERV = 0, VALOR_ICMS = 7, PORC_ISS = 0, PORC_ISS_RETIDO = 0 "
         "WHERE CODIGO = 1");
    folha(1, 101);
    folha(2, 102);
    folha(3, 103);
    folha(4, 104);
    peca(1, 1, 100.00, 18, "100.00");
    peca(2, 1, 33.33, 18);
    peca(3, 1, 33.34, 18);
    servico(4, 1, 20.00);
    const struct {
        const char* what;
        const char* sql;
        // each sheet: DESC_PROD|BASE_ICMS|VALOR_ICMS
        QStringList sheets;
        const char* sums; // DESC_PROD|VALOR_ICMS over the sheets
    } cases[] = {
        {"typed ICMS",
         "",
         {"100,00|0,00|0,00", "5,00|28,33|3,50", "5,00|28,34|3,50", "0,00|0,00|0,00"},
         "110,00|7,00"},
        {"computed ICMS",
         "UPDATE TBL_NF SET VALOR_ICMS = 0 WHERE CODIGO = 1",
         {"100,00|0,00|0,00", "5,00|28,33|5,10", "5,00|28,34|5,10", "0,00|0,00|0,00"},
         "110,00|10,20"},
        {"nothing billed but the last sheet's lines",
         "UPDATE TBL_PECA_NF SET VL_DESC = ROUND(CAST(QTD AS NUMERIC(18,4)) * CAST(VL_UNIT AS "
         "NUMERIC(18,4)), 2) WHERE CHFORMULARIO <> 3",
         {"100,00|0,00|0,00", "33,33|0,00|0,00", "10,00|23,34|4,20", "0,00|0,00|0,00"},
         "143,33|4,20"},
    };
    for (const auto& c : cases) {
        if (*c.sql) exec(c.sql);
        QStringList sheets;
        for (int f = 1; f <= 4; ++f) {
            const QString r = calcula(f);
            sheets << r.section('|', 1, 1) + "|" + r.section('|', 4, 5);
        }
        EXPECT_EQ(sheets, c.sheets) << c.what;
        EXPECT_EQ(
            table("SELECT SUM(C.DESC_PROD), SUM(C.VALOR_ICMS) FROM TBL_FORMULARIO F, CALCULA_NF(F.CODIGO) "
                  "C"),
            QStringList{c.sums})
            << c.what;
    }
}

// The sheet list reads each sheet's total through the procedure; an empty setting counts page by page.
TEST_F(PrintedNoteTest, SheetListReadsTheTotalOfEverySheet) {
    totalizado("");
    folha(1, 101);
    folha(2, 102);
    peca(1, 1, 60.00, 18);
    peca(2, 1, 40.00, 18);
    exec("UPDATE TBL_NF SET DESC_SERV = 0, PORC_ISS_RETIDO = 0 WHERE CODIGO = 1");
    EXPECT_EQ(table("SELECT F.NUM_NF, (SELECT TOTAL_NF FROM CALCULA_NF(F.CODIGO)) AS TOTAL_NF FROM "
                    "TBL_FORMULARIO F ORDER BY F.NUM_NF"),
              (QStringList{"101|54,00", "102|36,00"}));
}

// A printed sheet's figures are what its paper says. Sheet 101 is printed alone with the whole note's
// discounts (10,00 and 3,00), typed ICMS (20,00) and ISS; a later sheet then filled carries what is left,
// and neither that sheet nor a cancelled one moves sheet 101, in either totalling mode. The list's
// "Total N.F." reads the same figures.
TEST_F(PrintedNoteTest, PrintedSheetKeepsItsFiguresWhateverComesAfter) {
    folha(1, 101);
    peca(1, 2, 30.00, 18);
    peca(1, 1, 15.00, 12);
    servico(1, 1, 40.00);
    const QString impressa =
        "75,00|10,00|40,00|3,00|65,00|20,00|65,00|37,00|5,00|1,85|0,74|37,00|0,00|0,00|0,00|101,26";
    ASSERT_EQ(calcula(1), impressa);
    exec("UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE CODIGO = 1");
    EXPECT_EQ(calcula(1), impressa);

    const struct {
        const char* what;
        const char* sql;
    } steps[] = {
        {"a later sheet filled",
         "INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, "
         "CANCELADA, VL_FRETE, VL_SEGURO, VL_OUTRA_DESPESA) VALUES (2, 102, 102, 1, "
         "'N', 'N', 5, 0, 0)"},
        {"its product", "INSERT INTO TBL_PECA_NF (CHNF, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
                        "VALUES (1, 1, 3, 8.33, 18, 2)"},
        {"its service",
         "INSERT INTO TBL_SERVICO_NF (CHNF, CHSERVICO, QTD, VL_UNIT, CHFORMULARIO) VALUES (1, 1, "
         "2, 12.50, 2)"},
        {"another sheet", "INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, "
                          "CANCELADA) VALUES (3, 103, 103, 1, 'N', 'N')"},
        {"its product", "INSERT INTO TBL_PECA_NF (CHNF, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
                        "VALUES (1, 2, 1, 100, 18, 3)"},
        {"that sheet cancelled", "UPDATE TBL_FORMULARIO SET CANCELADA = 'S' WHERE CODIGO = 3"},
    };
    for (const auto& step : steps) {
        exec(step.sql);
        EXPECT_EQ(calcula(1), impressa) << step.what;
    }
    // The open sheet carries the rest: no discount, no typed ICMS left; its freight is in its ICMS base.
    const QString resto =
        "24,99|0,00|25,00|0,00|29,99|0,00|24,99|25,00|5,00|1,25|0,50|25,00|5,00|0,00|0,00|54,49";
    EXPECT_EQ(calcula(2), resto);
    const QStringList lista{"101|101,26", "102|54,49", "103|0,00"};
    const QString sqlLista = "SELECT F.NUM_NF, (SELECT TOTAL_NF FROM CALCULA_NF(F.CODIGO)) AS TOTAL_NF FROM "
                             "TBL_FORMULARIO F ORDER BY F.NUM_NF";
    EXPECT_EQ(table(sqlLista), lista);

    totalizado("ULTIMA");
    EXPECT_EQ(calcula(1), impressa);
    EXPECT_EQ(calcula(2), resto);

    // Printed while the last sheet carried the whole note: a sheet after it carries only the rest.
    totalizado("TODAS");
    exec("UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE CODIGO = 2");
    exec("UPDATE TBL_FORMULARIO SET CANCELADA = 'N' WHERE CODIGO = 3");
    totalizado("ULTIMA");
    EXPECT_EQ(calcula(2), resto);
    EXPECT_EQ(calcula(3),
              "100,00|0,00|0,00|0,00|100,00|0,00|100,00|0,00|5,00|0,00|0,00|0,00|0,00|0,00|0,00|100,00");
    // a sheet printed before its ICMS base was kept printed its products less their discounts
    exec("UPDATE TBL_FORMULARIO SET IMP_BASE_ICMS = NULL WHERE CODIGO = 2");
    EXPECT_EQ(calcula(2).section('|', 4, 4), "24,99");
}

// A cancelled sheet bills nothing: its lines leave the note's product and service values, and come back
// when the cancellation is taken back.
TEST_F(PrintedNoteTest, LinesOfACancelledSheetLeaveTheNotesValues) {
    folha(1, 101);
    folha(2, 102);
    peca(1, 1, 60.00, 18);
    servico(1, 1, 40.00);
    peca(2, 1, 25.00, 18);
    servico(2, 2, 5.00);
    EXPECT_EQ(valores(), "85,00|50,00");
    exec("UPDATE TBL_FORMULARIO SET CANCELADA = 'S' WHERE CODIGO = 2");
    EXPECT_EQ(valores(), "60,00|40,00");
    exec("UPDATE TBL_FORMULARIO SET CANCELADA = 'N' WHERE CODIGO = 2");
    EXPECT_EQ(valores(), "85,00|50,00");
}

// A cancellation is not taken back once a later live sheet of the note is printed: that sheet may carry
// the share the cancelled one left, and the note would bill it twice. An earlier printed sheet or a later
// one cancelled too does not stand in the way.
TEST_F(PrintedNoteTest, ACancellationIsNotTakenBackOnceALaterSheetIsPrinted) {
    folha(1, 100);
    folha(2, 101, "S");
    folha(3, 102);
    folha(4, 103, "S");
    exec("UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE CODIGO IN (1, 2, 3, 4)");
    const QString desfaz = "UPDATE TBL_FORMULARIO SET CANCELADA = 'N' WHERE CODIGO = 2";
    try {
        exec(desfaz);
        ADD_FAILURE() << "taken back after sheet 102 was printed";
    } catch (const db::DbError& e) {
        // the text the window shows, read from the raised exception alone
        EXPECT_EQ(
            db::exceptionText(e, "EX_FORMULARIO_DESCANCELA"),
            QString::fromUtf8("Não é possível desfazer o cancelamento da Nota Fiscal número 101: a Nota "
                              "Fiscal número 102, posterior a ela, já foi impressa."))
            << e.message().toStdString();
        EXPECT_EQ(db::exceptionText(e, "EX_COMISSAO_PAGA"), QString());
    }
    EXPECT_EQ(table("SELECT CANCELADA FROM TBL_FORMULARIO WHERE CODIGO = 2"), QStringList{"S"});
    exec("UPDATE TBL_FORMULARIO SET CANCELADA = 'S' WHERE CODIGO = 3");
    exec(desfaz);
    EXPECT_EQ(table("SELECT CANCELADA FROM TBL_FORMULARIO WHERE CODIGO = 2"), QStringList{"N"});
}

TEST_F(PrintedNoteTest, StrZeroPadsWithoutCutting) {
    struct Case {
        const char* args;
        const char* expected;
    };
    const Case cases[] = {{"42, 6", "000042"}, {"1234567, 3", "1234567"}, {"0, 3", "000"},
                          {"7, 0", "7"},       {"-42, 6", "-00042"},      {"123456, 6", "123456"}};
    for (const Case& c : cases)
        EXPECT_EQ(rows(QString("SELECT RESULT FROM str_zero(%1)").arg(c.args)), QStringList{c.expected})
            << c.args;
}
