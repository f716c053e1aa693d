/*
 * Shows the description of the record whose key sits in one field of a bound query, and lets the
 * user search for another record, create or edit one, or clear the choice. It has no effect on
 * data until bind() supplies the query. Searching, editing and clearing lead to setChave(), which
 * puts the query into edit, writes the key, reloads the text and emits chaveAlterada.
 * lastSearched_ keeps the last settled text, so leaving the input starts a search only after the
 * user typed something new.
 */
#include "LookupFieldU.h"

#include "CadModeloU.h"
#include "DbError.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "PesquisaU.h"
#include "Query.h"
#include "Transaction.h"

#include <QEvent>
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
    // Without click focus, pressing a button leaves the focus in edLookup, so the search that runs
    // on focus-out does not start ahead of the button's own action.
    for (QToolButton* b : {sbPesquisa, sbNovo, sbLimpa})
        b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(edLookup, 1);
    layout->addWidget(sbLimpa);
    layout->addWidget(sbPesquisa);
    layout->addWidget(sbNovo);
    // The hint belongs to the parent, when there is one, because a child of this widget would be
    // clipped to its area and the hint is placed above it.
    lbDica = new QLabel("Filtro(F3)/Novo(F2)", parent ? parent : this);
    lbDica->setStyleSheet("color: red; font-size: 8pt;");
    lbDica->hide();

    edLookup->installEventFilter(this);
    connect(sbPesquisa, &QToolButton::clicked, this,
            [this] { Pesquisar(edLookup->text().trimmed().isEmpty()); });
    connect(sbNovo, &QToolButton::clicked, this, &TLookupField::IncluiEdita);
    connect(sbLimpa, &QToolButton::clicked, this, &TLookupField::Limpar);
}

void TLookupField::bind(db::Query* owner, const QString& keyField) {
    // Drops the connections to the former query, whose signals would otherwise go on refreshing
    // this widget.
    if (owner_) disconnect(owner_, nullptr, this, nullptr);
    owner_ = owner;
    keyField_ = keyField;
    if (!owner) return;
    connect(owner, &db::Query::currentChanged, this, &TLookupField::Atualiza);
    connect(owner, &db::Query::rowsReset, this, &TLookupField::Atualiza);
    // The signal brings a field index while the binding keeps a name, so the index is looked up
    // again each time.
    connect(owner, &db::Query::fieldChanged, this, [this](int f) {
        if (owner_ && owner_->FindField(keyField_) && owner_->FindField(keyField_)->Index() == f) Atualiza();
    });
    Atualiza();
}

QVariant TLookupField::Chave() const {
    if (!owner_ || !owner_->Active()) return {};
    db::Field* f = owner_->FindField(keyField_);
    return f ? f->Value() : QVariant();
}

void TLookupField::Atualiza() {
    // The write in setChave() can come back here through fieldChanged; skipping it means the
    // description is loaded once, after the write.
    if (updating_) return;
    const QVariant key = Chave();
    QString text;
    if (key.isValid() && key.toString() != "0" && !TabelaDescricao.isEmpty())
        text = Busca_Descricao(TabelaDescricao, CampoDescricao, CampoChaveDescricao, key);
    edLookup->setText(text);
    lastSearched_ = text;
}

// Tells whether the query can be written to now. An Edit() refused with EAbort becomes false,
// other exceptions go up, and a query already in Insert is left as it is.
bool TLookupField::putOwnerInEdit() {
    if (!owner_ || !owner_->Active()) return false;
    if (owner_->State() == db::DataSetState::Browse) {
        try {
            owner_->Edit();
        } catch (const db::EAbort&) {
            return false;
        }
    }
    return owner_->State() == db::DataSetState::Edit || owner_->State() == db::DataSetState::Insert;
}

void TLookupField::setChave(const QVariant& key) {
    if (!putOwnerInEdit()) return;
    updating_ = true;
    owner_->FieldByName(keyField_).setValue(key);
    updating_ = false;
    Atualiza();
    emit chaveAlterada(key);
}

void TLookupField::Pesquisar(bool fromEmptyField) {
    if (!putOwnerInEdit()) return;
    QString text = edLookup->text().trimmed();
    if (text.isEmpty()) {
        text = "*";
        fromEmptyField = true;
    }
    if (fromEmptyField) Pesquisa_Campo_Vazio = true;
    const QVariant result = Pesquisa_Registro(SqlPesquisa.arg(Monta_Like(text)), Colunas, CampoChave,
                                              CampoLocalizar, TituloPesquisa);
    // "0" is the search's answer for no record taken; it leads to the offer to include one.
    if (result.toString() != "0") {
        setChave(result);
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
        edLookup->clear();
        lastSearched_.clear();
        setChave(QVariant());
        edLookup->setFocus();
    }
}

void TLookupField::IncluiEdita() {
    if (ClasseEditor.isEmpty() || !owner_) return;
    TForm* form = FormRegistry::create(ClasseEditor);
    auto* editor = qobject_cast<TFCadModelo*>(form);
    if (!editor) {
        if (form) form->deleteLater();
        return;
    }
    const QVariant key = Chave();
    const bool empty = !key.isValid() || key.toString().isEmpty() || key.toString() == "0";
    editor->Inclusao = empty;
    if (!empty) editor->Cod_Registro = key;
    editor->Qry_Navegacao = &editor->qryTabela;
    editor->PanelBtn1->hide();
    if (Prepara_Editor) Prepara_Editor(editor);
    // The editor may be destroyed while Abre_Form runs, and Chave_Salva must not be read from it
    // then.
    QPointer<TFCadModelo> guard(editor);
    Abre_Form(editor, 2);
    if (!guard) return;
    const QVariant saved = editor->Chave_Salva;
    if (owner_ && owner_->transaction() && owner_->transaction()->InTransaction())
        owner_->transaction()->CommitRetaining();
    // A saved key of 42 is written as it is; 0, a negative number or a value that is no number
    // empties the field.
    setChave(saved.toInt() > 0 ? saved : QVariant());
}

void TLookupField::Limpar() {
    edLookup->clear();
    lastSearched_.clear();
    // With LimpaSoTexto set, the key in the record stays and just the shown text goes.
    if (!LimpaSoTexto) setChave(QVariant());
}

bool TLookupField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edLookup) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_F3) {
                edLookup->clear();
                Pesquisar(true);
                return true;
            }
            if (k->key() == Qt::Key_F2 || (k->key() == Qt::Key_Insert && sbNovo->isVisible())) {
                IncluiEdita();
                return true;
            }
            // Typing puts the record into edit.
            if (!k->text().isEmpty() && k->text()[0].isPrint()) putOwnerInEdit();
        } else if (event->type() == QEvent::FocusIn) {
            // Puts the hint above the input, flush with its right edge: for a width of 200 and a
            // hint of 120 by 14, the point is (80, -14), then mapped to the hint's parent.
            const QPoint p = mapTo(lbDica->parentWidget(), QPoint(width() - lbDica->sizeHint().width(),
                                                                  -lbDica->sizeHint().height()));
            lbDica->move(p);
            lbDica->raise();
            lbDica->show();
        } else if (event->type() == QEvent::FocusOut) {
            lbDica->hide();
            const QString text = edLookup->text().trimmed();
            if (!text.isEmpty() && text != lastSearched_) {
                // A single match is taken without the notice.
                Pesquisa_Campo_Vazio = true;
                Pesquisar(false);
                Pesquisa_Campo_Vazio = false;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
