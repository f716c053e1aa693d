/*
 * Prints a list from the request held in Dados: a statement, its parameters and its columns. The
 * constructor creates one slot of four text items per column, and QrBeforePrint clears the sums,
 * opens qry_grid and lets placeColumns decide positions, orientation and scale. Detail rows then
 * add to the count and the slot totals, which the summary band writes at the end. All this repeats
 * for each generation, so nothing may carry over from the one before.
 */
#include "ImpgridListagemContatoU.h"

#include "DisplayFormat.h"
#include "LayoutUnits.h"
#include "ModuloU.h"
#include "PreviewU.h"

using namespace report;

namespace {

// One of the formats that isMoneyFormat accepts, and the one all money columns print in: a "#.00"
// column also gets its thousands separators.
const char* const kMoneyFormat = "#,###,##0.00";

// The layout is given in pixels of a 96 dpi screen.
constexpr qreal px(qreal pixels) {
    // 96 pixels are 25.4 mm; the 18 pixel detail row is about 4.76 mm.
    return pixels * 25.4 / 96.0;
}

// Room for the base's title band contents, which end at 26 mm, and the captions below them: these
// run from pixel 105 to 118 (from about 27.8 mm).
constexpr int kHeaderHeight = 127;
constexpr int kCaptionTop = 105;
constexpr int kDetailHeight = 18;
constexpr int kFieldHeight = 13;
// The summary stacks three rows: sum captions at 10 to 23, sums at 29 to 42 and the row count at
// 48 to 66, inside a height of 70.
constexpr int kSumCaptionTop = 10;
constexpr int kSumTop = 29;
constexpr int kTotalTop = 48;
constexpr int kSummaryHeight = 70;
// Type size of the columns before scaling; placeColumns reduces it together with the widths.
constexpr qreal kSmallPoints = 6;

// QFont's constructor takes whole points only, so the size is set separately to allow fractions.
QFont times(qreal points, bool bold = false) {
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

// The base constructor has already built its bands. qry_grid uses the base's ibtPrincipal, so the
// transaction renewed in the base QrBeforePrint also gives the list fresh data.
TFImpgridListagemContato::TFImpgridListagemContato(QWidget* parent)
    : TFImpModelo(parent), Dados(Dados_Listagem_Grid),
      qry_grid(Modulo ? &Modulo->Conect : nullptr, &ibtPrincipal) {
    setObjectName(QStringLiteral("FImpgridListagemContato"));
    Qr.setTitle(Dados.titulo);
    Qr.setDataSource(&dsGrid);

    // The title band heads every page and carries the captions.
    Band& header = Qr.changeBandKind(BandKind::Title, BandKind::PageHeader);
    TitleBand1 = &header;
    // Higher than the base band, about 33.6 mm against 27.3, to make room for the captions.
    header.setHeight(px(kHeaderHeight));

    DetailBand1 = &Qr.addBand(BandKind::Detail, px(kDetailHeight));
    DetailBand1->setAfterPrint([this](Band& band, bool printed) { DetailBand1AfterPrint(band, printed); });
    SummaryBand1 = &Qr.addBand(BandKind::Summary, px(kSummaryHeight));
    SummaryBand1->setBeforePrint([this](Band& band, bool& print) { SummaryBand1BeforePrint(band, print); });

    // Sized once: slot k belongs to Dados.colunas[k] from here on, and placeColumns relies on the
    // same index.
    columnSlots.resize(Dados.colunas.size());
    for (int k = 0; k < int(columnSlots.size()); ++k) {
        const QString n = QString::number(k + 1);
        Slot& s = columnSlots[k];
        // Left 0 and 50 pixels are placeholders; placeColumns gives the four items of a slot their
        // real left and width.
        s.lb = &header.add<Label>(QRectF(0, px(kCaptionTop), px(50), px(kFieldHeight)), QString());
        s.lb->setName("lb_" + n);
        s.lb->setFont(times(kSmallPoints, true));
        s.db = &DetailBand1->add<DataField>(QRectF(0, 0, px(50), px(kFieldHeight)), QString());
        s.db->setName("db_" + n);
        s.db->setFont(times(kSmallPoints));
        s.lb_ti_sum =
            &SummaryBand1->add<Label>(QRectF(0, px(kSumCaptionTop), px(50), px(kFieldHeight)), QString());
        s.lb_ti_sum->setName("lb_ti_sum" + n);
        s.lb_ti_sum->setFont(times(kSmallPoints));
        s.lb_sum = &SummaryBand1->add<Label>(QRectF(0, px(kSumTop), px(50), px(kFieldHeight)), QString());
        s.lb_sum->setName("lb_sum_" + n);
        s.lb_sum->setFont(times(kSmallPoints));
    }
    // Room for the caption's bold type before the count.
    lbTotalRegistros = &SummaryBand1->add<Label>(QRectF(0, px(kTotalTop), px(165), px(18)),
                                                 QStringLiteral("Total de Registros:"));
    lbTotalRegistros->setName(QStringLiteral("QRLabel1"));
    lbTotalRegistros->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    // Starts at pixel 170, 5 pixels after the box of the caption before it.
    lbTotal = &SummaryBand1->add<Label>(QRectF(px(170), px(kTotalTop), px(120), px(18)), QStringLiteral("0"));
    lbTotal->setName(QStringLiteral("lbTotal"));
    lbTotal->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
}

// The text must match exactly. A money column also gets a sum under it, so accepting another
// format here adds a total as well.
bool TFImpgridListagemContato::isMoneyFormat(const QString& format) {
    return format == QLatin1String("#.00") || format == QLatin1String("#0.00") ||
           format == QLatin1String(kMoneyFormat);
}

// The base goes first because it rolls back and closes ibtPrincipal, the transaction qry_grid
// reads on; opening the list before that would lose its rows.
void TFImpgridListagemContato::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    Qtde_Registros = 0;
    // Without this reset, printing after the preview would add to the preview's figures: a list of
    // 3 rows would report 6.
    for (Slot& s : columnSlots) {
        s.total = db::Money();
        s.soma = false;
        s.campo.clear();
    }
    lbTitulo->setCaption(Dados.titulo);

    qry_grid.Close();
    qry_grid.setSQL(Dados.sql);
    // The statement is set before the values because the parameters belong to it; tipo picks the
    // conversion of each value.
    for (const ListagemGridParametro& p : Dados.parametros) {
        if (p.tipo == QLatin1String("1"))
            qry_grid.ParamByName(p.nome).setAsInteger(p.valor.toLongLong());
        else if (p.tipo == QLatin1String("2"))
            qry_grid.ParamByName(p.nome).setAsDate(p.valor.toDate());
        else if (p.tipo == QLatin1String("3"))
            qry_grid.ParamByName(p.nome).setAsString(p.valor.toString());
        else if (p.tipo == QLatin1String("4"))
            // With its time: the rows are the ones the list shows.
            qry_grid.ParamByName(p.nome).setAsDateTime(p.valor.toDateTime());
    }
    qry_grid.Open();
    placeColumns();
}

// Runs in each generation, since the paper may have been changed from the preview. The order
// counts: lefts first, then the orientation they call for, then the page width that orientation
// gives, and finally the scale.
void TFImpgridListagemContato::placeColumns() {
    // Everything is switched off first, so a column without a field, or sum items of a column that
    // is not money, stay out of the print.
    for (Slot& s : columnSlots) {
        s.lb->setCaption(QString());
        s.db->setFieldName(QString());
        for (TextItem* item : {static_cast<TextItem*>(s.lb), static_cast<TextItem*>(s.db),
                               static_cast<TextItem*>(s.lb_sum), static_cast<TextItem*>(s.lb_ti_sum)})
            item->setEnabled(false);
    }

    struct Placed {
        Slot* slot;
        int left, width;
    };
    std::vector<Placed> placed;
    Left_Atual = 0;
    int previousWidth = 0;
    for (int k = 0; k < int(columnSlots.size()); ++k) {
        const ListagemGridColuna& c = Dados.colunas[k];
        // A column without a field takes no room; the next one closes up to the last one placed.
        if (c.campo.isEmpty()) continue;
        Slot& s = columnSlots[k];
        s.lb->setEnabled(true);
        s.db->setEnabled(true);
        s.lb->setCaption(c.titulo);
        s.db->setFieldName(c.campo);
        // Widths 100, 200 and 80 give lefts 0, 100 and 300. The value left after the loop is that
        // of the last column and decides the orientation.
        Left_Atual = placed.empty() ? 0 : Left_Atual + previousWidth;
        previousWidth = c.largura;
        placed.push_back(Placed{&s, Left_Atual, c.largura});
        if (isMoneyFormat(c.formato)) {
            s.db->setDisplayFormat(QString::fromLatin1(kMoneyFormat));
            s.lb_sum->setEnabled(true);
            s.lb_ti_sum->setEnabled(true);
            s.lb_ti_sum->setCaption("S(" + c.titulo + ")");
            s.soma = true;
            // Kept for DetailBand1AfterPrint, which reads the amount to add by this field name.
            s.campo = c.campo;
            // a slot kept from an earlier text column: an amount never shrinks nor wraps
            s.db->setShrinkToFit(0);
            s.db->setWordWrap(false);
            s.db->setAutoStretch(false);
        } else {
            s.db->setDisplayFormat(QString());
            // a real-length name prints smaller, or over two lines, rather than past its column
            s.db->setFitToWidth(kSmallestPoints);
        }
    }

    // The last column's left is tested, not its right end: a left of 600 with a width of 300 stays
    // portrait and is narrowed below.
    const bool landscape = Left_Atual > kLandscapeLeft;
    PageSetup& page = Qr.pageSetup();
    // Set before contentRect is read, because the width between the margins depends on it.
    page.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // From the label's left to the page's edge, the value following the label; further left when the
    // date would not fit before the edge.
    const QString widest = QStringLiteral("Data: ") + Qr.locale().toString(Qr.now().date(), "dd/MM/yyyy");
    const qreal needed = units::widthOf(widest, QRSysData1->font()) + 1;
    // The wanted lefts are about 163 mm in portrait and 235.5 mm in landscape; a narrower page
    // pulls them further left.
    const qreal labelLeft = qMin(px(landscape ? 890 : 616), page.contentRect().width() - needed);
    for (SystemDataItem* item : {QRSysData1, QRSysData2, QRSysData3}) {
        item->setLeft(labelLeft);
        // The width reaches the page's edge on purpose: the base TitleBand1BeforePrint puts each
        // item at page width minus item width, which gives this same left again.
        item->setWidth(page.contentRect().width() - labelLeft);
        item->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // Every column prints: a layout wider than the page is narrowed to the page's width.
    const int total = placed.empty() ? 0 : placed.back().left + placed.back().width;
    const qreal pageWidth = page.contentRect().width();
    // Only ever narrows. 900 pixels are about 238.1 mm, so on a 190 mm page the scale is about
    // 0.8; with no columns the total is 0 and the division is skipped.
    const qreal scale = (total > 0 && px(total) > pageWidth) ? pageWidth / px(total) : 1.0;
    for (const Placed& p : placed) {
        // Left and width shrink by the same factor, so neighbouring columns still touch without
        // overlapping.
        const qreal left = px(p.left) * scale;
        const qreal width = px(p.width) * scale;
        for (TextItem* item :
             {static_cast<TextItem*>(p.slot->lb), static_cast<TextItem*>(p.slot->db),
              static_cast<TextItem*>(p.slot->lb_sum), static_cast<TextItem*>(p.slot->lb_ti_sum)}) {
            item->setLeft(left);
            item->setWidth(width);
            // narrower columns, never a type under the one read
            QFont font = item->font();
            // Derived from the base size and not from the item's current one, otherwise each
            // further generation would shrink the type again.
            font.setPointSizeF(qMax(kSmallPoints * scale, kSmallestPoints));
            item->setFont(font);
        }
    }
}

void TFImpgridListagemContato::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(Dados.titulo);
}

// Counts and sums only rows that really printed. The amounts come from the query's current row, so
// this has to run before the query moves on.
void TFImpgridListagemContato::DetailBand1AfterPrint(Band&, bool printed) {
    if (!printed) return;
    ++Qtde_Registros;
    for (Slot& s : columnSlots)
        if (s.soma) s.total += qry_grid.FieldByName(s.campo).AsMoney();
}

// By now the detail rows are done and the figures complete. Slots without a sum are written too,
// but their label is disabled and does not print.
void TFImpgridListagemContato::SummaryBand1BeforePrint(Band&, bool&) {
    lbTotal->setCaption(QString::number(Qtde_Registros));
    for (Slot& s : columnSlots)
        s.lb_sum->setCaption(DisplayFormat::format(QVariant::fromValue(s.total),
                                                   QString::fromLatin1(kMoneyFormat), Qr.locale()));
}

// Both queries stay closed between generations; QrBeforePrint opens them again.
void TFImpgridListagemContato::QrAfterPrint() {
    TFImpModelo::QrAfterPrint();
    qry_grid.Close();
}
