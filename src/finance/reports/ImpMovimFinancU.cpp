/*
 * Lays out and fills a landscape list of financial movements that ends with three totals. The
 * constructor fixes titles, columns and total labels once; QrBeforePrint then reloads the
 * in-memory rows from the dialog's query for each pass and writes the totals into those labels.
 * The situation decides the dates of the first, fifth and sixth columns in two places: the
 * constructor and Titulos_Datas choose the headings, QrBeforePrint the query columns. A change on
 * one side has to be made on the other, or dates print under the wrong heading.
 */
#include "ImpMovimFinancU.h"

#include "CaixaDiario.h"
#include "DataField.h"
#include "Label.h"
#include "RelatorioFinanceiroTotais.h"

using namespace report;

namespace {

const QString kTituloMovimentacao = "MOVIMENTAÇÃO FINANCEIRA";
// Field names of the memory rows, in the order QrBeforePrint passes the values to addRow. The
// values carry no names there, so both lists must keep the same length and order.
const QStringList kCamposMovimentacao = {"DATA1",   "NOME_FANTASIA", "NUM_DOC",     "VALOR",
                                         "DATA5",   "DATA6",         "FATURA_ABRV", "HISTORICO",
                                         "TIPO_DC", "GRUPO_FINANC",  "CONTA_FINANC"};

} // namespace

// The situation's number is used as a list index, so each list must follow the order of Situacao's
// values. For Receitas with s = 1 the line reads "RECEITAS EM ABERTO". A number above 2 would
// break the precondition of at().
QString TFImpMovimFinanc::Linha_Titulo(Tipo tipo, Situacao situacao) {
    const int s = static_cast<int>(situacao);
    switch (tipo) {
    case Tipo::Despesas:
        return QStringList{"DESPESAS BAIXADAS", "DESPESAS EM ABERTO", "DESPESAS - SITUAÇÃO TODOS"}.at(s);
    case Tipo::Receitas:
        return QStringList{"RECEITAS BAIXADAS", "RECEITAS EM ABERTO", "RECEITAS - SITUAÇÃO TODOS"}.at(s);
    case Tipo::Investimentos:
        return QStringList{"INVESTIMENTOS BAIXADOS", "INVESTIMENTOS EM ABERTO",
                           "INVESTIMENTOS - SITUAÇÃO TODOS"}
            .at(s);
    case Tipo::Todos:
        break;
    }
    return QStringList{"Receitas /Despesas/ Investimentos - Baixados",
                       "Receitas /Despesas/ Investimentos - Em Aberto",
                       "Receitas /Despesas/ Investimentos - Situação Todos"}
        .at(s);
}

// Pairs with data1 and data6 in QrBeforePrint: settled rows show the billing date in the sixth
// column, the other two situations the settlement date.
QPair<QString, QString> TFImpMovimFinanc::Titulos_Datas(Situacao situacao) {
    switch (situacao) {
    case Situacao::Baixados:
        return {"Dt. Baixa", "Dt. Fat."};
    case Situacao::EmAberto:
        return {"Dt. Venc.", "Dt.Baixa"};
    case Situacao::Todos:
        break;
    }
    return {"Dt. Fat.", "Dt.Baixa"};
}

TFImpMovimFinanc::TFImpMovimFinanc(db::Query* itens, Tipo tipo, Situacao situacao, const QDate& inicio,
                                   const QDate& fim, QWidget* parent)
    : TFImpModelo(parent), dsItens(kCamposMovimentacao), itens_(itens), situacao_(situacao) {
    setObjectName("FImpMovimFinanc");
    setWindowTitle("Movimentação Financeira");
    Qr.setTitle("Movimentação Financeira");
    Qr.pageSetup().setOrientation(QPageLayout::Landscape);
    Qr.setDataSource(&dsItens);
    const QFont negrito("Arial", 8, QFont::Bold);
    const QFont linha("Arial", 8);

    // The old height is where the added space begins. Two lines of 5, at top and top + 5, use 10
    // of the 11 units added.
    const double top = TitleBand1->height();
    const double left = lbTitulo->geometry().left();
    TitleBand1->setHeight(top + 11);
    auto& tipoLinha = TitleBand1->add<Label>(QRectF(left, top, 150, 5), Linha_Titulo(tipo, situacao));
    tipoLinha.setName("lbTipoSituacao");
    tipoLinha.setFont(negrito);
    auto& periodo =
        TitleBand1->add<Label>(QRectF(left, top + 5, 150, 5), "PERÍODO: " + inicio.toString("dd/MM/yyyy") +
                                                                  " a " + fim.toString("dd/MM/yyyy"));
    periodo.setName("lbPeriodo");
    periodo.setFont(negrito);

    // The first date column and the sixth change with the situation; the fifth is the due date, or the
    // billing date for open installments.
    const auto [titulo1, titulo6] = Titulos_Datas(situacao);
    const QString titulo5 = situacao == Situacao::EmAberto ? "Dt. Fat." : "Dt.Venc.";
    struct Coluna {
        QString titulo;
        const char* campo;
        double left, width;
        bool direita;
    };
    // Each column leaves a gap of at least 1 before the next: Valor spans 88 to 110 and the date
    // after it starts at 112. The last one ends at 277, so widening a column means moving those to
    // its right.
    const Coluna colunas[] = {{titulo1, "DATA1", 0, 18, false},
                              {"Contato", "NOME_FANTASIA", 19, 45, false},
                              {"Nr. Doc", "NUM_DOC", 65, 22, false},
                              {"Valor", "VALOR", 88, 22, true},
                              {titulo5, "DATA5", 112, 18, false},
                              {titulo6, "DATA6", 131, 18, false},
                              {"Tipo Doc", "FATURA_ABRV", 150, 14, false},
                              {"Histórico", "HISTORICO", 165, 45, false},
                              {"Tipo", "TIPO_DC", 211, 8, false},
                              {"Grupo Financ.", "GRUPO_FINANC", 220, 28, false},
                              {"Conta Financ.", "CONTA_FINANC", 249, 28, false}};
    Band& cabecalho = Qr.addBand(BandKind::ColumnHeader, 6);
    Band& detalhe = Qr.addBand(BandKind::Detail, 4.5);
    for (const Coluna& c : colunas) {
        auto& l = cabecalho.add<Label>(QRectF(c.left, 0.5, c.width, 5), c.titulo);
        l.setFont(negrito);
        const QString campo = QString::fromLatin1(c.campo);
        // The format follows from the field name. Only the three DATA fields start with D; a new
        // text field with that initial would be formatted as a date. An empty format also marks
        // the text columns that may shrink below.
        const QString formato = campo == "VALOR" ? "#.00" : campo.startsWith("D") ? "dd/MM/yyyy" : QString();
        auto& f = detalhe.add<DataField>(QRectF(c.left, 0, c.width, 4.5), campo, formato);
        f.setFont(linha);
        if (c.direita) {
            l.setAlignment(Qt::AlignRight);
            f.setAlignment(Qt::AlignRight);
        } else if (formato.isEmpty()) {
            // a real-length name prints smaller, or over two lines, rather than past its column
            f.setFitToWidth(kSmallestPoints);
        }
    }

    Band& totais = Qr.addBand(BandKind::Summary, 8);
    Frame regua;
    regua.top = true;
    totais.setFrame(regua);
    // Places a heading and an empty value label side by side, 68 wide in all, so the starts 0, 90
    // and 180 do not overlap. The returned pointer lets QrBeforePrint set the amount later.
    auto total = [&](double x, const QString& titulo, const char* nome) {
        totais.add<Label>(QRectF(x, 1.5, 38, 5), titulo).setFont(negrito);
        auto& l = totais.add<Label>(QRectF(x + 38, 1.5, 30, 5), QString());
        l.setName(nome);
        l.setFont(negrito);
        l.setAlignment(Qt::AlignRight);
        return &l;
    };
    lbTotalDespesas = total(0, "Total Despesas: R$", "lbTotalDespesas");
    lbTotalInvestimentos = total(90, "Total Investimentos: R$", "lbTotalInvestimentos");
    lbTotalReceitas = total(180, "Total Receitas: R$", "lbTotalReceitas");
}

// Every pass walks the dialog's rows again, so the totals start from nothing each time.
void TFImpMovimFinanc::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    dsItens.clear();
    TotaisMovimento totais;
    // With no query, or a closed one, there are no rows, but the captions below are still set from
    // the fresh totals.
    if (itens_ && itens_->Active()) {
        // mid(2) cuts the first two characters of the SQL column so that the rest can serve as a
        // field name in FieldByName.
        const QString data1 = RelatorioFinanceiroSql::colunaData(situacao_).mid(2);
        const QString data5 = situacao_ == Situacao::EmAberto ? "DT_FATURAMENTO" : "DT_VENCIMENTO";
        const QString data6 = situacao_ == Situacao::Baixados ? "DT_FATURAMENTO" : "DT_BAIXA";
        for (itens_->First(); !itens_->Eof(); itens_->Next()) {
            auto v = [this](const QString& campo) { return itens_->FieldByName(campo).Value(); };
            const db::Money valor = itens_->FieldByName("VALOR").AsMoney();
            const QString tipo = itens_->FieldByName("TIPO_DC").AsString();
            totais.soma(tipo, valor);
            dsItens.addRow({v(data1), v("NOME_FANTASIA"), v("NUM_DOC"), QVariant::fromValue(valor), v(data5),
                            v(data6), v("FATURA_ABRV"), v("HISTORICO"), tipo, v("GRUPO_FINANC"),
                            v("CONTA_FINANC")});
        }
    }
    lbTotalDespesas->setCaption(CaixaDiario::texto(totais.despesas()));
    lbTotalInvestimentos->setCaption(CaixaDiario::texto(totais.investimentos()));
    lbTotalReceitas->setCaption(CaixaDiario::texto(totais.receitas()));
}

void TFImpMovimFinanc::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base call, so this title stands whatever caption the base handler leaves.
    lbTitulo->setCaption(kTituloMovimentacao);
}
