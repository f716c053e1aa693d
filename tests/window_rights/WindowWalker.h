#pragma once

#include "FormRegistry.h"
#include "ModalRunner.h"
#include "Prompter.h"
#include "TFormU.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>

// Works a window as a user who tries everything: its inputs filled with valid values first, then every key of
// the record actions, every grid's row strip, every enabled button on every page (and every entry of the
// menus they pop up), those that delete last and the delete keys after them, every grid (a click, a double
// click, Enter, Insert, Delete, a typed character) and every input (a typed character, then Ctrl+S). A window
// one of these opens modally is worked the same way, one level deep; a window of the registry's own (worked
// in its own case), a preview and any dialog of the system are closed as they come, given up on as a user
// would: nothing pending is saved.
class WindowWalker {
public:
    // `onlyCreating` names the buttons and menu entries that make new rows: given, only they, the keys that
    // make a new record (Insert, Ctrl+N) and Insert on the grids are pressed, and nothing is typed.
    explicit WindowWalker(std::function<bool(const QObject*)> onlyCreating = {})
        : onlyCreating_(std::move(onlyCreating)) {
        ui::clearModalDrivers();
        ui::setModalDriversActive(true);
        ui::setUnexpectedModalHandler([this](QDialog* w) { onModal(w); });
        // Dialogs that do not go through the program's modal runner (the system's file dialogs) and menus
        // left open are closed as a user would close them.
        sweeper_.setInterval(50);
        QObject::connect(&sweeper_, &QTimer::timeout, [this] { sweep(); });
        sweeper_.start();
    }
    ~WindowWalker() {
        sweeper_.stop();
        ui::setUnexpectedModalHandler({});
        ui::clearModalDrivers();
        ui::setModalDriversActive(false);
    }
    // Without typing (a clerk's walk): nothing is typed blind, the record stays as its case opened it, and
    // the keys and buttons that start a new record come after the other buttons and the deletions.
    void setTyping(bool typing) { typing_ = typing; }
    // Called on the window walked before its deletions, as a clerk opens the record again before deleting it.
    void setBeforeDeleting(std::function<void(QWidget*)> f) { beforeDeleting_ = std::move(f); }

    WindowWalker(const WindowWalker&) = delete;
    WindowWalker& operator=(const WindowWalker&) = delete;

    // Works `w` (shown) until everything was tried or it closed.
    void walk(QWidget* w) {
        // left on every way out: a window that closes mid-walk frees an address the next window may take
        walking_.insert(w);
        percorre(w);
        walking_.remove(w);
    }

private:
    void percorre(QWidget* w) {
        QPointer<QWidget> janela(w);
        static const std::pair<int, Qt::KeyboardModifiers> teclas[] = {
            {Qt::Key_Insert, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier},
            {Qt::Key_F2, Qt::NoModifier},     {Qt::Key_F3, Qt::NoModifier},
            {Qt::Key_F4, Qt::NoModifier},     {Qt::Key_F5, Qt::NoModifier},
            {Qt::Key_F6, Qt::NoModifier},     {Qt::Key_F7, Qt::NoModifier},
            {Qt::Key_F8, Qt::NoModifier},     {Qt::Key_F9, Qt::NoModifier},
            {Qt::Key_F10, Qt::NoModifier},    {Qt::Key_F11, Qt::NoModifier},
            {Qt::Key_F12, Qt::NoModifier},    {Qt::Key_N, Qt::ControlModifier},
            {Qt::Key_E, Qt::ControlModifier}, {Qt::Key_S, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier}};
        static const std::pair<int, Qt::KeyboardModifiers> apagam[] = {{Qt::Key_Delete, Qt::NoModifier},
                                                                       {Qt::Key_D, Qt::ControlModifier}};
        // values in its inputs first, as a user fills a window before pressing its buttons
        if (!onlyCreating_ && typing_) preenche(janela);
        const auto novoRegistro = [](int tecla, Qt::KeyboardModifiers mods) {
            return tecla == Qt::Key_Insert || (tecla == Qt::Key_N && mods == Qt::ControlModifier);
        };
        for (const auto& [tecla, mods] : teclas) {
            if (!vivo(janela)) return;
            if (onlyCreating_ && tecla != Qt::Key_Insert && tecla != Qt::Key_N) continue;
            if (!typing_ && novoRegistro(tecla, mods)) continue;
            QTest::keyClick(janela, Qt::Key(tecla), mods);
        }
        for (const QPointer<QWidget>& faixa : collect<QWidget>(janela)) {
            if (!vivo(janela)) return;
            if (faixa && faixa->inherits("RowButtons") && mostra(faixa, janela)) linhas(faixa);
        }
        // what deletes the window's rows goes last, so that the other buttons still find them
        for (const bool apagando : {false, true}) {
            if (apagando && beforeDeleting_ && depth_ == 0 && vivo(janela)) beforeDeleting_(janela);
            for (const QPointer<QAbstractButton>& b : collect<QAbstractButton>(janela)) {
                if (!vivo(janela)) return;
                if (!b || apaga(b) != apagando) continue;
                if (b->parent() && b->parent()->inherits("RowButtons")) continue;
                if (!typing_ && novo(b)) continue;
                if (pressable(b) && mostra(b, janela) && b->isEnabled()) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    menus();
                }
            }
        }
        for (const auto& [tecla, mods] : apagam) {
            if (!vivo(janela)) return;
            if (!onlyCreating_) QTest::keyClick(janela, Qt::Key(tecla), mods);
        }
        if (!typing_) {
            for (const QPointer<QAbstractButton>& b : collect<QAbstractButton>(janela)) {
                if (!vivo(janela)) return;
                if (b && novo(b) && pressable(b) && mostra(b, janela) && b->isEnabled())
                    QTest::mouseClick(b, Qt::LeftButton);
            }
            for (const auto& [tecla, mods] : teclas)
                if (vivo(janela) && novoRegistro(tecla, mods)) QTest::keyClick(janela, Qt::Key(tecla), mods);
            if (vivo(janela)) QTest::keyClick(janela, Qt::Key_Escape);
        }
        for (const QPointer<QAbstractItemView>& g : collect<QAbstractItemView>(janela)) {
            if (!vivo(janela)) return;
            if (g && mostra(g, janela) && g->isEnabled()) grade(g);
        }
        for (const QPointer<QWidget>& e : collect<QWidget>(janela)) {
            if (!vivo(janela) || onlyCreating_ || !typing_) break;
            if (e && editavel(e) && mostra(e, janela)) digita(janela, e);
        }
    }

public:
    // The buttons and entries that close the window: pressed by its closing, not by the walk.
    static bool closes(const QObject* o) {
        static const QSet<QString> nomes{"spFechar",  "Btn_Sair", "SpeedButton1", "sbFechar", "spSair",
                                         "btnFechar", "sbSair",   "btnSair",      "BitBtn2"};
        if (nomes.contains(o->objectName())) return true;
        QString texto;
        if (auto* b = qobject_cast<const QAbstractButton*>(o)) texto = b->text();
        if (auto* a = qobject_cast<const QAction*>(o)) texto = a->text();
        texto.remove('&');
        return texto == "Fechar" || texto == "Sair" || texto == "Cancelar" || texto == "Canc.";
    }

    QStringList modalsShown;
    // Windows that would not close when given up on, hidden by the walk.
    QStringList forcedShut;

private:
    static bool vivo(const QPointer<QWidget>& w) { return w && w->isVisible(); }

    bool pressable(const QObject* o) const { return onlyCreating_ ? onlyCreating_(o) : !closes(o); }

    // A button that starts a new record.
    static bool novo(const QAbstractButton* b) {
        QString texto = b->text();
        texto.remove('&');
        return b->objectName() == QLatin1String("spIncluir") || texto == QLatin1String("Incluir") ||
               texto == QLatin1String("Novo");
    }

    // A button that deletes rows or empties a list.
    static bool apaga(const QAbstractButton* b) {
        QString texto = b->text();
        texto.remove('&');
        return b->objectName().contains(QLatin1String("xclu"), Qt::CaseInsensitive) ||
               texto.startsWith(QLatin1String("Excluir")) || texto.startsWith(QLatin1String("Limpar"));
    }

    template <class W> static QList<QPointer<W>> collect(QWidget* w) {
        QList<QPointer<W>> out;
        for (W* c : w->findChildren<W*>())
            if (c->window() == w->window()) out << c;
        return out;
    }

    // Brings the page holding `c` forward, as a user clicks its tab; false when it cannot be seen.
    static bool mostra(QWidget* c, QWidget* janela) {
        for (QWidget* p = c; p && p != janela; p = p->parentWidget()) {
            auto* pilha = qobject_cast<QStackedWidget*>(p->parentWidget());
            auto* abas = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
            if (!abas) continue;
            const int i = abas->indexOf(p);
            if (i < 0 || !abas->isTabEnabled(i) || !abas->isTabVisible(i)) return false;
            if (abas->currentIndex() != i) abas->setCurrentIndex(i);
        }
        return c->isVisible();
    }

    static bool editavel(QWidget* e) {
        if (!e->isEnabled()) return false;
        if (auto* l = qobject_cast<QLineEdit*>(e))
            return !l->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(l->parentWidget()) &&
                   !qobject_cast<QComboBox*>(l->parentWidget());
        if (auto* s = qobject_cast<QAbstractSpinBox*>(e)) return !s->isReadOnly();
        if (auto* t = qobject_cast<QPlainTextEdit*>(e)) return !t->isReadOnly();
        if (auto* t = qobject_cast<QTextEdit*>(e)) return !t->isReadOnly();
        return qobject_cast<QComboBox*>(e) != nullptr;
    }

    // Each empty one-line input gets "5" (a valid amount, count or key), each choice another entry, a
    // different one for each choice of the window (the two accounts of a transfer differ).
    void preenche(const QPointer<QWidget>& janela) {
        int escolhas = 0;
        for (const QPointer<QWidget>& e : collect<QWidget>(janela)) {
            if (!vivo(janela)) return;
            if (!e || !editavel(e) || !mostra(e, janela)) continue;
            QPointer<QWidget> alvo(e);
            e->setFocus();
            if (auto* c = qobject_cast<QComboBox*>(e)) {
                if (c->count() < 2) continue;
                // the n-th choice moves n entries on, round the list: two choices of one list end apart
                const int alvoIndice = (std::max(0, c->currentIndex()) + ++escolhas) % int(c->count());
                const Qt::Key tecla = alvoIndice < c->currentIndex() ? Qt::Key_Up : Qt::Key_Down;
                for (int i = std::abs(alvoIndice - c->currentIndex()); i > 0 && alvo && vivo(janela); --i)
                    QTest::keyClick(alvo, tecla);
            } else if (auto* l = qobject_cast<QLineEdit*>(e); !l || l->text().trimmed().isEmpty()) {
                QTest::keyClick(e, Qt::Key_5);
            }
        }
    }

    void digita(const QPointer<QWidget>& janela, QWidget* e) {
        QPointer<QWidget> alvo(e);
        e->setFocus();
        QTest::keyClick(e, qobject_cast<QComboBox*>(e) ? Qt::Key_Down : Qt::Key_5);
        if (alvo && vivo(janela)) QTest::keyClick(alvo, Qt::Key_S, Qt::ControlModifier);
    }

    void grade(QAbstractItemView* g) {
        QPointer<QAbstractItemView> v(g);
        if (!g->model() || g->model()->rowCount() == 0) return;
        const QModelIndex primeiro = g->model()->index(0, 0);
        const QPoint ponto = g->visualRect(primeiro).center();
        if (onlyCreating_) {
            v->setFocus();
            QTest::keyClick(v, Qt::Key_Insert);
            return;
        }
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponto);
        if (!v || !v->isVisible()) return;
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponto);
        for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Insert), int(Qt::Key_Delete), int(Qt::Key_5)}) {
            if (!v || !v->isVisible()) return;
            v->setFocus();
            QTest::keyClick(v, Qt::Key(tecla));
        }
    }

    // A grid's row strip, as a user works it: the row shown deleted, edited and saved, then a new row saved,
    // each row left pending cancelled before the next (only the new row when making rows is all).
    void linhas(QWidget* faixa) {
        QPointer<QWidget> f(faixa);
        const char* ordem[] = {"excluir", "editar", "salvar", "cancelar", "incluir", "salvar", "cancelar"};
        for (const char* nome : ordem) {
            if (!f || !f->isVisible()) return;
            for (QAbstractButton* b : f->findChildren<QAbstractButton*>())
                if (b->objectName().endsWith(QLatin1String(nome)) && b->isEnabled() &&
                    (!onlyCreating_ || (qstrcmp(nome, "excluir") != 0 && qstrcmp(nome, "editar") != 0))) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    break;
                }
        }
    }

    // Every entry of the menus a button popped up (or ran), one after the other.
    void menus() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) {
                entradas(m, pendentes_);
                m->close();
            }
        const QList<QPointer<QAction>> acoes = pendentes_;
        pendentes_.clear();
        for (const QPointer<QAction>& a : acoes)
            if (a && a->isEnabled() && pressable(a)) a->trigger();
    }
    static void entradas(QMenu* m, QList<QPointer<QAction>>& acoes) {
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            if (a->menu())
                entradas(a->menu(), acoes);
            else
                acoes << a;
        }
    }

    void onModal(QDialog* w) {
        modalsShown << w->metaObject()->className();
        const auto* f = qobject_cast<TForm*>(w);
        const bool registrada = f && FormRegistry::has(w->metaObject()->className()) &&
                                (w->inherits("TFCadModelo") || w->inherits("TFLtModelo"));
        if (depth_ >= 1 || registrada || w->inherits("TFPreview") || w->inherits("TFPreviewMatricial"))
            return;
        ++depth_;
        walk(w);
        --depth_;
    }

    void sweep() {
        // a menu run on its own loop: its entries wait for the click that opened it to end
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) {
                entradas(m, pendentes_);
                m->close();
            }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || walking_.contains(modal)) {
            esperando_ = nullptr;
            return;
        }
        // the program's windows come to the driver; anything else still open after a while is closed
        if (modal != esperando_) {
            esperando_ = modal;
            ticks_ = 0;
            return;
        }
        if (++ticks_ < 4) return;
        // a user who gives up closes it without saving; one that will not close even so is hidden, and named
        if (ticks_ >= 20) {
            forcedShut << modal->metaObject()->className();
            modal->hide();
            return;
        }
        GivingUp naoSalva;
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->close();
    }

    // While a window left open is closed, its questions are answered "Não" (its Esc answer where it has no
    // "Não"): its pending changes are dropped rather than saved again. The texts still reach the test's own.
    class GivingUp : public ui::Prompter {
    public:
        GivingUp() : antes_(ui::Prompter::install(this)) {}
        ~GivingUp() override { ui::Prompter::install(antes_); }
        ui::PromptAnswer ask(const ui::Prompt& p) override {
            ui::PromptAnswer a = antes_ ? antes_->ask(p) : ui::PromptAnswer{};
            const qsizetype nao = p.buttons.indexOf(QStringLiteral("Não"));
            a.button = nao >= 0 ? int(nao) : p.escapeButton;
            return a;
        }

    private:
        ui::Prompter* antes_;
    };

    std::function<bool(const QObject*)> onlyCreating_;
    QTimer sweeper_;
    QSet<QWidget*> walking_;
    QList<QPointer<QAction>> pendentes_;
    QPointer<QWidget> esperando_;
    int ticks_ = 0;
    int depth_ = 0;
    bool typing_ = true;
    std::function<void(QWidget*)> beforeDeleting_;
};
