/*
 * Checks how a group's rows turn into toolbar buttons and desktop icons, and how the panels around
 * them react. Tests that open the window first set rights, options, rows and registered window
 * classes, then call loggedIn() and inspect the widgets by object name. Windows opened by a click
 * are Atalho objects, which write their class name to a shared log, so a test can prove which
 * window a shortcut led to. The layout functions are tested on their own, and their results also
 * serve as the expected icon positions in the summary test.
 */
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "LtModeloU.h"
#include "MainFixture.h"
#include "PrincipalLayout.h"

#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

// The shortcut toolbar, the desktop icons, the desktop's popup menu and the summary panel of the main
// window, over the group's rows of TBL_HABILITA_BOTOESMENU.
namespace {

// A list of the user groups whose "Novo" only counts its clicks.
class ListaQueContaNovos : public TFLtModelo {
public:
    ListaQueContaNovos() : TFLtModelo(spec()) {}
    int novos = 0;

protected:
    // Replaces the normal action, so a click opens no editor and the counter shows exactly how
    // many clicks arrived.
    void spIncluirClick() override { ++novos; }

private:
    // Static because it is called to build the argument of the base constructor, before the
    // object's own members exist.
    static ListSpec spec() {
        ListSpec s;
        s.caption = "Listagem de Grupos";
        s.query.select = "G.*";
        s.query.from = "TBL_GRUPO G";
        s.query.orderBy = "G.CODIGO";
        s.table = "TBL_GRUPO";
        return s;
    }
};

// Stands for a window not built yet: logs its class as it is shown.
class Atalho : public TForm {
public:
    // The object name carries the class name, which is what the log and the modal checks compare.
    Atalho(const QString& classe, bool lista) : lista_(lista) { setObjectName(classe); }
    // Registered with false, the window is expected as a modal dialog; with true it is opened as a
    // child of the work area.
    bool IsMdiChild() const override { return lista_; }
    // Shared by all objects of the class, so an entry outlives the window that wrote it; SetUp
    // empties it between tests.
    static inline QStringList log;

protected:
    void FormShow() override { log << objectName(); }

private:
    bool lista_;
};

void registra(const QString& classe, bool lista = true) {
    // The lambda copies both arguments because it is called later, when a shortcut asks for the
    // window, long after registra has returned.
    FormRegistry::add(classe, 0, [classe, lista] { return static_cast<TForm*>(new Atalho(classe, lista)); });
}

// Row counts per line of the icon layout.
QList<int> porLinha(const QList<QPoint>& posicoes) {
    // Counts runs of equal y, so the points must come line by line. Starting y at -1 makes the
    // first icon open a line, as its y is 24.
    QList<int> linhas;
    int y = -1;
    for (const QPoint& p : posicoes) {
        if (p.y() != y) {
            linhas << 0;
            y = p.y();
        }
        ++linhas.last();
    }
    return linhas;
}

} // namespace

// Icons stand 160 apart, and the expected columns equal the whole part of width / 160 less one,
// but at least one. For 841 that is 5 - 1 = 4, so nine icons fall as 4, 4, 1; for 479 it is 2 - 1
// = 1, so each icon takes its own line.
TEST(DesktopLayoutTest, IconsFlowByTheDesktopsWidth) {
    const struct {
        int largura;
        QList<int> linhas;
    } kCasos[] = {
        {841, {4, 4, 1}}, // 5.2563 columns
        {640, {3, 3, 3}}, // 4.0000
        {480, {2, 2, 2, 2, 1}}, {479, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, {0, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {1300, {7, 2}}, // 8.1250
    };
    for (const auto& c : kCasos) {
        SCOPED_TRACE(c.largura);
        const QList<QPoint> p = Posicoes_Icones(c.largura, 9);
        ASSERT_EQ(p.size(), 9);
        EXPECT_EQ(porLinha(p), c.linhas);
        EXPECT_EQ(p[0], QPoint(8, 24));
        if (c.linhas[0] > 1) EXPECT_EQ(p[1], QPoint(168, 24));
        // The index of the first icon on the second line equals the length of the first line. It
        // exists in each case here, since even the widest desktop places only seven of the nine on
        // line one. Lines are 97 - 24 = 73 apart.
        EXPECT_EQ(p[c.linhas[0]], QPoint(8, 97));
    }
    EXPECT_TRUE(Posicoes_Icones(841, 0).isEmpty());
}

TEST(DesktopLayoutTest, VerticalTextHasOneCharacterPerLine) {
    // Ten letters with a space before, between and after them make 21 characters. Letter k,
    // counted from 0, stands at 2k + 1, so the seventh letter, Á, is at 13.
    const QString v = LabelVertifical(" C A L E N D Á R I O ");
    EXPECT_TRUE(v.endsWith('\r'));
    QStringList linhas = v.split('\r');
    // The text ends in a carriage return, so split leaves an empty last piece that is not a
    // character's line.
    linhas.removeLast(); // after the last carriage return
    ASSERT_EQ(linhas.size(), 21);
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 1);
    EXPECT_EQ(linhas[13], "Á");
    EXPECT_EQ(LabelVertifical(""), "");
}

class DesktopShortcutsTest : public MainTest {
protected:
    void SetUp() override {
        MainTest::SetUp();
        Atalho::log.clear();
    }
    // A row of group 2: a toolbar button at `ordem` and/or a desktop icon at `ordemDesktop` (0: none).
    void linha(int tela, const QString& nome, const QString& legenda, int ordem, int ordemDesktop = 0) {
        // An order of 0 writes NULL as the flag and 1000 as the order. The flags carry their own
        // quotes so that NULL can go in unquoted. NOME_MENU receives the caption, NOME_MENUREAL
        // the object name of the menu entry.
        exec(QString("INSERT INTO TBL_HABILITA_BOTOESMENU (TAG_TELA, CHGRUPO, ATIVO_MENUPRINCIPAL, "
                     "ATIVO_MENUDESKTOP, NOME_MENU, NOME_MENUREAL, ORDENAR, ORDENAR_MENUDESKTOP) VALUES (%1, "
                     "2, %2, "
                     "%3, '%4', '%5', %6, %7)")
                 .arg(tela)
                 .arg(ordem ? "'X'" : "NULL", ordemDesktop ? "'X'" : "NULL", legenda, nome)
                 .arg(ordem ? ordem : 1000)
                 .arg(ordemDesktop ? ordemDesktop : 1000));
    }
    // The toolbar's buttons in order, visible ones only.
    static QStringList botoes(TFPrincipal* w) {
        QStringList nomes;
        // Visibility is asked of the action, which the toolbar uses to show or hide its widget;
        // the button's name comes from the widget that belongs to the action.
        for (QAction* a : w->ToolBar_Atalhos->actions())
            if (a->isVisible()) nomes << w->ToolBar_Atalhos->widgetForAction(a)->objectName();
        return nomes;
    }
    // The visible icons by position, left to right and top to bottom: "name@x,y".
    static QStringList icones(TFPrincipal* w) {
        QList<QWidget*> lista;
        // Only direct children count, so frames inside an icon are not taken for icons.
        for (QFrame* f :
             w->Panel_ico->findChildren<QFrame*>(QRegularExpression("^panel_"), Qt::FindDirectChildrenOnly))
            if (!f->isHidden()) lista << f;
        // findChildren does not return widgets by position, so they are sorted by y and then x to
        // read like the desktop.
        std::sort(lista.begin(), lista.end(), [](QWidget* a, QWidget* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        QStringList nomes;
        // mid(6) drops the prefix "panel_", so "panel_Compras1" at 328,24 becomes
        // "Compras1@328,24".
        for (QWidget* f : lista)
            nomes << f->objectName().mid(6) + QString("@%1,%2").arg(f->x()).arg(f->y());
        return nomes;
    }
};

TEST_F(DesktopShortcutsTest, ToolbarButtonsFollowTheRowsOrderAndOnlyUsableEntriesShow) {
    joaoRights({3, 5, 27, 274, 17});
    for (const char* classe : {"TFLtVeiculo", "TFLtOS", "TFLtCompra", "TFLtOrcamento", "TFLtBordero"})
        registra(classe);
    linha(3, "CadastrodeVeculos1", "Cadastro de Veículos", 3);
    linha(5, "CadastrodeOS1", "Ordem de Serviço (O.S.)", 1);
    linha(27, "Compras1", "Compras (Entrada Estoque)", 2);
    linha(7, "CadastrodeOramento1", "Orçamento de O.S.", 4); // no view right
    linha(500, "NaoExiste1", "Sumiu", 5);                    // no such entry
    linha(3, "Compras1", "Tela trocada", 6);                 // name and screen of different entries
    linha(274, "Bordero1", "Bordero", 7);                    // switched off by this edition
    linha(17, "Produto1", "Cadastro de Produtos", 8);        // its window is not registered
    auto w = loggedIn();
    ASSERT_TRUE(w);
    // The order is that of ORDENAR, not of insertion: screens 5, 27 and 3 have 1, 2 and 3. The
    // fixed button closes the list.
    EXPECT_EQ(botoes(w.get()), (QStringList{"btn_CadastrodeOS1", "btn_Compras1", "btn_CadastrodeVeculos1",
                                            "btn_FinalizarPrograma"}));
    // Three visible shortcuts of 38 each and 50 for the rest give 164; hidden buttons add nothing.
    EXPECT_EQ(w->panel_menus->width(), 38 * 3 + 50);
    EXPECT_NE(w->findChild<QToolButton*>("btn_CadastrodeOramento1"), nullptr); // there, not shown
    // A missing right leaves a hidden button behind, while a row that names no menu entry creates
    // none.
    EXPECT_EQ(w->findChild<QToolButton*>("btn_NaoExiste1"), nullptr);
    EXPECT_EQ(w->toolBarArea(w->ToolBar_Atalhos), Qt::LeftToolBarArea);
    EXPECT_EQ(w->CoolBar_principal->height(), 30);
    EXPECT_EQ(w->Panel_titulo->height(), 22);
    EXPECT_EQ(w->lblTitulo->font().pointSize(), 15);

    QToolButton* os = w->findChild<QToolButton*>("btn_CadastrodeOS1");
    EXPECT_EQ(os->toolTip(), "Ordem de Serviço (O.S.)");
    EXPECT_EQ(os->text(), "Ordem de Serviço (O.S.)");
    // The Tag is the screen number from TAG_TELA, here 5 for the service orders.
    EXPECT_EQ(os->property("Tag").toInt(), 5);
    EXPECT_EQ(os->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(os->icon().isNull());
    EXPECT_EQ(w->btn_FinalizarPrograma->toolTip(), "Finalizar Programa <Ctrl+F>");
    QTest::mouseClick(os, Qt::LeftButton);
    EXPECT_EQ(Atalho::log, QStringList{"TFLtOS"});

    // A login of a group without rows keeps the fixed button alone.
    {
        ModalScript script;
        // The login step is queued before Logoff1 is triggered, because the trigger brings up the
        // dialog that the step must answer.
        script.then(logsIn("ADMINISTRADOR", "TORVE"));
        w->Logoff1->trigger();
    }
    EXPECT_EQ(botoes(w.get()), QStringList{"btn_FinalizarPrograma"});
    // Counts actions, hidden ones included, so the earlier group's buttons must be removed and not
    // merely made invisible.
    EXPECT_EQ(w->ToolBar_Atalhos->actions().size(), 1);
    EXPECT_EQ(w->panel_menus->width(), 50);
    finish(w);
}

TEST_F(DesktopShortcutsTest, ToolbarOnTopSitsInTheTitleStrip) {
    // This option moves the shortcuts from the left edge into panel_menus. The title strip grows
    // to hold them: 50 and 42 high, against 30 and 22 with the bar on the left.
    joaoOption("menuesquerdo", "F");
    joaoRights({3});
    registra("TFLtVeiculo");
    linha(3, "CadastrodeVeculos1", "Cadastro de Veículos", 1);
    auto w = loggedIn();
    ASSERT_TRUE(w);
    EXPECT_EQ(Posicao_Menu_Atalhos, "S");
    EXPECT_EQ(w->ToolBar_Atalhos->parentWidget(), w->panel_menus);
    EXPECT_TRUE(w->panel_menus->isVisible());
    EXPECT_EQ(w->CoolBar_principal->height(), 50);
    EXPECT_EQ(w->Panel_titulo->height(), 42);
    EXPECT_EQ(w->lblTitulo->font().pointSize(), 18);
    EXPECT_EQ(w->panel_menus->width(), 38 + 50);
    EXPECT_EQ(botoes(w.get()), (QStringList{"btn_CadastrodeVeculos1", "btn_FinalizarPrograma"}));

    // The support login: the fixed button only.
    {
        ModalScript script;
        script.then(logsIn("KQOW", "QM71540"));
        w->Logoff1->trigger();
    }
    EXPECT_EQ(botoes(w.get()), QStringList{"btn_FinalizarPrograma"});
    // Looks the button up by name in the whole window, which shows that the new login destroyed
    // it.
    EXPECT_EQ(w->findChild<QToolButton*>("btn_CadastrodeVeculos1"), nullptr);
    finish(w);
}

TEST_F(DesktopShortcutsTest, DesktopIconsTakeTheirOrderAndHiddenOnesLeaveNoGap) {
    joaoRights({3, 5, 27, 274});
    for (const char* classe : {"TFLtVeiculo", "TFLtOS", "TFLtCompra", "TFLtOrcamento", "TFLtBordero"})
        registra(classe);
    linha(3, "CadastrodeVeculos1", "Cadastro de Veículos", 0, 3);
    linha(5, "CadastrodeOS1", "Ordem de Serviço (O.S.)", 0, 1);
    linha(7, "CadastrodeOramento1", "Orçamento de O.S.", 0, 2); // no view right
    linha(27, "Compras1", "Compras (Entrada Estoque)", 0, 4);
    linha(274, "Bordero1", "Bordero", 0, 5);
    auto w = loggedIn();
    ASSERT_TRUE(w);
    // Positions are given to usable entries only. Order 2 belongs to an entry without the view
    // right, so screen 3, with order 3, takes the second place at 168 instead of leaving it empty.
    EXPECT_EQ(icones(w.get()),
              (QStringList{"CadastrodeOS1@8,24", "CadastrodeVeculos1@168,24", "Compras1@328,24"}));
    EXPECT_TRUE(w->findChild<QFrame*>("panel_Bordero1")->isHidden()) << "an entry no login may use";
    EXPECT_TRUE(w->findChild<QFrame*>("panel_CadastrodeOramento1")->isHidden());

    QFrame* painel = w->findChild<QFrame*>("panel_CadastrodeOS1");
    EXPECT_EQ(painel->size(), QSize(157, 70));
    EXPECT_EQ(painel->toolTip(), "Ordem de Serviço (O.S.)");
    EXPECT_EQ(painel->property("Tag").toInt(), 5);
    QFrame* faixa = painel->findChild<QFrame*>("panelver_CadastrodeOS1");
    EXPECT_EQ(faixa->geometry(), QRect(-2, 61, 157, 5));
    EXPECT_EQ(faixa->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(painel->findChild<QLabel*>("img_CadastrodeOS1")->geometry(), QRect(4, 4, 33, 33));
    QLabel* texto = painel->findChild<QLabel*>("memo_CadastrodeOS1");
    EXPECT_EQ(texto->geometry(), QRect(39, 2, 112, 57));
    EXPECT_EQ(texto->text(), "Ordem de Serviço (O.S.)");
    EXPECT_TRUE(texto->wordWrap());
    EXPECT_EQ(texto->font().pointSize(), 8);
    // A click on the text is a click on the icon.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, texto->mapTo(w.get(), texto->rect().center()));
    // The click above goes to the native window, so Qt itself chooses the widget under the point;
    // the events it queued are handled before the log is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Atalho::log, QStringList{"TFLtOS"});
    finish(w);

    // "menudesktop" refused: the icons are there, none is shown.
    joaoOption("menudesktop", "F");
    // The first window is finished before another login starts. The rows are still in the table,
    // so only the option differs.
    w = loggedIn();
    ASSERT_TRUE(w);
    EXPECT_EQ(Icones_Desktop, "N");
    EXPECT_NE(w->findChild<QFrame*>("panel_CadastrodeOS1"), nullptr);
    EXPECT_TRUE(icones(w.get()).isEmpty());
    finish(w);
}

TEST_F(DesktopShortcutsTest, SummaryCollapsesAndShowsAndThePopupWritesTheSettings) {
    joaoRights({3, 5, 27, 7, 29, 17, 23});
    for (const char* classe :
         {"TFLtVeiculo", "TFLtOS", "TFLtCompra", "TFLtOrcamento", "TFLtVenda", "TFLtProduto", "TFLtServico"})
        registra(classe);
    const char* nomes[] = {"CadastrodeVeculos1", "CadastrodeOS1", "Compras1",          "CadastrodeOramento1",
                           "OramentodeVendas1",  "Produto1",      "CadastrodeServios1"};
    // Runs parallel to nomes: the same index gives the entry and its screen number, so both lists
    // must be changed together.
    const int telas[] = {3, 5, 27, 7, 29, 17, 23};
    for (int i = 0; i < 7; ++i)
        linha(telas[i], nomes[i], nomes[i], 0, i + 1);
    setConfigItem("status_resumo", "true");
    auto w = loggedIn();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Resumo_Aberto());
    EXPECT_EQ(w->Panel5->width(), 194);
    // Computes the expected icons from the panel's present width, so the same check serves for the
    // open and the collapsed summary. Events run first, because the panel gets its new width
    // through the layout.
    auto dispostos = [&] {
        QCoreApplication::processEvents();
        const QList<QPoint> p = Posicoes_Icones(w->Panel_ico->width(), 7);
        QStringList esperados;
        for (int i = 0; i < 7; ++i)
            esperados << QString("%1@%2,%3").arg(nomes[i]).arg(p[i].x()).arg(p[i].y());
        // Sorts as icones() does, but on numbers taken back out of the text. From
        // "Compras1@328,24" it reads y = 24 and x = 328; comparing the strings would order them by
        // name.
        std::sort(esperados.begin(), esperados.end(), [](const QString& a, const QString& b) {
            const auto y = [](const QString& s) { return s.section(',', 1).toInt(); };
            const auto x = [](const QString& s) { return s.section('@', 1).section(',', 0, 0).toInt(); };
            return y(a) != y(b) ? y(a) < y(b) : x(a) < x(b);
        });
        return esperados;
    };
    EXPECT_EQ(icones(w.get()), dispostos());
    // The panel's width with the summary open. Collapsing must give a larger one, and reopening
    // must bring back exactly this.
    const int estreito = w->Panel_ico->width();

    // The second round shows that a collapse followed by a reopening leaves the panel able to do
    // both again.
    for (int vez = 0; vez < 2; ++vez) {
        QTest::mouseClick(w->SpeedButton4, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->Resumo_Aberto());
        EXPECT_EQ(configItem("status_resumo"), "false");
        EXPECT_EQ(w->Panel5->height(), 19);
        // On the desktop's corner, under the windows of the work area.
        EXPECT_EQ(w->Panel5->parentWidget(), w->pnPrincipal);
        // The two widgets have different parents, so both corners are mapped to the main window
        // before they are compared.
        EXPECT_EQ(w->Panel5->mapTo(w.get(), QPoint(0, 0)),
                  w->MdiArea->viewport()->mapTo(w.get(), QPoint(0, 0)));
        EXPECT_GT(w->Panel_ico->width(), estreito);
        EXPECT_EQ(icones(w.get()), dispostos());
        QTest::mouseClick(w->SpeedButton3, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->Resumo_Aberto());
    }
    EXPECT_EQ(configItem("status_resumo"), "true");
    EXPECT_EQ(w->Panel_ico->width(), estreito);
    EXPECT_EQ(icones(w.get()), dispostos());

    // The desktop's popup menu.
    const struct {
        const char* entrada;
        const char* fundo;
        bool resumo;
    } kPopup[] = {
        {"Desabilitarimagemdefundo1", "false", true},
        {"ResumoAberto1", "false", false},
        {"Habilitarimagemdefundo1", "true", false},
        {"ResumoFechado1", "true", true},
    };
    // The entries act on the state the previous one left. Each changes either the image or the
    // summary, and the row names both, so a side effect on the other would show.
    for (const auto& p : kPopup) {
        SCOPED_TRACE(p.entrada);
        w->PopupMenu_icones_geral->findChild<QAction*>(p.entrada)->trigger();
        EXPECT_EQ(configItem("img_fundo_principal"), p.fundo);
        EXPECT_EQ(w->imgFoto->isHidden(), QString(p.fundo) == "false");
        EXPECT_EQ(w->Image1->isHidden(), QString(p.fundo) == "false");
        EXPECT_EQ(w->Resumo_Aberto(), p.resumo);
    }
    QAction* menus = w->PopupMenu_icones_geral->findChild<QAction*>("GerenciaMenusGruposdeUsurios1");
    EXPECT_FALSE(menus->isEnabled());
    // Registering the class is enough to enable the entry in the window already open, with no new
    // login.
    registra("TFCadHabilitamenus");
    EXPECT_TRUE(menus->isEnabled());
    menus->trigger();
    EXPECT_EQ(Atalho::log, QStringList{"TFCadHabilitamenus"});
    finish(w);
}

TEST_F(DesktopShortcutsTest, SummaryCountsAndItsLinks) {
    // The rows refer to one another, the client to category 99 and the vehicle to client 9001, so
    // they are inserted in that order. MATCHING updates the category if it exists already.
    exec("UPDATE OR INSERT INTO TBL_CATEGORIA (COD_CATEGORIA, DESCRICAO) VALUES (99, 'TESTE') MATCHING "
         "(COD_CATEGORIA)");
    exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG) VALUES (9001, 'CLIENTE', 'C', "
         "99)");
    exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (9001, 'ABC1234', 9001)");
    // Service orders: PAG, CORTESIA, DATAOUT.
    int ordem = 9000;
    // Each string fills three columns through the single %2. Codes start at 9001, as the counter
    // is raised before use.
    for (const char* valores : {"'N', 'S', NULL", "'N', 'N', '2026-05-01'", "'N', '', '2026-05-01'",
                                "'N', NULL, '2026-05-01'", "'S', NULL, NULL"})
        exec(QString("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CORTESIA, DATAOUT, "
                     "CANCELADA) VALUES (%1, 9001, 9001, 1, %2, 'N')")
                 .arg(++ordem)
                 .arg(valores));
    // Sales: TIPO, PAG, CORTESIA.
    int venda = 9000;
    for (const char* valores :
         {"2, 'N', NULL", "1, 'N', NULL", "2, NULL, NULL", "2, 'N', 'S'", "2, 'N', 'N'", "2, 'S', NULL"})
        exec(QString("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, CORTESIA, DATA, DT_FATURAMENTO, CHCLIENTE, "
                     "CHUSUARIO, CHCONDPAG) VALUES (%1, %2, '2026-05-04', '2026-05-04', 9001, 1, 1)")
                 .arg(++venda)
                 .arg(valores));
    // Purchases: PAG, TIPO_COMPRA_NFENTRADA.
    int compra = 9000;
    for (const char* valores : {"'N', 'C'", "NULL, 'C'", "'S', 'C'", "'N', 'E'", "'', 'C'"})
        exec(QString("INSERT INTO TBL_COMPRA (CODIGO, PAG, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG) "
                     "VALUES (%1, %2, 9001, 1)")
                 .arg(++compra)
                 .arg(valores));
    // Appointments of JOAO (2): today without alarm, tomorrow at 00:00 with one; another user's today.
    exec("INSERT INTO TBL_AGENDA (TIPO, ASSUNTO, DT_INICIO, ALARME, CH_COD_USUARIO) VALUES ('A', 'SEM "
         "ALARME', "
         "'2026-05-04 09:00', NULL, 2)");
    // Starts exactly at the next midnight, so it tests that the end of today is not included.
    exec("INSERT INTO TBL_AGENDA (TIPO, ASSUNTO, DT_INICIO, ALARME, CH_COD_USUARIO) VALUES ('A', 'AMANHÃ', "
         "'2026-05-05 00:00', 'S', 2)");
    exec("INSERT INTO TBL_AGENDA (TIPO, ASSUNTO, DT_INICIO, ALARME, CH_COD_USUARIO) VALUES ('A', 'OUTRO', "
         "'2026-05-04 11:00', 'S', 1)");
    registra("TFLtOSAReceber");
    registra("TFLtAgendaCalendario");
    registra("TFCadEmpresa", false);
    registra("TFSobre", false);
    auto w = loggedIn(); // the summary collapsed (no status_resumo): filled all the same
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Resumo_Aberto());
    // Each of the three appointments misses one condition: an alarm, today's date or JOAO as the
    // user.
    EXPECT_EQ(w->lbcompromisso->text(), "Não");
    // Orders 9002 to 9004 are unpaid and not a courtesy; an empty or NULL CORTESIA counts like
    // 'N'. The open count of 2 comes from 9001 and 9005, which have no DATAOUT.
    EXPECT_EQ(w->lbOsarceber->text(), "3");
    EXPECT_EQ(w->lbOsaemAberto->text(), "2");
    EXPECT_EQ(w->lbVendaReceber->text(), "2");
    EXPECT_EQ(w->lbCompraPagar->text(), "2");

    // Committed elsewhere meanwhile: "Atualiza Resumo" sees it.
    exec("INSERT INTO TBL_AGENDA (TIPO, ASSUNTO, DT_INICIO, ALARME, CH_COD_USUARIO) VALUES ('A', "
         "'MEIA-NOITE', "
         "'2026-05-04 00:00', 'S', 2)");
    // Order 9002 was one of the three receivable ones, so the count must fall to 2 after the
    // refresh.
    exec("UPDATE TBL_OS SET PAG = 'S' WHERE CODIGO = 9002");
    // Opens the summary first, so that the refresh button inside it can be clicked.
    w->SpeedButton3Click();
    QTest::mouseClick(w->SpeedButton5, Qt::LeftButton);
    // The appointment added at midnight belongs to today, so the first instant of the day is
    // included.
    EXPECT_EQ(w->lbcompromisso->text(), "Sim");
    EXPECT_EQ(w->lbOsarceber->text(), "2");

    // Links and shortcut lines; those of windows not registered do nothing.
    {
        ModalScript script;
        // The two steps are queued in the order in which the clicks below open the dialogs. Each
        // rejects its dialog, so that the click that opened it can return.
        for (const char* modal : {"TFCadEmpresa", "TFSobre"})
            script.then([modal](QDialog* d) {
                EXPECT_EQ(d->objectName(), modal);
                d->reject();
            });
        QTest::mouseClick(w->lbOsarceber, Qt::LeftButton);
        QTest::mouseClick(w->lbVendaReceber, Qt::LeftButton);
        QTest::mouseClick(w->Panel17, Qt::LeftButton);
        QTest::mouseClick(w->Label_calendario, Qt::LeftButton);
        QTest::mouseClick(w->Panel_emp2, Qt::LeftButton);
    }
    // Five clicks leave four entries, because no window is registered for the sales link.
    EXPECT_EQ(Atalho::log,
              (QStringList{"TFLtOSAReceber", "TFCadEmpresa", "TFLtAgendaCalendario", "TFSobre"}));
    // One break per character of the vertical text, 21 as in the LabelVertifical test, but '\n'
    // here instead of '\r'.
    EXPECT_EQ(w->Label_calendario->text().count('\n'), 21);
    const QColor fora = w->Panel_calendario->palette().color(QPalette::Window);
    QEvent sobre(QEvent::Enter);
    // Enter and Leave are sent to the label, while the colour is read from the panel around it: it
    // must change on entry and return to the first colour on leaving.
    QCoreApplication::sendEvent(w->Label_calendario, &sobre);
    EXPECT_NE(w->Panel_calendario->palette().color(QPalette::Window), fora);
    QEvent sai(QEvent::Leave);
    QCoreApplication::sendEvent(w->Label_calendario, &sai);
    EXPECT_EQ(w->Panel_calendario->palette().color(QPalette::Window), fora);
    QTest::mouseClick(w->lbsite, Qt::LeftButton);
    EXPECT_EQ(os.openedDocuments(), QStringList{"https://www.velkora.com.br"});
    finish(w);
}

TEST_F(DesktopShortcutsTest, ImageOfTheMainWindowAfterLogin) {
    joaoRights({3, 5, 27, 7, 29, 17, 23, 40, 194});
    const struct {
        int tela;
        const char* nome;
        const char* legenda;
        const char* classe;
    } kLinhas[] = {
        {5, "CadastrodeOS1", "Ordem de Serviço (O.S.)", "TFLtOS"},
        {7, "CadastrodeOramento1", "Orçamento de O.S.", "TFLtOrcamento"},
        {3, "CadastrodeVeculos1", "Cadastro de Veículos", "TFLtVeiculo"},
        {29, "OramentodeVendas1", "Orçamento de Vendas", "TFLtVenda"},
        {17, "Produto1", "Cadastro de Produtos", "TFLtProduto"},
        {23, "CadastrodeServios1", "Cadastro de Serviços", "TFLtServico"},
        {27, "Compras1", "Compras (Entrada Estoque)", "TFLtCompra"},
        {40, "CadastrodeMovimentao1", "Movimentação Financeira (Receitas / Despesas)", "TFLtMovimento"},
        {194, "CalendriodeCompromissos1", "Calendário", "TFLtAgendaCalendario"},
    };
    int ordem = 0;
    for (const auto& l : kLinhas) {
        registra(l.classe);
        // Raised before use, because linha() takes 0 as no button and no icon. The same number
        // orders the entry in both places.
        ++ordem;
        linha(l.tela, l.nome, l.legenda, ordem, ordem);
    }
    setConfigItem("status_resumo", "true");
    setConfigItem("img_fundo_principal", "true");
    auto w = loggedIn();
    ASSERT_TRUE(w);
    QCoreApplication::processEvents();
    // The directory is created first because QPixmap::save does not create it and would return
    // false.
    QDir().mkpath(QStringLiteral(VELK_BINARY_DIR "/test-artifacts"));
    EXPECT_TRUE(w->grab().save(QStringLiteral(VELK_BINARY_DIR "/test-artifacts/core_main_desktop.png")));
    finish(w);
}

// The collapsed summary lies under the windows of the work area: a click where a list's "Novo" stands
// reaches "Novo".
TEST_F(DesktopShortcutsTest, ACollapsedSummaryLeavesTheListsButtonsToTheirClicks) {
    setConfigItem("status_resumo", "false");
    auto w = loggedIn();
    ASSERT_TRUE(w);
    ASSERT_FALSE(w->Resumo_Aberto());
    auto* lista = new ListaQueContaNovos;
    // Getting the same pointer back shows that this very list was opened, so its counter is the
    // one the click reaches.
    ASSERT_EQ(Abre_Form(lista, 1), lista);
    QCoreApplication::processEvents();
    for (QWidget* b : {static_cast<QWidget*>(lista->spIncluir), static_cast<QWidget*>(lista->Btn_Primeiro),
                       static_cast<QWidget*>(lista->spEditar)}) {
        // childAt returns the topmost visible child at the point, so a summary panel lying above
        // the button would be found in its place.
        const QPoint onde = b->mapTo(w.get(), b->rect().center());
        EXPECT_EQ(w->childAt(onde), b) << b->objectName().toStdString();
    }
    const QPoint novo = lista->spIncluir->mapTo(w.get(), lista->spIncluir->rect().center());
    // The click goes to whatever lies at the point, not to spIncluir by name; a click sent
    // straight to the button would arrive even if something covered it.
    QWidget* alvo = w->childAt(novo);
    ASSERT_NE(alvo, nullptr);
    QTest::mouseClick(alvo, Qt::LeftButton, {}, alvo->mapFrom(w.get(), novo));
    EXPECT_EQ(lista->novos, 1);
    lista->close();
    finish(w);
}
