#pragma once

#include "ConfiguracaoU.h"
#include "CoreFixture.h"
#include "FixedClock.h"
#include "FormRegistry.h"
#include "LoginU.h"
#include "ModalScript.h"
#include "PrincipalU.h"
#include "RegionalDateFormat.h"
#include "RotinasU.h"
#include "TFormU.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Stand-in for the maintenance windows that come later: each showing is logged as
// "class|Rotina_Selecionada|Backup_Automatico".
class JanelaRotina : public TForm {
public:
    explicit JanelaRotina(const QString& name) { setObjectName(name); }
    static inline QStringList aberturas;

protected:
    void FormShow() override {
        aberturas << objectName() + "|" + Rotina_Selecionada + "|" + property("Backup_Automatico").toString();
    }
};

// The test database with users of a second group, Config.ini beside the program, a fixed clock on
// Monday 04/05/2026 10:30 and the maintenance windows registered as stand-ins.
//
// Users: 1 ADMINISTRADOR/TORVE (group 1, "A"); 2 JOAO/SEGREDO "JOÃO DA SILVA" (group 2, "F");
// 3 MARIA/SENHA1 with an upper-case digest; 4 PEDRO/PEDRO1 inactive; 5 KQOW2/ABC named "KQOW".
class MainTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        os::RegionalDateFormat::setOverride("dd/MM/yyyy");
        for (const char* name : {"TFBackupGeral", "TFRotDiversa", "TFExecRotinas"})
            FormRegistry::add(name, 0, [name] { return static_cast<TForm*>(new JanelaRotina(name)); });
        JanelaRotina::aberturas.clear();
        Rotina_Selecionada.clear();
        // The parts the routines window repairs (their table comes with the registries).
        if (scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'TBL_PECA'").toInt() == 0)
            exec("CREATE TABLE TBL_PECA (CODIGO INTEGER NOT NULL PRIMARY KEY, DT_INCLUSAO DATE)");

        exec("INSERT INTO TBL_GRUPO (CODIGO, DESCRICAO, TIPO) VALUES (2, 'OFICINA', 'F')");
        addUser(2, "JOAO", "JOÃO DA SILVA", Senha_Digest("SEGREDO"), "'S'");
        addUser(3, "MARIA", "MARIA", Senha_Digest("SENHA1").toUpper(), "NULL");
        addUser(4, "PEDRO", "PEDRO", Senha_Digest("PEDRO1"), "'N'");
        addUser(5, "KQOW2", "KQOW", Senha_Digest("ABC"), "'S'");
        exec("UPDATE TBL_DADOS SET NOME = 'OFICINA MODELO' WHERE CODIGO = 1");
        exec("INSERT INTO TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) VALUES (1, 10, 'N')");
        exec("INSERT INTO TBL_CONFIG_AGENDA (CH_COD_USUARIO, PERIODO, ATIVAR) VALUES (2, 5.7, 'N')");
        loginAs(77, 88, "X", "NINGUÉM");
        writeConfig();
    }
    void TearDown() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        os::RegionalDateFormat::reset();
        Servidor_Banco.clear();
        CoreTest::TearDown();
    }

    void addUser(int code, const QString& login, const QString& name, const QString& digest,
                 const QString& ativo) {
        exec(QString("INSERT INTO TBL_USUARIO (CODIGO, LOGIN, NOME, SENHA, CHGRUPO, ATIVO) "
                     "VALUES (%1, '%2', '%3', '%4', %5, %6)")
                 .arg(code)
                 .arg(login, name, digest)
                 .arg(code == 1 ? 1 : 2)
                 .arg(ativo));
    }

    // Config.ini beside the program naming the test database, read as at the start.
    void writeConfig(const QString& diversos = "LOGIN=Sim\nLOGIN_INICIAL=ADMINISTRADOR\n",
                     const QString& path = {}) {
        QFile f(copy.file("Config.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QString text = "[DATABASE]\nPATH=" + (path.isEmpty() ? copy.mainPath() : path) +
                             "\nPATH_CEP=" + copy.cepPath() + "\nPATH_SCRIPT=" + copy.folder() +
                             "/Scripts/\nSERVIDOR=\n[IMPRESSAO]\nPAPEL=2\nORC_NEGRITO=0\n[DIVERSOS]\n" +
                             diversos;
        f.write(QString(text).replace("\n", "\r\n").toUtf8());
        f.close();
        ASSERT_TRUE(Le_Arquivo_Config(copy.file("Config.ini")));
    }

    // A main window after its creation (nullptr when the update ended the program).
    std::unique_ptr<TFPrincipal> create() {
        std::unique_ptr<QWidget> w = Cria_Principal();
        return std::unique_ptr<TFPrincipal>(static_cast<TFPrincipal*>(w.release()));
    }
    // Shows the window; its start sequence runs from the event loop.
    static void start(TFPrincipal* w) {
        w->show();
        QCoreApplication::processEvents();
    }

    // Types into the login window and presses Enter.
    static void typeLogin(TFLogin* l, const QString& login, const QString& password) {
        l->EditLogin->selectAll();
        if (login.isEmpty())
            QTest::keyClick(l->EditLogin, Qt::Key_Delete);
        else
            QTest::keyClicks(l->EditLogin, login);
        l->EditSenha->selectAll();
        if (password.isEmpty())
            QTest::keyClick(l->EditSenha, Qt::Key_Delete);
        else
            QTest::keyClicks(l->EditSenha, password);
        QTest::keyClick(l->EditSenha, Qt::Key_Return);
    }
    // A driver that logs in.
    static auto logsIn(const QString& login, const QString& password) {
        return [login, password](QDialog* w) {
            auto* l = qobject_cast<TFLogin*>(w);
            ASSERT_NE(l, nullptr) << w->metaObject()->className();
            typeLogin(l, login, password);
            EXPECT_FALSE(l->isVisible()) << "login refused: " << login.toStdString();
        };
    }
    // A driver that presses Esc on the login window.
    static auto cancels() {
        return [](QDialog* w) {
            ASSERT_NE(qobject_cast<TFLogin*>(w), nullptr) << w->metaObject()->className();
            QTest::keyClick(w, Qt::Key_Escape);
        };
    }
    // A driver that closes one of the stand-in windows.
    static auto closes(const QString& name) {
        return [name](QDialog* w) {
            EXPECT_EQ(w->objectName(), name);
            w->reject();
        };
    }

    // Access log as "USUARIO|CH_COD_USUARIO|SISTEMA|E or S".
    QStringList accessLog() {
        return rows("SELECT USUARIO, CH_COD_USUARIO, SISTEMA, "
                    "IIF(DT_ACESSO IS NOT NULL AND DT_SAIDA IS NULL, 'E', IIF(DT_SAIDA IS NOT NULL AND "
                    "DT_ACESSO IS NULL, 'S', '?')) FROM TBL_ACESSO ORDER BY COD_ACESSO");
    }
    void setConfigItem(const QString& item, const QString& value) {
        exec("DELETE FROM TBL_CONFIG WHERE ITEM_CONFIG = '" + item + "'");
        if (!value.isNull())
            exec("INSERT INTO TBL_CONFIG (ITEM_CONFIG, VALOR_CONFIG) VALUES ('" + item + "', '" + value +
                 "')");
    }
    QString configItem(const QString& item) {
        return scalar("SELECT VALOR_CONFIG FROM TBL_CONFIG WHERE ITEM_CONFIG = '" + item + "'").toString();
    }
    // The company photo (FOTO, as PNG bytes) and AMPLIADO of the company row.
    void setCompanyPhoto(const QImage& image, const QString& ampliado) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("UPDATE TBL_DADOS SET FOTO = :FOTO, AMPLIADO = :AMPLIADO WHERE CODIGO = 1");
        q.ParamByName("FOTO").setAsBytes(png);
        q.ParamByName("AMPLIADO").setAsString(ampliado);
        q.ExecSQL();
        t.Commit();
    }
    // Screens JOÃO's group (2) may view ("X"), or has a row without the view right ("").
    void joaoRights(const QList<int>& screens, const QString& view = "X") {
        for (int screen : screens)
            exec(QString("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA) VALUES (2, %1, %2)")
                     .arg(screen)
                     .arg(view.isEmpty() ? QString("NULL") : "'" + view + "'"));
    }
    // A menu option of JOÃO's group ("menuoculto", "menuesquerdo", "menudesktop").
    void joaoOption(const QString& option, const QString& status) {
        exec(
            QString("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) VALUES (2, '%1', "
                    "'%2', 0)")
                .arg(option, status));
    }
    // A main window after the login, active.
    std::unique_ptr<TFPrincipal> loggedIn(const QString& login = "JOAO",
                                          const QString& password = "SEGREDO") {
        auto w = create();
        EXPECT_TRUE(w);
        if (!w) return w;
        w->resize(1024, 700);
        ModalScript script;
        script.then(logsIn(login, password));
        start(w.get());
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Closes the child windows and the main window, the weekly routines done.
    void finish(std::unique_ptr<TFPrincipal>& w) {
        routinesDone();
        w->FechaMDIs();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The weekly routines done today, so closing asks nothing.
    void routinesDone() { setConfigItem("BACKUP_AUTO", "04/05/2026"); }

    os::FixedClock clock{QDateTime(QDate(2026, 5, 4), QTime(10, 30))};
};
