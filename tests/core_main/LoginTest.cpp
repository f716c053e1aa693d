/*
 * Drives the login window by keyboard and mouse, then compares the dialog result and the global
 * session variables. The fixture starts each test as user 77, a code it gives to no user in the
 * database, so a session left alone by a refused or cancelled login can be told from one that was
 * written. The steps in a ModalScript run while ShowModal blocks, so they are queued before it,
 * and an expected prompt is announced before the typing that raises it.
 */
#include "MainFixture.h"
#include "OsServices.h"

#include <QLabel>
#include <QToolButton>

namespace {
const QString kIncorretos = "Usuário ou senha incorretos!";
const QString kIncompletos = "Dados incompletos!";
} // namespace

using LoginTest = MainTest;

TEST_F(LoginTest, LoginTable) {
    struct State {
        int user;
        int group;
        QString type;
        QString name;
        bool support;
    };
    // The same values that loginAs sets before each case. A refused login has to leave all five
    // alone: "wrong password" must end with user 77 and group 88, and with the support flag false
    // although the case before it set that flag.
    const State unchanged{77, 88, "X", "NINGUÉM", false};
    struct Case {
        const char* what;
        QString login;
        QString password;
        QString message; // empty: the login succeeds
        State after;
    };
    const Case cases[] = {
        {"right password", "ADMINISTRADOR", "TORVE", {}, {1, 1, "A", "ADMINISTRADOR", false}},
        {"typed in lower case", "joao", "segredo", {}, {2, 2, "F", "JOÃO DA SILVA", false}},
        {"upper-case stored digest", "MARIA", "SENHA1", {}, {3, 2, "F", "MARIA", false}},
        {"support login", "KQOW", "QM71540", {}, {1, 0, "A", "KQOW", true}},
        {"wrong password", "ADMINISTRADOR", "TORVES", kIncorretos, unchanged},
        {"unknown login", "NINGUEM", "TORVE", kIncorretos, unchanged},
        {"support login, other password", "KQOW", "QM7154", kIncorretos, unchanged},
        {"inactive user", "PEDRO", "PEDRO1", kIncorretos, unchanged},
        {"empty login", "", "TORVE", kIncompletos, unchanged},
        {"empty password", "ADMINISTRADOR", "", kIncompletos, unchanged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loginAs(77, 88, "X", "NINGUÉM");
        if (!c.message.isEmpty()) prompter.expect(c.message);
        int result = -1;
        {
            ModalScript script;
            script.then([&](QDialog* w) {
                auto* l = static_cast<TFLogin*>(w);
                typeLogin(l, c.login, c.password);
                if (c.message.isEmpty()) return;
                // A refused try leaves the window open for another.
                EXPECT_TRUE(l->isVisible());
                EXPECT_EQ(prompter.titles.last(), "Informação");
                // A refused login keeps the window open, so Esc is needed to end ShowModal, which
                // then returns Rejected.
                QTest::keyClick(l->EditSenha, Qt::Key_Escape);
            });
            result = createForm<TFLogin>(nullptr)->ShowModal();
        }
        EXPECT_EQ(result, c.message.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Cod_Usuario, c.after.user);
        EXPECT_EQ(Cod_Grupo, c.after.group);
        EXPECT_EQ(Tipo_Grupo, c.after.type);
        EXPECT_EQ(Nome_Usuario, c.after.name);
        EXPECT_EQ(Login_Suporte_Ativo, c.after.support);
    }
}

TEST_F(LoginTest, SecondTryAfterAWrongPasswordSucceeds) {
    prompter.expect(kIncorretos);
    ModalScript script;
    script.then([&](QDialog* w) {
        auto* l = static_cast<TFLogin*>(w);
        typeLogin(l, "JOAO", "ERRADA");
        // Still the starting user: the refused try wrote nothing. typeLogin selects the old text
        // in both fields, so the second try replaces the first.
        EXPECT_EQ(Cod_Usuario, 77);
        typeLogin(l, "JOAO", "SEGREDO");
    });
    EXPECT_EQ(createForm<TFLogin>(nullptr)->ShowModal(), QDialog::Accepted);
    EXPECT_EQ(Cod_Usuario, 2);
}

TEST_F(LoginTest, ShowsTheInitialLoginTheHintsAndTheScheme) {
    writeConfig("LOGIN=Sim\nLOGIN_INICIAL=JOAO\n");
    QFile dll(copy.file("sistema.dll"));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    // Read here as INI text: EMP=2 is what makes Esquema_Visual "2" in the checks below. It is
    // written before the login window is created.
    dll.write("[DIVERSOS]\r\nEMP=2\r\n");
    dll.close();

    ModalScript script;
    script.then([&](QDialog* w) {
        auto* l = static_cast<TFLogin*>(w);
        EXPECT_EQ(l->size(), QSize(394, 228));
        EXPECT_TRUE(l->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(l->EditLogin->text(), "JOAO"); // the opener's text is replaced
        EXPECT_EQ(l->focusWidget(), l->EditSenha);
        EXPECT_EQ(l->EditLogin->maxLength(), 15);
        EXPECT_EQ(l->EditSenha->maxLength(), 31);
        EXPECT_EQ(l->EditSenha->echoMode(), QLineEdit::Password);
        EXPECT_EQ(l->LB_NOME_SIST->text(), "VELKORA");
        EXPECT_EQ(l->LB_SIST->text(), Nome_Sistema);
        EXPECT_EQ(l->Label1->text(), "Usuário");
        EXPECT_EQ(l->Label2->text(), "Senha");
        EXPECT_EQ(l->BitBtn1->text(), "&Ok");
        EXPECT_EQ(l->BitBtn2->text(), "&Cancela");
        EXPECT_TRUE(l->BitBtn1->isDefault());

        EXPECT_EQ(
            l->Sbt_help->toolTip(),
            "Primeiro Acesso ?\n\nUsuário: ADMINISTRADOR\nSenha: TORVE\n\nPara sua segurança após logar no "
            "sistema altere o\nusuário e senha. Para isso vá no menu principal e\nclique em "
            "\"sistema-outros-usuários\"");
        EXPECT_EQ(l->sbt_site->toolTip(), "Site: www.velkora.com.br");
        EXPECT_EQ(l->sbt_mail->toolTip(), "e-mail: suporte@velkora.com.br");
        EXPECT_TRUE(l->sbt_tel->toolTip().startsWith("Central de Atendimento: "));

        // Scheme "2" of sistema.dll
        EXPECT_EQ(Esquema_Visual, "2");
        EXPECT_FALSE(l->Image1->isVisible());
        EXPECT_TRUE(l->Image2->isVisible());
        // The window is 394x228. The picture starts at (-2, -8) and is 398x238, so it reaches x =
        // 396 and y = 230 and overlaps each edge by at least 2 pixels.
        EXPECT_EQ(l->Image2->geometry(), QRect(-2, -8, 398, 238))
            << "from the designed corner over the whole window";
        EXPECT_EQ(l->Label1->palette().color(QPalette::WindowText), QColor(Qt::white));

        QTest::mouseClick(l->sbt_site, Qt::LeftButton);
        QTest::mouseClick(l->sbt_mail, Qt::LeftButton);
        // Cancel comes last because it closes the window. The two clicks before it are checked
        // after ShowModal, in the order they were made.
        QTest::mouseClick(l->BitBtn2, Qt::LeftButton);
    });
    TFLogin* login = createForm<TFLogin>(nullptr);
    login->EditLogin->setText("OUTRO");
    EXPECT_EQ(login->ShowModal(), QDialog::Rejected);
    EXPECT_EQ(os.openedDocuments(),
              (QStringList{"http://www.velkora.com.br", "mailto:suporte@velkora.com.br"}));
    EXPECT_EQ(Cod_Usuario, 77);
}
