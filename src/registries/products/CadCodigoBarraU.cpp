/*
 * Looks up a product by barcode and shows its stock, unit and one price. Pesquisa takes the typed
 * text to a search window and hands the chosen key to mostraProduto, which reads the product and
 * fills the read-only inputs. A search starts from the button, from Enter or from leaving the
 * field, the last two through eventFilter. The retail and wholesale windows share all of this and
 * differ in caption, screen number and price column. Campo_Barras_Ativo is a shared flag that is 1
 * while the barcode field has the focus and is cleared after a search.
 */
#include "CadCodigoBarraU.h"

#include "GeralU.h"
#include "ModuloU.h"
#include "PesquisaU.h"
#include "UpperCaseInput.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// %1 receives the LIKE operand that Monta_Like builds from the typed text. Products whose SITUACAO
// is not 'A' are left out.
const QString kPesquisa = "Select P.CODBARRA AS CodBarra,P.CODIGO AS Codigo, \r"
                          "P.Nome AS Nome, cast(P.ESTFISICO as numeric(10,2)) AS Estoque,\r"
                          "C.Descricao AS Categoria\r"
                          "FROM TBL_PRODUTO P\r"
                          "Left Join TBL_CATEGORIA_PROD C ON (C.CODIGO = P.CHCATEGORIA_PROD)\r"
                          "WHERE P.CODBARRA LIKE %1\r"
                          "      AND P.SITUACAO = 'A'\r"
                          "ORDER BY P.CODBARRA";

// The left joins keep a product in the result when it has no unit, or when its unit has no base
// unit.
const QString kProduto = "Select P.NOME, P.CODIGO, P.REFERENCIA, P.PRECOVENDA, P.PRECOATACADO, P.CODBARRA,\n"
                         "P.IPI_SAIDA, P.ESTFISICO, P.ULTCOMPRA, P.ULTVENDA, P.ESTMAX, P.ESTMIN,U.DESCRICAO "
                         "AS UNIDADE, U.SIGLA, \n"
                         "UB.UTILIZA_COMPRIMENTO, UB.UTILIZA_LARGURA, UB.UTILIZA_ALTURA\n"
                         "From TBL_PRODUTO P\n"
                         "LEFT JOIN TBL_UNIDADE U ON (U.CODIGO = P.CHUNIDADE)\n"
                         "LEFT JOIN TBL_UNIDADE_BASE UB ON (UB.CODIGO = U.CHUNIDADE_BASE)\n"
                         "where P.CODIGO = :cod";

QLineEdit* readOnly(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Without a focus policy for these inputs, Tab and mouse clicks pass them by.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

TCadCodigoBarra::TCadCodigoBarra() : TCadCodigoBarra("Consulta Produtos - Varejo", kScreen, "PRECOVENDA") {}

// kScreen here is this class's own 171, which hides the 170 of the base class.
TCadCodigoBarraAtac::TCadCodigoBarraAtac()
    : TCadCodigoBarra("Consulta Produtos - Atacado", kScreen, "PRECOATACADO") {}

TCadCodigoBarra::TCadCodigoBarra(const QString& caption, int screen, const QString& priceField)
    : priceField_(priceField), qryProduto(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("CadCodigoBarra");
    setWindowTitle(caption);
    Tag = screen;
    qryProduto.setSQL(kProduto);
    spCancela->setText("Fechar");

    auto* grid = new QGridLayout(Panel1);
    edCodBarra = new QLineEdit(Panel1);
    edCodBarra->setObjectName("edCodBarra");
    upperCaseWhileTyping(edCodBarra);
    btnPesquisar = new QPushButton("Pesquisar", Panel1);
    btnPesquisar->setObjectName("btnPesquisar");
    // A click leaves the focus in edCodBarra. If the button took it, the FocusOut search would run
    // first and the click would search a second time.
    btnPesquisar->setFocusPolicy(Qt::NoFocus);
    edReferencia = readOnly(Panel1, "edReferencia");
    edProduto = readOnly(Panel1, "edProduto");
    edEstoque = readOnly(Panel1, "edEstoque");
    edUnidade = readOnly(Panel1, "edUnidade");
    lbEstoque = new QLabel("Estoque", Panel1);
    lbEstoque->setObjectName("lbEstoque");
    lbValor = new QLabel(Panel1);
    lbValor->setObjectName("lbValor");
    QFont grande = lbValor->font();
    grande.setPointSize(24);
    grande.setBold(true);
    lbValor->setFont(grande);
    lbValor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grid->addWidget(new QLabel("Cód. Barra", Panel1), 0, 0);
    grid->addWidget(edCodBarra, 0, 1);
    grid->addWidget(btnPesquisar, 0, 2);
    grid->addWidget(new QLabel("Ref.", Panel1), 1, 0);
    grid->addWidget(edReferencia, 1, 1, 1, 2);
    grid->addWidget(new QLabel("Produto", Panel1), 2, 0);
    grid->addWidget(edProduto, 2, 1, 1, 2);
    grid->addWidget(lbEstoque, 3, 0);
    grid->addWidget(edEstoque, 3, 1, 1, 2);
    grid->addWidget(new QLabel("Unidade de Venda", Panel1), 4, 0);
    grid->addWidget(edUnidade, 4, 1, 1, 2);
    grid->addWidget(new QLabel("Valor ", Panel1), 5, 0);
    grid->addWidget(lbValor, 5, 1, 1, 2);

    edCodBarra->installEventFilter(this);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { runGuarded([this] { Pesquisa(true); }); });
}

void TCadCodigoBarra::Pesquisa(bool voltaAoCampo) {
    const QString codigo = edCodBarra->text();
    if (codigo.isEmpty()) return;
    const QVariant produto =
        Pesquisa_Registro(kPesquisa.arg(Monta_Like(codigo)), "CodBarra;Estoque;Nome;Categoria", "CODIGO",
                          "Nome", "Produtos Selecionados");
    // Cleared once the search window is done; it goes back to 1 when the field regains the focus.
    Campo_Barras_Ativo = 0;
    // A search without a choice gives a key that converts to 0, which counts as not found.
    const bool achou = produto.toLongLong() > 0;
    if (achou) mostraProduto(produto);
    // Ready for the next code: the field again, its text selected, Enter its own.
    if (voltaAoCampo || !achou)
        QTimer::singleShot(0, edCodBarra, [this] {
            // Runs from a zero timer, after the current event is finished, so a focus change still
            // in progress cannot undo it. The field is the timer's context object, so nothing runs
            // if it has been destroyed.
            edCodBarra->setFocus();
            edCodBarra->selectAll();
            // The field may not get the focus, for instance when its window is inactive, and then
            // the flag stays 0.
            if (edCodBarra->hasFocus()) Campo_Barras_Ativo = 1;
        });
}

void TCadCodigoBarra::mostraProduto(const QVariant& produto) {
    qryProduto.Close();
    qryProduto.ParamByName("cod").setValue(produto);
    qryProduto.Open();
    // If the product is gone since the search, the window keeps what it showed before.
    if (qryProduto.IsEmpty()) {
        qryProduto.Close();
        return;
    }
    // Replaces the typed beginning with the full code: "789" becomes the whole barcode of the
    // chosen product.
    edCodBarra->setText(qryProduto.FieldByName("CODBARRA").AsString());
    edReferencia->setText(qryProduto.FieldByName("REFERENCIA").AsString());
    edProduto->setText(qryProduto.FieldByName("NOME").AsString());
    edEstoque->setText(qryProduto.FieldByName("ESTFISICO").AsMoney().toString(3));
    edUnidade->setText(qryProduto.FieldByName("UNIDADE").AsString());
    lbEstoque->setText("Estoque [" + qryProduto.FieldByName("SIGLA").AsString() + "]");
    // priceField_ is PRECOVENDA or PRECOATACADO, set by the constructor; both are in kProduto.
    lbValor->setText(qryProduto.FieldByName(priceField_).AsMoney().toString(2) + " R$");
    qryProduto.Close();
}

bool TCadCodigoBarra::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edCodBarra) {
        switch (event->type()) {
        case QEvent::FocusIn:
            Campo_Barras_Ativo = 1;
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening a popup such as a context menu is not leaving
            // the field, so neither starts a search.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                runGuarded([this] { Pesquisa(false); });
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                runGuarded([this] { Pesquisa(true); });
                // Returning true consumes Enter, so it does not go on to the dialog and press a
                // default button.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return TFRelModelo::eventFilter(watched, event);
}
