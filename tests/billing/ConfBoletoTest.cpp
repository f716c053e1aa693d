/*
 * Checks slip configurations, from the bank rules up to the windows that edit, list and delete
 * them. Two plain tests call the rule check and the notice text directly; the others drive real
 * windows by key and mouse on the fixture's database, then read the tables back with SQL. A save
 * in the editor follows one path: the notice, the bank's rules, the required fields, then the
 * post, and a stop on the way stores nothing. Prompts and their answers are queued on the prompter
 * before the click that raises them.
 */
#include "CadConfBoletoU.h"
#include "DatabaseRefusal.h"
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbLookupCombo.h"
#include "DbRadioGroup.h"
#include "EGeradorBoleto.h"
#include "GeralU.h"
#include "LtBoletoU.h"
#include "LtConfBoletoU.h"
#include "MainFixture.h"
#include "RegistraBoletosU.h"
#include "TFormU.h"
#include "TesteConfBoleto.h"
#include "WindowInput.h"

#include <QAction>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// The opening words of the longer notice; the test of its seven pieces covers line endings and the
// closing question.
const QString kBolAvisoInicio = "Antes de prosseguir leia: A configuração do boleto";
const QString kBolVinculado =
    "Não é possível excluir este registro pois ele está vinculado a outros lançamentos no Banco de Dados.";

// Turns the outcome of the rule check into a text that can be compared: the exception's message on
// refusal, an empty string on acceptance. An exception of another type is not caught here and
// fails the test. The date is fixed so the result does not depend on the day of the run.
QString bolRecusa(const DadosConfBoleto& conf) {
    try {
        Testa_Configuracao_Boleto(conf, QDate(2026, 5, 4));
    } catch (const EGeradorBoleto& e) {
        return e.mensagem();
    }
    return {};
}

// Only the bank, the wallet and the account digit vary between cases. The remaining fields hold
// fixed values, so a refusal can be traced to one of those three.
DadosConfBoleto bolConta(const QString& banco, const QString& carteira, const QString& digito) {
    DadosConfBoleto c;
    c.NumBanco = banco;
    c.Agencia = "1234";
    c.ContaCorrente = "12345";
    c.DigitoContaCorrente = digito;
    c.CodigoCedente = "123456";
    c.Cedente = "OFICINA MODELO";
    c.Carteira = carteira;
    return c;
}

} // namespace

TEST(BolTesteConfiguracao, TheBankRulesJudgeTheTestSlip) {
    struct Caso {
        const char* nome;
        DadosConfBoleto conf;
        QString recusa;
    };
    // The rows come in pairs that differ in one field, which pins the refusal to that field. For
    // 237 the wallet "6" is refused and "09" passes; for 341 an empty digit is refused and "7X"
    // passes.
    const Caso casos[] = {
        {"237 with a one-digit wallet", bolConta("237", "6", "6"), "A carteira deve possuir 2 dígitos!"},
        {"237 with a two-digit wallet", bolConta("237", "09", "6"), ""},
        {"341 without an account digit", bolConta("341", "175", ""),
         "Especifique o dígito da ContaCorrente!"},
        {"341 with a digit (only the first character counts)", bolConta("341", "175", "7X"), ""},
    };
    for (const Caso& c : casos) {
        // Adds the row's name to a failure message, since the expectation below is the same line
        // for every row.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(bolRecusa(c.conf), c.recusa);
    }
}

TEST(BolTesteConfiguracao, TheNoticeHasItsSevenPiecesOnLinesOfTheirOwn) {
    // The pieces are separated by a carriage return alone, so seven pieces mean six separators.
    // The size is asserted before the indexes 0 to 6 are used, and the trailing spaces in the
    // expected endings are part of the text.
    const QStringList linhas = TFCadConfBoleto::Aviso_Responsabilidade().split('\r');
    ASSERT_EQ(linhas.size(), 7);
    EXPECT_TRUE(linhas[0].endsWith("(usuário),"));
    EXPECT_TRUE(linhas[1].endsWith("agência "));
    EXPECT_TRUE(linhas[2].endsWith("aconselhamos "));
    EXPECT_TRUE(linhas[3].endsWith("entrou na"));
    EXPECT_TRUE(linhas[4].endsWith("seus "));
    EXPECT_TRUE(linhas[5].endsWith("conosco,"));
    EXPECT_EQ(linhas[6],
              "valor cobrado do suporte de acordo com orçamento do sistema (hora treinamento). Deseja "
              "prosseguir?");
}

// The main window's fixture with the slip windows registered, a payer and the administrator's login.
class BolConfTest : public MainTest {
protected:
    // The base set-up must come first, because the insert needs its database. The payer gets code
    // 1, which the slips inserted by the tests name in CHCLIENTE.
    void SetUp() override {
        MainTest::SetUp();
        Registra_Boletos();
        Registro_Alterado = 0;
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (1, 'PAGADOR "
             "TESTE', 'PAGADOR TESTE', 1)");
    }
    // Windows a test left open are deleted before the base class takes down the environment they
    // were opened in.
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        MainTest::TearDown();
    }
    void administrador() { loginAs(1, 1, "A", "ADMINISTRADOR"); }

    // The arguments take padrao before descricao, while the statement takes descricao first; the
    // last arg call swaps them. Both texts land between single quotes as they are, so neither may
    // contain one. In these tests bank key 6 is ITAU and 5 is BRADESCO.
    void addConf(int codigo, int banco, const QString& padrao, const QString& descricao) {
        exec(QString("INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, "
                     "MULTA, ACEITE, AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (%1, %2, "
                     "'%3', '%4', 'OFICINA', 1, 2, 'N', '1234', '12345', '7', '175')")
                 .arg(codigo)
                 .arg(banco)
                 .arg(descricao, padrao));
        // The insert sets the code by hand, so the generator is moved along to it. After codes 1
        // and 2 the next new record gets 3; calling this with a lower code last would make the
        // generator hand out a code already in use.
        exec(QString("SET GENERATOR GEN_COD_CONFBOLETO TO %1").arg(codigo));
    }

    // Inclusao is set in the callback handed to showForm; the tests then find the editor's table
    // in insert state.
    TFCadConfBoleto* novo() {
        return input::showForm<TFCadConfBoleto>([](TFCadConfBoleto& f) { f.Inclusao = true; });
    }
    // Opens an existing record by its code. The table starts in browse state, so a later edit
    // state comes from what the test does.
    TFCadConfBoleto* aberto(int codigo) {
        return input::showForm<TFCadConfBoleto>([codigo](TFCadConfBoleto& f) { f.Cod_Registro = codigo; });
    }

    // Picks a bank in the drop-down with the arrow keys.
    static void banco(ui::DbLookupCombo* cb, const QString& texto) {
        // A missing text gives -1, and the assertion returns before the loops run. Without it the
        // second loop would go on pressing Up at index 0, waiting for an index it cannot reach.
        const int alvo = cb->findText(texto);
        ASSERT_GE(alvo, 0) << texto.toStdString();
        cb->setFocus();
        // At most one of the two loops does any work, depending on which side of the target the
        // current entry lies.
        while (cb->currentIndex() < alvo)
            QTest::keyClick(cb, Qt::Key_Down);
        while (cb->currentIndex() > alvo)
            QTest::keyClick(cb, Qt::Key_Up);
    }
    // A configuration typed in as the user does.
    void preenche(TFCadConfBoleto* f, const QString& nomeBanco, const QString& descricao,
                  const QString& carteira, const QString& digito) {
        banco(f->cbBanco, nomeBanco);
        // Texts are typed in lower case and come back in capitals: "itau nova" is stored as ITAU
        // NOVA. Expectations on the fields and on the table use the capital form.
        input::retype(f->edDescricao, descricao);
        input::retype(f->edCedente, "oficina modelo");
        input::retype(f->edCodCedente, "123456");
        input::retype(f->edCarteira, carteira);
        input::retype(f->edAgencia, "1234");
        input::retype(f->edContaCorrente, "12345");
        input::retype(f->edDigito, digito);
        input::retype(f->edJuros, "1");
        input::retype(f->edMulta, "2");
    }
    // Clicks a radio button on its mark.
    static void marca(QRadioButton* b) {
        // By default QTest clicks the centre of the widget. This aims 6 pixels from the left edge
        // at half the height, so the hit lands on the mark however wide the button is.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    // The click runs the save through to its last prompt, so the notice and any refusal must be
    // queued before this is called.
    void salva(TFCadConfBoleto* f) { QTest::mouseClick(f->spSalvar, Qt::LeftButton); }
    int configuracoes() { return scalar("select count(*) from TBL_CONFBOLETO").toInt(); }
};

// Follows the user's path from the menu to the list, through the notice to the editor, and back to
// the refreshed list.
TEST_F(BolConfTest, TheMenuEntryOpensTheListWhoseNewAsksTheNoticeFirst) {
    addConf(1, 6, "S", "ITAU LOJA");
    addConf(2, 5, "N", "BRADESCO LOJA");
    auto w = loggedIn("KQOW", "QM71540");
    ASSERT_TRUE(w);
    auto* a = w->findChild<QAction*>("ConfiguraBoleto1");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(TFPrincipal::Habilitado(a));
    a->trigger();
    QCoreApplication::processEvents();
    auto* lista = qobject_cast<TFLtConfBoleto*>(FormRegistry::findLive("TFLtConfBoleto"));
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->windowTitle(), "Listagem Configura Boleto");
    // Newest first, the bank from the join.
    ASSERT_TRUE(lista->qryPrincipal.Active());
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CODIGO").AsInteger(), 2);
    EXPECT_EQ(lista->qryPrincipal.FieldByName("BANCO").AsString(), "BRADESCO");
    EXPECT_EQ(lista->qryPrincipal.FieldByName("NUM_BANCO").AsString(), "237");

    // "Não" opens nothing.
    prompter.expect(kBolAvisoInicio, "Não");
    // The only prompt queued is the notice, and pending() at zero shows that it was asked.
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);

    // "Sim" opens a new configuration: "Não" on both marks, the first offered bank shown.
    bool aberto = false;
    // The editor opens as a dialog while the click further down is still being handled, so its
    // steps are handed over beforehand. The flag aberto proves they ran; otherwise the
    // expectations inside could be skipped unnoticed.
    ModalScript script;
    script.then([&](QDialog* d) {
        auto* f = input::activeAs<TFCadConfBoleto>(d);
        // An assertion inside the lambda leaves only the lambda. Because aberto is set after it, a
        // wrong window also fails the check outside.
        ASSERT_NE(f, nullptr);
        aberto = true;
        EXPECT_EQ(f->windowTitle(), "Cadastro Configura Boleto");
        EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
        // Item 0 is the "Não" mark, stored as N, and item 1 is "Sim", stored as S.
        EXPECT_TRUE(f->rgPadrao->item(0)->isChecked());
        EXPECT_TRUE(f->rgAceite->item(0)->isChecked());
        EXPECT_EQ(f->cbBanco->count(), 4);
        EXPECT_EQ(f->cbBanco->currentText(), "BANCO DO BRASIL (001)");
        EXPECT_EQ(f->cbBanco->itemText(3), "ITAU (341)");
        preenche(f, "ITAU (341)", "itau nova", "175", "7");
        marca(f->rgPadrao->item(1));
        // The notice is asked again on saving, apart from the one that led to the editor, so it
        // needs its own answer.
        prompter.expect(kBolAvisoInicio, "Sim");
        QTest::mouseClick(f->spSalvar, Qt::LeftButton);
        QTest::mouseClick(f->spFechar, Qt::LeftButton);
    });
    prompter.expect(kBolAvisoInicio, "Sim");
    QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(aberto);
    // Saved as the only default, and the list shows it.
    EXPECT_EQ(
        rows("select CODIGO, PADRAO, DESCRICAO, CEDENTE, CH_BANCOBOLETO from TBL_CONFBOLETO order by CODIGO"),
        (QStringList{"1|N|ITAU LOJA|OFICINA|6", "2|N|BRADESCO LOJA|OFICINA|5",
                     "3|S|ITAU NOVA|OFICINA MODELO|6"}));
    // Code 3 follows the generator, left at 2 by the last addConf. The list was not reopened, yet
    // it now stands on the new row instead of row 2.
    EXPECT_EQ(lista->qryPrincipal.FieldByName("CODIGO").AsInteger(), 3);
    finish(w);
}

// Fixes the order of the checks in three refused saves: a bad wallet, a bad wallet with an empty
// description, and a good wallet with an empty description. The fourth save succeeds.
TEST_F(BolConfTest, AWalletTheBankRefusesIsToldBeforeTheRequiredFieldsAndNothingIsStored) {
    administrador();
    TFCadConfBoleto* f = novo();
    ASSERT_FALSE(f->Refused());
    preenche(f, "BRADESCO (237)", "bradesco", "6", "6");
    prompter.expect(kBolAvisoInicio, "Sim").expect("A carteira deve possuir 2 dígitos!");
    salva(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(configuracoes(), 0);
    // With the description empty too, the bank's refusal still comes first.
    input::retype(f->edDescricao, "");
    prompter.expect(kBolAvisoInicio, "Sim").expect("A carteira deve possuir 2 dígitos!");
    // Ctrl+S from inside a field takes the same path as the save button, with the same notice and
    // the same refusal.
    input::ctrl(f->edCarteira, Qt::Key_S);
    EXPECT_EQ(configuracoes(), 0);
    // A wallet the bank takes: then the required description.
    input::retype(f->edCarteira, "09");
    prompter.expect(kBolAvisoInicio, "Sim").expect("O campo \"Descrição\" é de preenchimento obrigatório!");
    salva(f);
    EXPECT_EQ(configuracoes(), 0);
    input::retype(f->edDescricao, "bradesco");
    prompter.expect(kBolAvisoInicio, "Sim");
    salva(f);
    // The wallet keeps its leading zero, and both marks, left untouched since the editor opened,
    // are stored as N. The row has code 1 in spite of the three refused saves before it.
    EXPECT_EQ(rows("select CODIGO, CH_BANCOBOLETO, DESCRICAO, CARTEIRA, PADRAO, ACEITE, JUROS, MULTA from "
                   "TBL_CONFBOLETO"),
              QStringList{"1|5|BRADESCO|09|N|N|1|2"});
}

// Declining the notice ends the save quietly: no further prompt, no row, and the typed values
// still in the editor for another try.
TEST_F(BolConfTest, NoOnTheNoticeLeavesTheRowInEditWithoutAMessage) {
    administrador();
    TFCadConfBoleto* f = novo();
    preenche(f, "ITAU (341)", "itau", "175", "7");
    prompter.expect(kBolAvisoInicio, "Não");
    salva(f);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->edDescricao->text(), "ITAU");
    EXPECT_EQ(configuracoes(), 0);
}

// The same rule as in the table of bank cases, this time starting from an emptied field on screen:
// it has to arrive as an empty digit for the bank to refuse it.
TEST_F(BolConfTest, AnEmptyAccountDigitReachesTheBankAsNoDigit) {
    administrador();
    TFCadConfBoleto* f = novo();
    preenche(f, "ITAU (341)", "itau", "175", "");
    prompter.expect(kBolAvisoInicio, "Sim").expect("Especifique o dígito da ContaCorrente!");
    salva(f);
    EXPECT_EQ(configuracoes(), 0);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
}

TEST_F(BolConfTest, ASecondDefaultLeavesTheFirstNoAndANonDefaultLeavesThemAlone) {
    administrador();
    addConf(1, 6, "S", "PRIMEIRA");
    TFCadConfBoleto* f = novo();
    preenche(f, "ITAU (341)", "segunda", "175", "7");
    prompter.expect(kBolAvisoInicio, "Sim");
    salva(f);
    EXPECT_EQ(rows("select CODIGO, PADRAO from TBL_CONFBOLETO order by CODIGO"), (QStringList{"1|S", "2|N"}));
    // The saved row is put back in edit and marked as default. Its own S must survive while the
    // other row loses its mark, so 1|S, 2|N becomes 1|N, 2|S.
    QTest::mouseClick(f->spEditar, Qt::LeftButton);
    marca(f->rgPadrao->item(1));
    prompter.expect(kBolAvisoInicio, "Sim");
    salva(f);
    EXPECT_EQ(rows("select CODIGO, PADRAO from TBL_CONFBOLETO order by CODIGO"), (QStringList{"1|N", "2|S"}));
}

// Clearing the old default and posting the new one must succeed or fail together; otherwise a
// failed post would leave no default at all.
TEST_F(BolConfTest, ADefaultWhosePostFailsLeavesTheOtherDefaultAsItWas) {
    administrador();
    addConf(1, 6, "S", "PRIMEIRA");
    exec("CREATE EXCEPTION BOL_FALHA 'gravação recusada'");
    // The trigger fires on inserts alone, so an update that clears PRIMEIRA's mark goes through
    // and the post after it fails. It compares with FALHA in capitals because that is how the
    // typed "falha" reaches the table.
    exec("CREATE TRIGGER BOL_FALHA_BI FOR TBL_CONFBOLETO BEFORE INSERT AS BEGIN IF (NEW.DESCRICAO = 'FALHA') "
         "THEN EXCEPTION BOL_FALHA; END");
    TFCadConfBoleto* f = novo();
    preenche(f, "ITAU (341)", "falha", "175", "7");
    marca(f->rgPadrao->item(1));
    prompter.expect(kBolAvisoInicio, "Sim").expect("gravação recusada");
    salva(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    // Closing commits the editor's transaction: the update of the failed post is not in it.
    prompter.expect("", "Não");
    QTest::mouseClick(f->spFechar, Qt::LeftButton);
    EXPECT_EQ(rows("select CODIGO, PADRAO from TBL_CONFBOLETO order by CODIGO"), QStringList{"1|S"});
}

TEST_F(BolConfTest, RatesTakeOnlyNumbersAndMessagesStopAt67Characters) {
    administrador();
    addConf(1, 6, "N", "PRIMEIRA");
    TFCadConfBoleto* f = aberto(1);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    f->edJuros->setFocus();
    input::type(f->edJuros, "x");
    // A key puts the record in edit; a letter is refused.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    EXPECT_FALSE(f->edJuros->text().contains('x', Qt::CaseInsensitive));
    input::retype(f->edJuros, "3");
    // Seventy letters are typed and the last three are dropped, leaving 67 in capitals. The same
    // 67 are expected in INSTRUCAO1 after the save.
    input::retype(f->edMensagens[0], QString(70, 'a'));
    EXPECT_EQ(f->edMensagens[0]->text(), QString(67, 'A'));
    ASSERT_EQ(f->edMensagens.size(), 4);
    EXPECT_TRUE(f->lbOrientacao->text().endsWith("(hora treinamento)."));
    // The whole editor fits a 1366x768 screen.
    EXPECT_LE(f->frameGeometry().height(), 768);
    EXPECT_LE(f->frameGeometry().width(), 1366);
    prompter.expect(kBolAvisoInicio, "Sim");
    salva(f);
    EXPECT_EQ(rows("select JUROS, INSTRUCAO1 from TBL_CONFBOLETO"), QStringList{"3|" + QString(67, 'A')});
}

TEST_F(BolConfTest, AConfigurationASlipUsesIsNotDeleted) {
    administrador();
    addConf(1, 6, "N", "PRIMEIRA");
    // CHCONFBOLETO = 1 ties the slip to the configuration, and this link is what makes the delete
    // fail after the user has confirmed it.
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, "
         "CHCONFBOLETO) VALUES (1, 1, 1, '2026-05-04', '2026-05-20', 10, 0, 0, 1)");
    TFCadConfBoleto* f = aberto(1);
    prompter.expect("Confirma a exclusão?", "Sim").expect(kBolVinculado);
    QTest::mouseClick(f->spExcluir, Qt::LeftButton);
    EXPECT_EQ(configuracoes(), 1);
}

TEST_F(BolConfTest, TheSlipListShowsEachTotalAndRefusesANewSlipWithoutConfiguration) {
    administrador();
    auto* vazia = createForm<TFLtBoleto>(nullptr);
    ASSERT_FALSE(vazia->Refused());
    Abre_Form(vazia, 1);
    QCoreApplication::processEvents();
    prompter.expect("Nenhuma configuração de boleto registrada, para configurar vá em (Sistema - Configura "
                    "Boleto)!!!");
    // With TBL_CONFBOLETO empty the new-slip button answers with a message alone. The list is then
    // deleted, and a fresh one is created once a configuration exists.
    QTest::mouseClick(vazia->spIncluir, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    delete vazia;

    addConf(1, 6, "S", "ITAU LOJA");
    // The total is value less discount plus addition: 100 - 10 + 2.5 = 92.50.
    exec("INSERT INTO TBL_BOLETO (CODIGO, NUM_DOC, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, "
         "DESCONTO, "
         "VL_ACRESCIMO, PORC_MULTA, PORC_JURO, CHCONFBOLETO, BAIXADO) VALUES (1, '1', 1, 1, '2026-05-04', "
         "'2026-05-20', 100, 10, 2.5, 0, 0, 1, 'N')");
    // Discount and addition are left out here and so are null. Plain SQL arithmetic with a null
    // gives null, so the expected 40.00 shows that the total counts them as zero.
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, CHCONFBOLETO) VALUES (2, 1, 1, '2026-05-04', '2026-05-20', 40, 0, 0, 1)");
    auto* lista = createForm<TFLtBoleto>(nullptr);
    Abre_Form(lista, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(lista->windowTitle(), "Listagem de Boletos");
    db::Query& q = lista->qryPrincipal;
    ASSERT_TRUE(q.Active());
    // The display text may use a decimal comma depending on the locale. Turning it into a point
    // gives one expected text, which works as long as the amounts carry no thousands separator.
    auto mostrado = [&](const char* campo) { return q.FieldByName(campo).DisplayText().replace(',', '.'); };
    // Newest first; a slip without discount or addition totals its value.
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 2);
    EXPECT_EQ(mostrado("VL_TOTAL"), "40.00");
    q.Next();
    EXPECT_EQ(q.FieldByName("DESC_CONF").AsString(), "ITAU LOJA");
    EXPECT_EQ(q.FieldByName("NOME").AsString(), "PAGADOR TESTE");
    EXPECT_EQ(mostrado("VALOR"), "100.00");
    EXPECT_EQ(mostrado("DESCONTO"), "10.00");
    EXPECT_EQ(mostrado("VL_ACRESCIMO"), "2.50");
    EXPECT_EQ(mostrado("VL_TOTAL"), "92.50");
}

// "Excluir" of both lists deletes the row shown, its items with a slip; a configuration a slip uses stays.
TEST_F(BolConfTest, BothListsDeleteTheirRowAndAConfigurationInUseStays) {
    administrador();
    addConf(1, 6, "S", "ITAU LOJA");
    addConf(2, 6, "N", "SEM USO");
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, CHCONFBOLETO) VALUES (1, 1, 1, '2026-05-04', '2026-05-20', 10, 0, 0, 1)");
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, CHCONFBOLETO) VALUES (2, 1, 1, '2026-05-04', '2026-05-20', 40, 0, 0, 1)");
    // Opens a list, moves to the row, deletes it and disposes of the list, so the caller hands
    // over a fresh window each time. An empty aviso means the delete is expected to go through;
    // otherwise it is the refusal that follows the confirmation.
    auto exclui = [&](TFLtModelo* lista, int codigo, const QString& aviso) {
        Abre_Form(lista, 1);
        QCoreApplication::processEvents();
        db::Query& q = lista->qryPrincipal;
        ASSERT_TRUE(q.Active());
        // The lists open on the newest row, so the wanted one has to be located before the button
        // acts on it.
        ASSERT_TRUE(q.Locate("CODIGO", codigo));
        prompter.expect("Tem certeza que deseja excluir?", "Sim");
        if (!aviso.isEmpty()) prompter.expect(aviso);
        QTest::mouseClick(lista->spExcluir, Qt::LeftButton);
        EXPECT_EQ(prompter.pending(), 0);
        delete lista;
        // Objects released with deleteLater wait for a DeferredDelete event, which processEvents
        // may leave pending. Sending it here clears them before the next list is created.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The order matters: slip 2 goes and slip 1 stays, so configuration 1 is still in use when its
    // delete is refused. Configuration 2 has no slip and is deleted.
    exclui(createForm<TFLtBoleto>(nullptr), 2, {});
    EXPECT_EQ(rows("select CODIGO from TBL_BOLETO"), QStringList{"1"});
    exclui(createForm<TFLtConfBoleto>(nullptr), 1, DatabaseRefusal::kVinculado);
    exclui(createForm<TFLtConfBoleto>(nullptr), 2, {});
    EXPECT_EQ(rows("select CODIGO from TBL_CONFBOLETO"), QStringList{"1"});
}
