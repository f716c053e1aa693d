#include "DbDateEdit.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "ModuloU.h"
#include "MovDocumentos.h"
#include "MovimentoFixture.h"
#include "WindowInput.h"

#include <QRadioButton>

namespace {

const QString kConselho = "Um boleto cancelado não pode ser impresso nem enviado; se preciso, gere um novo "
                          "boleto com o valor e o vencimento de agora.";

} // namespace

// A receivable's slip follows its installment in the movement editor: a payment of part of it, a new due
// date, a changed item or its deletion cancels the slip in the same save and the user is told which slip
// and why; a save that changes neither leaves the slip as it is.
class MovBoletoTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        confBoleto();
    }
    void TearDown() override {
        MovimentoTest::TearDown();
        os::Clock::reset();
    }
    // Installment `cod` of 150,00 due 10/03/2024 on slip `boleto` of the same value and date.
    void parcelaComBoleto(int cod, int boleto, const char* baixado = "N") {
        parcela(cod, cod, 1, 0, {"150"});
        exec(QString("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                     "PORC_MULTA, PORC_JURO, CHCONFBOLETO, NUM_DOC, BAIXADO, ORIGEM_GERAL, CH_ORIGEM) VALUES "
                     "(%1, 1, 1, '2024-03-01', '2024-03-10', 150, 2, 1, 1, '%1', '%2', 'M', %3)")
                 .arg(boleto)
                 .arg(baixado)
                 .arg(cod));
        exec(QString("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (%1, %2, 150)")
                 .arg(boleto)
                 .arg(cod));
    }
    // The slip's state: cancelled or not, and why.
    QString boleto(int codigo) {
        return rows(QString("select coalesce(CANCELADO, 'N'), coalesce(MOTIVO_CANCELAMENTO, '') from "
                            "TBL_BOLETO where CODIGO = %1")
                        .arg(codigo))
            .value(0);
    }
    static void digita(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
    // Settles the installment on CAIXA with "Valor Pago" `pago` and "Data Venc." `vencimento`, then Ctrl+S.
    static void paga(TFCadMovimento* e, const QString& pago, const QString& vencimento) {
        digita(e->edValorPago, pago);
        QRadioButton* sim = e->rgBaixa->item(0);
        QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
        digita(e->edBanco->edLookup, "CAIXA");
        e->edNumDoc->setFocus();
        if (!vencimento.isEmpty()) digita(e->edDataVenc, QString(vencimento).remove('/'));
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    }
    static void novoVencimento(TFCadMovimento* e, const QString& data) {
        auto* vencimento = e->findChild<ui::DbDateEdit*>("DT_VENCIMENTO");
        ASSERT_NE(vencimento, nullptr);
        input::retype(vencimento, data);
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    }
};

TEST_F(MovBoletoTest, AnInstallmentPaidInPartMovedChangedOrDeletedCancelsItsSlipAndNamesIt) {
    const struct {
        const char* caso;
        std::function<void(TFCadMovimento*)> trabalho;
        QList<std::pair<QString, QString>> mensagens; // shown before the slip's, with the button pressed
        QString motivo;                               // empty: the slip stays open
    } casos[] = {
        {"pago em parte",
         [](TFCadMovimento* e) { paga(e, "100", "20/06/2024"); },
         {{"foi gerada com a diferença.", "OK"}},
         "o valor da parcela 1 (Cód. Movimento %1) passou de 150,00 para 100,00"},
        {"novo vencimento",
         [](TFCadMovimento* e) { novoVencimento(e, "20/03/2024"); },
         {},
         "o vencimento da parcela 1 (Cód. Movimento %1) passou de 10/03/2024 para 20/03/2024"},
        {"item alterado",
         [this](TFCadMovimento* e) {
             dialogoItens([](TFCadAuxItensMov* d) {
                 digita(d->edValor, "120");
                 QTest::mouseClick(d->spOk, Qt::LeftButton);
             });
             clica(e->spEditaItens);
         },
         {},
         "o valor da parcela 1 (Cód. Movimento %1) passou de 150,00 para 120,00"},
        {"excluída",
         [](TFCadMovimento* e) { QTest::keyClick(e, Qt::Key_D, Qt::ControlModifier); },
         {{TFCadMovimento::Msg_Excluir_Itens, "Sim"}, {"Tem certeza que deseja excluir?", "Sim"}},
         "a parcela 1 (Cód. Movimento %1) foi excluída"},
        {"histórico",
         [](TFCadMovimento* e) {
             auto* historico = e->findChild<ui::DbMemo*>("HISTORICO");
             ASSERT_NE(historico, nullptr);
             historico->setFocus();
             QTest::keyClicks(historico, "PAGA NA LOJA");
             QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
         },
         {},
         {}},
    };
    int cod = 500, slip = 900;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        parcelaComBoleto(cod, slip);
        for (const auto& [texto, botao] : c.mensagens)
            prompter.expect(texto, botao);
        const QString motivo = c.motivo.isEmpty() ? QString() : c.motivo.arg(cod);
        if (!motivo.isEmpty())
            prompter.expect(
                QString("O boleto nº %1 (vencimento 10/03/2024, valor 150,00) foi cancelado: %2.\n")
                    .arg(slip)
                    .arg(motivo) +
                kConselho);
        abre(pedido(false, cod, {}), [&](TFCadMovimento* e) {
            c.trabalho(e);
            EXPECT_EQ(prompter.pending(), 0);
        });
        EXPECT_EQ(boleto(slip), (motivo.isEmpty() ? "N|" : "S|" + motivo));
        // the movement editor's "Boleto" offers a new slip in place of a cancelled one
        EXPECT_EQ(mov_documentos::Boleto_Existente(cod), motivo.isEmpty() ? slip : 0);
        ++cod;
        ++slip;
    }
}

// A slip already settled is paid history: the installment's later change leaves it alone.
TEST_F(MovBoletoTest, ASettledSlipIsLeftAsItIs) {
    parcelaComBoleto(500, 900, "S");
    abre(pedido(false, 500, {}), [](TFCadMovimento* e) { novoVencimento(e, "20/03/2024"); });
    EXPECT_EQ(boleto(900), "N|");
    EXPECT_EQ(rows("select DT_VENCIMENTO from TBL_MOVIMENTO where COD_MOVIMENTO = 500"),
              QStringList{"20/03/2024"});
}

// The slip is cancelled inside the save's transaction: a save that fails after the installment was
// reduced (the difference's item is refused by the database) leaves the slip open.
TEST_F(MovBoletoTest, ASaveThatFailsAfterTheInstallmentChangedLeavesTheSlipOpen) {
    parcelaComBoleto(500, 900);
    exec("CREATE EXCEPTION EX_TESTE 'falha forçada'");
    exec("CREATE TRIGGER TESTE_FALHA FOR TBL_ITENS_MOV ACTIVE BEFORE INSERT POSITION 99 AS BEGIN "
         "IF (NEW.VALOR = 50) THEN EXCEPTION EX_TESTE; END");
    abre(pedido(false, 500, {}), [&](TFCadMovimento* e) {
        prompter.expect("falha forçada");
        paga(e, "100", "20/06/2024");
        EXPECT_EQ(prompter.pending(), 0);
        prompter.expect("Deseja Salvar as alterações?", "Não");
    });
    EXPECT_EQ(boleto(900), "N|");
    EXPECT_EQ(rows("select VALOR_TOTAL from TBL_MOVIMENTO where CH_MOV_PARC1 = 500"), QStringList{"150"});
}

// "Excluir Parcelas" removes installment 2 and its items: its slip is cancelled as deleted, not as an
// installment whose value dropped to nothing on the way.
TEST_F(MovBoletoTest, ExcluirParcelasCancelsTheSlipOfAnInstallmentItRemoves) {
    parcela(520, 520, 1, 0, {"100"});
    parcela(521, 520, 2, 0, {"150"});
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, CHCONFBOLETO, NUM_DOC) VALUES (920, 1, 1, '2024-03-01', '2024-03-10', 150, 2, 1, 1, "
         "'920')");
    exec("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (920, 521, 150)");
    abre(pedido(false, 520, {}), [&](TFCadMovimento* e) {
        prompter.expect(TFCadMovimento::Msg_Apagar_Parcelas, "Sim")
            .expect("O valor das parcelas geradas não pode voltar para a parcela 1.", "Sim")
            .expect("O boleto nº 920 (vencimento 10/03/2024, valor 150,00) foi cancelado: a parcela 2 (Cód. "
                    "Movimento 521) "
                    "foi excluída.\n" +
                    kConselho);
        clica(e->spExcluiParcelas);
        EXPECT_EQ(prompter.pending(), 0);
    });
    EXPECT_EQ(boleto(920), "S|a parcela 2 (Cód. Movimento 521) foi excluída");
}
