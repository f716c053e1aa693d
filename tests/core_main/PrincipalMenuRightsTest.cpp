/*
 * Drives PrincipalMenuRights over a small menu bar and compares the visible and enabled flags each
 * step leaves on the entries. SetUp() builds three menus, one of them with a submenu, and marks
 * entries with screen numbers through setTag(). The tests then take the steps of a login in order:
 * startFromBuiltState() brings back the menu as built, the user or edition step changes single
 * entries, and applyScreenRights() comes last because it also looks at what the earlier steps
 * disabled. Its second argument chooses between greying out (false) and hiding (true).
 */
#include "PrincipalMenuRights.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

// The menu set-up over a menu bar of its own: no database, no main window.
namespace {

// "visible/enabled" of an entry as "VE", "V-" or "--" (a hidden entry is disabled too).
QString state(const QAction* a) {
    return QString(a->isVisible() ? "V" : "-") + (a->isEnabled() ? "E" : "-");
}

class PrincipalMenuRightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QMenu* cadastros = bar.addMenu("&Cadastros");
        cadastrosMenu = cadastros->menuAction();
        clientes = entry(cadastros, "Clientes", 900);
        veiculos = entry(cadastros, "&Veículos", 901);
        cadastros->addSeparator();
        QMenu* rel = cadastros->addMenu("Relatórios");
        relatorios = rel->menuAction();
        relClientes = entry(rel, "Rel. Clientes", 900);
        QMenu* ferramentas = bar.addMenu("&Ferramentas");
        ferramentasMenu = ferramentas->menuAction();
        ferramentas->addSeparator();
        ferramenta = entry(ferramentas, "Ferramenta", 902);
        QMenu* sistema = bar.addMenu("&Sistema");
        sistemaMenu = sistema->menuAction();
        sql = entry(sistema, "Execução de &SQL", 0);
        ajustes = entry(sistema, "Ajustes do Sistema", 0);
        boleto = entry(sistema, "Configura &Boleto", 0);
        administrador = entry(sistema, "Administrador", 0);
        sair = entry(sistema, "Finalizar Programa", 0);
        motores = entry(sistema, "Cadastro de Motores", 0);
        // The edition step finds this entry by its object name, so the name has to keep exactly
        // this spelling while the caption is free to change.
        motores->setObjectName("CadastrodeMotores1");
    }

    static QAction* entry(QMenu* menu, const QString& caption, int screen) {
        QAction* a = menu->addAction(caption);
        PrincipalMenuRights::setTag(a, screen);
        return a;
    }

    QMenuBar bar;
    // Declared after bar because members are built in order and this one takes its address. The
    // bar is still empty at that moment, so the entries SetUp() adds have to be read later, when
    // the methods run.
    PrincipalMenuRights rights{&bar};
    QAction *cadastrosMenu, *clientes, *veiculos, *relatorios, *relClientes;
    QAction *ferramentasMenu, *ferramenta;
    QAction *sistemaMenu, *sql, *ajustes, *boleto, *administrador, *sair, *motores;
};

} // namespace

TEST_F(PrincipalMenuRightsTest, ItemsListMenusBeforeTheirEntriesOnce) {
    // An entry shown in two menus counts once.
    bar.actions().last()->menu()->addAction(clientes);
    const QList<QAction*> items = rights.items();
    EXPECT_EQ(items.count(clientes), 1);
    EXPECT_EQ(items.size(), 16); // 3 menus, 1 submenu, 10 entries, 2 separators
    EXPECT_LT(items.indexOf(cadastrosMenu), items.indexOf(clientes));
    EXPECT_LT(items.indexOf(relatorios), items.indexOf(relClientes));
    EXPECT_EQ(PrincipalMenuRights::tag(relClientes), 900);
    EXPECT_EQ(PrincipalMenuRights::tag(nullptr), 0);
    // Captions are looked up without the "&" of the shortcut key: "Execução de SQL" finds the
    // entry built as "Execução de &SQL".
    EXPECT_EQ(rights.itemsWithCaption("Execução de SQL"), QList<QAction*>{sql});
    EXPECT_EQ(rights.itemsWithCaption("Veículos"), QList<QAction*>{veiculos});
}

TEST_F(PrincipalMenuRightsTest, DisableModeGreysOutEntriesWithoutTheViewRight) {
    ajustes->setEnabled(false);
    rights.applyScreenRights({{900, true}, {901, false}}, false);
    EXPECT_EQ(state(clientes), "VE");
    EXPECT_EQ(state(veiculos), "V-"); // a row without the right
    EXPECT_EQ(state(relClientes), "VE");
    EXPECT_EQ(state(ferramenta), "V-"); // no row at all
    EXPECT_EQ(state(sql), "VE");        // no screen number
    EXPECT_EQ(state(ajustes), "--");    // already disabled: hidden
    // Its one entry is greyed out, yet the menu stays usable: menus are taken away only in hide
    // mode.
    EXPECT_EQ(state(ferramentasMenu), "VE");
}

TEST_F(PrincipalMenuRightsTest, HideModeHidesEntriesAndMenusLeftWithoutOne) {
    // The expected states for one set of rights. With only 901, clientes and the submenu (both on
    // 900) go, while cadastros stays because veiculos is still visible in it.
    struct Case {
        const char* what;
        QHash<int, bool> rights;
        QString clientes, veiculos, relatorios, cadastros, ferramentas;
    };
    const Case cases[] = {
        {"all rights", {{900, true}, {901, true}, {902, true}}, "VE", "VE", "VE", "VE", "VE"},
        {"only 901", {{901, true}}, "--", "VE", "--", "VE", "--"},
        {"only 900", {{900, true}, {901, false}}, "VE", "--", "VE", "VE", "--"},
        {"none", {}, "--", "--", "--", "--", "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case: "only 901" hides clientes, and "only 900" right after it
        // expects the entry back.
        rights.startFromBuiltState();
        rights.applyScreenRights(c.rights, true);
        EXPECT_EQ(state(clientes), c.clientes);
        EXPECT_EQ(state(veiculos), c.veiculos);
        EXPECT_EQ(state(relatorios), c.relatorios); // a submenu follows its entries
        EXPECT_EQ(state(cadastrosMenu), c.cadastros);
        EXPECT_EQ(state(ferramentasMenu), c.ferramentas); // a separator alone does not keep a menu
        // Entries with screen number 0 are never compared with the rights, so this menu stays even
        // with an empty table.
        EXPECT_EQ(state(sistemaMenu), "VE");
    }
}

TEST_F(PrincipalMenuRightsTest, EachLoginStartsFromTheMenuAsBuilt) {
    // Hidden before the first startFromBuiltState(), so this counts as the built state, and the
    // second call must bring the entry back hidden rather than visible.
    sql->setVisible(false);
    rights.startFromBuiltState();
    rights.restrictOrdinaryUser();
    rights.applyScreenRights({}, true);
    EXPECT_EQ(state(clientes), "--");
    EXPECT_EQ(state(boleto), "--");

    rights.startFromBuiltState();
    EXPECT_EQ(state(clientes), "VE");
    EXPECT_EQ(state(boleto), "VE");
    EXPECT_EQ(state(ajustes), "VE");
    EXPECT_EQ(state(sql), "--"); // as built
    EXPECT_EQ(state(cadastrosMenu), "VE");
}

TEST_F(PrincipalMenuRightsTest, SupportAndOrdinaryUsersAndTheEdition) {
    sql->setVisible(false);
    sql->setEnabled(false);
    rights.startFromBuiltState();
    rights.disableEditionItems();
    rights.showSupportItems();
    EXPECT_EQ(state(motores), "V-"); // switched off by object name, for everyone
    EXPECT_EQ(state(sql), "VE");
    EXPECT_EQ(state(boleto), "VE");
    EXPECT_EQ(state(administrador), "VE");

    // Starting again must also take back what showSupportItems() turned on, or sql would stay
    // visible for the ordinary user who comes next.
    rights.startFromBuiltState();
    rights.disableEditionItems();
    rights.restrictOrdinaryUser();
    EXPECT_EQ(state(sql), "--");
    EXPECT_EQ(state(ajustes), "V-");
    EXPECT_EQ(state(boleto), "--");
    EXPECT_EQ(state(administrador), "VE"); // only the support login is shown it, never hidden from others
    EXPECT_EQ(state(sair), "VE");
    // Every screen in use is granted here, so the entries that change now do so only because an
    // earlier step had disabled them.
    rights.applyScreenRights({{900, true}, {901, true}, {902, true}}, false);
    EXPECT_EQ(state(ajustes), "--"); // disabled entries end up hidden
    EXPECT_EQ(state(motores), "--");
}
