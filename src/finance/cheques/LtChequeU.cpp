/*
 * Defines the list of cheques and duplicatas: its query, columns, presets and row colours. Spec()
 * supplies the description from which the base list is constructed, and the constructor then adds
 * what depends on the row, namely the origin text and the colours. Presets and colours both rest
 * on the rules in SituacaoCheque, one as an SQL condition and the other by classifying the loaded
 * row, so a preset and the colour of its rows agree.
 */
#include "LtChequeU.h"

#include "DbGrid.h"
#include "GeralU.h"
#include "GlobaisU.h"
#include "SituacaoCheque.h"

#include <QRadioButton>
#include <QToolButton>

namespace {

// The state columns come last: the presets and colours read them, the grid does not show them.
const QString kSelectLtCheque =
    "A.CODIGO, A.BANCO, A.CHMOVIMENTO, A.CHORIGEM, A.ORIGEM, A.DTBAIXA, A.DTPREVISTA, A.NUMERO, A.SITUACAO, "
    "A.TIPO, A.VALOR, C.NOME, CE.NOME AS NOME_EMITENTE, A.CHEMITENTE, A.OBSERVACAO, A.DTVENCIMENTO, "
    "A.CARTEIRA, CAST(NULL AS VARCHAR(50)) AS CORIGEM, A.STATUS, A.SEMFUNDO";

// Joins a direction and a state into one condition: "D" with Baixado gives "A.TIPO='D' AND "
// followed by the settled condition. The alias A is the one Spec() gives to TBL_CHEQUE.
QString presetCheque(const char* tipo, const QString& estado) {
    return QString("A.TIPO='%1' AND ").arg(QLatin1String(tipo)) + SituacaoCheque::condicao(estado);
}

} // namespace

// The description is built on the first call, and every later call returns the same object.
const ListSpec& TFLtCheque::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Listagem de Títulos Cheques / Duplicatas";
        s.screen = kScreen;
        s.query.select = kSelectLtCheque;
        s.query.from = "TBL_CHEQUE A";
        // The inner join leaves out a title whose CHCLIENTE matches no client, while the left join
        // keeps a title without an issuer and gives it a null NOME_EMITENTE.
        s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (C.CODIGO = A.CHCLIENTE)",
                         "LEFT JOIN TBL_CLIENTE CE ON (CE.CODIGO = A.CHEMITENTE)"};
        s.query.orderBy = "A.CODIGO desc";
        s.table = "TBL_CHEQUE";
        s.generator = "COD_CHEQUE";
        // The two name columns also carry their qualified source, because both joins read NOME
        // from the same table and NOME_EMITENTE exists only as an alias of the select.
        s.columns = {
            {"CODIGO", "Código", SearchKind::WholeNumber, 8},
            {"CARTEIRA", "Carteira", SearchKind::Text, 4},
            {"NUMERO", "Número", SearchKind::Text, 10},
            {"BANCO", "Banco / Praça Pagamento", SearchKind::Text, 15},
            {"NOME", "Beneficiário", SearchKind::Text, 30, "C.NOME"},
            {"NOME_EMITENTE", "Sacado (Duplicata) / Emissor (Cheque)", SearchKind::Text, 30, "CE.NOME"},
            {"DTVENCIMENTO", "Dt. Vencimento", SearchKind::Date, 10},
            {"DTPREVISTA", "Dt. Prevista Baixa", SearchKind::Date, 10},
            {"DTBAIXA", "Dt. Baixa", SearchKind::Date, 10},
            {"TIPO", "Tipo", SearchKind::Text, 4},
            {"SITUACAO", "Sit.", SearchKind::Text, 4},
            {"VALOR", "Valor", SearchKind::None, 12},
            {"CORIGEM", "Origem", SearchKind::None, 30},
            {"OBSERVACAO", "Observação", SearchKind::Text, 30}};
        s.deleteSql = "delete from TBL_CHEQUE\nwhere CODIGO = :OLD_CODIGO";
        s.editorClass = "TFCadCheque";
        s.namedColumnsOnly = true;
        return s;
    }();
    return spec;
}

QColor TFLtCheque::CorVerdeDinheiro() {
    return QColor(0xC0, 0xDC, 0xC0);
}

// The pair is background first, then text. Selecting a row turns its text colour into the
// background: a settled debit is red on light grey, and white on red once selected. A title of any
// other type is black and keeps its ordinary colours when selected. A state without a colour of
// its own, such as Repassado, stays on white.
std::optional<list_widgets::ListGridModel::RowColours>
TFLtCheque::Cores_Linha(const QString& tipo, const QString& estado, bool selecionada) {
    const QColor texto = tipo == "D" ? QColor(Qt::red) : tipo == "C" ? QColor(Qt::blue) : QColor(Qt::black);
    if (selecionada && (tipo == "D" || tipo == "C"))
        return list_widgets::ListGridModel::RowColours{texto, Qt::white};
    QColor fundo = Qt::white;
    if (estado == SituacaoCheque::Baixado) fundo = Cor3DClara();
    if (estado == SituacaoCheque::SemFundo) fundo = CorVerdeDinheiro();
    return list_widgets::ListGridModel::RowColours{fundo, texto};
}

TFLtCheque::TFLtCheque() : TFLtModelo(Spec()) {
    setObjectName("FLtCheque");
    field("VALOR").DisplayFormat = "#0.00";
    field("TIPO").Alignment = Qt::AlignHCenter;
    field("SITUACAO").Alignment = Qt::AlignHCenter;
    // CORIGEM is selected as a typed null only to reserve its place in the row; its text is
    // written here from ORIGEM and CHORIGEM. Positions are looked up by name, so the select list
    // can be reordered, but all three columns must remain in it.
    qryPrincipal.OnCalcFields = [](db::Query& q, std::vector<QVariant>& row) {
        auto at = [&q, &row](const char* name) -> QVariant& {
            return row[size_t(q.FieldByName(name).Index())];
        };
        at("CORIGEM") = SituacaoCheque::origemLista(at("ORIGEM").toInt(), at("CHORIGEM"), Termo_Profissional);
    };

    using namespace SituacaoCheque;
    // The first list pairs each preset's caption with its condition, where an empty one means no
    // restriction. The second is the colour legend, background then text, and repeats by hand what
    // Cores_Linha returns, so a colour changed there must be changed here too.
    Monta_Selecao({{"Todas", QString()},
                   {"Desp.Baixada", presetCheque("D", Baixado)},
                   {"Rec. Baixada", presetCheque("C", Baixado)},
                   {"Desp.Pré-Datado", presetCheque("D", PreDatado)},
                   {"Rec. Pré-Datado", presetCheque("C", PreDatado)},
                   {"Desp.Sem Fundo", presetCheque("D", SemFundo)},
                   {"Rec.Sem Fundo", presetCheque("C", SemFundo)}},
                  {{"Débito - Baixado", Cor3DClara(), Qt::red},
                   {"Débito - Pré-Datado", Qt::white, Qt::red},
                   {"Crédito - Baixado", Cor3DClara(), Qt::blue},
                   {"Crédito - Pré-Datado", Qt::white, Qt::blue},
                   {"Débito - Sem Fundo", CorVerdeDinheiro(), Qt::red},
                   {"Crédito - Sem Fundo", CorVerdeDinheiro(), Qt::blue}});
    // Comes after Monta_Selecao because first() needs a list that already holds buttons; it starts
    // the list on "Todas".
    rbSeleciona.first()->setChecked(true);

    // The cast is not checked at run time: it relies on the grid's query model being a
    // ListGridModel.
    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    model->boldColumns = {"SITUACAO"};
    // The state is worked out from the loaded row each time colours are asked for, which is why
    // STATUS and SEMFUNDO must stay in the select although the grid does not show them. The
    // captured pointer is the model that holds this function.
    model->rowColours = [model](int row) {
        const QString estado =
            classifica(model->value(row, "SITUACAO").toString(), model->value(row, "STATUS").toString(),
                       model->value(row, "SEMFUNDO").toString());
        return Cores_Linha(model->value(row, "TIPO").toString(), estado, row == model->currentRow());
    };
    Selecao_Colorida();

    spImprime->show();
    connect(spImprime, &QToolButton::clicked, this, [this] { runGuarded([this] { spImprimeClick(); }); });
}

// Both fields are set before the base class shows the list. A fixed filter assigned before showing
// is dropped here.
void TFLtCheque::FormShow() {
    Filtro_Fixo.clear();
    keyFieldName = "CODIGO";
    TFLtModelo::FormShow();
}

void TFLtCheque::spImprimeClick() {
    Abre_Form(QStringLiteral("TFRelCheques"), 2, this);
}
