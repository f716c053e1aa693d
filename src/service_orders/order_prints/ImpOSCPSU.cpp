/*
 * The constructor builds the whole report: order block, part lines, service lines, totals,
 * observations and signature. Two groups that never change value carry the totals and the
 * observations, so both come once, after the lines. Before printing, QrBeforePrint loads the
 * configured text into obsOS_; ObsBandBeforePrint then combines it with the order's own text to
 * decide whether the band prints and how tall it is. Somente_Servicos works on the finished bands
 * and switches off the part lines.
 */
#include "ImpOSCPSU.h"

#include "Label.h"
#include "ModuloU.h"
#include "ReportGroup.h"
#include "SubDetail.h"

using namespace report;

namespace {

constexpr qreal kRowImpOSCPSU = 4.5;

// A constant key means that no record starts a new group, so the footers of the groups using it
// wait for the end of the data.
QVariant umGrupo(const ReportRecord&) {
    return 1;
}

} // namespace

TFImpOSCPS::TFImpOSCPS(QWidget* parent)
    : ServiceOrderPrint(QStringLiteral("O.S com Produtos e Serviços Realizados"), false, parent) {
    setObjectName("FImpOSCPS");

    DetailBand1 = &Qr.addBand(BandKind::Detail, 0);
    DetailBand1->setHeight(addBlock(*DetailBand1, 1, Block::Full) + 1);

    SubPecas = &addPartLines();
    Band& pecasFooter = SubPecas->setFooter(kRowImpOSCPSU + 2);
    // Each call gives left edge, top, caption width and value width. The first pair needs 13 + 20
    // = 33 and the next starts at 36; the last ends at 155 + 13 + 22 = 190, the full width.
    addOrderValue(pecasFooter, 0, 1, "Vl.Desc:", 13, "VL_DESC_PECA", 20, "#0.00");
    addOrderValue(pecasFooter, 36, 1, "Vl.Frete:", 14, "VL_FRETE", 20, "#0.00");
    addOrderValue(pecasFooter, 72, 1, "Vl.Seguro:", 16, "VL_SEGURO", 20, "#0.00");
    addOrderValue(pecasFooter, 110, 1, "Vl. Outras Desp.", 25, "VL_OUTRASDESPESAS", 18, "#0.00");
    addOrderValue(pecasFooter, 155, 1, "T.Prod.:", 13, "VLTOTAL_PROD", 22, "#0.00");

    SubServicos = &addServiceLines();
    Band& servicosFooter = SubServicos->setFooter(kRowImpOSCPSU + 2);
    addOrderValue(servicosFooter, 110, 1, "Vl. Desc:", 14, "VL_DESC_SERV", 20, "#0.00");
    addOrderValue(servicosFooter, 155, 1, "T. Serv.:", 13, "VLTOTAL_SERV", 22, "#0.00");

    // Group footers print innermost first: the totals, then the observations; the signature last.
    ReportGroup& obs = Qr.addGroup(&umGrupo);
    // Created after obs, this group is the inner one; swapping the two would print the
    // observations above the totals.
    ReportGroup& totais = Qr.addGroup(&umGrupo);
    TotaisBand = &totais.setFooter(kRowImpOSCPSU + 3);
    TotaisBand->setFrame(Frame{false, true, false, false, 1, Qt::black});
    addOrderValue(*TotaisBand, 0, 1.5, "Vl. Total Prod:", 24, "VLTOTAL_PROD", 25, "#0.00");
    addOrderValue(*TotaisBand, 60, 1.5, "Vl. Total Serv:", 24, "VLTOTAL_SERV", 25, "#0.00");
    addOrderValue(*TotaisBand, 130, 1.5, "Total:", 12, "VLTOTAL", 30, "#0.00");

    ObsBand = &obs.setFooter(4 * kRowImpOSCPSU);
    ObsBand->add<Label>(QRectF(0, 1, 40, kRowImpOSCPSU), QStringLiteral("Observações:"))
        .setFont(font(8, true));
    lbObsOS = &ObsBand->add<Label>(QRectF(0, 1 + kRowImpOSCPSU, 190, kRowImpOSCPSU), QString());
    lbObsOS->setName("lbObsOS");
    lbObsOS->setFont(font());
    qrObs = &ObsBand->add<QueryDataField>(QRectF(0, 1 + 2 * kRowImpOSCPSU, 190, kObsLinha), &qryOS,
                                          QStringLiteral("OBS"));
    qrObs->setName("qrObs");
    qrObs->setFont(font());
    qrObs->setWordWrap(true);
    // The position 0, 0 is provisional: ObsBandBeforePrint moves both items below the memo once
    // its height is known.
    addOrderValue(*ObsBand, 0, 0, "Condição de Pagto:", 31, "CONDICAO", 100, {});
    // This takes the last two items of the band, so it must directly follow the addOrderValue call
    // that adds the caption and its value. An item added in between would be moved in their place.
    condicao_ = {ObsBand->items().end()[-2].get(), ObsBand->items().end()[-1].get()};
    ObsBand->setBeforePrint([this](Band&, bool& print) { ObsBandBeforePrint(print); });

    AssinaturaBand = &Qr.addBand(BandKind::Summary, 32);
    const QFont linha = font(9);
    auto& linhaVendedor = AssinaturaBand->add<Label>(QRectF(0, 4, 120, 5), kLinhaVendedor);
    linhaVendedor.setFont(linha);
    // The name fields start with an empty rectangle; the handler below hands each to naLinha with
    // its signature line, the text before the name and the name itself.
    auto& vendedor = AssinaturaBand->add<QueryDataField>(QRectF(), &qryOS, QStringLiteral("VENDEDOR"));
    vendedor.setName("qrVendedor");
    AssinaturaBand->add<Label>(QRectF(0, 11, 120, 5), QStringLiteral("Confirmo o Recebimento desta O.S."))
        .setFont(linha);
    auto& linhaNome = AssinaturaBand->add<Label>(QRectF(0, 19, 190, 5), kLinhaNome);
    linhaNome.setFont(linha);
    auto& cliente = AssinaturaBand->add<QueryDataField>(QRectF(), &qryOS, QStringLiteral("NOME"));
    cliente.setName("qrNomeAssinatura");
    // The captured references point to items held by the band, not to locals of the constructor,
    // so they stay usable when the handler runs later.
    AssinaturaBand->setBeforePrint([this, &vendedor, &cliente, &linhaVendedor, &linhaNome](Band&, bool&) {
        nomesNaFaixa(*AssinaturaBand, [&] {
            naLinha(vendedor, linhaVendedor, QStringLiteral("Vendedor: "), orderText("VENDEDOR"));
            // Adding 6, the length of "Nome: ", keeps the label's text up to and including that
            // caption, so the name follows it.
            naLinha(cliente, linhaNome, kLinhaNome.left(kLinhaNome.indexOf("Nome: ") + 6), orderText("NOME"));
        });
    });
    AssinaturaBand
        ->add<Label>(QRectF(0, 26, 120, 5), QStringLiteral("CPF: ________________________________________"))
        .setFont(linha);
}

// Rows, header and footer are separate bands and each must be disabled. The totals band is left as
// it is.
void TFImpOSCPS::Somente_Servicos() {
    SubPecas->band().setEnabled(false);
    SubPecas->header()->setEnabled(false);
    SubPecas->footer()->setEnabled(false);
}

void TFImpOSCPS::QrBeforePrint() {
    ServiceOrderPrint::QrBeforePrint();
    // The text is kept in obsOS_ because the band's handler needs it both to decide on printing
    // and as the caption.
    obsOS_ = Modulo->Le_Config(QStringLiteral("OBS_OS"), QString());
    setEmailGlobals();
}

void TFImpOSCPS::ObsBandBeforePrint(bool& printBand) {
    QString obs = orderText("OBS");
    // Carriage returns go first, so that a CR LF pair counts as one line break.
    obs.remove(QLatin1Char('\r'));
    // Either text is enough to print the band. When both are blank the payment condition is
    // dropped too, since it sits in this band.
    printBand = !obsOS_.trimmed().isEmpty() || !obs.trimmed().isEmpty();
    if (!printBand) return;
    lbObsOS->setCaption(obsOS_);
    // The memo grows 16 units for each of its lines.
    const int linhas = obs.isEmpty() ? 1 : int(obs.count(QLatin1Char('\n'))) + 1;
    // The height must be set before the bottom is read. With "a\r\nb" there are 2 lines of about
    // 4.23, so the memo runs from 10 to about 18.47, the payment condition goes to 19.47 and the
    // band becomes about 24.97 high.
    qrObs->setHeight(linhas * kObsLinha);
    const qreal condicao = qrObs->geometry().bottom() + 1;
    for (ReportItem* item : condicao_)
        item->setTop(condicao);
    ObsBand->setHeight(condicao + kRowImpOSCPSU + 1);
}
