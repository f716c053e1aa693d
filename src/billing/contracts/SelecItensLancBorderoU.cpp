/*
 * Offers the open items of one contract for marking and lets a title click reorder them. The
 * statement is kept as a list of lines: AtualizaSQL writes it afresh, a title click swaps its last
 * ORDER BY line, and reopen runs the lines for the contract in Cod_Contrato. Cod_Contrato must
 * therefore be set before AtualizaSQL runs.
 */
#include "SelecItensLancBorderoU.h"

#include "DbGrid.h"
#include "Field.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The kind of item (debit or credit) is painted when clicked but never re-read in order.
constexpr int kFlColunaTipo = 3;

} // namespace

TFSelecItensLanc_bordero::TFSelecItensLanc_bordero() {
    setObjectName("FSelecItensLanc_bordero");
    setWindowTitle("Seleciona Faturas em aberto");

    auto* body = new QVBoxLayout(this);
    lbNota = new QLabel("Itens disponíveis na seleção abaixo quando possuir Itens em Aberto (sem que tenha "
                        "gerado a movimentação financeira) no Cadastro Contratos \n"
                        "Factoring em \"Faturas em Aberto\"",
                        this);
    lbNota->setObjectName("lbNota");
    lbNota->setTextFormat(Qt::PlainText);
    lbNota->setWordWrap(true);
    body->addWidget(lbNota);

    addMarkStrip(body);

    addGrid(body, {{"SEL", "Sel.", 4},
                   {"DESCRICAO", "Descrição", 40},
                   {"VL_TOTAL", "Vl. Total", 12, {}, "#0.00"},
                   {"TIPO_RD", "Tipo Débito/Crédito", 16},
                   {"DT_VENCIMENTO", "Dt. Vencimento", 12},
                   {"CHCHEQUE", "Cód.Título", 10}});
    // Matches the grid's columns by position, so a column added or moved above needs the same
    // change here. The empty first place is the mark, which the query fills with NULL.
    origens_ = {QString(), "C.DESCRICAO", "C.VL_TOTAL", "C.TIPO_RD", "C.DT_VENCIMENTO", "C.CHCHEQUE"};
    addOkCancel(body);
    resize(760, 480);
}

TFSelecItensLanc_bordero::~TFSelecItensLanc_bordero() = default;

void TFSelecItensLanc_bordero::AtualizaSQL() {
    // only the contract's items in no borderô and without a movement
    linhas_ = QStringList{"select C.*, CAST(NULL AS CHAR(1)) AS SEL ", "from TBL_CONTRATO_FAC_ITENS C ",
                          "where C.CHBORDERO IS NULL AND C.CHCOD_MOVIMENTO IS NULL AND C.CHCONTRATO_FAC = "
                          ":CONTRATO ",
                          "Order By C.CODIGO"};
    clearSorted();
    reopen();
}

void TFSelecItensLanc_bordero::reopen() {
    qryLista.Close();
    qryLista.setSQL(linhas_.join('\n'));
    qryLista.ParamByName("CONTRATO").setValue(Cod_Contrato);
    qryLista.Open();
    qryLista.FieldByName("VL_TOTAL").DisplayFormat = "#0.00";
    Grade->applyColumnWidths();
}

QStringList TFSelecItensLanc_bordero::NovoOrderBy(QStringList linhas, const QString& coluna,
                                                  bool descendente) {
    // Goes from the end and drops one whole line, so the clause must stand on a line of its own.
    // With C.VL_TOTAL and `descendente` true the list then ends in "ORDER BY C.VL_TOTAL
    // DESCENDING"; a list without the clause just gains one.
    for (qsizetype i = linhas.size() - 1; i >= 0; --i) {
        if (linhas[i].toUpper().contains("ORDER BY")) {
            linhas.removeAt(i);
            break;
        }
    }
    linhas << "ORDER BY " + coluna + (descendente ? " DESCENDING" : " ASCENDING");
    return linhas;
}

void TFSelecItensLanc_bordero::GradeTitleClick(int column) {
    if (column <= 0 || column >= origens_.size()) return;
    // Comes before the direction is read below, and before the return for the kind column, whose
    // title is painted all the same.
    markSorted(column);
    if (column == kFlColunaTipo || origens_[column].isEmpty()) return;
    linhas_ = NovoOrderBy(linhas_, origens_[column], sortedDescending());
    reopen();
}
