/*
 * Exercises the partial settlement of an installment, first as plain arithmetic and then against a
 * Firebird database copy. The first two tests call Divide, Confere and Escala_Custodia with values
 * alone. The fixture tests pass a payment to Executa inside a transaction, commit, and read the
 * rows back as "a|b|c" text to compare them. A split lowers the paid installment to the amount
 * paid and puts the rest in a new installment at the end of the group. The last tests cover a
 * stale total, a failure halfway and two connections working on one group.
 */
#include "BaixaParcial.h"
#include "BaixaFixture.h"
#include "Database.h"
#include "DbError.h"
#include "ModuloU.h"
#include "Transaction.h"

#include <optional>

namespace {

using baixa_parcial::Foco;

const QString kMaior = "O Valor Pago não pode ser maior que o Valor Total!";
const QString kMaisDeUm = "O Valor Pago não pode ser diferente que o Valor Total quando a mais de 1 item nos "
                          "\"Itens da Movimentação\"!";
const QString kSemData = "Defina a data de vencimento da diferença";

// Divide and Confere answer different questions, so a case can split and still be refused: 100,01
// of 100,00 differs in cents, which makes Divide true, and Confere then rejects it. The cases also
// fix the order of refusals. The payment above the total has two items and no date yet reports the
// total, and the one with two items and no date reports the items.
TEST(BaixaParcialRegras, SplitsAndRefusalsCompareRoundedMoney) {
    const QDate data(2026, 6, 1);
    const struct {
        const char* pago;
        const char* total;
        int itens;
        QDate vencimento;
        bool divide;
        QString recusa;
        // Compared only when a refusal is expected; in the accepted cases the value is filler.
        Foco foco;
    } kCasos[] = {
        {"100,004", "100,00", 1, {}, false, {}, Foco::ValorPago},         // the same cents
        {"99,995", "100,00", 2, {}, false, {}, Foco::ValorPago},          // rounds up to the total
        {"0", "100,00", 2, {}, false, {}, Foco::ValorPago},               // 0 never splits
        {"0,004", "100,00", 2, {}, false, {}, Foco::ValorPago},           // 0 after rounding
        {"60,00", "100,00", 1, data, true, {}, Foco::ValorPago},          // splits
        {"100,01", "100,00", 2, {}, true, kMaior, Foco::ValorPago},       // above the total, first
        {"60,00", "100,00", 2, {}, true, kMaisDeUm, Foco::ValorPago},     // two items
        {"60,00", "100,00", 1, {}, true, kSemData, Foco::DataVencimento}, // no due date
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(QString("%1 of %2").arg(c.pago, c.total).toStdString());
        // The dereferences rely on each text in the table parsing as money.
        const baixa_parcial::Pagamento p{1, *db::Money::fromStoredText(c.pago),
                                         *db::Money::fromStoredText(c.total), c.itens, c.vencimento};
        EXPECT_EQ(baixa_parcial::Divide(p.valorPago, p.total), c.divide);
        const auto recusa = baixa_parcial::Confere(p);
        EXPECT_EQ(recusa ? recusa->mensagem : QString(), c.recusa);
        if (recusa) EXPECT_EQ(recusa->foco, c.foco);
    }
}

// The ratio paid/total is rounded to two places before it multiplies the item. For 50,00 of 150,00
// it is 0,33, so 33,33 becomes 10,9989 and then 11,00, while an exact third would give 11,11. A
// total of 0 leaves the item as it is instead of dividing by it.
TEST(BaixaParcialRegras, CustodyScalesEachItemByTheRoundedRatio) {
    const struct {
        const char *item, *pago, *total, *esperado;
    } kCasos[] = {
        {"50,00", "60,00", "100,00", "30,00"},
        {"33,33", "50,00", "150,00", "11,00"}, // ratio 0,33
        {"10,005", "100,00", "100,00", "10,01"},
        {"10,00", "10,00", "0", "10,00"}, // nothing to scale by
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(baixa_parcial::Escala_Custodia(*db::Money::fromStoredText(c.item),
                                                 *db::Money::fromStoredText(c.pago),
                                                 *db::Money::fromStoredText(c.total))
                      .toString(2),
                  c.esperado);
    }
}

class BaixaParcialTest : public BaixaFixtureTest {
protected:
    void SetUp() override {
        BaixaFixtureTest::SetUp();
        // A group of three: 101 settling now, 102 open, 103 deleted while open.
        parcela({101, 101, 1, 4, 50});
        parcela({102, 101, 2, 4, 50});
        parcela({103, 101, 3, 4, 50, "N", "S"});
    }
    // Settles installment 101 against a window total of 100,00 and commits even after a refusal,
    // so that rows written by mistake would show up in the later queries.
    baixa_parcial::Resultado executa(const char* pago, int itens = 1, QDate vencimento = QDate(2026, 6, 1)) {
        db::Transaction t(&Modulo->Conect);
        const auto r =
            baixa_parcial::Executa(t, {101, dinheiro(pago), dinheiro("100,00"), itens, vencimento});
        if (t.InTransaction()) t.Commit();
        return r;
    }
    // There is no filter on EXCLUSAO, so the deleted 103 is listed too and a change to it would be
    // noticed.
    QStringList grupo() {
        return rows("select COD_MOVIMENTO, PARCELA, VALOR_TOTAL, BAIXA, EXCLUSAO from TBL_MOVIMENTO "
                    "where CH_MOV_PARC1 = 101 order by PARCELA");
    }
    const QStringList kIntacto{"101|1|100|N|N", "102|2|100|N|N", "103|3|100|N|S"};
};

TEST_F(BaixaParcialTest, APaymentBelowTheTotalPutsTheDifferenceIntoTheNextInstallmentNumber) {
    const auto r = executa("60,00");
    ASSERT_FALSE(r.recusa);
    ASSERT_GT(r.novaParcela, 0);
    EXPECT_EQ(r.mensagem,
              "A parcela de Núm.: " + QString::number(r.novaParcela) + " foi gerada com a diferença.");
    const QString nova = QString::number(r.novaParcela);
    // The difference takes number 4, not 3, because the deleted installment 103 still holds its
    // number. The paid row drops to 60 but stays open (BAIXA N): the split does not settle it.
    EXPECT_EQ(grupo(), (QStringList{"101|1|60|N|N", "102|2|100|N|N", "103|3|100|N|S", nova + "|4|40|N|N"}));
    // The new row repeats the document, contact and origin of 101 and takes the due date passed
    // in. Its financial account and payment condition stay empty, which are the two blank fields
    // at the end.
    EXPECT_EQ(
        rows("select NUM_DOC, HISTORICO, TIPO_DC, DT_FATURAMENTO, DT_CADASTRO, DT_VENCIMENTO, CUSTODIA, "
             "CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_USUARIO, ORIGEM, CH_ORIGEM, CH_COD_CONTA_FIN, "
             "CH_COD_CONDPAG from TBL_MOVIMENTO where COD_MOVIMENTO = " +
             nova),
        QStringList{"VD-50|Diferença Movimento 101|C|04/05/2026|04/05/2026|01/06/2026|N|500|2|1|4|50||"});
    EXPECT_EQ(
        rows("select VALOR, CH_COD_CONTA, EXCLUSAO from TBL_ITENS_MOV where CH_COD_MOVIMENTO = " + nova),
        QStringList{"40|15|N"});
}

TEST_F(BaixaParcialTest, NoSplitOrARefusalWritesNothing) {
    const struct {
        const char* pago;
        int itens;
        QDate vencimento;
        QString recusa;
    } kCasos[] = {
        {"100,004", 1, {}, {}},
        {"0", 1, {}, {}},
        {"120,00", 1, QDate(2026, 6, 1), kMaior},
        {"60,00", 2, QDate(2026, 6, 1), kMaisDeUm},
        {"60,00", 1, {}, kSemData},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.pago);
        const auto r = executa(c.pago, c.itens, c.vencimento);
        EXPECT_EQ(r.recusa ? r.recusa->mensagem : QString(), c.recusa);
        EXPECT_EQ(r.novaParcela, 0);
        EXPECT_EQ(grupo(), kIntacto);
    }
    // The database holds a second live item the window did not count.
    exec("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (900, 1, "
         "16, 101)");
    // The call still says one item, so the refusal shows that Executa counts the stored items
    // itself. The stored total is already 101 because the inserted item added 1 to it.
    const auto r = executa("60,00");
    EXPECT_EQ(r.recusa ? r.recusa->mensagem : QString(), kMaisDeUm);
    EXPECT_EQ(rows("select VALOR_TOTAL from TBL_MOVIMENTO where COD_MOVIMENTO = 101"), QStringList{"101"});
    EXPECT_EQ(grupo().size(), 3);
}

// The total the window read may be old: the save splits the total stored when it runs, and names the
// item's change log with the installment's settled state and the user.
TEST_F(BaixaParcialTest, TheSplitTakesTheStoredTotalAndNamesTheItemsLog) {
    // The cases run in order on the same rows and depend on it. The third expects the log
    // "60|50||" because the second left the item at 60 and the UPDATE below changed it to 50; that
    // plain UPDATE leaves type and user empty. With 120 stored and 60 paid the difference is 60,
    // not the 40 that the window's 100,00 would give.
    const struct {
        const char* guardado;
        const char* baixa;
        QString recusa;
        QStringList grupo;
        const char* log;
    } kCasos[] = {
        {"120",
         "S",
         {},
         {"101|1|60|S|N", "102|2|100|N|N", "103|3|100|N|S", "4|60|N|N"},
         "120|60|Item Alterado (Baixado)|7"},
        {"90",
         "N",
         {},
         {"101|1|60|N|N", "102|2|100|N|N", "103|3|100|N|S", "4|30|N|N"},
         "90|60|Item Alterado (Não Baixado)|7"},
        // refused or not split: the newest log row is still the change made here
        {"50", "N", kMaior, {"101|1|50|N|N", "102|2|100|N|N", "103|3|100|N|S"}, "60|50||"},
        {"60", "N", {}, {"101|1|60|N|N", "102|2|100|N|N", "103|3|100|N|S"}, "50|60||"},
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.guardado);
        exec(QString("UPDATE TBL_ITENS_MOV SET VALOR = %1 WHERE CH_COD_MOVIMENTO = 101").arg(c.guardado));
        exec(QString("UPDATE TBL_MOVIMENTO SET BAIXA = '%1' WHERE COD_MOVIMENTO = 101").arg(c.baixa));
        db::Transaction t(&Modulo->Conect);
        const auto r =
            baixa_parcial::Executa(t, {101, dinheiro("60,00"), dinheiro("100,00"), 1, QDate(2026, 6, 1), 7});
        EXPECT_EQ(r.recusa ? r.recusa->mensagem : QString(), c.recusa);
        t.Commit();
        QStringList g = grupo();
        // Drops the generated code of the new installment, which differs from run to run of the
        // loop.
        if (g.size() > 3) g[3] = g[3].section('|', 1);
        EXPECT_EQ(g, c.grupo);
        EXPECT_EQ(rows("select first 1 VALOR_ANTERIOR, VALOR, TIPO, CH_COD_USUARIO_EXCLUSAO from "
                       "TBL_ITENS_MOV_BACKUP order by COD_ITENS_MOV desc"),
                  QStringList{QString::fromUtf8(c.log)});
        // Removes the installment a split created, so that the next case again starts with three
        // rows and gets number 4.
        exec("DELETE FROM TBL_ITENS_MOV WHERE CH_COD_MOVIMENTO NOT IN (101, 102, 103)");
        exec("DELETE FROM TBL_MOVIMENTO WHERE CH_MOV_PARC1 = 101 AND PARCELA > 3");
    }
}

TEST_F(BaixaParcialTest, AFailureWhileWritingTheDifferenceLeavesEveryRowAsItWas) {
    exec("CREATE EXCEPTION EX_TESTE 'falha forçada'");
    // Fires only for the item worth 40, the difference of 100,00 and 60,00, so the failure comes
    // while the new installment is being written.
    exec("CREATE TRIGGER TESTE_FALHA FOR TBL_ITENS_MOV ACTIVE BEFORE INSERT POSITION 99 AS BEGIN "
         "IF (NEW.VALOR = 40) THEN EXCEPTION EX_TESTE; END");
    db::Transaction t(&Modulo->Conect);
    EXPECT_THROW(
        baixa_parcial::Executa(t, {101, dinheiro("60,00"), dinheiro("100,00"), 1, QDate(2026, 6, 1)}),
        db::DbError);
    t.Rollback();
    // The group compares equal only if the reduction of 101 to 60 and the new header are both gone
    // after the rollback.
    EXPECT_EQ(grupo(), kIntacto);
    EXPECT_EQ(scalar("select count(*) from TBL_ITENS_MOV").toInt(), 3);
}

} // namespace

// Two workstations settle part of two installments of one group at the same moment: the second waits for
// the first's group and numbers its difference after the first's, never with the same number.
TEST_F(BaixaParcialTest, TwoWorkstationsSettlingPartOfOneGroupNeverNumberTwoDifferencesAlike) {
    // A second connection to the same database copy plays the other workstation, since one
    // connection's transaction would see its own uncommitted rows.
    db::Database outra;
    outra.Open(TModulo::connectParams(copy.mainPath()));
    std::optional<baixa_parcial::Resultado> deles;
    {
        db::Transaction t(&outra);
        deles = baixa_parcial::Executa(t, {102, dinheiro("70,00"), dinheiro("100,00"), 1, QDate(2026, 6, 1)});
        ASSERT_GT(deles->novaParcela, 0);
        // while the other workstation has not committed, this one's payment does not go through
        db::Transaction nossa(&Modulo->Conect);
        // With no lock wait the conflict raises an error at once. Both transactions run in this
        // one thread, so a waiting call would never let the code reach the Commit below.
        nossa.setLockTimeout(0);
        EXPECT_THROW(
            baixa_parcial::Executa(nossa, {101, dinheiro("60,00"), dinheiro("100,00"), 1, QDate(2026, 6, 2)}),
            db::DbError);
        nossa.Rollback();
        t.Commit();
    }
    // Runs after the other commit, so it sees number 4 taken and numbers its own difference 5: 102
    // left 30 of 100, and 101 leaves 40.
    const auto nossa = executa("60,00");
    ASSERT_GT(nossa.novaParcela, 0);
    EXPECT_EQ(grupo(), (QStringList{"101|1|60|N|N", "102|2|70|N|N", "103|3|100|N|S",
                                    QString::number(deles->novaParcela) + "|4|30|N|N",
                                    QString::number(nossa.novaParcela) + "|5|40|N|N"}));
    outra.Close();
}
