// The list window's grid tools: the column menu and the user's column choice, the sums of the money
// columns, the export of the page to a workbook and the listing print request.
#include "LtModeloU.h"

#include "DbGrid.h"
#include "FormRegistry.h"
#include "GeralU.h"
#include "GlobaisRelatorioU.h"
#include "GlobaisU.h"
#include "GridXlsx.h"
#include "ListSettings.h"
#include "ModuloU.h"
#include "OsServices.h"
#include "WrappingRow.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryFile>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Number of sum panels built. setUpSums stops at this many columns, so a seventh money column gets
// no panel and no total.
constexpr int kSlots = 6;
// Stands in each value label until sp_soma_valoresClick writes a total over it. resetSums and
// setUpSums put it back.
const QString kClique = QStringLiteral("Clique Listar Valores");
const QString kFormatoSoma = QStringLiteral("#,###,##0.00");

bool isDecimal(const db::Field& f) {
    return f.DataType() == db::FieldType::Numeric || f.DataType() == db::FieldType::Float ||
           f.DataType() == db::FieldType::Double;
}

// The display format chooses the sum columns, compared as exact text. A decimal column shown as
// "0.00" or "#,##0.00" is not in the set and is not summed, so changing a field's format can also
// take it out of the sums.
bool isSumColumn(const db::Field& f) {
    static const QStringList formats = {"#.00", "#0.00", "#,###,##0.00"};
    return isDecimal(f) && formats.contains(f.DisplayFormat);
}

QString labelOf(const db::Field& f) {
    return f.DisplayLabel.isEmpty() ? f.FieldName() : f.DisplayLabel;
}

// Parameter kinds of the listing print: "1" integer, "2" date, "3" text, "4" date and time.
QString parameterKind(const QVariant& v) {
    // The kind comes from the type held in the variant, not from the column the parameter is
    // compared with. The number 10 held as a string is therefore kind "3".
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return "1";
    case QMetaType::QDate:
        return "2";
    case QMetaType::QString:
        return "3";
    case QMetaType::QDateTime:
        return "4";
    // A double, a boolean or an unset variant has no kind. The empty result makes
    // spbtn_listarelClick leave the parameter out of its request.
    default:
        return {};
    }
}

} // namespace

// Needs Grid1, the four tool buttons and the window's layout to exist already, since it connects
// to them and adds to them. It must run before setUpSums or resetSums, which work on the label and
// panel lists filled here.
void TFLtModelo::buildGridTools() {
    PopupMenu_grid = new QMenu(this);
    PopupMenu_grid->setObjectName("PopupMenu_grid");

    ProgressBar_soma_valores = new QProgressBar(this);
    ProgressBar_soma_valores->setObjectName("ProgressBar_soma_valores");
    ProgressBar_soma_valores->setMaximumHeight(10);
    ProgressBar_soma_valores->setTextVisible(false);
    ProgressBar_soma_valores->hide();
    pn_somatorio = new QFrame(this);
    pn_somatorio->setObjectName("pn_somatorio");
    pn_somatorio->setFrameShape(QFrame::Panel);
    // The sums wrap onto a further line rather than cut their captions in a narrow window.
    auto* row = new ui::WrappingRow(pn_somatorio);
    row->setContentsMargins(2, 1, 2, 1);
    sp_soma_valores = toolButton(pn_somatorio, "sp_soma_valores", "Listar Valores", "Listar Valores",
                                 &TFLtModelo::sp_soma_valoresClick);
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    // Object names count from 1 but the three lists count from 0: Panel_soma_1 is
    // Panel_soma.at(0). The lists are filled in step, so one index picks the panel, the caption
    // and the value of the same sum.
    for (int i = 1; i <= kSlots; ++i) {
        auto* p = new QFrame(pn_somatorio);
        p->setObjectName("Panel_soma_" + QString::number(i));
        auto* v = new QVBoxLayout(p);
        v->setContentsMargins(2, 0, 2, 0);
        v->setSpacing(0);
        auto* title = new QLabel(p);
        title->setObjectName("lb_soma_" + QString::number(i));
        auto* value = new QLabel(kClique, p);
        value->setObjectName("ed_soma_vl_" + QString::number(i));
        value->setFont(arial);
        value->setStyleSheet(QStringLiteral("color: red"));
        v->addWidget(title);
        v->addWidget(value);
        row->addWidget(p);
        // A panel stays hidden until setUpSums gives it a column.
        p->hide();
        Panel_soma << p;
        lb_soma << title;
        ed_soma_vl << value;
    }
    row->addStretch(1);
    pn_somatorio->hide();
    layout()->addWidget(ProgressBar_soma_valores);
    layout()->addWidget(pn_somatorio);

    // Turns a handler into a slot that runs inside runGuarded. Both lambdas copy the member
    // pointer, because the connection outlives this method's local variables.
    const auto guarded = [this](void (TFLtModelo::*h)()) {
        return [this, h] { runGuarded([this, h] { (this->*h)(); }); };
    };
    connect(sp_hab_grid, &QToolButton::clicked, this, guarded(&TFLtModelo::sp_hab_gridClick));
    connect(sp_salvar_grid, &QToolButton::clicked, this, guarded(&TFLtModelo::sp_salvar_gridClick));
    connect(sp_rel_excel, &QToolButton::clicked, this, guarded(&TFLtModelo::sp_rel_excelClick));
    connect(spbtn_listarel, &QToolButton::clicked, this, guarded(&TFLtModelo::spbtn_listarelClick));

    Grid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Grid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The entries are first made by AjustarColunasDoGrid, so a right click does nothing until
        // the column button has been used once.
        if (PopupMenu_grid->actions().isEmpty()) return;
        // Kept in global coordinates so that the menu can reopen at the same point after each
        // choice.
        menuPos_ = Grid1->viewport()->mapToGlobal(at);
        PopupMenu_grid->popup(menuPos_);
    });
    // A reopening that rebuilds the grid's columns keeps the user's hidden ones hidden.
    connect(Grid1->queryModel(), &QAbstractItemModel::modelReset, this, [this] { reapplyHiddenColumns(); });
    // Columns can also arrive without a model reset, and they need the same treatment.
    connect(Grid1->queryModel(), &QAbstractItemModel::columnsInserted, this,
            [this] { reapplyHiddenColumns(); });
}

// ---- columns ----

void TFLtModelo::setColumnShown(int column, bool shown) {
    // The choice is remembered by field name rather than by position, so it still fits when the
    // columns come back in another order.
    const QString name = Grid1->queryModel()->fieldName(column);
    if (shown)
        hiddenColumns_.remove(name);
    else
        hiddenColumns_.insert(name);
    Grid1->setColumnHidden(column, !shown);
}

// Sets every column both ways: one whose name is not in hiddenColumns_ is shown. Hiding a column
// straight on Grid1, without setColumnShown, would therefore be undone at the next model reset.
void TFLtModelo::reapplyHiddenColumns() {
    const ui::QueryTableModel* model = Grid1->queryModel();
    for (int c = 0; c < model->columnCount(); ++c)
        Grid1->setColumnHidden(c, hiddenColumns_.contains(model->fieldName(c)));
}

void TFLtModelo::sp_hab_gridClick() {
    // A null point tells AjustarColunasDoGrid to open at the mouse cursor instead of at the last
    // position.
    menuPos_ = QPoint();
    AjustarColunasDoGrid();
}

// Fills the menu only while it is empty, and on later calls just shows it again. The check marks
// are read from the grid at that first filling; afterwards each entry flips its own mark when it
// is clicked.
void TFLtModelo::AjustarColunasDoGrid() {
    if (PopupMenu_grid->actions().isEmpty()) {
        const ui::QueryTableModel* model = Grid1->queryModel();
        for (int c = 0; c < model->columnCount(); ++c) {
            const db::Field* f = model->field(c);
            QAction* item = PopupMenu_grid->addAction(f ? labelOf(*f) : model->title(c));
            // The column number travels in the object name, after the last underscore, and
            // MenuClick_grid reads it from there. For column 3 of a grid named G the name is
            // "PMG_3".
            item->setObjectName("PM" + Grid1->objectName() + "_" + QString::number(c));
            item->setCheckable(true);
            item->setChecked(!Grid1->isColumnHidden(c));
            connect(item, &QAction::triggered, this,
                    [this, item] { runGuarded([this, item] { MenuClick_grid(item); }); });
        }
    }
    if (menuPos_.isNull()) menuPos_ = QCursor::pos();
    PopupMenu_grid->popup(menuPos_);
}

void TFLtModelo::MenuClick_grid(QAction* item) {
    // Reads back the number written by AjustarColunasDoGrid: "PMG_12" gives column 12. A name
    // without an underscore is parsed whole, and one that is not a number ends the call.
    const QString name = item->objectName();
    bool ok = false;
    const int column = name.mid(name.lastIndexOf('_') + 1).toInt(&ok);
    // The grid may have been rebuilt with fewer columns since the menu was filled, so the number
    // is checked against the present model.
    if (!ok || column < 0 || column >= Grid1->queryModel()->columnCount()) return;
    setColumnShown(column, item->isChecked());
    // Reopens where it was, so several columns can be switched in a row.
    QTimer::singleShot(0, this, [this] { AjustarColunasDoGrid(); });
}

void TFLtModelo::sp_salvar_gridClick() {
    QList<ListSettings::GridColumnChoice> choice;
    const ui::QueryTableModel* model = Grid1->queryModel();
    // Shown columns are saved as well as hidden ones, so a later load can also bring a column back
    // into view.
    for (int c = 0; c < model->columnCount(); ++c)
        choice.append({model->fieldName(c), !Grid1->isColumnHidden(c)});
    // a viewer's write (ViewerWrite::ListSettings)
    Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::Commit);
    ListSettings::saveColumns(Modulo->Conect, Modulo->ibtFiltroSimples, ListSettings::screenOf(*this, Tag),
                              Cod_Usuario, choice);
    Mensagem(QStringLiteral("Filtro salvo com sucesso!"), MessageKind::Informacao);
}

// Matches the saved rows to the columns by field name. A row whose field is no longer in the grid
// has no effect, and a column without a saved row keeps its present state. Going through
// setColumnShown also records the choice in hiddenColumns_, so it outlasts a model reset.
void TFLtModelo::applyColumnChoice() {
    Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::Commit);
    const QList<ListSettings::GridColumnChoice> saved = ListSettings::loadColumns(
        Modulo->Conect, Modulo->ibtFiltroSimples, ListSettings::screenOf(*this, Tag), Cod_Usuario);
    // Read, the transaction ends: nothing of this list stays open when it closes.
    Modulo->Controla_Transacao(Modulo->ibtFiltroSimples, TransactionAction::Commit);
    const ui::QueryTableModel* model = Grid1->queryModel();
    for (const ListSettings::GridColumnChoice& row : saved)
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldName(c) == row.campo) setColumnShown(c, row.habilitado);
}

// ---- sums ----

void TFLtModelo::setUpSums() {
    // Everything goes back to the empty state first, since the new statement may have fewer sum
    // columns than the one before and would leave old panels showing.
    Campos_Soma.clear();
    for (int i = 0; i < kSlots; ++i) {
        Panel_soma.at(i)->hide();
        ed_soma_vl.at(i)->setText(kClique);
    }
    const ui::QueryTableModel* model = Grid1->queryModel();
    // Takes the columns in grid order until the panels run out. Hidden columns are not skipped, so
    // a hidden money column also takes a panel.
    for (int c = 0; c < model->columnCount() && Campos_Soma.size() < kSlots; ++c) {
        const db::Field* f = model->field(c);
        if (!f || !isSumColumn(*f)) continue;
        // The size before the append is the index the new name will get, which keeps
        // Campos_Soma.at(s) and panel s on the same column.
        const int slot = int(Campos_Soma.size());
        Campos_Soma << f->FieldName();
        lb_soma.at(slot)->setText("Soma Campo (" + labelOf(*f) + ")");
        Panel_soma.at(slot)->show();
    }
    ProgressBar_soma_valores->setValue(0);
    pn_somatorio->setVisible(!Campos_Soma.isEmpty());
    ProgressBar_soma_valores->setVisible(!Campos_Soma.isEmpty());
}

// Discards the totals but keeps the columns and their panels, unlike setUpSums, which chooses the
// columns anew.
void TFLtModelo::resetSums() {
    for (QLabel* l : ed_soma_vl)
        l->setText(kClique);
    ProgressBar_soma_valores->setValue(0);
}

void TFLtModelo::sp_soma_valoresClick() {
    if (Campos_Soma.isEmpty() || !qryPrincipal.Active()) return;
    // Goes to the last row before the record count is read for the bar's range, then back to the
    // first so that the loop meets every row.
    qryPrincipal.First();
    qryPrincipal.Last();
    ProgressBar_soma_valores->setRange(0, qryPrincipal.RecordCount());
    qryPrincipal.First();
    // One running total per name in Campos_Soma, in the same order, so index s also picks the
    // value label below.
    QList<db::Money> sums(Campos_Soma.size());
    int n = 0;
    while (!qryPrincipal.Eof()) {
        ProgressBar_soma_valores->setValue(++n);
        for (int s = 0; s < Campos_Soma.size(); ++s) {
            const db::Field& f = qryPrincipal.FieldByName(Campos_Soma.at(s));
            // A null adds nothing: 10.00, null and 5.00 give 15.00.
            if (!f.IsNull()) sums[s] += f.AsMoney();
        }
        qryPrincipal.Next();
    }
    for (int s = 0; s < Campos_Soma.size(); ++s)
        ed_soma_vl.at(s)->setText(
            db::formatValue(QVariant::fromValue(sums.at(s)), kFormatoSoma, db::FieldType::Numeric, 4));
}

// ---- export ----

void TFLtModelo::sp_rel_excelClick() {
    if (!Permissao_Botao(QStringLiteral("sp_rel_excel"))) return;
    ExportDBGrid();
}

// Copies the whole grid into a sheet, writes it to a temporary workbook and opens that. Hidden
// columns are exported too, because the column loop does not ask for their visibility; the listing
// print does leave them out.
void TFLtModelo::ExportDBGrid() {
    // Cursor, repainting and current row come back however the export ends.
    struct Restore {
        TFLtModelo* list;
        // Zero when the query was not active, in which case no row is restored.
        int recNo;
        // The row is put back while repainting is still off, so the grid does not draw the move.
        ~Restore() {
            if (list->qryPrincipal.Active() && recNo > 0 && list->qryPrincipal.RecNo() != recNo)
                list->qryPrincipal.setRecNo(recNo);
            list->Grid1->setUpdatesEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Grid1->setUpdatesEnabled(false);
    // Declared after the wait cursor is set and repainting is stopped, because its destructor
    // undoes both. It runs on the early returns below and when an exception leaves the method.
    const Restore restore{this, qryPrincipal.Active() ? qryPrincipal.RecNo() : 0};

    GridSheet sheet;
    sheet.name = QStringLiteral("Grid Data");
    const ui::QueryTableModel* model = Grid1->queryModel();
    QList<int> fields;
    for (int c = 0; c < model->columnCount(); ++c) {
        const db::Field* f = model->field(c);
        sheet.header << (f ? labelOf(*f) : model->title(c));
        // One entry per column, empty where there is no number format, so that formats and headers
        // stay aligned.
        sheet.numberFormats << (f && isDecimal(*f) && !f->DisplayFormat.isEmpty() ? f->DisplayFormat
                                                                                  : QString());
        // A column without a field gets -1 and its cells stay empty. Skipping it would shift the
        // later values under the wrong headers.
        fields << (f ? f->Index() : -1);
    }
    if (qryPrincipal.Active())
        for (int r = 0; r < qryPrincipal.RecordCount(); ++r) {
            QVariantList line;
            for (int i : fields)
                line << (i >= 0 ? qryPrincipal.valueAt(r, i) : QVariant());
            sheet.rows << line;
        }

    os::OsServices& system = os::OsServices::current();
    QTemporaryFile file(QDir(system.tempFolder()).filePath(QStringLiteral("Grid_XXXXXX.xlsx")));
    // The workbook has to outlast this object, which would otherwise delete it on return, while
    // the program that opens it may still need it.
    file.setAutoRemove(false);
    if (!file.open()) {
        Mensagem("Não foi possível criar o arquivo no diretório " + system.tempFolder() + ".",
                 MessageKind::Erro);
        return;
    }
    const QString path = file.fileName();
    // The temporary file only served to reserve a unique name; it is closed before the writer is
    // given the path.
    file.close();
    QString error;
    if (!writeGridXlsx(path, sheet, &error)) {
        Mensagem(error, MessageKind::Erro);
        return;
    }
    if (!system.openDocument(path))
        Mensagem("Não foi possível abrir o arquivo " + path + ".", MessageKind::Erro);
}

// ---- listing print ----

void TFLtModelo::spbtn_listarelClick() {
    if (!Permissao_Botao(QStringLiteral("spbtn_listarel"))) return;
    if (!FormRegistry::has(ImpressaoGrid)) return;
    // A reference to the shared request, so what is filled in here is what remains after this
    // method. Without the clear, the columns and parameters of the previous listing would stay in
    // front of the new ones.
    ListagemGrid& request = Dados_Listagem_Grid;
    request.clear();
    const ui::QueryTableModel* model = Grid1->queryModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        // The listing follows the screen: hidden columns are left out and the others carry their
        // present width.
        if (Grid1->isColumnHidden(c)) continue;
        const db::Field* f = model->field(c);
        if (!f) continue;
        request.colunas.append({labelOf(*f), f->FieldName(), Grid1->columnWidth(c),
                                isDecimal(*f) ? f->DisplayFormat : QString()});
    }
    // Statement and parameters go along as the query holds them now.
    request.sql = qryPrincipal.SQL();
    for (const QString& name : qryPrincipal.ParamNames()) {
        const QVariant value = qryPrincipal.ParamByName(name).Value();
        const QString kind = parameterKind(value);
        if (!kind.isEmpty()) request.parametros.append({name, kind, value});
    }
    request.titulo = windowTitle();
    // Opened last, when the request is complete.
    Abre_Form(QString::fromLatin1(ImpressaoGrid), 3, this);
}
