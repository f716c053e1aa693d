/*
 * Builds the toolbar buttons and desktop icons a group has chosen, along with the popup menu of
 * the desktop. Rows of the group's table are matched to menu actions by screen number and name,
 * and a click runs the matched entry through Executa_Item, just as the menu does. Configura_Menus
 * first sets Posicao_Menu_Atalhos and Icones_Desktop, then calls the two builders, which drop what
 * an earlier login left before they add anything. The icons are kept in icones_ in reading order,
 * which btn_ordena_icones_desktopClick relies on to place them.
 */
#include "PrincipalU.h"

#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "GradientHeader.h"
#include "ModuloU.h"
#include "PrincipalImages.h"
#include "PrincipalLayout.h"
#include "PrincipalMenuRights.h"
#include "PrincipalMenuTable.h"
#include "TFormU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

// The shortcut toolbar, the desktop icons and the desktop's popup menu, built per group from
// TBL_HABILITA_BOTOESMENU over the entries of the main menu.

namespace {

// Descending because the builder puts a new button before the others: rows 3, 2, 1 end up reading
// 1, 2, 3.
const char* const SQL_BOTOES = "select * from TBL_HABILITA_BOTOESMENU\rwhere ATIVO_MENUPRINCIPAL='X' and "
                               "CHGRUPO=:cod\rORDER BY ORDENAR DESC";
const char* const SQL_ICONES = "select * from TBL_HABILITA_BOTOESMENU\rwhere ATIVO_MENUDESKTOP='X' and "
                               "CHGRUPO=:cod\rORDER BY ORDENAR_MENUDESKTOP DESC";
// Marks the buttons built from rows, so that clearing the toolbar leaves the fixed exit button in
// place.
const char* const kGerado = "Gerado";

// One chosen shortcut: tela and nome identify the menu entry, while legenda is the caption shown,
// which may differ from the menu's.
struct LinhaPrincipalShortcuts {
    int tela;
    QString nome;
    QString legenda;
};

// The group's rows of a query, in its order.
QList<LinhaPrincipalShortcuts> linhasDoGrupo(const char* sql) {
    // The rows are copied out, so the transaction is over before any widget is built from them.
    QList<LinhaPrincipalShortcuts> linhas;
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(sql);
    q.ParamByName("cod").setAsInteger(Cod_Grupo);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        linhas << LinhaPrincipalShortcuts{q.FieldByName("TAG_TELA").AsInteger(),
                                          q.FieldByName("NOME_MENUREAL").AsString(),
                                          q.FieldByName("NOME_MENU").AsString()};
    q.Close();
    t.Commit();
    return linhas;
}

QPixmap figuraDoItem(const QAction* a) {
    return Imagem_Atalho(a->property("Imagem").toInt());
}

} // namespace

// Both the tag and the name must match, since one screen number may be shared by several entries.
// Screen 0 means no screen and finds nothing; the callers then skip the row.
QAction* TFPrincipal::Item_Da_Linha(int tela, const QString& nome) const {
    if (tela == 0) return nullptr;
    for (QAction* a : Itens_Menu())
        if (Tag(a) == tela && a->objectName() == nome) return a;
    return nullptr;
}

bool TFPrincipal::Item_Utilizavel(const QAction* action) const {
    // An entry no login may use never becomes a button or icon: hidden or disabled from the start,
    // switched off by this edition, or without its window. Support entries keep theirs.
    const MenuEntry* e = entradas_.value(action);
    if (!e || e->inicio == MenuStart::Hidden || e->inicio == MenuStart::Disabled ||
        e->inicio == MenuStart::Off)
        return false;
    // Entries without a class, such as cascade or logoff, need no window. The answer holds for the
    // moment of building: a window registered later shows up at the next set-up.
    return !*e->classe || FormRegistry::has(QString::fromLatin1(e->classe));
}

// The strip stays 8 pixels higher than its title panel in both layouts: 50 and 42, or 30 and 22.
void TFPrincipal::Altura_Faixa(bool superior) {
    // Title strip height, title height and title font size.
    CoolBar_principal->setFixedHeight(superior ? 50 : 30);
    Panel_titulo->setFixedHeight(superior ? 42 : 22);
    QFont f = lblTitulo->font();
    f.setPointSize(superior ? 18 : 15);
    lblTitulo->setFont(f);
}

// Moves the one toolbar between the panel at the top and the left dock area. Its parent tells
// where it is now, so a repeated call with the same position moves nothing.
void TFPrincipal::Posiciona_Barra(bool superior) {
    Altura_Faixa(superior);
    FormActivate(); // "Principal", unless a list window is active
    CoolBar_principal->show();

    if (superior) {
        if (ToolBar_Atalhos->parentWidget() != panel_menus) {
            // Taken out of the main window's own toolbar layout before the panel's layout adopts
            // it.
            removeToolBar(ToolBar_Atalhos);
            panel_menus->layout()->addWidget(ToolBar_Atalhos);
        }
        panel_menus->show();
    } else {
        if (ToolBar_Atalhos->parentWidget() == panel_menus) {
            panel_menus->layout()->removeWidget(ToolBar_Atalhos);
            addToolBar(Qt::LeftToolBarArea, ToolBar_Atalhos);
        }
        panel_menus->hide();
    }
    // Needed after a move: removeToolBar and a change of parent both leave the toolbar hidden.
    ToolBar_Atalhos->show();
}

void TFPrincipal::Limpa_Atalhos() {
    // actions() returns a copy of the list, so removing entries does not disturb the loop. The
    // button is looked up before its action goes, because afterwards the toolbar no longer links
    // the two.
    for (QAction* a : ToolBar_Atalhos->actions())
        if (QWidget* b = ToolBar_Atalhos->widgetForAction(a); b && b->property(kGerado).toBool()) {
            ToolBar_Atalhos->removeAction(a);
            delete b;
        }
    // The width Monta_Barra_Atalhos would compute for no visible button.
    panel_menus->setFixedWidth(50);
    // An icon already destroyed reads as null here, and deleting null does nothing.
    for (const QPointer<QWidget>& i : std::as_const(icones_))
        delete i.data();
    icones_.clear();
}

// Clears the old buttons, moves the toolbar and then adds one button for a row that has a menu
// entry. A button without the right is still created, just hidden.
void TFPrincipal::Monta_Barra_Atalhos() {
    Limpa_Atalhos();
    Posiciona_Barra(Posicao_Menu_Atalhos == "S");
    const QHash<int, bool> direitos = Direitos_Grupo();
    int visiveis = 0;
    for (const LinhaPrincipalShortcuts& l : linhasDoGrupo(SQL_BOTOES)) {
        QAction* item = Item_Da_Linha(l.tela, l.nome);
        if (!item) continue;
        auto* b = new QToolButton(ToolBar_Atalhos);
        b->setObjectName("btn_" + l.nome);
        b->setProperty("Tag", l.tela);
        b->setProperty(kGerado, true);
        b->setIcon(QIcon(figuraDoItem(item)));
        b->setIconSize(QSize(32, 32));
        b->setText(l.legenda);
        b->setToolTip(l.legenda);
        b->setAutoRaise(true);
        b->setFixedSize(39, 38);
        b->setCursor(Qt::PointingHandCursor);
        // The QPointer turns a late click into nothing should the action be gone.
        connect(b, &QToolButton::clicked, this, [this, item = QPointer<QAction>(item)] {
            if (item) Executa_Item(item);
        });
        // Each new button goes first: they read in ascending order, then the fixed one.
        QAction* lugar = ToolBar_Atalhos->insertWidget(ToolBar_Atalhos->actions().value(0), b);
        // A screen with no rights row counts as not allowed.
        const bool visivel = direitos.value(l.tela, false) && Item_Utilizavel(item);
        // Visibility goes through the toolbar's action: Qt does not honour show or hide on the
        // button itself.
        lugar->setVisible(visivel);
        if (visivel) ++visiveis;
    }
    // Three visible buttons give 38 * 3 + 50 = 164 pixels; the 50 leaves room for the fixed
    // button.
    panel_menus->setFixedWidth(38 * visiveis + 50);
}

// Creates all panels at the same spot, hidden ones included, and lets
// btn_ordena_icones_desktopClick spread out the visible ones at the end.
void TFPrincipal::Monta_Icones_Desktop() {
    for (const QPointer<QWidget>& i : std::as_const(icones_))
        delete i.data();
    icones_.clear();
    const QHash<int, bool> direitos = Direitos_Grupo();
    const QColor corFaixa = Esquema_Visual == "2" ? QColor(Qt::blue) : QColor(Qt::red);
    for (const LinhaPrincipalShortcuts& l : linhasDoGrupo(SQL_ICONES)) {
        QAction* item = Item_Da_Linha(l.tela, l.nome);
        if (!item) continue;
        auto* painel = new QFrame(Panel_ico);
        painel->setObjectName("panel_" + l.nome);
        // The parts below are fitted to this size by hand: the text ends at y 59, just above the
        // coloured strip at 61, and at x 151 of 157. A new size means changing them too.
        painel->setGeometry(0, 0, 157, 70);
        painel->setFrameStyle(QFrame::Box | QFrame::Plain);
        painel->setAutoFillBackground(true);
        QPalette branco = painel->palette();
        branco.setColor(QPalette::Window, Qt::white);
        painel->setPalette(branco);
        painel->setToolTip(l.legenda);
        painel->setCursor(Qt::PointingHandCursor);

        auto* faixa = new QFrame(painel);
        faixa->setObjectName("panelver_" + l.nome);
        faixa->setGeometry(-2, 61, 157, 5);
        faixa->setAutoFillBackground(true);
        QPalette cor = faixa->palette();
        cor.setColor(QPalette::Window, corFaixa);
        faixa->setPalette(cor);

        auto* figura = new QLabel(painel);
        figura->setObjectName("img_" + l.nome);
        figura->setGeometry(4, 4, 33, 33);
        figura->setPixmap(figuraDoItem(item));
        figura->setAlignment(Qt::AlignLeft | Qt::AlignTop);

        auto* texto = new QLabel(l.legenda, painel);
        texto->setObjectName("memo_" + l.nome);
        texto->setGeometry(39, 2, 112, 57);
        texto->setFont(QFont("Arial", 8));
        texto->setWordWrap(true);
        texto->setAlignment(Qt::AlignLeft | Qt::AlignTop);

        for (QWidget* w :
             {static_cast<QWidget*>(faixa), static_cast<QWidget*>(figura), static_cast<QWidget*>(texto)}) {
            w->setProperty("Tag", l.tela);
            w->setAttribute(Qt::WA_TransparentForMouseEvents); // the icon takes the click
        }
        painel->setProperty("Tag", l.tela);
        Clique(painel, [this, item = QPointer<QAction>(item)] {
            if (item) Executa_Item(item);
        });
        // Three conditions must hold: the group's right, icons not switched off for the group, and
        // an entry that can be used.
        painel->setVisible(direitos.value(l.tela, false) && Icones_Desktop != "N" && Item_Utilizavel(item));
        painel->raise();
        // Read by descending order: each goes before the others.
        icones_.prepend(painel);
    }
    btn_ordena_icones_desktopClick();
}

// Places the icons that are not hidden, in the order of icones_, so a hidden one leaves no gap.
void TFPrincipal::btn_ordena_icones_desktopClick() {
    QList<QWidget*> visiveis;
    for (const QPointer<QWidget>& i : std::as_const(icones_))
        if (i && !i->isHidden()) visiveis << i;
    const QList<QPoint> posicoes = Posicoes_Icones(Panel_ico->width(), int(visiveis.size()));
    for (int i = 0; i < visiveis.size(); ++i)
        visiveis[i]->move(posicoes[i]);
}

void TFPrincipal::Monta_Popup_Desktop() {
    PopupMenu_icones_geral = new QMenu(this);
    PopupMenu_icones_geral->setObjectName("PopupMenu_icones_geral");
    // Pairs a menu name and caption with the method it runs, so the four entries share one loop.
    const struct {
        const char* nome;
        const char* legenda;
        void (TFPrincipal::*acao)();
    } entradas[] = {
        {"Desabilitarimagemdefundo1", "Desabilitar imagem de fundo",
         &TFPrincipal::Desabilitarimagemdefundo1Click},
        {"Habilitarimagemdefundo1", "Habilitar imagem de fundo", &TFPrincipal::Habilitarimagemdefundo1Click},
        {"ResumoAberto1", "Desabilitar Resumo", &TFPrincipal::SpeedButton4Click},
        {"ResumoFechado1", "Habilitar Resumo", &TFPrincipal::SpeedButton3Click},
    };
    for (const auto& e : entradas) {
        QAction* a = PopupMenu_icones_geral->addAction(e.legenda);
        a->setObjectName(e.nome);
        // The method pointer is copied into the lambda because the table is local and ends with
        // this function.
        connect(a, &QAction::triggered, this,
                [this, acao = e.acao] { TForm::runGuarded([&] { (this->*acao)(); }); });
    }
    QAction* menus = PopupMenu_icones_geral->addAction("Gerencia Menus (Grupos de Usuários)");
    menus->setObjectName("GerenciaMenusGruposdeUsurios1");
    connect(menus, &QAction::triggered, this,
            [] { TForm::runGuarded([] { Abre_Form("TFCadHabilitamenus", 1, nullptr); }); });
    // Usable once the menu editor is registered.
    auto disponivel = [menus] { menus->setEnabled(FormRegistry::has("TFCadHabilitamenus")); };
    // Sets the present state at once; the watch then repeats the test when the registry reports.
    disponivel();
    FormRegistry::watch(menus, disponivel);
}

void TFPrincipal::Abre_Popup_Desktop(const QPoint& global) {
    PopupMenu_icones_geral->popup(global);
}

// Hides both pictures and stores "false", which FormShow reads at the next start to keep them
// hidden.
void TFPrincipal::Desabilitarimagemdefundo1Click() {
    imgFoto->hide();
    Image1->hide();
    Modulo->Grava_Config_Programa("img_fundo_principal", "false");
}

// The counterpart: stores the exact text "true", the one value for which FormShow shows the
// pictures.
void TFPrincipal::Habilitarimagemdefundo1Click() {
    imgFoto->show();
    Image1->show();
    Modulo->Grava_Config_Programa("img_fundo_principal", "true");
}
