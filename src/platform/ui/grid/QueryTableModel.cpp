/*
 * Presents a query's records, and the record being inserted, as table rows. The query's signals
 * lead here: the model compares the rows it last told the views about (shownRows_,
 * shownInsertRow_) with what the query has now, announces the difference and then reports the
 * current row. The shown counts change only together with such an announcement, because the query
 * has often moved on before the views hear of it. Columns come from an explicit list or, without
 * one, from the query's visible fields, and each keeps the index of its field.
 */
#include "QueryTableModel.h"

#include "FieldLink.h"
#include "Query.h"

namespace ui {

namespace {

// Width in characters for a field that has no display width of its own, chosen by type.
int defaultWidth(const db::Field& f) {
    switch (f.DataType()) {
    case db::FieldType::Char:
    case db::FieldType::VarChar:
    case db::FieldType::Octets:
        // Text sizes are kept between 1 and 50: a size of 200 gives 50, a size of 0 gives 1.
        return std::clamp(f.Size(), 1, 50);
    case db::FieldType::SmallInt:
        return 6;
    case db::FieldType::Integer:
        return 10;
    case db::FieldType::BigInt:
        return 15;
    case db::FieldType::Numeric:
    case db::FieldType::Float:
    case db::FieldType::Double:
        return 14;
    case db::FieldType::Date:
        return 10;
    case db::FieldType::Time:
        return 8;
    case db::FieldType::Timestamp:
        return 19;
    case db::FieldType::Boolean:
        return 5;
    case db::FieldType::TextBlob:
        return 30;
    case db::FieldType::BinaryBlob:
        return 8;
    case db::FieldType::Unknown:
        break;
    }
    return 10;
}

// Marks the model as changing its rows for as long as it lives.
class Changing {
public:
    explicit Changing(int& counter) : counter_(counter) { ++counter_; }
    ~Changing() { --counter_; }
    Changing(const Changing&) = delete;
    Changing& operator=(const Changing&) = delete;

private:
    int& counter_;
};

const QString kCurrentMark = QStringLiteral("\u25BA");
const QString kEditMark = QStringLiteral("I");
const QString kInsertMark = QStringLiteral("*");

} // namespace

QueryTableModel::QueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void QueryTableModel::setQuery(db::Query* query) {
    const Changing changing(changing_);
    // The old query is disconnected first, so that its later signals cannot alter rows that now
    // belong to another query.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    beginResetModel();
    query_ = query;
    columns_ = buildColumns();
    shownRows_ = actualRows();
    shownInsertRow_ = actualInsertRow();
    endResetModel();
    if (query) {
        connections_ << connect(query, &db::Query::rowsReset, this, &QueryTableModel::onRowsReset)
                     << connect(query, &db::Query::stateChanged, this, &QueryTableModel::onStateChanged)
                     << connect(query, &db::Query::currentChanged, this, &QueryTableModel::onCurrentChanged)
                     << connect(query, &db::Query::fieldChanged, this, &QueryTableModel::onFieldChanged)
                     << connect(query, &QObject::destroyed, this, &QueryTableModel::onQueryDestroyed);
    }
    // Forced, because the new query may stand on the same row number as the old one.
    announceCurrent(true);
}

void QueryTableModel::setColumns(const QList<GridColumn>& columns) {
    const Changing changing(changing_);
    explicit_ = columns;
    beginResetModel();
    columns_ = buildColumns();
    shownRows_ = actualRows();
    shownInsertRow_ = actualInsertRow();
    endResetModel();
    announceCurrent(true);
}

QList<GridColumn> QueryTableModel::columns() const {
    QList<GridColumn> out;
    for (const Column& c : columns_)
        out << c.def;
    return out;
}

// Titles, widths and formats can change without a reset, which would cost the views their
// selection; only a change in the fields themselves calls for one.
void QueryTableModel::refreshColumns() {
    const QList<Column> fresh = buildColumns();
    if (sameStructure(fresh)) {
        columns_ = fresh;
        if (!columns_.isEmpty()) emit headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
        return;
    }
    {
        const Changing changing(changing_);
        beginResetModel();
        columns_ = fresh;
        endResetModel();
    }
    announceCurrent(true);
}

// An explicit list keeps its columns even without a query or a matching field; such a column has
// its title but empty cells. Otherwise invisible fields are skipped, so a column number need not
// equal its field index: with field 1 hidden, column 1 shows field 2.
QList<QueryTableModel::Column> QueryTableModel::buildColumns() const {
    QList<Column> out;
    if (!explicit_.isEmpty()) {
        for (const GridColumn& def : explicit_)
            out << Column{def, findFieldIndex(query_, def.fieldName)};
        return out;
    }
    if (!query_) return out;
    for (int i = 0; i < query_->FieldCount(); ++i) {
        const db::Field& f = query_->Fields(i);
        if (!f.Visible) continue;
        GridColumn def;
        def.fieldName = f.FieldName();
        out << Column{def, i};
    }
    return out;
}

// Structure means the same fields in the same order, with names compared regardless of case.
// Titles, widths and formats do not count.
bool QueryTableModel::sameStructure(const QList<Column>& other) const {
    if (other.size() != columns_.size()) return false;
    for (int i = 0; i < other.size(); ++i)
        if (other[i].field != columns_[i].field ||
            other[i].def.fieldName.compare(columns_[i].def.fieldName, Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

QString QueryTableModel::fieldName(int column) const {
    return column >= 0 && column < columns_.size() ? columns_[column].def.fieldName : QString();
}

// Null without a query, for a column out of range, or when the column's field index does not fit
// the query; callers have to check.
db::Field* QueryTableModel::field(int column) const {
    if (!query_ || column < 0 || column >= columns_.size()) return nullptr;
    const int f = columns_[column].field;
    return f >= 0 && f < query_->FieldCount() ? &query_->Fields(f) : nullptr;
}

// The column's own width comes first, then the field's display width, then the default for its
// type; a column without a field gets 10.
int QueryTableModel::widthInChars(int column) const {
    if (column < 0 || column >= columns_.size()) return 0;
    if (columns_[column].def.width > 0) return columns_[column].def.width;
    const db::Field* f = field(column);
    if (!f) return 10;
    return f->DisplayWidth > 0 ? f->DisplayWidth : defaultWidth(*f);
}

QString QueryTableModel::title(int column) const {
    if (column < 0 || column >= columns_.size()) return {};
    const GridColumn& def = columns_[column].def;
    if (!def.title.isEmpty()) return def.title;
    const db::Field* f = field(column);
    return f ? f->DisplayLabel : def.fieldName;
}

// Counts the record being inserted as one more row: 5 records in Insert state make 6. The views
// get shownRows_ instead, which may lag behind this.
int QueryTableModel::actualRows() const {
    if (!query_ || !query_->Active()) return 0;
    return query_->RecordCount() + (query_->State() == db::DataSetState::Insert ? 1 : 0);
}

int QueryTableModel::actualInsertRow() const {
    return query_ ? query_->InsertPosition() : -1;
}

// Rows count from 0 and RecNo from 1, so RecNo 1 is row 0. During an insert the new record's own
// row is current; -1 means there is none.
int QueryTableModel::currentRow() const {
    if (!query_ || !query_->Active()) return -1;
    if (query_->State() == db::DataSetState::Insert) return query_->InsertPosition();
    if (query_->RecordCount() == 0) return -1;
    return query_->RecNo() - 1;
}

void QueryTableModel::moveToRow(int row) {
    if (!query_ || !query_->Active() || row < 0 || row >= actualRows() || row == currentRow()) return;
    // Rows after the record being inserted move up by one once it is posted, which gives the same number.
    query_->setRecNo(row + 1);
}

// The row being inserted is not among the fetched records, so its values come from the live fields
// and the rows below it shift by one: with the insert at row 2, grid row 3 reads record 2 and grid
// row 1 still reads record 1.
QVariant QueryTableModel::valueAt(int row, int field) const {
    const int insertRow = actualInsertRow();
    if (insertRow >= 0) {
        if (row == insertRow) return query_->Fields(field).Value();
        return query_->valueAt(row > insertRow ? row - 1 : row, field);
    }
    return query_->valueAt(row, field);
}

// Looks the field up in the query itself, so fields not shown as columns can be read too. An
// unknown name or a row out of range gives an invalid value.
QVariant QueryTableModel::value(int row, const QString& fieldName) const {
    if (!query_ || !query_->Active() || row < 0 || row >= actualRows()) return {};
    const db::Field* f = query_->FindField(fieldName);
    return f ? valueAt(row, f->Index()) : QVariant();
}

// Rows are checked against the query's present count as well, since views may ask while the shown
// count is still the older one. Null values give an empty text.
QString QueryTableModel::displayText(int row, int column) const {
    db::Field* f = field(column);
    if (!f || !query_->Active() || row < 0 || row >= actualRows()) return {};
    const QVariant v = valueAt(row, columns_[column].field);
    if (!v.isValid()) return {};
    switch (f->DataType()) {
    case db::FieldType::BinaryBlob:
        return QStringLiteral("(BLOB)");
    case db::FieldType::TextBlob:
        // Line breaks and runs of spaces become single spaces, so a long text fits on one grid
        // line.
        return v.toString().simplified();
    default:
        break;
    }
    // A format set on the column wins over the field's; with neither, the value is converted
    // according to its type and scale.
    const QString& format =
        columns_[column].def.format.isEmpty() ? f->DisplayFormat : columns_[column].def.format;
    if (!format.isEmpty()) return db::formatValue(v, format, f->DataType(), f->Scale());
    return db::convert::toString(v, f->DataType(), f->Scale());
}

// The shown count, not the query's: Qt requires rowCount to change only between the begin and end
// calls.
int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownRows_;
}

int QueryTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant QueryTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shownRows_) return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(index.row(), index.column());
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = columns_[index.column()].def.alignment;
        if (!a) {
            const db::Field* f = field(index.column());
            a = f ? f->Alignment : Qt::AlignLeft;
        }
        // Only the horizontal part of the column's or field's alignment is used; cells are always
        // centered vertically.
        return QVariant::fromValue(Qt::Alignment((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter));
    }
    default:
        return {};
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return title(section);
    // The mark follows announced_, the row last reported, so it moves together with the selection;
    // the other rows get a blank header instead of a number.
    if (section != announced_ || !query_) return QString();
    switch (query_->State()) {
    case db::DataSetState::Insert:
        return kInsertMark;
    case db::DataSetState::Edit:
        return kEditMark;
    default:
        return kCurrentMark;
    }
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return editable_.contains(fieldName(index.column())) ? f | Qt::ItemIsEditable : f;
}

// Brings the shown rows in line with the query using the smallest announcement that fits, and
// returns true when rows were added or removed. `reopened` skips the single-row shortcuts, because
// equal or nearby counts say nothing once the records themselves were replaced.
bool QueryTableModel::syncRows(bool reopened) {
    const Changing changing(changing_);
    const int rows = actualRows();
    const int insertRow = actualInsertRow();
    if (!reopened && rows == shownRows_ && insertRow == shownInsertRow_) return false;
    // An insert has begun: 5 rows become 6 and only the new one is announced, so the other rows
    // keep their selection and scroll position.
    if (!reopened && insertRow >= 0 && shownInsertRow_ < 0 && rows == shownRows_ + 1) {
        beginInsertRows({}, insertRow, insertRow);
        shownRows_ = rows;
        shownInsertRow_ = insertRow;
        endInsertRows();
        return true;
    }
    // The inserted record was given up: its row goes, at the position the views know it by, since
    // the query no longer has one.
    if (!reopened && insertRow < 0 && shownInsertRow_ >= 0 && rows == shownRows_ - 1) {
        beginRemoveRows({}, shownInsertRow_, shownInsertRow_);
        shownRows_ = rows;
        shownInsertRow_ = -1;
        endRemoveRows();
        return true;
    }
    if (rows == shownRows_) {
        // Same number of rows (a page of the same size, an insert posted): only the texts change.
        shownInsertRow_ = insertRow;
        if (rows > 0 && !columns_.isEmpty())
            emit dataChanged(index(0, 0), index(rows - 1, int(columns_.size()) - 1));
        if (rows > 0) emit headerDataChanged(Qt::Vertical, 0, rows - 1);
        return false;
    }
    // Removing and adding rows keeps the columns as the user left them (widths, hidden ones).
    if (shownRows_ > 0) {
        beginRemoveRows({}, 0, shownRows_ - 1);
        // Zero has to be true by the time endRemoveRows runs, since views may ask for the count
        // then, before the new rows are announced.
        shownRows_ = 0;
        shownInsertRow_ = -1;
        endRemoveRows();
    }
    if (rows > 0) {
        beginInsertRows({}, 0, rows - 1);
        shownRows_ = rows;
        shownInsertRow_ = insertRow;
        endInsertRows();
    }
    return true;
}

void QueryTableModel::onRowsReset() {
    const QList<Column> fresh = buildColumns();
    // New columns are taken over only from an open query. When it closes, its rows go but the
    // columns stay, so reopening with the same fields needs no reset and keeps the widths.
    if (!sameStructure(fresh) && (query_ && query_->Active())) {
        {
            const Changing changing(changing_);
            beginResetModel();
            columns_ = fresh;
            shownRows_ = actualRows();
            shownInsertRow_ = actualInsertRow();
            endResetModel();
        }
        announceCurrent(true);
        return;
    }
    syncRows(true);
    // A reopened query starts the grid over at its current row, even on the same row number.
    announceCurrent(true);
}

void QueryTableModel::onStateChanged() {
    // If rows came or went, the current row is announced even under the same number, because the
    // views may have moved their selection meanwhile.
    const bool moved = syncRows(false);
    // Entering or leaving an edit: the row's texts (refreshed by a post) and its mark.
    rowChanged(currentRow());
    announceCurrent(moved);
}

void QueryTableModel::onCurrentChanged() {
    announceCurrent(false);
}

// Several columns may show the same field, so the search goes through all of them. Only the
// current row is refreshed.
void QueryTableModel::onFieldChanged(int field) {
    const int row = currentRow();
    if (row < 0 || row >= shownRows_) return;
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].field == field) emit dataChanged(index(row, c), index(row, c));
}

// The counts are set directly instead of being asked of the query, which is going away; the
// columns stay as they were.
void QueryTableModel::onQueryDestroyed() {
    const Changing changing(changing_);
    beginResetModel();
    shownRows_ = 0;
    shownInsertRow_ = -1;
    endResetModel();
    announceCurrent(true);
}

// Refreshes a row's texts and its header mark; a row the views have not been told about yet is
// skipped.
void QueryTableModel::rowChanged(int row) {
    if (row < 0 || row >= shownRows_) return;
    if (!columns_.isEmpty()) emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
    emit headerDataChanged(Qt::Vertical, row, row);
}

// Without `force`, an unchanged row is not reported again, so repeated signals from the query do
// not make the grid scroll.
void QueryTableModel::announceCurrent(bool force) {
    const int row = currentRow();
    if (row == announced_ && !force) return;
    const int old = announced_;
    // Updated before the signals, because headerData reads it: when the row goes from 3 to 5, row
    // 3 has to come up blank and row 5 with the mark.
    announced_ = row;
    // The old row may lie beyond the end after rows were removed, and then has no header left to
    // refresh.
    if (old >= 0 && old < shownRows_) emit headerDataChanged(Qt::Vertical, old, old);
    if (row >= 0 && row < shownRows_) emit headerDataChanged(Qt::Vertical, row, row);
    emit currentRowChanged(row);
}

} // namespace ui
