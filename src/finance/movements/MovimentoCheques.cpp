/*
 * Fills a tab with the cheques of the current movement and lets the user add, edit or delete them.
 * The grid only lists: adding and editing go through the TFCadCheque editor, which abreCheque
 * prepares with data of the movement, and deleting runs its own statement. After each of these
 * abreCheques reads the list again. The queries run on the editor's own transaction, ibtTabela.
 */
#include "MovimentoCheques.h"

#include "CadMovimentoU.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "ModuloU.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// CODIGO is not among the grid's columns but must stay in the select: editing and deleting
// identify the cheque by it.
const QString kChequesMov = "select CODIGO, NUMERO, BANCO, DTPREVISTA, VALOR, DTBAIXA, SITUACAO\n"
                            "from TBL_CHEQUE\nwhere CHMOVIMENTO = :cod\norder by CODIGO";
const QString kExcluiChequeMov = "delete from TBL_CHEQUE where CODIGO = :codigo";

// An invalid date leaves the property unset, so the cheque editor is not handed an empty due date.
void movDocDataVencimento(TForm* e, const QDate& d) {
    if (d.isValid()) e->setProperty("Dt_Vencimento", d);
}

} // namespace

MovimentoCheques::MovimentoCheques(TFCadMovimento& editor)
    : qryCheques(&Modulo->Conect, &editor.ibtTabela), editor_(editor) {
    qryCheques.setSQL(kChequesMov);
}

// The page must already belong to pcPrincipal, because indexOf finds the tab to rename and to
// show. The tab is made visible last, once its contents exist.
void MovimentoCheques::monta(QTabWidget* pcPrincipal, QWidget* pagina) {
    pcPrincipal->setTabText(pcPrincipal->indexOf(pagina), "Cheques da Mov.");
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(new QLabel("Cheques do Movimento", pagina));
    auto* botoes = new QHBoxLayout;
    layout->addLayout(botoes);
    spIncluiCheque = mov_tela::Botao(pagina, "Incluir ", "spIncluiCheque");
    spEditaCheque = mov_tela::Botao(pagina, "Editar (Ctrl+E)", "spEditaCheque");
    spExcluiCheque = mov_tela::Botao(pagina, "Excluir (Ctrl+D)", "spExcluiCheque");
    for (QPushButton* b : {spIncluiCheque, spEditaCheque, spExcluiCheque})
        botoes->addWidget(b);
    botoes->addStretch();
    grdCheques = new ui::DbGrid(pagina);
    grdCheques->setObjectName("grdCheques");
    grdCheques->setQuery(&qryCheques);
    grdCheques->setColumns({{"NUMERO", "Núm.", 10},
                            {"BANCO", "Banco", 15},
                            {"DTPREVISTA", "Dt. Prev.", 10},
                            {"VALOR", "Valor", 10, {}, "#0.00"},
                            {"DTBAIXA", "Dt. Baixa", 10},
                            {"SITUACAO", "Sit.", 4}});
    layout->addWidget(grdCheques, 1);
    connect(spIncluiCheque, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spIncluiChequeClick(); }); });
    connect(spEditaCheque, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spEditaChequeClick(); }); });
    connect(spExcluiCheque, &QPushButton::clicked, this,
            [this] { TForm::runGuarded([this] { spExcluiChequeClick(); }); });
    connect(grdCheques, &ui::DbGrid::rowDoubleClicked, this,
            [this] { TForm::runGuarded([this] { spEditaChequeClick(); }); });
    for (const auto& [tecla, botao] :
         {std::pair{Qt::CTRL | Qt::Key_E, spEditaCheque}, std::pair{Qt::CTRL | Qt::Key_D, spExcluiCheque}}) {
        auto* atalho = new QShortcut(QKeySequence(tecla), pagina);
        // The shortcuts work only while the focus is inside this page, so Ctrl+D pressed elsewhere
        // in the editor does not delete a cheque.
        atalho->setContext(Qt::WidgetWithChildrenShortcut);
        // Going through the button's click means that a disabled button also disables its
        // shortcut.
        connect(atalho, &QShortcut::activated, botao, &QPushButton::click);
    }
    pcPrincipal->setTabVisible(pcPrincipal->indexOf(pagina), true);
}

// Closes first so that the query runs again with the current movement's code; this serves both a
// change of movement and a refresh after an edit.
void MovimentoCheques::abreCheques() {
    qryCheques.Close();
    qryCheques.ParamByName("cod").setAsInteger(editor_.codigo());
    qryCheques.Open();
}

// Returns the first column of qryOrigem, so that query must keep the document's code there. An
// ORIGEM of 8 with an open row gives that code; an ORIGEM of 5 gives 0 even if qryOrigem has a
// row.
int MovimentoCheques::codigoDocumentoOrigem() {
    const int origem = editor_.field("ORIGEM").AsInteger();
    const bool comDocumento = (origem >= 1 && origem <= 4) || (origem >= 7 && origem <= 13);
    if (!comDocumento || !editor_.qryOrigem.Active() || editor_.qryOrigem.IsEmpty()) return 0;
    return editor_.qryOrigem.Fields(0).AsInteger();
}

// The field values are read into locals and copied into the prepare lambda, so it does not depend
// on the state of the editor's record when it runs.
void MovimentoCheques::abreCheque(bool inclusao) {
    const int cod = editor_.codigo();
    EditorRequest request;
    request.inclusao = inclusao;
    if (!inclusao) request.key = qryCheques.FieldByName("CODIGO").AsInteger();
    const int origem = editor_.field("ORIGEM").AsInteger();
    const int chOrigem = codigoDocumentoOrigem();
    const int contato = editor_.field("CH_COD_CONTATO").AsInteger();
    // Any type other than "C", an investment "I" included, is passed as "D".
    const QString tipo = editor_.field("TIPO_DC").AsString() == "C" ? "C" : "D";
    const QDate vencimento = editor_.field("DT_VENCIMENTO").AsDate();
    const db::Money total = editor_.field("VALOR_TOTAL").AsMoney();
    request.prepare = [=](TForm* e) {
        e->setProperty("Origem", origem);
        e->setProperty("Ch_Origem", chOrigem);
        e->setProperty("Cod_Movimento", cod);
        e->setProperty("Cod_Contato", contato);
        e->setProperty("Tipo", tipo);
        // Only a new cheque takes the movement's due date and total; an existing one may cover a
        // different amount or date, and these must not be overwritten.
        if (inclusao) {
            movDocDataVencimento(e, vencimento);
            e->setProperty("Valor", QVariant::fromValue(total));
        }
    };
    request.open(QStringLiteral("TFCadCheque"), &editor_);
    abreCheques();
}

// The header is saved first because a cheque is tied to its movement by code. If the code is still
// 0 afterwards there is nothing to tie it to, and no editor opens.
void MovimentoCheques::spIncluiChequeClick() {
    editor_.salvaCabecalho();
    if (editor_.codigo() == 0) return;
    abreCheque(true);
}

void MovimentoCheques::spEditaChequeClick() {
    if (!qryCheques.Active() || qryCheques.IsEmpty()) return;
    abreCheque(false);
}

void MovimentoCheques::spExcluiChequeClick() {
    if (!qryCheques.Active() || qryCheques.IsEmpty()) return;
    db::Query q(&Modulo->Conect, &editor_.ibtTabela);
    q.setSQL(kExcluiChequeMov);
    q.ParamByName("codigo").setAsInteger(qryCheques.FieldByName("CODIGO").AsInteger());
    q.ExecSQL();
    // committed at once: closing the editor without saving must not bring the title back
    editor_.commitRetaining();
    // The delete ran in a separate query, so the list has to be read again for the row to leave
    // the grid.
    abreCheques();
}
