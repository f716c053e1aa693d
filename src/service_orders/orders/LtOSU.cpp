/*
 * Shows the main list of service orders, with filters by payment, closing and courtesy, coloured
 * rows, and buttons that open related windows or generate billing titles from the current order.
 * Spec gives the query, the constructor adds filters, colours and buttons, and FormShow applies
 * the join and hides amounts for one user group before the base shows the list. Deletion and the
 * follow-up of an editor are static helpers, written so that another list of orders can use them
 * too. After a deletion the list is reopened; after an edit, Registro_Alterado records whether
 * anything changed.
 */
#include "LtOSU.h"

#include "CadModeloU.h"
#include "DatabaseRefusal.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeraTituloOrigem.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ServiceOrderDeletion.h"

#include <QBoxLayout>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

// The NF-e status comes from a subselect, so an order without an NF-e stays in the list with a
// null status. An equality on CHNF_2 in the join would drop it.
const QString kSelectLtOSU =
    "O.CODIGO, O.DATAIN, V.PLACA, C.NOME, V.MODELO, O.VLTOTAL_PROD, O.VLTOTAL_SERV, O.VLTOTAL, O.PAG, "
    "O.CORTESIA, O.DATAOUT, O.DATA_PREV, O.DT_TERMINO, O.OBS, O.OBS_LONGA, O.DEFEITO_ENCONTRADO, "
    "O.SOLUCAO_DEFEITO, (select N.STATUS_NFE from TBL_NFE N where N.CODIGO = O.CHNF_2) as STATUS_NFE, "
    "O.CHNF_2, O.VLPECA, O.VLSERVICO, O.OSANTIGO, O.CHCLIENTE, O.CANCELADA, O.DESCONTO, O.VL_DESC, "
    "O.VL_DESC_PECA, O.VL_DESC_SERV, O.CHCOD_MOVIMENTO, O.DATAPAG, O.CHCONDPAG, O.DT_FATURAMENTO, "
    "O.VL_FRETE, O.VL_SEGURO, O.VL_OUTRASDESPESAS, O.VLCOM_DESC_PROD, O.VLCOM_DESC_SERV";

// Columns the grid does not show.
const QStringList kOcultasLtOSU = {"VLPECA",          "VLSERVICO",       "OSANTIGO",  "CHCLIENTE",
                                   "CANCELADA",       "DESCONTO",        "VL_DESC",   "VL_DESC_PECA",
                                   "VL_DESC_SERV",    "CHCOD_MOVIMENTO", "DATAPAG",   "CHCONDPAG",
                                   "DT_FATURAMENTO",  "VL_FRETE",        "VL_SEGURO", "VL_OUTRASDESPESAS",
                                   "VLCOM_DESC_PROD", "VLCOM_DESC_SERV"};
// Used twice: the constructor gives these columns two decimals, and FormShow hides them for group
// "F".
const QStringList kValoresLtOSU = {"VLTOTAL_PROD", "VLTOTAL_SERV", "VLTOTAL"};

const QColor kAqua(0x00, 0xFF, 0xFF);

} // namespace

// Joins the three tables of the query. Every filter option starts with it, because an option
// lacking it would combine unrelated orders, customers and vehicles.
const QString TFLtOS::Juncao = "(O.CHCLIENTE = C.CODIGO) AND (O.CHVEICULO = V.CODIGO)";

const ListSpec& TFLtOS::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Ordens de Serviço";
        s.screen = 5;
        s.query.select = kSelectLtOSU;
        s.query.from = "TBL_OS O, TBL_CLIENTE C, TBL_VEICULO V";
        s.query.orderBy = "O.CODIGO DESC";
        s.table = "TBL_OS";
        s.generator = "COD_OS";
        // STATUS_NFE is the alias of a subselect, not a column of a joined table, and is the one
        // column here declared with no search kind.
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"DATAIN", "Dt. Entrada", SearchKind::Date, 10},
                     {"PLACA", "Placa", SearchKind::Text, 9},
                     {"NOME", "Nome", SearchKind::Text, 35},
                     {"MODELO", "Modelo", SearchKind::Text, 20},
                     {"VLTOTAL_PROD", "Vl. Total Prod.", SearchKind::WholeNumber, 10},
                     {"VLTOTAL_SERV", "Vl. Total Serv.", SearchKind::WholeNumber, 10},
                     {"VLTOTAL", "Total O.S", SearchKind::WholeNumber, 10},
                     {"PAG", "Pag.", SearchKind::Text, 4},
                     {"CORTESIA", "Cortesia", SearchKind::Text, 4},
                     {"DATAOUT", "Dt. Saída", SearchKind::Date, 10},
                     {"DATA_PREV", "Dt. Prevista", SearchKind::Date, 10},
                     {"DT_TERMINO", "Dt. Término", SearchKind::Date, 10},
                     {"OBS", "Obs. (Descrição)", SearchKind::Text, 30},
                     {"OBS_LONGA", "Observações", SearchKind::Text, 30},
                     {"DEFEITO_ENCONTRADO", "Defeito Encontrado", SearchKind::Text, 30},
                     {"SOLUCAO_DEFEITO", "Solução do Defeito", SearchKind::Text, 30},
                     {"STATUS_NFE", "Status NFe", SearchKind::None, 25},
                     {"CHNF_2", "Cód. NFe", SearchKind::WholeNumber, 8}};
        s.deleteSql = "delete from TBL_OS\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadOS";
        return s;
    }();
    return spec;
}

list_widgets::ListGridModel::RowColours TFLtOS::Cores_Linha(bool fechada, const QString& pag, bool cortesia,
                                                            bool selecionada) {
    // Later rules overwrite earlier ones, so their order matters. A closed order with PAG 'N' gets
    // the light grey background and red text; if it is also a courtesy, aqua with blue text; if it
    // is then selected, red with white text. A selected row whose PAG is neither 'S' nor 'N' keeps
    // its unselected colours.
    list_widgets::ListGridModel::RowColours c{fechada ? Cor3DClara() : QColor(Qt::white), QColor(Qt::black)};
    if (pag == "N") c.text = Qt::red;
    if (pag == "S") c.text = Qt::blue;
    if (cortesia) c = {kAqua, fechada ? QColor(Qt::blue) : QColor(Qt::red)};
    if (selecionada && pag == "S") c = {Qt::blue, Qt::white};
    if (selecionada && pag == "N") c = {Qt::red, Qt::white};
    return c;
}

TFLtOS::TFLtOS() : TFLtModelo(Spec()) {
    for (const QString& name : kValoresLtOSU)
        field(name).DisplayFormat = "#0.00";
    for (const QString& name : kOcultasLtOSU)
        field(name).Visible = false;

    // Appends a condition to the join, which is why each text passed in begins with " AND ".
    auto opcao = [](const char* condicao) { return Juncao + QString::fromUtf8(condicao); };
    // The first list holds the filters, the second the colour legend. The legend repeats the
    // unselected results of Cores_Linha by hand, so a change of colours there has to be made here
    // too.
    Monta_Selecao({{"Todas", Juncao},
                   {"O.S Fech.N/ Rec.", opcao(" AND O.PAG='N' AND O.DATAOUT IS NOT NULL")},
                   {"O.S Aber.N/ Rec.", opcao(" AND O.PAG='N' AND O.DATAOUT IS NULL")},
                   {"O.S Fech. Rec.", opcao(" AND O.PAG='S' AND O.DATAOUT IS NOT NULL")},
                   {"O.S Abert. Rec.", opcao(" AND O.PAG='S' AND O.DATAOUT IS NULL")},
                   {"O.S Fech.Cortesia", opcao(" AND O.CORTESIA='S' AND O.DATAOUT IS NOT NULL")},
                   {"O.S Abert.Cortesia", opcao(" AND O.CORTESIA='S' AND O.DATAOUT IS NULL")}},
                  {{"O.S Fech. e Não Receb.", Cor3DClara(), Qt::red},
                   {"O.S Aberta e Não Receb.", Qt::white, Qt::red},
                   {"O.S Fech. e Receb.", Cor3DClara(), Qt::blue},
                   {"O.S Aberta e Receb.", Qt::white, Qt::blue},
                   {"O.S Fechada e Cortesia", kAqua, Qt::blue},
                   {"O.S Aberta e Cortesia", kAqua, Qt::red}});

    // The cast is unchecked: it holds only while the grid's model really is a ListGridModel.
    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // Colours are worked out from the row's values on each call. An order counts as closed once
    // DATAOUT holds a value, and the model's current row is the selected one.
    model->rowColours = [model](int row) -> std::optional<list_widgets::ListGridModel::RowColours> {
        return Cores_Linha(model->value(row, "DATAOUT").isValid(), model->value(row, "PAG").toString(),
                           model->value(row, "CORTESIA").toString() == "S", row == model->currentRow());
    };
    Selecao_Colorida();

    // The tool buttons, after "Relatório(s)".
    SpOspendente = Botao_Ferramenta("SpOspendente", "O.S em Aberto");
    SpOsareceber = Botao_Ferramenta("SpOsareceber", "O.S à Receber");
    sb_rec_dup_boleto = Botao_Ferramenta("sb_rec_dup_boleto", "Gera Faturamento");
    connect(SpOspendente, &QToolButton::clicked, this,
            [this] { runGuarded([this] { SpOspendenteClick(); }); });
    connect(SpOsareceber, &QToolButton::clicked, this,
            [this] { runGuarded([this] { SpOsareceberClick(); }); });
    spImprime->show();
    connect(spImprime, &QToolButton::clicked, this, [this] { runGuarded([this] { spImprimeClick(); }); });

    // The function passed here reads the current row when it is called, not when the list is
    // built, so the titles follow the selected order. A closed or empty list yields no origin.
    // CHCLIENTE, CHCONDPAG and DT_FATURAMENTO are hidden in the grid but must stay in the select
    // for it.
    Titulos = new Gera_Titulo_Origem(
        sb_rec_dup_boleto,
        [this]() -> std::optional<TituloOrigem> {
            if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) return std::nullopt;
            auto value = [this](const char* name) { return qryPrincipal.FieldByName(name).Value(); };
            auto date = [this](const char* name) { return qryPrincipal.FieldByName(name).AsDate(); };
            TituloOrigem t;
            t.origemGeral = "O";
            t.chOrigem = qryPrincipal.FieldByName("CODIGO").AsInteger();
            // Order 57 becomes "Origem O.S. nº 57" on the boleto, and "O.S. 57" with document
            // number "OS-57" on the receipt.
            const QString numero = QString::number(t.chOrigem);
            t.codCliente = value("CHCLIENTE");
            t.valor = qryPrincipal.FieldByName("VLTOTAL").AsMoney();
            t.codCondPag = value("CHCONDPAG");
            // Boleto and receipt fall due from the exit date, the duplicata from the invoicing
            // date.
            t.vencimentoBoleto = date("DATAOUT");
            t.vencimentoRecibo = date("DATAOUT");
            t.vencimentoDuplicata = date("DT_FATURAMENTO");
            t.descricaoBoleto = "Origem O.S. nº " + numero;
            t.origemRecibo = "O.S. " + numero;
            t.numDocRecibo = "OS-" + numero;
            return t;
        },
        this);

    // Called once for the starting state, then again whenever the registry reports a change. It
    // touches the three buttons, so it must come after they are created.
    atualizaBotoes();
    FormRegistry::watch(this, [this] { atualizaBotoes(); });
}

// A button is enabled only while the window it opens is registered. The names must match those the
// click handlers pass to Abre_Form.
void TFLtOS::atualizaBotoes() {
    spImprime->setEnabled(FormRegistry::has("TFRelListagemOS"));
    SpOspendente->setEnabled(FormRegistry::has("TFLtOSPendente"));
    SpOsareceber->setEnabled(FormRegistry::has("TFLtOSAReceber"));
}

void TFLtOS::FormShow() {
    Filtro_Fixo = Juncao;
    // Visibility is set both ways at each show, not just switched off, so the columns come back if
    // the group is no longer "F". The payment mark is hidden together with the totals.
    const bool semValores = Tipo_Grupo == "F";
    for (const QString& name : kValoresLtOSU + QStringList{"PAG"})
        field(name).Visible = !semValores;
    TFLtModelo::FormShow();
    // The first option is "Todas", whose condition equals the fixed filter set above, so the
    // marked button agrees with the rows shown.
    if (!rbSeleciona.isEmpty()) rbSeleciona.first()->setChecked(true);
}

// Works in three steps: the deletion object's own confirmation, the general question, then the
// deletion itself. The result is true only after execute has returned. A database error is
// reported here and becomes false, so callers need no message of their own; other exceptions pass
// through.
bool TFLtOS::Exclui_OS(TForm* janela, int codigo) {
    ServiceOrderDeletion exclusao(codigo);
    if (!exclusao.confirm(janela)) return false;
    if (Confirma("Tem certeza que deseja excluir?") != Answer::Sim) return false;
    try {
        exclusao.execute();
    } catch (const db::DbError& e) {
        DatabaseRefusal::tellDeletion(e);
        return false;
    }
    return true;
}

// Takes an editor just created for a list and arranges for Registro_Alterado to be set when it
// finishes. A null editor is handed back as it came.
TFCadModelo* TFLtOS::Editor_OS(TFLtModelo& lista, TFCadModelo* editor) {
    if (!editor) return editor;
    // Cleared before the editor is used, since an "S" left from an earlier one would make an
    // untouched order look saved.
    lista.Estado.Lista_Registro_Salvo.clear();
    lista.Estado.Lista_Refiltrar.clear();
    // The base editor flags every closing; what counts is a post, a new record or a record gone.
    QObject::connect(editor, &QDialog::finished, &lista, [&lista, editor] {
        // With key 57 and neither mark at "S", the result is 0, nothing changed. A mark at "S", or
        // a key that is missing or 0, gives 1.
        const QVariant chave = editor->property("Chave_Salva");
        const bool salvou = lista.Estado.Lista_Registro_Salvo == "S" || lista.Estado.Lista_Refiltrar == "S" ||
                            !chave.isValid() || chave.toLongLong() == 0;
        Registro_Alterado = salvou ? 1 : 0;
    });
    return editor;
}

TFCadModelo* TFLtOS::createEditor() {
    return Editor_OS(*this, TFLtModelo::createEditor());
}

void TFLtOS::spExcluirClick() {
    // Without a current row there is no CODIGO to read, so the user is told and the deletion stops
    // here.
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem("Não há registros a serem excluídos!", MessageKind::Alerta);
        db::Abort();
    }
    // The list is read again only after a real deletion; a refusal or a "no" leaves it as it is.
    if (!Exclui_OS(this, qryPrincipal.FieldByName("CODIGO").AsInteger())) return;
    reopen();
}

void TFLtOS::spImprimeClick() {
    Abre_Form("TFRelListagemOS", 2, this);
}

void TFLtOS::SpOspendenteClick() {
    Abre_Form("TFLtOSPendente", 1, this);
}

void TFLtOS::SpOsareceberClick() {
    Abre_Form("TFLtOSAReceber", 1, this);
}
