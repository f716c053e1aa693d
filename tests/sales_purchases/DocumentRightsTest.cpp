/*
 * Checks that the sale and purchase editors leave their documents untouched when the user's
 * rights, or an NF-e already made, forbid a change. Each fixture stores document 1 with a line and
 * document 2 without one, and its linhas() reads the stored rows back as text. The two path tests
 * hand percorre a list of gestures along with callbacks that set the rights, open a document by
 * its key and read those rows. The other tests set up their own rights or sale and look for the
 * refusal sentence or the state of the buttons.
 */
#include "CadCompraU.h"
#include "CadDescCompraU.h"
#include "CadDescVendaU.h"
#include "CadItensKit_vendaU.h"
#include "CadXmlCompraU.h"
#include "CompraFixture.h"
#include "DocumentNFe.h"
#include "PurchaseHandOffs.h"
#include "SaleLinesFixture.h"
#include "WritingPaths.h"

#include <QPushButton>
#include <functional>
#include <vector>

// Every button, key and dialog of the sale and purchase editors that writes the document answers to the
// editor's modify right (WritingPaths.h).

using writing_paths::Caminho;
using writing_paths::clica;
using writing_paths::percorre;

class SaleRightsTest : public SaleLinesTest {
protected:
    void SetUp() override {
        SaleLinesTest::SetUp();
        FormRegistry::add<TFCadDescVenda>(0);
        FormRegistry::add<TFCadItensKit_venda>(0);
        sale(1, 2);
        productLine(1, 1, 1, "2", "10");
        sale(2, 2);
    }
    QStringList linhas() {
        // The sale, its lines and its salespeople are joined into one list, so a change in any of
        // the three tables shows up in a single comparison.
        return rows("select * from TBL_VENDA order by CODIGO") + rows("select * from TBL_ITENS_VENDA") +
               rows("select * from TBL_VENDEDORES_VENDA");
    }
};

TEST_F(SaleRightsTest, AViewOnlySaleRefusesEveryPathThatWritesIt) {
    const std::vector<Caminho<TFCadVenda>> caminhos = {
        {"Vl. Desc.", 1, [](TFCadVenda* f) { clica(f->sb_vldesc); }},
        {"Vl. Frete", 1, [](TFCadVenda* f) { clica(f->sb_vlfrete); }},
        {"Vl. Seguro", 1, [](TFCadVenda* f) { clica(f->sb_vlseguro); }},
        {"Vl. Outras Desp.", 1, [](TFCadVenda* f) { clica(f->sb_vloutras); }},
        {"tecla no Vl. Frete", 1, [](TFCadVenda* f) { QTest::keyClick(f->edVlFrete, Qt::Key_5); }},
        {"Insere Kit de Produtos", 2, [](TFCadVenda* f) { clica(f->SpeedButton5); }},
        {"Insert", 1, [](TFCadVenda* f) { QTest::keyClick(f->DBGrid1, Qt::Key_Insert); }},
        {"Enter", 1, [](TFCadVenda* f) { QTest::keyClick(f->DBGrid1, Qt::Key_Return); }},
        {"Delete", 1, [](TFCadVenda* f) { QTest::keyClick(f->DBGrid1, Qt::Key_Delete); }, false},
        {"F1", 1, [](TFCadVenda* f) { QTest::keyClick(f->DBGrid1, Qt::Key_F1); }, false},
        {"Listagem", 1, [](TFCadVenda* f) { clica(f->sbListagemProd); }},
        {"Vendedores", 1, [](TFCadVenda* f) { clica(f->sbcomissaovend); }},
    };
    // The first callback fixes the key 30 and passes on whatever rights percorre supplies, so the
    // list of gestures stays free of rights. The purchase test does the same with 262.
    percorre<TFCadVenda>(
        prompter, [this](auto... d) { setRights(30, d...); }, [this](int codigo) { return openSale(codigo); },
        [this] { return linhas(); }, caminhos);
}

// A sale with an NF-e takes no change through the editor's gate, as an order with one: "Vendedores" is
// refused with the sale's NF-e sentence before its window opens.
TEST_F(SaleRightsTest, ASaleWithAnNFeRefusesItsSalespeople) {
    sale(3, 2, "CHNF_2 = 7");
    // Taken after sale 3 is stored and before the click, so a difference at the end can come from
    // the click alone.
    const QStringList antes = linhas();
    TFCadVenda* f = openSale(3);
    ModalScript nenhuma;
    prompter.expect(Recusa_Com_NFe(MudancaComNFe::Edicao, "Venda"));
    clica(f->sbcomissaovend);
    EXPECT_EQ(prompter.pending(), 0);
    // The prompter's expectation calls the same function as the editor's message would, so it
    // follows a change of wording. This literal pins the sentence itself.
    EXPECT_EQ(Recusa_Com_NFe(MudancaComNFe::Edicao, "Venda"),
              "Edição não permitida pois já existe uma NFe gerada para esta Venda!!!");
    EXPECT_EQ(linhas(), antes);
}

// The product lines' buttons come on with the grid's focus only for a group that may change the sale.
TEST_F(SaleRightsTest, TheLineButtonsStayOffForAViewOnlySale) {
    for (const bool altera : {false, true}) {
        SCOPED_TRACE(altera);
        // The third right is the one that varies: empty in the first round, where the buttons must
        // stay disabled, and "X" in the second.
        setRights(30, "X", "", altera ? "X" : "", "");
        TFCadVenda* f = openSale(1);
        // Focus goes to another field first, because setFocus() on a widget that already has the
        // focus sends no focus event and the buttons would not be updated.
        f->edDescricaoCurta->setFocus();
        f->DBGrid1->setFocus();
        for (QPushButton* b : {f->sbIncluir, f->sbEditar, f->sbExcluir})
            EXPECT_EQ(b->isEnabled(), altera) << b->objectName().toStdString();
        delete f;
    }
}

class PurchaseRightsTest : public CompraTest {
protected:
    void SetUp() override {
        CompraTest::SetUp();
        FormRegistry::add<TFCadDescCompra>(0);
        // The cast gives the lambda the base class as its return type; without it the lambda would
        // return a TFCadXmlCompra pointer.
        FormRegistry::add("TFCadXmlCompra", 0, [] { return static_cast<TForm*>(new TFCadXmlCompra); });
        purchase(1);
        line(1, 1, 1, "2", "10");
        purchase(2);
    }
    QStringList linhas() {
        return rows("select * from TBL_COMPRA order by CODIGO") + rows("select * from TBL_ITENS_COMPRA");
    }
};

TEST_F(PurchaseRightsTest, AViewOnlyPurchaseRefusesEveryPathThatWritesIt) {
    // Looks the button up by object name. findChild gives null when no button has that name, so a
    // renamed button breaks these entries at run time, not when compiling.
    auto botao = [](TFCadCompra* f, const char* nome) { return f->findChild<QPushButton*>(nome); };
    const std::vector<Caminho<TFCadCompra>> caminhos = {
        {"Vl. Desc.", 1, [botao](TFCadCompra* f) { clica(botao(f, "sb_vldesc")); }},
        {"Vl. Frete", 1, [botao](TFCadCompra* f) { clica(botao(f, "sb_vlfrete")); }},
        {"Vl. Seguro", 1, [botao](TFCadCompra* f) { clica(botao(f, "sb_vlseguro")); }},
        {"Vl. Outras Desp.", 1, [botao](TFCadCompra* f) { clica(botao(f, "sb_vloutras")); }},
        {"Incluir", 1, [](TFCadCompra* f) { clica(f->sbIncluir); }},
        {"Editar", 1, [](TFCadCompra* f) { clica(f->sbEditar); }},
        {"Excluir", 1, [](TFCadCompra* f) { clica(f->sbExcluir); }, false},
    };
    percorre<TFCadCompra>(
        prompter, [this](auto... d) { setRights(262, d...); },
        [this](int codigo) { return open(false, codigo); }, [this] { return linhas(); }, caminhos);
}

// Importing an NF-e file makes a purchase: it needs the insert right of purchases as well as the button's.
TEST_F(PurchaseRightsTest, TheXmlImportNeedsTheInsertRight) {
    // The empty second right is the insert right; the others are granted, so the refusal can come
    // from nothing else.
    setRights(262, "X", "", "X", "X");
    TFCadCompra* f = open(false, 2);
    ModalScript nenhuma;
    prompter.expect("Usuário sem acesso de \"Inclusão\" nesta tela!");
    clica(f->Acoes->sbimpxml);
    EXPECT_EQ(prompter.pending(), 0);
}
