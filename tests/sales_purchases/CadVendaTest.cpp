/*
 * Drives the sale editor TFCadVenda with clicks and keystrokes, then compares what the window
 * shows with what TBL_VENDA and its neighbours hold. A test seeds rows with sale() and line(),
 * opens the editor with a new-or-existing flag, a key and a mode, and queues on prompter the
 * messages the next steps should raise, before those steps run. Mode 1 opens the window for quotes
 * (TIPO 1) and mode 2 for sales (TIPO 2); without a mode the row decides. Direct SQL after opening
 * plays the part of another workstation or the movement editor. Tests that depend on which other
 * editors exist change FormRegistry before they open the window.
 */
#include "DbCheckBox.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbRadioGroup.h"
#include "GeralU.h"
#include "SaleFixture.h"
#include "SaleMovementFakes.h"
#include "TestTexts.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Comes up when customer 2 is chosen on a new sale. It only informs: the choice stands and the
// record stays in Insert.
const QString kInformativa =
    "Atenção! Cliente possui mensagem \"INFORMATIVA\".\nDescrição da Mensagem:\n\n\"PAGA EM DINHEIRO\"";
// Comes up when customer 3 is chosen on a new sale. Unlike the informative message, it ends the
// insert and leaves the window without a row.
const QString kBloqueio = "Atenção! Cliente possui mensagem de \"BLOQUEIO\".\nCadastramento Cancelado!\n"
                          "Descrição da Mensagem:\n\n\"DEVE 3 VENDAS\"";
// Expected from a plain save and also from consolidation, which is refused with the same words.
const QString kEdicaoNFe = "Edição não permitida pois já existe uma NFe gerada para esta Venda!!!";
const QString kExclusaoNFe = "Exclusão não permitida pois já existe uma NFe gerada para esta Venda!!!";
const QString kConsolida = "Deseja confirmar a consolidação da venda?";

// Asks the tab bar through the page's index, because a page's own isVisible() is also false when
// another tab is merely in front. A page that is not in the widget has index -1 and counts as
// hidden.
bool tabShown(QTabWidget* pages, QWidget* tab) {
    return pages->isTabVisible(pages->indexOf(tab));
}

} // namespace

// Takes a quote, a sale with a typed number and a sale opened in mode 0 through the same path:
// defaults on insert, two refused saves, then a save that succeeds.
TEST_F(SaleTest, NewSaleTakesItsDefaultsAndItsKindFromTheWindowsMode) {
    exec("ALTER SEQUENCE COD_VENDA RESTART WITH 56");
    // Mode 0 is listed apart from mode 2 because it must still end as TIPO 2 with the sales
    // caption.
    const struct {
        int modo;
        int tipo;
        const char* caption;
        const char* numero; // typed document number, empty for none
    } cases[] = {{1, 1, "Cadastro de Orçamentos de Vendas", ""},
                 {2, 2, "Cadastro de Vendas", "nf 10"},
                 {0, 2, "Cadastro de Vendas", ""}};
    // The first code drawn after the restart at 56 is 57. It goes up by one per round although
    // each round has two refused saves, so a refused save must not use up a number.
    int key = 57;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modo);
        TFCadVenda* f = open(true, 0, c.modo);
        ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
        EXPECT_EQ(f->windowTitle(), QString(c.caption));
        // Consolidation belongs to quotes and the movement to sales, so exactly one of the two
        // buttons shows.
        EXPECT_EQ(f->spconsvenda->isVisible(), c.tipo == 1);
        EXPECT_EQ(f->sbMovimento->isVisible(), c.tipo == 2);
        for (const char* name : {"DATA", "DATA_BASE", "DT_FATURAMENTO"})
            EXPECT_EQ(column(f, name).toDate(), QDate(2024, 5, 20)) << name;
        for (const char* name : {"PAG", "CANCELADA", "CORTESIA"})
            EXPECT_EQ(column(f, name).toString(), QString("N")) << name;
        for (const char* name : {"TIPO_DESC", "TIPO_SAIDA"})
            EXPECT_EQ(column(f, name).toString(), QString("V")) << name;
        // No validity is configured here, so the default of 15 days applies: 20/05/2024 + 15 days
        // = 04/06/2024.
        EXPECT_EQ(column(f, "VALIDADE").toDate(), QDate(2024, 6, 4));
        EXPECT_EQ(column(f, "CHUSUARIO").toInt(), 1);
        // The kind is still empty during the insert and is written by the save. Until then the
        // window must rely on its mode.
        EXPECT_TRUE(column(f, "TIPO").isNull());
        EXPECT_TRUE(f->edCliente->edLookup->hasFocus());
        EXPECT_FALSE(f->edCondPag->sbNovo->isEnabled()); // the condition editor is not in this program yet

        // The required fields are checked one at a time, customer before payment condition, so
        // each refused save brings a single message.
        prompter.expect(requiredMessage("Cliente"));
        save(f);
        // The beginning of the name is enough to find customer 1. Moving the focus to another
        // field is what makes the lookup resolve the text, and choosing the customer also sets the
        // price type and the product discount.
        typeAndLeave(f->edCliente, "MAR", f->edDescricaoCurta);
        EXPECT_EQ(f->Tipo_Preco, QString("A"));
        EXPECT_EQ(f->Perc_Desc_Produto, *db::Money::fromStoredText("5.56"));
        prompter.expect(requiredMessage("Cond. de Pag."));
        save(f);
        typeAndLeave(f->edCondPag, "30 DIAS", f->edDescricaoCurta);
        if (*c.numero) {
            f->edNumNF->setFocus();
            QTest::keyClicks(f->edNumNF, c.numero);
        }
        save(f);
        ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
        // A typed number is stored in capitals, "nf 10" as "NF 10". Without one the save builds it
        // from the new code, for example "VD-57".
        const QString numero = *c.numero ? QString(c.numero).toUpper() : "VD-" + QString::number(key);
        EXPECT_EQ(rows(QString("select TIPO, NUM_NF, CHCLIENTE, CHCONDPAG, CAST(VALIDADE AS VARCHAR(10)) "
                               "from TBL_VENDA where CODIGO = %1")
                           .arg(key)),
                  QStringList{QString("%1|%2|1|2|2024-06-04").arg(c.tipo).arg(numero)});
        EXPECT_EQ(f->edCodigo->text(), QString::number(key));
        EXPECT_EQ(f->windowTitle(), QString(c.caption));
        ++key;
        delete f;
    }
}

// Anything that gives no number of days falls back to 15: a missing item, an empty one, blanks or
// letters. With "30" the date is 20/05/2024 + 30 days = 19/06/2024.
TEST_F(SaleTest, ValidityTakesTheConfiguredDaysOrFifteen) {
    const struct {
        const char* valor; // nullptr: no item
        QDate validade;
    } cases[] = {{nullptr, QDate(2024, 6, 4)},
                 {"", QDate(2024, 6, 4)},
                 {"  ", QDate(2024, 6, 4)},
                 {"abc", QDate(2024, 6, 4)},
                 {"30", QDate(2024, 6, 19)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valor ? c.valor : "(none)");
        // Removes the item first, so that the nullptr round really runs without one and no round
        // sees the value of the round before.
        exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = 'VALIDADE_ORC'");
        if (c.valor) config("VALIDADE_ORC", c.valor);
        TFCadVenda* f = open(true, 0, 1);
        EXPECT_EQ(column(f, "VALIDADE").toDate(), c.validade);
        delete f;
    }
}

// A courtesy is stored with condition 10 whatever the user chose, but the replacement comes after
// the required-field check and so cannot stand in for a missing condition.
TEST_F(SaleTest, CourtesySavesConditionTenButStillNeedsACondition) {
    TFCadVenda* f = open(true, 0, 2);
    typeAndLeave(f->edCliente, "MARIA", f->edDescricaoCurta);
    // Clicks 6 pixels from the left edge at half height, where the tick box is drawn. The middle
    // of a wide widget may lie outside the part that reacts.
    QTest::mouseClick(f->cbcortesia, Qt::LeftButton, {}, QPoint(6, f->cbcortesia->height() / 2));
    EXPECT_EQ(column(f, "CORTESIA").toString(), QString("S"));
    prompter.expect(requiredMessage("Cond. de Pag."));
    save(f);
    EXPECT_EQ(scalar("select count(*) from TBL_VENDA").toInt(), 0);
    typeAndLeave(f->edCondPag, "30/60 DIAS", f->edDescricaoCurta);
    // Before the save the record still holds the chosen condition 3; the stored row has 10.
    EXPECT_EQ(column(f, "CHCONDPAG").toInt(), 3);
    save(f);
    EXPECT_EQ(rows("select CORTESIA, CHCONDPAG from TBL_VENDA"), QStringList{"S|10"});
    // The lookup must follow the value the save put in, not keep showing the condition the user
    // picked.
    EXPECT_EQ(f->edCondPag->edLookup->text(), scalar("select DESCRICAO from TBL_CONDPAG where CODIGO = 10"));
}

// Covers three cases: a message that only informs, one that blocks, and a sale already saved,
// where the same blocked customer is accepted.
TEST_F(SaleTest, CustomerMessageOnANewSaleOnlyAndABlockedCustomerCancelsIt) {
    prompter.expect(kInformativa);
    TFCadVenda* f = open(true, 0, 2);
    typeAndLeave(f->edCliente, "JOAO", f->edDescricaoCurta);
    EXPECT_EQ(column(f, "CHCLIENTE").toInt(), 2);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    delete f;

    prompter.expect(kBloqueio);
    f = open(true, 0, 2);
    typeAndLeave(f->edCliente, "PEDRO", f->edDescricaoCurta);
    // Browse with an empty dataset means the whole insert was dropped, not just the customer
    // field.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_TRUE(f->qryTabela.IsEmpty());
    EXPECT_EQ(f->edCliente->edLookup->text(), QString());
    // With the insert gone there is nothing to save, and the attempt must not bring the row back.
    save(f);
    EXPECT_EQ(scalar("select count(*) from TBL_VENDA").toInt(), 0);
    delete f;

    // a saved sale takes the blocked customer without a word
    sale(7, 2);
    f = open(false, 7);
    EXPECT_EQ(f->edCliente->edLookup->text(), QString("MARIA SOUZA"));
    // The saved sale already has a customer, so the field is emptied before another name is typed.
    // No explicit edit() is needed: changing the field puts the record into editing.
    QTest::mouseClick(f->edCliente->sbLimpa, Qt::LeftButton);
    typeAndLeave(f->edCliente, "PEDRO", f->edDescricaoCurta);
    save(f);
    EXPECT_EQ(rows("select CHCLIENTE from TBL_VENDA"), QStringList{"3"});
}

// A filled CHNF_2 marks a sale that has an NFe. Both the save and the deletion must then leave the
// sale and its line as they were.
TEST_F(SaleTest, SaleWithAnNFeRefusesSaveAndDeletion) {
    sale(1, 2, "CHNF_2 = 5");
    line(1, 1, "1", "10");
    TFCadVenda* f = open(false, 1);
    edit(f);
    typeDescription(f, "X");
    prompter.expect(kEdicaoNFe);
    save(f);
    // The refused save keeps the record in Edit, so the user's typing is not thrown away.
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Edit);
    // Leaves the refused edit before Ctrl+D tries the deletion.
    QTest::keyClick(f, Qt::Key_Z, Qt::ControlModifier);
    prompter.expect(kExclusaoNFe);
    QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(rows("select CODIGO, DESCRICAO_CURTA from TBL_VENDA"), QStringList{"1|"});
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_VENDA").toInt(), 1);
    delete f;

    // a note written by another workstation after the sale was read
    sale(2, 2);
    f = open(false, 2);
    // Written after the window read the sale, so its own copy still has no note. The refusal can
    // only come from looking at the database again at save time.
    exec("UPDATE TBL_VENDA SET CHNF_2 = 6 WHERE CODIGO = 2");
    edit(f);
    typeDescription(f, "X");
    prompter.expect(kEdicaoNFe);
    save(f);
    EXPECT_EQ(rows("select DESCRICAO_CURTA from TBL_VENDA where CODIGO = 2"), QStringList{""});
}

// The window holds a copy that is out of date by the time it saves. Writing back every column
// would wipe the movement, the payment and the discount, so only the changed column may go out.
TEST_F(SaleTest, SaveWritesOnlyItsOwnChangesAndShowsWhatOthersWrote) {
    sale(1, 2);
    line(1, 1, "2", "50");
    TFCadVenda* f = open(false, 1);
    EXPECT_EQ(f->edTotalVenda->text(), QString("100,00"));
    // the movement editor links and settles the sale, and a final discount is written, meanwhile
    exec("UPDATE TBL_VENDA SET CHCOD_MOVIMENTO = 77, PAG = 'S', DATAPAG = '2024-05-19', VL_DESC_FINAL = 5 "
         "WHERE CODIGO = 1");
    edit(f);
    typeDescription(f, "BALCAO");
    save(f);
    // The total is 2 x 50.00 less the final discount of 5.00 = 95.00, although the window still
    // showed 100,00 when the save began.
    EXPECT_EQ(rows("select DESCRICAO_CURTA, CHCOD_MOVIMENTO, PAG, CAST(DATAPAG AS VARCHAR(10)), "
                   "CAST(VL_DESC_FINAL AS VARCHAR(20)), CAST(VLTOTAL AS VARCHAR(20)) from TBL_VENDA"),
              QStringList{"BALCAO|77|S|2024-05-19|5.00|95.00"});
    // PAG was never touched in this window; seeing "S" shows that the row is read again after the
    // save.
    EXPECT_EQ(column(f, "PAG").toString(), QString("S"));
    EXPECT_EQ(f->edTotalVenda->text(), QString("95,00"));
    // the movement locks the condition, the billing date and the courtesy; its installments may go
    EXPECT_FALSE(f->edCondPag->isEnabled());
    EXPECT_FALSE(f->edDtFaturamento->isEnabled());
    EXPECT_FALSE(f->cbcortesia->isEnabled());
    EXPECT_TRUE(f->sbApagaParc->isEnabled());
    EXPECT_FALSE(f->cbPag->isEnabled());
}

// Separates whether the button is enabled from whether F5 acts. For quote 4 the button is enabled
// but hidden, and the key must do nothing.
TEST_F(SaleTest, MovementButtonNeedsATotalWithoutCourtesyAndF5ActsOnlyWhenItIsEnabled) {
    sale(1, 2);
    sale(2, 2);
    line(2, 1, "1", "80");
    sale(3, 2, "CORTESIA = 'S'");
    line(3, 2, "1", "80");
    sale(4, 1);
    line(4, 3, "1", "80");
    // a zero total, a positive one, a courtesy, the movement editor missing, a quote (button hidden)
    const struct {
        int codigo;
        bool registered;
        bool enabled;
        bool acts;
    } cases[] = {{1, true, false, false},
                 {2, true, true, true},
                 {3, true, false, false},
                 {2, false, false, false},
                 {4, true, true, false}};
    // the movement is a row of the movement editor: the group may insert there
    setRights(9002, "X", "X", "X", "X");
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.codigo).arg(c.registered).toStdString());
        // Puts the registry back before adding to it; otherwise the movement editor registered in
        // an earlier round would still be there in the round that needs it missing.
        FormRegistry::restore(saved);
        FormRegistry::add<TFCadVenda>();
        if (c.registered)
            FormRegistry::add("TFCadMovimento", 9002,
                              [] { return static_cast<TForm*>(new MovimentoFechado); });
        TFCadVenda* f = open(false, c.codigo);
        EXPECT_EQ(f->sbMovimento->isEnabled(), c.enabled);
        // Counting the button's own clicks shows that F5 goes through the button and not around
        // it.
        QSignalSpy clicks(f->sbMovimento, &QPushButton::clicked);
        if (c.acts) prompter.expect("O movimento não foi criado!");
        QTest::keyClick(f, Qt::Key_F5);
        EXPECT_EQ(clicks.count(), c.acts ? 1 : 0);
        delete f;
    }

    // ticking the courtesy on screen disables it at once
    FormRegistry::add("TFCadMovimento", 9002, [] { return static_cast<TForm*>(new MovimentoFechado); });
    // Sale 2 has a total of 80 and no courtesy, so the button starts enabled and the tick alone
    // turns it off, without a save.
    TFCadVenda* f = open(false, 2);
    ASSERT_TRUE(f->sbMovimento->isEnabled());
    QTest::mouseClick(f->cbcortesia, Qt::LeftButton, {}, QPoint(6, f->cbcortesia->height() / 2));
    EXPECT_FALSE(f->sbMovimento->isEnabled());
}

// Follows one quote through a refused and an accepted consolidation, in a window opened in mode 1
// that has to change into a sales window without being reopened.
TEST_F(SaleTest, ConsolidationTurnsTheQuoteIntoASaleAndMovesTheStock) {
    sale(1, 1);
    line(1, 1, "3", "10");
    TFCadVenda* f = open(false, 1, 1);
    EXPECT_EQ(f->windowTitle(), QString("Cadastro de Orçamentos de Vendas"));
    EXPECT_EQ(f->lbProdutos->text(), QString("Relação de Produtos do Orçamento"));
    EXPECT_FALSE(tabShown(f->PageControl1, f->TabSheet2));
    // a pending change is saved first; "Não" keeps the quote
    edit(f);
    typeDescription(f, "PEDIDO");
    // The pending description is stored before the question appears, so answering "Não" keeps the
    // quote but does not undo that save.
    prompter.expect(kConsolida, "Não");
    QTest::mouseClick(f->spconsvenda, Qt::LeftButton);
    EXPECT_EQ(rows("select TIPO, DESCRICAO_CURTA from TBL_VENDA"), QStringList{"1|PEDIDO"});
    EXPECT_TRUE(f->spconsvenda->isVisible());

    prompter.expect(kConsolida, "Sim");
    QTest::mouseClick(f->spconsvenda, Qt::LeftButton);
    // Consolidation also gives the sale its number, "VD-" and code 1.
    EXPECT_EQ(rows("select TIPO, NUM_NF, CHCONDPAG from TBL_VENDA"), QStringList{"2|VD-1|1"});
    // The stock stands at -3.00 after a consolidation of 3 units: stock moves with the change of
    // kind and may go below zero.
    EXPECT_EQ(rows("select CAST(ESTFISICO AS VARCHAR(20)) from TBL_PRODUTO"), QStringList{"-3.00"});
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_EQ(f->windowTitle(), QString("Cadastro de Vendas"));
    EXPECT_EQ(f->lbProdutos->text(), QString("Relação de Produtos da Venda"));
    EXPECT_FALSE(f->spconsvenda->isVisible());
    EXPECT_TRUE(f->sbMovimento->isVisible());
    EXPECT_TRUE(f->sbNF->isVisible());
    EXPECT_TRUE(tabShown(f->PageControl1, f->TabSheet2));

    // cancelling the sale gives the stock back
    exec("UPDATE TBL_VENDA SET CANCELADA = 'S' WHERE CODIGO = 1");
    EXPECT_EQ(rows("select CAST(ESTFISICO AS VARCHAR(20)) from TBL_PRODUTO"), QStringList{"0.00"});
}

// Two separate barriers: the NFe is checked after the user confirms, the group's right before any
// question.
TEST_F(SaleTest, ConsolidationIsRefusedForAQuoteWithAnNFeOrWithoutTheRight) {
    sale(1, 1);
    TFCadVenda* f = open(false, 1, 1);
    // Set after the window was opened, so consolidation has to read the note from the database and
    // not from its own copy.
    exec("UPDATE TBL_VENDA SET CHNF_2 = 3 WHERE CODIGO = 1");
    prompter.expect(kConsolida, "Sim");
    prompter.expect(kEdicaoNFe);
    QTest::mouseClick(f->spconsvenda, Qt::LeftButton);
    EXPECT_EQ(rows("select TIPO from TBL_VENDA"), QStringList{"1"});
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    EXPECT_TRUE(f->spconsvenda->isVisible());

    // A row with STATUS 'F' naming the button withdraws it from group 1 on screen 30. Only the
    // refusal is queued next, not the confirmation.
    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, 'spconsvenda', "
         "'F', 30)");
    prompter.expect(Msg_Nao_Autorizado);
    QTest::mouseClick(f->spconsvenda, Qt::LeftButton);
}

// A group that may not see the money controls must not gain them when the window switches from
// quote to sale, which is a different path from opening a sale.
TEST_F(SaleTest, GroupsUAndFNeverSeeTheMoneyHandOffsNotEvenAfterConsolidating) {
    const struct {
        const char* group;
        bool money;
    } cases[] = {{"A", true}, {"U", false}, {"F", false}};
    // Each round needs a fresh quote, since consolidating turns the previous one into a sale.
    int codigo = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        loginAs(1, 1, c.group, "ADMINISTRADOR");
        sale(++codigo, 1);
        TFCadVenda* f = open(false, codigo, 1);
        prompter.expect(kConsolida, "Sim");
        QTest::mouseClick(f->spconsvenda, Qt::LeftButton);
        EXPECT_EQ(column(f, "TIPO").toInt(), 2);
        for (QWidget* w : std::initializer_list<QWidget*>{f->sbMovimento, f->pnMovimento, f->sbNF, f->pnNFe})
            EXPECT_EQ(w->isVisible(), c.money) << w->objectName().toStdString();
        EXPECT_EQ(tabShown(f->PageControl1, f->TabSheet2), c.money);
        delete f;
        // the consolidated sale opened again
        f = open(false, codigo, 2);
        EXPECT_EQ(f->sbNF->isVisible(), c.money);
        EXPECT_EQ(f->sbMovimento->isVisible(), c.money);
        delete f;
    }
}

// Without a mode the caption and buttons follow the row on screen, so they have to be worked out
// again on a new record and on each move through the list.
TEST_F(SaleTest, OpenedWithoutAModeTheRowsKindDecidesAndANewRowIsASale) {
    sale(1, 1);
    sale(2, 2);
    line(2, 1, "1", "10");
    // Codes 1 and 2 are taken by the seeded rows; a restart at 2 makes 3 the next number.
    exec("ALTER SEQUENCE COD_VENDA RESTART WITH 2");
    // as the agenda and the receivables list open it
    TFCadVenda* f = open(false, 1);
    EXPECT_EQ(f->windowTitle(), QString("Cadastro de Orçamentos de Vendas"));
    EXPECT_TRUE(f->spconsvenda->isVisible());
    EXPECT_FALSE(f->sbMovimento->isVisible());
    // With a movement editor registered, F5 stays idle because the row is a quote. The entry is
    // also needed further down, where sale 2 must have its button enabled.
    FormRegistry::add("TFCadMovimento", 9002, [] { return static_cast<TForm*>(nullptr); });
    QSignalSpy clicks(f->sbMovimento, &QPushButton::clicked);
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_EQ(clicks.count(), 0);

    // The window was showing a quote, yet the new record has to become a sale and not inherit that
    // kind.
    QTest::keyClick(f, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(f->windowTitle(), QString("Cadastro de Vendas"));
    EXPECT_FALSE(f->spconsvenda->isVisible());
    typeAndLeave(f->edCliente, "MARIA", f->edDescricaoCurta);
    typeAndLeave(f->edCondPag, "A VISTA", f->edDescricaoCurta);
    save(f);
    EXPECT_EQ(rows("select CODIGO, TIPO from TBL_VENDA order by CODIGO"), (QStringList{"1|1", "2|2", "3|2"}));
    delete f;

    // walking the opener's rows shows each row's own kind
    db::Transaction t(&Modulo->Conect);
    db::Query list(&Modulo->Conect, &t);
    list.setSQL("select CODIGO from TBL_VENDA order by CODIGO");
    list.Open();
    // The list is handed over by pointer, and the window's navigation buttons move through it; it
    // starts on row 1, the quote.
    f = openEditor<TFCadVenda>(false, 1, [&](TFCadVenda& e) { e.Qry_Navegacao = &list; });
    QTest::mouseClick(f->spProx, Qt::LeftButton);
    EXPECT_EQ(f->keyField().AsInteger(), 2);
    EXPECT_EQ(f->windowTitle(), QString("Cadastro de Vendas"));
    EXPECT_TRUE(f->sbMovimento->isEnabled());
    EXPECT_EQ(f->edCliente->edLookup->text(), QString("MARIA SOUZA"));
    QTest::mouseClick(f->spPrim, Qt::LeftButton);
    EXPECT_TRUE(f->spconsvenda->isVisible());
}

TEST_F(SaleTest, CarrierLookupListsOnlyCarriersAndFreightRadiosStoreTheirCodes) {
    sale(1, 2);
    TFCadVenda* f = open(false, 1);
    f->PageControl2->setCurrentWidget(f->tsFrete);
    // Customer 1 exists but is no carrier, so the lookup reports no match and then asks a
    // question, which is declined. The field must stay null.
    prompter.expect("Nenhum registro localizado!!!");
    prompter.expect("Transportadora não encontrado(a)!", "Não");
    typeAndLeave(f->edTransportador, "MARIA", f->edDescricaoCurta);
    EXPECT_TRUE(column(f, "CHTRANSPORTADORA").isNull());
    typeAndLeave(f->edTransportador, "RAP", f->edDescricaoCurta);
    EXPECT_EQ(column(f, "CHTRANSPORTADORA").toInt(), 4);
    // The position of a radio button is not its stored code: the fourth freight option stores 9
    // and the second exit type stores "D".
    for (QRadioButton* r : {f->rgModFrete->item(3), f->rgTipoSaida->item(1)})
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
    save(f);
    EXPECT_EQ(rows("select CHTRANSPORTADORA, MODFRETE_X02, TIPO_SAIDA from TBL_VENDA"), QStringList{"4|9|D"});
}

TEST_F(SaleTest, PrintSavesTheSaleAndOffersOnlyTheSalePrints) {
    sale(1, 2);
    TFCadVenda* f = open(false, 1);
    edit(f);
    typeDescription(f, "IMPRESSA");
    // The edit is still pending here; the button has to save it before the menu opens, so that a
    // print cannot show old data.
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
    EXPECT_EQ(rows("select DESCRICAO_CURTA from TBL_VENDA"), QStringList{"IMPRESSA"});
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    QStringList shown;
    // Hidden entries are left out and disabled ones marked, so the comparison covers which prints
    // are offered and whether they can be used.
    for (QAction* a : f->pmImprimir->actions())
        if (a->isVisible()) shown << a->text() + (a->isEnabled() ? "" : " (off)");
    EXPECT_EQ(shown, (QStringList{"Impressora a Jato de tinta / Laser (off)",
                                  "Impressora a Jato de tinta / Laser (2 vias) (off)"}));
    // Closes the menu opened by the first click before the button is pressed again.
    f->pmImprimir->hide();

    exec("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (1, 'sbImprimir', "
         "'F', 30)");
    prompter.expect(Msg_Nao_Autorizado);
    QTest::mouseClick(f->sbImprimir, Qt::LeftButton);
}

// The three rounds are a usable button, one without its note editor and one hidden from group U.
TEST_F(SaleTest, F4RunsTheNoteButtonOnlyWhenItIsShownAndEnabled) {
    sale(1, 2);
    const struct {
        const char* group;
        bool registered;
        bool acts;
    } cases[] = {{"A", true, true}, {"A", false, false}, {"U", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.group).arg(c.registered).toStdString());
        loginAs(1, 1, c.group, "ADMINISTRADOR");
        FormRegistry::restore(saved);
        FormRegistry::add<TFCadVenda>();
        if (c.registered)
            FormRegistry::add("TFCadNfe_saida", 9003, [] { return static_cast<TForm*>(nullptr); });
        TFCadVenda* f = open(false, 1, 2);
        QSignalSpy clicks(f->sbNF, &QPushButton::clicked);
        // The sale has no movement, so an accepted F4 stops at this message and the note editor's
        // creator, which returns null, is not needed.
        if (c.acts)
            prompter.expect("Antes de gerar a NFe é necessário Gerar a Movimentação Financeira da Venda!!!");
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_EQ(clicks.count(), c.acts ? 1 : 0);
        delete f;
    }
}

TEST_F(SaleTest, ANewSaleOfAGroupUUserTakesTheUsersSalesperson) {
    // Makes customer 2 a salesperson and ties user 1 to that record.
    exec("UPDATE TBL_CLIENTE SET TP_VENDEDOR = 'S' WHERE CODIGO = 2");
    exec("UPDATE TBL_USUARIO SET CH_COD_VENDEDOR = 2 WHERE CODIGO = 1");
    for (const char* group : {"U", "A"}) {
        SCOPED_TRACE(group);
        loginAs(1, 1, group, "ADMINISTRADOR");
        TFCadVenda* f = open(true, 0, 2);
        // A null column reads as 0, so 0 for group A means that no salesperson was filled in.
        EXPECT_EQ(column(f, "CH_COD_VENDEDOR").toInt(), QString(group) == "U" ? 2 : 0);
        delete f;
    }
}
