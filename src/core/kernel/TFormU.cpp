#include "TFormU.h"

#include "ActingGrant.h"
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
    for (const QPointer<db::Transaction>& t : transacoes_)
        if (t && t->guard() == this) t->setGuard(nullptr);
    FormRegistry::formDestroyed(this);
}

void TForm::Create(TForm* abridora) {
    if (created_) return;
    created_ = true;
    // Opened with no opener named while a window acts: it works for that window, never with every right.
    if (!abridora) abridora = dynamic_cast<TForm*>(db::ActingGuard::current());
    abridora_ = abridora != this ? abridora : nullptr;
    resolveRights();
    for (const QPointer<db::Transaction>& t : transacoes_)
        if (t) t->setGuard(this);
    // what its creation writes answers to its own rights
    db::ActingGuard acting(this);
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
    if (Tag == 0 && abridora_ && abridora_->Created()) {
        // The window works for its opener: it may do there what its opener may.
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

bool TForm::Direito_Escrita(db::WriteKind kind) {
    if (!Direito_Ou_Aviso(kind, Perm_Inclui, Perm_Modifica, Perm_Exclui)) return false;
    // asked by the window's own action: the action is granted as one
    if (db::ActingGuard::current() == this) db::grantAction();
    return true;
}

void TForm::checkWrite(const db::Query* query, db::WriteKind kind) {
    // a write of an action this window was granted as a whole, on a transaction of none of its own
    const bool daAcao = !query || !query->transaction() || query->transaction()->guard() != this;
    if (daAcao && db::ActingGuard::current() == this && db::actionGranted()) return;
    if (!Direito_Ou_Aviso(kind, Perm_Inclui, Perm_Modifica, Perm_Exclui)) db::Abort();
}

void TForm::allOrNothingUnderRights(const std::function<void(db::Transaction&)>& work) {
    allOrNothing(&Modulo->Conect, [&](db::Transaction& t) {
        t.setGuard(this);
        work(t);
    });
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
    if (closing_) return false;
    if (!FormCloseQuery()) return false;
    closing_ = true;
    FormClose();
    QMdiSubWindow* sub = mdiSubWindow();
    QDialog::done(QDialog::Rejected);
    if (sub) sub->close();
    release();
    closing_ = false;
    return true;
}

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
    if (!e->spontaneous()) runGuarded([this] { FormShow(); });
}

void TForm::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    e->ignore();
    CloseForm();
}

void TForm::setKeyPreview(bool on) {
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
            const bool seen = k == lastKey_ && k->timestamp() == lastKeyTime_ && k->key() == lastKeyCode_ &&
                              lastKeyTarget_ && w != lastKeyTarget_ && w->isAncestorOf(lastKeyTarget_);
            if (!seen) {
                lastKey_ = k;
                lastKeyTime_ = k->timestamp();
                lastKeyCode_ = k->key();
                lastKeyTarget_ = w;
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
    if (Confirma(
            "Ajuda (Help) do Sistema não instalado para baixar o help do " + Nome_Sistema_Curto +
            " Clique em Sim\rCaso não deseje baixar clique em não. Obs: Deve estar conectado a internet para "
            "baixar o instalador da Ajuda (Help).") != Answer::Nao)
        os.openDocument(Endereco_Ajuda);
}
