/*
 * One run of the report prints the order twice by feeding it a data source that repeats the
 * order's row under two VIA numbers. Both groups break on VIA: the outer one holds the issuer's
 * header and the text between the copies, the inner one the closing totals. Handlers read VIA from
 * the report's context to choose what belongs to the current copy. The title band carries the
 * customer's label and shortens a company line to make room for it.
 */
#include "ImpOSCPS_DupU.h"

#include "Label.h"
#include "LayoutUnits.h"
#include "ModuloU.h"
#include "ReportDataSource.h"
#include "ReportGroup.h"
#include "SubDetail.h"
#include "SystemDataItem.h"

using namespace report;

namespace {

constexpr qreal kRowImpOSCPS_Dup = 4.5;

// The order's row twice, numbered by VIA: 1 the customer's copy, 2 the issuer's. No order, no copies.
class Vias : public ReportDataSource {
public:
    // Only a reference is kept, so the order's source must outlive this object.
    explicit Vias(ReportDataSource& order) : order_(order) {}
    void first() override {
        order_.first();
        // 3 is already past the last copy, so an order without a row ends the run at once;
        // otherwise counting starts at 1.
        via_ = order_.eof() ? 3 : 1;
    }
    // Only the counter moves. The order stays on its row, which is why the second copy reads the
    // same values as the first.
    void next() override { ++via_; }
    bool eof() const override { return via_ > 2; }
    QVariant value(const QString& field) const override {
        // VIA is answered here in upper or lower case and would hide a field of that name in the
        // order; other names go to the order.
        return field.compare(QLatin1String("VIA"), Qt::CaseInsensitive) == 0 ? QVariant(via_)
                                                                             : order_.value(field);
    }
    QStringList fieldNames() const override { return order_.fieldNames() << QStringLiteral("VIA"); }

private:
    ReportDataSource& order_;
    // Starting at 3 makes eof() true until first() has been called.
    int via_ = 3;
};

} // namespace

TFImpOSCPS_Dup::TFImpOSCPS_Dup(QWidget* parent)
    : ServiceOrderPrint(QStringLiteral("O.S. com Peças e Serviços"), true, parent), vias_(new Vias(dsOS)) {
    setObjectName("FImpOSCPS_Dup");
    // Replacing the report's source with the doubled one is what makes the detail and its
    // sub-details run once for each copy.
    Qr.setDataSource(vias_.get());

    lbVia = &TitleBand1->add<Label>(QRectF(150, 14.8, 40, 3.5), QStringLiteral("Via do Cliente"));
    lbVia->setName("lbVia");
    lbVia->setFont(font(8, true));
    lbVia->setAlignment(Qt::AlignRight | Qt::AlignTop);

    ReportGroup& via = Qr.addGroup(QStringLiteral("VIA"));
    // Both groups close when VIA goes from 1 to 2 and again at the end. This one is the inner
    // group, so its totals print before the outer group's footer text.
    ReportGroup& fechamento = Qr.addGroup(QStringLiteral("VIA"));

    // The issuer's copy begins with its own header.
    EmitenteBand = &via.setHeader(12);
    EmitenteBand->setFrame(Frame{false, true, false, true, 1, Qt::black});
    lbTituloEmitente = &EmitenteBand->add<Label>(QRectF(0, 2, 110, 7), QString());
    lbTituloEmitente->setName("lbTituloEmitente");
    lbTituloEmitente->setFont(font(12, true));
    EmitenteBand->add<Label>(QRectF(112, 1, 40, kRowImpOSCPS_Dup), QStringLiteral("Via do Emitente"))
        .setFont(font(8, true));
    addOrderValue(*EmitenteBand, 112, 1 + kRowImpOSCPS_Dup, "O.S.:", 9, "CODIGO", 25, {});
    auto& data =
        EmitenteBand->add<SystemDataItem>(QRectF(150, 1, 40, kRowImpOSCPS_Dup), SystemData::Date, "Data: ");
    data.setFont(font());
    data.setAlignment(Qt::AlignRight | Qt::AlignTop);
    EmitenteBand->setBeforePrint([this](Band&, bool& print) {
        // The group header comes up for both copies but prints only for VIA 2. Reading titulo()
        // here picks up a title set after construction.
        print = Qr.context().value(QStringLiteral("VIA")).toInt() == 2;
        lbTituloEmitente->setCaption(titulo());
    });

    DetailBand1 = &Qr.addBand(BandKind::Detail, 0);
    DetailBand1->setHeight(addBlock(*DetailBand1, 1, Block::Short) + 1);

    SubPecas = &addPartLines();

    SubServicos = &addServiceLines();

    // 3 * 4.5 + 3 gives 16.5: the rows start at 1, 5.5 and 10, and the last ends at 14.5.
    FechamentoBand = &fechamento.setFooter(3 * kRowImpOSCPS_Dup + 3);
    FechamentoBand->setFrame(Frame{false, true, false, false, 1, Qt::black});
    auto& obsOS = FechamentoBand->add<Label>(QRectF(0, 1, 190, kRowImpOSCPS_Dup), QString());
    obsOS.setName("lbObsOS");
    obsOS.setFont(font());
    FechamentoBand->setBeforePrint([this, &obsOS](Band&, bool&) {
        // The configured text is read whenever this footer is about to print, so once for each
        // copy.
        obsOS.setCaption(Modulo->Le_Config(QStringLiteral("OBS_OS"), QString()));
    });
    addOrderValue(*FechamentoBand, 0, 1 + kRowImpOSCPS_Dup, "Condição de Pagto:", 31, "CONDICAO", 100, {});
    addOrderValue(*FechamentoBand, 0, 1 + 2 * kRowImpOSCPS_Dup, "Vl. Total Prod:", 24, "VLTOTAL_PROD", 25,
                  "#0.00");
    addOrderValue(*FechamentoBand, 60, 1 + 2 * kRowImpOSCPS_Dup, "Vl. Total Serv:", 24, "VLTOTAL_SERV", 25,
                  "#0.00");
    addOrderValue(*FechamentoBand, 130, 1 + 2 * kRowImpOSCPS_Dup, "Total:", 12, "VLTOTAL", 30, "#0.00");

    // The footer text between the two copies, only when it is set.
    RodapeViaBand = &via.setFooter(kRowImpOSCPS_Dup + 4);
    lbRodapeVia = &RodapeViaBand->add<Label>(QRectF(0, 2, 190, kRowImpOSCPS_Dup), QString());
    lbRodapeVia->setName("lbRodapeVia");
    lbRodapeVia->setFont(font());
    lbRodapeVia->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    RodapeViaBand->setBeforePrint([this](Band&, bool& print) {
        // The footer also comes up after VIA 2, where this test keeps the text from printing below
        // the issuer's copy.
        print = Qr.context().value(QStringLiteral("VIA")).toInt() == 1 && !Rodape_Relatorio.isEmpty();
        lbRodapeVia->setCaption(Rodape_Relatorio);
    });
}

// Defined here, where ReportDataSource is a complete type, as unique_ptr needs in order to delete
// vias_.
TFImpOSCPS_Dup::~TFImpOSCPS_Dup() = default;

// Rows and header are enough here, as the constructor gives the parts no footer; the closing
// totals stay.
void TFImpOSCPS_Dup::Somente_Servicos() {
    SubPecas->band().setEnabled(false);
    SubPecas->header()->setEnabled(false);
}

// The company's third line ends short of "Via do Cliente" beside it.
void TFImpOSCPS_Dup::TitleBand1BeforePrint(Band& band, bool& printBand) {
    ServiceOrderPrint::TitleBand1BeforePrint(band, printBand);
    const QRectF via = lbVia->geometry();
    // The label is right-aligned, so its visible text starts at the right edge less the text
    // width, not at the label's left edge. With the right edge at 190 and a text 20 wide it starts
    // at 170, and the company line must end by 167.
    const qreal inicioVia = via.right() - units::widthOf(lbVia->caption(), lbVia->font());
    const QRectF linha = qr_dadosemp_3->geometry();
    // Taking the smaller width only ever shortens the line; one that already ends early enough
    // keeps its width.
    qr_dadosemp_3->setWidth(std::min(linha.width(), inicioVia - 3 - linha.left()));
}

void TFImpOSCPS_Dup::QrBeforePrint() {
    ServiceOrderPrint::QrBeforePrint();
    setEmailGlobals();
}
