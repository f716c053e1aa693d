/*
 * Checks the reading and editing of an INI file whose untouched lines must survive a change. Each
 * test has its own temporary folder, puts known bytes in Config.ini, goes through os::IniFile and
 * compares the values read or the raw bytes left on disk. Lookups ignore case and accept
 * Windows-1252 or UTF-8, while writes end lines with CRLF and replace the file whole. A write that
 * is refused throws WriteError and must leave the old bytes in place.
 */
#include "IniFile.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a test about
// existence has to ask for it separately.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// A failed ASSERT_TRUE leaves only this helper, and the calling test goes on. The bytes reach the
// disk when the QFile is destroyed on return, before the caller reads the path.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A Windows-era file: CRLF, Windows-1252 accents, comments, a blank line between sections.
const QByteArray kConfig = "; configuracao local\r\n"
                           "[DATABASE]\r\n"
                           "PATH=C:\\VELKORA\\DataBase\\VELKORA.gdb\r\n"
                           "SERVIDOR=\r\n"
                           "; servidor vazio = local\r\n"
                           "  Backup =  C:\\VELKORA\\DataBase  \r\n"
                           "\r\n"
                           "[ Diversos ]\r\n"
                           "LOGIN=N\xE3o\r\n"
                           "LOGIN_INICIAL=\"JO\xC3O DA SILVA\"\r\n"
                           "DIAS_ANTEC=15\r\n"
                           "dias_antec=99\r\n"
                           "\r\n"
                           "[IMPRESSAO]\r\n"
                           "PAPEL=A4 = Of\xED"
                           "cio\r\n";

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Config.ini"));
    }

    // gtest builds a new fixture for each test, so each one starts with an empty folder that is
    // deleted at its end.
    QTemporaryDir dir;
    QString path;
};

struct Lookup {
    const char* section;
    const char* key;
    QString expected;
};

TEST_F(IniFileTest, ReadsWindowsFileWithoutRegardToCase) {
    const Lookup cases[] = {
        {"DATABASE", "PATH", QStringLiteral("C:\\VELKORA\\DataBase\\VELKORA.gdb")},
        {"database", "path", QStringLiteral("C:\\VELKORA\\DataBase\\VELKORA.gdb")},
        {"DATABASE", "SERVIDOR", QString("")},                           // an empty value is not the default
        {"DATABASE", "BACKUP", QStringLiteral("C:\\VELKORA\\DataBase")}, // names and values trimmed
        {"DIVERSOS", "LOGIN", QStringLiteral("Não")},                    // Windows-1252 accent
        {"DIVERSOS", "LOGIN_INICIAL", QStringLiteral("JOÃO DA SILVA")},  // enclosing quotes dropped
        {"DIVERSOS", "DIAS_ANTEC", QStringLiteral("15")},                // first of duplicates wins
        {"IMPRESSAO", "PAPEL", QStringLiteral("A4 = Ofício")},           // split at the first '='
        {"DATABASE", "PATH_CEP", QStringLiteral("ERROR")},               // missing key
        {"NADA", "PATH", QStringLiteral("ERROR")},                       // missing section
        {"DATABASE", "; servidor vazio", QStringLiteral("ERROR")},       // comments are not keys
    };
    // The same lookups run on a copy with bare LF endings, so a stray CR in a value or a
    // dependence on CRLF would show.
    for (const QByteArray& bytes : {kConfig, QByteArray(kConfig).replace("\r\n", "\n")}) {
        writeBytes(path, bytes);
        const os::IniFile ini(path);
        for (const Lookup& c : cases)
            EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("ERROR")), c.expected)
                << c.section << "/" << c.key << (bytes.contains('\r') ? " CRLF" : " LF");
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreatedByReading) {
    const os::IniFile ini(path);
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString("DATABASE", "PATH", "ERROR"), "ERROR");
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, ListsSectionsAndKeysInFileOrder) {
    writeBytes(path, kConfig);
    const os::IniFile ini(path);
    // The names come trimmed but in the file's own case: "[ Diversos ]" is listed as Diversos and
    // still found as diversos.
    EXPECT_EQ(ini.sections(), QStringList({"DATABASE", "Diversos", "IMPRESSAO"}));
    EXPECT_EQ(ini.keys("diversos"), QStringList({"LOGIN", "LOGIN_INICIAL", "DIAS_ANTEC"}));
    EXPECT_EQ(ini.keys("DATABASE"), QStringList({"PATH", "SERVIDOR", "Backup"}));
    const auto values = ini.sectionValues("DIVERSOS");
    // The section has four key lines, but dias_antec repeats DIAS_ANTEC without regard to case, so
    // three entries remain and the value is 15, not 99.
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[0], std::make_pair(QStringLiteral("LOGIN"), QStringLiteral("Não")));
    EXPECT_EQ(values[2], std::make_pair(QStringLiteral("DIAS_ANTEC"), QStringLiteral("15")));
    EXPECT_TRUE(ini.sectionExists("impressao"));
    EXPECT_FALSE(ini.sectionExists("OUTRA"));
    EXPECT_TRUE(ini.contains("database", "servidor"));
    EXPECT_FALSE(ini.contains("database", "path_cep"));
    EXPECT_TRUE(ini.keys("OUTRA").isEmpty());
}

TEST_F(IniFileTest, ChangingOneValueKeepsEveryOtherByte) {
    writeBytes(path, kConfig);
    os::IniFile ini(path);
    // The names are passed in lower case, but the line must keep LOGIN as the file spells it; only
    // the text after the equals sign changes.
    ini.writeString("diversos", "login", "Sim");
    QByteArray expected = kConfig;
    expected.replace("LOGIN=N\xE3o\r\n", "LOGIN=Sim\r\n");
    EXPECT_EQ(readBytes(path), expected);

    // Putting the old value back must give the first file again, with the accent as the single
    // byte 0xE3.
    ini.writeString("Diversos", "LOGIN", "Não");
    EXPECT_EQ(readBytes(path), kConfig);
}

TEST_F(IniFileTest, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEndOfTheFile) {
    writeBytes(path, kConfig);
    os::IniFile ini(path);
    ini.writeString("DATABASE", "PATH_CEP", "C:\\VELKORA\\DataBase\\CEPS.GDB");
    ini.writeString("IMPRESSAO", "ORC_NEGRITO", "0");
    ini.writeString("EXTRA", "A", "1");

    QByteArray expected = kConfig;
    // The new key follows the last key of [DATABASE] and stays above the blank line that separates
    // it from the next section.
    expected.replace("  Backup =  C:\\VELKORA\\DataBase  \r\n",
                     "  Backup =  C:\\VELKORA\\DataBase  \r\nPATH_CEP=C:\\VELKORA\\DataBase\\CEPS.GDB\r\n");
    // IMPRESSAO is the last section, so its new key ends up at the end of the file, and [EXTRA]
    // follows it without a blank line.
    expected += "ORC_NEGRITO=0\r\n[EXTRA]\r\nA=1\r\n";
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(ini.keys("DATABASE"), QStringList({"PATH", "SERVIDOR", "Backup", "PATH_CEP"}));
}

TEST_F(IniFileTest, NewFileIsWrittenInWindows1252WithCrLf) {
    // No file exists yet: the first write creates it with its section, and the later ones add to
    // what they find there.
    os::IniFile ini(path);
    ini.writeString("DATABASE", "PATH", "C:\\VELKORA\\DataBase\\VELKORA.gdb");
    ini.writeString("DATABASE", "SERVIDOR", "");
    ini.writeString("DIVERSOS", "LOGIN", "Não");
    ini.writeString("DIVERSOS", "DESC_COMP", "Oficina São João €");
    EXPECT_EQ(readBytes(path),
              QByteArray("[DATABASE]\r\nPATH=C:\\VELKORA\\DataBase\\VELKORA.gdb\r\nSERVIDOR=\r\n"
                         "[DIVERSOS]\r\nLOGIN=N\xE3o\r\nDESC_COMP=Oficina S\xE3o Jo\xE3o \x80\r\n"));
    EXPECT_EQ(ini.readString("DIVERSOS", "DESC_COMP", ""), "Oficina São João €");
    // SERVIDOR was written as an empty value, so it reads back empty and the default "x" is not
    // used.
    EXPECT_EQ(ini.readString("DATABASE", "SERVIDOR", "x"), "");
}

TEST_F(IniFileTest, DeleteKeyRemovesOnlyThatLine) {
    writeBytes(path, kConfig);
    os::IniFile ini(path);
    ini.deleteKey("database", "servidor");
    QByteArray expected = kConfig;
    // The comment about SERVIDOR on the next line stays, as only the key's own line goes.
    expected.replace("SERVIDOR=\r\n", "");
    EXPECT_EQ(readBytes(path), expected);
    EXPECT_EQ(ini.readString("DATABASE", "SERVIDOR", "ERROR"), "ERROR");

    // Deleting a key or a section that is not there is no error and changes no byte.
    ini.deleteKey("DATABASE", "NAO_EXISTE");
    ini.deleteKey("NAO_EXISTE", "PATH");
    EXPECT_EQ(readBytes(path), expected);

    os::IniFile missing(dir.filePath("outro.ini"));
    // With no file there is nothing to delete, so the call neither throws nor creates one.
    missing.deleteKey("A", "B");
    EXPECT_FALSE(missing.exists());
}

TEST_F(IniFileTest, EveryCallSeesTheFileAsItIsOnDisk) {
    // Both objects are made before the file exists; if either kept what it had read, it would miss
    // the other's write.
    os::IniFile first(path);
    os::IniFile second(path);
    first.writeString("DIVERSOS", "LEMB_ANIV", "N");
    EXPECT_EQ(second.readString("DIVERSOS", "LEMB_ANIV", "?"), "N");
    second.writeString("DIVERSOS", "LEMB_ANIV", "S");
    EXPECT_EQ(first.readString("DIVERSOS", "LEMB_ANIV", "?"), "S");
}

TEST_F(IniFileTest, WriteReplacesTheFileWholeThroughRename) {
    writeBytes(path, kConfig);
    // Opened before the write, this handle stays on the old file even after the name points to the
    // new one.
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    struct stat oldStat {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &oldStat), 0);

    os::IniFile(path).writeString("DIVERSOS", "LOGIN", "Sim");

    // A reader of the old file still sees all of it: the new text went to another file that replaced it.
    EXPECT_EQ(before.readAll(), kConfig);
    struct stat newStat {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &newStat), 0);
    // The open handle keeps the old inode in use, so its number cannot be given to the new file
    // and make the two look equal.
    EXPECT_NE(oldStat.st_ino, newStat.st_ino);
    // Hidden files are listed as well, so a temporary file left behind under a dotted name would
    // be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Config.ini"}));
}

TEST_F(IniFileTest, FailedWriteThrowsAndLeavesTheFileAsItWas) {
    writeBytes(path, kConfig);
    os::IniFile ini(path);
    // Each of these would change the structure of the file: the line break would put [DATABASE] on
    // a line of its own, "A=B" would read back as key A because lines split at the first equals
    // sign, and ";LOGIN" would become a comment.
    const struct {
        const char* section;
        const char* key;
        QString value;
    } invalid[] = {
        {"DIVERSOS", "LOGIN", QStringLiteral("Sim\r\n[DATABASE]")},
        {"DIVERSOS", "A=B", QStringLiteral("1")},
        {"DIVERSOS", "", QStringLiteral("1")},
        {"DIVERSOS", ";LOGIN", QStringLiteral("1")},
        {"DIV]ERSOS", "LOGIN", QStringLiteral("1")},
    };
    for (const auto& c : invalid) {
        EXPECT_THROW(ini.writeString(c.section, c.key, c.value), os::IniFile::WriteError)
            << c.section << c.key;
        EXPECT_EQ(readBytes(path), kConfig);
    }

    os::IniFile noFolder(dir.filePath("falta/Config.ini"));
    try {
        noFolder.writeString("A", "B", "C");
        FAIL() << "no error";
    } catch (const os::IniFile::WriteError& e) {
        // The message has to name the file, so that the user can tell which path failed.
        EXPECT_TRUE(e.message().contains("falta/Config.ini")) << e.what();
    }

    // Something that exists but cannot be read is never overwritten.
    const QString folderPath = dir.filePath("pasta.ini");
    // A folder in the file's place cannot be read as a file even by root, whom a removed read
    // permission would not stop.
    ASSERT_TRUE(QDir().mkdir(folderPath));
    os::IniFile unreadable(folderPath);
    EXPECT_THROW(unreadable.writeString("A", "B", "C"), os::IniFile::WriteError);
    // Unlike a missing file, which deleteKey accepts, one that exists but cannot be read is an
    // error.
    EXPECT_THROW(unreadable.deleteKey("A", "B"), os::IniFile::WriteError);
    EXPECT_TRUE(QFileInfo(folderPath).isDir());
}

TEST_F(IniFileTest, TextWindows1252CannotHoldSwitchesTheFileToUtf8) {
    writeBytes(path, kConfig);
    os::IniFile ini(path);
    // The letter ł has no byte in Windows-1252, so this one value decides the encoding of the
    // whole file.
    const QString home = QStringLiteral("/home/łukasz/VELKORA/DataBase/VELKORA.gdb");
    ini.writeString("DATABASE", "PATH", home);
    const QByteArray bytes = readBytes(path);
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(ini.readString("DATABASE", "PATH", ""), home);
    // LOGIN was not written here, yet its 0xE3 byte had to be converted along with the rest, or it
    // would no longer be valid UTF-8.
    EXPECT_EQ(ini.readString("DIVERSOS", "LOGIN", ""), "Não");
    EXPECT_EQ(ini.readString("IMPRESSAO", "PAPEL", ""), "A4 = Ofício");
}

TEST_F(IniFileTest, Utf8FileEditedElsewhereIsReadAndKeptInUtf8) {
    // This text has no byte order mark, so its encoding has to be recognised from the bytes; ã is
    // 0xC3 0xA3 here, which Windows-1252 would read as two characters.
    const QByteArray utf8 = QStringLiteral("[DIVERSOS]\nLOGIN=Não\nDESC_COMP=Balcão\n").toUtf8();
    writeBytes(path, utf8);
    os::IniFile ini(path);
    EXPECT_EQ(ini.readString("DIVERSOS", "LOGIN", ""), "Não");
    ini.writeString("DIVERSOS", "LEMB_ANIV", "S");
    // The file stays without a byte order mark, but its LF endings all become CRLF on the first
    // write.
    EXPECT_EQ(readBytes(path),
              QStringLiteral("[DIVERSOS]\r\nLOGIN=Não\r\nDESC_COMP=Balcão\r\nLEMB_ANIV=S\r\n").toUtf8());
}

} // namespace
