/*
 * Checks a freshly created database: its tables, seeded rows, generated keys, foreign keys,
 * triggers and stored procedures, and that the shipped update scripts lead to the same level as
 * the creation files. Each fixture test opens its own TestDatabase and sends plain SQL through
 * small helpers that share one transaction, so a check sees what the test has just written. A
 * derived fixture adds a customer, a vehicle, a product and a service, on which the document tests
 * build orders, sales and purchases. Expected amounts are worked out by hand, so a change in a
 * trigger's rounding or order shows up as a difference.
 */
#include "AtualizacaoU.h"
#include "GlobaisU.h"
#include "Query.h"
#include "QueryRows.h"
#include "RotinasU.h"
#include "SchemaBuilder.h"
#include "Script.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <vector>

using namespace db;

// Gives each test an open database and one-line helpers for reading a single value or running a
// statement.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override { database.Open(copy.params()); }
    // Returns the first column of the first row as an integer, so it serves MAX, GEN_ID and key
    // look-ups as well as COUNT.
    int count(const QString& sql) {
        Query q(&database, &tr);
        q.setSQL(sql);
        q.Open();
        return q.Fields(0).AsInteger();
    }
    // Runs in the shared transaction. A refused statement throws DbError out of this helper, which
    // the tests on foreign keys catch, and the rows written earlier stay visible afterwards.
    void exec(const QString& sql) {
        Query q(&database, &tr);
        q.setSQL(sql);
        q.ExecSQL();
    }
    // First column of the first row as a money value.
    double amount(const QString& sql) {
        Query q(&database, &tr);
        q.setSQL(sql);
        q.Open();
        return q.Fields(0).AsCurrency();
    }
    // First column of the first row as text, for descriptions and for codes whose leading zeros
    // matter.
    QString text(const QString& sql) {
        Query q(&database, &tr);
        q.setSQL(sql);
        q.Open();
        return q.Fields(0).AsString();
    }

    // The order of these three members is needed: the transaction refers to the database, and the
    // database has the copied file open. They are destroyed in reverse, so the transaction ends
    // before the connection and the connection before the copy.
    TestDatabase copy;
    Database database;
    Transaction tr{&database};
};

TEST_F(SchemaTest, EveryCoreTableExists) {
    const char* tables[] = {"TBL_CONFIG",
                            "TBL_SCRIPTS",
                            "TBL_ACESSO",
                            "TBL_HIST_CADASTRO",
                            "TBL_PERMISSAO",
                            "TBL_GRUPO_PERMISSAO",
                            "TBL_USUARIO",
                            "TBL_GRUPO",
                            "TBL_DADOS",
                            "TBL_FILTRO_SIMPLES",
                            "TBL_GRID_QTDLINHAS",
                            "TBL_GRID_COLUNAS",
                            "TBL_TEMP_NFE",
                            "TBL_FERIADO_DATA",
                            "TBL_CONFIG_AGENDA",
                            "TBL_CONFIG_EMAIL",
                            "TBL_SCRIPS_EXECROTINAS",
                            "TBL_HABILITA_BOTOESMENU",
                            "TBL_AGENDA",
                            "TBL_PENDENCIA",
                            "TBL_CLIENTE"};
    // RDB$RELATIONS is Firebird's own list of tables and holds unquoted names in upper case, so
    // the names above must be written that way.
    for (const char* t : tables)
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'").arg(t)),
                  1)
            << t;
}

// The list compared below has a single element, so TBL_SCRIPTS must hold exactly one row. Its two
// columns arrive joined by a bar, file name first, and the number must be the one Numero_Script
// reads from that same name.
TEST_F(SchemaTest, SeededRowsLetANewDatabaseStart) {
    // The level the creation files build is the program's: a new database is offered no update.
    EXPECT_EQ(queryRows(database, "SELECT ARQUIVO, NR_SCRIPT FROM TBL_SCRIPTS"),
              QStringList{QString("%1.SQL|%2").arg(Nivel_Script).arg(Numero_Script(Nivel_Script + ".SQL"))});
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_TEMP_NFE WHERE CODIGO = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_DADOS"), 1);
    EXPECT_EQ(count("SELECT MAX(CODIGO) FROM TBL_SCRIPS_EXECROTINAS"), 13);

    Query u(&database, &tr);
    u.setSQL("SELECT U.SENHA, U.ATIVO, G.TIPO FROM TBL_USUARIO U JOIN TBL_GRUPO G ON G.CODIGO = U.CHGRUPO "
             "WHERE U.LOGIN = 'ADMINISTRADOR'");
    u.Open();
    // Also proves the joined group exists, since a user without one would drop out of the result.
    // The fields are read only after this check, as there would be no row to read from.
    ASSERT_EQ(u.RecordCount(), 1);
    // The first 30 hex digits of the MD5 of "TORVE", the first-access password.
    EXPECT_EQ(u.FieldByName("SENHA").AsString(), QString("ef5d6ed1d144a0d4f768c00c962b0e"));
    // The line above pins the stored text; this one ties it to the function. Changing the digest
    // without the seed would lock the first user out of a new database.
    EXPECT_EQ(u.FieldByName("SENHA").AsString(), Senha_Digest("TORVE"));
    EXPECT_EQ(u.FieldByName("TIPO").AsString(), QString("A"));
}

// The program's level is reached by the newest update script, named as the seed and the program name
// the level (equal widths, so the highest name is the highest level), which records itself.
TEST(UpdateScriptFiles, TheNewestScriptBringsADatabaseToTheProgramsLevel) {
    // Reads the scripts from the source tree through a path fixed at build time, so the shipped
    // files themselves are tested. The name filter ignores case, which is why the comparisons
    // below convert to upper case.
    const QDir folder(QStringLiteral(VELK_SOURCE_DIR "/database/updates"));
    const QStringList files = folder.entryList({"*.sql"}, QDir::Files, QDir::Name);
    // Stops here on an empty folder, because last() and first() below need at least one element.
    ASSERT_FALSE(files.isEmpty()) << folder.path().toStdString();
    const QString level = Nivel_Script + ".SQL";
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // The first five characters are the prefix up to and including the dash. This comparison
        // is case-sensitive, so a script whose prefix is in lower case fails here although the
        // folder filter lets it in.
        EXPECT_TRUE(file.startsWith(Nivel_Script.left(5)));
        EXPECT_GT(Numero_Script(file), 0);
        // A name of another width would break the sort: 'X-99.SQL' comes after 'X-126.SQL', and
        // last() would then return the older script.
        EXPECT_EQ(file.size(), level.size());
    }
    EXPECT_EQ(files.last().toUpper(), level);
    // The oldest script shipped is the one the program takes for its first.
    EXPECT_EQ(files.first().toUpper(), Nivel_Script_Inicial + ".SQL");
    QFile newest(folder.filePath(files.last()));
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(newest.readAll());
    // Keeps the last statement that is not a COMMIT. The level has to be recorded at the end of
    // the script, after the changes it vouches for; an empty script leaves this string empty and
    // fails the checks below.
    QString last;
    // simplified() turns line breaks and runs of blanks into single spaces, so the checks do not
    // depend on how the script is laid out.
    for (const ScriptStatement& st : Script::Split(text))
        if (st.text.simplified().toUpper() != "COMMIT") last = st.text.simplified();
    EXPECT_TRUE(last.startsWith("UPDATE OR INSERT INTO TBL_SCRIPTS")) << last.toStdString();
    EXPECT_TRUE(last.contains("'" + level + "'")) << last.toStdString();
    // Matching on the file name updates the script's row when it is already there instead of
    // adding a second one.
    EXPECT_TRUE(last.endsWith("MATCHING (ARQUIVO)")) << last.toStdString();
}

// The inserts leave the key column out, and a key above zero shows that the database supplied it.
// Some counts have no other condition, so they also rely on the seed having no rows in those
// tables.
TEST_F(SchemaTest, DatabaseAssignedKeysFillThemselves) {
    exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('X_TESTE', '1')");
    exec("INSERT INTO TBL_ACESSO (CH_COD_USUARIO, DT_ACESSO, TIPO) VALUES (1, CURRENT_TIMESTAMP, 'E')");
    exec("INSERT INTO TBL_HIST_CADASTRO (CH_COD_USUARIO, DATA_HORA, TIPO, NOME_TELA, CODIGO_TELA) "
         "VALUES (1, CURRENT_TIMESTAMP, 'I', 'TESTE', 1)");
    exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA) VALUES (1, 9999, 'X')");
    exec("INSERT INTO TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) VALUES (1, 30, 'S')");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_CONFIG WHERE ITEM_CONFIG = 'X_TESTE' AND CODIGO > 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_ACESSO WHERE COD_ACESSO > 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_HIST_CADASTRO WHERE COD_HIST_CADASTRO > 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_PERMISSAO WHERE NUM_TELA = 9999 AND COD_PERMISSAO > 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_CONFIG_AGENDA WHERE COD_CONFIG_AGENDA > 0"), 1);
}

TEST_F(SchemaTest, DeletingAReferencedRowIsRefused) {
    // Group 1 is seeded and has users. Reaching the line after the delete means the foreign key is
    // missing, and FAIL() then ends the test at once.
    try {
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO = 1");
        FAIL() << "group with users deleted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isForeignKeyViolation()) << e.message().toStdString();
    }
    // The refused delete must leave the row in place and the shared transaction still usable for
    // this query.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_GRUPO WHERE CODIGO = 1"), 1);
}

TEST_F(SchemaTest, EveryTableTheWindowsReadExists) {
    const char* tables[] = {
        // read by the core's windows
        "TBL_PRODUTO", "TBL_PECA", "TBL_OS", "TBL_SERVICO", "TBL_SERVICOP", "TBL_PECA_OR", "TBL_SERVICO_OR",
        "TBL_ORCAMENTO", "TBL_VENDA", "TBL_ITENS_VENDA", "TBL_COMPRA", "TBL_MOVIMENTO", "TBL_CONTAS_FIN",
        "TBL_CONTAS", "TBL_GRUPO_RD", "TBL_TIPO_FATURA", "TBL_CONDPAG", "TBL_ITENS_CONDPAG", "TBL_KIT",
        "TBL_KIT_PROD", "TBL_KIT_SERV", "TBL_ITENS_BOLETO", "TBL_CARGO", "TBL_AGREVISAO", "TBL_NF_PAIS_BACEN",
        "TBL_NF_MUNICIPIO_IBGE",
        // read and written back by the movement editor
        "TBL_ITENS_MOV", "TBL_ITENS_MOV_BACKUP", "TBL_COMISSAOFUNC", "TBL_COMISSAOVEND", "TBL_BORDERO_ITENS",
        "TBL_BORDERO_FORMASPAG", "TBL_CONTRATO_FAC_ITENS",
        // the tables their foreign keys and procedures need
        "TBL_GRUPO_PROD", "TBL_SUBGRUPO", "TBL_CATEGORIA_PROD", "TBL_UNIDADE", "TBL_UNIDADE_BASE",
        "TBL_GRUPO_SERV", "TBL_SUBGRUPO_SERV", "TBL_ITENS_COMPRA", "TBL_BOLETO", "TBL_CONFBOLETO",
        "TBL_BANCOBOLETO", "TBL_CLASSIF_FISCAL", "TBL_CLASSIF_FISCAL_CAPITULO", "TBL_CLASSIF_FISCAL_SECAO",
        "TBL_SITUACAO_TRIB", "TBL_NATUREZA_OP", "TBL_NF_ORIGEM_MERCADORIA", "TBL_NF_GRUPOTRIB_ICMS",
        "TBL_NF_GRUPOTRIB_IPI", "TBL_NF_GRUPOTRIB_PISCOFINS"};
    for (const char* t : tables)
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'").arg(t)),
                  1)
            << t;
    // Procedures are listed in a system table of their own, so they need a separate look-up.
    for (const char* p : {"CONTA_ESTOQUE", "HIST_PRODUTO", "HIST_SERVICO", "CALCULA_OS", "CALCULA_ORCAMENTO"})
        EXPECT_EQ(
            count(QString("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = '%1'").arg(p)), 1)
            << p;
}

TEST_F(SchemaTest, FinanceSystemRowsMatchTheConfiguredDefaults) {
    // Conditions 1 to 10, each with terms adding up to 100 %; 1 is at sight.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_CONDPAG C WHERE C.CODIGO BETWEEN 1 AND 10 AND "
                    "(SELECT SUM(I.PERCENTUAL) FROM TBL_ITENS_CONDPAG I WHERE I.CHCONDPAG = C.CODIGO) = 100"),
              10);
    // The longest term of condition 1 is zero days, so none of its parts falls due later.
    EXPECT_EQ(count("SELECT MAX(PRAZO) FROM TBL_ITENS_CONDPAG WHERE CHCONDPAG = 1"), 0);
    EXPECT_EQ(text("SELECT DESCRICAO FROM TBL_CONDPAG WHERE CODIGO = 10"), QString("CORTESIA"));

    // Each default of TBL_CONFIG names an existing row of the right kind.
    EXPECT_EQ(text("SELECT F.DESCRICAO FROM TBL_CONFIG C JOIN TBL_CONTAS_FIN F "
                   "ON F.COD_CONTAS_FIN = CAST(C.VALOR_CONFIG AS INTEGER) WHERE C.ITEM_CONFIG = 'BANCO_PD'"),
              QString("CAIXA"));
    EXPECT_EQ(
        text("SELECT T.DESCRICAO FROM TBL_CONFIG C JOIN TBL_TIPO_FATURA T "
             "ON T.COD_TIPO_FATURA = CAST(C.VALOR_CONFIG AS INTEGER) WHERE C.ITEM_CONFIG = 'TIPO_FAT_PD'"),
        QString("DINHEIRO"));
    // Pairs a setting with the description of the chart entry it must lead to. The key itself is
    // not fixed here, so the seed may renumber entries as long as the setting follows.
    struct Entry {
        const char* item;
        const char* name;
    };
    for (const Entry& e : {Entry{"CONTA_PD_DEVOLUCAO", "DEVOLUCAO MERCADORIA / ENTRADA"},
                           Entry{"CONTA_PD_COMISSAO_FUNC", "COMISSAO - FUNC.OPERACIONAL"},
                           Entry{"CONTA_PD_COMISSAO_VENDEDOR", "COMISSAO - VENDEDORES"}}) {
        Query q(&database, &tr);
        q.setSQL("SELECT K.DESCRICAO, G.TIPO FROM TBL_CONFIG C "
                 "JOIN TBL_CONTAS K ON K.COD_CONTA = CAST(C.VALOR_CONFIG AS INTEGER) "
                 "JOIN TBL_GRUPO_RD G ON G.COD_GRUPO_RD = K.CH_COD_GRUPO_RD WHERE C.ITEM_CONFIG = :item");
        q.ParamByName("item").setAsString(e.item);
        q.Open();
        // Exactly one row means that the setting exists once, that its value is a valid entry key
        // and that the entry belongs to a group.
        ASSERT_EQ(q.RecordCount(), 1) << e.item;
        EXPECT_EQ(q.FieldByName("DESCRICAO").AsString(), QString::fromUtf8(e.name)) << e.item;
        // D marks the expense side, as in the transfer check below; the goods return and both
        // commissions must be booked there.
        EXPECT_EQ(q.FieldByName("TIPO").AsString(), QString("D")) << e.item;
    }
    // The transfer finds its entry once in an expense group and once in a revenue group.
    for (const char* kind : {"D", "C"})
        EXPECT_EQ(
            count(QString(
                      "SELECT COUNT(*) FROM TBL_CONTAS K JOIN TBL_GRUPO_RD G ON G.COD_GRUPO_RD = "
                      "K.CH_COD_GRUPO_RD WHERE K.DESCRICAO = 'TRANSF. ENTRE CONTAS-BANCO' AND G.TIPO = '%1'")
                      .arg(kind)),
            1)
            << kind;
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_TIPO_FATURA WHERE DESCRICAO = 'TRANSF. ENTRE CONTAS-BANCO'"),
              1);
}

TEST_F(SchemaTest, ReferenceRowsAreSeededAndGeneratorsStandPastThem) {
    EXPECT_EQ(text("SELECT DESCRICAO FROM TBL_GRUPO_PROD WHERE CODIGO = 1"), QString("GERAL"));
    EXPECT_EQ(text("SELECT SIGLA FROM TBL_UNIDADE WHERE CODIGO = 1"), QString("UN"));
    EXPECT_EQ(text("SELECT PAIS FROM TBL_NF_PAIS_BACEN WHERE CODIGO_PAIS = '1058'"), QString("BRASIL"));
    EXPECT_EQ(text("SELECT SIGLA_UF FROM TBL_NF_MUNICIPIO_IBGE WHERE MUNICIPIO = '9999999'"), QString("EX"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_CLASSIF_FISCAL_SECAO"), 21);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_CLASSIF_FISCAL_CAPITULO"), 96);
    // DISTINCT counts different codes, so a code seeded twice cannot hide a missing one.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT NUMERO) FROM TBL_NF_ORIGEM_MERCADORIA"), 9);
    // Every tax has its codes; the transport natures the NF-e editor offers are there and active (5350 and
    // 6350 are group headings, not natures).
    for (const char* tax : {"ICMS", "ICMS_CSOSN", "IPI", "PIS", "COFINS"})
        EXPECT_GE(
            count(QString("SELECT COUNT(*) FROM TBL_SITUACAO_TRIB WHERE IMP_TRIBUTACAO = '%1'").arg(tax)), 10)
            << tax;
    // 15 is 5351 to 5357, 6351 to 6357 and 7358, that is 7 + 7 + 1. The ranges start at the two
    // headings on purpose: if those were seeded as active natures, the count would be 17.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM TBL_NATUREZA_OP WHERE ATIVO = 'A' AND (CFOP BETWEEN '5350' AND '5357' "
              "OR CFOP BETWEEN '6350' AND '6357' OR CFOP = '7358')"),
        15);
    // Counts the rows whose type disagrees with the first digit of their code, so zero means that
    // all agree. For example 5102 must be 'SDE' and 1102 'EDE'; a first digit not listed falls to
    // 'SEX'.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_NATUREZA_OP WHERE TIPO <> CASE SUBSTRING(CFOP FROM 1 FOR 1) "
                    "WHEN '1' THEN 'EDE' WHEN '2' THEN 'EFE' WHEN '3' THEN 'EEX' WHEN '5' THEN 'SDE' "
                    "WHEN '6' THEN 'SFE' ELSE 'SEX' END"),
              0);
    // Each entry is the row key and the bank number. The number is compared as text, so '001' must
    // keep its zeros.
    for (const char* slip : {"1:001", "3:104", "5:237", "6:341"}) {
        const QStringList p = QString(slip).split(':');
        EXPECT_EQ(text("SELECT NUM_BANCO FROM TBL_BANCOBOLETO WHERE CODIGO = " + p[0]), p[1]) << slip;
    }

    // A key the program takes next never collides with a seeded row.
    struct Seeded {
        // The generator is named separately because its name does not follow from the table's:
        // some begin with COD_ and others with GEN_COD_.
        const char* table;
        const char* key;
        const char* generator;
    };
    const Seeded seeded[] = {{"TBL_CONDPAG", "CODIGO", "COD_CONDPAG"},
                             {"TBL_ITENS_CONDPAG", "CODIGO", "COD_ITENS_CONDPAG"},
                             {"TBL_GRUPO_RD", "COD_GRUPO_RD", "GEN_COD_GRUPO_RD"},
                             {"TBL_CONTAS", "COD_CONTA", "COD_CONTA"},
                             {"TBL_TIPO_FATURA", "COD_TIPO_FATURA", "GEN_COD_TIPO_FATURA"},
                             {"TBL_CONTAS_FIN", "COD_CONTAS_FIN", "COD_CONTAS_FIN"},
                             {"TBL_GRUPO_PROD", "CODIGO", "COD_GRUPO_PROD"},
                             {"TBL_UNIDADE", "CODIGO", "COD_UNIDADE"},
                             {"TBL_SITUACAO_TRIB", "CODIGO", "COD_SITUACAO_TRIB"},
                             {"TBL_NATUREZA_OP", "CODIGO", "COD_NATUREZA_OP"},
                             {"TBL_NF_ORIGEM_MERCADORIA", "CODIGO", "GEN_COD_NF_ORIGEM_MERCADORIA"},
                             {"TBL_CLASSIF_FISCAL_SECAO", "CODIGO", "GEN_COD_CLASSIF_FISCAL_SECAO"},
                             {"TBL_CLASSIF_FISCAL_CAPITULO", "CODIGO", "GEN_COD_CLASSIF_FISCAL_CAPITULO"}};
    for (const Seeded& s : seeded) {
        const int top = count(QString("SELECT MAX(%1) FROM %2").arg(s.key, s.table));
        // Rules out an empty table, for which the generator check below could pass with zero on
        // both sides.
        EXPECT_GT(top, 0) << s.table;
        // GEN_ID with a step of 0 reads the generator without advancing it, and RDB$DATABASE
        // serves as a table of one row. Standing exactly at the highest key, the generator gives
        // top + 1 next; with conditions seeded up to 10, that is 11.
        EXPECT_EQ(count(QString("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(s.generator)), top) << s.table;
    }
    // The loop compares each generator only with its own table; these two fixed values also catch
    // rows added to or lost from the seed.
    EXPECT_EQ(count("SELECT GEN_ID(COD_CONTA, 0) FROM RDB$DATABASE"), 19);
    EXPECT_EQ(count("SELECT GEN_ID(COD_ITENS_CONDPAG, 0) FROM RDB$DATABASE"), 16);
}

// A customer with a vehicle, a product (cost 10.85), a catalogue service and a supplier.
class SchemaDocumentsTest : public SchemaTest {
protected:
    void SetUp() override {
        // The base fixture opens the database, so it must come before the inserts.
        SchemaTest::SetUp();
        // Fixed keys are used so that the helpers and tests can refer to these rows by number:
        // customer 1 and supplier 2. Customer 1 must exist before the vehicle that refers to it.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (1, 'JOAO', 'JOAO', "
             "1)");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (2, 'AUTOPECAS', "
             "'AP', 2)");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'ABC-1234', 1)");
        // The cost of 10.85 is the price of 10 plus 5 % IPI, 2.5 % freight and 1 % other expenses,
        // each taken on the price: 10 + 0.50 + 0.25 + 0.10.
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, PRECOCOMPRA, IPI_ENTRADA, "
             "PORC_FRETE, "
             "PORC_OUTRAS_DESP) VALUES (1, 'FILTRO DE OLEO', 'F-10', 1, 10, 5, 2.5, 1)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) "
             "VALUES (1, 'TROCA DE OLEO', 'S-1', 'A', 40)");
    }
    // Adds an order for customer 1 and vehicle 1 with ISS at 5 %. The key fills %1 first, and the
    // two-argument arg() then fills the markers that are left, so the chain's order must match the
    // numbering.
    void order(int key, const char* dataIn, const char* cancelled = "N") {
        exec(QString(
                 "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, DATAIN, PERC_ISS, CANCELADA) "
                 "VALUES (%1, 1, 1, 1, '%2', 5, '%3')")
                 .arg(key)
                 .arg(dataIn, cancelled));
    }
    // Type 2 is a sale and type 1 a quote. The date goes into both DATA and DT_FATURAMENTO, and
    // payment condition 2 is what later keeps that condition from being deleted.
    void sale(int key, int tipo, const char* data, const char* cancelled = "N") {
        exec(
            QString(
                "INSERT INTO TBL_VENDA (CODIGO, TIPO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, "
                "CANCELADA) VALUES (%1, %2, '%3', '%3', 1, 1, 2, '%4')")
                .arg(key)
                .arg(tipo)
                .arg(data, cancelled));
    }
    // `kind` tells a purchase (C) from a goods entry (N), and `tipo` D on an entry is a customer's
    // return. The document number has 15 characters, longer than the histories show, so their cut
    // can be tested.
    void purchase(int key, const char* kind, const char* tipo, const char* data) {
        exec(QString(
                 "INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, TIPO, NUM_NF, DATA, CHFORNECEDOR, "
                 "CHCONDPAG) VALUES (%1, '%2', '%3', 'NF-000000012345', '%4', 2, 1)")
                 .arg(key)
                 .arg(kind, tipo, data));
    }
};

TEST_F(SchemaDocumentsTest, DatabaseAssignedKeysAndDefaultsFillThemselves) {
    // The user and customer are given as 0, the value for "none"; the count below expects both to
    // be stored as NULL.
    exec("INSERT INTO TBL_AGREVISAO (DATA_ABERTURA, DATA_RETORNAR, DESCRICAO, CHVEICULO, CHUSUARIO, "
         "CH_COD_CLIENTE) "
         "VALUES ('2024-01-10', '2024-07-10', 'REVISAO 10.000 KM', 1, 0, 0)");
    exec("INSERT INTO TBL_CARGO (DESCRICAO) VALUES ('MECANICO')");
    // No key is given here or for the slip that follows, yet the next statements refer to both as
    // 1. They therefore depend on these being the first rows of their tables, and the order of the
    // inserts cannot be changed.
    exec("INSERT INTO TBL_CONFBOLETO (PADRAO, CH_BANCOBOLETO, DESCRICAO, JUROS, MULTA, CEDENTE, ACEITE) "
         "VALUES ('S', 1, 'CONTA BB', 0, 0, 'OFICINA', 'N')");
    exec("INSERT INTO TBL_BOLETO (CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, PORC_JURO, "
         "CHCONFBOLETO) VALUES (1, 1, '2024-01-10', '2024-02-10', 0, 2, 1, 1)");
    // No movement 77 exists, so this insert also shows that a slip item may name a movement the
    // database does not hold.
    exec("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (1, 77, 50)");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_AGREVISAO WHERE CODIGO > 0 AND CHUSUARIO IS NULL "
                    "AND CH_COD_CLIENTE IS NULL"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_CARGO WHERE COD_CARGO > 0"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_ITENS_BOLETO WHERE CODIGO > 0"), 1);

    // Generator-keyed tables take the next key past their seed when the key comes empty.
    exec("INSERT INTO TBL_CONDPAG (DESCRICAO, TIPO) VALUES ('45 DIAS', 'N')");
    // The seed ends at condition 10 with its generator there, so the next key is 11.
    EXPECT_EQ(count("SELECT CODIGO FROM TBL_CONDPAG WHERE DESCRICAO = '45 DIAS'"), 11);

    // A movement inserted bare (as the transfer does) is live, open and its own group.
    exec("INSERT INTO TBL_MOVIMENTO (TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONTA_FIN, "
         "CH_COD_CONDPAG) "
         "VALUES ('D', 1, 1, 0, 0)");
    Query m(&database, &tr);
    m.setSQL("SELECT * FROM TBL_MOVIMENTO");
    m.Open();
    // Needs a seed without movements, since the query has no condition.
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_GT(m.FieldByName("COD_MOVIMENTO").AsInteger(), 0);
    // CH_MOV_PARC1 points to the first installment of a group. A movement inserted without it must
    // point to itself, so that a search by group finds it too.
    EXPECT_EQ(m.FieldByName("CH_MOV_PARC1").AsInteger(), m.FieldByName("COD_MOVIMENTO").AsInteger());
    EXPECT_EQ(m.FieldByName("EXCLUSAO").AsString(), QString("N"));
    EXPECT_EQ(m.FieldByName("BAIXA").AsString(), QString("N"));
    EXPECT_EQ(m.FieldByName("ORIGEM").AsInteger(), 0);
    EXPECT_FALSE(m.FieldByName("DT_CADASTRO").IsNull());
    // The account was sent as 0 and must come back as NULL, like the optional references above.
    EXPECT_TRUE(m.FieldByName("CH_COD_CONTA_FIN").IsNull());

    // An order is open, not cancelled and dated at registration; part lines always carry DT_INCLUSAO.
    order(1, "2024-03-10");
    // The line gives no DT_INCLUSAO, so the date can only come from the database.
    exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 20)");
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM TBL_OS WHERE PAG = 'N' AND CANCELADA = 'N' AND DT_CADASTRO IS NOT NULL"),
        1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_PECA WHERE DT_INCLUSAO IS NULL"), 0);
}

TEST_F(SchemaDocumentsTest, ReferencedRowsCannotBeDeleted) {
    sale(1, 2, "2024-03-10");
    exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (1, 1, 1, 20)");
    order(1, "2024-03-10");
    exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 40)");
    // Uses account 1 and invoice type 2, the two rows whose deletion is attempted below.
    exec("INSERT INTO TBL_MOVIMENTO (TIPO_DC, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONTA_FIN) "
         "VALUES ('C', 1, 2, 1)");
    // Without this link nothing would refer to tax situation 1, and its deletion below would
    // succeed.
    exec("UPDATE TBL_PRODUTO SET CHSITUACAO_TRIB = 1 WHERE CODIGO = 1");
    const char* deletes[] = {
        "DELETE FROM TBL_CONDPAG WHERE CODIGO = 2",            // used by the sale
        "DELETE FROM TBL_PRODUTO WHERE CODIGO = 1",            // on a sale line
        "DELETE FROM TBL_VENDA WHERE CODIGO = 1",              // has lines
        "DELETE FROM TBL_SERVICOP WHERE CODIGO = 1",           // on an order line
        "DELETE FROM TBL_VEICULO WHERE CODIGO = 1",            // has an order
        "DELETE FROM TBL_CONTAS_FIN WHERE COD_CONTAS_FIN = 1", // settles a movement
        "DELETE FROM TBL_TIPO_FATURA WHERE COD_TIPO_FATURA = 2",
        "DELETE FROM TBL_CLIENTE WHERE CODIGO = 1",
        "DELETE FROM TBL_SITUACAO_TRIB WHERE CODIGO = 1",  // a product's tax situation
        "DELETE FROM TBL_GRUPO_RD WHERE COD_GRUPO_RD = 4", // holds chart entries
    };
    for (const char* sql : deletes) {
        // Each statement has its own try, and ADD_FAILURE does not end the test, so one missing
        // foreign key does not hide the next. The error must be a foreign key violation; a
        // misspelt table name would also throw but would fail the check.
        try {
            exec(sql);
            ADD_FAILURE() << "deleted: " << sql;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isForeignKeyViolation()) << sql << ": " << e.message().toStdString();
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_CONDPAG WHERE CODIGO = 2"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_VENDA"), 1);

    // Kit lines and slip items go with their kit and slip.
    exec("INSERT INTO TBL_KIT (CODIGO, DESCRICAO, TIPO) VALUES (1, 'REVISAO', 'A')");
    exec("INSERT INTO TBL_KIT_PROD (CH_COD_KIT, CH_COD_PRODUTO, QTD, VALOR_UNIT) VALUES (1, 1, 1, 20)");
    exec("INSERT INTO TBL_KIT_SERV (CH_COD_KIT, CH_COD_SERV, QTD, VALOR_UNIT) VALUES (1, 1, 1, 40)");
    exec("DELETE FROM TBL_KIT WHERE CODIGO = 1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_KIT_PROD") + count("SELECT COUNT(*) FROM TBL_KIT_SERV"), 0);
}

TEST_F(SchemaDocumentsTest, LineAmountsAndDocumentTotalsAreKept) {
    // Product cost 10 + 0.50 + 0.25 + 0.10; automatic prices round halves away from zero.
    exec("UPDATE TBL_PRODUTO SET CALCULO_AUTOMATICO = 'S', PORC_LUCRO_VAREJO = 50, PORC_LUCRO_ATACADO = 20 "
         "WHERE CODIGO = 1");
    // Price 10 with 5 %, 2.5 % and 1 % added, each on the price itself; adding them one upon
    // another would give about 10.87.
    EXPECT_DOUBLE_EQ(amount("SELECT CUSTO_REAL FROM TBL_PRODUTO WHERE CODIGO = 1"), 10.85);
    // 10.85 with 50 % profit is 16.275, which rounds up to 16.28; wholesale with 20 % is exactly
    // 13.02.
    EXPECT_DOUBLE_EQ(amount("SELECT PRECOVENDA FROM TBL_PRODUTO WHERE CODIGO = 1"), 16.28);
    EXPECT_DOUBLE_EQ(amount("SELECT PRECOATACADO FROM TBL_PRODUTO WHERE CODIGO = 1"), 13.02);
    // With the automatic calculation off, a typed price must survive the update instead of being
    // worked out again from the cost.
    exec("UPDATE TBL_PRODUTO SET CALCULO_AUTOMATICO = 'N', PRECOVENDA = 19.90 WHERE CODIGO = 1");
    EXPECT_DOUBLE_EQ(amount("SELECT PRECOVENDA FROM TBL_PRODUTO WHERE CODIGO = 1"), 19.90);

    // Part line: 3 x 16.28 = 48.84, discount 1.01 (2.07 %), freight 2; cost from the product.
    order(1, "2024-03-10");
    exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO, VL_DESC, VL_FRETE) "
         "VALUES (1, 1, 1, 3, 16.28, 1.01, 2)");
    Query p(&database, &tr);
    p.setSQL("SELECT * FROM TBL_PECA WHERE CODIGO = 1");
    p.Open();
    // Gross 48.84 less 1.01 is 47.83, and freight brings it to 49.83. The percentage is derived
    // from the amount: 1.01 / 48.84 is 2.068 %, kept as 2.07. The cost total is 3 x 10.85 = 32.55.
    EXPECT_DOUBLE_EQ(p.FieldByName("VLSEM_DESC").AsCurrency(), 48.84);
    EXPECT_DOUBLE_EQ(p.FieldByName("PERC_DESC").AsCurrency(), 2.07);
    EXPECT_DOUBLE_EQ(p.FieldByName("VLCOM_DESC").AsCurrency(), 47.83);
    EXPECT_DOUBLE_EQ(p.FieldByName("VLTOTAL").AsCurrency(), 49.83);
    EXPECT_DOUBLE_EQ(p.FieldByName("PRECO_CUSTO").AsCurrency(), 10.85);
    EXPECT_DOUBLE_EQ(p.FieldByName("VLTOTALCUSTO").AsCurrency(), 32.55);

    // The order follows every line change.
    exec(
        "INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VL_DESC) VALUES (1, 1, 1, 1, 40, 4)");
    // Parts 49.83 plus the service at 40 - 4 = 36 give 85.83.
    EXPECT_DOUBLE_EQ(amount("SELECT VLTOTAL FROM TBL_OS WHERE CODIGO = 1"), 85.83);
    exec("UPDATE TBL_PECA SET QTD = 1 WHERE CODIGO = 1");
    // With one piece the line is 16.28 - 1.01 + 2 = 17.27. The discount stays the typed amount;
    // taking the stored 2.07 % again would give 17.94.
    EXPECT_DOUBLE_EQ(amount("SELECT VLTOTAL_PROD FROM TBL_OS WHERE CODIGO = 1"), 17.27);
    // One piece at 10.85; the service line adds nothing to the cost.
    EXPECT_DOUBLE_EQ(amount("SELECT VLTOTALCUSTO FROM TBL_OS WHERE CODIGO = 1"), 10.85);
    exec("DELETE FROM TBL_SERVICO WHERE CODIGO = 1");
    EXPECT_DOUBLE_EQ(amount("SELECT VLTOTAL FROM TBL_OS WHERE CODIGO = 1"), 17.27);
    // A typed total is replaced by the lines' sum.
    exec("UPDATE TBL_OS SET VLTOTAL = 999 WHERE CODIGO = 1");
    // The total is derived, so a direct update of it must not stick.
    EXPECT_DOUBLE_EQ(amount("SELECT VLTOTAL FROM TBL_OS WHERE CODIGO = 1"), 17.27);

    // Sale: the final discount comes off the value of the sale.
    sale(1, 2, "2024-03-10");
    // The final discount is set while the sale has no lines, so the total has to take it into
    // account when the line arrives.
    exec("UPDATE TBL_VENDA SET VL_DESC_FINAL = 5 WHERE CODIGO = 1");
    exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_DESC) VALUES (1, 1, 2, 25, 5)");
    // 2 x 25 less the line's discount of 5 is 45, and the final discount of 5 leaves 40. The
    // percentage of 10 is 5 out of the gross 50; both discounts together would make it 20.
    EXPECT_DOUBLE_EQ(amount("SELECT VLTOTAL_PROD FROM TBL_VENDA WHERE CODIGO = 1"), 45.0);
    EXPECT_DOUBLE_EQ(amount("SELECT PERC_DESC FROM TBL_VENDA WHERE CODIGO = 1"), 10.0);
    EXPECT_DOUBLE_EQ(amount("SELECT VLTOTAL FROM TBL_VENDA WHERE CODIGO = 1"), 40.0);

    // Goods entry: ST and IPI sum up from the lines; PIS and COFINS count only when asked.
    purchase(1, "N", "V", "2024-03-10");
    exec("UPDATE TBL_COMPRA SET VL_PIS = 1, VL_COFINS = 2, INC_PIS_COFINS_TOTAL = 'N' WHERE CODIGO = 1");
    exec("INSERT INTO TBL_ITENS_COMPRA (CHCOMPRA, CHPRODUTO, QTD, VL_UNIT, N21_VBCST, N23_VICMSST, O14_VIPI, "
         "CH_CFOP, CHSITUACAO_TRIB) VALUES (1, 1, 10, 10, 120, 6, 5, 0, 0)");
    EXPECT_DOUBLE_EQ(amount("SELECT VALOR_ICMS_ST FROM TBL_COMPRA WHERE CODIGO = 1"), 6.0);
    // Goods 100 plus ST 6 plus IPI 5 is 111. The ST base of 120 is only a base and is not added.
    EXPECT_DOUBLE_EQ(amount("SELECT TOTAL_NF FROM TBL_COMPRA WHERE CODIGO = 1"), 111.0);
    exec("UPDATE TBL_COMPRA SET INC_PIS_COFINS_TOTAL = 'S' WHERE CODIGO = 1");
    // Switching the flag alone must recalculate the total: 111 + 1 + 2 = 114, with no line
    // touched.
    EXPECT_DOUBLE_EQ(amount("SELECT TOTAL_NF FROM TBL_COMPRA WHERE CODIGO = 1"), 114.0);
    // The line was inserted with 0 in both references, which must be stored as NULL.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM TBL_ITENS_COMPRA WHERE CH_CFOP IS NULL AND CHSITUACAO_TRIB IS NULL"), 1);

    // Slip: worth its items; left without items it keeps the last value.
    exec("INSERT INTO TBL_CONFBOLETO (CODIGO, PADRAO, CH_BANCOBOLETO, DESCRICAO, JUROS, MULTA, CEDENTE, "
         "ACEITE) "
         "VALUES (1, 'S', 1, 'CONTA BB', 0, 0, 'OFICINA', 'N')");
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, "
         "CHCONFBOLETO) VALUES (1, 1, 1, '2024-01-10', '2024-02-10', 0, 2, 1, 1)");
    exec("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (1, 10, 30)");
    exec("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (1, 11, 20.5)");
    // 30 + 20.5; the 0 given when the slip was inserted is replaced by the sum.
    EXPECT_DOUBLE_EQ(amount("SELECT VALOR FROM TBL_BOLETO WHERE CODIGO = 1"), 50.5);
    exec("DELETE FROM TBL_ITENS_BOLETO WHERE CHMOVIMENTO = 10");
    EXPECT_DOUBLE_EQ(amount("SELECT VALOR FROM TBL_BOLETO WHERE CODIGO = 1"), 20.5);
    exec("DELETE FROM TBL_ITENS_BOLETO");
    EXPECT_DOUBLE_EQ(amount("SELECT VALOR FROM TBL_BOLETO WHERE CODIGO = 1"), 20.5);
    // An item's new value, and an item moved to another slip, count in both slips.
    exec("INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, PORC_MULTA, "
         "PORC_JURO, CHCONFBOLETO) VALUES (2, 1, 1, '2024-01-10', '2024-02-10', 0, 2, 1, 1)");
    exec("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (1, 12, 10)");
    exec("INSERT INTO TBL_ITENS_BOLETO (CHBOLETO, CHMOVIMENTO, VALOR) VALUES (1, 13, 5)");
    exec("UPDATE TBL_ITENS_BOLETO SET VALOR = 12.25 WHERE CHMOVIMENTO = 12");
    // 12.25 + 5. The 20.5 kept while the slip was empty must not be added to the new items.
    EXPECT_DOUBLE_EQ(amount("SELECT VALOR FROM TBL_BOLETO WHERE CODIGO = 1"), 17.25);
    // A move changes two sums in one update: slip 1 loses the 5 and slip 2 gains it, so the
    // trigger has to handle both the old and the new slip.
    exec("UPDATE TBL_ITENS_BOLETO SET CHBOLETO = 2 WHERE CHMOVIMENTO = 13");
    EXPECT_DOUBLE_EQ(amount("SELECT VALOR FROM TBL_BOLETO WHERE CODIGO = 1"), 12.25);
    EXPECT_DOUBLE_EQ(amount("SELECT VALOR FROM TBL_BOLETO WHERE CODIGO = 2"), 5.0);
}

// Builds one document of each kind that counts and one of each that must not, then compares the
// stock and both histories. The quantities left out are large or odd (50, 7 and 9), so a wrongly
// counted document is easy to recognise in the difference.
TEST_F(SchemaDocumentsTest, StockAndHistoriesCountOnlyLiveDocuments) {
    purchase(1, "C", "I", "2024-01-05"); // purchase: 10 in
    exec("INSERT INTO TBL_ITENS_COMPRA (CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) VALUES (1, 1, 10, 9)");
    purchase(2, "N", "D", "2024-02-01"); // customer's return: 1 in
    exec("INSERT INTO TBL_ITENS_COMPRA (CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) VALUES (2, 1, 1, 20)");
    sale(1, 2, "2024-03-01"); // sale: 3 out
    exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (1, 1, 3, 20)");
    sale(2, 1, "2024-03-02"); // quote: never counts
    exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (2, 1, 50, 20)");
    sale(3, 2, "2024-03-03", "S"); // cancelled sale
    exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (3, 1, 7, 20)");
    order(1, "2024-04-01"); // order parts: 2 out
    exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 2, 25)");
    exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO, VL_DESC) VALUES (1, 1, 1, 40, 4)");
    order(2, "2025-01-15"); // later order, outside the history period
    exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (2, 1, 1, 25)");
    exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (2, 1, 2, 40)");
    // A budget reserves nothing: its 9 pieces must appear neither in the stock nor in the history.
    exec("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG) VALUES (1, '2024-04-02', "
         "1, 1, 1)");
    exec("INSERT INTO TBL_PECA_OR (CHORCAMENTO, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 9, 25)");

    // The result is 5. The stock has no period, so the piece of the 2025 order counts here
    // although the history below leaves it out.
    EXPECT_DOUBLE_EQ(amount("SELECT ESTOQUE_REAL FROM CONTA_ESTOQUE(1)"), 10 + 1 - 3 - 2 - 1);
    // An unknown product still returns a row with zero rather than none or a null.
    EXPECT_DOUBLE_EQ(amount("SELECT ESTOQUE_REAL FROM CONTA_ESTOQUE(999)"), 0.0);

    struct Row {
        const char* origem;
        const char* numero;
        QDate data;
        const char* cliente;
        double qtd, total;
    };
    // Listed by date, which is the order the procedure must return. The document number is cut to
    // ten characters, so 'NF-000000012345' becomes 'NF-0000000'. Totals are quantity by price: 10
    // x 9, 1 x 20, 3 x 20 and 2 x 25.
    const std::vector<Row> expected = {{"Compra", "NF-0000000", QDate(2024, 1, 5), "AUTOPECAS", 10, 90},
                                       {"Devol.", "NF-0000000", QDate(2024, 2, 1), "AUTOPECAS", 1, 20},
                                       {"Venda", "1", QDate(2024, 3, 1), "JOAO", 3, 60},
                                       {"O.S.", "1", QDate(2024, 4, 1), "JOAO", 2, 50}};
    Query h(&database, &tr);
    h.setSQL("SELECT * FROM HIST_PRODUTO(1, '2024-01-01', '2024-12-31')");
    h.Open();
    // Checked before the loop, which steps through the result once per expected row. The count of
    // four already excludes the quote, the cancelled sale, the budget and the 2025 order.
    ASSERT_EQ(h.RecordCount(), int(expected.size()));
    for (const Row& r : expected) {
        EXPECT_EQ(h.FieldByName("ORIGEM").AsString(), QString(r.origem));
        EXPECT_EQ(h.FieldByName("NUMERO").AsString(), QString(r.numero));
        EXPECT_EQ(h.FieldByName("DATA").AsDate(), r.data) << r.origem;
        EXPECT_EQ(h.FieldByName("CLIENTE_FORN").AsString(), QString(r.cliente)) << r.origem;
        EXPECT_EQ(h.FieldByName("PRODUTO").AsString(), QString("FILTRO DE OLEO"));
        EXPECT_EQ(h.FieldByName("REFERENCIA").AsString(), QString("F-10"));
        EXPECT_DOUBLE_EQ(h.FieldByName("QTD").AsCurrency(), r.qtd) << r.origem;
        EXPECT_DOUBLE_EQ(h.FieldByName("RVLTOTAL").AsCurrency(), r.total) << r.origem;
        // Only the presence of these columns is checked, because code that reads them by name
        // would fail on a missing one.
        for (const char* c : {"PRECO", "RVLSEM_DESC", "RVL_DESC", "RVLCOM_DESC", "RVL_FRETE", "RVL_SEGURO",
                              "RVL_OUTRASDESPESAS"})
            EXPECT_NE(h.FindField(c), nullptr) << c;
        h.Next();
    }

    Query s(&database, &tr);
    s.setSQL("SELECT * FROM HIST_SERVICO(1, '2024-01-01', '2024-12-31')");
    s.Open();
    // Only the service of order 1 falls in the period; the two units on order 2 are from 2025.
    ASSERT_EQ(s.RecordCount(), 1);
    EXPECT_EQ(s.FieldByName("ORIGEM").AsString(), QString("O.S."));
    EXPECT_EQ(s.FieldByName("NUMERO").AsString(), QString("1"));
    EXPECT_EQ(s.FieldByName("CLIENTE_FORN").AsString(), QString("JOAO"));
    EXPECT_EQ(s.FieldByName("SERVICO").AsString(), QString("TROCA DE OLEO"));
    EXPECT_EQ(s.FieldByName("REFERENCIA").AsString(), QString("S-1"));
    EXPECT_DOUBLE_EQ(s.FieldByName("PRECO").AsCurrency(), 40.0);
    EXPECT_DOUBLE_EQ(s.FieldByName("RVLSEM_DESC").AsCurrency(), 40.0);
    EXPECT_DOUBLE_EQ(s.FieldByName("RVL_DESC").AsCurrency(), 4.0);
    // 40 less the discount of 4; with no other charges the total is the same 36.
    EXPECT_DOUBLE_EQ(s.FieldByName("RVLCOM_DESC").AsCurrency(), 36.0);
    EXPECT_DOUBLE_EQ(s.FieldByName("RVLTOTAL").AsCurrency(), 36.0);
}

TEST_F(SchemaDocumentsTest, OrderAndBudgetTotalsShowTheIssWithoutSubtractingIt) {
    order(1, "2024-03-10"); // ISS 5 %
    exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 2, 25)");
    exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO, VL_DESC) VALUES (1, 1, 1, 40.10, 0.10)");
    exec("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG, PERC_ISS) "
         "VALUES (1, '2024-03-01', 1, 1, 1, 2.5)");
    exec("INSERT INTO TBL_PECA_OR (CHORCAMENTO, CHPRODUTO, QTD, PRECO, VL_FRETE) VALUES (1, 1, 1, 30, 1.5)");
    exec("INSERT INTO TBL_SERVICO_OR (CHORCAMENTO, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 50.30)");

    // One call and its four expected amounts. The ISS is held beside the total because it is shown
    // but neither added nor subtracted.
    struct Case {
        const char* sql;
        double total, iss, serv, peca;
    };
    // Order: parts 2 x 25 = 50, service 40.10 - 0.10 = 40, total 90, and ISS 5 % of the service
    // alone, 2.00. Budget: parts 30 + 1.50 freight = 31.50, service 50.30, total 81.80, and ISS
    // 2.5 % of 50.30 = 1.2575, rounded to 1.26.
    const Case cases[] = {{"SELECT * FROM CALCULA_OS(1)", 90.0, 2.0, 40.0, 50.0},
                          {"SELECT * FROM CALCULA_ORCAMENTO(1)", 81.8, 1.26, 50.3, 31.5},
                          {"SELECT * FROM CALCULA_OS(999)", 0, 0, 0, 0}};
    for (const Case& c : cases) {
        Query q(&database, &tr);
        q.setSQL(c.sql);
        q.Open();
        // One row is required even for the unknown order 999, where all amounts are zero, so a
        // caller can read the fields without testing for an empty result.
        ASSERT_EQ(q.RecordCount(), 1) << c.sql;
        EXPECT_DOUBLE_EQ(q.FieldByName("TOTAL").AsCurrency(), c.total) << c.sql;
        EXPECT_DOUBLE_EQ(q.FieldByName("VL_ISS").AsCurrency(), c.iss) << c.sql;
        EXPECT_DOUBLE_EQ(q.FieldByName("SUB_T_SERV").AsCurrency(), c.serv) << c.sql;
        EXPECT_DOUBLE_EQ(q.FieldByName("SUB_T_PECA").AsCurrency(), c.peca) << c.sql;
    }
}

TEST_F(SchemaDocumentsTest, CheckListIsKeyedByTheDatabaseOncePerOrderAndHoldsItsOrder) {
    order(1, "2024-03-10");
    // The inspecting mechanic is given as 0, meaning none, and must be stored as NULL.
    exec("INSERT INTO TBL_CHECAGEM (CH_COD_OS, COMBUSTIVEL, CH_COD_MEC_VISTORIA) VALUES (1, '50', 0)");
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM TBL_CHECAGEM WHERE COD_CHECAGEM > 0 AND CH_COD_MEC_VISTORIA IS NULL"), 1);
    // The refusals are of different kinds, a duplicate as well as broken references, so the loop
    // below accepts any DbError and does not ask for a foreign key violation.
    const char* refused[] = {
        "INSERT INTO TBL_CHECAGEM (CH_COD_OS) VALUES (1)",                   // a second one for the order
        "DELETE FROM TBL_OS WHERE CODIGO = 1",                               // the order has a check list
        "INSERT INTO TBL_ITENS_MOV (VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) " // an item without installment
        "VALUES (10, 15, 999)",
    };
    for (const char* sql : refused) {
        try {
            exec(sql);
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const DbError&) {
        }
    }
    // The original check list must outlast both the refused duplicate and the refused deletion of
    // its order.
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_CHECAGEM"), 1);
}
