// Creates a new main database and a sample postal-code database from the schema folder.
#include "DbError.h"
#include "ReferenceData.h"
#include "SchemaBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>

namespace {
// The user the program connects as; the databases belong to it.
const char* kOwner = "OJLVGQ";

// Builds into a temporary file beside the target and gives it the target's name only when complete,
// so an interrupted creation (Ctrl+C, kill) never leaves a half-built database under that name.
void createWhole(const QString& path, const QString& schema, const QStringList& folders,
                 const std::function<void(const QString&)>& progress, bool referenceData) {
    if (QFileInfo::exists(path)) throw db::DbError("O arquivo " + path + " já existe.");
    const QString partial = path + ".criando";
    // left by a creation that was interrupted
    QFile::remove(partial);
    try {
        db::SchemaBuilder::create(partial, schema, folders, progress, kOwner);
        if (referenceData) reference_data::load(partial, schema, kOwner, progress);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw db::DbError("Não foi possível dar o nome " + path + " ao banco criado.");
    }
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Cria o banco de dados principal e o banco de CEPs a partir de database/.");
    parser.addHelpOption();
    parser.addOption({"main", "Arquivo do banco principal a criar.", "arquivo"});
    parser.addOption({"cep", "Arquivo do banco de CEPs a criar.", "arquivo"});
    parser.addOption({"schema", "Pasta database/ com os arquivos SQL.", "pasta"});
    parser.addOption({"quiet", "Não lista os arquivos executados."});
    parser.process(app);

    const QString schema = parser.value("schema");
    if (schema.isEmpty() || (!parser.isSet("main") && !parser.isSet("cep"))) {
        std::fprintf(stderr, "Uso: velkora-createdb --schema database/ [--main banco.fdb] [--cep cep.fdb]\n");
        return 2;
    }
    const bool quiet = parser.isSet("quiet");
    auto progress = [quiet](const QString& f) {
        if (quiet) return;
        std::printf("  %s\n", qPrintable(f));
        std::fflush(stdout);
    };
    try {
        if (parser.isSet("main")) {
            const QString path = QFileInfo(parser.value("main")).absoluteFilePath();
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!quiet) std::printf("Criando %s\n", qPrintable(path));
            createWhole(path, schema, db::SchemaBuilder::defaultFolders(), progress, true);
        }
        if (parser.isSet("cep")) {
            const QString path = QFileInfo(parser.value("cep")).absoluteFilePath();
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!quiet) std::printf("Criando %s\n", qPrintable(path));
            createWhole(path, schema, {"cep"}, progress, false);
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Erro: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
