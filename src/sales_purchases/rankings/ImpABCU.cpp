/*
 * Prints a ranking as a list of columns with a summary of sums, percentages and pie charts, all
 * laid out from a RankingSpec. The constructor builds the bands and labels once. On each run
 * QrBeforePrint clears the collected figures, the detail band's callbacks add every row to them,
 * and layoutSummary turns them into captions and pictures when the summary band is due. The
 * derived classes at the end only choose a spec and an object name.
 */
#include "ImpABCU.h"

#include "ImageItem.h"
#include "Label.h"
#include "RankingPie.h"
#include "ReportColumns.h"
#include "ReportFigures.h"

using namespace report;
using ReportFigures::formatted;

namespace {

const QString kValor = "#,###,##0.00";
constexpr qreal kSomasAltura = 7;
constexpr qreal kBlocoAltura = 30;
constexpr qreal kGraficoLargura = 92;
constexpr qreal kGraficoAltura = 70;

} // namespace

RankingPrint::RankingPrint(const RankingSpec& spec, const RankingSource& source, QWidget* parent)
    : TFImpModelo(parent), dsRanking(source.ranking), spec_(spec), source_(source) {
    Qr.setTitle(QString::fromUtf8(spec.titulo));
    Qr.setDataSource(&dsRanking);
    if (spec.paisagem) ReportColumns::landscape(*this);

    Band& header = Qr.addBand(BandKind::ColumnHeader, 12);
    ReportColumns::text(header, QRectF(0, 0.5, 150, 5.5), QString::fromUtf8(spec.faixa), 10, true);
    DetailBand1 = &Qr.addBand(BandKind::Detail, 4.5);
    for (const auto& c : spec.colunas) {
        // Quantities get two decimals without a thousands separator, other summed columns get one
        // with it, and the rest have no format. An empty formatoSoma marks a column without a sum,
        // here and in the summary.
        const char* formato = c.soma == RankingSpec::Soma::Quantidade ? "#0.00"
                              : *c.formatoSoma                        ? "#,###,##0.00"
                                                                      : "";
        ReportColumns::add(header, 7, *DetailBand1, {{c.titulo, c.campo, c.left, c.width, formato}});
    }
    // Runs while the query stands on the row about to be printed, so the figures are gathered
    // during printing without a second pass over the data.
    DetailBand1->setBeforePrint([this](Band&, bool&) {
        db::Query* q = source_.ranking;
        for (size_t i = 0; i < spec_.colunas.size(); ++i) {
            if (!*spec_.colunas[i].formatoSoma) continue;
            Somas[i] += q->FieldByName(spec_.colunas[i].campo).AsMoney();
        }
        const QString nome = q->FieldByName(spec_.nome).AsString();
        for (size_t g = 0; g < spec_.graficos.size(); ++g)
            Fatias[g].emplace_back(nome, q->FieldByName(spec_.graficos[g].campo).AsMoney().toDouble());
    });
    // Counted after printing, so a row whose band was held back does not enter the "Onde os"
    // count.
    DetailBand1->setAfterPrint([this](Band&, bool printed) {
        if (printed) ++Qtde_Linhas;
    });

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 10);
    ReportColumns::text(*SummaryBand1, QRectF(0, 1, 70, 5), "Somatório das Colunas ------> ", 7, true);
    // Kept parallel to spec.colunas, with null for columns without a sum, so that one index serves
    // the columns, Somas and the labels.
    lbSomas_.resize(spec.colunas.size(), nullptr);
    for (size_t i = 0; i < spec.colunas.size(); ++i) {
        const auto& c = spec.colunas[i];
        if (!*c.formatoSoma) continue;
        lbSomas_[i] = &ReportColumns::number(*SummaryBand1, QRectF(c.left, 1, c.width, 5), 7, true);
        lbSomas_[i]->setName(QString("lbSoma_") + c.campo);
    }
    // The summary stacks in millimetres: sums from 0 to 7, the group block from 7 to 37, the total
    // block from 37 to 67, charts from 67 on.
    grupo_ = addBloco(kSomasAltura, spec.tituloGrupo, spec.linhasGrupo, spec.legendaGrupo);
    alturaGrupo_ = kBlocoAltura;
    total_ = addBloco(kSomasAltura + kBlocoAltura, spec.tituloTotal, spec.linhasTotal, spec.legendaTotal);
    // Remembers the full-layout top of what lies below the group block; layoutSummary places these
    // items from it.
    for (ReportItem* item : total_.itens)
        abaixoDoGrupo_.emplace_back(item, item->geometry().top());
    const qreal graficosTop = kSomasAltura + 2 * kBlocoAltura;
    for (size_t g = 0; g < spec.graficos.size(); ++g) {
        // Two charts to a row: the first at left 0, the second at 96, the third back at 0 and 72
        // lower, at 139.
        const QRectF r((g % 2) * (kGraficoLargura + 4), graficosTop + (g / 2) * (kGraficoAltura + 2),
                       kGraficoLargura, kGraficoAltura);
        auto& image = SummaryBand1->add<ImageItem>(r, ImageFit::Stretch);
        image.setName(QString("Grafico%1").arg(g + 1));
        graficos_.push_back(&image);
        abaixoDoGrupo_.emplace_back(&image, r.top());
    }
    // Left until the band prints, because the sums are complete only after the last detail row.
    SummaryBand1->setBeforePrint([this](Band&, bool&) { layoutSummary(); });
}

// Every label also goes into b.itens, so that the block can be switched off or moved as a whole.
// Its last line starts at 26 and is 4 high, which fills kBlocoAltura exactly; another line would
// run into the next block.
RankingPrint::Bloco RankingPrint::addBloco(qreal top, const char* titulo, const char* const linhas[2],
                                           const char* legenda) {
    Bloco b;
    auto add = [&](Label& l) {
        b.itens.push_back(&l);
        return &l;
    };
    b.titulo =
        add(ReportColumns::text(*SummaryBand1, QRectF(0, top, 150, 5), QString::fromUtf8(titulo), 9, true));
    add(ReportColumns::text(*SummaryBand1, QRectF(0, top + 5, 14, 4), "Onde os", 7));
    b.contagem = add(ReportColumns::text(*SummaryBand1, QRectF(14, top + 5, 10, 4), QString(), 7, true));
    add(ReportColumns::text(*SummaryBand1, QRectF(25, top + 5, 100, 4), QString::fromUtf8(linhas[0]), 7));
    add(ReportColumns::text(*SummaryBand1, QRectF(0, top + 9, 125, 4), QString::fromUtf8(linhas[1]), 7));
    add(ReportColumns::text(*SummaryBand1, QRectF(0, top + 13.5, 150, 4), QString::fromUtf8(legenda), 7,
                            true));
    // Percentage columns start at 0, 48 and 96 in portrait, and at 0, 55 and 110 in landscape.
    const qreal largura = spec_.paisagem ? 54 : 47;
    for (size_t i = 0; i < spec_.porcentagens.size(); ++i) {
        const qreal left = i * (largura + 1);
        add(ReportColumns::text(*SummaryBand1, QRectF(left, top + 18, largura, 4),
                                QString::fromUtf8(spec_.porcentagens[i].titulo), 6.5, true));
        b.referencias.push_back(
            add(ReportColumns::number(*SummaryBand1, QRectF(left, top + 22, largura - 4, 4), 7)));
        b.porcentagens.push_back(
            add(ReportColumns::number(*SummaryBand1, QRectF(left, top + 26, largura - 4, 4), 7, true)));
    }
    return b;
}

// Compares the sums of the printed rows with the reference sums read from `somas`. The group and
// the total block differ only in that query and in the title.
void RankingPrint::fillBloco(Bloco& b, db::Query* somas, const QString& titulo) {
    b.titulo->setCaption(titulo);
    b.contagem->setCaption(QString::number(Qtde_Linhas));
    for (size_t i = 0; i < spec_.porcentagens.size(); ++i) {
        const auto& p = spec_.porcentagens[i];
        auto soma = [&](const char* campo) {
            // No query, a closed one or one without a current row counts as 0.
            return somas && somas->Active() && !somas->Eof() ? somas->FieldByName(campo).AsMoney()
                                                             : db::Money();
        };
        db::Money referencia = soma(p.referencia);
        // The reference may combine two fields: 100 and 30 give 70 with a negative sinal and 130
        // otherwise.
        if (p.segunda) referencia += p.sinal < 0 ? -soma(p.segunda) : soma(p.segunda);
        db::Money listada;
        // QByteArray makes this a comparison of text and not of pointers. The column needs a
        // formatoSoma as well, since Somas stays 0 for the others.
        for (size_t c = 0; c < spec_.colunas.size(); ++c)
            if (QByteArray(spec_.colunas[c].campo) == p.campo) listada = Somas[c];
        b.referencias[i]->setCaption(formatted(referencia, kValor));
        b.porcentagens[i]->setCaption(ReportFigures::shareText(listada, referencia));
    }
}

void RankingPrint::layoutSummary() {
    for (size_t i = 0; i < lbSomas_.size(); ++i)
        if (lbSomas_[i])
            lbSomas_[i]->setCaption(formatted(Somas[i], QString::fromLatin1(spec_.colunas[i].formatoSoma)));
    // Switched on again as well as off, so the block follows the source at every run.
    for (ReportItem* item : grupo_.itens)
        item->setEnabled(source_.grupo);
    if (source_.grupo)
        fillBloco(grupo_, source_.soma, QString::fromUtf8(spec_.tituloGrupo) + " " + source_.descricao);
    fillBloco(total_, source_.somaT, QString::fromUtf8(spec_.tituloTotal));
    // Without a group the total block moves from 37 up to 7 and the first charts from 67 to 37.
    // Subtracting from the remembered tops, not the current ones, keeps a repeated run from moving
    // them further.
    const qreal subida = source_.grupo ? 0 : alturaGrupo_;
    for (auto& [item, top] : abaixoDoGrupo_)
        item->setTop(top - subida);
    const qreal px = 9; // image pixels per millimetre
    // Each pie is drawn at 828 x 630 pixels, the same proportions as its 92 x 70 frame, so
    // stretching does not distort it.
    for (size_t g = 0; g < graficos_.size(); ++g)
        graficos_[g]->setImage(rankingPie(QString::fromUtf8(spec_.graficos[g].titulo), Fatias[g],
                                          QSize(int(kGraficoLargura * px), int(kGraficoAltura * px))));
}

// Without this reset a second run would add its rows to those of the first. It also gives Somas
// and Fatias their size, which the detail callback relies on when it indexes them.
void RankingPrint::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    Qtde_Linhas = 0;
    Somas.assign(spec_.colunas.size(), db::Money());
    Fatias.assign(spec_.graficos.size(), {});
}

void RankingPrint::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base class's handler, so the spec's title is the one that stands.
    lbTitulo->setCaption(QString::fromUtf8(spec_.titulo));
}

// The spec is passed to the base constructor, which lays out the whole report from it; only the
// object name is left for the body, here and in the classes below.
TFImpABCPROD_QTD::TFImpABCPROD_QTD(const RankingSource& source, QWidget* parent)
    : RankingPrint(RankingSpec::estoque(), source, parent) {
    setObjectName("FImpABCPROD_QTD");
}

TFImpABC_cliente::TFImpABC_cliente(const RankingSource& source, QWidget* parent)
    : RankingPrint(RankingSpec::cliente(), source, parent) {
    setObjectName("FImpABC_cliente");
}

TFImpABC_cliente_est_serv::TFImpABC_cliente_est_serv(const RankingSource& source, QWidget* parent)
    : RankingPrint(RankingSpec::clienteEstServ(), source, parent) {
    setObjectName("FImpABC_cliente_est_serv");
}

TFImpABC_cliente_servico::TFImpABC_cliente_servico(const RankingSource& source, QWidget* parent)
    : RankingPrint(RankingSpec::clienteServico(), source, parent) {
    setObjectName("FImpABC_cliente_servico");
}

TFImpABC_servico::TFImpABC_servico(const RankingSource& source, QWidget* parent)
    : RankingPrint(RankingSpec::servico(), source, parent) {
    setObjectName("FImpABC_servico");
}
