/*
 * Lays out and fills the report of a factoring contract: its data, its miscellaneous debits and
 * credits, its titles and a summary. The constructor builds the bands once and binds their fields
 * by name to three in-memory sources, keeping pointers to the labels whose text depends on the
 * data. prepara then loads the rows and writes those captions, so it has to run before a contract
 * is printed. The title it chooses is kept in titulo_ and put on the page by
 * TitleBand1BeforePrint.
 */
#include "ImpContratoFacAbertoU.h"

#include "Band.h"
#include "DataField.h"
#include "Label.h"
#include "SubDetail.h"

#include <QFont>

using namespace report;

namespace {

const QString kKcValor = "#0.00";

// Summary amounts carry the currency sign; the totals under the two lists are written without it.
QString kcValor(db::Money v) {
    return "R$ " + v.toString(2);
}

} // namespace

// The names given to the sources fix the order of the values in prepara's addRow calls, and the
// DataFields are bound by the same names, so a change to a list has to be made in all three
// places.
TFImpContratoFacAberto::TFImpContratoFacAberto(QWidget* parent)
    : TFImpModelo(parent), dsContrato({"NOME", "CODIGO", "CGC", "TIPO_JUROS", "DT_CADASTRO", "DT_VALIDADE",
                                       "TX_COMPRA", "VL_LIMITE_CREDITO"}),
      dsItens({"CODIGO", "DESCRICAO", "TIPO_RD", "VL_TOTAL"}),
      dsTitulos({"NUMERO", "NOME_EMITENTE", "DT_VENCIMENTO", "VL_ORIGINAL", "BANCO", "DOCUMENTO"}) {
    setObjectName("FImpContratoFacAberto");
    setWindowTitle("Contrato Factoring");
    // The main source gets a single row from prepara, so the contract block prints once, with the
    // two lists below it.
    Qr.setDataSource(&dsContrato);
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont linha("Arial", 9);
    const QFont secao("Arial", 10, QFont::Bold);

    // the contract block
    DetailBand1 = &Qr.addBand(BandKind::Detail, 27);
    // One caption and value of the contract block, in the left half (0) or the right half (95) of
    // the band. The lowest row sits at 21 and is 5 high, so it ends at 26, inside the band's 27.
    struct Campo {
        const char* rotulo;
        const char* campo;
        double left, top, width;
        const char* formato;
    };
    // The client's real-length name on a line of its own.
    const Campo campos[] = {{"Cliente (Contratante):", "NOME", 0, 1, 144, ""},
                            {"CNPJ:", "CGC", 0, 6, 48, ""},
                            {"Nº Contrato:", "CODIGO", 95, 6, 40, ""},
                            {"Dt.Cadastro (Contrato):", "DT_CADASTRO", 0, 11, 40, "dd/MM/yyyy"},
                            {"Dt.Validade (Contrato):", "DT_VALIDADE", 95, 11, 40, "dd/MM/yyyy"},
                            {"Taxa Compra (%):", "TX_COMPRA", 0, 16, 40, "#0.00"},
                            {"Limite Crédito (R$):", "VL_LIMITE_CREDITO", 95, 16, 40, "#0.00"},
                            {"Tipo Cálculo:", "TIPO_JUROS", 0, 21, 40, ""}};
    for (const Campo& c : campos) {
        // The caption is 45 wide and the value starts 46 from the same left edge, so the values of
        // the right half run from 141 to 181.
        DetailBand1->add<Label>(QRectF(c.left, c.top, 45, 5), QString::fromUtf8(c.rotulo)).setFont(negrito);
        auto& v = DetailBand1->add<DataField>(QRectF(c.left + 46, c.top, c.width, 5),
                                              QString::fromLatin1(c.campo), QString::fromLatin1(c.formato));
        v.setFont(linha);
        v.setShrinkToFit(6);
    }

    // debits and credits
    SubDetail& itens = Qr.addSubDetail(&dsItens, 5);
    // A contract without items still gets this section, with its heading and totals.
    itens.setPrintIfEmpty(true);
    Band& cabItens = itens.setHeader(13);
    cabItens.add<Label>(QRectF(0, 1, 190, 6), QString::fromUtf8("DETALHES: DÉBITOS E CRÉDITOS DIVERSOS"))
        .setFont(secao);
    const std::pair<const char*, double> colItens[] = {
        {"Código", 0}, {"Descrição", 20}, {"Débito / Crédito", 120}, {"Vl. Total", 160}};
    // The x position doubles as the column's key: 20 is the description, which takes 95 instead of
    // 30, and 160 is the amount, aligned right and ending at 190. Moving a column means changing
    // these tests and the fields below too.
    for (const auto& [t, x] : colItens) {
        auto& l = cabItens.add<Label>(QRectF(x, 8, x == 20 ? 95 : 30, 5), QString::fromUtf8(t));
        l.setFont(negrito);
        if (x == 160) l.setAlignment(Qt::AlignRight);
    }
    itens.band().add<DataField>(QRectF(0, 0, 18, 5), QStringLiteral("CODIGO")).setFont(linha);
    itens.band().add<DataField>(QRectF(20, 0, 95, 5), QStringLiteral("DESCRICAO")).setFont(linha);
    itens.band().add<DataField>(QRectF(120, 0, 25, 5), QStringLiteral("TIPO_RD")).setFont(linha);
    auto& vlItem = itens.band().add<DataField>(QRectF(160, 0, 30, 5), QStringLiteral("VL_TOTAL"), kKcValor);
    vlItem.setFont(linha);
    vlItem.setAlignment(Qt::AlignRight);
    Band& rodItens = itens.setFooter(12);
    rodItens.add<Label>(QRectF(90, 1, 65, 5), QString::fromUtf8("Vl. Total Débitos Diversos:"))
        .setFont(negrito);
    rodItens.add<Label>(QRectF(90, 6, 65, 5), QString::fromUtf8("Vl. Total Créditos Diversos:"))
        .setFont(negrito);
    // The two totals start empty: prepara writes their text, and the loop at the end of the
    // constructor sets font and alignment.
    lbTotalDebitos = &rodItens.add<Label>(QRectF(160, 1, 30, 5), QString());
    lbTotalCreditos = &rodItens.add<Label>(QRectF(160, 6, 30, 5), QString());

    // titles
    SubDetail& titulos = Qr.addSubDetail(&dsTitulos, 5);
    titulos.setPrintIfEmpty(true);
    Band& cabTitulos = titulos.setHeader(13);
    cabTitulos.add<Label>(QRectF(0, 1, 190, 6), QString::fromUtf8("DETALHES: TÍTULOS")).setFont(secao);
    // One column of the titles list. Heading and field take their left edge and width from the
    // same entry, which keeps them in line.
    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
        const char* formato;
    };
    const Coluna colTitulos[] = {{"Nº Título", "NUMERO", 0, 22, ""},
                                 {"Sacado", "NOME_EMITENTE", 23, 62, ""},
                                 {"Dt. Venc.", "DT_VENCIMENTO", 86, 20, "dd/MM/yyyy"},
                                 {"Vl. Título", "VL_ORIGINAL", 107, 24, "#0.00"},
                                 {"Banco", "BANCO", 133, 22, ""},
                                 {"CNPJ / CPF", "DOCUMENTO", 156, 34, ""}};
    for (const Coluna& c : colTitulos) {
        auto& t = cabTitulos.add<Label>(QRectF(c.left, 8, c.width, 5), QString::fromUtf8(c.titulo));
        t.setFont(negrito);
        auto& v = titulos.band().add<DataField>(QRectF(c.left, 0, c.width, 5), QString::fromLatin1(c.campo),
                                                QString::fromLatin1(c.formato));
        v.setFont(linha);
        // The amount is the one column aligned right, in heading and value alike. Of the others,
        // those without a format are free texts and get fitted, while the date keeps its fixed
        // length.
        if (QString::fromLatin1(c.campo) == "VL_ORIGINAL") {
            t.setAlignment(Qt::AlignRight);
            v.setAlignment(Qt::AlignRight);
        } else if (!*c.formato) {
            // a real-length name prints smaller, or over two lines, rather than past its column
            v.setFitToWidth(6);
        }
    }
    Band& rodTitulos = titulos.setFooter(7);
    // The caption ends at 105, just before the total, which takes the amount column's own position
    // and width (107 and 24) to stand under it.
    rodTitulos.add<Label>(QRectF(80, 1, 25, 5), QStringLiteral("Total R$:")).setFont(negrito);
    lbTotalTitulos = &rodTitulos.add<Label>(QRectF(107, 1, 24, 5), QString());
    lbTotalTitulos->setAlignment(Qt::AlignRight);

    // summary
    SummaryBand1 = &Qr.addBand(BandKind::Summary, 30);
    SummaryBand1->add<Label>(QRectF(0, 1, 190, 6), QStringLiteral("RESUMO")).setFont(secao);
    const char* const legendas[] = {"( = ) Valor Total Títulos:", "( + ) Valor Total Débitos Diversos:",
                                    "( - ) Valor Total Créditos Diversos:"};
    // Holding the addresses of the members lets one loop create the four amounts and store each
    // pointer; the first three have to follow the order of legendas.
    Label** valores[] = {&lbResumoTitulos, &lbResumoDebitos, &lbResumoCreditos, &lbResumoTotal};
    // The rows are 5.5 apart, so the fourth starts at 24.5 and ends at 29.5, inside the band's 30.
    // It has no entry in legendas, which is why the index is tested, and its caption stays empty
    // until prepara knows the flavour.
    for (int i = 0; i < 4; ++i) {
        auto& l = SummaryBand1->add<Label>(QRectF(60, 8 + i * 5.5, 80, 5),
                                           i < 3 ? QString::fromUtf8(legendas[i]) : QString());
        l.setFont(negrito);
        if (i == 3) lbLegendaTotal = &l;
        *valores[i] = &SummaryBand1->add<Label>(QRectF(140, 8 + i * 5.5, 50, 5), QString());
        (*valores[i])->setAlignment(Qt::AlignRight);
        (*valores[i])->setFont(i == 3 ? negrito : linha);
    }
    for (Label* l : {lbTotalDebitos, lbTotalCreditos, lbTotalTitulos}) {
        l->setFont(linha);
        l->setAlignment(Qt::AlignRight);
    }
}

// Each source is cleared before it is filled, so one instance can print several contracts without
// rows of the earlier ones. The sums come ready from the data and are merely formatted.
void TFImpContratoFacAberto::prepara(const ContratoFacAberto& d, ContratoFacAberto::Tipo tipo) {
    const ContratoFacAberto::Sabor& s = ContratoFacAberto::sabor(tipo);
    titulo_ = QString::fromUtf8(s.titulo);
    Qr.setTitle(titulo_);
    dsContrato.clear();
    const ContratoFacAberto::Contrato& c = d.contrato;
    dsContrato.addRow({c.nome, c.codigo, c.cgc, c.tipoJuros, c.dtCadastro, c.dtValidade,
                       QVariant::fromValue(c.txCompra), QVariant::fromValue(c.vlLimiteCredito)});
    dsItens.clear();
    for (const ContratoFacAberto::Item& i : d.itens)
        dsItens.addRow({i.codigo, i.descricao, i.tipoRd, QVariant::fromValue(i.valor)});
    dsTitulos.clear();
    for (const ContratoFacAberto::Titulo& t : d.titulos)
        dsTitulos.addRow(
            {t.numero, t.sacado, t.vencimento, QVariant::fromValue(t.valor), t.banco, t.documento});
    lbTotalDebitos->setCaption(d.debitos.toString(2));
    lbTotalCreditos->setCaption(d.creditos.toString(2));
    lbTotalTitulos->setCaption(d.totalTitulos.toString(2));
    lbResumoTitulos->setCaption(kcValor(d.totalTitulos));
    lbResumoDebitos->setCaption(kcValor(d.debitos));
    lbResumoCreditos->setCaption(kcValor(d.creditos));
    // The flavour supplies the wording of the last line, while total() is called without it.
    lbLegendaTotal->setCaption(QString::fromUtf8(s.legenda));
    lbResumoTotal->setCaption(kcValor(d.total()));
}

void TFImpContratoFacAberto::TitleBand1BeforePrint(Band& band, bool& printBand) {
    // The base runs first and the caption is set after it, so titulo_ wins over any caption the
    // base may have put there.
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(titulo_);
}
