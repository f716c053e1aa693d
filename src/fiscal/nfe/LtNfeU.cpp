/*
 * Builds the outgoing and incoming lists of TBL_NFE notes from one description that takes the
 * direction as a parameter. Spec hands caption, screen, query and columns to TFLtModelo; the
 * constructor then adds the state selections and the row colours, and FormShow sets the fixed
 * direction condition. The two subclasses only choose the direction and keep its finished spec.
 * The state colours stand both in the Monta_Selecao call and in Cores_Estado, and the two have to
 * agree.
 */
#include "LtNfeU.h"

#include "DbGrid.h"
#include "Field.h"
#include "ListWidgets.h"

#include <QApplication>
#include <QPalette>
#include <QToolButton>

namespace {

const QColor kOliva(128, 128, 0);
const QColor kVerde(0, 128, 0);

// A function and not a constant like the two above: the application palette should be read once
// QApplication exists, not during static initialisation.
QColor corDestaqueMenu() {
    return QApplication::palette().color(QPalette::Active, QPalette::Highlight);
}

} // namespace

// Static because it runs while the base class is being constructed, before direcao_ has a value.
ListSpec TFLtNfe::Spec(Direcao direcao) {
    const bool saida = direcao == Direcao::Saida;
    const QString tp = saida ? "1" : "0";
    ListSpec s;
    s.caption = saida ? "Listagem NFe Produtos de Saída" : "Listagem NFe Produtos de Entrada";
    s.screen = saida ? 244 : 256;
    s.query.select = "N.CODIGO, N.DEMI_B09, N.DSAIENT_B10, N.HSAIENT_B10A, N.STATUS_NFE, N.STATUS_NFE_CURTO, "
                     "N.NNF_B08, N.HISTORICO, N.VNF_W16, C.NOME AS CLIENTE, O.DESCRICAO AS DESCRIC_CFOP, "
                     "N.NUM_CANCELAMENTO, N.NUM_PROTOCOLO, N.IDNOTA, N.IDRECIBO, N.TPNF_B11, N.ORIGEM";
    // Only the outgoing list offers CHORIGEM as a filter, so this condition and the one in the
    // constructor have to change together.
    if (saida) s.query.select += ", N.CHORIGEM";
    s.query.from = "TBL_NFE N";
    // a note without its contact is not listed
    s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (N.CHCLIENTE = C.CODIGO)",
                     "LEFT JOIN TBL_NATUREZA_OP O ON (N.CHNATOP_B04 = O.CODIGO)"};
    s.query.where = "N.TPNF_B11=" + tp;
    s.query.orderBy = "N.CODIGO desc";
    s.table = "TBL_NFE";
    // CLIENTE and DESCRIC_CFOP are aliases, which a where clause cannot use, so these two also
    // name the real column to search by.
    s.columns = {{"CODIGO", "Código", SearchKind::WholeNumber, 8},
                 {"NNF_B08", "Num. NFe", SearchKind::WholeNumber, 9},
                 {"DESCRIC_CFOP", "CFOP - Natureza Operação", SearchKind::Text, 30, "O.DESCRICAO"},
                 {"CLIENTE", "Cliente", SearchKind::Text, 35, "C.NOME"},
                 {"VNF_W16", "Vl. Total da NFe", SearchKind::WholeNumber, 12},
                 {"DEMI_B09", "Dt. Emissão", SearchKind::Date, 10},
                 {"DSAIENT_B10", "Dt. Saída", SearchKind::Date, 10},
                 {"HSAIENT_B10A", "Hr. Saída", SearchKind::None, 8},
                 {"STATUS_NFE", "Status NFe", SearchKind::Text, 25},
                 {"IDNOTA", "Chave de Acesso", SearchKind::Text, 44},
                 {"IDRECIBO", "Nº do Recibo", SearchKind::Text, 15},
                 {"NUM_PROTOCOLO", "Nº do Protocolo", SearchKind::Text, 15},
                 {"NUM_CANCELAMENTO", "Nº do Cancelamento", SearchKind::Text, 15},
                 {"HISTORICO", "Histórico", SearchKind::Text, 30}};
    // Selected columns not named above stay out of the grid but can still be read by code, as
    // STATUS_NFE_CURTO is for the row colours.
    s.namedColumnsOnly = true;
    s.editorClass = "TFCadNfe_saida";
    return s;
}

TFLtNfe::TFLtNfe(Direcao direcao) : TFLtModelo(Spec(direcao)), direcao_(direcao) {
    // offered to the filters, not shown
    if (direcao == Direcao::Saida) {
        defineField("ORIGEM", "Origem", int(SearchKind::Text));
        defineField("CHORIGEM", "Cod. Origem", int(SearchKind::WholeNumber));
    }
    field("VNF_W16").DisplayFormat = "#0.00";

    // neither created nor deleted here: the keys follow the hidden buttons
    spIncluir->setVisible(false);
    spExcluir->setVisible(false);

    const QString d = filtroDirecao();
    // For outgoing notes, estado("G") gives "(N.TPNF_B11=1) and (N.STATUS_NFE_CURTO = 'G')".
    const auto estado = [&d](const char* codigo) {
        return d + " and (N.STATUS_NFE_CURTO = '" + codigo + "')";
    };
    // The second list gives colours to selections by repeating their captions, so a caption
    // changed in one list must change in the other. "Todas" has no colour.
    Monta_Selecao({{"Todas", d},
                   {"Aguardando Validação", estado("N")},
                   {"Aguardando Envio", estado("G")},
                   {"Aguardando Autorização p/Uso", estado("A")},
                   {"Uso Autorizado", estado("E")},
                   {"Cancelada", estado("C")}},
                  {{"Aguardando Validação", Qt::red, Qt::white},
                   {"Aguardando Envio", corDestaqueMenu(), Qt::white},
                   {"Aguardando Autorização p/Uso", kOliva, Qt::white},
                   {"Uso Autorizado", kVerde, Qt::white},
                   {"Cancelada", Qt::black, Qt::white}});

    auto* model = static_cast<list_widgets::ListGridModel*>(Grid1->queryModel());
    // The function is stored in the very model it captures, so the pointer is good for as long as
    // the function can be called.
    model->rowColours = [model](int row) -> std::optional<list_widgets::ListGridModel::RowColours> {
        const auto cores = Cores_Estado(model->value(row, "STATUS_NFE_CURTO").toString());
        if (!cores) return std::nullopt;
        return list_widgets::ListGridModel::RowColours{cores->first, cores->second};
    };
    Selecao_Colorida();
}

QString TFLtNfe::filtroDirecao() const {
    return direcao_ == Direcao::Saida ? "(N.TPNF_B11=1)" : "(N.TPNF_B11=0)";
}

// Codes are compared exactly, so an empty or padded one gets no colours and its row is left
// without special colouring.
std::optional<std::pair<QColor, QColor>> TFLtNfe::Cores_Estado(const QString& estado) {
    const QColor branco(Qt::white);
    if (estado == "N") return std::pair{QColor(Qt::red), branco};
    if (estado == "G") return std::pair{corDestaqueMenu(), branco};
    if (estado == "A") return std::pair{kOliva, branco};
    if (estado == "E") return std::pair{kVerde, branco};
    if (estado == "C") return std::pair{QColor(Qt::black), branco};
    return std::nullopt;
}

void TFLtNfe::FormShow() {
    // Set before the base class runs, so that whatever it loads is already limited to this
    // direction.
    Filtro_Fixo = filtroDirecao();
    TFLtModelo::FormShow();
    keyFieldName = "CODIGO";
}

// Built once, on the first call; later calls return the same object.
const ListSpec& TFLtNfe_saida::Spec() {
    static const ListSpec spec = TFLtNfe::Spec(Direcao::Saida);
    return spec;
}

TFLtNfe_saida::TFLtNfe_saida() : TFLtNfe(Direcao::Saida) {}

const ListSpec& TFLtNfe_entrada::Spec() {
    static const ListSpec spec = TFLtNfe::Spec(Direcao::Entrada);
    return spec;
}

TFLtNfe_entrada::TFLtNfe_entrada() : TFLtNfe(Direcao::Entrada) {}
