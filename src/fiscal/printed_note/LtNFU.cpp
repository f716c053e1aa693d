/*
 * Keeps two queries in step: the sheet list that the base class runs from the spec, and a fixed
 * list of notes shown in a second grid under it. A move or a reset in the sheet query calls
 * posicionaNota, which opens the notes when needed and locates the sheet's note among them.
 * Editing takes its key from the notes query, while the editor's navigation is given the sheets.
 * After a saved edit the notes are closed, the sheets reread and the notes positioned again, in
 * that order.
 */
#include "LtNFU.h"

#include "CadModeloU.h"
#include "DbError.h"
#include "DbGrid.h"
#include "EditorRequest.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "ModuloU.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

// Starts from the notes, so a note without a sheet is listed too, with Qtd_Formulario 0, though
// the sheet list has no row for it. The inner join leaves out a note whose client is not found.
const char* const kNotasLtNF =
    "Select N.CODIGO, N.TIPO, N.VALOR_PROD,N.VALOR_SERV, N.DATA_EMISSAO, (Select Count(codigo) from "
    "tbl_formulario where chnf = N.Codigo) as Qtd_Formulario, C.NOME as Cliente\n"
    "From TBL_NF N\n"
    "Inner Join TBL_CLIENTE C ON (C.CODIGO = N.CHCLIENTE)\n"
    "Order by N.CODIGO desc";

// Null, zero, negative and non-numeric values all fail here, since toLongLong gives 0 for text it
// cannot convert.
bool chaveLtNF(const QVariant& v) {
    return v.isValid() && !v.isNull() && v.toLongLong() > 0;
}

} // namespace

const ListSpec& TFLtNF::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Notas Fiscais";
        s.screen = kScreen;
        s.query.select =
            "F.NUM_NF, F.NUM_FORMULARIO, F.IMPRESSA, F.CANCELADA,\n"
            "N.CODIGO AS COD_NF, N.DATA_EMISSAO, N.TIPO, C.NOME AS CLIENTE, O.DESCRICAO AS NAT_OP,\n"
            "(SELECT TOTAL_NF FROM CALCULA_NF(F.CODIGO)) AS TOTAL_NF";
        s.query.from = "TBL_FORMULARIO F";
        // Inner joins: a sheet whose note, client or nature is not found drops out of the list.
        s.query.joins = {"INNER JOIN TBL_NF N ON (F.CHNF = N.CODIGO)",
                         "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = N.CHCLIENTE)",
                         "INNER JOIN TBL_NATUREZA_OP O ON (N.CHNATUREZA_OP = O.CODIGO)"};
        s.query.orderBy = "F.NUM_NF DESC";
        s.table = "TBL_FORMULARIO";
        // The key is the note's, not the sheet's: a note on three sheets gives three rows with the
        // same COD_NF.
        s.key = "COD_NF";
        s.columns = {{"NUM_NF", "N.F.", SearchKind::WholeNumber, 8, "F.NUM_NF"},
                     {"NUM_FORMULARIO", "Formulário", SearchKind::WholeNumber, 8, "F.NUM_FORMULARIO"},
                     {"TIPO", "Tipo", SearchKind::Text, 4, "N.TIPO"},
                     {"IMPRESSA", "Imp.", SearchKind::Text, 4, "F.IMPRESSA"},
                     {"CANCELADA", "Canc.", SearchKind::Text, 4, "F.CANCELADA"},
                     {"DATA_EMISSAO", "Dt. Emissão", SearchKind::Date, 10, "N.DATA_EMISSAO"},
                     {"CLIENTE", "Cliente", SearchKind::Text, 35, "C.NOME"},
                     {"NAT_OP", "Nat. da Operação", SearchKind::Text, 30, "O.DESCRICAO"},
                     {"TOTAL_NF", "Total N.F.", SearchKind::None, 10}};
        s.editorClass = "TFCadNF";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

TFLtNF::TFLtNF() : TFLtModelo(Spec()), qryNotas(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("FLtNF");
    keyFieldName = "COD_NF";
    field("TOTAL_NF").DisplayFormat = "#0.00";
    field("TOTAL_NF").Alignment = Qt::AlignRight;
    // Its statement names a column the sheet rows do not carry: what it would remove is undefined.
    spExcluir->hide();

    qryNotas.setSQL(kNotasLtNF);
    auto* box = static_cast<QBoxLayout*>(layout());
    lbNotas = new QLabel("Agrupamentos de Formulários / N.F.", this);
    lbNotas->setObjectName("lbNotas");
    GridNotas = new ui::DbGrid(this);
    GridNotas->setObjectName("GridNotas");
    GridNotas->setQuery(&qryNotas);
    GridNotas->setColumns({{"CODIGO", "Código", 8, {}, {}},
                           {"TIPO", "Tipo", 4, {}, {}},
                           {"DATA_EMISSAO", "Dt. Emissão", 10, {}, {}},
                           {"CLIENTE", "Cliente", 35, {}, {}},
                           {"VALOR_PROD", "T. Prod.", 10, Qt::AlignRight, "#0.00"},
                           {"VALOR_SERV", "T. Serv.", 10, Qt::AlignRight, "#0.00"},
                           {"QTD_FORMULARIO", "Qtd. de Formulários", 8, {}, {}}});
    // With Grid1 at position 2, the label goes in at 3 and the notes grid at 4, ahead of whatever
    // followed Grid1.
    const int below = box->indexOf(Grid1) + 1;
    box->insertWidget(below, lbNotas);
    box->insertWidget(below + 1, GridNotas, 1);

    for (auto sinal : {&ui::DbGrid::rowDoubleClicked, &ui::DbGrid::enterPressed})
        connect(GridNotas, sinal, this, [this] { runGuarded([this] { Executa_Acao(Acao::Editar); }); });
    connect(&qryPrincipal, &db::Query::currentChanged, this,
            [this] { runGuarded([this] { posicionaNota(); }); });
    connect(&qryPrincipal, &db::Query::rowsReset, this, [this] { runGuarded([this] { posicionaNota(); }); });
}

void TFLtNF::FormClose() {
    qryNotas.Close();
    TFLtModelo::FormClose();
}

QVariant TFLtNF::notaDaFolha() {
    if (!qryPrincipal.Active() || qryPrincipal.IsEmpty()) return {};
    return qryPrincipal.FieldByName("COD_NF").Value();
}

void TFLtNF::posicionaNota() {
    // The list closing or reopening: nothing to follow.
    if (!qryPrincipal.Active()) return;
    // Opened on first need; later moves only locate within the open query.
    if (!qryNotas.Active()) {
        ibtPrincipal.ensureStarted();
        qryNotas.Open();
    }
    const QVariant nota = notaDaFolha();
    if (chaveLtNF(nota)) qryNotas.Locate("CODIGO", nota);
}

void TFLtNF::spIncluirClick() {
    abreNota(true);
}

void TFLtNF::spEditarClick() {
    // Tests the notes query, not the sheets, because abreNota reads CODIGO from its current row.
    if (!qryNotas.Active() || qryNotas.IsEmpty()) {
        Mensagem("Não há registros a serem alterados!", MessageKind::Informacao);
        db::Abort();
    }
    abreNota(false);
}

void TFLtNF::abreNota(bool inclusao) {
    EditorRequest request;
    request.inclusao = inclusao;
    if (!inclusao) request.key = qryNotas.FieldByName("CODIGO").Value();
    // The editor steps through sheet rows, so the key column is the one they carry, COD_NF, and
    // not CODIGO as in the notes.
    request.navigationRows = &qryPrincipal;
    request.navigationKeyColumn = "COD_NF";
    request.listState = &Estado;
    const EditorResult result = request.open(createEditor());
    if (!result.shown || Registro_Alterado != 1) return;
    // The sheets again on the first sheet of the saved note; the notes again on the current sheet's.
    qryNotas.Close();
    reopen();
    if (chaveLtNF(result.savedKey)) qryPrincipal.Locate("COD_NF", result.savedKey);
    posicionaNota();
}
