#include "CadModeloU.h"
#include "CoreFixture.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "LtModeloU.h"
#include "ModuloU.h"
#include "ProgramWindows.h"
#include "Prompter.h"
#include "ReportLayoutCheck.h"
#include "TFormU.h"
#include "ViewerWrites.h"
#include "WindowWalker.h"
#include "WorkshopRows.h"

#include <QCryptographicHash>
#include <QHBoxLayout>
#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <optional>
#include <tuple>
#include <vector>

// Every window the program registers, opened on a workshop's rows by a group that may only view it (and
// every other screen), then worked as a user who tries everything (WindowWalker.h), every question answered
// "Sim": no table changes but what a viewer may still cause (ViewerWrites.h). The same again with each
// write right withheld in turn, and with every right.

namespace {

// A window of a screen the group may only view, that opens the window of a case.
class Abridora : public TForm {
public:
    Abridora() { Tag = 1; }
};

// Answers every question "Sim" (or its first button), typing "1" where a text is asked, and keeps every
// text shown.
class AnswerYes : public ui::Prompter {
public:
    QStringList shown;
    QStringList errors;

    ui::PromptAnswer ask(const ui::Prompt& p) override {
        shown << p.text;
        if (p.icon == ui::PromptIcon::Error) errors << p.text;
        ui::PromptAnswer a;
        a.button = 0;
        if (p.input) {
            a.text = "1";
            return a;
        }
        for (const QString& sim : {QStringLiteral("Sim"), QStringLiteral("&Sim"), QStringLiteral("OK")})
            if (p.buttons.contains(sim)) a.button = int(p.buttons.indexOf(sim));
        return a;
    }
};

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

class WindowRightsTest : public CoreTest, public ::testing::WithParamInterface<std::tuple<QString, int>> {
protected:
    // The workshop's rows are written once a process, and each case starts on a copy of them.
    static void SetUpTestSuite() {
        auto feita = std::make_unique<TestDatabase>();
        db::Database d;
        d.Open(TModulo::connectParams(feita->mainPath()));
        workshop_rows::write(d);
        d.Close();
        oficina = std::move(feita);
    }
    static void TearDownTestSuite() {
        antes.clear();
        oficina.reset();
    }
    void SetUp() override {
        ASSERT_NE(oficina, nullptr) << "the workshop's rows were not written";
        ASSERT_TRUE(QFile::remove(copy.mainPath()));
        ASSERT_TRUE(QFile::copy(oficina->mainPath(), copy.mainPath()));
        CoreTest::SetUp();
        session.emplace(&answers);
    }
    void TearDown() override {
        session.reset();
        CoreTest::TearDown();
    }

    // The group's rights on every screen: "X" or empty for insert, modify and delete, always viewing.
    void rightsEverywhere(const QString& i, const QString& m, const QString& d) {
        auto mark = [](const QString& x) { return x.isEmpty() ? QString("NULL") : "'" + x + "'"; };
        exec("DELETE FROM TBL_PERMISSAO WHERE CH_COD_GRUPO = 1");
        exec(QString(
                 "INSERT INTO TBL_PERMISSAO (NUM_TELA, VISUALIZA, INCLUI, MODIFICA, EXCLUI, CH_COD_GRUPO) "
                 "WITH RECURSIVE N AS (SELECT 1 AS TELA FROM RDB$DATABASE UNION ALL SELECT TELA + 1 FROM N "
                 "WHERE TELA < 999) SELECT TELA, 'X', %1, %2, %3, 1 FROM N")
                 .arg(mark(i), mark(m), mark(d)));
    }

    // Every table's rows, each under its primary key (the whole row for a table without one) with a hash of
    // its values, the columns a viewer may still write left out, and `alsoLeftOut`'s.
    using Rows = QHash<QString, QByteArray>;
    QMap<QString, Rows> fingerprint(const QHash<QString, QStringList>& alsoLeftOut = {}) {
        QHash<QString, QStringList> leftOut = alsoLeftOut;
        for (const ViewerWriteTarget& t : viewerWriteTargets())
            leftOut[t.table] << (t.column.isEmpty() ? QStringLiteral("*") : t.column);
        // the hand-off row to the sibling programs is the program's own, whoever asks
        leftOut["TBL_TEMP_NFE"] << QStringLiteral("*");
        QMap<QString, Rows> out;
        db::Transaction t(&Modulo->Conect, db::Isolation::ReadOnlyReadCommitted);
        // each table's columns (or key columns) in their order
        auto porTabela = [&](const QString& sql) {
            db::Query q(&Modulo->Conect, &t);
            q.setSQL(sql);
            QMap<QString, QStringList> lista;
            for (q.Open(); !q.Eof(); q.Next())
                lista[q.Fields(0).AsString()] << q.Fields(1).AsString();
            return lista;
        };
        // the catalogue is read once a process
        if (colunas.isEmpty())
            colunas =
                porTabela("SELECT TRIM(R.RDB$RELATION_NAME), TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATIONS R "
                          "JOIN RDB$RELATION_FIELDS F ON F.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                          "WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL "
                          "AND COALESCE(R.RDB$RELATION_TYPE, 0) NOT IN (4, 5) "
                          "ORDER BY 1, F.RDB$FIELD_POSITION");
        if (chaves.isEmpty())
            chaves = porTabela(
                "SELECT TRIM(C.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
                "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY 1, S.RDB$FIELD_POSITION");
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
            const QStringList fora = leftOut.value(it.key());
            if (fora.contains("*")) continue;
            QStringList lidas;
            for (const QString& c : it.value())
                if (!fora.contains(c)) lidas << c;
            const QStringList chave = chaves.value(it.key());
            db::Query q(&Modulo->Conect, &t);
            q.setSQL("SELECT " + (chave.isEmpty() ? QString() : chave.join(", ") + ", ") + lidas.join(", ") +
                     " FROM " + it.key());
            Rows linhas;
            for (q.Open(); !q.Eof(); q.Next()) {
                QStringList valores;
                for (int i = 0; i < q.FieldCount(); ++i)
                    valores << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
                const QString k = chave.isEmpty() ? valores.join(QChar(0x1f))
                                                  : valores.mid(0, chave.size()).join(QChar(0x1f));
                QString texto = valores.join(QChar(0x1f));
                // a table without a key keeps each copy of a row apart
                QString unica = k;
                for (int n = 2; chave.isEmpty() && linhas.contains(unica); ++n)
                    unica = k + "#" + QString::number(n);
                linhas.insert(unica, QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1));
            }
            out.insert(it.key(), linhas);
        }
        return out;
    }

    // Opens the window as its case needs (an editor on the first row of its table) and works it.
    void work(const QString& className, const std::function<bool(const QObject*)>& pressable) {
        // a window without a screen of its own works for a view-only opener here
        TForm* opener = createForm<Abridora>(nullptr);
        QPointer<TForm> abridora(opener);
        TForm* f = FormRegistry::create(className, opener);
        ASSERT_NE(f, nullptr);
        QPointer<TForm> janela(f);
        if (f->Refused()) {
            delete f;
            delete opener;
            return;
        }
        auto* editor = qobject_cast<TFCadModelo*>(f);
        if (editor && !editor->upTabela.table().isEmpty() && !editor->upTabela.keyFields().isEmpty()) {
            const QString chave = editor->upTabela.keyFields().first();
            const QVariant primeiro = scalar("SELECT FIRST 1 " + chave + " FROM " + editor->upTabela.table() +
                                             " ORDER BY " + chave);
            if (primeiro.isValid()) editor->Cod_Registro = primeiro;
        }
        {
            // the prints the walk opens are about rights here; their layout is the report tests' business
            ReportLayoutCheckOff semLeiaute;
            WindowWalker walker(pressable);
            if (f->IsMdiChild()) {
                ASSERT_NE(Abre_Form(f, 1), nullptr);
            } else {
                FormRegistry::markOpened(f);
                f->show();
            }
            if (janela) walker.walk(janela->mdiSubWindow() ? static_cast<QWidget*>(janela) : janela.data());
            if (janela) janela->CloseForm();
            if (janela && janela->isVisible()) janela->close();
            std::printf(
                "Percorrida: %s (%lld textos, janelas: %s%s%s)\n", qPrintable(className),
                static_cast<long long>(answers.shown.size()), qPrintable(walker.modalsShown.join(' ')),
                walker.forcedShut.isEmpty() ? "" : "; escondidas: ", qPrintable(walker.forcedShut.join(' ')));
            if (qEnvironmentVariableIsSet("VELK_WALK_TEXTS"))
                for (const QString& t : answers.shown)
                    std::printf("  %s\n", qPrintable(t));
            // a window the user cannot give up on traps him: the walk hides it to go on, and names it
            EXPECT_EQ(walker.forcedShut, QStringList()) << "windows that would not close when given up on";
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete janela.data();
        delete abridora.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    // The rights sentences, and a dataset's "Comando de … não definido.": a refusal told while the right is
    // there is a fault of the window.
    QStringList rightsRefusals() const {
        QStringList out;
        for (const QString& t : answers.shown)
            if (t.startsWith(QLatin1String("Usuário sem acesso")) ||
                t.contains(QLatin1String("Gravação recusada")) || t.endsWith(QLatin1String(" não definido.")))
                out << t;
        return out;
    }

    bool skip(const QString& className) {
        if (className.isEmpty()) return true;
        if (notDriven().contains(className)) return true;
        return false;
    }

    static inline std::unique_ptr<TestDatabase> oficina;     // the workshop's rows, copied for each case
    static inline QHash<QString, QMap<QString, Rows>> antes; // each pass's tables before its walk
    static inline QMap<QString, QStringList> colunas;        // each table's columns in their order
    static inline QMap<QString, QStringList> chaves;         // and its key's
    AnswerYes answers;
    std::optional<ProgramSession> session;
    QString percorrida; // the class name of the window walked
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
