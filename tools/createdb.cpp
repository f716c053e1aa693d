// Creates a new main database and a sample postal-code database from the schema folder.
#include "DbError.h"
#include "SchemaBuilder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {
// The user the program connects as; the databases belong to it.
const char* kOwner = "OJLVGQ";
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
        if (!quiet) std::printf("  %s\n", qPrintable(f));
    };
    try {
        if (parser.isSet("main")) {
            const QString path = QFileInfo(parser.value("main")).absoluteFilePath();
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!quiet) std::printf("Criando %s\n", qPrintable(path));
            db::SchemaBuilder::create(path, schema, db::SchemaBuilder::defaultFolders(), progress, kOwner);
        }
        if (parser.isSet("cep")) {
            const QString path = QFileInfo(parser.value("cep")).absoluteFilePath();
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (!quiet) std::printf("Criando %s\n", qPrintable(path));
            db::SchemaBuilder::create(path, schema, {"cep"}, progress, kOwner);
        }
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Erro: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
