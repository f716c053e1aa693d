/*
 * Runs plain SQL against the fiscal tables to check what the database itself enforces: foreign and
 * unique keys, deletes that take dependent rows along, sums kept on a purchase, column widths and
 * the seeded settings row. The fixture supplies products 1 and 2, and each test adds the rows it
 * needs. Statements meant to fail are caught as db::DbError and checked for the kind of violation,
 * so a refusal for another reason does not pass.
 */
#include "FiscalFixture.h"

class FiscalTablesTest : public FiscalTest {
protected:
    // Each statement is refused by a foreign key.
    void expectRefused(const QStringList& statements) {
        for (const QString& sql : statements) {
            try {
                exec(sql);
                // Reached only when exec did not throw. The failure is not fatal, so the remaining
                // statements are still tried.
                ADD_FAILURE() << "accepted: " << sql.toStdString();
            } catch (const db::DbError& e) {
                EXPECT_TRUE(e.isForeignKeyViolation())
                    << sql.toStdString() << ": " << e.message().toStdString();
            }
        }
    }
    int count(const QString& sql) { return scalar(sql).toInt(); }
};

// NCM 1 is named by a product, NCM 2 by a purchase line, NCM 3 only by its state rows; an IPI group is
// named by a product and an ICMS group by a state row.
TEST_F(FiscalTablesTest, UsedNcmsAndTaxGroupsStayAndAnUnusedNcmTakesItsStateRows) {
    exec("INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO, CH_CLASSIF_FISCAL_CAPITULO) VALUES (1, "
         "'87083090', 'FREIOS', 87)");
    exec("INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO, CH_CLASSIF_FISCAL_CAPITULO) VALUES (2, "
         "'87089990', 'OUTRAS PARTES', 87)");
    exec("INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO, CH_CLASSIF_FISCAL_CAPITULO) VALUES (3, "
         "'40111000', 'PNEUS', 40)");
    // Any two existing IPI codes will do, as only the links matter here; the lowest and highest
    // keys are taken.
    exec("INSERT INTO TBL_NF_GRUPOTRIB_IPI (CODIGO, DESCRICAO, CH_CST_IPI_ENTRADA, CH_CST_IPI_SAIDA) SELECT "
         "1, "
         "'IPI AUTOPECAS', MIN(CODIGO), MAX(CODIGO) FROM TBL_SITUACAO_TRIB WHERE IMP_TRIBUTACAO = 'IPI'");
    const int cst = count("SELECT MIN(CODIGO) FROM TBL_SITUACAO_TRIB WHERE IMP_TRIBUTACAO = 'ICMS'");
    const int origem = count("SELECT MIN(CODIGO) FROM TBL_NF_ORIGEM_MERCADORIA");
    const int nat = natureza("5102");
    // QString::arg replaces each occurrence of the lowest marker, so the single nat fills all the
    // CFOP columns and cst the three CST columns.
    exec(
        QString("INSERT INTO TBL_NF_GRUPOTRIB_ICMS (CODIGO, DESCRICAO, TIPO_GRUPO, CH_ORIGEM_MERCADORIA_N11, "
                "CH_CFOP_S_DEST_I08, CH_CFOP_S_FEST_I08, CH_CFOP_S_EXT_I08, CH_CFOP_E_DEST_I08, "
                "CH_CFOP_E_FEST_I08, CH_CFOP_E_EXT_I08, CH_CST_N12, CH_CST_FE_N12, CH_CST_EX_N12) VALUES (1, "
                "'REVENDA', 'E', %1, %2, %2, %2, %2, %2, %2, %3, %3, %3)")
            .arg(origem)
            .arg(nat)
            .arg(cst));
    // Gives NCM 1 and IPI group 1 their user; the purchase line below does the same for NCM 2.
    exec("UPDATE TBL_PRODUTO SET CHCLASSIF_FISCAL_SAI = 1, CH_GRUPO_TRIB_IPI = 1 WHERE CODIGO = 1");
    exec("INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG) VALUES (1, "
         "'C', "
         "'C', 1, 1)");
    exec("INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, CHCLASSIF_FISCAL) VALUES "
         "(1, 1, "
         "2, 1, 10, 2)");
    // Makes 3 × 2 = 6 state rows. Each names ICMS group 1 for ST, which keeps that group in use,
    // and 0 for the other two groups.
    for (int ncm : {1, 2, 3})
        for (const char* uf : {"SP", "RJ"})
            exec(QString("INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CH_CLASFISCAL_NCM, ESTADO, ST, "
                         "CH_GRUPOTRIBICMS_ST, CH_GRUPOTRIBICMS_CONSFINAL, CH_GRUPOTRIBICMS_DEVOLUCAO) "
                         "VALUES (%1, "
                         "'%2', 'S', 1, 0, 0)")
                     .arg(ncm)
                     .arg(uf));

    // The four deletes hit rows still in use, and the insert names NCM 9, which does not exist.
    expectRefused({"DELETE FROM TBL_CLASSIF_FISCAL WHERE CODIGO = 1",
                   "DELETE FROM TBL_CLASSIF_FISCAL WHERE CODIGO = 2",
                   "DELETE FROM TBL_NF_GRUPOTRIB_IPI WHERE CODIGO = 1",
                   "DELETE FROM TBL_NF_GRUPOTRIB_ICMS WHERE CODIGO = 1",
                   "INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CH_CLASFISCAL_NCM, ESTADO) VALUES (9, 'MG')"});
    // Kept apart from the list above because a repeated NCM and state breaks a unique key, not a
    // foreign key.
    try {
        exec("INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CH_CLASFISCAL_NCM, ESTADO) VALUES (3, 'SP')");
        ADD_FAILURE() << "second SP row of NCM 3 accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
    }

    // Only its own state rows name NCM 3, so the delete passes and takes both along, leaving 6 - 2
    // = 4.
    exec("DELETE FROM TBL_CLASSIF_FISCAL WHERE CODIGO = 3");
    EXPECT_EQ(rows("SELECT CH_CLASFISCAL_NCM, COUNT(*) FROM TBL_NF_NCM_ITENS_TRIBICMS GROUP BY 1 ORDER BY 1"),
              (QStringList{"1|2", "2|2"}));
    // The rows were inserted with 0 here and no group 0 was created; all four remaining ones must
    // read as NULL.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM TBL_NF_NCM_ITENS_TRIBICMS WHERE CH_GRUPOTRIBICMS_CONSFINAL IS NULL"), 4);

    // once nothing uses them they go, state rows and all
    exec("UPDATE TBL_PRODUTO SET CHCLASSIF_FISCAL_SAI = 0, CH_GRUPO_TRIB_IPI = NULL WHERE CODIGO = 1");
    exec("DELETE FROM TBL_CLASSIF_FISCAL WHERE CODIGO = 1");
    exec("DELETE FROM TBL_NF_GRUPOTRIB_IPI WHERE CODIGO = 1");
    // NCM 2 keeps its rows because the purchase line still names it.
    EXPECT_EQ(rows("SELECT DISTINCT CH_CLASFISCAL_NCM FROM TBL_NF_NCM_ITENS_TRIBICMS"), QStringList{"2"});
}

// A goods entry (kind "N") sums its lines' ST and IPI into the header and its note total, with PIS and
// COFINS when the entry says so; the values typed on the header are replaced.
TEST_F(FiscalTablesTest, GoodsEntryKeepsItsTaxSumsAndTotal) {
    // The 999 values are deliberately wrong, so the sums below can only come from the lines. PIS
    // 1.00 and COFINS 2.00 are real inputs to the total.
    exec("INSERT INTO TBL_COMPRA (CODIGO, TIPO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG, "
         "INC_PIS_COFINS_TOTAL, "
         "VL_PIS, VL_COFINS, VALOR_IPI, VALOR_ICMS_ST, BASE_ICMS_ST) VALUES (1, 'V', 'N', 1, 1, 'S', 1.00, "
         "2.00, "
         "999, 999, 999)");
    exec("INSERT INTO TBL_ITENS_COMPRA (CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, VL_DESC, VL_FRETE, VL_BASE_ICMS, "
         "VL_ICMS, "
         "N21_VBCST, N23_VICMSST, O14_VIPI) VALUES (1, 1, 2, 50.00, 5.00, 3.00, 95.00, 17.10, 120.00, 4.50, "
         "5.00)");
    exec("INSERT INTO TBL_ITENS_COMPRA (CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, N21_VBCST, N23_VICMSST, O14_VIPI) "
         "VALUES "
         "(1, 2, 1, 30.00, 40.00, 1.20, 1.50)");
    const QString sql = "SELECT VLTOTAL_PROD, BASE_ICMS, VALOR_ICMS, BASE_ICMS_ST, VALOR_ICMS_ST, VALOR_IPI, "
                        "TOTAL_NF FROM TBL_COMPRA WHERE CODIGO = 1";
    // Products are 2 × 50 - 5 + 3 = 98, plus 30, so 128. ST is 4.50 + 1.20 = 5.70 and IPI 5.00 +
    // 1.50 = 6.50. The note comes to 128 + 5.70 + 6.50 + 1 + 2 = 143.20; the ICMS of 17.10 is not
    // added.
    EXPECT_EQ(table(sql), QStringList{"128,00|95,00|17,10|160,00|5,70|6,50|143,20"});
    // Changing the flag alone must recompute the total, which loses the 3.00 of PIS and COFINS:
    // 143.20 - 3.00 = 140.20.
    exec("UPDATE TBL_COMPRA SET INC_PIS_COFINS_TOTAL = 'N' WHERE CODIGO = 1");
    EXPECT_EQ(table(sql), QStringList{"128,00|95,00|17,10|160,00|5,70|6,50|140,20"});
}

// The widened descriptions hold the longest official texts whole.
TEST_F(FiscalTablesTest, LongNatureAndOriginTextsAreStoredWhole) {
    // The 20-character phrase repeated 16 times makes 320, cut to 308. The accented letters and
    // the dash make the widths count in characters, not bytes.
    const QString natureza = QString("Saída de mercadoria ").repeated(16).left(308);
    const QString origem = QString("Estrangeira – adquirida no mercado interno ").repeated(6).left(256);
    ASSERT_EQ(natureza.size(), 308);
    run("INSERT INTO TBL_NATUREZA_OP (CFOP, DESCRICAO, TIPO, ATIVO) VALUES ('5999', :D, 'SDE', 'A')",
        {{"D", natureza}});
    run("INSERT INTO TBL_NF_ORIGEM_MERCADORIA (NUMERO, DESCRICAO) VALUES ('9', :D)", {{"D", origem}});
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM TBL_NATUREZA_OP WHERE CFOP = '5999'").toString(), natureza);
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM TBL_NF_ORIGEM_MERCADORIA WHERE NUMERO = '9'").toString(), origem);
}

TEST_F(FiscalTablesTest, NfeSettingsRowStartsWithItsSeedValues) {
    // There is no WHERE, so the comparison also proves that the table holds a single row. COALESCE
    // turns the unset columns into "-" and -1.
    EXPECT_EQ(
        rows(
            "SELECT CODIGO, IDNFE_B06, SERIENFE_B07, FORMAT_IMP_B21, IDENT_AMBIENTE_B24, CODREGIME_TRIB_C21, "
            "TIPO_PROD_CONJUGADA_SERV, NUMERO_NFE_PRODUTOS, CODPAIS_C14, PADRAO_MODFRETE_X02, "
            "TIPOCERTIFICADO, "
            "COALESCE(CNPJ_C02, '-'), COALESCE(CFOP_SAIDA_DENTROESTADO, -1) FROM TBL_NF_CONFIG"),
        QStringList{"1|55|1|1|2|1|P|0|1058|9|ckA1|-|-1"});
    // a default nature must exist; 0 is none
    expectRefused({"UPDATE TBL_NF_CONFIG SET CFOP_SAIDA_FORAESTADO = 999999 WHERE CODIGO = 1"});
    exec("UPDATE TBL_NF_CONFIG SET CFOP_ENTRADA_EX_DEVOLUCAO = 0 WHERE CODIGO = 1");
    // The 0 written above must have been stored as NULL, which reads here as -1.
    EXPECT_EQ(rows("SELECT COALESCE(CFOP_ENTRADA_EX_DEVOLUCAO, -1) FROM TBL_NF_CONFIG"), QStringList{"-1"});
}
