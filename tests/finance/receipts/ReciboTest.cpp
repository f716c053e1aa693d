/*
 * Drives the receipt list and the receipt editor with simulated keys and clicks, then compares the
 * screens and the stored TBL_RECIBO rows with expected text. The fixture seeds three contacts, and
 * its helpers insert a receipt, open the editor and read a row back as one string. Editors opened
 * from a list are handled inside a ModalScript, which has to be set up before the click that opens
 * them; the script passes results out through captured locals. Other editors are shown directly by
 * ReciboAbre. Expected messages and their answers are queued in prompter before the action that
 * raises them.
 */
#include "CadReciboU.h"
#include "Clock.h"
#include "DbGrid.h"
#include "DbMemo.h"
#include "DbRadioGroup.h"
#include "FinanceFixture.h"
#include "GeraTituloOrigem.h"
#include "LookupFieldU.h"
#include "LtOSU.h"
#include "LtReciboU.h"
#include "ModuloU.h"
#include "WindowInput.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {

const QString kReciboCliente = "O campo \"Cliente\" é de preenchimento obrigatório!";

// The contact editor of the quick include: records what it was given and hands back a chosen key.
class ReciboClienteFalso : public TForm {
    Q_OBJECT
    Q_PROPERTY(bool Inclusao MEMBER Inclusao)
    Q_PROPERTY(QVariant Cod_Registro MEMBER Cod_Registro)
    Q_PROPERTY(QVariant Chave_Salva MEMBER Chave_Salva)
    Q_PROPERTY(QString Tipo_Contato MEMBER Tipo_Contato)
public:
    bool Inclusao = false;
    QVariant Cod_Registro;
    // The key handed back to the receipt editor: the test puts 3 here before closing, and expects
    // 3 in CHCLIENTE afterwards.
    QVariant Chave_Salva = 0;
    QString Tipo_Contato;
};

// Receipts: their screens with every right and three contacts (2 a company).
class ReciboTest : public FinanceTest {
protected:
    // The base set-up comes first because the rights and inserts below build on it. Contact codes
    // and names are fixed here and tests rely on them, so changing one changes expected rows and
    // lookup texts.
    void SetUp() override {
        FinanceTest::SetUp();
        for (int screen : {108, 109})
            setRights(screen, "X", "X", "X", "X");
        // ReciboContato types this name, so a second contact matching "SILVA" would break the
        // single match it relies on.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, ENDERECO, "
             "BAIRRO, "
             "CIDADE, ESTADO, CEP) VALUES (1, 'SILVA', 'SILVA', 1, 'F', 'RUA A 1', 'CENTRO', 'CURITIBA', "
             "'PR', "
             "'80000-000')");
        // NOME and NOME_FANTASIA differ on purpose here: the prefill test expects "OFICINA LTDA"
        // in the contact box, which shows that NOME is displayed.
        exec(
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CGC) VALUES (2, "
            "'OFICINA LTDA', 'OFICINA', 1, 'J', '12.345.678/0001-90')");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, RG, CPF) "
             "VALUES (3, "
             "'COSTA', 'COSTA', 1, 'F', '12.345.678-9', '123.456.789-09')");
        Pesquisa_Campo_Vazio = false;
    }

    // The code doubles as the document number, since %1 appears twice. The value goes into the SQL
    // unquoted, so it must be a numeric literal with a decimal point, such as "10.00".
    void recibo(int codigo, int cliente, const QString& valor, const QString& tipo = "R") {
        exec(QString("INSERT INTO TBL_RECIBO (CODIGO, NUM_DOC, DATA, DATA_VENC, CHCLIENTE, ORIGEM, VALOR, "
                     "DESCRICAO, TIPO) VALUES (%1, '%1', '2025-03-01', '2025-03-15', %2, 'LISTAGEM', %3, "
                     "'TROCA DE OLEO', '%4')")
                 .arg(codigo)
                 .arg(cliente)
                 .arg(valor, tipo));
        // Moves the sequence up to the inserted code, so the next number drawn from it is codigo +
        // 1 and can't collide. Insert in ascending order: a lower code later would pull the
        // sequence back.
        exec(QString("SET GENERATOR COD_RECIBO TO %1").arg(codigo));
    }
    // Gives eight columns joined by "|", with nulls as empty text, or "(none)" when the row
    // doesn't exist. DATA is left out, so the expected strings don't depend on the day of the run.
    QString linha(int codigo) {
        const QStringList r = rows(
            QString(
                "select NUM_DOC, CHCLIENTE, ORIGEM, cast(VALOR as varchar(20)), TIPO, "
                "CH_ORIGEM, ORIGEM_GERAL, cast(DATA_VENC as varchar(10)) from TBL_RECIBO where CODIGO = %1")
                .arg(codigo));
        return r.isEmpty() ? QString("(none)") : r.first();
    }
    // Types into the contact box and leaves it: one match is taken.
    static void ReciboContato(TFCadRecibo* f, const QString& texto) {
        f->edCliente->edLookup->setFocus();
        QTest::keyClicks(f->edCliente->edLookup, texto);
        f->findChild<QLineEdit*>("NUM_DOC")->setFocus();
    }
    // Tells whether the window really went away, because an editor with unsaved changes may ask
    // first. Queue the answer in prompter before calling this.
    static bool ReciboFecha(QWidget* f) {
        f->close();
        QCoreApplication::processEvents();
        return !f->isVisible();
    }
    // An editor shown as a document's window opens it: no list behind it.
    TFCadRecibo* ReciboAbre(bool inclusao, int codigo,
                            const std::function<void(TFCadRecibo&)>& prepara = {}) {
        auto* f = createForm<TFCadRecibo>(nullptr);
        EXPECT_FALSE(f->Refused());
        // These fields are set before show(), because showing the form is what opens the receipt
        // they describe.
        f->Inclusao = inclusao;
        f->Cod_Registro = codigo;
        // Runs last before showing, so a test can add a prefill or override the two values above.
        // The check is needed because calling an empty std::function throws.
        if (prepara) prepara(*f);
        f->show();
        // Focus events reach the child widgets of an active window, and the contact box and the
        // Ctrl shortcuts depend on focus, hence the wait.
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f);
        // The caller ends the form, either with delete or through ReciboFecha.
        return f;
    }
};

} // namespace

// "Novo" of the list: "LISTAGEM", no link, " Origem: Local"; saving asks for the contact first, then the
// number is the code; a typed number stays and the list stands on the new row.
TEST_F(ReciboTest, AListReceiptNeedsAContactAndNumbersItselfUnlessANumberIsTyped) {
    // Leaves the sequence at 4, which is why a newly saved receipt must have a code above 4
    // further down.
    recibo(4, 1, "10.00");
    auto* lista = openList<TFLtRecibo>();
    EXPECT_EQ(lista->windowTitle(), "Listagem de Recibos");
    QStringList titulos;
    for (int c = 0; c < lista->Grid1->model()->columnCount(); ++c)
        if (!lista->Grid1->isColumnHidden(c))
            titulos << lista->Grid1->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Código", "Número", "Data", "Cliente", "Origem", "Dt. Venc.", "Valor",
                                    "Tipo", "Descrição"}));
    int codigo = 0;
    // The empty entry leaves the number box alone, so the code becomes the number; "ABC-9" must be
    // stored as typed.
    for (const QString numero : {QString(), QString("ABC-9")}) {
        SCOPED_TRACE(numero.toStdString());
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* f = active<TFCadRecibo>(w);
            // Inside a lambda this assertion leaves the lambda, not the test; the checks after the
            // click still run.
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->windowTitle(), "Cadastro de Recibos");
            EXPECT_EQ(f->qryTabela.FieldByName("ORIGEM").AsString(), "LISTAGEM");
            EXPECT_TRUE(f->qryTabela.FieldByName("CH_ORIGEM").IsNull());
            EXPECT_TRUE(f->qryTabela.FieldByName("ORIGEM_GERAL").IsNull());
            EXPECT_EQ(f->lbOrigem->text(), " Origem: Local");
            EXPECT_TRUE(f->PanelBtn1->isEnabled());
            EXPECT_EQ(f->qryTabela.FieldByName("DATA").AsDate(), os::Clock::today());
            EXPECT_EQ(f->findChild<QLineEdit*>("VALOR")->text(), "0,00");
            EXPECT_TRUE(f->rgTipo->item(0)->isChecked());
            prompter.expect(kReciboCliente);
            ctrl(f, Qt::Key_S);
            EXPECT_TRUE(f->edCliente->edLookup->hasFocus());
            // The refused save leaves the row unposted in Insert state, so the same editor can be
            // completed and saved below.
            EXPECT_TRUE(f->qryTabela.State() == db::DataSetState::Insert);
            ReciboContato(f, "SILVA");
            if (!numero.isEmpty()) input::retype(f->findChild<QLineEdit*>("NUM_DOC"), numero);
            input::retype(f->findChild<QLineEdit*>("VALOR"), "25,50");
            QRadioButton* despesa = f->rgTipo->item(1);
            // A radio button accepts clicks on its indicator and label, not on its whole width.
            // Clicking 6 pixels from the left hits the indicator even when the button is
            // stretched, where the centre could miss.
            QTest::mouseClick(despesa, Qt::LeftButton, {}, QPoint(6, despesa->height() / 2));
            ctrl(f, Qt::Key_S);
            codigo = f->keyField().AsInteger();
            EXPECT_EQ(f->lbOrigem->text(), " Origem: Local");
            f->close();
        });
        QTest::mouseClick(lista->spIncluir, Qt::LeftButton);
        ASSERT_GT(codigo, 4);
        // With code 5 and no typed number this reads "5|1|LISTAGEM|25.50|D|||": the three empty
        // ends are CH_ORIGEM, ORIGEM_GERAL and DATA_VENC. The "25,50" typed with a comma comes
        // back as 25.50.
        EXPECT_EQ(linha(codigo),
                  (numero.isEmpty() ? QString::number(codigo) : numero) + "|1|LISTAGEM|25.50|D|||");
        EXPECT_EQ(lista->qryPrincipal.FieldByName("CODIGO").AsInteger(), codigo) << "the list stands on it";
    }
    EXPECT_EQ(prompter.pending(), 0);
}

// The standard lines of a new receipt's description.
TEST_F(ReciboTest, TheStandardLinesFillTheDescriptionOfANewReceiptOnly) {
    // The middle case shows that blank lines are skipped: no line break is left before or after
    // the text.
    const struct {
        QString a, b, c, esperado;
    } casos[] = {{"", "", "", ""},
                 {"", "PAGAMENTO A VISTA", "", "PAGAMENTO A VISTA"},
                 {"LINHA 1", "LINHA 2", "LINHA 3", "LINHA 1\nLINHA 2\nLINHA 3"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        Modulo->Grava_Config("MSG_REC_1", c.a);
        Modulo->Grava_Config("MSG_REC_2", c.b);
        Modulo->Grava_Config("MSG_REC_3", c.c);
        auto* f = ReciboAbre(true, 0);
        EXPECT_EQ(f->mmDescricao->toPlainText(), c.esperado);
        EXPECT_EQ(f->qryTabela.FieldByName("DESCRICAO").AsString(), c.esperado);
        // Queued for the empty description too: a new receipt that was not saved is expected to
        // ask on closing. "Não" drops it, so no row is left for the next case.
        prompter.expect("Deseja Salvar as alterações?", "Não");
        EXPECT_TRUE(ReciboFecha(f));
    }
    // Three full lines never overflow the column.
    const QString cem(100, 'X');
    // Three lines of 100 plus two line breaks make 302 characters, and the result is held to 200.
    EXPECT_EQ(TFCadRecibo::Descricao_Inicial({cem, cem, cem}).size(), 200);
    // The last case's three lines are still configured at this point, so this proves that an
    // existing receipt keeps its own description.
    recibo(7, 1, "10.00");
    auto* f = ReciboAbre(false, 7);
    EXPECT_EQ(f->mmDescricao->toPlainText(), "TROCA DE OLEO");
    delete f;
}

// A movement's prefill, with a seven-digit code; an empty Tipo keeps "R" and no due date leaves none.
TEST_F(ReciboTest, ADocumentPrefillIsStoredAsGivenAndOnlyGivenTipoAndDueDateCount) {
    // The expected strings follow the column order of linha. The first case ends in "|" because an
    // invalid QDate must be stored as null.
    const struct {
        QString tipo;
        QDate venc;
        QString esperado;
    } casos[] = {{"", QDate(), "MOV-1234567|2|Movimento 1234567|123.45|R|1234567|M|"},
                 {"D", QDate(2025, 4, 30), "MOV-1234567|2|Movimento 1234567|123.45|D|1234567|M|2025-04-30"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        auto* f = ReciboAbre(true, 0, [&](TFCadRecibo& e) {
            e.Origem = "Movimento 1234567";
            e.Num_Doc = "MOV-1234567";
            // 12345 scaled by -2 is 123.45, built from integers so no floating-point rounding
            // enters the comparison.
            e.Valor = db::Money::fromScaled(12345, -2);
            e.Ch_Origem = 1234567;
            e.Origem_Geral = "M";
            e.Cod_Cliente = 2;
            e.Tipo = c.tipo;
            e.Dt_Vencimento = c.venc;
        });
        // Seven digits would reveal digit grouping or an exponent in the number. The label comes
        // from the link (M and its code), not from the Origem text, and must read the same after
        // saving.
        EXPECT_EQ(f->lbOrigem->text(), " Origem: Movimentação Financeira nº 1234567");
        EXPECT_EQ(f->edCliente->edLookup->text(), "OFICINA LTDA");
        EXPECT_FALSE(f->PanelBtn1->isEnabled()) << "no list to walk";
        ctrl(f, Qt::Key_S);
        const int codigo = f->keyField().AsInteger();
        EXPECT_EQ(linha(codigo), c.esperado);
        EXPECT_EQ(f->lbOrigem->text(), " Origem: Movimentação Financeira nº 1234567");
        delete f;
    }
    EXPECT_EQ(TFCadRecibo::Texto_Origem("V", "8"), " Origem: Venda Consolidada nº 8");
    EXPECT_EQ(TFCadRecibo::Texto_Origem("O", "9"), " Origem: Ordem de Serviço nº 9");
}

// "Imprimir" saves first: a refused save shows its message and no menu; a saved receipt gets the menu of
// three models, the matrix entry hidden.
TEST_F(ReciboTest, PrintSavesFirstAndARefusedSaveShowsNoMenu) {
    auto* f = ReciboAbre(true, 0, [](TFCadRecibo& e) { e.Origem = "LISTAGEM"; });
    prompter.expect(kReciboCliente);
    QTest::mouseClick(f->spImprimir, Qt::LeftButton);
    // Lets pending events run before looking, so a menu that was merely slow to appear can't pass
    // as absent.
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->PopupMenu1->isVisible());
    EXPECT_EQ(count("TBL_RECIBO", "1 = 1"), 0);
    ReciboContato(f, "SILVA");
    QTest::mouseClick(f->spImprimir, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(count("TBL_RECIBO", "1 = 1"), 1) << "saved before the menu";
    EXPECT_TRUE(f->PopupMenu1->isVisible());
    QStringList entradas;
    for (QAction* a : f->PopupMenu1->actions())
        if (a->isVisible()) entradas << a->text();
    EXPECT_EQ(entradas, (QStringList{"Impressão a Jato (modelo 1)", "Impressão a Jato (modelo 2)",
                                     "Impressão a Jato (modelo 3)"}));
    EXPECT_FALSE(f->ImpressaoMatricial1->isEnabled());
    // An open popup takes mouse and keyboard input, so it is hidden before going on. The matrix
    // entry can't be clicked, so its handler is called directly.
    f->PopupMenu1->hide();
    prompter.expect("Impressão ainda não disponível!");
    f->ImpressaoMatricial1Click();
    EXPECT_EQ(prompter.pending(), 0);
    delete f;
}

// The editor walks the receipt list's rows.
TEST_F(ReciboTest, NavigationWalksTheListRows) {
    recibo(1, 1, "10.00");
    recibo(2, 2, "20.00");
    recibo(3, 3, "30.00");
    auto* lista = openList<TFLtRecibo>();
    // The list runs from the highest code down, so the first row is receipt 3; next gives 2 and
    // last gives 1.
    lista->qryPrincipal.First();
    QList<int> vistos;
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* f = active<TFCadRecibo>(w);
        ASSERT_NE(f, nullptr);
        vistos << f->keyField().AsInteger();
        QTest::mouseClick(f->spProx, Qt::LeftButton);
        vistos << f->keyField().AsInteger();
        QTest::mouseClick(f->spUlt, Qt::LeftButton);
        vistos << f->keyField().AsInteger();
        f->close();
    });
    QTest::mouseClick(lista->spEditar, Qt::LeftButton);
    EXPECT_EQ(vistos, (QList<int>{3, 2, 1}));
}

// "Gera Recibo" of the service-order list: a new receipt of the order, then the same one again.
TEST_F(ReciboTest, AnOrderMakesItsReceiptOnceAndOffersItTheSecondTime) {
    FormRegistry::add<TFLtOS>();
    setRights(5, "X", "X", "X", "X");
    exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, 'ABC-1234', 1, "
         "'FIAT', 'UNO')");
    // DATAOUT is the date that must come back as the receipt's due date, 2025-02-10.
    exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_DESC, VL_DESC, "
         "PERC_DESC, DATAOUT) VALUES (77, 1, 1, 1, 'N', 'N', 'V', 0, 0, '2025-02-10')");
    exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (1, 'TROCA', 'S-1', "
         "'A', "
         "40)");
    exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 77, 1, 1, 150.75)");
    auto* lista = openList<TFLtOS>();
    ASSERT_TRUE(lista->Titulos->GeraRecibo1->isEnabled());
    // The inserts give no VLTOTAL, so the amount is read from the database instead of being fixed
    // here. The cast yields the same text form that linha uses for VALOR.
    const QString total =
        scalar("select cast(VLTOTAL as varchar(20)) from TBL_OS where CODIGO = 77").toString();
    int codigo = 0;
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* f = active<TFCadRecibo>(w);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->lbOrigem->text(), " Origem: Ordem de Serviço nº 77");
            EXPECT_FALSE(f->PanelBtn1->isEnabled());
            ctrl(f, Qt::Key_S);
            codigo = f->keyField().AsInteger();
            f->close();
        });
        lista->Titulos->gera(Gera_Titulo_Origem::Titulo::Recibo);
    }
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(linha(codigo), "OS-77|1|O.S. 77|" + total + "|R|77|O|2025-02-10");
    const QString pergunta = "Atenção! RECIBO já cadastrado, deseja visualizá-las?";
    prompter.expect(pergunta, "Não");
    // No ModalScript is set up for this call, as answering "Não" should open no editor. The "Sim"
    // round below must show the first receipt's code, and the table must still hold one row.
    lista->Titulos->gera(Gera_Titulo_Origem::Titulo::Recibo);
    int visto = 0;
    {
        ModalScript script;
        script.then([&](QDialog* w) {
            auto* f = active<TFCadRecibo>(w);
            ASSERT_NE(f, nullptr);
            visto = f->keyField().AsInteger();
            f->close();
        });
        prompter.expect(pergunta, "Sim");
        lista->Titulos->gera(Gera_Titulo_Origem::Titulo::Recibo);
    }
    EXPECT_EQ(visto, codigo);
    EXPECT_EQ(count("TBL_RECIBO", "1 = 1"), 1);
    EXPECT_EQ(prompter.pending(), 0);
}

// The quick include opens the contact editor as a "CLIENTE"; a new contact is taken and the description is
// next.
TEST_F(ReciboTest, TheQuickIncludeTakesTheNewContactAndMovesToTheDescription) {
    FormRegistry::add("TFCadCliente", 0, [] { return static_cast<TForm*>(new ReciboClienteFalso); });
    auto* f = ReciboAbre(true, 0);
    bool inclusao = false;
    QString tipo;
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* c = qobject_cast<ReciboClienteFalso*>(w);
        ASSERT_NE(c, nullptr);
        // The values are copied out while the dialog is open, so the checks below don't need the
        // form after it closes.
        inclusao = c->Inclusao;
        tipo = c->Tipo_Contato;
        c->Chave_Salva = 3;
        c->close();
    });
    QTest::mouseClick(f->edCliente->sbNovo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(inclusao);
    EXPECT_EQ(tipo, "CLIENTE");
    EXPECT_EQ(f->qryTabela.FieldByName("CHCLIENTE").AsInteger(), 3);
    EXPECT_EQ(f->edCliente->edLookup->text(), "COSTA");
    QCoreApplication::processEvents();
    // focusWidget() gives the child that holds the window's focus even if the window isn't active
    // again after the dialog, where hasFocus() could be false.
    EXPECT_EQ(f->focusWidget(), f->mmDescricao);
    prompter.expect("Deseja Salvar as alterações?", "Não");
    EXPECT_TRUE(ReciboFecha(f));
}

#include "ReciboTest.moc"
