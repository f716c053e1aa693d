#include "ImpAniversarioU.h"

#include "DataField.h"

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

    Band& detail = Qr.addBand(BandKind::Detail, 4.5);
    for (const auto& [left, width, name] : {std::tuple<double, double, const char*>{0, 60, "NOME"},
                                            {61, 18, "CDATANASC"},
                                            {80, 25, "FONE1"},
                                            {106, 45, "ENDERECO"},
                                            {152, 17, "CEP"},
                                            {170, 20, "BAIRRO"}}) {
        auto& f = detail.add<DataField>(QRectF(left, 0.5, width, 4), QString(name));
        f.setFont(linha);
        // a real-length name or address prints smaller, or over two lines, rather than past its column
        f.setFitToWidth(5);
    }
}

void TFImpAniversario::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(Titulo);
}
