#pragma once

#include "Transaction.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QMdiSubWindow;
class QKeyEvent;

// A right: its kind on the rows of a screen (0 in a declaration: the screen of the window that acts).
struct Direito {
    int tela = 0;
    db::WriteKind tipo = db::WriteKind::Modify;
    bool operator==(const Direito&) const = default;
};

// Base of every window of the program. A window is created through createForm (or Abre_Form), which
// runs its creation handler; the screen number is its Tag. Closing runs FormCloseQuery, then FormClose.
//
// Its rights hold where its writes pass: the transactions it keeps carry it as their guard
// (Direitos_Na_Transacao), so a dataset on them refuses a write its rights refuse, and a window that may
// only view works on read-only transactions. Each user action that writes says what it writes and asks it
// at once (UserAction.h); a transaction that names no guard answers to the window of that action. A write
// no action of the event declared is asked by its own kind. What a viewer may still cause is written apart
// (ViewerWrites.h), the program's own writes on transactions that say so (db::Transaction::setProgramOwn).
class TForm : public QDialog, public db::WriteGuard {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    int Tag = 0; // screen number
    // The current group's rights on this window, resolved when it is created: those of its screen (Tag);
    // a window without a screen of its own takes those of the window it is opened from (its Abridora: the
    // one named, else the window acting), and every right when opened from none (the main window's menus).
    bool Perm_Visualiza = false;
    bool Perm_Inclui = false;
    bool Perm_Modifica = false;
    bool Perm_Exclui = false;
    bool Perm_Existe = false;
    // Resolves the rights, then runs FormCreate once; called by createForm, FormRegistry::create and
    // Abre_Form. `abridora` is the window it is opened from, nullptr for none (the main window).
    void Create(TForm* abridora);
    bool Created() const { return created_; }
    // The window this one was opened from; nullptr when opened from none or when it is gone.
    TForm* Abridora() const { return abridora_; }
    // The window a widget belongs to: the widget itself or its nearest window ancestor; nullptr for none.
    static TForm* Janela_De(QWidget* w);

    // The screen whose rights this window holds: its own (Tag), else its opener's; 0 (every right) when it
    // has neither.
    int Tela_Direitos() const { return telaDireitos_; }
    // db::WriteGuard: a write an action of the event declared goes through; any other is asked by its own
    // kind (Direito_Da_Escrita), told with the rights sentence when refused, and aborts silently.
    bool mayWrite() const override { return Perm_Inclui || Perm_Modifica || Perm_Exclui; }
    void checkWrite(const db::Write& write) override;
    // The right a write made on this window's transactions (or for its action) needs: the screen its
    // statement declared, else this window's, with the write's kind.
    virtual Direito Direito_Da_Escrita(const db::Write& write);
    // Whether the group holds `d` (tela 0: this window's screen), without a word.
    bool Tem_Direito(Direito d) const;
    // The same, telling the user which right is missing (naming the screen when it is not this window's).
    bool Pede_Direito(Direito d) const;
    // Puts a transaction this window writes on under its rights; one it keeps (a member) is put under them
    // again once they are resolved.
    void Direitos_Na_Transacao(db::Transaction& t);

    // The creation handler refused the window (rights): it is never shown.
    bool Refused() const { return refused_; }
    void setRefused() { refused_ = true; }

    // List windows live inside the main window.
    virtual bool IsMdiChild() const { return false; }
    QMdiSubWindow* mdiSubWindow() const;
    // Shown modally through execModal right now.
    bool ShownModal() const { return modal_; }

    // Print forms run their preview here (mode 3 of Abre_Form).
    virtual void RunPreview() {}

    int ShowModal();
    // The window frees itself after closing (Qt's delete-on-close would free a modal window before its
    // caller read the result).
    void setFreeOnClose(bool f) { freeOnClose_ = f; }
    // Closed and about to be freed: the next opening makes a window of its own.
    bool Released() const { return released_; }
    // Closes as the window's own close button does (asks FormCloseQuery).
    bool CloseForm();

    void done(int r) override;

    // Runs a handler, showing a database or other error and swallowing the silent abort; false on failure.
    static bool runGuarded(const std::function<void()>& handler);
    // Without the view right (or with rights that could not be read) the user is told why and the window
    // is refused.
    void checkScreenRights();
    // The help of the screens: the help file, or the offer to download it.
    static void showScreenHelp();

    // Key events of the window's controls reach FormKeyPreview before the control (key preview).
    void setKeyPreview(bool on);
    bool KeyPreview() const { return keyPreview_; }

protected:
    // Return true to consume the key (the control then never sees it).
    virtual bool FormKeyPreview(QKeyEvent*) { return false; }
    // The control the key being previewed was meant for.
    QWidget* KeyTarget() const { return keyTarget_; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    virtual void FormCreate() {}
    virtual void FormShow() {}
    // False keeps the window open.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void release();
    void resolveRights();

    bool created_ = false;
    bool releasePending_ = false;
    bool released_ = false;
    bool freeOnClose_ = false;
    bool keyPreview_ = false;
    const QEvent* lastKey_ = nullptr;
    quint64 lastKeyTime_ = 0;
    int lastKeyCode_ = 0;
    QPointer<QWidget> lastKeyTarget_;
    QPointer<QWidget> keyTarget_;
    bool refused_ = false;
    QPointer<TForm> abridora_;
    QList<QPointer<db::Transaction>> transacoes_;
    QString rightsError_; // why the rights could not be read (nothing is granted)
    int telaDireitos_ = 0;
    bool modal_ = false;
    bool closing_ = false;
};

// Creates a window of the class, opened from `abridora` (nullptr: from none, the main window), and runs its
// creation handler.
template <class T, class... Args> T* createForm(TForm* abridora, Args&&... args) {
    T* f = new T(std::forward<Args>(args)...);
    f->setFreeOnClose(true);
    f->Create(abridora);
    return f;
}
