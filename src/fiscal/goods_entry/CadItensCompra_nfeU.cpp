/*
 * Edits one goods-entry line directly in the document's qryItensCompra record, so saving copies
 * nothing back. The constructor lays a DocumentLineEditor over that record and connects its hooks:
 * choosing a product fetches a price, and a request to post goes to postLine. The record must
 * already be in insert or edit state when the dialog is shown, because FormShow reads that state
 * to decide how Ctrl+S will behave. While the code moves the focus itself, salvando_ keeps
 * postLine from acting.
 */
#include "CadItensCompra_nfeU.h"

#include "CadCompra_nfeU.h"
#include "DbCurrencyEdit.h"
#include "DocumentLineEditor.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"
#include "Query.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Both searches offer only products whose SITUACAO is 'A'; they differ in the column that is
// matched and sorted by.
const QString kPesquisaRefEntrada =
    "Select P.REFERENCIA AS Ref,P.CODIGO AS Codigo, P.Nome AS Nome\rFROM TBL_PRODUTO P\r"
    "WHERE P.REFERENCIA LIKE %1\r      AND P.SITUACAO = 'A'\rORDER BY P.REFERENCIA";
const QString kPesquisaNomeEntrada =
    "Select P.REFERENCIA AS Ref,P.CODIGO AS Codigo, P.Nome AS Nome\rFROM TBL_PRODUTO P\r"
    "WHERE P.NOME LIKE %1\r      AND P.SITUACAO = 'A'\rORDER BY P.NOME";

// Built on the first call and then shared by every dialog, so nothing that belongs to a single
// document may go in here.
const DocumentLineEditor::Config& entryLineConfig() {
    static const DocumentLineEditor::Config config = [] {
        DocumentLineEditor::Config c;
        c.lookups = {
            {"edRef", "Ref.", "REFERENCIA", kPesquisaRefEntrada, "Ref;Nome", "Filtro(F3)", false, true},
            {"edProduto", "Produto", "NOME", kPesquisaNomeEntrada, "Ref;Nome", "Filtro(F3)/Novo(F2)", false,
             true}};
        c.price = "VL_UNIT";
        c.costs = {"VL_FRETE", "VL_SEGURO", "VL_OUTRASDESPESAS"};
        c.total = "VLTOTAL";
        c.totalCaption = "Vl. Total";
        c.memo = "V01_INFADPROD";
        c.memoCaption = "Informações Adicionais";
        return c;
    }();
    return config;
}

} // namespace

// The body calls linha(), so documento must not be null and its line record must already know the
// fields named below.
TFCadItensCompra_nfe::TFCadItensCompra_nfe(TFCadCompra_nfe* documento)
    : TFCadSubModelo(nullptr), documento_(documento) {
    setWindowTitle("Itens da Entrada / Devolução");
    Tag = 0;
    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    editor = new DocumentLineEditor(entryLineConfig(), &linha(), Panel2);
    body->addWidget(editor);
    edRef = editor->lookup("edRef");
    edProduto = editor->lookup("edProduto");
    edRef->CampoLocalizar = "REF";
    dbeQtd = editor->edQtd;
    dbeVlUnit = editor->edPreco;
    dbeVlDesc = editor->edVlDesc;
    // No percentage here; the figures the database computes are only shown.
    editor->edPercDesc->hide();
    // The label is found by its caption, so this literal has to match the editor's text exactly or
    // the label stays visible beside a hidden input.
    for (QLabel* l : editor->findChildren<QLabel*>())
        if (l->text() == "Desc. (%)") l->hide();
    for (ui::DbCurrencyEdit* e : {editor->edVlSemDesc, editor->edVlComDesc, editor->edTotal}) {
        e->link().setReadOnly(true);
        e->setReadOnly(true);
    }
    for (const auto& [field, label] : {std::pair<const char*, const char*>{"QTD", "Qtd."},
                                       {"VL_UNIT", "Vl. Unit."},
                                       {"VL_DESC", "Vl. Desc."},
                                       {"VLSEM_DESC", "Vl. S/ Desc."}})
        linha().FieldByName(field).DisplayLabel = label;
    editor->postLine = [this] { runGuarded([this] { postLine(); }); };

    // Only the product has the include and clear buttons; clearing empties the texts, the line keeps its
    // product.
    edRef->sbNovo->hide();
    edRef->sbLimpa->hide();
    edProduto->LimpaSoTexto = true;
    // Both lookups show the same product; without this the reference text would remain after the
    // name was cleared.
    connect(edProduto->sbLimpa, &QToolButton::clicked, this, [this] { edRef->edLookup->clear(); });
    connect(editor, &DocumentLineEditor::itemChosen, this,
            [this] { runGuarded([this] { produtoEscolhido(); }); });
    // A product taken by its reference, or a new one, moves on to the quantity.
    connect(edRef, &TLookupField::chaveAlterada, this, [this](const QVariant& key) {
        // An invalid key means no product was taken, so the focus stays where it is.
        if (key.isValid()) dbeQtd->setFocus();
    });
    // The lambdas outlive the constructor, so the flag they share is held by a shared_ptr.
    // Prepara_Editor records the opened form's Inclusao property; the click handler uses it once
    // and resets it, so a later click cannot act on an old value.
    auto novo = std::make_shared<bool>(false);
    for (TLookupField* lk : {edRef, edProduto}) {
        lk->Prepara_Editor = [novo](TForm* f) { *novo = f->property("Inclusao").toBool(); };
        connect(lk->sbNovo, &QToolButton::clicked, this, [this, novo] {
            if (*novo) dbeQtd->setFocus();
            *novo = false;
        });
    }

    for (QToolButton* b : {spIncluir, spEditar, spSalvar, spExcluir, spCancelar, spFechar})
        b->hide();
    // Ctrl+S and Ctrl+Z work on the line; Ctrl+N, Ctrl+E and Ctrl+D do nothing.
    for (QAction* a : {acIncluir, acEditar, acExcluir, acSalvar, acCancelar})
        a->setShortcut(QKeySequence());
    spSalvarItem = new QPushButton("Salvar", PanelBtn2);
    spSalvarItem->setObjectName("spSalvar");
    spCancelarItem = new QPushButton("Cancelar", PanelBtn2);
    spCancelarItem->setObjectName("spCancelar");
    // The buttons take no focus: pressing them is no leaving of an amount.
    for (QPushButton* b : {spSalvarItem, spCancelarItem}) {
        b->setFocusPolicy(Qt::NoFocus);
        PanelBtn2->layout()->addWidget(b);
    }
    connect(spSalvarItem, &QPushButton::clicked, this, [this] { runGuarded([this] { spSalvarClick(); }); });
    connect(spCancelarItem, &QPushButton::clicked, this,
            [this] { runGuarded([this] { spCancelarClick(); }); });
}

TFCadItensCompra_nfe::~TFCadItensCompra_nfe() = default;

// Needs a living document: documento_ turns null when that window is destroyed, which is why
// FormClose tests it before coming here.
db::Query& TFCadItensCompra_nfe::linha() {
    return documento_->qryItensCompra;
}

// The methods that post or cancel ask this first, so a line already back in browse state is left
// alone.
bool TFCadItensCompra_nfe::editando() {
    const db::DataSetState s = linha().State();
    return s == db::DataSetState::Insert || s == db::DataSetState::Edit;
}

// ---- showing and closing ----

void TFCadItensCompra_nfe::FormShow() {
    TFCadSubModelo::FormShow();
    // Remembered now because the record's state stops telling: once an amount of a new line is
    // left, postLine posts it and reopens it, so the state is Edit, yet Ctrl+S must still go on to
    // another line.
    novaLinha_ = linha().State() == db::DataSetState::Insert;
    for (TLookupField* lk : {edRef, edProduto})
        lk->sbNovo->setEnabled(FormRegistry::has(lk->ClasseEditor));
    editor->showItem();
    edRef->edLookup->setFocus();
}

void TFCadItensCompra_nfe::FormClose() {
    // a line never posted is dropped; a posted one keeps its stored values
    runGuarded([this] {
        // After a save the record is in browse state, so this cancels nothing that was stored.
        if (documento_ && editando()) linha().Cancel();
    });
    TFCadSubModelo::FormClose();
}

// The modifiers must be exactly Ctrl, so Ctrl+Shift+S goes to the base. N, E and D return true to
// end here instead of reaching the base's handling.
bool TFCadItensCompra_nfe::FormKeyDown(QKeyEvent* e) {
    if (e->modifiers() != Qt::ControlModifier) return TFCadSubModelo::FormKeyDown(e);
    switch (e->key()) {
    case Qt::Key_S:
        Salva_Continua();
        return true;
    case Qt::Key_Z:
        Desfaz();
        return true;
    case Qt::Key_N:
    case Qt::Key_E:
    case Qt::Key_D:
        return true;
    default:
        return TFCadSubModelo::FormKeyDown(e);
    }
}

// ---- the line ----

void TFCadItensCompra_nfe::postLine() {
    // With salvando_ set, the focus is being moved by Salva_Continua, which does its own posting.
    if (salvando_ || !editando()) return;
    linha().Post();
    // Post ends in browse state; reopening the same row lets the inputs go on editing it.
    linha().Edit();
}

// Replaces the line's unit price with the product's PRECOCOMPRA, even one already typed. Without a
// key, with key 0 or with no matching product, the price stays as it is.
void TFCadItensCompra_nfe::produtoEscolhido() {
    const QVariant key = linha().FieldByName("CHPRODUTO").Value();
    if (!editando() || !key.isValid() || key.toLongLong() == 0) return;
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL("select PRECOCOMPRA from TBL_PRODUTO where CODIGO = :COD");
    q.ParamByName("COD").setValue(key);
    q.Open();
    if (!q.IsEmpty()) linha().FieldByName("VL_UNIT").setAsMoney(q.Fields(0).AsMoney());
    q.Close();
    commitRetaining();
}

void TFCadItensCompra_nfe::Salva_Continua() {
    // Ctrl+S does not move the focus by itself, so an amount still being typed is left
    // deliberately before the line is posted.
    if (dbeQtd->hasFocus() || dbeVlUnit->hasFocus()) {
        // the move posts nothing: the save below does, once
        salvando_ = true;
        dbeVlDesc->setFocus();
        salvando_ = false;
    }
    Registro_Alterado = 1;
    if (editando()) linha().Post();
    if (!novaLinha_) {
        CloseForm();
        return;
    }
    // the focus first: leaving an amount must not post the fresh, empty line
    salvando_ = true;
    edRef->edLookup->setFocus();
    salvando_ = false;
    linha().Append();
    editor->showItem();
    edRef->edLookup->setFocus();
}

void TFCadItensCompra_nfe::Desfaz() {
    if (!editando()) return;
    // Read before Cancel, which ends the insert state. A new line that postLine has already stored
    // counts as edited here, so it returns to its last posted values instead of being dropped.
    const bool nova = linha().State() == db::DataSetState::Insert;
    linha().Cancel();
    // the dialog stays on its line: a dropped new one is a fresh new one
    if (nova)
        linha().Append();
    else if (!linha().IsEmpty())
        linha().Edit();
    editor->showItem();
}

// If Post throws, CloseForm is not reached and the dialog stays open with the user's input.
void TFCadItensCompra_nfe::spSalvarClick() {
    if (editando()) linha().Post();
    CloseForm();
}

void TFCadItensCompra_nfe::spCancelarClick() {
    if (editando()) linha().Cancel();
    CloseForm();
}
