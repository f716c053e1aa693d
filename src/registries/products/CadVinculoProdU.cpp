/*
 * Edits the rows that link a product to a partner record, with one end of the link fixed while the
 * user picks the other. A config supplies the SQL, captions, partner table and optional price, and
 * Modo_Produto decides which end Cod_Vinculo stands for. The constructor builds the inputs and
 * grid, then FormShow locks the fixed side, so the mode must be set before the window is shown.
 * abreVinculos loads the list, and each new row gets Cod_Vinculo on insert. Saving checks for a
 * duplicate link before a key is generated, then reloads the list on the saved row.
 */
#include "CadVinculoProdU.h"

#include "DbCurrencyEdit.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FieldGrid.h"
#include "FocusWatch.h"
#include "GeralU.h"
#include "LookupFieldU.h"
#include "ModuloU.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The aliases Codigo and Nome must match the Colunas and CampoLocalizar values that lookup() sets.
const char* const kPesquisaProduto =
    "Select P.CODIGO AS Codigo, P.Nome AS Nome\rFROM TBL_PRODUTO P\rWHERE P.NOME LIKE %1\rORDER BY P.NOME";

// A key of 0 counts as empty, as does text that is not a number, because toLongLong gives 0 for
// it.
bool filled(const QVariant& key) {
    return key.isValid() && !key.isNull() && key.toLongLong() != 0;
}
} // namespace

TFCadVinculoProd::TFCadVinculoProd(const VinculoProdConfig& config) : config_(config) {
    applySpec(config.spec);
    recordsHistory = false;

    auto* body = new QVBoxLayout(Panel2);
    body->setContentsMargins(4, 4, 4, 4);
    auto* campos = new QWidget(Panel2);
    body->addWidget(campos);
    FieldGrid grid(campos, &qryTabela);
    edParceiro = grid.field<TLookupField>(config.parceiroRotulo, config.parceiroCampo);
    edProduto = grid.beside<TLookupField>("Produto", "CHPRODUTO");
    if (config.preco) {
        edPreco = grid.field<ui::DbCurrencyEdit>("Preço", "PRECO");
        field("PRECO").DisplayFormat = "#0.00";
    }
    // The required-field messages name the columns.
    field(config.parceiroCampo).DisplayLabel.clear();
    field("CHPRODUTO").DisplayLabel.clear();
    // Both inputs must exist by now: lookup() finds them by field name, and the event filter it
    // installs reads both pointers.
    lookup(config.parceiroCampo, config.parceiroTabela, config.parceiroDescricao, config.parceiroPesquisa,
           config.parceiroTitulo, config.parceiroEditor, config.parceiroBloqueia);
    lookup("CHPRODUTO", "TBL_PRODUTO", "NOME", kPesquisaProduto, "Produtos Selecionados", "TFCadProdutos",
           config.produtoBloqueia);

    lbGrade = new QLabel(Panel2);
    lbGrade->setObjectName("lbGrade");
    body->addWidget(lbGrade);
    Grade = new ui::DbGrid(Panel2);
    Grade->setObjectName("Grade");
    Grade->setQuery(&qryTabela);
    Grade->setColumns(config.colunas);
    body->addWidget(Grade, 1);
    resize(640, 480);
}

TLookupField* TFCadVinculoProd::lookup(const QString& fieldName, const QString& tabela,
                                       const QString& descricao, const QString& pesquisa,
                                       const QString& titulo, const QString& editor,
                                       const QString& bloqueia) {
    auto* l = findChild<TLookupField*>(fieldName);
    l->TabelaDescricao = tabela;
    l->CampoDescricao = descricao;
    l->SqlPesquisa = pesquisa;
    l->Colunas = "Codigo;Nome";
    l->CampoChave = "CODIGO";
    l->CampoLocalizar = "Nome";
    l->TituloPesquisa = titulo;
    l->ClasseEditor = editor;
    l->PerguntaInclusao = false;
    l->LimpaSoTexto = true;
    // Captured by value in the lambda, so constData() stays valid when an editor opens long after
    // this method has returned. The name must match a declared property of the editor, such as
    // Bloqueia_Fornecedores; otherwise Qt just adds a dynamic property and the member stays
    // unchanged.
    const QByteArray property = bloqueia.toLatin1();
    l->Prepara_Editor = [this, property](TForm* f) {
        f->setProperty(property.constData(), true);
        novoParceiro_ = f->property("Inclusao").toBool();
    };
    connect(l, &TLookupField::chaveAlterada, this, [this] {
        // A partner just created takes its price next.
        if (novoParceiro_ && edPreco) edPreco->setFocus();
        // Cleared on every key change, so a later pick from the list does not move the focus to
        // the price.
        novoParceiro_ = false;
    });
    // F2 and F3 mean nothing here.
    l->edLookup->installEventFilter(this);
    return l;
}

bool TFCadVinculoProd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == edParceiro->edLookup || watched == edProduto->edLookup)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true consumes the key press before the line edit sees it.
        if (key == Qt::Key_F2 || key == Qt::Key_F3) return true;
    }
    return TFCadModelo::eventFilter(watched, event);
}

void TFCadVinculoProd::FormShow() {
    // In the caption pairs, index 1 is product mode and index 0 partner mode.
    setWindowTitle(config_.titulo[Modo_Produto ? 1 : 0]);
    lbGrade->setText(config_.tituloGrade[Modo_Produto ? 1 : 0]);
    TLookupField* locked = fixo();
    locked->edLookup->setReadOnly(true);
    locked->edLookup->setFocusPolicy(Qt::NoFocus);
    QPalette light = locked->edLookup->palette();
    light.setColor(QPalette::Base, light.color(QPalette::Button).lighter(110));
    locked->edLookup->setPalette(light);
    for (QToolButton* b : {locked->sbPesquisa, locked->sbNovo, locked->sbLimpa})
        b->setEnabled(false);
    TFCadModelo::FormShow();
    livre()->edLookup->setFocus();
}

void TFCadVinculoProd::openRecord() {
    if (Qry_Navegacao) dsNavegacao = Qry_Navegacao;
    abreVinculos({});
}

void TFCadVinculoProd::abreVinculos(const QVariant& localiza) {
    qryTabela.Close();
    // With Cod_Vinculo 15, product mode sends codProd = 15 and 0 for the partner; partner mode
    // sends the reverse.
    qryTabela.ParamByName("codProd").setValue(Modo_Produto ? Cod_Vinculo : QVariant(0));
    qryTabela.ParamByName(config_.parceiroParam).setValue(Modo_Produto ? QVariant(0) : Cod_Vinculo);
    qryTabela.Open();
    // An empty key, as openRecord passes, skips the search and leaves the cursor where Open put
    // it.
    if (filled(localiza)) qryTabela.Locate("CODIGO", localiza);
}

void TFCadVinculoProd::acIncluirExecute() {
    TFCadModelo::acIncluirExecute();
    // The base method may return without starting an insert, and then there is no new row to fill
    // in.
    if (qryTabela.State() != db::DataSetState::Insert) return;
    fixo()->Atualiza();
    livre()->edLookup->setFocus();
}

void TFCadVinculoProd::qryTabelaAfterInsert() {
    TFCadModelo::qryTabelaAfterInsert();
    qryTabela.FieldByName(campoFixo()).setValue(Cod_Vinculo);
}

void TFCadVinculoProd::qryTabelaBeforePost() {
    commitRetaining();
    checkRequiredFields();
    db::Query q(&Modulo->Conect, &ibtTabela);
    q.setSQL(config_.duplicadoSql);
    q.ParamByName("PARCEIRO").setValue(qryTabela.FieldByName(config_.parceiroCampo).Value());
    q.ParamByName("PRODUTO").setValue(qryTabela.FieldByName("CHPRODUTO").Value());
    const QVariant codigo = keyField().Value();
    // A new row has no key yet and sends 0; an existing row sends its own CODIGO.
    q.ParamByName("CODIGO").setAsInteger(filled(codigo) ? codigo.toLongLong() : 0);
    q.Open();
    if (!q.IsEmpty()) {
        warnAndRefocus(config_.duplicado[Modo_Produto ? 1 : 0], livre()->edLookup);
        db::Abort();
    }
    // Comes last, so a row refused by the checks above does not get a key.
    generateKey();
}

void TFCadVinculoProd::qryTabelaAfterPost() {
    TFCadModelo::qryTabelaAfterPost();
    commitRetaining();
    // The argument is evaluated before abreVinculos closes the query, while the saved row is still
    // current.
    abreVinculos(keyField().Value());
}
