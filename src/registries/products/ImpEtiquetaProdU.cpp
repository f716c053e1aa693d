/*
 * Prints a purchase's product labels, three to a sheet row. The constructor sets up the page and
 * lays three sets of fields on the detail band, each item bound by name to a column of
 * dsEtiquetas. At each printing QrBeforePrint reads the purchase's lines, expands them into single
 * labels in Etiquetas and packs those into rows of dsEtiquetas, so that one detail band prints one
 * row of labels. The EXISTE value of each place then decides, band by band, whether its items
 * print.
 */
#include "ImpEtiquetaProdU.h"

#include "DataField.h"
#include "ModuloU.h"

#include <algorithm>

using namespace report;

namespace {

// The left join keeps goods that have no category, which an inner join would leave without labels.
const char* const kItens = "select P.NOME AS PRODUTO, P.REFERENCIA, C.DESCRICAO AS CATEGORIA, CAST( I.QTD AS "
                           "INTEGER) AS QTD\n"
                           "from TBL_ITENS_COMPRA I\n"
                           "INNER JOIN TBL_PRODUTO P ON (I.CHPRODUTO = P.CODIGO)\n"
                           "LEFT JOIN TBL_CATEGORIA_PROD C ON (C.CODIGO = P.CHCATEGORIA_PROD)\n"
                           "Where I.CHCOMPRA = :cod\n"
                           "Order by I.CODIGO";

// Millimetres, as in Folha. Under its 12.7 top margin a Letter page leaves 266.7, room for ten
// bands (254.0); A4 leaves 297 - 8.8 = 288.2, room for eleven (279.4).
constexpr qreal kAlturaEtiqueta = 25.4;
constexpr qreal kEntreColunas = 3.0;
constexpr qreal kAlturaLinha = 4.5;
constexpr qreal kEsquerda = 0.5;
constexpr qreal kEsquerdaFone = 33.9;
constexpr qreal kTopoEmpresa = 1.9;

// The work table's columns, one set per label of a sheet row.
const char* const kCampos[] = {"EXISTE", "NOME", "FONE", "PRODUTO", "CATEGORIA", "REFERENCIA"};

// A line of a label from `topo` down to just above the next one at `proxima`, at least a line's height.
qreal ate(qreal topo, qreal proxima) {
    // On the Letter sheet the product line gets 14.3 - 7.9 - 0.3 = 6.1.
    return std::max(kAlturaLinha, proxima - topo - 0.3);
}

// Columns count from 0 in the code and from 1 in the names: the first label's product is
// PRODUTO_1. The name serves both the data column and the band item.
QString campo(const char* nome, int coluna) {
    return QStringLiteral("%1_%2").arg(QLatin1String(nome)).arg(coluna + 1);
}

// Label by label, in the order of kCampos. QrBeforePrint builds its rows by position, so its
// values must follow the same order.
QStringList camposLinha() {
    QStringList fields;
    for (int c = 0; c < TFImpEtiquetaProd::Colunas; ++c)
        for (const char* nome : kCampos)
            fields << campo(nome, c);
    return fields;
}

} // namespace

TFImpEtiquetaProd::TFImpEtiquetaProd()
    : TFImpEtiquetaProd(Folha{"Etiqueta para Produtos (tipo Carta 30 etiquetas)", Paper::Letter, 215.9, 279.4,
                              12.7, 4.8, 7.9, 14.3, 20.1, 65.9, 32.5}) {}

TFImpEtiquetaProd::TFImpEtiquetaProd(const Folha& folha)
    : qryItens(&Modulo->Conect, &ibtPrincipal), folha_(folha), dsEtiquetas(camposLinha()) {
    setWindowTitle(folha.caption);
    Qr.setTitle(folha.caption);
    qryItens.setSQL(kItens);
    TitleBand1->setEnabled(false);
    PageFooterBand1->setEnabled(false);
    // Must come before contentRect is read below, because the column width is derived from the
    // paper and margins set here.
    preparaFolha();
    Qr.setDataSource(&dsEtiquetas);

    DetailBand1 = &Qr.addBand(BandKind::Detail, kAlturaEtiqueta);
    const qreal largura = Qr.pageSetup().contentRect().width();
    // Letter leaves 215.9 - 2 x 4.8 = 206.3, so a column is (206.3 - 6) / 3 = 66.77 wide and the
    // second one starts at 69.77.
    const qreal coluna = (largura - kEntreColunas * (Colunas - 1)) / Colunas;
    const QFont arial8(QStringLiteral("Arial"), 8);
    for (int c = 0; c < Colunas; ++c) {
        const qreal x = c * (coluna + kEntreColunas);
        const struct {
            const char* nome;
            QRectF rect;
        } linhas[] = {
            // the company's name keeps the rule under it where the label has it
            {"NOME", QRectF(x + kEsquerda, kTopoEmpresa, folha.larguraLinha, kAlturaLinha)},
            {"PRODUTO", QRectF(x + kEsquerda, folha.topoProduto, folha.larguraLinha,
                               ate(folha.topoProduto, folha.topoCategoria))},
            {"CATEGORIA", QRectF(x + kEsquerda, folha.topoCategoria, folha.larguraLinha,
                                 ate(folha.topoCategoria, folha.topoRodape))},
            {"REFERENCIA", QRectF(x + kEsquerda, folha.topoRodape, folha.larguraMeia,
                                  ate(folha.topoRodape, kAlturaEtiqueta))},
            {"FONE", QRectF(x + kEsquerdaFone, folha.topoRodape, folha.larguraMeia,
                            ate(folha.topoRodape, kAlturaEtiqueta))},
        };
        for (const auto& l : linhas) {
            auto& item = DetailBand1->add<DataField>(l.rect, campo(l.nome, c));
            item.setName(campo(l.nome, c));
            item.setFont(arial8);
            // a label has no room to grow: a real-length name prints smaller, then takes a second line in
            // the room down to the next line of the label
            item.setShrinkToFit(kSmallestPoints);
            item.setWordWrap(true);
        }
        DetailBand1->item(campo("NOME", c))->setFrame(Frame{false, false, false, true, 1, Qt::black});
    }
    // A sheet row's empty places print nothing, not even the rule under the company name.
    DetailBand1->setBeforePrint([this](Band& band, bool&) {
        // Items are switched both ways, since the same ones serve the next row. EXISTE is in
        // kCampos but has no item on the band, hence the null test.
        for (int c = 0; c < Colunas; ++c) {
            const bool existe = dsEtiquetas.value(campo("EXISTE", c)).toBool();
            for (const char* nome : kCampos)
                if (ReportItem* item = band.item(campo(nome, c))) item->setEnabled(existe);
        }
    });
}

void TFImpEtiquetaProd::preparaFolha() {
    PageSetup& page = Qr.pageSetup();
    page.setPaper(folha_.paper);
    page.setPaperSize(folha_.largura, folha_.altura);
    page.setOrientation(QPageLayout::Portrait);
    page.setMargins(QMarginsF(folha_.margemLateral, folha_.margemSuperior, folha_.margemLateral, 0));
}

void TFImpEtiquetaProd::QrPreview() {
    TFImpModelo::QrPreview();
    // The sheet keeps its own paper, whatever the configured one.
    preparaFolha();
}

void TFImpEtiquetaProd::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    // Switched off again after the base step, so that no footer takes height from the rows
    // whatever that step did.
    PageFooterBand1->setEnabled(false);
    QString nome, fone;
    // Without a company record the labels still print, with name and telephone left empty.
    if (qryDados.Active() && !qryDados.IsEmpty()) {
        nome = qryDados.FieldByName("NOME").AsString();
        fone = qryDados.FieldByName("FONE1").AsString();
    }
    // Etiquetas keeps its labels between printings; without this the previous ones would come out
    // again ahead of the new.
    Etiquetas.limpa();
    qryItens.Close();
    qryItens.ParamByName("cod").setAsInteger(Cod_Compra);
    qryItens.Open();
    for (; !qryItens.Eof(); qryItens.Next())
        Etiquetas.adiciona({qryItens.FieldByName("PRODUTO").AsString(),
                            qryItens.FieldByName("CATEGORIA").AsString(),
                            qryItens.FieldByName("REFERENCIA").AsString()},
                           qryItens.FieldByName("QTD").AsLargeInt());
    qryItens.Close();

    dsEtiquetas.clear();
    for (const QList<Etiqueta>& linha : Etiquetas.linhas(Colunas)) {
        QVariantList values;
        // Each row needs a value for all 18 columns, so a short one is padded: with 7 labels the
        // third row has EXISTE_1 true, EXISTE_2 and EXISTE_3 false.
        for (int c = 0; c < Colunas; ++c) {
            if (c < linha.size())
                values << true << nome << fone << linha[c].produto << linha[c].categoria
                       << linha[c].referencia;
            else
                values << false << QString() << QString() << QString() << QString() << QString();
        }
        dsEtiquetas.addRow(values);
    }
}

void TFImpEtiquetaProd::QrAfterPrint() {
    TFImpModelo::QrAfterPrint();
    qryItens.Close();
}
