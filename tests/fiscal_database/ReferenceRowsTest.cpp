/*
 * Queries the reference tables of a database and compares them with literal counts, key ranges and
 * sample texts. The first three tests only read, so a change to the delivered rows has to be
 * matched in their literals. The last test inserts rows and checks the keys they receive. Expected
 * rows are written as one string per result row, with columns joined by a bar.
 */
#include "FiscalFixture.h"

// The national lists a new database holds, loaded from the data files at creation.
class ReferenceRowsTest : public FiscalTest {};

// MIN and MAX of ATIVO both being A shows that no row of that kind holds another status.
TEST_F(ReferenceRowsTest, NaturesAreTheActiveCfopsByKindWithoutHeadings) {
    EXPECT_EQ(
        rows(
            "SELECT TIPO, COUNT(*), MIN(ATIVO), MAX(ATIVO) FROM TBL_NATUREZA_OP GROUP BY TIPO ORDER BY TIPO"),
        (QStringList{"EDE|131|A|A", "EEX|32|A|A", "EFE|125|A|A", "SDE|154|A|A", "SEX|28|A|A",
                     "SFE|149|A|A"}));
    // the transport natures the NF-e editor offers; the group headings (all upper case) are not natures
    EXPECT_EQ(
        rows("SELECT LIST(CFOP, ' ') FROM (SELECT CFOP FROM TBL_NATUREZA_OP WHERE CFOP BETWEEN '5350' AND "
             "'5357' OR CFOP BETWEEN '6350' AND '6357' OR CFOP BETWEEN '7350' AND '7358' ORDER BY CFOP)"),
        QStringList{"5351 5352 5353 5354 5355 5356 5357 6351 6352 6353 6354 6355 6356 6357 7358"});
    // A text equal to its own upper case has no lower-case letter, which is how a heading is told
    // from a nature; the listed codes are checked by number as well.
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM TBL_NATUREZA_OP WHERE DESCRICAO = UPPER(DESCRICAO) OR CFOP IN ('1000', "
             "'5100', '5350', '6350', '7000')"),
        QStringList{"0"});
    // Equal counts mean that no CFOP is repeated or null. The total agrees with the kinds above:
    // 131 + 32 + 125 + 154 + 28 + 149 = 619.
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT CFOP) FROM TBL_NATUREZA_OP"), QStringList{"619|619"});
    // the five the copied table lacks, and the longest official text whole
    EXPECT_EQ(
        rows("SELECT CFOP, TIPO FROM TBL_NATUREZA_OP WHERE CFOP IN ('5504', '5505', '6504', '6505', '6929') "
             "ORDER BY CFOP"),
        (QStringList{"5504|SDE", "5505|SDE", "6504|SFE", "6505|SFE", "6929|SFE"}));
    // CHAR_LENGTH counts characters, not bytes, so accented letters do not inflate the figure.
    EXPECT_EQ(rows("SELECT MAX(CHAR_LENGTH(DESCRICAO)) FROM TBL_NATUREZA_OP"), QStringList{"308"});
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM TBL_NATUREZA_OP WHERE CFOP = '5102'").toString(),
              "Venda de mercadoria adquirida ou recebida de terceiros");
}

TEST_F(ReferenceRowsTest, TaxSituationsAndOriginsCarryTheirWholeTexts) {
    EXPECT_EQ(rows("SELECT IMP_TRIBUTACAO, COUNT(*) FROM TBL_SITUACAO_TRIB GROUP BY 1 ORDER BY 1"),
              (QStringList{"COFINS|33", "ICMS|11", "ICMS_CSOSN|10", "IPI|14", "PIS|33"}));
    // The same CST recurs under several taxes, so a lookup needs IMP_TRIBUTACAO beside it, as the
    // next query does.
    EXPECT_EQ(rows("SELECT IMP_TRIBUTACAO FROM TBL_SITUACAO_TRIB WHERE CST = '01' ORDER BY 1"),
              (QStringList{"COFINS", "IPI", "PIS"}));
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM TBL_SITUACAO_TRIB WHERE IMP_TRIBUTACAO = 'ICMS' AND CST = '00'")
                  .toString(),
              "Tributada integralmente");

    // The digits are joined without a separator in CODIGO order, so this fails on a missing, extra
    // or misordered origin.
    EXPECT_EQ(
        rows("SELECT LIST(NUMERO, '') FROM (SELECT NUMERO FROM TBL_NF_ORIGEM_MERCADORIA ORDER BY CODIGO)"),
        QStringList{"012345678"});
    EXPECT_EQ(scalar("SELECT DESCRICAO FROM TBL_NF_ORIGEM_MERCADORIA WHERE NUMERO = '0'").toString(),
              "Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8");
    const QString four =
        scalar("SELECT DESCRICAO FROM TBL_NF_ORIGEM_MERCADORIA WHERE NUMERO = '4'").toString();
    // A text cut at 255 characters would fail here; the check of its ending also catches altered
    // closing words.
    EXPECT_EQ(four.size(), 256);
    EXPECT_TRUE(four.endsWith("e 11.484, de 31.5.2007")) << four.toStdString();
}

TEST_F(ReferenceRowsTest, ChaptersSitUnderTheirSections) {
    EXPECT_EQ(rows("SELECT COUNT(*), MIN(CODIGO), MAX(CODIGO) FROM TBL_CLASSIF_FISCAL_SECAO"),
              QStringList{"21|1|21"});
    // With distinct keys, 96 rows spanning 1 to 97 leave out exactly one number; the next check
    // shows it is 77.
    EXPECT_EQ(rows("SELECT COUNT(*), MIN(CODIGO), MAX(CODIGO) FROM TBL_CLASSIF_FISCAL_CAPITULO"),
              QStringList{"96|1|97"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_CLASSIF_FISCAL_CAPITULO WHERE CODIGO = 77"), QStringList{"0"});
    // The left join keeps a chapter whose section is null or unknown, with S.CODIGO null, so the
    // count is of orphans.
    EXPECT_EQ(
        rows("SELECT COUNT(*) FROM TBL_CLASSIF_FISCAL_CAPITULO C LEFT JOIN TBL_CLASSIF_FISCAL_SECAO S ON "
             "S.CODIGO = C.CH_CLASSIF_FISCAL_SECAO WHERE S.CODIGO IS NULL"),
        QStringList{"0"});
    // the first and last chapter of every section
    EXPECT_EQ(
        rows("SELECT LIST(R, ' ') FROM (SELECT CH_CLASSIF_FISCAL_SECAO || ':' || MIN(CODIGO) || '-' || "
             "MAX(CODIGO) AS R FROM TBL_CLASSIF_FISCAL_CAPITULO GROUP BY CH_CLASSIF_FISCAL_SECAO ORDER BY "
             "CH_CLASSIF_FISCAL_SECAO)"),
        QStringList{"1:1-5 2:6-14 3:15-15 4:16-24 5:25-27 6:28-38 7:39-40 8:41-43 9:44-46 10:47-49 11:50-63 "
                    "12:64-67 13:68-70 14:71-71 15:72-83 16:84-85 17:86-89 18:90-92 19:93-93 20:94-96 "
                    "21:97-97"});
    EXPECT_EQ(
        scalar(
            "SELECT S.SECAO FROM TBL_CLASSIF_FISCAL_CAPITULO C JOIN TBL_CLASSIF_FISCAL_SECAO S ON S.CODIGO = "
            "C.CH_CLASSIF_FISCAL_SECAO WHERE C.CODIGO = 87")
            .toString(),
        "Material de transporte");
}

// A row the user adds takes the next key past the delivered ones.
TEST_F(ReferenceRowsTest, NewRowsAreKeyedPastTheDeliveredOnes) {
    // Each insert omits CODIGO, so the database has to supply the key.
    struct Case {
        const char* insert;
        const char* table;
    };
    const Case cases[] = {
        {"INSERT INTO TBL_NATUREZA_OP (CFOP, DESCRICAO, TIPO, ATIVO) VALUES ('5999', 'OUTRA', 'SDE', 'A')",
         "TBL_NATUREZA_OP"},
        {"INSERT INTO TBL_NF_ORIGEM_MERCADORIA (NUMERO, DESCRICAO) VALUES ('9', 'OUTRA')",
         "TBL_NF_ORIGEM_MERCADORIA"},
        {"INSERT INTO TBL_SITUACAO_TRIB (CST, DESCRICAO, IMP_TRIBUTACAO) VALUES ('98', 'OUTRA', 'IPI')",
         "TBL_SITUACAO_TRIB"},
        {"INSERT INTO TBL_CLASSIF_FISCAL_CAPITULO (CAPITULO, CH_CLASSIF_FISCAL_SECAO) VALUES ('OUTRO', 21)",
         "TBL_CLASSIF_FISCAL_CAPITULO"},
        {"INSERT INTO TBL_CLASSIF_FISCAL_SECAO (SECAO) VALUES ('OUTRA')", "TBL_CLASSIF_FISCAL_SECAO"},
    };
    for (const Case& c : cases) {
        // Read before the insert, since the new row moves the maximum: for sections, 21 becomes
        // 22.
        const int top = scalar(QString("SELECT MAX(CODIGO) FROM %1").arg(c.table)).toInt();
        exec(c.insert);
        EXPECT_EQ(scalar(QString("SELECT MAX(CODIGO) FROM %1").arg(c.table)).toInt(), top + 1) << c.table;
        // The maximum alone would not reveal two rows sharing the new key.
        EXPECT_EQ(
            scalar(QString("SELECT COUNT(*) FROM %1 WHERE CODIGO = %2").arg(c.table).arg(top + 1)).toInt(), 1)
            << c.table;
    }
}
