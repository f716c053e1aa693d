#pragma once

#include "Query.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace ui {

// The tie between one input and one field of a Query. It finds the field by name whenever it is asked
// (so a reopened query with other columns is followed), tells the input when to show the field again and
// whether it may be edited, and writes the user's edits into the field.
//
// The input shows the value in a slot connected to refreshNeeded; while that slot runs, isFilling() is
// true and the input must not report "changed".
class FieldLink : public QObject {
    Q_OBJECT
public:
    explicit FieldLink(QObject* parent = nullptr);

    void bind(db::Query* query, const QString& fieldName);
    void setQuery(db::Query* query);
    void setFieldName(const QString& fieldName);
    db::Query* query() const { return query_; }
    const QString& fieldName() const { return fieldName_; }

    // The field, when the query has one of that name (nullptr otherwise).
    db::Field* field() const;
    // The current row's value; invalid without an open query, a row or the field.
    QVariant value() const;
    // The query is in Edit or Insert.
    bool editing() const;
    // The input's own read-only setting, on top of the query's state and the field's ReadOnly.
    void setReadOnly(bool readOnly);
    bool ownReadOnly() const { return ownReadOnly_; }
    // What the input must follow: no user edit while this is true.
    bool readOnly() const;

    // Writes a user's edit. Nothing is written (false) while the input is read-only; a value the field
    // refuses leaves the field as it was and, with error given, its message there. Emits changed() on
    // success.
    bool write(const QVariant& value, QString* error = nullptr);

    // Asks the input to show the field again.
    void refresh();
    bool isFilling() const { return filling_ > 0; }

    // Shows a notice of kind "Alerta" once the running event is over.
    static void warnLater(const QString& text);
    // Same, kind "Erro".
    static void errorLater(const QString& text);

signals:
    void refreshNeeded();
    void readOnlyChanged(bool readOnly);
    void changed();

private:
    void connectQuery();
    void onStateChanged();
    void onFieldChanged(int index);
    void updateReadOnly();
    int fieldIndex() const;

    QPointer<db::Query> query_;
    QString fieldName_;
    QList<QMetaObject::Connection> connections_;
    bool ownReadOnly_ = false;
    bool lastReadOnly_ = true;
    int filling_ = 0;
    bool writing_ = false;
    int writeEchoes_ = 0;
};

// Index of the field named name in query (case-insensitive), or -1; never prepares the statement.
int findFieldIndex(const db::Query* query, const QString& name);

} // namespace ui
