/*
 * Lays out the chart of accounts as a report driven by a query that the dialog has already opened.
 * The constructor places the bands and labels once; while printing, the data source walks the
 * rows, the group header appears for a new group, and a callback fills in the kind of each entry.
 */
#include "ImpContasU.h"

#include "DataField.h"
#include "Label.h"

using namespace report;

namespace {

const QString kTitulo = "LISTAGEM DE CONTAS";

} // namespace

// The comparison is exact and case-sensitive; another letter or an empty text gives a blank
// caption.
QString TFImpContas::C_Tipo(const QString& tipo) {
    if (tipo == "D") return "DESPESA";
    if (tipo == "C") return "RECEITA";
    if (tipo == "I") return "INVESTIMENTO";
    return QString();
}

// Only the pointer to the query is kept, so the query must stay open and alive while the report
// prints.
TFImpContas::TFImpContas(db::Query* contas, const QString& grupo, QWidget* parent)
    : TFImpModelo(parent), dsContas(contas), contas_(contas) {
    setObjectName("FImpContas");
    setWindowTitle("Listagem de Contas");
    Qr.setTitle("Listagem de Contas");
    Qr.setDataSource(&dsContas);
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont linha("Arial", 9);

    const double top = TitleBand1->height();
    // The label sits at the band's former height, below the inherited content; the band grows by 6
    // to hold its 5.
    TitleBand1->setHeight(top + 6);
    lbGrupo = &TitleBand1->add<Label>(QRectF(lbTitulo->geometry().left(), top, 150, 5),
                                      grupo.isEmpty() ? QString("GRUPOS : TODOS") : "GRUPO: " + grupo);
    lbGrupo->setName("lbGrupo");
    lbGrupo->setFont(negrito);

    // A header belongs to a run of rows with the same group code, so the query has to deliver a
    // group's rows together.
    ReportGroup& porGrupo = Qr.addGroup(QStringLiteral("CH_COD_GRUPO_RD"));
    Band& cabecalho = porGrupo.setHeader(13);
    cabecalho.add<DataField>(QRectF(0, 1, 150, 5), QStringLiteral("GRUPO")).setFont(negrito);
    cabecalho.add<Label>(QRectF(0, 7, 25, 5), QStringLiteral("Cod Conta")).setFont(negrito);
    cabecalho.add<Label>(QRectF(28, 7, 90, 5), QStringLiteral("Nome da Conta")).setFont(negrito);
    cabecalho.add<Label>(QRectF(125, 7, 40, 5), QStringLiteral("Tipo")).setFont(negrito);

    DetailBand1 = &Qr.addBand(BandKind::Detail, 5);
    DetailBand1->add<DataField>(QRectF(0, 0, 25, 5), QStringLiteral("COD_CONTA")).setFont(linha);
    DetailBand1->add<DataField>(QRectF(28, 0, 90, 5), QStringLiteral("DESCRICAO")).setFont(linha);
    lbTipo = &DetailBand1->add<Label>(QRectF(125, 0, 40, 5), QString());
    lbTipo->setName("C_TIPO");
    lbTipo->setFont(linha);
    // TIPO holds a letter, so a plain data field would print "D"; the callback turns it into
    // "DESPESA" for each row before the band is drawn.
    DetailBand1->setBeforePrint([this](Band&, bool&) {
        lbTipo->setCaption(contas_ ? C_Tipo(contas_->FieldByName("TIPO").AsString()) : QString());
    });
}

void TFImpContas::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the inherited handler, so this title is the one that stays.
    lbTitulo->setCaption(kTitulo);
}
