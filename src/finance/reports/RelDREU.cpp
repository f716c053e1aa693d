/*
 * Asks for a period, runs the result procedure for it and prints the rows in blocks with shares
 * and closing result lines. spOkClick opens qryPrincipal and hands it to the print, whose band
 * handlers read the current row straight from that query, so it is closed only after Abre_Form
 * returns. Order matters within a pass: QrBeforePrint empties Totais, the block headers store
 * their totals there, and the summary band derives its lines from what was stored.
 */
#include "RelDREU.h"

#include "DataField.h"
#include "DisplayFormat.h"
#include "GeralU.h"
#include "Label.h"
#include "OrderReportDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace report;

namespace {

const QString kTituloDRE = "Demonstrativo de Resultados";

QString valorDRE(db::Money m) {
    return DisplayFormat::format(QVariant::fromValue(m), "#,##0.00",
                                 QLocale(QLocale::Portuguese, QLocale::Brazil));
}

} // namespace

TFRelDemoResultado::TFRelDemoResultado() {
    setObjectName("FRelDemoResultado");
    setWindowTitle(kTituloDRE);
    Tag = kScreen;
    auto* layout = new QVBoxLayout(Panel1);
    auto* periodo = new QGroupBox(" Período", Panel1);
    auto* h = new QHBoxLayout(periodo);
    h->addWidget(new QLabel("De:", periodo));
    edDataInicial = OrderReportDialog::dateInput(periodo, "edDataInicial");
    h->addWidget(edDataInicial);
    h->addWidget(new QLabel("a", periodo));
    edDataFinal = OrderReportDialog::dateInput(periodo, "edDataFinal");
    h->addWidget(edDataFinal);
    layout->addWidget(periodo);
}

void TFRelDemoResultado::FormShow() {
    TFRelModelo::FormShow();
    Panel_help->hide();
}

// Refuses a missing or unreadable date, an inverted period and an empty result, each with its own
// message, and previews only past all three. The same day at both ends is accepted.
void TFRelDemoResultado::spOkClick() {
    const QDate inicio = OrderReportDialog::typedDate(edDataInicial);
    const QDate fim = OrderReportDialog::typedDate(edDataFinal);
    if (!inicio.isValid() || !fim.isValid()) {
        // When both dates are bad the first one gets the focus; the second gets it only if the
        // first is valid.
        Mensagem("É Necessário selecionar Data Inicial e Data Final ", MessageKind::Informacao);
        (inicio.isValid() ? edDataFinal : edDataInicial)->setFocus();
        return;
    }
    if (fim < inicio) {
        Mensagem("Data inicial maior que data final!", MessageKind::Erro);
        edDataInicial->setFocus();
        return;
    }
    qryPrincipal.Close();
    qryPrincipal.SQLClear();
    // The print needs this ordering: its group breaks when ORDEM_GRUPO changes, so scattered rows
    // would repeat a block's header. The comparison also drops rows whose NOME_GRUPO_RD is null,
    // because SQL takes that test as unknown.
    qryPrincipal.setSQL("SELECT * FROM DEMONSTRATIVO_RESULTADO(:dt_Inicio, :dt_final)\n"
                        "WHERE NOME_GRUPO_RD<> 'TRANSF. ENTRE CONTAS-BANCO'\n"
                        "Order by ORDEM_GRUPO");
    qryPrincipal.ParamByName("dt_Inicio").setAsDate(inicio);
    qryPrincipal.ParamByName("dt_final").setAsDate(fim);
    qryPrincipal.Open();
    if (qryPrincipal.IsEmpty()) {
        qryPrincipal.Close();
        Mensagem("Nenhum registro localizado !", MessageKind::Informacao);
        return;
    }
    Abre_Form(
        createForm<TFImpDemoResultadoU>(this, &qryPrincipal, edDataInicial->text(), edDataFinal->text()), 3);
    qryPrincipal.Close();
}

TFImpDemoResultadoU::TFImpDemoResultadoU(db::Query* grupos, const QString& inicio, const QString& fim,
                                         QWidget* parent)
    : TFImpModelo(parent), dsGrupos(grupos), grupos_(grupos) {
    setObjectName("FImpDemoResultadoU");
    setWindowTitle(kTituloDRE);
    Qr.setTitle(kTituloDRE);
    Qr.setDataSource(&dsGrupos);
    const QFont negrito("Arial", 9, QFont::Bold);
    const QFont linha("Arial", 9);

    const double top = TitleBand1->height();
    TitleBand1->setHeight(top + 6);
    TitleBand1->add<Label>(QRectF(lbTitulo->geometry().left(), top, 150, 5), "De " + inicio + " à " + fim)
        .setFont(negrito);

    Band& header = Qr.addBand(BandKind::ColumnHeader, 6);
    header.add<Label>(QRectF(0, 0.5, 100, 5), QStringLiteral("Grupos / Contas")).setFont(negrito);
    auto& total = header.add<Label>(QRectF(110, 0.5, 40, 5), QStringLiteral("Total"));
    auto& pct = header.add<Label>(QRectF(155, 0.5, 25, 5), QStringLiteral("%"));
    for (Label* l : {&total, &pct}) {
        l->setFont(negrito);
        l->setAlignment(Qt::AlignRight);
    }

    ReportGroup& bloco = Qr.addGroup(QStringLiteral("ORDEM_GRUPO"));
    Band& faixa = bloco.setHeader(7);
    auto& nome = faixa.add<Label>(QRectF(0, 1, 100, 5), QString());
    nome.setName("CNome_Grupo");
    auto& totalGrupo = faixa.add<DataField>(QRectF(110, 1, 40, 5), QStringLiteral("TOTAL_GRUPO"), "#,##0.00");
    // A block is the whole against which its groups are measured, so its percentage is a constant.
    auto& cem = faixa.add<Label>(QRectF(155, 1, 25, 5), QStringLiteral("100,00"));
    nome.setFont(negrito);
    for (TextItem* t : std::initializer_list<TextItem*>{&totalGrupo, &cem}) {
        t->setFont(negrito);
        t->setAlignment(Qt::AlignRight);
    }
    Label* pNome = &nome;
    faixa.setBeforePrint([this, pNome](Band&, bool&) {
        const int ordem = grupos_->FieldByName("ORDEM_GRUPO").AsInteger();
        pNome->setCaption(QString::number(ordem) + " - " + grupos_->FieldByName("NOME_GRUPO").AsString());
        // Blocks 1 to 4 go to slots 0 to 3, so block 3 fills totais[2]. A block with another
        // number still prints its header but stays out of the result lines, and the test keeps it
        // from indexing outside the slots.
        if (ordem >= 1 && ordem <= 4)
            Totais.totais[ordem - 1] = grupos_->FieldByName("TOTAL_GRUPO").AsMoney();
    });

    Band& detalhe = Qr.addBand(BandKind::Detail, 5);
    detalhe.add<DataField>(QRectF(5, 0, 100, 5), QStringLiteral("NOME_GRUPO_RD")).setFont(linha);
    auto& totalRD =
        detalhe.add<DataField>(QRectF(110, 0, 40, 5), QStringLiteral("TOTAL_GRUPO_RD"), "#,##0.00");
    auto& porc = detalhe.add<Label>(QRectF(155, 0, 25, 5), QString());
    porc.setName("CPorc_Grupo_RD");
    for (TextItem* t : std::initializer_list<TextItem*>{&totalRD, &porc}) {
        t->setFont(linha);
        t->setAlignment(Qt::AlignRight);
    }
    Label* pPorc = &porc;
    // The block's total is read from the detail row itself, so the share does not depend on what
    // the header stored in Totais.
    detalhe.setBeforePrint([this, pPorc](Band&, bool&) {
        pPorc->setCaption(
            valorDRE(DemonstrativoResultado::percentual(grupos_->FieldByName("TOTAL_GRUPO_RD").AsMoney(),
                                                        grupos_->FieldByName("TOTAL_GRUPO").AsMoney())));
    });

    Band& resumo = Qr.addBand(BandKind::Summary, 30);
    struct Campos {
        Label* nome;
        Label* valor;
        Label* pct;
    };
    // Shared with the handler so that the label pointers outlive the constructor. The four lines
    // start at 4, 10, 16 and 22 and end at 27, inside the band's 30.
    auto campos = std::make_shared<std::array<Campos, 4>>();
    for (int i = 0; i < 4; ++i) {
        const double y = 4 + i * 6;
        Campos& c = (*campos)[i];
        c.nome = &resumo.add<Label>(QRectF(0, y, 100, 5), QString());
        c.valor = &resumo.add<Label>(QRectF(110, y, 40, 5), QString());
        c.pct = &resumo.add<Label>(QRectF(155, y, 25, 5), QString());
        c.nome->setName(QString("lbResultado%1").arg(i + 5));
        for (Label* l : {c.nome, c.valor, c.pct})
            l->setFont(negrito);
        c.valor->setAlignment(Qt::AlignRight);
        c.pct->setAlignment(Qt::AlignRight);
    }
    resumo.setBeforePrint([this, campos](Band&, bool&) {
        // Evaluated when the summary prints, once the block headers have filled Totais. linhas()
        // must give at least four lines; one without a percentage leaves that cell blank.
        const QList<DemonstrativoResultado::Linha> linhas = Totais.linhas();
        for (int i = 0; i < 4; ++i) {
            const DemonstrativoResultado::Linha& l = linhas[i];
            (*campos)[i].nome->setCaption(l.nome);
            (*campos)[i].valor->setCaption(valorDRE(l.valor));
            (*campos)[i].pct->setCaption(l.percentual ? valorDRE(*l.percentual) : QString());
        }
    });
}

void TFImpDemoResultadoU::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    // Without this reset, a block absent from the current pass would keep the total of an earlier
    // one.
    Totais = {};
}

void TFImpDemoResultadoU::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    lbTitulo->setCaption(kTituloDRE);
}
