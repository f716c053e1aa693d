#pragma once

#include "CadModeloU.h"
#include "CoreFixture.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "ProgramWindows.h"
#include "Prompter.h"
#include "ReportLayoutCheck.h"
#include "TFormU.h"
#include "ViewerWrites.h"
#include "WindowWalker.h"

#include <QCryptographicHash>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>

// What the walks of the windows share: a workshop's rows written once a process and copied for each case,
// the group's rights, every table's rows fingerprinted before and after, and a window opened and worked.
namespace walk {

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

class WalkTest : public CoreTest {
protected:
    // Writes the rows every case of the suite starts from.
    static void writeRows(const std::function<void(db::Database&)>& rows) {
        auto feita = std::make_unique<TestDatabase>();
        db::Database d;
        d.Open(TModulo::connectParams(feita->mainPath()));
        rows(d);
        d.Close();
        oficina = std::move(feita);
    }
    static void dropRows() { oficina.reset(); }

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

    // Opens the window as its case needs (an editor on `registro`, or on the first row of its table) and
    // works it; `prepara` gets the walker and the window once shown, before the walk.
    void work(const QString& className, const std::function<bool(const QObject*)>& pressable,
              const QVariant& registro = {}, const std::function<void(WindowWalker&, TForm*)>& prepara = {}) {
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
            if (registro.isValid())
                editor->Cod_Registro = registro;
            else if (primeiro.isValid())
                editor->Cod_Registro = primeiro;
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
            if (janela && prepara) prepara(walker, janela);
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

    static inline std::unique_ptr<TestDatabase> oficina; // the rows, copied for each case
    static inline QMap<QString, QStringList> colunas;    // each table's columns in their order
    static inline QMap<QString, QStringList> chaves;     // and its key's
    AnswerYes answers;
    std::optional<ProgramSession> session;
};

} // namespace walk
