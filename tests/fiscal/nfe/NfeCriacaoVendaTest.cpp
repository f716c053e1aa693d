#include "CadNfe_saidaU.h"
#include "CadProdServNFeU.h"
#include "Database.h"
#include "DbCurrencyEdit.h"
#include "GeraNFeOrigem.h"
#include "LinhasNF.h"
#include "ModalScript.h"
#include "ModuloU.h"
#include "NfeNovaNota.h"
#include "SaleFixture.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Sale 1 of customer 1 with a movement and three lines of products with every fiscal row the NF-e request
// checks; the NF-e editor registered under its class name.
class NfeItVendaTest : public SaleTest {
protected:
    void SetUp() override {
        SaleTest::SetUp();
        const char* const dados[] = {
            "UPDATE TBL_CLIENTE SET CPF = '123.456.789-09', TIPO_CONSUMIDORFINAL = 'S', "
            "ENDDEST_LOGRADOURO_E06 = 'RUA B', ENDDEST_NUMERO_E07 = '20', ENDDEST_BAIRRO_E09 = 'CENTRO', "
            "ENDDEST_CODMUNICIPIO_E10 = '3550308' WHERE CODIGO = 1",
            "INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) VALUES (930, '87089990', 'PARTES')",
            "INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9301, '03', "
            "'UNIDADE', 'PIS')",
            "INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9302, '03', "
            "'UNIDADE', 'COFINS')",
            "INSERT INTO TBL_NF_GRUPOTRIB_PISCOFINS (CODIGO, DESCRICAO, CH_CST_PIS_SAIDA, "
            "CH_CST_PIS_ENTRADA, "
            "CH_CST_COFINS_SAIDA, CH_CST_COFINS_ENTRADA) VALUES (930, 'UNIDADE', 9301, 9301, 9302, 9302)",
            "INSERT INTO TBL_NF_GRUPOTRIB_ICMS (CODIGO, DESCRICAO, TIPO_GRUPO, CH_ORIGEM_MERCADORIA_N11, "
            "CH_CFOP_S_DEST_I08, CH_CFOP_S_FEST_I08, CH_CFOP_S_EXT_I08, CH_CFOP_E_DEST_I08, "
            "CH_CFOP_E_FEST_I08, "
            "CH_CFOP_E_EXT_I08, CH_CST_N12, CH_CST_FE_N12, CH_CST_EX_N12) SELECT 930, 'FINAL', 'E', "
            "MIN(O.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), MIN(N.CODIGO), "
            "MIN(N.CODIGO), 9301, 9301, 9301 FROM TBL_NF_ORIGEM_MERCADORIA O, TBL_NATUREZA_OP N",
            "INSERT INTO TBL_NF_NCM_ITENS_TRIBICMS (CH_CLASFISCAL_NCM, ESTADO, CH_GRUPOTRIBICMS_CONSFINAL) "
            "VALUES (930, 'SP', 930)",
            "UPDATE TBL_PRODUTO SET CHCLASSIF_FISCAL_SAI = 930, CH_GRUPO_TRIB_PISCOFINS = 930, "
            "ALIQUOTA_PIS_REAIS = 0.30, ALIQUOTA_COFINS_REAIS = 1.5, SUJEITO_IPI = 'N' WHERE CODIGO = 1",
            "INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, CHCLASSIF_FISCAL_SAI, "
            "CH_GRUPO_TRIB_PISCOFINS, SUJEITO_IPI) VALUES (2, 'JUNTA', 'J-2', 1, 930, 930, 'N')",
            "UPDATE TBL_PRODUTO SET ALIQUOTA_PIS_REAIS = 0.30, ALIQUOTA_COFINS_REAIS = 1.5 WHERE CODIGO = 2",
        };
        for (const char* sql : dados)
            exec(QString::fromUtf8(sql));
        sale(1, 2, "CHCOD_MOVIMENTO = 100, PAG = 'S', DATAPAG = '2024-05-01', TIPO_SAIDA = 'V'");
        exec(
            "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC, VL_FRETE, "
            "VL_SEGURO, VL_OUTRASDESPESAS, INFADPROD) VALUES (11, 1, 1, 3, 3.33, 1, 2, 0.5, 0.25, 'LOTE 7')");
        exec("INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (12, 1, 2, 1, "
             "10)");
        exec(
            "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (13, 1, 1, 2, 5)");
        for (int p = 0; p < 2; ++p)
            exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                         "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM, BAIXA) VALUES (%1, 100, %2, "
                         "'C', 'VD-1', 1, 2, 4, 1, 'S')")
                     .arg(100 + p)
                     .arg(p + 1));
        // the installments add up to the sale's total
        exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) SELECT 1, "
             "VLTOTAL, 15, 100 FROM TBL_VENDA WHERE CODIGO = 1");
        FormRegistry::add<TFCadNfe_saida>();
        setRights(TFCadNfe_saida::kScreen, "X", "X", "X", "X");
    }
    QStringList itens() {
        return rows("select CHVENDA, CHOS, CPROD_I02, UNIDADE_I09, UNIDADE_TRIB_I13, QTD_COM_I10, "
                    "VLUNIT_COM_I10A, VPROD_I11, INDTOT_I17B, INFADPROD_V01 from TBL_NFE_PROD_SERV "
                    "order by CODIGO");
    }
};

} // namespace

// "Gera N.F." and "Sim" build the note from the sale with its items and totals in one go; the sale then
// shows the note's state and keeps its installments.
TEST_F(NfeItVendaTest, GeraNFMakesTheNoteWithTheSalesItemsAndTotals) {
    TFCadVenda* f = open(false, 1, 2);
    ASSERT_TRUE(f->sbNF->isEnabled());
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    const int nota = notaPeloBotao(f->sbNF, [](TFCadNfe_saida* e) {
        EXPECT_GT(e->keyText().toInt(), 0);
        EXPECT_EQ(e->Cod_Registro.toInt(), e->keyText().toInt());
        EXPECT_EQ(e->pnStatus->text(), QString::fromUtf8("NF-e Aguardando Validação"));
        EXPECT_EQ(e->edTotalNfe->text(), QString("31,74"));
    });
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_GT(nota, 0);
    EXPECT_EQ(scalar("select CHNF_2 from TBL_VENDA where CODIGO = 1").toInt(), nota);
    EXPECT_EQ(
        rows(QString("select ORIGEM, CHORIGEM, STATUS_NFE_CURTO, TPNF_B11, NFE_DESTINO, VPROD_W07, "
                     "VDESC_W10, VFRETE_W08, VSEG_W09, VOUTRO_W15, VNF_W16 from TBL_NFE where CODIGO = %1")
                 .arg(nota)),
        QStringList{"V|1|N|1|FE|29,99|1|2|0,5|0,25|31,74"});
    EXPECT_EQ(itens(), (QStringList{"1||1|UN|UN|3|3,33|9,99|1|LOTE 7", "1||2|UN|UN|1|10|10|1|",
                                    "1||1|UN|UN|2|5|10|1|"}));
    EXPECT_EQ(f->pnNFe->text(), QString::fromUtf8("NF-e Aguardando Validação"));
    prompter.expect("Exclusão não permitida pois já existe uma NFe gerada para esta Venda!!!");
    QTest::mouseClick(f->sbApagaParc, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_MOVIMENTO where EXCLUSAO = 'S'").toInt(), 0);
}

// A failure on the third item leaves no note, no item and no link: the sale says the note was not made.
TEST_F(NfeItVendaTest, AFailureOnTheThirdItemLeavesNothing) {
    exec("CREATE EXCEPTION NFEIT_FALHA 'falha forcada no item'");
    exec("CREATE TRIGGER NFEIT_FALHA_BI FOR TBL_NFE_PROD_SERV ACTIVE BEFORE INSERT POSITION 9 AS BEGIN "
         "IF (NEW.QTD_COM_I10 = 2) THEN EXCEPTION NFEIT_FALHA; END");
    TFCadVenda* f = open(false, 1, 2);
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    prompter.expect("falha forcada no item");
    prompter.expect(GeraNFeOrigem::kNaoCriada);
    QTest::mouseClick(f->sbNF, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_NFE").toInt(), 0);
    EXPECT_EQ(scalar("select count(*) from TBL_NFE_PROD_SERV").toInt(), 0);
    EXPECT_EQ(scalar("select coalesce(CHNF_2, 0) from TBL_VENDA where CODIGO = 1").toInt(), 0);
    EXPECT_EQ(f->pnNFe->text(), QString("NFe não gerada"));
}

// A sale that still holds a final discount of 1,00 bills 30,74, as the sale does: the discount goes on its
// items in proportion to what each is worth after its own discount (8,99, 10,00 and 10,00 take 0,31, 0,35
// and 0,34; the cent rounding leaves goes to the first of the largest remainders), and nothing is said of
// a difference.
TEST_F(NfeItVendaTest, ASalesFinalDiscountIsSpreadOnTheItems) {
    exec("UPDATE TBL_VENDA SET VL_DESC_FINAL = 1 WHERE CODIGO = 1");
    ASSERT_EQ(rows("select VLTOTAL from TBL_VENDA where CODIGO = 1"), QStringList{"30,74"});
    // the sale was handed on with its discount: its installments add up to the discounted total
    exec("UPDATE TBL_ITENS_MOV SET VALOR = 30.74 WHERE COD_ITENS_MOV = 1");
    TFCadVenda* f = open(false, 1, 2);
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    const int nota =
        notaPeloBotao(f->sbNF, [](TFCadNfe_saida* e) { EXPECT_EQ(e->edTotalNfe->text(), QString("30,74")); });
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_GT(nota, 0);
    EXPECT_EQ(rows(QString("select VPROD_W07, VDESC_W10, VNF_W16 from TBL_NFE where CODIGO = %1").arg(nota)),
              QStringList{"29,99|2|30,74"});
    EXPECT_EQ(rows("select VDESC_I17 from TBL_NFE_PROD_SERV order by CODIGO"),
              (QStringList{"1,31", "0,35", "0,34"}));
    // the payment the note states is the sale's too
    EXPECT_TRUE(scalar(QString("select INFCLP_Z03 from TBL_NFE where CODIGO = %1").arg(nota))
                    .toString()
                    .startsWith("Forma de Pagamento: A VISTA R$ 30,74 * "));
}

// The printed note bills a sale's charges as its NF-e does: the shock absorber line's 2,00 of freight,
// 0,50 of insurance and 0,25 of other charges go into its ICMS base (9,99 less 1,00 plus 2,75 = 11,74, ICMS
// 2,11), beside the two lines of 10,00 (1,80 each), all at 18 %: both notes tax 31,74 and charge 5,71.
TEST_F(NfeItVendaTest, ThePrintedNoteOfASaleWithChargesBillsTheIcmsOfItsNfe) {
    const QString cst00 =
        "(SELECT CODIGO FROM TBL_SITUACAO_TRIB WHERE CST = '00' AND IMP_TRIBUTACAO = 'ICMS')";
    exec("UPDATE TBL_NF_GRUPOTRIB_ICMS SET CH_CST_N12 = " + cst00 + ", CH_CST_FE_N12 = " + cst00 +
         ", CH_CST_EX_N12 = " + cst00 +
         ", PICMS_N16 = 18, PICMS_FE_N16 = 18, PICMS_EX_N16 = 18 WHERE CODIGO = 930");
    exec("UPDATE TBL_PRODUTO SET ICMS = 18 WHERE CODIGO IN (1, 2)");
    TFCadVenda* f = open(false, 1, 2);
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    const int nfe = notaPeloBotao(f->sbNF);
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_GT(nfe, 0);
    EXPECT_EQ(rows(QString("select VBC_ICMS_W03, VICMS_W04 from TBL_NFE where CODIGO = %1").arg(nfe)),
              QStringList{"31,74|5,71"});

    // the printed note of the same sale, its lines copied as its "Adiciona Venda" copies them
    exec("INSERT INTO TBL_NF (CODIGO, TIPO, SITUACAO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO, CHUSUARIO) "
         "SELECT 1, 'A', 'A', MIN(CODIGO), 1, '2024-05-10', 1 FROM TBL_NATUREZA_OP");
    exec("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES (1, "
         "120, "
         "1, 1, 'N', 'N')");
    db::Transaction t(&Modulo->Conect);
    const linhas_nf::Resultado copiadas = linhas_nf::adicionaProdutos(
        Modulo->Conect, t, 1, linhas_nf::Documento::Venda, 1, [&t](const linhas_nf::Grava& grava) {
            grava(t, 1);
            return true;
        });
    t.Commit();
    EXPECT_EQ(copiadas.adicionadas, 3);
    EXPECT_EQ(rows("select BASE_ICMS, VALOR_ICMS, TOTAL_NF from CALCULA_NF(1)"),
              QStringList{"31,74|5,71|31,74"});
}
