/*
 * Ties an input to a query's field, looked up by name at each use, so no field pointer outlives a
 * call. bind() replaces the connections to the query; from then on its signals lead to refresh(),
 * which emits refreshNeeded, and state changes pass through updateReadOnly() first. User edits go
 * the other way through write(), which holds back the redraw that its own change to the field
 * would set off.
 */
#include "FieldLink.h"

#include "DbError.h"
#include "Prompter.h"
#include "Query.h"

#include <QTimer>

namespace ui {

int findFieldIndex(const db::Query* query, const QString& name) {
    if (!query || name.isEmpty()) return -1;
    const QStringList names = query->FieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

FieldLink::FieldLink(QObject* parent) : QObject(parent) {}

void FieldLink::bind(db::Query* query, const QString& fieldName) {
    fieldName_ = fieldName;
    query_ = query;
    connectQuery();
}

void FieldLink::setQuery(db::Query* query) {
    bind(query, fieldName_);
}

void FieldLink::setFieldName(const QString& fieldName) {
    bind(query_, fieldName);
}

void FieldLink::connectQuery() {
    // bind() also runs when only the field name changes; without this, the same query would then
    // be connected twice and each signal handled twice.
    for (const auto& c : connections_)
        disconnect(c);
    connections_.clear();
    if (query_) {
        db::Query* q = query_;
        // The slot for destroyed is queued, so it runs after the destruction is over; query_ is
        // null by then and the input turns read-only and shows no value.
        connections_ << connect(q, &db::Query::rowsReset, this, &FieldLink::onStateChanged)
                     << connect(q, &db::Query::stateChanged, this, &FieldLink::onStateChanged)
                     << connect(q, &db::Query::currentChanged, this, &FieldLink::refresh)
                     << connect(q, &db::Query::fieldChanged, this, &FieldLink::onFieldChanged)
                     << connect(q, &QObject::destroyed, this, &FieldLink::onStateChanged,
                                Qt::QueuedConnection);
    }
    onStateChanged();
}

int FieldLink::fieldIndex() const {
    return findFieldIndex(query_, fieldName_);
}

db::Field* FieldLink::field() const {
    const int i = fieldIndex();
    return i < 0 ? nullptr : &query_->Fields(i);
}

QVariant FieldLink::value() const {
    db::Field* f = field();
    // A field implies a query, so query_ is not null when Active() is asked.
    if (!f || !query_->Active()) return {};
    return f->Value();
}

bool FieldLink::editing() const {
    if (!query_) return false;
    const db::DataSetState s = query_->State();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

void FieldLink::setReadOnly(bool readOnly) {
    ownReadOnly_ = readOnly;
    updateReadOnly();
}

bool FieldLink::readOnly() const {
    if (ownReadOnly_ || !editing()) return true;
    const db::Field* f = field();
    return !f || f->ReadOnly;
}

void FieldLink::updateReadOnly() {
    const bool now = readOnly();
    // Only a change is told. lastReadOnly_ starts true, so binding to a query that is not being
    // edited emits nothing.
    if (now == lastReadOnly_) return;
    lastReadOnly_ = now;
    emit readOnlyChanged(now);
}

void FieldLink::onStateChanged() {
    updateReadOnly();
    refresh();
}

void FieldLink::onFieldChanged(int index) {
    if (index != fieldIndex()) return;
    if (writing_) {
        ++writeEchoes_;
        return;
    }
    refresh();
}

void FieldLink::refresh() {
    // A counter, not a flag, as a slot may cause another refresh: isFilling() stays true until the
    // outermost one ends.
    ++filling_;
    try {
        emit refreshNeeded();
    } catch (const db::DbError&) {
        // a value the input cannot show (a text where it wants a date): it shows what it could
    }
    --filling_;
}

bool FieldLink::write(const QVariant& value, QString* error) {
    if (readOnly()) return false;
    // Not null here, since readOnly() is true when there is no field.
    db::Field* f = field();
    writing_ = true;
    // onFieldChanged() counts here instead of refreshing. The first signal is taken for the write
    // itself; a handler that turns "ab" into "AB" causes a second, and 2 > 1 redraws the input.
    writeEchoes_ = 0;
    bool ok = true;
    try {
        f->setValue(value);
    } catch (const db::DbError& e) {
        ok = false;
        if (error) *error = e.message();
    } catch (const db::EAbort&) {
        // a change handler refused the value and has said so
        ok = false;
    }
    writing_ = false;
    // A change handler that set the field again (or another value) is shown at once.
    if (writeEchoes_ > 1) refresh();
    if (ok) emit changed();
    return ok;
}

namespace {

void showLater(const QString& title, PromptIcon icon, const QString& text) {
    // The texts are captured by value, as the caller's references may be gone when the event loop
    // runs this.
    QTimer::singleShot(0, [title, icon, text] {
        Prompt p;
        p.title = title;
        p.text = text;
        p.icon = icon;
        Prompter::current().ask(p);
    });
}

} // namespace

void FieldLink::warnLater(const QString& text) {
    showLater(QStringLiteral("Alerta"), PromptIcon::Warning, text);
}

void FieldLink::errorLater(const QString& text) {
    showLater(QStringLiteral("Erro"), PromptIcon::Error, text);
}

} // namespace ui
