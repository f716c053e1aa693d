/*
 * Asks which catalogue product an item of the note stands for, and gives the answer as a code, or
 * 0 for a new product. Leaving an edit with changed text, pressing F3 in it or clicking its "..."
 * button all lead to search(), which fills both edits from the product picked. The two large
 * buttons end in answer(), which writes the code into the import window and allows the dialog to
 * close. The two Search records tie each edit to its label, its column and the text last accepted
 * in it.
 */
#include "CadXmlProdutosU.h"

#include "CadXmlCompraU.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "NotFoundNotice.h"
#include "PesquisaU.h"

#include <QAction>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// %1 the column searched and ordered by, %2 the LIKE pattern.
const QString kPesquisa =
    "Select P.REFERENCIA AS Ref,P.CODIGO AS Codigo, P.Nome AS Nome\rFROM TBL_PRODUTO P\r"
    "WHERE P.%1 LIKE %2\r      AND P.SITUACAO = 'A'\rORDER BY P.%1";

QToolButton* filterButton(const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText("...");
    // Without focus of its own, a click leaves the focus in the edit, so the FocusOut search does
    // not run ahead of the button's own.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TFCadXmlProdutos::TFCadXmlProdutos(TFCadXmlCompra* importacao)
    : TFCadBasicoModelo(nullptr), importacao_(importacao) {
    setWindowTitle("Localiza Produto / Insere Produto");
    Tag = 0;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowContextHelpButtonHint);
    // Together with FormCloseQuery this leaves no way out without an answer, which the import
    // waits for.
    spFechar->hide();
    acFechar->setEnabled(false);

    auto* grid = new QGridLayout(Panel2);
    edRef = new QLineEdit(Panel2);
    edRef->setObjectName("edRef");
    spLocRef = filterButton("spLocRef", Panel2);
    edProduto = new QLineEdit(Panel2);
    edProduto->setObjectName("edProduto");
    spLocProduto = filterButton("spLocProduto", Panel2);
    grid->addWidget(new QLabel("Ref.", Panel2), 0, 0);
    grid->addWidget(new QLabel("Produto", Panel2), 0, 2);
    grid->addWidget(edRef, 1, 0);
    grid->addWidget(spLocRef, 1, 1);
    grid->addWidget(edProduto, 1, 2);
    grid->addWidget(spLocProduto, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 4);
    sp_vincula = new QPushButton("Vincula o produto selecionado acima", Panel2);
    sp_vincula->setObjectName("sp_vincula");
    sp_novo = new QPushButton("Insere um novo produto a partir dos dados do XML da NF-e", Panel2);
    sp_novo->setObjectName("sp_novo");
    grid->addWidget(sp_vincula, 2, 0, 1, 4);
    grid->addWidget(sp_novo, 3, 0, 1, 4);
    // As with the "..." buttons, a click here must not move the focus, or a search could start
    // before the answer is handled.
    for (QPushButton* b : {sp_vincula, sp_novo})
        b->setFocusPolicy(Qt::NoFocus);
    lb_filtro_novo_s = new QLabel("Filtro(F3)", this);
    lb_filtro_novo_s->setObjectName("lb_filtro_novo_s");
    lb_filtro_novo_s->setStyleSheet("color: red;");
    lb_filtro_novo_s->hide();

    ref_ = {edRef, "Ref.", "REFERENCIA", {}};
    nome_ = {edProduto, "Produto", "NOME", {}};
    for (QLineEdit* e : {edRef, edProduto})
        e->installEventFilter(this);
    connect(spLocRef, &QToolButton::clicked, this, [this] { runGuarded([this] { spLocRefClick(); }); });
    connect(spLocProduto, &QToolButton::clicked, this,
            [this] { runGuarded([this] { spLocProdutoClick(); }); });
    connect(sp_vincula, &QPushButton::clicked, this, [this] { runGuarded([this] { sp_vinculaClick(); }); });
    connect(sp_novo, &QPushButton::clicked, this, [this] { runGuarded([this] { sp_novoClick(); }); });
    resize(620, 170);
}

// Each showing starts with no product selected and no answer given, so nothing carries over from
// an earlier one.
void TFCadXmlProdutos::FormShow() {
    TFCadBasicoModelo::FormShow();
    Resultado_Pesquisa = 0;
    answered_ = false;
}

// Refuses to close until answer() has set the flag.
bool TFCadXmlProdutos::FormCloseQuery() {
    return answered_;
}

void TFCadXmlProdutos::spLocRefClick() {
    search(ref_);
}

void TFCadXmlProdutos::spLocProdutoClick() {
    search(nome_);
}

void TFCadXmlProdutos::search(Search& s) {
    // A blank edit searches for "*", which is also how F3 works, since it clears the edit first.
    const QString text = s.edit->text().trimmed().isEmpty() ? QString("*") : s.edit->text().trimmed();
    // Both arguments go into one arg() call, which replaces the markers in a single pass; a "%1"
    // typed by the user is therefore not taken for a marker, as it could be with chained calls.
    const QVariant key = Pesquisa_Registro(kPesquisa.arg(s.column, Monta_Like(text)), "Ref;Nome", "CODIGO",
                                           "Nome", "Produtos Selecionados");
    if (key.isValid() && key.toString() != "0") {
        edProduto->setText(Busca_Descricao("TBL_PRODUTO", "NOME", "CODIGO", key));
        edRef->setText(Busca_Descricao("TBL_PRODUTO", "REFERENCIA", "CODIGO", key));
        // Recorded for both edits, because the pick changed both; otherwise leaving the other one
        // would look like typed text and search again.
        ref_.shown = edRef->text().trimmed();
        nome_.shown = edProduto->text().trimmed();
        return;
    }
    // Nothing picked: the edit is emptied and its accepted text forgotten, so leaving it blank
    // starts no further search.
    Aviso_Nao_Localizado(s.label, true);
    s.edit->setFocus();
    s.edit->clear();
    s.shown.clear();
}

void TFCadXmlProdutos::sp_vinculaClick() {
    const int codigo = Resultado_Pesquisa.toInt();
    if (codigo <= 0) {
        Mensagem("Selecione um produto ou Insira como Novo!", MessageKind::Alerta);
        return;
    }
    answer(codigo);
}

void TFCadXmlProdutos::sp_novoClick() {
    // Zero is the answer for a new product; NfeXmlImport::resolveItem registers one when it gets
    // it.
    answer(0);
}

// The flag is set before CloseForm, because FormCloseQuery would otherwise refuse the close.
// importacao_ is a QPointer, so it reads as null once the import window has been destroyed.
void TFCadXmlProdutos::answer(int codigo) {
    if (importacao_) importacao_->Cod_Produto_Vinculado = codigo;
    answered_ = true;
    CloseForm();
}

bool TFCadXmlProdutos::eventFilter(QObject* watched, QEvent* event) {
    Search* s = watched == edRef ? &ref_ : watched == edProduto ? &nome_ : nullptr;
    if (!s) return TFCadBasicoModelo::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
            // Cleared so that F3 offers the whole list rather than what matches the text;
            // returning true keeps the key from the edit.
            s->edit->clear();
            runGuarded([this, s] { search(*s); });
            return true;
        }
        break;
    case QEvent::FocusIn: {
        const QPoint at = s->edit->mapTo(this, QPoint(0, 0));
        lb_filtro_novo_s->adjustSize();
        // Puts the hint above the edit's right end: for an edit at x 10 with width 100 it starts
        // at 10 + 100 - 43 = 67, and 14 pixels higher than the edit.
        lb_filtro_novo_s->move(at.x() + s->edit->width() - 43, at.y() - 14);
        lb_filtro_novo_s->raise();
        lb_filtro_novo_s->show();
        break;
    }
    case QEvent::FocusOut: {
        lb_filtro_novo_s->hide();
        // another window taking the focus is no leaving
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        const QString text = s->edit->text().trimmed();
        // Searches only text that differs from what the last search left, so tabbing through the
        // edits after a pick does not ask again.
        if (!text.isEmpty() && text != s->shown) runGuarded([this, s] { search(*s); });
        break;
    }
    default:
        break;
    }
    return TFCadBasicoModelo::eventFilter(watched, event);
}
