#pragma once

#include "Query.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class PrincipalMenuRights;
class TFSplash;
struct MenuEntry;
namespace ui {
class GradientHeader;
}

// The company name as last shown in the status bar.
inline QString Nome_Empresa;
// Menu options of the group, kept for the shortcut toolbar ("E" left, "S" top) and desktop icons ("S"/"N").
inline QString Posicao_Menu_Atalhos = "E";
inline QString Icones_Desktop = "S";
// Selector for the routines and backup windows: "TBL_PECA" at start, "S" at the weekly close.
inline QString Rotina_Selecionada;

// The program's MDI frame: every list window opens inside it. Creation checks for pending database
// updates; the first show asks for the login and sets the window up for the user; closing runs the weekly
// safety routines and writes the exit row of the access log.
class TFPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPrincipal(QWidget* parent = nullptr);
    ~TFPrincipal() override;

    // Set when the database update has run, or the database is newer than the program: the window is
    // never shown and the program ends.
    bool Sistema_Atualizado = false;

    QMdiArea* MdiArea;
    QFrame* CoolBar_principal; // the title strip: the title and, on top, the shortcut toolbar
    ui::GradientHeader* Panel_titulo;
    QLabel* lblTitulo;
    QFrame* pnPrincipal; // the desktop behind the list windows, shown while the title is "Principal"
    QFrame* Panel_ico;
    QLabel* imgFoto; // company photo
    QLabel* Image1;  // desktop picture
    QLabel* lb_sistema_logo;
    QLabel* Label1;
    QLabel* LBNOME_SISTEMA;
    QLabel* lbdesc_comp;
    QLabel* lb_desc_comp;
    QFrame* Panel4; // contact footer
    QLabel* Lbtel;
    QLabel* Label4;
    QLabel* lbsite;
    QLabel* LBSOFT;
    QLabel* Panel_emp2;
    QFrame* Panel_calendario; // the calendar strip on the right
    QLabel* Label_calendario;
    QLabel* Image4;
    QLabel* Image3;

    // Summary panel: its title strip, the body and its links.
    QFrame* Panel5 = nullptr;
    ui::GradientHeader* Panel_resumo_titulo;
    QLabel* Label12;
    QToolButton* SpeedButton3; // show and refresh
    QToolButton* SpeedButton4; // collapse
    QFrame* Panel7 = nullptr;
    QToolButton* SpeedButton5; // "Atualiza Resumo"
    QLabel* lbcompromisso;
    QLabel* lbOsarceber;
    QLabel* lbOsaemAberto;
    QLabel* lbVendaReceber;
    QLabel* lbCompraPagar;
    QFrame* Panel13;
    QLabel* Image6;
    QFrame* Panel17;
    QLabel* Image8;
    QFrame* Panel15;
    QLabel* Image7;

    // Shortcut toolbar: on the left ("E") or in panel_menus of the title strip ("S").
    QToolBar* ToolBar_Atalhos;
    QWidget* panel_menus;
    QToolButton* btn_FinalizarPrograma;
    QMenu* PopupMenu_icones_geral;

    // The main menu, built from its table (PrincipalMenuTable).
    QMenu* Sistema1;
    QAction* Logoff1;
    QAction* FinalizarPrograma1;

    db::Query qry_exec_rotinas;
    db::Query qry_scripts_execrotinas;

    void FormCreate();
    // The start sequence: login, reminders, menus for the user, access log, pending routines.
    void FormShow();
    void FormActivate();
    void FechaMDIs();
    void Logoff1Click();
    void FinalizarPrograma1Click();
    void btn_copiabancoClick();

    // Lays the visible desktop icons out for the desktop's width.
    void btn_ordena_icones_desktopClick();
    // Summary panel: show and refresh, collapse.
    void SpeedButton3Click();
    void SpeedButton4Click();
    void Desabilitarimagemdefundo1Click();
    void Habilitarimagemdefundo1Click();
    // The desktop's popup menu at a screen position.
    void Abre_Popup_Desktop(const QPoint& global);

    // Status bar panels 1 to 3 as drawn: company name, user name, today's long date.
    QString Texto_Painel(int panel) const;
    // Reads the company name again and repaints the status bar.
    void Atualiza_StatusBar();
    bool Resumo_Aberto() const;
    // A user is logged in (or the start without login named one).
    bool Sessao_Ativa() const { return sessao_.ativa; }

    // Ends the program at an outside request (a signal): modal windows are left, the weekly routines and
    // their questions are skipped, the exit row is written.
    Q_INVOKABLE void Encerra_Externo();

    // Menu entries carry their screen number as the property "Tag"; 0 is none.
    static int Tag(const QAction* action);
    static void setTag(QAction* action, int screen);
    // Every entry of the menu bar, menus before their entries.
    QList<QAction*> Itens_Menu() const;
    // An entry's own enabled state, whether visible or not.
    static bool Habilitado(const QAction* action);
    // An entry disabled only because the window it opens is not registered (it carries the property
    // "SemJanela"); it takes its own state once the window registers.
    static bool Sem_Janela(const QAction* action);
    // Runs what the entry does, whatever its enabled state (toolbar buttons and desktop icons).
    void Executa_Item(QAction* action);

    // "Janelas": side by side as horizontal strips (one above the other) or vertical ones.
    void Lado_a_Lado(Qt::Orientation orientation);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class PainelStatus;
    struct Sessao {
        bool ativa = false;
        bool suporte = false;
        QString nome;
        int codigo = 0;
    };

    void FormClose();
    void Monta_Desktop();
    bool Efetua_Login();
    void Inicia_Sessao();
    void Textos_Fixos();
    void Configura_Agenda();
    void Monta_Menu();
    void Executa_Entrada(const MenuEntry& entry);
    void Abre_Contatos(const QString& tipo);
    void Abre_Vendas(const QString& modo);
    void Rotina_Unica(const QString& classe, const QString& item);
    void Inicia_Programa(const QStringList& candidatos);
    // Entries whose window is not registered are disabled apart from their own state.
    void Libera_Itens_Sem_Janela();
    void Desabilita_Itens_Sem_Janela();
    void Atualiza_Itens_Sem_Janela();
    void Configura_Menus();
    void Desabilita_Menus_Edicao();
    void Monta_Barra_Atalhos();
    void Monta_Icones_Desktop();
    void Aplica_Direitos_Menu(bool ocultar);
    void Rotina_Pecas();
    void Rotinas_Unicas();
    void Rotinas_Seguranca();
    void Versao();
    void Esquema();
    friend class TFCadEmpresa; // shows the stored photo again when it closes
    void Carrega_Foto();
    void Monta_Resumo(QWidget* central);
    void Monta_Calendario(QWidget* central);
    void Monta_Popup_Desktop();
    void Estado_Resumo(bool aberto);
    // The calendar strip's colour while the mouse is over it, and otherwise.
    void Cor_Calendario(bool ativa);
    void Atualiza_Resumo();
    void Altura_Faixa(bool superior);
    void Posiciona_Barra(bool superior);
    void Limpa_Atalhos();
    // An entry a button or icon may open: usable by some login and its window registered.
    bool Item_Utilizavel(const QAction* action) const;
    void Clique(QWidget* widget, std::function<void()> acao);
    // The group's view rights by screen (no row: no right).
    QHash<int, bool> Direitos_Grupo() const;
    // The first entry with the screen (not 0) and the component name of a row of TBL_HABILITA_BOTOESMENU.
    QAction* Item_Da_Linha(int tela, const QString& nome) const;
    void Grava_Acesso(const Sessao& sessao, bool entrada);
    QList<QAction*> Itens_Com_Titulo(const QString& caption) const;
    // A list window is the active sub-window.
    bool Lista_Ativa() const;
    void Atualiza_Atalho_Finalizar();

    Sessao sessao_;
    QList<PainelStatus*> StatusBar1;
    std::unique_ptr<PrincipalMenuRights> menuRights_;
    QHash<const QAction*, const MenuEntry*> entradas_;
    bool menusConfigurados_ = false;
    // Desktop icons by name ("panel_" + entry), in ascending desktop order.
    QList<QPointer<QWidget>> icones_;
    QHash<QObject*, std::function<void()>> cliques_;
    QHBoxLayout* corpoDesktop_ = nullptr;
    QPointer<TFSplash> splash_;
    bool mostrado_ = false;
    bool iniciado_ = false;
    bool fechado_ = false;
    bool encerramentoExterno_ = false;
};

// Creates the main window and runs its creation; empty when the database update ended the program.
std::unique_ptr<QWidget> Cria_Principal();
// Makes TFPrincipal the main window of the start-up.
void Registra_Principal();
