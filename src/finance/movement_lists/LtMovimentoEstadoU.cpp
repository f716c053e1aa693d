/*
 * Builds the open and the settled installment lists from one class, with Situacao choosing the
 * query, captions, selection options and legend. The constructor hands these to TFLtMovimentoComum
 * and then, for the open list only, adds the receipt button and the report menu. Filtro_Fixo_De is
 * the single source of the state condition, used both when the list is shown and as the start of
 * each selection option. Deletion chains the inherited steps, and a receipt is filled from the row
 * under the cursor.
 */
#include "LtMovimentoEstadoU.h"

#include "CadModeloU.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "Field.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "MovDocumentos.h"
#include "MovimentoOrigem.h"
#include "Query.h"
#include "RotinasU.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace {

using Situacao = TFLtMovimentoEstado::Situacao;

// Some of these columns are not shown but are read by name: CUSTODIA by the row colours, ORIGEM by
// Parcela_A_Excluir and CH_COD_CONTATO by GerarRecibo. Removing one breaks that code, not the
// grid.
const char* const kMovEstadoColunas =
    "M.COD_MOVIMENTO, M.CH_COD_CONTATO, M.CH_COD_CONTA_FIN, M.NUM_DOC, C.NOME AS Nome, M.DT_FATURAMENTO, "
    "M.DT_VENCIMENTO, M.BAIXA, M.CUSTODIA, M.VALOR_TOTAL, M.TIPO_DC, M.HISTORICO, M.PARCELA, M.DT_BAIXA, "
    "M.EXCLUSAO, M.DT_EXCLUSAO, M.CH_COD_USUARIO_EXCLUSAO, M.DT_CADASTRO, M.ORIGEM";

// Grid titles that differ from the labels the filter shows.
struct MovEstadoTitulo {
    const char* campo;
    const char* titulo;
};

// Both states share table, key and order. The settled list adds the account, the settlement date
// and the history, and the open one adds the BAIXA column instead.
ListSpec movEstadoSpec(Situacao s) {
    const bool aberto = s == Situacao::Aberto;
    ListSpec spec;
    spec.caption = aberto ? "Movimentos em Aberto" : "Movimentos Baixados";
    spec.screen = aberto ? TFLtMovimentoAberto::kScreen : TFLtMovimentoBaixa::kScreen;
    spec.query.select = QString::fromLatin1(kMovEstadoColunas) + (aberto ? "" : ", F.DESCRICAO AS Banco");
    spec.query.from = "TBL_MOVIMENTO M";
    // F is joined only here, so "F.DESCRICAO" may be used only in the settled list. Being an inner
    // join, it leaves out a settled installment whose account is not found.
    if (!aberto) spec.query.joins << "INNER JOIN TBL_CONTAS_FIN F ON (M.CH_COD_CONTA_FIN=F.COD_CONTAS_FIN)";
    spec.query.joins << "INNER JOIN TBL_CLIENTE C ON (C.CODIGO=M.CH_COD_CONTATO)";
    spec.query.orderBy = "M.COD_MOVIMENTO DESC";
    spec.table = "TBL_MOVIMENTO";
    spec.key = "COD_MOVIMENTO";
    using K = SearchKind;
    // the settled list does not filter by type, installment or settled flag
    const K texto = aberto ? K::Text : K::None;
    spec.columns = {{"COD_MOVIMENTO", "Código", K::WholeNumber, 8},
                    {"NUM_DOC", aberto ? "N.Doc" : "N. Doc.", K::Text, 12},
                    {"TIPO_DC", "D/C", texto, 4},
                    {"PARCELA", aberto ? "PARCELA" : "Parc.", texto, 4},
                    {"NOME", aberto ? "Nome" : "Contato", K::Text, 30, "C.NOME"},
                    {"DT_FATURAMENTO", aberto ? "Dt. Faturamento" : "Dt. Fat.", K::Date, 10},
                    {"DT_VENCIMENTO", aberto ? "Dt. Vencimento" : "Dt. Venc.", K::Date, 10},
                    {"VALOR_TOTAL", "Valor", K::WholeNumber, 10}};
    if (aberto) {
        spec.columns << ListColumn{"BAIXA", "Baixado", K::Text, 5};
    } else {
        spec.columns << ListColumn{"BANCO", "Banco", K::Text, 20, "F.DESCRICAO"}
                     << ListColumn{"DT_BAIXA", "Dt. Baixa", K::Date, 10}
                     << ListColumn{"HISTORICO", "Histórico", K::Text, 40};
    }
    spec.namedColumnsOnly = true;
    spec.editorClass = "TFCadMovimento";
    return spec;
}

// Applied to the open list only, whose spec labels serve the filter: VALOR_TOTAL is "Valor" there
// and "V. Parcela" in the grid.
const QList<MovEstadoTitulo>& movEstadoTitulos() {
    static const QList<MovEstadoTitulo> t = {{"PARCELA", "Parc."},
                                             {"NOME", "Contato"},
                                             {"DT_FATURAMENTO", "Dt. Fat."},
                                             {"DT_VENCIMENTO", "Dt. Venc."},
                                             {"VALOR_TOTAL", "V. Parcela"}};
    return t;
}

// Each option carries the whole state filter and not just the type, so no choice can let deleted
// installments or those of the other state in. "Despesa Aberta" asks for EXCLUSAO='N', BAIXA='N'
// and TIPO_DC='D' together.
QList<TFLtModelo::OpcaoSelecao> movEstadoOpcoes(Situacao s) {
    const QString f = TFLtMovimentoEstado::Filtro_Fixo_De(s);
    const bool aberto = s == Situacao::Aberto;
    return {{"Todas", f},
            {aberto ? "Despesa Aberta" : "Despesa Baixada", f + " AND M.TIPO_DC='D'"},
            {aberto ? "Receita Aberta" : "Receita Baixada", f + " AND M.TIPO_DC='C'"},
            {aberto ? "Invest. Aberto" : "Invest. Baixado", f + " AND M.TIPO_DC='I'"}};
}

QList<TFLtModelo::AmostraLegenda> movEstadoAmostras(Situacao s) {
    const bool aberto = s == Situacao::Aberto;
    // The backgrounds must match those Cores_Linha gives to open and settled rows, or the legend
    // would no longer explain the grid.
    const QColor fundo = aberto ? QColor(Qt::white) : TFLtModelo::Cor3DClara();
    return {{aberto ? "Despesa Em Aberto" : "Despesa Baixada", fundo, TFLtMovimentoComum::Cor_Tipo("D")},
            {aberto ? "Receita Em Aberto" : "Receita Baixada", fundo, TFLtMovimentoComum::Cor_Tipo("C")},
            {aberto ? "Investimento Em Aberto" : "Investimento Baixado", fundo,
             TFLtMovimentoComum::Cor_Tipo("I")}};
}

} // namespace

// Both specs are built at the first call, whichever state is asked for, and live until the program
// ends, so the returned reference stays valid.
const ListSpec& TFLtMovimentoEstado::Spec(Situacao situacao) {
    static const ListSpec aberto = movEstadoSpec(Situacao::Aberto);
    static const ListSpec baixado = movEstadoSpec(Situacao::Baixado);
    return situacao == Situacao::Aberto ? aberto : baixado;
}

QString TFLtMovimentoEstado::Filtro_Fixo_De(Situacao situacao) {
    return situacao == Situacao::Aberto ? QStringLiteral("M.EXCLUSAO='N' AND M.BAIXA='N' ")
                                        : QStringLiteral("M.EXCLUSAO='N' AND M.BAIXA='S'");
}

TFLtMovimentoEstado::TFLtMovimentoEstado(Situacao situacao)
    : TFLtMovimentoComum(Spec(situacao), movEstadoOpcoes(situacao), movEstadoAmostras(situacao)),
      situacao_(situacao) {
    // The base class is built from the parameter because situacao_ is not yet set at that point;
    // from here on the member can be used.
    if (situacao_ == Situacao::Aberto) {
        QList<ui::GridColumn> colunas;
        for (const ListColumn& c : Spec(situacao).columns) {
            QString titulo;
            for (const MovEstadoTitulo& t : movEstadoTitulos())
                if (c.field == QLatin1String(t.campo)) titulo = QString::fromUtf8(t.titulo);
            colunas << ui::GridColumn{c.field, titulo, 0, {}, {}};
        }
        Grid1->setColumns(colunas);

        sbGerarRecibo = Botao_Ferramenta("sbGerarRecibo", "Gerar Recibo");
        connect(sbGerarRecibo, &QToolButton::clicked, this,
                [this] { runGuarded([this] { GerarRecibo(); }); });
        PopupMenu_relatorios = new QMenu(this);
        PopupMenu_relatorios->setObjectName("PopupMenu_relatorios");
        for (const auto& [texto, classe] : {std::pair{"Movimentação Financeira", "TFRelMovFinanc"},
                                            std::pair{"Fluxo de Caixa", "TFRelFluxodeCaixa"}}) {
            QAction* a = PopupMenu_relatorios->addAction(QString::fromUtf8(texto));
            // The action's object name is the class name of its form, which atualizaRegistrados
            // looks up in FormRegistry. Renaming the action would leave it disabled.
            a->setObjectName(QString::fromLatin1(classe));
            connect(a, &QAction::triggered, this, [this, classe] {
                runGuarded([this, classe] { Abre_Form(QString::fromLatin1(classe), 2, this); });
            });
        }
        spImprime->show();
        connect(spImprime, &QToolButton::clicked, this,
                [this] { PopupMenu_relatorios->popup(QCursor::pos()); });
        // Sets the enabled state once now, and the watch repeats it later. Both calls belong
        // inside this branch because the button and the menu stay null in the settled list.
        atualizaRegistrados();
        FormRegistry::watch(this, [this] { atualizaRegistrados(); });
    }
}

TFLtMovimentoAberto::TFLtMovimentoAberto() : TFLtMovimentoEstado(Situacao::Aberto) {}

TFLtMovimentoBaixa::TFLtMovimentoBaixa() : TFLtMovimentoEstado(Situacao::Baixado) {}

void TFLtMovimentoEstado::FormShow() {
    // Each showing starts again from the plain state filter, set before the base FormShow runs.
    Filtro_Fixo = Filtro_Fixo_De(situacao_);
    TFLtMovimentoComum::FormShow();
}

bool TFLtMovimentoEstado::FormKeyDown(QKeyEvent* e) {
    // Ctrl has to be the only modifier, apart from the keypad flag: Ctrl+Shift+R goes on to the
    // base class, as does Ctrl+R in the settled list.
    if (situacao_ == Situacao::Aberto && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
        e->key() == Qt::Key_R) {
        runGuarded([this] { GerarRecibo(); });
        return true;
    }
    return TFLtMovimentoComum::FormKeyDown(e);
}

void TFLtMovimentoEstado::atualizaRegistrados() {
    for (QAction* a : PopupMenu_relatorios->actions())
        a->setEnabled(FormRegistry::has(a->objectName()));
    sbGerarRecibo->setEnabled(FormRegistry::has("TFCadRecibo"));
}

void TFLtMovimentoEstado::spIncluirClick() {
    if (situacao_ == Situacao::Aberto) {
        TFLtMovimentoComum::spIncluirClick();
        return;
    }
    // the settled list opens a new movement without origin and without navigating its rows
    EditorRequest request;
    request.inclusao = true;
    request.listState = &Estado;
    // Origem is set on the editor here because this path does not go through the base
    // spIncluirClick.
    request.prepare = [](TForm* editor) { editor->setProperty("Origem", 0); };
    const EditorResult result = request.open(createEditor());
    // When no editor was shown there is no saved key to go by, and the list is left as it is.
    if (result.shown) Atualiza_QPrincipal(result.savedKey);
}

void TFLtMovimentoEstado::spExcluirClick() {
    // an installment of a document is deleted from its document, as the movement list refuses it
    const int codigo = Parcela_A_Excluir();
    // Parcela_A_Excluir has already told the user why, so nothing more is said here.
    if (codigo <= 0) return;
    if (Itens_Vivos(codigo) > 0) {
        Mensagem(Msg_Itens_Vivos, MessageKind::Informacao);
        return;
    }
    // Asked only after both checks have passed, so the user never confirms a deletion that these
    // checks would refuse.
    if (Confirma(QStringLiteral("Tem certeza que deseja excluir?")) != Answer::Sim) return;
    Exclui_Parcela(codigo);
}

void TFLtMovimentoEstado::GerarRecibo() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) return;
    // The row is read into locals that the lambda copies, so the receipt does not depend on where
    // the list's cursor stands when the editor is prepared.
    const int codigo = field("COD_MOVIMENTO").AsInteger();
    const int contato = field("CH_COD_CONTATO").AsInteger();
    const db::Money valor = RoundN(field("VALOR_TOTAL").AsMoney(), 2);
    const QString tipo = mov_documentos::Tipo_Recibo(field("TIPO_DC").AsString());
    // a new receipt every time, not tied to the installment
    mov_documentos::Abre_Documento("TFCadRecibo", 0, {}, [=](TForm* e) {
        // A text naming the source, for example "Movimento 15" for installment 15, unlike the
        // numeric Origem given to a new movement above.
        e->setProperty("Origem", "Movimento " + QString::number(codigo));
        e->setProperty("Cod_Cliente", contato);
        e->setProperty("Valor", QVariant::fromValue(valor));
        e->setProperty("Tipo", tipo);
    });
}
