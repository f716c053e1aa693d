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

// Every window the program registers, opened by a group that may only view it (and every other screen) on a
// workshop's rows, then worked as a user who tries everything (WindowWalker.h), every question
// answered "Sim": no table changes but what a viewer may still cause (ViewerWrites.h). The same again with
// the insert right alone withheld, for the paths that make new rows.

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

class WindowRightsTest : public CoreTest, public ::testing::WithParamInterface<QString> {
protected:
    void SetUp() override {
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

    // Every table's rows as a count and a hash, the columns a viewer may still write left out.
    QMap<QString, QString> fingerprint() {
        QHash<QString, QStringList> leftOut;
        for (const ViewerWriteTarget& t : viewerWriteTargets())
            leftOut[t.table] << (t.column.isEmpty() ? QStringLiteral("*") : t.column);
        QMap<QString, QString> out;
        db::Transaction t(&Modulo->Conect, db::Isolation::ReadOnlyReadCommitted);
        db::Query tabelas(&Modulo->Conect, &t);
        tabelas.setSQL("SELECT TRIM(R.RDB$RELATION_NAME), TRIM(F.RDB$FIELD_NAME) FROM RDB$RELATIONS R "
                       "JOIN RDB$RELATION_FIELDS F ON F.RDB$RELATION_NAME = R.RDB$RELATION_NAME "
                       "WHERE R.RDB$SYSTEM_FLAG = 0 AND R.RDB$VIEW_BLR IS NULL "
                       "ORDER BY 1, F.RDB$FIELD_POSITION");
        QMap<QString, QStringList> colunas;
        for (tabelas.Open(); !tabelas.Eof(); tabelas.Next())
            colunas[tabelas.Fields(0).AsString()] << tabelas.Fields(1).AsString();
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it) {
            const QStringList fora = leftOut.value(it.key());
            if (fora.contains("*")) continue;
            QStringList lidas;
            for (const QString& c : it.value())
                if (!fora.contains(c)) lidas << c;
            db::Query q(&Modulo->Conect, &t);
            q.setSQL("SELECT " + lidas.join(", ") + " FROM " + it.key());
            QStringList linhas;
            for (q.Open(); !q.Eof(); q.Next()) {
                QStringList valores;
                for (int i = 0; i < q.FieldCount(); ++i)
                    valores << (q.Fields(i).IsNull() ? QStringLiteral("<null>") : q.Fields(i).AsString());
                linhas << valores.join(QChar(0x1f));
            }
            linhas.sort();
            out.insert(
                it.key(),
                QString::number(linhas.size()) + ":" +
                    QCryptographicHash::hash(linhas.join('\n').toUtf8(), QCryptographicHash::Sha1).toHex());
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
            std::printf("Percorrida: %s (%lld textos, janelas: %s)\n", qPrintable(className),
                        static_cast<long long>(answers.shown.size()),
                        qPrintable(walker.modalsShown.join(' ')));
            if (qEnvironmentVariableIsSet("VELK_WALK_TEXTS"))
                for (const QString& t : answers.shown)
                    std::printf("  %s\n", qPrintable(t));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete janela.data();
        delete abridora.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // With the modify and delete rights granted, what is stored may change and go; no table gains a row but
    // those a permitted change of the record shown writes with it.
    void expectNothingMade(const QMap<QString, QString>& before) {
        static const QSet<QString> writtenByAChange{
            "TBL_HIST_CADASTRO",   // the log of a saved change
            "TBL_GRUPO_PERMISSAO", // a group's button rights, saved with the group
            "TBL_CONFIG",          // settings saved, one row per item
            "TBL_CONF_FUNCPGT",    // the payment report's settings, its row made by the first save
        };
        const QMap<QString, QString> after = fingerprint();
        auto rows = [](const QString& f) { return f.section(':', 0, 0).toInt(); };
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!writtenByAChange.contains(it.key()))
                EXPECT_LE(rows(after.value(it.key())), rows(it.value()))
                    << "rows made in " << it.key().toStdString();
    }

    void expectUnchanged(const QMap<QString, QString>& before) {
        const QMap<QString, QString> after = fingerprint();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << "rows written in " << it.key().toStdString();
    }

    bool skip(const QString& className) {
        if (className.isEmpty()) return true;
        if (notDriven().contains(className)) return true;
        return false;
    }

    AnswerYes answers;
    std::optional<ProgramSession> session;
};

} // namespace

// Both groups on one copy of the workshop: the view-only pass leaves it as it was, so the pass without the
// insert right starts from the same rows. The rights are read by the datasets and transactions whatever the
// locale: the walk runs in the first locale pass only.
TEST_P(WindowRightsTest, AViewOnlyGroupWritesNothingAndWithoutTheInsertRightNothingIsMade) {
    const QString className = GetParam();
    if (skip(className)) GTEST_SKIP() << notDriven().value(className).toStdString();
    if (!qEnvironmentVariableIsEmpty("VELK_TEST_LOCALE"))
        GTEST_SKIP() << "os direitos não dependem do idioma; percorrida só no primeiro";
    workshop_rows::write(Modulo->Conect);
    {
        SCOPED_TRACE("só visualiza");
        rightsEverywhere("", "", "");
        const QMap<QString, QString> before = fingerprint();
        work(className, {});
        expectUnchanged(before);
    }
    {
        SCOPED_TRACE("sem o direito de incluir");
        rightsEverywhere("", "X", "X");
        const QMap<QString, QString> before = fingerprint();
        work(className, creates);
        expectNothingMade(before);
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, WindowRightsTest, ::testing::ValuesIn(registeredWindowCases()),
                         windowCaseName);
