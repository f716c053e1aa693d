/*
 * Lays out the postal return receipt as one fixed detail band and fills in its variable texts just
 * before printing. The constructor places the boxes, captions and address blocks once, at absolute
 * positions within a band 190 wide and 152 high. The address blocks are tied to string members and
 * to columns of qryDados, so the layout exists before there is data. prepara must store the
 * title's data before the report runs, because QrBeforePrint derives the printed strings from that
 * copy.
 */
#include "ImpArcorreiosU.h"

#include "Band.h"
#include "ContactBlock.h"
#include "Field.h"
#include "Frame.h"
#include "ImageItem.h"
#include "Label.h"
#include "QRRotuloGiradoU.h"
#include "QueryDataSource.h"
#include "ShapeItem.h"
#include "SystemDataItem.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <array>

using namespace report;

namespace {

QFont clArFonte(int pontos, bool negrito = false) {
    return QFont(QStringLiteral("Arial"), pontos, negrito ? QFont::Bold : QFont::Normal);
}

// A closed or empty query, or a column that does not exist, gives an empty string, so the receipt
// can print without the company row.
QString clArCampo(db::Query& q, const char* campo) {
    if (!q.Active() || q.IsEmpty()) return {};
    db::Field* f = q.FindField(campo);
    return f ? f->AsString() : QString();
}

} // namespace

TFImpArcorreios::TFImpArcorreios(QWidget* parent) : TFImpModelo(parent), dsAr({"AR"}) {
    setObjectName("FImpArcorreios");
    setWindowTitle("AR Correios");
    Qr.setTitle("AR Correios");
    Qr.setDataSource(&dsAr);
    // The data source holds a single dummy row, which makes the detail band print once; the real
    // contents do not come from it.
    dsAr.addRow({1});
    TitleBand1->setEnabled(false);

    DetailBand1 = &Qr.addBand(BandKind::Detail, 152);
    Band& b = *DetailBand1;
    b.setFrame(Frame::all());
    const QFont legenda = clArFonte(6, true);
    const QFont texto = clArFonte(9);
    auto caixa = [&b](const QRectF& r) { b.add<ShapeItem>(r, Shape::Rectangle, 1); };
    // Returns the new label by reference so that callers can chain alignment or word wrap, or keep
    // its address as lbConteudo does.
    auto rotulo = [&b](const QRectF& r, const QString& t, const QFont& f) -> Label& {
        auto& l = b.add<Label>(r, t);
        l.setFont(f);
        return l;
    };

    // header
    rotulo(QRectF(2, 3, 40, 6), "AVISO DE", clArFonte(12, true));
    rotulo(QRectF(2, 10, 40, 6), "RECEBIMENTO", clArFonte(12, true));
    rotulo(QRectF(44, 3, 16, 13), "AR", clArFonte(24, true));
    // The 20 by 17 area has the same proportions as the 200 by 170 picture from figura, so
    // stretching does not distort it. Change both together.
    auto& figuraItem = b.add<ImageItem>(QRectF(62, 2, 20, 17), ImageFit::Stretch);
    figuraItem.setImage(figura());
    caixa(QRectF(85, 0, 105, 22));
    rotulo(QRectF(86, 16, 103, 4), QString::fromUtf8("(CÓDIGO DE BARRAS OU Nº DE REGISTRO DO OBJETO)"),
           legenda)
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // recipient
    caixa(QRectF(0, 22, 172, 33));
    rotulo(QRectF(2, 23, 80, 4), QString::fromUtf8("DESTINATÁRIO"), legenda);
    // Both address blocks share this shape: three full rows, then a fourth that holds the postal
    // code with the city starting at 31. The sources receive the addresses of members that are
    // still empty here and get their text in QrBeforePrint.
    auto endereco = [&b, &texto](qreal top, const std::array<ContactBlock::Source, 5>& linhas) {
        auto& bloco = b.add<ContactBlock>(QRectF(2, top, 168, 27));
        // The form around the block is fixed, so it must not grow. Four rows of 5.5 take 22 of its
        // 27 units.
        bloco.setGrows(false);
        bloco.setFont(texto);
        bloco.setRowHeight(5.5);
        for (int i = 0; i < 3; ++i)
            bloco.addRow().cell(0, QString(), linhas[i]);
        bloco.addRow().cell(0, QString(), linhas[3]).cell(31, QString(), linhas[4]);
    };
    endereco(28, {ContactBlock::of(&destinatario_), ContactBlock::of(&enderecoCob_),
                  ContactBlock::of(&bairroCob_), ContactBlock::of(&cepCob_), ContactBlock::of(&cidadeCob_)});

    // return address, beside the note of the glue area
    caixa(QRectF(0, 55, 172, 35));
    rotulo(QRectF(2, 56, 100, 4), QString::fromUtf8("ENDEREÇO PARA DEVOLUÇÃO DO AR"), legenda);
    // Company columns are bound directly by name. The city goes through cidadeEmpresa_ instead,
    // because it joins two columns, CIDADE and UF.
    auto empresa = [this](const char* campo) { return ContactBlock::queryField(&qryDados, campo); };
    endereco(61, {empresa("RAZAOSOCIAL"), empresa("ENDERECO"), empresa("BAIRRO"), empresa("CEP"),
                  ContactBlock::of(&cidadeEmpresa_)});
    // This box runs down the side of both address boxes: their heights, 33 and 35, add up to its
    // 68.
    caixa(QRectF(172, 22, 18, 68));
    lbCola = &b.add<TQRRotuloGirado>(QRectF(177, 24, 8, 64), QString::fromUtf8("(ÁREA DE COLA NO VERSO)"),
                                     clArFonte(8, true));
    // The label area is 8 wide and 64 high, so the text has to be turned to run along its length.
    lbCola->setAngle(90);
    lbCola->Transparent = true;

    // delivery attempts, content and return reasons
    caixa(QRectF(0, 90, 63, 25));
    rotulo(QRectF(2, 91, 60, 4), "TENTATIVAS DE ENTREGA", legenda);
    const char* const tentativas[] = {"1ª", "2ª", "3ª"};
    for (int i = 0; i < 3; ++i) {
        rotulo(QRectF(2, 97 + i * 5.5, 6, 4), QString::fromUtf8(tentativas[i]), clArFonte(7));
        rotulo(QRectF(8, 97 + i * 5.5, 54, 4), "_______/_______/_______   ______:______h", clArFonte(7));
    }
    caixa(QRectF(63, 90, 64, 25));
    rotulo(QRectF(65, 91, 61, 6), QString::fromUtf8("DECLARAÇÃO DE CONTEÚDO (SUJEITO À VERIFICAÇÃO)"),
           legenda)
        .setWordWrap(true);
    lbConteudo = &rotulo(QRectF(65, 99, 61, 15), QString(), clArFonte(7));
    lbConteudo->setWordWrap(true);
    caixa(QRectF(127, 90, 63, 25));
    rotulo(QRectF(129, 91, 60, 4), QString::fromUtf8("MOTIVO DE DEVOLUÇÃO"), legenda);
    const char* const motivos[] = {"Mudou-se",
                                   "Endereço insuficiente",
                                   "Não existe o número",
                                   "Desconhecido",
                                   "Recusado",
                                   "Não procurado",
                                   "Ausente",
                                   "Falecido",
                                   "Outros"};
    for (int i = 0; i < 9; ++i) {
        // The first five reasons fill the left column and the other four the right one. For i = 4
        // the box is at x 129, y 110.4 and ends at 113.4, inside the frame that closes at 115; i =
        // 5 starts again at x 160, y 96.
        const qreal x = i < 5 ? 129 : 160;
        const qreal y = 96 + (i % 5) * 3.6;
        caixa(QRectF(x, y, 3, 3));
        rotulo(QRectF(x, y, 3, 3), QString::number(i + 1), clArFonte(6))
            .setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        rotulo(QRectF(x + 3.5, y - 0.2, 27, 3.4), QString::fromUtf8(motivos[i]), clArFonte(6));
    }

    // signatures, dates and stamps
    const struct {
        QRectF r;
        // A null second entry marks a one-line caption and ends the caption loop below.
        const char* linhas[2];
    } campos[] = {{QRectF(0, 115, 95, 12), {"ASSINATURA DO RECEBEDOR", nullptr}},
                  {QRectF(95, 115, 40, 12), {"DATA DE ENTREGA", nullptr}},
                  {QRectF(0, 127, 95, 12), {"NOME LEGÍVEL DO RECEBEDOR", nullptr}},
                  {QRectF(95, 127, 40, 12), {"Nº DOC. DE IDENTIDADE", nullptr}},
                  {QRectF(0, 139, 45, 13), {"DATA DE POSTAGEM", nullptr}},
                  {QRectF(45, 139, 50, 13), {"UNIDADE DE POSTAGEM", nullptr}},
                  {QRectF(95, 139, 40, 13), {"RUBRICA E MATRÍCULA DO", "CARTEIRO"}},
                  {QRectF(135, 115, 55, 37), {"CARIMBO", "UNIDADE DE ENTREGA"}}};
    for (const auto& c : campos) {
        caixa(c.r);
        for (int i = 0; i < 2 && c.linhas[i]; ++i)
            rotulo(QRectF(c.r.left() + 2, c.r.top() + 1 + i * 3, c.r.width() - 3, 3),
                   QString::fromUtf8(c.linhas[i]), legenda);
    }
}

// Keeps a copy, so the caller's Dados may go away or change before printing. Nothing on the report
// changes until QrBeforePrint runs.
void TFImpArcorreios::prepara(const carta_boleto::Dados& dados) {
    dados_ = dados;
}

QImage TFImpArcorreios::figura() {
    QImage img(200, 170, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 8));
    const QRect envelope(12, 30, 176, 120);
    p.drawRect(envelope);
    p.drawLine(envelope.topLeft(), QPoint(100, 100));
    p.drawLine(envelope.topRight(), QPoint(100, 100));
    return img;
}

// The title's texts are rebuilt from dados_ on each run, so one form can print another title after
// a new prepara call.
void TFImpArcorreios::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    using namespace carta_boleto;
    destinatario_ = umaLinha(dados_.emitente);
    enderecoCob_ = umaLinha(dados_.enderecoCob);
    bairroCob_ = umaLinha(dados_.bairroCob);
    cepCob_ = umaLinha(dados_.cepCob);
    // The leading "- " separates the city from the postal code printed on the same row, as in "CEP
    // - city - state". The company's city below follows the same pattern.
    cidadeCob_ = "- " + cidadeEstado(dados_.cidadeCob, dados_.estadoCob);
    cidadeEmpresa_ = "- " + cidadeEstado(clArCampo(qryDados, "CIDADE"), clArCampo(qryDados, "UF"));
    lbConteudo->setCaption(conteudoAr(dados_));
}
