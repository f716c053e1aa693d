/*
 * Lays out and fills the printed receipt of one employee commission payment. The constructor
 * builds the bands once, leaving the record's texts blank, and binds the detail band to the
 * editor's service rows. QrBeforePrint then copies the payment record into the contact block and
 * the summary labels, so the values are those held when printing starts. The contact block and the
 * signature line also serve the salesperson's report.
 */
#include "ImpComissaoFuncU.h"

#include "Band.h"
#include "CadComissaoFuncU.h"
#include "ContactBlock.h"
#include "DataField.h"
#include "GlobaisU.h"
#include "Label.h"
#include "QueryDataSource.h"

#include <QStringList>

using namespace report;

// The salesperson's report reads this in its constructor, so no such report may be built before
// static initialisation has finished.
const QString TFImpComissaoFunc::kRecibo3 =
    "Data: ______/______/______  Ass:_________________________________________ CPF/RG: _________________";

// The editor is kept as a plain pointer and its query feeds the rows, so it must outlive the
// printing. A null editor is accepted: the form still builds, and the values read from the record
// come out empty.
TFImpComissaoFunc::TFImpComissaoFunc(TFCadComissaoFunc* editor, QWidget* parent)
    : TFImpModelo(parent), dsServicos(editor ? &editor->qryServicos : nullptr), editor_(editor) {
    setObjectName("FImpComissaoFunc");
    Tag = TFCadComissaoFunc::kTela;
    setWindowTitle("Comissão " + Termo_Profissional);
    Qr.setTitle("Comissão " + Termo_Profissional);
    Qr.setDataSource(&dsServicos);
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont texto("Arial", 9);
    if (qr_nomemp) qr_nomemp->setEnabled(false);

    // The block is appended to what the base already placed in the title band, so this needs
    // TitleBand1 to exist.
    contato_.monta(*TitleBand1, Termo_Profissional + ":");

    Band& cabecalho = Qr.addBand(BandKind::ColumnHeader, 13);
    cabecalho.add<Label>(QRectF(0, 1, 120, 5), QStringLiteral("Relação de Serviços Realizados"))
        .setFont(negrito);
    cabecalho.add<Label>(QRectF(0, 7, 22, 5), QStringLiteral("Num. O.S")).setFont(negrito);
    cabecalho.add<Label>(QRectF(24, 7, 80, 5), QStringLiteral("Nome Serviço")).setFont(negrito);
    cabecalho.add<Label>(QRectF(106, 7, 28, 5), QStringLiteral("Vl. Total Serv.")).setFont(negrito);
    cabecalho.add<Label>(QRectF(136, 7, 22, 5), QStringLiteral("% Comissão")).setFont(negrito);
    cabecalho.add<Label>(QRectF(160, 7, 28, 5), QStringLiteral("Vl. Comissão")).setFont(negrito);

    // The fields repeat the left edges and widths of the header labels; the service name, for
    // instance, is at 24 and 80 wide in both. Move the two together.
    DetailBand1 = &Qr.addBand(BandKind::Detail, 5);
    DetailBand1->add<DataField>(QRectF(0, 0, 22, 5), QStringLiteral("COD_OS")).setFont(texto);
    auto& servico = DetailBand1->add<DataField>(QRectF(24, 0, 80, 5), QStringLiteral("SERVICO"));
    servico.setFont(texto);
    // a real-length name smaller, then over more lines, the row growing
    servico.setFitToWidth(kSmallestPoints);
    DetailBand1->add<DataField>(QRectF(106, 0, 28, 5), QStringLiteral("VL_SERVICO"), QStringLiteral("#0.00"))
        .setFont(texto);
    DetailBand1
        ->add<DataField>(QRectF(136, 0, 22, 5), QStringLiteral("PERC_COMISSAO"), QStringLiteral("#0.00"))
        .setFont(texto);
    DetailBand1->add<DataField>(QRectF(160, 0, 28, 5), QStringLiteral("VL_COMISSAO"), QStringLiteral("#0.00"))
        .setFont(texto);

    Band& resumo = Qr.addBand(BandKind::Summary, 46);
    resumo.add<Label>(QRectF(120, 2, 35, 5), QStringLiteral("Total Comissão:")).setFont(negrito);
    // Created without text; the pointer is kept so that QrBeforePrint can set the caption.
    lbTotal = &resumo.add<Label>(QRectF(160, 2, 28, 5), QString());
    lbTotal->setFont(negrito);
    resumo.add<Label>(QRectF(0, 9, 40, 5), QStringLiteral("Condição de Pagto:")).setFont(negrito);
    lbCondPag = &resumo.add<Label>(QRectF(42, 9, 100, 5), QString());
    lbCondPag->setFont(texto);
    resumo.add<Label>(QRectF(0, 15, 30, 5), QStringLiteral("Observações:")).setFont(negrito);
    lbObs = &resumo.add<Label>(QRectF(32, 15, 156, 5), QString());
    lbObs->setFont(texto);
    resumo.add<Label>(QRectF(0, 27, 80, 5), QStringLiteral("Confirmo o Recebimento:")).setFont(texto);
    resumo.add<Label>(QRectF(0, 33, 10, 5), QString()).setFont(texto);
    resumo.add<Label>(QRectF(0, 39, 190, 5), kRecibo3).setFont(texto);
}

// The band's present height becomes the block's starting point: a band 20 high grows to 44 and the
// block sits at 21, leaving the earlier contents clear.
void CommissionContactBlock::monta(Band& band, const QString& rotulo) {
    const double top = band.height();
    band.setHeight(top + 24);
    auto& bloco = band.add<ContactBlock>(QRectF(0, top + 1, 190, 22));
    bloco.setFont(QFont("Arial", 9));
    bloco.setCaptionFont(QFont("Arial", 9, QFont::Bold));
    bloco.setRowHeight(6);
    // The cells receive the addresses of this struct's strings, which is why preenche only has to
    // assign to them later. The struct must therefore stay where it is once monta has run.
    bloco.addRow()
        .cell(0, rotulo, ContactBlock::of(&nome), 26)
        .cell(118, "Fones:", ContactBlock::of(&fones), 14);
    bloco.addRow()
        .cell(0, QString::fromUtf8("Endereço:"), ContactBlock::of(&endereco), 26)
        .cell(128, "Bairro:", ContactBlock::of(&bairro), 14);
    bloco.addRow()
        .cell(0, "Cidade....:", ContactBlock::of(&cidade), 26)
        .cell(98, "UF:", ContactBlock::of(&uf), 8)
        .cell(118, "CEP:", ContactBlock::of(&cep), 10);
    // No caption here, because the text of documento already begins with its own, CPF or CNPJ.
    bloco.addRow().cell(0, QString(), ContactBlock::of(&documento));
}

// Takes a column reader and not a query, so each report can pass its own valor and decide what a
// missing record yields.
void CommissionContactBlock::preenche(const std::function<QString(const QString&)>& valor) {
    nome = valor("NOME");
    // Empty numbers are joined as well, so a blank FONE2 leaves two spaces between the first and
    // third.
    fones = QStringList{valor("FONE1"), valor("FONE2"), valor("FONE3")}.join(" ");
    endereco = valor("ENDERECO");
    bairro = valor("BAIRRO");
    cidade = valor("CIDADE");
    uf = valor("ESTADO");
    cep = valor("CEP");
    // Exactly "F" selects the CPF; any other value, an empty one included, selects the CNPJ read
    // from the CGC column.
    documento = valor("TIPOPESSOA") == "F" ? "CPF........: " + valor("CPF") : "CNPJ......: " + valor("CGC");
}

// Gives empty text when there is no editor, no open record or no such column, so callers can set
// captions without checking.
QString TFImpComissaoFunc::valor(const QString& campo) const {
    if (!editor_ || !editor_->qryTabela.Active() || editor_->qryTabela.IsEmpty()) return {};
    db::Field* f = editor_->qryTabela.FindField(campo);
    return f ? f->AsString() : QString();
}

void TFImpComissaoFunc::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    contato_.preenche([this](const QString& campo) { return valor(campo); });
    QString total;
    // Repeats the guard of valor because the amount is read as money, to print with two decimals,
    // and not as the field's plain text.
    if (editor_ && editor_->qryTabela.Active() && !editor_->qryTabela.IsEmpty())
        total = editor_->qryTabela.FieldByName("VL_COMISSAO").AsMoney().toString(2);
    lbTotal->setCaption(total);
    lbCondPag->setCaption(valor("CONDPAG"));
    lbObs->setCaption(valor("OBS"));
}

void TFImpComissaoFunc::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base's handler so that this caption, with the payment number, is the one that
    // remains.
    lbTitulo->setCaption("Comissão " + Termo_Profissional + "   Núm.: " + valor("CODIGO"));
}
