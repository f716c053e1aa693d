#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QWidget;

// The main menu set up for one login, as pure logic over the menu bar's action tree: the edition's
// switched-off entries, the support entries, the entries ordinary users may not use and the group's
// screen rights. Entries carry their screen number as the property "Tag" (0: none).
class PrincipalMenuRights {
public:
    // `menuBar` holds the top-level entries (a QMenuBar, or any widget with actions); they are read at
    // each call, so entries added later count.
    explicit PrincipalMenuRights(QWidget* menuBar);

    static int tag(const QAction* action);
    static void setTag(QAction* action, int screen);
    // An entry's own enabled state, apart from its visibility (an invisible QAction always reads as
    // disabled). Entries never set through setEnabledState read as QAction::isEnabled.
    static bool enabledState(const QAction* action);
    static void setEnabledState(QAction* action, bool enabled);

    // Every entry of the tree, menus before their entries, each once.
    QList<QAction*> items() const;
    // Entries whose caption, without its '&', is `caption`.
    QList<QAction*> itemsWithCaption(const QString& caption) const;

    // The first call keeps every entry's visible and enabled state as built; each later call puts them
    // back, so a login never inherits the last one's set-up.
    void startFromBuiltState();

    // The entries this edition switches off, by object name.
    void disableEditionItems() const;
    // The support login: its entries visible and enabled; no group rights apply.
    void showSupportItems() const;
    // Any other login: the support-only entries disabled or hidden.
    void restrictOrdinaryUser() const;
    // The group's screen rights (screen -> VISUALIZA is "X"; a missing screen has no right). An entry
    // already disabled is hidden. Disable mode greys out an entry without the right; hide mode hides it,
    // then shows a menu only while one of its entries other than a separator is visible.
    void applyScreenRights(const QHash<int, bool>& rights, bool hide) const;

private:
    struct SavedState {
        QPointer<QAction> item;
        bool visible;
        bool enabled;
    };

    QList<QAction*> topLevel() const;

    QPointer<QWidget> menuBar_;
    QList<SavedState> saved_;
    bool hasSaved_ = false;
};
