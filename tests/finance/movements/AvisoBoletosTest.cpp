#include "AvisoBoletos.h"
#include "CadBaixaU.h"
#include "CadChequeU.h"
#include "CadOSU.h"
#include "DbRadioGroup.h"
#include "LtMovimentoU.h"
#include "ModuloU.h"
#include "MovementHandOff.h"
#include "MovimentoFixture.h"
#include "PurchaseDeletion.h"
#include "SaleDeletion.h"
#include "ServiceOrderDeletion.h"
#include "WindowFit.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <gtest/gtest-spi.h>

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
    // As the lists run a deletion: one guarded action of the window.
    static void guardada(const std::function<void()>& acao) { TForm::runGuarded(acao); }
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
        {"exclusão da O.S.",
         Documento::OS,
         {},
         [](int g) { guardada([g] { ServiceOrderDeletion(g).execute(); }); },
         true},
        {"exclusão da venda",
         Documento::Venda,
         {},
         [](int g) { guardada([g] { SaleDeletion(g).execute(); }); },
         true},
        {"exclusão da compra",
         Documento::Compra,
         {},
         [](int g) { guardada([g] { PurchaseDeletion(g).execute(); }); },
         true},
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
         [](int g) { guardada([g] { ServiceOrderDeletion(g).execute(); }); },
         true,
         true},
        {"boleto da venda, exclusão da venda",
         Documento::Venda,
         {},
         [](int g) { guardada([g] { SaleDeletion(g).execute(); }); },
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
        const QString origem = !c.doDocumento ? QString("a parcela 1 (Cód. Movimento %1)").arg(g)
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

// A sale's own slip stands for the whole sale: settling one of its two installments at the counter (100,00
// of it, then the rest) leaves it open at the bank for money the customer no longer owes there, and each
// settlement tells it as an installment's own slip is told; the last one says the sale is paid too.
TEST_F(AvisoBoletosTest, ADocumentsOwnSlipIsToldWheneverOneOfItsInstallmentsIsSettled) {
    parcelaComBoleto(700, 950, Documento::Venda, true);
    parcela(701, 700, 2, 4, {"150"});
    exec("UPDATE TBL_MOVIMENTO SET CH_ORIGEM = 700 WHERE COD_MOVIMENTO = 701");
    const QString inicio =
        "O boleto nº 950 (vencimento 10/03/2024, valor 150,00) continua em aberto no banco: ";
    prompter.expect("foi gerada com a diferença.")
        .expect(inicio + "a parcela 1 (Cód. Movimento 700) da venda nº 700 foi baixada.\n" + kConselhoAberto);
    abre(pedido(false, 700, {}), [](TFCadMovimento* e) {
        digita(e->edValorPago, "100");
        QRadioButton* sim = e->rgBaixa->item(0);
        QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
        digita(e->edBanco->edLookup, "CAIXA");
        e->edNumDoc->setFocus();
        digita(e->edDataVenc, "10042024");
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("select PAG from TBL_VENDA where CODIGO = 700"), QStringList{"N"});
    const int diferenca =
        scalar("select COD_MOVIMENTO from TBL_MOVIMENTO where CH_MOV_PARC1 = 700 and PARCELA = 3").toInt();
    ASSERT_GT(diferenca, 0);

    prompter.expect(inicio + "a parcela 2 (Cód. Movimento 701) da venda nº 700 foi baixada.\n" +
                    kConselhoAberto);
    baixaNoMovimento(701);
    // the last one: the sale paid says it all
    prompter.expect(inicio + "a venda nº 700 foi paga.\n" + kConselhoAberto);
    abre(pedido(false, diferenca, {}), [](TFCadMovimento* e) {
        QRadioButton* sim = e->rgBaixa->item(0);
        QTest::mouseClick(sim, Qt::LeftButton, {}, QPoint(6, sim->height() / 2));
        digita(e->edBanco->edLookup, "CAIXA");
        e->edNumDoc->setFocus();
        QTest::keyClick(e, Qt::Key_S, Qt::ControlModifier);
    });
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("select PAG from TBL_VENDA where CODIGO = 700"), QStringList{"S"});
    EXPECT_EQ(boleto(950), "N|");
}

// A borderô title's own slip ("Gera Boleto" of the title) stands for the title: the title settled, its
// receivable paid at the counter or the title marked "Baixado (OK)" in its editor, tells the slip as still
// open at the bank, as a settled installment and a repurchase do.
TEST_F(AvisoBoletosTest, ABorderoTitleSettledTellsItsSlipStaysOpenAtTheBankWhicheverWindowSettlesIt) {
    FormRegistry::add<TFCadCheque>();
    setRights(TFCadCheque::kScreen, "X", "X", "X", "X");
    exec(
        "INSERT INTO TBL_CONTRATO_FAC (CODIGO, DT_CADASTRO, DT_VALIDADE, CHCONTRATANTE, CHCONTRATANTE_REP1, "
        "TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, PRAZO_RECOMPRATITULOS_HORAS, "
        "QTD_DIAS_COMP_CHEQUE, MULTA_DEVOLUCAO, JUROS_MORATORIOS, VL_CONTRATO, TX_ADVALOREM_INFERIOR, "
        "TX_ADVALOREM_SUPERIOR) VALUES (1, '2024-01-05', '2025-01-05', 1, 1, 3, 10000, 'C', 48, 48, 2, 2, 1, "
        "50000, 1, 2)");
    exec("INSERT INTO TBL_BORDERO (CODIGO, CHCONTRATO_FAC, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, "
         "TIPO_JUROS, TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) VALUES (1, 1, "
         "'D', '2024-02-02', '2024-02-02', 3, 'C', 1, 2, 0.0041, 0.38, 'N', 'N')");
    const struct {
        const char* caminho;
        std::function<void(int g, int cheque)> baixa;
    } casos[] = {
        {"baixa do recebível no movimento", [this](int g, int) { baixaNoMovimento(g); }},
        {"\"Baixado (OK)\" no cadastro de títulos",
         [](int, int cheque) {
             auto* c = input::showForm<TFCadCheque>([cheque](TFCadCheque& e) {
                 e.Inclusao = false;
                 e.Cod_Registro = cheque;
             });
             QRadioButton* ok = c->rgSituacao->item(1);
             QTest::mouseClick(ok, Qt::LeftButton, {}, QPoint(6, ok->height() / 2));
             QTest::keyClick(c, Qt::Key_S, Qt::ControlModifier);
             delete c;
         }},
    };
    int g = 800, slip = 980;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        const int cheque = g, titulo = g;
        parcela(g, g, 1, 10, {"150"});
        exec(QString("UPDATE TBL_MOVIMENTO SET CH_ORIGEM = %1 WHERE COD_MOVIMENTO = %1").arg(g));
        exec(QString(
                 "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, "
                 "CARTEIRA, SITUACAO, STATUS, CHCLIENTE, CHEMITENTE, CHMOVIMENTO, NUMERO_NF) VALUES (%1, "
                 "'T-%1', 'BANCO', '2024-03-06', '2024-03-06', 150, 'C', 'D', 'AB', 'PD', 1, 1, %1, '555')")
                 .arg(cheque));
        exec(
            QString("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_VENCIMENTO, "
                    "DT_VENC_ORI, DT_BASE, DT_PREVBAIXA, QTD_DIAS_FLT, TIPO_JUROS, TX_COMPRA_MES, TX_IOF, "
                    "TX_IOF_ADIC, TX_ADVALOREM, VL_ORIGINAL, VL_DESPESAS, STATUS_CALC, CHCOD_MOVIMENTO) "
                    "VALUES (%1, 1, %2, 'D', '2024-03-06', '2024-03-06', '2024-02-02', '2024-03-10', 2, 'C', "
                    "3, 0.0041, 0.38, 1, 150, 0, 'F', %3)")
                .arg(titulo)
                .arg(cheque)
                .arg(g));
        exec(QString("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                     "PORC_MULTA, PORC_JURO, CHCONFBOLETO, NUM_DOC, BAIXADO, ORIGEM_GERAL, CH_ORIGEM) VALUES "
                     "(%1, 1, 1, '2024-03-01', '2024-03-10', 150, 2, 1, 1, '%1', 'N', 'C', %2)")
                 .arg(slip)
                 .arg(titulo));
        prompter.expect(QString("O boleto nº %1 (vencimento 10/03/2024, valor 150,00) continua em aberto no "
                                "banco: o título nº T-%2 foi baixado.\n")
                            .arg(slip)
                            .arg(cheque) +
                        kConselhoAberto);
        c.baixa(g, cheque);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(rows(QString("select SITUACAO from TBL_CHEQUE where CODIGO = %1").arg(cheque)),
                  QStringList{"OK"});
        EXPECT_EQ(boleto(slip), "N|");
        g += 10;
        ++slip;
    }
}

namespace {

// Shows each notice of slips in the program's own message box, at the size it opens with, and notes what a
// user sees of it; the questions go on to the scripted prompter.
class CaixaDoAviso : public ui::Prompter {
public:
    CaixaDoAviso() { anterior_ = ui::Prompter::install(this); }
    ~CaixaDoAviso() override { ui::Prompter::install(anterior_); }
    ui::PromptAnswer ask(const ui::Prompt& p) override {
        if (!p.text.startsWith("O boleto nº")) return anterior_->ask(p);
        ui::MessageDialog caixa(p);
        caixa.show();
        texto = caixa.textLabel()->text();
        cabe = window_fit::fitsScreen(&caixa);
        okVisivel = window_fit::shownWhole(caixa.buttons().value(0));
        rola = caixa.findChild<QScrollArea*>("textArea") != nullptr;
        ui::PromptAnswer a;
        a.button = 0;
        return a;
    }
    QString texto;
    bool cabe = false, okVisivel = false, rola = false;

private:
    ui::Prompter* anterior_ = nullptr;
};

} // namespace

// "Excluir Parcelas" of an order whose 60 installments each stand on a slip tells all 60 in one notice
// that fits a 768-line screen: the list scrolls inside a box that fits, its advice in it and its "OK" in
// sight.
TEST_F(AvisoBoletosTest, ANoticeOfManySlipsScrollsInsideABoxThatFits) {
    // order 600 of 150,00 in 60 installments of 2,50, each on a slip of its own
    parcelaComBoleto(600, 900, Documento::OS);
    exec("UPDATE TBL_ITENS_BOLETO SET VALOR = 2.50 WHERE CHBOLETO = 900");
    exec("UPDATE TBL_ITENS_MOV SET VALOR = 2.50 WHERE CH_COD_MOVIMENTO = 600");
    for (int i = 1; i < 60; ++i) {
        parcela(600 + i, 600, i + 1, 1, {"2.50"});
        exec(QString("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                     "PORC_MULTA, PORC_JURO, CHCONFBOLETO, NUM_DOC, BAIXADO, ORIGEM_GERAL, CH_ORIGEM) VALUES "
                     "(%1, 1, 1, '2024-03-01', '2024-03-10', 2.50, 2, 1, 1, '%1', 'N', 'M', %2)")
                 .arg(900 + i)
                 .arg(600 + i));
        exec(QString("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (%1, %2, 2.50)")
                 .arg(900 + i)
                 .arg(600 + i));
    }
    CaixaDoAviso caixa;
    prompter.expect(MovementHandOff::kQuestao, "Sim");
    TFCadOS* f = openEditor<TFCadOS>(false, 600);
    QTest::mouseClick(f->sbApagaParc, Qt::LeftButton);
    delete f;
    EXPECT_EQ(prompter.pending(), 0);
    const QStringList linhas = caixa.texto.split('\n');
    ASSERT_EQ(linhas.size(), 61);
    EXPECT_EQ(linhas.first(),
              "O boleto nº 900 (vencimento 10/03/2024, valor 2,50) foi cancelado: a parcela 1 "
              "(Cód. Movimento 600) foi excluída.");
    EXPECT_EQ(linhas.at(59),
              "O boleto nº 959 (vencimento 10/03/2024, valor 2,50) foi cancelado: a parcela 60 "
              "(Cód. Movimento 659) foi excluída.");
    EXPECT_EQ(linhas.last(), kConselhoCancelado);
    EXPECT_TRUE(caixa.rola);
    EXPECT_TRUE(caixa.cabe);
    EXPECT_TRUE(caixa.okVisivel);
}

// The window base tells the notice once the action that committed it ends: an action of no window leaves it
// waiting in TBL_BOLETO_AVISO, and the test fixtures fail the test that leaves it there.
TEST_F(AvisoBoletosTest, ANoticeLeftPendingFailsTheTest) {
    parcelaComBoleto(600, 900, Documento::Nenhum);
    exec("UPDATE TBL_MOVIMENTO SET DT_VENCIMENTO = '2024-03-20' WHERE COD_MOVIMENTO = 600");
    testing::TestPartResultArray falhas;
    {
        testing::ScopedFakeTestPartResultReporter relator(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &falhas);
        expectNoSlipNoticePending();
    }
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(QString::fromStdString(falhas.GetTestPartResult(0).message())
                    .contains("a notice of slips was left pending: 900|o vencimento da parcela 1 (Cód. "
                              "Movimento 600) passou de 10/03/2024 para 20/03/2024"));
    // the next guarded action tells it
    prompter.expect("O boleto nº 900 (vencimento 10/03/2024, valor 150,00) foi cancelado: o vencimento da "
                    "parcela 1 (Cód. Movimento 600) passou de 10/03/2024 para 20/03/2024.");
    TForm::runGuarded([] {});
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(Le_Aviso_Boletos(Modulo->Conect), QString());
}
