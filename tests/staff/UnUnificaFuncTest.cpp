/*
 * Runs the routine that turns the rows of the old mechanics table into client contacts and points
 * orders, service lines and catalogue services to them. UnificaContatos does the work and reports
 * its steps through onRotulo; the tests use that callback to record the steps, to fail midway or
 * to press "OK" on a second workstation in the middle of a run. Some runs go through the window
 * and others call Executa() directly, and they are held to the same final state by
 * esperaMigrado().
 */
#include "../users_maintenance/UnLayoutAntigo.h"

#include "Database.h"
#include "ModuloU.h"
#include "RegistraStaffU.h"
#include "RotUnificaFuncU.h"
#include "UnificaContatosU.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

// Mechanics 1 and 2 share the name "JOÃO D'ÁVILA"; 3 "PEDRO" has only a category-1 contact of that
// name; 4 "BETO" already has his category-3 contact (9050). Orders 1 and 2 are of mechanics 1 and 2,
// order 3 has none; service lines of mechanics 2 and 3; catalogue service 9001 of mechanic 4.
class UnFuncTest : public UnLayoutAntigoTest {
protected:
    void SetUp() override {
        UnLayoutAntigoTest::SetUp();
        Registra_Staff();
        // Comes before the inserts below, which fill the old mechanics table and store mechanic
        // numbers, not contact keys, in CHMECANICO.
        mecanicosAntigos();
        // Only this one of the two namesakes has a phone, an address and documents, so those in
        // the merged contact come from here. The doubled quote is SQL for a single one and puts an
        // apostrophe in the name the routine has to match.
        exec("INSERT INTO TBL_MECANICO (CODIGO, NOME, ENDERECO, TELEFONE, CELULAR, CPF, IDENTIDADE, "
             "TIPO_SANGUINEO, NUM_HABILITACAO, CODIGOANTIGO) VALUES (1, 'JOÃO D''ÁVILA', 'RUA B, 2', "
             "'3333-0001', '9999-0001', '111.222.333-44', '12.345.678-9', 'O+', '0123456789', 7)");
        exec("INSERT INTO TBL_MECANICO (CODIGO, NOME) VALUES (2, 'JOÃO D''ÁVILA')");
        exec("INSERT INTO TBL_MECANICO (CODIGO, NOME) VALUES (3, 'PEDRO')");
        exec("INSERT INTO TBL_MECANICO (CODIGO, NOME) VALUES (4, 'BETO')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9040, 'PEDRO', "
             "'PEDRO', 1)");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9050, 'BETO', "
             "'BETO', 3)");
        const char* os = "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, "
                         "CHMECANICO) VALUES (%1, 9001, 9001, 1, 'N', 'N', %2)";
        exec(QString(os).arg(1).arg(1));
        exec(QString(os).arg(2).arg(2));
        // Goes into the statement without quotes, so the order gets a real SQL NULL and not a
        // text.
        exec(QString(os).arg(3).arg("NULL"));
        const char* servico = "INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, CHMECANICO) "
                              "VALUES (%1, 1, 9001, 1, 10, %2)";
        exec(QString(servico).arg(1).arg(2));
        exec(QString(servico).arg(2).arg(3));
        exec(QString(servico).arg(3).arg("NULL"));
        exec("UPDATE TBL_SERVICOP SET CHMECANICO = 4 WHERE CODIGO = 9001");
    }
    // The three old constraint names followed by the three new ones. Asking for all six and
    // getting just the new ones proves both that these were created and that the old ones are
    // gone.
    const QStringList todas{"FK_MEC_OS",          "FK_TBL_SERVICO_MEC",      "FK_TBL_SERVICOP_MEC",
                            "FK_TBL_OS_MECANICO", "FK_TBL_SERVICO_MECANICO", "FK_TBL_SERVICOP_MECANICO"};
    const QStringList novas{"FK_TBL_OS_MECANICO", "FK_TBL_SERVICO_MECANICO", "FK_TBL_SERVICOP_MECANICO"};
    // The finished state: mechanics 1 and 2 become 9101, 3 becomes 9102 and 4 becomes the existing
    // 9050. A row without a mechanic stays without one, shown as nothing after the bar ("3|").
    void esperaMigrado() {
        EXPECT_EQ(rows("SELECT CODIGO, CHMECANICO FROM TBL_OS ORDER BY 1"),
                  (QStringList{"1|9101", "2|9101", "3|"}));
        EXPECT_EQ(rows("SELECT CODIGO, CHMECANICO FROM TBL_SERVICO ORDER BY 1"),
                  (QStringList{"1|9101", "2|9102", "3|"}));
        EXPECT_EQ(rows("SELECT CHMECANICO FROM TBL_SERVICOP WHERE CODIGO = 9001"), (QStringList{"9050"}));
        EXPECT_EQ(restricoes(todas), novas);
        EXPECT_FALSE(existeTabela("TBL_MECANICO"));
        EXPECT_EQ(marcador("AJ_CORR_MEC"), "1");
    }
};

TEST_F(UnFuncTest, SameNamedMechanicsBecomeOneContactAndOrdersLinesAndServicesPointToIt) {
    auto* f = input::showForm<TFRotUnificaFunc>();
    EXPECT_EQ(f->windowTitle(), "Unifica Funcionários com Cliente");
    prompter.expect("Correção de Funcionários Terminada!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);

    // The seeded contacts have keys below 9100, so this condition picks out the ones the routine
    // made. PEDRO gets a new one because 9040 is of another category, while BETO is absent because
    // 9050 was reused.
    EXPECT_EQ(
        rows("SELECT CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, FONE1, FONE2, ENDERECO, CPF, RG, "
             "TIPOPESSOA, SITUACAO, TIPO_SANGUINEO, NUM_HABILITACAO, CIDADE, DATACAD, CH_COD_USUARIO, "
             "TP_CLIENTE, TP_FUNCIONARIO, TP_FORNECEDOR FROM TBL_CLIENTE WHERE CODIGO > 9100 ORDER BY 1"),
        (QStringList{"9101|JOÃO D'ÁVILA|JOÃO D'ÁVILA|3|3333-0001|9999-0001|RUA B, 2|111.222.333-44|"
                     "12.345.678-9|F|A|O+|0123456789||04/05/2026|1|S|S|",
                     "9102|PEDRO|PEDRO|3||||||F|A||||04/05/2026|1|S|S|"}));
    esperaMigrado();
    // The contacts serve the employee lookups.
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_CLIENTE WHERE TP_FUNCIONARIO = 'S' AND CODIGO > 9100 ORDER BY 1"),
              (QStringList{"9101", "9102"}));

    prompter.expect("Rotina já executada!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(UnFuncTest, AFailureAfterTheOrdersKeepsTheOldLayoutAndTheRerunPointsEveryRowRight) {
    {
        // Run directly, not through the window, so that the exception reaches the test. The block
        // ends this object before the window starts a run of its own.
        UnificaContatos u(&Modulo->Conect, TFRotUnificaFunc::Funcionarios());
        u.onRotulo = [](const QString& texto) {
            // Service lines come after the orders, so the exception strikes when the orders have
            // already been worked on.
            if (texto.startsWith("Corrigindo Servico N.")) throw std::runtime_error("Falha de teste");
        };
        EXPECT_THROW(u.Executa(), std::runtime_error);
    }
    EXPECT_EQ(restricoes(todas), (QStringList{"FK_MEC_OS", "FK_TBL_SERVICO_MEC", "FK_TBL_SERVICOP_MEC"}));
    EXPECT_TRUE(existeTabela("TBL_MECANICO"));
    // The orders hold 1 and 2 again, not 9101, so the rerun still finds mechanic numbers to
    // translate.
    EXPECT_EQ(rows("SELECT CODIGO, CHMECANICO FROM TBL_OS ORDER BY 1"), (QStringList{"1|1", "2|2", "3|"}));
    // With the marker still at 0 the next run is carried out instead of being answered as already
    // done.
    EXPECT_EQ(marcador("AJ_CORR_MEC"), "0");

    // Through the window: the contacts made before are found again, none is made twice.
    auto* f = input::showForm<TFRotUnificaFunc>();
    prompter.expect("Correção de Funcionários Terminada!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_CLIENTE WHERE CODIGO > 9100 ORDER BY 1"),
              (QStringList{"9101", "9102"}));
    esperaMigrado();
}

TEST_F(UnFuncTest, ARunStoppedAfterTheOldConstraintsWentFinishes) {
    // Leaves the layout half taken down: two old constraints are missing and the catalogue
    // service's is still there. The run has to cope with both.
    exec("ALTER TABLE TBL_OS DROP CONSTRAINT FK_MEC_OS");
    exec("ALTER TABLE TBL_SERVICO DROP CONSTRAINT FK_TBL_SERVICO_MEC");
    UnificaContatos u(&Modulo->Conect, TFRotUnificaFunc::Funcionarios());
    QStringList passos;
    u.onRotulo = [&](const QString& texto) { passos << texto; };
    u.Executa();
    esperaMigrado();
    EXPECT_EQ(passos.first(), "Inserindo Funcionário 1");
    EXPECT_TRUE(passos.contains("Corrigindo O.S. N. 2"));
    // Order 3 has no mechanic, so there is nothing to correct and no step is reported for it.
    EXPECT_FALSE(passos.contains("Corrigindo O.S. N. 3"));
    EXPECT_EQ(passos.last(), "Criando Referência ServP - Cliente");
}

// Two workstations: while one runs the unification, "OK" on the other is refused at once and makes no
// contact, from its first step to its last; once the first has finished, the other is told the routine
// has run.
TEST_F(UnFuncTest, ASecondWorkstationIsRefusedWhileTheFirstRuns) {
    // A second attachment in the same process stands for the other workstation. No threads are
    // needed: the window is clicked from inside the callback, while Executa() is still running.
    db::Database estacao;
    estacao.Open(TModulo::connectParams(copy.mainPath()));
    auto* f = input::showForm<TFRotUnificaFunc>();
    // One step from the contacts, one from the orders and one from the new constraints, so the
    // refusal is tried early, midway and late in the run.
    QStringList tentativas{"Inserindo Funcionário 2", "Corrigindo O.S. N. 2",
                           "Criando Referência Serv - Cliente"};
    UnificaContatos primeira(&estacao, TFRotUnificaFunc::Funcionarios());
    primeira.onRotulo = [&](const QString& texto) {
        // Other steps are passed over, and a step that is tried leaves the list. Whatever is left
        // at the end was never reached, which the check for an empty list after the run brings
        // out.
        if (!tentativas.removeOne(texto)) return;
        SCOPED_TRACE(texto.toStdString());
        prompter.expect(UnificaContatos::kEmExecucao);
        QTest::mouseClick(f->spOk, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        // At the insert step the first run's contact cannot be seen from here yet, so the count is
        // 0; later it is 1, for two mechanics of that name. A contact made by the refused
        // workstation would raise either figure.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_CLIENTE WHERE NOME_FANTASIA = 'JOÃO D''ÁVILA'"),
                  QStringList{texto.startsWith("Inserindo") ? "0" : "1"});
    };
    primeira.Executa();
    EXPECT_EQ(tentativas, QStringList());
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_CLIENTE WHERE CODIGO > 9100 ORDER BY 1"),
              (QStringList{"9101", "9102"}));
    esperaMigrado();
    // Matches by prefix, so an entry left behind under a longer name would be counted along with
    // the marker itself.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM TBL_CONFIG WHERE ITEM_CONFIG STARTING WITH 'AJ_CORR_MEC'"),
              QStringList{"1"})
        << "nothing of the turns stays";

    prompter.expect("Rotina já executada!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // the same for a run started before the marker was seen
    UnificaContatos tardia(&Modulo->Conect, TFRotUnificaFunc::Funcionarios());
    // Caught by hand because the text is compared too, which EXPECT_THROW does not do. The failure
    // line is reached only if Executa() returns normally.
    try {
        tardia.Executa();
        ADD_FAILURE() << "not refused";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), UnificaContatos::kJaExecutada);
    }
}
