#include "ImpDuplicataModelo.h"

#include "Clock.h"
#include "GlobaisRelatorioU.h"
#include "ItemSink.h"
#include "Label.h"
#include "ModuloU.h"
#include "QRRotuloGiradoU.h"
#include "ShapeItem.h"

#include <QFont>

#include <algorithm>

using namespace report;

TFImpTitulo::TFImpTitulo(qreal altura, int copiasPorPagina, bool np)
    : qryTitulo(Modulo ? &Modulo->Conect : nullptr, &ibtPrincipal), dsCopias({"IDX", "CORTE"}),
      altura_(altura), porPagina_(copiasPorPagina), np_(np) {
    TitleBand1->setEnabled(false);
    Qr.setDataSource(&dsCopias);
    Detalhe = &Qr.addBand(BandKind::Detail, altura);
    Detalhe->setBeforePrint([this](Band&, bool&) {
        const qreal largura = Qr.pageSetup().contentRect().width();
        preencheCopia(dsCopias.value("IDX").toInt(), dsCopias.value("CORTE").toBool(),
                      largura - imp_titulo::kLarguraDesenho);
    });
}

void TFImpTitulo::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    if (np_) Impressao_NP = QStringLiteral("NP");
    // the footer never prints: it keeps no room at the foot of the pages either
    PageFooterBand1->setEnabled(false);
    // The share of the page, a hair less so that the copies of one page fit on it.
    Detalhe->setHeight(std::max(altura_, Qr.pageSetup().contentRect().height() / porPagina_ - 0.01));
    qryTitulo.Close();
    abreTitulos(qryTitulo);
    qryTitulo.Open();
    titulos_ = imp_titulo::leTitulos(qryTitulo, qryDados, Modulo ? &Modulo->Conect : nullptr, &ibtPrincipal);
    qryTitulo.Close();
    preparaTextos(titulos_, os::Clock::today());
    dsCopias.clear();
    for (const auto& [indice, corte] : copias(static_cast<int>(titulos_.size())))
        dsCopias.addRow({indice, corte});
}

void TFImpTitulo::PageFooterBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::PageFooterBand1BeforePrint(band, printBand);
    printBand = false;
}

void TFImpTitulo::QrAfterPrint() {
    TFImpModelo::QrAfterPrint();
    qryTitulo.Close();
}

namespace {

// Hands on what the label draws, its clip box grown upwards by its own height.
class SinkGiradoTitulo : public ItemSink {
public:
    explicit SinkGiradoTitulo(ItemSink& sink) : sink_(sink) {}
    void add(DisplayItem&& item) override {
        if (item.kind == DisplayItem::Kind::Text) item.rect.setTop(item.rect.top() - item.rect.height());
        sink_.add(std::move(item));
    }
    void addPageText(DisplayItem&& item, PageText text) override {
        sink_.addPageText(std::move(item), std::move(text));
    }

private:
    ItemSink& sink_;
};

// The turned strips of the titles. With "NP" the turned text starts higher than the label's box, so
// the box the text is clipped to reaches that far up as well.
class RotuloGiradoTitulo : public TQRRotuloGirado {
public:
    using TQRRotuloGirado::TQRRotuloGirado;

protected:
    void paintContent(const QRectF& rect, ItemSink& sink) const override {
        SinkGiradoTitulo alto(sink);
        TQRRotuloGirado::paintContent(rect, alto);
    }
};

} // namespace

namespace imp_titulo {

Label& texto(Band& band, const QRectF& mm, const QString& caption, int pontos, bool negrito) {
    Label& l = band.add<Label>(mm, caption);
    l.setFont(QFont(QStringLiteral("Arial"), pontos, negrito ? QFont::Bold : QFont::Normal));
    return l;
}

ShapeItem& caixa(Band& band, const QRectF& mm) {
    return band.add<ShapeItem>(mm, Shape::Rectangle, 1);
}

TQRRotuloGirado& girado(Band& band, const QRectF& mm, const QString& caption, int pontos) {
    TQRRotuloGirado& l = band.add<RotuloGiradoTitulo>(mm, caption, QFont(QStringLiteral("Arial"), pontos));
    l.setAngle(90);
    l.Transparent = true;
    // the box follows the text; the band keeps its own height
    l.AutoSize = true;
    return l;
}

void Ajuste::aplica(qreal extra) const {
    for (const auto& [item, design] : moved_)
        item->setLeft(design.left() + extra);
    for (const auto& [item, design] : widened_)
        item->setWidth(std::max<qreal>(1, design.width() + extra));
}

LinhaCorte::LinhaCorte(Band& band, qreal topo, Ajuste& ajuste) {
    linha = &band.add<ShapeItem>(QRectF(0, topo, kLarguraDesenho, 4), Shape::HorizontalLine, 0.5);
    ajuste.alarga(*linha);
    rotulo = &texto(band, QRectF(kLarguraDesenho / 2 - 15, topo + 0.3, 30, 3.4), "Destaque aqui", 7);
    rotulo->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    rotulo->setBackground(Qt::white);
}

void LinhaCorte::mostra(bool visivel) {
    linha->setEnabled(visivel);
    rotulo->setEnabled(visivel);
}

} // namespace imp_titulo
