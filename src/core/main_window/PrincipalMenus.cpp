/*
 * Turns the entry table into the actions of the menu bar, runs a chosen entry and decides at login
 * which entries can be used. Monta_Menu links an action to its table row in entradas_, and
 * Executa_Item goes back through that link whether the click came from the menu, a toolbar button
 * or a desktop icon. Configura_Menus needs the menu, menuRights_ and the user's globals in place.
 * Two states stay apart: what the rights allow, read by Habilitado, and a mark for entries whose
 * window is not registered.
 */
#include "PrincipalU.h"

#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtModeloU.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "PrincipalImages.h"
#include "PrincipalMenuRights.h"
#include "PrincipalMenuTable.h"
#include "TFormU.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

// The main menu: built from its table, its entries' actions, and the set-up for the logged-in user.

namespace {

const char* const SQL_DIREITOS_GRUPO =
    "select NUM_TELA, VISUALIZA from TBL_PERMISSAO where CH_COD_GRUPO = :grupo";

const char* const kClasse = "Classe";
// Marks an entry greyed out for want of its window alone, so that the state its rights gave it can
// be brought back.
const char* const kSemJanela = "SemJanela";

const QString MSG_VENDAS_ABERTA = "Tela de \"Vendas Consolidadas\" aberta, para abrir esta tela de "
                                  "\"Orçamento de Vendas\" feche primeiro a "
                                  "tela de \"Vendas Consolidadas\"!!!";
const QString MSG_ORCAMENTOS_ABERTA = "Tela de \"Orçamento de Vendas\" aberta, para abrir esta tela de "
                                      "\"Vendas Consolidadas\" feche primeiro a "
                                      "tela de \"Orçamento de Vendas\"!!!";

// Desktop programs tried in order; the first that starts is used.
const QStringList kCalculadoras = {"gnome-calculator", "kcalc", "mate-calc", "galculator", "xcalc"};
const QStringList kTocadores = {"totem", "vlc", "rhythmbox", "celluloid", "mpv"};

} // namespace

// Walks the table once, with donos as a stack of open menus. For levels 0, 1, 0: the first submenu
// goes on the bar and donos becomes {bar, menu}; the level 1 entry goes into that menu; the next
// level 0 entry cuts donos back to {bar}.
void TFPrincipal::Monta_Menu() {
    // The menu open at each level; level 0 is the menu bar.
    QList<QWidget*> donos{menuBar()};
    for (const MenuEntry& e : Tabela_Menu()) {
        // Drops the menus deeper than this entry. An entry may lie at most one level below an open
        // submenu: a bigger jump would leave a null owner here.
        donos.resize(e.nivel + 1);
        QWidget* dono = donos[e.nivel];
        const QString legenda = QString::fromUtf8(e.legenda).replace("%1", Termo_Profissionais);
        QAction* a = nullptr;
        if (e.acao == MenuAction::Submenu) {
            auto* menu = new QMenu(legenda, dono);
            // A submenu is represented by its own action, so name, tag and visibility are handled
            // below as for a plain entry.
            a = menu->menuAction();
            donos << menu;
        } else {
            const bool separador = e.acao == MenuAction::Separator;
            a = new QAction(separador ? QString() : legenda, dono);
            a->setSeparator(separador);
        }
        dono->addAction(a);
        if (e.acao == MenuAction::Separator) {
            // Separators get no name, tag or row in entradas_, so lookups by those pass them over.
            a->setVisible(e.inicio != MenuStart::Hidden);
            continue;
        }
        a->setObjectName(e.nome);
        setTag(a, e.tela);
        // Kept for menu bar entries too: the toolbar buttons and desktop icons draw their picture
        // from it.
        a->setProperty("Imagem", e.imagem);
        // The menu bar shows captions only.
        if (e.imagem >= 0 && e.nivel > 0) a->setIcon(QIcon(Imagem_Atalho(e.imagem)));
        if (*e.tecla) a->setShortcut(QKeySequence(QString::fromLatin1(e.tecla)));
        if (*e.classe) a->setProperty(kClasse, QString::fromLatin1(e.classe));
        const bool oculta = e.inicio == MenuStart::Hidden || e.inicio == MenuStart::Support ||
                            e.inicio == MenuStart::InvisibleEnabled;
        a->setVisible(!oculta);
        // Off and InvisibleEnabled start enabled like Normal; the later set-up decides about them.
        // Habilitado reads back the state stored here.
        PrincipalMenuRights::setEnabledState(a, e.inicio != MenuStart::Hidden &&
                                                    e.inicio != MenuStart::Support &&
                                                    e.inicio != MenuStart::Disabled);
        // Points into the table itself, so the table must outlive the window.
        entradas_.insert(a, &e);
        if (e.acao != MenuAction::Submenu)
            connect(a, &QAction::triggered, this, [this, a] { Executa_Item(a); });
    }
    // Sistema1 must be a submenu in the table, since its action is used without a test for null.
    Sistema1 = findChild<QAction*>("Sistema1")->menu();
    Logoff1 = findChild<QAction*>("Logoff1");
    FinalizarPrograma1 = findChild<QAction*>("FinalizarPrograma1");
    FormRegistry::watch(this, [this] { Atualiza_Itens_Sem_Janela(); });
}

// An action without a row in entradas_ does nothing.
void TFPrincipal::Executa_Item(QAction* action) {
    const MenuEntry* e = entradas_.value(action);
    if (!e) return;
    TForm::runGuarded([&] { Executa_Entrada(*e); });
}

void TFPrincipal::Executa_Entrada(const MenuEntry& e) {
    const QString classe = QString::fromLatin1(e.classe);
    const QString argumento = QString::fromLatin1(e.argumento);
    switch (e.acao) {
    case MenuAction::Form:
        Abre_Form(classe, e.modo, nullptr);
        break;
    case MenuAction::Contact:
        Abre_Contatos(argumento);
        break;
    case MenuAction::Sale:
        Abre_Vendas(argumento);
        break;
    case MenuAction::OneTime:
        Rotina_Unica(classe, argumento);
        break;
    case MenuAction::CloseAll:
        FechaMDIs();
        break;
    case MenuAction::QuickBackup:
        FechaMDIs();
        Abre_Form(classe, e.modo, nullptr);
        break;
    case MenuAction::TileHorizontal:
        Lado_a_Lado(Qt::Horizontal);
        break;
    case MenuAction::TileVertical:
        Lado_a_Lado(Qt::Vertical);
        break;
    case MenuAction::Cascade:
        MdiArea->cascadeSubWindows();
        break;
    case MenuAction::Calculator:
        Inicia_Programa(kCalculadoras);
        break;
    case MenuAction::MediaPlayer:
        Inicia_Programa(kTocadores);
        break;
    case MenuAction::Logoff:
        Logoff1Click();
        break;
    case MenuAction::Quit:
        FinalizarPrograma1Click();
        break;
    // Listed instead of a default, so that a compiler can warn about a MenuAction added without a
    // case.
    case MenuAction::Submenu:
    case MenuAction::Separator:
    case MenuAction::None:
        break;
    }
}

// With no list open, one of this kind is created; if the list is the active window, it is closed
// and replaced; if it is open behind another window, it just comes forward.
void TFPrincipal::Abre_Contatos(const QString& tipo) {
    Tipo_Contato = tipo;
    // The list is told its kind as well: it keeps it for the contacts it adds, whatever the menu
    // chooses later.
    auto novaLista = [&] {
        TForm* f = FormRegistry::create("TFLtCliente", nullptr,
                                        [&](TForm* l) { l->setProperty("Tipo_Contato", tipo); });
        if (f) Abre_Form(f, 1);
    };
    // A QPointer, because closing the list below may delete it.
    QPointer<TForm> aberta = FormRegistry::findLive("TFLtCliente");
    const QMdiSubWindow* ativa = MdiArea->activeSubWindow();
    if (aberta && ativa && ativa->widget() == aberta) {
        // The active list is replaced by one of the new kind.
        if (auto* lista = qobject_cast<TFLtModelo*>(aberta.data()))
            lista->Btn_SairClick();
        else
            aberta->CloseForm();
        if (aberta && aberta->isVisible()) return; // it refused to close
        novaLista();
    } else if (aberta) {
        // Brought forward with the kind it was shown with.
        Abre_Form("TFLtCliente", 1, nullptr);
    } else {
        novaLista();
    }
}

// One mode of the sales list may be open at a time, told by Modo_Venda_Aberta, which is empty when
// none is. With "2" open, asking for "2" brings it forward and asking for "1" shows
// MSG_VENDAS_ABERTA.
void TFPrincipal::Abre_Vendas(const QString& modo) {
    if (Modo_Venda_Aberta.isEmpty()) {
        Modo_Lista_Venda = modo;
        TForm* f = FormRegistry::create("TFLtVenda", nullptr,
                                        [&](TForm* v) { v->setProperty("Modo_Venda", modo.toInt()); });
        if (f) Abre_Form(f, 1);
    } else if (Modo_Venda_Aberta == modo) {
        Abre_Form("TFLtVenda", 1, nullptr);
    } else {
        Mensagem(modo == "1" ? MSG_VENDAS_ABERTA : MSG_ORCAMENTOS_ABERTA, MessageKind::Informacao);
    }
}

void TFPrincipal::Rotina_Unica(const QString& classe, const QString& item) {
    bool ok = false;
    const int feita = Modulo->Le_Config(item, "0").trimmed().toInt(&ok);
    // " 1 " counts as done after trimming; "0", an empty value or text that is no number lets the
    // routine open.
    if (ok && feita == 1) {
        Mensagem("Rotina já executada", MessageKind::Informacao);
        return;
    }
    Abre_Form(classe, 2, nullptr);
}

void TFPrincipal::Inicia_Programa(const QStringList& candidatos) {
    // A missing program is not reported.
    for (const QString& programa : candidatos)
        if (os::OsServices::current().startDetached(programa)) return;
}

void TFPrincipal::Lado_a_Lado(Qt::Orientation orientation) {
    // The active window first, then the others by their last activation.
    QList<QMdiSubWindow*> janelas;
    // Qt lists the latest activated window last, hence the walk backwards below.
    const QList<QMdiSubWindow*> historia = MdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = historia.crbegin(); it != historia.crend(); ++it)
        if ((*it)->isVisible() && !(*it)->isMinimized()) janelas << *it;
    // Also keeps n from being zero in the divisions below.
    if (janelas.isEmpty()) return;
    const QRect area = MdiArea->viewport()->rect();
    const int n = int(janelas.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* sub = janelas[i];
        if (sub->isMaximized()) sub->showNormal();
        if (orientation == Qt::Horizontal) {
            // Both edges are rounded from the full height, so the rows leave no gap: height 100
            // with three windows gives edges 0, 33, 66, 100 and heights 33, 33, 34.
            const int topo = area.height() * i / n;
            sub->setGeometry(0, topo, area.width(), area.height() * (i + 1) / n - topo);
        } else {
            const int esquerda = area.width() * i / n;
            sub->setGeometry(esquerda, 0, area.width() * (i + 1) / n - esquerda, area.height());
        }
    }
}

// What the rights allow, which can be true while the action itself is greyed out for want of its
// window.
bool TFPrincipal::Habilitado(const QAction* action) {
    return PrincipalMenuRights::enabledState(action);
}

bool TFPrincipal::Sem_Janela(const QAction* action) {
    return action && action->property(kSemJanela).toBool();
}

// Undoes Desabilita_Itens_Sem_Janela: a marked entry loses the mark and returns to the state its
// rights gave it.
void TFPrincipal::Libera_Itens_Sem_Janela() {
    for (QAction* a : Itens_Menu())
        if (Sem_Janela(a)) {
            a->setProperty(kSemJanela, false);
            a->setEnabled(Habilitado(a));
        }
}

// Greys out entries that the rights allow but whose class is not registered. Entries without a
// class, such as the calculator, are passed over. The stored right is left alone.
void TFPrincipal::Desabilita_Itens_Sem_Janela() {
    for (QAction* a : Itens_Menu()) {
        const QString classe = a->property(kClasse).toString();
        if (classe.isEmpty() || !Habilitado(a) || FormRegistry::has(classe)) continue;
        a->setProperty(kSemJanela, true);
        a->setEnabled(false);
    }
}

void TFPrincipal::Atualiza_Itens_Sem_Janela() {
    // Before the first set-up the entries keep the state they were built with.
    if (!menusConfigurados_) return;
    // Releasing first lets an entry whose window has since been registered come back; those still
    // without one are marked again.
    Libera_Itens_Sem_Janela();
    Desabilita_Itens_Sem_Janela();
}

int TFPrincipal::Tag(const QAction* action) {
    return PrincipalMenuRights::tag(action);
}

void TFPrincipal::setTag(QAction* action, int screen) {
    PrincipalMenuRights::setTag(action, screen);
}

// menuRights_ is created after Monta_Menu, so this cannot be called while the menu is being built.
QList<QAction*> TFPrincipal::Itens_Menu() const {
    return menuRights_->items();
}

QList<QAction*> TFPrincipal::Itens_Com_Titulo(const QString& caption) const {
    return menuRights_->itemsWithCaption(caption);
}

// Runs at the first login and again after a change of user. It starts over from the built state,
// so that nothing of the previous user's rights remains.
void TFPrincipal::Configura_Menus() {
    Libera_Itens_Sem_Janela();
    menuRights_->startFromBuiltState();
    Desabilita_Menus_Edicao();
    menusConfigurados_ = true;

    if (Login_Suporte_Ativo) {
        // No group rights and no shortcuts: the toolbar keeps only its fixed button.
        menuRights_->showSupportItems();
        Limpa_Atalhos();
        Desabilita_Itens_Sem_Janela();
        return;
    }

    menuRights_->restrictOrdinaryUser();
    // A true answer moves the shortcuts to the top ("S"); otherwise they stay at the left ("E").
    // Monta_Barra_Atalhos reads this value, so it is set first.
    Posicao_Menu_Atalhos = Verifica_Permissao_Item(0, Cod_Grupo, "menuesquerdo") ? "S" : "E";
    Monta_Barra_Atalhos();
    // Here a true answer turns the icons off.
    Icones_Desktop = Verifica_Permissao_Item(0, Cod_Grupo, "menudesktop") ? "N" : "S";
    Monta_Icones_Desktop();
    Aplica_Direitos_Menu(Verifica_Permissao_Item(0, Cod_Grupo, "menuoculto"));
    // Comes last because it looks at the entries the rights have left enabled.
    Desabilita_Itens_Sem_Janela();
}

void TFPrincipal::Desabilita_Menus_Edicao() {
    menuRights_->disableEditionItems();
}

// Maps a screen number to its view right: "X" gives true, any other text false. If a screen has
// two rows, the one read later wins.
QHash<int, bool> TFPrincipal::Direitos_Grupo() const {
    QHash<int, bool> direitos;
    db::Transaction t(&Modulo->Conect);
    db::Query q(&Modulo->Conect, &t);
    q.setSQL(SQL_DIREITOS_GRUPO);
    q.ParamByName("grupo").setAsInteger(Cod_Grupo);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        direitos.insert(q.FieldByName("NUM_TELA").AsInteger(), q.FieldByName("VISUALIZA").AsString() == "X");
    q.Close();
    t.Commit();
    return direitos;
}

void TFPrincipal::Aplica_Direitos_Menu(bool ocultar) {
    menuRights_->applyScreenRights(Direitos_Grupo(), ocultar);
}

bool TFPrincipal::Lista_Ativa() const {
    const QMdiSubWindow* sub = MdiArea->activeSubWindow();
    return sub && qobject_cast<const TFLtModelo*>(sub->widget());
}

void TFPrincipal::Atualiza_Atalho_Finalizar() {
    // While a list is the active window its own Ctrl+F closes it; the program's shortcut steps aside.
    FinalizarPrograma1->setShortcut(Lista_Ativa() ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_F));
}
