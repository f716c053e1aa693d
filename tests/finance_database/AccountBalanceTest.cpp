/*
 * Drives the finance tables with raw SQL and checks the balance the database itself stores on each
 * financial account. One test applies random writes, ends each performed step with a commit or a
 * rollback, and at intervals lists the accounts whose stored balance differs from a recount. The
 * other measures how many rows a posting reads on a small and on a large account. No balance is
 * calculated in C++: expected figures come from SQL or are worked out by hand.
 */
#include "FinanceFixture.h"

#include <QRandomGenerator>

#include <map>
#include <set>

// The balances the database keeps on every movement write, against a full recount of the accounts.
class AccountBalanceTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        contaFin(2, "BANCO A");
        contaFin(3, "BANCO B");
    }

    // Every account whose kept balance differs from the sum of its settled live movements, as
    // "account: kept / recounted".
    QStringList divergentes() {
        return rows("SELECT F.COD_CONTAS_FIN || ': ' || F.SALDO || ' / ' || COALESCE((SELECT "
                    "SUM(IIF(M.TIPO_DC = 'C', M.VALOR_TOTAL, -M.VALOR_TOTAL)) FROM TBL_MOVIMENTO M "
                    "WHERE M.CH_COD_CONTA_FIN = F.COD_CONTAS_FIN AND M.BAIXA = 'S' AND M.EXCLUSAO = 'N'), 0) "
                    "FROM TBL_CONTAS_FIN F WHERE F.SALDO IS DISTINCT FROM COALESCE((SELECT "
                    "SUM(IIF(M.TIPO_DC = 'C', M.VALOR_TOTAL, -M.VALOR_TOTAL)) FROM TBL_MOVIMENTO M "
                    "WHERE M.CH_COD_CONTA_FIN = F.COD_CONTAS_FIN AND M.BAIXA = 'S' AND M.EXCLUSAO = 'N'), 0) "
                    "ORDER BY 1");
    }

    // Rows the attachment has read so far, through indexes or in order.
    qint64 linhasLidas() {
        // The counters are cumulative for this connection, so only the difference between two
        // calls means something. Firebird keeps the monitoring tables as a snapshot for the length
        // of a transaction, so the two calls must not share one.
        return scalar("SELECT R.MON$RECORD_IDX_READS + R.MON$RECORD_SEQ_READS FROM MON$ATTACHMENTS A "
                      "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = A.MON$STAT_ID "
                      "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION")
            .toLongLong();
    }
};

// A long run of every kind of write a window or routine makes, committed or rolled back, with the kept
// balances compared with a recount after each stretch.
TEST_F(AccountBalanceTest, KeptBalancesEqualAFullRecountAfterALongMixedRun) {
    // The fixed seed repeats the same choices on every run of a build, so the step number in a
    // failure leads back to the same write.
    QRandomGenerator sorte(140);
    auto entre = [&](int a, int b) { return int(sorte.bounded(a, b + 1)); };
    auto valor = [&] { return QVariant::fromValue(db::Money::fromScaled(entre(1, 500000), -2)); };
    // Hides the fixture's contaFin inside this test. One draw in seven gives NULL, a movement on
    // no account, which must leave all the balances alone.
    auto contaFin = [&]() -> QVariant { return entre(0, 6) == 0 ? QVariant() : QVariant(entre(1, 3)); };
    const char* tipos[] = {"C", "D", "I"};
    std::set<int> movimentos;
    std::map<int, int> itens; // item -> its installment
    // These counters keep rising even when a step is rolled back, so a key is not handed out twice
    // and an insert cannot collide with an earlier one.
    int proximoMov = 1, proximoItem = 1;
    // The container must not be empty, or the range would run from 0 to -1. The loop forces an
    // insert while there are no movements, and the cases that pick an item skip the step when
    // there are none.
    auto algum = [&](const auto& conjunto) {
        auto it = conjunto.begin();
        std::advance(it, entre(0, int(conjunto.size()) - 1));
        return it;
    };

    // Shared by all the statements of a step, so a step that writes several rows is committed or
    // undone as a whole.
    db::Transaction t(&Modulo->Conect);
    auto executa = [&](const QString& sql, const Params& params = {}) {
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        for (const auto& [name, value] : params)
            q.ParamByName(name).setValue(value);
        q.ExecSQL();
    };
    auto novoItem = [&](int mov) {
        const int cod = proximoItem++;
        executa(
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (:COD, "
            ":VALOR, :CONTA, :MOV)",
            {{"COD", cod}, {"VALOR", valor()}, {"CONTA", 15 + cod % 3}, {"MOV", mov}});
        itens[cod] = mov;
    };
    auto novoMovimento = [&](const char* tipo, const QVariant& conta, bool baixado, const QString& transf) {
        const int cod = proximoMov++;
        executa("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
                "CH_COD_CONTA_FIN, BAIXA, TRANSFERENCIA) VALUES (:COD, :TIPO, 1, 2, :CONTA, :BAIXA, :TRANSF)",
                {{"COD", cod},
                 {"TIPO", tipo},
                 {"CONTA", conta},
                 {"BAIXA", baixado ? "S" : "N"},
                 {"TRANSF", transf.isEmpty() ? QVariant() : QVariant(transf)}});
        movimentos.insert(cod);
        return cod;
    };

    std::map<QString, int> feitos;
    for (int passo = 1; passo <= 1500; ++passo) {
        const int op = movimentos.empty() ? 0 : entre(0, 13);
        QString nome;
        switch (op) {
        case 0:
        case 1: {
            nome = "movement with items";
            // Two in three start out settled. Their items arrive afterwards, so each item insert
            // has to move the balance of an account that already counts the movement.
            const int mov = novoMovimento(tipos[entre(0, 2)], contaFin(), entre(0, 2) > 0, {});
            for (int n = entre(0, 3); n > 0; --n)
                novoItem(mov);
            break;
        }
        case 2: {
            nome = "transfer";
            // The modulo makes the two accounts differ: 1 pays 2, 2 pays 3 and 3 pays 1.
            const int de = entre(1, 3), para = de % 3 + 1;
            const QVariant v = valor();
            for (const auto& [tipo, conta] : {std::pair{"D", de}, std::pair{"C", para}}) {
                const int mov = novoMovimento(tipo, conta, false, "S");
                const int cod = proximoItem++;
                executa("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                        "VALUES (:COD, :VALOR, 16, :MOV)",
                        {{"COD", cod}, {"VALOR", v}, {"MOV", mov}});
                itens[cod] = mov;
                // Settled only after its item is in, so here the balance must change by the full
                // total at the settlement.
                executa("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', DT_BAIXA = CURRENT_DATE WHERE COD_MOVIMENTO = "
                        ":MOV",
                        {{"MOV", mov}});
            }
            break;
        }
        case 3:
            nome = "item added";
            novoItem(*algum(movimentos));
            break;
        case 4:
            // continue leaves the whole loop step, so nothing is counted, committed or compared.
            // No statement has run by then, so there is nothing to end.
            if (itens.empty()) continue;
            nome = "item value changed";
            executa("UPDATE TBL_ITENS_MOV SET VALOR = :VALOR WHERE COD_ITENS_MOV = :COD",
                    {{"VALOR", valor()}, {"COD", algum(itens)->first}});
            break;
        case 5:
            if (itens.empty()) continue;
            nome = "item deleted or restored";
            executa("UPDATE TBL_ITENS_MOV SET EXCLUSAO = IIF(EXCLUSAO = 'S', 'N', 'S') WHERE COD_ITENS_MOV = "
                    ":COD",
                    {{"COD", algum(itens)->first}});
            break;
        case 6: {
            if (itens.empty()) continue;
            nome = "item moved to another installment";
            executa("UPDATE TBL_ITENS_MOV SET CH_COD_MOVIMENTO = :MOV WHERE COD_ITENS_MOV = :COD",
                    {{"MOV", *algum(movimentos)}, {"COD", algum(itens)->first}});
            break;
        }
        case 7: {
            if (itens.empty()) continue;
            nome = "item removed";
            const auto it = algum(itens);
            executa("DELETE FROM TBL_ITENS_MOV WHERE COD_ITENS_MOV = :COD", {{"COD", it->first}});
            itens.erase(it);
            break;
        }
        case 8:
            // A settled row can be reopened whatever its state, but an open one is settled only
            // while it is not deleted; IS DISTINCT FROM lets a NULL state pass as live. The update
            // may therefore touch no row.
            nome = "settled or reopened";
            // a deleted installment is never settled
            executa("UPDATE TBL_MOVIMENTO SET BAIXA = IIF(BAIXA = 'S', 'N', 'S') WHERE COD_MOVIMENTO = :COD "
                    "AND (BAIXA = 'S' OR EXCLUSAO IS DISTINCT FROM 'S')",
                    {{"COD", *algum(movimentos)}});
            break;
        case 9:
            nome = "moved to another account";
            executa("UPDATE TBL_MOVIMENTO SET CH_COD_CONTA_FIN = :CONTA WHERE COD_MOVIMENTO = :COD",
                    {{"CONTA", contaFin()}, {"COD", *algum(movimentos)}});
            break;
        case 10:
            nome = "kind changed";
            executa("UPDATE TBL_MOVIMENTO SET TIPO_DC = :TIPO WHERE COD_MOVIMENTO = :COD",
                    {{"TIPO", tipos[entre(0, 2)]}, {"COD", *algum(movimentos)}});
            break;
        case 11:
            nome = "movement deleted or restored";
            executa("UPDATE TBL_MOVIMENTO SET EXCLUSAO = IIF(EXCLUSAO = 'S', 'N', 'S') WHERE COD_MOVIMENTO = "
                    ":COD",
                    {{"COD", *algum(movimentos)}});
            break;
        case 12: {
            nome = "movement removed with its items";
            const auto it = algum(movimentos);
            // Items go first because a movement that still has items cannot be deleted.
            executa("DELETE FROM TBL_ITENS_MOV WHERE CH_COD_MOVIMENTO = :COD", {{"COD", *it}});
            executa("DELETE FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO = :COD", {{"COD", *it}});
            // Must run before movimentos loses the entry, because the lambda reads the key through
            // it.
            std::erase_if(itens, [&](const auto& i) { return i.second == *it; });
            movimentos.erase(it);
            break;
        }
        case 13:
            nome = "account saved by its editor";
            // Writes a random balance, as a stale editor would. The database has to discard it, or
            // the next recount would differ.
            executa("UPDATE TBL_CONTAS_FIN SET DESCRICAO = DESCRICAO, SALDO = :VALOR WHERE COD_CONTAS_FIN = "
                    ":CONTA",
                    {{"VALOR", valor()}, {"CONTA", entre(1, 3)}});
            break;
        }
        ++feitos[nome];
        // Most writes are committed; some are undone, and the balances go back with them.
        if (passo % 7 == 0) {
            t.Rollback();
            // The undone writes' rows are gone again: read what is left.
            movimentos.clear();
            itens.clear();
            for (const QString& r : rows("SELECT COD_MOVIMENTO FROM TBL_MOVIMENTO"))
                movimentos.insert(r.toInt());
            for (const QString& r :
                 rows("SELECT COD_ITENS_MOV || '|' || CH_COD_MOVIMENTO FROM TBL_ITENS_MOV"))
                itens[r.section('|', 0, 0).toInt()] = r.section('|', 1, 1).toInt();
        } else {
            t.Commit();
        }
        if (passo % 100 == 0) {
            // ASSERT ends the run at the first difference, since later steps would only build on a
            // wrong balance. Steps 700 and 1400 are also multiples of 7, so they are compared
            // straight after a rollback.
            ASSERT_EQ(divergentes(), QStringList())
                << "after step " << passo << " (" << nome.toStdString() << ")";
        }
    }
    // Guards against a run that proves little because some kind of write hardly came up. A name
    // misspelt here would read as 0 and fail too.
    for (const char* nome :
         {"movement with items", "transfer", "item value changed", "item deleted or restored",
          "item moved to another installment", "item removed", "settled or reopened",
          "moved to another account", "kind changed", "movement deleted or restored",
          "movement removed with its items", "account saved by its editor"})
        EXPECT_GT(feitos[nome], 20) << nome;
    EXPECT_GT(scalar("SELECT COUNT(*) FROM TBL_MOVIMENTO WHERE BAIXA = 'S' AND EXCLUSAO = 'N' AND "
                     "CH_COD_CONTA_FIN IS NOT NULL AND VALOR_TOTAL > 0")
                  .toInt(),
              100)
        << "the run leaves settled movements to count";
}

// Posting on an account reads about the same rows whether the account has two settled movements or two
// thousand: the balance moves by the posting's own amount instead of being summed again.
TEST_F(AccountBalanceTest, APostingOnALargeAccountReadsNoMoreThanOnASmallOne) {
    // Movements 1 and 2 go to account 3 and the other 1998 to account 2, each settled with one
    // item of 1, which gives the balances of 2,00 and 1998,00 checked next.
    Modulo->Conect.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2000) DO BEGIN "
        "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, "
        "CH_COD_CONTA_FIN, BAIXA) VALUES (:I, 'C', 1, 2, IIF(:I <= 2, 3, 2), 'S'); "
        "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (:I, 1, 16, "
        ":I); "
        "I = I + 1; END END");
    EXPECT_EQ(saldo(2), money("1998,00"));
    EXPECT_EQ(saldo(3), money("2,00"));

    // A settled installment posted as the editor does: header, item, value changed, reopened, deleted.
    auto leituras = [&](int conta, int cod) {
        // The posting ends where it began: the expense takes 10 off the balance, then 12,
        // reopening gives the 12 back, and the last update settles and deletes the row at once, so
        // it does not count.
        const qint64 antes = linhasLidas();
        parcela({.cod = cod, .tipo = "D", .baixa = "S", .contaFin = conta});
        item(cod, cod, 17, "10,00");
        run("UPDATE TBL_ITENS_MOV SET VALOR = 12 WHERE COD_ITENS_MOV = :COD", {{"COD", cod}});
        run("UPDATE TBL_MOVIMENTO SET BAIXA = 'N' WHERE COD_MOVIMENTO = :COD", {{"COD", cod}});
        run("UPDATE TBL_MOVIMENTO SET BAIXA = 'S', EXCLUSAO = 'S' WHERE COD_MOVIMENTO = :COD",
            {{"COD", cod}});
        return linhasLidas() - antes;
    };
    const qint64 pequena = leituras(3, 5001);
    const qint64 grande = leituras(2, 5002);
    // Summing account 2 again would read about 2000 rows per write, far beyond the margin of 100
    // that absorbs small differences between the two runs.
    EXPECT_LT(grande, pequena + 100) << "small account: " << pequena << " rows, large account: " << grande;
    EXPECT_EQ(saldo(2), money("1998,00"));
    EXPECT_EQ(saldo(3), money("2,00"));
}
