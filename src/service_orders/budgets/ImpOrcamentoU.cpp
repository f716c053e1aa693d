/*
 * Lays out the printed budget. The constructor gives the queries inherited from ServiceOrderPrint
 * three statements, all filtered by the budget number, and builds the bands once: vehicle and
 * customer block, part and service lines, three group footers and the signature summary. What is
 * known only at print time is filled in by before-print hooks reading the current row of qryOS.
 * QrBeforePrint has to run ahead of those hooks, because it passes the number to the base class
 * and loads the configured text for the observations band.
 */
#include "ImpOrcamentoU.h"

#include "DataField.h"
#include "Label.h"
#include "ModuloU.h"
#include "RegionalDateFormat.h"
#include "ReportGroup.h"
#include "SubDetail.h"

using namespace report;

namespace {

// Only the customer is an inner join, so a budget without vehicle, payment condition or seller
// still prints. Each phone goes through coalesce because joining text with a null gives null,
// which would lose all the numbers. LB_DOCUMENTO and DOCUMENTO test the same column and so stay in
// step: type F gives "CPF:" with C.CPF, and everything else, null included, gives "CNPJ:" with
// C.CGC.
const QString kSelectOrcamentoImpOrcamento =
    "select O.CODIGO, O.VLPECA, O.VLSERVICO, O.DESCRICAO, O.KM, O.DATA, O.VALIDADE, O.OBSERVACAO,\n"
    "  O.PERC_DESC, O.VL_DESC, O.VL_DESC_FINAL, O.PERC_ISS, O.VL_DESC_PECA, O.VL_DESC_SERV, O.VL_FRETE,\n"
    "  O.VL_SEGURO, O.VL_OUTRASDESPESAS, O.VLTOTAL, O.VLCOM_DESC_PROD, O.VLTOTAL_PROD, O.VLTOTAL_SERV,\n"
    "  O.VLCOM_DESC_SERV,\n"
    "  C.NOME, C.FONE1, C.FONE2, C.FONE3, C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CEP, C.CGC, C.CPF,\n"
    "  C.TIPOPESSOA, C.EMAIL,\n"
    "  case when C.TIPOPESSOA = 'F' then 'CPF:' else 'CNPJ:' end as LB_DOCUMENTO,\n"
    "  case when C.TIPOPESSOA = 'F' then C.CPF else C.CGC end as DOCUMENTO,\n"
    "  trim(coalesce(C.FONE1, '') || '  ' || coalesce(C.FONE2, '') || '  ' || coalesce(C.FONE3, '')) as "
    "FONES,\n"
    "  V.PLACA, V.FABRICANTE, V.MODELO, V.ANOMOD, V.COR,\n"
    "  CP.DESCRICAO as CONDPAG, VD.NOME_FANTASIA as VENDEDOR\n"
    "from TBL_ORCAMENTO O\n"
    "join TBL_CLIENTE C on C.CODIGO = O.CHCLIENTE\n"
    "left join TBL_VEICULO V on V.CODIGO = O.CHVEICULO\n"
    "left join TBL_CONDPAG CP on CP.CODIGO = O.CHCONDPAG\n"
    "left join TBL_CLIENTE VD on VD.CODIGO = O.CH_COD_VENDEDOR\n"
    "where O.CODIGO = :cod";

const QString kSelectPecas =
    "select P.QTD, P.PRECO, P.VL_DESC, P.VL_FRETE, P.VL_SEGURO, P.VL_OUTRASDESPESAS,\n"
    "  P.VLTOTAL, PR.REFERENCIA, PR.NOME, U.SIGLA\n"
    "from TBL_PECA_OR P\n"
    "join TBL_PRODUTO PR on PR.CODIGO = P.CHPRODUTO\n"
    "left join TBL_UNIDADE U on U.CODIGO = PR.CHUNIDADE\n"
    "where P.CHORCAMENTO = :cod\n"
    "order by P.CODIGO";

// The budget prints no service reference.
const QString kSelectServicos = "select cast('' as varchar(1)) as REFERENCIA, SP.NOME, S.QTD, S.PRECO, "
                                "S.VL_DESC, S.VLTOTAL\n"
                                "from TBL_SERVICO_OR S\n"
                                "join TBL_SERVICOP SP on SP.CODIGO = S.CHSERVICOP\n"
                                "where S.CHORCAMENTO = :cod\n"
                                "order by S.CODIGO";

constexpr qreal kRowImpOrcamento = 4.5;

// The same key for each record means the group never breaks between records, so its footer prints
// once, after the lines.
QVariant umGrupoImpOrcamento(const ReportRecord&) {
    return 1;
}

// Each entry gives row, left position, caption, caption width and column. The document entry has
// no fixed caption and names LB_DOCUMENTO instead, so the select decides between CPF and CNPJ.
const std::vector<ServiceOrderPrint::BlockValue> kBloco = {
    {0, 0, "Dados do Veículo:", 0, nullptr},
    {1, 0, "Placa:", 13, "PLACA"},
    {1, 38, "Modelo:", 15, "MODELO"},
    {1, 108, "Ano/Mod:", 17, "ANOMOD"},
    {1, 140, "Fabric.:", 15, "FABRICANTE"},
    {2, 0, "Cor:", 11, "COR"},
    {2, 38, "Descrição:", 19, "DESCRICAO"},
    // a real-length seller's name whole beside the description
    {2, 118, "Vendedor:", 19, "VENDEDOR"},
    {3, 0, "A/C...............:", 31, "NOME"},
    {3, 120, nullptr, 11, "DOCUMENTO", "", "LB_DOCUMENTO"},
    {4, 0, "Endereço:", 18, "ENDERECO"},
    {4, 120, "Bairro:", 14, "BAIRRO"},
    {5, 0, "CEP:", 11, "CEP"},
    {5, 32, "Fones:", 13, "FONES"},
    {5, 120, "UF:", 9, "ESTADO"},
    {5, 140, "Cidade:", 15, "CIDADE"},
};

} // namespace

TFImpOrcamento::TFImpOrcamento(QWidget* parent)
    : ServiceOrderPrint(QStringLiteral("Orçamento"), false, parent) {
    setObjectName("FImpOrcamento");
    setWindowTitle(QStringLiteral("Imprime Orçamento"));
    qryOS.setSQL(kSelectOrcamentoImpOrcamento);
    qryPecas.setSQL(kSelectPecas);
    qryServicos.setSQL(kSelectServicos);
    lbOS->setCaption(QStringLiteral("ORÇ.:"));

    // Six rows of 4.5 plus 2 make a band of 29. A seventh row in kBloco needs both sixes raised
    // here.
    DetailBand1 = &Qr.addBand(BandKind::Detail, 6 * kRowImpOrcamento + 2);
    addDataBlock(*DetailBand1, 1, 6, kBloco);

    QRSubDetail1 = &addPartLines();
    QRSubDetail1->setPrintIfEmpty(true);
    Band& pecas = QRSubDetail1->setFooter(kRowImpOrcamento + 2);
    // each amount with room for the largest, the last one ending at the margin
    addOrderValue(pecas, 0, 1, "Vl.Prod.:", 14, "VLTOTAL_PROD", 22, "#0.00");
    // Position, caption width and value width add up along the line: the first amount ends at 0 +
    // 14 + 22 = 36 and this one starts at 38, while the last ends at 147 + 24 + 19 = 190. Widening
    // one means moving those to its right.
    addOrderValue(pecas, 38, 1, "Vl.Desc:", 13, "VL_DESC_PECA", 20, "#0.00");
    addOrderValue(pecas, 73, 1, "Vl.Frete:", 14, "VL_FRETE", 20, "#0.00");
    addOrderValue(pecas, 109, 1, "Vl.Seguro:", 16, "VL_SEGURO", 20, "#0.00");
    addOrderValue(pecas, 147, 1, "Vl. Outras Desp.", 24, "VL_OUTRASDESPESAS", 19, "#0.00");

    QRSubDetail2 = &addServiceLines();
    QRSubDetail2->setPrintIfEmpty(true);
    // The unchecked cast relies on addServiceLines putting a Label first in the header.
    static_cast<Label*>(QRSubDetail2->header()->items().front().get())
        ->setCaption(QStringLiteral("Serviços a serem Realizados:"));
    Band& servicos = QRSubDetail2->setFooter(kRowImpOrcamento + 2);
    addOrderValue(servicos, 110, 1, "Vl. Desc:", 14, "VL_DESC_SERV", 20, "#0.00");
    addOrderValue(servicos, 155, 1, "Vl. Serv.:", 13, "VLTOTAL_SERV", 22, "#0.00");

    // Group footers print innermost first: the summary, the validity, then the observations.
    ReportGroup& observacao = Qr.addGroup(&umGrupoImpOrcamento);
    // Groups added later nest inside earlier ones, so the order of these calls fixes the order of
    // the closing blocks.
    ReportGroup& validade = Qr.addGroup(&umGrupoImpOrcamento);
    ReportGroup& resumo = Qr.addGroup(&umGrupoImpOrcamento);
    qrResumo = &resumo.setFooter(kRowImpOrcamento + 3);
    qrResumo->setFrame(Frame{false, true, false, false, 1, Qt::black});
    addOrderValue(*qrResumo, 0, 1.5, "Vl. Total Serv:", 24, "VLTOTAL_SERV", 25, "#0.00");
    addOrderValue(*qrResumo, 60, 1.5, "Vl. Total Prod:", 24, "VLTOTAL_PROD", 25, "#0.00");
    addOrderValue(*qrResumo, 125, 1.5, "Total Orçamento:", 27, "VLTOTAL", 30, "#0.00");

    qrValidade = &validade.setFooter(2 * kRowImpOrcamento + 2);
    lbValidade = &qrValidade->add<Label>(QRectF(0, 1, 190, kRowImpOrcamento), QString());
    lbValidade->setName("lbValidade");
    lbValidade->setFont(font(8, true));
    addOrderValue(*qrValidade, 0, 1 + kRowImpOrcamento, "Condição de Pagto:", 31, "CONDPAG", 100, {});
    qrValidade->setBeforePrint([this](Band&, bool& print) { qrValidadeBeforePrint(print); });

    // A starting height only: qrObservacaoBeforePrint sets the final one from the number of
    // observation lines.
    qrObservacao = &observacao.setFooter(3 * kRowImpOrcamento);
    lbObsOrc = &qrObservacao->add<Label>(QRectF(0, 1, 190, kRowImpOrcamento), QString());
    lbObsOrc->setName("lbObsOrc");
    lbObsOrc->setFont(font());
    qrObservacao
        ->add<Label>(QRectF(0, 1 + kRowImpOrcamento, 40, kRowImpOrcamento), QStringLiteral("Observações:"))
        .setFont(font(8, true));
    qrObs = &qrObservacao->add<QueryDataField>(QRectF(0, 1 + 2 * kRowImpOrcamento, 190, kObsLinha), &qryOS,
                                               QStringLiteral("OBSERVACAO"));
    qrObs->setName("qrObs");
    qrObs->setFont(font());
    qrObs->setWordWrap(true);
    qrObservacao->setBeforePrint([this](Band&, bool& print) { qrObservacaoBeforePrint(print); });

    qrAssinatura = &Qr.addBand(BandKind::Summary, 9 * kRowImpOrcamento + 2);
    const QFont linha = font(9);
    const auto texto = [&](int row, const QString& text) -> Label& {
        Label& l = qrAssinatura->add<Label>(QRectF(0, 2 + row * kRowImpOrcamento, 190, 5), text);
        l.setFont(linha);
        return l;
    };
    Label& linhaVendedor = texto(0, kLinhaVendedor);
    texto(2, QStringLiteral("Autorizo a execução deste orçamento."));
    Label& linhaNome = texto(5, kLinhaNome);
    texto(8, QStringLiteral("CPF: ________________________________________"));
    // Both name fields start with an empty rectangle; the hook below hands them to naLinha
    // together with the ruled line they belong to.
    auto& vendedor = qrAssinatura->add<QueryDataField>(QRectF(), &qryOS, QStringLiteral("VENDEDOR"));
    vendedor.setName("qrVendedor");
    auto& cliente = qrAssinatura->add<QueryDataField>(QRectF(), &qryOS, QStringLiteral("NOME"));
    cliente.setName("qrNomeAssinatura");
    // The captured references point to items held by the band, not to locals of the constructor,
    // so they are still valid when the hook runs later.
    qrAssinatura->setBeforePrint([this, &vendedor, &cliente, &linhaVendedor, &linhaNome](Band&, bool&) {
        nomesNaFaixa(*qrAssinatura, [&] {
            naLinha(vendedor, linhaVendedor, QStringLiteral("Vendedor: "), orderText("VENDEDOR"));
            naLinha(cliente, linhaNome, kLinhaNome.left(kLinhaNome.indexOf("Nome: ") + 6), orderText("NOME"));
        });
    });
}

// The number is copied before the base call because Cod_Orcamento is declared in this class and
// the base can only work from Cod_OS. OBS_ORC is read again on each print.
void TFImpOrcamento::QrBeforePrint() {
    Cod_OS = Cod_Orcamento;
    ServiceOrderPrint::QrBeforePrint();
    obsOrc_ = Modulo->Le_Config(QStringLiteral("OBS_ORC"), QString());
    setEmailGlobals();
}

void TFImpOrcamento::qrValidadeBeforePrint(bool& printBand) {
    const bool temValidade = qryOS.Active() && !qryOS.IsEmpty() && !qryOS.FieldByName("VALIDADE").IsNull();
    printBand = temValidade || !orderText("CONDPAG").trimmed().isEmpty();
    if (!printBand) return;
    // With a payment condition alone the caption becomes an empty text, so a date from an earlier
    // print cannot remain.
    lbValidade->setCaption(
        temValidade ? "Orçamento Válido até o dia " +
                          os::RegionalDateFormat::format(qryOS.FieldByName("VALIDADE").AsDate()) + "."
                    : QString());
}

void TFImpOrcamento::qrObservacaoBeforePrint(bool& printBand) {
    QString obs = orderText("OBSERVACAO");
    obs.remove(QLatin1Char('\r'));
    printBand = !obsOrc_.trimmed().isEmpty() || !obs.trimmed().isEmpty();
    if (!printBand) return;
    lbObsOrc->setCaption(obsOrc_);
    // The memo grows 16 units for each of its lines.
    const int linhas = obs.isEmpty() ? 1 : int(obs.count(QLatin1Char('\n'))) + 1;
    // Text with two line breaks counts as three lines: 3 x 4.23 gives a height of 12.7, so the
    // field starting at 10 ends at 22.7 and the band becomes 23.7 high. The field is resized
    // first, since the band takes its height from the field's lower edge. Empty observations still
    // take one line.
    qrObs->setHeight(linhas * kObsLinha);
    qrObservacao->setHeight(qrObs->geometry().bottom() + 1);
}
