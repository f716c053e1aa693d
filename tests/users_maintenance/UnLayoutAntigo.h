/*
 * Builds a small known data set on the core test database and can swap some tables and foreign
 * keys back to their older shape. SetUp saves the window registrations, fixes the clock, adds the
 * base rows and resets generators and markers, but a derived test must call mecanicosAntigos or
 * fornecedoresAntigos itself to get the old tables. Tests then run a correction and read its
 * outcome through restricoes, existeTabela and marcador. TearDown clears the windows, clock and
 * registrations before the base class finishes.
 */
#pragma once

#include "Clock.h"
#include "CoreFixture.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "TFormU.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

// The test database turned back into the older layout: the mechanics and suppliers in tables of
// their own, the referring columns tied to them by the old constraints, the markers at "0".
// Contact 9001 (category 1) owns vehicle 9001; product 9001 and service 9001 are catalogue rows.
class UnLayoutAntigoTest : public CoreTest {
protected:
    // Derived fixtures call this first and register their windows afterwards, so the saved
    // registrations are the ones from before the test.
    void SetUp() override {
        CoreTest::SetUp();
        registros = FormRegistry::save();
        os::Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9001, 'ANA', "
             "'ANA', 1)");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (9001, 'ABC1234', 9001)");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE) VALUES (9001, 'FILTRO', 'F-1', "
             "1)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, SITUACAO, PRECO) VALUES (9001, 'TROCA', 'A', 10)");
        // The next key drawn is 9101, which keeps new rows apart from the 9001 rows and lets tests
        // pick them out with CODIGO > 9100.
        exec("SET GENERATOR COD_CLI TO 9100");
        exec("SET GENERATOR COD_SERVP TO 9100");
        exec("SET GENERATOR COD_PRODUTO TO 9100");
        // An UPDATE adds no row, so the items must already be in TBL_CONFIG.
        for (const char* item : {"AJ_CORR_MEC", "AJ_CORR_FORNEC", "AJ_CORR_PECAOS"})
            exec(QString("UPDATE TBL_CONFIG SET VALOR_CONFIG = '0' WHERE ITEM_CONFIG = '%1'").arg(item));
    }
    void TearDown() override {
        for (TForm* f : FormRegistry::liveForms())
            delete f;
        // Deletions queued with deleteLater would otherwise wait for an event loop, so they are
        // delivered here, before the database goes down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        os::Clock::reset();
        FormRegistry::restore(registros);
        CoreTest::TearDown();
    }
    std::shared_ptr<const FormRegistry::Saved> registros;

    // The table must exist before a foreign key can name it. It starts empty, so a row already
    // holding a CHMECANICO would make ADD CONSTRAINT fail.
    void mecanicosAntigos() {
        exec("ALTER TABLE TBL_OS DROP CONSTRAINT FK_TBL_OS_MECANICO");
        exec("ALTER TABLE TBL_SERVICO DROP CONSTRAINT FK_TBL_SERVICO_MECANICO");
        exec("ALTER TABLE TBL_SERVICOP DROP CONSTRAINT FK_TBL_SERVICOP_MECANICO");
        exec("CREATE TABLE TBL_MECANICO (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(45) NOT NULL, "
             "ENDERECO VARCHAR(45), TELEFONE VARCHAR(9), CELULAR VARCHAR(9), CPF VARCHAR(14), IDENTIDADE "
             "VARCHAR(15), TIPO_SANGUINEO VARCHAR(3), NUM_HABILITACAO VARCHAR(10), CODIGOANTIGO INTEGER)");
        exec("ALTER TABLE TBL_OS ADD CONSTRAINT FK_MEC_OS FOREIGN KEY (CHMECANICO) REFERENCES TBL_MECANICO "
             "(CODIGO)");
        exec("ALTER TABLE TBL_SERVICO ADD CONSTRAINT FK_TBL_SERVICO_MEC FOREIGN KEY (CHMECANICO) REFERENCES "
             "TBL_MECANICO (CODIGO)");
        exec(
            "ALTER TABLE TBL_SERVICOP ADD CONSTRAINT FK_TBL_SERVICOP_MEC FOREIGN KEY (CHMECANICO) REFERENCES "
            "TBL_MECANICO (CODIGO)");
    }
    // Call this before inserting prices or purchases: TBL_FORNECEDOR starts empty, and a
    // CHFORNECEDOR already filled in would violate the foreign keys added below.
    void fornecedoresAntigos() {
        exec("ALTER TABLE TBL_FORN_PROD DROP CONSTRAINT FK_TBL_FORN_PROD_CLIENTE");
        exec("ALTER TABLE TBL_COMPRA DROP CONSTRAINT FK_TBL_COMPRA_FORNECEDOR");
        exec("CREATE TABLE TBL_FORNECEDOR (CODIGO INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(60) NOT NULL, "
             "RAZAOSOCIAL VARCHAR(60), TELEFONE VARCHAR(15), FAX VARCHAR(15), ENDERECO VARCHAR(60), CONTATO "
             "VARCHAR(30), CIDADE VARCHAR(30), CEP VARCHAR(9), CGC VARCHAR(18), CPF VARCHAR(14), INSC_EST "
             "VARCHAR(18), EMAIL VARCHAR(60), BAIRRO VARCHAR(30), PESSOA CHAR(1), RG VARCHAR(15), SITUACAO "
             "CHAR(1))");
        exec(
            "ALTER TABLE TBL_FORN_PROD ADD CONSTRAINT FK_TBL_FORN_PROD_FORNECEDOR FOREIGN KEY (CHFORNECEDOR) "
            "REFERENCES TBL_FORNECEDOR (CODIGO)");
        exec("ALTER TABLE TBL_COMPRA ADD CONSTRAINT FK_TBL_COMPRA_FORN FOREIGN KEY (CHFORNECEDOR) REFERENCES "
             "TBL_FORNECEDOR (CODIGO)");
    }

    // Which of the constraints exist, in the order given.
    QStringList restricoes(const QStringList& nomes) {
        QStringList existem;
        // One query per name keeps the caller's order, so a test can compare the result with a
        // fixed list.
        for (const QString& n : nomes)
            if (scalar("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = '" + n +
                       "'")
                    .toInt() > 0)
                existem << n;
        return existem;
    }
    // The name is compared as stored, so it must be given in upper case, the way unquoted names
    // are kept.
    bool existeTabela(const QString& nome) {
        return scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '" + nome + "'").toInt() >
               0;
    }
    QString marcador(const QString& item) {
        return scalar("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = '" + item + "'").toString();
    }
};
