#include "CadNfe_saidaU.h"
#include "ConvOrcamentoU.h"
#include "GeraNFeOrigem.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "NfeCriacao.h"
#include "NfeNovaNota.h"
#include "NfeOrdemFiscal.h"
#include "OSFixture.h"
#include "RegistraOSU.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Budget 1 of customer 1 (a final consumer in São Paulo) holds a brake pad (product 1) at 100,00 whose
// ICMS group taxes it at 18 % (CST 00); the NF-e editor and the budget conversion are registered.
class NfeOrdemOrcamentoTest : public OSTest {
protected:
    void SetUp() override {
        OSTest::SetUp();
        Registra_OS();
        FormRegistry::add<TFCadNfe_saida>();
        setRights(TFCadNfe_saida::kScreen, "X", "X", "X", "X");
        for (const char* sql : kNfeOrdemFiscal)
            exec(QString::fromUtf8(sql));
        exec("INSERT INTO TBL_SITUACAO_TRIB (CODIGO, CST, DESCRICAO, IMP_TRIBUTACAO) VALUES (9304, '00', "
             "'TRIBUTADA', 'ICMS')");
        exec(
            "UPDATE TBL_NF_GRUPOTRIB_ICMS SET CH_CST_N12 = 9304, CH_CST_FE_N12 = 9304, CH_CST_EX_N12 = 9304, "
            "MODBC_ICMS_N13 = '3', PICMS_N16 = 18, PICMS_FE_N16 = 18, PICMS_EX_N16 = 18 WHERE CODIGO = 930");
        exec("UPDATE TBL_PRODUTO SET NOME = 'PASTILHA DE FREIO' WHERE CODIGO = 1");
        exec("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG, VIROU_OS, CORTESIA, "
             "TIPO_DESC, VL_DESC, PERC_DESC) VALUES (1, '2024-05-10', 1, 1, 1, 'N', 'N', 'V', 0, 0)");
        exec("INSERT INTO TBL_PECA_OR (CHORCAMENTO, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 100)");
    }
    // The conversion dialog as the budget editor opens it, confirmed with Enter.
    void converte(int orcamento, int os) {
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* f = qobject_cast<TFConvOrcamento*>(w);
            ASSERT_NE(f, nullptr);
            prompter.expect(QString("A O.S. de número %1 foi criada.").arg(os));
            QTest::keyClick(f, Qt::Key_Return);
        });
        TForm* f = FormRegistry::create("TFConvOrcamento", nullptr, [orcamento](TForm* w) {
            w->setProperty("Cod_Orcamento", orcamento);
        });
        ASSERT_NE(f, nullptr);
        Abre_Form(f, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(prompter.pending(), 0);
    }
    QStringList icms(int nota) {
        return rows(QString("select CST_N12, VBC_ICMS_N15, PICMS_N16, VL_ICMS_N17 from TBL_NFE_PROD_SERV "
                            "where CHNFE = %1 order by CODIGO")
                        .arg(nota));
    }
};

} // namespace

// The order made from the budget is a sale, as the order window makes one: its NF-e bills the pad with
// CST 00 and 18,00 of ICMS on 100,00.
TEST_F(NfeOrdemOrcamentoTest, AnOrderFromABudgetBillsItsIcms) {
    converte(1, 1);
    EXPECT_EQ(rows("select TIPO_SAIDA from TBL_OS where CODIGO = 1"), QStringList{"V"});
    // handed on to the financial movement, as "Gera N.F." asks first
    exec("UPDATE TBL_OS SET CHCOD_MOVIMENTO = 51 WHERE CODIGO = 1");
    TFCadOS* f = open(false, 1);
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    const int nota = notaPeloBotao(f->sbNF);
    EXPECT_EQ(prompter.pending(), 0);
    ASSERT_GT(nota, 0);
    EXPECT_EQ(icms(nota), QStringList{"00|100|18|18"});
    EXPECT_EQ(
        rows(QString("select TIPO_SAIDA, VBC_ICMS_W03, VICMS_W04 from TBL_NFE where CODIGO = %1").arg(nota)),
        QStringList{"V|100|18"});
}

// An order that says neither sale nor return (one converted before the conversion wrote its kind) gets
// no NF-e without a word: the creation says why, nothing is written, and the order says the note was not
// made.
TEST_F(NfeOrdemOrcamentoTest, AnOrderWithoutItsKindIsToldAndGetsNoNote) {
    order(2, "CHCOD_MOVIMENTO = 52");
    exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (2, 1, 1, 100)");
    ASSERT_EQ(rows("select coalesce(TIPO_SAIDA, '-') from TBL_OS where CODIGO = 2"), QStringList{"-"});
    TFCadOS* f = open(false, 2);
    prompter.expect(GeraNFeOrigem::kQuestao, "Sim");
    prompter.expect(NfeCriacao::mensagemSemTipo("O", 2));
    prompter.expect(GeraNFeOrigem::kNaoCriada);
    QTest::mouseClick(f->sbNF, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(NfeCriacao::mensagemSemTipo("O", 2),
              QString::fromUtf8("A O.S. nº 2 não diz se é venda ou devolução (Tipo Saída vazio): sem isso os "
                                "itens da NF-e ficariam sem CST e sem ICMS."));
    EXPECT_EQ(scalar("select count(*) from TBL_NFE").toInt(), 0);
    EXPECT_EQ(scalar("select coalesce(CHNF_2, 0) from TBL_OS where CODIGO = 2").toInt(), 0);
    EXPECT_EQ(f->pnNFe->text(), QString("NFe não gerada"));
}
