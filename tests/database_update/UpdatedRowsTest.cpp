#include "ModuloU.h"
#include "QueryRows.h"
#include "ReleasedDatabase.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// A workshop's database of level 129 with the rows the next level's script mends, on a copy of its own.
class UpdatedRowsTest : public ::testing::Test {
protected:
    void SetUp() override { ReleasedDatabase::copyTo(path(), 129); }
    QString path() const { return dir.file("OFICINA.FDB"); }
    void exec(std::initializer_list<QString> statements) {
        db::Database d;
        d.Open(TModulo::connectParams(path()));
        db::Transaction t(&d);
        db::Query q(&d, &t);
        for (const QString& sql : statements) {
            q.setSQL(sql);
            q.ExecSQL();
        }
        t.Commit();
    }
    QStringList rows(const QString& sql) {
        db::Database d;
        d.Open(TModulo::connectParams(path()));
        return queryRows(d, sql);
    }
    // The scripts above level 129, twice, as a kill mid-update makes the program run them.
    void atualiza() {
        for (int run = 1; run <= 2; ++run)
            EXPECT_EQ(ReleasedDatabase::runUpdates(path(), 129), QStringList{}) << "run " << run;
    }

    TempDir dir;
};

} // namespace

// Orders converted from budgets took no kind: they become sales, as the order window makes them; an
// order already a return stays one.
TEST_F(UpdatedRowsTest, OrdersWithoutAKindBecomeSales) {
    exec({"INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (900, 'MARIA', "
          "'MARIA', 1)",
          "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (900, 'ABC1234', 900)",
          "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA) VALUES (1, 900, 900, "
          "1, 'N', 'N')",
          "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_SAIDA) VALUES "
          "(2, 900, 900, 1, 'N', 'N', 'D')",
          "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_SAIDA) VALUES "
          "(3, 900, 900, 1, 'N', 'N', ' ')"});
    atualiza();
    EXPECT_EQ(rows("SELECT CODIGO, TIPO_SAIDA FROM TBL_OS ORDER BY CODIGO"),
              (QStringList{"1|V", "2|D", "3|V"}));
}

// Printed notes left open before their lines took their documents' charges: a line of an open sheet gets
// the freight, insurance and other charges of its order's or sale's only line of that product, so the
// sheet bills and taxes them; a sheet with charges typed on it, a printed sheet, and a line whose product
// the document holds twice keep what they had.
TEST_F(UpdatedRowsTest, OpenSheetsTakeTheirDocumentsCharges) {
    exec(
        {"INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (900, 'MARIA', 'MARIA', "
         "1)",
         "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (900, 'ABC1234', 900)",
         "INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE) VALUES (901, 'PASTILHA', 1)",
         "INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE) VALUES (902, 'JUNTA', 1)",
         "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_SAIDA) VALUES "
         "(1, 900, 900, 1, 'N', 'N', 'V')",
         "INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO, VL_FRETE, VL_SEGURO) VALUES (1, 901, 1, 100, 4, "
         "1)",
         "INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG) "
         "VALUES (2, 2, 'N', '2026-04-01', '2026-04-01', 900, 1, 1)",
         "INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_OUTRASDESPESAS) VALUES (2, 902, "
         "1, 50, 2)",
         "INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_OUTRASDESPESAS) VALUES (2, 902, "
         "1, 60, 3)",
         "INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT, VL_FRETE) VALUES (2, 901, 1, 80, 5)",
         "INSERT INTO TBL_NF (CODIGO, TIPO, SITUACAO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO, CHUSUARIO) "
         "SELECT 1, 'P', 'A', MIN(CODIGO), 900, '2026-04-02', 1 FROM TBL_NATUREZA_OP",
         // 10 open, 11 open with freight typed, 12 printed
         "INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES (10, "
         "100, 100, 1, 'N', 'N')",
         "INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA, VL_FRETE) "
         "VALUES (11, 101, 101, 1, 'N', 'N', 7)",
         "INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES (12, "
         "102, 102, 1, 'N', 'N')",
         // as the copy wrote them before: no charges
         "INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHOS, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
         "VALUES (1, 1, 1, 901, 1, 100, 18, 10)",
         "INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHVENDA, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
         "VALUES (2, 1, 2, 902, 1, 50, 12, 10)",
         "INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHVENDA, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
         "VALUES (3, 1, 2, 901, 1, 80, 18, 11)",
         "INSERT INTO TBL_PECA_NF (CODIGO, CHNF, CHOS, CHPRODUTO, QTD, VL_UNIT, PORC_ICMS, CHFORMULARIO) "
         "VALUES (4, 1, 1, 901, 1, 100, 18, 12)",
         "UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE CODIGO = 12"});
    const QStringList impressa = rows("SELECT TOTAL_NF, BASE_ICMS FROM CALCULA_NF(12)");
    atualiza();
    // key|freight|insurance|other
    EXPECT_EQ(rows("SELECT CODIGO, VL_FRETE, VL_SEGURO, VL_OUTRA_DESPESA FROM TBL_PECA_NF ORDER BY CODIGO"),
              (QStringList{"1|4|1|0", "2|0|0|0", "3|0|0|0", "4|0|0|0"}));
    // sheet 100 bills and taxes the order line's 5,00 of charges
    EXPECT_EQ(rows("SELECT VL_FRETE, VL_SEGURO, BASE_ICMS, VALOR_ICMS, TOTAL_NF FROM CALCULA_NF(10)"),
              QStringList{"4|1|155|24,9|155"});
    EXPECT_EQ(rows("SELECT TOTAL_NF, BASE_ICMS FROM CALCULA_NF(12)"), impressa);
}
