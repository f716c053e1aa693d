/*
 * Tests the working session behind a borderô: the rates it proposes, the defaults it gives a new
 * title and its check for a cheque entered twice. The fixture opens a transaction, a query on
 * TBL_BORDERO and the session over both, so they all share one connection. Setup data goes in
 * through exec(), and abre() then loads the borderô that the session works on. Titles are posted
 * through the session's own query, and Commit() comes before the table is read back.
 */
#include "BorderoSessao.h"
#include "DbError.h"
#include "FaFactoringFixture.h"
#include "Field.h"
#include "Query.h"
#include "Transaction.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

// A borderô opened as the editor opens it, with its session on the same transaction.
class FbBorderoSessaoTest : public FaFactoringTest {
protected:
    void SetUp() override {
        FaFactoringTest::SetUp();
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) "
             "VALUES (7, 'EMITENTE', 'EMIT', 1, 'J')");
        exec("UPDATE TBL_CONFIG_FAC SET TX_ADVALOREM = 1.5, TX_CONSULTASERASA = 4.25, TX_IOF = 0.0041, "
             "TX_IOF_ADIC = 0.38, TX_IOF_PJ_SIMPLES = 0.00137, TX_IOF_ADIC_PJ_SIMPLES = 0.38, "
             "TX_IOF_PRODUTOR_RURAL = 0.0027, TX_IOF_ADIC_PRODUTOR_RURAL = 0.37, TX_IOF_PF = 0.00822, "
             "TX_IOF_ADIC_PF = 0.36 WHERE CODIGO = 1");
        transacao = std::make_unique<db::Transaction>(&Modulo->Conect);
        bordero = std::make_unique<db::Query>(&Modulo->Conect, transacao.get());
        bordero->setSQL("select * from TBL_BORDERO where CODIGO = :cod");
        up = std::make_unique<db::UpdateSql>("TBL_BORDERO", QStringList{"CODIGO"});
        // The query receives a bare pointer, so up has to outlive it. TearDown releases bordero
        // while up is still held by the fixture.
        bordero->setUpdateObject(up.get());
        sessao = std::make_unique<BorderoSessao>(Modulo->Conect, *transacao, *bordero);
    }
    void TearDown() override {
        // Release runs against the order of creation: the session uses the query and the
        // transaction, and the query uses the transaction. All three go before the base TearDown,
        // since they work on the module's connection.
        sessao.reset();
        bordero.reset();
        transacao.reset();
        FaFactoringTest::TearDown();
    }
    void abre(int codigo) {
        // Closing first makes Open() read the row again, so a change just made by exec(), such as
        // a new CARTEIRA, is seen even for the same key.
        bordero->Close();
        bordero->ParamByName("cod").setValue(codigo);
        bordero->Open();
    }
    std::unique_ptr<db::Transaction> transacao;
    std::unique_ptr<db::Query> bordero;
    std::unique_ptr<db::UpdateSql> up;
    std::unique_ptr<BorderoSessao> sessao;
};

TEST_F(FbBorderoSessaoTest, TheRegimePicksTheIofPairRoundedToFourDecimals) {
    // The settings have to be loaded first, because escolhe() takes its rates from qryConfig.
    sessao->Le_Config();
    struct Caso {
        const char* regime;
        BorderoIof::Escolha escolha;
        const char* iof;
        const char* adic;
    };
    using E = BorderoIof::Escolha;
    // Rounding shows in SN, where 0.00137 becomes 0,0014, and in PL, where 0.00822 becomes 0,0082.
    // PF gets its own outcome with zero rates although the settings hold a pair for it, and an
    // empty or unknown regime gives Nenhuma.
    const Caso casos[] = {{"LR", E::Taxas, "0,0041", "0,38"}, {"LP", E::Taxas, "0,0041", "0,38"},
                          {"SN", E::Taxas, "0,0014", "0,38"}, {"PR", E::Taxas, "0,0027", "0,37"},
                          {"PL", E::Taxas, "0,0082", "0,36"}, {"PF", E::PessoaFisica, "0", "0"},
                          {"", E::Nenhuma, "0", "0"},         {"XX", E::Nenhuma, "0", "0"}};
    for (const Caso& c : casos) {
        const BorderoIof r = BorderoIof::escolhe(c.regime, sessao->qryConfig);
        EXPECT_EQ(r.escolha, c.escolha) << c.regime;
        EXPECT_EQ(r.iof.toString(), c.iof) << c.regime;
        EXPECT_EQ(r.iofAdic.toString(), c.adic) << c.regime;
    }
}

TEST_F(FbBorderoSessaoTest, SettingsWithoutContractedCompanyStillGiveTheRates) {
    exec("UPDATE TBL_CONFIG_FAC SET CHCONTRATADA = NULL, CHCONTRATADA_REP1 = NULL WHERE CODIGO = 1");
    exec("UPDATE TBL_CLIENTE SET ENQUADRAMENTO_FISCAL = 'LP' WHERE CODIGO = 1");
    ASSERT_TRUE(sessao->Le_Contrato(1));
    // The purchase rate, interest type and days match the contract, while the ad valorem of 1,50
    // comes from the settings, not from the contract's limits of 1 and 2. The client's regime LP
    // selects the IOF of 0,0041.
    const BorderoTaxas t = sessao->Taxas_Novo();
    EXPECT_EQ(t.txCompra.toString(2), "3,00");
    EXPECT_EQ(t.tipoJuros, "C");
    EXPECT_EQ(t.diasFlt, 2);
    EXPECT_EQ(t.txAdvalorem.toString(2), "1,50");
    EXPECT_EQ(t.iof.iof.toString(), "0,0041");
    EXPECT_EQ(sessao->Despesa_Titulo().toString(2), "4,25");
    EXPECT_TRUE(sessao->qryConfig.FieldByName("NOME").IsNull());
}

TEST_F(FbBorderoSessaoTest, ANewTitleTakesTheBorderoDefaultsAndADuplicateChequeIsRefused) {
    cheque(31);
    exec("UPDATE TBL_CHEQUE SET CHEMITENTE = 7 WHERE CODIGO = 31");
    // The wallet decides the collection defaults: C gives SC and C, D gives EE and N. Each draft
    // is cancelled so that the next round can reopen the borderô.
    for (const char* carteira : {"C", "D"}) {
        exec(QString("UPDATE TBL_BORDERO SET CARTEIRA = '%1' WHERE CODIGO = 1").arg(carteira));
        abre(1);
        sessao->Abre_Titulos();
        sessao->Novo_Titulo();
        db::Query& t = sessao->qryTitulos;
        EXPECT_EQ(t.FieldByName("CARTEIRA").AsString(), carteira);
        EXPECT_EQ(t.FieldByName("DT_BASE").AsDate(), QDate(2026, 2, 2));
        EXPECT_EQ(t.FieldByName("TX_COMPRA_MES").AsMoney().toString(2), "3,00");
        EXPECT_EQ(t.FieldByName("VL_DESPESAS").AsMoney().toString(2), "4,25");
        EXPECT_EQ(t.FieldByName("STATUS_CALC").AsString(), "A");
        EXPECT_EQ(t.FieldByName("COBRANCA_CLIENTE_TIPO").AsString(), QString(carteira) == "C" ? "SC" : "EE");
        EXPECT_EQ(t.FieldByName("COBRANCA_CLIENTE_REALIZADA").AsString(),
                  QString(carteira) == "C" ? "C" : "N");
        t.Cancel();
    }
    sessao->Novo_Titulo();
    sessao->qryTitulos.FieldByName("CHCHEQUE").setValue(31);
    sessao->qryTitulos.FieldByName("VL_ORIGINAL").setValue(100);
    int gravado = 0;
    // The signal hands over the key of the stored title, which the test did not choose and needs
    // for the lookup below.
    QObject::connect(sessao.get(), &BorderoSessao::tituloGravado, [&](int c) { gravado = c; });
    sessao->qryTitulos.Post();
    sessao->Commit();
    EXPECT_GT(gravado, 0);
    EXPECT_EQ(
        scalar(QString("select CHBORDERO from TBL_BORDERO_ITENS where CODIGO = %1").arg(gravado)).toInt(), 1);

    sessao->Novo_Titulo();
    sessao->qryTitulos.FieldByName("CHCHEQUE").setValue(31);
    prompter.expect(BorderoSessao::kMsgChequeInserido);
    // The refusal shows its message and aborts the post, leaving the draft open, so it is
    // cancelled before the titles are reopened.
    EXPECT_THROW(sessao->qryTitulos.Post(), db::EAbort);
    sessao->qryTitulos.Cancel();
    // editing the posted title never runs the check
    sessao->Abre_Titulos();
    sessao->qryTitulos.Edit();
    sessao->qryTitulos.FieldByName("VL_ORIGINAL").setValue(120);
    sessao->qryTitulos.Post();
    sessao->Commit();
    // Still one row: the edit updated the title already stored, though its cheque is in the
    // borderô.
    EXPECT_EQ(scalar("select count(*) from TBL_BORDERO_ITENS where CHBORDERO = 1").toInt(), 1);
}
