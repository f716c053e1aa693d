/*
 * Lays out and fills the printed salesperson payment, which has one section for sales and one for
 * service orders. The payment record is the report's main source, while each section, built by
 * cvSecao from a table of columns, reads its own query from the editor. The constructor only
 * places labels and keeps pointers to those that vary; QrBeforePrint fills them from the payment
 * record. No amount is added up here: the totals are columns of that record.
 */
#include "ImpComissaoVendU.h"

#include "CadComissaoVendU.h"
#include "DataField.h"
#include "ImpComissaoFuncU.h"
#include "Label.h"
#include "SubDetail.h"

using namespace report;

namespace {

// One column of a section. left and width serve both the title and the field below it, so the two
// line up; valor selects the two-decimal format.
struct CvColuna {
    qreal left;
    qreal width;
    const char* titulo;
    const char* campo;
    bool valor;
};

// A section: its heading and column titles, one line per row, and a footer caption with its amount.
Label* cvSecao(Report& qr, QueryDataSource* source, const QString& heading, const QList<CvColuna>& colunas,
               const QString& rodape) {
    const QFont negrito("Arial", 9, QFont::Bold);
    // Nine order columns across the portrait page: small titles.
    const QFont titulo("Arial", 7, QFont::Bold);
    const QFont texto("Arial", 8);
    SubDetail& s = qr.addSubDetail(source, 5);
    // A payment with rows in only one section still shows the other, with its heading and total.
    s.setPrintIfEmpty(true);
    Band& cabecalho = s.setHeader(14);
    cabecalho.add<Label>(QRectF(0, 2, 150, 5), heading).setFont(negrito);
    // Each entry yields a title in the section's header and a field in its row band, so adding a
    // column takes one entry only.
    for (const CvColuna& c : colunas) {
        cabecalho.add<Label>(QRectF(c.left, 8, c.width, 5), QString::fromUtf8(c.titulo)).setFont(titulo);
        s.band()
            .add<DataField>(QRectF(c.left, 0, c.width, 5), QString::fromUtf8(c.campo),
                            c.valor ? QStringLiteral("#0.00") : QString())
            .setFont(texto);
    }
    Band& pe = s.setFooter(7);
    pe.add<Label>(QRectF(120, 1, 40, 5), rodape).setFont(negrito);
    // Left blank and returned, because the amount comes from the payment record at print time and
    // not from the rows of the section.
    Label* total = &pe.add<Label>(QRectF(162, 1, 28, 5), QString());
    total->setFont(negrito);
    return total;
}

} // namespace

// The three sources point into the editor's queries, so the editor must outlive the printing. With
// a null editor each source gets a null query and the form still builds.
TFImpComissaoVend::TFImpComissaoVend(TFCadComissaoVend* editor, QWidget* parent)
    : TFImpModelo(parent), dsPagamento(editor ? &editor->qryTabela : nullptr),
      dsVendas(editor ? &editor->vendas.qry : nullptr), dsOS(editor ? &editor->os.qry : nullptr),
      editor_(editor) {
    setObjectName("FImpComissaoVend");
    Tag = TFCadComissaoVend::kTela;
    setWindowTitle("Comissão Vendedor");
    Qr.setTitle("Comissão Vendedor");
    Qr.setDataSource(&dsPagamento);
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont texto("Arial", 9);
    if (qr_nomemp) qr_nomemp->setEnabled(false);

    contato.monta(*TitleBand1, "Vendedor:");

    // This band follows the payment record and carries no fields; the visible rows come from the
    // two sections added after it.
    Qr.addBand(BandKind::Detail, 1);
    // The five columns end at 146 and stand 2 apart, so there is room to widen them, unlike in the
    // orders section.
    lbSomaVendas = cvSecao(Qr, &dsVendas, QStringLiteral("Relação de Comissões de Vendas Consolidadas"),
                           {{0, 25, "Num. Venda", "COD_VENDA", false},
                            {27, 28, "Dt. Cad. Venda", "DATAVENDA", false},
                            {57, 30, "Vl. Total Venda", "VL_TOTAL", true},
                            {89, 25, "% Comissão", "PERC_COMISSAO", true},
                            {116, 30, "Vl. Comissão", "VL_COMISSAO", true}},
                           QStringLiteral("Total Comissão Venda:"));
    // Nine columns fill the full width of 190: each starts 1.5 after the previous one ends (0 plus
    // 13.5, then 15), and the last runs from 166 to 190. Widening one means narrowing another.
    lbSomaOS = cvSecao(Qr, &dsOS, QStringLiteral("Relação de Comissões das Ordens de Serviços"),
                       // the order's totals with room for 9.999.999,99, each column clear of the next
                       {{0, 13.5, "Num. O.S", "COD_OS", false},
                        {15, 18.5, "Dt. Cad. O.S.", "DATAOS", false},
                        {35, 17.5, "Vl. Prod.", "VLTOTAL_PROD", true},
                        {54, 21.5, "% Comis. Prod.", "PERC_COMISSAO_PROD", true},
                        {77, 22.5, "Vl. Comis. Prod.", "VL_COMISSAO_PROD", true},
                        {101, 17.5, "Vl. Serv.", "VLTOTAL_SERV", true},
                        {120, 21, "% Comis. Serv.", "PERC_COMISSAO_SERV", true},
                        {142.5, 22, "Vl. Comis. Serv.", "VL_COMISSAO_SERV", true},
                        {166, 24, "Vl. Comissão", "VL_COMISSAO", true}},
                       QStringLiteral("Total Comissão O.S.:"));

    // The first line reads as a sum, sales plus orders equals total, and its last label ends at
    // 164.3 plus 25.7, which is 190.
    Band& resumo = Qr.addBand(BandKind::Summary, 52);
    // each sum with room for 9.999.999,99
    resumo.add<Label>(QRectF(0, 2, 41, 5), QStringLiteral("Total Comissão Venda:")).setFont(negrito);
    lbTotalVendas = &resumo.add<Label>(QRectF(42, 2, 21.5, 5), QString());
    resumo.add<Label>(QRectF(65, 2, 4, 5), QStringLiteral("+")).setFont(negrito);
    resumo.add<Label>(QRectF(69.5, 2, 37, 5), QStringLiteral("Total Comissão O.S.:")).setFont(negrito);
    lbTotalOS = &resumo.add<Label>(QRectF(107.5, 2, 21.5, 5), QString());
    resumo.add<Label>(QRectF(130.5, 2, 4, 5), QStringLiteral("=")).setFont(negrito);
    resumo.add<Label>(QRectF(134.7, 2, 29, 5), QStringLiteral("Total Comissão:")).setFont(negrito);
    lbTotal = &resumo.add<Label>(QRectF(164.3, 2, 25.7, 5), QString());
    for (Label* l : {lbTotalVendas, lbTotalOS, lbTotal})
        l->setFont(negrito);
    resumo.add<Label>(QRectF(0, 9, 40, 5), QStringLiteral("Condição de Pagto:")).setFont(negrito);
    lbCondPag = &resumo.add<Label>(QRectF(42, 9, 100, 5), QString());
    lbCondPag->setFont(texto);
    resumo.add<Label>(QRectF(0, 15, 30, 5), QStringLiteral("Observações:")).setFont(negrito);
    lbObs = &resumo.add<Label>(QRectF(32, 15, 156, 5), QString());
    lbObs->setFont(texto);
    resumo.add<Label>(QRectF(0, 27, 80, 5), QStringLiteral("Confirmo o Recebimento:")).setFont(texto);
    resumo.add<Label>(QRectF(0, 39, 190, 5), TFImpComissaoFunc::kRecibo3).setFont(texto);
}

QString TFImpComissaoVend::valor(const QString& campo) const {
    if (!editor_ || !editor_->qryTabela.Active() || editor_->qryTabela.IsEmpty()) return {};
    db::Field* f = editor_->qryTabela.FindField(campo);
    return f ? f->AsString() : QString();
}

// Reads a money column with two decimals, and gives empty text when there is no record. Unlike
// valor it uses FieldByName, so it is meant for columns the query is known to have.
QString TFImpComissaoVend::soma(const QString& campo) const {
    if (!editor_ || !editor_->qryTabela.Active() || editor_->qryTabela.IsEmpty()) return {};
    return editor_->qryTabela.FieldByName(campo).AsMoney().toString(2);
}

void TFImpComissaoVend::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    contato.preenche([this](const QString& campo) { return valor(campo); });
    // Each section's sum appears twice, in the section's footer and in the summary line, so both
    // labels take the same column.
    lbSomaVendas->setCaption(soma("VL_COMISSAO_VENDA"));
    lbSomaOS->setCaption(soma("VL_COMISSAO_OS"));
    lbTotalVendas->setCaption(soma("VL_COMISSAO_VENDA"));
    lbTotalOS->setCaption(soma("VL_COMISSAO_OS"));
    // Comes from its own column and is not computed from the two sums above, so the printed
    // equation holds only as far as the stored record agrees.
    lbTotal->setCaption(soma("VL_COMISSAO"));
    lbCondPag->setCaption(valor("CONDPAG"));
    lbObs->setCaption(valor("OBS"));
}

void TFImpComissaoVend::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Follows the base's handler so that this title is the one that stays.
    lbTitulo->setCaption("Comissão Vendedor   Núm.: " + valor("CODIGO"));
}
