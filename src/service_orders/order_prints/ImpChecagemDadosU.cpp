/*
 * Lays out and fills the one-page vehicle check list. The constructor builds the whole form once
 * at fixed positions and keeps pointers to the labels that change. For each print, QrBeforePrint
 * reloads the query and the diagram, then DetailBand1BeforePrint turns the stored codes into
 * visible marks. The static tables tie these two stages together: the mark lists are filled in
 * table order and read back by the same index. With no row found, the marks stay off and the empty
 * form prints.
 */
#include "ImpChecagemDadosU.h"

#include "ArquivoPastaU.h"
#include "ConfiguracaoU.h"
#include "ContactBlock.h"
#include "DisplayFormat.h"
#include "GlobaisU.h"
#include "ImageItem.h"
#include "Label.h"
#include "ModuloU.h"
#include "PrintContext.h"
#include "QueryDataSource.h"
#include "ShapeItem.h"

#include <QPainter>
#include <QPainterPath>

using namespace report;

namespace {

// The order and the customer are required by inner joins, while the vehicle and the inspector are
// optional, so a check list lacking either still prints. TBL_CLIENTE is joined twice, hence the
// CLIENTE and VISTORIADOR aliases.
const QString kSelectChecagem =
    "select CH.*, O.CODIGO as OS, O.KM, O.DATAIN, C.NOME_FANTASIA as CLIENTE, C.ENDERECO, C.CPF, C.CGC,\n"
    "  C.RG, C.FONE1, V.PLACA, V.FABRICANTE, V.MODELO, V.ANOMOD, V.COR, V.CHASSI,\n"
    "  I.NOME_FANTASIA as VISTORIADOR\n"
    "from TBL_CHECAGEM CH\n"
    "join TBL_OS O on O.CODIGO = CH.CH_COD_OS\n"
    "join TBL_CLIENTE C on C.CODIGO = O.CHCLIENTE\n"
    "left join TBL_VEICULO V on V.CODIGO = O.CHVEICULO\n"
    "left join TBL_CLIENTE I on I.CODIGO = CH.CH_COD_MEC_VISTORIA\n"
    "where CH.COD_CHECAGEM = :cod";

const QString kArquivoImagem = "checkmecanica.jpg";

// Height of one text row. The section tops are fixed numbers, so a larger value makes rows run
// into the next heading: the six state rows step by 4.5 from 77 and end at 104, just where the
// next caption starts.
constexpr qreal kRow = 4.2;

// One caption and the query column it shows. The format is used only by the customer block; the
// other tables leave it empty.
struct Campo {
    const char* titulo;
    const char* campo;
    const char* formato;
};

// Printed in this order, one row each. The 15 rows take 63 of the block's 66 units, so one more
// would not fit at full size.
const Campo kClienteImpChecagemDados[] = {
    {"Cliente:", "CLIENTE", ""}, {"Endereço:", "ENDERECO", ""},
    {"CPF:", "CPF", ""},         {"RG:", "RG", ""},
    {"CNPJ:", "CGC", ""},        {"Telefone:", "FONE1", ""},
    {"O.S:", "OS", ""},          {"Data:", "DATAIN", "dd/MM/yyyy"},
    {"Km:", "KM", ""},           {"Placa:", "PLACA", ""},
    {"Modelo:", "MODELO", ""},   {"Fabricante:", "FABRICANTE", ""},
    {"Ano/Mod:", "ANOMOD", ""},  {"Cor:", "COR", ""},
    {"Chassi:", "CHASSI", ""},
};

const Campo kEstado[] = {{"Lado Direito:", "LD_DIREITO", ""}, {"Lado Esquerdo:", "LD_ESQUERDO", ""},
                         {"Dianteira:", "DIANTEIRA", ""},     {"Traseira:", "TRASEIRA", ""},
                         {"Superior:", "SUPERIOR", ""},       {"Interior:", "INTERIOR", ""}};

// The position of a tyre here is its index in MarcasPneus.
const Campo kPneus[] = {{"Dianteiro Direito:", "PNEU_DIANTDIR", ""},
                        {"Dianteiro Esquerdo:", "PNEU_DIANTESQ", ""},
                        {"Traseiro Direito:", "PNEU_TRASDIR", ""},
                        {"Traseiro Esquerdo:", "PNEU_TRASESQ", ""},
                        {"Estep:", "PNEU_ESTEPE", ""}};
// The column order of the marks; the constructor's legend and the loops up to 4 must match it.
const QStringList kNotas = {"O", "B", "M", "R"};

// Stored levels, paired by index with the words in kPalavrasNivel: "25" belongs to "1/4".
const QStringList kNiveis = {"0", "25", "50", "75", "100"};
const QStringList kPalavrasNivel = {"Vazio", "1/4", "1/2", "3/4", "Cheio"};

// The position of an accessory here is its index in MarcasAcessorios, so entries can be added
// without touching the print code, as long as the grid still ends above the notes at 180.
const Campo kAcessorios[] = {{"Documentos", "DOCUMENTOS", ""},
                             {"Manual", "MANUAL_C", ""},
                             {"Macaco", "MACACO", ""},
                             {"Extintor", "EXTINTOR", ""},
                             {"Chave Roda", "CHAVERODA", ""},
                             {"Antena", "ANTENA", ""},
                             {"Tapete", "TAPETE", ""},
                             {"Som (CD/DVD/Toca Fitas)", "SOM", ""},
                             {"Caixa de Som (Subwoofer)", "CAIXASOM", ""},
                             {"Triângulo de Sinalização", "TRIANGULO", ""},
                             {"Disqueteira", "DISQUETEIRA", ""},
                             {"Amplificador", "AMPLIFICADOR", ""},
                             {"Calotas", "CALOTAS", ""}};

QFont arial(int points, bool bold = false) {
    return QFont(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
}

// Returns the label so that callers can align it or keep its address for changes at print time.
Label& caption(Band& band, qreal left, qreal top, qreal width, const QString& text, bool bold = false,
               int points = 8) {
    auto& l = band.add<Label>(QRectF(left, top, width, kRow), text);
    l.setFont(arial(points, bold));
    return l;
}

} // namespace

TFImpChecagemDados::TFImpChecagemDados(QWidget* parent)
    : TFImpModelo(parent), qryChecagem(&Modulo->Conect, &ibtPrincipal) {
    setObjectName("FImpChecagemDados");
    Tag = kScreen;
    Qr.setTitle(QStringLiteral("Check-List"));
    qryChecagem.setSQL(kSelectChecagem);
    QRXDBImage1->setEnabled(false);
    qr_nomemp->setEnabled(false);

    DetailBand1 = &Qr.addBand(BandKind::Detail, 232);
    Band& b = *DetailBand1;
    // The print flag is not passed on, so the handler only fills in values and cannot suppress the
    // band.
    b.setBeforePrint([this](Band&, bool&) { DetailBand1BeforePrint(); });

    // Left empty here; DetailBand1BeforePrint sets the text.
    lbSistema = &caption(b, 0, 0, 190, QString(), true, 10);
    lbSistema->setName("lbSistema");

    // Diagram with its legend, the customer and vehicle beside it.
    imgVeiculo = &b.add<ImageItem>(QRectF(0, 6, 95, 60), ImageFit::Stretch);
    imgVeiculo->setName("imgVeiculo");
    caption(b, 5, 67, 25, "Batido");
    caption(b, 35, 67, 25, "Riscado");
    caption(b, 65, 67, 25, "Quebrado");
    // a real-length name or address smaller, then over more lines, down to "Estado do Automóvel"
    auto& cliente = b.add<ContactBlock>(QRectF(99, 6, 91, 66));
    // The block keeps its height, because everything below it stands at a fixed position.
    cliente.setGrows(false);
    cliente.setFont(arial(8));
    cliente.setCaptionFont(arial(8, true));
    cliente.setRowHeight(kRow);
    for (const Campo& c : kClienteImpChecagemDados) {
        const QString campo = QString::fromLatin1(c.campo);
        const QString formato = QString::fromLatin1(c.formato);
        cliente.addRow().cell(
            0, QString::fromUtf8(c.titulo),
            [this, campo, formato](const PrintContext& context) {
                return DisplayFormat::format(queryFieldValue(&qryChecagem, campo), formato, context.locale());
            },
            21);
    }
    qreal y = 6;

    // Body.
    caption(b, 0, 72, 100, "Estado do Automóvel", true, 9);
    y = 77;
    for (const Campo& c : kEstado) {
        caption(b, 0, y, 25, QString::fromUtf8(c.titulo), true);
        b.add<QueryDataField>(QRectF(25, y, 165, kRow), &qryChecagem, QString::fromLatin1(c.campo))
            .setFont(arial(8));
        // A rule under each value gives the blank form a line to write on.
        b.add<ShapeItem>(QRectF(25, y + kRow - 0.5, 165, 0.5), Shape::HorizontalLine, 0.3);
        y += kRow + 0.3;
    }
    caption(b, 0, 104, 100, "Obs. Estado do Automóvel", true);
    auto& obsEstado = b.add<QueryDataField>(QRectF(0, 108.5, 190, 9), &qryChecagem, "OBS_ESTADO_VEICULO");
    obsEstado.setFont(arial(8));
    obsEstado.setWordWrap(true);
    obsEstado.setFrame(Frame{true, true, true, true, 0.5, Qt::black});

    // Tyres and their legend.
    caption(b, 0, 120, 60, "Estado dos Pneus", true, 9);
    for (int n = 0; n < 4; ++n)
        caption(b, 34 + n * 8, 120, 6, kNotas[n], true).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    y = 125;
    for (const Campo& c : kPneus) {
        caption(b, 0, y, 34, QString::fromUtf8(c.titulo), true);
        QList<Label*> marcas;
        for (int n = 0; n < 4; ++n) {
            // The box is permanent and only the "X" over it is switched. Both share a centre: for
            // the first column the box spans 35 to 39 and the label 34 to 40, each centred on 37.
            auto& box = b.add<ShapeItem>(QRectF(34 + n * 8 + 1, y, 4, kRow - 0.3), Shape::Rectangle, 0.5);
            (void)box;
            Label& x = caption(b, 34 + n * 8, y, 6, "X", true);
            x.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            marcas << &x;
        }
        MarcasPneus << marcas;
        y += kRow + 0.3;
    }
    caption(b, 72, 120, 26, "Legenda Pneus", true);
    const char* legenda[] = {"O - Ótimo", "B - Bom", "M - Médio", "R - Ruim"};
    for (int n = 0; n < 4; ++n)
        caption(b, 72, 125 + n * kRow, 26, QString::fromUtf8(legenda[n]));

    // Fuel: the stored level's word is replaced by "X".
    caption(b, 100, 120, 90, "Nível Combustível", true, 9);
    // Five cells 16 wide in steps of 18: the last starts at 172 and ends at 188, within the 190
    // width.
    for (int n = 0; n < 5; ++n) {
        Label& l = caption(b, 100 + n * 18, 126, 16, kPalavrasNivel[n], true, 9);
        l.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l.setFrame(Frame{true, true, true, true, 0.5, Qt::black});
        Combustivel << &l;
    }

    // Accessories.
    caption(b, 0, 150, 100, "Acessórios do Automóvel", true, 9);
    int n = 0;
    for (const Campo& c : kAcessorios) {
        // Three columns, filled row by row; n / 3 is a whole-number division on purpose. SOM, at
        // index 7, goes to column 1 of row 2: left 64, top 164.4.
        const qreal left = (n % 3) * 64;
        const qreal top = 155 + (n / 3) * (kRow + 0.5);
        b.add<ShapeItem>(QRectF(left, top + 0.2, 4, kRow - 0.6), Shape::Rectangle, 0.5);
        Label& x = caption(b, left - 1, top, 6, "X", true);
        x.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        MarcasAcessorios << &x;
        caption(b, left + 6, top, 56, QString::fromUtf8(c.titulo));
        ++n;
    }

    caption(b, 0, 180, 95, "Obs. Acessórios", true);
    auto& obsAcessorios = b.add<QueryDataField>(QRectF(0, 184.5, 190, 9), &qryChecagem, "OBS_ACESSORIOS");
    obsAcessorios.setFont(arial(8));
    obsAcessorios.setWordWrap(true);
    obsAcessorios.setFrame(Frame{true, true, true, true, 0.5, Qt::black});
    caption(b, 0, 195, 95, "Obs. Gerais", true);
    auto& obsGerais = b.add<QueryDataField>(QRectF(0, 199.5, 190, 9), &qryChecagem, "OBS_DEFEITOS");
    obsGerais.setFont(arial(8));
    obsGerais.setWordWrap(true);
    obsGerais.setFrame(Frame{true, true, true, true, 0.5, Qt::black});

    // Signatures.
    b.add<ShapeItem>(QRectF(0, 218, 85, 1), Shape::HorizontalLine, 0.5);
    caption(b, 0, 219.5, 85, "Ass. Cliente").setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // the two names smaller, then on a second line, above the band's end
    auto& assinante = b.add<ContactBlock>(QRectF(0, 225, 90, 7));
    assinante.setGrows(false);
    assinante.setFont(arial(8));
    assinante.setCaptionFont(arial(8, true));
    assinante.setRowHeight(kRow);
    assinante.addRow().cell(0, "Cliente:", ContactBlock::queryField(&qryChecagem, "CLIENTE"), 14);
    b.add<ShapeItem>(QRectF(105, 218, 85, 1), Shape::HorizontalLine, 0.5);
    auto& vistoria = b.add<ContactBlock>(QRectF(105, 219.5, 85, 12));
    vistoria.setName("lbVistoria");
    vistoria.setGrows(false);
    vistoria.setFont(arial(8));
    vistoria.setRowHeight(kRow);
    vistoria.setAlignment(Qt::AlignHCenter);
    // Given the member's address, not its text, because the name is only known once
    // DetailBand1BeforePrint has run.
    vistoria.addRow().cell(0, QString(), ContactBlock::of(&vistoriador_));
}

QString TFImpChecagemDados::Arquivo_Imagem(const QString& folder) {
    return Arquivo_Na_Pasta(folder, kArquivoImagem);
}

// Drawn at 760 × 480, the same proportion as the 95 × 60 item on the page, so stretching does not
// distort it.
QImage TFImpChecagemDados::builtInDiagram() {
    // Top view of a car between its two side views, in outline.
    QImage image(760, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(Qt::NoBrush);
    // Draws one side view below the given top. The left-facing one is mirrored by x → 760 − x,
    // which maps the body's 60 to 700 onto itself; save and restore keep the mirror from affecting
    // later drawing.
    auto side = [&p](qreal top, bool facingRight) {
        QPainterPath body;
        const qreal l = 60, r = 700;
        body.moveTo(l, top + 110);
        body.lineTo(l, top + 70);
        body.quadTo(l + 10, top + 55, l + 120, top + 50);
        body.lineTo(l + 210, top + 10);
        body.lineTo(l + 420, top + 10);
        body.lineTo(l + 520, top + 50);
        body.quadTo(r - 10, top + 58, r, top + 80);
        body.lineTo(r, top + 110);
        body.closeSubpath();
        p.save();
        if (!facingRight) {
            p.translate(760, 0);
            p.scale(-1, 1);
        }
        p.drawPath(body);
        p.drawLine(QPointF(l + 215, top + 18), QPointF(l + 215, top + 50));
        p.drawLine(QPointF(l + 320, top + 12), QPointF(l + 320, top + 110));
        p.drawEllipse(QPointF(l + 130, top + 110), 34, 34);
        p.drawEllipse(QPointF(l + 510, top + 110), 34, 34);
        p.restore();
    };
    side(10, true);
    side(320, false);
    // Top view.
    const QRectF top(90, 170, 580, 140);
    p.drawRoundedRect(top, 50, 50);
    p.drawRoundedRect(QRectF(250, 190, 260, 100), 20, 20);
    p.drawLine(QPointF(330, 190), QPointF(330, 290));
    p.drawLine(QPointF(430, 190), QPointF(430, 290));
    // Four wheels astride the body's edges at 170 and 310: each pair starts 10 above its edge and
    // ends 10 below.
    for (qreal x : {170.0, 590.0})
        for (qreal yy : {160.0, 300.0})
            p.drawRect(QRectF(x - 30, yy, 60, 20));
    // The painter must let go of the image before it is returned.
    p.end();
    return image;
}

// Empty when the query is closed or has no row, which is what leaves a blank form unmarked.
// Trimming lets codes padded with spaces match the tables.
QString TFImpChecagemDados::texto(const QString& field) {
    if (!qryChecagem.Active() || qryChecagem.IsEmpty()) return {};
    return qryChecagem.FieldByName(field).AsString().trimmed();
}

void TFImpChecagemDados::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    // Reopened for each print, so a changed Cod_Checagem or newly stored data takes effect.
    qryChecagem.Close();
    qryChecagem.ParamByName("cod").setValue(Cod_Checagem);
    qryChecagem.Open();
    QImage imagem;
    const QString arquivo =
        Arquivo_Imagem(Le_Ini(QStringLiteral("DATABASE"), QStringLiteral("PATH_IMAGEM"), QString()));
    if (!arquivo.isEmpty()) imagem.load(arquivo);
    // A picture that is absent or cannot be loaded leaves the image null, and the built-in drawing
    // takes its place.
    imgVeiculo->setImage(imagem.isNull() ? builtInDiagram() : imagem);
}

void TFImpChecagemDados::TitleBand1BeforePrint(Band& band, bool& printBand) {
    // The base runs first so that the caption set here is the one that stays.
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(QStringLiteral("Check-List"));
}

void TFImpChecagemDados::DetailBand1BeforePrint() {
    lbSistema->setCaption(Nome_Sistema_Curto + " - Vistoria (Check-List)");
    const QString vistoriador = texto("VISTORIADOR");
    // Chosen by the stored key, not by the name: the generic text appears only when no inspector
    // was recorded.
    vistoriador_ =
        !texto("CH_COD_MEC_VISTORIA").isEmpty() ? vistoriador : QStringLiteral("Responsável Vistoria");
    // A stored "B" for the first tyre enables only MarcasPneus[0][1]. An empty or unknown grade
    // matches nothing and leaves that tyre's four boxes open.
    for (int t = 0; t < MarcasPneus.size(); ++t) {
        const QString nota = texto(QString::fromLatin1(kPneus[t].campo));
        for (int n = 0; n < 4; ++n)
            MarcasPneus[t][n]->setEnabled(nota == kNotas[n]);
    }
    const QString nivel = texto("COMBUSTIVEL");
    // Each caption is rewritten on every print, so an "X" from an earlier check list does not
    // remain. With "50" the cells read Vazio, 1/4, X, 3/4, Cheio; with no level all five words
    // stay for marking by hand.
    for (int n = 0; n < Combustivel.size(); ++n)
        Combustivel[n]->setCaption(nivel == kNiveis[n] ? QStringLiteral("X") : kPalavrasNivel[n]);
    // Only an exact "S" shows the mark; an empty value counts as absent.
    for (int n = 0; n < MarcasAcessorios.size(); ++n)
        MarcasAcessorios[n]->setEnabled(texto(QString::fromLatin1(kAcessorios[n].campo)) ==
                                        QLatin1String("S"));
}
