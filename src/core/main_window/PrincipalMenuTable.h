#pragma once

#include <span>

// How an entry of the main menu starts, before the set-up for the login.
enum class MenuStart {
    Normal,          // enabled and visible; the group's view right decides
    Hidden,          // disabled and invisible: no login sees it
    Disabled,        // disabled, visible: only the support login sees it, greyed out
    Off,             // enabled, then switched off by this edition's set-up
    Support,         // only the support login sees it (invisible and disabled for the others)
    InvisibleEnabled // invisible but enabled: shown only where entries without rights are hidden
};

// What an entry does when chosen.
enum class MenuAction {
    Submenu,
    Separator,
    Form,        // Abre_Form(classe, modo)
    Contact,     // the contact list of the kind in `argumento`
    Sale,        // the sales list in the mode of `argumento` ("1" quotes, "2" consolidated)
    OneTime,     // the routine window `classe`, unless the configuration item `argumento` says it ran
    CloseAll,    // closes every child window
    QuickBackup, // closes every child window, then `classe`
    TileHorizontal,
    TileVertical,
    Cascade,
    Calculator,
    MediaPlayer,
    Logoff,
    Quit,
    None
};

// One entry of the main menu. `nivel` 0 is the menu bar; an entry belongs to the last entry above it
// one level up. `nome` is the component name (kept in TBL_HABILITA_BOTOESMENU.NOME_MENUREAL); "%1" in a
// caption is the worker term.
struct MenuEntry {
    int nivel;
    const char* nome;
    const char* legenda;
    int tela;
    int imagem; // index of Imagem_Atalho; -1 none
    const char* tecla;
    MenuStart inicio;
    MenuAction acao;
    const char* classe;
    int modo;
    const char* argumento;
};

// The whole menu tree, in order.
std::span<const MenuEntry> Tabela_Menu();
