/*
 * Builds a printable cash flow in two layouts and fills its rows in memory before printing. The
 * constructor fixes everything that depends on the dialog's choices: title lines, columns, summary
 * band and, when asked for, a table of account balances. The rows come later: QrBeforePrint has
 * preenche walk the dialog's open query into dsFluxo, which feeds the detail band, and puts the
 * balance it returns into the closing label. The field list, the row built in preenche and the
 * column tables are tied together by field name and order, so a change to one must be carried to
 * the others.
 */
#include "ImpFluxodeCaixaU.h"

#include "ContactBlock.h"

#include "DataField.h"
#include "DisplayFormat.h"
#include "Label.h"
#include "ModuloU.h"
#include "RelFluxodeCaixaU.h"
#include "RelatorioFinanceiroTotais.h"

#include <QCheckBox>
#include <array>

using namespace report;

namespace {

// The order is a contract with addRow in preenche, which passes its values by position. QUEBRA has
// no column: it decides whether the dotted line of the portrait layout prints. CONTA is filled in
// both layouts, though the portrait one has no column for it.
const QStringList kCamposFluxo = {"DATA",  "NOME_FANTASIA", "HISTORICO", "NUM_DOC", "NUMERO",
                                  "CONTA", "ENTRADA",       "SAIDA",     "SALDO",   "QUEBRA"};
const QString kValorFluxo = "#0.00";
// What a text column's box leaves of its width, beside the millimetre between columns: together more than
// two texts on one line need between them.
constexpr double kFolgaFluxo = 1;

// Labels take finished text, so amounts shown outside the data fields pass through here to get the
// same mask as the value columns.
QString textoFluxo(db::Money v) {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return DisplayFormat::format(QVariant::fromValue(v), kValorFluxo, br);
}

} // namespace

// The destination is emptied before the query is checked, so an inactive query leaves no rows of
// an earlier pass and gives back the opening balance unchanged.
db::Money ImpFluxoCaixa::preenche(db::Query& linhas, db::Money saldoAnterior, MemoryDataSource& destino) {
    destino.clear();
    SaldoFluxo saldo(saldoAnterior);
    if (!linhas.Active()) return saldo.saldo();
    QVariant vencimentoAnterior;
    bool primeira = true;
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        auto v = [&linhas](const char* campo) { return linhas.FieldByName(campo).Value(); };
        const QString tipo = linhas.FieldByName("TIPO_DC").AsString();
        const db::Money valor = linhas.FieldByName("VALOR_TOTAL").AsMoney();
        const db::Money entrada = SaldoFluxo::entrada(tipo, valor);
        const db::Money saida = SaldoFluxo::saida(tipo, valor);
        // The accumulator advances here, once per row; a second call for the same row would count
        // its amount twice.
        const db::Money depois = saldo.soma(tipo, valor);
        // A row shows its entry when there is one, otherwise its exit.
        const bool mostraEntrada = entrada != db::Money();
        const QVariant vencimento = v("DT_VENCIMENTO");
        // The first row has nothing before it and so is no break. Due dates of the 5th, 5th and
        // 8th give false, false, true. The comparison is on DT_VENCIMENTO, not on the printed
        // DATA, so a line may fall between two rows showing the same date.
        const bool quebra = !primeira && vencimento != vencimentoAnterior;
        vencimentoAnterior = vencimento;
        primeira = false;
        // An empty QVariant leaves the opposite column blank instead of printing 0,00. A row whose
        // entry is zero goes to the exit column, even if its exit is zero too.
        destino.addRow({v("DATA"), v("NOME_FANTASIA"), v("HISTORICO"), v("NUM_DOC"), v("NUMERO"), v("CONTA"),
                        mostraEntrada ? QVariant::fromValue(entrada) : QVariant(),
                        mostraEntrada ? QVariant() : QVariant::fromValue(saida), QVariant::fromValue(depois),
                        quebra});
    }
    return saldo.saldo();
}

// The dialog may be null: the choices then take their defaults, the names are empty and the
// opening balance is zero. A dialog that is given must outlive the printing, since its query is
// read again at each pass.
ImpFluxoCaixa::ImpFluxoCaixa(TFRelFluxodeCaixa* dialogo, bool comConta, QWidget* parent)
    : TFImpModelo(parent), dsFluxo(kCamposFluxo), dialogo_(dialogo) {
    setWindowTitle("Fluxo de Caixa");
    Qr.setTitle("Fluxo de Caixa");
    // The landscape columns end at 251 + 24 = 275 mm, too wide for a portrait page; the other set
    // ends at 170 + 20 = 190.
    if (comConta) Qr.pageSetup().setOrientation(QPageLayout::Landscape);
    Qr.setDataSource(&dsFluxo);
    const QFont negrito("Arial", 8, QFont::Bold);
    const QFont linha("Arial", 8);

    using Situacao = RelatorioFinanceiroSql::Situacao;
    const RelatorioFinanceiroSql::Fluxo escolhas =
        dialogo ? dialogo->Escolhas : RelatorioFinanceiroSql::Fluxo{};
    todos_ = escolhas.situacao == Situacao::Todos;
    const QString banco = dialogo ? dialogo->Banco : QString();
    const QString contato = dialogo ? dialogo->Contato : QString();
    titulo_ = escolhas.banco ? "MOVIMENTAÇAO BANCARIA" : "FLUXO DE CAIXA";

    const double top = TitleBand1->height();
    const double left = lbTitulo->geometry().left();
    QStringList linhas = {"Período:" + escolhas.periodo.inicio.toString("dd/MM/yyyy") + " a " +
                              escolhas.periodo.fim.toString("dd/MM/yyyy"),
                          contato.isEmpty() ? QString("Contatos:  T O D O S ") : "Contato: " + contato,
                          banco.isEmpty() ? QString("Bancos:   T O D O S ") : "Banco: " + banco};
    if (!todos_)
        linhas << " Saldo Anterior : R$ " + textoFluxo(dialogo ? dialogo->Saldo_Anterior : db::Money());
    // The height read beforehand is where the added lines start. Four lines grow the band by 5 * 4
    // + 1 = 21, and three, without the opening balance, by 16.
    TitleBand1->setHeight(top + 5 * linhas.size() + 1);
    for (int i = 0; i < linhas.size(); ++i)
        TitleBand1->add<Label>(QRectF(left, top + 5 * i, 160, 5), linhas.at(i)).setFont(negrito);

    const QString tituloData = escolhas.situacao == Situacao::Baixados   ? "Dt Baixa"
                               : escolhas.situacao == Situacao::EmAberto ? "Dt Vencim."
                                                                         : "Dt Faturam.";
    struct Coluna {
        QString titulo;
        const char* campo;
        double left, width;
    };
    QList<Coluna> colunas;
    if (comConta)
        colunas = {{tituloData, "DATA", 0, 19},        {"Contato", "NOME_FANTASIA", 20, 48},
                   {"Histórico", "HISTORICO", 69, 55}, {"Nr. Doc", "NUM_DOC", 125, 18},
                   {"Nº Ch", "NUMERO", 144, 14},       {"Conta", "CONTA", 159, 45},
                   {"Entradas", "ENTRADA", 205, 22},   {"Saídas", "SAIDA", 228, 22},
                   {"Saldo", "SALDO", 251, 24}};
    else
        colunas = {{tituloData, "DATA", 0, 19},        {"Contato", "NOME_FANTASIA", 20, 38},
                   {"Histórico", "HISTORICO", 59, 38}, {"Nr. Doc", "NUM_DOC", 98, 16},
                   {"Nº Ch", "NUMERO", 115, 12},       {"Entradas", "ENTRADA", 128, 20},
                   {"Saídas", "SAIDA", 149, 20},       {"Saldo", "SALDO", 170, 20}};
    Band& cabecalho = Qr.addBand(BandKind::ColumnHeader, 6);
    // The portrait row is taller to hold the dotted line: 1.5 above the text plus 4.5 of text make
    // 6.
    Band& detalhe = Qr.addBand(BandKind::Detail, comConta ? 4.5 : 6);
    const double y = comConta ? 0 : 1.5;
    for (const Coluna& c : std::as_const(colunas)) {
        const QString campo = QString::fromLatin1(c.campo);
        // The columns are not laid out again, so the balance's place stays blank at the right;
        // dsFluxo still receives the value.
        if (todos_ && campo == "SALDO") continue;
        const bool valor = campo == "ENTRADA" || campo == "SAIDA" || campo == "SALDO";
        auto& l = cabecalho.add<Label>(QRectF(c.left, 0.5, c.width, 5), c.titulo);
        l.setFont(negrito);
        // A text column ends short of the next one: shrunk to fit, it may fill its box to the edge.
        const bool texto = !valor && campo != "DATA";
        // The landscape contact column starts at 20 and is 48 wide; its box is cut to 47 and ends
        // at 67, two short of the next column at 69.
        auto& f = detalhe.add<DataField>(QRectF(c.left, y, c.width - (texto ? kFolgaFluxo : 0), 4.5), campo,
                                         valor             ? kValorFluxo
                                         : campo == "DATA" ? QString("dd/MM/yyyy")
                                                           : QString());
        f.setFont(linha);
        if (valor) {
            l.setAlignment(Qt::AlignRight);
            f.setAlignment(Qt::AlignRight);
        } else if (texto) {
            // a real-length name prints smaller, down to the smallest size read, then over more lines
            f.setFitToWidth(kSmallestPoints);
        }
    }
    if (!comConta) {
        lbQuebra = &detalhe.add<Label>(QRectF(0, 0, 190, 1.5), QString(". ").repeated(95));
        lbQuebra->setName("lbQuebra");
        lbQuebra->setFont(QFont("Arial", 4));
        // Runs for each detail row and reads the flag of the data source's current row, so the
        // line shows above the first row of a new due date.
        detalhe.setBeforePrint([this](Band&, bool&) {
            lbQuebra->setEnabled(Qr.dataSource() && Qr.dataSource()->value("QUEBRA").toBool());
        });
    }

    // The closing balance, then every account's kept balance when asked for.
    Band& resumo = Qr.addBand(BandKind::Summary, 8);
    Frame regua;
    regua.top = true;
    resumo.setFrame(regua);
    // The left edge of the SALDO column in each layout, so the closing balance lines up under the
    // running ones.
    const double direita = comConta ? 251 : 170;
    if (!todos_) {
        resumo.add<Label>(QRectF(direita - 40, 1.5, 40, 5), QStringLiteral("Saldo Atual: R$"))
            .setFont(negrito);
        lbSaldoAtual = &resumo.add<Label>(QRectF(direita, 1.5, comConta ? 24 : 20, 5), QString());
        lbSaldoAtual->setName("lbSaldoAtual");
        lbSaldoAtual->setFont(negrito);
        lbSaldoAtual->setAlignment(Qt::AlignRight);
    }
    // These balances are the SALDO stored with each account, read once during construction; later
    // passes do not refresh them, and they take no part in the running balance.
    if (dialogo && dialogo->ckSaldoBancos && dialogo->ckSaldoBancos->isChecked()) {
        db::Query contas(&Modulo->Conect, &ibtPrincipal);
        contas.setSQL("select * from TBL_CONTAS_FIN\nOrder by DESCRICAO");
        contas.Open();
        double linhaY = 9;
        resumo.add<Label>(QRectF(0, linhaY, 60, 5), QStringLiteral("Saldos Bancários:")).setFont(negrito);
        linhaY += 5;
        const std::array<std::pair<const char*, double>, 4> titulos = {
            {{"Banco", 0}, {"Agência", 70}, {"Conta", 100}, {"Saldo", 130}}};
        for (const auto& [t, x] : titulos) {
            auto& l = resumo.add<Label>(QRectF(x, linhaY, x == 130 ? 30 : 65, 5), QString::fromUtf8(t));
            l.setFont(negrito);
            if (x == 130) l.setAlignment(Qt::AlignRight);
        }
        linhaY += 5;
        for (contas.First(); !contas.Eof(); contas.Next()) {
            resumo.add<Label>(QRectF(0, linhaY, 68, 5), contas.FieldByName("DESCRICAO").AsString())
                .setFont(linha);
            resumo.add<Label>(QRectF(70, linhaY, 28, 5), contas.FieldByName("NUM_AGENCIA").AsString())
                .setFont(linha);
            resumo.add<Label>(QRectF(100, linhaY, 28, 5), contas.FieldByName("NUM_CONTA").AsString())
                .setFont(linha);
            auto& s = resumo.add<Label>(QRectF(130, linhaY, 30, 5),
                                        textoFluxo(contas.FieldByName("SALDO").AsMoney()));
            s.setFont(linha);
            s.setAlignment(Qt::AlignRight);
            linhaY += 5;
        }
        contas.Close();
        // The band was created 8 high, so it must grow with the table. Three accounts start at 19
        // and leave linhaY at 34, giving a height of 35.
        resumo.setHeight(linhaY + 1);
    }
}

// Every pass walks the dialog's rows again from the opening balance.
void ImpFluxoCaixa::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    const db::Money inicial = dialogo_ ? dialogo_->Saldo_Anterior : db::Money();
    const db::Money final = dialogo_ ? preenche(dialogo_->qryPrincipal, inicial, dsFluxo) : inicial;
    if (lbSaldoAtual) lbSaldoAtual->setCaption(textoFluxo(final));
}

void ImpFluxoCaixa::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base handler, so that titulo_ is the caption that stands.
    lbTitulo->setCaption(titulo_);
}
