#include "../users_maintenance/UnLayoutAntigo.h"

#include "RegistraStaffU.h"
#include "RotUnificaFuncU.h"
#include "UnificaContatosU.h"

#include <QStringList>

// An order's and a service line's kept figures around a change of mechanic: the order totals, the
// line amounts and commissions, the seller rows. Contacts 9060 and 9061 are employees, 9062 a seller.
// Order 1 has two part lines and two service lines (one with a 10% commission row) and a seller row;
// order 2 one line of each; order 3 none.
class UoTotaisTest : public UnLayoutAntigoTest {
protected:
    void SetUp() override {
        UnLayoutAntigoTest::SetUp();
        Registra_Staff();
        for (const char* c : {"9060, 'ANA', 'ANA', 3", "9061, 'BIA', 'BIA', 3", "9062, 'CAIO', 'CAIO', 1"})
            exec(QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (%1)")
                     .arg(c));
    }

    // The orders and lines; the mechanics are given as they stand in the layout of the test.
    void documentos(int mecA, int mecB) {
        const QString os = "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, "
                           "CHMECANICO, OBS) VALUES (%1, 9001, 9001, 1, 'N', 'N', %2, 'O''S \"%1\"')";
        exec(os.arg(1).arg(mecA));
        exec(os.arg(2).arg(mecB));
        exec(os.arg(3).arg("NULL"));
        const QString peca =
            "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO, PRECO_CUSTO, VL_DESC, "
            "VL_FRETE, VL_SEGURO, VL_OUTRASDESPESAS) VALUES (%1)";
        exec(peca.arg("1, 1, 9001, 2, 15.55, 9.99, 1.10, 2.00, 0.35, 0.01"));
        exec(peca.arg("2, 1, 9001, 3, 0.33, 0.10, 0, 0, 0, 0"));
        exec(peca.arg("3, 2, 9001, 1, 100, 60, 5, 0, 0, 0"));
        const QString servico = "INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VL_DESC, "
                                "CHMECANICO) VALUES (%1)";
        exec(servico.arg(QString("1, 1, 9001, 1.5, 33.33, 0.99, %1").arg(mecA)));
        exec(servico.arg(QString("2, 1, 9001, 1, 80, 0, %1").arg(mecB)));
        exec(servico.arg(QString("3, 2, 9001, 2, 45, 10, %1").arg(mecA)));
        exec("INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) VALUES (1, 2, 9060, "
             "10)");
        exec("INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, "
             "PERC_COMISSAO_SERV) "
             "VALUES (1, 1, 9062, 5, 3)");
    }

    static QString totais() {
        return "SELECT CODIGO, VLPECA, VL_DESC_PECA, VLCOM_DESC_PROD, VL_FRETE, VL_SEGURO, "
               "VL_OUTRASDESPESAS, "
               "VLTOTAL_PROD, VLTOTALCUSTO, VLSERVICO, VL_DESC_SERV, VLCOM_DESC_SERV, VLTOTAL_SERV, "
               "VLTOTALCOMISSAO, VLTOTAL, VL_COMISSAO_PROD_VEND, VL_COMISSAO_SERV_VEND, "
               "VL_COMISSAO_TOTAL_VEND "
               "FROM TBL_OS ORDER BY CODIGO";
    }
    // Every column of a table but the mechanic, row by row.
    QString semMecanico(const QString& tabela) {
        const QStringList colunas =
            rows("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" + tabela +
                 "' AND RDB$FIELD_NAME <> 'CHMECANICO' ORDER BY RDB$FIELD_POSITION");
        return "SELECT " + colunas.join(", ") + " FROM " + tabela + " ORDER BY CODIGO";
    }
    QStringList retrato() {
        QStringList r;
        for (const char* t : {"TBL_OS", "TBL_PECA", "TBL_SERVICO", "TBL_SERVFUNC", "TBL_VENDEDORES_OS"})
            r << t << rows(semMecanico(t));
        return r;
    }
    // The figures recounted from the lines, whatever the kept ones say.
    QStringList recontados() {
        exec("UPDATE TBL_SERVICO SET VLCOMISSAO = VLCOMISSAO");
        exec("UPDATE TBL_OS SET VLTOTAL = VLTOTAL");
        return rows(totais());
    }
    // A line changed with the recount requests switched off: the kept figures go stale.
    void semRecontagem(const char* gatilho, const QString& sql) {
        exec(QString("ALTER TRIGGER %1 INACTIVE").arg(gatilho));
        exec(sql);
        exec(QString("ALTER TRIGGER %1 ACTIVE").arg(gatilho));
    }

    const QStringList esperados{
        // order 1: parts 31.10 + 0.99, services 50.00 (1.5 x 33.33) + 80, a 10% commission on the 80,
        // the seller's 5% and 3%
        "1|32,09|1,1|30,99|2|0,35|0,01|33,35|20,28|130|0,99|129,01|129,01|8|162,36|1,67|3,87|5,54",
        "2|100|5|95|0|0|0|95|60|90|10|80|80|0|175|0|0|0", "3|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"};
};

// The migration changes the mechanic columns and nothing else: every other column of the orders,
// their lines, commission and seller rows is as before, and the figures are the ones the lines give.
TEST_F(UoTotaisTest, TheMechanicsMigrationKeepsEveryOtherColumnAndTheFigures) {
    mecanicosAntigos();
    exec("INSERT INTO TBL_MECANICO (CODIGO, NOME) VALUES (1, 'ANA')");
    exec("INSERT INTO TBL_MECANICO (CODIGO, NOME) VALUES (2, 'DUDA')");
    documentos(1, 2);
    EXPECT_EQ(rows(totais()), esperados);
    const QStringList antes = retrato();

    UnificaContatos(&Modulo->Conect, TFRotUnificaFunc::Funcionarios()).Executa();

    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(rows("SELECT CODIGO, CHMECANICO FROM TBL_OS ORDER BY 1"),
              (QStringList{"1|9060", "2|9101", "3|"}));
    EXPECT_EQ(rows("SELECT CODIGO, CHMECANICO FROM TBL_SERVICO ORDER BY 1"),
              (QStringList{"1|9060", "2|9101", "3|9060"}));
    EXPECT_EQ(rows(totais()), esperados);
    EXPECT_EQ(recontados(), esperados);
}

// The order's recount runs for every update but a change of mechanic with the key and the totals as
// stored. With totals gone stale (a line changed while its recount request was off) the recount shows.
TEST_F(UoTotaisTest, TheOrderIsRecountedUnlessOnlyItsMechanicChanges) {
    struct Caso {
        const char* sql;
        bool recontada;
    };
    const Caso casos[] = {
        {"UPDATE TBL_OS SET VLTOTAL = VLTOTAL WHERE CODIGO = 1", true},
        {"UPDATE TBL_OS SET OBS = 'REVISÃO' WHERE CODIGO = 1", true},
        {"UPDATE TBL_OS SET CHMECANICO = CHMECANICO, KM = '1000' WHERE CODIGO = 1", true},
        {"UPDATE TBL_OS SET CHMECANICO = 9061, VLTOTAL = 0 WHERE CODIGO = 1", true},
        {"UPDATE TBL_OS SET CHMECANICO = 9061, VLTOTALCOMISSAO = NULL WHERE CODIGO = 1", true},
        {"UPDATE TBL_OS SET CHMECANICO = 9061 WHERE CODIGO = 1", false},
        {"UPDATE TBL_OS SET CHMECANICO = NULL, OBS = 'SEM MECÂNICO' WHERE CODIGO = 1", false},
    };
    documentos(9060, 9061);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        exec("UPDATE TBL_OS SET CHMECANICO = 9060 WHERE CODIGO = 1");
        EXPECT_EQ(recontados(), esperados);
        semRecontagem("TBL_SERVICO_AIUD", "UPDATE TBL_SERVICO SET PRECO = 90 WHERE CODIGO = 2");
        const QStringList velhos = rows(totais());
        exec(c.sql);
        const QStringList depois = rows(totais());
        exec("UPDATE TBL_SERVICO SET PRECO = 80 WHERE CODIGO = 2");
        if (c.recontada) {
            // the line's new 90 counted; its commission row's base was not told (the request was off)
            EXPECT_EQ(
                depois.at(0),
                "1|32,09|1,1|30,99|2|0,35|0,01|33,35|20,28|140|0,99|139,01|139,01|8|172,36|1,67|4,17|5,84");
        } else {
            EXPECT_EQ(depois, velhos);
        }
        EXPECT_EQ(depois.mid(1), esperados.mid(1));
    }
}

// With the lines as counted, a change of mechanic leaves every figure as it was, and the program's own
// changes of lines, commissions and sellers, alone or with a change of mechanic, are counted.
TEST_F(UoTotaisTest, LineCommissionAndSellerChangesAreCountedAlongsideAChangeOfMechanic) {
    documentos(9060, 9061);
    exec("UPDATE TBL_OS SET CHMECANICO = 9061 WHERE CODIGO IN (1, 2)");
    exec("UPDATE TBL_SERVICO SET CHMECANICO = 9060 WHERE CODIGO IN (1, 2)");
    EXPECT_EQ(rows(totais()), esperados);
    EXPECT_EQ(rows("SELECT CODIGO, VLTOTAL, VLCOMISSAO FROM TBL_SERVICO ORDER BY 1"),
              (QStringList{"1|49,01|0", "2|80|8", "3|80|0"}));

    for (const char* sql : {
             "UPDATE TBL_PECA SET QTD = 4 WHERE CODIGO = 2",
             "UPDATE TBL_SERVICO SET CHMECANICO = 9061, VL_DESC = 0 WHERE CODIGO = 1",
             "UPDATE TBL_SERVICO SET CHMECANICO = 9061, CHOS = 2 WHERE CODIGO = 2",
             "UPDATE TBL_SERVFUNC SET PERC_COMISSAO = 20 WHERE CODIGO = 1",
             "INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) VALUES (2, 3, 9061, "
             "5)",
             "UPDATE TBL_VENDEDORES_OS SET PERC_COMISSAO_SERV = 4 WHERE CODIGO = 1",
             "DELETE FROM TBL_PECA WHERE CODIGO = 3",
         }) {
        SCOPED_TRACE(sql);
        exec(sql);
        const QStringList guardados = rows(totais());
        const QStringList linhas = rows("SELECT CODIGO, VLCOMISSAO FROM TBL_SERVICO ORDER BY 1");
        EXPECT_EQ(recontados(), guardados);
        EXPECT_EQ(rows("SELECT CODIGO, VLCOMISSAO FROM TBL_SERVICO ORDER BY 1"), linhas);
    }
    EXPECT_EQ(rows(totais()),
              (QStringList{"1|32,42|1,1|31,32|2|0,35|0,01|33,68|20,38|50|0|50|50|0|83,68|1,68|2|3,68",
                           "2|0|0|0|0|0|0|0|0|170|10|160|160|20|160|0|0|0",
                           "3|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0"}));
}

// A service line sums its commission rows on every update but a change of mechanic with the key and the
// sum as stored. A commission row changed while its recount request was off shows which updates sum.
TEST_F(UoTotaisTest, TheLineCommissionIsSummedUnlessOnlyItsMechanicChanges) {
    struct Caso {
        const char* sql;
        const char* linha;
    };
    const Caso casos[] = {
        {"UPDATE TBL_SERVICO SET VLCOMISSAO = VLCOMISSAO WHERE CODIGO = 2", "2|80|16"},
        {"UPDATE TBL_SERVICO SET OK = 'S' WHERE CODIGO = 2", "2|80|16"},
        {"UPDATE TBL_SERVICO SET CHMECANICO = 9060, VLCOMISSAO = 0 WHERE CODIGO = 2", "2|80|16"},
        // the new amount reaches the commission row, whose recount request sums the line again
        {"UPDATE TBL_SERVICO SET CHMECANICO = 9060, PRECO = 100 WHERE CODIGO = 2", "2|100|20"},
        {"UPDATE TBL_SERVICO SET CHMECANICO = 9060 WHERE CODIGO = 2", "2|80|8"},
    };
    documentos(9060, 9061);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        exec("UPDATE TBL_SERVICO SET CHMECANICO = 9061, PRECO = 80 WHERE CODIGO = 2");
        exec("UPDATE TBL_SERVFUNC SET PERC_COMISSAO = 10 WHERE CODIGO = 1");
        EXPECT_EQ(recontados(), esperados);
        semRecontagem("TBL_SERVFUNC_AIUD", "UPDATE TBL_SERVFUNC SET PERC_COMISSAO = 20 WHERE CODIGO = 1");
        exec(c.sql);
        EXPECT_EQ(rows("SELECT CODIGO, VLTOTAL, VLCOMISSAO FROM TBL_SERVICO WHERE CODIGO = 2"),
                  QStringList{c.linha});
        // the order follows the line's kept sum
        EXPECT_EQ(rows("SELECT VLTOTALCOMISSAO FROM TBL_OS WHERE CODIGO = 1").value(0),
                  QString(c.linha).section('|', 2));
    }
}

// An old line stored at 150,00 without a quantity keeps its amount when the migration re-points its
// mechanic, and so do its order's totals and its open commission row's base; a later recount request
// from its commission row keeps it as well.
TEST_F(UoTotaisTest, AnOldLineWithoutAQuantityKeepsItsAmountThroughTheMigration) {
    mecanicosAntigos();
    exec("INSERT INTO TBL_MECANICO (CODIGO, NOME) VALUES (1, 'ANA')");
    exec(
        "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, CHMECANICO) VALUES (1, "
        "9001, 9001, 1, 'N', 'N', 1)");
    // Written before the line's amounts were kept from its quantity and price.
    exec("ALTER TRIGGER TBL_SERVICO_VALORES INACTIVE");
    exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, VL_DESC, VLSEM_DESC, PERC_DESC, "
         "VLCOM_DESC, VLTOTAL, VLCOMISSAO, CHMECANICO) VALUES (1, 1, 9001, NULL, NULL, NULL, 150, 0, 150, "
         "150, "
         "15, 1)");
    exec(
        "INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) VALUES (1, 1, 9060, 10)");
    exec("ALTER TRIGGER TBL_SERVICO_VALORES ACTIVE");
    const QString linha = "SELECT VLSEM_DESC, VLCOM_DESC, VLTOTAL, VLCOMISSAO FROM TBL_SERVICO";
    const QString ordem = "SELECT VLSERVICO, VLTOTAL_SERV, VLTOTALCOMISSAO, VLTOTAL FROM TBL_OS";
    const QString comissao = "SELECT VL_SERVICO, VL_COMISSAO FROM TBL_SERVFUNC";
    ASSERT_EQ(rows(linha), QStringList{"150|150|150|15"});
    ASSERT_EQ(rows(ordem), QStringList{"150|150|15|150"});
    ASSERT_EQ(rows(comissao), QStringList{"150|15"});
    const QStringList antes = retrato();

    UnificaContatos(&Modulo->Conect, TFRotUnificaFunc::Funcionarios()).Executa();

    EXPECT_EQ(rows("SELECT CHMECANICO FROM TBL_SERVICO"), QStringList{"9060"});
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(rows(linha), QStringList{"150|150|150|15"});
    EXPECT_EQ(rows(ordem), QStringList{"150|150|15|150"});

    exec("UPDATE TBL_SERVFUNC SET PERC_COMISSAO = 20 WHERE CODIGO = 1");
    EXPECT_EQ(rows(linha), QStringList{"150|150|150|30"});
    EXPECT_EQ(rows(ordem), QStringList{"150|150|30|150"});
    EXPECT_EQ(rows(comissao), QStringList{"150|30"});
}
