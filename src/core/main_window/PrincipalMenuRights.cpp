/*
 * Walks the menu bar's action tree and changes the visibility and enabled state of its entries for
 * the user who logs in. The steps build on each other through the state left on the actions:
 * startFromBuiltState has to run before any other change, and applyScreenRights after the steps
 * that disable entries, because it hides what it finds disabled. Support and ordinary-user entries
 * are found by caption, edition entries by object name, so renaming either in the menu silently
 * ends the match.
 */
#include "PrincipalMenuRights.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace {

// Entries only the support login sees.
const QStringList kItensSuporte = {"Execução de SQL",
                                   "Administrador",
                                   "Itens de Movimentos Alterados",
                                   "Movimentos Excluídos",
                                   "Histórico de Acesso dos Usuários",
                                   "Histórico de Eventos nos Cadastros",
                                   "Configura Boleto",
                                   "Boletos Bancários",
                                   "Backup Completo (Recomendável)"};
const QStringList kItensDesabilitados = {"Backup Rápido (Disquete)", "Execução de SQL", "Ajustes do Sistema",
                                         "Atualizações Via Scripts"};
const QStringList kItensOcultos = {"Configura Boleto", "Boletos Bancários", "Backup Completo (Recomendável)"};
// Entries this edition switches off.
const QStringList kItensEdicao = {"ConversoOramentoemOS1",
                                  "ProdutividadeFuncionrio1",
                                  "CadastrodeMotores1",
                                  "ReajustartabeladePreos1",
                                  "ContratoFactoring1",
                                  "Bordero1",
                                  "FeriadosAno1",
                                  "ConfiguraoFactoring1",
                                  "ConsultaTtulosItensBorder1",
                                  "ConsultaItensRecompramultaeetc1"};

const char* const kHabilitado = "Habilitado";

// Works on its own copy, since remove changes the string in place; "&Agenda" compares as "Agenda".
QString semAtalho(QString caption) {
    return caption.remove('&');
}

} // namespace

PrincipalMenuRights::PrincipalMenuRights(QWidget* menuBar) : menuBar_(menuBar) {}

QList<QAction*> PrincipalMenuRights::topLevel() const {
    // The QPointer turns null once the menu bar is destroyed; every walk then simply finds no
    // entries.
    return menuBar_ ? menuBar_->actions() : QList<QAction*>();
}

int PrincipalMenuRights::tag(const QAction* action) {
    // An action never tagged, or a null one, reads as 0, which applyScreenRights treats as needing
    // no right.
    return action ? action->property("Tag").toInt() : 0;
}

void PrincipalMenuRights::setTag(QAction* action, int screen) {
    action->setProperty("Tag", screen);
}

bool PrincipalMenuRights::enabledState(const QAction* action) {
    const QVariant proprio = action->property(kHabilitado);
    return proprio.isValid() ? proprio.toBool() : action->isEnabled();
}

void PrincipalMenuRights::setEnabledState(QAction* action, bool enabled) {
    action->setProperty(kHabilitado, enabled);
    action->setEnabled(enabled);
}

QList<QAction*> PrincipalMenuRights::items() const {
    QList<QAction*> itens;
    std::function<void(const QList<QAction*>&)> junta = [&](const QList<QAction*>& acoes) {
        for (QAction* a : acoes) {
            // Besides keeping entries unique, this stops the recursion if a menu is reached again
            // through one of its own entries.
            if (itens.contains(a)) continue;
            itens << a;
            if (QMenu* m = a->menu()) junta(m->actions());
        }
    };
    junta(topLevel());
    return itens;
}

QList<QAction*> PrincipalMenuRights::itemsWithCaption(const QString& caption) const {
    QList<QAction*> itens;
    for (QAction* a : items())
        if (semAtalho(a->text()) == caption) itens << a;
    return itens;
}

void PrincipalMenuRights::startFromBuiltState() {
    // The first call only records, so it has to come before any method here alters the tree.
    // Entries added after it are not in saved_ and are not restored by later calls.
    if (!hasSaved_) {
        hasSaved_ = true;
        for (QAction* a : items())
            saved_ << SavedState{a, a->isVisible(), enabledState(a)};
        return;
    }
    for (const SavedState& e : std::as_const(saved_)) {
        // An action deleted since the recording has a null pointer here and is skipped.
        if (!e.item) continue;
        e.item->setVisible(e.visible);
        setEnabledState(e.item, e.enabled);
    }
}

void PrincipalMenuRights::disableEditionItems() const {
    for (QAction* a : items())
        if (kItensEdicao.contains(a->objectName())) setEnabledState(a, false);
}

void PrincipalMenuRights::showSupportItems() const {
    for (const QString& titulo : kItensSuporte)
        for (QAction* a : itemsWithCaption(titulo)) {
            a->setVisible(true);
            setEnabledState(a, true);
        }
}

void PrincipalMenuRights::restrictOrdinaryUser() const {
    // These entries are only disabled and stay visible at this point; a later applyScreenRights
    // hides them because they are disabled.
    for (const QString& titulo : kItensDesabilitados)
        for (QAction* a : itemsWithCaption(titulo))
            setEnabledState(a, false);
    for (const QString& titulo : kItensOcultos)
        for (QAction* a : itemsWithCaption(titulo)) {
            a->setVisible(false);
            setEnabledState(a, false);
        }
}

void PrincipalMenuRights::applyScreenRights(const QHash<int, bool>& rights, bool hide) const {
    for (QAction* a : items()) {
        // This holds in both modes. In disable mode a second run without startFromBuiltState would
        // therefore hide the entries that the first run had only greyed out.
        if (!enabledState(a)) {
            a->setVisible(false);
            continue;
        }
        const int screen = tag(a);
        // With rights {12: true}, an entry tagged 12 or 0 passes, while one tagged 15 has no row
        // and is refused.
        const bool direito = screen == 0 || rights.value(screen, false);
        if (hide)
            a->setVisible(direito);
        else
            setEnabledState(a, direito);
    }
    if (!hide) return;

    // A menu is shown only while one of its entries is.
    std::function<void(QAction*)> ajusta = [&](QAction* item) {
        QMenu* m = item->menu();
        if (!m) return;
        bool algum = false;
        for (QAction* filho : m->actions()) {
            // Submenus are settled first, so the visibility read on the next line is final: a
            // submenu left with nothing to show is hidden and no longer keeps its parent visible.
            ajusta(filho);
            if (filho->isVisible() && !filho->isSeparator()) algum = true;
        }
        // Replaces what the first loop set for the menu itself, so its own screen right does not
        // decide here; a menu with no entries, or with separators only, ends hidden.
        item->setVisible(algum);
    };
    for (QAction* topo : topLevel())
        ajusta(topo);
}
