/*
 * Lays out the letter that goes to a title's debtor and fills it in when the report is about to
 * print. The constructor builds a group header with the addressee, a detail band with the message,
 * and a footer with the mailing address, all driven by a one-row data source. Labels are filled by
 * caption, address and party blocks read string members, and the e-mail, telephone and logo fields
 * are bound to qryDados. prepara has to run first: QrBeforePrint hands its stored data and mode to
 * carta_boleto::monta and spreads the results over the bands.
 */
#include "ImpCartaBoletoU.h"

#include "Band.h"
#include "Clock.h"
#include "ContactBlock.h"
#include "Frame.h"
#include "Label.h"
#include "QueryDataSource.h"
#include "ReportGroup.h"
#include "SystemDataItem.h"

#include <QFont>

using namespace report;

namespace {

QFont clFonte(int pontos, bool negrito = false) {
    return QFont(QStringLiteral("Arial"), pontos, negrito ? QFont::Bold : QFont::Normal);
}

// An invalid date prints as a blank.
QString clDataCurta(const QDate& d) {
    return d.isValid() ? d.toString("dd/MM/yyyy") : QString();
}

} // namespace

TFImpCartaBoleto::TFImpCartaBoleto(QWidget* parent) : TFImpModelo(parent), dsCarta({"CARTA"}) {
    setObjectName("FImpCartaBoleto");
    setWindowTitle("Carta Boleto");
    Qr.setTitle("Carta Boleto");
    Qr.pageSetup().setPaper(Paper::A4);
    Qr.pageSetup().setPaperSize(210, 297);
    Qr.setDataSource(&dsCarta);
    // One dummy row is enough to print the header, detail and footer once each. Installments are
    // not rows of this report; monta packs them into single strings.
    dsCarta.addRow({1});
    // The company header alone.
    for (ReportItem* i : std::initializer_list<ReportItem*>{lbTitulo, QRSysData1, QRSysData2, QRSysData3})
        i->setEnabled(false);

    const QFont texto = clFonte(10);
    const QFont negrito = clFonte(10, true);
    // The band is a parameter because the header, detail and footer all use this helper. The
    // returned reference lets the caller store the label's address in a member.
    auto rotulo = [&](Band& b, const QRectF& r, const QString& t, const QFont& f) -> Label& {
        auto& l = b.add<Label>(r, t);
        l.setFont(f);
        return l;
    };

    ReportGroup& grupo = Qr.addGroup(QStringLiteral("CARTA"));
    GroupHeaderBand1 = &grupo.setHeader(16);
    rotulo(*GroupHeaderBand1, QRectF(0, 3, 20, 5), QString::fromUtf8("À"), negrito);
    auto& destino = GroupHeaderBand1->add<ContactBlock>(QRectF(0, 9, 190, 5));
    destino.setFont(negrito);
    destino.setRowHeight(5);
    destino.addRow().cell(0, QString(), ContactBlock::of(&emitente_));

    DetailBand1 = &Qr.addBand(BandKind::Detail, 178);
    Band& d = *DetailBand1;
    lbAssunto = &rotulo(d, QRectF(0, 3, 190, 10), QString(), negrito);
    lbAssunto->setWordWrap(true);
    lbParagrafo = &rotulo(d, QRectF(0, 15, 190, 33), QString(), texto);
    lbParagrafo->setWordWrap(true);
    lbParagrafo->setAlignment(Qt::AlignJustify | Qt::AlignTop);
    lbCabecalho = &rotulo(d, QRectF(0, 50, 190, 6), QString(), negrito);
    struct Linha {
        const char* rotulo;
        // Points at the label member to fill, so the loop below can create the caption and its
        // value together and set lbNumeros, lbVencimentos and lbValores.
        Label** valor;
        qreal topo, altura;
    };
    // Rows start 14 apart and values are 13 high, leaving room for a wrapped list of installments
    // without running into the next row.
    const Linha linhas[] = {{"Duplicata Nº:", &lbNumeros, 58, 13},
                            {"Dt. Vencimento:", &lbVencimentos, 72, 13},
                            {"Valor Duplicata (R$):", &lbValores, 86, 13}};
    for (const Linha& l : linhas) {
        rotulo(d, QRectF(0, l.topo, 42, 5), QString::fromUtf8(l.rotulo), negrito);
        *l.valor = &rotulo(d, QRectF(43, l.topo, 147, l.altura), QString(), texto);
        (*l.valor)->setWordWrap(true);
    }
    // the invoice's issuer: its name smaller, then over two lines, within the rows kept for it
    auto& emissor = d.add<ContactBlock>(QRectF(0, 100, 190, 22));
    // The block has to stay within its 22 units, because lbLocalData sits at a fixed 124, just
    // below where the block ends at 122. Its three rows of 6 take 18.
    emissor.setGrows(false);
    emissor.setFont(texto);
    emissor.setCaptionFont(negrito);
    emissor.setRowHeight(6);
    emissor.addRow().cell(0, "Nota Fiscal Nº:", ContactBlock::of(&numeroNf_), 43);
    emissor.addRow().cell(0, "Emissor:", ContactBlock::of(&cliente_), 43);
    emissor.addRow().cell(0, "CNPJ:", ContactBlock::of(&cgcCliente_), 43);
    lbLocalData = &rotulo(d, QRectF(0, 124, 190, 5), QString(), texto);
    rotulo(d, QRectF(0, 136, 60, 5), "Atenciosamente,", texto);
    auto& assinatura = d.add<ContactBlock>(QRectF(0, 150, 130, 11));
    assinatura.setGrows(false);
    assinatura.setFont(texto);
    assinatura.setCaptionFont(negrito);
    assinatura.setRowHeight(5.5);
    // The representative's name is passed in the caption position with no value, so it takes the
    // bold caption font, while the company name below prints in the normal one.
    assinatura.addRow().cell(0, ContactBlock::of(&representante_), {});
    assinatura.addRow().cell(0, QString(), ContactBlock::of(&contratada_));
    rotulo(d, QRectF(0, 162, 14, 5), "Email:", negrito);
    d.add<QueryDataField>(QRectF(15, 162, 115, 5), &qryDados, QStringLiteral("EMAIL")).setFont(texto);
    rotulo(d, QRectF(0, 168, 14, 5), "Fone:", negrito);
    d.add<QueryDataField>(QRectF(15, 168, 115, 5), &qryDados, QStringLiteral("FONE1")).setFont(texto);
    auto& logo = d.add<QueryImageField>(QRectF(140, 140, 50, 35), &qryDados, QStringLiteral("LOGOTIPO"),
                                        ImageFit::Stretch);
    logo.setName("QRXDBImage2");
    logo.setFrame(Frame::all());

    GroupFooterBand1 = &grupo.setFooter(40);
    Band& r = *GroupFooterBand1;
    r.setFrame(Frame{false, true, false, false, 1, Qt::black});
    rotulo(r, QRectF(0, 2, 60, 5), QString::fromUtf8("Destinatário"), negrito);
    // the address the letter is mailed to, whole: smaller, then over more lines, the footer growing
    auto& destinatario = r.add<ContactBlock>(QRectF(0, 8, 110, 27.5));
    destinatario.setFont(texto);
    destinatario.setRowHeight(5.5);
    // Five rows of 5.5 fill the block's 27.5 units exactly. An empty part, such as a missing
    // district, still has its row added here.
    for (const QString* linha : {&emitente_, &enderecoCob_, &bairroCob_, &cepCob_, &cidadeCob_})
        destinatario.addRow().cell(0, QString(), ContactBlock::of(linha));
    const std::pair<const char*, Label**> direita[] = {
        {"Dt. Vencimento:", &lbDtVencimento}, {"Nº Nota Fiscal:", &lbNumeroNf}, {"Id:", &lbId}};
    // The step of 5.5 keeps these three captions level with the first three address rows on the
    // left.
    for (int i = 0; i < 3; ++i) {
        rotulo(r, QRectF(112, 8 + i * 5.5, 36, 5), QString::fromUtf8(direita[i].first), negrito);
        *direita[i].second = &rotulo(r, QRectF(149, 8 + i * 5.5, 41, 5), QString(), texto);
    }
}

// Stores copies of both arguments. The mode matters only to monta, where it chooses between the
// installments and the title alone.
void TFImpCartaBoleto::prepara(const carta_boleto::Dados& dados, carta_boleto::TipoCarta tipo) {
    dados_ = dados;
    tipo_ = tipo;
}

void TFImpCartaBoleto::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    using namespace carta_boleto;
    // The date is taken when the report prints, not when prepara was called, so a form left open
    // overnight dates the letter on the new day.
    const Carta c = monta(dados_, tipo_, os::Clock::today());
    emitente_ = umaLinha(dados_.emitente);
    enderecoCob_ = umaLinha(dados_.enderecoCob);
    bairroCob_ = umaLinha(dados_.bairroCob);
    cepCob_ = umaLinha(dados_.cepCob);
    cidadeCob_ = cidadeEstado(dados_.cidadeCob, dados_.estadoCob);
    numeroNf_ = umaLinha(dados_.numeroNf);
    cliente_ = umaLinha(dados_.cliente);
    cgcCliente_ = umaLinha(dados_.cgcCliente);
    representante_ = umaLinha(dados_.representante);
    contratada_ = umaLinha(dados_.contratada);
    lbAssunto->setCaption(c.assunto);
    lbParagrafo->setCaption(c.paragrafo);
    lbCabecalho->setCaption(c.cabecalho);
    lbNumeros->setCaption(c.numeros);
    lbVencimentos->setCaption(c.vencimentos);
    lbValores->setCaption(c.valores);
    lbLocalData->setCaption(c.localData);
    // This is the due date re-read with the cheque row; the dates in the detail band come from the
    // title row or its installments.
    lbDtVencimento->setCaption(clDataCurta(dados_.dtVencimentoTitulo));
    lbNumeroNf->setCaption(umaLinha(dados_.numeroNf));
    // A null code leaves the label blank.
    lbId->setCaption(dados_.codigo.isNull() ? QString() : dados_.codigo.toString());
}

void TFImpCartaBoleto::QrPreview() {
    // The base call comes first so that the A4 size set below is the last one applied.
    TFImpModelo::QrPreview();
    // The letter goes on A4 whatever paper the reports are set to.
    Qr.pageSetup().setPaper(Paper::A4);
    Qr.pageSetup().setPaperSize(210, 297);
}
