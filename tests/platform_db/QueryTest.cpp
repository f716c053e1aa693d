/*
 * Runs the query layer against a real Firebird database: parameters go in through one Query, rows
 * come back through another, and the values, the cursor position and the state are compared. A
 * Query works on a Database and a Transaction; opening it starts the transaction when needed, and
 * a hard commit closes it. Edits made on a row reach the table through an UpdateSql object when
 * Post or Delete is called. Several tests change the same row through exec between the read and
 * the save, so the order of those steps is what they examine. RowStore, which holds fetched rows
 * in pooled chunks, is also tested by itself.
 */
#include "DbFixture.h"
#include "RowStore.h"
#include "UpdateSql.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace db;

namespace {

// One column for each type the tests bind and read. Only the key is NOT NULL, so a row can leave
// the other columns empty.
const char* kTypesTable = R"(CREATE TABLE TIPOS (
    CODIGO INTEGER NOT NULL PRIMARY KEY,
    PEQ SMALLINT, GRANDE BIGINT, VALOR NUMERIC(15,2), MEDIDA NUMERIC(15,3), REAL_ DOUBLE PRECISION,
    DATA DATE, HORA TIME, MOMENTO TIMESTAMP, SIGLA CHAR(2), NOME VARCHAR(40), MEMO BLOB SUB_TYPE TEXT,
    FOTO BLOB SUB_TYPE BINARY, BYTES VARCHAR(20) CHARACTER SET OCTETS, ATIVO BOOLEAN))";

} // namespace

class QueryTest : public DbTest {
protected:
    void SetUp() override {
        // The base fixture comes first, because exec needs the database it sets up.
        DbTest::SetUp();
        exec(kTypesTable);
    }
};

TEST_F(QueryTest, EveryTypeRoundTripsIncludingNull) {
    Transaction t(&db);
    Query ins(&db, &t);
    ins.setSQL(
        "INSERT INTO TIPOS VALUES (:CODIGO, :PEQ, :GRANDE, :VALOR, :MEDIDA, :REAL_, :DATA, :HORA, :MOMENTO, "
        ":SIGLA, :NOME, :MEMO, :FOTO, :BYTES, :ATIVO)");
    QByteArray picture;
    // 100,000 bytes run through every byte value, zero included, and exceed the 65,535 that a
    // 16-bit length can count, so a picture cut at a zero or at that length would differ.
    for (int i = 0; i < 100000; ++i)
        picture.append(char(i % 256));
    // The length is given because the first byte is zero; a length found by searching for the
    // terminator would be 0.
    const QByteArray scrambled("\x00\x81\xFF\x27\x22", 5);
    ins.ParamByName("CODIGO").setAsInteger(1);
    ins.ParamByName("PEQ").setAsInteger(-32768);
    // This is 2^53 + 1, which a double cannot hold. A detour through floating point would return a
    // neighbouring even number.
    ins.ParamByName("GRANDE").setAsInteger(9007199254740993LL);
    ins.ParamByName("VALOR").setAsCurrency(1234567.89);
    ins.ParamByName("MEDIDA").setAsFloat(0.125);
    ins.ParamByName("REAL_").setAsFloat(1.0 / 3.0);
    ins.ParamByName("DATA").setAsDate(QDate(2026, 2, 28));
    ins.ParamByName("HORA").setAsTime(QTime(23, 59, 58, 500));
    ins.ParamByName("MOMENTO").setAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(6, 7, 8)));
    ins.ParamByName("SIGLA").setAsString("S");
    ins.ParamByName("NOME").setAsString("JOÃO D'ÁVILA \"ÇÃO\"");
    ins.ParamByName("MEMO").setAsString(QString("linha 1\nlinha 2 — ação").repeated(2000));
    ins.ParamByName("FOTO").setAsBytes(picture);
    ins.ParamByName("BYTES").setAsBytes(scrambled);
    ins.ParamByName("ATIVO").setValue(true);
    ins.ExecSQL();
    EXPECT_EQ(ins.RowsAffected(), 1);
    // Row 2: every column but the key NULL.
    for (const QString& n : ins.ParamNames())
        ins.ParamByName(n).Clear();
    // The loop above cleared the key as well, and the column does not accept NULL, so it is set
    // again before the same prepared text runs a second time.
    ins.ParamByName("CODIGO").setAsInteger(2);
    ins.ExecSQL();
    t.Commit();

    Query q(&db, &t);
    q.setSQL("SELECT * FROM TIPOS ORDER BY CODIGO");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("PEQ").AsInteger(), -32768);
    EXPECT_EQ(q.FieldByName("GRANDE").AsLargeInt(), 9007199254740993LL);
    EXPECT_EQ(q.FieldByName("VALOR").AsCurrency(), 1234567.89);
    EXPECT_EQ(q.FieldByName("VALOR").AsString(), QString("1234567,89"));
    EXPECT_EQ(q.FieldByName("VALOR").DataType(), FieldType::Numeric);
    // The scale is the negative power of ten used by Firebird: -2 means that the stored integer
    // counts hundredths.
    EXPECT_EQ(q.FieldByName("VALOR").Scale(), -2);
    EXPECT_DOUBLE_EQ(q.FieldByName("MEDIDA").AsFloat(), 0.125);
    EXPECT_DOUBLE_EQ(q.FieldByName("REAL_").AsFloat(), 1.0 / 3.0);
    EXPECT_EQ(q.FieldByName("DATA").AsDate(), QDate(2026, 2, 28));
    EXPECT_EQ(q.FieldByName("DATA").AsString(), QString("28/02/2026"));
    EXPECT_EQ(q.FieldByName("HORA").AsTime(), QTime(23, 59, 58, 500));
    EXPECT_EQ(q.FieldByName("MOMENTO").AsDateTime(), QDateTime(QDate(1899, 12, 30), QTime(6, 7, 8)));
    EXPECT_EQ(q.FieldByName("SIGLA").AsString(), QString("S")); // CHAR padding removed
    // Size is the declared width, not the length of the trimmed text "S".
    EXPECT_EQ(q.FieldByName("SIGLA").Size(), 2);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), QString("JOÃO D'ÁVILA \"ÇÃO\""));
    EXPECT_EQ(q.FieldByName("MEMO").AsString(), QString("linha 1\nlinha 2 — ação").repeated(2000));
    EXPECT_EQ(q.FieldByName("FOTO").AsBytes(), picture);
    EXPECT_EQ(q.FieldByName("BYTES").AsBytes(), scrambled);
    EXPECT_TRUE(q.FieldByName("ATIVO").AsBoolean());
    EXPECT_TRUE(q.FieldByName("CODIGO").Required);

    q.Next();
    // Starts at 1 to skip CODIGO, which holds 2 in this row.
    for (int i = 1; i < q.FieldCount(); ++i) {
        EXPECT_TRUE(q.Fields(i).IsNull()) << q.Fields(i).FieldName().toStdString();
        EXPECT_EQ(q.Fields(i).AsString(), QString());
    }
    // Typed readers do not throw on NULL: numbers read as zero and dates as invalid, so a caller
    // who must tell NULL from zero has to ask IsNull.
    EXPECT_EQ(q.FieldByName("VALOR").AsFloat(), 0.0);
    EXPECT_FALSE(q.FieldByName("DATA").AsDate().isValid());
}

TEST_F(QueryTest, NumericKeepsCentsExactlyAndRefusesOverflow) {
    Transaction t(&db);
    Query ins(&db, &t);
    ins.setSQL("INSERT INTO TIPOS (CODIGO, VALOR, PEQ) VALUES (:C, :V, :P)");
    const double values[] = {0.1 + 0.2, 1.005, -2.345, 99999999999.99, 0.01};
    // Hundredths expected in the NUMERIC(15,2) column. 1.005 gives 101 and -2.345 gives -235, so
    // ties go away from zero although the nearest doubles are not exact ties.
    const qint64 cents[] = {30, 101, -235, 9999999999999, 1};
    for (int i = 0; i < 5; ++i) {
        ins.ParamByName("C").setAsInteger(i + 1);
        ins.ParamByName("V").setAsFloat(values[i]);
        ins.ParamByName("P").Clear();
        ins.ExecSQL();
    }
    Query q(&db, &t);
    // The server multiplies and casts, so the comparison is made on whole numbers and no double
    // can hide a wrong cent.
    q.setSQL("SELECT CAST(VALOR * 100 AS BIGINT) AS CENTS FROM TIPOS ORDER BY CODIGO");
    q.Open();
    for (int i = 0; i < 5; ++i, q.Next())
        EXPECT_EQ(q.FieldByName("CENTS").AsLargeInt(), cents[i]) << i;

    // Key 9 is unused and V is emptied, so P alone can cause the refusal: 40000 is above the
    // SMALLINT limit of 32767.
    ins.ParamByName("C").setAsInteger(9);
    ins.ParamByName("V").Clear();
    ins.ParamByName("P").setAsInteger(40000);
    EXPECT_THROW(ins.ExecSQL(), DbError);
    ins.ParamByName("P").setAsString("abc");
    EXPECT_THROW(ins.ExecSQL(), DbError);
}

TEST_F(QueryTest, CalculatedColumnsAreFilledPerRowAndTakeTheirFieldsType) {
    exec("INSERT INTO TIPOS (CODIGO, VALOR, NOME) VALUES (1, 1.25, 'UM')");
    exec("INSERT INTO TIPOS (CODIGO, VALOR, NOME) VALUES (2, NULL, 'DOIS')");
    Transaction t(&db);
    Query q(&db, &t);
    // The casts of NULL give the calculated columns a name and a type in the result; the callback
    // then supplies their values.
    q.setSQL("SELECT CODIGO, VALOR, CAST(NULL AS NUMERIC(18,2)) AS DOBRO, CAST(NULL AS VARCHAR(10)) AS TXT "
             "FROM TIPOS ORDER BY CODIGO");
    int calls = 0;
    // The callback gets the query for looking up column positions and the row's values to fill in.
    // It writes into the vector by index, so the positions come from Index() and not from the
    // order in the SELECT.
    q.OnCalcFields = [&calls](Query& query, std::vector<QVariant>& row) {
        ++calls;
        const int valor = query.FieldByName("VALOR").Index();
        if (!row[size_t(valor)].isValid()) return;                 // a row left alone keeps its NULLs
        row[size_t(query.FieldByName("DOBRO").Index())] = "2,505"; // converted to the column's type
        row[size_t(query.FieldByName("TXT").Index())] = "R" + row[0].toString();
    };
    q.Open();
    // Both rows were already calculated by Open, before the cursor moved.
    EXPECT_EQ(calls, 2);
    // "2,505" was written as text; the column keeps two decimals, so the tie becomes 2,51.
    EXPECT_EQ(q.FieldByName("DOBRO").AsMoney(), *Money::fromStoredText("2,51"));
    EXPECT_EQ(q.FieldByName("TXT").AsString(), "R1");
    q.Next();
    EXPECT_TRUE(q.FieldByName("DOBRO").IsNull());
    EXPECT_TRUE(q.FieldByName("TXT").IsNull());
    // Locate also searches calculated values. It moves the cursor from the second row back to the
    // first.
    EXPECT_TRUE(q.Locate("TXT", "R1"));
    EXPECT_EQ(q.valueAt(0, q.FieldByName("DOBRO").Index()).toDouble(), 2.51);

    // Read again, the rows are calculated again.
    exec("UPDATE TIPOS SET VALOR = 3 WHERE CODIGO = 2");
    // The commit closes the query, so the next Open fetches both rows again and the count goes
    // from 2 to 4.
    t.Commit();
    q.Open();
    EXPECT_EQ(calls, 4);
    q.Last();
    EXPECT_EQ(q.FieldByName("TXT").AsString(), "R2");
}

TEST_F(QueryTest, RepeatedAndQuotedParametersBindByName) {
    Transaction t(&db);
    Query ins(&db, &t);
    // The quoted ':N' is plain text. With N bound to O'BRIEN the stored name is "O'BRIEN:N", which
    // the second query reads back.
    ins.setSQL("INSERT INTO TIPOS (CODIGO, NOME, SIGLA) VALUES (:C, :N || ':N', :S)");
    ins.ParamByName("C").setAsInteger(1);
    // The lower-case name finds the parameter :N, so lookup ignores case.
    ins.ParamByName("n").setAsString("O'BRIEN");
    ins.ParamByName("S").setAsString("AB");
    ins.ExecSQL();

    Query q(&db, &t);
    q.setSQL("SELECT CODIGO, NOME FROM TIPOS WHERE (NOME STARTING WITH :N OR :N IS NULL) AND CODIGO = :C "
             "/* :IGNORED */ -- :ALSO\n AND SIGLA <> ':X'");
    // N is used twice in the statement but listed once, in order of first use; names inside
    // comments and quotes are left out.
    EXPECT_EQ(q.ParamNames(), (QStringList{"N", "C"}));
    q.ParamByName("N").setAsString("O'BR");
    q.ParamByName("C").setAsInteger(1);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("NOME").AsString(), QString("O'BRIEN:N"));
    q.Close();
    // With N empty, STARTING WITH yields unknown and the row is found by ":N IS NULL". This holds
    // only if both places receive the same NULL.
    q.ParamByName("N").Clear();
    q.Open();
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_THROW(q.ParamByName("IGNORED"), DbError);
}

TEST_F(QueryTest, NavigationFollowsEofAndBofRules) {
    Transaction t(&db);
    for (int i = 1; i <= 3; ++i)
        exec(QString("INSERT INTO TIPOS (CODIGO, NOME) VALUES (%1, 'N%1')").arg(i));
    Query q(&db, &t);
    q.setSQL("SELECT CODIGO, NOME FROM TIPOS ORDER BY CODIGO");
    q.Open();
    EXPECT_TRUE(q.Bof());
    EXPECT_FALSE(q.Eof());
    QStringList seen;
    // Next on the last row sets Eof without moving the cursor. This ends the loop with the third
    // row still current.
    for (q.First(); !q.Eof(); q.Next())
        seen << q.FieldByName("NOME").AsString();
    EXPECT_EQ(seen, (QStringList{"N1", "N2", "N3"}));
    EXPECT_EQ(q.RecNo(), 3); // stays on the last row
    // Prior after Eof lands on row 2 and not on row 3, because the cursor had never left the last
    // row.
    q.Prior();
    EXPECT_EQ(q.RecNo(), 2);
    q.First();
    q.Prior();
    EXPECT_TRUE(q.Bof());
    EXPECT_EQ(q.RecNo(), 1);
    EXPECT_TRUE(q.Locate("NOME", "n3", int(LocateOption::CaseInsensitive)));
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 3);
    EXPECT_TRUE(q.Locate("CODIGO", "2"));
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_FALSE(q.Locate("NOME", "N9"));
    // A search that finds nothing leaves the cursor where it was.
    EXPECT_EQ(q.RecNo(), 2);

    Query empty(&db, &t);
    empty.setSQL("SELECT CODIGO FROM TIPOS WHERE CODIGO < 0");
    empty.Open();
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_TRUE(empty.IsEmpty());
    // An empty result still has its fields; they read as NULL, so callers may read them without a
    // current row.
    EXPECT_TRUE(empty.FieldByName("CODIGO").IsNull());
}

TEST_F(QueryTest, RowsSpanningManyChunksSurviveReopenWithReusedMemory) {
    // One statement fills the table on the server, sparing 20,000 separate inserts.
    exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20000) DO BEGIN "
         "INSERT INTO TIPOS (CODIGO, NOME, VALOR) VALUES (:I, 'NOME ' || :I, :I * 0.01); I = I + 1; END END");
    Transaction t(&db);
    {
        Query q(&db, &t);
        q.setSQL("SELECT CODIGO, NOME, VALOR FROM TIPOS ORDER BY CODIGO");
        q.Open();
        ASSERT_EQ(q.RecordCount(), 20000);
        // Row positions count from zero, so position 4096 holds key 4097. The first, the last and
        // neighbouring positions are read directly, without moving the cursor.
        for (int r : {0, 4095, 4096, 12345, 19999}) {
            EXPECT_EQ(q.valueAt(r, 0).toInt(), r + 1);
            EXPECT_EQ(q.valueAt(r, 1).toString(), QString("NOME %1").arg(r + 1));
        }
    }
    // Read after the block has destroyed the first query, when its chunks have gone back to the
    // pool.
    const size_t pooled = RowStore::pooledChunks();
    EXPECT_GE(pooled, 4u); // the closed query's memory is kept for the next one

    // A narrower row in the same memory: nothing of the earlier rows shows through.
    Query q(&db, &t);
    q.setSQL("SELECT CODIGO, SIGLA FROM TIPOS WHERE CODIGO > 10000 ORDER BY CODIGO DESC");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 10000);
    // Opening the second query took chunks out of the pool, which shows that memory was reused and
    // that the NULL checks below are meaningful.
    EXPECT_LT(RowStore::pooledChunks(), pooled);
    EXPECT_EQ(q.valueAt(0, 0).toInt(), 20000);
    EXPECT_EQ(q.valueAt(9999, 0).toInt(), 10001);
    EXPECT_TRUE(q.FieldByName("SIGLA").IsNull());
    q.Last();
    EXPECT_TRUE(q.FieldByName("SIGLA").IsNull());
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 10001);
}

// Rows fill each chunk whatever their length: a report of 100,000 rows of 602 bytes takes 58 chunks of
// 1 MB, within the pool kept for the next query, and every row reads back where it was written.
TEST(RowStoreTest, RowsOfAnyLengthPackTheChunks) {
    // The lengths cover a row that does not divide a chunk evenly, one shorter than the index
    // written into it, one that divides it evenly, and one larger than a whole chunk.
    for (unsigned len : {602u, 1u, 4096u, unsigned(RowStore::kChunkBytes) + 10u}) {
        SCOPED_TRACE(len);
        RowStore s;
        s.reset(len);
        // A row larger than a chunk needs about a megabyte by itself, so three are enough.
        const size_t rows = len > RowStore::kChunkBytes ? 3 : 100000;
        for (size_t i = 0; i < rows; ++i) {
            // next() only hands out the space; the row counts once commit() is called. Each row
            // carries its own index, as many bytes of it as fit.
            char* r = s.next();
            std::memcpy(r, &i, std::min<size_t>(len, sizeof i));
            s.commit();
        }
        (void)s.next(); // a fetch that found no row takes no row
        ASSERT_EQ(s.size(), rows);
        const size_t perChunk = std::max<size_t>(1, RowStore::kChunkBytes / len);
        // The rounded-up quotient is the tightest packing. The extra one allows for a chunk opened
        // by the last next(), which was not committed.
        EXPECT_LE(s.chunkCount(), (rows + perChunk - 1) / perChunk + 1);
        for (size_t i : {size_t(0), rows / 2, rows - 1}) {
            size_t back = 0;
            std::memcpy(&back, s.row(i), std::min<size_t>(len, sizeof back));
            // A one-byte row keeps only the low byte of the index, so the mask is 255 and row
            // 99999 reads back as 159. For rows of eight bytes or more the whole index is
            // compared.
            const size_t mask = len >= sizeof back ? ~size_t(0) : (size_t(1) << (8 * len)) - 1;
            EXPECT_EQ(back, i & mask);
        }
    }
}

class UpdateSqlTest : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        exec("INSERT INTO TIPOS (CODIGO, NOME, VALOR, SIGLA) VALUES (1, 'ORIGINAL', 10, 'AA')");
    }
};

TEST_F(UpdateSqlTest, PostWritesThroughWrittenOutStatementsAndOnlyChangedColumns) {
    Transaction t(&db);
    Query q(&db, &t);
    UpdateSql up;
    // Parameters with the OLD_ prefix take the value the row had when it was read, so a changed
    // key would still find its row.
    up.ModifySQL = "update TIPOS set NOME = :NOME, VALOR = :VALOR, SIGLA = :SIGLA where CODIGO = :OLD_CODIGO";
    up.InsertSQL = "insert into TIPOS (CODIGO, NOME, VALOR) values (:CODIGO, :NOME, :VALOR)";
    up.DeleteSQL = "delete from TIPOS where CODIGO = :OLD_CODIGO";
    q.setUpdateObject(&up);
    q.setSQL("SELECT CODIGO, NOME, VALOR, SIGLA FROM TIPOS ORDER BY CODIGO");
    q.Open();

    q.Edit();
    q.FieldByName("NOME").setAsString("ALTERADO");
    // Meanwhile another window changes VALOR: our save must not undo it.
    exec("UPDATE TIPOS SET VALOR = 99, SIGLA = 'ZZ' WHERE CODIGO = 1");
    // Only NOME was edited, so the statement is narrowed to that column. Written out in full it
    // would put back VALOR 10 and SIGLA 'AA' as they were read.
    q.Post();
    EXPECT_EQ(q.State(), DataSetState::Browse);
    // Makes the save visible to other transactions and keeps q open for the next edit, which a
    // hard commit would not.
    t.CommitRetaining();

    q.Append();
    q.FieldByName("CODIGO").setAsInteger(2);
    q.FieldByName("NOME").setAsString("NOVO");
    q.FieldByName("VALOR").setAsString("1.234,56");
    q.Post();
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_EQ(q.RecordCount(), 2);
    t.CommitRetaining();

    Transaction other(&db);
    Query check(&db, &other);
    check.setSQL("SELECT CODIGO, NOME, VALOR, SIGLA FROM TIPOS ORDER BY CODIGO");
    check.Open();
    EXPECT_EQ(check.FieldByName("NOME").AsString(), QString("ALTERADO"));
    EXPECT_EQ(check.FieldByName("VALOR").AsFloat(), 99.0);
    EXPECT_EQ(check.FieldByName("SIGLA").AsString(), QString("ZZ"));
    check.Next();
    EXPECT_EQ(check.FieldByName("NOME").AsString(), QString("NOVO"));
    EXPECT_EQ(check.FieldByName("VALOR").AsFloat(), 1234.56);
    check.Close();

    q.First();
    q.Delete();
    EXPECT_EQ(q.RecordCount(), 1);
    // After the delete, the cursor stands on the row that followed.
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 2);
    t.Commit();
    // The Transaction named other is never committed here, yet reopening the query must show the
    // delete committed by t.
    check.Open();
    EXPECT_EQ(check.RecordCount(), 1);
}

TEST_F(UpdateSqlTest, GeneratedStatementsFromTableAndKey) {
    Transaction t(&db);
    Query q(&db, &t);
    UpdateSql up("TIPOS", {"CODIGO"});
    q.setUpdateObject(&up);
    // CALC is no column of TIPOS, so the generated statements must leave it out or the server
    // would refuse them.
    q.setSQL("SELECT T.CODIGO, T.NOME, T.VALOR, 'X' AS CALC FROM TIPOS T ORDER BY T.CODIGO");
    q.Open();
    q.Edit();
    q.FieldByName("VALOR").setAsFloat(12.5);
    exec("UPDATE TIPOS SET NOME = 'DE OUTRO' WHERE CODIGO = 1");
    q.Post();
    // The refresh re-reads what the database holds now.
    EXPECT_EQ(q.FieldByName("NOME").AsString(), QString("DE OUTRO"));
    EXPECT_EQ(q.FieldByName("CALC").AsString(), QString("X"));

    q.Insert();
    q.FieldByName("CODIGO").setAsInteger(5);
    q.FieldByName("NOME").setAsString("CINCO");
    q.Post();
    t.Commit();

    Query check(&db, &t);
    check.setSQL("SELECT CODIGO, NOME, VALOR FROM TIPOS ORDER BY CODIGO");
    check.Open();
    EXPECT_EQ(check.FieldByName("VALOR").AsFloat(), 12.5);
    check.Next();
    EXPECT_EQ(check.FieldByName("CODIGO").AsInteger(), 5);
    // VALOR was never set in the new record, so it is stored as NULL and not as zero.
    EXPECT_TRUE(check.FieldByName("VALOR").IsNull());
}

TEST_F(UpdateSqlTest, EventsCancelAndAbort) {
    Transaction t(&db);
    Query q(&db, &t);
    UpdateSql up("TIPOS", {"CODIGO"});
    q.setUpdateObject(&up);
    q.setSQL("SELECT CODIGO, NOME FROM TIPOS");
    QStringList log;
    q.OnNewRecord = [&](Query& d) {
        log << "new";
        d.FieldByName("NOME").setAsString("PADRAO");
    };
    q.BeforePost = [&](Query& d) {
        log << "beforePost";
        // Abort leaves Post with EAbort before anything is written, so AfterPost does not run and
        // the log ends at "beforePost".
        if (d.FieldByName("NOME").AsString().isEmpty()) Abort();
    };
    q.AfterPost = [&](Query&) { log << "afterPost"; };
    q.Open();
    q.Insert();
    EXPECT_EQ(q.FieldByName("NOME").AsString(), QString("PADRAO"));
    q.FieldByName("NOME").Clear();
    q.FieldByName("CODIGO").setAsInteger(3);
    EXPECT_THROW(q.Post(), EAbort);
    EXPECT_EQ(q.State(), DataSetState::Insert); // the record stays in edit
    q.Cancel();
    // Cancel drops the new record and returns to the row that was there before.
    EXPECT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("CODIGO").AsInteger(), 1);
    EXPECT_EQ(log, (QStringList{"new", "beforePost"}));

    q.Edit();
    q.FieldByName("NOME").setAsString("X");
    EXPECT_TRUE(q.Modified());
    q.Cancel();
    EXPECT_EQ(q.FieldByName("NOME").AsString(), QString("ORIGINAL"));
    EXPECT_THROW(q.FieldByName("NOME").setAsString("FORA DE EDICAO"), DbError);
}

TEST_F(UpdateSqlTest, RestrictAssignmentsKeepsChangedOnes) {
    const QString sql = "update T set A = :A, B = coalesce(:B, 0), C = CURRENT_DATE, D = :D where K = :OLD_K";
    // An assignment stays when its parameter is in the list, and so does one without a parameter,
    // such as CURRENT_DATE. The comma inside coalesce(:B, 0) must not split the assignment.
    EXPECT_EQ(UpdateSql::restrictAssignments(sql, {"B"}),
              QString("update T set B = coalesce(:B, 0),\n  C = CURRENT_DATE where K = :OLD_K"));
    // No listed column is assigned, so the result is empty: an assignment without a parameter is
    // not reason enough for an update.
    EXPECT_EQ(UpdateSql::restrictAssignments(sql, {"X"}), QString());
    EXPECT_EQ(UpdateSql::restrictAssignments(sql, {"a", "D"}),
              QString("update T set A = :A,\n  C = CURRENT_DATE,\n  D = :D where K = :OLD_K"));
}

TEST_F(QueryTest, CommitRetainingIsSeenByASecondAttachmentAtOnce) {
    Transaction t(&db);
    Query ins(&db, &t);
    ins.setSQL("INSERT INTO TIPOS (CODIGO, NOME) VALUES (1, 'GRAVADO')");
    ins.ExecSQL();

    Database second;
    second.Open(params);
    Transaction t2(&second);
    Query read(&second, &t2);
    read.setSQL("SELECT COUNT(*) AS N FROM TIPOS");
    read.Open();
    // The insert is still uncommitted, so the second attachment counts no row.
    EXPECT_EQ(read.FieldByName("N").AsInteger(), 0);
    read.Close();

    t.CommitRetaining();
    EXPECT_TRUE(t.InTransaction());
    read.Open();
    EXPECT_EQ(read.FieldByName("N").AsInteger(), 1);
    EXPECT_GE(db.UserNames().size(), 2);
    EXPECT_EQ(db.OtherAttachmentCount(), 1);
}

TEST_F(QueryTest, HardCommitClosesQueriesOfTheTransaction) {
    Transaction t(&db);
    Query q(&db, &t);
    q.setSQL("SELECT CODIGO FROM TIPOS");
    q.Open();
    EXPECT_TRUE(q.Active());
    t.Commit();
    EXPECT_FALSE(q.Active());
    EXPECT_FALSE(t.InTransaction());
    // Opening needs no StartTransaction from the caller after a hard commit.
    q.Open(); // starts the transaction again
    EXPECT_TRUE(t.InTransaction());
}

TEST_F(QueryTest, ForeignKeyRefusalIsRecognised) {
    exec("CREATE TABLE FILHO (CODIGO INTEGER NOT NULL PRIMARY KEY, CHTIPO INTEGER REFERENCES TIPOS(CODIGO))");
    exec("INSERT INTO TIPOS (CODIGO) VALUES (1)");
    exec("INSERT INTO FILHO VALUES (1, 1)");
    Transaction t(&db);
    Query q(&db, &t);
    UpdateSql up("TIPOS", {"CODIGO"});
    q.setUpdateObject(&up);
    q.setSQL("SELECT CODIGO FROM TIPOS");
    q.Open();
    try {
        q.Delete();
        FAIL() << "delete was not refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isForeignKeyViolation()) << e.message().toStdString();
        // Firebird's SQL code for a foreign key violation, raised because FILHO still refers to
        // the row.
        EXPECT_EQ(e.sqlCode(), -530);
        EXPECT_FALSE(e.isUniqueViolation());
    }
    EXPECT_EQ(q.RecordCount(), 1); // the row stays

    Query dup(&db, &t);
    dup.setSQL("INSERT INTO TIPOS (CODIGO) VALUES (1)");
    try {
        dup.ExecSQL();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isUniqueViolation());
        EXPECT_FALSE(e.isForeignKeyViolation());
    }
}

TEST_F(QueryTest, ErrorsCarryFirebirdsMessage) {
    Transaction t(&db);
    Query q(&db, &t);
    q.setSQL("SELECT NADA FROM TIPOS");
    try {
        q.Open();
        FAIL();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("NADA")) << e.message().toStdString();
        EXPECT_EQ(e.sqlCode(), -206);
    }
    // A query without a transaction accepts its text; the error comes only when it is opened.
    Query none(&db, nullptr);
    none.setSQL("SELECT 1 FROM RDB$DATABASE");
    EXPECT_THROW(none.Open(), DbError);
}
