/*
 * Builds the birthday print: a heading band over one single-row contact block per record of the
 * query it is given. The constructor wires the data source and lays out both bands; printing then
 * pulls each value by field name. The query must therefore supply a CDATANASC column, which is not
 * a plain birth date field but a text prepared by the caller's select.
 */
#include "ImpAniversarioU.h"

#include "ContactBlock.h"
#include "Label.h"

using namespace report;

TFImpAniversario::TFImpAniversario(db::Query* lista) : dsLista(lista) {
    Qr.setTitle(Titulo);
    Qr.setDataSource(&dsLista);
    const QFont titulo(QStringLiteral("Arial"), 10, QFont::Bold);
    const QFont linha(QStringLiteral("Arial"), 8);

    Band& header = Qr.addBand(BandKind::ColumnHeader, 7);
    for (const auto& [left, width, caption] :
         {std::tuple<double, double, const char*>{0, 60, "Nome do Aniversariante"},
          {61, 18, "Dt. Aniv."},
          {80, 25, "Fone 1"},
          {106, 45, "Endereço"},
          {170, 20, "Bairro"}})
        header.add<Label>(QRectF(left, 1, width, 5), QString::fromUtf8(caption)).setFont(titulo);

    // a real-length name or address prints smaller, or over more lines, rather than past its column
    Band& detail = Qr.addBand(BandKind::Detail, 4.5);
    auto& linhaContato = detail.add<ContactBlock>(QRectF(0, 0.5, 190, 4));
    linhaContato.setFont(linha);
    linhaContato.setRowHeight(4);
    ContactBlock::Row& row = linhaContato.addRow();
    // The left positions repeat those of the headings above, such as 61 for the date and 106 for
    // the address, so a column moved here must be moved there too.
    for (const auto& [left, name] : {std::pair<double, const char*>{0, "NOME"},
                                     {61, "CDATANASC"},
                                     {80, "FONE1"},
                                     {106, "ENDERECO"},
                                     {152, "CEP"},
                                     {170, "BAIRRO"}})
        row.cell(left, QString(), ContactBlock::field(QString::fromLatin1(name)));
}

void TFImpAniversario::TitleBand1BeforePrint(Band& band, bool& printBand) {
    // The base handler goes first, so the caption set afterwards is the one that stays.
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(Titulo);
}
