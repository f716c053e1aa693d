/*
 * Carries a window from creation to release and holds its writes to the rights of its screen.
 * Create resolves the rights before FormCreate runs, and checkWrite later measures writes against
 * them, ending a refused one with an abort that runGuarded swallows. Closing by code, by a dialog
 * result or by the close button leads to the same sequence of FormCloseQuery, FormClose, hiding
 * and release. The flags closing_, modal_ and releasePending_ keep that sequence from running
 * twice and from freeing a modal window too early.
 */
#include "TFormU.h"

#include "AllOrNothing.h"
#include "AvisoAposAcao.h"
#include "DatabaseRefusal.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModalRunner.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "Query.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

TForm::TForm(QWidget* parent) : QDialog(parent) {
    FormRegistry::formCreated(this);
}

TForm::~TForm() {
    // The QPointer is null for a transaction already destroyed, and the comparison leaves alone
    // one that has since been given another guard.
    for (const QPointer<db::Transaction>& t : transacoes_)
        if (t && t->guard() == this) t->setGuard(nullptr);
    FormRegistry::formDestroyed(this);
}

void TForm::Create(TForm* abridora) {
    // Set before any handler runs, so a second call, even one made from inside FormCreate, does
    // nothing.
    if (created_) return;
    created_ = true;
    // Opened with no opener named while a window acts: it works for that window, never with every right.
    if (!abridora) abridora = dynamic_cast<TForm*>(db::ActingGuard::current());
    // A window without a screen that was its own opener would copy its own unresolved rights.
    abridora_ = abridora != this ? abridora : nullptr;
    resolveRights();
    for (const QPointer<db::Transaction>& t : transacoes_)
        if (t) t->setGuard(this);
    // what its creation writes answers to its own rights, within the action that opens it
    db::ActingGuard acting(this, false);
    // Not wrapped in runGuarded, so an exception from the creation handler reaches whoever called
    // Create.
    FormCreate();
}

void TForm::Direitos_Na_Transacao(db::Transaction& t) {
    t.setGuard(this);
    transacoes_.removeAll(nullptr);
    if (!transacoes_.contains(&t)) transacoes_.append(&t);
}

TForm* TForm::Janela_De(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* f = qobject_cast<TForm*>(w)) return f;
    return nullptr;
}

void TForm::resolveRights() {
    telaDireitos_ = Tag;
    // With Tag 0 and an opener holding screen 12, telaDireitos_ becomes 12 and the flags are
    // copied once; later changes in the opener are not followed. Without a created opener, the
    // lookup below runs with screen 0.
    if (Tag == 0 && abridora_ && abridora_->Created()) {
        // The window works for its opener: it may do there what its opener may.
        telaDireitos_ = abridora_->Tela_Direitos();
        Perm_Visualiza = abridora_->Perm_Visualiza;
        Perm_Inclui = abridora_->Perm_Inclui;
        Perm_Modifica = abridora_->Perm_Modifica;
        Perm_Exclui = abridora_->Perm_Exclui;
        Perm_Existe = abridora_->Perm_Existe;
        return;
    }
    Perm_Visualiza = Perm_Inclui = Perm_Modifica = Perm_Exclui = Perm_Existe = false;
    try {
        Verifica_Permissao(Tag, Perm_Visualiza, Perm_Inclui, Perm_Modifica, Perm_Exclui, Perm_Existe);
    } catch (const std::exception& e) {
        // Rights that cannot be read grant nothing; a window that checks them says why.
        Perm_Visualiza = Perm_Inclui = Perm_Modifica = Perm_Exclui = Perm_Existe = false;
        rightsError_ = QString::fromUtf8(e.what());
    }
}

Direito TForm::Direito_Da_Escrita(const db::Write& write) {
    return {write.screen ? write.screen : telaDireitos_, write.kind};
}

bool TForm::Tem_Direito(Direito d) const {
    // Zero stands for this window's screen and is replaced before comparing. If telaDireitos_ is
    // 12, a right with tela 0 or 12 is answered from the flags resolved at creation, while tela 30
    // is looked up on each call.
    if (d.tela == 0) d.tela = telaDireitos_;
    bool view = false, insert = false, modify = false, remove = false, rowExists = false;
    if (d.tela == telaDireitos_) {
        insert = Perm_Inclui;
        modify = Perm_Modifica;
        remove = Perm_Exclui;
    } else {
        Verifica_Permissao(d.tela, view, insert, modify, remove, rowExists);
    }
    return d.tipo == db::WriteKind::Insert ? insert : d.tipo == db::WriteKind::Modify ? modify : remove;
}

bool TForm::Pede_Direito(Direito d) const {
    // Replaced here as well as in Tem_Direito, which works on its own copy. Otherwise a 0 would
    // fail the comparison below and the message would try to name screen 0.
    if (d.tela == 0) d.tela = telaDireitos_;
    if (Tem_Direito(d)) return true;
    Mensagem(d.tela == telaDireitos_ ? Msg_Sem_Direito(d.tipo)
                                     : Msg_Sem_Direito_Tela(d.tipo, Nome_Tela(d.tela)),
             MessageKind::Alerta);
    return false;
}

void TForm::checkWrite(const db::Write& write) {
    const Direito d = Direito_Da_Escrita(write);
    // A write the current action declared passes without a further question. An undeclared one
    // inside an action is reported, but the report does not stop it: the right asked below
    // decides.
    if (db::ActionScope::covered(d.tela, d.tipo)) return;
    if (db::ActionScope::current())
        db::reportUndeclaredWrite(
            QString("%1: %2 na tela %3 fora do que a ação declarou (%4)")
                .arg(QString::fromLatin1(metaObject()->className()), Msg_Sem_Direito(d.tipo),
                     QString::number(d.tela),
                     write.query ? write.query->SQL().simplified().left(200) : QStringLiteral("?")));
    if (!Pede_Direito(d)) db::Abort();
}

QMdiSubWindow* TForm::mdiSubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

int TForm::ShowModal() {
    modal_ = true;
    int r = 0;
    {
        // the actions of the window's own loop tell what they committed as they end
        aviso_pos_acao::LacoModal laco;
        // If the window closes inside this loop, release() sees modal_ still set and just notes
        // releasePending_; the deletion is scheduled after the loop has returned.
        r = ui::execModal(this);
    }
    modal_ = false;
    // Released once control is back in the caller's event loop, so the caller still reads its fields.
    if (releasePending_) {
        released_ = true;
        deleteLater();
    }
    return r;
}

void TForm::release() {
    if (!freeOnClose_) return;
    if (modal_)
        releasePending_ = true;
    else {
        released_ = true;
        deleteLater();
    }
}

bool TForm::CloseForm() {
    // True while a close is already under way, so a handler that calls CloseForm again gets false
    // instead of a second round.
    if (closing_) return false;
    if (!FormCloseQuery()) return false;
    closing_ = true;
    FormClose();
    QMdiSubWindow* sub = mdiSubWindow();
    QDialog::done(QDialog::Rejected);
    // Closing the MDI frame also closes the widget inside it, which brings control back to
    // closeEvent. closing_ must still be set then, so that the event is accepted without asking
    // FormCloseQuery again.
    if (sub) sub->close();
    release();
    // Cleared because a window without freeOnClose_ lives on and may be shown and closed again.
    closing_ = false;
    return true;
}

// QDialog's accept and reject arrive here, so a dialog button or Escape also passes
// FormCloseQuery. Unlike CloseForm, which ends with Rejected, this keeps the caller's result.
void TForm::done(int r) {
    if (closing_) {
        QDialog::done(r);
        return;
    }
    if (!FormCloseQuery()) return;
    closing_ = true;
    FormClose();
    QMdiSubWindow* sub = mdiSubWindow();
    QDialog::done(r);
    if (sub) sub->close();
    release();
    closing_ = false;
}

void TForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window, and must not run FormShow again.
    if (!e->spontaneous()) runGuarded([this] { FormShow(); });
}

void TForm::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    // The event is refused first because CloseForm does the hiding itself; if FormCloseQuery says
    // no, the window simply stays open.
    e->ignore();
    CloseForm();
}

void TForm::setKeyPreview(bool on) {
    // The filter sits on the application because keys are delivered to the focused control, not to
    // this window. eventFilter therefore sees the events of other windows too and has to sort them
    // out.
    if (on == keyPreview_) return;
    keyPreview_ = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (keyPreview_ && event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Only keys meant for this window's own controls (not a message box it opened); a window inside the
        // main window's MDI area shares its top-level window.
        if ((w == this || isAncestorOf(w)) && w->window() == window()) {
            // An ignored key travels up to the parents: preview it once, at the control.
            auto* k = static_cast<QKeyEvent*>(event);
            // Example: a line edit ignores a key and Qt offers the same event to its parent;
            // pointer, time and key match and the parent is an ancestor of the last target, so it
            // is skipped. The pointer alone would not do, since a later event can reuse the
            // address.
            const bool seen = k == lastKey_ && k->timestamp() == lastKeyTime_ && k->key() == lastKeyCode_ &&
                              lastKeyTarget_ && w != lastKeyTarget_ && w->isAncestorOf(lastKeyTarget_);
            if (!seen) {
                lastKey_ = k;
                lastKeyTime_ = k->timestamp();
                lastKeyCode_ = k->key();
                lastKeyTarget_ = w;
                // KeyTarget() gives the control during FormKeyPreview and null after it returns.
                keyTarget_ = w;
                const bool consumed = FormKeyPreview(k);
                keyTarget_ = nullptr;
                if (consumed) return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace {

const QString kSemTela =
    "Tela não gerada para este grupo de usuário, para gerar a tela acesse o menu \"Sistema - "
    "Permissões Grupo de Usuários\" selecione o grupo de usuário desejado e clique em \"Gerar "
    "Telas\" !";
const QString kSemVisualizacao =
    "Usuário sem acesso de \"Visualização\" desta tela, para gerar a permissão é necessário logar no sistema "
    "como administrador e acessar o menu \"Sistema - Permissões Grupo de Usuários\" selecione o grupo de "
    "usuário desejado e libere o acesso a esta tela!";

} // namespace

bool TForm::runGuarded(const std::function<void()>& handler) {
    // the outermost action tells, once it ends, what its commits left to tell
    aviso_pos_acao::AcaoGuardada acao;
    // The handlers are tried from top to bottom, so the abort and the database error must stay
    // ahead of std::exception. An exception of another type is not caught here.
    try {
        handler();
        return true;
    } catch (const db::EAbort&) {
    } catch (const db::DbError& e) {
        DatabaseRefusal::tell(e);
    } catch (const std::exception& e) {
        // every error of ours carries its text in what()
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
    }
    return false;
}

void TForm::checkScreenRights() {
    // Tested first because unreadable rights also leave every flag false, and the user would
    // otherwise be told that the screen was not generated. Either refusal sets the result to
    // Rejected and marks the window as refused.
    if (!rightsError_.isEmpty()) {
        Mensagem(rightsError_, MessageKind::Erro);
        setResult(QDialog::Rejected);
        setRefused();
        return;
    }
    if (Perm_Visualiza) return;
    Mensagem(Perm_Existe ? kSemVisualizacao : kSemTela, MessageKind::Alerta);
    setResult(QDialog::Rejected);
    setRefused();
}

void TForm::showScreenHelp() {
    os::OsServices& os = os::OsServices::current();
    const QString file = os.programFolder() + "/ajuda_" + Nome_Sistema_Curto + ".chm";
    if (QFileInfo::exists(file)) {
        os.openDocument(file);
        return;
    }
    // Any answer other than Nao opens the download address.
    if (Confirma(
            "Ajuda (Help) do Sistema não instalado para baixar o help do " + Nome_Sistema_Curto +
            " Clique em Sim\rCaso não deseje baixar clique em não. Obs: Deve estar conectado a internet para "
            "baixar o instalador da Ajuda (Help).") != Answer::Nao)
        os.openDocument(Endereco_Ajuda);
}
