#pragma once

#include "Query.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class PrincipalMenuRights;
class TFSplash;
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

    // Set when the database update has run: the window is never shown and the program ends.
    bool Sistema_Atualizado = false;

    QMdiArea* MdiArea;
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
    QWidget* Panel_icones; // desktop icons
    QFrame* Panel4;        // contact footer
    QLabel* Lbtel;
    QLabel* Label4;
    QLabel* lbsite;
    QLabel* LBSOFT;
    QLabel* Panel_emp2;
    QFrame* Panel_calendario;
    QLabel* Label_calendario;
    QToolButton* btnMostraResumo;
    QToolButton* btnEscondeResumo;
    QFrame* Panel5; // summary panel
    QToolBar* ToolBar_Atalhos;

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
    void Mostra_Resumo(bool aberto);
    void Grava_Acesso(const Sessao& sessao, bool entrada);
    QList<QAction*> Itens_Com_Titulo(const QString& caption) const;
    // A list window is the active sub-window.
    bool Lista_Ativa() const;
    void Atualiza_Atalho_Finalizar();

    Sessao sessao_;
    QList<PainelStatus*> StatusBar1;
    std::unique_ptr<PrincipalMenuRights> menuRights_;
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
