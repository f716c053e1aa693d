/*
 * Follows a service order to its fiscal note and back, with the note's state changed from outside
 * in between. SetUp writes the order, the fiscal rows and the note, then registers the editor the
 * order opens. The test queues a script, clicks the order's button and lets the script check,
 * disturb and close the editor while the click is still waiting. Only when the click returns is
 * the order's panel read again.
 */
#include "CadNfe_saidaU.h"
#include "Database.h"
#include "ModalScript.h"
#include "OSFixture.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Order 1 with a movement, a part line and every fiscal row the NF-e request checks, and its note 7301
// awaiting validation; the NF-e editor registered under its class name.
class NfeEdOrdemTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        // The order matters: the tax situations and the classification come before the groups and
        // the product that name their keys. The ICMS group takes its origin and natures from MIN
        // over two joined tables, which gives exactly one row whatever those tables hold.
        const char* const dados[] = {
            "UPDATE TBL_CLIENTE SET CPF = '123.456.789-09', TIPO_CONSUMIDORFINAL = 'S', "
            "ENDDEST_LOGRADOURO_E06 = "
            "'RUA B', ENDDEST_NUMERO_E07 = '20', ENDDEST_BAIRRO_E09 = 'CENTRO', ENDDEST_CODMUNICIPIO_E10 = "
            "'3550308' WHERE CODIGO = 1",
            "INSERT INTO TBL_CLASSIF_FISCAL (CODIGO, CL_FISC, DESCRICAO) VALUES (930, '87089990', 'PARTES')",
            "INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9301, '03', "
            "'UNIDADE', "
            "'PIS')",
            "INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9302, '03', "
            "'UNIDADE', "
            "'COFINS')",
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
            "VALUES "
            "(930, 'SP', 930)",
            "UPDATE TBL_PRODUTO SET CHCLASSIF_FISCAL_SAI = 930, CH_GRUPO_TRIB_PISCOFINS = 930, "
            "ALIQUOTA_PIS_REAIS = "
            "0.30, ALIQUOTA_COFINS_REAIS = 1.5, SUJEITO_IPI = 'N' WHERE CODIGO = 1",
            "INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA) VALUES (93, 'SEM SIGLA', ' ')",
            "INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, TPNF_B11, CHCLIENTE, STATUS_NFE_CURTO, "
            "STATUS_NFE) "
            "VALUES (7301, 'O', 1, 1, 1, 'N', 'NFE AGUARDANDO VALIDACAO')",
            "INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 20)",
        };
        // Goes in before the loop, whose note and part line refer to order 1. Its CHNF_2 already
        // names note 7301, which the loop inserts later.
        order(1, "CHCOD_MOVIMENTO = 50, CHNF_2 = 7301");
        for (const char* sql : dados)
            exec(QString::fromUtf8(sql));
        FormRegistry::add<TFCadNfe_saida>();
        setRights(TFCadNfe_saida::kScreen, "X", "X", "X", "X");
    }
};

} // namespace

// "Gera N.F." of an order with a note opens the NF-e editor on it, without navigation and the service
// totals; a state the NF-e program wrote meanwhile shows in the order's panel once the editor closes.
TEST_F(NfeEdOrdemTest, OrderOpensItsNoteAndShowsTheStateWrittenMeanwhile) {
    TFCadOS* f = open(false, 1);
    // A click on a disabled button opens nothing, and the script would be left without a window,
    // so the test stops here.
    ASSERT_TRUE(f->sbNF->isEnabled());
    // The panel has its own wording; the stored STATUS_NFE is 'NFE AGUARDANDO VALIDACAO'.
    EXPECT_EQ(f->pnNFe->text(), QString::fromUtf8("NF-e Aguardando Validação"));
    ModalScript script;
    // Queued before the click, because the click does not return until the editor is closed.
    script.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadNfe_saida>(w);
        // A failed ASSERT leaves only this lambda, not the test.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->keyText(), "7301");
        EXPECT_EQ(e->Ch_Origem, 1);
        EXPECT_FALSE(e->Inclusao);
        EXPECT_FALSE(e->pcNfe->isTabVisible(e->pcNfe->indexOf(e->TabSheet2)));
        EXPECT_FALSE(e->PanelBtn1->isVisible());
        EXPECT_EQ(e->pnStatus->text(), QString::fromUtf8("NF-e Aguardando Validação"));
        // The change is made on a separate attachment, so neither open window learns of it from
        // its own queries.
        db::Database other;
        other.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&other);
        db::Query q(&other, &t);
        q.setSQL("UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'E', STATUS_NFE = 'AUTORIZADO' WHERE CODIGO = 7301");
        q.ExecSQL();
        // Must come before the close: the order reads the state once the editor is gone, and an
        // uncommitted update would not be visible to it.
        t.Commit();
        e->close();
    });
    QTest::mouseClick(f->sbNF, Qt::LeftButton);
    // The state went from 'N' to 'E' without a click on the order in between, so this text can
    // only come from a fresh read.
    EXPECT_EQ(f->pnNFe->text(), QString::fromUtf8("NF-e com uso Autorizado"));
}
