/*
 * Drives the slip editor with clicks and keystrokes against a test database and then checks both
 * the window and the stored rows, so a disagreement between screen and table shows up. The fixture
 * supplies the login, the payer and the movements. A test usually adds a slip configuration, opens
 * a new or a stored slip through the fixture's helpers, and lets queued events run before it looks
 * at the result. Dialog answers are queued on `prompter` before the action that raises them, and a
 * pending count of zero proves that they came up. Later tests change a movement behind a slip to
 * have the database cancel it, and the last two work on the tables without any window.
 */
#include "AvisoBoletos.h"
#include "BoletoBaixaBanco.h"
#include "CadBoletoU.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeraTituloOrigem.h"
#include "GeralU.h"
#include "LtBoletoU.h"
#include "MainFixture.h"
#include "ModalScript.h"
#include "OtherWorkstation.h"
#include "RaisedException.h"
#include "RegistraBoletosU.h"
#include "Services.h"
#include "TFormU.h"
#include "WindowInput.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

namespace {

// Expected both for a movement code that is not in the table and for one whose row is marked as
// excluded: the clerk gets the same words for either.
const QString kBolNaoLocalizado = "Movimento não localizado!";

} // namespace

// The main window's fixture with the slip windows registered, a payer, two receivables of one group
// (100,50 and 150,00) and a slip configuration of bank 341.
class BolCadTest : public MainTest {
protected:
    // The base fixture goes first because the login and the inserts need its database. No slip
    // configuration is inserted here: a test adds its own, which lets one of them check the
    // refusal when there is none.
    void SetUp() override {
        MainTest::SetUp();
        Registra_Boletos();
        Registro_Alterado = 0;
        // User 1 is the one the tests later find on a saved slip, in CHUSUARIO and in the editor's
        // user box.
        loginAs(1, 1, "A", "ADMINISTRADOR");
        exec(
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CPF) VALUES (1, "
            "'PAGADOR TESTE', 'PAGADOR TESTE', 1, 'F', '11144477735')");
        // 11 and 12 add up to 250,50, the sum many checks rest on. 13 is the excluded movement,
        // there to be refused when its code is typed.
        movimento(11, "100.50", "N");
        movimento(12, "150.00", "N");
        movimento(13, "80.00", "S");
    }
    // Windows a test leaves open are deleted before the base fixture comes down, because they
    // still hold queries of their own such as qryTabela and qryItens.
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        MainTest::TearDown();
    }

    // Adds a receivable ('C') of payer 1, installment 1, due on 10/06/2026, with its amount in a
    // single item row. Every movement made here gets 11 as CH_MOV_PARC1, so they all fall into one
    // group. `valor` goes into the SQL as it is and needs a decimal point, as in "100.50".
    void movimento(int codigo, const QString& valor, const QString& exclusao) {
        exec(QString("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, NUM_DOC, TIPO_DC, PARCELA, "
                     "CH_COD_CONTATO, CH_COD_TIPO_FATURA, BAIXA, CUSTODIA, EXCLUSAO, DT_VENCIMENTO) VALUES "
                     "(%1, 11, "
                     "'DOC%1', 'C', 1, 1, 2, 'N', 'N', 'N', '2026-06-10')")
                 .arg(codigo));
        // The movement's code serves as the item's key too, so a code can be used once per test.
        exec(
            QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES "
                    "(%1, %2, 15, %1)")
                .arg(codigo)
                .arg(valor));
        // The row is stored as 'N' at first and marked as excluded only when its item exists, so
        // an excluded movement still has an amount behind it.
        if (exclusao == "S")
            exec(QString("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO = %1").arg(codigo));
    }
    // Adds a configuration with 1 of interest and, unless told otherwise, 2 of fine. INSTRUCAO1
    // and INSTRUCAO3 are filled and INSTRUCAO2 stays null, so a slip started from it carries two
    // instruction lines with a gap between their columns.
    void addConf(int codigo, const QString& padrao, const QString& descricao, const QString& multa = "2") {
        // The first arg() fills both places of %1, the key and the text 'CONF %1'. The second
        // fills %2, %3 and %4 in turn, which is why it takes `descricao` before `padrao`, the
        // reverse of the parameter order.
        exec(QString(
                 "INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, "
                 "MULTA, ACEITE, AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA, INSTRUCAO1, "
                 "INSTRUCAO3) VALUES (%1, 6, '%2', '%3', 'OFICINA', 1, %4, 'N', '1234', '12345', '7', '175', "
                 "'NAO RECEBER APOS 30 DIAS', 'CONF %1')")
                 .arg(codigo)
                 .arg(descricao, padrao, multa));
    }

    // A new slip as an opener makes it.
    TFCadBoleto* novo(const QStringList& lista, const QString& origem = "M", int chOrigem = 11) {
        // Each entry of `lista` is "code;amount" with a decimal point. A slip with a list saves
        // itself without a click, so callers run processEvents before they look at the tables;
        // with an empty list nothing is stored until salva(). The 250,50 given as Valor counts
        // only without a list: with one, the value is the sum of the items.
        return input::showForm<TFCadBoleto>([&](TFCadBoleto& f) {
            f.Inclusao = true;
            f.setProperty("Cod_Cliente", 1);
            f.setProperty("Dt_Vencimento", QDate(2026, 6, 10));
            f.setProperty("Lista_Movimentos", lista);
            f.setProperty("Origem_Geral", origem);
            f.setProperty("Ch_Origem", chOrigem);
            f.setProperty("Valor", QVariant::fromValue(db::Money::fromScaled(25050, -2)));
            f.setProperty("Descricao", QString("Origem O.S. nº 7"));
            f.setProperty("Observacao", QString("OBS DO PEDIDO"));
        });
    }
    // Opens a stored slip by its key. Inclusao is left alone, so the window reads the record
    // instead of starting a new one.
    TFCadBoleto* aberto(int codigo) {
        return input::showForm<TFCadBoleto>([codigo](TFCadBoleto& f) { f.Cod_Registro = codigo; });
    }
    // Counts the whole table, so a test that holds several slips has to filter by key when it
    // means one of them.
    int boletos() { return scalar("select count(*) from TBL_BOLETO").toInt(); }
    int itens() { return scalar("select count(*) from TBL_ITENS_BOLETO").toInt(); }
    static QString info(TFCadBoleto* f) { return f->mmInfBoleto->toPlainText(); }
    // QLineEdit::isReadOnly is not virtual, so the cast makes sure the flag of the line edit
    // itself is read, whatever the derived editor declares.
    static bool valorSoLeitura(TFCadBoleto* f) { return static_cast<QLineEdit*>(f->edValor)->isReadOnly(); }
    // The click is followed by a turn of the event loop, so work the save leaves queued is done
    // before the caller checks.
    static void salva(TFCadBoleto* f) {
        QTest::mouseClick(f->spSalvar, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

// Nothing clicks the save button here: a non-empty list is enough for the slip and its items to be
// stored once the window has started.
TEST_F(BolCadTest, ASlipFromTwoGroupedMovementsIsSavedWithItsItemsAndBuiltOnTheirSum) {
    addConf(1, "S", "ITAU");
    TFCadBoleto* f = novo({"11;100.50", "12;150.00"});
    QCoreApplication::processEvents();
    ASSERT_EQ(boletos(), 1);
    const int chave = scalar("select CODIGO from TBL_BOLETO").toInt();
    EXPECT_EQ(f->Chave_Salva.toInt(), chave);
    EXPECT_EQ(itens(), 2);
    EXPECT_EQ(scalar("select ORIGEM_GERAL from TBL_BOLETO").toString(), "M");
    EXPECT_EQ(scalar("select CH_ORIGEM from TBL_BOLETO").toInt(), 11);
    EXPECT_EQ(scalar("select VALOR from TBL_BOLETO").toString().replace(',', '.').toDouble(), 250.5);
    // The document number is the key; the screen shows the real sum, read-only.
    EXPECT_EQ(scalar("select NUM_DOC from TBL_BOLETO").toString().trimmed(), QString::number(chave));
    EXPECT_EQ(f->qryItens.RecordCount(), 2);
    EXPECT_TRUE(valorSoLeitura(f));
    EXPECT_EQ(f->edTotal->text(), "250,50");
    EXPECT_EQ(f->lbOrigem->text(), " Origem: Movimentação Financeira nº 11");
    const QStringList linhas = info(f).split('\n');
    ASSERT_EQ(linhas.size(), 4) << info(f).toStdString();
    EXPECT_TRUE(linhas[0].startsWith("Agencia / Cod.Cedente: "));
    EXPECT_TRUE(linhas[1].startsWith("Nome Banco: "));
    EXPECT_TRUE(linhas[2].startsWith("Nosso Número: "));
    // The key appears padded with zeros to eight digits: key 1 is looked for as "00000001".
    EXPECT_TRUE(linhas[2].contains(QString("%1").arg(chave, 8, 10, QChar('0')))) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[3].startsWith("Digitavel: "));
    // The line ends with the value in cents over ten digits: 250,50 is 25050 cents, giving
    // "0000025050".
    EXPECT_TRUE(linhas[3].endsWith("0000025050")) << linhas[3].toStdString();
}

// Covers two moments of failure: an entry that cannot be read, and an item the database rejects
// halfway through the writing. Either way the tables end up empty and Chave_Salva stays 0, so an
// opener cannot take the slip for saved.
TEST_F(BolCadTest, AFailingEntryLeavesNoSlipAndNoItem) {
    addConf(1, "S", "ITAU");
    // The first entry is good and the second has a valid code with an unreadable amount. One bad
    // entry is enough to refuse the whole list.
    prompter.expect("Movimento inválido na lista do boleto: \"12;abc\"");
    TFCadBoleto* f = novo({"11;100.50", "12;abc"});
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(boletos(), 0);
    EXPECT_EQ(itens(), 0);
    EXPECT_EQ(f->Chave_Salva.toInt(), 0);
    // The 100,50 of the good entry must not be left on the screen's record either.
    EXPECT_EQ(f->qryTabela.FieldByName("VALOR").AsMoney(), db::Money());
    delete f;

    // The database refuses the second item after the slip was written: nothing of it stays.
    exec("CREATE EXCEPTION BOL_RECUSA 'item recusado'");
    // The exception has to exist before the trigger that raises it. The trigger fires for movement
    // 12 alone, so movement 11 is let through and the refusal hits a slip that is already partly
    // written.
    exec("CREATE TRIGGER BOL_RECUSA_ITEM FOR TBL_ITENS_BOLETO BEFORE INSERT AS BEGIN IF (NEW.CHMOVIMENTO = "
         "12) "
         "THEN EXCEPTION BOL_RECUSA; END");
    prompter.expect("item recusado");
    f = novo({"11;100.50", "12;150.00"});
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(boletos(), 0);
    EXPECT_EQ(itens(), 0);
    EXPECT_EQ(f->Chave_Salva.toInt(), 0);
}

// Without movements the opener's values only prefill the record: the clerk may still change the
// value, and the slip is stored by the save button.
TEST_F(BolCadTest, ASlipWithoutListIsPrefilledEditableAndStoresItsKeyAsDocumentNumber) {
    addConf(1, "S", "ITAU");
    TFCadBoleto* f = novo({}, "O", 7);
    // Opening the window must store nothing, unlike a slip that comes with a list.
    EXPECT_EQ(boletos(), 0);
    EXPECT_FALSE(valorSoLeitura(f));
    EXPECT_EQ(f->qryTabela.FieldByName("DESCRICAO").AsString(), "Origem O.S. nº 7");
    // Lines are parted by a bare \r. The null INSTRUCAO2 between the two configured instructions
    // leaves no empty line.
    EXPECT_EQ(f->qryTabela.FieldByName("OBSERVACAO").AsString(),
              "NAO RECEBER APOS 30 DIAS\rCONF 1\rOBS DO PEDIDO");
    EXPECT_EQ(f->qryTabela.FieldByName("PORC_MULTA").AsMoney(), db::Money::fromInt(2));
    EXPECT_EQ(f->lbOrigem->text(), " Origem: Ordem de Serviço nº 7");
    salva(f);
    ASSERT_EQ(boletos(), 1);
    const int chave = scalar("select CODIGO from TBL_BOLETO").toInt();
    EXPECT_EQ(scalar("select NUM_DOC from TBL_BOLETO").toString().trimmed(), QString::number(chave));
    EXPECT_EQ(scalar("select ORIGEM_GERAL || CH_ORIGEM from TBL_BOLETO").toString(), "O7");
    // 'N' for a slip not yet settled, followed by 1, the user logged in by the fixture.
    EXPECT_EQ(scalar("select BAIXADO || CHUSUARIO from TBL_BOLETO").toString(), "N1");
    EXPECT_TRUE(info(f).contains("Nosso Número: ")) << info(f).toStdString();
    EXPECT_TRUE(info(f).contains(QString("%1").arg(chave, 8, 10, QChar('0')))) << info(f).toStdString();
    EXPECT_TRUE(info(f).endsWith("0000025050")) << info(f).toStdString();
    // Saving does not lock the value: with no items there is no sum it would have to match.
    EXPECT_FALSE(valorSoLeitura(f));
}

// An opener's note follows the configuration's instructions on a line of its own; with either missing no
// bare line break is left, which every regeneration would take for an empty instruction line.
TEST_F(BolCadTest, TheOpenersNoteAndTheConfiguredInstructionsLeaveNoEmptyLine) {
    // Inserted here rather than with addConf, which fills INSTRUCAO3 as well. In this test the
    // instruction columns have to start out null, so that INSTRUCAO1 alone decides whether there
    // is a configured line.
    exec("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
         "ACEITE, AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (1, 6, 'ITAU', 'S', "
         "'OFICINA', 0, 0, 'N', '1234', '12345', '7', '175')");
    // The four combinations of instruction and note. A null `instrucao1` is written as SQL NULL,
    // while a note that is absent comes as an empty string, as an opener would pass it.
    const struct {
        const char* instrucao1;
        const char* observacao;
        const char* mensagem;
    } casos[] = {{nullptr, "OBS DO PEDIDO", "OBS DO PEDIDO"},
                 {"NAO RECEBER APOS 30 DIAS", "", "NAO RECEBER APOS 30 DIAS"},
                 {nullptr, "", ""},
                 {"NAO RECEBER APOS 30 DIAS", "OBS DO PEDIDO", "NAO RECEBER APOS 30 DIAS\rOBS DO PEDIDO"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        exec(QString("UPDATE TBL_CONFBOLETO SET INSTRUCAO1 = %1")
                 .arg(c.instrucao1 ? "'" + QString(c.instrucao1) + "'" : QString("NULL")));
        // The properties are set here because novo() fixes the note to one text, and the note is
        // what varies in this test.
        TFCadBoleto* f = input::showForm<TFCadBoleto>([&](TFCadBoleto& e) {
            e.Inclusao = true;
            e.setProperty("Cod_Cliente", 1);
            e.setProperty("Dt_Vencimento", QDate(2026, 6, 10));
            e.setProperty("Lista_Movimentos", QStringList());
            e.setProperty("Valor", QVariant::fromValue(db::Money::fromInt(100)));
            e.setProperty("Observacao", QString(c.observacao));
        });
        EXPECT_EQ(f->qryTabela.FieldByName("OBSERVACAO").AsString(), QString(c.mensagem));
        // The window goes before the configuration is changed again, so each case starts a slip
        // from the instructions just written. It is dropped unsaved and leaves no slip behind.
        delete f;
    }
}

// The generator takes at most seven instruction lines (the fine and interest line counting as one): the
// save refuses an eighth with the generator's own words, so no slip is stored that can never be made.
TEST_F(BolCadTest, AMessageOfMoreThanSevenInstructionLinesIsRefusedAtTheSave) {
    addConf(1, "S", "ITAU");
    // A new slip starts with three lines: the two configured instructions and the opener's note.
    // With a fine, 1 + 3 + 3 typed makes 7 and is accepted, and a fourth typed line makes 8 and is
    // refused. Without a fine, 3 + 4 is 7 and 3 + 5 is 8.
    const struct {
        int multa;      // with a fine, its line is the first instruction
        int acrescidas; // lines typed after the three the slip starts with
        bool aceita;
    } casos[] = {{2, 3, true}, {2, 4, false}, {0, 4, true}, {0, 5, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(QString("multa %1, %2 linhas").arg(c.multa).arg(c.acrescidas).toStdString());
        // Cleared for each case, so that the count after the save is exactly 1 or 0.
        exec("DELETE FROM TBL_BOLETO");
        // Interest is set along with the fine because the two share one line: with both at zero
        // that line is gone and a further typed line fits.
        exec(QString("UPDATE TBL_CONFBOLETO SET MULTA = %1, JUROS = %1").arg(c.multa));
        TFCadBoleto* f = novo({}, "O", 7);
        auto* memo = f->findChild<QPlainTextEdit*>("OBSERVACAO");
        ASSERT_NE(memo, nullptr);
        memo->setFocus();
        // Ctrl+End takes the cursor past the existing message, so the Return that opens each typed
        // line does not split one of the lines already there.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        for (int i = 1; i <= c.acrescidas; ++i) {
            QTest::keyClick(memo, Qt::Key_Return);
            input::type(memo, QString("LINHA %1").arg(i));
        }
        if (!c.aceita) prompter.expect("Instruções não pode ter mais de 7 linhas");
        salva(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(boletos(), c.aceita ? 1 : 0);
        if (c.aceita) {
            EXPECT_TRUE(info(f).startsWith("Agencia / Cod.Cedente: ")) << info(f).toStdString();
        } else {
            // A refused save keeps the record in insertion with the typed text, so the clerk can
            // shorten the message and save again.
            EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
        }
        delete f;
    }
}

// 250,50 less a discount of 250,50 is zero, and zero is already refused: what is left has to be
// above it.
TEST_F(BolCadTest, ADiscountEqualToTheValueIsRefusedAndTheSlipStaysInEdit) {
    addConf(1, "S", "ITAU");
    TFCadBoleto* f = novo({}, "O", 7);
    input::retype(f->findChild<ui::DbCurrencyEdit*>("DESCONTO"), "250,50");
    prompter.expect("Campo (Valor) deve ser maior que zero!");
    salva(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(boletos(), 0);
    EXPECT_TRUE(f->qryTabela.State() == db::DataSetState::Insert);
}

// Neither of the first two is marked as default. ALFA BANCO sorts before ZETA BANCO and wins
// although its key is higher. Their different fines, 4 and 3, show that the percentage comes from
// the chosen configuration too.
TEST_F(BolCadTest, WithoutADefaultTheFirstConfigurationByDescriptionIsTaken) {
    addConf(1, "N", "ZETA BANCO", "3");
    addConf(2, "N", "ALFA BANCO", "4");
    TFCadBoleto* f = novo({}, "O", 7);
    EXPECT_EQ(f->qryTabela.FieldByName("CHCONFBOLETO").AsInteger(), 2);
    EXPECT_EQ(f->qryTabela.FieldByName("PORC_MULTA").AsMoney(), db::Money::fromInt(4));
    delete f;
    // MEIO BANCO sorts after ALFA BANCO, so only its default mark can put it first.
    addConf(3, "S", "MEIO BANCO");
    f = novo({}, "O", 7);
    EXPECT_EQ(f->qryTabela.FieldByName("CHCONFBOLETO").AsInteger(), 3);
}

// A list is passed on purpose: it would save the slip at once, so an empty table shows that the
// refusal comes before any writing.
TEST_F(BolCadTest, WithoutConfigurationNoSlipIsStarted) {
    prompter.expect(TFCadBoleto::kSemConfiguracao);
    TFCadBoleto* f = novo({"11;100.50"});
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(boletos(), 0);
    EXPECT_NE(f->qryTabela.State(), db::DataSetState::Insert);
}

TEST_F(BolCadTest, ATypedMovementAddsItsTotalAndAnUnknownOrDeletedOneIsRefused) {
    addConf(1, "S", "ITAU");
    TFCadBoleto* f = novo({"11;100.50"});
    QCoreApplication::processEvents();
    ASSERT_EQ(boletos(), 1);
    // 99 is not in the table; 13 is there but excluded.
    for (const char* codigo : {"99", "13"}) {
        SCOPED_TRACE(codigo);
        prompter.expect(kBolNaoLocalizado);
        input::retype(f->edMovimento, codigo);
        // Refusals are tried with Return in the box and the accepted code with the button, so both
        // ways of adding a movement are used.
        QTest::keyClick(f->edMovimento, Qt::Key_Return);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(itens(), 1);
    }
    input::retype(f->edMovimento, "12");
    QTest::mouseClick(f->spIncluirItem, Qt::LeftButton);
    EXPECT_EQ(itens(), 2);
    // 100,50 + 150,00. The clerk types just a code: the amount added is the one on the movement's
    // own item.
    EXPECT_EQ(scalar("select VALOR from TBL_BOLETO").toString().replace(',', '.').toDouble(), 250.5);
    EXPECT_EQ(f->edTotal->text(), "250,50");
    // The printed line has to be made again with the new sum; one kept from the first item would
    // still end in 10050.
    EXPECT_TRUE(info(f).endsWith("0000025050")) << info(f).toStdString();
    // Delete in the grid removes the current item without a question.
    f->grdItens->setFocus();
    // No answer is queued, since the removal asks nothing; the stored rows and the grid's query
    // must both drop to one.
    QTest::keyClick(f->grdItens, Qt::Key_Delete);
    EXPECT_EQ(itens(), 1);
    EXPECT_EQ(f->qryItens.RecordCount(), 1);
}

TEST_F(BolCadTest, TheListOpensTheEditorAndTheMenuEntryIsRegistered) {
    EXPECT_TRUE(FormRegistry::has("TFLtBoleto"));
    EXPECT_TRUE(FormRegistry::has("TFCadBoleto"));
    EXPECT_EQ(FormRegistry::screenOf("TFCadBoleto"), 208);
    addConf(1, "S", "ITAU");
    // A slip with neither items nor origin columns: the editor names its origin "Local" and leaves
    // the value open to change.
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, CHCONFBOLETO, NUM_DOC) VALUES (5, 1, 1, '2026-05-04', '2026-05-20', 40, 0, 0, 1, '5')");
    TFCadBoleto* f = aberto(5);
    EXPECT_EQ(f->windowTitle(), "Cadastro de Boletos");
    EXPECT_EQ(f->edUsuario->text(), scalar("select NOME from TBL_USUARIO where CODIGO = 1").toString());
    EXPECT_FALSE(valorSoLeitura(f));
    EXPECT_EQ(f->lbOrigem->text(), " Origem: Local");
    EXPECT_TRUE(f->spImprimir->isEnabled()) << "the slip print is registered with the slip windows";
    // 40,00 is 4000 cents, written over ten digits.
    EXPECT_TRUE(info(f).endsWith("0000004000")) << info(f).toStdString();
}

// The order and sale lists' "Gera Boleto" with the real editor: a new slip prefilled from the document,
// the saved one offered the second time, a new one made again once that one is cancelled, and the refusal
// without configuration.
TEST_F(BolCadTest, TheDocumentOpenerMakesTheSlipThenOffersItAndRefusesWithoutConfiguration) {
    // Shared by both rounds of the loop and given no parent, so the test deletes it at the end,
    // after each opener built on it is gone.
    auto* botao = new QToolButton;
    const struct {
        QString origem;
        QString descricao;
        QString linha;
    } casos[] = {{"O", "Origem O.S. nº 7", " Origem: Ordem de Serviço nº 7"},
                 {"V", "Origem Venda nº 7", " Origem: Venda Consolidada nº 7"}};
    for (const auto& c : casos) {
        // Both documents have the number 7, so the origin's letter alone tells their slips apart.
        SCOPED_TRACE(c.origem.toStdString());
        TituloOrigem doc;
        doc.origemGeral = c.origem;
        doc.chOrigem = 7;
        doc.codCliente = 1;
        doc.valor = db::Money::fromScaled(6110, -2);
        doc.vencimentoBoleto = QDate(2026, 6, 10);
        doc.descricaoBoleto = c.descricao;
        // The opener asks this function for the document each time it needs it; the lambda holds
        // its own copy of `doc`.
        Gera_Titulo_Origem titulos(
            botao, [doc] { return std::optional<TituloOrigem>(doc); }, nullptr);
        EXPECT_TRUE(titulos.MenuItem1->isEnabled());
        // Each origin begins without a configuration, so the refusal is checked for both before
        // one is added.
        exec("DELETE FROM TBL_CONFBOLETO");
        prompter.expect(TFCadBoleto::kSemConfiguracao);
        titulos.gera(Gera_Titulo_Origem::Titulo::Boleto);
        EXPECT_EQ(prompter.pending(), 0);
        addConf(1, "S", "ITAU");

        QString descricao, linha, valor;
        {
            ModalScript modal;
            // Set up before gera(), which does not return while the editor is open. The script
            // works inside that modal window: it reads the prefilled values, saves, and rejects
            // the dialog so that gera() can come back.
            modal.then([&](QDialog* w) {
                auto* f = input::activeAs<TFCadBoleto>(w);
                // If another window came up, the strings stay empty and the comparisons below
                // fail, which says more than a crash on a null editor.
                if (!f) return;
                descricao = f->qryTabela.FieldByName("DESCRICAO").AsString();
                linha = f->lbOrigem->text();
                valor = f->edTotal->text();
                QTest::mouseClick(f->spSalvar, Qt::LeftButton);
                QCoreApplication::processEvents();
                f->reject();
            });
            titulos.gera(Gera_Titulo_Origem::Titulo::Boleto);
        }
        EXPECT_EQ(descricao, c.descricao);
        EXPECT_EQ(linha, c.linha);
        EXPECT_EQ(valor, "61,10");
        const int chave =
            scalar(QString("select CODIGO from TBL_BOLETO where ORIGEM_GERAL = '%1' and CH_ORIGEM = 7")
                       .arg(c.origem))
                .toInt();
        ASSERT_GT(chave, 0);

        // the slip "Gera Boleto" offers to show, accepted
        auto oferecido = [&] {
            // Stays 0 when no editor comes up, a value no saved slip's key matches here, so the
            // caller's comparison fails.
            int aberto = 0;
            ModalScript modal;
            modal.then([&](QDialog* w) {
                auto* f = input::activeAs<TFCadBoleto>(w);
                if (!f) return;
                aberto = f->qryTabela.FieldByName("CODIGO").AsInteger();
                f->reject();
            });
            // "Sim" leads on to the stored slip, whose key the script reads.
            prompter.expect("Atenção! BOLETO já cadastrado, deseja visualizá-las?", "Sim");
            titulos.gera(Gera_Titulo_Origem::Titulo::Boleto);
            return aberto;
        };
        EXPECT_EQ(oferecido(), chave);

        // cancelled, that slip stands for the document no more: the next one is made anew, and offered after
        exec(QString(
                 "UPDATE TBL_BOLETO SET CANCELADO = 'S', MOTIVO_CANCELAMENTO = 'o documento foi cancelado' "
                 "WHERE CODIGO = %1")
                 .arg(chave));
        // Hides the fixture's helper of the same name for the rest of the loop body, as `aberto`
        // does inside the lambda above.
        int novo = 0;
        {
            ModalScript modal;
            modal.then([&](QDialog* w) {
                auto* f = input::activeAs<TFCadBoleto>(w);
                if (!f) return;
                EXPECT_EQ(f->edTotal->text(), "61,10");
                QTest::mouseClick(f->spSalvar, Qt::LeftButton);
                QCoreApplication::processEvents();
                novo = f->qryTabela.FieldByName("CODIGO").AsInteger();
                f->reject();
            });
            titulos.gera(Gera_Titulo_Origem::Titulo::Boleto);
        }
        // A higher key proves that a new record was made rather than the cancelled one opened
        // again.
        EXPECT_GT(novo, chave);
        EXPECT_EQ(prompter.pending(), 0);
        // Two slips of this document are now stored; the offer must pick the live one.
        EXPECT_EQ(oferecido(), novo);
        // Removes the cancelled slip and the new one, so the next origin starts without any.
        exec("DELETE FROM TBL_BOLETO");
    }
    delete botao;
}

// The items grid paints each movement as its kind and state say: receivables in blue, a settled one
// on the button colour, one in custody on light yellow, the current row filled with the kind's colour.
TEST_F(BolCadTest, TheItemsArePaintedByKindSettlementAndCustody) {
    addConf(1, "S", "ITAU");
    TFCadBoleto* f = novo({"11;100.50", "12;150.00"});
    QCoreApplication::processEvents();
    const int chave = scalar("select CODIGO from TBL_BOLETO").toInt();
    // The window is closed while the movements change and opened again afterwards, so that the
    // grid reads their new state.
    f->close();
    QCoreApplication::processEvents();
    exec("UPDATE TBL_MOVIMENTO SET CUSTODIA = 'S' WHERE COD_MOVIMENTO = 11");
    exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2026-06-10' WHERE COD_MOVIMENTO = 12");
    // the settlement arranged here is no action of the window's: its notice is not the window's to tell
    EXPECT_TRUE(Le_Aviso_Boletos(Modulo->Conect).contains("a parcela 1 (Cód. Movimento 12) foi baixada"));
    f = aberto(chave);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->qryItens.RecordCount(), 2);
    QAbstractItemModel* modelo = f->grdItens->model();
    // Takes the colour from a picture of the grid, one pixel inside the row's left edge at half
    // height, to catch the fill and not the text.
    auto fundo = [&](int linha) {
        const QImage imagem = f->grdItens->viewport()->grab().toImage();
        const QRect r = f->grdItens->visualRect(modelo->index(linha, 0));
        return imagem.pixelColor(r.left() + 1, r.center().y());
    };
    // With row 1 selected, row 0 shows its own state: movement 11 is in custody and so light
    // yellow. Row 1 is settled, yet the selection covers that with the blue of a receivable.
    f->grdItens->setCurrentIndex(modelo->index(1, 0));
    f->grdItens->selectionModel()->select(modelo->index(1, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(fundo(0), QColor(255, 255, 128));
    EXPECT_EQ(fundo(1), QColor(Qt::blue));
    // Moving the selection to row 0 uncovers the settled colour of row 1 and turns the yellow row
    // blue.
    f->grdItens->selectionModel()->select(modelo->index(0, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(fundo(1), f->grdItens->palette().color(QPalette::Button));
    EXPECT_EQ(fundo(0), QColor(Qt::blue));
}

// The "Movimento:" box takes only what an opener would put on a new slip: a payable is refused as the
// openers refuse it, and so is a movement already on this or another slip; a free receivable goes in.
TEST_F(BolCadTest, TheMovementBoxRefusesAPayableAndAMovementAlreadyOnASlip) {
    addConf(1, "S", "ITAU");
    movimento(14, "40.00", "N");
    // movimento() makes receivables only, so 14 is turned into a payable ('D') afterwards.
    exec("UPDATE TBL_MOVIMENTO SET TIPO_DC = 'D' WHERE COD_MOVIMENTO = 14");
    movimento(15, "20.00", "N");
    TFCadBoleto* f = novo({"11;100.50"});
    QCoreApplication::processEvents();
    // The highest key is that of the slip just saved. Reading it again after the second slip gives
    // each message the right number.
    const int primeiro = scalar("select max(CODIGO) from TBL_BOLETO").toInt();
    delete f;
    f = novo({"12;150.00"}, "M", 12);
    QCoreApplication::processEvents();
    const int segundo = scalar("select max(CODIGO) from TBL_BOLETO").toInt();
    ASSERT_NE(primeiro, segundo);
    // 14 is a payable, 11 is on the first slip, and 12 is on the very slip being edited, whose own
    // number the message must then give.
    const struct {
        const char* movimento;
        QString mensagem;
    } recusas[] = {
        {"14", "Não é possível gerar este boleto, pois se trata de Despesa."},
        {"11", QString("Movimento 11 já incluído no boleto nº %1!").arg(primeiro)},
        {"12", QString("Movimento 12 já incluído no boleto nº %1!").arg(segundo)},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.movimento);
        prompter.expect(r.mensagem);
        input::retype(f->edMovimento, r.movimento);
        QTest::keyClick(f->edMovimento, Qt::Key_Return);
        EXPECT_EQ(prompter.pending(), 0);
        // Counted for this slip alone: the table also holds the first slip's item.
        EXPECT_EQ(
            scalar(QString("select count(*) from TBL_ITENS_BOLETO where CHBOLETO = %1").arg(segundo)).toInt(),
            1);
    }
    input::retype(f->edMovimento, "15");
    QTest::mouseClick(f->spIncluirItem, Qt::LeftButton);
    EXPECT_EQ(
        scalar(QString("select count(*) from TBL_ITENS_BOLETO where CHBOLETO = %1").arg(segundo)).toInt(), 2);
    // 150,00 + 20,00. The sum starts from the listed movement and not from the 250,50 that novo()
    // passes as Valor.
    EXPECT_EQ(f->edTotal->text(), "170,00");
    EXPECT_EQ(itens(), 3);
}

// An installment another workstation put on a slip after the opener looked is refused when the new slip is
// saved with its items: no second slip, nothing half written.
TEST_F(BolCadTest, ANewSlipRefusesAnInstallmentPutOnASlipMeanwhile) {
    addConf(1, "S", "ITAU");
    // Stands for the other workstation's slip, stored with movement 12 before the new one is
    // saved. Movement 11 is free, so one taken installment has to refuse the whole list.
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, CHCONFBOLETO, NUM_DOC) VALUES (5, 1, 1, '2026-05-04', '2026-06-10', 150, 0, 0, 1, '5')");
    exec("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (5, 12, 150)");
    prompter.expect("Movimento 12 já incluído no boleto nº 5!");
    TFCadBoleto* f = novo({"11;100.50", "12;150.00"});
    QCoreApplication::processEvents();
    EXPECT_EQ(prompter.pending(), 0);
    // The one slip and the one item left are those inserted above.
    EXPECT_EQ(boletos(), 1);
    EXPECT_EQ(itens(), 1);
    EXPECT_EQ(f->Chave_Salva.toInt(), 0);
}

// Removing an item is refused, as the save refuses it, when what is left is not worth more than the slip's
// discount; a discount typed and not yet saved counts. A removal that leaves some value goes through.
TEST_F(BolCadTest, RemovingAnItemThatLeavesTheSlipWorthNothingIsRefused) {
    addConf(1, "S", "ITAU");
    TFCadBoleto* f = novo({"11;100.50", "12;150.00"});
    QCoreApplication::processEvents();
    const int chave = scalar("select CODIGO from TBL_BOLETO").toInt();
    auto* desconto = f->findChild<ui::DbCurrencyEdit*>("DESCONTO");
    ASSERT_NE(desconto, nullptr);
    // Removes a movement's line as the clerk would. Locate finds the record, and RecNo counts from
    // 1 while the grid's rows count from 0, hence the -1. The click makes that row current before
    // Delete. An ASSERT that fails here leaves only the lambda, not the test.
    auto removeLinha = [&](int movimento) {
        ASSERT_TRUE(f->qryItens.Locate("CHMOVIMENTO", movimento));
        const int linha = f->qryItens.RecNo() - 1;
        const QRect r = f->grdItens->visualRect(f->grdItens->model()->index(linha, 0));
        QTest::mouseClick(f->grdItens->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::keyClick(f->grdItens, Qt::Key_Delete);
        QCoreApplication::processEvents();
    };
    // 250,50 less 120,00 still leaves 130,50, so this save goes through and stores the discount.
    input::retype(desconto, "120,00");
    salva(f);
    ASSERT_EQ(scalar("select DESCONTO from TBL_BOLETO").toString().replace(',', '.').toDouble(), 120);

    // 100,50 left against 120,00 of discount
    prompter.expect("Campo (Valor) deve ser maior que zero!");
    // Without movement 12, 100,50 less 120,00 would be 19,50 below zero.
    removeLinha(12);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(itens(), 2);
    EXPECT_EQ(scalar("select VALOR from TBL_BOLETO").toString().replace(',', '.').toDouble(), 250.5);
    EXPECT_EQ(f->qryItens.RecordCount(), 2);

    // a discount of 100,50 typed, not saved: 100,50 - 100,50 is refused too
    input::retype(desconto, "100,50");
    // The stored discount is still 120,00; it is the typed one that brings the result to exactly
    // zero, which is refused like a negative one.
    prompter.expect("Campo (Valor) deve ser maior que zero!");
    removeLinha(12);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(itens(), 2);

    // 100,50 less 50,00 leaves 50,50, so the line may go.
    input::retype(desconto, "50,00");
    removeLinha(12);
    EXPECT_EQ(itens(), 1);
    // No save was clicked after 50,00 was typed: the removal stores the pending discount together
    // with the new value. VALOR holds the sum of the items before the discount, while the screen's
    // total shows 50,50 after it.
    EXPECT_EQ(scalar(QString("select VALOR || '|' || DESCONTO from TBL_BOLETO where CODIGO = %1").arg(chave))
                  .toString()
                  .replace(',', '.'),
              "100.50|50.00");
    EXPECT_EQ(f->edTotal->text(), "50,50");
    // Just the two refusals were shown; the removal that went through asked nothing.
    EXPECT_TRUE(prompter.shown.size() == 2) << prompter.shown.join("\n").toStdString();
}

// A slip whose installment moved after it was made is cancelled: its editor says why and neither prints it
// nor takes items for it, the list shows it cancelled, and the installment may go on a new slip.
TEST_F(BolCadTest, ACancelledSlipSaysWhyIsNeitherPrintedNorChangedAndFreesItsInstallment) {
    addConf(1, "S", "ITAU");
    TFCadBoleto* f = novo({"12;150.00"}, "M", 12);
    QCoreApplication::processEvents();
    const int chave = scalar("select CODIGO from TBL_BOLETO").toInt();
    EXPECT_FALSE(f->lbCancelado->isVisible());
    delete f;
    // Changing the due date of an installment that is on a slip is what cancels the slip. The
    // reason stored with it names the installment, the old date and the new one, and the window
    // and its refusals repeat it word for word.
    exec("UPDATE TBL_MOVIMENTO SET DT_VENCIMENTO = '2026-06-20' WHERE COD_MOVIMENTO = 12");
    const QString motivo =
        "o vencimento da parcela 1 (Cód. Movimento 12) passou de 10/06/2026 para 20/06/2026";
    EXPECT_TRUE(Le_Aviso_Boletos(Modulo->Conect).contains(motivo));

    f = aberto(chave);
    EXPECT_TRUE(f->lbCancelado->isVisible());
    EXPECT_EQ(f->lbCancelado->text(), " Boleto cancelado: " + motivo + ".");
    prompter.expect(
        QString("O boleto nº %1 está cancelado e não pode ser impresso: %2.").arg(chave).arg(motivo));
    QTest::mouseClick(f->spImprimir, Qt::LeftButton);
    // Movement 11 is free, so the refusal comes from the slip's state and not from the movement.
    prompter.expect(
        QString("O boleto nº %1 está cancelado e não pode ser alterado: %2.").arg(chave).arg(motivo));
    input::retype(f->edMovimento, "11");
    QTest::mouseClick(f->spIncluirItem, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(itens(), 1);
    delete f;

    auto* lista = createForm<TFLtBoleto>(nullptr);
    Abre_Form(lista, 1);
    QCoreApplication::processEvents();
    // The list must still find the cancelled slip, marked as such, and not leave it out.
    ASSERT_TRUE(lista->qryPrincipal.Locate("CODIGO", chave));
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CANCELADO").AsString(), "S");
    delete lista;

    // the installment is free for a slip of its new date
    f = novo({"12;150.00"}, "M", 12);
    QCoreApplication::processEvents();
    // The cancelled slip stays stored with its item, so movement 12 is now on two slips, just one
    // of them live.
    EXPECT_EQ(boletos(), 2);
    EXPECT_EQ(itens(), 2);
    EXPECT_FALSE(f->lbCancelado->isVisible());
}

// A slip the database cancelled after another workstation moved its installment, in a window opened before
// the change: the slip as stored decides, so it is neither printed nor print-marked there, and "Baixado"
// asks first whether the bank received it (declined here, nothing is settled); the window says why and shows
// it cancelled.
TEST_F(BolCadTest, ASlipCancelledByAnotherWorkstationIsNeitherPrintedNorSettledFromAWindowOpenedBefore) {
    addConf(1, "S", "ITAU");
    // `palavra` is the word the refusal uses for the action. It is null for "Baixado", which gets
    // a question instead of a refusal; the loop chooses the expected dialog by it.
    const struct {
        const char* acao;
        const char* palavra;
        std::function<void(TFCadBoleto*)> trabalho;
    } casos[] = {
        {"Imprimir", "impresso", [](TFCadBoleto* f) { QTest::mouseClick(f->spImprimir, Qt::LeftButton); }},
        {"Impressão Matricial", "impresso", [](TFCadBoleto* f) { f->actImpressaoMatricial->trigger(); }},
        {"Baixado", nullptr,
         [](TFCadBoleto* f) {
             auto* baixado = f->findChild<QCheckBox*>("BAIXADO");
             ASSERT_NE(baixado, nullptr);
             // Clicks on the box at the left edge. The middle of the widget may lie to the right
             // of the label, where a click would not toggle it.
             QTest::mouseClick(baixado, Qt::LeftButton, {}, QPoint(6, baixado->height() / 2));
             salva(f);
         }},
    };
    // Each case gets a movement of its own, 20, 21 and 22, and with it a slip of its own, so no
    // case starts from one already cancelled.
    int movimento = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        exec(QString(
                 "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, NUM_DOC, TIPO_DC, PARCELA, "
                 "CH_COD_CONTATO, CH_COD_TIPO_FATURA, BAIXA, CUSTODIA, EXCLUSAO, DT_VENCIMENTO, VALOR_TOTAL) "
                 "VALUES (%1, %1, 'DOC%1', 'C', 1, 1, 2, 'N', 'N', 'N', '2026-06-10', 0)")
                 .arg(movimento));
        exec(
            QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES "
                    "(%1, 150, 15, %1)")
                .arg(movimento));
        TFCadBoleto* f = novo({QString("%1;150.00").arg(movimento)}, "M", movimento);
        QCoreApplication::processEvents();
        // Read from the window, as the table also holds the slips of earlier cases.
        const int chave = f->keyField().AsInteger();
        ASSERT_GT(chave, 0);
        EXPECT_FALSE(f->lbCancelado->isVisible());
        // The window stays open with the slip as it read it, still live, while the stored one is
        // cancelled. What the window remembers would allow the action.
        otherWorkstationExec(copy.mainPath(), QString("UPDATE TBL_MOVIMENTO SET DT_VENCIMENTO = '2026-06-20' "
                                                      "WHERE COD_MOVIMENTO = %1")
                                                  .arg(movimento));
        const QString motivo =
            QString("o vencimento da parcela 1 (Cód. Movimento %1) passou de 10/06/2026 para 20/06/2026")
                .arg(movimento);
        if (c.palavra)
            prompter.expect(QString("O boleto nº %1 está cancelado e não pode ser %2: %3.")
                                .arg(chave)
                                .arg(c.palavra, motivo));
        else
            prompter.expect(QString("O boleto nº %1 está cancelado: %2.\nSe o banco o recebeu mesmo assim")
                                .arg(chave)
                                .arg(motivo),
                            "Não");
        c.trabalho(f);
        EXPECT_EQ(prompter.pending(), 0);
        // Cancelled, not settled, no print date. The coalesce calls turn nulls into text, so that
        // a column never written compares as 'N' or as empty.
        EXPECT_EQ(rows(QString("select CANCELADO, coalesce(BAIXADO, 'N'), coalesce(DATA_IMPRESSAO, '') from "
                               "TBL_BOLETO where CODIGO = %1")
                           .arg(chave)),
                  QStringList{"S|N|"});
        EXPECT_EQ(FormRegistry::findLive("TfrmBoletoImg"), nullptr) << "no print made";
        delete f;
        ++movimento;
    }
}

// A cancelled slip the bank collected anyway is settled with the date and the amount the bank received, once
// the clerk has been told that what it collected is not settled with it; "Não" or "Cancelar" leaves it
// unsettled, and a date that is not one (or later than today) or an amount that is not one (or not above
// zero) is refused with nothing settled. The window then shows what the bank received.
TEST_F(BolCadTest, ACancelledSlipTheBankCollectedIsSettledWithTheDateAndTheAmountReceived) {
    addConf(1, "S", "ITAU");
    TFCadBoleto* f = novo({"12;150.00"}, "M", 12);
    QCoreApplication::processEvents();
    const int chave = scalar("select CODIGO from TBL_BOLETO").toInt();
    delete f;
    // Cancels the slip while no window shows it; the editor opened further down reads it already
    // cancelled.
    exec("UPDATE TBL_MOVIMENTO SET DT_VENCIMENTO = '2026-06-20' WHERE COD_MOVIMENTO = 12");
    const QString motivo =
        "o vencimento da parcela 1 (Cód. Movimento 12) passou de 10/06/2026 para 20/06/2026";
    EXPECT_TRUE(Le_Aviso_Boletos(Modulo->Conect).contains(motivo));
    const QString pergunta =
        QString(
            "O boleto nº %1 está cancelado: %2.\nSe o banco o recebeu mesmo assim, ele é baixado com a data "
            "e o "
            "valor recebidos pelo banco, mas não representa mais o que cobrava (a parcela 1 (Cód. Movimento "
            "12)), que não é baixado com ele: faça essa baixa pelo valor recebido ou devolva o valor ao "
            "sacado.\nRegistrar o recebimento do boleto pelo banco?")
            .arg(chave)
            .arg(motivo);
    const QString data = QString("Data em que o banco recebeu o boleto nº %1 (dd/mm/aaaa):").arg(chave);
    const QString valor = QString("Valor que o banco recebeu pelo boleto nº %1:").arg(chave);
    f = aberto(chave);
    auto* baixado = f->findChild<QCheckBox*>("BAIXADO");
    ASSERT_NE(baixado, nullptr);
    // One dialog of the sequence: the text it must show, the button that answers it and, for an
    // input box, what is typed first.
    struct Passo {
        QString texto, botao, digitado;
    };
    // Each case breaks off one step later than a settlement would. April has 30 days, so 31/04 is
    // no date. 05/05/2026 must lie after the test's today while 03/05/2026 must not, so these
    // cases depend on the day the fixture works with. "1,5,0" has two commas and is no amount.
    const struct {
        const char* caso;
        QList<Passo> passos;
    } recusas[] = {
        {"Não", {{pergunta, "Não", {}}}},
        {"data cancelada", {{pergunta, "Sim", {}}, {data, "Cancelar", {}}}},
        {"data que não existe",
         {{pergunta, "Sim", {}}, {data, "OK", "31/04/2026"}, {baixa_banco::kDataInvalida, "OK", {}}}},
        {"data depois de hoje",
         {{pergunta, "Sim", {}}, {data, "OK", "05/05/2026"}, {baixa_banco::kDataInvalida, "OK", {}}}},
        {"valor cancelado", {{pergunta, "Sim", {}}, {data, "OK", "03/05/2026"}, {valor, "Cancelar", {}}}},
        {"valor zero",
         {{pergunta, "Sim", {}},
          {data, "OK", "03/05/2026"},
          {valor, "OK", "0,00"},
          {baixa_banco::kValorInvalido, "OK", {}}}},
        {"valor que não é valor",
         {{pergunta, "Sim", {}},
          {data, "OK", "03/05/2026"},
          {valor, "OK", "1,5,0"},
          {baixa_banco::kValorInvalido, "OK", {}}}},
    };
    // Cancelled, not settled, and neither date nor amount: the row must look like this after each
    // refusal.
    const QString semBaixa = "S|N||";
    const QString linha = QString("select CANCELADO, coalesce(BAIXADO, 'N'), coalesce(DATA_BAIXA, ''), "
                                  "coalesce(VALOR_BAIXA, '') from TBL_BOLETO where CODIGO = %1")
                              .arg(chave);
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        // The box may still be ticked after the refusal before; clicking it then would untick it
        // and the save would have nothing to ask.
        if (!baixado->isChecked())
            QTest::mouseClick(baixado, Qt::LeftButton, {}, QPoint(6, baixado->height() / 2));
        ASSERT_TRUE(baixado->isChecked());
        for (const Passo& p : r.passos)
            prompter.expect(p.texto, p.botao, p.digitado);
        salva(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(rows(linha), QStringList{semBaixa});
    }
    if (!baixado->isChecked())
        QTest::mouseClick(baixado, Qt::LeftButton, {}, QPoint(6, baixado->height() / 2));
    // The same three dialogs, answered to the end. 152,50 is more than the slip's 150,00: the
    // amount is what the bank received and need not match the value.
    prompter.expect(pergunta, "Sim").expect(data, "OK", "03/05/2026").expect(valor, "OK", "152,50");
    salva(f);
    EXPECT_EQ(prompter.pending(), 0);
    // Settling does not lift the cancellation: the slip stays 'S' in both columns.
    EXPECT_EQ(rows(linha), QStringList{"S|S|2026-05-03|152.50"});
    EXPECT_EQ(f->lbCancelado->text(),
              " Boleto cancelado: " + motivo + ". Recebido pelo banco em 03/05/2026, valor 152,50.");
}

// The database itself keeps a cancelled slip from being marked printed, and from being settled without the
// date and the amount the bank received, whatever writes it, with the slip's reason; a live slip takes
// both. A slip no longer settled keeps neither date nor amount.
TEST_F(BolCadTest, TheDatabaseSettlesACancelledSlipOnlyWithWhatTheBankReceivedAndNeverPrintMarksIt) {
    addConf(1, "S", "ITAU");
    // Slip 70 is stored as cancelled from the start, with its reason; 71 is the same slip left
    // live, to show that the rule looks at the cancellation and not at the statement.
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, "
         "CHCONFBOLETO, CANCELADO, MOTIVO_CANCELAMENTO) VALUES (70, 1, 1, '2026-06-01', '2026-06-10', 150, "
         "2, 1, 1, "
         "'S', 'a parcela 1 (Cód. Movimento 12) foi excluída')");
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, "
         "CHCONFBOLETO) VALUES (71, 1, 1, '2026-06-01', '2026-06-10', 150, 2, 1, 1)");
    // Each entry is the SET part of an update, tried on both slips. Neither a date alone nor an
    // amount of zero is enough to settle the cancelled one.
    const struct {
        const char* sql;
        const char* palavra;
    } casos[] = {{"BAIXADO = 'S'", "só pode ser baixado com a data e o valor recebidos pelo banco"},
                 {"BAIXADO = 'S', DATA_BAIXA = '2026-06-02'",
                  "só pode ser baixado com a data e o valor recebidos pelo banco"},
                 {"BAIXADO = 'S', DATA_BAIXA = '2026-06-02', VALOR_BAIXA = 0",
                  "só pode ser baixado com a data e o valor recebidos pelo banco"},
                 {"DATA_IMPRESSAO = '2026-06-02'", "não pode ser impresso"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        // The update has to throw. Should it pass, ADD_FAILURE records that and the loop goes on
        // to the remaining cases.
        try {
            exec(QString("UPDATE TBL_BOLETO SET %1 WHERE CODIGO = 70").arg(c.sql));
            ADD_FAILURE() << "a cancelled slip was written";
        } catch (const db::DbError& e) {
            EXPECT_EQ(
                db::exceptionText(e, "EX_BOLETO_CANCELADO"),
                QString("O boleto nº 70 está cancelado e %1: a parcela 1 (Cód. Movimento 12) foi excluída.")
                    .arg(c.palavra))
                << e.message().toStdString();
        }
        // Outside the try, so a refusal on the live slip would escape and fail the test.
        exec(QString("UPDATE TBL_BOLETO SET %1 WHERE CODIGO = 71").arg(c.sql));
    }
    // None of the four updates left a trace on 70, while 71 took all of them.
    EXPECT_EQ(
        rows("select CODIGO, coalesce(BAIXADO, 'N'), coalesce(DATA_IMPRESSAO, '') from TBL_BOLETO order by "
             "CODIGO"),
        (QStringList{"70|N|", "71|S|2026-06-02"}));
    exec("UPDATE TBL_BOLETO SET BAIXADO = 'S', DATA_BAIXA = '2026-06-03', VALOR_BAIXA = 152.5 WHERE CODIGO = "
         "70");
    // Read without coalesce, the date and the amount come back in display form, 03/06/2026 and
    // 152,5, not in the database's own text form.
    EXPECT_EQ(rows("select BAIXADO, DATA_BAIXA, VALOR_BAIXA, CANCELADO from TBL_BOLETO where CODIGO = 70"),
              QStringList{"S|03/06/2026|152,5|S"});
    // The statement names only BAIXADO, so it is the database that clears the date and the amount,
    // on the live slip as on the cancelled one.
    exec("UPDATE TBL_BOLETO SET BAIXADO = 'N' WHERE CODIGO in (70, 71)");
    EXPECT_EQ(
        rows("select CODIGO, BAIXADO, coalesce(DATA_BAIXA, ''), coalesce(VALOR_BAIXA, '') from TBL_BOLETO "
             "order by CODIGO"),
        (QStringList{"70|N||", "71|N||"}));
}

// What marks a cancellation never comes back: after a restore the transaction numbers start again, and the
// save that gets the number of an old cancellation neither names the old slip nor rewrites its reason.
TEST_F(BolCadTest, ACancellationMarkIsNotTakenAgainByALaterSaveAfterARestore) {
    addConf(1, "S", "ITAU");
    // Slip 70 holds movement 11 and slip 71 movement 12, so each can be cancelled by moving its
    // own installment.
    for (const auto& [slip, parcela] : {std::pair{70, 11}, std::pair{71, 12}}) {
        exec(QString("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
                     "PORC_MULTA, "
                     "PORC_JURO, CHCONFBOLETO) VALUES (%1, 1, 1, '2026-06-01', '2026-06-10', 100, 2, 1, 1)")
                 .arg(slip));
        exec(QString("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (%1, %2, 100)")
                 .arg(slip)
                 .arg(parcela));
    }
    // slip 70 cancelled by the transaction numbered `marca`
    qint64 marca = 0;
    {
        // The number is read in the same transaction that moves the installment, so `marca` is the
        // number of the very transaction that cancels slip 70.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("select CURRENT_TRANSACTION from RDB$DATABASE");
        q.Open();
        marca = q.Fields(0).AsLargeInt();
        q.Close();
        q.setSQL("update TBL_MOVIMENTO set DT_VENCIMENTO = '2026-06-20' where COD_MOVIMENTO = 11");
        q.ExecSQL();
        t.Commit();
    }
    const QString motivo70 =
        "o vencimento da parcela 1 (Cód. Movimento 11) passou de 10/06/2026 para 20/06/2026";
    // The notice of slip 70 is read before the backup, so in the restored copy it has already been
    // told.
    EXPECT_TRUE(Le_Aviso_Boletos(Modulo->Conect).contains("O boleto nº 70 "));

    db::Services servicos;
    const QString copia = copy.file("copia.gbk"), restaurado = copy.file("restaurado.fdb");
    servicos.Backup(copy.mainPath(), copia);
    servicos.Restore(copia, restaurado);
    // Declared outside the loop's block, so that the connection outlives each transaction and
    // query made on it.
    db::Database outra;
    outra.Open(TModulo::connectParams(restaurado));
    {
        // the restored database's transactions, numbered again from the start, up to `marca`
        for (;;) {
            // Every pass spends one transaction. Numbers below `marca` are committed and passed
            // over until one equals it; a first number already above it fails the ASSERT instead
            // of looping without end.
            db::Transaction t(&outra);
            db::Query q(&outra, &t);
            q.setSQL("select CURRENT_TRANSACTION from RDB$DATABASE");
            q.Open();
            const qint64 numero = q.Fields(0).AsLargeInt();
            q.Close();
            ASSERT_LE(numero, marca) << "the restore did not number its transactions again";
            if (numero < marca) {
                t.Commit();
                continue;
            }
            // This transaction has the old cancellation's number. Movement 11 moves once more,
            // though slip 70 is already cancelled, and movement 12 moves for the first time, which
            // cancels slip 71.
            q.setSQL("update TBL_MOVIMENTO set DT_VENCIMENTO = '2026-06-25' where COD_MOVIMENTO = 11");
            q.ExecSQL();
            q.setSQL("update TBL_MOVIMENTO set DT_VENCIMENTO = '2026-06-20' where COD_MOVIMENTO = 12");
            q.ExecSQL();
            t.Commit();
            break;
        }
        // The whole text is compared, not a part of it, so any mention of slip 70 would fail the
        // check.
        EXPECT_EQ(Le_Aviso_Boletos(outra),
                  "O boleto nº 71 (vencimento 10/06/2026, valor 100,00) foi cancelado: o vencimento da "
                  "parcela 1 (Cód. Movimento 12) "
                  "passou de 10/06/2026 para 20/06/2026.\nUm boleto cancelado não pode ser impresso nem "
                  "enviado; se "
                  "preciso, gere um novo boleto com o valor e o vencimento de agora.");
        // Slip 70 keeps its first reason, up to 20/06/2026: the later move to 25/06/2026 must not
        // replace it.
        EXPECT_EQ(queryRows(outra, "select CODIGO, MOTIVO_CANCELAMENTO from TBL_BOLETO order by CODIGO"),
                  (QStringList{"70|" + motivo70,
                               "71|o vencimento da parcela 1 (Cód. Movimento 12) passou de 10/06/2026 para "
                               "20/06/2026"}));
    }
    outra.Close();
}
