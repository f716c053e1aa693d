/*
 * Builds what the borderô prints have in common and fills it from one BorderoImpressao. The
 * constructor fixes the usable width and binds the report to the borderô source; a derived
 * constructor then lays out its bands with texto(), valor(), secaoItens() and assinaturas().
 * Labels made by valor() start empty and are noted with their field, so prepara() has to run
 * before the preview for them to show anything. prepara() loads the three sources, writes the
 * noted labels and ends with preparado(), where a print sets what depends on several values.
 */
#include "ImpBorderoBaseU.h"

#include "Band.h"
#include "ContactBlock.h"
#include "DataField.h"
#include "GlobaisRelatorioU.h"
#include "Label.h"
#include "Money.h"
#include "PreviewU.h"
#include "ShapeItem.h"
#include "SubDetail.h"
#include "SystemDataItem.h"

#include <QLocale>
#include <QToolButton>

using namespace report;

// `largura` is the right edge the layouts count on: the last column of the portrait items section
// ends at 160 + 30 = 190, that of the landscape title list at 241 + 36 = 277. It is const, so a
// print keeps one orientation for its whole life.
TFImpBorderoBase::TFImpBorderoBase(const QString& titulo, const QString& tipo, bool paisagem, QWidget* parent)
    : TFImpModelo(parent), dsBordero(BorderoImpressao::camposCabecalho()),
      dsTitulos(BorderoImpressao::camposTitulos()), dsItens(BorderoImpressao::camposItens()),
      largura(paisagem ? 277 : 190), fonte("Arial", 9), negrito("Arial", 9, QFont::Bold), titulo_(titulo),
      tipo_(tipo) {
    setWindowTitle(titulo);
    Qr.setTitle(titulo);
    if (paisagem) {
        // The date, time and page labels and the footer go to the right edge of the wider page.
        Qr.pageSetup().setOrientation(QPageLayout::Landscape);
        // Each label keeps its own width and moves until its right side meets `largura`.
        for (SystemDataItem* item : {QRSysData1, QRSysData2, QRSysData3})
            item->setLeft(largura - item->geometry().width());
        lbTitulo->setWidth(largura - lbTitulo->geometry().left() - 42);
        QRXShape5->setWidth(largura);
        lbRodape->setWidth(largura);
    }
    // The source holds one row after prepara(), so the detail band prints once per borderô; titles
    // and items repeat through their own sub-details.
    Qr.setDataSource(&dsBordero);
    DetailBand1 = &Qr.addBand(BandKind::Detail, 10);
}

// Can be called again on the same print: the sources are cleared before loading and the captions
// overwritten. The rows carry no field names, so their values must keep the order of the
// camposCabecalho(), camposTitulos() and camposItens() lists given in the constructor.
void TFImpBorderoBase::prepara(const BorderoImpressao& dados) {
    dados_ = dados;
    dsBordero.clear();
    dsBordero.addRow(dados.linhaCabecalho());
    dsTitulos.clear();
    for (const QVariantList& l : dados.titulos)
        dsTitulos.addRow(l);
    dsItens.clear();
    for (const QVariantList& l : dados.itens)
        dsItens.addRow(l);
    // A field absent from the header map yields an invalid QVariant, which formata() turns into an
    // empty text; the label then shows its prefix alone.
    for (const Preenchido& p : preenchidos_)
        p.label->setCaption(p.prefixo + formata(dados.cabecalho.value(p.campo)));
    // Last, because the overrides read dados_ and may change labels or columns that must already
    // reflect the new data.
    preparado();
}

// The stored type picks the format, not the field name: a rate held as double 0.0041 prints as
// "0,004100", while an amount must arrive as db::Money to get two decimals. Types not tested here,
// such as integers and strings, fall through to QVariant's own text.
QString TFImpBorderoBase::formata(const QVariant& v) {
    if (v.userType() == qMetaTypeId<db::Money>()) return v.value<db::Money>().toString(2);
    if (v.userType() == QMetaType::Double)
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 6);
    if (v.userType() == QMetaType::QDate) return v.toDate().toString("dd/MM/yyyy");
    return v.toString();
}

void TFImpBorderoBase::QrPreview() {
    TFImpModelo::QrPreview();
    // These two globals identify the print for the preview's PDF button; a header without CODIGO
    // leaves Cod_Bordero at 0.
    Tipo_Relatorio_Bordero = tipo_;
    Cod_Bordero = dados_.cabecalho.value("CODIGO").toInt();
    if (TFPreview* p = preview()) p->sb_gera_bordero->setVisible(true);
}

void TFImpBorderoBase::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base handler, so this print's title is the one that stands.
    lbTitulo->setCaption(titulo_);
}

// The box is one line high, 4.5; a caller with longer text enlarges it through the returned
// reference, as it does to change the font.
Label& TFImpBorderoBase::texto(Band& band, qreal x, qreal y, qreal w, const QString& t, bool emNegrito,
                               Qt::Alignment alinhamento) {
    auto& l = band.add<Label>(QRectF(x, y, w, 4.5), t);
    l.setFont(emNegrito ? negrito : fonte);
    l.setAlignment(alinhamento | Qt::AlignTop);
    return l;
}

Label& TFImpBorderoBase::valor(Band& band, qreal x, qreal y, qreal w, const QString& campo,
                               Qt::Alignment alinhamento, const QString& prefixo) {
    Label& l = texto(band, x, y, w, QString(), false, alinhamento);
    // a real-length name prints smaller rather than past its box
    l.setShrinkToFit(6);
    // The label's address is kept and written to on every prepara(), so the label must stay in its
    // band as long as this object lives.
    preenchidos_.append({&l, campo, prefixo});
    return l;
}

void TFImpBorderoBase::secaoItens(const QString& titulo, bool tituloNegritoGrande) {
    SubDetail& itens = Qr.addSubDetail(&dsItens, 4.5);
    // Without items the heading and the five totals still print, as the totals come from the
    // borderô's header and not from the rows.
    itens.setPrintIfEmpty(true);
    Band& cab = itens.setHeader(13);
    Label& t = texto(cab, 0, 1.5, largura, titulo, true);
    if (tituloNegritoGrande) t.setFont(QFont("Arial", 10, QFont::Bold));
    const struct {
        const char* titulo;
        const char* campo;
        qreal x, w;
    } colunas[] = {{"Código", "CODIGO", 0, 18},
                   {"Descrição", "DESCRICAO", 20, 76},
                   {"Tipo", "TIPO", 98, 22},
                   {"Débito / Crédito", "DEBITO_CREDITO", 122, 36},
                   {"Vl. Total", "VL_TOTAL", 160, 30}};
    for (const auto& c : colunas) {
        // Wrapped in QByteArray to compare the characters; == between two const char* would
        // compare addresses.
        const bool direita = QByteArray(c.campo) == "VL_TOTAL";
        texto(cab, c.x, 8, c.w, QString::fromUtf8(c.titulo), true, direita ? Qt::AlignRight : Qt::AlignLeft);
        auto& f = itens.band().add<DataField>(QRectF(c.x, 0, c.w, 4.5), QString::fromLatin1(c.campo),
                                              direita ? QStringLiteral("#0.00") : QString());
        f.setFont(fonte);
        if (direita)
            f.setAlignment(Qt::AlignRight | Qt::AlignTop);
        else
            f.setFitToWidth(kSmallestPoints); // a description of any length smaller, then over more lines
    }
    cab.add<ShapeItem>(QRectF(0, 12.5, largura, 0.3), Shape::HorizontalLine, 1);
    Band& rod = itens.setFooter(26);
    const struct {
        const char* rotulo;
        const char* campo;
    } totais[] = {{"Vl. Total Débitos Diversos:", "VL_DEBITOS_GERAL"},
                  {"Vl. Total Créditos Diversos:", "VL_CREDITOS_GERAL"},
                  {"Vl. Total Débito Amort. Conta Cliente:", "VL_DEBITOS_GERAL_JATRIBUTADO"},
                  {"Vl. Total Créditos Amort. Conta Cliente:", "VL_CREDITOS_GERAL_JATRIBUTADO"},
                  {"Vl. Total Recompra Títulos:", "VL_RECOMPRA"}};
    // Five totals at steps of 5 start at 1, 6, 11, 16 and 21, the last ending at 25.5 within the
    // footer's 26. Another total needs a taller footer. The amounts use x 160 and width 30, the
    // same as the VL_TOTAL column above.
    qreal y = 1;
    for (const auto& c : totais) {
        texto(rod, 85, y, 73, QString::fromUtf8(c.rotulo), true, Qt::AlignRight);
        valor(rod, 160, y, 30, c.campo, Qt::AlignRight);
        y += 5;
    }
}

void TFImpBorderoBase::assinaturas(Band& band, qreal y) {
    valor(band, 0, y, largura, "LOCAL_DATA", Qt::AlignHCenter);
    // Each half keeps a margin of 10 on both sides of its line: with width 190 the lines run from
    // 10 to 85 and from 105 to 180. The whole block takes 30.5 below `y` before any growth.
    const qreal meia = largura / 2;
    const qreal w = meia - 20;
    const qreal topo = y + 16;
    for (int lado = 0; lado < 2; ++lado) {
        const qreal x = lado * meia + 10;
        band.add<ShapeItem>(QRectF(x, topo, w, 0.3), Shape::HorizontalLine, 1);
        // the party's name smaller, then over more lines, its document and role moving down
        auto& parte = band.add<ContactBlock>(QRectF(x, topo + 1, w, 13.5));
        parte.setFont(fonte);
        parte.setAlignment(Qt::AlignHCenter);
        parte.setRowHeight(4.5);
        // The returned function runs while printing, so it reads the dados_ of that moment. It
        // stores the `nome` pointer itself, which therefore has to be a string literal, and its
        // own copy of the prefix.
        auto campo = [this](const char* nome, const QString& prefixo) -> ContactBlock::Source {
            return [this, nome, prefixo](const PrintContext&) {
                return prefixo + formata(dados_.cabecalho.value(QString::fromLatin1(nome)));
            };
        };
        parte.addRow().cell(0, QString(), campo(lado == 0 ? "NOME" : "NOME_CONTRATADA", {}));
        parte.addRow().cell(0, QString(),
                            lado == 0 ? campo("DOC_CLIENTE", {})
                                      : campo("CGC_CONTRATADA", QStringLiteral("CNPJ: ")));
        parte.addRow()
            .cell(0, QString(),
                  ContactBlock::fixed(lado == 0 ? QStringLiteral("CONTRATANTE-VENDEDORA")
                                                : QStringLiteral("CONTRATADA-COMPRADORA")))
            .fonts(negrito, negrito);
    }
}
