#pragma once

#include "GroupRowsList.h"

// Which main-menu entries a group has on its button bar and desktop, and in which position; the pass
// copies the main window's enabled entries into the group's rows (mark, update or insert, sweep).
class TFCadHabilitamenus : public GroupRowsList {
    Q_OBJECT
public:
    TFCadHabilitamenus();
    static const ListSpec& Spec();
    // The screen of its menu entry; the window checks the rights of screen 89.
    static constexpr int TelaMenu = 263;

    QToolButton* sbGerarTela;
    db::Query qryhabilita_update;

    void sbGerarTelaClick();
};
