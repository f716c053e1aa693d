/*
 * Shows a contract's open items in a grid and lets the user mark them with a double click, the
 * space bar or the two buttons for all rows. Marks live as CODIGO strings in Lista_Selecionados,
 * which is not a member of this class, so they outlast each re-read of the query. The opener must
 * set Cod_Contrato before showing the window, because FormShow builds the statement and opens it
 * with that value. Title clicks swap the statement's order line and run the same query again.
 */
#include "SelecItensLancBorderoU.h"

#include "DbGrid.h"
#include "Field.h"
#include "GlobaisU.h"
#include "MarkedRowsModel.h"
#include "ModuloU.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>

namespace {

const QColor kFlTituloOrdenado(226, 238, 250);
// The kind of item (debit or credit) is painted when clicked but never re-read in order.
constexpr int kFlColunaTipo = 3;

// The marked rows and the sorted title painted.
class FlItensModel : public MarkedRowsModel {
public:
    using MarkedRowsModel::MarkedRowsModel;

    // Grid column whose title is painted; -1 matches no section, so all titles stay white.
    int sorted = -1;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::BackgroundRole)
            return section == sorted ? kFlTituloOrdenado : QColor(Qt::white);
        // Other roles and the vertical header keep the base model's answer.
        return MarkedRowsModel::headerData(section, orientation, role);
    }
    void setSorted(int column) {
        sorted = column;
        // The view repaints the titles on this signal. Without columns the last index would be -1,
        // an invalid range, hence the test.
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
};

} // namespace

TFSelecItensLanc_bordero::TFSelecItensLanc_bordero() : ibtLista(&Modulo->Conect) {
    setObjectName("FSelecItensLanc_bordero");
    setWindowTitle("Seleciona Faturas em aberto");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    // The query needs its connection and its transaction before the first open, which happens in
    // FormShow.
    qryLista.setDatabase(&Modulo->Conect);
    qryLista.setTransaction(&ibtLista);

    auto* body = new QVBoxLayout(this);
    lbNota = new QLabel("Itens disponíveis na seleção abaixo quando possuir Itens em Aberto (sem que tenha "
                        "gerado a movimentação financeira) no Cadastro Contratos \n"
                        "Factoring em \"Faturas em Aberto\"",
                        this);
    lbNota->setObjectName("lbNota");
    lbNota->setTextFormat(Qt::PlainText);
    lbNota->setWordWrap(true);
    body->addWidget(lbNota);

    auto* faixa = new QHBoxLayout;
    body->addLayout(faixa);
    faixa->addStretch();
    spSelecionaTodos = new QPushButton("Seleciona Todos", this);
    spSelecionaTodos->setObjectName("spSelecionaTodos");
    spDesmarcaTodos = new QPushButton("Desmarca Todos", this);
    spDesmarcaTodos->setObjectName("spDesmarcaTodos");
    for (QPushButton* b : {spSelecionaTodos, spDesmarcaTodos}) {
        // In a dialog a push button is auto-default, so Enter could press it; turning that off
        // keeps Enter in the grid from triggering a button.
        b->setAutoDefault(false);
        faixa->addWidget(b);
    }
    connect(spSelecionaTodos, &QPushButton::clicked, this,
            [this] { runGuarded([this] { SelecionaTodos(true); }); });
    connect(spDesmarcaTodos, &QPushButton::clicked, this,
            [this] { runGuarded([this] { SelecionaTodos(false); }); });

    Grade = new ui::DbGrid(new FlItensModel, this);
    Grade->setObjectName("Grade");
    Grade->setQuery(&qryLista);
    Grade->setStyleSheet("QTableView { selection-background-color: blue; selection-color: white; }");
    // Lets eventFilter see the space bar before the grid does.
    Grade->installEventFilter(this);
    Grade->setColumns({{"SEL", "Sel.", 4},
                       {"DESCRICAO", "Descrição", 40},
                       {"VL_TOTAL", "Vl. Total", 12, {}, "#0.00"},
                       {"TIPO_RD", "Tipo Débito/Crédito", 16},
                       {"DT_VENCIMENTO", "Dt. Vencimento", 12},
                       {"CHCHEQUE", "Cód.Título", 10}});
    // Runs parallel to the columns set above: the index of a clicked title picks the SQL column
    // here. Adding or moving a grid column means changing both lists, and kFlColunaTipo too if
    // TIPO_RD moves. SEL is empty because it is a constant NULL in the statement.
    origens_ = {QString(), "C.DESCRICAO", "C.VL_TOTAL", "C.TIPO_RD", "C.DT_VENCIMENTO", "C.CHCHEQUE"};
    connect(Grade, &ui::DbGrid::rowDoubleClicked, this, [this] { runGuarded([this] { toggleCurrent(); }); });
    connect(Grade, &ui::DbGrid::titleClicked, this,
            [this](int column, const QString&) { runGuarded([this, column] { GradeTitleClick(column); }); });
    body->addWidget(Grade, 1);

    auto* botoes = new QHBoxLayout;
    body->addLayout(botoes);
    botoes->addStretch();
    spOk = new QPushButton("&OK", this);
    spOk->setObjectName("spOk");
    spCancela = new QPushButton("&Cancela", this);
    spCancela->setObjectName("spCancela");
    for (QPushButton* b : {spOk, spCancela}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    // Both buttons just set the dialog result; the marks were already written to
    // Lista_Selecionados when they were made.
    connect(spOk, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(spCancela, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    setKeyPreview(true);
    resize(760, 480);
}

TFSelecItensLanc_bordero::~TFSelecItensLanc_bordero() = default;

void TFSelecItensLanc_bordero::FormShow() {
    // Centres the window by moving its top left corner. An available area of 1920 x 1040 at the
    // origin has its centre at (959, 519); less (379, 239) for a 760 x 480 window, that gives
    // (580, 280).
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    runGuarded([this] { AtualizaSQL(); });
}

// Returns to the initial order by CODIGO and forgets the sorted title, so a window shown again
// does not keep the last sort. The order stays on a line of its own because NovoOrderBy removes
// whole lines.
void TFSelecItensLanc_bordero::AtualizaSQL() {
    // only the contract's items in no borderô and without a movement
    linhas_ = QStringList{"select C.*, CAST(NULL AS CHAR(1)) AS SEL ", "from TBL_CONTRATO_FAC_ITENS C ",
                          "where C.CHBORDERO IS NULL AND C.CHCOD_MOVIMENTO IS NULL AND C.CHCONTRATO_FAC = "
                          ":CONTRATO ",
                          "Order By C.CODIGO"};
    sortedColumn_ = -1;
    descending_ = false;
    static_cast<FlItensModel*>(Grade->queryModel())->setSorted(-1);
    reopen();
}

// Runs linhas_ as it stands. The parameter is set again after the new text and before the open,
// and the display format and column widths are applied again once the fields are there.
void TFSelecItensLanc_bordero::reopen() {
    qryLista.Close();
    qryLista.setSQL(linhas_.join('\n'));
    qryLista.ParamByName("CONTRATO").setValue(Cod_Contrato);
    qryLista.Open();
    qryLista.FieldByName("VL_TOTAL").DisplayFormat = "#0.00";
    Grade->applyColumnWidths();
}

// Flips the mark of the current row. Removal takes out all copies of the code, so a code listed
// twice is fully unmarked by one toggle.
void TFSelecItensLanc_bordero::toggleCurrent() {
    if (!qryLista.Active() || qryLista.IsEmpty()) return;
    const QString key = qryLista.FieldByName("CODIGO").AsString();
    if (Lista_Selecionados.contains(key))
        Lista_Selecionados.removeAll(key);
    else
        Lista_Selecionados << key;
    // RecNo counts from 1 and the model's rows from 0.
    static_cast<FlItensModel*>(Grade->queryModel())->rowMarkChanged(qryLista.RecNo() - 1);
}

// Reads the rows by index with valueAt, so the current record does not move during the loops; it
// goes to the first row at the end.
void TFSelecItensLanc_bordero::SelecionaTodos(bool marca) {
    if (!qryLista.Active() || qryLista.IsEmpty()) return;
    const int campo = qryLista.FieldByName("CODIGO").Index();
    if (marca) {
        // The set makes the lookup fast and keeps codes that are already marked from being added
        // twice.
        QSet<QString> presentes(Lista_Selecionados.cbegin(), Lista_Selecionados.cend());
        for (int row = 0; row < qryLista.RecordCount(); ++row) {
            const QString key = qryLista.valueAt(row, campo).toString();
            if (!presentes.contains(key)) {
                presentes.insert(key);
                Lista_Selecionados << key;
            }
        }
    } else {
        // only the rows shown: codes tied before the list opened are not among them and stay
        QSet<QString> mostradas;
        for (int row = 0; row < qryLista.RecordCount(); ++row)
            mostradas.insert(qryLista.valueAt(row, campo).toString());
        Lista_Selecionados.removeIf([&mostradas](const QString& key) { return mostradas.contains(key); });
    }
    static_cast<FlItensModel*>(Grade->queryModel())->allMarksChanged();
    qryLista.First();
}

QStringList TFSelecItensLanc_bordero::NovoOrderBy(QStringList linhas, const QString& coluna,
                                                  bool descendente) {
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
    // Column 0 holds the marks and has no order; the upper test keeps the lookup in origens_
    // within its range.
    if (column <= 0 || column >= origens_.size()) return;
    // A second click on the same title reverses the direction, and another title starts ascending:
    // clicks on 2, 2, 1 give ascending, descending, ascending.
    descending_ = column == sortedColumn_ ? !descending_ : false;
    sortedColumn_ = column;
    static_cast<FlItensModel*>(Grade->queryModel())->setSorted(column);
    if (column == kFlColunaTipo || origens_[column].isEmpty()) return;
    linhas_ = NovoOrderBy(linhas_, origens_[column], descending_);
    reopen();
}

// Plain Esc goes through the cancel button, so both ways of leaving end in the same rejected
// result. Returning true marks the key as handled.
bool TFSelecItensLanc_bordero::FormKeyPreview(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        spCancela->click();
        return true;
    }
    return false;
}

// Space marks the current row and is swallowed, so the grid does not also act on it; other events
// go on to the base class.
bool TFSelecItensLanc_bordero::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grade && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        runGuarded([this] { toggleCurrent(); });
        return true;
    }
    return TForm::eventFilter(watched, event);
}
