/*
 * Resolves field names for printing items, with the band's own row hiding a master field of the
 * same name.
 */
#include "PrintContext.h"

#include "ReportError.h"
#include "ReportRecord.h"

namespace report {

QVariant PrintContext::value(const QString& field) const {
    QVariant result;
    if (record_ && record_->find(field, result)) return result;
    if (master_ && master_->find(field, result)) return result;
    throw ReportError(QStringLiteral("Campo \"%1\" não encontrado nos dados do relatório.").arg(field));
}

bool PrintContext::hasField(const QString& field) const {
    return (record_ && record_->contains(field)) || (master_ && master_->contains(field));
}

// Only the pointers are kept, so both records must outlive the printing that reads them.
void PrintContext::setRecords(const ReportRecord* record, const ReportRecord* master) {
    record_ = record;
    master_ = master;
}

} // namespace report
