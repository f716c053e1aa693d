#include "ImpListagemContatoU.h"

#include "DataField.h"
#include "ExpressionItem.h"
#include "PrintContext.h"

using namespace report;

namespace {

QString texto(const PrintContext& c, const char* field) {
    const QVariant v = c.value(field);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

TFImpListagemContato::TFImpListagemContato(db::Query* contatos) : dsContatos(contatos) {
    Qr.setTitle(Titulo);
    Qr.setDataSource(&dsContatos);
    const QFont normal(QStringLiteral("Arial"), 8);
    QFont negrito = normal;
    negrito.setBold(true);

    Band& detail = Qr.addBand(BandKind::Detail, 14);
    auto label = [&](double left, double top, double width, const QString& text, const QFont& font) {
        detail.add<Label>(QRectF(left, top, width, 4), text).setFont(font);
    };
    auto campo = [&](double left, double top, double width, const char* name, const QFont& font) {
        detail.add<DataField>(QRectF(left, top, width, 4), QString(name)).setFont(font);
    };
    auto expressao = [&](double left, double top, double width, ExpressionItem::Expression e) {
        detail.add<ExpressionItem>(QRectF(left, top, width, 4), std::move(e)).setFont(normal);
    };
    // Line 1
    label(0, 0.5, 10, "Cód.: ", negrito);
    campo(10, 0.5, 13.5, "CODIGO", negrito);
    label(24, 0.5, 12, "Nome: ", negrito);
    campo(36, 0.5, 78, "NOME", negrito);
    label(116, 0.5, 11, "Categ.:", normal);
    campo(127, 0.5, 30, "CATEGORIA", normal);
    label(158, 0.5, 10.5, "Nasc.: ", normal);
    expressao(168.5, 0.5, 21.5, [](const PrintContext& c) {
        return texto(c, "DIA_NASC") + "/" + texto(c, "MES_NASC") + "/" + texto(c, "ANO_NASC");
    });
    // Line 2
    label(0, 4.8, 9, "End.: ", normal);
    campo(9.5, 4.8, 48.5, "ENDERECO", normal);
    label(59, 4.8, 10, "Setor:", normal);
    campo(69.5, 4.8, 28.5, "BAIRRO", normal);
    label(99, 4.8, 8, "CEP: ", normal);
    campo(107, 4.8, 17, "CEP", normal);
    label(125, 4.8, 12, "Cidade: ", normal);
    campo(137, 4.8, 41.5, "CIDADE", normal);
    label(179, 4.8, 6, "UF: ", normal);
    campo(185, 4.8, 5, "ESTADO", normal);
    // Line 3
    label(0, 9.1, 13.5, "Contato:", normal);
    campo(13.5, 9.1, 38.5, "CONTATO", normal);
    label(53, 9.1, 10, "Fones: ", normal);
    expressao(63, 9.1, 70, [](const PrintContext& c) {
        return texto(c, "FONE1") + " / " + texto(c, "FONE2") + " / " + texto(c, "FONE3");
    });
    label(134, 9.1, 11, "E-Mail: ", normal);
    campo(145, 9.1, 45, "EMAIL", normal);
    detail.setAfterPrint([this](Band&, bool printed) {
        if (printed) ++Qtde_Registros;
    });

    Band& summary = Qr.addBand(BandKind::Summary, 8);
    const QFont total(QStringLiteral("Arial"), 10, QFont::Bold);
    summary.add<Label>(QRectF(0, 1.5, 40, 5), QStringLiteral("Total de Registros:")).setFont(total);
    lbTotal = &summary.add<Label>(QRectF(41, 1.5, 30, 5), QStringLiteral("0"));
    lbTotal->setFont(total);
    summary.setBeforePrint([this](Band&, bool&) { lbTotal->setCaption(QString::number(Qtde_Registros)); });
}

void TFImpListagemContato::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    Qtde_Registros = 0;
}

void TFImpListagemContato::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(Titulo);
}
