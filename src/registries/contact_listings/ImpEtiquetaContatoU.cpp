/*
 * Prints contact addresses as two-column label sheets. Before printing, the contact query is read
 * to its end into a list of labels, which is then rearranged into rows of eight texts, four for
 * the left label and four for the right. The detail band prints one such row at a time from
 * memory. The rearranging is needed because a band prints across the sheet while the labels run
 * down it.
 */
#include "ImpEtiquetaContatoU.h"

#include "ContactBlock.h"
#include "ContactSelection.h"
#include "Query.h"

using namespace report;

namespace {

// Gives E1 to E4 for the left label, then D1 to D4 for the right. The data source, the blocks and
// the rows filled before printing all rely on this order.
QStringList fieldNames() {
    QStringList names;
    for (const char* side : {"E", "D"})
        for (int i = 1; i <= 4; ++i)
            names << QString("%1%2").arg(side).arg(i);
    return names;
}

} // namespace

TFImpEtiquetaContato::TFImpEtiquetaContato(db::Query* contatos)
    : contatos(contatos), dsEtiquetas(fieldNames()) {
    setWindowTitle(Titulo);
    Qr.setTitle(Titulo);
    Qr.setDataSource(&dsEtiquetas);
    Qr.setPrintIfEmpty(false);
    applyPage(Qr.pageSetup());
    TitleBand1->setEnabled(false);
    PageFooterBand1->setEnabled(false);

    const QFont fonte(QStringLiteral("Arial"), 8);
    Band& detail = Qr.addBand(BandKind::Detail, kAltura);
    const QStringList names = fieldNames();
    // Column 1 starts at 97.0 + 5.2 = 102.2 mm. Its third line (i = 2) takes names[1 * 4 + 2],
    // which is D3.
    for (int column = 0; column < 2; ++column) {
        // the label's four lines, smaller or over more lines within the label rather than cut
        auto& etiqueta =
            detail.add<ContactBlock>(QRectF(column * (kColuna + kEntre), 1.6, kColuna - 1, kAltura - 2.6));
        etiqueta.setFont(fonte);
        // Four rows of 4.5 make 18 mm, inside the block's 25.4 - 2.6 = 22.8 mm. The block must not
        // grow, or the following labels would slip off their positions on the sheet.
        etiqueta.setRowHeight(4.5);
        etiqueta.setGrows(false);
        for (int i = 0; i < 4; ++i)
            etiqueta.addRow().cell(0, QString(), ContactBlock::field(names[column * 4 + i]));
    }
}

void TFImpEtiquetaContato::applyPage(PageSetup& page) {
    page.setPaper(Paper::Letter);
    page.setOrientation(QPageLayout::Portrait);
    page.setMargins(QMarginsF(12.7, 3.6, 4.0, 5.0));
}

void TFImpEtiquetaContato::QrPreview() {
    TFImpModelo::QrPreview();
    // Label sheets keep their own paper.
    applyPage(Qr.pageSetup());
}

void TFImpEtiquetaContato::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    PageFooterBand1->setEnabled(false);
    QList<QStringList> labels;
    // With no query, or a closed one, the list stays empty and no rows are made.
    if (contatos && contatos->Active())
        for (contatos->First(); !contatos->Eof(); contatos->Next()) {
            auto s = [this](const char* name) { return contatos->FieldByName(name).AsString(); };
            labels << LabelAddress{s("NOME"),   s("ENDERECO"), s("BAIRRO"),    s("CIDADE"),
                                   s("ESTADO"), s("CEP"),      s("CX_POSTAL"), s("PAIS")}
                          .lines();
        }
    dsEtiquetas.clear();
    const int porFolha = 2 * kLinhas;
    for (int folha = 0; folha * porFolha < labels.size(); ++folha)
        for (int linha = 0; linha < kLinhas; ++linha) {
            // Left and right labels of a row are ten apart. On the second sheet (folha 1), row 3
            // pairs label 23 with label 33.
            const int esquerda = folha * porFolha + linha;
            // Left indexes rise with the row, so once one is past the end the rest of the sheet is
            // empty as well. With 23 labels the second sheet gets three rows, for labels 20 to 22,
            // with blank right sides.
            if (esquerda >= labels.size()) break;
            const int direita = esquerda + kLinhas;
            QVariantList row;
            // Every line of the left label is added, so it must have exactly four for the right
            // label to begin at D1.
            for (const QString& l : labels[esquerda])
                row << l;
            for (int i = 0; i < 4; ++i)
                row << (direita < labels.size() ? labels[direita][i] : QString());
            dsEtiquetas.addRow(row);
        }
}

void TFImpEtiquetaContato::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    printBand = false;
}
