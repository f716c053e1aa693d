/*
 * Feeds the database creation tool reference lists that have been damaged on purpose and checks
 * that it refuses them. Each case copies the schema folder, rewrites one list in the copy, runs
 * the tool on it, and expects exit code 1, a message naming the place, and no database file.
 */
#include "TempDir.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A copy of the schema folder whose one data file is rewritten by `change`.
void copySchema(const QString& to, const QString& dataFile, const std::function<QString(QString)>& change) {
    const QDir from(QDir(VELK_SOURCE_DIR "/database").absolutePath());
    QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = QDir(to).filePath(from.relativeFilePath(source));
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString() << " -> " << target.toStdString();
    }
    QFile f(QDir(to).filePath(dataFile));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    const QString text = change(QString::fromUtf8(f.readAll()));
    f.close();
    // The copy keeps the source's permissions, so a read-only source would make the rewrite below
    // fail to open.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

} // namespace

// A list file that lost a column, or a row with a field too many, stops the creation with the loader's
// message and leaves no database behind.
TEST(ReferenceData, BrokenListStopsTheCreation) {
    struct Case {
        const char* file;
        std::function<QString(QString)> change;
        const char* message;
    };
    // The first case renames a header column. The second puts an unquoted comma inside a
    // description, which splits it and gives the row one field more. The third moves the end of a
    // section from 97 to 98, so the message comes from the chapters list, where chapter 97 has
    // lost its section, and not from the file that was changed.
    const Case cases[] = {
        {"fiscal/data/cst.csv",
         [](QString t) { return t.replace("tabela,codigo,descricao,", "tipo,codigo,descricao,"); },
         "cst.csv: falta a coluna tabela."},
        {"fiscal/data/cfop.csv",
         [](QString t) {
             return t.replace("5102,Venda de mercadoria adquirida ou recebida de terceiros,cfop",
                              "5102,Venda de mercadoria adquirida, ou recebida de terceiros,cfop");
         },
         "cfop.csv, linha 330: número de colunas errado."},
        {"fiscal/data/ncm_secoes.csv", [](QString t) { return t.replace(",97,97\n", ",98,98\n"); },
         "ncm_capitulos.csv, linha 97: o capítulo 97 não cabe em nenhuma seção."},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const QString schema = tmp.file("database");
        copySchema(schema, c.file, c.change);
        const QString main = tmp.file("VELKORA.gdb");
        QProcess p;
        p.start(VELK_CREATEDB, {"--main", main, "--schema", schema, "--quiet"});
        ASSERT_TRUE(p.waitForFinished(240000)) << c.file;
        EXPECT_EQ(p.exitCode(), 1) << c.file;
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains(c.message)) << err.toStdString();
        EXPECT_FALSE(QFile::exists(main)) << c.file;
        // The schema copy is a subfolder and is not listed, so an empty list means that no partial
        // or temporary file stayed beside the target.
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{}) << c.file;
    }
}
