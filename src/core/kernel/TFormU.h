#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QMdiSubWindow;
class QKeyEvent;

// Base of every window of the program. A window is created through createForm (or Abre_Form), which
// runs its creation handler; the screen number is its Tag. Closing runs FormCloseQuery, then FormClose.
class TForm : public QDialog {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    int Tag = 0; // screen number
    // The current group's rights on this window, resolved when it is created: those of its screen (Tag);
    // a window without a screen of its own takes those of the window it is opened from (Janela_Abridora),
    // and every right when opened from none (the main window's menus).
    bool Perm_Visualiza = false;
    bool Perm_Inclui = false;
    bool Perm_Modifica = false;
    bool Perm_Exclui = false;
    bool Perm_Existe = false;
    // Resolves the rights, then runs FormCreate once; called by createForm and Abre_Form.
    void Create();
    // The window a window created now is opened from: the innermost modal window, else the active
    // top-level window, else the active window of the main window's work area; nullptr for none.
    static TForm* Janela_Abridora();
    bool Created() const { return created_; }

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
    bool freeOnClose_ = false;
    bool keyPreview_ = false;
    const QEvent* lastKey_ = nullptr;
    quint64 lastKeyTime_ = 0;
    int lastKeyCode_ = 0;
    QPointer<QWidget> lastKeyTarget_;
    QPointer<QWidget> keyTarget_;
    bool refused_ = false;
    QString rightsError_; // why the rights could not be read (nothing is granted)
    bool modal_ = false;
    bool closing_ = false;
};

// Creates a window of the class and runs its creation handler.
template <class T, class... Args> T* createForm(Args&&... args) {
    T* f = new T(std::forward<Args>(args)...);
    f->setFreeOnClose(true);
    f->Create();
    return f;
}
