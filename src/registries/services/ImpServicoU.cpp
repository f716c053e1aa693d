/*
 * Prints the service list from a query that the caller owns and has open. One column table drives
 * both the header labels and the detail fields, so the two stay aligned. The detail band's
 * after-print hook counts lines, QrBeforePrint resets the count, and the summary's before-print
 * hook writes it into the total.
 */
#include "ImpServicoU.h"

#include "DataField.h"
#include "Label.h"

using namespace report;

namespace {

const QString kTitulo = "Listagem de Serviços";

// Left and width (mm) of each column.
struct Coluna {
    const char* titulo;
    const char* campo;
    double left, width;
    // True for amounts: heading and value are right-aligned and the value is printed with two
    // decimals.
    bool right;
};
// Each column starts after the end of the one before it: the name ends at 22 + 64 = 86 and the
// price starts at 88. A wider column means moving those to its right.
const Coluna kColunas[] = {
    {"Ref.", "REFERENCIA", 0, 20, false},   {"Serviço", "NOME", 22, 64, false},
    {"Vl. Serviço", "PRECO", 88, 20, true}, {"Funcionário", "FUNC", 111, 33, false},
    {"Grupo", "GRUPO", 146, 22, false},     {"Sub-Grupo", "SUBGRUPO", 170, 20, false},
};

} // namespace

TFImpServico::TFImpServico(db::Query* servicos, QWidget* parent) : TFImpModelo(parent), dsServicos(servicos) {
    setObjectName("FImpServico");
    Qr.setTitle(kTitulo);
    Qr.setDataSource(&dsServicos);
    const QFont titulo("Arial", 8, QFont::Bold);
    const QFont linha("Arial", 8);

    Band& header = Qr.addBand(BandKind::ColumnHeader, 6);
    DetailBand1 = &Qr.addBand(BandKind::Detail, 5);
    for (const Coluna& c : kColunas) {
        auto& l = header.add<Label>(QRectF(c.left, 0.5, c.width, 5), QString::fromUtf8(c.titulo));
        l.setFont(titulo);
        auto& d = DetailBand1->add<DataField>(QRectF(c.left, 0, c.width, 5), QString::fromLatin1(c.campo),
                                              c.right ? QString("#0.00") : QString());
        d.setFont(linha);
        if (c.right) {
            l.setAlignment(Qt::AlignRight);
            d.setAlignment(Qt::AlignRight);
        } else {
            // a real-length name prints smaller, or over two lines, rather than past its column
            d.setFitToWidth(kSmallestPoints);
        }
    }
    // A detail band that was held back does not count.
    DetailBand1->setAfterPrint([this](Band&, bool printed) {
        if (printed) ++Qtde_Servicos;
    });

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 8);
    SummaryBand1->add<Label>(QRectF(0, 2, 40, 5), QString("Total de Serviços")).setFont(titulo);
    lbTotal = &SummaryBand1->add<Label>(QRectF(42, 2, 30, 5), QString("0"));
    lbTotal->setName("lbTotal");
    lbTotal->setFont(titulo);
    SummaryBand1->setBeforePrint(
        [this](Band&, bool&) { lbTotal->setCaption(QString::number(Qtde_Servicos)); });
}

void TFImpServico::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    // Without this reset a second run of the same report would add to the first, and 12 services
    // would be totalled as 24.
    Qtde_Servicos = 0;
}

void TFImpServico::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base handler so that this caption is the one that stands.
    lbTitulo->setCaption(kTitulo);
}
