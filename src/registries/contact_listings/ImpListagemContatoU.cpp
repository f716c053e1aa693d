/*
 * Prints the contact listing, a block of three caption-and-value rows per record, and closes with
 * the number of records. The count is kept by the band callbacks: it is zeroed before a run,
 * raised after each printed detail band and written into the total label just before the summary
 * prints. The fields are looked up by name, so the query must return the aliases used here, such
 * as CATEGORIA.
 */
#include "ImpListagemContatoU.h"

#include "ContactBlock.h"
#include "Label.h"
#include "PrintContext.h"

using namespace report;

namespace {

// A null field becomes empty text, so joined values keep their separators.
QString texto(const PrintContext& c, const char* field) {
    const QVariant v = c.value(field);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

TFImpListagemContato::TFImpListagemContato(db::Query* contatos) : dsContatos(contatos) {
    Qr.setTitle(Titulo);
    Qr.setDataSource(&dsContatos);
    const QFont normal(QStringLiteral("Arial"), 8);
    QFont negrito = normal;
    negrito.setBold(true);

    // Three rows of 4.3 take 12.9, which just fits the block's 13 within the band's 14. A fourth
    // row would need both heights raised.
    Band& detail = Qr.addBand(BandKind::Detail, 14);
    auto& contato = detail.add<ContactBlock>(QRectF(0, 0.5, 190, 13));
    contato.setFont(normal);
    contato.setCaptionFont(normal);
    contato.setRowHeight(4.3);
    auto campo = [](const char* name) { return ContactBlock::field(QString::fromLatin1(name)); };
    contato.addRow()
        .cell(0, "Cód.:", campo("CODIGO"), 10)
        .fonts(negrito, negrito)
        .cell(24, "Nome:", campo("NOME"), 12)
        .fonts(negrito, negrito)
        .cell(116, "Categ.:", campo("CATEGORIA"), 11)
        .cell(
            158, "Nasc.:",
            [](const PrintContext& c) {
                // The parts are joined as stored, without padding: day 5, month 3 and year 1980
                // give "5/3/1980", and without the month "5//1980".
                return texto(c, "DIA_NASC") + "/" + texto(c, "MES_NASC") + "/" + texto(c, "ANO_NASC");
            },
            10.5);
    contato.addRow()
        .cell(0, "End.:", campo("ENDERECO"), 9.5)
        .cell(59, "Setor:", campo("BAIRRO"), 10.5)
        .cell(99, "CEP:", campo("CEP"), 8)
        .cell(125, "Cidade:", campo("CIDADE"), 12)
        .cell(179, "UF:", campo("ESTADO"), 6);
    contato.addRow()
        .cell(0, "Contato:", campo("CONTATO"), 13.5)
        .cell(
            53, "Fones:",
            [](const PrintContext& c) {
                return texto(c, "FONE1") + " / " + texto(c, "FONE2") + " / " + texto(c, "FONE3");
            },
            10)
        .cell(134, "E-Mail:", campo("EMAIL"), 11);
    // Counting after the print, and only when the band was printed, leaves skipped bands out of
    // the total.
    detail.setAfterPrint([this](Band&, bool printed) {
        if (printed) ++Qtde_Registros;
    });

    Band& summary = Qr.addBand(BandKind::Summary, 8);
    const QFont total(QStringLiteral("Arial"), 10, QFont::Bold);
    summary.add<Label>(QRectF(0, 1.5, 40, 5), QStringLiteral("Total de Registros:")).setFont(total);
    lbTotal = &summary.add<Label>(QRectF(41, 1.5, 30, 5), QStringLiteral("0"));
    lbTotal->setFont(total);
    // The label's text is set this late because the count is complete only once the detail bands
    // are done.
    summary.setBeforePrint([this](Band&, bool&) { lbTotal->setCaption(QString::number(Qtde_Registros)); });
}

void TFImpListagemContato::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    // Without this reset, a second run of the same report, such as a print after a preview, would
    // add to the first: 30 contacts would be totalled as 60.
    Qtde_Registros = 0;
}

void TFImpListagemContato::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(Titulo);
}
