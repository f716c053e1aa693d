/*
 * Sets up the list of budgets on top of TFLtModelo: one static ListSpec supplies the query and
 * columns, and the constructor formats the fields and ties row colours to the conversion status.
 * When the editor closes, the shared Estado and the editor's own key decide whether
 * Registro_Alterado marks the list as changed. Deleting goes through Exclui_Orcamento, and the
 * list is reopened only when that returns true.
 */
#include "LtOrcamentoU.h"

#include "BudgetDeletion.h"
#include "CadModeloU.h"
#include "DatabaseRefusal.h"
#include "DbError.h"
#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"

namespace {

// Column list without the word SELECT, kept apart from the tables and joins that Spec adds. The
// names in kValoresLtOrcamento and kOcultasLtOrcamento are looked up as fields of this query, so
// dropping a column here means dropping it there too.
const QString kSelectLtOrcamento =
    "O.CODIGO, O.DATA, V.PLACA, C.NOME, V.MODELO, O.VLTOTAL_PROD, O.VLTOTAL_SERV, O.VLTOTAL, "
    "O.CORTESIA, O.VIROU_OS, O.DESCRICAO, O.OBSERVACAO, O.VLPECA, O.VLSERVICO, O.CHOS, "
    "O.VL_DESC, O.VL_DESC_FINAL, O.VL_DESC_SERV, O.VL_DESC_PECA, O.VL_FRETE, O.VL_SEGURO, "
    "O.VL_OUTRASDESPESAS, O.VLCOM_DESC_PROD, O.VLCOM_DESC_SERV";

const QStringList kValoresLtOrcamento = {
    "VLTOTAL_PROD", "VLTOTAL_SERV",      "VLTOTAL",         "VLPECA",         "VLSERVICO",
    "VL_DESC",      "VL_DESC_FINAL",     "VL_DESC_SERV",    "VL_DESC_PECA",   "VL_FRETE",
    "VL_SEGURO",    "VL_OUTRASDESPESAS", "VLCOM_DESC_PROD", "VLCOM_DESC_SERV"};
// Columns the grid does not show; the column chooser offers them.
const QStringList kOcultasLtOrcamento = {
    "VLPECA",       "VLSERVICO", "CHOS",      "VL_DESC",           "VL_DESC_FINAL",   "VL_DESC_SERV",
    "VL_DESC_PECA", "VL_FRETE",  "VL_SEGURO", "VL_OUTRASDESPESAS", "VLCOM_DESC_PROD", "VLCOM_DESC_SERV"};

const QString kVazia = "Não há registros a serem excluídos!";
const QString kTemCerteza = "Tem certeza que deseja excluir?";

} // namespace

// Built on the first call and then shared. It has to be static because the constructor passes the
// spec to the base class before the object itself exists.
const ListSpec& TFLtOrcamento::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Orçamentos";
        s.screen = 7;
        s.query.select = kSelectLtOrcamento;
        s.query.from = "TBL_ORCAMENTO O";
        s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (O.CHCLIENTE = C.CODIGO)",
                         "INNER JOIN TBL_VEICULO V ON (O.CHVEICULO = V.CODIGO)"};
        s.query.orderBy = "O.CODIGO desc";
        s.table = "TBL_ORCAMENTO";
        s.generator = "COD_ORCAMENTO";
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DATA", "Data", SearchKind::Date, 10},
                     {"PLACA", "Placa", SearchKind::Text, 9},
                     {"NOME", "Nome", SearchKind::Text, 35},
                     {"MODELO", "Modelo", SearchKind::Text, 20},
                     {"VLTOTAL_PROD", "Vl. Total Prod.", SearchKind::WholeNumber, 10},
                     {"VLTOTAL_SERV", "Vl. Total Serv.", SearchKind::WholeNumber, 10},
                     {"VLTOTAL", "Total Orçamento", SearchKind::WholeNumber, 10},
                     {"CORTESIA", "Cortesia", SearchKind::Text, 4},
                     {"VIROU_OS", "Gerou O.S?", SearchKind::Text, 4},
                     {"DESCRICAO", "Obs. (Descrição)", SearchKind::Text, 30},
                     {"OBSERVACAO", "Observações", SearchKind::Text, 30},
                     {"VLPECA", "Vl. Peças", SearchKind::Text, 10},
                     {"VLSERVICO", "Vl. Serviços", SearchKind::None, 10},
                     {"VL_DESC", "Desc. (R$)", SearchKind::None, 10},
                     {"VL_DESC_FINAL", "Desc. Final", SearchKind::None, 10},
                     {"VL_DESC_SERV", "Desc. Serv.", SearchKind::None, 10},
                     {"VL_DESC_PECA", "Desc. Peça", SearchKind::None, 10}};
        // This statement names the budget row alone. The delete button goes through
        // Exclui_Orcamento instead, so that the lines go too.
        s.deleteSql = "delete from TBL_ORCAMENTO\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadOrcamento";
        return s;
    }();
    return spec;
}

// Selection is tested first, so a converted row that is also selected turns blue: ("S", true)
// gives blue, ("S", false) the light 3-D colour and ("N", false) no colours of its own.
std::optional<list_widgets::ListGridModel::RowColours> TFLtOrcamento::Cores_Linha(const QString& virouOS,
                                                                                  bool selecionada) {
    if (selecionada) return list_widgets::ListGridModel::RowColours{Qt::blue, Qt::white};
    if (virouOS == "S") return list_widgets::ListGridModel::RowColours{Cor3DClara(), Qt::black};
    return std::nullopt;
}

TFLtOrcamento::TFLtOrcamento() : TFLtModelo(Spec()) {
    for (const QString& name : kValoresLtOrcamento)
        field(name).DisplayFormat = "#0.00";
    for (const QString& name : kOcultasLtOrcamento)
        field(name).Visible = false;

    // Each choice pairs a caption with an SQL condition, and the empty one filters nothing. The
    // legend repeats the colour used in Cores_Linha, so the two have to be changed together.
    Monta_Selecao({{"Convertido em O.S", "O.VIROU_OS='S'"},
                   {"Não Convertido em O.S", "O.VIROU_OS='N'"},
                   {"Todas", QString()}},
                  {{"Convertido em O.S", Cor3DClara()}, {"Não convertido em O.S", Qt::white}});

    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // The current row is asked for at each call, so the colours follow the cursor. The model holds
    // this function itself, which keeps the captured pointer valid for as long as the function can
    // be called.
    model->rowColours = [model](int row) {
        return Cores_Linha(model->value(row, "VIROU_OS").toString(), row == model->currentRow());
    };
    // The selected row is blue with white text also where the grid paints its own selection.
    QPalette p = Grid1->palette();
    p.setColor(QPalette::Highlight, Qt::blue);
    p.setColor(QPalette::HighlightedText, Qt::white);
    Grid1->setPalette(p);
}

void TFLtOrcamento::FormShow() {
    // No status chosen: every budget.
    Filtro_Fixo.clear();
    TFLtModelo::FormShow();
}

TFCadModelo* TFLtOrcamento::createEditor() {
    TFCadModelo* editor = TFLtModelo::createEditor();
    if (!editor) return editor;
    // Estado is shared, so values left by an earlier editor are cleared here; an old "S" would
    // otherwise look like a save.
    Estado.Lista_Registro_Salvo.clear();
    Estado.Lista_Refiltrar.clear();
    // Read again after a post or when the budget on screen is gone; a new budget left unsaved changes
    // nothing.
    connect(editor, &QDialog::finished, this, [this, editor] {
        const QVariant chave = editor->property("Chave_Salva");
        const bool semChave = !chave.isValid() || chave.toLongLong() == 0;
        // The conditional applies to the whole expression. A save gives 1 whatever the key;
        // without one, a missing or zero key gives 1 for an existing budget and 0 for a new one,
        // and a non-zero key gives 0.
        Registro_Alterado = Estado.Lista_Registro_Salvo == "S" || (semChave && !editor->Inclusao) ? 1 : 0;
    });
    return editor;
}

bool TFLtOrcamento::Exclui_Orcamento(int codigo) {
    BudgetDeletion exclusao(codigo);
    // The second question is asked only when confirm() accepts, and execute() is not reached
    // unless both are accepted.
    if (!exclusao.confirm() || Confirma(kTemCerteza) != Answer::Sim) return false;
    try {
        exclusao.execute();
    } catch (const db::EAbort&) {
        return true; // gone already (told): the list is read again
    } catch (const db::DbError& e) {
        // The refusal is told here and false is returned, so the caller leaves the list as it is.
        DatabaseRefusal::tellDeletion(e);
        return false;
    }
    return true;
}

void TFLtOrcamento::spExcluirClick() {
    // db::Abort leaves the handler by exception, so the rights and empty-list checks stand before
    // any field is read.
    if (!Tipo_Grupo_Permite(RegraTipoGrupo::SemMecanicos)) db::Abort();
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem(kVazia, MessageKind::Alerta);
        db::Abort();
    }
    if (!Exclui_Orcamento(qryPrincipal.FieldByName("CODIGO").AsInteger())) return;
    reopen();
}
