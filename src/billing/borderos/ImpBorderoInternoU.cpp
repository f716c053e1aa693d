/*
 * Lays out the whole internal statement in the constructor; nothing is read from the database
 * here, each printed value being bound to a column by name. DetailBand1 takes the rates, the
 * client's row and the two statement columns, and its height is worked out from the longer of the
 * two. The consumed items follow through secaoItens, then a sub-detail over dsTitulos prints one
 * row per title. One loop over a column table builds that sub-detail's headings, row fields and
 * footer totals, so the three stay aligned on the same running x.
 */
#include "ImpBorderoInternoU.h"

#include "Band.h"
#include "ContactBlock.h"
#include "DataField.h"
#include "Label.h"
#include "ShapeItem.h"
#include "SubDetail.h"

using namespace report;

namespace {

// One line of the two-column statement. The label does more than name the value: its leading sign
// decides in `linha` whether the line prints as a total.
struct BiLinha {
    const char* rotulo;
    const char* campo;
};

} // namespace

TFImpBorderoInterno::TFImpBorderoInterno(QWidget* parent)
    : TFImpBorderoBase(QString::fromUtf8("Borderô de Operação"), QStringLiteral("Interno"), true, parent) {
    setObjectName("FImpBorderoInterno");
    Band& d = *DetailBand1;
    struct Campo {
        const char* rotulo;
        const char* campo;
        qreal x, y, wr, wv;
    };
    // Each entry gives the label's position, then the width of the label and of the value. The
    // value starts 1 after the label's width: "Nº Borderô:" at x 0 with width 40 puts its value at
    // 41. On the row at y 7 the contract number starts at 210 because the client's block takes 0
    // to 209 of that row.
    const Campo campos[] = {{"Nº Borderô:", "CODIGO", 0, 2, 40, 30},
                            {"Dt. da Operação:", "DT_BASE", 100, 2, 32, 30},
                            {"Nº Contrato:", "CONTRATO", 210, 7, 25, 30},
                            {"Tx. Compra (%):", "TX_COMPRA_MES", 0, 12, 40, 25},
                            {"Tx. IOF ao dia (%):", "TX_IOF", 70, 12, 35, 25},
                            {"Tipo Cálculo:", "TIPO_JUROS", 140, 12, 25, 15},
                            {"Qtde. Títulos:", "QTD_TITULOS", 210, 12, 25, 20},
                            {"Tx. Advalorem (%):", "TX_ADVALOREM", 0, 17, 40, 25},
                            {"Tx. IOF Adic.(%):", "TX_IOF_ADIC", 70, 17, 35, 25},
                            {"Carteira:", "CARTEIRA", 140, 17, 25, 15}};
    for (const Campo& c : campos) {
        texto(d, c.x, c.y, c.wr, QString::fromUtf8(c.rotulo), true);
        valor(d, c.x + c.wr + 1, c.y, c.wv, c.campo);
    }
    // the client's name and document, smaller as needed, within their row
    auto& cliente = d.add<ContactBlock>(QRectF(0, 7, 209, 5));
    // The block must stay within its 5 units: it starts at y 7 and the next row of rates is fixed
    // at y 12, so a growing name would print over it.
    cliente.setGrows(false);
    cliente.setFont(fonte);
    cliente.setCaptionFont(negrito);
    cliente.setRowHeight(5);
    auto campo = [](const char* nome) { return ContactBlock::field(QString::fromLatin1(nome)); };
    // The 41 repeats the value offset of the first column above (0 + 40 + 1). The second cell
    // takes its caption from a column too, so the document's label comes with the client's data
    // instead of being fixed here.
    cliente.addRow()
        .cell(0, "Cliente (Contratante):", campo("NOME"), 41)
        .cell(150, campo("ROTULO_DOC"), campo("DOCUMENTO"), 13);
    texto(d, 0, 24, largura, QString::fromUtf8("DEMONSTRATIVO DOS VALORES APURADOS NA OPERAÇÃO"), true,
          Qt::AlignHCenter)
        .setFont(QFont("Arial", 10, QFont::Bold));

    // the statement in two columns
    auto linha = [&](qreal x, qreal y, const BiLinha& l) {
        // The test is on the exact text "( = )", spaces included. A new total line must start with
        // precisely these characters, or it prints in the normal font.
        const bool total = QByteArray(l.rotulo).startsWith("( = )");
        // The column is told by its x: 0 is the left one, anything else the right. Left values end
        // at 82 + 11 + 30 = 123, clear of the right column's start at 140; right ones end at 140 +
        // 95 + 11 + 30 = 276.
        const qreal w = x == 0 ? 82 : 95;
        texto(d, x, y, w, QString::fromUtf8(l.rotulo), total);
        texto(d, x + w + 2, y, 8, QStringLiteral("R$"), total);
        valor(d, x + w + 11, y, 30, l.campo, Qt::AlignRight).setFont(total ? negrito : fonte);
    };
    const BiLinha esquerda[] = {{"( + ) Valor de Face dos Títulos:", "VL_ORIGINAL"},
                                {"( - ) Valor de Compra:", "VL_COMPRA"},
                                {"( - ) Valor de Ad-valorem:", "VL_ADVALOREM"},
                                {"( - ) Valor de Despesas:", "VL_DESPESAS"},
                                {"( - ) Valor de IOF:", "VL_IOF"}};
    qreal y = 31;
    for (const BiLinha& l : esquerda) {
        linha(0, y, l);
        y += 4.5;
    }
    // Five lines of 4.5 bring y from 31 to 53.5, so this heading prints at 54.5, and the two lines
    // below it start at 59.5. Its width of 123 is the full left column.
    texto(d, 0, y + 1, 123, QString::fromUtf8("IOF e Base Cálculo PIS e COFINS: "), true);
    y += 6;
    // VL_IOF appears a second time on purpose of the block: above it is a deduction, here it is
    // printed as a total beside the PIS / COFINS base.
    for (const BiLinha& l : {BiLinha{"( = ) Valor de IOF:", "VL_IOF"},
                             BiLinha{"( = ) Base Cálculo PIS / COFINS:", "VL_BASE_PIS_COFINS"}}) {
        linha(0, y, l);
        y += 4.5;
    }
    const BiLinha direita[] = {{"( - ) Valor Arredondamento (Descontos):", "VL_DESC"},
                               {"( + ) Valor Arredondamento (Acréscimos):", "VL_ACRESCIMO"},
                               {"( - ) Valor Débitos Diversos:", "VL_DEBITOS_GERAL"},
                               {"( + ) Valor Créditos Diversos:", "VL_CREDITOS_GERAL"},
                               {"( = ) Valor Líquido Operação (Parcial)", "VL_LIQUIDO_OPERACAO"},
                               {"( - ) Valor Recompra Títulos:", "VL_RECOMPRA"},
                               {"( - ) Valor Débito Amort. Conta Cliente:", "VL_DEBITOS_GERAL_JATRIBUTADO"},
                               {"( + ) Valor Crédito Amort. Conta Cliente:", "VL_CREDITOS_GERAL_JATRIBUTADO"},
                               {"( = ) Vl. Líquido Liberado (Pago à Contratante):", "VL_LIQUIDO_LIBERADO"}};
    qreal yd = 31;
    for (const BiLinha& l : direita) {
        linha(140, yd, l);
        yd += 4.5;
    }
    // The band fits the longer column. The left one ends at 68.5 and the right one, with nine
    // lines, at 71.5, which gives a height of 74.5. Adding lines to either side needs no change
    // here.
    d.setHeight(qMax(y, yd) + 3);

    secaoItens(QString::fromUtf8("DETALHES: DÉBITOS E CRÉDITOS DIVERSOS"), true);

    SubDetail& titulos = Qr.addSubDetail(&dsTitulos, 4);
    titulos.setPrintIfEmpty(true);
    Band& cab = titulos.setHeader(14);
    texto(cab, 0, 2, largura, QString::fromUtf8("DOCUMENTOS DA OPERAÇÃO"), true)
        .setFont(QFont("Arial", 10, QFont::Bold));
    struct Coluna {
        const char* titulo;
        const char* campo;
        qreal w;
        const char* formato;
    };
    // Widths are followed by a gap of 0.7 each, so the fifteen columns end at 267 + 14 x 0.7 =
    // 276.8. Widening one moves all those after it to the right. The format also decides the
    // alignment in the loop below.
    const Coluna colunas[] = {{"Nº Título", "NUMERO", 18, ""},
                              {"Sacado", "NOME_EMITENTE", 36, ""},
                              {"CNPJ / CPF", "DOCUMENTO", 26, ""},
                              {"Dt. Venc.", "DT_VENCIMENTO", 15, "dd/MM/yyyy"},
                              {"Dt. Prev. Baixa", "DT_PREVBAIXA", 21, "dd/MM/yyyy"},
                              {"Vl. Título", "VL_ORIGINAL", 17, "#0.00"},
                              {"Qtd Dias", "QTD_DIAS_TOTAL", 14, "#0"},
                              {"Compra", "VL_COMPRA", 16, "#0.00"},
                              {"Face-Compra", "VL_ORI_COMPRA", 19, "#0.00"},
                              {"Vl. IOF", "VL_IOF", 14, "#0.00"},
                              {"Vl.Adval", "VL_ADVALOREM", 14, "#0.00"},
                              {"Vl.Desp", "VL_DESPESAS", 13, "#0.00"},
                              {"Desc", "VL_DESC", 13, "#0.00"},
                              {"Acrés", "VL_ACRESCIMO", 13, "#0.00"},
                              {"Vl. Líquido", "VL_LIQUIDO", 18, "#0.00"}};
    const QFont pequena("Arial", 7);
    const QFont pequenaNegrito("Arial", 7, QFont::Bold);
    Band& rod = titulos.setFooter(7);
    rod.add<ShapeItem>(QRectF(0, 0.5, largura, 0.3), Shape::HorizontalLine, 1);
    qreal x = 0;
    for (const Coluna& c : colunas) {
        const QString campo = QString::fromLatin1(c.campo);
        // A format starting with '#' marks a number, aligned right in heading and row alike; dates
        // and the empty format fall to the left.
        const bool numero = QByteArray(c.formato).startsWith('#');
        const Qt::Alignment a = (numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
        Label& t = texto(cab, x, 8, c.w, QString::fromUtf8(c.titulo), true);
        t.setFont(pequenaNegrito);
        t.setAlignment(a);
        if (campo == "NOME_EMITENTE") {
            // the drawee's name smaller, then over more lines, the row growing
            auto& sacado = titulos.band().add<ContactBlock>(QRectF(x, 0, c.w, 4));
            sacado.setFont(pequena);
            sacado.setRowHeight(4);
            sacado.addRow().cell(0, QString(), ContactBlock::field(campo));
        } else {
            auto& f =
                titulos.band().add<DataField>(QRectF(x, 0, c.w, 4), campo, QString::fromLatin1(c.formato));
            f.setFont(pequena);
            f.setAlignment(a);
        }
        // The caption may be 40 wide, more than its own column, because the first total below it
        // only starts at VL_ORIGINAL, where x is 119.5.
        if (campo == "NUMERO")
            texto(rod, x, 2, 40, QStringLiteral("Total R$:"), true).setFont(pequenaNegrito);
        // Only these four columns carry a footer value. Reusing x and c.w keeps each one exactly
        // under its column.
        if (campo == "VL_ORIGINAL" || campo == "VL_COMPRA" || campo == "VL_ORI_COMPRA" ||
            campo == "VL_LIQUIDO")
            valor(rod, x, 2, c.w, campo, Qt::AlignRight).setFont(pequenaNegrito);
        x += c.w + 0.7;
    }
    cab.add<ShapeItem>(QRectF(0, 13, largura, 0.3), Shape::HorizontalLine, 1);
}
