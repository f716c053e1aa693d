/*
 * Lists the installments of one contact and colours each cell by the kind and state of its row.
 * The base class finds the contact and reopens the query; MovimentoDelegate reads TIPO_DC, BAIXA
 * and CUSTODIA from that same query while painting and asks Cores_Movimento for the colours. Those
 * three fields therefore have to stay in the select list, although the grid has no columns for
 * them.
 */
#include "LtHistFinancClienteU.h"

#include "DbGrid.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyledItemDelegate>

namespace {

// Soft-deleted installments are gone for the contact's history.
const char* const kCondicao = "(C.Codigo = :Cod_Cli) AND (COALESCE(M.EXCLUSAO, 'N') <> 'S')";

// Paints each cell with its installment's colours.
class MovimentoDelegate : public QStyledItemDelegate {
public:
    // The query is borrowed, not owned, so it has to outlive the painting done by this delegate.
    MovimentoDelegate(db::Query* query, QObject* parent) : QStyledItemDelegate(parent), query_(query) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        auto value = [this, &index](const char* name) {
            // The model row is used as the row of the query. A field absent from the query yields
            // empty text, which matches none of the codes and so falls back to the neutral
            // colours.
            const int field = query_->FieldNames().indexOf(name);
            return field < 0 ? QString() : query_->valueAt(index.row(), field).toString();
        };
        const bool selected = option->state & QStyle::State_Selected;
        const auto cores = TFLtHistFinancCliente::Cores_Movimento(value("TIPO_DC"), value("BAIXA"),
                                                                  value("CUSTODIA"), selected);
        // An invalid colour means the kind is not one of the known codes, and the normal text
        // colour stays. Both roles are set because a selected cell is drawn with HighlightedText.
        if (cores.texto.isValid()) {
            option->palette.setColor(QPalette::Text, cores.texto);
            option->palette.setColor(QPalette::HighlightedText, cores.texto);
        }
        // A selected cell is filled from the Highlight role, so its background goes there; an
        // unselected one takes the brush.
        if (selected) {
            option->palette.setColor(QPalette::Highlight, cores.fundo);
        } else {
            option->backgroundBrush = cores.fundo;
        }
    }

private:
    db::Query* query_;
};

} // namespace

TFLtHistFinancCliente::Cores TFLtHistFinancCliente::Cores_Movimento(const QString& tipoDC,
                                                                    const QString& baixa,
                                                                    const QString& custodia,
                                                                    bool selecionada) {
    const bool debito = tipoDC == "D" || tipoDC == "I";
    // Selection is decided first and hides the state: a settled "D" row is red on the button
    // colour, but white on red once selected.
    if (selecionada) return {Qt::white, debito ? QColor(Qt::red) : QColor(Qt::blue)};
    Cores c;
    if (debito)
        c.texto = Qt::red;
    else if (tipoDC == "C")
        c.texto = Qt::blue;
    // Settled wins over custody: with both at "S" the cell gets the button colour, not the yellow.
    if (baixa == "S")
        c.fundo = QApplication::palette().color(QPalette::Button);
    else if (custodia == "S")
        c.fundo = QColor(255, 255, 128);
    else
        c.fundo = Qt::white;
    return c;
}

const ListSpec& TFLtHistFinancCliente::Spec() {
    static const ListSpec spec = [] {
        ListSpec s;
        s.caption = "Histórico Financeiro do Cliente";
        s.screen = 198;
        s.query.select = "M.COD_MOVIMENTO, M.NUM_DOC, C.NOME AS Cliente, M.DT_FATURAMENTO, M.DT_VENCIMENTO, "
                         "M.BAIXA, M.VALOR_TOTAL, M.TIPO_DC, M.PARCELA,  M.DT_BAIXA, M.CUSTODIA";
        s.query.from = "TBL_MOVIMENTO M";
        s.query.joins = {"INNER JOIN TBL_CLIENTE C ON (C.CODIGO=M.CH_COD_CONTATO)"};
        // A null EXCLUSAO counts as 'N' through COALESCE; compared directly with 'S' it would give
        // null, and the row would be lost.
        s.query.where = kCondicao;
        s.query.orderBy = "M.COD_MOVIMENTO desc";
        s.key = "COD_MOVIMENTO";
        s.columns = {{"COD_MOVIMENTO", "Mov.", SearchKind::WholeNumber, 8, "M.COD_MOVIMENTO"},
                     {"NUM_DOC", "Número", SearchKind::Text, 12, "M.NUM_DOC"},
                     {"PARCELA", "Parc.", SearchKind::WholeNumber, 5, "M.PARCELA"},
                     {"CLIENTE", "Cliente", SearchKind::Text, 30, "C.NOME"},
                     {"DT_VENCIMENTO", "Dt. Venc.", SearchKind::Date, 10, "M.DT_VENCIMENTO"},
                     {"VALOR_TOTAL", "Valor", SearchKind::WholeNumber, 12, "M.VALOR_TOTAL"},
                     {"DT_BAIXA", "Dt. Baixa", SearchKind::Date, 10, "M.DT_BAIXA"},
                     {"DT_FATURAMENTO", "Dt. Fat.", SearchKind::Date, 10, "M.DT_FATURAMENTO"},
                     {"BAIXA", "Baixado", SearchKind::Text, 3, "M.BAIXA"},
                     {"TIPO_DC", "Tipo C/D", SearchKind::Text, 3, "M.TIPO_DC"},
                     {"CUSTODIA", "CUSTODIA", SearchKind::None, 3}};
        return s;
    }();
    return spec;
}

TFLtHistFinancCliente::TFLtHistFinancCliente() : ContactHistoryList(Spec(), "sbFiltrar", "...", "Filtrar") {
    sbFiltrar = sbCliente;
    QList<ui::GridColumn> columns;
    // Takes the first seven columns, COD_MOVIMENTO to DT_BAIXA. The other four stay in the spec
    // without being shown, so the order in Spec() decides what the grid displays.
    for (const ListColumn& c : Spec().columns.mid(0, 7))
        columns.append({c.field, c.label, c.width, c.field == "PARCELA" ? Qt::AlignCenter : Qt::Alignment{}});
    Grid1->setColumns(columns);
    // setItemDelegate does not take ownership; having Grid1 as parent is what gets the delegate
    // deleted.
    Grid1->setItemDelegate(new MovimentoDelegate(&qryPrincipal, Grid1));
}

void TFLtHistFinancCliente::FormShow() {
    ContactHistoryList::FormShow();
    // Takes the list out of the maximized state after the base has shown it: through the
    // sub-window when it sits in an MDI area, or on itself when it is a window of its own.
    if (QMdiSubWindow* sub = mdiSubWindow()) sub->showNormal();
    if (isWindow()) setWindowState(windowState() & ~Qt::WindowMaximized);
}
