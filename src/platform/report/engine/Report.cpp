/*
 * Holds the parts of a report and starts its generation. Single bands are kept one per kind, while
 * groups and sub-details are lists whose order counts: the first group added is the outermost.
 * generate() empties the page list, runs the first callback, lets a ReportGenerator fill the
 * pages, then calls the second callback, the observer and the signal in that order.
 */
#include "Report.h"

#include "GeneratedObserver.h"
#include "ReportError.h"
#include "ReportGenerator.h"
#include "ReportRecord.h"

#include <utility>

namespace report {
namespace {

bool isSingleBand(BandKind kind) {
    return kind != BandKind::SubDetail && kind != BandKind::GroupHeader && kind != BandKind::GroupFooter;
}

// A function-local static is built at first use, so it exists whatever order other files
// initialise in.
GeneratedObserver& generatedObserver() {
    static GeneratedObserver observer;
    return observer;
}

} // namespace

Report::Report(QObject* parent) : QObject(parent) {}

Report::~Report() = default;

Band& Report::addBand(BandKind kind, qreal heightMm) {
    if (!isSingleBand(kind))
        throw ReportError(
            QStringLiteral("Faixas de grupo e sub-detalhe são criadas por addGroup e addSubDetail."));
    if (bands_.count(kind)) throw ReportError(QStringLiteral("O relatório já tem uma faixa deste tipo."));
    auto band = std::make_unique<Band>(kind, heightMm);
    Band& result = *band;
    bands_.emplace(kind, std::move(band));
    return result;
}

Band* Report::band(BandKind kind) const {
    const auto it = bands_.find(kind);
    return it == bands_.end() ? nullptr : it->second.get();
}

Band& Report::changeBandKind(BandKind from, BandKind to) {
    const auto it = bands_.find(from);
    if (it == bands_.end() || !isSingleBand(to))
        throw ReportError(QStringLiteral("Faixa do relatório inexistente."));
    if (from == to) return *it->second;
    if (bands_.count(to)) throw ReportError(QStringLiteral("O relatório já tem uma faixa deste tipo."));
    // The kind is the key, so the band is taken out and filed anew. The Band object itself does
    // not move, and references to it stay valid.
    std::unique_ptr<Band> band = std::move(it->second);
    bands_.erase(it);
    band->setKind(to);
    Band& result = *band;
    bands_.emplace(to, std::move(band));
    return result;
}

ReportGroup& Report::addGroup(const QString& fieldName) {
    // The name is copied into the key function, which outlives this call.
    return addGroup([fieldName](const ReportRecord& record) { return record.value(fieldName); });
}

ReportGroup& Report::addGroup(ReportGroup::Key key) {
    groups_.push_back(std::make_unique<ReportGroup>(std::move(key)));
    return *groups_.back();
}

SubDetail& Report::addSubDetail(ReportDataSource* source, qreal heightMm) {
    subDetails_.push_back(std::make_unique<SubDetail>(source, heightMm));
    return *subDetails_.back();
}

void Report::generate(PageList& pages) {
    // Callbacks run during generation and could call back in here, where a second run would reset
    // the totals held in the items.
    if (generating_) throw ReportError(QStringLiteral("O relatório já está sendo gerado."));
    generating_ = true;
    // Clears the flag on exceptions too; otherwise one failed run would block the later ones.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{generating_};

    pages.clear();
    pages.setTitle(title_);
    if (beforeGenerate_) beforeGenerate_();
    ReportGenerator generator(*this, pages);
    generator.run();
    if (afterGenerate_) afterGenerate_();
    if (const GeneratedObserver& observer = generatedObserver()) observer(*this, pages);
    emit generated(pages.pageCount());
}

GeneratedObserver setGeneratedObserver(GeneratedObserver observer) {
    return std::exchange(generatedObserver(), std::move(observer));
}

std::shared_ptr<PageList> Report::generate() {
    auto pages = std::make_shared<PageList>();
    generate(*pages);
    return pages;
}

} // namespace report
