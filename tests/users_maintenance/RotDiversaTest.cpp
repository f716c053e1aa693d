/*
 * Drives the maintenance window and its routines against rows an older program version left wrong:
 * account balances, cheque contacts, movement origins, stock and part-line dates. Tests write the
 * bad rows inside antigo(), then run a repair by button click, by setting Rotina_Selecionada
 * before the window is created, or by a program start, and read the tables back. The messages a
 * step will raise are queued on prompter before that step. The second fixture adds two products
 * and a sale, and calls the stock recount directly while another connection writes to the same
 * products.
 */
#include "RtAntigoFixture.h"

#include "GeralU.h"
#include "OtherWorkstation.h"
#include "RegistraUsuariosU.h"
#include "RightsCases.h"
#include "RotDiversaU.h"
#include "RotinasDiversasU.h"
#include "WindowInput.h"

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QThread>

#include <functional>
#include <future>
#include <thread>

// The maintenance window over an old database: contact 9001 owns vehicle 9001; the administrator is
// logged in. Old rows are written with the triggers that would fill them switched off.
class RtDiversaTest : public RtAntigoTest {
protected:
    // Contact 9002 owns no vehicle and exists to be told apart from 9001: a cheque that ends with
    // 9002 took it from a document, while one that ends with 9001 kept its own.
    void SetUp() override {
        RtAntigoTest::SetUp();
        Registra_Usuarios();
        loginAs(1, 1, "A", "ADMINISTRADOR");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9001, 'ANA', "
             "'ANA', 1)");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9002, 'BIA', "
             "'BIA', 1)");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (9001, 'ABC1234', 9001)");
    }
    // Rotina_Selecionada outlives the window and the test. Left set, it would put the next test's
    // window in an automatic mode, so it is cleared here, where it also happens after a failed
    // ASSERT.
    void TearDown() override {
        Rotina_Selecionada.clear();
        RtAntigoTest::TearDown();
    }

    // Writes one movement; baixa 'S' means settled, exclusao 'S' deleted. A conta of 0 or less is
    // stored as NULL. valor goes into the SQL unquoted, so it needs a decimal point, as in
    // "100.10". The arg calls must keep their order, because each one fills the lowest markers
    // still left: valor, baixa and exclusao take %5 to %7 together and origem takes %8.
    void movimento(int codigo, int conta, const char* tipo, const char* valor, const char* baixa,
                   const char* exclusao, int origem = 0, int contato = 9001) {
        exec(QString(
                 "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
                 "CH_COD_CONTA_FIN, VALOR_TOTAL, BAIXA, EXCLUSAO, ORIGEM) VALUES (%1, '%2', %3, 2, %4, %5, "
                 "'%6', '%7', %8)")
                 .arg(codigo)
                 .arg(tipo)
                 .arg(contato)
                 .arg(conta > 0 ? QString::number(conta) : QString("NULL"))
                 .arg(valor, baixa, exclusao)
                 .arg(origem));
    }
    TFRotDiversa* abre() { return input::showForm<TFRotDiversa>(); }
};

TEST_F(RtDiversaTest, TheBalanceCountsSettledLiveMovementsAndIsZeroWithoutAny) {
    antigo({"TBL_CONTAS_FIN", "TBL_MOVIMENTO"}, [&] {
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (901, 'BANCO UM', 999)");
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (902, 'CAIXA VAZIO', 5)");
        movimento(1, 901, "C", "100.10", "S", "N");
        movimento(2, 901, "D", "30", "S", "N");
        movimento(3, 901, "I", "20", "S", "N");
        movimento(4, 901, "C", "50", "N", "N");   // open
        movimento(5, 901, "D", "1000", "S", "S"); // deleted
    });
    TFRotDiversa* f = abre();
    // No account chosen.
    prompter.expect("Selecione um banco para ajuste!");
    QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
    // The refusal leaves the stored balance as it was.
    EXPECT_EQ(scalar("SELECT SALDO FROM TBL_CONTAS_FIN WHERE COD_CONTAS_FIN = 901").toString(), "999");

    // Account 902 has no movements at all; its 5 must become 0, not NULL.
    for (const auto& [conta, saldo] : {std::pair{901, "50.1"}, std::pair{902, "0"}}) {
        f->ceBanco->setValue(conta);
        // Setting the code alone must bring up the account's description beside it.
        EXPECT_EQ(f->edBanco->text(), conta == 901 ? "BANCO UM" : "CAIXA VAZIO");
        prompter.expect("Ajuste terminado!");
        QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        // Read on a transaction of its own: committed before the message.
        EXPECT_EQ(scalar(QString("SELECT SALDO FROM TBL_CONTAS_FIN WHERE COD_CONTAS_FIN = %1").arg(conta))
                      .toString(),
                  saldo);
    }
    f->CloseForm();
}

// Two repairs over the same rows. SpeedButton4 fills in cheques from the document their origin
// names, and SpeedButton1 then links movements to the document that points to them.
TEST_F(RtDiversaTest, ChequesGetTheirContactAndKeyAndOriginsTheirDocuments) {
    antigo({"TBL_CONTAS_FIN", "TBL_MOVIMENTO", "TBL_OS", "TBL_COMPRA", "TBL_VENDA", "TBL_CHEQUE"}, [&] {
        exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO) VALUES (901, 'BANCO UM')");
        // This movement belongs to 9002, while the cheques' issuer is 9001, so cheque 2 can get
        // 9002 only through its origin key.
        movimento(10, 901, "C", "10", "S", "N", 0, 9002);
        movimento(11, 901, "C", "10", "S", "N", 1);  // order 1 points to it
        movimento(12, 901, "C", "10", "S", "N", 1);  // no order points to it
        movimento(13, 901, "D", "10", "S", "N", 3);  // purchase 1
        movimento(14, 901, "C", "10", "S", "N", 4);  // sale 1
        movimento(15, 901, "C", "10", "S", "N", 10); // another origin: left alone
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, CHCOD_MOVIMENTO) "
             "VALUES (1, 9002, 9001, 1, 'N', 'N', 11)");
        exec("INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG, "
             "CHCOD_MOVIMENTO) "
             "VALUES (1, 'C', 9002, 1, 13)");
        exec("INSERT INTO TBL_VENDA (CODIGO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
             "CHCOD_MOVIMENTO) "
             "VALUES (1, '2010-01-04', '2010-01-04', 9002, 1, 1, 14)");
        // The current schema refuses a cheque without a contact, so the constraint has to go
        // before the old rows can be written.
        exec("ALTER TABLE TBL_CHEQUE ALTER CHCLIENTE DROP NOT NULL");
        // %2 stands for the last four columns at once: CHCLIENTE, ORIGEM, CHORIGEM and
        // CHMOVIMENTO.
        const char* cheque =
            "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, "
            "CARTEIRA, CHEMITENTE, CHCLIENTE, ORIGEM, CHORIGEM, CHMOVIMENTO) VALUES (%1, '1', "
            "'001', '2010-01-04', '2010-01-04', 10, 'R', 'S', 9001, %2)";
        // Order 1 belongs to 9002, so a repair that overwrote contacts already present would turn
        // this 9001 into 9002.
        exec(QString(cheque).arg(0).arg("9001, 1, 1, NULL"));  // contact kept, key filled
        exec(QString(cheque).arg(2).arg("NULL, 0, 10, NULL")); // movement from the origin key
        exec(QString(cheque).arg(3).arg("NULL, 1, 1, NULL"));  // order
        exec(QString(cheque).arg(4).arg("NULL, 3, 1, NULL"));  // purchase
        exec(QString(cheque).arg(5).arg("NULL, 4, 1, NULL"));  // sale
        exec(QString(cheque).arg(6).arg("NULL, 2, 1, NULL"));  // origin 2: nothing
        // The next generated key is 101, clear of the codes above; it is the one the cheque with
        // code 0 must receive.
        exec("SET GENERATOR COD_CHEQUE TO 100");
    });
    TFRotDiversa* f = abre();
    prompter.expect("Correção terminada!");
    QTest::mouseClick(f->SpeedButton4, Qt::LeftButton);
    // Only cheque 2, whose origin is a movement, also gets CHMOVIMENTO; those from an order,
    // purchase or sale get the contact alone. Cheque 6 stays empty in both columns.
    EXPECT_EQ(rows("SELECT CODIGO, CHCLIENTE, CHMOVIMENTO FROM TBL_CHEQUE ORDER BY CODIGO"),
              (QStringList{"2|9002|10", "3|9002|", "4|9002|", "5|9002|", "6||", "101|9001|"}));

    prompter.expect("Correção terminada!");
    QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // Movement 12 claims to come from an order, but none points back to it, so its origin falls to
    // 0 and its key stays empty. The others of origin 1, 3 and 4 receive the code of their
    // document. Movement 10 is left out by the filter.
    EXPECT_EQ(
        rows(
            "SELECT COD_MOVIMENTO, ORIGEM, CH_ORIGEM FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO > 10 ORDER BY 1"),
        (QStringList{"11|1|1", "12|0|", "13|3|1", "14|4|1", "15|10|"}));
    f->CloseForm();
}

// Part lines are the only stock movements here, so the results are negative: 3 + 2 on product 9001
// gives -5, and 1 on product 9002 gives -1.
TEST_F(RtDiversaTest, StockIsTheProceduresAndPartDatesTheirOrdersEntryDate) {
    exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9001, 'FILTRO', 'F-1', 1)");
    exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9002, 'OLEO', 'O-1', 1)");
    antigo({"TBL_OS", "TBL_PECA", "TBL_PRODUTO"}, [&] {
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) VALUES "
             "(1, 9001, "
             "9001, 1, 'N', 'N', '2010-03-02')");
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) VALUES "
             "(2, 9001, "
             "9001, 1, 'N', 'N', NULL)");
        const char* peca =
            "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO, DT_INCLUSAO, DT_ALTERACAO) "
            "VALUES (%1)";
        // The only undated line; it must take 2010-03-02 from order 1.
        exec(QString(peca).arg("1, 1, 9001, 3, 10, NULL, NULL"));
        exec(QString(peca).arg("2, 1, 9001, 2, 10, '2010-03-02', '2010-03-02'")); // already dated
        // Its order has no date to give, so the line must keep its own 2011-01-01.
        exec(QString(peca).arg("3, 2, 9002, 1, 10, '2011-01-01', '2011-01-01'")); // order without date
        exec("UPDATE TBL_PRODUTO SET ESTFISICO = 77");
    });
    TFRotDiversa* f = abre();
    prompter.expect("Este Ajuste pode levar vários minutos").expect("Correção terminada!");
    QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // Reads the stored column beside the procedure's figure, so the 77 written above would show as
    // a mismatch.
    EXPECT_EQ(rows("SELECT P.CODIGO, P.ESTFISICO, (SELECT ESTOQUE_REAL FROM CONTA_ESTOQUE(P.CODIGO)) "
                   "FROM TBL_PRODUTO P WHERE P.CODIGO > 9000 ORDER BY 1"),
              (QStringList{"9001|-5|-5", "9002|-1|-1"}));
    f->CloseForm();

    // The automatic part-date repair, as the main window opens it at start.
    Rotina_Selecionada = "TBL_PECA";
    TFRotDiversa* auto_ = createForm<TFRotDiversa>(nullptr);
    ASSERT_FALSE(auto_->Refused());
    // The window closes by itself and may be destroyed in doing so. The guarded pointer turns null
    // in that case, and the checks below accept either a destroyed or a hidden window.
    QPointer<TFRotDiversa> janela(auto_);
    Abre_Form(auto_, 2);
    EXPECT_TRUE(!janela || !janela->isVisible());
    if (janela) EXPECT_TRUE(janela->Rotinas_Ok());
    // Read straight after Abre_Form returns, so the repair has to be finished and committed by
    // then.
    EXPECT_EQ(rows("SELECT CODIGO, DT_INCLUSAO, DT_ALTERACAO FROM TBL_PECA ORDER BY CODIGO"),
              (QStringList{"1|02/03/2010|02/03/2010", "2|02/03/2010|02/03/2010", "3|01/01/2011|01/01/2011"}));
}

// Every routine rewrites rows: run from the window it needs the modify right on the screen, refused before
// its notice and before anything is written.
TEST_F(RtDiversaTest, RoutinesAskTheModifyRightBeforeAnythingIsWritten) {
    exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9001, 'FILTRO', 'F-1', 1)");
    exec("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (901, 'BANCO UM', 999)");
    for (const RightsCase& c : rightsCases(db::WriteKind::Modify)) {
        SCOPED_TRACE(c.caso);
        // Written again for each case, since a permitted run leaves both values at 0 and the next
        // case would then prove nothing.
        antigo({"TBL_PRODUTO", "TBL_CONTAS_FIN"}, [&] {
            exec("UPDATE TBL_PRODUTO SET ESTFISICO = 999 WHERE CODIGO = 9001");
            exec("UPDATE TBL_CONTAS_FIN SET SALDO = 999 WHERE COD_CONTAS_FIN = 901");
        });
        setRights(TFRotDiversa::kScreen, "X", c.inclui, c.modifica, c.exclui);
        TFRotDiversa* f = abre();
        // With an account chosen, the balance button cannot stop at its "Selecione um banco"
        // message, so the refusal below comes from the missing right.
        f->ceBanco->setValue(901);
        if (c.feito) {
            prompter.expect("Ajuste terminado!");
            QTest::mouseClick(f->SpeedButton3, Qt::LeftButton);
            prompter.expect("Este Ajuste pode levar vários minutos").expect("Correção terminada!");
            QTest::mouseClick(f->SpeedButton2, Qt::LeftButton);
        } else {
            // A refused case tries all four buttons and expects only the refusal from each, so the
            // stock routine's notice about taking several minutes must not appear first.
            for (QPushButton* b : {f->SpeedButton4, f->SpeedButton3, f->SpeedButton1, f->SpeedButton2}) {
                prompter.expect("Usuário sem acesso de \"Alteração\" nesta tela!");
                QTest::mouseClick(b, Qt::LeftButton);
            }
        }
        EXPECT_EQ(prompter.pending(), 0);
        // Neither the account nor the product has movements, so a routine that ran leaves 0 and
        // one that was refused leaves 999.
        EXPECT_EQ(scalar("SELECT SALDO FROM TBL_CONTAS_FIN WHERE COD_CONTAS_FIN = 901").toString(),
                  c.feito ? "0" : "999");
        EXPECT_EQ(scalar("SELECT ESTFISICO FROM TBL_PRODUTO WHERE CODIGO = 9001").toString(),
                  c.feito ? "0" : "999");
        f->CloseForm();
    }
}

// The same user is turned away when opening the window by hand and let through when
// Rotina_Selecionada is "S", so the mode alone makes the difference.
TEST_F(RtDiversaTest, TheWeeklyModeRecomputesStockSilentlyWithoutTheScreenRight) {
    exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9001, 'FILTRO', 'F-1', 1)");
    antigo({"TBL_PRODUTO"}, [&] { exec("UPDATE TBL_PRODUTO SET ESTFISICO = 77 WHERE CODIGO = 9001"); });
    loginAs(2, 2, "U", "JOAO"); // group 2 has no rights on the screen
    // Opened by hand: refused.
    prompter.expect("");
    TFRotDiversa* manual = createForm<TFRotDiversa>(nullptr);
    EXPECT_TRUE(manual->Refused());
    // A refused form was never shown and has no parent, so the test has to delete it.
    delete manual;
    EXPECT_EQ(prompter.pending(), 0);

    Rotina_Selecionada = "S";
    // Switched on beforehand so that the check after the run can tell whether the timers are
    // active once the window has closed.
    Modulo->RxTimerList1.setActive(true);
    TFRotDiversa* f = createForm<TFRotDiversa>(nullptr);
    ASSERT_FALSE(f->Refused());
    QPointer<TFRotDiversa> janela(f);
    Abre_Form(f, 2);
    EXPECT_TRUE(!janela || !janela->isVisible());
    // No message is queued for this run, and the stock still goes from 77 to 0 because the product
    // has no movements.
    EXPECT_EQ(scalar("SELECT ESTFISICO FROM TBL_PRODUTO WHERE CODIGO = 9001").toString(), "0");
    EXPECT_TRUE(Modulo->RxTimerList1.Active());
    Modulo->RxTimerList1.setActive(false);
}

namespace {

// A driver that waits for an automatic run's window to close by itself.
auto rtFechaSozinha() {
    // Waits up to 60 seconds but returns as soon as the window is hidden. qWaitFor keeps
    // processing events meanwhile, so the window can go on working and close. The cast check
    // catches a different dialog turning up at this step.
    return [](QDialog* d) {
        EXPECT_NE(qobject_cast<TFRotDiversa*>(d), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([d] { return !d->isVisible(); }, 60000));
    };
}

} // namespace

// Two program starts over the same undated line. The first repair is made to fail and must leave
// the line undated, which is what makes the second start try again.
TEST_F(RtDiversaTest, AtStartTheUndatedPartLinesAreRepairedAndOnlyASuccessfulRepairSaysSo) {
    exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9001, 'FILTRO', 'F-1', 1)");
    antigo({"TBL_OS", "TBL_PECA"}, [&] {
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) VALUES "
             "(1, 9001, "
             "9001, 1, 'N', 'N', '2010-03-02')");
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 9001, 1, 10)");
    });
    const char* aviso =
        "Será executado agora algumas rotinas podendo levar vários minutos, favor não encerrar";
    loginAs(77, 88, "X", "NINGUÉM");

    // A repair that fails: its error, no success, and the line still undated.
    exec("CREATE EXCEPTION RT_PECA_FALHA 'Falha de teste nas peças'");
    // Makes any update of a part line fail, and so the repair with it. The exception has to exist
    // before the trigger that names it.
    exec("CREATE TRIGGER RT_PECA_FALHA FOR TBL_PECA ACTIVE BEFORE UPDATE AS BEGIN EXCEPTION RT_PECA_FALHA; "
         "END");
    {
        auto w = create();
        ASSERT_TRUE(w);
        // The notice comes before the work, so it is shown even when the repair fails; the error
        // then takes the place of the success message.
        prompter.expect(aviso).expect("Falha de teste nas peças");
        {
            // The steps answer dialogs in the order they open: first the login, then the repair's
            // own window. The script must exist before start() and is gone before the result is
            // checked.
            ModalScript script;
            script.then(logsIn("ADMINISTRADOR", "TORVE")).then(rtFechaSozinha());
            start(w.get());
        }
        EXPECT_EQ(prompter.pending(), 0);
        finish(w);
    }
    // A NULL date reads as empty text.
    EXPECT_EQ(rows("SELECT DT_INCLUSAO FROM TBL_PECA"), QStringList{""});

    exec("DROP TRIGGER RT_PECA_FALHA");
    auto w = create();
    ASSERT_TRUE(w);
    prompter.expect(aviso).expect("Rotinas executadas com sucesso!!!");
    {
        ModalScript script;
        script.then(logsIn("ADMINISTRADOR", "TORVE")).then(rtFechaSozinha());
        start(w.get());
    }
    EXPECT_EQ(prompter.pending(), 0);
    // Both dates come from the order's entry date, 2010-03-02.
    EXPECT_EQ(rows("SELECT DT_INCLUSAO, DT_ALTERACAO FROM TBL_PECA"), QStringList{"02/03/2010|02/03/2010"});
    finish(w);
}

// Lines of orders without an entry date are dated all the same, so the next start finds nothing to
// repair and says nothing.
TEST_F(RtDiversaTest, PartLinesOfOrdersWithoutAnEntryDateAreDatedSoTheRepairRunsOnce) {
    exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9001, 'FILTRO', 'F-1', 1)");
    antigo({"TBL_OS", "TBL_PECA"}, [&] {
        // Entry date is NULL in both orders; %2 sets the registration date, the next one to fall
        // back on.
        const char* os =
            "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN, "
            "DT_CADASTRO) VALUES (%1, 9001, 9001, 1, 'N', 'N', NULL, %2)";
        exec(QString(os).arg(1).arg("'2010-05-06'"));
        exec(QString(os).arg(2).arg("NULL"));
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 9001, 1, 10)");
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (2, 2, 9001, 1, 10)");
    });
    // The second start queues no message and has no script step for a repair window, so a line
    // left undated by the first would show up here.
    for (int inicio = 1; inicio <= 2; ++inicio) {
        SCOPED_TRACE(inicio);
        auto w = create();
        ASSERT_TRUE(w);
        if (inicio == 1)
            prompter
                .expect(
                    "Será executado agora algumas rotinas podendo levar vários minutos, favor não encerrar")
                .expect("Rotinas executadas com sucesso!!!");
        {
            ModalScript script;
            script.then(logsIn("ADMINISTRADOR", "TORVE"));
            if (inicio == 1) script.then(rtFechaSozinha());
            start(w.get());
        }
        EXPECT_EQ(prompter.pending(), 0);
        finish(w);
    }
    EXPECT_EQ(rows("SELECT CODIGO, DT_INCLUSAO, DT_ALTERACAO FROM TBL_PECA ORDER BY CODIGO"),
              (QStringList{"1|06/05/2010|06/05/2010", "2|04/05/2026|04/05/2026"}));
}

// The stock recount over two products an older version left wrong, with a consolidated sale (1) that
// other workstations add lines to.
class RtEstoqueTest : public RtDiversaTest {
protected:
    // The base runs first because the sale needs its contact 9001. Neither product has movements
    // yet, so their true stock is 0 and the 77 is plainly wrong until the recount rewrites it.
    void SetUp() override {
        RtDiversaTest::SetUp();
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9001, 'FILTRO', 'F-1', "
             "1)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9002, 'OLEO', 'O-1', 1)");
        exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG) "
             "VALUES (1, 2, '2026-05-04', '2026-05-04', 9001, 1, 1)");
        antigo({"TBL_PRODUTO"}, [&] { exec("UPDATE TBL_PRODUTO SET ESTFISICO = 77 WHERE CODIGO > 9000"); });
    }
    // Gives the SQL for one more line on sale 1, which lowers the product's stock by qtd.
    static QString linha(int produto, int qtd) {
        return QString(
                   "INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (1, %1, %2, 10)")
            .arg(produto)
            .arg(qtd);
    }
    // Each product's stock column beside what its movements give.
    QStringList estoques() {
        return rows("SELECT P.CODIGO, P.ESTFISICO, (SELECT ESTOQUE_REAL FROM CONTA_ESTOQUE(P.CODIGO)) "
                    "FROM TBL_PRODUTO P WHERE P.CODIGO > 9000 ORDER BY 1");
    }
    // A sale on product 9001 holds its row when the recount starts and commits while the recount waits
    // for it: the recount counts that product again with the sale instead of writing what it read
    // before, and every product's stock ends equal to its movements.
    void saleCommittedWhileTheRecountWaits() {
        // Tells the main thread that the sale line is written but not yet committed, so the
        // recount is sure to start with the row already held.
        std::promise<void> gravada;
        // Written by the other thread and read only after join(), so it needs no lock.
        QString falha;
        std::thread outra([&] {
            // The promise must be fulfilled exactly once: a second set_value would throw, and none
            // at all would leave the main thread waiting for good. The flag lets the catch block
            // signal only when the failure came before the normal signal.
            bool avisou = false;
            try {
                db::Database d;
                d.Open(TModulo::connectParams(copy.mainPath()));
                {
                    // The inner block ends the query and the transaction before the connection
                    // they use is closed.
                    db::Transaction t(&d);
                    db::Query q(&d, &t);
                    q.setSQL(linha(9001, 2));
                    q.ExecSQL();
                    gravada.set_value();
                    avisou = true;
                    // Keeps the row held for 1.5 seconds, time for the recount to reach product
                    // 9001 and have to wait for it.
                    QThread::msleep(1500);
                    t.Commit();
                }
                d.Close();
            } catch (const std::exception& e) {
                falha = QString::fromUtf8(e.what());
                if (!avisou) gravada.set_value();
            }
        });
        gravada.get_future().wait();
        QString erro;
        // The error is kept as text until after join(), because leaving this function with the
        // thread still joinable would end the whole program.
        try {
            RotinasDiversas(&Modulo->Conect).Ajusta_Estoque();
        } catch (const db::DbError& e) {
            erro = e.message();
        }
        outra.join();
        EXPECT_EQ(falha, "");
        EXPECT_EQ(erro, "");
        // The sale of 2 must show as -2 on product 9001. A recount that wrote the figure it read
        // before the commit would leave 0 there.
        EXPECT_EQ(estoques(), (QStringList{"9001|-2|-2", "9002|0|0"}));
        // Covers every product, including any that estoques() leaves out. IS DISTINCT FROM also
        // counts a NULL on one side only as a difference, which <> would miss.
        EXPECT_EQ(
            scalar("SELECT COUNT(*) FROM TBL_PRODUTO P "
                   "WHERE P.ESTFISICO IS DISTINCT FROM (SELECT ESTOQUE_REAL FROM CONTA_ESTOQUE(P.CODIGO))")
                .toInt(),
            0);
    }
};

// Sales posted between products, on one already recounted and one still to be, go through at once and
// count once.
TEST_F(RtEstoqueTest, SalesPostedWhileTheRecountRunsGoThroughAndCountOnce) {
    // The progress position at which the products up to 9001 are done and 9002 is still to come.
    // This relies on the recount going through products by ascending code.
    const int antesDoOleo = scalar("SELECT COUNT(*) FROM TBL_PRODUTO WHERE CODIGO <= 9001").toInt();
    RotinasDiversas rotinas(&Modulo->Conect);
    QStringList recusas;
    // Runs inside Ajusta_Estoque, on the same thread, so both sales are posted at a fixed point
    // and not by timing. A refused sale is collected and checked after the recount.
    rotinas.onProgresso = [&](int posicao, int) {
        if (posicao != antesDoOleo) return;
        for (const auto& [produto, qtd] : {std::pair{9001, 2}, std::pair{9002, 3}}) {
            try {
                otherWorkstationExec(copy.mainPath(), linha(produto, qtd));
            } catch (const db::DbError& e) {
                recusas << e.message();
            }
        }
    };
    rotinas.Ajusta_Estoque();
    EXPECT_EQ(recusas, QStringList());
    // Product 9001 was already set to 0 and the sale takes it to -2. Product 9002 is counted after
    // its sale, so the recount finds the 3 itself; -6 would mean it was taken twice.
    EXPECT_EQ(estoques(), (QStringList{"9001|-2|-2", "9002|-3|-3"}));
}

TEST_F(RtEstoqueTest, ASaleCommittedWhileTheRecountWaitsIsNotOverwritten) {
    saleCommittedWhileTheRecountWaits();
}

// With many products the sale's product shares a batch with others: that batch is undone and each of
// its products counted again on its own.
TEST_F(RtEstoqueTest, ASaleThatHoldsARowInABatchHasThatBatchCountedProductByProduct) {
    // Adds 300 products, codes 8701 to 9000, each with its own reference. They stay below 9001, so
    // estoques() still lists just the two products of the fixture.
    Modulo->Conect.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 8701; BEGIN WHILE (I <= 9000) DO BEGIN "
        "INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (:I, 'PECA', 'P-' || :I, 1); "
        "I = I + 1; END END");
    // The new products are made wrong too, so one lost when its batch is undone would keep 77 and
    // fail the count over all products.
    antigo({"TBL_PRODUTO"}, [&] { exec("UPDATE TBL_PRODUTO SET ESTFISICO = 77 WHERE CODIGO > 8700"); });
    saleCommittedWhileTheRecountWaits();
}
