/*
 * Runs the program's main window through whole sessions on a test database and checks menus,
 * panels, globals, prompts and access rows. A typical test calls create(), adds entries with
 * buildMenu(), and calls start() inside a block whose ModalScript answers the dialogs in the order
 * they open; the entries must exist before start(), since the login sets their rights. Rights
 * rows, settings and Config.ini are written before the step that reads them. routinesDone()
 * precedes the closes that expect no weekly prompts. Other tests cover refused or pending database
 * updates, the weekly routines, logoff, open list windows and termination signals.
 */
#include "AtualizacaoU.h"
#include "GeralU.h"
#include "IniFile.h"
#include "InicioU.h"
#include "LtModeloU.h"
#include "MainFixture.h"
#include "PilhaTitulosU.h"

#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <csignal>

namespace {

// The two prompts of a close that runs the weekly routines, one before and one after them; tests
// queue them in this order.
const QString kRotinasSeguranca = "Será executado agora algumas rotinas de segurança do sistema";
const QString kRotinasOk = "Rotinas executadas com sucesso!!! O Sistema será encerrado!!!";

// Entries standing for the main menu: screens 900 and 901, a submenu and the support entries.
struct TestMenu {
    QAction* arquivo;
    QAction* clientes;   // screen 900
    QAction* veiculos;   // screen 901
    QAction* relatorios; // submenu holding screen 900 only
    QAction* relClientes;
    QAction* ferramentas; // a separator and screen 900
    QAction* ferramenta;
    QAction* sql;
    QAction* boleto;
    QAction* backup;
};

// Call it between create() and start(), because the rights are applied during the login. The
// returned pointers belong to the window's menus and are valid only as long as the window is.
TestMenu buildMenu(TFPrincipal* w) {
    TestMenu m;
    QMenu* arquivo = w->menuBar()->addMenu("&Arquivo");
    m.arquivo = arquivo->menuAction();
    m.clientes = arquivo->addAction("Clientes");
    TFPrincipal::setTag(m.clientes, 900);
    m.veiculos = arquivo->addAction("Veículos");
    TFPrincipal::setTag(m.veiculos, 901);
    arquivo->addSeparator();
    QMenu* rel = arquivo->addMenu("Relatórios");
    m.relatorios = rel->menuAction();
    m.relClientes = rel->addAction("Rel. Clientes");
    TFPrincipal::setTag(m.relClientes, 900);
    QMenu* ferramentas = w->menuBar()->addMenu("&Ferramentas");
    m.ferramentas = ferramentas->menuAction();
    ferramentas->addSeparator();
    m.ferramenta = ferramentas->addAction("Ferramenta");
    TFPrincipal::setTag(m.ferramenta, 900);
    // These three get neither a screen number nor an object name, so their captions are all that
    // identifies them as support entries and must be kept letter for letter.
    m.sql = w->Sistema1->addAction("Execução de SQL");
    m.boleto = w->Sistema1->addAction("Configura &Boleto");
    m.backup = w->Sistema1->addAction("Backup Completo (Recomendável)");
    return m;
}

// "visible/enabled" of an entry as "VE", "V-", "-E" or "--".
QString statePrincipal(const QAction* a) {
    return QString(a->isVisible() ? "V" : "-") + (a->isEnabled() ? "E" : "-");
}

} // namespace

class PrincipalTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        // Group 1 sees screen 900 and has a row without the view right on 901; group 2 sees 901 only.
        exec("DELETE FROM TBL_PERMISSAO WHERE NUM_TELA IN (900, 901)");
        // 'X' grants the view right and NULL withholds it. The two groups so lose a screen in
        // different ways: group 1 has a row for 901 without the right, group 2 has no row for 900
        // at all.
        exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA) VALUES (1, 900, 'X')");
        exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA) VALUES (1, 901, NULL)");
        exec("INSERT INTO TBL_PERMISSAO (CH_COD_GRUPO, NUM_TELA, VISUALIZA) VALUES (2, 901, 'X')");
    }
    // Adds an option row for a group, to be called before start(). The first arg() fills %1, and
    // the two-argument one fills %2 and %3 in a single pass.
    void groupOption(int group, const QString& option, const QString& status) {
        exec(QString("INSERT INTO TBL_GRUPO_PERMISSAO (CHGRUPO, DESCRICAO, STATUS, TAG_TELA) "
                     "VALUES (%1, '%2', '%3', 0)")
                 .arg(group)
                 .arg(option, status));
    }
    QString ini(const QString& section, const QString& key) {
        // Opens the file anew to read what the program left on disk. The default "<nenhum>" tells
        // a key that is missing from one that is present but empty.
        return os::IniFile(copy.file("Config.ini")).readString(section, key, "<nenhum>");
    }
};

TEST_F(PrincipalTest, StartAsAnOrdinaryUser) {
    auto w = create();
    ASSERT_TRUE(w);
    TestMenu m = buildMenu(w.get());
    EXPECT_FALSE(Modulo->RxTimerList1.Active()); // nobody logged in yet
    EXPECT_EQ(Pilha_Titulos, QStringList{"Principal"});
    {
        // The login is modal, so start() does not return until it is answered. The script
        // therefore has to exist before the call, and its block ends right after it.
        ModalScript script;
        script.then(logsIn("JOAO", "SEGREDO"));
        start(w.get());
    }
    EXPECT_TRUE(Modulo->RxTimerList1.Active());
    EXPECT_TRUE(w->Sessao_Ativa());
    EXPECT_EQ(w->Texto_Painel(1), "OFICINA MODELO");
    EXPECT_EQ(Nome_Empresa, "OFICINA MODELO");
    EXPECT_EQ(w->Texto_Painel(2), "JOÃO DA SILVA");
    EXPECT_EQ(w->Texto_Painel(3), QLocale().toString(QDate(2026, 5, 4), QLocale::LongFormat));
    // Both sides of the comparison above use the default locale and would agree in any language,
    // so the Portuguese month name is checked apart.
    EXPECT_TRUE(w->Texto_Painel(3).contains("maio de 2026")) << w->Texto_Painel(3).toStdString();
    EXPECT_EQ(w->windowTitle(), "VELKORA (Desenvolvimento KV4 Rarereve) ");
    EXPECT_EQ(w->lblTitulo->text(), "Principal");
    EXPECT_EQ(w->Label1->text(), "VELKORA");
    EXPECT_EQ(w->Lbtel->text(), "e-mail: suporte@velkora.com.br | fone: " + Telefone_Suporte);
    EXPECT_EQ(w->Label4->text(), "Desenvolvimento: KV4 Rarereve");
    EXPECT_EQ(w->LBNOME_SISTEMA->text(), Nome_Sistema);
    EXPECT_TRUE(w->LBSOFT->text().startsWith("VELKORA Versão: 1.0.")) << w->LBSOFT->text().toStdString();
    // The version ends in six characters that change from build to build, so only the prefix and
    // the total length are compared.
    EXPECT_EQ(w->LBSOFT->text().size(), QString("VELKORA Versão: 1.0.ddmmyy").size());
    EXPECT_FALSE(w->lb_desc_comp->isVisible()); // no DESC_COMP in Config.ini
    EXPECT_FALSE(w->lbdesc_comp->isVisible());
    EXPECT_FALSE(w->imgFoto->isVisible()); // img_fundo_principal missing
    EXPECT_FALSE(w->Resumo_Aberto());      // status_resumo missing
    // PERIODO 5.7 counts whole minutes
    EXPECT_EQ(Modulo->AGENDA.Interval(), 5 * 60000);

    // Disable mode: entries without the view right stay visible but greyed out.
    EXPECT_EQ(statePrincipal(m.clientes), "V-");
    EXPECT_EQ(statePrincipal(m.veiculos), "VE");
    // The submenu stays enabled although its one entry is greyed out: in disable mode a menu does
    // not follow its entries.
    EXPECT_EQ(statePrincipal(m.relatorios), "VE");
    EXPECT_EQ(statePrincipal(m.relClientes), "V-");
    EXPECT_EQ(statePrincipal(m.ferramenta), "V-");
    EXPECT_EQ(statePrincipal(m.sql), "--"); // disabled for ordinary users, then hidden as disabled
    EXPECT_EQ(statePrincipal(m.boleto), "--");
    EXPECT_EQ(statePrincipal(m.backup), "--");
    EXPECT_EQ(statePrincipal(w->Logoff1), "VE");
    EXPECT_EQ(Posicao_Menu_Atalhos, "E");
    EXPECT_EQ(w->toolBarArea(w->ToolBar_Atalhos), Qt::LeftToolBarArea);
    EXPECT_EQ(Icones_Desktop, "S");
    // 30 belongs to the toolbar docked on the left; the test of the group options expects 50 with
    // the toolbar inside panel_menus.
    EXPECT_EQ(w->CoolBar_principal->height(), 30);

    // A row reads name, user code, program and direction, with E for an entry and S for an exit.
    EXPECT_EQ(accessLog(), QStringList{"JOÃO DA SILVA|2|VELKORA|E"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TBL_ACESSO WHERE DT_ACESSO = '2026-05-04 10:30:00'").toInt(), 1);

    routinesDone();
    w->FinalizarPrograma1->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Modulo->RxTimerList1.Active());
    EXPECT_EQ(accessLog(), (QStringList{"JOÃO DA SILVA|2|VELKORA|E", "JOÃO DA SILVA|2|VELKORA|S"}));
}

TEST_F(PrincipalTest, GroupOptionsHideEntriesEmptyMenusToolbarAndIcons) {
    // Each option with status 'F' turns a default around. Without these rows the previous test
    // gets greyed entries, the toolbar on the left and Icones_Desktop "S"; here entries are
    // hidden, the toolbar moves and the icons go.
    groupOption(2, "menuoculto", "F");
    groupOption(2, "menuesquerdo", "F");
    groupOption(2, "menudesktop", "F");
    auto w = create();
    TestMenu m = buildMenu(w.get());
    {
        ModalScript script;
        script.then(logsIn("JOAO", "SEGREDO"));
        start(w.get());
    }
    EXPECT_EQ(statePrincipal(m.clientes), "--"); // a hidden entry cannot be chosen either
    EXPECT_EQ(statePrincipal(m.veiculos), "VE");
    EXPECT_EQ(statePrincipal(m.relClientes), "--");
    EXPECT_FALSE(m.relatorios->isVisible()); // a submenu without a visible entry
    EXPECT_TRUE(m.arquivo->isVisible());
    EXPECT_FALSE(m.ferramentas->isVisible()); // only a separator left
    EXPECT_EQ(statePrincipal(m.sql), "--");
    // The menu of "Efetuar Logoff" stays: entries without a screen are never compared.
    EXPECT_TRUE(w->Logoff1->isVisible());
    EXPECT_TRUE(w->findChild<QAction*>("Arquivo1")->isVisible());
    EXPECT_EQ(Posicao_Menu_Atalhos, "S");
    EXPECT_EQ(w->ToolBar_Atalhos->parentWidget(), w->panel_menus);
    EXPECT_EQ(Icones_Desktop, "N");
    EXPECT_EQ(w->CoolBar_principal->height(), 50);
    routinesDone();
    w->close();
}

TEST_F(PrincipalTest, SupportLoginSeesItsEntriesAndWritesNoAccessRows) {
    auto w = create();
    TestMenu m = buildMenu(w.get());
    // Hidden and disabled beforehand, so that "VE" after the login can only come from the support
    // login switching the entry on, not from how buildMenu() left it.
    m.sql->setVisible(false);
    m.sql->setEnabled(false);
    {
        ModalScript script;
        script.then(logsIn("KQOW", "QM71540"));
        start(w.get());
    }
    EXPECT_TRUE(Login_Suporte_Ativo);
    EXPECT_EQ(w->Texto_Painel(2), "KQOW");
    EXPECT_EQ(statePrincipal(m.sql), "VE");
    EXPECT_EQ(statePrincipal(m.boleto), "VE");
    EXPECT_EQ(statePrincipal(m.backup), "VE");
    // no group rights: group 0 has none, yet every entry stays as built
    EXPECT_EQ(statePrincipal(m.clientes), "VE");
    EXPECT_EQ(statePrincipal(m.ferramenta), "VE");
    // Only the fixed button, no desktop icons.
    EXPECT_EQ(w->ToolBar_Atalhos->actions().size(), 1);
    EXPECT_EQ(w->ToolBar_Atalhos->widgetForAction(w->ToolBar_Atalhos->actions().first()),
              w->btn_FinalizarPrograma);
    // The desktop icons are looked for as frames whose object names begin with a lower-case
    // "panel_". The pattern is case sensitive, so names such as Panel_ico do not match.
    EXPECT_TRUE(w->Panel_ico->findChildren<QFrame*>(QRegularExpression("^panel_")).isEmpty());
    EXPECT_TRUE(accessLog().isEmpty());
    routinesDone();
    w->close();
    EXPECT_TRUE(accessLog().isEmpty());
}

TEST_F(PrincipalTest, UserNamedLikeTheSupportLoginGetsNoExtraRights) {
    auto w = create();
    TestMenu m = buildMenu(w.get());
    {
        ModalScript script;
        script.then(logsIn("KQOW2", "ABC"));
        start(w.get());
    }
    // This user's display name equals the one the support login shows, though the login typed was
    // another. Support rights must therefore not be derived from Nome_Usuario, and the access rows
    // below show an ordinary user with code 5.
    EXPECT_EQ(Nome_Usuario, "KQOW");
    EXPECT_FALSE(Login_Suporte_Ativo);
    EXPECT_EQ(statePrincipal(m.sql), "--");
    EXPECT_EQ(statePrincipal(m.clientes), "V-");
    // Set to true, the opposite of the expected answer, so a call that left the variables
    // untouched would fail the check on view.
    bool view = true, ins = true, mod = true, del = true, exists = true;
    Verifica_Permissao(900, view, ins, mod, del, exists);
    EXPECT_FALSE(view);
    EXPECT_EQ(accessLog(), QStringList{"KQOW|5|VELKORA|E"});
    routinesDone();
    w->close();
    EXPECT_EQ(accessLog(), (QStringList{"KQOW|5|VELKORA|E", "KQOW|5|VELKORA|S"}));
}

TEST_F(PrincipalTest, StartWithoutLogin) {
    // Config.ini has to be written before create() and start(), which act on LOGIN and DESC_COMP.
    writeConfig("LOGIN=Não\nDESC_COMP=BALCÃO 2\n");
    auto w = create();
    TestMenu m = buildMenu(w.get());
    {
        ModalScript script; // no login window
        start(w.get());
    }
    EXPECT_EQ(Nome_Usuario, "NÃO DEFINIDO");
    EXPECT_EQ(Tipo_Grupo, "F");
    // The name is only a placeholder, but the code is that of user 1, so group, menu rights and
    // the agenda's interval are read as for that user. This is why the menu shows the opposite of
    // JOÃO's: 900 usable, 901 greyed out.
    EXPECT_EQ(Cod_Usuario, 1);
    EXPECT_EQ(Cod_Grupo, 1); // user 1's group: its screens open
    EXPECT_EQ(statePrincipal(m.clientes), "VE");
    EXPECT_EQ(statePrincipal(m.veiculos), "V-");
    bool view = false, ins = false, mod = false, del = false, exists = false;
    Verifica_Permissao(900, view, ins, mod, del, exists);
    EXPECT_TRUE(view);
    EXPECT_TRUE(Modulo->RxTimerList1.Active());
    EXPECT_EQ(w->Texto_Painel(2), "NÃO DEFINIDO");
    EXPECT_EQ(w->lb_desc_comp->text(), "BALCÃO 2");
    EXPECT_TRUE(w->lb_desc_comp->isVisible());
    EXPECT_EQ(Modulo->AGENDA.Interval(), 10 * 60000); // user 1's setting
    EXPECT_EQ(accessLog(), QStringList{"NÃO DEFINIDO|1|VELKORA|E"});
    routinesDone();
    w->close();
    EXPECT_EQ(accessLog(), (QStringList{"NÃO DEFINIDO|1|VELKORA|E", "NÃO DEFINIDO|1|VELKORA|S"}));
}

TEST_F(PrincipalTest, CancelledLoginEndsTheProgramWithoutAccessRows) {
    // Comes first here because cancelling the login closes the window from within start(), leaving
    // no later point at which to prevent the weekly prompts.
    routinesDone();
    auto w = create();
    {
        ModalScript script;
        script.then(cancels());
        start(w.get());
    }
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Sessao_Ativa());
    EXPECT_EQ(w->Label1->text(), ""); // the rest of the start did not run
    EXPECT_FALSE(Modulo->RxTimerList1.Active());
    // The value that stood before the login; a cancelled login must not replace it.
    EXPECT_EQ(Cod_Usuario, 77);
    EXPECT_TRUE(accessLog().isEmpty());
}

TEST_F(PrincipalTest, LogoffAndLoginAsAnotherUserSetsTheWindowUpForTheNewUser) {
    auto w = create();
    TestMenu m = buildMenu(w.get());
    {
        ModalScript script;
        script.then(logsIn("ADMINISTRADOR", "TORVE"));
        start(w.get());
    }
    EXPECT_EQ(statePrincipal(m.clientes), "VE");
    EXPECT_EQ(statePrincipal(m.veiculos), "V-");
    EXPECT_EQ(Modulo->AGENDA.Interval(), 10 * 60000);

    // Moves the time from 10:30 to 11:00 until the end of the test, so rows written by the logoff
    // can be told from those of the first login.
    os::FixedClock later(QDateTime(QDate(2026, 5, 4), QTime(11, 0)));
    {
        ModalScript script;
        // EXPECT and not ASSERT: an ASSERT that failed would leave the lambda before typeLogin(),
        // and the modal login would stay unanswered.
        script.then([](QDialog* d) {
            auto* l = static_cast<TFLogin*>(d);
            EXPECT_EQ(l->EditLogin->text(), "ADMINISTRADOR"); // LOGIN_INICIAL
            typeLogin(l, "JOAO", "SEGREDO");
        });
        w->Logoff1->trigger();
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->Texto_Painel(2), "JOÃO DA SILVA");
    // the menus follow the new group; an entry the first group could not use is usable again
    EXPECT_EQ(statePrincipal(m.clientes), "V-");
    EXPECT_EQ(statePrincipal(m.veiculos), "VE");
    // The interval follows the user as well: 10 * 60000 = 600000 ms for the administrator becomes
    // 5 * 60000 = 300000 ms for JOÃO.
    EXPECT_EQ(Modulo->AGENDA.Interval(), 5 * 60000);
    EXPECT_EQ(accessLog(), (QStringList{"ADMINISTRADOR|1|VELKORA|E", "ADMINISTRADOR|1|VELKORA|S",
                                        "JOÃO DA SILVA|2|VELKORA|E"}));
    // Just two rows may carry 11:00, the administrator's exit and JOÃO's entry. The
    // administrator's entry row keeps its own time and must not turn up here.
    EXPECT_EQ(rows("SELECT USUARIO FROM TBL_ACESSO WHERE DT_SAIDA = '2026-05-04 11:00:00' OR "
                   "DT_ACESSO = '2026-05-04 11:00:00' ORDER BY COD_ACESSO"),
              (QStringList{"ADMINISTRADOR", "JOÃO DA SILVA"}));

    // A support login after an ordinary one sees the support entries and writes no rows.
    {
        ModalScript script;
        script.then(logsIn("KQOW", "QM71540"));
        w->Logoff1->trigger();
    }
    EXPECT_EQ(statePrincipal(m.sql), "VE");
    EXPECT_EQ(statePrincipal(m.clientes), "VE");
    // The three rows from before plus JOÃO's exit make four; the support login that follows adds
    // none.
    EXPECT_EQ(accessLog().size(), 4); // only JOÃO's exit
    EXPECT_EQ(accessLog().last(), QString("JOÃO DA SILVA|2|VELKORA|S"));

    // Cancelling a logoff's login ends the program through the closing sequence.
    routinesDone();
    {
        ModalScript script;
        script.then(cancels());
        w->Logoff1->trigger();
    }
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(accessLog().size(), 4); // the support login leaves no exit row
}

TEST_F(PrincipalTest, WeeklyCloseFindsTheServerMachine) {
    struct Case {
        const char* what;
        QString diversos;
        QString path;
        QString servidor;
        bool server;
        QString descComp; // DESC_COMP afterwards
    };
    // A DESC_COMP already in Config.ini decides alone: CAIXA is a workstation even with the
    // database on C:, and "servidor principal" is the server even with it on D:. Without one, the
    // path and the server name decide: C:, with or without "localhost:", or a local file without a
    // drive and without a named server means the server, and SERVIDOR is then written down. In the
    // other cases nothing is written, hence "<nenhum>".
    const Case cases[] = {
        {"drive C:", "", "C:\\VELKORA\\DATABASE\\VELKORA.GDB", "", true, "SERVIDOR"},
        {"localhost", "", "localhost:C:\\VELKORA\\VELKORA.GDB", "", true, "SERVIDOR"},
        {"other drive", "", "D:\\DADOS\\VELKORA.GDB", "", false, "<nenhum>"},
        {"file on a named server", "", "/srv/velkora/VELKORA.gdb", "oficina", false, "<nenhum>"},
        {"local file, embedded", "", "/home/oficina/VELKORA/VELKORA.gdb", "", true, "SERVIDOR"},
        {"marked workstation", "DESC_COMP=CAIXA\n", "C:\\VELKORA\\VELKORA.GDB", "", false, "CAIXA"},
        {"marked server", "DESC_COMP=servidor principal\n", "D:\\X.GDB", "", true, "servidor principal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rewrites Config.ini for each case; otherwise the SERVIDOR written by the first case
        // would decide the following ones.
        writeConfig("LOGIN=Sim\n" + c.diversos, c.path);
        Servidor_Banco = c.servidor;
        // Each close stores its date in BACKUP_AUTO. Cleared here, the routines are due again in
        // each case although the clock does not move.
        setConfigItem("BACKUP_AUTO", QString());
        JanelaRotina::aberturas.clear();
        // No start() and no login follows: the weekly routines belong to the close and run even
        // when nobody has logged in.
        auto w = create();
        prompter.expect(kRotinasSeguranca).expect(kRotinasOk);
        {
            ModalScript script;
            // Only the server makes a backup, and it comes before the routines, so the steps must
            // be queued in this order.
            if (c.server) script.then(closes("TFBackupGeral"));
            script.then(closes("TFRotDiversa"));
            w->close();
        }
        EXPECT_EQ(ini("DIVERSOS", "DESC_COMP"), c.descComp);
        const QStringList expected =
            c.server ? QStringList{"TFBackupGeral|S|", "TFRotDiversa|S|"} : QStringList{"TFRotDiversa||"};
        EXPECT_EQ(JanelaRotina::aberturas, expected);
        // The selection made for the routine windows must be empty again afterwards, or it would
        // still be set when the next one opens.
        EXPECT_EQ(Rotina_Selecionada, "");
        EXPECT_EQ(configItem("BACKUP_AUTO"), "04/05/2026");
    }
}

TEST_F(PrincipalTest, WeeklyRoutinesRunOncePerSevenDays) {
    struct Close {
        QDate day;
        bool routines;
    };
    // The limit is seven full days since the last run. From 4 May, the 10th is six days later and
    // skips, the 11th is seven and runs; the 12th then counts from the 11th, one day, and skips.
    const Close closes_[] = {{QDate(2026, 5, 4), true},   // BACKUP_AUTO missing: ten days ago
                             {QDate(2026, 5, 4), false},  // the same day
                             {QDate(2026, 5, 10), false}, // six days later
                             {QDate(2026, 5, 11), true},  // seven days later
                             {QDate(2026, 5, 12), false}};
    // CAIXA makes this machine a workstation, so a due close opens just TFRotDiversa and the
    // expected count is 1.
    writeConfig("LOGIN=Sim\nDESC_COMP=CAIXA\n");
    // Cleared once and not inside the loop: each close must find the date the earlier ones left.
    setConfigItem("BACKUP_AUTO", QString());
    for (const Close& c : closes_) {
        SCOPED_TRACE(c.day.toString("dd/MM/yyyy").toStdString());
        // Lives for one pass of the loop and is set before the window is created, so the whole
        // session falls on that day.
        os::FixedClock day(QDateTime(c.day, QTime(18, 0)));
        auto w = create();
        JanelaRotina::aberturas.clear();
        if (c.routines) prompter.expect(kRotinasSeguranca).expect(kRotinasOk);
        {
            ModalScript script;
            if (c.routines) script.then(closes("TFRotDiversa"));
            w->close();
        }
        EXPECT_EQ(JanelaRotina::aberturas.size(), c.routines ? 1 : 0);
    }
    // The last close was on the 12th, but the date stays at the 11th: a close that skips the
    // routines does not move it. If it did, daily use would put them off for ever.
    EXPECT_EQ(configItem("BACKUP_AUTO"), "11/05/2026");
}

TEST_F(PrincipalTest, PendingUpdateRunsTheScriptsAndEndsWithoutShowingTheWindow) {
    const QString scripts = copy.file("Scripts/");
    QDir().mkpath(scripts);
    ASSERT_EQ(Caminho_Scripts, scripts);
    // A level of the test's own: the case holds whatever level the program is at.
    Arquivo_Nivel_Script = "VELK-127.SQL";
    Caminho_Banco = copy.mainPath();
    Conexao_Banco = copy.mainPath();
    exec("DELETE FROM TBL_SCRIPTS");
    // Script numbers must be compared as numbers. As text, VELK-99 sorts after VELK-126 and the
    // database would seem to be at level 99.
    exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-99.SQL', 99)");
    exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-126.SQL', 126)");
    // With the database at 126 and the program at 127, just one of these is due: 125 is already
    // behind the database and 128 is beyond the program.
    for (int n : {125, 127, 128}) {
        QFile f(scripts + QString("VELK-%1.SQL").arg(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each script creates a table named after its number, which shows later whether it ran,
        // and records itself in TBL_SCRIPTS. One arg() fills each place where %1 stands.
        f.write(QString("CREATE TABLE T%1 (A INTEGER);\n"
                        "INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('VELK-%1.SQL', %1);\n")
                    .arg(n)
                    .toUtf8());
    }

    prompter.expect("Foram detectadas atualizações para o sistema.\rA atualização pode levar alguns minutos.")
        .expect(
            "Atualização concluída com sucesso.\rO sistema VELKORA será encerrado, favor reinicialize-o.");
    std::unique_ptr<TFPrincipal> w;
    {
        ModalScript script;
        script.then([](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TFBackupGeral");
            EXPECT_FALSE(Modulo->RxTimerList1.Active());
            // Dismissing the backup window does not stop the update; T127 is expected to exist
            // afterwards.
            d->reject();
        });
        // The whole update runs inside create(), before there is a window to return, which is why
        // the script has to be in place here and not around start().
        w = create();
    }
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(JanelaRotina::aberturas, QStringList{"TFBackupGeral||true"});
    EXPECT_EQ(prompter.titles.first(), "Alerta");
    // Each item is the number padded to four digits followed by the file name, so sorting the list
    // as text gives numeric order: 0099 comes before 0127.
    EXPECT_EQ(Lista_Scripts, QStringList{"0127VELK-127.SQL"});
    EXPECT_FALSE(Modulo->RxTimerList1.Active());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFPrincipal*>(top), nullptr);

    // The connection is opened again here so that the tables and levels the update left can be
    // read.
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
    // TRIM is needed because Firebird pads these names with blanks; LIST joins those found, so a
    // second script that ran would make the text differ from "T127".
    EXPECT_EQ(scalar("SELECT LIST(TRIM(RDB$RELATION_NAME)) FROM RDB$RELATIONS "
                     "WHERE RDB$RELATION_NAME IN ('T125', 'T127', 'T128')")
                  .toString(),
              "T127");
    EXPECT_EQ(Nivel_Aplicado(), 127);
}

// A database a newer program brought to a higher level (or left in the middle of one of its scripts) is
// refused before the login, both levels named; nothing runs on it and it keeps its marks.
TEST_F(PrincipalTest, DatabaseOfANewerLevelIsRefusedBeforeTheLogin) {
    const QString scripts = copy.file("Scripts/");
    QDir().mkpath(scripts);
    Caminho_Banco = copy.mainPath();
    Conexao_Banco = copy.mainPath();
    const int program = Numero_Script(Arquivo_Nivel_Script);
    // The level is held in two globals, one with the file extension and one without. The messages
    // below use one and the script file the other, so they must agree before the cases mean
    // anything.
    ASSERT_EQ(program, Numero_Script(Nivel_Script + ".SQL"));
    // A script of this level left in the folder must not run on that database.
    QFile f(scripts + Arquivo_Nivel_Script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE T_NAO_RODA (A INTEGER);\n");
    f.close();
    const struct {
        const char* trace;
        QString recorded;  // the highest script recorded
        QString halfRun;   // the script recorded as running (empty: none)
        // The higher of the recorded level and the half-run script. In the second case the
        // recorded level equals the program's, and only the running mark, two above it, makes the
        // database newer.
        int databaseLevel; // named in the message
    } cases[] = {
        {"recorded", QString("VELK-%1.SQL").arg(program + 1), {}, program + 1},
        {"half run", QString("VELK-%1.SQL").arg(program), QString("VELK-%1.SQL").arg(program + 2),
         program + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        exec("DELETE FROM TBL_SCRIPTS");
        exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('" + c.recorded + "', " +
             QString::number(Numero_Script(c.recorded)) + ")");
        setConfigItem(kScriptEmExecucao, c.halfRun.isEmpty() ? QString() : c.halfRun);
        prompter.expect(
            QString("Atenção: o banco de dados do VELKORA está no nível VELK-%1, mais novo que o "
                    "desta versão do sistema (%2).\rEle já foi atualizado por uma versão mais nova do "
                    "VELKORA: instale essa versão neste computador para continuar.")
                .arg(c.databaseLevel)
                .arg(Nivel_Script));
        // No ModalScript is in place because no dialog may open: the refusal is a single message
        // and create() returns null.
        EXPECT_EQ(create(), nullptr);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_EQ(prompter.titles.last(), "Erro");
        EXPECT_EQ(JanelaRotina::aberturas, QStringList{}) << "no backup, no update";
        EXPECT_FALSE(Modulo->RxTimerList1.Active());
        for (QWidget* top : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<TFLogin*>(top), nullptr);
        // The refusal must leave both marks as they were, so the program that does match this
        // database can still tell where its scripts stopped.
        EXPECT_EQ(rows("SELECT ARQUIVO FROM TBL_SCRIPTS"), QStringList{c.recorded});
        EXPECT_EQ(configItem(kScriptEmExecucao), c.halfRun);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T_NAO_RODA'").toInt(),
                  0);
    }
}

// Scripts that cannot bring the database to the program's level are not run: a database without a
// recorded level, one below the oldest script this version ships and one for which a script is missing
// up to the program's own level, the newest included, are refused before the login, saying why;
// nothing runs and nothing is backed up.
TEST_F(PrincipalTest, DatabaseTheScriptsCannotBringUpIsRefusedBeforeTheLogin) {
    const QString scripts = copy.file("Scripts/");
    QDir().mkpath(scripts);
    Caminho_Banco = copy.mainPath();
    Conexao_Banco = copy.mainPath();
    const int program = Numero_Script(Nivel_Script + ".SQL");
    // The oldest script shipped leads on from the level just below it. With 126 as the oldest, a
    // database at 125 can be updated and one at 124 cannot.
    const int oldest = Numero_Script(Nivel_Script_Inicial + ".SQL");
    // Builds the expected text from the database's level and the first script missing after it. At
    // 125 with 126 and 128 at hand that is 127, since 126 alone would stop short of the program's
    // 128.
    const auto missing = [&](int database, int script) {
        return QString("está no nível VELK-%1, mas o script VELK-%2.SQL, necessário para atualizá-lo, não "
                       "está em %3")
            .arg(database)
            .arg(script)
            .arg(scripts);
    };
    const struct {
        const char* trace;
        int program;          // the program's level
        QStringList recorded; // the levels in TBL_SCRIPTS
        QList<int> files;     // the scripts at hand
        QString said;
    } cases[] = {
        {"no level", 128, {}, {126, 127, 128}, "não tem registrado o nível em que está"},
        {"below the oldest",
         128,
         {"VELK-124.SQL"},
         {126, 127, 128},
         "está no nível VELK-124, anterior ao primeiro script de atualização desta versão (VELK-126.SQL)"},
        {"one missing", 128, {"VELK-125.SQL"}, {126, 128}, missing(125, 127)},
        {"the newest missing",
         program,
         {QString("VELK-%1.SQL").arg(program - 2)},
         {program - 1},
         missing(program - 2, program)},
        {"none at hand",
         program,
         {QString("VELK-%1.SQL").arg(program - 1)},
         {},
         missing(program - 1, program)},
        // The oldest level this version updates, its first script missing: the file is named.
        {"the first missing",
         program,
         {QString("VELK-%1.SQL").arg(oldest - 1)},
         {oldest + 1, program},
         missing(oldest - 1, oldest)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        // The program's level is a global and differs between cases, so it is set again before
        // each create().
        Arquivo_Nivel_Script = QString("VELK-%1.SQL").arg(c.program);
        // The folder is emptied first, because a script left by an earlier case could fill the gap
        // the next one depends on.
        QDir(scripts).removeRecursively();
        QDir().mkpath(scripts);
        for (int n : c.files) {
            QFile f(scripts + QString("VELK-%1.SQL").arg(n));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // These scripts do not record themselves, so a table whose name begins with T1 is the
            // sign that one ran.
            f.write(QString("CREATE TABLE T%1 (A INTEGER);\n").arg(n).toUtf8());
        }
        exec("DELETE FROM TBL_SCRIPTS");
        for (const QString& r : c.recorded)
            exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('" + r + "', " +
                 QString::number(Numero_Script(r)) + ")");
        // Only the part of the message that gives the reason is expected here; the assurance that
        // the database was not changed is checked separately below.
        prompter.expect(c.said);
        EXPECT_EQ(create(), nullptr);
        EXPECT_EQ(prompter.pending(), 0);
        EXPECT_TRUE(prompter.shown.last().contains("o banco de dados não foi alterado."));
        EXPECT_EQ(prompter.titles.last(), "Erro");
        EXPECT_EQ(JanelaRotina::aberturas, QStringList{}) << "no backup, no update";
        // Also covers the case with no recorded level: the refusal must not add a row of its own.
        EXPECT_EQ(rows("SELECT ARQUIVO FROM TBL_SCRIPTS"), c.recorded);
        // STARTING is Firebird's prefix test. It catches tables such as T126 or T128 but not the
        // program's own, whose names begin with TBL_.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME STARTING 'T1'").toInt(),
                  0);
    }
}

// A workstation started while another machine runs the update (its script marked as running, its
// attachment there) is told only that: no notice of an update to come, no backup, no script.
TEST_F(PrincipalTest, AnUpdateRunningOnAnotherMachineIsToldAlone) {
    const QString scripts = copy.file("Scripts/");
    QDir().mkpath(scripts);
    Caminho_Banco = copy.mainPath();
    Conexao_Banco = copy.mainPath();
    Arquivo_Nivel_Script = Nivel_Script + ".SQL";
    const int program = Numero_Script(Arquivo_Nivel_Script);
    QFile f(scripts + Arquivo_Nivel_Script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE T_NAO_RODA (A INTEGER);\n");
    f.close();
    // One level behind, with the missing script at hand: on its own this would start an update.
    // The running mark and the other attachment must keep that from happening.
    const QString recorded = QString("VELK-%1.SQL").arg(program - 1);
    exec("DELETE FROM TBL_SCRIPTS");
    exec("INSERT INTO TBL_SCRIPTS (ARQUIVO, NR_SCRIPT) VALUES ('" + recorded + "', " +
         QString::number(program - 1) + ")");
    setConfigItem(kScriptEmExecucao, Arquivo_Nivel_Script);
    // A second attachment to the same database, kept open until create() has returned. Closed
    // earlier, it would no longer stand for a machine at work on the script named in the mark.
    db::Database servidor; // the machine running the update
    servidor.Open(TModulo::connectParams(copy.mainPath()));

    prompter.expect("Atenção: o banco de dados do VELKORA está sendo atualizado em outra máquina (script " +
                    Arquivo_Nivel_Script +
                    ").\rAguarde o término da atualização e abra o VELKORA novamente.");
    EXPECT_EQ(create(), nullptr);
    EXPECT_EQ(prompter.pending(), 0);
    // The count matters as much as the text: a notice of a pending update shown before this
    // message would make it two.
    EXPECT_EQ(prompter.shown.size(), 1) << prompter.shown.join("\n").toStdString();
    EXPECT_EQ(JanelaRotina::aberturas, QStringList{}) << "no backup, no update";
    EXPECT_EQ(rows("SELECT ARQUIVO FROM TBL_SCRIPTS"), QStringList{recorded});
    EXPECT_EQ(configItem(kScriptEmExecucao), Arquivo_Nivel_Script);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'T_NAO_RODA'").toInt(), 0);
    servidor.Close();
}

TEST_F(PrincipalTest, PendingDataRoutinesRunAtStart) {
    // One part line without inclusion date, whatever else the parts table asks of a row.
    for (const QString& column :
         rows("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'TBL_PECA' "
              "AND RDB$NULL_FLAG = 1 AND RDB$FIELD_NAME <> 'CODIGO'"))
        exec("ALTER TABLE TBL_PECA ALTER " + column + " DROP NOT NULL");
    for (const QString& trigger :
         rows("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'TBL_PECA'"))
        exec("ALTER TRIGGER " + trigger + " INACTIVE");
    // Possible with just these two columns because the loops above dropped the other NOT NULL
    // rules and switched off the triggers, one of which might also fill in the date.
    exec("INSERT INTO TBL_PECA (CODIGO, DT_INCLUSAO) VALUES (1, NULL)");
    // With this row gone and the undated part above, both kinds of start-up routine are due:
    // TFRotDiversa for the parts table and then TFExecRotinas.
    exec("DELETE FROM TBL_SCRIPS_EXECROTINAS WHERE CODIGO = 13");

    auto w = create();
    prompter.expect("Será executado agora algumas rotinas podendo levar vários minutos, favor não encerrar")
        .expect("Rotinas executadas com sucesso!!!")
        .expect("Será executado agora algumas rotinas podendo levar vários minutos e até horas");
    {
        ModalScript script;
        // The dialogs come in this order: the login, the routine for the parts, then the window of
        // the long routines, which must have the main window as its parent.
        script.then(logsIn("ADMINISTRADOR", "TORVE")).then(closes("TFRotDiversa")).then([&](QDialog* d) {
            EXPECT_EQ(d->objectName(), "TFExecRotinas");
            EXPECT_EQ(d->parentWidget(), w.get());
            d->reject();
        });
        start(w.get());
    }
    EXPECT_EQ(JanelaRotina::aberturas, (QStringList{"TFRotDiversa|TBL_PECA|", "TFExecRotinas||"}));
    EXPECT_EQ(Rotina_Selecionada, "");
    EXPECT_EQ(accessLog().size(), 1); // the entry row comes before the routines
    routinesDone();
    w->close();
}

TEST_F(PrincipalTest, DesktopFollowsTheSettingsAndTheVisualScheme) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    setCompanyPhoto(image, "S");
    setConfigItem("img_fundo_principal", "true");
    setConfigItem("status_resumo", "true");
    // Despite its name this is a text file in INI form; its EMP value selects the visual scheme,
    // "1" here and "2" further down.
    QFile dll(copy.file("sistema.dll"));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.write("[DIVERSOS]\r\nEMP=1\r\n");
    dll.close();

    auto w = create();
    // The picture is loaded and its scaling set by create() already; whether it is shown is
    // checked after the login.
    EXPECT_TRUE(w->imgFoto->hasScaledContents());
    EXPECT_EQ(w->imgFoto->pixmap().size(), QSize(40, 30));
    {
        ModalScript script;
        script.then(logsIn("ADMINISTRADOR", "TORVE"));
        start(w.get());
    }
    // isHidden() asks about the widget's own setting, while isVisible() would also be false
    // whenever a parent is not shown.
    EXPECT_FALSE(w->imgFoto->isHidden());
    EXPECT_FALSE(w->Image1->isHidden());
    EXPECT_TRUE(w->Resumo_Aberto());
    EXPECT_FALSE(w->Panel4->isHidden());
    EXPECT_TRUE(w->Panel_emp2->isHidden());
    QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
    EXPECT_FALSE(w->Resumo_Aberto());
    routinesDone();
    w->close();

    // Scheme "2" and pictures switched off
    setConfigItem("img_fundo_principal", "false");
    // Truncate drops the earlier contents, so the file holds the new EMP value alone.
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dll.write("[DIVERSOS]\r\nEMP=2\r\n");
    dll.close();
    exec("UPDATE TBL_DADOS SET AMPLIADO = 'N' WHERE CODIGO = 1");
    // create() finishes before the assignment frees the first window, so for a moment both exist;
    // the first has been closed by then.
    w = create();
    EXPECT_FALSE(w->imgFoto->hasScaledContents());
    {
        ModalScript script;
        script.then(logsIn("ADMINISTRADOR", "TORVE"));
        start(w.get());
    }
    EXPECT_TRUE(w->imgFoto->isHidden());
    EXPECT_TRUE(w->Image1->isHidden());
    EXPECT_TRUE(w->Panel4->isHidden());
    EXPECT_TRUE(w->Panel_calendario->isHidden());
    // status_resumo is still "true" from above, yet the summary stays closed: in scheme "2" that
    // setting does not open it.
    EXPECT_FALSE(w->Resumo_Aberto());
    EXPECT_FALSE(w->Panel_emp2->isHidden());
    EXPECT_EQ(w->Panel_emp2->text(), "VELKORA (KV4 Rarereve)");
    EXPECT_EQ(w->Panel_ico->palette().color(QPalette::Window), QColor(Qt::white));
    w->close();
}

namespace {
// A list window of the MDI area; `fica` refuses to close.
class ListaTeste : public TForm {
public:
    // Without an argument the window closes normally; with true its close query answers no each
    // time, which stands for a window the user cannot leave yet.
    explicit ListaTeste(bool fica = false) : fica_(fica) {}
    bool IsMdiChild() const override { return true; }

protected:
    bool FormCloseQuery() override { return !fica_; }

private:
    bool fica_;
};
} // namespace

TEST_F(PrincipalTest, FechaMDIsClosesTheListWindowsAndTheTitleFollowsThem) {
    writeConfig("LOGIN=Não\n");
    // Has no steps and lasts for the whole test: with LOGIN=Não no dialog is due.
    ModalScript script;
    auto w = create();
    start(w.get());
    // QPointer turns null when the window is destroyed, which is how the checks below tell a
    // closed window from one that stayed. The one that refuses is placed in the middle, so closing
    // must go on past it.
    QPointer<TForm> a = Abre_Form(createForm<ListaTeste>(nullptr), 1);
    QPointer<TForm> b = Abre_Form(createForm<ListaTeste>(nullptr, true), 1);
    QPointer<TForm> c = Abre_Form(createForm<ListaTeste>(nullptr), 1);
    EXPECT_EQ(w->MdiArea->subWindowList().size(), 3);
    Mostra_Titulo_Atual("Clientes");
    EXPECT_EQ(w->lblTitulo->text(), "Clientes");
    EXPECT_TRUE(w->pnPrincipal->isHidden());
    w->FechaMDIs();
    // Closed windows are deleted by a deferred event, and no event loop runs here to deliver it.
    // Without this line a and c would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_FALSE(b.isNull()); // it refused
    EXPECT_TRUE(c.isNull());
    Mostra_Ultimo_Titulo();
    EXPECT_EQ(w->lblTitulo->text(), "Principal");
    EXPECT_FALSE(w->pnPrincipal->isHidden());
    // It refuses each close request, so it is deleted by hand before the main window is closed.
    delete b;
    routinesDone();
    w->close();
}

TEST_F(PrincipalTest, StartUpShowsTheLoginAndTheAdministratorReachesTheMainWindow) {
    routinesDone();
    // The start-up creates its own data module, so the fixture's has to be gone first.
    modulo.reset();
    Registra_Principal();
    StartedSystem started;
    {
        ModalScript script;
        // Returns before any dialog appears, which is why the login step can be queued after it.
        // The login opens only when the events are processed below.
        started = Inicia_Sistema();
        ASSERT_TRUE(started);
        script.then(logsIn("ADMINISTRADOR", "TORVE"));
        QCoreApplication::processEvents();
    }
    auto* w = qobject_cast<TFPrincipal*>(started.mainWindow.get());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(FormRegistry::mdiArea(), w->MdiArea);
    EXPECT_EQ(Nome_Usuario, "ADMINISTRADOR");
    EXPECT_EQ(w->Texto_Painel(2), "ADMINISTRADOR");
    w->close();
    EXPECT_EQ(accessLog(), (QStringList{"ADMINISTRADOR|1|VELKORA|E", "ADMINISTRADOR|1|VELKORA|S"}));
    // The factory is a global set by Registra_Principal() and would otherwise remain for later
    // tests. The line after it releases the window and the module while the fixture still exists.
    setMainWindowFactory(nullptr);
    started = StartedSystem();
}

TEST_F(PrincipalTest, TimedChecksRunOnlyWhileSomeoneIsLoggedIn) {
    auto w = create();
    // True only when the timer list and the three checks are all off, so one check left running is
    // enough to fail the tests below.
    auto stopped = [] {
        return !Modulo->RxTimerList1.Active() && !Modulo->AGENDA.Running() &&
               !Modulo->SOLICITACAO.Running() && !Modulo->SOLICITACAO_REALIZADA.Running();
    };
    EXPECT_TRUE(stopped());
    {
        ModalScript script;
        script.then([&](QDialog* d) {
            // Checked from inside the dialog, the only moment that shows the state while the login
            // waits; after start() the checks are running again.
            EXPECT_TRUE(stopped()) << "checks running at the login window";
            typeLogin(static_cast<TFLogin*>(d), "JOAO", "SEGREDO");
        });
        start(w.get());
    }
    // As the user who logged in.
    EXPECT_EQ(Cod_Usuario, 2);
    EXPECT_TRUE(Modulo->SOLICITACAO.Running());
    EXPECT_TRUE(Modulo->SOLICITACAO_REALIZADA.Running());
    EXPECT_TRUE(Modulo->AGENDA.Running());
    {
        ModalScript script;
        script.then([&](QDialog* d) {
            // The logoff has to stop the checks before it asks for the next login, or they would
            // go on working for the user who has just left.
            EXPECT_TRUE(stopped()) << "checks running at the logoff's login window";
            typeLogin(static_cast<TFLogin*>(d), "ADMINISTRADOR", "TORVE");
        });
        w->Logoff1->trigger();
    }
    EXPECT_EQ(Cod_Usuario, 1);
    EXPECT_TRUE(Modulo->SOLICITACAO.Running());
    routinesDone();
    w->close();
    EXPECT_TRUE(stopped());
}

TEST_F(PrincipalTest, OrdinaryLoginAfterASupportLogoffHasOnlyItsOwnRights) {
    auto w = create();
    TestMenu m = buildMenu(w.get());
    {
        ModalScript script;
        script.then(logsIn("KQOW", "QM71540"));
        start(w.get());
    }
    // ASSERT because the rest proves nothing unless the support login had really opened its
    // entries first.
    ASSERT_TRUE(Login_Suporte_Ativo);
    ASSERT_EQ(statePrincipal(m.sql), "VE");
    {
        ModalScript script;
        script.then(logsIn("JOAO", "SEGREDO"));
        w->Logoff1->trigger();
    }
    EXPECT_FALSE(Login_Suporte_Ativo);
    EXPECT_EQ(Cod_Grupo, 2);
    EXPECT_EQ(Tipo_Grupo, "F");
    EXPECT_EQ(statePrincipal(m.sql), "--");
    EXPECT_EQ(statePrincipal(m.boleto), "--");
    EXPECT_EQ(statePrincipal(m.backup), "--");
    EXPECT_EQ(statePrincipal(m.clientes), "V-");
    EXPECT_EQ(statePrincipal(m.veiculos), "VE");
    EXPECT_EQ(Icones_Desktop, "S");
    bool view = true, ins = true, mod = true, del = true, exists = true;
    Verifica_Permissao(900, view, ins, mod, del, exists);
    EXPECT_FALSE(view);
    EXPECT_FALSE(ins);
    // The support session leaves neither an entry nor an exit, so JOÃO's entry is the first row
    // although he came second.
    EXPECT_EQ(accessLog(), QStringList{"JOÃO DA SILVA|2|VELKORA|E"});
    routinesDone();
    w->close();
    EXPECT_EQ(accessLog(), (QStringList{"JOÃO DA SILVA|2|VELKORA|E", "JOÃO DA SILVA|2|VELKORA|S"}));
}

namespace {
// A list of the groups; Ctrl+F is its own key there.
class ListaGrupos : public TFLtModelo {
public:
    ListaGrupos() {
        setWindowTitle("Grupos");
        // Screen 900 is one group 1 may view and group 2 may not, which the logoff test below
        // relies on when the user changes.
        Tag = 900;
        qryPrincipal.setSQL("select G.CODIGO, G.DESCRICAO\nfrom TBL_GRUPO G\norder by G.CODIGO");
        defineField("CODIGO", "Código", 2, 8);
        defineField("DESCRICAO", "Descrição", 1, 30);
    }
};
} // namespace

TEST_F(PrincipalTest, CtrlFInAListClosesTheListAndLeavesTheProgramRunning) {
    auto w = create();
    {
        ModalScript script;
        script.then(logsIn("ADMINISTRADOR", "TORVE"));
        start(w.get());
    }
    QApplication::setActiveWindow(w.get());
    // Shortcuts in Qt act only in the active window, so the key press must wait until the window
    // really is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QPointer<TForm> lista = Abre_Form(createForm<ListaGrupos>(nullptr), 1);
    ASSERT_FALSE(lista.isNull());
    ASSERT_EQ(w->MdiArea->subWindowList().size(), 1);
    ASSERT_EQ(w->MdiArea->activeSubWindow(), w->MdiArea->subWindowList().first());

    // A real key press goes to the widget with the focus, so the key is sent there if it lies
    // inside the list, and to the list itself otherwise. Sent to the main window, it would pass
    // the list by.
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco && lista->isAncestorOf(foco) ? foco : lista.data(), Qt::Key_F, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w->isVisible()) << "Ctrl+F in a list ended the program";
    EXPECT_TRUE(w->MdiArea->subWindowList().isEmpty()) << "the list stayed open";
    EXPECT_EQ(accessLog(), QStringList{"ADMINISTRADOR|1|VELKORA|E"});

    // Without a list, Ctrl+F is "Finalizar Programa".
    routinesDone();
    QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(accessLog().size(), 2);
}

TEST_F(PrincipalTest, FinalizarProgramaFromTheMenuEndsTheProgramWhileAListIsOpen) {
    auto w = create();
    {
        ModalScript script;
        script.then(logsIn("ADMINISTRADOR", "TORVE"));
        start(w.get());
    }
    QPointer<TForm> lista = Abre_Form(createForm<ListaGrupos>(nullptr), 1);
    ASSERT_FALSE(lista.isNull());
    routinesDone();
    // Unlike Ctrl+F, which an open list takes for itself, the menu entry ends the program whatever
    // list is open.
    w->FinalizarPrograma1->trigger();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(PrincipalTest, LogoffClosesTheWindowsTheUserLeftOpen) {
    auto w = create();
    {
        ModalScript script;
        script.then(logsIn("ADMINISTRADOR", "TORVE"));
        start(w.get());
    }
    // A window that will not close keeps its user logged in: no login is asked.
    QPointer<TForm> fica = Abre_Form(createForm<ListaTeste>(nullptr, true), 1);
    ASSERT_FALSE(fica.isNull());
    {
        // An empty script: the logoff has to give up before it reaches the login, since one window
        // refused to close.
        ModalScript script;
        w->Logoff1->trigger();
    }
    EXPECT_EQ(Nome_Usuario, "ADMINISTRADOR");
    EXPECT_TRUE(Modulo->RxTimerList1.Active());
    // The frame is fetched while the form still exists, because it is reached through the form.
    // Both are then deleted by hand, since this form never closes on request.
    QMdiSubWindow* moldura = fica->mdiSubWindow();
    delete fica;
    delete moldura;

    QPointer<TForm> lista = Abre_Form(createForm<ListaGrupos>(nullptr), 1);
    ASSERT_FALSE(lista.isNull());
    ASSERT_EQ(w->MdiArea->subWindowList().size(), 1);
    {
        ModalScript script;
        script.then([&](QDialog* d) {
            // Either answer will do: a closed list is deleted later by an event, so at this point
            // it may still exist but must no longer be on screen.
            EXPECT_TRUE(lista.isNull() || !lista->isVisible()) << "the list is open at the login window";
            typeLogin(static_cast<TFLogin*>(d), "JOAO", "SEGREDO");
        });
        w->Logoff1->trigger();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Nome_Usuario, "JOÃO DA SILVA");
    EXPECT_TRUE(lista.isNull());
    EXPECT_TRUE(w->MdiArea->subWindowList().isEmpty());
    bool view = true, ins = true, mod = true, del = true, exists = true;
    Verifica_Permissao(900, view, ins, mod, del, exists);
    EXPECT_FALSE(view); // the new user could not have opened it
    routinesDone();
    w->close();
}

namespace {
// The data module again after the program ended, to read what it left in the database.
void reconnect(std::unique_ptr<TModulo>& modulo, const TestDatabase& copy) {
    // The fixture's pointer owns the module and Modulo is the global the rest of the code uses, so
    // both have to be set before the connection is opened.
    modulo = std::make_unique<TModulo>();
    Modulo = modulo.get();
    Modulo->Conect.Open(TModulo::connectParams(copy.mainPath()));
}
} // namespace

TEST_F(PrincipalTest, TerminationSignalAtTheLoginWindowEndsTheProgram) {
    setConfigItem("BACKUP_AUTO", QString()); // a close through the weekly routines would ask
    modulo.reset();
    Registra_Principal();
    // Starts at a value the run must replace, so the 0 checked below can only come from
    // Executa_Sistema().
    int rc = -1;
    {
        ModalScript script;
        script.then([](QDialog* d) {
            ASSERT_NE(qobject_cast<TFLogin*>(d), nullptr);
            // The dialog may be destroyed while the wait below processes events; QPointer then
            // turns null instead of dangling.
            QPointer<QDialog> login(d);
            ::raise(SIGTERM);
            // The signal takes effect while events are processed, so the test waits here until the
            // login is gone or hidden.
            EXPECT_TRUE(QTest::qWaitFor([login] { return !login || !login->isVisible(); }));
        });
        rc = Executa_Sistema();
    }
    setMainWindowFactory(nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Modulo, nullptr);
    EXPECT_EQ(Cod_Usuario, 77); // nobody logged in
    reconnect(modulo, copy);
    EXPECT_TRUE(accessLog().isEmpty());
    // Still empty, although an empty date makes the weekly routines due: ending at the login
    // leaves them for a later close.
    EXPECT_EQ(configItem("BACKUP_AUTO"), "");
}

TEST_F(PrincipalTest, TerminationSignalAfterTheLoginClosesAsTheWindowsCloseDoes) {
    // Has to come before the module is released, as it prepares the state the later close will
    // find.
    routinesDone();
    modulo.reset();
    Registra_Principal();
    int rc = -1;
    {
        ModalScript script;
        script.then([](QDialog* d) {
            typeLogin(static_cast<TFLogin*>(d), "JOAO", "SEGREDO");
            // Delivered once the main window waits for the user.
            QTimer::singleShot(0, [] { ::raise(SIGTERM); });
        });
        rc = Executa_Sistema();
    }
    setMainWindowFactory(nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(Modulo, nullptr);
    reconnect(modulo, copy);
    // The exit row shows that the signal went through the normal close of a session and did not
    // just stop the process.
    EXPECT_EQ(accessLog(), (QStringList{"JOÃO DA SILVA|2|VELKORA|E", "JOÃO DA SILVA|2|VELKORA|S"}));
}

namespace {
// A window of screen 900, which group 1 may only view, whose button keeps a modal window open while it is
// looked at, as a report's preview does.
class RelatorioVisto : public TForm {
public:
    RelatorioVisto() {
        Tag = 900;
        botao = new QPushButton("Visualizar", this);
        // ShowModal() runs an event loop of its own inside the click, so the click does not return
        // until the preview is closed.
        connect(botao, &QPushButton::clicked, this, [this] { createForm<TForm>(this)->ShowModal(); });
    }
    QPushButton* botao;
};
} // namespace

// The program's own bookkeeping (the access log, the menus of the next user) is written for no window: a
// "Logoff" or "Finalizar Programa" reached while a view-only window's preview is open writes its rows, sets
// the next user's menus up and closes the program.
TEST_F(PrincipalTest, LogoffAndFinalizarProgramaWhileAViewOnlyPreviewIsOpenWriteTheAccessLog) {
    auto w = create();
    TestMenu m = buildMenu(w.get());
    {
        ModalScript script;
        script.then(logsIn("ADMINISTRADOR", "TORVE"));
        start(w.get());
    }
    QPointer<RelatorioVisto> relatorio = createForm<RelatorioVisto>(nullptr);
    relatorio->show();
    // Makes sure the form really is view-only; with any of the three rights the test would not
    // cover the case it is about.
    ASSERT_FALSE(relatorio->Perm_Inclui || relatorio->Perm_Modifica || relatorio->Perm_Exclui);
    // the main window's entry comes as an event of its own while the preview waits
    auto noMenu = [&](QAction* entrada) {
        // Entrada is captured by value because the returned function outlives this call. The
        // trigger is queued with a zero timer, and the wait then runs the events, so the entry is
        // reached while the preview is still open.
        return [&w, entrada](QDialog*) {
            QTimer::singleShot(0, w.get(), [entrada] { entrada->trigger(); });
            QTest::qWait(50);
        };
    };
    {
        ModalScript script;
        // The login opens from within the first step, while its wait is still running, and is
        // answered by the second.
        script.then(noMenu(w->Logoff1)).then(logsIn("JOAO", "SEGREDO"));
        QTest::mouseClick(relatorio->botao, Qt::LeftButton);
    }
    // No prompt may have appeared: a view-only window being open must not make the program refuse
    // its own access rows.
    EXPECT_EQ(prompter.shown, QStringList());
    EXPECT_EQ(accessLog(), (QStringList{"ADMINISTRADOR|1|VELKORA|E", "ADMINISTRADOR|1|VELKORA|S",
                                        "JOÃO DA SILVA|2|VELKORA|E"}));
    EXPECT_EQ(statePrincipal(m.clientes), "V-");
    EXPECT_EQ(statePrincipal(m.veiculos), "VE");

    routinesDone();
    relatorio = createForm<RelatorioVisto>(nullptr);
    relatorio->show();
    {
        ModalScript script;
        script.then(noMenu(w->FinalizarPrograma1));
        QTest::mouseClick(relatorio->botao, Qt::LeftButton);
    }
    EXPECT_EQ(prompter.shown, QStringList());
    EXPECT_FALSE(w->isVisible());
    // Three rows up to JOÃO's entry, and his exit makes four.
    EXPECT_EQ(accessLog().size(), 4);
    EXPECT_EQ(accessLog().last(), QString("JOÃO DA SILVA|2|VELKORA|S"));
    delete relatorio.data();
}
