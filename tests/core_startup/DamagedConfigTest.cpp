/*
 * Writes damaged, truncated or valid configuration bytes into a private program folder and runs
 * Le_Configuracao on them, checking the message, the connection state and that a damaged file
 * keeps its bytes. The last test leaves the database itself in backup mode and expects the start
 * to end it. Messages are queued on the prompter before the call that shows them.
 */
#include "AtualizacaoU.h"
#include "ConfiguracaoU.h"
#include "GlobaisU.h"
#include "ModuloU.h"
#include "OsServicesOverride.h"
#include "RecordingOs.h"
#include "ScriptedPrompter.h"
#include "TestDatabase.h"

#include <QFile>
#include <QStringEncoder>

#include <memory>

namespace {

const QString kMsgBancoNaoLocalizado =
    "Banco de Dados do Sistema VELKORA não localizado! Entre em contato com o email "
    "suporte@velkora.com.br para agendamento de um suporte!";

QByteArray readAll(const QString& path) {
    // A file that cannot be opened reads as empty, just like an empty one.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A program folder of its own with the template databases; no data module connected yet.
class DamagedConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        os.setProgramFolder(copy.folder());
        os.setTempFolder(copy.folder());
        os.setHomeFolder(copy.file("home"));
        modulo = std::make_unique<TModulo>();
        Modulo = modulo.get();
    }
    void TearDown() override {
        modulo.reset();
        // Cleared after the object is gone, so the global does not keep a dead address for the
        // next test.
        Modulo = nullptr;
    }
    QString config() const { return copy.file("Config.ini"); }
    QString goodConfig() const {
        return "[DATABASE]\r\nPATH=" + copy.mainPath() + "\r\nPATH_CEP=" + copy.cepPath() +
               "\r\nPATH_SCRIPT=" + copy.folder() + "/\r\n[DIVERSOS]\r\nLOGIN=Sim\r\n";
    }
    void writeConfig(const QByteArray& bytes) {
        QFile f(config());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    // Members are destroyed in reverse order, so the override ends before the recorder it refers
    // to, and the copied folder outlasts both.
    TestDatabase copy;
    os::RecordingOs os;
    os::OsServicesOverride useOs{os};
    ScriptedPrompter prompter;
    std::unique_ptr<TModulo> modulo;
};

TEST_F(DamagedConfigTest, DamagedFileNamesItselfAndThePathTriedAndIsLeftAsItWas) {
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QString path = copy.mainPath();
    struct Case {
        const char* what;
        QByteArray bytes;
        QString tried;
    };
    // The garbage starts with a zero byte, so its length is passed explicitly; a null-terminated
    // reading would give an empty file. Where no PATH key can be read, the message shows "ERROR"
    // as the path tried, while the path cut by four characters is shown as cut.
    const Case cases[] = {
        {"garbage", QByteArray("\x00\x9f\xff\x01PATH\x02=\xfe\r\n[DATA\x00BASE]\nPATH", 28), "ERROR"},
        {"truncated in the path", ("[DATABASE]\r\nPATH=" + path.left(path.size() - 4)).toUtf8(),
         path.left(path.size() - 4)},
        {"truncated in the section", QByteArray("[DATAB"), "ERROR"},
        {"UTF-16", utf16.encode(goodConfig()), "ERROR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeConfig(c.bytes);
        prompter.expect(kMsgBancoNaoLocalizado + "\r\rArquivo de configuração: " + config() +
                        "\rBanco de dados procurado: " + c.tried);
        EXPECT_FALSE(Le_Configuracao(config()));
        EXPECT_FALSE(Modulo->Conect.Connected());
        EXPECT_EQ(readAll(config()), c.bytes);
    }
}

TEST_F(DamagedConfigTest, ControlCharactersOfThePathAreShownAsQuestionMarks) {
    // The literal is split because a hex escape takes in all following hex digits, and "ba" of
    // "base" would join \x7f.
    writeConfig("[DATABASE]\r\nPATH=/dados/\x01\x7f"
                "base.gdb\r\n");
    prompter.expect("\rBanco de dados procurado: /dados/??base.gdb");
    EXPECT_FALSE(Le_Configuracao(config()));
}

TEST_F(DamagedConfigTest, StartEndsTheBackupModeAnInterruptedCopyLeft) {
    {
        // The block destroys d without an END BACKUP. While the mode is on, Firebird sends changed
        // pages to the .delta file, so the table created here is recorded there.
        db::Database d;
        d.Open(TModulo::connectParams(copy.mainPath()));
        d.ExecuteImmediate("ALTER DATABASE BEGIN BACKUP");
        d.ExecuteImmediate("CREATE TABLE ESCRITA_DURANTE_A_COPIA (A INTEGER)");
    }
    ASSERT_TRUE(QFile::exists(copy.mainPath() + ".delta"));
    writeConfig(goodConfig().toUtf8());
    ASSERT_TRUE(Le_Configuracao(config()));
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    // State 0 is the normal mode, and a count of 1 shows that the table written during the copy
    // survived the merge of the .delta file.
    q.setSQL("SELECT MON$BACKUP_STATE, (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
             "'ESCRITA_DURANTE_A_COPIA') FROM MON$DATABASE");
    q.Open();
    EXPECT_EQ(q.Fields(0).AsInteger(), 0);
    EXPECT_EQ(q.Fields(1).AsInteger(), 1);
    EXPECT_FALSE(QFile::exists(copy.mainPath() + ".delta"));
}
