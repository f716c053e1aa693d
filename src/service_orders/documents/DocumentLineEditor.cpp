/*
 * Builds the inputs of one document line from a Config and ties them to the line query passed in,
 * without holding any posting rule of its own. The constructor makes the value, cost and measure
 * edits through amount(), which also puts each under eventFilter. The filter then tells the edits
 * apart and calls back into the dialog through postLine, priceEntered and priceClicked, so these
 * are set by the dialog after construction. Saving from the window goes through salvaLinha, which
 * gets its post and append steps as arguments. Searches share the global Pesquisa_Campo_Vazio,
 * raised just around the call.
 */
#include "DocumentLineEditor.h"

#include "DbCurrencyEdit.h"
#include "DbMemo.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "NotFoundNotice.h"
#include "Query.h"
#include "RelModeloU.h"
#include "RotinasU.h"
#include "TFormU.h"
#include "Transaction.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

// The Config is copied, but the query is kept as a plain pointer: it stays the caller's and has to
// live as long as these inputs use it.
DocumentLineEditor::DocumentLineEditor(const Config& config, db::Query* line, QWidget* parent)
    : QWidget(parent), config_(config), line_(line) {
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);

    auto* items = new QGridLayout;
    body->addLayout(items);
    int col = 0;
    for (const Lookup& l : config.lookups) {
        auto* lk = new TLookupField(this);
        lk->setObjectName(l.name);
        lk->bind(line, config.itemField);
        lk->SqlPesquisa = l.sql;
        lk->Colunas = l.columns;
        lk->CampoChave = "CODIGO";
        lk->CampoLocalizar = "NOME";
        lk->TituloPesquisa = config.searchCaption;
        lk->Rotulo = l.label;
        lk->TabelaDescricao = config.itemTable;
        lk->CampoDescricao = l.column;
        lk->ClasseEditor = config.itemEditor;
        lk->PerguntaInclusao = l.asks;
        lk->lbDica->setText(l.hint);
        // The label is copied into the handler because `l` refers to the caller's Config, which
        // may be gone when a search fails. Emptying the edit and returning the focus lets the user
        // type the next code at once.
        if (!l.asks)
            lk->NaoEncontrado = [lk, label = l.label] {
                Aviso_Nao_Localizado(label, false);
                lk->edLookup->clear();
                lk->edLookup->setFocus();
            };
        // The state is asked at each search, not now, because the row goes in and out of editing
        // while the window is open.
        if (l.whileEditing) lk->Antes_Pesquisa = [this] { return lineEditing(); };
        connect(lk, &TLookupField::chaveAlterada, this, [this] { emit itemChosen(true); });
        items->addWidget(new QLabel(l.label, this), 0, col);
        items->addWidget(lk, 1, col);
        // A lookup that can include a new item gets three shares of the width: beside two plain
        // ones the split is 1:1:3.
        items->setColumnStretch(col, l.asks ? 3 : 1);
        ++col;
        lookups << lk;
    }

    // Qtd. X Vl. Unit. = Vl. S/ Desc. - Desc. (%) Vl. Desc. = Vl. C/ Desc.
    auto* values = new QGridLayout;
    body->addLayout(values);
    col = 0;
    // put() and sign() each take the next grid column, so the order of the calls below is the
    // order on screen. Captions lie in row 0, inputs and signs in row 1.
    auto put = [&](const QString& caption, QWidget* w, QLabel** captionLabel = nullptr) {
        auto* l = new QLabel(caption, this);
        if (captionLabel) *captionLabel = l;
        values->addWidget(l, 0, col);
        values->addWidget(w, 1, col++);
    };
    auto sign = [&](const QString& s) {
        auto* l = new QLabel(s, this);
        values->addWidget(l, 1, col++);
        return l;
    };
    edQtd = amount(config.quantity);
    lbUnidade = new QLabel(this);
    lbUnidade->setObjectName("lbUnidade");
    auto* qtd = new QWidget(this);
    auto* ql = new QHBoxLayout(qtd);
    ql->setContentsMargins(0, 0, 0, 0);
    ql->addWidget(edQtd);
    ql->addWidget(lbUnidade);
    put("Qtd.", qtd);
    sign("X");
    edPreco = amount(config.price);
    put("Vl. Unit.", edPreco);
    lbIgualPreco = sign("=");
    edVlSemDesc = amount(config.gross);
    put("Vl. S/ Desc.", edVlSemDesc, &lbVlSemDesc);
    sign("-");
    edPercDesc = amount(config.percent);
    edPercDesc->setEnabled(false);
    put("Desc. (%)", edPercDesc);
    edVlDesc = amount(config.discount);
    put("Vl. Desc.", edVlDesc);
    sign("=");
    edVlComDesc = amount(config.net);
    put("Vl. C/ Desc.", edVlComDesc);
    // Without focus these two cannot be typed in, and Tab passes over them.
    for (ui::DbCurrencyEdit* e : {edVlSemDesc, edVlComDesc})
        e->setFocusPolicy(Qt::NoFocus);

    // Without cost columns edCustos stays empty and edTotal null, so code using edTotal has to
    // test it first.
    if (!config.costs.isEmpty()) {
        // + Vl. Frete + Vl. Seguro + Vl. Outras Desp. = Vl. Total Prod.
        auto* costs = new QGridLayout;
        body->addLayout(costs);
        // Captions go with config.costs by position; a fourth cost column would get an empty
        // caption, since value() returns an empty string past the end.
        const QStringList captions = {"Vl. Frete", "Vl. Seguro", "Vl. Outras Desp."};
        col = 0;
        for (int i = 0; i < config.costs.size(); ++i) {
            costs->addWidget(new QLabel("+", this), 1, col++);
            ui::DbCurrencyEdit* e = amount(config.costs[i]);
            costs->addWidget(new QLabel(captions.value(i), this), 0, col);
            costs->addWidget(e, 1, col++);
            edCustos << e;
        }
        costs->addWidget(new QLabel("=", this), 1, col++);
        edTotal = amount(config.total);
        edTotal->setFocusPolicy(Qt::NoFocus);
        costs->addWidget(new QLabel(config.totalCaption, this), 0, col);
        costs->addWidget(edTotal, 1, col);
    }

    if (config.measures) {
        gbMedidas = new QGroupBox(" Proporção (Medidas): ", this);
        gbMedidas->setObjectName("gbMedidas");
        auto* ml = new QGridLayout(gbMedidas);
        const QStringList captions = {"Comprimento", "Largura", "Altura"};
        const QStringList fields = {"COMPRIMENTO", "LARGURA", "ALTURA"};
        // The order length, width, height has to match the flags setMeasures() receives, as both
        // are walked by the same index.
        for (int i = 0; i < 3; ++i) {
            ui::DbCurrencyEdit* e = amount(fields[i], 3);
            ml->addWidget(new QLabel(captions[i], gbMedidas), 0, i);
            ml->addWidget(e, 1, i);
            edMedidas << e;
        }
        sbRecalcula = new QToolButton(gbMedidas);
        sbRecalcula->setObjectName("sbRecalcula");
        sbRecalcula->setText("=");
        sbRecalcula->setToolTip("Recalcular Preço Unitário.");
        ml->addWidget(sbRecalcula, 1, 3);
        body->addWidget(gbMedidas);
    }

    if (!config.memo.isEmpty()) {
        body->addWidget(new QLabel(config.memoCaption, this));
        edMemo = new ui::DbMemo(this);
        edMemo->setObjectName(config.memo);
        edMemo->bind(line, config.memo);
        edMemo->setMaximumHeight(60);
        body->addWidget(edMemo);
    }
    pnInfo = new QWidget(this);
    pnInfo->setObjectName("pnInfo");
    body->addWidget(pnInfo);
}

// The object name is the column name, so changing a column in the Config also changes the name by
// which its edit can be found.
ui::DbCurrencyEdit* DocumentLineEditor::amount(const QString& field, int decimals) {
    auto* e = new ui::DbCurrencyEdit(this);
    e->setObjectName(field);
    e->setDecimals(decimals);
    e->bind(line_, field);
    e->setSelectAllOnEntry(true);
    e->installEventFilter(this);
    return e;
}

TLookupField* DocumentLineEditor::lookup(const QString& name) const {
    for (TLookupField* l : lookups)
        if (l->objectName() == name) return l;
    return nullptr;
}

// Measures, percentage, gross, net and total are left out, so leaving one of them posts nothing.
QList<ui::DbCurrencyEdit*> DocumentLineEditor::amountEdits() const {
    QList<ui::DbCurrencyEdit*> out{edQtd, edPreco, edVlDesc};
    out << edCustos;
    return out;
}

bool DocumentLineEditor::lineEditing() const {
    return line_->State() == db::DataSetState::Insert || line_->State() == db::DataSetState::Edit;
}

void DocumentLineEditor::showItem() {
    for (TLookupField* l : lookups)
        l->Atualiza();
}

// One "S" is enough to show the box and hide the unit beside the quantity. With flags S, S, N the
// length and width are enabled and the height disabled; a missing flag counts as not "S".
void DocumentLineEditor::setMeasures(const QString& sigla, const QStringList& flags) {
    const bool uses = flags.contains("S");
    lbUnidade->setText("[" + sigla + "]");
    lbUnidade->setVisible(!uses);
    if (!gbMedidas) return;
    gbMedidas->setVisible(uses);
    if (!uses) return;
    gbMedidas->setTitle(" Medidas em [" + sigla + "] ");
    for (int i = 0; i < edMedidas.size(); ++i) {
        if (flags.value(i) == "S")
            Habilita_DBEdit(edMedidas[i]);
        else
            Desabilita_DBEdit(edMedidas[i]);
    }
}

// True comes back just for a line that already had a key. False covers a line not being edited, a
// refused post and a new line that was saved, so it must not be read as failure.
bool DocumentLineEditor::salvaLinha(db::Transaction& transaction, const std::function<bool()>& post,
                                    QWidget* next, const std::function<void()>& append) {
    TLookupField* ref = lookup("edReferencia");
    // Text still being typed in the reference has not been searched yet; without this step the
    // line would be posted with the previous item.
    if (ref && ref->edLookup->hasFocus() && !ref->edLookup->text().trimmed().isEmpty()) {
        Pesquisa_Campo_Vazio = true;
        ref->Pesquisar(false);
        Pesquisa_Campo_Vazio = false;
    }
    Registro_Alterado = 1;
    if (!lineEditing()) return false;
    // Read before the post, which may give a new line its key and make it look like an old one.
    // Null and 0 both mean new.
    const db::Field& codigo = line_->FieldByName("CODIGO");
    const bool stored = !codigo.IsNull() && codigo.AsLargeInt() != 0;
    if (!post()) return false;
    if (stored) {
        // Committed before the refresh, so the row read again is the stored one.
        transaction.CommitRetaining();
        line_->Refresh();
        transaction.CommitRetaining();
        return true;
    }
    // the focus first: leaving an amount edit must not post the next, empty row
    next->setFocus();
    // The window stays open on the fresh row, ready for the next item.
    append();
    return false;
}

// Returning true swallows the event, so the edit does not see it; whatever is not decided here
// goes on to the base class.
bool DocumentLineEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<ui::DbCurrencyEdit*>(watched);
    if (!edit) return QWidget::eventFilter(watched, event);
    const bool posts = amountEdits().contains(edit);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (posts && Filtra_Tecla_Numerica(edit, static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::FocusIn: {
        // entering by Tab; a click is told once, by its press
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) break;
        if (edit == edPreco && priceEntered) priceEntered();
        break;
    }
    case QEvent::MouseButtonPress:
        // When priceClicked is set it alone decides a click, and priceEntered is not asked. Its
        // answer is inverted: false from the dialog becomes true here and stops the press.
        if (edit == edPreco && priceClicked) return !priceClicked();
        if (edit == edPreco && priceEntered && !priceEntered()) return true;
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A context menu or a switch to another window takes the focus without the user having
        // finished the amount, so a half-typed line is not posted.
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) break;
        if (posts && lineEditing() && postLine) postLine();
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentLineEditor::Pesquisa_Codigo_Barras(TLookupField* barra) {
    if (barra->edLookup->text().trimmed().isEmpty()) return;
    Pesquisa_Campo_Vazio = true;
    // The destructor clears both globals on every way out, even when the search throws; otherwise
    // later searches would run with the barcode settings.
    struct Reset {
        ~Reset() {
            Pesquisa_Campo_Vazio = false;
            Campo_Barras_Ativo = 0;
        }
    } reset;
    barra->Pesquisar(false);
}
