/*
 * Checks the correction that ties description-only service and part lines of orders and budgets to
 * catalogue rows. SetUp writes lines with a known name, a new name, a name differing only in case,
 * no description, and a link already made. One test clicks OK in the window and reads back
 * catalogue, lines and marker; the other runs AjustePecasServicos directly and makes it fail
 * part-way. The expected keys rest on the generators the base fixture sets to 9100.
 */
#include "UnLayoutAntigo.h"

#include "RegistraUsuariosU.h"
#include "RotPecaServU.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// An order and a budget whose lines hold only a description, as version 2.0 wrote them.
class UnPecaServTest : public UnLayoutAntigoTest {
protected:
    // The base SetUp must come first: it saves the registrations before Registra_Usuarios changes
    // them, and it adds contact and vehicle 9001, which the order and the budget refer to.
    void SetUp() override {
        UnLayoutAntigoTest::SetUp();
        Registra_Usuarios();
        // The lines' links were optional then.
        for (const char* t : {"TBL_SERVICO ALTER CHSERVICOP", "TBL_PECA ALTER CHPRODUTO",
                              "TBL_SERVICO_OR ALTER CHSERVICOP", "TBL_PECA_OR ALTER CHPRODUTO"})
            exec(QString("ALTER TABLE %1 DROP NOT NULL").arg(t));
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA) VALUES (1, 9001, "
             "9001, 1, 'N', 'N')");
        exec("INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG) VALUES (1, "
             "'2010-01-04', 9001, 9001, 1)");
        // Writes one line of order or budget 1 with QTD 3 and PRECO 10. A null QString becomes SQL
        // NULL while "" becomes an empty text, so both forms of a missing description can be
        // written. The link goes into the SQL as given, so the default leaves the line unlinked.
        auto linha = [&](const char* tabela, const char* chave, int codigo, const QString& descricao,
                         const char* link = "NULL") {
            // TBL_SERVICO_OR also contains SERVICO and so gets CHSERVICOP; the two part tables get
            // CHPRODUTO.
            const char* coluna = QString(tabela).contains("SERVICO") ? "CHSERVICOP" : "CHPRODUTO";
            // The description is filled in last, so a % inside it cannot be taken for a
            // placeholder.
            exec(QString("INSERT INTO %1 (CODIGO, %2, %3, DESCRICAO_OLD, QTD, PRECO) VALUES (%4, 1, %5, %6, "
                         "3, 10)")
                     .arg(tabela, chave, coluna)
                     .arg(codigo)
                     .arg(link)
                     .arg(descricao.isNull() ? QString("NULL")
                                             : "'" + QString(descricao).replace("'", "''") + "'"));
        };
        linha("TBL_SERVICO", "CHOS", 1, "TROCA");              // the catalogue's own name
        linha("TBL_SERVICO", "CHOS", 2, "ALINHAMENTO D'EIXO"); // new, then shared
        linha("TBL_SERVICO", "CHOS", 3, "troca");              // case counts
        linha("TBL_SERVICO", "CHOS", 4, "");                   // no description: left alone
        linha("TBL_PECA", "CHOS", 1, "FILTRO");
        linha("TBL_PECA", "CHOS", 2, "VELA");
        linha("TBL_PECA", "CHOS", 3, QString());
        linha("TBL_PECA", "CHOS", 4, "ÓLEO", "9001"); // already linked: left alone
        linha("TBL_SERVICO_OR", "CHORCAMENTO", 1, "ALINHAMENTO D'EIXO");
        linha("TBL_PECA_OR", "CHORCAMENTO", 1, "VELA");
        linha("TBL_PECA_OR", "CHORCAMENTO", 2, "PASTILHA");
    }
};

TEST_F(UnPecaServTest, LinesLinkToTheCatalogueRowOfTheirExactNameMadeOnceWhenMissing) {
    // Counted beforehand so that a surplus row with a key below 9100 would show too.
    const int servicos = scalar("SELECT COUNT(*) FROM TBL_SERVICOP").toInt();
    auto* f = input::showForm<TFRotPecaServ>();
    EXPECT_EQ(f->windowTitle(), "Ajuste Peças e Serv. da Vrs. 2.0 para 2.1");
    prompter.expect("Ajuste finalizado com sucesso!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
    // The label keeps the text of the last step, here the budget parts.
    EXPECT_EQ(f->Label1->text(), "Ajustando Peças Orç.: 2");

    EXPECT_EQ(rows("SELECT CODIGO, NOME, SITUACAO FROM TBL_SERVICOP WHERE CODIGO > 9100 ORDER BY 1"),
              (QStringList{"9101|ALINHAMENTO D'EIXO|A", "9102|troca|A"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_SERVICOP").toInt(), servicos + 2);
    // VELA stands in the order and the budget but gets one product. Products draw from their own
    // generator, so they start at 9101 as well.
    EXPECT_EQ(rows("SELECT CODIGO, NOME, SITUACAO FROM TBL_PRODUTO WHERE CODIGO > 9100 ORDER BY 1"),
              (QStringList{"9101|VELA|A", "9102|PASTILHA|A"}));
    // Linking also changes QTD from 3 to 1, so a QTD still at 3 marks a line the run left alone.
    EXPECT_EQ(rows("SELECT CODIGO, CHSERVICOP, QTD FROM TBL_SERVICO ORDER BY 1"),
              (QStringList{"1|9001|1", "2|9101|1", "3|9102|1", "4||3"}));
    EXPECT_EQ(rows("SELECT CODIGO, CHPRODUTO, QTD FROM TBL_PECA ORDER BY 1"),
              (QStringList{"1|9001|1", "2|9101|1", "3||3", "4|9001|3"}));
    EXPECT_EQ(rows("SELECT CODIGO, CHSERVICOP, QTD FROM TBL_SERVICO_OR ORDER BY 1"),
              (QStringList{"1|9101|1"}));
    EXPECT_EQ(rows("SELECT CODIGO, CHPRODUTO, QTD FROM TBL_PECA_OR ORDER BY 1"),
              (QStringList{"1|9101|1", "2|9102|1"}));
    EXPECT_EQ(marcador("AJ_CORR_PECAOS"), "1");

    prompter.expect("Rotina já executada!");
    QTest::mouseClick(f->spOk, Qt::LeftButton);
    EXPECT_EQ(prompter.pending(), 0);
}

TEST_F(UnPecaServTest, AFailingPassLeavesEveryLineAndTheCatalogueAsTheyWere) {
    const QStringList antes = rows("SELECT CODIGO, CHPRODUTO, QTD FROM TBL_PECA ORDER BY 1");
    AjustePecasServicos ajuste(&Modulo->Conect);
    // Throwing from the label callback stops the run as it reaches the budget services.
    ajuste.onRotulo = [](const QString& texto) {
        if (texto.startsWith("Ajustando Serviços Orç.")) throw std::runtime_error("Falha de teste");
    };
    // The exception must leave Executa, and the checks below then expect part lines, products and
    // marker as before the run.
    EXPECT_THROW(ajuste.Executa(), std::runtime_error);
    EXPECT_EQ(rows("SELECT CODIGO, CHPRODUTO, QTD FROM TBL_PECA ORDER BY 1"), antes);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_PRODUTO WHERE CODIGO > 9100").toInt(), 0);
    EXPECT_EQ(marcador("AJ_CORR_PECAOS"), "0");
}
