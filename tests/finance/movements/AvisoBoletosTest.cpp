#include "AvisoBoletos.h"
#include "CadBaixaU.h"
#include "CadOSU.h"
#include "DbRadioGroup.h"
#include "LtMovimentoU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "MovimentoFixture.h"
#include "PurchaseDeletion.h"
#include "SaleDeletion.h"
#include "ServiceOrderDeletion.h"
#include "WindowInput.h"

#include <QRadioButton>
#include <QToolButton>

namespace {

const QString kConselhoCancelado =
    "Um boleto cancelado não pode ser impresso nem enviado; se preciso, gere um "
    "novo boleto com o valor e o vencimento de agora.";
const QString kConselhoAberto =
    "Um boleto em aberto ainda pode ser pago no banco: se foi o banco que o recebeu, "
    "marque-o como \"Baixado\"; se não, peça a baixa dele ao banco, para que o "
    "sacado não pague duas vezes.";

// An installment of 150,00 due 10/03/2024 on a slip of its own, with the document that holds its group.
class AvisoBoletosTest : public MovimentoTest {
protected:
    void SetUp() override {
        MovimentoTest::SetUp();
        os::Clock::setFixed(QDateTime(QDate(2024, 5, 20), QTime(9, 30)));
        confBoleto();
        FormRegistry::add<TFCadOS>();
        setRights(FormRegistry::screenOf("TFCadOS"), "X", "X", "X", "X");
        setRights(TFLtMovimento::kScreen, "X", "X", "X", "X");
        setRights(37, "X", "X", "X", "X");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, 'ABC-1234', "
             "1, "
             "'FIAT', 'UNO')");
    }
    void TearDown() override {
        MovimentoTest::TearDown();
        os::Clock::reset();
    }
    enum class Documento { Nenhum, OS, Venda, Compra };
    // Group `g`, one installment, held by document `g` of kind `d`; slip `boleto` stands for the
    // installment, or with `doDocumento` for the whole order or sale, as its "Gera Boleto" makes it.
    void parcelaComBoleto(int g, int boleto, Documento d, bool doDocumento = false) {
        const int origem = d == Documento::OS       ? 1
                           : d == Documento::Venda  ? 4
                           : d == Documento::Compra ? 5
                                                    : 0;
        parcela(g, g, 1, origem, {"150"});
        exec(QString("UPDATE TBL_MOVIMENTO SET CH_ORIGEM = %1 WHERE COD_MOVIMENTO = %1").arg(g));
        if (d == Documento::OS)
            exec(QString(
                     "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN, "
                     "CHCOD_MOVIMENTO) VALUES (%1, 1, 1, 1, 'N', 'N', '2024-03-01', %1)")
                     .arg(g));
        if (d == Documento::OS) {
            // the order is worth what its installment collects
            exec("UPDATE OR INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (1, "
                 "'TROCA', 'S-1', 'A', 150) MATCHING (CODIGO)");
            exec(QString("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (%1, 1, 1, 150)")
                     .arg(g));
        }
        if (d == Documento::Venda)
            exec(QString(
                     "INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
                     "CHCONDPAG, CHCOD_MOVIMENTO) VALUES (%1, 2, 'N', '2024-03-01', '2024-03-01', 1, 1, 1, "
                     "%1)")
                     .arg(g));
        if (d == Documento::Compra)
            exec(QString(
                     "INSERT INTO TBL_COMPRA (CODIGO, PAG, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG, "
                     "NUM_NF, DATA, DT_FATURAMENTO, CHCOD_MOVIMENTO) VALUES (%1, 'N', 'C', 1, 1, 'CP-%1', "
                     "'2024-03-01', '2024-03-01', %1)")
                     .arg(g));
        exec(QString("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                     "PORC_MULTA, PORC_JURO, CHCONFBOLETO, NUM_DOC, BAIXADO, ORIGEM_GERAL, CH_ORIGEM) VALUES "
                     "(%1, 1, 1, '2024-03-01', '2024-03-10', 150, 2, 1, 1, '%1', 'N', '%3', %2)")
                 .arg(boleto)
                 .arg(g)
                 .arg(!doDocumento         ? "M"
                      : d == Documento::OS ? "O"
                                           : "V"));
        if (!doDocumento)
            exec(QString("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (%1, %2, 150)")
                     .arg(boleto)
                     .arg(g));
    }
    // Settles installment `cod` in full at the counter through the movement editor.
    void baixaNoMovimento(int cod) {
        abre(pedido(false, cod, {}), [](TFCadMovimento* e) {
            digita(e->edValorPago, "150");
            QRadioButton* sim = e->rgBaixa->item(0);
            QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
            digita(e->edBanco->edLookup, "CAIXA");
            e->edNumDoc->setFocus();
            QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
        });
    }
    // Puts order `os` alone on the work list of "Baixa de O.S." and presses `botao` there.
    void baixaDeOS(int os, QPushButton* TFCadBaixa::*botao) {
        exec("DELETE FROM TBL_BAIXA");
        exec(QString("INSERT INTO TBL_BAIXA (CODIGO, CHOS) VALUES (%1, %1)").arg(os));
        auto* f = openEditor<TFCadBaixa>(false);
        QTest::mouseClick(f->*botao, Qt::LeftButton);
        delete f;
    }
    QString boleto(int codigo) {
        return rows(QString(
                        "select coalesce(CANCELADO, 'N'), coalesce(MOTIVO_CANCELAMENTO, '') from TBL_BOLETO "
                        "where CODIGO = %1")
                        .arg(codigo))
            .value(0);
    }
    static void digita(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, texto);
    }
};

} // namespace

// Whatever path deletes an installment that a slip stands for, or settles it in full, and whatever path
// deletes an order or a sale that a slip of its own stands for, or leaves it paid, the user is told once
// its action is committed: which slip, of what date and value, cancelled or still open at the bank, and
// why; nothing is left to be told again by the next action.
TEST_F(AvisoBoletosTest, EveryPathThatCancelsASlipOrLeavesItOpenTellsWhichAndWhyAfterItsCommit) {
    const struct {
        const char* caminho;
        Documento documento;
        QList<std::pair<QString, QString>> perguntas; // asked before the notice, with the button pressed
        std::function<void(int g)> trabalho;
        bool cancela;             // false: the slip stays open at the bank
        bool doDocumento = false; // the slip is the order's or the sale's own, not the installment's
    } casos[] = {
        {"\"Excluir Parcelas\" da O.S.",
         Documento::OS,
         {{MovementHandOff::kQuestao, "Sim"}},
         [this](int g) {
             TFCadOS* f = openEditor<TFCadOS>(false, g);
             QTest::mouseClick(f->sbApagaParc, Qt::LeftButton);
             delete f;
         },
         true},
        {"exclusão da O.S.", Documento::OS, {}, [](int g) { ServiceOrderDeletion(g).execute(); }, true},
        {"exclusão da venda", Documento::Venda, {}, [](int g) { SaleDeletion(g).execute(); }, true},
        {"exclusão da compra", Documento::Compra, {}, [](int g) { PurchaseDeletion(g).execute(); }, true},
        {"exclusão na lista de movimentos",
         Documento::Nenhum,
         {{TFCadMovimento::Msg_Excluir_Itens, "Sim"}, {"Tem certeza que deseja excluir?", "Sim"}},
         [this](int g) {
             auto* l = openList<TFLtMovimento>();
             ASSERT_TRUE(l->qryPrincipal.Locate("COD_MOVIMENTO", g));
             QTest::mouseClick(l->spExcluir, Qt::LeftButton);
             l->close();
         },
         true},
        {"baixa inteira no movimento", Documento::Nenhum, {}, [this](int g) { baixaNoMovimento(g); }, false},
        {"Baixa de O.S.",
         Documento::OS,
         {},
         [this](int g) { baixaDeOS(g, &TFCadBaixa::btnBaixarSomente); },
         false},
        {"boleto da O.S., exclusão da O.S.",
         Documento::OS,
         {},
         [](int g) { ServiceOrderDeletion(g).execute(); },
         true,
         true},
        {"boleto da venda, exclusão da venda",
         Documento::Venda,
         {},
         [](int g) { SaleDeletion(g).execute(); },
         true,
         true},
        {"boleto da venda, baixa da última parcela no movimento",
         Documento::Venda,
         {},
         [this](int g) { baixaNoMovimento(g); },
         false,
         true},
        {"boleto da O.S., Baixa de O.S.",
         Documento::OS,
         {},
         [this](int g) { baixaDeOS(g, &TFCadBaixa::btnBaixarSomente); },
         false,
         true},
        {"boleto da O.S., baixa de todas as O.S.",
         Documento::OS,
         {},
         [this](int g) { baixaDeOS(g, &TFCadBaixa::btnBaixarTodas); },
         false,
         true},
    };
    int g = 600, slip = 900;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        parcelaComBoleto(g, slip, c.documento, c.doDocumento);
        for (const auto& [texto, botao] : c.perguntas)
            prompter.expect(texto, botao);
        const QString inicio = QString("O boleto nº %1 (vencimento 10/03/2024, valor 150,00) ").arg(slip);
        const QString origem = !c.doDocumento                 ? QString("a parcela nº %1").arg(g)
                               : c.documento == Documento::OS ? QString("a O.S. nº %1").arg(g)
                                                              : QString("a venda nº %1").arg(g);
        const QString motivo = origem + (c.cancela       ? " foi excluída"
                                         : c.doDocumento ? " foi paga"
                                                         : " foi baixada");
        prompter.expect(c.cancela
                            ? inicio + "foi cancelado: " + motivo + ".\n" + kConselhoCancelado
                            : inicio + "continua em aberto no banco: " + motivo + ".\n" + kConselhoAberto);
        c.trabalho(g);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(boleto(slip), c.cancela ? "S|" + motivo : QString("N|"));
        EXPECT_EQ(Le_Aviso_Boletos(Modulo->Conect), QString()) << "told once";
        g += 10;
        ++slip;
    }
}

// A sale's own slip stands for the whole sale: settling one of its two installments at the counter leaves
// it unmentioned, for the customer still owes the other; settling the last one tells it.
TEST_F(AvisoBoletosTest, ADocumentsOwnSlipIsToldOnlyOnceItsLastOpenInstallmentIsSettled) {
    parcelaComBoleto(700, 950, Documento::Venda, true);
    parcela(701, 700, 2, 4, {"150"});
    baixaNoMovimento(700);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("select PAG from TBL_VENDA where CODIGO = 700"), QStringList{"N"});
    EXPECT_EQ(Le_Aviso_Boletos(Modulo->Conect), QString());

    prompter.expect("O boleto nº 950 (vencimento 10/03/2024, valor 150,00) continua em aberto no banco: a "
                    "venda nº 700 foi paga.\n" +
                    kConselhoAberto);
    baixaNoMovimento(701);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(boleto(950), "N|");
}
