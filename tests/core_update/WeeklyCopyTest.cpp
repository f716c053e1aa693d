#include "AtualizacaoU.h"
#include "ConfiguracaoU.h"
#include "CoreFixture.h"
#include "FixedClock.h"
#include "FormRegistry.h"
#include "ModalScript.h"
#include "PrincipalU.h"
#include "RegionalDateFormat.h"
#include "TFormU.h"

#include <QDir>
#include <QFile>

namespace {

const QString kRotinasSeguranca = "Será executado agora algumas rotinas de segurança do sistema";
const QString kRotinasOk = "Rotinas executadas com sucesso!!! O Sistema será encerrado!!!";

// The routines window, which comes with the maintenance windows.
class RotinasStandIn : public TForm {
public:
    RotinasStandIn() { setObjectName("TFRotDiversa"); }
};

// Rejecting the dialog ends its modal loop; without it the close would wait for a user.
void closesRoutines(QDialog* w) {
    EXPECT_EQ(w->objectName(), "TFRotDiversa");
    w->reject();
}

} // namespace

// The weekly close of the server machine without the backup window: the dated copy is the safety copy.
class WeeklyCopyTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Dates in TBL_CONFIG are stored as text, so the format is pinned to keep the comparisons
        // independent of the machine's settings.
        os::RegionalDateFormat::setOverride("dd/MM/yyyy");
        FormRegistry::add("TFRotDiversa", 0, [] { return static_cast<TForm*>(new RotinasStandIn); });
        QFile f(copy.file("Config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(("[DATABASE]\r\nPATH=" + copy.mainPath() + "\r\nPATH_CEP=" + copy.cepPath() +
                 "\r\nPATH_SCRIPT=" + copy.folder() +
                 "/Scripts/\r\n[DIVERSOS]\r\nLOGIN=Sim\r\nDESC_COMP=SERVIDOR\r\n")
                    .toUtf8());
        f.close();
        ASSERT_TRUE(Le_Arquivo_Config(copy.file("Config.ini")));
        exec("UPDATE OR INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('BACKUP_AUTO', "
             "'20/04/2026') "
             "MATCHING (ITEM_CONFIG)");
    }
    void TearDown() override {
        // The server name is global and would otherwise reach later tests.
        Servidor_Banco.clear();
        os::RegionalDateFormat::reset();
        CoreTest::TearDown();
    }
    void closeMainWindow() {
        std::unique_ptr<QWidget> w = Cria_Principal();
        ModalScript script;
        script.then(closesRoutines);
        w->close();
    }
    QString lastWeekly() {
        return scalar("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = 'BACKUP_AUTO'").toString();
    }
    os::FixedClock clock{QDateTime(QDate(2026, 5, 4), QTime(10, 30))};
};

TEST_F(WeeklyCopyTest, FailedCopyIsReportedInsteadOfSuccessAndTheRoutinesAreDueAgain) {
    // the database file is on another machine: this one cannot copy it
    Servidor_Banco = "servidor-da-oficina";
    prompter.expect(kRotinasSeguranca).expect("só pode ser feita no próprio servidor");
    closeMainWindow();
    // The old date stays after the failed copy, which is why the second close below runs the
    // routines again.
    EXPECT_EQ(lastWeekly(), "20/04/2026");

    Servidor_Banco.clear();
    prompter.expect(kRotinasSeguranca).expect(kRotinasOk);
    closeMainWindow();
    EXPECT_EQ(lastWeekly(), "04/05/2026");
    // One file for two closes: the refused attempt left no copy behind.
    EXPECT_EQ(QDir(copy.folder() + "/VELKORA/database").entryList({"bkp_*.gdb"}, QDir::Files).size(), 1);
}
