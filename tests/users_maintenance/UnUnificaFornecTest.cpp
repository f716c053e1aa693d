/*
 * Checks the correction that turns rows of the old supplier table into category-2 contacts and
 * moves prices and purchases over to them. SetUp rebuilds the old layout and adds suppliers,
 * contacts, prices and purchases whose links can be followed by key. The tests cover a full run
 * through the window, a refusal because of a broken link, a failure followed by a second run, and
 * a start from a half-done state. Success shows as the two new constraints in place and the marker
 * at "1"; the full run also checks that the old table is gone.
 */
#include "UnLayoutAntigo.h"

#include "RegistraUsuariosU.h"
#include "RotUnificaFornecU.h"
#include "UnificaContatosU.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Suppliers 1 and 2 share the name "CASA D'ÁGUA" (1 without a company name), 3 "AUTO PEÇAS SUL"
// already has a category-2 contact (9050), while a category-1 contact of that name is not used.
class UnFornecTest : public UnLayoutAntigoTest {
protected:
    // The old table and its constraints must be in place before the rows below, because prices and
    // purchases have to point to existing suppliers.
    void SetUp() override {
        UnLayoutAntigoTest::SetUp();
        Registra_Usuarios();
        fornecedoresAntigos();
        exec("INSERT INTO TBL_FORNECEDOR (CODIGO, NOME, RAZAOSOCIAL, TELEFONE, FAX, ENDERECO, CONTATO, "
             "CIDADE, "
             "CEP, CGC, CPF, INSC_EST, EMAIL, BAIRRO, PESSOA, RG, SITUACAO) VALUES (1, 'CASA D''ÁGUA', '', "
             "'3333-1111', '3333-2222', 'RUA A, 1', 'JOSÉ', 'CURITIBA', '80000-000', '11.111.111/0001-11', "
             "'', '123', 'casa@ex.com', 'CENTRO', 'J', '', 'A')");
        // The company name differs from that of supplier 1, so the two can only be joined through
        // NOME.
        exec("INSERT INTO TBL_FORNECEDOR (CODIGO, NOME, RAZAOSOCIAL, PESSOA, SITUACAO) VALUES (2, 'CASA "
             "D''ÁGUA', 'CASA D''ÁGUA LTDA', 'J', 'A')");
        exec("INSERT INTO TBL_FORNECEDOR (CODIGO, NOME, RAZAOSOCIAL, PESSOA, SITUACAO) VALUES (3, 'AUTO "
             "PEÇAS SUL', 'SUL LTDA', 'J', 'I')");
        // Has the right name but category 1, so picking it for supplier 3 would show as 9040
        // instead of 9050 in the links.
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9040, 'AUTO PEÇAS "
             "SUL', 'AUTO PEÇAS SUL', 1)");
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9050, 'SUL LTDA', "
             "'AUTO PEÇAS SUL', 2)");
        // %1 is the row's own key and %2 the supplier; the product is 9001 in both rows.
        const char* preco =
            "INSERT INTO TBL_FORN_PROD (CODIGO, CHFORNECEDOR, CHPRODUTO) VALUES (%1, %2, 9001)";
        exec(QString(preco).arg(1).arg(1));
        exec(QString(preco).arg(2).arg(3));
        const char* compra =
            "INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG) "
            "VALUES (%1, 'C', %2, 1)";
        // Purchases 1, 2 and 3 go to suppliers 2, 1 and 3, so after a full run they must read
        // 9101, 9101 and 9050.
        exec(QString(compra).arg(1).arg(2));
        exec(QString(compra).arg(2).arg(1));
        exec(QString(compra).arg(3).arg(3));
    }
    // The two old constraints come first, then the two that replace them. The expected lists below
    // follow this order because restricoes keeps it.
    const QStringList todas{"FK_TBL_FORN_PROD_FORNECEDOR", "FK_TBL_COMPRA_FORN", "FK_TBL_FORN_PROD_CLIENTE",
                            "FK_TBL_COMPRA_FORNECEDOR"};
};

// In the new contact, the empty company name of supplier 1 gives way to its NOME, FAX lands in
// FONE2, and DATACAD is the day of the fixed clock, 04/05/2026. Contacts 9040 and 9050 must stay
// as inserted, with their other columns still empty.
TEST_F(UnFornecTest, SameNamedSuppliersBecomeOneContactAndEveryPriceAndPurchasePointsToIt) {
    auto* f = input::showForm<TFRotUnificaFornec>();
    EXPECT_EQ(f->Label1->text(), "Clique em OK para iniciar a Correção");
    // The message comes up during the click, so it is announced beforehand; pending() at 0 then
    // shows that it really appeared.
    prompter.expect("Correção de Fornecedores Terminada!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(f->Label1->text(), "Criando Referência Compra - Cliente");

    // One new contact (the next key of COD_CLI) for both suppliers named alike, from the first.
    EXPECT_EQ(
        rows("SELECT CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, FONE1, FONE2, ENDERECO, CONTATO, CIDADE, "
             "CEP, CGC, INSCEST, INSCMUN, EMAIL, BAIRRO, TIPOPESSOA, SITUACAO, DATACAD, CH_COD_USUARIO, "
             "TP_CLIENTE, TP_FORNECEDOR, TP_FUNCIONARIO FROM TBL_CLIENTE WHERE CODIGO > 9001 ORDER BY 1"),
        (QStringList{"9040|AUTO PEÇAS SUL|AUTO PEÇAS SUL|1||||||||||||||||||",
                     "9050|SUL LTDA|AUTO PEÇAS SUL|2||||||||||||||||||",
                     "9101|CASA D'ÁGUA|CASA D'ÁGUA|2|3333-1111|3333-2222|RUA A, 1|JOSÉ|CURITIBA|80000-000|"
                     "11.111.111/0001-11|123||casa@ex.com|CENTRO|J|A|04/05/2026|1|S|S|"}));
    EXPECT_EQ(rows("SELECT CODIGO, CHFORNECEDOR FROM TBL_FORN_PROD ORDER BY 1"),
              (QStringList{"1|9101", "2|9050"}));
    EXPECT_EQ(rows("SELECT CODIGO, CHFORNECEDOR FROM TBL_COMPRA ORDER BY 1"),
              (QStringList{"1|9101", "2|9101", "3|9050"}));
    // Of the four names, just the new pair may remain.
    EXPECT_EQ(restricoes(todas), (QStringList{"FK_TBL_FORN_PROD_CLIENTE", "FK_TBL_COMPRA_FORNECEDOR"}));
    EXPECT_FALSE(existeTabela("TBL_FORNECEDOR"));
    EXPECT_EQ(marcador("AJ_CORR_FORNEC"), "1");

    // Once only: the marker refuses a second run and nothing changes.
    const QStringList clientes = rows("SELECT * FROM TBL_CLIENTE ORDER BY CODIGO");
    prompter.expect("Rotina já executada!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // Compares whole rows, so a contact changed in place would be noticed as well as one added.
    EXPECT_EQ(rows("SELECT * FROM TBL_CLIENTE ORDER BY CODIGO"), clientes);
    // Both buttons must be usable again after the run and the refusal.
    EXPECT_TRUE(f->spOk->isEnabled());
    EXPECT_TRUE(f->spCancela->isEnabled());
}

TEST_F(UnFornecTest, APurchaseOfAMissingSupplierStopsTheRunBeforeAnyChange) {
    // A purchase left pointing nowhere where the old constraint was missing.
    exec("ALTER TABLE TBL_COMPRA DROP CONSTRAINT FK_TBL_COMPRA_FORN");
    // Supplier 77 does not exist; the insert is possible only because the constraint was dropped
    // just above.
    exec("INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG) VALUES (7, 'C', "
         "77, 1)");
    const QStringList clientes = rows("SELECT CODIGO FROM TBL_CLIENTE ORDER BY 1");
    auto* f = input::showForm<TFRotUnificaFornec>();
    prompter.expect("Existem preços ou compras com fornecedor inexistente: Compra N. 7. Corrija antes de "
                    "executar a rotina!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_CLIENTE ORDER BY 1"), clientes);
    // The purchase constraint is absent because this test dropped it, so the price constraint
    // alone shows that the run left the layout untouched.
    EXPECT_EQ(restricoes(todas), (QStringList{"FK_TBL_FORN_PROD_FORNECEDOR"}));
    EXPECT_TRUE(existeTabela("TBL_FORNECEDOR"));
    EXPECT_EQ(rows("SELECT CODIGO, CHFORNECEDOR FROM TBL_COMPRA ORDER BY 1"),
              (QStringList{"1|2", "2|1", "3|3", "7|77"}));
    EXPECT_EQ(marcador("AJ_CORR_FORNEC"), "0");
}

// Runs UnificaContatos without the window, so that the label callback can throw and the exception
// reaches the test.
TEST_F(UnFornecTest, AFailedRunPutsTheOldLayoutBackAndTheNextRunFinishesWithoutNewContacts) {
    {
        UnificaContatos u(&Modulo->Conect, TFRotUnificaFornec::Fornecedores());
        // Stops the run at the purchases, when the contact for suppliers 1 and 2 has already been
        // made.
        u.onRotulo = [](const QString& texto) {
            if (texto.startsWith("Corrigindo Compra")) throw std::runtime_error("Falha de teste");
        };
        EXPECT_THROW(u.Executa(), std::runtime_error);
    }
    // Both old constraints must stand again, and the prices must point to suppliers 1 and 3 as
    // SetUp left them.
    EXPECT_EQ(restricoes(todas), (QStringList{"FK_TBL_FORN_PROD_FORNECEDOR", "FK_TBL_COMPRA_FORN"}));
    EXPECT_TRUE(existeTabela("TBL_FORNECEDOR"));
    EXPECT_EQ(rows("SELECT CODIGO, CHFORNECEDOR FROM TBL_FORN_PROD ORDER BY 1"), (QStringList{"1|1", "2|3"}));
    EXPECT_EQ(marcador("AJ_CORR_FORNEC"), "0");
    // The contact made stays and is found again by name.
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_CLIENTE WHERE CODIGO > 9100"), (QStringList{"9101"}));

    // A fresh object starts over from the restored layout. It must reuse contact 9101; a second
    // contact for the same name would appear as 9102.
    UnificaContatos u(&Modulo->Conect, TFRotUnificaFornec::Fornecedores());
    u.Executa();
    EXPECT_EQ(rows("SELECT CODIGO FROM TBL_CLIENTE WHERE CODIGO > 9100"), (QStringList{"9101"}));
    EXPECT_EQ(rows("SELECT CODIGO, CHFORNECEDOR FROM TBL_COMPRA ORDER BY 1"),
              (QStringList{"1|9101", "2|9101", "3|9050"}));
    EXPECT_EQ(restricoes(todas), (QStringList{"FK_TBL_FORN_PROD_CLIENTE", "FK_TBL_COMPRA_FORNECEDOR"}));
    EXPECT_EQ(marcador("AJ_CORR_FORNEC"), "1");
}

// Dropping a constraint that does not exist is a database error, so the run has to notice that
// this one is gone and carry on with the rest.
TEST_F(UnFornecTest, AStepAlreadyDoneByAStoppedRunIsSkipped) {
    // Stopped after the first constraint went.
    exec("ALTER TABLE TBL_FORN_PROD DROP CONSTRAINT FK_TBL_FORN_PROD_FORNECEDOR");
    UnificaContatos u(&Modulo->Conect, TFRotUnificaFornec::Fornecedores());
    u.Executa();
    // The links must equal those of an uninterrupted run: price 1 moves from supplier 1 to 9101
    // and price 2 from supplier 3 to 9050.
    EXPECT_EQ(rows("SELECT CODIGO, CHFORNECEDOR FROM TBL_FORN_PROD ORDER BY 1"),
              (QStringList{"1|9101", "2|9050"}));
    EXPECT_EQ(restricoes(todas), (QStringList{"FK_TBL_FORN_PROD_CLIENTE", "FK_TBL_COMPRA_FORNECEDOR"}));
    EXPECT_EQ(marcador("AJ_CORR_FORNEC"), "1");
}
