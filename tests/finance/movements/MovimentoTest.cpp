/*
 * Opens the movement editor on seeded tables, works it with keys, clicks and dialogs, and checks
 * both its widgets and the rows it leaves in the database. Where a test goes through abre, pedido
 * says whether the movement is new or stored and which fields are preset, the lambda runs while
 * the editor is open, and the result carries the key handed back on closing. Prompts and modal
 * dialogs are queued before the action that raises them, because that action waits for their
 * answers. The leading tests call the movimento rules directly, without an editor.
 */
#include "DbCurrencyEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbRadioGroup.h"
#include "ModuloU.h"
#include "MovimentoFixture.h"
#include "MovimentoOrigem.h"

#include <QLabel>
#include <QTabWidget>

namespace {

const QString kSalvar = "Deseja Salvar as alterações?";
const QString kTemCerteza = "Tem certeza que deseja excluir?";

} // namespace

// A tie goes to the even neighbour: 10,50 gives 10 but 11,50 gives 12, and -1,50 gives -2. A
// change of value is noted when the two rounded amounts differ, not when the amounts themselves
// do.
TEST(MovimentoOrigemTest, WholeUnitsRoundHalvesToEvenAndDecideTheNote) {
    // The parse result is dereferenced unchecked, so each text passed in must be a valid amount
    // with a decimal comma.
    auto m = [](const char* t) { return *db::Money::fromStoredText(t); };
    const struct {
        const char* valor;
        qint64 unidades;
    } casos[] = {{"10,40", 10}, {"10,50", 10}, {"11,50", 12}, {"10,51", 11}, {"0,50", 0}, {"-1,50", -2}};
    for (const auto& c : casos)
        EXPECT_EQ(movimento::Unidades_Inteiras(m(c.valor)), c.unidades) << c.valor;
    // Both sides round to 10, so five cents more leave no note; 10,60 below rounds to 11 and does.
    EXPECT_FALSE(movimento::Alteracao_Anotada(m("10,40"), m("10,45")));
    EXPECT_TRUE(movimento::Alteracao_Anotada(m("10,40"), m("10,60")));
    EXPECT_TRUE(movimento::Alteracao_Anotada(m("10,40"), m("11,40")));
    // The tie at 10,50 falls back to the even 10, equal to 10,40 rounded. Rounding halves up would
    // give 11 and turn this into a noted change.
    EXPECT_FALSE(movimento::Alteracao_Anotada(m("10,40"), m("10,50")));
}

TEST(MovimentoOrigemTest, EveryDocumentOriginRefusesDeletionAndNamesItsDefaultAccount) {
    // These origins stand for documents, so each needs two refusal texts, a configuration item for
    // its default account and a query for its page. A new document origin has to supply all of
    // them and join this list.
    for (int origem : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13}) {
        EXPECT_FALSE(movimento::Recusa_Exclusao(origem).isEmpty()) << origem;
        EXPECT_FALSE(movimento::Recusa_Exclusao_Item(origem).isEmpty()) << origem;
        EXPECT_TRUE(movimento::Item_Conta_Padrao(origem).startsWith("CONTA_PD_")) << origem;
        EXPECT_FALSE(movimento::Pagina_Origem(origem).sql.isEmpty()) << origem;
    }
    // Origins without a document: an empty refusal means that deletion is allowed, and an empty
    // item name means that there is no default account to look up. 14 lies just past the highest
    // document origin.
    for (int origem : {0, 5, 6, 14}) {
        EXPECT_TRUE(movimento::Recusa_Exclusao(origem).isEmpty()) << origem;
        EXPECT_TRUE(movimento::Item_Conta_Padrao(origem).isEmpty()) << origem;
    }
    EXPECT_TRUE(movimento::Recusa_Exclusao(1).startsWith("O Movimento não pode"));
    EXPECT_TRUE(movimento::Recusa_Exclusao_Item(1).startsWith("O Item de Movimento não pode"));
    // Origin 8 has one text for both refusals, whereas origin 1 above words the movement and the
    // item differently.
    EXPECT_EQ(movimento::Recusa_Exclusao(8), movimento::Recusa_Exclusao_Item(8));
    EXPECT_TRUE(movimento::Recusa_Exclusao(8).contains("Comissão Mecânico. Caso"));
}

TEST_F(MovimentoTest, EveryOriginPageReadsItsDocuments) {
    for (int origem : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13}) {
        const movimento::PaginaOrigem p = movimento::Pagina_Origem(origem);
        // The test inserts no documents, since FindField needs just the column list of the open
        // result. What is checked is that each query runs and that the page's columns name fields
        // it really returns.
        db::Query q(&Modulo->Conect, &Modulo->Transaction);
        q.setSQL(p.sql);
        q.ParamByName("cod_mov").setAsInteger(1);
        q.ParamByName("cod").setAsInteger(1);
        // An assertion rather than an expectation, because the field checks below make sense only
        // on an open query.
        ASSERT_NO_THROW(q.Open()) << origem;
        for (const movimento::ColunaOrigem& c : p.colunas)
            EXPECT_NE(q.FindField(c.campo), nullptr) << origem << " " << c.campo.toStdString();
        q.Close();
    }
}

TEST_F(MovimentoTest, AnOrderPrefillsPostsTheHeaderAndItsDefaultItem) {
    // The request gives no due date, so the due and registration dates expected below come from
    // this fixed day.
    os::FixedClock clock(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, CHCLIENTE) VALUES (10, 'ABC1234', 'GOL', 1)");
    exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) "
         "VALUES (7, 1, 10, 1, 'N', 'N', '2024-05-20')");
    const EditorResult r = abre(
        pedido(true, 0,
               {{"Tipo_DC", "C"},
                {"Num_Doc", "OS-7"},
                {"Historico", "Ordem de serviço 7"},
                {"Valor", QVariant::fromValue(*db::Money::fromStoredText("150,35"))},
                {"Dt_Faturamento", QDate()},
                {"Cod_Contato", 1},
                {"Origem", 1},
                {"Ch_Origem", 7}}),
        [&](TFCadMovimento* e) {
            // The total is already there and the covering panel hidden before any input: header
            // and item were posted while the editor opened.
            EXPECT_EQ(e->edTotal->text(), "150,35");
            EXPECT_FALSE(e->pnInserirValor->isVisible());
            EXPECT_FALSE(e->rgTipo->isEnabled());
            EXPECT_TRUE(e->pcPrincipal->isTabVisible(e->pcPrincipal->indexOf(e->tsOrigem)));
            EXPECT_TRUE(e->pcPrincipal->isTabVisible(e->pcPrincipal->indexOf(e->tsGerar)));
            // the prefilled movement is posted: its documents can be made (the slip once its editor
            // is registered)
            for (QPushButton* b : e->botoesDocumentos)
                EXPECT_EQ(b->isEnabled(), b->objectName() != "spBoleto" || FormRegistry::has("TFCadBoleto"))
                    << b->objectName().toStdString();
        });
    const int codigo = r.savedKey.toInt();
    ASSERT_GT(codigo, 0);
    // The new key is not known in advance, so the group key is checked as a difference: 0 means
    // that a single installment is the first of its own group. The empty column is the billing
    // date, passed as a null date and kept that way instead of becoming today.
    EXPECT_EQ(
        rows(QString("select NUM_DOC, TIPO_DC, ORIGEM, CH_ORIGEM, CH_MOV_PARC1 - COD_MOVIMENTO, PARCELA, "
                     "DT_VENCIMENTO, DT_FATURAMENTO, DT_CADASTRO, CH_COD_TIPO_FATURA, BAIXA, CH_COD_USUARIO, "
                     "VALOR_TOTAL, EXCLUSAO from TBL_MOVIMENTO where COD_MOVIMENTO = %1")
                 .arg(codigo)),
        QStringList{"OS-7|C|1|7|0|1|20/05/2024||20/05/2024|2|N|1|150,35|N"});
    // The request names no account; 31 is the default for this origin, and the item takes the
    // whole 150,35.
    EXPECT_EQ(
        rows(
            QString("select CH_COD_CONTA, VALOR from TBL_ITENS_MOV where CH_COD_MOVIMENTO = %1").arg(codigo)),
        QStringList{"31|150,35"});
    EXPECT_TRUE(r.changed);
}

TEST_F(MovimentoTest, ABorderoPaymentIsSettledOnItsAccountWithoutADate) {
    // Gives the payment a default item account before the editor opens, so its item can be posted
    // without the items dialog.
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('CONTA_PD_PAG_BORDERO', '32')");
    // The borderô comes before its payment form, which points to it through CHBORDERO.
    exec("INSERT INTO TBL_BORDERO (CODIGO, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, TIPO_JUROS, "
         "TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) "
         "VALUES (1, 'D', '2024-06-01', '2024-06-01', 0, 'C', 0, 0, 0, 0, 'N', 'N')");
    exec("INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, PAG) "
         "VALUES (3, 1, 80, '2024-06-01', 1, 'N')");
    const EditorResult r =
        abre(pedido(true, 0,
                    {{"Tipo_DC", "D"},
                     {"Num_Doc", "BOR-3"},
                     {"Valor", QVariant::fromValue(db::Money::fromInt(80))},
                     {"Dt_Faturamento", QDate(2024, 6, 1)},
                     {"Cod_Contato", 1},
                     {"Cod_Conta_Fin", 1},
                     {"Cod_Tipo_Fatura", 1},
                     {"Origem", 13},
                     {"Ch_Origem", 3}}),
             [](TFCadMovimento* e) { EXPECT_TRUE(e->edTotal->styleSheet().contains("red")); });
    // The preset financial account makes the movement settled at once: BAIXA is S while DT_BAIXA
    // stays empty. The preset invoice type 1 is kept, where the order above ended with 2, and the
    // due date equals the preset billing date.
    EXPECT_EQ(rows(QString("select BAIXA, DT_BAIXA, CH_COD_CONTA_FIN, CH_COD_TIPO_FATURA, DT_VENCIMENTO, "
                           "DT_FATURAMENTO, VALOR_TOTAL from TBL_MOVIMENTO where COD_MOVIMENTO = %1")
                       .arg(r.savedKey.toInt())),
              QStringList{"S||1|1|01/06/2024|01/06/2024|80"});
}

TEST_F(MovimentoTest, WithoutADefaultAccountTheItemDialogTakesTheValue) {
    // shown as a document shows it, the items dialog opening while the editor opens
    exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG) "
         "VALUES (4, 2, 'N', '2024-05-20', '2024-05-20', 1, 1, 1)");
    // Built by hand instead of through abre, with the presets assigned as plain members. They must
    // all be set before show, which is when the editor reads them and posts the header.
    auto* e = createForm<TFCadMovimento>(nullptr);
    e->Inclusao = true;
    e->Tipo_DC = "C";
    e->Num_Doc = "VD-4";
    e->Valor = *db::Money::fromStoredText("42,10");
    e->Cod_Contato = 1;
    e->Origem = 4;
    e->Ch_Origem = 4;
    // The warning and the script for the dialog are both in place before show, since the dialog
    // already runs while the editor is opening.
    prompter.expect(TFCadMovimento::Msg_Sem_Conta_Padrao);
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* d = qobject_cast<TFCadAuxItensMov*>(w);
        ASSERT_NE(d, nullptr);
        // Keyboard focus works only in the active window, and the account lookup below needs it
        // for the typed text.
        QApplication::setActiveWindow(d);
        EXPECT_EQ(d->edValor->text(), "42,10");
        EXPECT_TRUE(d->edConta->edLookup->text().isEmpty());
        d->edConta->edLookup->setFocus();
        QTest::keyClicks(d->edConta->edLookup, "VENDAS");
        QTest::mouseClick(d->spOk, Qt::LeftButton); // the new item is saved and the next one begins
        // Confirming does not close the dialog: it posts the item and leaves the dataset inserting
        // another. Cancelling then has to discard that empty row and keep the saved one.
        EXPECT_EQ(int(e->qryItensMov.State()), int(db::DataSetState::Insert));
        QTest::mouseClick(d->spCancela, Qt::LeftButton);
    });
    e->show();
    // Runs the events that show leaves queued, so the dialog has come and gone before the results
    // are read.
    QCoreApplication::processEvents();
    const int codigo = e->keyField().AsInteger();
    // The amount reads 42,1 here because rows does not pad the decimals, while the edit box shows
    // 42,10.
    EXPECT_EQ(
        rows(
            QString("select CH_COD_CONTA, VALOR from TBL_ITENS_MOV where CH_COD_MOVIMENTO = %1").arg(codigo)),
        QStringList{"30|42,1"});
    EXPECT_EQ(e->edTotal->text(), "42,10");
    EXPECT_EQ(e->qryItensMov.RecordCount(), 1) << "the empty next item was dropped";
    e->close();
}

TEST_F(MovimentoTest, CalendarRequestsAreStoredWithoutOriginAndCanBeDeleted) {
    os::FixedClock clock(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    int codigo = 0;
    // Origin 5 only marks where the request comes from. The editor turns it into 0, so no document
    // rule blocks the deletion later, and uses the calendar day as the due date.
    abre(pedido(true, 0, {{"Origem", 5}, {"Data_Calendario", QDate(2024, 7, 15)}}), [&](TFCadMovimento* e) {
        EXPECT_EQ(e->Origem, 0);
        EXPECT_EQ(e->qryTabela.FieldByName("TIPO_DC").AsString(), "D");
        EXPECT_TRUE(e->pnInserirValor->isVisible());
        // The request brings neither contact nor invoice type, so they are filled in before the
        // click that saves the header.
        e->qryTabela.FieldByName("CH_COD_CONTATO").setValue(1);
        e->qryTabela.FieldByName("CH_COD_TIPO_FATURA").setValue(2);
        // a click on the covering panel saves the header and opens the items dialog
        dialogoItens([](TFCadAuxItensMov* d) {
            digitaItem(d, "ALUGUEL", "300");
            QTest::mouseClick(d->spCancela, Qt::LeftButton);
        });
        clica(e->pnInserirValor);
        // Read after the click, once the header has been saved, and kept for the query made when
        // the editor is gone.
        codigo = e->keyField().AsInteger();
        EXPECT_EQ(e->edTotal->text(), "300,00");
        EXPECT_FALSE(e->pnInserirValor->isVisible());
        // The prompts come in this order, first about the items and then about the movement;
        // answering both with Sim closes the editor.
        prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Sim").expect(kTemCerteza, "Sim");
        QTest::keyClick(e, Qt::Key_D, Qt::ControlModifier);
        EXPECT_FALSE(e->isVisible());
    });
    ASSERT_GT(codigo, 0);
    // Deletion is logical: the row stays, marked with S, the user and the time of the fixed clock.
    EXPECT_EQ(
        rows(QString("select ORIGEM, DT_VENCIMENTO, TIPO_DC, EXCLUSAO, CH_COD_USUARIO_EXCLUSAO, DT_EXCLUSAO "
                     "from TBL_MOVIMENTO where COD_MOVIMENTO = %1")
                 .arg(codigo)),
        QStringList{"0|15/07/2024|D|S|1|20/05/2024 09:00:00"});
}

TEST_F(MovimentoTest, ClosingHandsBackTheGroupKeyToADocumentAndTheShownInstallmentToAList) {
    // Creates installments 100, 101 and 102 under group key 100, so the key of the shown
    // installment and the key of its group differ.
    for (int p = 1; p <= 3; ++p)
        parcela(99 + p, 100, p, 1, {"50"});
    const EditorResult documento = abre(pedido(false, 102, {{"Origem", 1}}), [](TFCadMovimento* e) {
        EXPECT_EQ(e->keyField().AsInteger(), 102);
        EXPECT_EQ(e->qryMovParc.RecordCount(), 3);
        // The list of installments stands on the one being shown: 102 is 99 + 3, hence number 3.
        EXPECT_EQ(e->qryMovParc.FieldByName("PARCELA").AsInteger(), 3);
    });
    EXPECT_EQ(documento.savedKey.toInt(), 100);
    // The same installment without an origin counts as opened from a list, which needs its own key
    // back to find the row again.
    const EditorResult lista = abre(pedido(false, 102, {}), [](TFCadMovimento*) {});
    EXPECT_EQ(lista.savedKey.toInt(), 102);
}

// Boxes the editor fills with a stored movement's contact, invoice type, bank and document number, each
// longer than its box: each shows the start of its value, as it is read.
TEST_F(MovimentoTest, LongValuesShowTheirStart) {
    exec("UPDATE TBL_CLIENTE SET NOME = 'AUTO CENTER E COMERCIO DE PECAS AUTOMOTIVAS IRMAOS CAVALCANTI LTDA' "
         "WHERE CODIGO = 1");
    exec("UPDATE TBL_TIPO_FATURA SET DESCRICAO = 'DUPLICATA MERCANTIL POR INDICACAO COM PROTESTO 30D' "
         "WHERE COD_TIPO_FATURA = 2");
    exec(
        "INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (9, 'CAIXA ECONOMICA FEDERAL - "
        "CONTA GARANTIDA CAPITAL', 0)");
    parcela(500, 500, 1, 0, {"10"});
    exec("UPDATE TBL_MOVIMENTO SET NUM_DOC = 'NF 000123456 SERIE 1 PARC 1/12', CH_COD_CONTA_FIN = 9 WHERE "
         "COD_MOVIMENTO = 500");
    abre(pedido(false, 500, {}), [](TFCadMovimento* e) {
        const std::pair<const char*, QLineEdit*> caixas[] = {
            {"Contato", e->findChild<TLookupField*>("edContato")->edLookup},
            {"Tipo de Fatura", e->findChild<TLookupField*>("edTipoFatura")->edLookup},
            {"Banco", e->edBanco->edLookup},
            {"Num. Doc.", e->edNumDoc}};
        for (const auto& [rotulo, caixa] : caixas) {
            SCOPED_TRACE(rotulo);
            // Proves first that the text overflows its box; with a text that fits, the cursor
            // check would say nothing.
            EXPECT_GT(caixa->fontMetrics().horizontalAdvance(caixa->text()), caixa->contentsRect().width())
                << caixa->text().toStdString();
            // A line edit scrolls to keep its cursor in view, so a cursor left at the end would
            // show the tail of the value.
            EXPECT_EQ(caixa->cursorPosition(), 0);
        }
    });
}

TEST_F(MovimentoTest, AMovementOfADocumentRefusesItsDeletionAndItsItemsDeletion) {
    const struct {
        int origem;
        QString texto;
    } casos[] = {{1, "vinculado a uma O.S. Caso"},
                 {4, "vinculado a uma Venda Caso"},
                 {8, "Comissão Mecânico. Caso queira"},
                 {13, "Item Bordero (Forma pagamento)"}};
    // Each case gets its own movement and group, 200 to 203, so a refusal in one cannot be the
    // effect of another.
    int codigo = 200;
    for (const auto& c : casos) {
        parcela(codigo, codigo, 1, c.origem, {"10"});
        abre(pedido(false, codigo, {}), [&](TFCadMovimento* e) {
            // One fragment serves both refusals, as it leaves out the opening words, which for
            // origin 1 name either the movement or the item.
            prompter.expect(c.texto);
            QTest::keyClick(e, Qt::Key_D, Qt::ControlModifier);
            EXPECT_TRUE(e->isVisible());
            prompter.expect(c.texto);
            clica(e->spExcluiItens);
        });
        ++codigo;
    }
    EXPECT_EQ(count("TBL_MOVIMENTO", "EXCLUSAO = 'S'"), 0);
    EXPECT_EQ(count("TBL_ITENS_MOV", "EXCLUSAO = 'S'"), 0);
}

TEST_F(MovimentoTest, DeletingAsksBothQuestionsBeforeWritingAnything) {
    os::FixedClock clock(QDateTime(QDate(2024, 8, 2), QTime(14, 30)));
    parcela(300, 300, 1, 0, {"10", "20"});
    // Não comes first because it must leave everything as it was; the pass with Sim then deletes
    // the same movement.
    for (const QString& segunda : {"Não", "Sim"}) {
        abre(pedido(false, 300, {}), [&](TFCadMovimento* e) {
            prompter.expect(TFCadMovimento::Msg_Excluir_Itens, "Sim").expect(kTemCerteza, segunda);
            QTest::keyClick(e, Qt::Key_D, Qt::ControlModifier);
            EXPECT_EQ(e->isVisible(), segunda == "Não");
            if (segunda == "Não") {
                // The first question was answered with Sim, so an editor that deleted the items
                // right then would fail here. The count reads the table, and the check after it
                // reads the editor's own dataset.
                EXPECT_EQ(count("TBL_ITENS_MOV", "EXCLUSAO = 'N'"), 2)
                    << "the items stay with the installment";
                EXPECT_EQ(e->qryItensMov.RecordCount(), 2);
            }
        });
    }
    // The literal column puts the items (I) ahead of the movement (M). Both items carry the same
    // user and time as the movement, being deleted along with it.
    EXPECT_EQ(
        rows("select 'M', EXCLUSAO, CH_COD_USUARIO_EXCLUSAO, DT_EXCLUSAO from TBL_MOVIMENTO union all "
             "select 'I', EXCLUSAO, CH_COD_USUARIO_EXCLUSAO, DT_EXCLUSAO from TBL_ITENS_MOV order by 1"),
        (QStringList{"I|S|1|02/08/2024 14:30:00", "I|S|1|02/08/2024 14:30:00", "M|S|1|02/08/2024 14:30:00"}));
}

TEST_F(MovimentoTest, OpeningAnotherInstallmentWithUnsavedChangesAsksFirst) {
    parcela(400, 400, 1, 0, {"10"});
    parcela(401, 400, 2, 0, {"10"});
    abre(pedido(false, 400, {}), [&](TFCadMovimento* e) {
        e->edNumDoc->setFocus();
        // Moves the cursor to the end, so the typed X is appended and the number becomes DOC-400X.
        // Typing, unlike setting the text, also puts the dataset into edit state.
        QTest::keyClick(e->edNumDoc, Qt::Key_End);
        QTest::keyClicks(e->edNumDoc, "X");
        ASSERT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Edit));
        e->qryMovParc.Locate("PARCELA", 2);
        prompter.expect(kSalvar, "Cancelar");
        // Opening the installment the list stands on goes through the unsaved changes first, and
        // Cancelar must leave both the shown key and the edit untouched.
        emit e->grdParcelas->rowDoubleClicked();
        EXPECT_EQ(e->keyField().AsInteger(), 400) << "Cancelar keeps the edit";
        EXPECT_EQ(int(e->qryTabela.State()), int(db::DataSetState::Edit));
        prompter.expect(kSalvar, "Sim");
        // The list is positioned again instead of relying on where the cancelled attempt left it.
        e->qryMovParc.Locate("PARCELA", 2);
        emit e->grdParcelas->rowDoubleClicked();
        EXPECT_EQ(e->keyField().AsInteger(), 401);
        EXPECT_TRUE(e->pnCarregando->isVisible());
        EXPECT_TRUE(e->pnCarregando->text().contains("Parcela: 2"));
    });
    // Sim saved the edit on 400 before the editor moved on to 401.
    EXPECT_EQ(scalar("select NUM_DOC from TBL_MOVIMENTO where COD_MOVIMENTO = 400").toString(), "DOC-400X");
}
