/*
 * The constructor builds the workshop sheet: a detail band for the order, a sub-detail each for
 * parts and services, and a summary band for the observations. The lines come from dsPecas and
 * dsServicos, the observations from qryOS. Everything is laid out once here; only the observations
 * band decides at print time whether it appears.
 */
#include "ImpFichaExecucaoU.h"

#include "GlobaisU.h"
#include "Label.h"
#include "SubDetail.h"

using namespace report;

namespace {

constexpr qreal kRowImpFichaExecucao = 4.5;

// The numbers are left edge and width: the last column starts at 170 and is 20 wide, so it ends at
// 190, like the observations field.
const std::vector<ServiceOrderPrint::Column> kColunasPecas = {
    {"Ref.", "REFERENCIA", 0, 30, false},
    {"Descrição", "NOME", 31, 115, false},
    {"Qtd.", "QTD", 147, 18, true},
    {"Un.", "SIGLA", 170, 20, false},
};

} // namespace

TFImpFichaExecucao::TFImpFichaExecucao(QWidget* parent)
    : ServiceOrderPrint(QStringLiteral("Ficha execução - Ordem de Serviço"), false, parent) {
    setObjectName("FImpFichaExecucao");

    DetailBand1 = &Qr.addBand(BandKind::Detail, 0);
    // The band is created with height 0 because its height is known only once addBlock has placed
    // the block.
    DetailBand1->setHeight(addBlock(*DetailBand1, 1, Block::WorkSheet) + 1);

    SubPecas = &Qr.addSubDetail(&dsPecas, kRowImpFichaExecucao);
    // 2 * 4.5 + 2 gives 11: the title runs from 1 to 5.5 and the column titles start at 5.5.
    Band& pecasHeader = SubPecas->setHeader(2 * kRowImpFichaExecucao + 2);
    pecasHeader.add<Label>(QRectF(0, 1, 60, kRowImpFichaExecucao), QStringLiteral("Produtos:"))
        .setFont(font(9, true));
    addColumns(pecasHeader, 1 + kRowImpFichaExecucao, SubPecas->band(), kColunasPecas);

    // The worker of each service under the program's worker term.
    const std::string termo = Termo_Profissional.toStdString();
    // The pointer from termo.c_str() is valid only while termo lives unchanged, so termo must
    // outlast the addColumns call that reads this list.
    const std::vector<Column> servicos = {
        {"Ref.", "REFERENCIA", 0, 30, false},
        {"Descrição", "NOME", 31, 80, false},
        {"Un.", "QTD_DESC", 112, 18, false},
        {"Qtd.", "QTD", 131, 14, true},
        {termo.c_str(), "FUNCIONARIO", 148, 42, false},
    };
    SubServicos = &Qr.addSubDetail(&dsServicos, kRowImpFichaExecucao);
    Band& servicosHeader = SubServicos->setHeader(2 * kRowImpFichaExecucao + 2);
    servicosHeader.add<Label>(QRectF(0, 1, 60, kRowImpFichaExecucao), QStringLiteral("Serviços:"))
        .setFont(font(9, true));
    addColumns(servicosHeader, 1 + kRowImpFichaExecucao, SubServicos->band(), servicos);

    ObsBand = &Qr.addBand(BandKind::Summary, 2 * kRowImpFichaExecucao + 3);
    ObsBand->add<Label>(QRectF(0, 2, 40, kRowImpFichaExecucao), QStringLiteral("Observações:"))
        .setFont(font(8, true));
    auto& obs = ObsBand->add<QueryDataField>(QRectF(0, 2 + kRowImpFichaExecucao, 190, kRowImpFichaExecucao),
                                             &qryOS, QStringLiteral("OBS"));
    obs.setName("qrObs");
    obs.setFont(font());
    obs.setWordWrap(true);
    obs.setAutoStretch(true);
    // Observations made only of spaces or line breaks count as empty and hide the band with its
    // heading.
    ObsBand->setBeforePrint([this](Band&, bool& print) { print = !orderText("OBS").trimmed().isEmpty(); });
}
