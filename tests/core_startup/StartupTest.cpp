/*
 * Drives the program's start from the configuration file to the main window, in a folder of its
 * own with copied databases. Most tests write a Config.ini, queue the expected messages on the
 * prompter and call Le_Configuracao, then look at the globals it fills, Modulo's two connections
 * and the programs the recorder saw started. Tests of the whole start drop the fixture's module
 * first and run Inicia_Sistema or Executa_Sistema, which make their own. Globals outlive a test,
 * so TearDown clears Modulo and the date format.
 */
#include "Clock.h"
#include "ConfiguracaoU.h"
#include "FixedClock.h"
#include "FormRegistry.h"
#include "GlobaisU.h"
#include "IniFile.h"
#include "InicioU.h"
#include "ModuloU.h"
#include "OsServicesOverride.h"
#include "PrincipalImages.h"
#include "RecordingOs.h"
#include "RegionalDateFormat.h"
#include "ScriptedPrompter.h"
#include "Services.h"
#include "SplashU.h"
#include "TerminationSignal.h"
#include "TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QSysInfo>
#include <QTest>

#include <csignal>

#include <memory>

namespace {

const QString kMsgBancoNaoLocalizadoStartup =
    "Banco de Dados do Sistema VELKORA não localizado! Entre em contato com o email "
    "suporte@velkora.com.br para agendamento de um suporte!";
const QString kMsgCep = "Banco de Dados de \"CEP's\" não localizado!";
const QString kMsgFirebird =
    "Verificamos que o Firebird não esta ativo, clique em ok e será aberto uma nova janela (verifique se não "
    "será "
    "aberto atrás da tela atual), siga os procedimentos para reativação do Firebird e abra novamente o "
    "VELKORA, caso "
    "após esta ativação apresente o mesmo problema entrar em contato com a KV4 Rarereve através do email "
    "suporte@velkora.com.br!";

} // namespace

// A program folder and a home folder of its own, the template databases and no data module connected.
class StartupTest : public ::testing::Test {
protected:
    // The folders are set before any start code asks for them. home() lies inside the copy, so the
    // default paths of a new Config.ini point there too. The module is made but not connected:
    // connecting is left to the call under test.
    void SetUp() override {
        os.setProgramFolder(copy.folder());
        os.setTempFolder(copy.folder());
        os.setHomeFolder(home());
        modulo = std::make_unique<TModulo>();
        Modulo = modulo.get();
    }
    void TearDown() override {
        // The module goes while the copied databases still exist, since its connections use those
        // files. The date format is static state and would carry over into the next test without
        // the reset below.
        modulo.reset();
        Modulo = nullptr;
        os::RegionalDateFormat::reset();
    }

    QString home() const { return copy.file("home"); }
    QString config() const { return copy.file("Config.ini"); }
    // Takes text with plain "\n" and writes CRLF, so a caller that passed "\r\n" would get
    // "\r\r\n". A failed ASSERT_TRUE leaves just this helper; the calling test goes on with the
    // failure recorded.
    void writeFile(const QString& name, const QString& text) {
        QFile f(copy.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString(text).replace("\n", "\r\n").toUtf8());
    }
    // A Config.ini naming the test's databases.
    void writeConfig(const QString& extraDatabase = {}, const QString& diversos = {},
                     const QString& cep = {}) {
        // extraDatabase lands inside [DATABASE] and has to end with a newline, or it would run
        // into [IMPRESSAO]. diversos comes last and extends [DIVERSOS]. An empty cep stands for
        // the copied postal-code database.
        writeFile("Config.ini", "[DATABASE]\nPATH=" + copy.mainPath() +
                                    "\nPATH_CEP=" + (cep.isEmpty() ? copy.cepPath() : cep) +
                                    "\nPATH_SCRIPT=" + copy.folder() + "/\n" + extraDatabase +
                                    "[IMPRESSAO]\nPAPEL=A4\nORC_NEGRITO=0\n[DIVERSOS]\nLOGIN=Sim\n" +
                                    diversos);
    }

    // Destruction runs from the bottom up: the module, the prompter and the override go before the
    // recorder and the copied folder.
    TestDatabase copy;
    os::RecordingOs os;
    os::OsServicesOverride useOs{os};
    ScriptedPrompter prompter;
    std::unique_ptr<TModulo> modulo;
};

TEST_F(StartupTest, MissingConfigIsCreatedWithItsKeysInOrderAndDefaults) {
    // No file is written beforehand, so the reader has to create it. The start then fails because
    // the default path leads to no database, and the new file stays in place.
    prompter.expect(kMsgBancoNaoLocalizadoStartup);
    EXPECT_FALSE(Le_Configuracao(config()));
    EXPECT_EQ(prompter.shown, QStringList{kMsgBancoNaoLocalizadoStartup});
    EXPECT_EQ(prompter.titles, QStringList{"Alerta"});

    const QString pasta = home() + "/VELKORA/";
    // A second IniFile reads the file from disk, so the check does not depend on what the program
    // holds in memory.
    os::IniFile ini(config());
    ASSERT_EQ(ini.sections(), (QStringList{"DATABASE", "IMPRESSAO", "DIVERSOS"}));
    using Values = QList<std::pair<QString, QString>>;
    // Comparing lists of pairs checks the order of the keys as well as their values, so moving a
    // key fails here too.
    EXPECT_EQ(ini.sectionValues("DATABASE"), (Values{{"PATH", pasta + "DataBase/VELKORA.gdb"},
                                                     {"PATH_CEP", pasta + "DataBase/CEPS.GDB"},
                                                     {"PATH_SCRIPT", pasta + "Scripts/"},
                                                     {"SERVIDOR", ""},
                                                     {"BACKUP", pasta + "DataBase"}}));
    EXPECT_EQ(ini.sectionValues("IMPRESSAO"), (Values{{"PORTA", "0"}, {"PAPEL", "2"}, {"ORC_NEGRITO", "0"}}));
    EXPECT_EQ(ini.sectionValues("DIVERSOS"), (Values{{"LOGIN_INICIAL", "ADMINISTRADOR"},
                                                     {"ALTERNAR_CAMPO", "1"},
                                                     {"CONF_FECHAMENTO", "N"},
                                                     {"LOGIN", "Sim"},
                                                     {"LEMB_ANIV", "N"},
                                                     {"DIAS_ANTEC", "15"}}));

    EXPECT_EQ(Arquivo_Config, config());
    EXPECT_EQ(Conexao_Banco, pasta + "DataBase/VELKORA.gdb");
    EXPECT_EQ(Caminho_CEP, pasta + "DataBase/CEPS.GDB");
    EXPECT_EQ(Caminho_Scripts, pasta + "Scripts/");
    EXPECT_EQ(Arquivo_Nivel_Script, Nivel_Script + ".SQL");
    EXPECT_EQ(Opcao_Login, "Sim");
    EXPECT_EQ(Papel_Padrao, "2");
    EXPECT_EQ(Lembrete_Aniversario, "N");
    EXPECT_EQ(Dias_Antecedencia, 15);
    EXPECT_FALSE(Modulo->Conect.Connected());
    EXPECT_FALSE(Modulo->ConectCEP.Connected()) << "nothing runs after the start-up ends";
}

TEST_F(StartupTest, FileWithoutPathEndsTheStartAndReadsMissingKeysAsError) {
    writeFile("Config.ini", "[DATABASE]\nPATH_CEP=" + copy.cepPath() + "\n[DIVERSOS]\nLEMB_ANIV=S\n");
    prompter.expect(kMsgBancoNaoLocalizadoStartup);
    EXPECT_FALSE(Le_Configuracao(config()));
    EXPECT_EQ(Conexao_Banco, "ERROR");
    EXPECT_EQ(Caminho_Scripts, "ERROR");
    EXPECT_EQ(Opcao_Login, "ERROR");
    EXPECT_EQ(Papel_Padrao, "ERROR");
    // Not in the file either, but this value falls back to "N" where the ones above become
    // "ERROR": the fallback differs from key to key.
    EXPECT_EQ(Confirma_Fechamento, "N");
    EXPECT_EQ(Lembrete_Aniversario, "S");
    EXPECT_FALSE(Modulo->ConectCEP.Connected());
    QFile file(config());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("PORTA")) << "an existing file is not rewritten";
}

TEST_F(StartupTest, ServerAndPathMakeTheConnectionName) {
    struct Case {
        QString servidor, path, expected;
    };
    // A server is put before the path with a colon, and an empty server gives the bare path. The
    // drive's own colon in D:\dados stays, and a port written after a slash stays with the server.
    for (const Case& c : {Case{"srv01", "D:\\dados\\base.gdb", "srv01:D:\\dados\\base.gdb"},
                          Case{"", "D:\\dados\\base.gdb", "D:\\dados\\base.gdb"},
                          Case{"192.168.0.5/3051", "/dados/base.fdb", "192.168.0.5/3051:/dados/base.fdb"}}) {
        writeFile("Config.ini", "[DATABASE]\nPATH=" + c.path + "\nSERVIDOR=" + c.servidor + "\n");
        // This step succeeds although none of these databases exists: the connection name is built
        // without being tried.
        ASSERT_TRUE(Le_Arquivo_Config(config()));
        EXPECT_EQ(Conexao_Banco, c.expected);
        EXPECT_EQ(Servidor_Banco, c.servidor);
    }
}

TEST_F(StartupTest, IntegerKeysThatAreNotIntegersReadAsTheirDefaults) {
    struct Case {
        QString alternar, dias;
        int expectedAlternar, expectedDias;
    };
    // Words, empty values, a fraction and exponent notation give the defaults 1 and 15. Zero and
    // negative numbers are integers too, so "0" and "-5" are taken as they stand.
    for (const Case& c : {Case{"abc", "quinze", 1, 15}, Case{"3", "30", 3, 30}, Case{"", "", 1, 15},
                          Case{"2.5", "1e3", 1, 15}, Case{"0", "-5", 0, -5}}) {
        writeConfig({}, "ALTERNAR_CAMPO=" + c.alternar + "\nDIAS_ANTEC=" + c.dias + "\n");
        // From the second turn on, the module is already connected by the turn before, so the
        // reader also has to cope with open connections.
        ASSERT_TRUE(Le_Configuracao(config())) << c.alternar.toStdString();
        EXPECT_EQ(Alternar_Campo, c.expectedAlternar) << c.alternar.toStdString();
        EXPECT_EQ(Dias_Antecedencia, c.expectedDias) << c.dias.toStdString();
    }
    EXPECT_TRUE(Modulo->Conect.Connected());
}

TEST_F(StartupTest, ConnectsBothDatabases) {
    writeConfig();
    EXPECT_TRUE(Le_Configuracao(config()));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_TRUE(Modulo->Conect.Connected());
    EXPECT_TRUE(Modulo->ConectCEP.Connected());
    EXPECT_EQ(Modulo->Conect.params().database, copy.mainPath());
    EXPECT_EQ(Modulo->Conect.params().user, "OJLVGQ");
    EXPECT_TRUE(os.startedPrograms().isEmpty()) << "the embedded engine needs no server process";
}

TEST_F(StartupTest, MissingPostalCodeDatabaseWarnsAndGoesOn) {
    writeConfig({}, {}, copy.file("nao-existe/CEPS.GDB"));
    // A postal-code database that is not there costs one alert and leaves ConectCEP closed, but
    // the result is still true. A missing main database gives false instead.
    prompter.expect(kMsgCep);
    EXPECT_TRUE(Le_Configuracao(config()));
    EXPECT_EQ(prompter.titles, QStringList{"Alerta"});
    EXPECT_TRUE(Modulo->Conect.Connected());
    EXPECT_FALSE(Modulo->ConectCEP.Connected());
}

TEST_F(StartupTest, FirebirdNotRunningStartsTheRestartProgramAndEnds) {
    writeConfig("SERVIDOR=localhost\n");
    // With localhost as the server, the process list decides. Neither name counts here: FBSERVER
    // differs in case from the name searched for, and fbguard is not taken as the server.
    os.setProcessNames({"bash", "FBSERVER", "fbguard"});
    prompter.expect(kMsgFirebird);
    EXPECT_FALSE(Le_Configuracao(config()));
    EXPECT_EQ(prompter.shown, QStringList{kMsgFirebird});
    EXPECT_EQ(prompter.titles, QStringList{"Alerta"});
    ASSERT_EQ(os.startedPrograms().size(), 1);
    EXPECT_EQ(os.startedPrograms()[0].program, "reinicia_firebird");
    // The restart program is started in the waiting mode, yet the result above is still false: the
    // start is not tried again in the same run.
    EXPECT_TRUE(os.startedPrograms()[0].waited);
    EXPECT_FALSE(Modulo->Conect.Connected());
}

TEST_F(StartupTest, MissingRestartProgramIsReported) {
    writeConfig("SERVIDOR=localhost\n");
    // Starting this program now fails, so a second message naming it follows the Firebird one.
    os.setMissingProgram("reinicia_firebird");
    prompter.expect(kMsgFirebird).expect("Não foi possível iniciar o programa \"reinicia_firebird\"");
    EXPECT_FALSE(Le_Configuracao(config()));
    EXPECT_FALSE(Executa_Aguarda("reinicia_firebird"));
}

TEST_F(StartupTest, FirebirdProcessSearchIsCaseSensitive) {
    struct Case {
        QStringList processes;
        bool expected;
    };
    // One matching name anywhere in the list is enough, and "fbserver.exe" counts with its ending.
    // FBSERVER and Firebird differ from accepted names by case alone and are not found; an empty
    // list finds nothing.
    for (const Case& c :
         {Case{{"bash", "fbserver.exe"}, true}, Case{{"firebird"}, true}, Case{{"fb_smp_server"}, true},
          Case{{"fb_inet_server"}, true}, Case{{"FBSERVER", "Firebird"}, false}, Case{{}, false}}) {
        os.setProcessNames(c.processes);
        EXPECT_EQ(Firebird_Ativo(), c.expected) << c.processes.join(",").toStdString();
    }
}

TEST_F(StartupTest, DateFormatCheck) {
    // A day and month of one digit tell the formats apart: d/M/yyyy gives 5/1/2024, where
    // dd/MM/yyyy would give 05/01/2024.
    os::FixedClock clock(QDateTime(QDate(2024, 1, 5), QTime(9, 0)));
    struct Case {
        QString format;
        QString answer; // empty: no question
        // 0 means the format is accepted, 1 that it is wrong and the answer was "Sim", and 2 that
        // it is wrong and the answer was "Não".
        int expected;
        QString shown;
    };
    for (const Case& c :
         {Case{"dd/MM/yyyy", {}, 0, {}}, Case{"dd/MM/yy", {}, 0, {}}, Case{"d/M/yyyy", "Sim", 1, "5/1/2024"},
          Case{"yyyy-MM-dd", "Não", 2, "2024-01-05"}, Case{"d/M/yyyy", "Não", 2, "5/1/2024"}}) {
        os::RegionalDateFormat::setOverride(c.format);
        // The prompter gathers messages over the whole loop, so the list is emptied for the size
        // checks below.
        prompter.shown.clear();
        if (!c.answer.isEmpty()) prompter.expect("Formato de Data Inválida.", c.answer);
        EXPECT_EQ(Verifica_Formato_Data(os::Clock::today()), c.expected) << c.format.toStdString();
        if (c.answer.isEmpty()) {
            EXPECT_TRUE(prompter.shown.isEmpty()) << c.format.toStdString();
        } else {
            ASSERT_EQ(prompter.shown.size(), 1);
            EXPECT_TRUE(
                prompter.shown[0].startsWith("Formato de Data Inválida.\r \rAltere o formato de data do seu "
                                             "computador, é necessário que esteja \rcom o seguinte formato: "
                                             "dd/MM/aaaa ex.: (24/01/2007).\r \r"));
            EXPECT_TRUE(
                prompter.shown[0].endsWith("não irão funcionar).\rFormato e data atual: " + c.shown + "."))
                << prompter.shown[0].toStdString();
        }
    }
}

TEST_F(StartupTest, IniKeysAreReadAndWrittenThroughTheOpenedFile) {
    writeConfig();
    // Le_Ini and Grava_Ini take no file name: they work on the file this call has opened, so it
    // has to come first.
    ASSERT_TRUE(Le_Configuracao(config()));
    EXPECT_EQ(Le_Ini("DATABASE", "PATH", "ERROR"), copy.mainPath());
    EXPECT_EQ(Le_Ini("DIVERSOS", "DESC_COMP", "X"), "X");
    Grava_Ini("DIVERSOS", "DESC_COMP", "SERVIDOR");
    EXPECT_EQ(Le_Ini("DIVERSOS", "DESC_COMP", "X"), "SERVIDOR");
    // Read through a separate IniFile, the value is shown to have reached the disk; the next check
    // shows that a new key goes to the end of its section.
    EXPECT_EQ(os::IniFile(config()).readString("DIVERSOS", "DESC_COMP", ""), "SERVIDOR");
    EXPECT_EQ(os::IniFile(config()).keys("DIVERSOS").last(), "DESC_COMP");
}

TEST_F(StartupTest, SplashShowsCodeVersionAndTheSchemeOfSistemaDll) {
    struct Case {
        QString emp; // empty: no sistema.dll
        bool image1, image2;
    };
    // Scheme 1 shows the first image alone and scheme 2 the second. A missing file, read as
    // "ERROR", and the value 3 leave both visible.
    for (const Case& c :
         {Case{{}, true, true}, Case{"1", true, false}, Case{"2", false, true}, Case{"3", true, true}}) {
        // The file of the turn before is removed, since a case with an empty emp relies on its
        // absence. Despite its ending, sistema.dll is plain INI text here, and it has to be in
        // place before the splash is built.
        QFile::remove(copy.file("sistema.dll"));
        if (!c.emp.isEmpty()) writeFile("sistema.dll", "[DIVERSOS]\nEMP=" + c.emp + "\n");
        TFSplash splash;
        splash.show();
        EXPECT_EQ(Esquema_Visual, c.emp.isEmpty() ? "ERROR" : c.emp);
        EXPECT_EQ(splash.size(), QSize(460, 303));
        EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(splash.Label3->text(), "VELKORA");
        EXPECT_EQ(splash.Label12->text(), "1.0");
        EXPECT_FALSE(splash.Label2->isVisible());
        EXPECT_EQ(splash.Label2->text(),
                  "Aguarde enquanto o sistema \r\né inicializado, pode levar \r\nvários segundos!");
        EXPECT_EQ(splash.Image1->isVisible(), c.image1) << c.emp.toStdString();
        EXPECT_EQ(splash.Image2->isVisible(), c.image2) << c.emp.toStdString();
        // With both images visible there is no single one to fill the window, so the pointer stays
        // null and the geometry check is skipped.
        QLabel* shown = c.image1 && !c.image2   ? splash.Image1
                        : c.image2 && !c.image1 ? splash.Image2
                                                : nullptr;
        if (shown) EXPECT_EQ(shown->geometry(), splash.rect());
    }
}

namespace {
// Searches the application's top-level widgets, so it finds a splash to which the test has no
// pointer.
bool splashAlive() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFSplash*>(w)) return true;
    return false;
}
} // namespace

TEST_F(StartupTest, StartUpOpensTheMainWindow) {
    // Inicia_Sistema makes its own module and points Modulo at it, so the fixture's module is
    // destroyed first.
    modulo.reset();
    writeConfig();
    // An accepted format keeps the date question away; no answer is queued for one.
    os::RegionalDateFormat::setOverride("dd/MM/yyyy");
    StartedSystem started = Inicia_Sistema();
    ASSERT_TRUE(started);
    EXPECT_EQ(Arquivo_Config, copy.folder() + "/Config.ini");
    EXPECT_EQ(Modulo, started.modulo.get());
    EXPECT_TRUE(Modulo->Conect.Connected());
    EXPECT_TRUE(started.mainWindow->isVisible());
    EXPECT_EQ(started.mainWindow->windowTitle(), "Velkora (Gerenciamento Automotivo)");
    // One icon for every window of the program, its own.
    EXPECT_EQ(QApplication::windowIcon().cacheKey(), Icone_Programa().cacheKey());
    EXPECT_EQ(started.mainWindow->windowIcon().cacheKey(), Icone_Programa().cacheKey());
    auto* main = qobject_cast<QMainWindow*>(started.mainWindow.get());
    ASSERT_NE(main, nullptr);
    // Child windows find their area through FormRegistry, so it has to be this window's central
    // widget.
    EXPECT_EQ(FormRegistry::mdiArea(), main->centralWidget());
    EXPECT_FALSE(splashAlive()) << "the splash is freed before the event loop runs";
    // Assigning an empty StartedSystem destroys the module and window held so far, and the global
    // has to be cleared along with them.
    started = StartedSystem();
    EXPECT_EQ(Modulo, nullptr);
}

TEST_F(StartupTest, StartUpEndsWithoutMainWindowWhenTheDateFormatIsRefused) {
    modulo.reset();
    writeConfig();
    os::RegionalDateFormat::setOverride("yyyy-MM-dd");
    // "Sim" to this question ends the start, and the returned StartedSystem then converts to
    // false.
    prompter.expect("Formato de Data Inválida.", "Sim");
    StartedSystem started = Inicia_Sistema();
    EXPECT_FALSE(started);
    EXPECT_FALSE(splashAlive());
}

TEST_F(StartupTest, StartUpWithoutConfigCreatesItAndEndsWhenTheDatabaseIsMissing) {
    modulo.reset();
    // The new Config.ini names a database under the home folder, where there is none, so this
    // first start ends with the alert but leaves the file for the next one.
    prompter.expect(kMsgBancoNaoLocalizadoStartup);
    StartedSystem started = Inicia_Sistema();
    EXPECT_FALSE(started);
    EXPECT_TRUE(QFile::exists(copy.folder() + "/Config.ini"));
}

// A database file that is there but cannot be opened is told with its reason, never as missing: one
// another program took out of use (no mark of this program's beside it, so it is left so), and a file
// that is no database.
TEST_F(StartupTest, ADatabaseThereThatCannotBeOpenedSaysWhy) {
    writeConfig();
    // A full shutdown makes Firebird refuse connections until the database is brought online
    // again, while the file stays in place and intact.
    db::Services().Shutdown(copy.mainPath(), db::ShutdownMode::Full);
    prompter.expect("O Banco de Dados do Sistema VELKORA está fora de uso: foi tirado de uso para uma "
                    "manutenção");
    EXPECT_FALSE(Le_Configuracao(config()));
    // Nothing left pending means that the queued message was really shown; the false result alone
    // would not tell.
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_FALSE(prompter.shown.last().contains("não localizado")) << prompter.shown.last().toStdString();
    // Online finds a database to bring back, which shows that the start had not done so itself.
    EXPECT_TRUE(db::Services().Online(copy.mainPath())) << "left out of use as it was";

    QFile f(copy.mainPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The 22 bytes of text are repeated 400 times, giving 8,800 bytes: the file exists and is far
    // from empty, but its content is no database.
    f.write(QByteArray("CODIGO;NOME\n1;OFICINA\n").repeated(400));
    f.close();
    prompter.expect("Não foi possível abrir o Banco de Dados do Sistema VELKORA: ");
    EXPECT_FALSE(Le_Configuracao(config()));
    EXPECT_EQ(prompter.pending(), 0);
    EXPECT_TRUE(prompter.shown.last().contains("Banco de dados procurado: " + copy.mainPath()));
}

TEST_F(StartupTest, ConfigThatCannotBeCreatedEndsTheStartWithoutAPartialFile) {
    // The folder sem-pasta does not exist, and Arquivo_Config_Padrao then names a Config.ini
    // inside it, so writing the defaults has to fail.
    os.setProgramFolder(copy.file("sem-pasta"));
    prompter.expect("Não foi possível gravar o arquivo");
    EXPECT_FALSE(Le_Configuracao(Arquivo_Config_Padrao()));
    EXPECT_EQ(prompter.titles, QStringList{"Erro"});
    EXPECT_FALSE(QFile::exists(copy.file("sem-pasta/Config.ini")));
    EXPECT_FALSE(Modulo->Conect.Connected());
}

TEST_F(StartupTest, FirebirdProcessIsLookedForOnlyWhenTheServerIsThisMachine) {
    // No Firebird process is in the list, so wherever the list is consulted the Firebird message
    // follows. That message marks the path taken.
    os.setProcessNames({"bash", "Xorg"});
    struct Case {
        QString servidor;
        bool processChecked;
    };
    // Loopback names and this machine's own host name count as local, in upper case and with a
    // port as well. The .invalid ending is reserved and does not resolve, so attaching to that
    // server fails and gives the message for a database not found.
    const Case cases[] = {{"localhost", true},           {"LOCALHOST/3050", true},
                          {"127.0.0.1", true},           {QSysInfo::machineHostName(), true},
                          {"srv-remoto.invalid", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.servidor.toStdString());
        writeConfig("SERVIDOR=" + c.servidor + "\n");
        // The recorder keeps its list over the whole loop, so the count is compared with the one
        // before this turn.
        const qsizetype started = os.startedPrograms().size();
        // A server elsewhere is checked by attaching to it; the embedded engine needs no server.
        if (c.processChecked)
            prompter.expect(kMsgFirebird);
        else if (!c.servidor.isEmpty())
            prompter.expect(kMsgBancoNaoLocalizadoStartup);
        // Just the case without a server succeeds: the embedded engine opens the copied database
        // directly.
        EXPECT_EQ(Le_Configuracao(config()), c.servidor.isEmpty());
        EXPECT_EQ(os.startedPrograms().size(), started + (c.processChecked ? 1 : 0));
        EXPECT_EQ(prompter.pending(), 0);
    }
}

namespace {
// Raises SIGTERM while the message holding `during` is shown, as a desktop logout would, and answers it
// once the program has seen the signal.
class SignalingPrompter : public ScriptedPrompter {
public:
    explicit SignalingPrompter(QString during) : during_(std::move(during)) {}
    // The scripted answer is taken first, so the message is already recorded when the signal
    // arrives, and it is handed back after the wait.
    ui::PromptAnswer ask(const ui::Prompt& p) override {
        ui::PromptAnswer a = ScriptedPrompter::ask(p);
        if (p.text.contains(during_)) {
            ::raise(SIGTERM);
            // qWaitFor keeps processing events while it waits. Returning at once could let the
            // start go on before requested() turns true.
            EXPECT_TRUE(QTest::qWaitFor([] { return os::TerminationSignal::requested(); }));
        }
        return a;
    }

private:
    QString during_;
};
} // namespace

TEST_F(StartupTest, TerminationSignalDuringAStartUpMessageEndsTheProgram) {
    modulo.reset();
    os::RegionalDateFormat::setOverride("yyyy-MM-dd"); // the date question would come next
    struct Case {
        const char* what;
        QString database, cep, message;
    };
    // Without the signal, the first case would go on to the date question and the second would
    // start the restart program, as the tests above show. Both next steps have to stay away here.
    const Case cases[] = {
        {"postal-code database missing", {}, copy.file("nao-existe/CEPS.GDB"), kMsgCep},
        {"Firebird not running", "SERVIDOR=localhost\n", {}, kMsgFirebird},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeConfig(c.database, {}, c.cep);
        // Made anew in each turn, so its list of shown messages starts empty and can be compared
        // as a whole.
        SignalingPrompter signaling(c.message);
        signaling.expect(c.message);
        // Ending on a termination signal counts as a normal end, hence the exit code 0.
        EXPECT_EQ(Executa_Sistema(), 0);
        // Nothing after the message: no question, no restart program, no main window.
        EXPECT_EQ(signaling.shown, QStringList{c.message});
        EXPECT_TRUE(os.startedPrograms().isEmpty());
        EXPECT_EQ(Modulo, nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<QMainWindow*>(w), nullptr);
        // The request is withdrawn by the time the call returns; otherwise the next case would
        // begin with a signal already pending.
        EXPECT_FALSE(os::TerminationSignal::requested());
    }
}
