/*
 * Lays out a report page with column titles, one detail line per query row and a summary band. The
 * constructor prepares the page and the bands; a derived print then describes its columns to
 * addColumns and fills the labels that have no field, reading amounts of the current row through
 * money. The query is held by pointer and neither opened nor closed here, so it must outlive the
 * print and be open while it runs.
 */
#include "OrderReportPrint.h"

#include "DataField.h"
#include "DisplayFormat.h"
#include "Query.h"

using namespace report;

namespace {

QFont arialOrderReportPrint(int points, bool bold = false) {
    return QFont("Arial", points, bold ? QFont::Bold : QFont::Normal);
}

} // namespace

OrderReportPrint::OrderReportPrint(const QString& titulo, db::Query* linhas, bool paisagem, QWidget* parent)
    : TFImpModelo(parent), dsLinhas(linhas), titulo_(titulo), linhas_(linhas) {
    Qr.setTitle(titulo);
    Qr.setDataSource(&dsLinhas);
    if (paisagem) {
        // The date, time and page labels and the footer go to the right edge of the wider page.
        Qr.pageSetup().setOrientation(QPageLayout::Landscape);
        largura_ = 277;
        // Each item keeps its width and only moves: one 30 mm wide starts at 277 - 30 = 247.
        for (SystemDataItem* item : {QRSysData1, QRSysData2, QRSysData3})
            item->setLeft(largura_ - item->geometry().width());
        // The title ends 42 mm before the right edge; starting at 20 mm it would be 277 - 20 - 42
        // = 215 mm wide.
        lbTitulo->setWidth(largura_ - lbTitulo->geometry().left() - 42);
        QRXShape5->setWidth(largura_);
        lbRodape->setWidth(largura_);
    }
    ColumnHeaderBand1 = &Qr.addBand(BandKind::ColumnHeader, 6);
    ColumnHeaderBand1->setFrame(Frame{false, false, false, true, 1, Qt::black});
    DetailBand1 = &Qr.addBand(BandKind::Detail, 5);
    SummaryBand1 = &Qr.addBand(BandKind::Summary, 8);
    SummaryBand1->setFrame(Frame{false, true, false, false, 1, Qt::black});
}

QList<Label*> OrderReportPrint::addColumns(std::initializer_list<Coluna> colunas) {
    QList<Label*> calculadas;
    for (const Coluna& c : colunas) {
        auto& titulo =
            ColumnHeaderBand1->add<Label>(QRectF(c.left, 0.5, c.width, 5), QString::fromUtf8(c.titulo));
        titulo.setFont(arialOrderReportPrint(8, true));
        TextItem* linha = nullptr;
        // The first character decides, so `campo` may be empty but must not be null. Columns
        // without a field get an empty label, returned in column order; the derived print matches
        // them by position.
        if (*c.campo) {
            linha = &DetailBand1->add<DataField>(QRectF(c.left, 0, c.width, 5), QString::fromLatin1(c.campo),
                                                 QString::fromLatin1(c.formato));
        } else {
            auto& l = DetailBand1->add<Label>(QRectF(c.left, 0, c.width, 5), QString());
            calculadas.append(&l);
            linha = &l;
        }
        linha->setFont(arialOrderReportPrint(8));
        if (c.direita) {
            titulo.setAlignment(Qt::AlignRight);
            linha->setAlignment(Qt::AlignRight);
        } else {
            // a real-length name prints smaller, or over two lines, rather than past its column
            linha->setFitToWidth(6);
        }
    }
    return calculadas;
}

Label& OrderReportPrint::summaryLabel(const QRectF& geometry, const QString& text, bool direita) {
    auto& l = SummaryBand1->add<Label>(geometry, text);
    l.setFont(arialOrderReportPrint(8, true));
    if (direita) l.setAlignment(Qt::AlignRight);
    return l;
}

QString OrderReportPrint::formatted(db::Money value, const QString& mask) const {
    return DisplayFormat::format(QVariant::fromValue(value), mask, Qr.locale());
}

db::Money OrderReportPrint::money(const char* field) const {
    // Reads the row the query stands on at the moment of the call, so it belongs in code that runs
    // while that row is printed.
    return linhas_->FieldByName(field).AsMoney();
}

void OrderReportPrint::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base handler, so this title is the one that prints.
    lbTitulo->setCaption(titulo_);
}
