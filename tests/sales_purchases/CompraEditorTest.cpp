/*
 * Drives the purchase editor TFCadCompra and its line dialog TFCadItensCompra through the keyboard
 * and mouse, and checks the window against TBL_COMPRA, its lines, the products' stock and the
 * payable installments. Totals and stock are kept by the database, so the tests look for them in
 * the tables and then for the window reading them again. Dialogs run modally: their steps are
 * queued on a ModalScript, and messages on prompter, before the click or key that sets them off.
 * CompraDeletionTest adds a purchase with lines and two installments, to show that a deletion
 * happens completely or not at all.
 */
#include "CompraFixture.h"
#include "DbCurrencyEdit.h"
#include "DbDateEdit.h"
#include "DbEdit.h"
#include "DbGrid.h"
#include "DbLookupCombo.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModalScript.h"
#include "OtherWorkstation.h"
#include "PurchaseDeletion.h"
#include "PurchaseLineRules.h"
#include "TestTexts.h"
#include "WhileShown.h"
#include "WindowFit.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Chooses a product by its reference in the line dialog, types the quantity and saves.
void addLine(TFCadItensCompra* d, const QString& ref, const QString& qtd) {
    // The third argument receives the focus. Leaving the reference field is what resolves the
    // product and brings its price, so this has to come before the quantity and the save.
    CompraTest::typeAndLeave(d->edRef, ref, d->dbeQtd);
    CompraTest::typeAmount(d->dbeQtd, qtd, d->dbeVlDesc);
    QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
}

// Records a failure and returns null when another window turned up. ASSERT cannot be used in a
// function that returns a value, so callers stop with their own ASSERT_NE. The dialog is made
// active because focus changes, on which the lookups depend, need an active window.
TFCadItensCompra* lineDialog(QDialog* w) {
    auto* d = qobject_cast<TFCadItensCompra*>(w);
    EXPECT_NE(d, nullptr);
    if (d) QApplication::setActiveWindow(d);
    return d;
}

} // namespace

// Leaves the required fields empty one after another to show the order of the checks: nature,
// supplier, payment condition, then the person responsible. Each refused save brings only the
// first missing one.
TEST_F(CompraTest, NewPurchaseTakesItsDefaultsAndIsCheckedInOrderBeforeItsNumber) {
    // Deactivates one nature, so that the list can be seen to leave it out.
    exec("UPDATE TBL_NATUREZA_OP SET ATIVO = 'I' WHERE CFOP = '1202'");
    TFCadCompra* f = open(true);
    ASSERT_EQ(f->qryTabela.State(), db::DataSetState::Insert);
    EXPECT_EQ(f->windowTitle(), QString("Cadastro - Compras (Entrada Estoque)"));
    for (const char* name : {"DATA", "DT_FATURAMENTO", "DATA_RECEBIMENTO"})
        EXPECT_EQ(column(f, name).toDate(), QDate(2024, 5, 20)) << name;
    const struct {
        const char* name;
        const char* value;
    } defaults[] = {
        {"TIPO", "I"}, {"CANCELADA", "N"}, {"PAG", "N"}, {"TIPO_DESC", "V"}, {"TIPO_COMPRA_NFENTRADA", "C"}};
    for (const auto& d : defaults)
        EXPECT_EQ(column(f, d.name).toString(), QString(d.value)) << d.name;
    EXPECT_EQ(column(f, "CHUSUARIO").toInt(), 1);
    // only active natures, as code and description
    const int natures = scalar("select count(*) from TBL_NATUREZA_OP where ATIVO = 'A'").toInt();
    EXPECT_EQ(f->cbNatureza->count(), natures);
    // findText returns -1 when no entry has that text.
    EXPECT_EQ(
        f->cbNatureza->findText("1202 - Devolução de venda de mercadoria adquirida ou recebida de terceiros"),
        -1);
    EXPECT_FALSE(f->edCondPag->sbNovo->isEnabled()); // the condition editor is not in this program yet
    // Creating a condition is off, but searching for one must still work.
    EXPECT_TRUE(f->edCondPag->sbPesquisa->isEnabled());

    // an emptied billing date is today again; the required fields in their order
    auto* emissao = f->findChild<ui::DbDateEdit*>("DT_FATURAMENTO");
    // Clears the billing date in the record. The stored row and the date box are checked for
    // 20/05/2024 after the successful save.
    f->qryTabela.FieldByName("DT_FATURAMENTO").Clear();
    prompter.expect(requiredMessage("Natureza da Op."));
    save(f);
    chooseNature(f);
    EXPECT_EQ(column(f, "CHNATUREZA_OP").toInt(), 1);
    prompter.expect(requiredMessage("Fornecedor"));
    save(f);
    typeAndLeave(f->edFornecedor, "AUTO", f->edNumNF);
    EXPECT_EQ(column(f, "CHFORNECEDOR").toInt(), 10);
    prompter.expect(requiredMessage("Cond. de Pag."));
    save(f);
    typeAndLeave(f->edCondPag, "30 DIAS", f->edNumNF);
    prompter.expect(requiredMessage("Responsável  (Compras)"));
    save(f);
    // The code is drawn only once all the checks have passed. After four refused saves the
    // purchase still gets number 1.
    EXPECT_FALSE(column(f, "CODIGO").isValid()); // no number taken by a refused save
    typeAndLeave(f->edVendedor, "BRUNO", f->edNumNF);
    save(f);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Browse);
    // With no number typed, the save builds "CP-1" from the code.
    EXPECT_EQ(rows("select CODIGO, NUM_NF, DT_FATURAMENTO, CHFORNECEDOR, CH_COD_VENDEDOR, CHCONDPAG, "
                   "CHNATUREZA_OP, TIPO_COMPRA_NFENTRADA, TOTAL_NF from TBL_COMPRA"),
              QStringList{"1|CP-1|20/05/2024|10|20|2|1|C|0"});
    // The window must take over the new key, since it was opened without one.
    EXPECT_EQ(f->Cod_Registro.toInt(), 1);
    EXPECT_EQ(emissao->text(), QString("20/05/2024"));
    // purchases keep no change history
    EXPECT_EQ(scalar("select count(*) from TBL_HIST_CADASTRO").toInt(), 0);

    // a typed number stays as typed
    QTest::keyClick(f, Qt::Key_N, Qt::ControlModifier);
    f->edNumNF->setFocus();
    // The leading zeros must survive, so the number is handled as text and not as a figure.
    QTest::keyClicks(f->edNumNF, "000123");
    chooseNature(f);
    typeAndLeave(f->edFornecedor, "DISTRIB", f->edNumNF);
    typeAndLeave(f->edCondPag, "A VISTA", f->edNumNF);
    typeAndLeave(f->edVendedor, "BRUNO", f->edNumNF);
    save(f);
    EXPECT_EQ(rows("select CODIGO, NUM_NF, CHFORNECEDOR from TBL_COMPRA where CODIGO = 2"),
              QStringList{"2|000123|11"});
}

// A line needs the code of its purchase, so the include button has to save the header first. If
// that save is refused, no dialog may open and nothing may be written.
TEST_F(CompraTest, ALineOnAnUnsavedPurchaseSavesItFirstAndTheDatabaseKeepsTotalsAndStock) {
    ModalScript modal;
    TFCadCompra* f = open(true);
    chooseNature(f);
    typeAndLeave(f->edFornecedor, "AUTO", f->edNumNF);
    typeAndLeave(f->edCondPag, "A VISTA", f->edNumNF);
    // a missing header field stops the line before its dialog opens
    prompter.expect(requiredMessage("Responsável  (Compras)"));
    QTest::mouseClick(f->sbIncluir, Qt::LeftButton);
    EXPECT_EQ(scalar("select count(*) from TBL_COMPRA").toInt(), 0);
    EXPECT_EQ(f->qryTabela.State(), db::DataSetState::Insert);

    typeAndLeave(f->edVendedor, "BRUNO", f->edNumNF);
    // Queued before the click, because the click does not return until the modal dialog has
    // closed.
    modal.then([this](QDialog* w) {
        TFCadItensCompra* d = lineDialog(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QString("Itens da Compra"));
        EXPECT_EQ(d->edRef->edLookup->text(), QString());
        addLine(d, "ABC-1", "2");
    });
    QTest::mouseClick(f->sbIncluir, Qt::LeftButton);
    EXPECT_EQ(rows("select CODIGO, NUM_NF from TBL_COMPRA"), QStringList{"1|CP-1"});
    // The price 12,34 comes from the product: 2 x 12,34 = 24,68.
    EXPECT_EQ(rows("select CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, VLTOTAL from TBL_ITENS_COMPRA"),
              QStringList{"1|1|2|12,34|24,68"});
    // the header shows what the database computed; the grid the line with its joins
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), QString("24,68"));
    EXPECT_EQ(f->edTotalNF->text(), QString("24,68"));
    ASSERT_EQ(f->qryItensCompra.RecordCount(), 1);
    EXPECT_EQ(f->qryItensCompra.FieldByName("REFERENCIA").AsString(), QString("ABC-1"));
    EXPECT_EQ(f->qryItensCompra.FieldByName("SIGLA").AsString(), QString("UN"));
    EXPECT_EQ(rows("select ESTFISICO, PRECOCOMPRA_MEDIO, ULTCOMPRA from TBL_PRODUTO where CODIGO = 1"),
              QStringList{"2|12,34|20/05/2024"});
    EXPECT_EQ(f->DBGrid1->model()->headerData(10, Qt::Horizontal).toString(), QString("Vl. C/Desc."));
}

// Adding a product twice is refused, while changing a line to a product already present is
// allowed. The discount may equal the line's value but not exceed it.
TEST_F(CompraTest, AProductTwiceIsRefusedWhileAddingAndTheDiscountIsBoundByTheLineValue) {
    purchase(1);
    line(1, 1, 1, "2", "10");
    ModalScript modal;
    TFCadCompra* f = open(false, 1);
    ASSERT_EQ(f->qryItensCompra.RecordCount(), 1);

    modal.then([this](QDialog* w) {
        TFCadItensCompra* d = lineDialog(w);
        ASSERT_NE(d, nullptr);
        typeAndLeave(d->edRef, "ABC-1", d->dbeQtd);
        // Queued after the reference was left and before the quantity is typed: choosing the
        // repeated product raises nothing yet, the message comes with the quantity.
        prompter.expect(PurchaseLineRules::kProdutoRepetido);
        typeAmount(d->dbeQtd, "1", d->edClassifFiscalSai->edLookup);
        QTest::mouseClick(d->spCancelarItem, Qt::LeftButton);
    });
    QTest::mouseClick(f->sbIncluir, Qt::LeftButton);
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_COMPRA").toInt(), 1);

    // the existing line keeps its price when opened; 2 x 10,00 takes 20,00 of discount, not 20,01
    modal.then([this](QDialog* w) {
        TFCadItensCompra* d = lineDialog(w);
        ASSERT_NE(d, nullptr);
        // The line was stored at 10,00 while the product now costs 12,34. Opening a line must not
        // fetch the product's price over the agreed one.
        EXPECT_EQ(d->dbeVlUnit->text(), QString("10,00"));
        EXPECT_EQ(d->edRef->edLookup->text(), QString("ABC-1"));
        QWidget* away = d->edClassifFiscalSai->edLookup;
        // Only 20,01 is refused. The 20,00 typed next equals 2 x 10,00 and passes without a
        // message.
        prompter.expect(PurchaseLineRules::kDescMaior);
        typeAmount(d->dbeVlDesc, "20,01", away);
        typeAmount(d->dbeVlDesc, "20,00", away);
        QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
    });
    f->DBGrid1->setFocus();
    // Return in the grid opens the selected line for change, as the edit button does further down.
    QTest::keyClick(f->DBGrid1, Qt::Key_Return);
    // The line is worth nothing after its discount, 20 - 20 = 0, and the header takes up the same
    // 20,00.
    EXPECT_EQ(rows("select VL_UNIT, VL_DESC, VLCOM_DESC from TBL_ITENS_COMPRA"), QStringList{"10|20|0"});
    EXPECT_EQ(money(f->qryTabela.FieldByName("VL_DESC_FINAL")), QString("20,00"));

    // a changed line may take a product already in the purchase
    line(2, 1, 2, "1", "20");
    f->Rele_Documento();
    modal.then([this](QDialog* w) {
        TFCadItensCompra* d = lineDialog(w);
        ASSERT_NE(d, nullptr);
        typeAndLeave(d->edProduto, "FILTRO DE OL", d->dbeQtd);
        EXPECT_EQ(d->dbeVlUnit->text(), QString("12,34")); // a product chosen here brings its price
        QTest::mouseClick(d->spSalvarItem, Qt::LeftButton);
    });
    f->qryItensCompra.Last();
    QTest::mouseClick(f->sbEditar, Qt::LeftButton);
    EXPECT_EQ(rows("select CODIGO, CHPRODUTO, VL_UNIT from TBL_ITENS_COMPRA order by CODIGO"),
              QStringList({"1|1|10", "2|1|12,34"}));
}

// Delete in the grid removes the current line at once. No question is queued, and the header total
// must drop from 40,00 to 20,00.
TEST_F(CompraTest, DeletingALineAsksNothingAndTheHeaderAndStockFollow) {
    purchase(1);
    line(1, 1, 1, "2", "10");
    line(2, 1, 2, "1", "20");
    TFCadCompra* f = open(false, 1);
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), QString("40,00"));
    f->DBGrid1->setFocus();
    f->qryItensCompra.First();
    QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
    EXPECT_EQ(rows("select CODIGO from TBL_ITENS_COMPRA"), QStringList{"2"});
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), QString("20,00"));
    EXPECT_EQ(f->qryItensCompra.RecordCount(), 1);
    // The product has no purchase lines left: its stock returns to 0, and the average price and
    // last purchase date become empty instead of keeping old values.
    EXPECT_EQ(rows("select ESTFISICO, PRECOCOMPRA_MEDIO, ULTCOMPRA from TBL_PRODUTO where CODIGO = 1"),
              QStringList{"0||"});
}

// A line deleted after the purchase's payable was made takes the purchase to 20,00 while its installments
// still add up to 40,00: the purchase says so with both figures.
TEST_F(CompraTest, ALineDeletedAfterTheHandOffTellsTheTotalApartFromItsInstallments) {
    // The purchase points at movement 100, the first of the two installments made below.
    purchase(1, "CHCOD_MOVIMENTO = 100");
    line(1, 1, 1, "2", "10");
    line(2, 1, 2, "1", "20");
    // Builds movements 100 and 101 as installments 1 and 2. Both carry 100 in CH_MOV_PARC1, which
    // is what makes them one group.
    for (int p = 0; p < 2; ++p) {
        exec(QString(
                 "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, CH_COD_CONTATO, "
                 "CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM) VALUES (%1, 100, %2, 'D', 10, 2, 3, 1)")
                 .arg(100 + p)
                 .arg(p + 1));
        // Each installment gets an item of 20, so that the group adds up to the purchase's
        // original 40,00.
        exec(
            QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES "
                    "(%1, 20, 15, %1)")
                .arg(100 + p));
    }
    TFCadCompra* f = open(false, 1);
    f->DBGrid1->setFocus();
    f->qryItensCompra.First();
    // Only a notice: the line is deleted all the same, and the installments are left for the user
    // to redo.
    prompter.expect(
        "O total da compra nº 1 passou de 40,00 para 20,00, mas o movimento 100 foi gerado antes "
        "dessa mudança.\nPara acertar, use \"Excluir Parcelas\" e depois \"Gera Mov.\" novamente.");
    QTest::keyClick(f->DBGrid1, Qt::Key_Delete);
    // Nothing left in the queue proves that the notice really appeared.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), QString("20,00"));
    EXPECT_EQ(rows("select sum(VALOR_TOTAL) from TBL_MOVIMENTO where CH_MOV_PARC1 = 100"), QStringList{"40"});
}

// The window reads a total of 23,00 and saves after the database has moved to 43,00. Writing its
// old totals back would undo the other workstation's line.
TEST_F(CompraTest, HeaderSaveWritesOnlyItsChangesNeverTheKeptTotals) {
    purchase(1, "VALOR_IPI = 3, VL_PIS = 1.5, VL_COFINS = 2.5");
    line(1, 1, 1, "2", "10");
    TFCadCompra* f = open(false, 1);
    // 2 x 10 plus the IPI of 3. PIS and COFINS are filled in but do not count until the purchase
    // says so.
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), QString("23,00"));
    // another workstation adds a line meanwhile
    line(2, 1, 2, "1", "20");
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->edNumNF->setFocus();
    f->edNumNF->selectAll();
    QTest::keyClicks(f->edNumNF, "777");
    save(f);
    // The lines add up to 20 + 20 = 40, and with the IPI the total is 43; the typed number is the
    // only thing this save contributes.
    EXPECT_EQ(rows("select NUM_NF, VLSEM_DESC, TOTAL_NF from TBL_COMPRA"), QStringList{"777|40|43"});
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), QString("43,00"));

    // PIS and COFINS count when the purchase says so
    QTest::keyClick(f, Qt::Key_E, Qt::ControlModifier);
    f->qryTabela.FieldByName("INC_PIS_COFINS_TOTAL").setValue("S");
    save(f);
    // With the flag set, 1,50 and 2,50 are added to the 43,00.
    EXPECT_EQ(money(f->qryTabela.FieldByName("TOTAL_NF")), QString("47,00"));
}

// A purchase with a movement group of two installments, one with an item, and two lines.
class CompraDeletionTest : public CompraTest {
protected:
    // The base fixture goes first, since the inserts need its database and products.
    void SetUp() override {
        CompraTest::SetUp();
        purchase(1, "CHCOD_MOVIMENTO = 100");
        line(1, 1, 1, "2", "10");
        line(2, 1, 2, "1", "20");
        for (int p = 0; p < 2; ++p)
            exec(
                QString(
                    "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, "
                    "CH_COD_CONTATO, CH_COD_TIPO_FATURA, ORIGEM, CH_ORIGEM) VALUES (%1, 100, %2, 'D', 10, 2, "
                    "3, 1)")
                    .arg(100 + p)
                    .arg(p + 1));
        // Only installment 100 gets an item. Installment 101 stays without one, to show that a
        // deletion does not find the group through its items.
        exec(
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (1, 40, "
            "15, 100)");
    }
    // Puts the tables a deletion touches into five strings, so that one comparison shows whether
    // anything changed. Lists are ordered by key to keep the comparison stable, and a table
    // without rows gives an empty string. Movements are read with their EXCLUSAO mark because they
    // are marked, not removed.
    QStringList snapshot() {
        QStringList all;
        for (const char* sql : {"select CODIGO, CHCOD_MOVIMENTO from TBL_COMPRA",
                                "select CODIGO, CHCOMPRA from TBL_ITENS_COMPRA order by 1",
                                "select COD_MOVIMENTO, EXCLUSAO from TBL_MOVIMENTO order by 1",
                                "select COD_ITENS_MOV, EXCLUSAO from TBL_ITENS_MOV order by 1",
                                "select CODIGO, ESTFISICO from TBL_PRODUTO order by 1"})
            all << rows(sql).join(";");
        return all;
    }
    void remove(TFCadCompra* f) { QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier); }
};

// Refuses the deletion at each point in turn and compares snapshots. The work may start only after
// the last answer, or an early "Sim" would already have marked the movement or removed lines.
TEST_F(CompraDeletionTest, EveryQuestionComesFirstAndAnyRefusalKeepsMovementAndLines) {
    const QStringList before = snapshot();
    TFCadCompra* f = open(false, 1);
    // The number of answers says how far the questions get. Group F answers two and is then turned
    // away in place of the final question.
    const struct {
        const char* trace;
        QStringList answers; // movement, lines, final
        const char* group;
    } refusals[] = {{"movement", {"Não"}, "A"},
                    {"lines", {"Sim", "Não"}, "A"},
                    {"final", {"Sim", "Sim", "Não"}, "A"},
                    {"group F", {"Sim", "Sim"}, "F"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.trace);
        loginAs(1, 1, r.group, "ADMINISTRADOR");
        const QString questions[] = {PurchaseDeletion::kMovimento, PurchaseDeletion::kItens,
                                     "Confirma a exclusão?"};
        // Queues just the questions up to the refusal, in the order in which the editor asks them.
        for (int i = 0; i < r.answers.size(); ++i)
            prompter.expect(questions[i], r.answers[i]);
        if (QString(r.group) == "F") prompter.expect("Usuário sem acesso a essa opção!");
        remove(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(snapshot(), before);
        // The purchase must still be on screen after a refusal.
        EXPECT_EQ(f->keyField().AsInteger(), 1);
    }
    // The last round left group F logged in, which could not delete.
    loginAs(1, 1, "A", "ADMINISTRADOR");

    // a refusal by the database at the end keeps everything too
    exec("CREATE TABLE TESTE_REF (C INTEGER REFERENCES TBL_COMPRA (CODIGO))");
    exec("INSERT INTO TESTE_REF (C) VALUES (1)");
    prompter.expect(PurchaseDeletion::kMovimento, "Sim")
        .expect(PurchaseDeletion::kItens, "Sim")
        .expect("Confirma a exclusão?", "Sim")
        .expect("Não é possível excluir este registro");
    remove(f);
    EXPECT_EQ(snapshot(), before);
    // Removes the reference, so that the same deletion can now go through.
    exec("DELETE FROM TESTE_REF");

    prompter.expect(PurchaseDeletion::kMovimento, "Sim")
        .expect(PurchaseDeletion::kItens, "Sim")
        .expect("Confirma a exclusão?", "Sim");
    remove(f);
    // every installment of the group is marked, one without items too
    EXPECT_EQ(snapshot(), QStringList({"", "", "100|S;101|S", "1|S", "1|0;2|0;3|;4|"}));
    EXPECT_TRUE(f->qryTabela.IsEmpty());
}

// A paid installment keeps the purchase: refused before any question, or after the last one when another
// workstation paid it meanwhile; the purchase, its lines, its stock and the marks stay.
TEST_F(CompraDeletionTest, APaidInstallmentRefusesTheDeletionBeforeAnyQuestionOrAfterTheLast) {
    const QString settle =
        "UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = '2024-05-20', CH_COD_CONTA_FIN = 1 "
        "WHERE COD_MOVIMENTO = 101";
    TFCadCompra* f = open(false, 1);
    for (bool meanwhile : {false, true}) {
        SCOPED_TRACE(meanwhile ? "paid while the last question waits" : "paid before");
        // Undoes the payment of the round before, so that the second round starts with nothing
        // paid.
        exec("UPDATE TBL_MOVIMENTO SET BAIXA = 'N', DT_BAIXA = NULL, CH_COD_CONTA_FIN = NULL");
        if (!meanwhile) exec(settle);
        // Can be taken before the payment in the second round, because a snapshot does not include
        // the BAIXA columns.
        const QStringList before = snapshot();
        // Stays empty in the first round and ends with its round, so the watcher is active only
        // where it is wanted.
        std::optional<WhileShown> outra;
        if (meanwhile) {
            // Pays installment 101 over a separate connection at the moment the final question is
            // on screen.
            outra.emplace("Confirma a exclusão?", [&] { otherWorkstationExec(copy.mainPath(), settle); });
            prompter.expect(PurchaseDeletion::kMovimento, "Sim")
                .expect(PurchaseDeletion::kItens, "Sim")
                .expect("Confirma a exclusão?", "Sim");
        }
        // In the first round this is the only message queued: the refusal comes before any
        // question. In the second it follows three answers of "Sim".
        prompter.expect(
            "Não é possível excluir as parcelas: a parcela 2 (Cód. Movimento 101) já foi baixada!");
        remove(f);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(f->keyField().AsInteger(), 1);
    }
}

// The questions about movement and lines are left out when there is nothing to ask about. Purchase
// 1 of the fixture must remain.
TEST_F(CompraDeletionTest, APurchaseWithoutMovementOrLinesGoesAfterTheFinalQuestionOnly) {
    purchase(2);
    TFCadCompra* f = open(false, 2);
    prompter.expect("Confirma a exclusão?", "Sim");
    QTest::keyClick(f, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(rows("select CODIGO from TBL_COMPRA"), QStringList{"1"});
}

TEST_F(CompraTest, NavigationShowsEachPurchaseWithItsLinesAndTheTypedTaxTotalsCount) {
    purchase(1, "CHTRANSPORTADORA = 30");
    purchase(2, "CHCOD_MOVIMENTO = 100");
    line(1, 1, 1, "2", "10");
    line(2, 2, 2, "1", "20");
    line(3, 2, 4, "1", "8");
    db::Transaction t(&Modulo->Conect);
    db::Query list(&Modulo->Conect, &t);
    list.setSQL("select CODIGO from TBL_COMPRA order by CODIGO");
    list.Open();
    // Hands the editor a list to walk through, which its navigation buttons need.
    TFCadCompra* f = openEditor<TFCadCompra>(false, 1, [&](TFCadCompra& e) { e.Qry_Navegacao = &list; });
    EXPECT_EQ(f->qryItensCompra.RecordCount(), 1);
    EXPECT_EQ(f->edFornecedor->edLookup->text(), QString("AUTOPECAS SUL"));
    EXPECT_EQ(f->edTransportador->edLookup->text(), QString("TRANSPORTES RAPIDO"));
    EXPECT_TRUE(f->edCondPag->isEnabled());

    // Backspace in the carrier clears it
    f->edTransportador->edLookup->setFocus();
    // Puts the cursor at the end with nothing selected. Backspace would then take one letter from
    // a plain text box; here it must empty the whole lookup.
    f->edTransportador->edLookup->end(false);
    QTest::keyClick(f->edTransportador->edLookup, Qt::Key_Backspace);
    EXPECT_EQ(f->edTransportador->edLookup->text(), QString());
    // an IPI typed into the header counts in the total the database keeps
    auto* ipi = f->findChild<ui::DbCurrencyEdit*>("VALOR_IPI");
    ipi->setFocus();
    ipi->selectAll();
    QTest::keyClicks(ipi, "5");
    // Stores the cleared carrier and the typed IPI together; the database then makes the total 20
    // + 5 = 25.
    save(f);
    EXPECT_EQ(rows("select CHTRANSPORTADORA, VALOR_IPI, TOTAL_NF from TBL_COMPRA where CODIGO = 1"),
              QStringList{"|5|25"});

    QTest::mouseClick(f->spProx, Qt::LeftButton);
    EXPECT_EQ(f->keyField().AsInteger(), 2);
    EXPECT_EQ(f->qryItensCompra.RecordCount(), 2);
    // Purchase 2 has no carrier, so nothing of the previous purchase may stay in the box.
    EXPECT_EQ(f->edTransportador->edLookup->text(), QString());
    // a purchase with a movement keeps its condition and billing date
    EXPECT_FALSE(f->edCondPag->isEnabled());
    EXPECT_FALSE(f->edDtEmissao->isEnabled());
    // the line buttons walk the lines
    QTest::mouseClick(f->SpeedButton4, Qt::LeftButton);
    EXPECT_EQ(f->qryItensCompra.FieldByName("CODIGO").AsInteger(), 3);
    QTest::mouseClick(f->SpeedButton1, Qt::LeftButton);
    EXPECT_EQ(f->qryItensCompra.FieldByName("CODIGO").AsInteger(), 2);
}

// "Total C/ Tributos" shows the lines' import tax that the total holds, so that the products and the
// taxes the total adds make it up: 25,00 + IPI 1,50 + ICMS ST 0,25 + import tax 3,41 = 30,16.
TEST_F(CompraTest, TheTaxedTotalShowsTheImportTaxItHolds) {
    purchase(1, "VALOR_IPI = 1.50, VALOR_ICMS_ST = 0.25");
    line(1, 1, 1, "2", "10", "P04_VII = 3.40");
    line(2, 1, 2, "1", "5", "P04_VII = 0.01");
    TFCadCompra* f = open(false, 1);
    // The group is found by its title, and the tax boxes are then searched inside it, so that a
    // box of the same name elsewhere in the window is not taken by mistake.
    QGroupBox* group = nullptr;
    for (QGroupBox* g : f->findChildren<QGroupBox*>())
        if (g->title() == "Total C/ Tributos") group = g;
    ASSERT_NE(group, nullptr);
    // A missing box gives "(none)", which fails the comparison with a readable value instead of
    // crashing on a null pointer.
    auto box = [](QWidget* in, const char* name) {
        auto* e = in->findChild<ui::DbCurrencyEdit*>(name);
        return e ? e->text() : QString("(none)");
    };
    EXPECT_EQ(box(f, "VLTOTAL_PROD"), "25,00");
    EXPECT_EQ(box(group, "VALOR_IPI"), "1,50");
    EXPECT_EQ(box(group, "VALOR_ICMS_ST"), "0,25");
    // The sum of both lines' import tax, 3,40 + 0,01.
    EXPECT_EQ(box(group, "VL_II"), "3,41");
    EXPECT_EQ(box(group, "TOTAL_NF"), "30,16");
    bool captioned = false;
    for (QLabel* l : group->findChildren<QLabel*>())
        captioned = captioned || l->text() == "Vl. Imp. Importação";
    EXPECT_TRUE(captioned);
    // a change of the lines' tax shows after the lines are read again
    exec("UPDATE TBL_ITENS_COMPRA SET P04_VII = 0 WHERE CODIGO = 2");
    // The update went past the window. Reading the document again must refresh both the tax, now
    // 3,40, and the total, 25,00 + 1,50 + 0,25 + 3,40 = 30,15.
    f->Rele_Documento();
    EXPECT_EQ(box(group, "VL_II"), "3,40");
    EXPECT_EQ(box(group, "TOTAL_NF"), "30,15");
}

// Opened as the purchases' list opens it, on a 1366x768 screen: the editor fits, its products grid shows
// several lines whole, and every total with its buttons shows whole without scrolling.
TEST_F(CompraTest, TheProductsAndTheTotalsShowAtTheOpeningSize) {
    purchase(1);
    // Six lines, so that the grid has more than the four the check asks for. They can share a
    // product because they are written directly and not through the dialog, which refuses repeats.
    for (int i = 1; i <= 6; ++i)
        line(i, 1, 1, "1", "10");
    // Set inside the script and checked at the end; without it the test would pass even if the
    // window never opened.
    bool seen = false;
    ModalScript modal;
    modal.then([&](QDialog* w) {
        auto* f = qobject_cast<TFCadCompra*>(w);
        ASSERT_NE(f, nullptr);
        // Lets pending layout and paint events run, so that the sizes measured next are final.
        QCoreApplication::processEvents();
        seen = true;
        EXPECT_TRUE(window_fit::fitsScreen(f)) << f->width() << "x" << f->height();
        EXPECT_TRUE(window_fit::shownWhole(f->DBGrid1));
        // Counts rows whose cell in column 1 lies entirely inside the viewport; a row cut off at
        // the bottom does not count.
        int linhas = 0;
        for (int r = 0; r < f->DBGrid1->model()->rowCount(); ++r)
            if (f->DBGrid1->viewport()->rect().contains(
                    f->DBGrid1->visualRect(f->DBGrid1->model()->index(r, 1))))
                ++linhas;
        EXPECT_GE(linhas, 4) << "lines shown whole";
        QList<QWidget*> whole;
        // Searches from the top-level window, so that the amount boxes outside this panel are
        // covered too. Hidden ones are skipped, as they need no room.
        for (ui::DbCurrencyEdit* e : f->pnMovimento->window()->findChildren<ui::DbCurrencyEdit*>())
            if (e->isVisible()) whole << e;
        for (QPushButton* b : f->findChildren<QPushButton*>())
            if (b->isVisible()) whole << b;
        for (QWidget* x : whole)
            EXPECT_TRUE(window_fit::shownWhole(x)) << x->objectName().toStdString();
        // Closing the window ends the modal run, and only then does Abre_Form return.
        w->close();
    });
    // Goes through the registry and sets the key as a property on the way, as the list does,
    // because the size under test is the one this way of opening gives.
    Abre_Form(
        FormRegistry::create("TFCadCompra", nullptr, [](TForm* w) { w->setProperty("Cod_Registro", 1); }), 2);
    EXPECT_TRUE(seen);
}
