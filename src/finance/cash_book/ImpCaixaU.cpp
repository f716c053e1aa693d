/*
 * Lays out and fills the printed cash book. The constructor builds the column titles, two headers
 * grouped by DATA and the detail band, whose fields read dsCaixa by column name. Just before
 * printing, preenche copies the caller's query into dsCaixa with its amounts as exact money and
 * the balance worked out, and Sintetico then decides whether the day's lines and their heading
 * print. The query has to be open at that moment, or the report has no rows.
 */
#include "ImpCaixaU.h"

#include "CaixaDiario.h"
#include "DataField.h"
#include "Label.h"

using namespace report;

namespace {

const QString kTituloCaixa = "Caixa Diário";
// preenche gives its values to addRow by position, so a column added or moved here has to move
// there too.
const QStringList kCamposCaixa = {"DATA",  "SALDOANTERIOR", "ENTRADADIA", "SAIDADIA",
                                  "SALDO", "DESCRICAO",     "TIPO",       "VALOR"};
const QString kValorCaixa = "#.00";

} // namespace

void TFImpCaixa::preenche(db::Query& linhas, MemoryDataSource& destino) {
    // Clearing comes before the test, so a refill never adds to the earlier rows and a closed
    // query leaves the source empty.
    destino.clear();
    if (!linhas.Active()) return;
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        const QVariant anterior = linhas.FieldByName("SALDOANTERIOR").Value();
        const QVariant entrada = linhas.FieldByName("ENTRADADIA").Value();
        const QVariant saida = linhas.FieldByName("SAIDADIA").Value();
        auto money = [](const QVariant& v) { return QVariant::fromValue(CaixaDiario::valor(v)); };
        // The day's figures repeat on each of its lines. With 100.00 before, 50.00 in and -30.00
        // out, SALDO is 120.00.
        destino.addRow({linhas.FieldByName("DATA").Value(), money(anterior), money(entrada), money(saida),
                        QVariant::fromValue(CaixaDiario::saldo(anterior, entrada, saida)),
                        linhas.FieldByName("DESCRICAO").Value(), linhas.FieldByName("TIPO").Value(),
                        money(linhas.FieldByName("VALOR").Value())});
    }
}

TFImpCaixa::TFImpCaixa(db::Query* linhas, bool sintetico, QWidget* parent)
    : TFImpModelo(parent), Sintetico(sintetico), dsCaixa(kCamposCaixa), linhas_(linhas) {
    setObjectName("FImpCaixa");
    setWindowTitle("Imprime Caixa Diário");
    Qr.setTitle(kTituloCaixa);
    Qr.setDataSource(&dsCaixa);
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont linha("Arial", 9);

    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
    };
    // Each amount column is 35 wide with a gap of 5: 35 + 35 ends at 70 and the next starts at 75.
    // The loop takes left == 0 as the mark of the date column, so an amount placed at 0 would get
    // the date format.
    const Coluna colunas[] = {{"Dia:", "DATA", 0, 30},
                              {"Saldo Ant.", "SALDOANTERIOR", 35, 35},
                              {"T. Entradas", "ENTRADADIA", 75, 35},
                              {"T. Saídas", "SAIDADIA", 115, 35},
                              {"Saldo", "SALDO", 155, 35}};
    // The old height is read before the band grows, so the column titles sit below what the base
    // form already placed there.
    const double top = TitleBand1->height();
    TitleBand1->setHeight(top + 7);
    ReportGroup& dia = Qr.addGroup(QStringLiteral("DATA"));
    GrupoDia = &dia.setHeader(6);
    for (const Coluna& c : colunas) {
        auto& titulo =
            TitleBand1->add<Label>(QRectF(c.left, top + 1, c.width, 5), QString::fromUtf8(c.titulo));
        titulo.setFont(negrito);
        auto& valor = GrupoDia->add<DataField>(QRectF(c.left, 0.5, c.width, 5), QString::fromLatin1(c.campo),
                                               c.left == 0 ? QStringLiteral("dd/MM/yyyy") : kValorCaixa);
        valor.setFont(c.left == 0 ? negrito : linha);
        if (c.left > 0) {
            titulo.setAlignment(Qt::AlignRight);
            valor.setAlignment(Qt::AlignRight);
        }
    }

    // A second group on the same column gives the line headings a band of their own, which can be
    // switched off while the day's figures keep printing.
    ReportGroup& cabecalho = Qr.addGroup(QStringLiteral("DATA"));
    CabecalhoLinhas = &cabecalho.setHeader(6);
    CabecalhoLinhas->add<Label>(QRectF(10, 0.5, 100, 5), QStringLiteral("Descrição do Movimento"))
        .setFont(negrito);
    CabecalhoLinhas->add<Label>(QRectF(115, 0.5, 15, 5), QStringLiteral("Tipo")).setFont(negrito);
    auto& valorTitulo = CabecalhoLinhas->add<Label>(QRectF(135, 0.5, 30, 5), QStringLiteral("Valor"));
    valorTitulo.setFont(negrito);
    valorTitulo.setAlignment(Qt::AlignRight);

    DetailBand1 = &Qr.addBand(BandKind::Detail, 5);
    DetailBand1->add<DataField>(QRectF(10, 0, 100, 5), QStringLiteral("DESCRICAO")).setFont(linha);
    auto& tipo = DetailBand1->add<DataField>(QRectF(115, 0, 15, 5), QStringLiteral("TIPO"));
    tipo.setFont(linha);
    tipo.setAlignment(Qt::AlignHCenter);
    auto& valor = DetailBand1->add<DataField>(QRectF(135, 0, 30, 5), QStringLiteral("VALOR"), kValorCaixa);
    valor.setFont(linha);
    valor.setAlignment(Qt::AlignRight);
}

void TFImpCaixa::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    // A form made without a query prints whatever dsCaixa already holds.
    if (linhas_) preenche(*linhas_, dsCaixa);
    // Sintetico is read here and not in the constructor, so a change to the public field before
    // printing still counts. The rule above each day is drawn only when lines separate the days.
    DetailBand1->setEnabled(!Sintetico);
    CabecalhoLinhas->setEnabled(!Sintetico);
    Frame regua;
    regua.top = !Sintetico;
    GrupoDia->setFrame(regua);
}

void TFImpCaixa::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(kTituloCaixa);
}
