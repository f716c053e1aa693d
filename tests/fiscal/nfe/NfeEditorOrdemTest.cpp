#include "CadNfe_saidaU.h"
#include "Database.h"
#include "DbCurrencyEdit.h"
#include "GeraNFeOrigem.h"
#include "ModalScript.h"
#include "NfeCriacao.h"
#include "NfeNovaNota.h"
#include "NfeOrdemFiscal.h"
#include "OSFixture.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <future>
#include <thread>

namespace {

// Order 1 with a movement, a part line and every fiscal row the NF-e request checks, and its note 7301
// awaiting validation; the NF-e editor registered under its class name.
class NfeEdOrdemTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        const char* const dados[] = {
            "INSERT INTO TBL_UNIDADE (CODIGO, DESCRICAO, SIGLA) VALUES (93, 'SEM SIGLA', ' ')",
            "INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, TPNF_B11, CHCLIENTE, STATUS_NFE_CURTO, "
            "STATUS_NFE) "
            "VALUES (7301, 'O', 1, 1, 1, 'N', 'NFE AGUARDANDO VALIDACAO')",
            "INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 20)",
        };
        order(1, "CHCOD_MOVIMENTO = 50, CHNF_2 = 7301");
        for (const char* sql : kNfeOrdemFiscal)
            exec(QString::fromUtf8(sql));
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
    ASSERT_TRUE(f->sbNF->isEnabled());
    EXPECT_EQ(f->pnNFe->text(), QString::fromUtf8("NF-e Aguardando Validação"));
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* e = input::activeAs<TFCadNfe_saida>(w);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->keyText(), "7301");
        EXPECT_EQ(e->Ch_Origem, 1);
        EXPECT_FALSE(e->Inclusao);
        EXPECT_FALSE(e->pcNfe->isTabVisible(e->pcNfe->indexOf(e->TabSheet2)));
        EXPECT_FALSE(e->PanelBtn1->isVisible());
        EXPECT_EQ(e->pnStatus->text(), QString::fromUtf8("NF-e Aguardando Validação"));
        db::Database other;
        other.Open(TModulo::connectParams(copy.mainPath()));
        db::Transaction t(&other);
        db::Query q(&other, &t);
        q.setSQL("UPDATE TBL_NFE SET STATUS_NFE_CURTO = 'E', STATUS_NFE = 'AUTORIZADO' WHERE CODIGO = 7301");
        q.ExecSQL();
        t.Commit();
        e->close();
    });
    QTest::mouseClick(f->sbNF, Qt::LeftButton);
    EXPECT_EQ(f->pnNFe->text(), QString::fromUtf8("NF-e com uso Autorizado"));
}

namespace {

// Order 2 of customer 1 with a movement, no note yet, two part lines of product 1 (60,00 with 1,00 off
// and 2 × 20,00) and a service line.
class NfeCrOrdemTest : public NfeEdOrdemTest {
protected:
    void SetUp() override {
        NfeEdOrdemTest::SetUp();
        order(2, "CHCOD_MOVIMENTO = 51, TIPO_SAIDA = 'V'");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO, VL_DESC, INFADPROD) VALUES (2, 1, 1, 60, 1, "
             "'LOTE 9')");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (2, 1, 2, 20)");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (2, 1, 1, 40)");
    }
    QStringList itens(int nota) {
        return rows(QString("select coalesce(CHOS, 0), coalesce(CHVENDA, 0), CPROD_I02, QTD_COM_I10, "
                            "VLUNIT_COM_I10A, VPROD_I11, VDESC_I17, INFADPROD_V01 from TBL_NFE_PROD_SERV "
                            "where CHNFE = %1 order by CODIGO")
                        .arg(nota));
    }
};

} // namespace

// An order opened without a note offers "Gera NFe." beside a grey, disabled panel.
TEST_F(NfeCrOrdemTest, AnOrderWithoutANoteShowsTheGreyPanel) {
    TFCadOS* f = open(false, 2);
    EXPECT_EQ(f->sbNF->text(), QString("Gera NFe."));
    EXPECT_EQ(f->pnNFe->text(), QString("NFe não gerada"));
    EXPECT_FALSE(f->pnNFe->isEnabled());
    EXPECT_TRUE(f->pnNFe->styleSheet().contains("gray")) << f->pnNFe->styleSheet().toStdString();
}

// "Gera N.F." and "Sim" build the note through the NF-e editor from the order's part lines (the service
// stays out) with its totals; the order keeps the note's key and shows its state.
TEST_F(NfeCrOrdemTest, GeraNFMakesTheNoteFromTheOrdersParts) {
    TFCadOS* f = open(false, 2);
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    const int nota = notaPeloBotao(f->sbNF, [](TFCadNfe_saida* e) {
        EXPECT_EQ(e->windowTitle(), QString::fromUtf8("Nota Fiscal Eletrônica de Saída"));
        EXPECT_EQ(e->pnStatus->text(), QString::fromUtf8("NF-e Aguardando Validação"));
        EXPECT_EQ(e->edTotalNfe->text(), QString("99,00"));
    });
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_GT(nota, 0);
    EXPECT_NE(nota, 7301);
    EXPECT_EQ(scalar("select CHNF_2 from TBL_OS where CODIGO = 2").toInt(), nota);
    EXPECT_EQ(
        rows(QString("select ORIGEM, CHORIGEM, CHCLIENTE, STATUS_NFE_CURTO, TPNF_B11, MODFRETE_X02, "
                     "coalesce(CHTRANSPORTADORA, 0), HISTORICO, VPROD_W07, VDESC_W10, VNF_W16 from TBL_NFE "
                     "where CODIGO = %1")
                 .arg(nota)),
        QStringList{QString::fromUtf8("O|2|1|N|1|9|0|O.S Nº. 2|100|1|99")});
    EXPECT_EQ(itens(nota), (QStringList{"2|0|1|1|60|60|1|LOTE 9", "2|0|1|2|20|40|0|"}));
    EXPECT_EQ(f->sbNF->text(), QString("NFe Cód.:%1").arg(nota));
    EXPECT_EQ(f->pnNFe->text(), QString::fromUtf8("NF-e Aguardando Validação"));
    EXPECT_TRUE(f->pnNFe->isEnabled());
}

// A line with ST whose state row has no ST rate gets an ST value of 0, never below: the note's total is
// its goods' value, and the user is told once which NCM and state lack the rate.
TEST_F(NfeCrOrdemTest, AMissingStRateNeverLowersTheNote) {
    exec("INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9303, '10', 'ST', "
         "'ICMS')");
    exec("UPDATE TBL_NF_GRUPOTRIB_ICMS SET CH_CST_N12 = 9303, CH_CST_FE_N12 = 9303, CH_CST_EX_N12 = 9303, "
         "PICMS_N16 = 18, PICMS_FE_N16 = 18, PICMS_EX_N16 = 18 WHERE CODIGO = 930");
    exec("UPDATE TBL_NF_NCM_ITENS_TRIBICMS SET IVA_N19 = 40, ALIQUOTA_ICMS_INTERNO_DESTINO = 0 WHERE "
         "CH_CLASFISCAL_NCM = 930");
    exec("UPDATE TBL_PECA SET VL_DESC = 0 WHERE CHOS = 2");
    TFCadOS* f = open(false, 2);
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    prompter.expect(
        QString::fromUtf8("Sem alíquota do ICMS ST no cadastro do NCM/SH para o estado de destino:\n"
                          "NCM/SH 87089990 - UF SP\n"
                          "O valor do ICMS ST desses itens ficou 0,00."));
    const int nota = notaPeloBotao(f->sbNF);
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_GT(nota, 0);
    EXPECT_EQ(rows(QString("select CST_N12, VBC_ICMS_N15, VL_ICMS_N17, VBCST_ICMS_N21, VICMSST_ICMS_N23 from "
                           "TBL_NFE_PROD_SERV where CHNFE = %1 order by CODIGO")
                       .arg(nota)),
              (QStringList{"10|60|10,8|84|0", "10|40|7,2|56|0"}));
    EXPECT_EQ(
        rows(QString("select VPROD_W07, VICMS_W04, VST_ICMS_W06, VNF_W16 from TBL_NFE where CODIGO = %1")
                 .arg(nota)),
        QStringList{"100|18|0|100"});
}

// Another workstation makes the order's note while this one is asked "Deseja incluir uma Nota Fiscal?";
// its note is still being written when "Sim" is pressed. The order's row is read under a lock: "Sim"
// waits for the other note, says so and opens it, and the order keeps one note.
TEST_F(NfeCrOrdemTest, TwoWorkstationsPressingGeraNFMakeOneNote) {
    TFCadOS* f = open(false, 2);
    std::promise<void> escrita;
    std::thread outra;
    PrompterComGancho p(GeraNFeOrigem::kQuestao, [&] {
        outra = std::thread([&] {
            db::Database d;
            d.Open(TModulo::connectParams(copy.mainPath()));
            {
                db::Transaction t(&d);
                db::Query q(&d, &t);
                q.setSQL(
                    "INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, TPNF_B11, CHCLIENTE, STATUS_NFE_CURTO, "
                    "STATUS_NFE) VALUES (7400, 'O', 2, 1, 1, 'N', 'NFE AGUARDANDO VALIDACAO')");
                q.ExecSQL();
                q.setSQL("UPDATE TBL_OS SET CHNF_2 = 7400 WHERE CODIGO = 2");
                q.ExecSQL();
                escrita.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                t.Commit();
            }
            d.Close();
        });
        escrita.get_future().wait();
    });
    p.expect(GeraNFeOrigem::kQuestao, "Sim");
    p.expect(NfeCriacao::mensagemExistente("O", 7400));
    const int nota = notaPeloBotao(f->sbNF);
    outra.join();
    EXPECT_EQ(p.pending(), 0);
    EXPECT_EQ(nota, 7400);
    EXPECT_EQ(scalar("select count(*) from TBL_NFE where ORIGEM = 'O' and CHORIGEM = 2").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from TBL_NFE_PROD_SERV").toInt(), 0);
    EXPECT_EQ(scalar("select CHNF_2 from TBL_OS where CODIGO = 2").toInt(), 7400);
    EXPECT_EQ(f->sbNF->text(), QString("NFe Cód.:7400"));
}
