/*
 * Checks the item tax calculation against real rows: the fixture writes a product with its IPI and
 * PIS/COFINS groups, a state row naming three ICMS groups, a customer and a note, and calcula runs
 * the calculation for a line of that note inside a transaction the test owns. Between steps the
 * test edits the customer or the note and calculates again, so the steps depend on their order.
 * Besides the returned amounts it reads the note's additional information, to which the
 * calculation may append a credit sentence, and checks that this text follows the transaction's
 * commit or rollback.
 */
#include "TributacaoItemNFeBanco.h"
#include "CoreFixture.h"
#include "Query.h"
#include "Transaction.h"

using namespace fiscal;

namespace {

// The key of a tax situation code of one tax.
QString cst(const char* codigo, const char* imposto) {
    // A subselect to be pasted into an INSERT, so that rows are tied by code and not by a fixed
    // key. The tax is needed too because codes repeat: "01" is looked up below for both PIS and
    // COFINS.
    return QString("(SELECT CODIGO FROM TBL_SITUACAO_TRIB WHERE CST = '%1' AND IMP_TRIBUTACAO = '%2')")
        .arg(codigo, imposto);
}

QString cfop(const char* codigo) {
    return QString("(SELECT CODIGO FROM TBL_NATUREZA_OP WHERE CFOP = '%1')").arg(codigo);
}

} // namespace

class TributacaoItemNFeBancoTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        exec("INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) VALUES (9001, '87089990', "
             "'PARTES')");
        exec("INSERT INTO TBL_NF_GRUPOTRIB_IPI (CODIGO, DESCRICAO, CH_CST_IPI_ENTRADA, CH_CST_IPI_SAIDA, "
             "PORC_IPI_ENTRADA, PORC_IPI_SAIDA) VALUES (9001, 'IPI 10', " +
             cst("00", "IPI") + ", " + cst("50", "IPI") + ", 0, 10)");
        // Outgoing COFINS is 03 and incoming 01, so the 03 read later shows that the outgoing
        // columns were used. The IPI group does the same with 50 and 00.
        exec("INSERT INTO TBL_NF_GRUPOTRIB_PISCOFINS (CODIGO, DESCRICAO, CH_CST_PIS_SAIDA, "
             "CH_CST_PIS_ENTRADA, "
             "CH_CST_COFINS_SAIDA, CH_CST_COFINS_ENTRADA, PORC_PIS_SAIDA, PORC_COFINS_SAIDA) VALUES (9001, "
             "'PC', " +
             cst("01", "PIS") + ", " + cst("01", "PIS") + ", " + cst("03", "COFINS") + ", " +
             cst("01", "COFINS") + ", 1.65, 7.6)");
        // The groups carry different codes and rates (10 at 18 %, 201 at 7 % with a 2,5 % credit,
        // 00 at 12 %), so the result tells which one the state row led to.
        addGrupoIcms(9001, "E", cst("10", "ICMS"), "'3'", "'4'", "18", "0");
        addGrupoIcms(9002, "E", cst("201", "ICMS_CSOSN"), "NULL", "'4'", "7", "2.5");
        addGrupoIcms(9003, "D", cst("00", "ICMS"), "'3'", "NULL", "12", "0");
        exec("INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CODIGO, CH_CLASFISCAL_NCM, ESTADO, ST, "
             "ALIQUOTA_ICMS_INTERNO_DESTINO, IVA_N19, CH_GRUPOTRIBICMS_ST, CH_GRUPOTRIBICMS_CONSFINAL, "
             "CH_GRUPOTRIBICMS_DEVOLUCAO) VALUES (9001, 9001, 'SP', 'S', 18, 40, 9001, 9002, 9003)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO, CHCLASSIF_FISCAL_SAI, "
             "SUJEITO_IPI, CALCULO_IPI_POR_UNIDADE, CH_GRUPO_TRIB_IPI, CH_GRUPO_TRIB_PISCOFINS, "
             "ALIQUOTA_COFINS_REAIS) VALUES (9001, 'AMORTECEDOR', 1, 10, 'A', 9001, 'S', 'N', 9001, 9001, "
             "0.55)");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPO_CONSUMIDORFINAL, "
             "ENDDEST_CODMUNICIPIO_E10) VALUES (9001, 'AUTO PECAS', 'AP', 1, 'N', '3550308')");
        exec("INSERT INTO TBL_NFE (CODIGO, CHCLIENTE, TIPO_SAIDA, NFE_DESTINO, TPNF_B11, INFCLP_Z03, "
             "STATUS_NFE_CURTO) VALUES (9001, 9001, 'V', 'DE', 1, 'Pedido 12', 'N')");
    }

    // An ICMS group whose three column sets are alike, with the CFOPs 5102/1102, 6102/2102, 7102/3102.
    void addGrupoIcms(int codigo, const char* tipo, const QString& chCst, const char* modBc,
                      const char* modSt, const char* picms, const char* credito) {
        QString colunas = "CODIGO, DESCRICAO, TIPO_GRUPO, CH_ORIGEM_MERCADORIA_N11, CH_CFOP_S_DEST_I08, "
                          "CH_CFOP_S_FEST_I08, CH_CFOP_S_EXT_I08, CH_CFOP_E_DEST_I08, CH_CFOP_E_FEST_I08, "
                          "CH_CFOP_E_EXT_I08";
        QString valores =
            QString("%1, 'GRUPO %1', '%2', 3, ").arg(codigo).arg(tipo) +
            QStringList{cfop("5102"), cfop("6102"), cfop("7102"), cfop("1102"), cfop("2102"), cfop("3102")}
                .join(", ");
        // Each pass adds one column set; names and values must stay in the same order. The two
        // trailing 99 are the group's own ST margin and ST rate, far from the state row's 40 and
        // 18, so that using them would show.
        for (const QString s : {"", "_FE", "_EX"}) {
            colunas +=
                QString(", CH_CST%1_N12, MODBC_ICMS%1_N13, PICMS%1_N16, MODBST_ICMS%1_N18, "
                        "PREDBCST_ICMS%1_N20, PCREDSN_ICMS%1_N29, PMVAST_ICMS%1_N19, PICMSST_ICMS%1_N22")
                    .arg(s);
            valores += QString(", %1, %2, %3, %4, 0, %5, 99, 99").arg(chCst, modBc, picms, modSt, credito);
        }
        exec("INSERT INTO TBL_NF_GRUPOTRIB_ICMS (" + colunas + ") VALUES (" + valores + ")");
    }

    // The line carries only its note, product, base, quantity, direction and destination; the
    // customer, the kind of sale and the groups have to be found in the database from there.
    TributosItem calcula(db::Transaction& t, const QString& destino = "DE") {
        LinhaNFe l;
        l.Cod_NFe = 9001;
        l.Tipo_NF = 1;
        l.Destino_NFe = destino;
        l.CHPRODUTO = 9001;
        l.base = Money::fromInt(100);
        l.quantidade = Money::fromInt(2);
        return Calcula_Tributos_Item_NFe(Modulo->Conect, t, l);
    }

    QString infClp() { return scalar("SELECT INFCLP_Z03 FROM TBL_NFE WHERE CODIGO = 9001").toString(); }
};

TEST_F(TributacaoItemNFeBancoTest, LeOsGruposDaLinhaEAnotaOCreditoNaNota) {
    const int cfop5102 = scalar("SELECT CODIGO FROM TBL_NATUREZA_OP WHERE CFOP = '5102'").toInt();
    const int cfop6102 = scalar("SELECT CODIGO FROM TBL_NATUREZA_OP WHERE CFOP = '6102'").toInt();
    {
        // A reseller in SP: the row's ST group, CST 10 with the group's own ST margin and rate ignored.
        db::Transaction t(&Modulo->Conect);
        const TributosItem r = calcula(t);
        EXPECT_EQ(r.ipi.CST_IPI_O09, "50");
        EXPECT_EQ(r.ipi.VIPI_IPI_O14, Money::fromInt(10));
        EXPECT_EQ(r.pis.CST_PIS_Q06, "01");
        EXPECT_EQ(r.pis.VPIS_PIS_Q09.toString(2), "1,65");
        EXPECT_EQ(r.cofins.CST_COFINS_S06, "03");
        EXPECT_EQ(r.cofins.VCOFINS_COFINS_S11.toString(2), "1,10");
        // The group stores 3 in its CH_ column while the result carries 2, so the stored number is
        // not copied straight through.
        EXPECT_EQ(r.icms.ORIGEM_MERCADORIA_N11, 2);
        EXPECT_EQ(r.icms.CST_N12, "10");
        EXPECT_EQ(r.icms.CH_NATOPE_CFOP_I08, cfop5102);
        EXPECT_EQ(r.icms.CH_GRUPOTRIB_ICMS_CRT02_03, 9001);
        EXPECT_EQ(r.icms.MODBC_ICMS_N13, 3);
        EXPECT_EQ(r.icms.MODBST_ICMS_N18, 4);
        EXPECT_EQ(r.icms.PMVAST_ICMS_N19, Money::fromInt(40));
        // (100 + 10 of IPI) x 1,40 = 154. The ST value checked next is 18 % of 154, 27,72, less
        // the own ICMS of 18,00, which leaves 9,72.
        EXPECT_EQ(r.icms.VBCST_ICMS_N21, Money::fromInt(154));
        EXPECT_EQ(r.icms.VICMSST_ICMS_N23.toString(2), "9,72");
        EXPECT_EQ(r.icms.creditoInfClp, "");
        EXPECT_EQ(calcula(t, "FE").icms.CH_NATOPE_CFOP_I08, cfop6102);
        t.Commit();
    }
    EXPECT_EQ(infClp(), "Pedido 12");

    // A final consumer takes CSOSN 201: two lines, two sentences, written with the line's transaction.
    exec("UPDATE TBL_CLIENTE SET TIPO_CONSUMIDORFINAL = 'S' WHERE CODIGO = 9001");
    const QString frase =
        QString(QChar(13)) + QString::fromUtf8(" * Valor do Crédito de ICMS que pode ser "
                                               "aproveitado: Código Produto 9001 Valor: 2,5 R$ * ");
    {
        db::Transaction t(&Modulo->Conect);
        const TributosItem r = calcula(t);
        EXPECT_EQ(r.icms.CST_N12, "201");
        EXPECT_EQ(r.icms.CH_GRUPOTRIB_ICMS_CRT02_03, 9002);
        EXPECT_EQ(r.icms.VCREDICMSSN_ICMS_N30.toString(2), "2,50");
        EXPECT_EQ(r.icms.MODBC_ICMS_N13, 999);
        calcula(t);
        t.Commit();
    }
    EXPECT_EQ(infClp(), "Pedido 12" + frase + frase);
    {
        // A line given up takes its sentence with it.
        db::Transaction t(&Modulo->Conect);
        calcula(t);
        t.Rollback();
    }
    EXPECT_EQ(infClp(), "Pedido 12" + frase + frase);

    // A return uses the return group; a recipient without municipality finds no state row.
    exec("UPDATE TBL_NFE SET TIPO_SAIDA = 'D' WHERE CODIGO = 9001");
    {
        db::Transaction t(&Modulo->Conect);
        const TributosItem r = calcula(t);
        // The customer is still a final consumer here, so code 00 also shows that a return comes
        // before the consumer group. The ICMS is that group's 12 % of 100.
        EXPECT_EQ(r.icms.CST_N12, "00");
        EXPECT_EQ(r.icms.VL_ICMS_N17, Money::fromInt(12));
        EXPECT_EQ(r.icms.MODBST_ICMS_N18, 999);
        t.Commit();
    }
    exec("UPDATE TBL_CLIENTE SET ENDDEST_CODMUNICIPIO_E10 = NULL WHERE CODIGO = 9001");
    {
        db::Transaction t(&Modulo->Conect);
        const TributosItem r = calcula(t);
        // Without a state row the ICMS part comes back empty and the calculation does not fail.
        // The IPI below is still 10, because its group hangs on the product and not on the state.
        EXPECT_EQ(r.icms.CST_N12, "");
        EXPECT_EQ(r.icms.CH_NATOPE_CFOP_I08, 0);
        EXPECT_EQ(r.icms.VL_ICMS_N17, Money());
        EXPECT_EQ(r.ipi.VIPI_IPI_O14, Money::fromInt(10));
        t.Commit();
    }
    EXPECT_EQ(infClp(), "Pedido 12" + frase + frase);
}
