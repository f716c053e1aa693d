/*
 * Checks that the database keeps an electronic note's totals in step with its items, and that
 * deleting a note or a volume takes the dependent rows along. The items are written with plain SQL
 * and no totals routine is called, so the figures must follow from the inserts, updates and
 * deletes themselves. The first test is one running story: each step starts from the rows the
 * earlier ones left, so steps cannot be reordered or dropped without working out the later figures
 * again.
 */
#include "FiscalFixture.h"

#include <functional>

// An electronic note with two product lines (one left out of the products' value), a service line,
// freight, insurance, other charges, discounts, IPI and ST; totals worked out by hand.
class NfeTotalsTest : public FiscalTest {
protected:
    void SetUp() override {
        FiscalTest::SetUp();
        // The typed totals of 50 must give way to zeros while the note has no items. The 0 in
        // CHTRANSPORTADORA is there for the later check that it is stored as none.
        run("INSERT INTO TBL_NFE (CODIGO, CHNATOP_B04, CHCLIENTE, CHUSUARIO, CHCONDPAG, CHTRANSPORTADORA, "
            "STATUS_NFE_CURTO, VNF_W16, VPROD_W07) VALUES (1, :NAT, 1, 1, 1, 0, 'N', 50, 50)",
            {{"NAT", natureza("5102")}});
    }
    // One item as the item window posts it; the key comes from the database.
    void itemNfe(const QString& columns, const QString& values) {
        exec(QString("INSERT INTO TBL_NFE_PROD_SERV (CHNFE, %1) VALUES (1, %2)").arg(columns, values));
    }
    QString totais() {
        // The note's grand total, VNF_W16, is read last, out of its numeric place, and the
        // expected strings follow that order.
        const QStringList r =
            table("SELECT VBC_ICMS_W03, VICMS_W04, VBCST_ICMS_W05, VST_ICMS_W06, VPROD_W07, VFRETE_W08, "
                  "VSEG_W09, VDESC_W10, VII_W11, VIPI_W12, VPIS_PROD_W13, VCOFINS_PROD_W14, VOUTRO_W15, "
                  "VSERV_W18, VBC_ISS_W19, VISS_W20, VPIS_SERV_W21, VCONFINS_SERV_W22, VNF_W16 FROM TBL_NFE "
                  "WHERE CODIGO = 1");
        // value(0) gives an empty string when the note is not found, so the comparison fails
        // instead of reading past the list.
        return r.value(0);
    }
};

TEST_F(NfeTotalsTest, GroupWTotalsFollowEveryItemChangeAndNeverTheNote) {
    struct Step {
        const char* what;
        std::function<void()> action;
        // W03|W04|W05|W06|W07|W08|W09|W10|W11|W12|W13|W14|W15|W18|W19|W20|W21|W22|W16
        const char* expected;
    };
    const std::vector<Step> steps = {
        {"new note, typed totals ignored", [] {},
         "0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00"},
        {"product line in the total",
         [this] {
             // The note comes to 100 + 10 freight + 2 insurance - 5 discount + 1.50 other + 10 IPI
             // + 3.60 ST = 122.10. ICMS, PIS and COFINS have their own totals but are not added.
             itemNfe(
                 "CODIGO, CHPRODUTO, TIPO_PROD_SERV, INDTOT_I17B, VPROD_I11, VL_FRETE_I15, VL_SEGURO_I16, "
                 "VDESC_I17, VL_OUTRAS_DESP_I17A, VBC_ICMS_N15, VL_ICMS_N17, VBCST_ICMS_N21, "
                 "VICMSST_ICMS_N23, "
                 "VIPI_IPI_O14, VPIS_PIS_Q09, VCOFINS_COFINS_S11, CH_NATOPE_CFOP_I08",
                 "10, 1, 'P', 1, 100.00, 10.00, 2.00, 5.00, 1.50, 100.00, 18.00, 120.00, 3.60, 10.00, 1.65, "
                 "7.60, 0");
         },
         "100,00|18,00|120,00|3,60|100,00|10,00|2,00|5,00|0,00|10,00|1,65|7,60|1,50|0,00|0,00|0,00|0,00|0,00|"
         "122,10"},
        {"product line out of the total",
         [this] {
             // INDTOT_I17B 0 keeps the 50.00 out of the products' value, but the line's ICMS, PIS,
             // COFINS and discount still count. Only the discount of 1.00 moves the note: 122.10 -
             // 1.00 = 121.10.
             itemNfe("CODIGO, CHPRODUTO, TIPO_PROD_SERV, INDTOT_I17B, VPROD_I11, VDESC_I17, VBC_ICMS_N15, "
                     "VL_ICMS_N17, VPIS_PIS_Q09, VCOFINS_COFINS_S11",
                     "11, 2, 'P', 0, 50.00, 1.00, 50.00, 9.00, 0.83, 3.80");
         },
         "150,00|27,00|120,00|3,60|100,00|10,00|2,00|6,00|0,00|10,00|2,48|11,40|1,50|0,00|0,00|0,00|0,00|0,"
         "00|"
         "121,10"},
        {"service line",
         [this] {
             // A line of type S goes to the service totals: its PIS and COFINS land in W21 and
             // W22, not W13 and W14. The note grows by 200.00 to 321.10, and the ISS of 10.00 is
             // not added.
             itemNfe("CODIGO, TIPO_PROD_SERV, INDTOT_I17B, VPROD_I11, VBC_ISSQN_U02, VISSQN_ISSQN_U04, "
                     "VPIS_PIS_Q09, VCOFINS_COFINS_S11",
                     "12, 'S', 1, 200.00, 200.00, 10.00, 3.30, 15.20");
         },
         "150,00|27,00|120,00|3,60|100,00|10,00|2,00|6,00|0,00|10,00|2,48|11,40|1,50|200,00|200,00|10,00|3,"
         "30|"
         "15,20|321,10"},
        {"product value changed",
         [this] { exec("UPDATE TBL_NFE_PROD_SERV SET VPROD_I11 = 120.00 WHERE CODIGO = 10"); },
         "150,00|27,00|120,00|3,60|120,00|10,00|2,00|6,00|0,00|10,00|2,48|11,40|1,50|200,00|200,00|10,00|3,"
         "30|"
         "15,20|341,10"},
        {"line out of the total brought in",
         [this] { exec("UPDATE TBL_NFE_PROD_SERV SET INDTOT_I17B = 1 WHERE CODIGO = 11"); },
         "150,00|27,00|120,00|3,60|170,00|10,00|2,00|6,00|0,00|10,00|2,48|11,40|1,50|200,00|200,00|10,00|3,"
         "30|"
         "15,20|391,10"},
        {"line deleted", [this] { exec("DELETE FROM TBL_NFE_PROD_SERV WHERE CODIGO = 11"); },
         "100,00|18,00|120,00|3,60|120,00|10,00|2,00|5,00|0,00|10,00|1,65|7,60|1,50|200,00|200,00|10,00|3,30|"
         "15,20|342,10"},
        {"note saved with stale totals",
         [this] {
             // Writing wrong totals on the note itself must leave the same figures as the step
             // before.
             exec("UPDATE TBL_NFE SET HISTORICO = 'REVISTA', VNF_W16 = 1, VPROD_W07 = 999, VICMS_W04 = 0, "
                  "VSERV_W18 = 5 WHERE CODIGO = 1");
         },
         "100,00|18,00|120,00|3,60|120,00|10,00|2,00|5,00|0,00|10,00|1,65|7,60|1,50|200,00|200,00|10,00|3,30|"
         "15,20|342,10"},
    };
    // The actions run here, in order. A mismatch is not fatal, so the later steps still run, and
    // the message names the step.
    for (const Step& s : steps) {
        s.action();
        EXPECT_EQ(totais(), s.expected) << s.what;
    }
    // A 0 reference is stored as none; a line moved to another note leaves the first one's totals.
    EXPECT_EQ(
        rows("SELECT COALESCE(CHTRANSPORTADORA, -1), COALESCE(CH_NATOPE_CFOP_I08, -1) FROM TBL_NFE N JOIN "
             "TBL_NFE_PROD_SERV I ON I.CHNFE = N.CODIGO WHERE I.CODIGO = 10"),
        QStringList{"-1|-1"});
    exec("INSERT INTO TBL_NFE (CODIGO, STATUS_NFE_CURTO) VALUES (2, 'N')");
    // Both notes must be recomputed by the move: the first falls by the service's 200.00, from
    // 342.10 to 142.10, and the second rises from nothing to 200.00.
    exec("UPDATE TBL_NFE_PROD_SERV SET CHNFE = 2 WHERE CODIGO = 12");
    EXPECT_EQ(table("SELECT CODIGO, VSERV_W18, VNF_W16 FROM TBL_NFE ORDER BY CODIGO"),
              (QStringList{"1|0,00|142,10", "2|200,00|200,00"}));
}

TEST_F(NfeTotalsTest, NoteTakesItsItemsVolumesAndSealsAlong) {
    itemNfe("CODIGO, TIPO_PROD_SERV, INDTOT_I17B, VPROD_I11", "10, 'P', 1, 10.00");
    itemNfe("CODIGO, TIPO_PROD_SERV, INDTOT_I17B, VPROD_I11", "11, 'P', 1, 20.00");
    exec("INSERT INTO TBL_NF_GRUPOVOLUME_X26 (CH_COD_NF2, QTDVOL_X27, ESPECIE_X28) VALUES (1, 2, 'CAIXA')");
    exec("INSERT INTO TBL_NF_GRUPOVOLUME_X26 (CH_COD_NF2, QTDVOL_X27, ESPECIE_X28) VALUES (1, 1, 'FARDO')");
    // Selecting from the volumes gives each one a seal without knowing its key. It runs before the
    // second note has volumes, so only the two of note 1 are sealed.
    exec("INSERT INTO TBL_NF_GRUPOLACRES_X33 (CH_COD_NF_GRUPOVOLUME_X26, NLACRE_X34) SELECT CODIGO, 'L-' || "
         "ESPECIE_X28 FROM TBL_NF_GRUPOVOLUME_X26");
    // A second seal for CAIXA, so that deleting one volume has to take two seals.
    exec("INSERT INTO TBL_NF_GRUPOLACRES_X33 (CH_COD_NF_GRUPOVOLUME_X26, NLACRE_X34) SELECT CODIGO, 'M-' || "
         "ESPECIE_X28 FROM TBL_NF_GRUPOVOLUME_X26 WHERE ESPECIE_X28 = 'CAIXA'");
    // a second note's rows stay
    exec("INSERT INTO TBL_NFE (CODIGO, STATUS_NFE_CURTO) VALUES (2, 'N')");
    exec("INSERT INTO TBL_NFE_PROD_SERV (CHNFE, TIPO_PROD_SERV, INDTOT_I17B, VPROD_I11) VALUES (2, 'P', 1, "
         "5)");
    exec("INSERT INTO TBL_NF_GRUPOVOLUME_X26 (CH_COD_NF2, QTDVOL_X27, ESPECIE_X28) VALUES (2, 1, 'SACO')");
    exec("INSERT INTO TBL_NF_GRUPOLACRES_X33 (CH_COD_NF_GRUPOVOLUME_X26, NLACRE_X34) SELECT CODIGO, 'S' FROM "
         "TBL_NF_GRUPOVOLUME_X26 WHERE CH_COD_NF2 = 2");
    // RDB$DATABASE is Firebird's one-row system table, so the four counts come back as a single
    // line: notes, items, volumes, seals.
    auto counts = [this] {
        return rows(
                   "SELECT (SELECT COUNT(*) FROM TBL_NFE), (SELECT COUNT(*) FROM TBL_NFE_PROD_SERV), (SELECT "
                   "COUNT(*) FROM TBL_NF_GRUPOVOLUME_X26), (SELECT COUNT(*) FROM TBL_NF_GRUPOLACRES_X33) "
                   "FROM "
                   "RDB$DATABASE")
            .value(0);
    };
    // Note 1 has 2 items, 2 volumes and 3 seals; note 2 has one of each.
    EXPECT_EQ(counts(), "2|3|3|4");

    // Volumes go from 3 to 2 and seals from 4 to 2, as L-CAIXA and M-CAIXA leave with their
    // volume.
    exec("DELETE FROM TBL_NF_GRUPOVOLUME_X26 WHERE ESPECIE_X28 = 'CAIXA'");
    EXPECT_EQ(counts(), "2|3|2|2");
    EXPECT_EQ(rows("SELECT NLACRE_X34 FROM TBL_NF_GRUPOLACRES_X33 ORDER BY NLACRE_X34"),
              (QStringList{"L-FARDO", "S"}));

    // The seals hang on the volumes and not on the note, so the delete has to reach two levels
    // down: note, volume FARDO, seal L-FARDO.
    exec("DELETE FROM TBL_NFE WHERE CODIGO = 1");
    EXPECT_EQ(counts(), "1|1|1|1");
    // The remaining note must keep its own total, untouched by the deletion of the other one.
    EXPECT_EQ(table("SELECT VNF_W16 FROM TBL_NFE WHERE CODIGO = 2"), QStringList{"5,00"});
}
