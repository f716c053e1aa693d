#include "Application.h"
#include "Transaction.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

// Every test executable runs inside one QApplication, offscreen unless told otherwise.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // CTest pins LC_ALL to C.UTF-8; VELK_TEST_LOCALE runs the tests in another one (test.sh's pass in
    // pt_BR.UTF-8), before QApplication reads it into the C library and QLocale::system().
    if (!qEnvironmentVariableIsEmpty("VELK_TEST_LOCALE")) qputenv("LC_ALL", qgetenv("VELK_TEST_LOCALE"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Application app(argc, argv);
    // The test data folders are relative to the test's own folder, wherever it is started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    // Each CTest entry's cases, with their results and times, in a file of the entry's own. Google Test
    // reads GTEST_OUTPUT before main, so the flag is set here, before the command line is parsed (a
    // --gtest_output there still wins), unless that variable already chose an output.
    const QString results = qEnvironmentVariable("VELK_TEST_RESULTS");
    const QString entry = qEnvironmentVariable("VELK_TEST_NAME");
    if (!results.isEmpty() && !entry.isEmpty() && GTEST_FLAG_GET(output).empty()) {
        QDir().mkpath(results);
        const QString file = QDir(results).absoluteFilePath(QString(entry).replace('/', '-') + ".xml");
        GTEST_FLAG_SET(output, "xml:" + file.toStdString());
    }
    ::testing::InitGoogleTest(&argc, argv);
    // A write no action declared fails the test that made it, so that its declaration is completed.
    db::setUndeclaredWriteHandler(
        [](const QString& what) { ADD_FAILURE() << "escrita não declarada: " << what.toStdString(); });
    return RUN_ALL_TESTS();
}
