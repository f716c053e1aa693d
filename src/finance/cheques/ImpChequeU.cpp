/*
 * Builds the printed listing of cheques and fills it from the dialog's query. The constructor lays
 * out the column header, detail and summary bands once. Before each pass, QrBeforePrint has
 * preenche copy the query's rows into the in-memory source that the detail band reads, adding the
 * values up by state on the way, and mostraTotais then writes those sums into the summary labels.
 * The query is only borrowed, so it has to stay open for as long as the report makes passes.
 */
#include "ImpChequeU.h"

#include "DataField.h"
#include "Label.h"

using namespace report;

namespace {

const QString kTituloCheques = "Listagem de Cheques";
// preenche hands its values to addRow by position, so this order and the order there must change
// together. ORIGEM_TEXTO is text built for the report, not a column of the query.
const QStringList kCamposCheques = {"NUMERO",   "BANCO", "DTPREVISTA", "CLIENTE",     "TIPO",
                                    "SITUACAO", "VALOR", "DTBAIXA",    "ORIGEM_TEXTO"};

} // namespace

void TFImpCheque::preenche(db::Query& titulos, MemoryDataSource& destino, TotaisCheque& totais) {
    destino.clear();
    totais.zera();
    // The clearing above comes first so that a closed query gives an empty listing with zero
    // totals instead of the rows of an earlier pass.
    if (!titulos.Active()) return;
    // The fields are looked up once: a report reads every title of the database.
    db::Field& numero = titulos.FieldByName("NUMERO");
    db::Field& banco = titulos.FieldByName("BANCO");
    db::Field& prevista = titulos.FieldByName("DTPREVISTA");
    db::Field& cliente = titulos.FieldByName("CLIENTE");
    db::Field& tipo = titulos.FieldByName("TIPO");
    db::Field& situacaoCampo = titulos.FieldByName("SITUACAO");
    db::Field& status = titulos.FieldByName("STATUS");
    db::Field& semFundo = titulos.FieldByName("SEMFUNDO");
    db::Field& valorCampo = titulos.FieldByName("VALOR");
    db::Field& baixa = titulos.FieldByName("DTBAIXA");
    db::Field& origem = titulos.FieldByName("ORIGEM");
    db::Field& chOrigem = titulos.FieldByName("CHORIGEM");
    db::Field& chMovimento = titulos.FieldByName("CHMOVIMENTO");
    // First() rewinds the query, which an earlier pass has left at its end.
    for (titulos.First(); !titulos.Eof(); titulos.Next()) {
        const QString situacao = situacaoCampo.AsString();
        const QString estado = SituacaoCheque::classifica(situacao, status.AsString(), semFundo.AsString());
        const db::Money valor = valorCampo.AsMoney();
        // A title that fits no state adds to no total but is still printed, with its raw SITUACAO.
        // For example, "AB" with STATUS "PD" prints as "PD" and counts there, while "AB" with an
        // empty STATUS prints as "AB" and is not counted.
        totais.soma(estado, valor);
        destino.addRow(
            {numero.Value(), banco.Value(), prevista.Value(), cliente.Value(), tipo.Value(),
             estado.isEmpty() ? situacao : estado, QVariant::fromValue(valor), baixa.Value(),
             SituacaoCheque::origemRelatorio(origem.AsInteger(), chOrigem.Value(), chMovimento.Value())});
    }
}

// `titulos` may be null: the listing then prints without rows. The layout names its fields after
// kCamposCheques, so a column added below needs its field there and its value in preenche.
TFImpCheque::TFImpCheque(db::Query* titulos, QWidget* parent)
    : TFImpModelo(parent), dsCheques(kCamposCheques), titulos_(titulos) {
    setObjectName("FImpCheque");
    setWindowTitle("Imprime Cheques");
    Qr.setTitle(kTituloCheques);
    Qr.setDataSource(&dsCheques);
    const QFont negrito("Arial", 8, QFont::Bold);
    const QFont linha("Arial", 8);

    struct Coluna {
        const char* titulo;
        const char* campo;
        double left, width;
        bool direita;
    };
    // Each column starts at least one unit after the previous one ends: "Núm." covers 0 to 18 and
    // "Banco" starts at 19. Widening one means moving those to its right; the last ends at 161 +
    // 30 = 191.
    const Coluna colunas[] = {{"Núm.", "NUMERO", 0, 18, false},
                              {"Banco", "BANCO", 19, 22, false},
                              {"Dt. Prev.", "DTPREVISTA", 42, 17, false},
                              {"Cliente", "CLIENTE", 60, 45, false},
                              {"Tp.", "TIPO", 106, 6, false},
                              {"Sit.", "SITUACAO", 113, 7, false},
                              {"Valor", "VALOR", 121, 20, true},
                              {"Dt. Baixa", "DTBAIXA", 143, 17, false},
                              {"Origem", "ORIGEM_TEXTO", 161, 30, false}};
    Band& cabecalho = Qr.addBand(BandKind::ColumnHeader, 6);
    Band& detalhe = Qr.addBand(BandKind::Detail, 4.5);
    for (const Coluna& c : colunas) {
        auto& l = cabecalho.add<Label>(QRectF(c.left, 0.5, c.width, 5), QString::fromUtf8(c.titulo));
        l.setFont(negrito);
        const QString campo = QString::fromLatin1(c.campo);
        // The format follows the field's name: any field beginning with "DT" is printed as a date,
        // so a new text column must not begin that way.
        const QString formato = campo == "VALOR"         ? "#0.00"
                                : campo.startsWith("DT") ? "dd/MM/yyyy"
                                                         : QString();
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

    Band& resumo = Qr.addBand(BandKind::Summary, 36);
    Frame regua;
    regua.top = true;
    resumo.setFrame(regua);
    // Adds a caption and an empty, named value label beside it, and returns the value label so
    // that mostraTotais can fill it later.
    auto total = [&](double top, const QString& titulo, const char* nome) {
        resumo.add<Label>(QRectF(0, top, 30, 5), titulo).setFont(negrito);
        auto& l = resumo.add<Label>(QRectF(30, top, 30, 5), QString());
        l.setName(nome);
        l.setFont(negrito);
        l.setAlignment(Qt::AlignRight);
        return &l;
    };
    lbTotalSF = total(1.5, "Total de SF:", "lbTotalSF");
    lbTotalPD = total(6.5, "Total de PD:", "lbTotalPD");
    lbTotalOK = total(11.5, "Total de OK:", "lbTotalOK");
    lbTotalRP = total(16.5, "Total de RP:", "lbTotalRP");
    const char* legenda[] = {"Legenda:",       "SF : Sem Fundo", "PD : Pré-Datado", "OK : Baixado/Compensado",
                             "RP : Repassado", "Tp : Tipo"};
    double top = 1.5;
    for (const char* l : legenda) {
        // Six entries, 5 apart, run from 1.5 to 26.5, so the last ends at 31.5 inside the band's
        // 36. The first is the heading, recognised by its starting position, which is why the bold
        // test repeats the initial value of `top`.
        auto& item = resumo.add<Label>(QRectF(90, top, 60, 5), QString::fromUtf8(l));
        item.setFont(top == 1.5 ? negrito : linha);
        top += 5;
    }
}

void TFImpCheque::mostraTotais() {
    lbTotalSF->setCaption(Totais.texto(SituacaoCheque::SemFundo));
    lbTotalPD->setCaption(Totais.texto(SituacaoCheque::PreDatado));
    lbTotalOK->setCaption(Totais.texto(SituacaoCheque::Baixado));
    lbTotalRP->setCaption(Totais.texto(SituacaoCheque::Repassado));
}

// The totals are zeroed and written before the base class shows the form, so the labels hold
// figures even before the first pass.
void TFImpCheque::FormShow() {
    Totais.zera();
    mostraTotais();
    TFImpModelo::FormShow();
}

// Every pass walks the dialog's rows again, so the totals start from nothing each time.
void TFImpCheque::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    if (titulos_)
        preenche(*titulos_, dsCheques, Totais);
    else {
        dsCheques.clear();
        Totais.zera();
    }
    mostraTotais();
}

void TFImpCheque::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    // Set after the base handler has run, so that this caption is the one that stands.
    lbTitulo->setCaption(kTituloCheques);
}
