/*
 * Ties a text box to a key field: typed text is searched, the key found is written to the owner's
 * record, and the description of that key is read back into the box. Searching, editing and
 * clearing change the key through setChave alone, which needs the record in edit. The other way
 * round, a refresh of the link goes through followKey to Atualiza. Shared state keeps these paths
 * apart: updating_ turns refreshes away during a write, searching_ stops a nested search, and
 * lastSearched_ keeps a focus change from repeating a search.
 */
#include "LookupFieldU.h"

#include "DbError.h"
#include "EditorRequest.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "PesquisaU.h"
#include "Query.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TLookupField::TLookupField(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    edLookup = new QLineEdit(this);
    edLookup->setObjectName("edLookup");
    sbPesquisa = new QToolButton(this);
    sbPesquisa->setObjectName("sbPesquisa");
    sbPesquisa->setArrowType(Qt::DownArrow);
    sbPesquisa->setToolTip("Pesquisa / Filtro");
    sbNovo = new QToolButton(this);
    sbNovo->setObjectName("sbNovo");
    sbNovo->setText("+");
    sbNovo->setToolTip("Inclui novo registro / edita registro");
    sbLimpa = new QToolButton(this);
    sbLimpa->setObjectName("sbLimpa");
    sbLimpa->setArrowType(Qt::LeftArrow);
    sbLimpa->setToolTip("Limpa o campo");
    // Buttons that take no focus leave it in the edit, so clicking one does not first start the
    // search that runs on leaving the field.
    for (QToolButton* b : {sbPesquisa, sbNovo, sbLimpa})
        b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(edLookup, 1);
    layout->addWidget(sbLimpa);
    layout->addWidget(sbPesquisa);
    layout->addWidget(sbNovo);
    // As a child of the field's parent, the hint can stand outside the field's own rectangle; a
    // child of the field would be clipped to it.
    lbDica = new QLabel("Filtro(F3)/Novo(F2)", parent ? parent : this);
    lbDica->setObjectName("lbDica");
    lbDica->setStyleSheet("color: red; font-size: 8pt;");
    lbDica->setAttribute(Qt::WA_TransparentForMouseEvents);
    lbDica->hide();

    edLookup->installEventFilter(this);
    connect(sbPesquisa, &QToolButton::clicked, this,
            [this] { guarded([this] { Pesquisar(searchText().isEmpty()); }); });
    connect(sbNovo, &QToolButton::clicked, this, [this] { guarded([this] { IncluiEdita(); }); });
    connect(sbLimpa, &QToolButton::clicked, this, [this] { guarded([this] { Limpar(); }); });
    connect(&link(), &ui::FieldLink::refreshNeeded, this, [this] { guarded([this] { followKey(); }); });
}

void TLookupField::guarded(const std::function<void()>& handler) {
    TForm::runGuarded(handler);
}

QWidget* TLookupField::focusTarget() {
    return edLookup;
}

QString TLookupField::searchText() const {
    return TextoPesquisa ? TextoPesquisa(edLookup->text()) : edLookup->text().trimmed();
}

QVariant TLookupField::Chave() const {
    return link().value();
}

void TLookupField::followKey() {
    if (updating_) return;
    const QVariant key = Chave();
    // While the record is edited, only a new key is shown: the text being typed stays.
    const db::Query* q = owner();
    const bool editing =
        q && (q->State() == db::DataSetState::Edit || q->State() == db::DataSetState::Insert);
    // With key 7 shown and new text half typed, a refresh that still brings 7 stops here, while
    // one that brings 9 replaces the text. Outside editing the description is read again even for
    // the same key.
    if (editing && keyShown_ && key == shownKey_) return;
    Atualiza();
}

void TLookupField::Atualiza() {
    if (updating_) return;
    const QVariant key = Chave();
    QString text;
    // A key of 0 counts as no key, and the box is left empty.
    if (key.isValid() && key.toString() != "0" && !TabelaDescricao.isEmpty())
        text = Busca_Descricao(TabelaDescricao, CampoDescricao, CampoChaveDescricao, key);
    edLookup->setText(text);
    // a long description shows its start
    edLookup->setCursorPosition(0);
    // The description counts as already searched, so leaving the box untouched starts no search as
    // long as searchText gives the same text back.
    lastSearched_ = text;
    shownKey_ = key;
    // Without a description table this stays false, so followKey does not skip a refresh on
    // account of an equal key.
    keyShown_ = !TabelaDescricao.isEmpty();
}

bool TLookupField::putOwnerInEdit() {
    db::Query* q = owner();
    if (!q || !q->Active()) return false;
    if (q->State() == db::DataSetState::Browse) {
        try {
            q->Edit();
        } catch (const db::EAbort&) {
            // An abort is a quiet refusal and the caller just stops; other errors pass on to the
            // guard around the handler.
            return false;
        }
    }
    return q->State() == db::DataSetState::Edit || q->State() == db::DataSetState::Insert;
}

void TLookupField::setChave(const QVariant& key) {
    if (!putOwnerInEdit()) return;
    // Writing the field may make the link ask for a refresh, which this flag turns away. It must
    // be down again, after an error too, before Atualiza can do anything; the signal goes out
    // last, when key and text already agree.
    updating_ = true;
    try {
        owner()->FieldByName(link().fieldName()).setValue(key);
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
    Atualiza();
    emit chaveAlterada(key);
}

void TLookupField::Pesquisar(bool fromEmptyField) {
    // One search at a time: the pick list taking the focus is no leaving of the field.
    if (searching_) return;
    if (Antes_Pesquisa && !Antes_Pesquisa()) return;
    if (SqlPesquisa.isEmpty()) return;
    if (!putOwnerInEdit()) return;
    QString text = searchText();
    // An empty box searches for "*" and counts as an empty field whatever the caller passed.
    if (text.isEmpty()) {
        text = "*";
        fromEmptyField = true;
    }
    if (fromEmptyField && !AvisaSelecionado) Pesquisa_Campo_Vazio = true;
    QVariant result;
    searching_ = true;
    try {
        result = Pesquisa_Registro(SqlPesquisa.arg(Monta_Like(text)), Colunas, CampoChave, CampoLocalizar,
                                   TituloPesquisa);
    } catch (...) {
        searching_ = false;
        throw;
    }
    searching_ = false;
    // The result "0" means nothing was chosen; any other result is stored as the key.
    if (result.toString() != "0") {
        setChave(result);
        return;
    }
    if (NaoEncontrado) {
        NaoEncontrado();
        return;
    }
    if (!PerguntaInclusao) {
        // The text was searched: leaving again with it asks nothing more.
        lastSearched_ = searchText();
        edLookup->setFocus();
        return;
    }
    const QString L = Rotulo;
    if (Confirma(L + " não encontrado(a)! Para incluir um(a) novo(a) " + L + " clique em sim !!!\r" +
                 "Caso deseje selecionar um(a) " + L +
                 " já cadastrado(a) clique em não e clique no botão filtro "
                 "(seta para baixo) ao lado do campo " +
                 L + " !!!") == Answer::Sim) {
        IncluiEdita();
    } else {
        // Text, last search and key are cleared together, so the record does not keep a key that
        // the box no longer shows.
        edLookup->clear();
        lastSearched_.clear();
        setChave(QVariant());
        edLookup->setFocus();
    }
}

void TLookupField::IncluiEdita() {
    if (ClasseEditor.isEmpty() || !owner()) return;
    const QVariant key = Chave();
    EditorRequest request;
    // A missing, empty or 0 key opens the editor to insert; a key of 7 opens it on record 7.
    request.inclusao = !key.isValid() || key.toString().isEmpty() || key.toString() == "0";
    request.key = key;
    request.navigateOwnRecord = true;
    request.showNavigation = false;
    request.prepare = Prepara_Editor;
    const EditorResult result = request.open(ClasseEditor, TForm::Janela_De(this));
    if (!result.shown) return;
    db::Query* q = owner();
    // Work already posted on the owner's transaction becomes permanent here and can't be rolled
    // back afterwards; the transaction itself stays open.
    if (q && q->transaction() && q->transaction()->InTransaction()) q->transaction()->CommitRetaining();
    // A saved key that is zero, negative or not a number clears the owner's field, even if it held
    // a key before.
    setChave(result.savedKey.toInt() > 0 ? result.savedKey : QVariant());
}

void TLookupField::Limpar() {
    edLookup->clear();
    // Forgetting the last search lets the same text be searched again when it is retyped.
    lastSearched_.clear();
    if (!LimpaSoTexto) setChave(QVariant());
}

namespace {

// Whether a control a user may click or type into lies in `area` of `host`, leaving out `own`'s.
bool cobreControle(QWidget* host, const QRect& area, const QWidget* own, const QWidget* hint) {
    for (QWidget* w : host->findChildren<QWidget*>()) {
        if (w == hint || w == own || own->isAncestorOf(w) || !w->isVisibleTo(host)) continue;
        // Plain labels and frames may be covered. Buttons may not: they can refuse the focus, as
        // this field's own do, and still be clicked.
        if (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(w)) continue;
        if (QRect(w->mapTo(host, QPoint(0, 0)), w->size()).intersects(area)) return true;
    }
    return false;
}

} // namespace

void TLookupField::mostraDica() {
    // Just above the field's right end, sized to its text; where a control stands there, below the
    // field's right end, else at its right.
    QWidget* host = lbDica->parentWidget();
    lbDica->adjustSize();
    const QSize s = lbDica->size();
    const QRect field(mapTo(host, QPoint(0, 0)), size());
    // QRect's right() and bottom() are the last pixel inside, hence the + 1. For a 200 x 20 field
    // at (100, 50) and a 120 x 14 hint, the places start at (180, 36), (180, 70) and (302, 53).
    const QRect lugares[] = {
        QRect(QPoint(field.right() + 1 - s.width(), field.top() - s.height()), s),
        QRect(QPoint(field.right() + 1 - s.width(), field.bottom() + 1), s),
        QRect(QPoint(field.right() + 3, field.top() + (field.height() - s.height()) / 2), s),
    };
    // If no place is both free and inside the host, the hint goes above the field anyway; mouse
    // clicks pass through it.
    QRect lugar = lugares[0];
    for (const QRect& r : lugares) {
        if (host->rect().contains(r) && !cobreControle(host, r, this, lbDica)) {
            lugar = r;
            break;
        }
    }
    lbDica->setGeometry(lugar);
    lbDica->raise();
    lbDica->show();
}

bool TLookupField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edLookup) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_F3) {
                // Clearing first makes F3 list from "*" whatever was typed.
                edLookup->clear();
                guarded([this] { Pesquisar(true); });
                return true;
            }
            // Insert works only while the "+" button is visible, F2 even when it is hidden. Either
            // way the key goes no further.
            if (k->key() == Qt::Key_F2 || (k->key() == Qt::Key_Insert && sbNovo->isVisible())) {
                guarded([this] { IncluiEdita(); });
                return true;
            }
            // Typing puts the record into edit.
            if (!k->text().isEmpty() && k->text()[0].isPrint()) guarded([this] { putOwnerInEdit(); });
        } else if (event->type() == QEvent::FocusIn) {
            mostraDica();
        } else if (event->type() == QEvent::FocusOut) {
            lbDica->hide();
            // Another window (the pick list, a message) taking the focus is no leaving of the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
            const QString text = searchText();
            // With "Silva" shown and last searched, leaving does nothing; once "Souza" is typed
            // over it, leaving starts a search.
            if (!text.isEmpty() && text != lastSearched_) {
                // A single match is taken without the notice.
                guarded([this] {
                    Pesquisa_Campo_Vazio = !AvisaSelecionado;
                    try {
                        Pesquisar(false);
                    } catch (...) {
                        // The flag outlives this call, so it is lowered on the error path too;
                        // left up, it would affect later searches.
                        Pesquisa_Campo_Vazio = false;
                        throw;
                    }
                    Pesquisa_Campo_Vazio = false;
                });
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
