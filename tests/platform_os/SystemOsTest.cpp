#include "SystemOs.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                        QFileDevice::ExeOther);
}

bool waitForFile(const QString& path) {
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        if (timer.elapsed() > 10000) return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(SystemOsTest, ProcessListHoldsThisProgramsFullName) {
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_GT(self.size(), 15); // longer than the kernel's short process name
    const QStringList names = SystemOs().processNames();
    EXPECT_TRUE(names.contains(self)) << names.join(' ').toStdString();
    EXPECT_FALSE(names.contains(self.toUpper()));
}

TEST(SystemOsTest, StartAndWaitReturnsTheExitCode) {
    QTemporaryDir dir;
    const struct {
        const char* program;
        QStringList arguments;
        std::optional<int> expected;
    } cases[] = {
        {"true", {}, 0},
        {"false", {}, 1},
        {"sh", {"-c", "exit 7"}, 7},
        {"sh", {"-c", "kill -9 $$"}, -1},
        {"programa_que_nao_existe", {}, std::nullopt},
        {"/bin/nao/existe", {}, std::nullopt},
    };
    SystemOs os;
    for (const auto& c : cases)
        EXPECT_EQ(os.startAndWait(c.program, c.arguments), c.expected) << c.program;

    EXPECT_EQ(os.startAndWait("sh", {"-c", "pwd > saida.txt"}, dir.path()), 0);
    EXPECT_EQ(readBytes(dir.filePath("saida.txt")).trimmed(), QFile::encodeName(dir.path()));
    EXPECT_EQ(os.startAndWait("true", {}, dir.filePath("nao_existe")), std::nullopt);
}

TEST(SystemOsTest, StartAndWaitKeepsTheEventLoopRunning) {
    bool fired = false;
    QTimer::singleShot(50, [&] { fired = true; });
    EXPECT_EQ(SystemOs().startAndWait("sleep", {"0.5"}), 0);
    EXPECT_TRUE(fired);
}

TEST(SystemOsTest, BareNamesAreFoundBesideTheProgramFirst) {
    SystemOs os;
    const QString beside = QDir(os.programFolder()).filePath("velk_os_test_sibling");
    writeScript(beside, "exit 5\n");
    EXPECT_EQ(os.resolveProgram("velk_os_test_sibling"), beside);
    EXPECT_EQ(os.startAndWait("velk_os_test_sibling"), 5);
    QFile::remove(beside);
    EXPECT_EQ(os.resolveProgram("sh"), "/usr/bin/sh");
}

TEST(SystemOsTest, StartDetachedDoesNotWait) {
    QTemporaryDir dir;
    SystemOs os;
    const OsServices::Outcome started =
        os.startDetached("sh", {"-c", "sleep 0.2; echo \"$0\" > feito.txt", "GerarNota"}, dir.path());
    EXPECT_TRUE(started) << started.error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("feito.txt")));
    ASSERT_TRUE(waitForFile(dir.filePath("feito.txt")));
    EXPECT_EQ(readBytes(dir.filePath("feito.txt")), "GerarNota\n");

    const OsServices::Outcome missing = os.startDetached("kv4nfe_nao_instalado");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, "O programa \"kv4nfe_nao_instalado\" não foi encontrado.");
}

// A stand-in for CUPS' lp, first on PATH: each job appends its arguments and its input to files.
class RawPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        oldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()) + ':' + oldPath);
    }
    void TearDown() override { qputenv("PATH", oldPath); }

    void installLp(const QByteArray& body) { writeScript(dir.filePath("lp"), body); }

    QTemporaryDir dir;
    QByteArray oldPath;
};

TEST_F(RawPrintTest, EachCopyIsOneRawJobWithTheBytesUnchanged) {
    installLp("echo \"$@\" >> \"$(dirname \"$0\")/args.txt\"\n"
              "cat >> \"$(dirname \"$0\")/jobs.bin\"\n"
              "echo 'request id is EPSON-1 (0 file(s))'\n");
    QByteArray page("\x1B"
                    "E"
                    "ORDEM DE SERVI\xC7O\x1B"
                    "F\r\n\r\n\x00\xFF\x0C",
                    27);
    page += QByteArray(300000, 'x'); // more than a pipe holds at once

    SystemOs os;
    for (int copy = 0; copy < 2; ++copy) {
        const OsServices::Outcome printed = os.printRaw("EPSON_LX300", page);
        EXPECT_TRUE(printed) << printed.error.toStdString();
    }
    EXPECT_EQ(readBytes(dir.filePath("args.txt")), "-d EPSON_LX300 -o raw\n-d EPSON_LX300 -o raw\n");
    EXPECT_TRUE(readBytes(dir.filePath("jobs.bin")) == page + page);

    EXPECT_TRUE(os.printRaw("", "x"));
    EXPECT_TRUE(readBytes(dir.filePath("args.txt")).endsWith("\n-o raw\n"));
}

TEST_F(RawPrintTest, RefusedJobReportsTheSpoolersMessage) {
    installLp("cat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    const OsServices::Outcome printed = SystemOs().printRaw("SUMIU", "x");
    EXPECT_FALSE(printed);
    EXPECT_EQ(printed.error,
              "Não foi possível imprimir na impressora \"SUMIU\": lp: The printer or class does not exist.");
}

TEST_F(RawPrintTest, MissingLpIsReported) {
    qputenv("PATH", QFile::encodeName(dir.path()));
    const OsServices::Outcome printed = SystemOs().printRaw("EPSON_LX300", "x");
    EXPECT_FALSE(printed);
    EXPECT_TRUE(printed.error.contains("\"lp\"")) << printed.error.toStdString();
}

TEST(SystemOsTest, CopyFileIsWholeOrNothing) {
    QTemporaryDir dir;
    const QString from = dir.filePath("VELKORA.gdb");
    const QString to = dir.filePath("VELKORA_copia.gdb");
    QByteArray data(3 * 1024 * 1024 + 17, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 31);
    {
        QFile file(from);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    SystemOs os;
    EXPECT_TRUE(os.copyFile(from, to));
    EXPECT_TRUE(readBytes(to) == data);

    {
        QFile file(to);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("antigo");
    }
    const OsServices::Outcome refused = os.copyFile(from, to, false);
    EXPECT_FALSE(refused);
    EXPECT_EQ(readBytes(to), "antigo");
    EXPECT_TRUE(os.copyFile(from, to, true));
    EXPECT_TRUE(readBytes(to) == data);

    EXPECT_FALSE(os.copyFile(dir.filePath("falta.gdb"), dir.filePath("x.gdb")));
    EXPECT_FALSE(os.copyFile(from, from));
    EXPECT_TRUE(readBytes(from) == data);
    EXPECT_FALSE(os.copyFile(from, dir.filePath("sem_pasta/x.gdb")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"VELKORA.gdb", "VELKORA_copia.gdb"}));
}

TEST(SystemOsTest, UnreachableThingsAnswerNo) {
    QTemporaryDir dir;
    SystemOs os;
    EXPECT_FALSE(os.openDocument(dir.filePath("ajuda_VELKORA.chm")));
    EXPECT_FALSE(os.openDocument("file://" + dir.filePath("falta.pdf")));
    EXPECT_FALSE(os.openDocument(""));
    EXPECT_FALSE(os.windowExists("NF-e KV4 sistemas"));
    EXPECT_FALSE(os.closeWindow("Atualizando Sistema"));
}

} // namespace
