#include "Query.h"
#include "RotinasU.h"
#include "SchemaBuilder.h"
#include "TestDatabase.h"
#include "Transaction.h"

#include <gtest/gtest.h>

using namespace db;

class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override { database.Open(copy.params()); }
    int count(const QString& sql) {
        Query q(&database, &tr);
        q.setSQL(sql);
        q.Open();
        return q.Fields(0).AsInteger();
    }
    void exec(const QString& sql) {
        Query q(&database, &tr);
        q.setSQL(sql);
        q.ExecSQL();
    }

    TestDatabase copy;
    Database database;
    Transaction tr{&database};
};

TEST_F(SchemaTest, EveryCoreTableExists) {
    const char* tables[] = {"TBL_CONFIG",          "TBL_SCRIPTS",        "TBL_ACESSO",        "TBL_HIST_CADASTRO",
                            "TBL_PERMISSAO",       "TBL_GRUPO_PERMISSAO", "TBL_USUARIO",       "TBL_GRUPO",
                            "TBL_DADOS",           "TBL_FILTRO_SIMPLES", "TBL_GRID_QTDLINHAS", "TBL_GRID_COLUNAS",
                            "TBL_TEMP_NFE",        "TBL_FERIADO_DATA",   "TBL_CONFIG_AGENDA", "TBL_CONFIG_EMAIL",
                            "TBL_SCRIPS_EXECROTINAS", "TBL_HABILITA_BOTOESMENU", "TBL_AGENDA", "TBL_PENDENCIA",
                            "TBL_CLIENTE"};
    for (const char* t : tables)
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'").arg(t)), 1) << t;
}

TEST_F(SchemaTest, SeededRowsLetANewDatabaseStart) {
    Query q(&database, &tr);
    q.setSQL("SELECT MAX(NR_SCRIPT) AS N FROM TBL_SCRIPTS");
    q.Open();
    EXPECT_EQ(q.FieldByName("N").AsInteger(), 127);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_TEMP_NFE WHERE CODIGO = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_DADOS"), 1);
    EXPECT_EQ(count("SELECT MAX(CODIGO) FROM TBL_SCRIPS_EXECROTINAS"), 13);

    Query u(&database, &tr);
    u.setSQL("SELECT U.SENHA, U.ATIVO, G.TIPO FROM TBL_USUARIO U JOIN TBL_GRUPO G ON G.CODIGO = U.CHGRUPO "
             "WHERE U.LOGIN = 'ADMINISTRADOR'");
    u.Open();
    ASSERT_EQ(u.RecordCount(), 1);
    EXPECT_EQ(u.FieldByName("SENHA").AsString(), Senha_Digest("TORVE"));
    EXPECT_EQ(u.FieldByName("TIPO").AsString(), QString("A"));
}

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
    try {
        exec("DELETE FROM TBL_GRUPO WHERE CODIGO = 1");
        FAIL() << "group with users deleted";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isForeignKeyViolation()) << e.message().toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM TBL_GRUPO WHERE CODIGO = 1"), 1);
}
