// One workstation for the server tests and the benchmark: the data module attached to a database on
// the server and a record editor, worked with real key and mouse input through commands read line by
// line from stdin. Messages the program shows are printed as "MSG <text>"; every reply ends with "END".
//
//   velk_workstation <host:path or local file>
#include "Application.h"
#include "CadRegistroU.h"
#include "ConfiguracaoU.h"
#include "DbEdit.h"
#include "DbMemo.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Prompter.h"
#include "RecordingOs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// The CR LF pair is replaced first, so it counts as one break: "a\r\nb\rc" comes out as a, b and c
// joined by two written-out \n. A break left in would split one message over several lines of the
// reply.
QString oneLine(QString text) {
    return text.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\\n");
}

// Leaves the line in the buffer; whoever writes the closing END must flush.
void out(const QString& line) {
    std::cout << line.toStdString() << '\n';
}

// Prints every message and answers questions with the captions queued by "answer" (Esc otherwise).
class LinePrompter : public ui::Prompter {
public:
    // Every prompt takes one queued caption, even if no button bears it; the escape button then
    // stands. Captions must therefore be queued in the order the prompts will come.
    ui::PromptAnswer ask(const ui::Prompt& p) override {
        out("MSG " + oneLine(p.text));
        ui::PromptAnswer a;
        a.button = p.escapeButton;
        if (!answers.empty()) {
            const int i = int(p.buttons.indexOf(answers.front()));
            answers.pop_front();
            if (i >= 0) a.button = i;
        }
        return a;
    }
    std::deque<QString> answers;
};

// Selects the input's text and types over it, as a user does.
void retype(QLineEdit* e, const QString& text) {
    // An empty text sends no key, so the old text stays, merely selected.
    e->setFocus();
    e->selectAll();
    for (QChar c : text) {
        // The char form of keyClick covers ASCII only. Other letters go with their text and the
        // key code of their capital: ã (U+00E3) is sent as key 0xC3, Qt::Key_Atilde.
        if (c.unicode() < 128)
            QTest::keyClick(e, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

QString stateName(db::DataSetState s) {
    switch (s) {
    case db::DataSetState::Edit:
        return "edit";
    case db::DataSetState::Insert:
        return "insert";
    case db::DataSetState::Browse:
        return "browse";
    default:
        return "inactive";
    }
}

class Workstation {
public:
    // The recording services and the prompter are installed before the module is created, so
    // whatever it asks while starting reaches them. A failed Open throws out of here to main,
    // which reports it.
    explicit Workstation(const QString& connection) : connection_(connection) {
        os::OsServices::install(&os_);
        os_.setProgramFolder(folder_.path());
        os_.setTempFolder(folder_.path());
        os_.setHomeFolder(folder_.path());
        ui::Prompter::install(&prompter_);
        modulo_ = std::make_unique<TModulo>();
        Modulo = modulo_.get();
        // Stopped so that the checks run when "timers" calls them, not in the middle of another
        // command's reply.
        Modulo->RxTimerList1.setActive(false);
        Modulo->Conect.Open(TModulo::connectParams(connection_));
    }

    // The first word picks the command and the rest keeps its spaces: "type NOME ANA MARIA" types
    // "ANA MARIA" into NOME. An editor must already be open for type, save and hold.
    void run(const QString& line) {
        const QString command = line.section(' ', 0, 0);
        const QString rest = line.section(' ', 1);
        if (command == "login") {
            Cod_Usuario = rest.section(' ', 0, 0).toInt();
            Cod_Grupo = 1;
            Tipo_Grupo = "A";
            Nome_Usuario = rest.section(' ', 1);
        } else if (command == "open") {
            openEditor(false, rest.toInt());
        } else if (command == "new") {
            openEditor(true, 0);
        } else if (command == "type" && rest.section(' ', 0, 0) == "OBS") {
            // edObs is not a QLineEdit, so it cannot go through input() and retype().
            editor_->edObs->setFocus();
            editor_->edObs->selectAll();
            QTest::keyClicks(editor_->edObs, rest.section(' ', 1));
        } else if (command == "type") {
            retype(input(rest.section(' ', 0, 0)), rest.section(' ', 1));
        } else if (command == "save") {
            QTest::mouseClick(editor_->spSalvar, Qt::LeftButton);
        } else if (command == "hold") {
            // The next save stops after writing the row, before its commit, until the process is killed.
            editor_->afterWrite = [] {
                // This save never returns to main, so the reply has to be closed and flushed here.
                // The pause is looped because a handled signal ends it, and the row must stay
                // uncommitted.
                out("HELD");
                out("END");
                std::cout.flush();
                for (;;)
                    ::pause();
            };
        } else if (command == "inserts") {
            inserts(rest.section(' ', 0, 0).toInt(), rest.section(' ', 1));
        } else if (command == "answer") {
            prompter_.answers.push_back(rest);
        } else if (command == "timers") {
            // The order fixes which queued answer goes to which question: appointments, then
            // requests received, then requests carried out.
            Modulo->AGENDATimer();
            Modulo->SOLICITACAOTimer();
            Modulo->SOLICITACAO_REALIZADATimer();
        } else if (command == "startup") {
            startup(rest.section(' ', 0, 0), rest.section(' ', 1));
        } else if (command == "sql") {
            // A transaction of its own, committed before the reply ends, so another workstation
            // can see the change as soon as the test reads END.
            db::Transaction t(&Modulo->Conect);
            db::Query q(&Modulo->Conect, &t);
            q.setSQL(rest);
            q.ExecSQL();
            t.Commit();
        } else {
            out("ERROR unknown command " + command);
        }
        // Printed after a refused save too, which shows whether the editor kept what was typed.
        if (editor_) {
            out("STATE " + stateName(editor_->qryTabela.State()));
            out("VALUES " + editor_->edNome->text() + "|" + editor_->edCidade->text());
        }
    }

private:
    // The start-up's configuration and connections with Config.ini naming `servidor` and the local
    // processes given (comma separated). Prints whether the main database opened and what was started.
    void startup(const QString& servidor, const QString& processes) {
        // Drops the host: "localhost:/dados/a.fdb" gives "/dados/a.fdb". Without a colon PATH
        // would be empty, so this command needs the host:path form.
        const QString path = connection_.section(':', 1);
        const QString file = folder_.filePath("Config.ini");
        QFile ini(file);
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("Config.ini");
        ini.write(("[DATABASE]\nPATH=" + path + "\nPATH_CEP=" + connection_ + "\nPATH_SCRIPT=" +
                   folder_.path() + "/\nSERVIDOR=" + servidor + "\n[DIVERSOS]\nLOGIN=Sim\n")
                      .toUtf8());
        // Closed first so that the whole text is on disk when Le_Configuracao reads it.
        ini.close();
        os_.setProcessNames(processes.split(',', Qt::SkipEmptyParts));
        // Leaves only the programs started by this start-up for the STARTED lines.
        os_.clearRecords();
        const bool goesOn = Le_Configuracao(file);
        out(QString("STARTUP %1 %2").arg(goesOn ? "on" : "ended").arg(Modulo->Conect.Connected() ? 1 : 0));
        for (const os::RecordingOs::StartedProgram& p : os_.startedPrograms())
            out("STARTED " + p.program);
    }

    void openEditor(bool inclusao, int key) {
        if (editor_) editor_->close();
        editor_ = createForm<TFCadRegistro>(nullptr);
        editor_->Inclusao = inclusao;
        editor_->Cod_Registro = key;
        editor_->show();
        editor_->activateWindow();
        (void)QTest::qWaitForWindowActive(editor_);
    }

    QLineEdit* input(const QString& field) {
        if (field == "NOME") return editor_->edNome;
        if (field == "CIDADE") return editor_->edCidade;
        if (field == "HORA") return editor_->edHora;
        throw std::runtime_error("no input for " + field.toStdString());
    }

    // Novo, the fields typed, Salvar: n times. Prints the keys saved and the time taken.
    void inserts(int n, const QString& prefix) {
        // Opened without Inclusao, since each round clicks spIncluir itself.
        if (!editor_) openEditor(false, 0);
        QStringList keys;
        QElapsedTimer timer;
        timer.start();
        for (int i = 1; i <= n; ++i) {
            QTest::mouseClick(editor_->spIncluir, Qt::LeftButton);
            retype(editor_->edNome, prefix + "-" + QString::number(i));
            retype(editor_->edCidade, "RECIFE");
            QTest::mouseClick(editor_->spSalvar, Qt::LeftButton);
            // Any state but Browse means the save did not go through. The run stops there, so a
            // failure at the third insert still reports two keys.
            if (editor_->qryTabela.State() != db::DataSetState::Browse) {
                out("ERROR insert " + QString::number(i) + " not saved");
                break;
            }
            keys << editor_->Chave_Salva.toString();
        }
        // Includes the simulated typing and clicks, not just the database's work.
        out("MS " + QString::number(timer.elapsed()));
        out("KEYS " + keys.join(','));
    }

    QString connection_;
    QTemporaryDir folder_;
    os::RecordingOs os_;
    LinePrompter prompter_;
    // Declared after the services and the prompter, so it is destroyed before them.
    std::unique_ptr<TModulo> modulo_;
    QPointer<TFCadRegistro> editor_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "uso: velk_workstation <servidor:caminho>\n";
        return 2;
    }
    // Must precede Application, which chooses the platform plugin as it is built; a value already
    // set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    // Declared after app so that its forms and module are gone before the application object.
    std::unique_ptr<Workstation> ws;
    try {
        ws = std::make_unique<Workstation>(QString::fromLocal8Bit(argv[1]));
        out("READY");
    } catch (const std::exception& e) {
        out("ERROR " + oneLine(QString::fromUtf8(e.what())));
    }
    // Sent after READY and ERROR alike, so the reader never waits for a failed start; the exit
    // code is then 1.
    out("END");
    std::cout.flush();
    if (!ws) return 1;
    std::string line;
    // Closing stdin ends the program just as "quit" does.
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        if (command == "quit") break;
        TForm::runGuarded([&] { ws->run(command); });
        // Lets posted events run before END, so a message they raise belongs to this reply.
        QCoreApplication::processEvents();
        out("END");
        std::cout.flush();
    }
    return 0;
}
