// Restores a backup over the database through "Gerar e Restaurar Backups" and is killed mid-way, as a kill
// or a power cut would leave it, or stops mid-way for a while:
//   users_maintenance_restore_child <database> <home> <backup> linha <text> <n>
//   users_maintenance_restore_child <database> <home> <backup> fora-de-uso
//   users_maintenance_restore_child <database> <home> <backup> aviso
//   users_maintenance_restore_child <database> <home> <backup> pausa <text> <n>
// "linha" at the n-th line of the window's log holding <text>; "fora-de-uso" once the database file is
// out of use to all (full shutdown); "aviso" at the message the restore ends with. "pausa" at the n-th
// line holding <text> writes "PAUSA" on its output and waits for a line on its input, then restores to
// the end (exit code 0). <database> is a file, or "server:path" through that server; <home> holds the
// program's Config.ini. Exit code 3: the restore ended before it could be interrupted.
#include "Application.h"
#include "BackupGeralU.h"
#include "ChildProgram.h"
#include "DbError.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "Prompter.h"
#include "TFormU.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

// Answers as the user would and, asked to, dies at the first message.
class KillingPrompter : public ui::Prompter {
public:
    bool killAtMessage = false;
    ui::PromptAnswer ask(const ui::Prompt& prompt) override {
        std::fprintf(stderr, "%s\n", qPrintable(prompt.text));
        if (killAtMessage) std::raise(SIGKILL);
        // "Sim" where asked; the default elsewhere.
        const int sim = int(prompt.buttons.indexOf("Sim"));
        return {sim >= 0 ? sim : prompt.defaultButton, {}};
    }
};

// The header flags of the database file show it out of use to all (full shutdown).
bool foraDeUsoTotal(const QString& database) {
    QFile f(database);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray header = f.read(44);
    if (header.size() < 44) return false;
    const unsigned flags = unsigned(uchar(header[42])) | (unsigned(uchar(header[43])) << 8);
    return (flags & 0x1080) == 0x1000;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) return 2;
    const QString connection = a[1];
    const QString mode = a[4];

    ChildProgram program(a[2]);
    KillingPrompter prompter;
    ui::Prompter::install(&prompter);
    Arquivo_Config = a[2] + "/Config.ini";
    const int colon = int(connection.indexOf(':'));
    Servidor_Banco = connection.startsWith('/') || colon < 0 ? QString() : connection.left(colon);
    Caminho_Banco = Servidor_Banco.isEmpty() ? connection : connection.mid(colon + 1);
    Conexao_Banco = connection;
    const QString database = Caminho_Banco;

    try {
        // A program open since before the database went out of use has no attachment to it.
        try {
            Modulo->Conect.Open(TModulo::connectParams(connection));
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        }
        auto* w = createForm<TFBackupGeral>(nullptr);
        w->Arquivo_Restaurar = a[3];
        if (mode == "linha" && a.size() >= 7) {
            const QString text = a[5];
            const int wanted = a[6].toInt();
            auto seen = std::make_shared<int>(0);
            QObject::connect(w->log_rest, &QPlainTextEdit::textChanged, w, [w, text, wanted, seen] {
                if (w->log_rest->document()->lastBlock().text().contains(text) && ++*seen == wanted)
                    std::raise(SIGKILL);
            });
        } else if (mode == "fora-de-uso") {
            std::thread([database] {
                while (!foraDeUsoTotal(database))
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                std::raise(SIGKILL);
            }).detach();
        } else if (mode == "aviso") {
            prompter.killAtMessage = true;
        } else if (mode == "pausa" && a.size() >= 7) {
            const QString text = a[5];
            const int wanted = a[6].toInt();
            auto seen = std::make_shared<int>(0);
            QObject::connect(w->log_rest, &QPlainTextEdit::textChanged, w, [w, text, wanted, seen] {
                if (!w->log_rest->document()->lastBlock().text().contains(text) || ++*seen != wanted) return;
                std::printf("PAUSA\n");
                std::fflush(stdout);
                char line[16];
                if (!std::fgets(line, sizeof line, stdin)) std::raise(SIGKILL);
            });
        } else {
            return 2;
        }
        w->RestauraClick();
        return mode == "pausa" ? 0 : 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
