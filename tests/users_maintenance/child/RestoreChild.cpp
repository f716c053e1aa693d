// Restores a backup over the database through "Gerar e Restaurar Backups" and is killed mid-way, as a kill
// or a power cut would leave it:
//   users_maintenance_restore_child <database> <home> <backup> linha <text> <n>
//   users_maintenance_restore_child <database> <home> <backup> fora-de-uso
//   users_maintenance_restore_child <database> <home> <backup> aviso
// "linha" at the n-th line of the window's log holding <text>; "fora-de-uso" once the database file is
// out of use to all (full shutdown); "aviso" at the message the restore ends with. <home> holds the
// program's Config.ini. Exit code 3: the restore ended before it could be interrupted.
#include "BackupGeralU.h"
#include "ChildProgram.h"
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
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 5) return 2;
    const QString database = a[1];
    const QString mode = a[4];

    ChildProgram program(a[2]);
    KillingPrompter prompter;
    ui::Prompter::install(&prompter);
    Arquivo_Config = a[2] + "/Config.ini";
    Caminho_Banco = database;
    Conexao_Banco = database;
    Servidor_Banco.clear();

    try {
        Modulo->Conect.Open(TModulo::connectParams(database));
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
        } else {
            return 2;
        }
        w->RestauraClick();
        return 3;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
