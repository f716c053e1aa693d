/*
 * Lays out inputs as rows of a form layout, remembering the last row so that a later input can
 * join it. Where a query is given, the labels also become display names of its fields.
 */
#include "FieldGrid.h"

#include "DbError.h"
#include "GradientHeader.h"
#include "Query.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

FieldGrid::FieldGrid(QWidget* body, db::Query* query) : body_(body), query_(query) {
    form_ = qobject_cast<QFormLayout*>(body->layout());
    if (!form_) {
        form_ = new QFormLayout(body);
        form_->setContentsMargins(8, 8, 8, 8);
        form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    }
}

void FieldGrid::place(const QString& label, QWidget* input, bool sameRow) {
    input->setParent(body_);
    if (sameRow && row_) {
        if (!label.isEmpty()) row_->addWidget(new QLabel(label, body_));
        row_->addWidget(input, 1);
        return;
    }
    row_ = new QHBoxLayout;
    row_->setSpacing(6);
    row_->addWidget(input, 1);
    if (label.isEmpty())
        form_->addRow(row_);
    else
        form_->addRow(new QLabel(label, body_), row_);
}

void FieldGrid::section(const QString& caption) {
    form_->addRow(new ui::GradientHeader(caption, body_));
    // With no current row, an input asking for the same row starts a new one under the strip
    // instead of joining the row above it.
    row_ = nullptr;
}

void FieldGrid::labelField(const QString& fieldName, const QString& label) {
    if (!query_ || label.isEmpty()) return;
    QString name = label.trimmed();
    // "Nome:" is stored as "Nome", so messages can quote the label without its colon.
    if (name.endsWith(':')) name.chop(1);
    try {
        if (!query_->Prepared()) query_->Prepare();
        if (db::Field* f = query_->FindField(fieldName)) f->DisplayLabel = name.trimmed();
    } catch (const db::DbError&) {
        // no statement yet: the field keeps its name as label
    }
}
