/*
 * Fits the main window's menu, shortcut bar and desktop icons to the logged-in user. The rules for
 * menu entries are handed to menuRights_, while the window's own widgets and the query for the
 * group's rights are handled here. Configura_Menus drives it: it starts from the built menu, then
 * either opens the support entries and stops, or restricts the menu and applies the group's
 * settings and screen rights. The bar and icon steps read Posicao_Menu_Atalhos and Icones_Desktop,
 * so each is set just before its step.
 */
#include "PrincipalU.h"

#include "GeralU.h"
#include "GlobaisU.h"
#include "LtModeloU.h"
#include "ModuloU.h"
#include "PrincipalMenuRights.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

// The menu set up for the logged-in user.

namespace {

const char* const SQL_DIREITOS_GRUPO =
    "select NUM_TELA, VISUALIZA from TBL_PERMISSAO where CH_COD_GRUPO = :grupo";

} // namespace

int TFPrincipal::Tag(const QAction* action) {
    return PrincipalMenuRights::tag(action);
}

void TFPrincipal::setTag(QAction* action, int screen) {
    PrincipalMenuRights::setTag(action, screen);
}

QList<QAction*> TFPrincipal::Itens_Menu() const {
    return menuRights_->items();
}

QList<QAction*> TFPrincipal::Itens_Com_Titulo(const QString& caption) const {
    return menuRights_->itemsWithCaption(caption);
}

void TFPrincipal::Configura_Menus() {
    menuRights_->startFromBuiltState();
    Desabilita_Menus_Edicao();

    if (Login_Suporte_Ativo) {
        menuRights_->showSupportItems();
        ToolBar_Atalhos->clear();
        ToolBar_Atalhos->hide();
        for (QWidget* w : Panel_icones->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete w;
        Panel_icones->hide();
        return;
    }

    menuRights_->restrictOrdinaryUser();
    // The answer is turned round: a granted "menuesquerdo" gives "S", which puts the bar at the
    // top, and a refused one gives "E", the left side.
    Posicao_Menu_Atalhos = Verifica_Permissao_Item(0, Cod_Grupo, "menuesquerdo") ? "S" : "E";
    Monta_Barra_Atalhos();
    Icones_Desktop = Verifica_Permissao_Item(0, Cod_Grupo, "menudesktop") ? "N" : "S";
    Monta_Icones_Desktop();
    Aplica_Direitos_Menu(Verifica_Permissao_Item(0, Cod_Grupo, "menuoculto"));
}

void TFPrincipal::Desabilita_Menus_Edicao() {
    menuRights_->disableEditionItems();
}

void TFPrincipal::Monta_Barra_Atalhos() {
    ToolBar_Atalhos->clear();
    const Qt::ToolBarArea area = Posicao_Menu_Atalhos == "E" ? Qt::LeftToolBarArea : Qt::TopToolBarArea;
    if (toolBarArea(ToolBar_Atalhos) != area) addToolBar(area, ToolBar_Atalhos);
    ToolBar_Atalhos->setVisible(!ToolBar_Atalhos->actions().isEmpty());
}

void TFPrincipal::Monta_Icones_Desktop() {
    for (QWidget* w : Panel_icones->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete w;
    Panel_icones->setVisible(Icones_Desktop == "S");
}

void TFPrincipal::Aplica_Direitos_Menu(bool ocultar) {
    QHash<int, bool> direitos;
    {
        // The inner block ends the query and its transaction before any menu entry is touched. A
        // second row for the same screen replaces the first in the hash.
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(SQL_DIREITOS_GRUPO);
        q.ParamByName("grupo").setAsInteger(Cod_Grupo);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            direitos.insert(q.FieldByName("NUM_TELA").AsInteger(),
                            q.FieldByName("VISUALIZA").AsString() == "X");
        q.Close();
        t.Commit();
    }
    menuRights_->applyScreenRights(direitos, ocultar);
}

bool TFPrincipal::Lista_Ativa() const {
    const QMdiSubWindow* sub = MdiArea->activeSubWindow();
    // With no active subwindow the test on sub ends the expression before sub is dereferenced.
    return sub && qobject_cast<const TFLtModelo*>(sub->widget());
}

void TFPrincipal::Atualiza_Atalho_Finalizar() {
    // While a list is the active window its own Ctrl+F closes it; the program's shortcut steps aside.
    FinalizarPrograma1->setShortcut(Lista_Ativa() ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_F));
}
