#pragma once

#include "Transaction.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QMdiSubWindow;
class QKeyEvent;

// Base of every window of the program. A window is created through createForm (or Abre_Form), which
// runs its creation handler; the screen number is its Tag. Closing runs FormCloseQuery, then FormClose.
//
// Its rights hold where its writes pass: the transactions it keeps carry it as their guard
// (Direitos_Na_Transacao), so a dataset on them refuses a write its rights refuse, and a window that may
// only view works on read-only transactions. Any other transaction answers to the window acting
// (Application.h): while one of its events runs, a dataset's write and a statement or procedure that
// writes ask its rights by their kind before they run. What a viewer may still cause is written apart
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

    // db::WriteGuard: the insert, modify and delete rights of this window. A refused write is told with
    // the rights sentence (Msg_Sem_Inclusao, Msg_Sem_Alteracao, Msg_Sem_Exclusao) and aborts silently.
    bool mayWrite() const override { return Perm_Inclui || Perm_Modifica || Perm_Exclui; }
    void checkWrite(const db::Query* query, db::WriteKind kind) override;
    // Puts a transaction this window writes on under its rights; one it keeps (a member) is put under them
    // again once they are resolved.
    void Direitos_Na_Transacao(db::Transaction& t);
    // True when the group has the right for `kind` here; otherwise the user is told and false.
    bool Direito_Escrita(db::WriteKind kind);
    // Runs `work` on a new transaction of the program's database, under this window's rights, and commits
    // it; anything thrown, a db::Abort included, rolls the whole of it back and goes on to the caller.
    void allOrNothingUnderRights(const std::function<void(db::Transaction&)>& work);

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
