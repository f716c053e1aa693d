/*
 * Lays out the portrait contract amendment: the parties, a statement leading from the titles' face
 * value to the net amount released, the consumed items, three declarations and the signatures.
 * Plain values go through the base's valor(), while the two sentences that mix fixed words with
 * several values are labels created empty here and composed in preparado(). They stay blank until
 * prepara() has supplied the data.
 */
#include "ImpBorderoContratanteU.h"

#include "Band.h"
#include "Label.h"
#include "SystemDataItem.h"

using namespace report;

namespace {

// Adjacent literals join into one paragraph and the commas separate the three. Dropping a comma
// would merge two paragraphs and leave the constructor's loop, which counts to 3, reading past the
// end. The order also ties each text to its height there.
const char* const kBiDeclaracao[] = {
    "A CONTRATADA recebe, neste ato, a documentação referente aos títulos relacionados no Borderô em anexo "
    "deste instrumento, responsabilizando-se a CONTRATANTE por sua origem e legitimidade, legalidade e "
    "veracidade dos mesmos na forma do CONTRATO DE FOMENTO MERCANTIL, firmado, o qual ratifica em seu "
    "inteiro teor.",
    "A CONTRATANTE ratifica, neste ato, todas as condições estabelecidas nas Cláusulas do Contrato de "
    "Fomento Mercantil, celebrado na data expressa acima.",
    "Por este instrumento acertam a compra e venda dos direitos creditórios representados pelos títulos de "
    "credito relacionados no Borderô em anexo e pelos serviços contratados pelas importâncias em AD-VALOREM "
    "e VALOR DE DESPESAS COM SERVIÇOS, conforme se demonstrado acima, cujo valor líquido liberado é pago "
    "neste ato pela CONTRATADA."};

} // namespace

TFImpBorderoContratante::TFImpBorderoContratante(QWidget* parent)
    : TFImpBorderoBase(QStringLiteral("Termo Aditivo"), QStringLiteral("TermoAditivo"), false, parent) {
    setObjectName("FImpBorderoContratante");
    // the page number only
    QRSysData1->setEnabled(false);
    QRSysData2->setEnabled(false);

    Band& d = *DetailBand1;
    // Twice the usual height and wrapped, since the sentence with contract number and date can
    // need a second line.
    lbTermo = &texto(d, 0, 2, largura, QString());
    lbTermo->setHeight(9);
    lbTermo->setWordWrap(true);
    texto(d, 0, 12, largura, QString::fromUtf8("COMPRA DE CRÉDITOS PAGAMENTO À VISTA"), true,
          Qt::AlignHCenter);
    texto(d, 0, 18, 52, QStringLiteral("Vendedora - Contratante:"), true);
    valor(d, 53, 18, 137, "NOME");
    texto(d, 0, 23, 52, QStringLiteral("Compradora - Contratada:"), true);
    valor(d, 53, 23, 137, "NOME_CONTRATADA");
    lbTitulosBordero = &texto(d, 0, 28, largura, QString());

    texto(d, 0, 36, largura, QString::fromUtf8("DEMONSTRATIVO DE OPRERAÇÃO DE FOMENTO MERCANTIL - FACTORING"),
          true, Qt::AlignHCenter);
    texto(d, 15, 42, 100, QString::fromUtf8("Quantidade de Títulos:"), true);
    texto(d, 128, 42, 15, QStringLiteral("Qtd.:"), true);
    valor(d, 145, 42, 30, "QTD_TITULOS", Qt::AlignRight);
    // Printed in this order, with the sign as part of the label: nothing is added up here, each
    // amount being the header's own. The net amount must stay last to be picked out as the total.
    const struct {
        const char* rotulo;
        const char* campo;
    } linhas[] = {{"( + ) Valor de Face dos Títulos:", "VL_ORIGINAL"},
                  {"( - ) Valor de Compra:", "VL_COMPRA"},
                  {"( - ) Valor de Ad-valorem:", "VL_ADVALOREM"},
                  {"( - ) Valor de Despesas:", "VL_DESPESAS"},
                  {"( - ) Valor de IOF:", "VL_IOF"},
                  {"( - ) Valor Arredondamento (Descontos):", "VL_DESC"},
                  {"( + ) Valor Arredondamento (Acréscimos):", "VL_ACRESCIMO"},
                  {"( - ) Valor Débitos Diversos:", "VL_DEBITOS_GERAL"},
                  {"( + ) Valor Créditos Diversos:", "VL_CREDITOS_GERAL"},
                  {"( - ) Valor Recompra Títulos:", "VL_RECOMPRA"},
                  {"( - ) Valor Débito Amort. Conta Cliente:", "VL_DEBITOS_GERAL_JATRIBUTADO"},
                  {"( + ) Valor Crédito Amort. Conta Cliente:", "VL_CREDITOS_GERAL_JATRIBUTADO"},
                  {"( = ) Valor Líquido Liberado (Pago a Contratante):", "VL_LIQUIDO_LIBERADO"}};
    qreal y = 47;
    for (const auto& l : linhas) {
        // True for the 13th row, at 47 + 12 * 4.5 = 101, which prints in bold. The exact
        // comparison works because multiples of 4.5 have no rounding in binary. Adding or removing
        // a row, or changing the start or the step, requires changing this expression too, or the
        // bold falls on another row or on none.
        const bool total = y == 47 + 12 * 4.5;
        texto(d, 15, y, 110, QString::fromUtf8(l.rotulo), total);
        texto(d, 128, y, 15, QStringLiteral("R$:"), total);
        valor(d, 145, y, 30, l.campo, Qt::AlignRight).setFont(total ? negrito : fonte);
        y += 4.5;
    }
    // After 13 rows y is 105.5, so the band becomes 108.5 high and follows the number of rows.
    d.setHeight(y + 3);

    // False keeps the section heading in the base's 9-point bold instead of 10.
    secaoItens(QStringLiteral("Detalhes: Débitos e Créditos Diversos"), false);

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 80);
    qreal s = 4;
    // One height per declaration, in the same order. The paragraphs start at 4, 19 and 30, and `s`
    // ends at 49, putting the signatures at 52. Positions come from these numbers and not from the
    // text, so a longer declaration needs its height raised here.
    const qreal alturas[] = {13, 9, 17};
    for (int i = 0; i < 3; ++i) {
        Label& p = texto(*SummaryBand1, 0, s, largura, QString::fromUtf8(kBiDeclaracao[i]));
        p.setWordWrap(true);
        p.setHeight(alturas[i]);
        // Replaces the left alignment given by texto().
        p.setAlignment(Qt::AlignJustify | Qt::AlignTop);
        s += alturas[i] + 2;
    }
    assinaturas(*SummaryBand1, s + 3);
}

// Runs at the end of prepara(), when dados_ already holds the new borderô. formata() gives the
// dates as dd/MM/yyyy; a missing value leaves a gap in the sentence, not an error.
void TFImpBorderoContratante::preparado() {
    const QVariantHash& c = dados_.cabecalho;
    lbTermo->setCaption(QString::fromUtf8("Termo aditivo ao contrato de fomento mercantil nº ") +
                        formata(c.value("CONTRATO")) + " firmado em " + formata(c.value("DT_CONTRATO")) +
                        ", do qual passa a fazer parte integrante");
    lbTitulosBordero->setCaption(QString::fromUtf8("Títulos Discriminados no Borderô nº ") +
                                 formata(c.value("CODIGO")) + " (" + formata(c.value("DT_BASE")) +
                                 "), em anexo.");
}
