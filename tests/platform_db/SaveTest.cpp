/*
 * Tests what happens to a user's data between typing and storage, and between a backup and its
 * restore. Amounts go through parameters and fields into NUMERIC columns and are compared exactly,
 * and values that do not fit must raise an error instead of being stored as something else. The
 * save tests let a second attachment change, delete or hold a row after it was read, then check
 * the error, the state of the dataset and what the table finally holds. The restore tests feed
 * damaged or unsuitable backups to Services and check that no partial file remains and that an
 * existing database survives.
 */
#include "DbFixture.h"
#include "Money.h"
#include "Services.h"
#include "UpdateSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <chrono>
#include <limits>
#include <thread>

using namespace db;

namespace {

// Dereferences the parsed value without a check, so it may be given only texts that are known to
// parse.
Money money(const char* text) {
    return *Money::fromStoredText(text);
}

} // namespace

// ---- amounts ----

class MoneyColumnTest : public DbTest {
protected:
    // The same amount goes into a two-decimal and a four-decimal column, so each test sees both
    // the rounding and the exact value.
    void SetUp() override {
        DbTest::SetUp();
        exec("CREATE TABLE VALORES (ID INTEGER NOT NULL PRIMARY KEY, DOIS NUMERIC(15,2), QUATRO "
             "NUMERIC(15,4))");
    }
};

TEST_F(MoneyColumnTest, NumericColumnsRoundTripExactly) {
    Transaction t(&db);
    Query ins(&db, &t);
    ins.setSQL("INSERT INTO VALORES (ID, DOIS, QUATRO) VALUES (:ID, :DOIS, :QUATRO)");
    // The text given, then what the two-decimal and the four-decimal column must hold. 2,34567
    // becomes 2,35 in one and 2,3457 in the other.
    struct Case {
        const char* given;
        const char* two;
        const char* four;
    } const cases[] = {
        {"0,285", "0,29", "0,285"},
        {"1,005", "1,01", "1,005"},
        {"1,255", "1,26", "1,255"},
        {"-1,005", "-1,01", "-1,005"},
        {"2,34567", "2,35", "2,3457"},
        {"0,00005", "0", "0,0001"},
        {"9999999999999,99", "9999999999999,99", "9999999999999,99"},
    };
    int id = 0;
    // The same amount given as Money, as text and as the double nearest to it.
    for (const Case& c : cases) {
        ins.ParamByName("ID").setAsInteger(++id);
        ins.ParamByName("DOIS").setAsMoney(money(c.given));
        ins.ParamByName("QUATRO").setAsMoney(money(c.given));
        ins.ExecSQL();
        ins.ParamByName("ID").setAsInteger(++id);
        ins.ParamByName("DOIS").setAsString(c.given);
        ins.ParamByName("QUATRO").setAsString(c.given);
        ins.ExecSQL();
        ins.ParamByName("ID").setAsInteger(++id);
        // The double nearest to an amount such as 1,005 is not exactly that amount, yet it must be
        // stored as 1,01 like the text and the Money before it.
        ins.ParamByName("DOIS").setAsFloat(money(c.given).toDouble());
        ins.ParamByName("QUATRO").setAsCurrency(money(c.given).toDouble());
        ins.ExecSQL();
    }
    Query q(&db, &t);
    q.setSQL("SELECT ID, DOIS, QUATRO, CAST(DOIS * 100 AS BIGINT) AS CENTAVOS FROM VALORES ORDER BY ID");
    q.Open();
    // Three rows were written for each case with rising IDs, so reading by ID meets them in the
    // order of the table above: Money, text, double.
    for (const Case& c : cases)
        for (int way = 0; way < 3; ++way) {
            EXPECT_EQ(q.FieldByName("DOIS").AsMoney(), money(c.two)) << c.given << " way " << way;
            EXPECT_EQ(q.FieldByName("QUATRO").AsMoney(), money(c.four)) << c.given << " way " << way;
            EXPECT_EQ(q.FieldByName("DOIS").AsString(), QString(c.two)) << c.given;
            // The hundredths are computed by the server, which shows the stored value itself and
            // not just its formatting: 1,005 is stored as 1,01 and counts 101.
            EXPECT_EQ(q.FieldByName("CENTAVOS").AsLargeInt(), money(c.two).scaledTo(2)) << c.given;
            q.Next();
        }
    // All 21 rows were read and nothing follows them.
    EXPECT_TRUE(q.Eof());
}

TEST_F(MoneyColumnTest, TenSumsOfOneTenthAreExactlyOne) {
    Transaction t(&db);
    Query q(&db, &t);
    UpdateSql up("VALORES", {"ID"});
    q.setUpdateObject(&up);
    q.setSQL("SELECT ID, DOIS, QUATRO FROM VALORES");
    q.Open();
    q.Append();
    q.FieldByName("ID").setAsInteger(1);
    q.FieldByName("DOIS").setAsMoney(Money());
    q.FieldByName("QUATRO").setAsMoney(Money());
    q.Post();
    // Each pass starts from the value the previous Post left in the field, so a small error would
    // build up. Ten additions of 0.1 in doubles end at 0.9999999999999999.
    for (int i = 0; i < 10; ++i) {
        q.Edit();
        q.FieldByName("DOIS").setAsMoney(q.FieldByName("DOIS").AsMoney() + money("0,1"));
        q.FieldByName("QUATRO").setAsMoney(q.FieldByName("QUATRO").AsMoney() + money("0,1"));
        q.Post();
    }
    EXPECT_EQ(q.FieldByName("DOIS").AsMoney(), Money::fromInt(1));
    t.Commit();

    Transaction t2(&db);
    Query check(&db, &t2);
    // The server makes the comparison with 1, so a stored value that is merely displayed as 1
    // would give 'N'.
    check.setSQL("SELECT DOIS, QUATRO, IIF(DOIS = 1, 'S', 'N') AS IGUAL FROM VALORES");
    check.Open();
    EXPECT_EQ(check.FieldByName("DOIS").AsMoney(), Money::fromInt(1));
    EXPECT_EQ(check.FieldByName("QUATRO").AsMoney(), Money::fromInt(1));
    EXPECT_EQ(check.FieldByName("IGUAL").AsString(), QString("S"));
    // Value() hands out a double for a NUMERIC column, while AsMoney keeps the exact amount. Code
    // that calculates should use the latter.
    EXPECT_EQ(check.FieldByName("DOIS").Value(), QVariant(1.0)); // shown as a number
}

TEST_F(MoneyColumnTest, AnAmountFieldTakesTheFieldsDecimalsAndFormatsExactly) {
    exec("INSERT INTO VALORES (ID, DOIS, QUATRO) VALUES (1, 0, 0.285)");
    Transaction t(&db);
    Query q(&db, &t);
    q.setSQL("SELECT ID, DOIS, QUATRO FROM VALORES");
    q.Open();
    Field& quatro = q.FieldByName("QUATRO");
    quatro.DisplayFormat = "#,##0.00";
    EXPECT_EQ(quatro.DisplayText(), QString("0,29"));
    // Grids and edits format the shown double the same way.
    EXPECT_EQ(formatValue(quatro.Value(), "#,##0.00", FieldType::Numeric, -4), QString("0,29"));
    EXPECT_EQ(formatValue(QVariant(1234.005), "#,##0.00", FieldType::Numeric, -3), QString("1.234,01"));
    UpdateSql up("VALORES", {"ID"});
    q.setUpdateObject(&up);
    q.Edit();
    q.FieldByName("DOIS").setAsString("1.234.567,895");
    // The field rounds when it is set, not when it is posted: 1.234.567,895 becomes 1234567,90 at
    // once.
    EXPECT_EQ(q.FieldByName("DOIS").AsMoney(), money("1234567,9"));
    q.FieldByName("DOIS").DisplayFormat = "R$ #,##0.00";
    EXPECT_EQ(q.FieldByName("DOIS").DisplayText(), QString("R$ 1.234.567,90"));
    q.FieldByName("DOIS").setAsMoney(money("-0,004"));
    // A small negative amount that rounds to zero is shown without a minus sign.
    EXPECT_EQ(q.FieldByName("DOIS").DisplayText(), QString("R$ 0,00"));
}

// ---- numbers out of range ----

class RangeTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // G, I, V and D each have a different limit, while T and M take long texts as VARCHAR and
        // as BLOB.
        exec("CREATE TABLE N (ID INTEGER NOT NULL PRIMARY KEY, G BIGINT, I INTEGER, V NUMERIC(15,2), "
             "D DOUBLE PRECISION, T VARCHAR(100), M BLOB SUB_TYPE TEXT)");
    }
};

TEST_F(RangeTest, NumbersThatDoNotFitAreRefusedNotStoredAsOthers) {
    Transaction t(&db);
    Query ins(&db, &t);
    ins.setSQL("INSERT INTO N (ID, G, I, V, D) VALUES (1, :G, :I, :V, :D)");
    // A parameter and one value it must refuse. 1e19 exceeds a BIGINT, which ends near 9.2e18;
    // 3000000000 exceeds an INTEGER, which ends at 2147483647; 1e17 in V would need 1e19
    // hundredths.
    struct Case {
        const char* param;
        QVariant value;
    } const cases[] = {
        {"G", "99999999999999999999"},
        {"G", "-99999999999999999999"},
        {"G", 1e19},
        {"G", "inf"},
        {"G", "nan"},
        {"I", "3000000000"},
        {"I", 1e10},
        {"V", "1e300"},
        {"V", 1e17},
        {"V", "inf"},
        {"V", std::numeric_limits<double>::infinity()},
        {"D", "inf"},
        {"D", std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left, so the refusal can come only from the value under
        // test.
        for (const QString& n : ins.ParamNames())
            ins.ParamByName(n).Clear();
        ins.ParamByName(c.param).setValue(c.value);
        try {
            ins.ExecSQL();
            ADD_FAILURE() << c.param << " = " << c.value.toString().toStdString() << " was stored";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isOutOfRange()) << c.param << " " << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("fora do intervalo")) << e.message().toStdString();
        }
    }
    for (const QString& n : ins.ParamNames())
        ins.ParamByName(n).Clear();
    // The largest BIGINT, given as text. A double on the way would round it to 2^63, which does
    // not fit.
    ins.ParamByName("G").setValue("9223372036854775807");
    ins.ParamByName("V").setValue("9999999999999,99");
    ins.ExecSQL();
    Query q(&db, &t);
    q.setSQL("SELECT G, V FROM N");
    q.Open();
    // The refused inserts and the last one share the ID 1, so exactly one row shows that nothing
    // was stored earlier.
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("G").AsLargeInt(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(q.FieldByName("V").AsMoney(), money("9999999999999,99"));
}

TEST_F(RangeTest, AFieldRefusesAnOutOfRangeValueWhenItIsSet) {
    exec("INSERT INTO N (ID) VALUES (1)");
    Transaction t(&db);
    Query q(&db, &t);
    q.setSQL("SELECT ID, G, V FROM N");
    UpdateSql up("N", {"ID"});
    q.setUpdateObject(&up);
    q.Open();
    q.Edit();
    for (const char* text : {"inf", "nan", "1e300", "99999999999999999999"}) {
        // The refusal comes from the assignment itself, so the user hears of it at the field and
        // not later at Post.
        EXPECT_THROW(q.FieldByName("G").setAsString(text), DbError) << text;
        EXPECT_THROW(q.FieldByName("V").setAsString(text), DbError) << text;
    }
    // A refused value does not touch the field, which is still NULL as it was read.
    EXPECT_TRUE(q.FieldByName("G").IsNull());
    EXPECT_TRUE(q.FieldByName("V").IsNull());
}

TEST_F(RangeTest, LongTextsAreBoundWholeOrRefusedNeverCut) {
    Transaction t(&db);
    Query ins(&db, &t);
    const QString big = QString("ação ").repeated(20000); // 120 000 bytes
    ins.setSQL("INSERT INTO N (ID, M) VALUES (1, :M)");
    ins.ParamByName("M").setAsString(big);
    ins.ExecSQL();
    ins.setSQL("INSERT INTO N (ID, T) VALUES (2, :T)");
    // If the length wrapped at 65,536, these 70,000 bytes would be taken for 4,464 and the text
    // would be cut without a word.
    ins.ParamByName("T").setAsString(big.left(50000)); // 70 000 bytes would wrap a 16-bit length
    try {
        ins.ExecSQL();
        FAIL() << "a text longer than a parameter can carry was accepted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("Texto longo demais")) << e.message().toStdString();
    }
    ins.setSQL("SELECT COUNT(*) FROM N WHERE T = :T");
    // 40,000 bytes fit a 16-bit length but not a Firebird VARCHAR, which ends at 32,765 bytes. A
    // search must refuse them too, since a shortened text could match the wrong rows.
    ins.ParamByName("T").setAsString(QString(40000, 'x'));
    EXPECT_THROW(ins.Open(), DbError);

    Query q(&db, &t);
    q.setSQL("SELECT ID, M FROM N ORDER BY ID");
    q.Open();
    // Only the BLOB row is there; the refused text left nothing behind.
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("M").AsString(), big);
}

// ---- saves that touch no row, keys the database assigns ----

class SaveTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        exec("CREATE TABLE CLIENTE (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))");
        exec("CREATE GENERATOR GEN_CLIENTE");
        // The generator stands at 41, so the first key the trigger assigns is 42. The trigger acts
        // only when CODIGO arrives as NULL.
        exec("SET GENERATOR GEN_CLIENTE TO 41");
        exec("CREATE TRIGGER CLIENTE_BI FOR CLIENTE BEFORE INSERT AS BEGIN "
             "IF (NEW.CODIGO IS NULL) THEN NEW.CODIGO = GEN_ID(GEN_CLIENTE, 1); END");
        exec("INSERT INTO CLIENTE (CODIGO, NOME) VALUES (1, 'PRIMEIRO')");
        exec("INSERT INTO CLIENTE (CODIGO, NOME) VALUES (2, 'SEGUNDO')");
    }

    // Another workstation: its own attachment, committing at once.
    void otherWorkstation(const QString& sql) {
        // A separate attachment, so the change comes from outside db. The objects are destroyed in
        // reverse order: the query, then its transaction, then the connection.
        Database other;
        other.Open(params);
        Transaction t(&other);
        Query q(&other, &t);
        q.setSQL(sql);
        q.ExecSQL();
        t.Commit();
    }

    int count(const QString& where) {
        // Counts in a transaction of its own, so it sees only what has been committed. Callers
        // commit their work, or commit retaining, before they ask.
        Transaction t(&db);
        Query q(&db, &t);
        q.setSQL("SELECT COUNT(*) AS N FROM CLIENTE WHERE " + where);
        q.Open();
        return q.FieldByName("N").AsInteger();
    }
};

TEST_F(SaveTest, SavingARowAnotherWorkstationDeletedOrRekeyedIsAnError) {
    UpdateSql generated("CLIENTE", {"CODIGO"});
    UpdateSql written;
    written.ModifySQL = "update CLIENTE set NOME = :NOME where CODIGO = :OLD_CODIGO";
    written.DeleteSQL = "delete from CLIENTE where CODIGO = :OLD_CODIGO";
    // The same scenario runs with generated statements and with written-out ones; both must notice
    // that no row was touched.
    for (UpdateSql* up : {&generated, &written}) {
        // Puts both rows back at the start of each pass, whether or not they exist. The second
        // pass finds the table empty.
        exec("UPDATE OR INSERT INTO CLIENTE (CODIGO, NOME) VALUES (1, 'PRIMEIRO')");
        exec("UPDATE OR INSERT INTO CLIENTE (CODIGO, NOME) VALUES (2, 'SEGUNDO')");
        Transaction t(&db);
        Query q(&db, &t);
        q.setUpdateObject(up);
        q.setSQL("SELECT CODIGO, NOME FROM CLIENTE ORDER BY CODIGO");
        q.Open();
        q.Edit();
        q.FieldByName("NOME").setAsString("ALTERADO AQUI");
        // The row disappears after q has read it and while it is being edited, so the update finds
        // no row under the old key.
        otherWorkstation("DELETE FROM CLIENTE WHERE CODIGO = 1");
        try {
            q.Post();
            ADD_FAILURE() << "a save over a deleted row was reported as done";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isRecordGone());
            EXPECT_FALSE(e.isRecordChanged()) << "the row is gone, not changed";
            EXPECT_EQ(e.message(), QString("Registro alterado ou excluído por outro usuário!"));
        }
        EXPECT_EQ(q.State(), DataSetState::Edit); // nothing taken as saved; the typed text stays
        EXPECT_EQ(q.FieldByName("NOME").AsString(), QString("ALTERADO AQUI"));
        // Leaves the edit that the failed Post kept open, before the cursor moves on.
        q.Cancel();

        q.Next();
        // After this the row exists under key 20, but q still knows it as 2, so its delete touches
        // nothing.
        otherWorkstation("UPDATE CLIENTE SET CODIGO = 20 WHERE CODIGO = 2");
        EXPECT_THROW(q.Delete(), DbError);
        // A failed delete takes no record out of the dataset; the first one stays listed too,
        // although its row is gone from the table.
        EXPECT_EQ(q.RecordCount(), 2);
        t.Commit();
        EXPECT_EQ(count("NOME = 'ALTERADO AQUI'"), 0);
        EXPECT_EQ(count("CODIGO = 20"), 1);
        // Removes the row with key 20, which the statements at the top of the loop would not
        // replace.
        exec("DELETE FROM CLIENTE");
    }
}

// Two workstations read the same record: the second save of a column the first changed meanwhile is
// refused as a change of the row, not its deletion, while a save of another column goes through without
// undoing the first one's change.
TEST_F(SaveTest, ASaveOverAColumnChangedMeanwhileIsRefusedAndOtherColumnsAreKept) {
    UpdateSql generated("CLIENTE", {"CODIGO"});
    exec("UPDATE OR INSERT INTO CLIENTE (CODIGO, NOME) VALUES (1, 'PRIMEIRO')");
    Transaction t(&db);
    Query q(&db, &t);
    q.setUpdateObject(&generated);
    q.setSQL("SELECT CODIGO, NOME FROM CLIENTE ORDER BY CODIGO");
    q.Open();
    // The change falls between Open and Edit. The save must compare with what Open read, as the
    // call to Edit does not read the row again.
    otherWorkstation("UPDATE CLIENTE SET NOME = 'DA OUTRA' WHERE CODIGO = 1");
    q.Edit();
    q.FieldByName("NOME").setAsString("DESTA");
    try {
        q.Post();
        ADD_FAILURE() << "a save over another workstation's change was reported as done";
    } catch (const DbError& e) {
        // isRecordGone is true for a changed row as well, so code that must tell the two cases
        // apart has to ask isRecordChanged.
        EXPECT_TRUE(e.isRecordGone());
        EXPECT_TRUE(e.isRecordChanged()) << "the row is still there";
        EXPECT_EQ(e.message(), QString("Registro alterado por outro usuário!"));
    }
    EXPECT_EQ(q.State(), DataSetState::Edit);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), QString("DESTA"));
    q.Cancel();
    t.Commit();
    EXPECT_EQ(count("NOME = 'DA OUTRA'"), 1);

    // Read again: the save now starts from what is stored and goes through.
    Transaction t2(&db);
    Query q2(&db, &t2);
    q2.setUpdateObject(&generated);
    q2.setSQL("SELECT CODIGO, NOME FROM CLIENTE ORDER BY CODIGO");
    q2.Open();
    q2.Edit();
    q2.FieldByName("NOME").setAsString("DESTA");
    // The same edit succeeds here, because the value read by q2 is the one now stored.
    q2.Post();
    t2.Commit();
    EXPECT_EQ(count("NOME = 'DESTA'"), 1);
    exec("DELETE FROM CLIENTE");
}

// Long texts, bytes, times and floating numbers are guarded as the short texts are: the second save of a
// column another workstation changed since it was read is refused and the other's value is kept.
TEST_F(SaveTest, EveryColumnTypeIsGuardedAgainstAChangeMadeMeanwhile) {
    exec("CREATE TABLE NOTAS (CODIGO INTEGER NOT NULL PRIMARY KEY, OBS BLOB SUB_TYPE TEXT, "
         "BIN BLOB SUB_TYPE 0, HORA TIME, MOMENTO TIMESTAMP, REAL_ FLOAT, DUPLO DOUBLE PRECISION)");
    // The times carry tenths of a millisecond, which QTime cannot hold. The guard must still
    // recognise the row when nobody has changed it.
    const char* const stored = "INSERT INTO NOTAS VALUES (1, 'lido', 'lido', '10:00:00.1234', "
                               "'2024-05-06 10:00:00.1234', 1.5, 0.1)";
    // The column both sides change, with the value each writes. The guard is tested one column at
    // a time.
    struct Case {
        const char* column;
        const char* theirs; // the other workstation's value, as SQL
        QVariant ours;
    } const cases[] = {
        {"OBS", "'da outra estação'", QString("desta estação")},
        {"OBS", "NULL", QString("desta estação")},
        {"BIN", "'outra'", QByteArray("desta")},
        {"HORA", "'11:30:00'", QTime(12, 0)},
        {"HORA", "'10:00:00.1239'", QTime(12, 0)}, // a change the millisecond read cannot show is no change
        {"MOMENTO", "'2024-05-06 10:00:01'", QDateTime(QDate(2024, 5, 7), QTime(9, 0))},
        {"REAL_", "2.5", 3.5},
        {"DUPLO", "0.30000000000000004", 0.7},
    };
    UpdateSql up("NOTAS", {"CODIGO"});
    // The row as stored, read by this workstation.
    auto read = [&](Query& q) {
        // Each case starts from the same stored row, whatever the previous one left in the table.
        exec("DELETE FROM NOTAS");
        exec(stored);
        q.setUpdateObject(&up);
        q.setSQL("SELECT CODIGO, OBS, BIN, HORA, MOMENTO, REAL_, DUPLO FROM NOTAS");
        q.Open();
    };
    auto rowsWhere = [&](const QString& where) {
        // A transaction of its own for each check, apart from the one that made the save.
        Transaction check(&db);
        Query r(&db, &check);
        r.setSQL("SELECT COUNT(*) FROM NOTAS WHERE " + where);
        r.Open();
        return r.Fields(0).AsInteger();
    };
    for (const Case& c : cases) {
        Transaction t(&db);
        Query q(&db, &t);
        read(q);
        otherWorkstation(QString("UPDATE NOTAS SET %1 = %2").arg(c.column, c.theirs));
        q.Edit();
        q.FieldByName(c.column).setValue(c.ours);
        // Marks the one case where the save must succeed: 10:00:00.1234 and 10:00:00.1239 both
        // read as 10:00:00.123, so the change cannot be seen.
        const bool sameToTheMillisecond = QString(c.theirs) == "'10:00:00.1239'";
        try {
            q.Post();
            // Reached when Post did not throw, which is right only for the change below a
            // millisecond.
            EXPECT_TRUE(sameToTheMillisecond) << c.column << " " << c.theirs << ": saved over";
        } catch (const DbError& e) {
            EXPECT_FALSE(sameToTheMillisecond) << e.message().toStdString();
            EXPECT_EQ(e.message(), QString("Registro alterado por outro usuário!"));
            EXPECT_EQ(q.State(), DataSetState::Edit);
            q.Cancel();
        }
        t.Commit();
        // IS NOT DISTINCT FROM also matches NULL with NULL, which the case with OBS set to NULL
        // needs; a plain equals sign would never count that row. One row means that the other
        // value was kept, none that ours replaced it.
        EXPECT_EQ(rowsWhere(QString("%1 IS NOT DISTINCT FROM %2").arg(c.column, c.theirs)),
                  sameToTheMillisecond ? 0 : 1)
            << c.column << " " << c.theirs;
    }

    // Nothing changed meanwhile: every type saves over what it read, sub-millisecond times included.
    Transaction t(&db);
    Query q(&db, &t);
    read(q);
    q.Edit();
    // OBS and HORA occur twice in the table, each time with the same value, so setting them again
    // changes nothing in the outcome.
    for (const Case& c : cases)
        q.FieldByName(c.column).setValue(c.ours);
    q.Post();
    t.Commit();
    EXPECT_EQ(rowsWhere("OBS = 'desta estação' AND BIN = 'desta' AND HORA = '12:00' AND "
                        "MOMENTO = '2024-05-07 09:00' AND REAL_ = 3.5 AND DUPLO = 0.7"),
              1);
}

// A row another workstation holds is waited for: when the other's save is undone within the wait this one
// goes through; while it is held, or once the other committed over it, it is refused in Portuguese.
TEST_F(SaveTest, ARowAnotherWorkstationHoldsIsWaitedForThenRefusedInPortuguese) {
    Database other;
    other.Open(params);
    Transaction holder(&other);
    Query hold(&other, &holder);
    hold.setSQL("UPDATE CLIENTE SET NOME = 'SEGURANDO' WHERE CODIGO = 1");
    // The update stays uncommitted, so this transaction keeps the row locked until the threads
    // below end it.
    hold.ExecSQL();

    Transaction t(&db);
    EXPECT_EQ(t.lockTimeout(), Transaction::kDefaultLockTimeout);
    for (int seconds : {0, 1}) {
        // Set before the transaction starts, because Firebird fixes the lock wait when a
        // transaction begins.
        t.setLockTimeout(seconds);
        t.StartTransaction();
        Query q(&db, &t);
        q.setSQL("UPDATE CLIENTE SET NOME = 'AQUI' WHERE CODIGO = 1");
        try {
            q.ExecSQL();
            ADD_FAILURE() << "a row another transaction holds was written";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isUpdateConflict()) << e.gdsCode();
            EXPECT_EQ(e.message(),
                      QString("O registro está sendo alterado em outra estação; tente novamente."));
        }
        // Ends the transaction so that the next one can begin with the other wait time.
        t.Rollback();
    }

    t.setLockTimeout(Transaction::kDefaultLockTimeout);
    Query q(&db, &t);
    q.setSQL("UPDATE CLIENTE SET NOME = 'AQUI' WHERE CODIGO = 1");
    // The row is released from a second thread, because ExecSQL below blocks this one while it
    // waits.
    std::thread ends([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.Rollback();
    });
    // The error is caught here so that the thread is joined in either case; destroying a thread
    // that was not joined ends the program.
    try {
        q.ExecSQL();
    } catch (const DbError& e) {
        ADD_FAILURE() << e.message().toStdString();
    }
    // Joined before holder is used again, so two threads never work on it at the same time.
    ends.join();
    t.Commit();
    EXPECT_EQ(count("CODIGO = 1 AND NOME = 'AQUI'"), 1);

    // Runs the same update again and so locks the row anew, now over the 'AQUI' just committed.
    hold.ExecSQL();
    std::thread commits([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.Commit();
    });
    q.setSQL("UPDATE CLIENTE SET NOME = 'DE NOVO' WHERE CODIGO = 1");
    try {
        q.ExecSQL();
        // Here the lock ends with a commit. The row is free again, but it no longer is the version
        // this update set out to change, so waiting does not help and the save is refused.
        ADD_FAILURE() << "saved over a change committed meanwhile";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QString("O registro está sendo alterado em outra estação; tente novamente."));
    }
    commits.join();
    t.Rollback();
    // The committed change of the other workstation stands.
    EXPECT_EQ(count("CODIGO = 1 AND NOME = 'SEGURANDO'"), 1);
}

// A computation too large for the engine reaches the user in Portuguese.
TEST_F(DbTest, ANumericOverflowIsReportedInPortuguese) {
    exec("CREATE TABLE V (N NUMERIC(15,2))");
    exec("INSERT INTO V VALUES (9999999999999.99)");
    Transaction t(&db);
    Query q(&db, &t);
    // The square is about 1e26, far above the 9.2e18 a 64-bit integer holds.
    q.setSQL("SELECT N * N AS R FROM V");
    try {
        q.Open();
        ADD_FAILURE() << "computed";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isOutOfRange());
        EXPECT_EQ(e.message(),
                  QString("Valor numérico grande demais para ser calculado ou gravado; confira os "
                          "valores digitados."));
    }
}

TEST_F(SaveTest, AKeyTheDatabaseAssignsIsReadBackIntoTheRecord) {
    Transaction t(&db);
    Query q(&db, &t);
    UpdateSql up("CLIENTE", {"CODIGO"});
    q.setUpdateObject(&up);
    q.setSQL("SELECT C.CODIGO, C.NOME FROM CLIENTE C ORDER BY C.CODIGO");
    q.Open();
    q.Append();
    q.FieldByName("NOME").setAsString("NOVO");
    q.Post();
    // CODIGO was left empty; the trigger took 42 from the generator, and Post brought that key
    // back into the record.
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 42);
    // The record now names the row: it can be changed and deleted.
    q.Edit();
    q.FieldByName("NOME").setAsString("NOVO ALTERADO");
    // The update looks for the row by its old key, so it works only because the 42 was read back
    // after the insert.
    q.Post();
    t.CommitRetaining();
    EXPECT_EQ(count("CODIGO = 42 AND NOME = 'NOVO ALTERADO'"), 1);
    // A key typed by the user is kept as typed.
    q.Append();
    // With a key present the trigger leaves it alone, and Post must not replace it with a
    // generated one.
    q.FieldByName("CODIGO").setAsInteger(7);
    q.FieldByName("NOME").setAsString("SETE");
    q.Post();
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 7);
    q.Locate("CODIGO", 42);
    q.Delete();
    t.Commit();
    EXPECT_EQ(count("CODIGO = 42"), 0);
    EXPECT_EQ(count("CODIGO = 7"), 1);
}

TEST_F(SaveTest, AWrittenInsertReturningTheKeyFillsTheRecordToo) {
    Transaction t(&db);
    Query q(&db, &t);
    UpdateSql up;
    // The statement does not pass CODIGO; its RETURNING clause is what brings the assigned key
    // back to the field of the same name.
    up.InsertSQL = "insert into CLIENTE (NOME) values (:NOME) returning CODIGO";
    q.setUpdateObject(&up);
    q.setSQL("SELECT CODIGO, NOME FROM CLIENTE ORDER BY CODIGO");
    q.Open();
    q.Append();
    q.FieldByName("NOME").setAsString("OUTRO");
    q.Post();
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 42);
}

// ---- restore ----

TEST_F(DbTest, ARestoreOfACutBackupFailsAndLeavesNoFile) {
    exec("CREATE TABLE B (K INTEGER, NOME VARCHAR(30))");
    for (int i = 0; i < 30; ++i)
        exec(QString("CREATE TABLE T%1 (K INTEGER, NOME VARCHAR(200))").arg(i));
    {
        Transaction t(&db);
        Query ins(&db, &t);
        // The rows go into the last of the thirty tables, so the backup holds many table
        // definitions as well as data.
        ins.setSQL("INSERT INTO T29 VALUES (:K, :N)");
        for (int i = 0; i < 2000; ++i) {
            ins.ParamByName("K").setAsInteger(i);
            ins.ParamByName("N").setAsString(QString("NOME %1").arg(i).repeated(10));
            ins.ExecSQL();
        }
        t.Commit();
    }
    Services svc;
    const QString gbk = tmp.file("copia.gbk");
    svc.Backup(params.database, gbk);
    const QString cut = tmp.file("cortado.gbk");
    {
        QFile in(gbk);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        // Both files are closed at the end of the block, so the shortened copy is fully written
        // before the restore reads it.
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(in.read(in.size() / 2));
    }
    const QString restored = tmp.file("restaurado.fdb");
    QStringList lines;
    // Collects the progress lines of the service, which must arrive even for a restore that fails.
    svc.OnLine = [&](const QString& l) { lines << l; };
    try {
        svc.Restore(cut, restored);
        FAIL() << "a cut backup restored without an error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Falha na restauração do backup")) << e.message().toStdString();
    }
    EXPECT_FALSE(lines.isEmpty());
    EXPECT_FALSE(QFile::exists(restored));
    // The pattern also catches any working file whose name begins like that of the target.
    EXPECT_EQ(QDir(tmp.path()).entryList({"restaurado*"}, QDir::Files), QStringList());

    // The whole backup still restores, also over an existing file.
    svc.Restore(gbk, restored);
    // The last argument allows the restore to replace a file that exists.
    svc.Restore(gbk, restored, true);
    EXPECT_TRUE(QFileInfo(restored).size() > 0);
    EXPECT_EQ(QDir(tmp.path()).entryList({"restaurado*"}, QDir::Files), QStringList{"restaurado.fdb"});
}

TEST_F(DbTest, ARestoreThatCannotActivateAnIndexFailsThoughItRanToTheEnd) {
    // A unique index over a function of another table: the values stored at backup time collide
    // when the restore computes them again, and the service reports ERROR lines before its last one.
    exec("CREATE TABLE K (V INTEGER)");
    exec("INSERT INTO K VALUES (10)");
    exec("CREATE TABLE T (C INTEGER)");
    exec("CREATE FUNCTION F (X INTEGER) RETURNS INTEGER DETERMINISTIC AS BEGIN "
         "RETURN MOD(X, (SELECT V FROM K)); END");
    // With V at 10 the index stores F(1) = 1 and F(2) = 2, which are different, so both inserts
    // are accepted.
    exec("CREATE UNIQUE INDEX UX ON T COMPUTED BY (F(C))");
    exec("INSERT INTO T VALUES (1)");
    exec("INSERT INTO T VALUES (2)");
    // From now on F gives 0 for both rows. The index is not computed again until the restore
    // builds it, and there the two values collide.
    exec("UPDATE K SET V = 1");
    Services svc;
    const QString gbk = tmp.file("indice.gbk");
    svc.Backup(params.database, gbk);

    const QString restored = tmp.file("restaurado.fdb");
    QStringList lines;
    svc.OnLine = [&](const QString& l) { lines << l; };
    try {
        svc.Restore(gbk, restored);
        ADD_FAILURE() << "restored with an index left inactive";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("Falha na restauração do backup")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("UX")) << e.message().toStdString();
    }
    // The closing line shows that the service ran to its end, so reaching that line cannot be
    // taken as proof of success.
    EXPECT_TRUE(lines.filter("finishing, closing, and going home").size() == 1)
        << lines.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(restored));
    EXPECT_EQ(QDir(tmp.path()).entryList({"restaurado*"}, QDir::Files), QStringList());
}

// A backup of a database without tables restores cleanly but is no database of the program: the
// database it was to replace stays as it was.
TEST_F(DbTest, ARestoreWithoutTablesLeavesTheDatabaseItWasToReplace) {
    Services svc;
    const QString gbk = tmp.file("vazio.gbk");
    svc.Backup(params.database, gbk);
    // The same file is never written over by a second backup.
    EXPECT_THROW(svc.Backup(params.database, gbk, Services::BackupOptions{}), DbError);

    const QString live = tmp.file("viva.fdb");
    {
        // Creates the database that is to be replaced, with one table by which it can be
        // recognised later.
        Database d;
        ConnectParams p = params;
        p.database = live;
        d.Create(p);
        d.ExecuteImmediate("CREATE TABLE VIVA (K INTEGER)");
        d.Close();
    }
    try {
        svc.Restore(gbk, live, true);
        ADD_FAILURE() << "a database without tables took the place of the live one";
    } catch (const RestoreError& e) {
        // Tells the caller that the old database is still in place, so work can go on with it.
        EXPECT_TRUE(e.databaseUnchanged());
        EXPECT_TRUE(e.message().contains("não tem tabelas")) << e.message().toStdString();
    }
    Database d;
    ConnectParams p = params;
    p.database = live;
    d.Open(p);
    Transaction t(&d);
    Query q(&d, &t);
    // Looks in the system catalogue for the table made above; finding it shows that this is still
    // the same database.
    q.setSQL("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'VIVA'");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 1);
    EXPECT_EQ(QDir(tmp.path()).entryList({"viva*"}, QDir::Files), QStringList{"viva.fdb"});
}

TEST(ServicesTest, ServerNamesOfThisMachine) {
    // A server name as typed and whether it means this computer. Upper and lower case, surrounding
    // spaces, a port after the slash and brackets around an IPv6 address must not matter; an empty
    // name does not count as local.
    const struct {
        QString server;
        bool here;
    } cases[] = {{"localhost", true},
                 {"LocalHost/3051", true},
                 {"127.0.0.1", true},
                 {"[::1]", true},
                 {" localhost ", true},
                 {"", false},
                 {"servidor-oficina", false},
                 {"192.0.2.10", false},
                 {QSysInfo::machineHostName(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server.toStdString());
        EXPECT_EQ(Services::ServerIsThisMachine(c.server), c.here);
    }
}
