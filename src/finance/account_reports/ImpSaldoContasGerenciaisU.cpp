/*
 * Prints bank accounts from the dialog's open query, with two lines of text for each account. The
 * constructor fixes the layout, and a callback run before each detail band reads the two balances
 * of the current row and turns them into captions. The query is only borrowed, so it must outlive
 * the printing.
 */
#include "ImpSaldoContasGerenciaisU.h"

#include "DataField.h"
#include "Label.h"
#include "SaldoContas.h"

using namespace report;

namespace {

const QString kTituloSaldos = "Listagem Bancária";

// Keeps a missing balance apart from a zero one: without a query or with a NULL field the result
// is empty, while a stored 0.00 comes back as a value. The caller hands either case to
// SaldoContas::texto to be worded.
std::optional<db::Money> saldo(db::Query* q, const char* campo) {
    if (!q) return std::nullopt;
    const db::Field& f = q->FieldByName(campo);
    if (f.IsNull()) return std::nullopt;
    return f.AsMoney();
}

} // namespace

// Both dates arrive as text and are printed as they come, with no parsing or check here.
TFImpSaldoContasGerenciais::TFImpSaldoContasGerenciais(db::Query* contas, const QString& saldoPrevisto,
                                                       const QString& saldoBancario, QWidget* parent)
    : TFImpModelo(parent), dsContas(contas), contas_(contas) {
    setObjectName("FImpSaldoContasGerenciais");
    Qr.setTitle(kTituloSaldos);
    Qr.setDataSource(&dsContas);
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont linha("Arial", 9);

    const double top = TitleBand1->height();
    const double left = lbTitulo->geometry().left();
    // Room for two lines of 5 below the inherited content, at top and top + 5, with 1 to spare.
    TitleBand1->setHeight(top + 11);
    TitleBand1->add<Label>(QRectF(left, top, 150, 5), QStringLiteral("Ref. a movimentação até o(s) dia(s):"))
        .setFont(negrito);
    auto& datas =
        TitleBand1->add<Label>(QRectF(left, top + 5, 150, 5),
                               "Saldo Previsto: " + saldoPrevisto + " / Saldo Bancário: " + saldoBancario);
    datas.setName("lbDatas");
    datas.setFont(negrito);

    struct Coluna {
        const char* titulo;
        double left, width;
        bool right;
    };
    // The detail band repeats these positions by hand, so a column moved here must be moved there
    // too. The last one ends at 161 + 28 = 189.
    const Coluna colunas[] = {{"Descrição", 0, 70, false},
                              {"Agência", 72, 25, false},
                              {"Conta", 99, 30, false},
                              {"Saldo Bancário", 131, 28, true},
                              {"Saldo Previsto", 161, 28, true}};
    Band& header = Qr.addBand(BandKind::ColumnHeader, 6);
    for (const Coluna& c : colunas) {
        auto& l = header.add<Label>(QRectF(c.left, 0.5, c.width, 5), QString::fromUtf8(c.titulo));
        l.setFont(negrito);
        if (c.right) l.setAlignment(Qt::AlignRight);
    }

    // The height of 11 holds two rows of fields: the columns from 0.5 to 5.5 and the other
    // information from 5.5 to 10.5.
    DetailBand1 = &Qr.addBand(BandKind::Detail, 11);
    DetailBand1->add<DataField>(QRectF(0, 0.5, 70, 5), QStringLiteral("DESCRICAO")).setFont(linha);
    DetailBand1->add<DataField>(QRectF(72, 0.5, 25, 5), QStringLiteral("NUM_AGENCIA")).setFont(linha);
    DetailBand1->add<DataField>(QRectF(99, 0.5, 30, 5), QStringLiteral("NUM_CONTA")).setFont(linha);
    lbSaldo = &DetailBand1->add<Label>(QRectF(131, 0.5, 28, 5), QString());
    lbSaldo->setName("lbSaldo");
    lbSaldoPrevisto = &DetailBand1->add<Label>(QRectF(161, 0.5, 28, 5), QString());
    lbSaldoPrevisto->setName("lbSaldoPrevisto");
    for (Label* l : {lbSaldo, lbSaldoPrevisto}) {
        l->setFont(linha);
        l->setAlignment(Qt::AlignRight);
    }
    DetailBand1->add<Label>(QRectF(0, 5.5, 37, 5), QStringLiteral("Outras Informações:")).setFont(negrito);
    DetailBand1->add<DataField>(QRectF(38, 5.5, 150, 5), QStringLiteral("OUTROS")).setFont(linha);
    // The balances are labels, not data fields, because their text goes through saldo and
    // SaldoContas::texto; without this callback they would stay blank.
    DetailBand1->setBeforePrint([this](Band&, bool&) {
        lbSaldo->setCaption(SaldoContas::texto(saldo(contas_, "SALDO")));
        lbSaldoPrevisto->setCaption(SaldoContas::texto(saldo(contas_, "SALDO_PREVISTO")));
    });
}

// The inherited handler runs first, so the caption set here is the one printed.
void TFImpSaldoContasGerenciais::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(kTituloSaldos);
}
