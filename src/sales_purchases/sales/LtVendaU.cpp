/*
 * Serves quotes and consolidated sales with one list, told apart by V.TIPO. The constructor fixes
 * the mode in modo_, which then drives the title, selections, fixed filter, visible columns and
 * the mode given to the editor. While the list is shown its mode is also published in
 * Modo_Venda_Aberta, from FormShow to FormClose. Deletion is handed to SaleDeletion, and titles to
 * Gera_Titulo_Origem, which asks for the current row through a callback.
 */
#include "LtVendaU.h"

#include "CadModeloU.h"
#include "DatabaseRefusal.h"
#include "DbError.h"
#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeraTituloOrigem.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "SaleDeletion.h"

#include <QBoxLayout>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

namespace {

// The grid's columns first, in their order; then what the list keeps of the sale.
const QString kSelectLtVenda =
    "V.CODIGO, V.NUM_NF, V.DATA, C.Nome as Cliente, CP.DESCRICAO as CondPag, V.CORTESIA, V.VLTOTAL, V.OBS, "
    "(select N.STATUS_NFE from TBL_NFE N where N.CODIGO = V.CHNF_2) as STATUS_NFE, V.CHNF_2, V.CHCLIENTE, "
    "V.CHCOD_MOVIMENTO, V.CHCONDPAG, V.CHUSUARIO, V.VL_DESC_FINAL, V.DATA_BASE, V.PERC_DESC, "
    "V.PERC_DESC_FINAL, V.TIPO, V.VL_DESC, V.VLSEM_DESC, V.PAG, V.CANCELADA, V.DATAPAG, V.DT_FATURAMENTO, "
    "V.VL_FRETE, V.VL_SEGURO, V.VL_OUTRASDESPESAS, V.VLCOM_DESC_PROD, V.VLTOTAL_PROD";

// Of a row the list writes nothing but the movement link and the paid state.
const QString kModifica = "update TBL_VENDA set\n"
                          "  CHCOD_MOVIMENTO = :CHCOD_MOVIMENTO,\n"
                          "  PAG = :PAG,\n"
                          "  DATAPAG = :DATAPAG\n"
                          "where CODIGO = :OLD_CODIGO";

// The constructor hides every selected field not named here; fields such as PAG, TIPO and
// CHCLIENTE are still needed for the colours and the titles. The comparison is case-sensitive, so
// the names must be spelled as FieldName returns them.
const QStringList kVisiveisLtVenda = {"CODIGO",   "NUM_NF",  "DATA", "CLIENTE",    "CONDPAG",
                                      "CORTESIA", "VLTOTAL", "OBS",  "STATUS_NFE", "CHNF_2"};

const QString kSemRegistros = "Não há registros a serem excluídos!";

const QColor kAqua(0x00, 0xFF, 0xFF);

} // namespace

const QString TFLtVenda::kVendaRecebida = "Venda Recebida";
const QString TFLtVenda::kVendaNaoRecebida = "Venda Não Recebida";
const QString TFLtVenda::kVendaCortesia = "Venda Cortesia";

const ListSpec& TFLtVenda::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Vendas Consolidadas";
        s.screen = 29;
        s.query.select = kSelectLtVenda;
        s.query.from = "TBL_VENDA V";
        // Both joins are inner, so a sale without a matching customer or payment condition is not
        // listed.
        s.query.joins = {"INNER JOIN tbl_cliente C ON (C.Codigo = V.ChCliente)",
                         "INNER JOIN tbl_CondPag CP ON (CP.Codigo = V.ChCondPag)"};
        s.query.orderBy = "V.CODIGO Desc";
        s.table = "TBL_VENDA";
        s.generator = "COD_VENDA";
        // The last value, where given, is the real column behind an alias. A WHERE clause cannot
        // name a select alias, so CLIENTE is searched as C.NOME. STATUS_NFE comes from a subquery
        // and has no search.
        s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                     {"NUM_NF", "Documento", SearchKind::Text, 12},
                     {"DATA", "Data", SearchKind::Date, 10},
                     {"CLIENTE", "Cliente", SearchKind::Text, 35, "C.NOME"},
                     {"CONDPAG", "Cond. Pag.", SearchKind::Text, 20, "CP.DESCRICAO"},
                     {"CORTESIA", "Cortesia", SearchKind::Text, 4},
                     {"VLTOTAL", "Total Venda", SearchKind::WholeNumber, 10},
                     {"OBS", "Observações", SearchKind::Text, 30},
                     {"STATUS_NFE", "Status NFe", SearchKind::None, 25},
                     {"CHNF_2", "Cód. NFe", SearchKind::WholeNumber, 8}};
        s.deleteSql = "delete from TBL_VENDA\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadVenda";
        return s;
    }();
    return spec;
}

// Later rules override earlier ones, and each pair is background, then text. An unpaid courtesy
// sale of type 2 starts as red on white, becomes blue on aqua, and when selected ends as white on
// red. A quote that is neither a courtesy nor selected gets no value.
std::optional<list_widgets::ListGridModel::RowColours>
TFLtVenda::Cores_Linha(const QString& pag, int tipo, bool cortesia, bool selecionada) {
    using Cores = list_widgets::ListGridModel::RowColours;
    const bool recebida = pag == "S";
    std::optional<Cores> c;
    if (tipo == 2) c = recebida ? Cores{Cor3DClara(), Qt::blue} : Cores{Qt::white, Qt::red};
    if (cortesia) c = Cores{kAqua, Qt::blue};
    // Payment is tested again here because the courtesy colours may already have replaced the
    // first choice.
    if (selecionada) c = tipo == 2 && !recebida ? Cores{Qt::red, Qt::white} : Cores{Qt::blue, Qt::white};
    return c;
}

TFLtVenda::TFLtVenda() : TFLtModelo(Spec()) {
    // The menu sets the mode before making the list; it stays the list's mode while it lives.
    modo_ = Modo_Lista_Venda == "1" ? "1" : "2";
    // Any setting other than "1" has become mode 2 by now, so this number is either 1 or 2.
    Modo_Venda = modo_.toInt();
    setWindowTitle(titulo());
    upPrincipal.ModifySQL = kModifica;
    field("VLTOTAL").DisplayFormat = "#0.00";
    for (int i = 0; i < qryPrincipal.FieldCount(); ++i) {
        db::Field& f = qryPrincipal.Fields(i);
        f.Visible = kVisiveisLtVenda.contains(f.FieldName());
    }

    // The mode is repeated in each selection, "Todas" included, so none of them brings in rows of
    // the other type.
    const QString tipo = "V.TIPO=" + modo_;
    Monta_Selecao({{"Recebidas", tipo + " AND V.PAG='S'"},
                   {"Não Recebidas", tipo + " AND V.PAG<>'S'"},
                   {"Cortesia", tipo + " AND V.CORTESIA='S'"},
                   {"Todas", tipo}},
                  {{kVendaRecebida, Cor3DClara(), Qt::blue, 0},
                   {kVendaNaoRecebida, Qt::white, Qt::red, 1},
                   {kVendaCortesia, kAqua, Qt::blue, 2}});

    // The cast is unchecked, so Grid1 must keep a ListGridModel. The handler may hold the bare
    // model pointer because it is stored in that same model.
    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    model->rowColours = [model](int row) {
        return Cores_Linha(model->value(row, "PAG").toString(), model->value(row, "TIPO").toInt(),
                           model->value(row, "CORTESIA").toString() == "S", row == model->currentRow());
    };
    Selecao_Colorida();

    // The tool buttons, after "Relatório(s)".
    sbVendasReceber = Botao_Ferramenta("sbVendasReceber", "Vendas à Receber");
    sb_rec_dup_boleto = Botao_Ferramenta("sb_rec_dup_boleto", "Gera Faturamento");
    connect(sbVendasReceber, &QToolButton::clicked, this,
            [this] { runGuarded([this] { sbVendasReceberClick(); }); });
    spImprime->show();
    connect(spImprime, &QToolButton::clicked, this, [this] { runGuarded([this] { spImprimeClick(); }); });

    // The callback reads the row that is current when it is called, not when the list is made. An
    // empty or closed list gives no title data.
    Titulos = new Gera_Titulo_Origem(
        sb_rec_dup_boleto,
        [this]() -> std::optional<TituloOrigem> {
            if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) return std::nullopt;
            auto date = [this](const char* name) { return qryPrincipal.FieldByName(name).AsDate(); };
            TituloOrigem t;
            t.origemGeral = "V";
            t.chOrigem = qryPrincipal.FieldByName("CODIGO").AsInteger();
            // The sale's number ties the documents to their origin: sale 152 gives "Origem Venda
            // nº 152", "VENDA 152" and "VEN-152".
            const QString numero = QString::number(t.chOrigem);
            t.codCliente = qryPrincipal.FieldByName("CHCLIENTE").Value();
            t.valor = qryPrincipal.FieldByName("VLTOTAL").AsMoney();
            t.codCondPag = qryPrincipal.FieldByName("CHCONDPAG").Value();
            t.vencimentoBoleto = date("DATA_BASE");
            t.vencimentoRecibo = date("DATA_BASE");
            // The duplicata takes its due date from the invoicing date, while the boleto and the
            // receipt start from DATA_BASE.
            t.vencimentoDuplicata = date("DT_FATURAMENTO");
            t.descricaoBoleto = "Origem Venda nº " + numero;
            t.origemRecibo = "VENDA " + numero;
            t.numDocRecibo = "VEN-" + numero;
            return t;
        },
        this);

    atualizaBotoes();
    // The buttons are set once above and again when the registry reports a change, so a form
    // registered later still enables its button.
    FormRegistry::watch(this, [this] { atualizaBotoes(); });
}

QString TFLtVenda::titulo() const {
    return modo_ == "1" ? "Orçamento de Vendas" : "Vendas Consolidadas";
}

// A button is enabled only while the form it opens is registered, since the click asks for that
// form by class name.
void TFLtVenda::atualizaBotoes() {
    spImprime->setEnabled(FormRegistry::has("TFRelVenda"));
    sbVendasReceber->setEnabled(FormRegistry::has("TFLtVENDAAReceber"));
}

void TFLtVenda::FormShow() {
    const bool orcamentos = modo_ == "1";
    // Quotes carry no NF-e.
    field("CHNF_2").Tag = orcamentos ? 0 : int(SearchKind::WholeNumber);
    for (const char* name : {"CHNF_2", "STATUS_NFE"})
        field(name).Visible = !orcamentos;
    // Set before the base's FormShow so that the filter is in place when the base runs.
    Filtro_Fixo = "V.TIPO=" + modo_;
    TFLtModelo::FormShow();
    keyFieldName = "CODIGO";
    sb_rec_dup_boleto->setVisible(!orcamentos);
    // Modo_Venda can be written from outside through its property, so each showing restores it
    // from modo_.
    Modo_Venda = modo_.toInt();
    Modo_Venda_Aberta = modo_;
    // Checks the last selection, so "Todas" must stay at the end of the list given to
    // Monta_Selecao.
    if (!rbSeleciona.isEmpty()) rbSeleciona.last()->setChecked(true);
}

void TFLtVenda::FormClose() {
    TFLtModelo::FormClose();
    Modo_Venda_Aberta.clear();
}

// The mode is set before the editor is returned, so it is there before the caller uses the form. A
// null from the base is passed on.
TFCadModelo* TFLtVenda::createEditor() {
    TFCadModelo* editor = TFLtModelo::createEditor();
    if (editor) editor->setProperty("Modo_Venda", modo_.toInt());
    return editor;
}

// An empty list aborts with a message, while a refusal or a "no" to a question just returns.
// SaleDeletion's own questions come before the general one, and only after both does anything
// change.
void TFLtVenda::spExcluirClick() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) {
        Mensagem(kSemRegistros, MessageKind::Alerta);
        db::Abort();
    }
    // The key is taken once, so the questions and the deletion concern the same sale even if the
    // current row moves.
    SaleDeletion exclusao(qryPrincipal.FieldByName("CODIGO").AsInteger());
    if (!exclusao.confirm(this)) return;
    if (Confirma("Tem certeza que deseja excluir?") != Answer::Sim) return;
    try {
        exclusao.execute();
    } catch (const db::EAbort&) {
        // gone or given a note on another workstation meanwhile: show the list as it now stands
        reopen();
        // Thrown on after the reread, so the caller still learns that the deletion was abandoned.
        throw;
    } catch (const db::DbError& e) {
        // Here the refusal is told and the list is left as it is, without a reread.
        DatabaseRefusal::tellDeletion(e);
        return;
    }
    reopen();
}

void TFLtVenda::spImprimeClick() {
    Abre_Form("TFRelVenda", 2, this);
}

void TFLtVenda::sbVendasReceberClick() {
    Abre_Form("TFLtVENDAAReceber", 1, this);
}
