/*
 * Checks the operating system services against the real machine, with real child processes, files
 * and a fake lp script. Files set the pace: a child waits for a gate file that the test creates,
 * or the test polls for a file that the child writes. Programs under test are mostly small shell
 * scripts in temporary folders put first on PATH. PATH belongs to the whole process, so the print
 * tests save it before the change and put it back at the end.
 */
#include "SystemOs.h"
#include "QtPrinters.h"
#include "ScopedState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// An absent file gives an empty array, so a polling test can call this before the child has
// written anything.
QByteArray readBytesSystemOs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void writeScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    // Closed before it is run, because its text must be on disk and Linux can refuse to execute a
    // file still open for writing.
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                        QFileDevice::ExeOther);
}

// A shell script that waits until the test creates the file "portao" in its working folder (ten
// seconds at most), then succeeds; without the file it fails.
const QString kUntilGateOpens = QStringLiteral(
    "i=0; while [ ! -e portao ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done; [ -e portao ]");

// Only the existence of the file counts, so it stays empty.
void openGate(const QTemporaryDir& dir) {
    QFile gate(dir.filePath("portao"));
    ASSERT_TRUE(gate.open(QIODevice::WriteOnly));
}

// The services of this machine with the program's folder elsewhere, so a test never writes beside the
// test binary that other runs share.
class SystemOsIn : public os::SystemOs {
public:
    explicit SystemOsIn(const QString& folder) : folder_(folder) {}
    // The inherited resolveProgram asks this method for the folder to search first.
    QString programFolder() override { return folder_; }

private:
    QString folder_;
};

// The first executable of that name on PATH, walked by hand.
QString firstOnPath(const QString& name) {
    for (const QString& folder : QString::fromLocal8Bit(qgetenv("PATH")).split(u':', Qt::SkipEmptyParts)) {
        const QFileInfo candidate(QDir(folder).filePath(name));
        // Folders usually carry the execute permission as well, so isFile is needed to pass them
        // over.
        if (candidate.isFile() && candidate.isExecutable()) return candidate.absoluteFilePath();
    }
    return {};
}

TEST(SystemOsTest, ProcessListHoldsThisProgramsFullName) {
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ASSERT_GT(self.size(), 15); // longer than the kernel's short process name
    const QStringList names = os::SystemOs().processNames();
    EXPECT_TRUE(names.contains(self)) << names.join(' ').toStdString();
    EXPECT_FALSE(names.contains(self.toUpper()));
}

TEST(SystemOsTest, StartAndWaitReturnsTheExitCode) {
    QTemporaryDir dir;
    // Three endings are kept apart: an exit code as it is, -1 for a child killed by a signal, and
    // an empty result for a program that never started.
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
    os::SystemOs os;
    for (const auto& c : cases)
        EXPECT_EQ(os.startAndWait(c.program, c.arguments), c.expected) << c.program;

    EXPECT_EQ(os.startAndWait("sh", {"-c", "pwd > saida.txt"}, dir.path()), 0);
    EXPECT_EQ(readBytesSystemOs(dir.filePath("saida.txt")).trimmed(), QFile::encodeName(dir.path()));
    // The program exists, but a working folder that does not exist also counts as not started.
    EXPECT_EQ(os.startAndWait("true", {}, dir.filePath("nao_existe")), std::nullopt);
}

TEST(SystemOsTest, StartAndWaitKeepsTheEventLoopRunning) {
    QTemporaryDir dir;
    // The child ends well only when a timer of this program, run while it waits, opens the gate.
    QTimer::singleShot(0, [&] { openGate(dir); });
    // The script's last command tests for the gate, so a wait that blocked the timer would give a
    // failing code after the 1000 rounds, not a hang.
    EXPECT_EQ(os::SystemOs().startAndWait("sh", {"-c", kUntilGateOpens}, dir.path()), 0);
}

TEST(SystemOsTest, BareNamesAreFoundBesideTheProgramFirst) {
    QTemporaryDir program;
    QTemporaryDir onPath;
    // The exit codes tell the files apart: 5 is the one beside the program, 6 the one of the same
    // name on PATH.
    writeScript(program.filePath("velk_irmao"), "exit 5\n");
    writeScript(onPath.filePath("velk_irmao"), "exit 6\n");
    writeScript(onPath.filePath("velk_so_no_path"), "exit 7\n");
    {
        // Created without execute permission, so the lookup must go on to PATH and 8 must not come
        // back.
        QFile notRunnable(program.filePath("velk_so_no_path"));
        ASSERT_TRUE(notRunnable.open(QIODevice::WriteOnly));
        notRunnable.write("exit 8\n");
    }
    // The old PATH stays behind the new folder, since sh is looked up through it further down.
    const ScopedEnv path("PATH", QFile::encodeName(onPath.path()) + ':' + qgetenv("PATH"));

    SystemOsIn os(program.path());
    EXPECT_EQ(os.resolveProgram("velk_irmao"), program.filePath("velk_irmao"));
    EXPECT_EQ(os.startAndWait("velk_irmao"), 5);
    // A file beside the program that cannot run is passed over.
    EXPECT_EQ(os.resolveProgram("velk_so_no_path"), onPath.filePath("velk_so_no_path"));
    EXPECT_EQ(os.startAndWait("velk_so_no_path"), 7);
    EXPECT_EQ(os.resolveProgram("velk_em_lugar_nenhum"), QString());
    // A full path is taken as given, although a file of the same name lies beside the program.
    EXPECT_EQ(os.resolveProgram(onPath.filePath("velk_irmao")), onPath.filePath("velk_irmao"));

    // Whichever sh this machine has first on its PATH.
    const QString sh = firstOnPath("sh");
    ASSERT_FALSE(sh.isEmpty());
    EXPECT_EQ(os.resolveProgram("sh"), sh);

    // The real program folder is the one holding this test program.
    const QFileInfo self(QCoreApplication::applicationFilePath());
    EXPECT_EQ(QFileInfo(os::SystemOs().resolveProgram(self.fileName())), self);
}

TEST(SystemOsTest, StartDetachedDoesNotWait) {
    QTemporaryDir dir;
    os::SystemOs os;
    // With sh -c, the first argument after the script becomes $0, so writing $0 to the file shows
    // that the argument arrived.
    const os::OsServices::Outcome started = os.startDetached(
        "sh", {"-c", kUntilGateOpens + " && echo \"$0\" > feito.txt", "GerarNota"}, dir.path());
    EXPECT_TRUE(started) << started.error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("feito.txt")));
    // Had it waited, the child would have given up on the gate and never written its file.
    openGate(dir);
    // The wait of 15 seconds is longer than the ten the script gives the gate. The content is
    // compared, not just the existence, because the shell creates the file before echo fills it.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return readBytesSystemOs(dir.filePath("feito.txt")) == "GerarNota\n"; }, 15000))
        << readBytesSystemOs(dir.filePath("feito.txt")).toStdString();

    const os::OsServices::Outcome missing = os.startDetached("kv4nfe_nao_instalado");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error, "O programa \"kv4nfe_nao_instalado\" não foi encontrado.");
}

TEST(SystemOsTest, AKeptProcessRunsUntilEndedAndIsEndedOnlyOnce) {
    QTemporaryDir dir;
    os::SystemOs os;
    const auto viewer =
        os.startKept("sh", {"-c", "echo $$ > pid.txt; while true; do sleep 0.05; done"}, dir.path());
    ASSERT_TRUE(viewer) << viewer.outcome.error.toStdString();
    EXPECT_FALSE(viewer.missing);
    EXPECT_GT(viewer.id, 0);
    // Waiting for the line end makes sure the whole number has been written; half a number would
    // point to another process.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return readBytesSystemOs(dir.filePath("pid.txt")).endsWith('\n'); }, 15000));
    const QString proc = "/proc/" + QString::fromLatin1(readBytesSystemOs(dir.filePath("pid.txt")).trimmed());
    EXPECT_TRUE(QFileInfo::exists(proc));
    EXPECT_TRUE(os.endProcess(viewer.id));
    // A child that has ended stays in /proc until its parent collects it, so the missing entry
    // shows that endProcess did both before it returned.
    EXPECT_FALSE(QFileInfo::exists(proc)) << "ended and reaped";
    EXPECT_FALSE(os.endProcess(viewer.id));
    // An id that was not given out is answered with false, like one already ended.
    EXPECT_FALSE(os.endProcess(viewer.id + 100));

    // One that ended on its own is not ended again.
    const auto quick = os.startKept("sh", {"-c", "touch fim.txt"}, dir.path());
    ASSERT_TRUE(quick);
    EXPECT_NE(quick.id, viewer.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(dir.filePath("fim.txt")); }, 15000));
    // The shell creates the file just before it exits, so this short wait leaves it time to end
    // and lets the event loop take notice.
    QTest::qWait(50);
    EXPECT_FALSE(os.endProcess(quick.id));

    const auto missing = os.startKept("kv4nfe_nao_instalado");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(missing.id, 0);
    EXPECT_EQ(missing.outcome.error, "O programa \"kv4nfe_nao_instalado\" não foi encontrado.");
}

// A stand-in for CUPS' lp, first on PATH: each job appends its arguments and its input to files.
class RawPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Kept for TearDown, since a test may replace PATH altogether.
        oldPath = qgetenv("PATH");
        // The folder comes first so that the script is found instead of the system's lp, and the
        // old PATH stays because the scripts call cat and dirname.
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
    // The length has to be given because the text holds a zero byte: without it the array would
    // stop there, at 24 bytes instead of 27.
    QByteArray page("\x1B"
                    "E"
                    "ORDEM DE SERVI\xC7O\x1B"
                    "F\r\n\r\n\x00\xFF\x0C",
                    27);
    page += QByteArray(300000, 'x'); // more than a pipe holds at once

    os::SystemOs os;
    for (int copy = 0; copy < 2; ++copy) {
        const os::OsServices::Outcome printed = os.printRaw("EPSON_LX300", page);
        EXPECT_TRUE(printed) << printed.error.toStdString();
    }
    EXPECT_EQ(readBytesSystemOs(dir.filePath("args.txt")), "-d EPSON_LX300 -o raw\n-d EPSON_LX300 -o raw\n");
    // The input of both jobs lies end to end in one file. Comparing inside EXPECT_TRUE keeps a
    // failure from printing some 600,000 bytes.
    EXPECT_TRUE(readBytesSystemOs(dir.filePath("jobs.bin")) == page + page);

    EXPECT_TRUE(os.printRaw("", "x"));
    // Without a printer name the -d option is left out, and lp picks its default; the line break
    // before -o shows that nothing precedes it.
    EXPECT_TRUE(readBytesSystemOs(dir.filePath("args.txt")).endsWith("\n-o raw\n"));
}

TEST_F(RawPrintTest, RefusedJobReportsTheSpoolersMessage) {
    // The script reads its input to the end before it fails, so the error comes from its exit code
    // and not from a broken pipe.
    installLp("cat > /dev/null\necho 'lp: The printer or class does not exist.' >&2\nexit 1\n");
    const os::OsServices::Outcome printed = os::SystemOs().printRaw("SUMIU", "x");
    EXPECT_FALSE(printed);
    EXPECT_EQ(printed.error,
              "Não foi possível imprimir na impressora \"SUMIU\": lp: The printer or class does not exist.");
}

TEST_F(RawPrintTest, MissingLpIsReported) {
    // Only the empty temporary folder is left on PATH, so an lp installed on this machine is not
    // found either.
    qputenv("PATH", QFile::encodeName(dir.path()));
    const os::OsServices::Outcome printed = os::SystemOs().printRaw("EPSON_LX300", "x");
    EXPECT_FALSE(printed);
    EXPECT_TRUE(printed.error.contains("\"lp\"")) << printed.error.toStdString();
}

TEST(SystemOsTest, CopyFileIsWholeOrNothing) {
    QTemporaryDir dir;
    const QString from = dir.filePath("VELKORA.gdb");
    const QString to = dir.filePath("VELKORA_copia.gdb");
    // The 17 bytes past 3 MiB keep the size from being a multiple of a block, so a copy that
    // dropped the last partial block would show.
    QByteArray data(3 * 1024 * 1024 + 17, '\0');
    // Since 31 is odd, the values run through all 256 bytes, and each byte differs from its
    // neighbours.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i * 31);
    {
        QFile file(from);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    os::SystemOs os;
    EXPECT_TRUE(os.copyFile(from, to));
    EXPECT_TRUE(readBytesSystemOs(to) == data);

    {
        // The target now holds other, shorter content, so a copy that was refused and one that
        // replaced it can be told apart.
        QFile file(to);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("antigo");
    }
    const os::OsServices::Outcome refused = os.copyFile(from, to, false);
    EXPECT_FALSE(refused);
    EXPECT_EQ(readBytesSystemOs(to), "antigo");
    EXPECT_TRUE(os.copyFile(from, to, true));
    EXPECT_TRUE(readBytesSystemOs(to) == data);

    EXPECT_FALSE(os.copyFile(dir.filePath("falta.gdb"), dir.filePath("x.gdb")));
    // Copying a file onto itself has to be refused before anything is replaced, or the only copy
    // of the data could be lost.
    EXPECT_FALSE(os.copyFile(from, from));
    EXPECT_TRUE(readBytesSystemOs(from) == data);
    EXPECT_FALSE(os.copyFile(from, dir.filePath("sem_pasta/x.gdb")));
    // After four failed copies only the two known files remain, with no partial target and no
    // hidden temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({"VELKORA.gdb", "VELKORA_copia.gdb"}));
}

TEST(SystemOsTest, UnreachableThingsAnswerNo) {
    QTemporaryDir dir;
    os::SystemOs os;
    // The folder is empty, so the plain path and the file address both lead to nothing, and the
    // answer must be false.
    EXPECT_FALSE(os.openDocument(dir.filePath("ajuda_VELKORA.chm")));
    EXPECT_FALSE(os.openDocument("file://" + dir.filePath("falta.pdf")));
    EXPECT_FALSE(os.openDocument(""));
    EXPECT_FALSE(os.windowExists("NF-e KV4 sistemas"));
    // Closing a window that is not open is answered with false and is not an error.
    EXPECT_FALSE(os.closeWindow("Atualizando Sistema"));
}

} // namespace
