/*
 * Builds the titles tab of the borderô editor and runs its insert, edit and delete actions on the
 * session's title query. Inserting and editing save the header first and then hand a prepared row
 * to a title window found by its registered class name; deleting works on the row itself. Grid and
 * handlers share qryTitulos, so the code of the current title is remembered before a reload and
 * looked up again after it. The widgets made here are kept in the editor, whose applyState enables
 * the buttons and fills the count.
 */
#include "BorderoTitulosU.h"

#include "BorderoSessao.h"
#include "CadBorderoU.h"
#include "DbGrid.h"
#include "DocumentReminders.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "LtModeloU.h"
#include "Query.h"
#include "QueryTableModel.h"
#include "TFormU.h"
#include "UserAction.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Titles: settled ones (cheque "OK") on the light 3-D colour, open ones ("AB") on white.
class BtTitulosModel : public ui::QueryTableModel {
public:
    using ui::QueryTableModel::QueryTableModel;
    // Only the background is decided here. Other roles, and rows whose SITUACAO is neither "OK"
    // nor "AB", go to the base model.
    QVariant data(const QModelIndex& index, int role) const override {
        if (index.isValid() && role == Qt::BackgroundRole) {
            const QString situacao = value(index.row(), "SITUACAO").toString();
            if (situacao == "OK") return TFLtModelo::Cor3DClara();
            if (situacao == "AB") return QColor(Qt::white);
        }
        return ui::QueryTableModel::data(index, role);
    }
};

} // namespace

// PageControl1 and the session must exist before this runs. The editor's applyState may run only
// afterwards, because it uses the buttons and the count label created here.
BorderoTitulos::BorderoTitulos(TFCadBordero& editor) : QWidget(editor.PageControl1), editor_(editor) {
    editor.PageControl1->addTab(this, "Títulos");
    BorderoSessao& sessao = *editor.Sessao();
    auto* lt = new QVBoxLayout(this);
    lt->setContentsMargins(0, 0, 0, 0);
    // The strip comes back with its four navigation buttons already in the layout, so the buttons
    // added below stand to their right.
    QHBoxLayout* ft = TFCadBordero::Faixa_Pagina(lt, "Relação de Títulos", &sessao.qryTitulos, "sbTit");
    editor.sbIncluir = TFCadBordero::Botao_Faixa(this, "sbIncluir", "Incluir", "Incluir (Ctrl+N)");
    editor.sbEditar = TFCadBordero::Botao_Faixa(this, "sbEditar", "Editar", "Editar (Ctrl+E)");
    editor.sbExcluir = TFCadBordero::Botao_Faixa(this, "sbExcluir", "Excluir", "Excluir (Ctrl+D)");
    for (QToolButton* b : {editor.sbIncluir, editor.sbEditar, editor.sbExcluir})
        ft->addWidget(b);
    editor.DBGrid_titulos = new ui::DbGrid(new BtTitulosModel, this);
    editor.DBGrid_titulos->setObjectName("DBGrid_titulos");
    editor.DBGrid_titulos->setStyleSheet(
        "QTableView { selection-background-color: blue; selection-color: white; }");
    editor.DBGrid_titulos->setQuery(&sessao.qryTitulos);
    editor.DBGrid_titulos->setColumns({{"CODIGO", "Código"},
                                       {"CHCOD_MOVIMENTO", "Cód. Mov."},
                                       {"SITUACAO", "Situação"},
                                       {"DTBAIXA", "Dt. Baixa"},
                                       {"STATUS", "Status"},
                                       {"NOME_EMITENTE", "Sacado / Emitente", 30},
                                       {"NUMERO", "Num. Título"},
                                       {"DT_VENCIMENTO", "Dt. Venc."},
                                       {"DT_PREVBAIXA", "Dt. Prev. Baixa"},
                                       {"QTD_DIAS_TOTAL", "Qtd. Dias"},
                                       {"VL_ORIGINAL", "Vl. Original", 0, {}, "#0.00"},
                                       {"VL_LIQUIDO", "Vl. Liquido", 0, {}, "#0.00"},
                                       {"SEMFUNDO", "Devolução"},
                                       {"BANCO", "Banco"}});
    // The state is turned into the letters handed to the painter: "OK" gives "S", "AB" gives "N",
    // and another value gives a null string.
    editor.DBGrid_titulos->setCellPainter("SITUACAO", [](QPainter* p, const QRect& r, const QString& v) {
        return DocumentReminders::Desenha_SimNao(p, r, v == "OK" ? "S" : v == "AB" ? "N" : QString(), 4);
    });
    lt->addWidget(editor.DBGrid_titulos, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel("Qtd. Títulos Bordero:", this));
    editor.lbQtdTitulos = new QLabel("0", this);
    editor.lbQtdTitulos->setObjectName("lbQtdTitulos");
    rodape->addWidget(editor.lbQtdTitulos);
    rodape->addStretch();
    lt->addLayout(rodape);

    // Qt does not support exceptions leaving a slot, so the handlers run inside runGuarded.
    auto liga = [this](QAbstractButton* b, void (BorderoTitulos::*handler)()) {
        connect(b, &QAbstractButton::clicked, this,
                [this, handler] { TForm::runGuarded([this, handler] { (this->*handler)(); }); });
    };
    liga(editor.sbIncluir, &BorderoTitulos::sbIncluirClick);
    liga(editor.sbEditar, &BorderoTitulos::sbEditarClick);
    liga(editor.sbExcluir, &BorderoTitulos::sbExcluirClick);
    // A double click calls the handler directly and so does not depend on sbEditar being enabled;
    // the handler asks the registry by itself.
    connect(editor.DBGrid_titulos, &ui::DbGrid::rowDoubleClicked, this,
            [this] { TForm::runGuarded([this] { sbEditarClick(); }); });
}

// The header is saved before the title window opens, because the title needs the code of its
// borderô. A code still 0 after the save means there is none, and nothing opens.
void BorderoTitulos::sbIncluirClick() {
    if (!FormRegistry::has(kClasseTitulo)) return;
    // A named local, so it lives until the handler returns and spans the title window's whole run.
    const UserAction acao(&editor_, {editor_.Direito_Registro()});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    BorderoSessao& sessao = *editor_.Sessao();
    sessao.Le_Contrato(editor_.Valor("CHCONTRATO_FAC"));
    if (!editor_.salvaBordero() || sessao.Codigo() == 0) return;
    if (editor_.Recusa_Validado(TFCadBordero::kMsgInsercaoValidado)) return;
    // the title's post checks again, holding the borderô until it commits
    sessao.Commit();
    abreTitulo(true);
}

void BorderoTitulos::sbEditarClick() {
    if (!FormRegistry::has(kClasseTitulo)) return;
    BorderoSessao& sessao = *editor_.Sessao();
    sessao.Le_Contrato(editor_.Valor("CHCONTRATO_FAC"));
    if (!editor_.salvaBordero()) return;
    // Without a valid current title there is nothing to open; the header has been saved all the
    // same.
    if (!sessao.Titulo_Atual().isValid()) return;
    abreTitulo(false);
}

// Prepares the row in the session's query, runs the title window on it and then brings query,
// header and grid back in step. The caller must have saved the header, since the window gets the
// session's borderô code.
void BorderoTitulos::abreTitulo(bool inclusao) {
    BorderoSessao* sessao = editor_.Sessao();
    editor_.Cod_Registro = sessao->Codigo();
    db::Query& t = sessao->qryTitulos;
    if (inclusao)
        sessao->Novo_Titulo();
    else
        t.Edit();
    sessao->Abre_Cheque();
    // The window is known here only as a TForm, so session, mode and code travel as properties.
    // The session goes as a plain QObject*, a type QVariant carries without registration.
    TForm* f = FormRegistry::create(kClasseTitulo, &editor_, [sessao, inclusao](TForm* e) {
        e->setProperty("Sessao", QVariant::fromValue<QObject*>(sessao));
        e->setProperty("Inclusao", inclusao);
        e->setProperty("Cod_Registro", sessao->Codigo());
    });
    // Should the window be destroyed during its modal run, the pointer turns null and the delete
    // below does nothing.
    QPointer<TForm> janela(f);
    if (janela && !janela->Refused()) janela->ShowModal();
    delete janela.data();
    // a row the title editor left unposted is dropped
    if (t.State() != db::DataSetState::Browse && t.Active()) t.Cancel();
    // Read after the window has closed, so a title just added counts, and before Abre_Titulos
    // reloads the rows. If it is not found again, the last row is taken.
    const QVariant lembrado = sessao->Titulo_Atual();
    sessao->Commit();
    editor_.releBordero();
    sessao->Abre_Titulos();
    if (!sessao->Seleciona_Titulo(lembrado)) t.Last();
    editor_.applyState();
}

// Works in three stages: ask and check what is loaded, re-read and collect the objections, then
// save the header, check again and delete. The title is looked up by its code after each reload;
// if it has gone meanwhile, the action ends without a message.
void BorderoTitulos::sbExcluirClick() {
    BorderoSessao& sessao = *editor_.Sessao();
    db::Query& t = sessao.qryTitulos;
    if (!t.Active() || t.IsEmpty()) return;
    const UserAction acao(&editor_, {editor_.Direito_Registro()});
    if (!acao || !editor_.Alteracao_Permitida()) return;
    if (Confirma("Deseja excluir o registro?") != Answer::Sim) return;
    if (sessao.Validado()) {
        Mensagem(TFCadBordero::kMsgExclusaoValidado, MessageKind::Alerta);
        return;
    }
    // as stored now: a movement or slip made on another workstation counts
    const QVariant titulo = sessao.Titulo_Atual();
    sessao.Commit();
    sessao.Abre_Titulos();
    if (!sessao.Seleciona_Titulo(titulo)) return;
    // Everything that holds the title is told at once, what goes last (its receivable) last.
    QStringList recusas;
    const QString lancado = sessao.Msg_Titulo_Lancado(titulo);
    if (!lancado.isEmpty()) recusas << lancado;
    if (sessao.Tem_Boleto(titulo)) recusas << TFCadBordero::kMsgTituloBoleto;
    if (TFCadBordero::Chave_Valida(t.FieldByName("CHCOD_MOVIMENTO").Value()).isValid())
        recusas << TFCadBordero::kMsgTituloMovimento;
    // A title with both a slip and a movement gives one message with two paragraphs.
    if (!recusas.isEmpty()) {
        Mensagem(recusas.join("\n\n"), MessageKind::Alerta);
        return;
    }
    if (!editor_.salvaBordero()) return;
    if (editor_.Recusa_Validado(TFCadBordero::kMsgExclusaoValidado)) return;
    sessao.Abre_Titulos();
    if (!sessao.Seleciona_Titulo(titulo)) {
        // This way out commits too, as the normal one does after the delete.
        sessao.Commit();
        return;
    }
    t.Delete();
    Registro_Alterado = 1;
    sessao.Commit();
    editor_.releBordero();
    sessao.Abre_Titulos();
    if (!t.IsEmpty()) t.Last();
    editor_.applyState();
}
