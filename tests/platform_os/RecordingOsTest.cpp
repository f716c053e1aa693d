/*
 * Checks the test double for the operating system services and the override that puts it in place
 * of the real ones. A test first sets the answers, such as exit codes, missing programs or a print
 * error, then makes calls on the object or through OsServices::current(), and last reads the lists
 * of what was asked. Failed starts, prints, openings and copies are listed too, but closing a
 * window that is not there is not.
 */
#include "RecordingOs.h"
#include "OsServices.h"
#include "OsServicesOverride.h"
#include "QtPrinters.h"
#include "SystemOs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(OsServicesTest, OverrideInstallsAndPutsBackInOrder) {
    EXPECT_NE(dynamic_cast<os::SystemOs*>(&os::OsServices::current()), nullptr);
    os::RecordingOs outer;
    {
        // The double is declared before its override, so it is destroyed after it and current()
        // does not refer to a dead object in between.
        os::OsServicesOverride first(outer);
        EXPECT_EQ(&os::OsServices::current(), &outer);
        os::RecordingOs inner;
        {
            os::OsServicesOverride second(inner);
            EXPECT_EQ(&os::OsServices::current(), &inner);
        }
        EXPECT_EQ(&os::OsServices::current(), &outer);
    }
    EXPECT_NE(dynamic_cast<os::SystemOs*>(&os::OsServices::current()), nullptr);
}

TEST(RecordingOsTest, RecordsProgramsAndAnswersAsConfigured) {
    os::RecordingOs os;
    os::OsServicesOverride installed(os);
    os.setExitCode("reinicia_firebird", 3);
    os.setMissingProgram("atualizando");
    os.setDefaultExitCode(0);

    os::OsServices& current = os::OsServices::current();
    EXPECT_TRUE(current.startDetached("/opt/velkora/kv4nfe", {"GerarNota"}, "/opt/velkora"));
    EXPECT_EQ(current.startAndWait("/opt/velkora/reinicia_firebird"), 3); // matched by file name
    // No code was set for this name, so the default answers.
    EXPECT_EQ(current.startAndWait("outro"), 0);
    const os::OsServices::Outcome missing = current.startDetached("atualizando");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.error.contains("atualizando"));
    // An empty result keeps a program that could not start apart from one that ran and returned
    // some code.
    EXPECT_EQ(current.startAndWait("atualizando"), std::nullopt);

    const auto& started = os.startedPrograms();
    // Two detached and three waited starts, with both attempts at the missing program counted.
    ASSERT_EQ(started.size(), 5);
    EXPECT_EQ(started[0].program, "/opt/velkora/kv4nfe");
    EXPECT_EQ(started[0].arguments, QStringList({"GerarNota"}));
    EXPECT_EQ(started[0].workingFolder, "/opt/velkora");
    EXPECT_FALSE(started[0].waited);
    EXPECT_TRUE(started[1].waited);
    EXPECT_EQ(started[3].program, "atualizando");

    os.clearRecords();
    EXPECT_TRUE(os.startedPrograms().isEmpty());
}

TEST(RecordingOsTest, KeptProcessesAreRecordedWithTheirEnds) {
    os::RecordingOs os;
    // Both programs fail to start, and only the missing flag tells an absent program from one that
    // is there but fails.
    os.setMissingProgram("ausente");
    os.setFailingProgram("quebrado");
    const auto first = os.startKept("/opt/velkora/kv4nfe.exe", {"QWOLMIKP"}, "/opt/velkora");
    const auto second = os.startKept("kv4nfe.exe");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Two runs of the same program need ids of their own, since endProcess finds a process by its
    // id.
    EXPECT_NE(first.id, second.id);
    const auto missing = os.startKept("ausente");
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.missing);
    const auto failing = os.startKept("quebrado");
    EXPECT_FALSE(failing);
    EXPECT_FALSE(failing.missing);
    EXPECT_EQ(failing.id, 0);

    const auto& started = os.startedPrograms();
    ASSERT_EQ(started.size(), 4);
    EXPECT_EQ(started[0].arguments, QStringList{"QWOLMIKP"});
    EXPECT_EQ(started[0].kept, first.id);
    EXPECT_FALSE(started[0].waited);
    // A start that failed is still listed, with 0 in place of a process id.
    EXPECT_EQ(started[2].kept, 0);

    // The second process ends on its own here, so endProcess must later find it no longer running.
    os.finishProcess(second.id);
    EXPECT_TRUE(os.endProcess(first.id));
    EXPECT_FALSE(os.endProcess(first.id));
    EXPECT_FALSE(os.endProcess(second.id));
    // All three calls of endProcess are listed; wasRunning is true only for the first, which ended
    // a live process.
    ASSERT_EQ(os.endedProcesses().size(), 3);
    EXPECT_EQ(os.endedProcesses()[0].id, first.id);
    EXPECT_TRUE(os.endedProcesses()[0].wasRunning);
    EXPECT_FALSE(os.endedProcesses()[1].wasRunning);
    EXPECT_EQ(os.endedProcesses()[2].id, second.id);
}

TEST(RecordingOsTest, RecordsPrintJobsDocumentsAndWindows) {
    os::RecordingOs os;
    os.setPrinterNames({"EPSON_LX300", "PDF"});
    os.setProcessNames({"systemd", "fbserver"});
    os.setWindowTitles({"NF-e KV4 sistemas"});

    // The literal is split because E would be read as part of the \x1B escape. The ten bytes are
    // escape, E, the five letters of ORDEM, CR, LF and form feed.
    const QByteArray page("\x1B"
                          "E"
                          "ORDEM\r\n\x0C",
                          10);
    EXPECT_TRUE(os.printRaw("EPSON_LX300", page));
    EXPECT_TRUE(os.printRaw("EPSON_LX300", page));
    ASSERT_EQ(os.printJobs().size(), 2);
    EXPECT_EQ(os.printJobs()[1].printer, "EPSON_LX300");
    EXPECT_EQ(os.printJobs()[1].data, page);

    os.setPrintError("sem papel");
    const os::OsServices::Outcome failed = os.printRaw("PDF", "x");
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, "sem papel");
    // The refused job is listed after the two that went through.
    EXPECT_EQ(os.printJobs().size(), 3);

    EXPECT_EQ(os.printerNames(), QStringList({"EPSON_LX300", "PDF"}));
    EXPECT_EQ(os.processNames(), QStringList({"systemd", "fbserver"}));

    EXPECT_TRUE(os.openDocument("https://example.com/ajuda"));
    os.setOpenDocumentResult(false);
    EXPECT_FALSE(os.openDocument("/tmp/ajuda_VELKORA.chm"));
    EXPECT_EQ(os.openedDocuments(), QStringList({"https://example.com/ajuda", "/tmp/ajuda_VELKORA.chm"}));

    EXPECT_TRUE(os.windowExists("NF-e KV4 sistemas"));
    EXPECT_TRUE(os.closeWindow("NF-e KV4 sistemas"));
    // A closed window leaves the list of titles, so the double behaves as the desktop would.
    EXPECT_FALSE(os.windowExists("NF-e KV4 sistemas"));
    EXPECT_FALSE(os.closeWindow("Atualizando Sistema"));
    EXPECT_EQ(os.closedWindows(), QStringList({"NF-e KV4 sistemas"}));
}

TEST(RecordingOsTest, FoldersAreSettableAndCopiesReallyHappen) {
    QTemporaryDir dir;
    os::RecordingOs os;
    os.setHomeFolder(dir.path());
    os.setProgramFolder(dir.filePath("bin"));
    EXPECT_EQ(os.homeFolder(), dir.path());
    EXPECT_EQ(os.programFolder(), dir.filePath("bin"));

    QFile source(dir.filePath("a.gdb"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("dados");
    // Closing flushes the text to disk; the copy below reads the real file.
    source.close();
    EXPECT_TRUE(os.copyFile(dir.filePath("a.gdb"), dir.filePath("b.gdb")));
    QFile copy(dir.filePath("b.gdb"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "dados");

    // With an error set no file is made, but the attempt is still listed as the second copy.
    os.setCopyError("disco cheio");
    EXPECT_FALSE(os.copyFile(dir.filePath("a.gdb"), dir.filePath("c.gdb")));
    EXPECT_FALSE(QFile::exists(dir.filePath("c.gdb")));
    ASSERT_EQ(os.copiedFiles().size(), 2);
    EXPECT_EQ(os.copiedFiles()[1].to, dir.filePath("c.gdb"));
}

} // namespace
