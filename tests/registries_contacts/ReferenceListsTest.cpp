#include "CoreFixture.h"

// The national lists a new database is created with, as the contact editor's fiscal address reads them.
TEST_F(CoreTest, NewDatabaseHoldsTheWholeMunicipalityAndCountryLists) {
    EXPECT_EQ(scalar("select count(*) from TBL_NF_MUNICIPIO_IBGE where MUNICIPIO <> '9999999'").toInt(),
              5571);
    EXPECT_EQ(scalar("select count(*) from TBL_NF_PAIS_BACEN").toInt(), 253);
    EXPECT_EQ(rows("select MUNICIPIO_NOME, UF, NOME_UF, SIGLA_UF from TBL_NF_MUNICIPIO_IBGE "
                   "where MUNICIPIO = '1100015'"),
              QStringList{"Alta Floresta D'Oeste|11|Rondônia|RO"});
    // a quoted field with a comma; codes keep their leading zeros
    EXPECT_EQ(rows("select CODIGO_PAIS from TBL_NF_PAIS_BACEN where PAIS = 'ALAND, ILHAS'"),
              QStringList{"0153"});
    EXPECT_EQ(rows("select PAIS from TBL_NF_PAIS_BACEN where CODIGO_PAIS = '1058'"), QStringList{"BRASIL"});
    EXPECT_EQ(rows("select SIGLA_UF from TBL_NF_MUNICIPIO_IBGE where MUNICIPIO = '9999999'"),
              QStringList{"EX"});
}
