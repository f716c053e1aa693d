/*
 * Drives staff windows up to a save that the database engine refuses, then checks the sentence
 * shown, the box title and that nothing of the save was stored. One table holds the cases: a
 * function that works the window, the expected sentence and kind, and a count to ask afterwards. A
 * single loop announces the sentence, runs the function and compares the results. The cases share
 * one database and one prompter, so their order matters, and the one that kills the program's
 * connection has to stay last.
 */
#include "CadBancoHorasU.h"
#include "CadCargoU.h"
#include "CadFuncPgtU.h"
#include "CadVeiculoU.h"
#include "DatabaseRefusal.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbMaskEdit.h"
#include "HoraTrabalhoInput.h"
#include "LookupFieldU.h"
#include "ModalScript.h"
#include "OtherWorkstation.h"
#include "QueryRows.h"
#include "RegistraStaffU.h"
#include "RelChecagemU.h"
#include "StaffFixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

// The errors the engine raises every day, met through the windows that raise them: each is told as one
// Portuguese sentence saying what was not done and what to do, and nothing is written.
class EngineRefusalsTest : public StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
        // StaffTest gives no rights on these two screens, and open() hands back a refused window
        // without preparing or showing it.
        setRights(4, "X", "X", "X", "X");
        setRights(TFRelChecagem::kScreen, "X", "X", "X", "X");
        // The rows seeded here hang on client 500, not on 700, so the first case can delete 700 on
        // another workstation without a reference standing in the way.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, TP_CLIENTE) "
             "VALUES (700, 'MARIA SOUZA', 'MARIA', 1, 'F', 'S')");
        Registra_Staff();
        // keys clear of the generators'
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (900, 'ABC-1234', 500)");
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA) VALUES (1, 500, "
             "900, 1, "
             "'N', 'N')");
        exec("INSERT INTO TBL_CARGO (COD_CARGO, DESCRICAO) VALUES (10, 'MECANICO')");
        exec("INSERT INTO TBL_DEPARTAMENTO (COD_DEPARTAMENTO, DESCRICAO) VALUES (20, 'OFICINA')");
        // Goes in after the job title and department it points to. The overtime case opens this
        // record through Cod_Registro = 1.
        exec("INSERT INTO TBL_FUNC_PGT (COD_FUNC_PGT, CH_COD_CLIENTE, CH_COD_CARGO, CH_COD_DEPARTAMENTO, "
             "FUNC_ATIVO) VALUES (1, 500, 10, 20, 'S')");
        Pesquisa_Campo_Vazio = false;
    }
    // Rows read on an attachment of another workstation.
    QStringList outraEstacao(const QString& sql) {
        // A fresh attachment sees only committed data, so a row still pending in the window's
        // transaction does not count as written. It also keeps working after the last case has cut
        // the program's own connection.
        db::Database d;
        d.Open(TModulo::connectParams(copy.mainPath()));
        const QStringList r = queryRows(d, sql);
        d.Close();
        return r;
    }
};

} // namespace

TEST_F(EngineRefusalsTest, EachKindOfRefusalIsOneSentenceAndNothingIsWritten) {
    const struct {
        const char* nome;
        // works the window up to its save, which the other workstation's change then refuses
        std::function<void()> trabalha;
        QString frase;
        MessageKind tipo;
        QString conta; // a count of what the save would have written, asked on another workstation
        QString contagem;
    } casos[] = {
        {"a vehicle whose owner was deleted on another workstation meanwhile",
         [this] {
             TFCadVeiculo* f = open<TFCadVeiculo>([](TFCadVeiculo& v) { v.Inclusao = true; });
             f->edPlaca->setFocus();
             QTest::keyClicks(f->edPlaca, "xyz9a87");
             f->lkCliente->edLookup->setFocus();
             QTest::keyClicks(f->lkCliente->edLookup, "MARIA");
             f->edPlaca->setFocus();
             // The key has to be in the record before the client is deleted, so that the save
             // carries a 700 that no longer exists. A failed ASSERT leaves only this lambda; the
             // loop then goes on to its own checks.
             ASSERT_EQ(f->qryTabela.FieldByName("CHCLIENTE").AsInteger(), 700);
             otherWorkstationExec(copy.mainPath(), "DELETE FROM TBL_CLIENTE WHERE CODIGO = 700");
             save(f);
             EXPECT_NE(f->qryTabela.State(), db::DataSetState::Browse) << "the typing waits on screen";
             f->qryTabela.Cancel();
             delete f;
         },
         DatabaseRefusal::kReferenciaExcluida, MessageKind::Alerta,
         "select count(*) from TBL_VEICULO where PLACA = 'XYZ-9A87'", "0"},
        {"the order's check list made on another workstation meanwhile",
         [this] {
             TFRelChecagem* f = open<TFRelChecagem>([](TFRelChecagem& c) { c.setProperty("Cod_OS", 1); });
             // The window was opened while order 1 had no check list, so its save tries to add one
             // beside row 90. The expected "1 S" means one row, still signed as the other
             // workstation left it: nothing added and nothing overwritten.
             otherWorkstationExec(copy.mainPath(),
                                  "INSERT INTO TBL_CHECAGEM (COD_CHECAGEM, CH_COD_OS, CHECK_ASSINADO) VALUES "
                                  "(90, 1, 'S')");
             QTest::mouseClick(f->spOk, Qt::LeftButton);
             f->qryPrincipal.Cancel();
             delete f;
         },
         DatabaseRefusal::kRepetido, MessageKind::Alerta,
         "select count(*) || ' ' || min(CHECK_ASSINADO) from TBL_CHECAGEM where CH_COD_OS = 1", "1 S"},
        {"150 overtime hours in the hour bank",
         [this] {
             TFCadFuncPgt* p = open<TFCadFuncPgt>([](TFCadFuncPgt& e) { e.Cod_Registro = 1; });
             p->PageControl1->setCurrentIndex(4);
             // The steps are handed over before the button is clicked, because the click does not
             // return until the modal dialog has closed.
             ModalScript script;
             script.then([](QDialog* w) {
                 auto* e = qobject_cast<TFCadBancoHoras*>(w);
                 ASSERT_NE(e, nullptr);
                 input::type(e->edDtHoraExtra, "01032024");
                 retype(e->edHrIni, "0800");
                 retype(e->edHrFim, "1800");
                 // Above the 99,99 limit quoted in the expected sentence. The 0 typed in the next
                 // field is within its range, so this quantity alone causes the refusal.
                 retype(e->edQtdNormal, "150");
                 retype(e->edQtdFora, "0");
                 save(e->edQtdFora);
                 EXPECT_EQ(e->qryTabela.State(), db::DataSetState::Insert) << "the typing waits on screen";
                 // The refused insert is dropped first and the dialog closed after it; without the
                 // close the click that opened it would not come back.
                 QTest::mouseClick(e->spCancelar, Qt::LeftButton);
                 ctrl(e->edQtdFora, Qt::Key_F);
             });
             QTest::mouseClick(p->btnInsereBancoHoras, Qt::LeftButton);
             delete p;
         },
         DatabaseRefusal::foraDoPermitido(
             "TBL_BANCOHORAS",
             "QTD_HORAS_EXTRA_NORM entre -99,99 e 99,99 e QTD_HORAS_EXTRA_FORA entre -99,99 e 99,99"),
         MessageKind::Alerta, "select count(*) from TBL_BANCOHORAS", "0"},
        // last: the program's connection is gone for good
        {"the connection to the database lost",
         [this] {
             TFCadCargo* f = novo<TFCadCargo>();
             retype(f->edDescricao, "ELETRICISTA");
             // Asked on the program's own connection, while it still works, because the number
             // identifies the attachment to be ended.
             const QString eu = scalar("select CURRENT_CONNECTION from RDB$DATABASE").toString();
             // Firebird ends an attachment when its row is deleted from this monitoring table, so
             // the program loses its connection without having closed it.
             otherWorkstationExec(copy.mainPath(),
                                  "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + eu);
             save(f->edDescricao);
             // every later button says the same, no English
             prompter.expect(DatabaseRefusal::kConexaoPerdida);
             save(f->edDescricao);
         },
         DatabaseRefusal::kConexaoPerdida, MessageKind::Erro,
         "select count(*) from TBL_CARGO where DESCRICAO = 'ELETRICISTA'", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        prompter.expect(c.frase);
        // The messages pile up over the cases, so the size before the run is the index of this
        // case's first message. The last case shows two; the second is checked by its own expect()
        // and the pending count.
        const int antes = prompter.shown.size();
        c.trabalha();
        EXPECT_EQ(prompter.pending(), 0);
        // Stops here when nothing was shown, since at(antes) would then read past the end of the
        // list.
        ASSERT_GT(prompter.shown.size(), antes);
        EXPECT_EQ(prompter.shown.at(antes), c.frase);
        EXPECT_EQ(prompter.titles.at(antes), c.tipo == MessageKind::Erro ? "Erro" : "Alerta");
        EXPECT_EQ(outraEstacao(c.conta), QStringList{c.contagem});
    }
}
