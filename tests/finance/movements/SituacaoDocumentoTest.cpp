/*
 * Checks how Grava_Situacao_Documento carries the settlement of a movement's installments over to
 * the document it came from. The tests insert installments, settle or reopen them with baixa, call
 * the write-back and read the document's link, paid flag and payment date. A nonzero document key
 * also writes the link, while zero finds the document through the link it already has. The
 * write-back works inside the caller's transaction, so nothing is seen outside until that commits.
 */
#include "SituacaoDocumento.h"
#include "BaixaFixture.h"
#include "DbError.h"
#include "Transaction.h"

namespace {

class SituacaoDocumentoTest : public BaixaFixtureTest {
protected:
    void SetUp() override {
        BaixaFixtureTest::SetUp();
        // Sale 50 is the usual document; 51 stands beside it to show that a write does not spill
        // over to another sale.
        for (int venda : {50, 51})
            exec(QString(
                     "INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
                     "CHCONDPAG) VALUES (%1, 2, 'N', '2026-04-01', '2026-04-01', 500, 1, 3)")
                     .arg(venda));
    }
    // The write-back after a post, committed as the editor commits its save.
    void grava(int codMovimento, int chOrigem) {
        db::Transaction t(&Modulo->Conect);
        Grava_Situacao_Documento(t, codMovimento, chOrigem);
        t.Commit();
    }
    // Returns link, paid flag and payment date joined by bars, so "|N|" is an unlinked, unpaid
    // sale without a date. A missing sale gives an empty string.
    QString venda(int codigo) {
        return rows(QString("select CHCOD_MOVIMENTO, PAG, DATAPAG from TBL_VENDA where CODIGO = %1")
                        .arg(codigo))
            .value(0);
    }
    // Borderô 1 with title 80 on cheque 1; the cheques open ("AB", "PD") and carrying `chMovimento`.
    void tituloDeBordero(std::initializer_list<int> cheques, const char* chMovimento) {
        // The movement key is pasted into the SQL as it stands, so callers pass "102" for a key or
        // "NULL" for none.
        for (int cheque : cheques)
            exec(QString(
                     "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, "
                     "CARTEIRA, SITUACAO, STATUS, CHCLIENTE, CHEMITENTE, CHMOVIMENTO) VALUES (%1, '0001', "
                     "'BANCO', '2026-05-01', '2026-05-01', 100, 'C', 'D', 'AB', 'PD', 500, 500, %2)")
                     .arg(cheque)
                     .arg(chMovimento));
        exec("INSERT INTO TBL_BORDERO (CODIGO, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, TIPO_JUROS, "
             "TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) "
             "VALUES (1, 'D', '2026-05-01', '2026-05-01', 0, 'C', 0, 0, 0, 0, 'N', 'N')");
        // The title points to cheque 1 alone; a second cheque can carry the same movement key
        // without belonging to a title.
        exec("INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, DT_VENCIMENTO, VL_ORIGINAL) "
             "VALUES (80, 1, 1, '2026-05-01', 100)");
    }
    // A sale's group of three open installments, 101 to 103, created from sale 50.
    void tresParcelas(const char* exclusao3 = "N") {
        // The values are the installment's key, group key, number, origin and document, then the
        // settled and deleted flags where given.
        parcela({101, 101, 1, 4, 50});
        parcela({102, 101, 2, 4, 50});
        parcela({103, 101, 3, 4, 50, "N", exclusao3});
    }
};

TEST_F(SituacaoDocumentoTest, ASaleIsPaidOnlyOnceEveryInstallmentIsSettledAndKeepsTheDateWhenReopened) {
    tresParcelas();
    // Nothing is settled yet, so this first save writes just the link, which is the group key 101.
    grava(101, 50);
    EXPECT_EQ(venda(50), "101|N|");
    baixa(101, true);
    grava(101, 50);
    baixa(102, true);
    grava(102, 50);
    EXPECT_EQ(venda(50), "101|N|") << "installment 3 still open";
    baixa(103, true);
    grava(103, 50);
    EXPECT_EQ(venda(50), "101|S|04/05/2026");

    // Three days on, a payment date rewritten by the reopening would read 07/05/2026 and be
    // noticed.
    os::Clock::setFixed(QDateTime(kHoje.addDays(3), QTime(9, 0)));
    baixa(102, false);
    grava(102, 50);
    EXPECT_EQ(venda(50), "101|N|04/05/2026") << "reopening keeps the old payment date";
    EXPECT_EQ(venda(51), "|N|");
}

TEST_F(SituacaoDocumentoTest, APaidDocumentKeepsThePaymentDayThroughLaterSavesOfItsGroup) {
    parcela({101, 101, 1, 4, 50, "S"});
    parcela({102, 101, 2, 4, 50, "S"});
    // Saved through installment 102, yet the link written is 101, the key of the group.
    grava(102, 50);
    EXPECT_EQ(venda(50), "101|S|04/05/2026");

    // Days later the history of a settled installment is saved, in the editor and from a list.
    os::Clock::setFixed(QDateTime(kHoje.addDays(5), QTime(9, 0)));
    exec("UPDATE TBL_MOVIMENTO SET HISTORICO = 'VENDA A PRAZO' WHERE COD_MOVIMENTO = 101");
    grava(101, 50);
    // With no document key given, the sale is found through the link stored by the earlier save.
    // It was already paid, so the date must not move to the current day.
    grava(102, 0);
    EXPECT_EQ(venda(50), "101|S|04/05/2026");

    // Reopened and settled again: paid anew on that day.
    baixa(102, false);
    grava(102, 0);
    EXPECT_EQ(venda(50), "101|N|04/05/2026");
    // Seven days after 04/05/2026 gives 11/05/2026. Going from unpaid to paid stamps the day,
    // unlike a save that finds the document paid already.
    os::Clock::setFixed(QDateTime(kHoje.addDays(7), QTime(9, 0)));
    baixa(102, true);
    grava(102, 0);
    EXPECT_EQ(venda(50), "101|S|11/05/2026");

    // A paid document that never got its date takes the day of the save.
    exec("UPDATE TBL_VENDA SET DATAPAG = NULL WHERE CODIGO = 50");
    // The clock still stands at 11/05/2026. The flag is S already, so it is the missing date alone
    // that gets filled in.
    grava(101, 0);
    EXPECT_EQ(venda(50), "101|S|11/05/2026");
}

TEST_F(SituacaoDocumentoTest, AnOpenInstallmentDeletedLaterNoLongerBlocksThePaidState) {
    // Only installment 3 is deleted, and it is still open: counting it would keep the sale unpaid
    // for good.
    tresParcelas("S");
    baixa(101, true);
    baixa(102, true);
    grava(102, 50);
    EXPECT_EQ(venda(50), "101|S|04/05/2026");

    // A deleted settled installment does not count either way; a group of deleted ones only is unpaid.
    exec("UPDATE TBL_MOVIMENTO SET EXCLUSAO = 'S' WHERE COD_MOVIMENTO IN (101, 102)");
    // Installment 103 was deleted from the start, so none is left to count. Having no open
    // installment is not enough to be paid; at least one settled installment must remain.
    grava(101, 0);
    EXPECT_EQ(venda(50), "101|N|04/05/2026");
}

TEST_F(SituacaoDocumentoTest, AMovementOpenedFromAListUpdatesThePaidStateButNeverTheLink) {
    // Installment 1 names sale 51 as its origin, but sale 50 carries the group.
    parcela({101, 101, 1, 4, 51, "S"});
    exec("UPDATE TBL_VENDA SET CHCOD_MOVIMENTO = 101 WHERE CODIGO = 50");
    // Zero makes the lookup go by the stored link, so sale 50 is updated although the installment
    // itself names 51.
    grava(101, 0);
    EXPECT_EQ(venda(50), "101|S|04/05/2026");
    EXPECT_EQ(venda(51), "|N|");

    // The first of two documents carrying the key is the one written.
    exec("UPDATE TBL_VENDA SET CHCOD_MOVIMENTO = 101, PAG = 'N', DATAPAG = NULL");
    // The update above has no condition, so both sales now carry key 101; the one with the lower
    // code is written and the other stays unpaid.
    grava(101, 0);
    EXPECT_EQ(venda(50), "101|S|04/05/2026");
    EXPECT_EQ(venda(51), "101|N|");
}

TEST_F(SituacaoDocumentoTest, EachOriginWritesItsOwnTableAndLinkColumn) {
    exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, CHCLIENTE) VALUES (10, 'ABC1234', 'GOL', 500)");
    exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) "
         "VALUES (70, 500, 10, 1, 'N', 'N', '2026-04-01')");
    exec("INSERT INTO TBL_COMPRA (CODIGO, PAG, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG) "
         "VALUES (70, 'N', 'C', 500, 1)");
    exec("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG) VALUES (70, 500, 1)");
    exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG) VALUES (70, 500, 1)");
    exec("INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
         "DESCRICAO, TRIBUTADO, PAG) VALUES (70, '2026-05-01', '2026-05-01', 'D', 100, 'ITEM', 'S', 'N')");
    exec("INSERT INTO TBL_BORDERO (CODIGO, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, TIPO_JUROS, "
         "TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) "
         "VALUES (1, 'D', '2026-05-01', '2026-05-01', 0, 'C', 0, 0, 0, 0, 'N', 'N')");
    exec("INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, PAG) "
         "VALUES (70, 1, 100, '2026-05-01', 1, 'N')");
    // Some origins share a table, and the commission tables name their link column differently.
    // Origin 10 is absent because its settlement goes to a cheque, as the borderô tests below
    // show.
    const struct {
        int origem;
        const char* tabela;
        const char* vinculo;
    } kCasos[] = {
        {1, "TBL_OS", "CHCOD_MOVIMENTO"},
        {2, "TBL_OS", "CHCOD_MOVIMENTO"},
        {3, "TBL_COMPRA", "CHCOD_MOVIMENTO"},
        {7, "TBL_COMPRA", "CHCOD_MOVIMENTO"},
        {4, "TBL_VENDA", "CHCOD_MOVIMENTO"},
        {8, "TBL_COMISSAOFUNC", "CHMOVIMENTO"},
        {9, "TBL_COMISSAOVEND", "CHMOVIMENTO"},
        {11, "TBL_CONTRATO_FAC_ITENS", "CHCOD_MOVIMENTO"},
        {12, "TBL_CONTRATO_FAC_ITENS", "CHCOD_MOVIMENTO"},
        {13, "TBL_BORDERO_FORMASPAG", "CHCOD_MOVIMENTO"},
    };
    int codigo = 200;
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.origem);
        // Sale 50 comes from SetUp; the other tables had their row inserted above under code 70.
        const int doc = c.origem == 4 ? 50 : 70;
        // Origins 1 and 2 both write order 70, for example. Without this reset, the flag and date
        // left by the first would hide a missing write by the second.
        exec(QString("UPDATE %1 SET %2 = NULL, PAG = 'N', DATAPAG = NULL").arg(c.tabela, c.vinculo));
        // A new group key for each case, from 201 on, ties the link found to this very save.
        ++codigo;
        parcela({codigo, codigo, 1, c.origem, doc, "S"});
        grava(codigo, doc);
        EXPECT_EQ(rows(QString("select %1, PAG, DATAPAG from %2 where CODIGO = %3")
                           .arg(c.vinculo, c.tabela)
                           .arg(doc)),
                  QStringList{QString::number(codigo) + "|S|04/05/2026"});
    }
    EXPECT_EQ(venda(51), "|N|");
}

TEST_F(SituacaoDocumentoTest, WithoutADocumentOriginNothingIsWritten) {
    parcela({101, 101, 1, 0, 50, "S"});
    // Sale 51 carries the group key and the installment is settled, so a lookup by link alone
    // would mark it paid. Origin 0 has to stop the write before that, even with document key 50
    // given.
    exec("UPDATE TBL_VENDA SET CHCOD_MOVIMENTO = 101 WHERE CODIGO = 51");
    grava(101, 50);
    grava(999, 50); // no such installment
    EXPECT_EQ(venda(50), "|N|");
    EXPECT_EQ(venda(51), "101|N|");
}

TEST_F(SituacaoDocumentoTest, ABorderoTitleCarriesTheSettlementOnItsChequeRow) {
    // 102 is the key of the second installment, not of the group: the cheque is matched by the
    // installment being saved.
    tituloDeBordero({1, 2}, "102");
    parcela({101, 101, 1, 10, 80});
    parcela({102, 101, 2, 10, 80});
    baixa(102, true);
    grava(102, 80);
    const QString cheques = "select SITUACAO, STATUS, DTBAIXA from TBL_CHEQUE order by CODIGO";
    // The settlement date is 02/05/2026, not the 04/05/2026 that a sale takes from the clock, so
    // the cheque does not get the day of the save.
    EXPECT_EQ(rows(cheques), (QStringList{"OK|DP|02/05/2026", "AB|PD|"})) << "the first title row only";
    // The title is linked to the group key 101, although the save was for 102 and the cheque
    // carries 102.
    EXPECT_EQ(scalar("select CHCOD_MOVIMENTO from TBL_BORDERO_ITENS where CODIGO = 80").toInt(), 101);

    baixa(102, false);
    grava(102, 80);
    // Reopening puts back both codes and clears the date, unlike a sale, which keeps its old
    // payment date.
    EXPECT_EQ(rows(cheques), (QStringList{"AB|PD|", "AB|PD|"}));
    // An installment without a title row writes nothing.
    baixa(101, true);
    grava(101, 0);
    EXPECT_EQ(rows(cheques), (QStringList{"AB|PD|", "AB|PD|"}));
}

// The receivable made for a borderô title links the title and its cheque in the save's transaction: both
// or neither, whatever happens after.
TEST_F(SituacaoDocumentoTest, ABorderoTitlesReceivableLinksItsChequeInTheSameTransaction) {
    tituloDeBordero({1}, "NULL");
    parcela({101, 101, 1, 10, 80});
    // The join puts both links in one row, so a write that reached only the title or only the
    // cheque would show.
    const QString links =
        "select I.CHCOD_MOVIMENTO, C.CHMOVIMENTO, C.SITUACAO, C.STATUS from TBL_BORDERO_ITENS I "
        "join TBL_CHEQUE C on (C.CODIGO = I.CHCHEQUE)";
    // The rollback goes first, leaving the rows unlinked for the pass that commits.
    for (const bool confirma : {false, true}) {
        db::Transaction t(&Modulo->Conect);
        Grava_Situacao_Documento(t, 101, 80);
        // rows does not read through t, so it still sees the committed state while the links are
        // pending.
        EXPECT_EQ(rows(links), QStringList{"||AB|PD"}) << "seen before the commit";
        confirma ? t.Commit() : t.Rollback();
        EXPECT_EQ(rows(links), QStringList{confirma ? "101|101|AB|PD" : "||AB|PD"}) << confirma;
    }
}

TEST_F(SituacaoDocumentoTest, ALinkToADocumentDeletedMeanwhileIsRefusedAndNothingIsWritten) {
    // Sale 52 is never inserted, while sale 50 holds the group's link and could wrongly be taken
    // in its place.
    parcela({101, 101, 1, 4, 52, "S"});
    exec("UPDATE TBL_VENDA SET CHCOD_MOVIMENTO = 101 WHERE CODIGO = 50");
    // Opened here and not through grava, so the refusal can be caught and the transaction then
    // rolled back explicitly.
    db::Transaction t(&Modulo->Conect);
    try {
        Grava_Situacao_Documento(t, 101, 52);
        ADD_FAILURE() << "no refusal";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), "O documento de origem (52) não existe mais no Banco de Dados.");
        // Callers can tell a vanished document from other database errors by this flag, without
        // comparing the text.
        EXPECT_TRUE(e.isRecordGone());
    }
    t.Rollback();
    // The installment is settled, so falling back to the sale that carries key 101 would have
    // turned this flag to S.
    EXPECT_EQ(venda(50), "101|N|");
}

} // namespace
