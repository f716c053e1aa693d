#pragma once

#include "ImpDuplicataTextos.h"
#include "ImpModeloU.h"
#include "MemoryDataSource.h"

#include <QRectF>

#include <utility>
#include <vector>

class TQRRotuloGirado;

// Base of the trade-bill and promissory-note prints: reads the titles when the report starts, works
// out their texts, then prints one detail band per copy (a title may print in several copies, each
// followed or not by the cut line "Destaque aqui"). No title band and no page footer.
class TFImpTitulo : public TFImpModelo {
    Q_OBJECT
public:
    // The titles read for the last run.
    const std::vector<DadosTitulo>& titulos() const { return titulos_; }

    report::Band* Detalhe = nullptr;

protected:
    // The detail band takes 1/`copiasPorPagina` of the page's height, at least `altura` mm. With `np`
    // every run sets Impressao_NP to "NP".
    TFImpTitulo(qreal altura, int copiasPorPagina, bool np);

    // Sets the statement and parameters of the titles' query.
    virtual void abreTitulos(db::Query& q) = 0;
    // The copies to print: the title's index and whether the cut line follows it.
    virtual std::vector<std::pair<int, bool>> copias(int titulos) const = 0;
    // The texts of each title, worked out before the bands print.
    virtual void preparaTextos(const std::vector<DadosTitulo>& titulos, const QDate& emissao) = 0;
    // Fills the band with copy `indice`; `extra` is how much wider (mm) than designed the page prints.
    virtual void preencheCopia(int indice, bool corte, qreal extra) = 0;

    void QrBeforePrint() override;
    void PageFooterBand1BeforePrint(report::Band& band, bool& printBand) override;
    void QrAfterPrint() override;

    db::Query qryTitulo;

private:
    report::MemoryDataSource dsCopias;
    std::vector<DadosTitulo> titulos_;
    qreal altura_;
    int porPagina_;
    bool np_;
};

namespace imp_titulo {

// The width the copies are drawn for; a wider page widens the frames and moves the right-hand items.
constexpr qreal kLarguraDesenho = 190;

report::Label& texto(report::Band& band, const QRectF& mm, const QString& caption, int pontos,
                     bool negrito = false);
report::ShapeItem& caixa(report::Band& band, const QRectF& mm);
TQRRotuloGirado& girado(report::Band& band, const QRectF& mm, const QString& caption, int pontos);

// Items placed for the design width, moved or widened by the page's extra width each time they print.
class Ajuste {
public:
    void move(report::ReportItem& item) { moved_.emplace_back(&item, item.geometry()); }
    void alarga(report::ReportItem& item) { widened_.emplace_back(&item, item.geometry()); }
    void aplica(qreal extra) const;

private:
    std::vector<std::pair<report::ReportItem*, QRectF>> moved_, widened_;
};

// The dashed cut line with "Destaque aqui" across the band at `topo` mm.
struct LinhaCorte {
    LinhaCorte(report::Band& band, qreal topo, Ajuste& ajuste);
    void mostra(bool visivel);
    report::ShapeItem* linha;
    report::Label* rotulo;
};

} // namespace imp_titulo
