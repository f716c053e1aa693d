/*
 * Checks that a user who may only view an order or a budget cannot change it through the buttons
 * and the key listed here. Each test is a table of paths, each with a label, the code of the
 * document to open and the action to perform. percorre works through the table with three
 * callbacks that set the editor's rights, open the document and take a snapshot of the tables a
 * path could write. A new control that writes the document needs a line in the table, and a new
 * table it writes needs a query in snapshot().
 */
#include "BudgetFixture.h"
#include "BudgetLinePage.h"
#include "CadItensKit_vendaU.h"
#include "DbCurrencyEdit.h"
#include "ModalScript.h"
#include "RegistraOSU.h"
#include "WritingPaths.h"

#include <QPushButton>
#include <QToolButton>
#include <functional>

// Every button, key and dialog of the order and budget editors that writes the document answers to the
// editor's modify right (WritingPaths.h).

using writing_paths::Caminho;
using writing_paths::clica;
using writing_paths::percorre;

class EditorRightsTest : public BudgetTest {
protected:
    void SetUp() override {
        BudgetTest::SetUp();
        Registra_OS();
        FormRegistry::add<TFCadItensKit_venda>(TFCadItensKit_venda::Screen);
        // Order 1 and budget 1 with lines, for the spreads; order 2 and budget 2 without, for the kits.
        for (int codigo : {1, 2}) {
            order(codigo);
            budget(codigo);
        }
        // The spread buttons turn away a document without lines with a message about missing
        // items. Document 1 has a part and a service in both editors, so that this message cannot
        // stand in for the refusal by rights.
        exec("INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 1, 60)");
        exec("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 1, 40)");
        partLine(1, "1", "30");
        serviceLine(1, "40");
    }

    // Every row the paths could write.
    QStringList snapshot() {
        // One string per table, in a fixed order and with rows sorted by CODIGO, so two snapshots
        // are equal exactly when the rows read the same. A write to a table not listed here would
        // pass unnoticed.
        QStringList all;
        for (const char* sql :
             {"select * from TBL_OS order by CODIGO", "select * from TBL_PECA order by CODIGO",
              "select * from TBL_SERVICO order by CODIGO", "select * from TBL_VENDEDORES_OS order by CODIGO",
              "select * from TBL_ORCAMENTO order by CODIGO", "select * from TBL_PECA_OR order by CODIGO",
              "select * from TBL_SERVICO_OR order by CODIGO"})
            all << rows(sql).join(";");
        return all;
    }
};

TEST_F(EditorRightsTest, AViewOnlyOrderRefusesEveryPathThatWritesIt) {
    // The number is the document the path opens: 1 has the lines a spread needs, 2 is the empty
    // one used for the kit.
    const std::vector<Caminho<TFCadOS>> caminhos = {
        {"Vl. Desc. Serv.", 1, [](TFCadOS* f) { clica(f->sb_vldesc_serv); }},
        {"Vl. Desc. Prod.", 1, [](TFCadOS* f) { clica(f->sb_vldesc_prod); }},
        {"Vl. Frete", 1, [](TFCadOS* f) { clica(f->sb_vlfrete); }},
        {"Vl. Seguro", 1, [](TFCadOS* f) { clica(f->sb_vlseguro); }},
        {"Vl. Outras Desp.", 1, [](TFCadOS* f) { clica(f->sb_vloutras); }},
        {"tecla no Vl. Frete", 1, [](TFCadOS* f) { QTest::keyClick(f->edVlFrete, Qt::Key_5); }},
        {"Insere Kit", 2, [](TFCadOS* f) { clica(f->sbKit); }},
        {"Vendedores", 1, [](TFCadOS* f) { clica(f->sbcomissaovend); }},
    };
    // The lambda fixes the order editor's screen, 6, and passes on whatever flags percorre
    // chooses. The document is opened as an existing one, not as a new one.
    percorre<TFCadOS>(
        prompter, [this](auto... d) { setRights(6, d...); },
        [this](int codigo) { return open(false, codigo); }, [this] { return snapshot(); }, caminhos);
}

TEST_F(EditorRightsTest, AViewOnlyBudgetRefusesEveryPathThatWritesIt) {
    const std::vector<Caminho<TFCadOrcamento>> caminhos = {
        {"Vl. Desc. Serv.", 1, [](TFCadOrcamento* f) { clica(f->sb_vldesc_serv); }},
        {"Vl. Desc. Prod.", 1, [](TFCadOrcamento* f) { clica(f->sb_vldesc_prod); }},
        {"Vl. Frete", 1, [](TFCadOrcamento* f) { clica(f->sb_vlfrete); }},
        {"Vl. Seguro", 1, [](TFCadOrcamento* f) { clica(f->sb_vlseguro); }},
        {"Vl. Outras Desp.", 1, [](TFCadOrcamento* f) { clica(f->sb_vloutras); }},
        {"Insere Kit", 2, [](TFCadOrcamento* f) { clica(f->btn_kit); }},
        {"Peças: Incluir", 1, [](TFCadOrcamento* f) { clica(f->Pecas->sbIncluir); }},
        {"Peças: Editar", 1, [](TFCadOrcamento* f) { clica(f->Pecas->sbEditar); }},
        {"Peças: Excluir", 1, [](TFCadOrcamento* f) { clica(f->Pecas->sbExcluir); }, false},
        {"Serviços: Listagem", 1, [](TFCadOrcamento* f) { clica(f->Servicos->sbListagem); }},
        {"Conv. O.S.", 1, [](TFCadOrcamento* f) { clica(f->sbconvos); }},
    };
    // Same walk as for the order, with screen 8 and openBudget. The snapshot covers the order
    // tables too, so an order created by "Conv. O.S." would also show.
    percorre<TFCadOrcamento>(
        prompter, [this](auto... d) { setRights(8, d...); },
        [this](int codigo) { return openBudget(false, codigo); }, [this] { return snapshot(); }, caminhos);
}
