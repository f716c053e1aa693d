/*
 * Lays out one slip on an A4 page and fills it from the database at the moment of printing. The
 * constructor builds the band once with empty labels and hooks DetailBand1BeforePrint, which reads
 * the row of Cod_Boleto, refuses a missing or cancelled slip, generates its bank data and then
 * writes captions, logos and barcode. Labels are found by name, and a text shown on both halves of
 * the page uses one name for two labels, while the ContactBlock lines point into Textos.
 * Cod_Boleto must be set before the band prints. The fitting rules of the instruction boxes are
 * static so that the slip editor can apply them when it posts.
 */
#include "BoletoImgU.h"

#include "ArquivoPastaU.h"
#include "CadBoletoU.h"
#include "Clock.h"
#include "CodigoBarrasI25.h"
#include "ConfiguracaoU.h"
#include "ContactBlock.h"
#include "EGeradorBoleto.h"
#include "Field.h"
#include "GlobaisRelatorioU.h"
#include "ImageItem.h"
#include "Label.h"
#include "LayoutUnits.h"
#include "ModuloU.h"
#include "PageSetup.h"
#include "PreviewU.h"
#include "QueryDataSource.h"
#include "ShapeItem.h"
#include "TGeradorBoleto.h"

#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QToolButton>

using namespace report;

namespace {

// The joins are inner, so a slip whose configuration, bank or client row is missing gives no row
// at all and is reported as not found. B.* brings the slip's own columns, among them CANCELADO,
// which is tested before printing.
const QString kSelectBoletoImg =
    "select B.*, CB.AGENCIA, CB.CEDENTE, CB.COD_CEDENTE, CB.DIGITO_CONTACORRENTE, CB.CONTACORRENTE,\n"
    "  CB.CARTEIRA, CB.MODALIDADE_CONTA, CB.CONVENIO, CB.ACEITE, CB.ESPECIE_DOC, CB.LOCAL_PAGAMENTO,\n"
    "  BB.NUM_BANCO, C.BAIRRO, C.CEP, C.CGC, C.CPF, C.EMAIL, C.ENDERECO, C.ESTADO, C.FONE1, C.NOME,\n"
    "  C.NOME_FANTASIA, C.PAIS, C.RG, C.CIDADE, C.TIPOPESSOA\n"
    "from TBL_BOLETO B\n"
    "inner join TBL_CONFBOLETO CB on (CB.CODIGO = B.CHCONFBOLETO)\n"
    "inner join TBL_BANCOBOLETO BB on (BB.CODIGO = CB.CH_BANCOBOLETO)\n"
    "inner join TBL_CLIENTE C on (C.CODIGO = B.CHCLIENTE)\n"
    "where B.CODIGO = :cod";

const QString kInstrucoesBoletoImg = QStringLiteral(
    "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do cedente.)");

constexpr qreal kLarguraBoletoImg = 195; // A4 less the 5 mm and 10 mm side margins
constexpr qreal kPontosInstrucoes = 8;
constexpr qreal kPontosInstrucoesMinimo = kSmallestPoints;

// The same font serves to measure the instructions and to draw them. If the two differed, a text
// found to fit could still overflow its box.
QFont bolFonteInstrucoes(qreal pontos) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(pontos);
    return f;
}

// A missing or null amount counts as zero, so the total can be worked out without testing each
// part.
db::Money bolDinheiro(db::Query& q, const char* nome) {
    db::Field* f = q.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsMoney() : db::Money();
}

// A null date stays an invalid QDate, which ends up as an empty caption.
QDate bolDia(db::Query& q, const char* nome) {
    db::Field* f = q.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsDate() : QDate();
}

// QMarginsF takes left, top, right, bottom: 210 - 5 - 10 leaves the 195 mm of kLarguraBoletoImg,
// so margins and width must change together.
void bolPaginaA4(PageSetup& page) {
    page.setPaper(Paper::A4);
    page.setPaperSize(210, 297);
    page.setOrientation(QPageLayout::Portrait);
    page.setMargins(QMarginsF(5, 10, 10, 10));
}

} // namespace

TfrmBoletoImg::TfrmBoletoImg(QWidget* parent)
    : TFImpModelo(parent), qryBoleto(&Modulo->Conect, &ibtPrincipal) {
    setObjectName(QStringLiteral("frmBoletoImg"));
    setWindowTitle(QStringLiteral("Imprime Boleto Laser"));
    qryBoleto.setSQL(kSelectBoletoImg);
    bolPaginaA4(Qr.pageSetup());
    // The 230 mm must hold the lowest item, the barcode, which ends at 214 + 14 = 228, and must
    // fit the 297 - 10 - 10 = 277 mm between the margins. The band has to exist before monta,
    // which adds the items to it.
    DetailBand1 = &Qr.addBand(BandKind::Detail, 230);
    monta();
    DetailBand1->setBeforePrint([this](Band&, bool&) { DetailBand1BeforePrint(); });
}

// Defined here because the header only declares TGeradorBoleto, and the unique_ptr needs the
// complete type to delete it.
TfrmBoletoImg::~TfrmBoletoImg() = default;

// ---- the page ----

Label& TfrmBoletoImg::texto(qreal x, qreal y, qreal w, qreal h, const QString& caption, int pontos,
                            bool negrito) {
    auto& l = DetailBand1->add<Label>(QRectF(x, y, w, h), caption);
    l.setFont(QFont(QStringLiteral("Arial"), pontos, negrito ? QFont::Bold : QFont::Normal));
    return l;
}

void TfrmBoletoImg::valor(qreal x, qreal y, qreal w, qreal h, const QString& nome, int pontos, bool negrito,
                          Qt::Alignment alinhamento) {
    // The label starts empty and gets its text from escreve, which looks for this name. The top
    // alignment is added here, so callers pass just the horizontal part.
    Label& l = texto(x, y, w, h, QString(), pontos, negrito);
    l.setName(nome);
    l.setAlignment(alinhamento | Qt::AlignTop);
}

// A ruled box with its label in small type at the top left.
void TfrmBoletoImg::caixa(qreal x, qreal y, qreal w, qreal h, const QString& legenda) {
    DetailBand1->add<ShapeItem>(QRectF(x, y, w, h), Shape::Rectangle, 0.5);
    // The legend takes the space from 0.5 to 3.5 mm below the top edge, which is why the values
    // start 3.5 mm down: 17.5 in the box at 14.
    if (!legenda.isEmpty()) texto(x + 1, y + 0.5, w - 2, 3, legenda, 6);
}

void TfrmBoletoImg::linha(qreal x, qreal y, qreal w) {
    // The item is 1 mm high and centred on y: a line at 95.5 takes the space from 95 to 96.
    DetailBand1->add<ShapeItem>(QRectF(x, y - 0.5, w, 1), Shape::HorizontalLine, 0.5);
}

// Positions are millimetres from the band's top left corner. The receipt runs down to the grey
// line at 110 and the compensation form from 115 to 228. No slip is known yet, so only fixed texts
// are written here, and the rest is named for later filling.
void TfrmBoletoImg::monta() {
    const qreal W = kLarguraBoletoImg;
    // Receipt of the payer.
    auto& empresa =
        DetailBand1->add<QueryImageField>(QRectF(0, 0, 40, 12), &qryDados, QStringLiteral("LOGOTIPO"));
    empresa.setName(QStringLiteral("imgEmpresa"));
    imgLogoRecibo = &DetailBand1->add<ImageItem>(QRectF(W - 40, 0, 40, 12));
    imgLogoRecibo->setName(QStringLiteral("imgLogoRecibo"));

    caixa(0, 14, 100, 9, QStringLiteral("Cedente"));
    // The block gets the address of a member of Textos that is still empty. The text arrives when
    // DetailBand1BeforePrint assigns Textos, so Textos must stay the same object while the band
    // exists.
    parte(QRectF(1, 17.5, 98, 5), 9).addRow().cell(0, QString(), ContactBlock::of(&Textos.cedente));
    caixa(100, 14, 55, 9, QStringLiteral("Agência/Código Cedente"));
    valor(101, 17.5, 53, 5, QStringLiteral("lbAgenciaCodigoCedente"));
    caixa(155, 14, 40, 9, QStringLiteral("Vencimento"));
    valor(156, 17.5, 38, 5, QStringLiteral("lbVencimento"), 9, true, Qt::AlignRight);

    caixa(0, 23, 45, 9, QStringLiteral("Número do Documento"));
    valor(1, 26.5, 43, 5, QStringLiteral("lbDocumento"));
    caixa(45, 23, 45, 9, QStringLiteral("Data do Processamento"));
    valor(46, 26.5, 43, 5, QStringLiteral("lbDataProcessamento"));
    caixa(90, 23, 55, 9, QStringLiteral("Nosso Número"));
    valor(91, 26.5, 53, 5, QStringLiteral("lbNossoNumero"));
    caixa(145, 23, 50, 9, QStringLiteral("Valor do Documento"));
    valor(146, 26.5, 48, 5, QStringLiteral("lbValor"), 9, true, Qt::AlignRight);

    const QString vazias[] = {QStringLiteral("(-) Desconto/Abatimento"),
                              QStringLiteral("(-) Outras Deduções"), QStringLiteral("(+) Mora/Multa"),
                              QStringLiteral("(+) Outros Acréscimos"), QStringLiteral("(=) Valor Cobrado")};
    // Five boxes of 39 mm fill the 195 mm exactly; the last one starts at 4 * 39 = 156.
    for (int i = 0; i < 5; ++i)
        caixa(i * 39, 32, 39, 9, vazias[i]);

    caixa(0, 41, 141, 21, QString());
    texto(1, 41.5, 60, 3.5, QStringLiteral("Dados do Sacado"), 7, true);
    texto(1, 46, 27, 4, QStringLiteral("Nome do Sacado"), 7);
    texto(1, 51, 27, 4, QStringLiteral("Endereço"), 7);
    // the payer whole within the box: smaller, then over more lines
    ContactBlock& recibo = parte(QRectF(29, 45.5, 111, 16.3), 9);
    // Three rows of 5 mm take 15 of the 16.3 mm, and the block ends at 61.8, inside the box that
    // ends at 62.
    recibo.addRow().cell(0, QString(), ContactBlock::of(&Textos.sacado));
    recibo.addRow().cell(0, QString(), ContactBlock::of(&Textos.enderecoSacado));
    recibo.addRow().cell(0, QString(), ContactBlock::of(&Textos.cepSacado));
    caixa(141, 41, 54, 21, QStringLiteral("CPF/CNPJ do Sacado"));
    valor(142, 45.5, 52, 5, QStringLiteral("lbCpfCnpj"));

    caixa(0, 62, W, 24, kInstrucoesBoletoImg);
    // The label takes its size from the constant that Instrucoes_Cabem measures with; a size
    // written here by hand could make the editor accept what the print refuses. It ends at 66 +
    // 19.5 = 85.5, inside the box that ends at 86.
    lbInstrucoesRecibo_ =
        &texto(1, 66, kCaixaInstrucoesRecibo.width(), kCaixaInstrucoesRecibo.height(), QString(), 8);
    lbInstrucoesRecibo_->setName(QStringLiteral("lbInstrucoes"));
    lbInstrucoesRecibo_->setWordWrap(true);

    texto(0, 87.5, W, 4,
          QStringLiteral("Este recibo somente terá validade com a autenticação mecânica ou acompanhado do "
                         "recibo de pagamento emitido pelo Banco."),
          6);
    texto(0, 92.5, 50, 4, QStringLiteral("Recebimento através do cheque núm."), 6);
    linha(51, 95.5, 38);
    texto(91, 92.5, 12, 4, QStringLiteral("do banco"), 6);
    linha(104, 95.5, 38);
    texto(0, 97.5, W, 4,
          QStringLiteral("Esta quitação só terá validade após o pagamento do cheque pelo banco sacado."), 6);
    texto(110, 103, 40, 4, QStringLiteral("Autenticação mecânica"), 7);
    texto(150, 103, 45, 4, QStringLiteral("- Recibo do Sacado"), 7, true);
    DetailBand1->add<ShapeItem>(QRectF(0, 110, W, 1), Shape::HorizontalLine, 0.5)
        .setPenColor(QColor(Qt::gray));

    // Compensation form.
    imgLogoFicha = &DetailBand1->add<ImageItem>(QRectF(0, 115, 40, 10));
    imgLogoFicha->setName(QStringLiteral("imgLogoFicha"));
    valor(42, 116, 26, 8, QStringLiteral("lbCodigoBancoComDigito"), 14, true, Qt::AlignHCenter);
    valor(70, 118, W - 70, 6, QStringLiteral("lbLinhaDigitavel"), 9, true, Qt::AlignRight);

    caixa(0, 126, 145, 9, QStringLiteral("Local de Pagamento"));
    valor(1, 129.5, 143, 5, QStringLiteral("lbLocalPagamento"), 8);
    caixa(145, 126, 50, 9, QStringLiteral("Vencimento"));
    // A second label with the receipt's name: one call of escreve fills both, so the two halves
    // cannot show different dates. The other repeated names work the same way.
    valor(146, 129.5, 48, 5, QStringLiteral("lbVencimento"), 9, true, Qt::AlignRight);

    caixa(0, 135, 145, 9, QStringLiteral("Cedente"));
    parte(QRectF(1, 138.5, 143, 5), 9).addRow().cell(0, QString(), ContactBlock::of(&Textos.cedente));
    caixa(145, 135, 50, 9, QStringLiteral("Agência/Código Cedente"));
    valor(146, 138.5, 48, 5, QStringLiteral("lbAgenciaCodigoCedente"), 9, false, Qt::AlignRight);

    caixa(0, 144, 30, 9, QStringLiteral("Data do Documento"));
    valor(1, 147.5, 28, 5, QStringLiteral("lbDataDocumento"));
    caixa(30, 144, 40, 9, QStringLiteral("Número do Documento"));
    valor(31, 147.5, 38, 5, QStringLiteral("lbDocumento"));
    caixa(70, 144, 25, 9, QStringLiteral("Espécie Doc."));
    valor(71, 147.5, 23, 5, QStringLiteral("lbEspecieDoc"));
    caixa(95, 144, 15, 9, QStringLiteral("Aceite"));
    valor(96, 147.5, 13, 5, QStringLiteral("lbAceite"));
    caixa(110, 144, 35, 9, QStringLiteral("Data do Processamento"));
    valor(111, 147.5, 33, 5, QStringLiteral("lbDataProcessamento"));
    caixa(145, 144, 50, 9, QStringLiteral("Nosso Número"));
    valor(146, 147.5, 48, 5, QStringLiteral("lbNossoNumero"), 9, false, Qt::AlignRight);

    caixa(0, 153, 30, 9, QStringLiteral("Uso do Banco"));
    caixa(30, 153, 20, 9, QStringLiteral("Carteira"));
    valor(31, 156.5, 18, 5, QStringLiteral("lbCarteira"));
    caixa(50, 153, 20, 9, QStringLiteral("Espécie"));
    valor(51, 156.5, 18, 5, QStringLiteral("lbEspecie"));
    caixa(70, 153, 40, 9, QStringLiteral("Quantidade"));
    caixa(110, 153, 35, 9, QStringLiteral("Valor"));
    caixa(145, 153, 50, 9, QStringLiteral("(=) Valor do Documento"));
    valor(146, 156.5, 48, 5, QStringLiteral("lbValor"), 9, true, Qt::AlignRight);

    caixa(0, 162, 145, 27, kInstrucoesBoletoImg);
    // As on the receipt, the constant gives the size; the label ends at 166 + 22.5 = 188.5, above
    // the box's lower edge at 189.
    lbInstrucoesFicha_ =
        &texto(1, 166, kCaixaInstrucoesFicha.width(), kCaixaInstrucoesFicha.height(), QString(), 8);
    lbInstrucoesFicha_->setName(QStringLiteral("lbInstrucoes"));
    lbInstrucoesFicha_->setWordWrap(true);
    caixa(145, 162, 50, 9, QStringLiteral("(-) Desconto/Abatimento"));
    caixa(145, 171, 50, 9, QStringLiteral("(+) Mora/Multa"));
    caixa(145, 180, 50, 9, QStringLiteral("(=) Valor Cobrado"));

    caixa(0, 189, W, 19, QString());
    texto(1, 189.5, 60, 3, QStringLiteral("Sacado"), 6);
    parte(QRectF(1, 192.5, 139, 4.9), 9).addRow().cell(0, QString(), ContactBlock::of(&Textos.sacado));
    texto(1, 197.5, 14, 3.5, QStringLiteral("Endereço"), 6);
    ContactBlock& ficha = parte(QRectF(16, 197.4, 124, 10.5), 8);
    // Two rows of 4.6 mm take 9.2 of the block's 10.5 mm; the block ends at 207.9 and the ruled
    // box at 208.
    ficha.setRowHeight(4.6);
    ficha.addRow().cell(0, QString(), ContactBlock::of(&Textos.enderecoSacado));
    ficha.addRow().cell(0, QString(), ContactBlock::of(&Textos.cepSacado));
    texto(142, 189.5, 52, 3, QStringLiteral("CPF/CNPJ do Sacado"), 6);
    valor(142, 192.5, 52, 5, QStringLiteral("lbCpfCnpj"));

    texto(0, 209, 22, 4, QStringLiteral("Código de Baixa"), 6);
    valor(22, 208.5, 60, 4.5, QStringLiteral("lbCodigoBaixa"), 8);
    texto(110, 209, 85, 4, QStringLiteral("Autenticação mecânica - Ficha de Compensação"), 7)
        .setAlignment(Qt::AlignRight | Qt::AlignTop);
    imgCodigoBarras = &DetailBand1->add<ImagemBarrasItem>(QRectF(0, 214, 110, 14));
    imgCodigoBarras->setName(QStringLiteral("imgCodigoBarras"));
}

// Growth is switched off because the form is fixed: a block that grew with a long name would run
// over the boxes below it.
ContactBlock& TfrmBoletoImg::parte(const QRectF& caixa, int pontos) {
    auto& bloco = DetailBand1->add<ContactBlock>(caixa);
    bloco.setGrows(false);
    bloco.setFont(QFont(QStringLiteral("Arial"), pontos));
    bloco.setRowHeight(5);
    return bloco;
}

// Goes through all items without stopping at the first match, since a name may belong to two
// labels. A name that no label has changes nothing and raises nothing, so renaming a label in
// monta means renaming it in DetailBand1BeforePrint too.
void TfrmBoletoImg::escreve(const QString& nome, const QString& caption) {
    for (const auto& item : DetailBand1->items())
        if (item->name() == nome)
            if (auto* l = dynamic_cast<Label*>(item.get())) l->setCaption(caption);
}

// ---- rules ----

const QSizeF TfrmBoletoImg::kCaixaInstrucoesRecibo(kLarguraBoletoImg - 2, 19.5);
// Each text box is 2 mm narrower than its ruled box, 195 - 2 = 193 and 145 - 2 = 143, which leaves
// 1 mm on either side.
const QSizeF TfrmBoletoImg::kCaixaInstrucoesFicha(143, 22.5);
const QString TfrmBoletoImg::kInstrucoesNaoCabem =
    QStringLiteral("As instruções não cabem no boleto impresso: encurte a Mensagem do Boleto ou use menos "
                   "linhas!");

// Tries 8, 7.5, 7 and so on and returns the first size that fits. Halves are exact in floating
// point, so the loop does reach the minimum itself and no rounding ends it one step early.
qreal TfrmBoletoImg::Pontos_Instrucoes(const QString& instrucoes, const QSizeF& caixaMm) {
    for (qreal pontos = kPontosInstrucoes; pontos >= kPontosInstrucoesMinimo; pontos -= 0.5) {
        // Measured with word wrap at the box's width, so a long instruction counts as all the
        // lines it will take on paper.
        const auto linhas = units::layOutLines(instrucoes, bolFonteInstrucoes(pontos), caixaMm.width(),
                                               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        if (units::heightOf(linhas) <= caixaMm.height()) return pontos;
    }
    return 0;
}

// Neither box stands for the other: the receipt's is wider but lower (193 x 19.5), the form's
// narrower but higher (143 x 22.5). Many short lines run out of height on the receipt first, while
// long ones wrap sooner on the form.
bool TfrmBoletoImg::Instrucoes_Cabem(const QString& instrucoes) {
    return Pontos_Instrucoes(instrucoes, kCaixaInstrucoesRecibo) > 0 &&
           Pontos_Instrucoes(instrucoes, kCaixaInstrucoesFicha) > 0;
}

QString TfrmBoletoImg::Arquivo_Logo_Banco(const QString& pasta, const QString& numBanco) {
    return Caminho_Na_Pasta(pasta, numBanco + QStringLiteral(".jpg"));
}

QImage TfrmBoletoImg::logoPadrao() {
    // A plain frame: no bank is named without its own picture.
    QImage image(400, 100, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(160, 160, 160), 3));
    // The pen is 3 wide and centred on the rectangle, so an inset of 1.5 puts the frame's outer
    // edge exactly on the picture's border.
    p.drawRect(QRectF(1.5, 1.5, 397, 97));
    return image;
}

DadosBoleto TfrmBoletoImg::dadosDaLinha(db::Query& q) {
    DadosBoleto d;
    d.leConfiguracao(q);
    d.leSacado(q);
    d.codigo = q.FieldByName(QStringLiteral("CODIGO")).AsInteger();
    d.dataDoc = bolDia(q, "DATA_DOC");
    d.dataVenc = bolDia(q, "DATA_VENC");
    d.numDoc = q.FieldByName(QStringLiteral("NUM_DOC")).AsString();
    // A value of 100.00 with a discount of 10.00 and a surcharge of 5.00 is charged as 95.00; a
    // null part counts as zero.
    d.total = bolDinheiro(q, "VALOR") - bolDinheiro(q, "DESCONTO") + bolDinheiro(q, "VL_ACRESCIMO");
    d.porcMulta = bolDinheiro(q, "PORC_MULTA");
    d.porcJuro = bolDinheiro(q, "PORC_JURO");
    d.observacao = q.FieldByName(QStringLiteral("OBSERVACAO")).AsString();
    return d;
}

// ---- printing ----

void TfrmBoletoImg::QrPreview() {
    // The base goes first, so that the A4 set below is the last word on the paper.
    TFImpModelo::QrPreview();
    // Always A4, whatever paper the settings name.
    bolPaginaA4(Qr.pageSetup());
}

void TfrmBoletoImg::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    // The button is shown only when the print has a PDF file name, and the pointer is tested
    // because there may be no preview.
    if (!Arquivo_PDF.isEmpty())
        if (TFPreview* p = preview()) p->sb_gera_boleto->setVisible(true);
}

// The query is closed and opened again at each call, so the slip is printed as it is stored now.
// The refusals all come before the first caption, logo or barcode is written; keep new checks
// above that point too.
void TfrmBoletoImg::DetailBand1BeforePrint() {
    qryBoleto.Close();
    qryBoleto.ParamByName(QStringLiteral("cod")).setAsInteger(Cod_Boleto);
    qryBoleto.Open();
    if (qryBoleto.IsEmpty()) throw EGeradorBoleto(QStringLiteral("Boleto não localizado!"));
    // cancelled since its window read it: never printed
    if (qryBoleto.FieldByName(QStringLiteral("CANCELADO")).AsString() == QLatin1String("S"))
        throw EGeradorBoleto(TFCadBoleto::Msg_Cancelado(
            Cod_Boleto, QStringLiteral("impresso"),
            qryBoleto.FieldByName(QStringLiteral("MOTIVO_CANCELAMENTO")).AsString()));
    const DadosBoleto d = dadosDaLinha(qryBoleto);
    // A new generator for each drawing, so nothing of an earlier generation can remain in it.
    gerador_ = std::make_unique<TGeradorBoleto>();
    // A refusal leaves this band, and so the page, unmade.
    Textos = TextosBoletoImg::Monta(*gerador_, d, os::Clock::today());
    // Every instruction line is printed: smaller type when they are many, never cut.
    for (Label* l : {lbInstrucoesRecibo_, lbInstrucoesFicha_}) {
        // The editor checks the fit when it posts, but a slip created from a movement list is
        // inserted directly, so the print measures again. Each label is measured on its own, and
        // the two may end with different type sizes.
        const qreal pontos = Pontos_Instrucoes(Textos.instrucoes, l->geometry().size());
        if (pontos <= 0) throw EGeradorBoleto(kInstrucoesNaoCabem);
        l->setFont(bolFonteInstrucoes(pontos));
    }
    NumeroBancario = Textos.nossoNumero;
    LinhaDigitavel = Textos.linhaDigitavel;
    CodigoBarras = Textos.codigoBarras;
    NUM_BANCO = Textos.numBanco;
    CodigoBancoComDigito = Textos.codigoBancoComDigito;

    QImage logo;
    const QString arquivo = Arquivo_Logo_Banco(
        Le_Ini(QStringLiteral("DATABASE"), QStringLiteral("PATH_IMAGEM"), QString()), NUM_BANCO);
    // No folder, no file and a picture that cannot be read all leave the image null and end in the
    // plain frame, so a missing logo does not stop the print.
    if (!arquivo.isEmpty() && QFileInfo(arquivo).isFile()) logo.load(arquivo);
    if (logo.isNull()) logo = logoPadrao();
    imgLogoRecibo->setImage(logo);
    imgLogoFicha->setImage(logo);

    escreve(QStringLiteral("lbVencimento"), Textos.vencimento);
    escreve(QStringLiteral("lbAgenciaCodigoCedente"), Textos.agenciaCodigoCedente);
    escreve(QStringLiteral("lbDocumento"), Textos.documento);
    escreve(QStringLiteral("lbDataProcessamento"), Textos.dataProcessamento);
    escreve(QStringLiteral("lbNossoNumero"), NumeroBancario);
    escreve(QStringLiteral("lbValor"), Textos.valor);
    escreve(QStringLiteral("lbInstrucoes"), Textos.instrucoes);
    escreve(QStringLiteral("lbCpfCnpj"), Textos.cpfCnpj);
    escreve(QStringLiteral("lbCodigoBancoComDigito"), CodigoBancoComDigito);
    escreve(QStringLiteral("lbLinhaDigitavel"), LinhaDigitavel);
    escreve(QStringLiteral("lbLocalPagamento"), Textos.localPagamento);
    escreve(QStringLiteral("lbDataDocumento"), Textos.dataDocumento);
    escreve(QStringLiteral("lbEspecieDoc"), Textos.especieDoc);
    escreve(QStringLiteral("lbAceite"), Textos.aceite);
    escreve(QStringLiteral("lbCarteira"), Textos.carteira);
    escreve(QStringLiteral("lbEspecie"), Textos.especie);
    // This box repeats the document number; Textos has no separate text for it.
    escreve(QStringLiteral("lbCodigoBaixa"), Textos.documento);
    imgCodigoBarras->setDigitos(CodigoBarras);
}

// The base still runs, but its answer is overwritten afterwards: the page carries the slip alone,
// without the report's title.
void TfrmBoletoImg::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    printBand = false;
}

// Suppressed in the same order as the title, after the base has had its say.
void TfrmBoletoImg::PageFooterBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::PageFooterBand1BeforePrint(band, printBand);
    printBand = false;
}

// The query stays open after the band is drawn and is closed here with the form.
void TfrmBoletoImg::FormClose() {
    TFImpModelo::FormClose();
    qryBoleto.Close();
}
