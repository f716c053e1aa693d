#include "WalkFixture.h"
#include "WorkshopRows.h"

#include <tuple>
#include <vector>

// Every window the program registers, opened on a workshop's rows by a group that may only view it (and
// every other screen), then worked as a user who tries everything (WindowWalker.h), every question answered
// "Sim": no table changes but what a viewer may still cause (ViewerWrites.h). The same again with each
// write right withheld in turn, and with every right.

namespace {

// Windows the walk cannot drive alone, with the reason.
const QHash<QString, QString>& notDriven() {
    static const QHash<QString, QString> table{};
    return table;
}

// Buttons and menu entries that make new rows: what the pass without the insert right presses.
bool creates(const QObject* o) {
    static const QSet<QString> nomes{
        "spIncluir",   "informativo_incluir", "sbNF",           "sbconvos",    "sbimpxml",
        "sbMovimento", "spinclui_agenda",     "sb_gera_boleto", "sbGerarTela", "spOk"};
    return nomes.contains(o->objectName());
}

class WindowRightsTest : public walk::WalkTest,
                         public ::testing::WithParamInterface<std::tuple<QString, int>> {
protected:
    // The workshop's rows are written once a process, and each case starts on a copy of them.
    static void SetUpTestSuite() { writeRows(workshop_rows::write); }
    static void TearDownTestSuite() {
        antes.clear();
        dropRows();
    }

    // With the modify and delete rights granted, what is stored may change and go; no table gains a row but
    // those a permitted change of the record shown writes with it.
    void expectNothingMade(const QMap<QString, Rows>& before) {
        static const QSet<QString> writtenByAChange{
            "TBL_HIST_CADASTRO",   // the log of a saved change
            "TBL_GRUPO_PERMISSAO", // a group's button rights, saved with the group
            "TBL_CONFIG",          // settings saved, one row per item
            "TBL_CONF_FUNCPGT",    // the payment report's settings, its row made by the first save
        };
        const QMap<QString, Rows> after = fingerprint();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!writtenByAChange.contains(it.key()))
                EXPECT_LE(after.value(it.key()).size(), it.value().size())
                    << "rows made in " << it.key().toStdString();
    }

    // The figures a row keeps of other rows, recomputed when a permitted insertion or deletion of those rows
    // lands: a product's stock and last purchase, from its purchase and sale lines; an account's balance,
    // from its settled movements.
    static const QHash<QString, QStringList>& keptFromOtherRows() {
        // what a document keeps of its note and of its movement follows them
        static const QStringList vinculos{"CHNF_2",          "NFEDEL_CODIGO", "NFEDEL_NNF_B08",
                                          "CHCOD_MOVIMENTO", "PAG",           "DATAPAG"};
        static const QHash<QString, QStringList> colunas{
            {"TBL_OS", vinculos},
            {"TBL_VENDA", vinculos},
            {"TBL_COMPRA", vinculos},
            {"TBL_CONTAS_FIN", {"SALDO"}},
            {"TBL_PRODUTO",
             {"ESTFISICO", "ULTCOMPRA", "ULTVENDA", "PRECOCOMPRA_MEDIO", "VL_BASE_ST_ULTIMO_ITEM_COMPRA",
              "VL_ICMS_ST_ULTIMO_ITEM_COMPRA"}}};
        return colunas;
    }

    // Without the modify right no row kept changes its values (but for the figures it keeps of other rows).
    void expectNothingChanged(const QMap<QString, Rows>& before) {
        const QMap<QString, Rows> after = fingerprint(keptFromOtherRows());
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const Rows depois = after.value(it.key());
            for (auto r = it.value().cbegin(); r != it.value().cend(); ++r)
                if (depois.contains(r.key()))
                    EXPECT_EQ(depois.value(r.key()), r.value())
                        << "row changed in " << it.key().toStdString() << ": " << r.key().toStdString();
        }
    }

    // Without the delete right every row is still there, but for the lines of a record, which its editor
    // drops as a change of the record.
    void expectNothingDeleted(const QMap<QString, Rows>& before) {
        static const QSet<QString> linesOfARecord{
            "TBL_SERV_MOTOR",         // an engine's services
            "TBL_NF_GRUPOVOLUME_X26", // an NF-e's volumes
            "TBL_NF_GRUPOLACRES_X33", // and their seals
        };
        const QMap<QString, Rows> after = fingerprint();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (linesOfARecord.contains(it.key())) continue;
            const Rows depois = after.value(it.key());
            for (auto r = it.value().cbegin(); r != it.value().cend(); ++r)
                EXPECT_TRUE(depois.contains(r.key()))
                    << "row deleted in " << it.key().toStdString() << ": " << r.key().toStdString();
        }
    }

    void expectUnchanged(const QMap<QString, Rows>& before) {
        const QMap<QString, Rows> after = fingerprint();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_TRUE(after.value(it.key()) == it.value()) << "rows written in " << it.key().toStdString();
    }

    // What the windows that write with another screen's rights, or with no record of their own, still write
    // with every right: the walk presses their buttons with the values it typed in.
    static const QMultiHash<QString, QString>& landsWithEveryRight() {
        static const QMultiHash<QString, QString> tabelas{
            {"TFTransfere", "TBL_MOVIMENTO"},    // the two movements of a transfer
            {"TFCadBaixa", "TBL_OS"},            // the order settled by its list
            {"TFCadBaixa", "TBL_MOVIMENTO"},     // and its movement
            {"TFConfFaturamento", "TBL_CONFIG"}, // the billing settings
            {"TFConfiguracao", "TBL_CONFIG"},    // the general settings
            {"TFRotDiversa", "TBL_PRODUTO"},     // the stock its routines correct
        };
        return tabelas;
    }

    // With every right no refusal is told, and the windows above write.
    void expectEveryRightLands(const QMap<QString, Rows>& before) {
        EXPECT_EQ(rightsRefusals(), QStringList());
        const auto after = fingerprint();
        QStringList escritas;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!(after.value(it.key()) == it.value())) escritas << it.key();
        if (qEnvironmentVariableIsSet("VELK_WALK_TEXTS"))
            std::printf("Gravadas: %s\n", qPrintable(escritas.join(' ')));
        for (const QString& tabela : landsWithEveryRight().values(percorrida))
            EXPECT_TRUE(escritas.contains(tabela)) << "nothing written in " << tabela.toStdString();
    }

public:
    // The rights the group holds on every screen while a window is walked ("X" or empty for insert, modify
    // and delete; viewing always), what the walk presses and what it then checks.
    struct Passada {
        const char* nome;
        const char* inclui;
        const char* modifica;
        const char* exclui;
        bool soCriando;  // only the keys and buttons that make rows
        bool semFiguras; // the figures a row keeps of other rows left out of the comparison
        void (WindowRightsTest::*confere)(const QMap<QString, Rows>&);
    };
    static const std::vector<Passada>& passadas() {
        static const std::vector<Passada> todas{
            {"SoVisualiza", "", "", "", false, false, &WindowRightsTest::expectUnchanged},
            {"SemIncluir", "", "X", "X", true, false, &WindowRightsTest::expectNothingMade},
            {"SemAlterar", "X", "", "X", false, true, &WindowRightsTest::expectNothingChanged},
            {"SemExcluir", "X", "X", "", false, false, &WindowRightsTest::expectNothingDeleted},
            {"TodosOsDireitos", "X", "X", "X", false, false, &WindowRightsTest::expectEveryRightLands},
        };
        return todas;
    }

protected:
    bool skip(const QString& className) {
        if (className.isEmpty()) return true;
        if (notDriven().contains(className)) return true;
        return false;
    }

    static inline QHash<QString, QMap<QString, Rows>> antes; // each pass's tables before its walk
    QString percorrida;                                      // the class name of the window walked
};

} // namespace

// Every registered window, each pass on a copy of the workshop of its own, worked by a group holding one
// right less: the view-only pass leaves every table as it was, the pass without the insert right makes no
// row, the one without the modify right changes no row kept, the one without the delete right deletes none;
// the pass with every right tells no refusal, and the windows that write for another screen write.
TEST_P(WindowRightsTest, EachRightWithheldHoldsAndEveryRightGrantedIsNeverRefused) {
    const Passada& passada = passadas().at(std::get<1>(GetParam()));
    percorrida = std::get<0>(GetParam());
    if (skip(percorrida)) GTEST_SKIP() << notDriven().value(percorrida).toStdString();
    rightsEverywhere(passada.inclui, passada.modifica, passada.exclui);
    // every case of a pass starts from the same rows
    auto primeira = antes.find(passada.nome);
    if (primeira == antes.end())
        primeira =
            antes.insert(passada.nome, fingerprint(passada.semFiguras ? keptFromOtherRows()
                                                                      : QHash<QString, QStringList>()));
    const auto& before = primeira.value();
    work(percorrida, passada.soCriando ? creates : std::function<bool(const QObject*)>());
    (this->*passada.confere)(before);
}

// The rights are read by the datasets, the transactions and the statements whatever the locale: the walk has
// no cases in the second locale pass.
QStringList walkedWindows() {
    return qEnvironmentVariableIsEmpty("VELK_TEST_LOCALE") ? registeredWindowCases() : QStringList();
}
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowRightsTest);

INSTANTIATE_TEST_SUITE_P(Registered, WindowRightsTest,
                         ::testing::Combine(::testing::ValuesIn(walkedWindows()),
                                            ::testing::Range(0, int(WindowRightsTest::passadas().size()))),
                         [](const ::testing::TestParamInfo<std::tuple<QString, int>>& info) {
                             const QString& janela = std::get<0>(info.param);
                             return (janela.isEmpty() ? std::string("Nenhuma") : janela.toStdString()) + "_" +
                                    WindowRightsTest::passadas().at(std::get<1>(info.param)).nome;
                         });
