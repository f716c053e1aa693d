#include "DbError.h"
#include "LinhasNF.h"
#include "ModuloU.h"
#include "NotaImpressaFixture.h"
#include "RetFormulario.h"
#include "Transaction.h"

#include <memory>

using linhas_nf::Documento;

// An order with two part lines of one product, a part line of another and two services; a sale with two
// items; a combined note with room for two product lines and two service lines per sheet.
class NotaImpLinhasTest : public NotaImpTest {
protected:
    void SetUp() override {
        NotaImpTest::SetUp();
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO, ICMS) VALUES (9102, "
             "'AMORTECEDOR', 1, 10, 'A', 18)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, SITUACAO) VALUES (9102, 'BALANCEAMENTO', 'A')");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, CHCLIENTE) VALUES (9101, 'ABC1234', 'GOL', "
             "9101)");
        exec("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) VALUES "
             "(500, "
             "9101, 9101, 1, 'N', 'N', '2026-12-01')");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (500, 9101, 1, 30)");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (500, 9101, 2, 28.5)");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (500, 9102, 1, 250)");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (500, 9101, 1, 80)");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (500, 9102, 4, 15)");
        exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
             "CHCONDPAG) "
             "VALUES (600, 2, 'N', '2026-12-02', '2026-12-02', 9101, 1, 1)");
        exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (600, 9102, 3, 240)");
        exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (600, 9101, 1, 31)");
        nota(1, "A");
        config("PROX_NF_AMBOS", "120");
        config("PROX_FORM_AMBOS", "1");
        transacao = std::make_unique<db::Transaction>(&Modulo->Conect);
    }
    void TearDown() override {
        transacao.reset();
        NotaImpTest::TearDown();
    }
    linhas_nf::Folha folha(bool produto) {
        return [produto](const linhas_nf::Grava& grava) {
            return RetFormulario::aloca(Modulo->Conect, 1, produto, 2, grava).formulario.has_value();
        };
    }
    linhas_nf::Resultado produtos(Documento d, int chave) {
        return linhas_nf::adicionaProdutos(Modulo->Conect, *transacao, 1, d, chave, folha(true));
    }
    // Lines: document, item, quantity, price, ICMS, sheet number.
    QStringList pecas() {
        return rows(
            "SELECT COALESCE(P.CHOS, P.CHVENDA), P.CHPRODUTO, P.QTD, P.VL_UNIT, P.PORC_ICMS, F.NUM_NF "
            "FROM TBL_PECA_NF P LEFT JOIN TBL_FORMULARIO F ON F.CODIGO = P.CHFORMULARIO "
            "WHERE P.CHNF = 1 ORDER BY P.CODIGO");
    }
    QStringList servicos() {
        return rows(
            "SELECT S.CHOS, S.CHSERVICO, S.QTD, S.VL_UNIT, F.NUM_NF FROM TBL_SERVICO_NF S "
            "LEFT JOIN TBL_FORMULARIO F ON F.CODIGO = S.CHFORMULARIO WHERE S.CHNF = 1 ORDER BY S.CODIGO");
    }
    std::unique_ptr<db::Transaction> transacao;
};

// Every line of a product the note does not hold is copied, both part lines of one product included;
// adding the order again adds nothing. Lines fill sheets of two.
TEST_F(NotaImpLinhasTest, AddingAnOrderCopiesEachProductOnceWithAllItsLines) {
    const linhas_nf::Resultado r = produtos(Documento::OS, 500);
    EXPECT_EQ(r.adicionadas, 3);
    EXPECT_FALSE(r.interrompida);
    EXPECT_EQ(pecas(),
              (QStringList{"500|9102|1|250|18|120", "500|9101|1|30|0|120", "500|9101|2|28,5|0|121"}));
    EXPECT_EQ(produtos(Documento::OS, 500).adicionadas, 0);
    EXPECT_EQ(pecas().size(), 3);

    // The sale's products are its own lines, even of a product the order also billed.
    EXPECT_EQ(produtos(Documento::Venda, 600).adicionadas, 2);
    EXPECT_EQ(pecas().mid(3), (QStringList{"600|9102|3|240|18|121", "600|9101|1|31|0|122"}));

    const linhas_nf::Resultado s =
        linhas_nf::adicionaServicos(Modulo->Conect, *transacao, 1, 500, folha(false));
    EXPECT_EQ(s.adicionadas, 2);
    EXPECT_EQ(servicos(), (QStringList{"500|9101|1|80|120", "500|9102|4|15|120"}));
    EXPECT_EQ(linhas_nf::adicionaServicos(Modulo->Conect, *transacao, 1, 500, folha(false)).adicionadas, 0);
}

// A product removed from the note comes back on the next add; the product still there is not doubled.
TEST_F(NotaImpLinhasTest, AddingAgainRestoresOnlyWhatWasRemoved) {
    produtos(Documento::OS, 500);
    exec("DELETE FROM TBL_PECA_NF WHERE CHPRODUTO = 9101");
    EXPECT_EQ(produtos(Documento::OS, 500).adicionadas, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_PECA_NF WHERE CHNF = 1").toInt(), 3);
}

// A refused sheet stops the copy: the lines before it stay, the rest are not copied.
TEST_F(NotaImpLinhasTest, RefusedSheetStopsTheCopy) {
    int chamadas = 0;
    const linhas_nf::Resultado r = linhas_nf::adicionaProdutos(Modulo->Conect, *transacao, 1, Documento::OS,
                                                               500, [&](const linhas_nf::Grava& grava) {
                                                                   if (++chamadas == 2) return false;
                                                                   return folha(true)(grava);
                                                               });
    EXPECT_EQ(r.adicionadas, 1);
    EXPECT_TRUE(r.interrompida);
    EXPECT_EQ(pecas(), QStringList{"500|9102|1|250|18|120"});
}

// Removing a document's lines keeps those on printed sheets and those of other documents.
TEST_F(NotaImpLinhasTest, RemovingKeepsLinesOfPrintedSheets) {
    produtos(Documento::OS, 500);
    produtos(Documento::Venda, 600);
    linhas_nf::adicionaServicos(Modulo->Conect, *transacao, 1, 500, folha(false));
    exec("UPDATE TBL_FORMULARIO SET IMPRESSA = 'S' WHERE NUM_NF = 120");
    EXPECT_EQ(linhas_nf::removeProdutos(Modulo->Conect, *transacao, 1, Documento::OS, 500), 1);
    EXPECT_EQ(pecas(), (QStringList{"500|9102|1|250|18|120", "500|9101|1|30|0|120", "600|9102|3|240|18|121",
                                    "600|9101|1|31|0|122"}));
    EXPECT_EQ(linhas_nf::removeServicos(Modulo->Conect, *transacao, 1, 500), 0);
    EXPECT_EQ(linhas_nf::removeProdutos(Modulo->Conect, *transacao, 1, Documento::Venda, 600), 2);
    EXPECT_EQ(pecas().size(), 2);
}

// An invoice row cannot go while the note holds lines of its document.
TEST_F(NotaImpLinhasTest, InvoiceRowKeptWhileItsDocumentHasLines) {
    auto recusa = [&](int os, int venda) {
        return linhas_nf::recusaExclusaoFatura(Modulo->Conect, *transacao, 1, os, venda);
    };
    EXPECT_EQ(recusa(500, 0), "");
    linhas_nf::adicionaServicos(Modulo->Conect, *transacao, 1, 500, folha(false));
    EXPECT_EQ(recusa(500, 0),
              "Não é possível excluir esta fatura, existem serviços adicionados\npara esta O.S.");
    produtos(Documento::Venda, 600);
    EXPECT_EQ(recusa(0, 600),
              "Não é possível excluir esta fatura, existem produtos adicionados\npara esta O.S ou Venda.");
    EXPECT_EQ(recusa(500, 600),
              "Não é possível excluir esta fatura, existem produtos adicionados\npara esta O.S ou Venda.");
    EXPECT_EQ(recusa(501, 0), "");
}

TEST(NotaImpMensagemTest, PrintedSheetTexts) {
    EXPECT_EQ(linhas_nf::mensagemImpressa(12, true, false),
              "Nota fiscal número 12 já impressa!\nProduto não pode ser mais modificado.");
    EXPECT_EQ(linhas_nf::mensagemImpressa(7, false, true),
              "Nota fiscal número 7 já impressa!\nServiço não pode ser mais excluído.");
}
