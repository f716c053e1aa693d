/*
 * Builds the common base of the printed reports: a title band with the company data, a page footer
 * and the run that ends in a preview window. The constructor lays both out on Qr in millimetres
 * and binds the report's events to virtual methods. RunPreview then drives everything: QrPreview
 * sets paper and title and attaches Qr to a new preview, generating the report fires
 * QrBeforePrint, the band events and QrAfterPrint, and the preview waits until it is closed. The
 * events share the company row in qryDados, read on ibtPrincipal, and the footer text in
 * Rodape_Relatorio.
 */
#include "ImpModeloU.h"

#include "ConfiguracaoU.h"
#include "GeralU.h"
#include "GlobaisRelatorioU.h"
#include "GlobaisU.h"
#include "LayoutUnits.h"
#include "ModuloU.h"
#include "PreviewU.h"
#include "ReportError.h"

#include <QGuiApplication>

#include <algorithm>

using namespace report;

namespace {

const char* const kSelectDados = "Select * from tbl_Dados";

// The logo's box: 129 x 92 pixels of the screen the report was designed on (96 dpi).
constexpr qreal kLogoWidth = 129 * 25.4 / 96;
// This comes to about 24.34 mm; the title band is made 3 mm higher than the logo, about 27.34 mm.
constexpr qreal kLogoHeight = 92 * 25.4 / 96;
// The logo is about 34.13 mm wide, so the texts start at about 37.13 mm. Boxes to its right are
// written as right edge minus kTextLeft: 150 - kTextLeft is about 112.87 mm.
constexpr qreal kTextLeft = kLogoWidth + 3;
// The widest date, time or page number the title band shows, and the room kept before it.
const QString kWidestSystemText = QStringLiteral("00/00/0000");
constexpr qreal kCompanyGap = 2;

QFont arial(int points, bool bold = false) {
    return QFont(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
}

// A column the row does not have gives an empty text instead of an error, and companyLines then
// leaves its piece out.
QString fieldText(db::Query& q, const char* field) {
    db::Field* f = q.FindField(field);
    return f ? f->AsString() : QString();
}

} // namespace

// Members are built in the order of their declaration, so ibtPrincipal exists before qryDados
// takes its address, and it is destroyed after the query. Without Modulo both get a null
// connection.
TFImpModelo::TFImpModelo(QWidget* parent)
    : TForm(parent), ibtPrincipal(Modulo ? &Modulo->Conect : nullptr),
      qryDados(Modulo ? &Modulo->Conect : nullptr, &ibtPrincipal) {
    setFreeOnClose(true);
    setObjectName(QStringLiteral("FImpModelo"));

    qryDados.setSQL(kSelectDados);
    // The lambda calls the virtual method at the time of opening, so a derived form's
    // qryDadosAfterOpen runs without binding it again.
    qryDados.AfterOpen = [this](db::Query&) { qryDadosAfterOpen(); };

    // Design defaults: portrait, custom 210 x 297 mm, 10 mm margins, one copy.
    PageSetup& page = Qr.pageSetup();
    // These defaults leave 190 mm between the margins (210 - 10 - 10), the width on which the
    // fixed positions below are based. QrPreview replaces the paper when the configured text names
    // a known one.
    page.setPaper(Paper::Custom);
    page.setPaperSize(210, 297);
    page.setOrientation(QPageLayout::Portrait);
    page.setMargins(QMarginsF(10, 10, 10, 10));
    page.setCopies(1);
    Qr.setFirstPageHeader(true);
    Qr.setLastPageFooter(true);
    Qr.setPrintIfEmpty(true);
    // Bound to virtual methods through lambdas: a derived report only redefines the method, and
    // must call the base one to keep the company row and footer working.
    Qr.setBeforeGenerate([this] { QrBeforePrint(); });
    Qr.setAfterGenerate([this] { QrAfterPrint(); });

    TitleBand1 = &Qr.addBand(BandKind::Title, kLogoHeight + 3);
    TitleBand1->setFrame(Frame{false, false, false, true, 1, Qt::black});
    TitleBand1->setBeforePrint([this](Band& band, bool& print) { TitleBand1BeforePrint(band, print); });

    // The picture is read from qryDados while the band prints, so the query has to stay open until
    // QrAfterPrint.
    QRXDBImage1 = &TitleBand1->add<QueryImageField>(QRectF(0, 1, kLogoWidth, kLogoHeight), &qryDados,
                                                    QStringLiteral("LOGOTIPO"), ImageFit::Stretch);
    QRXDBImage1->setName(QStringLiteral("QRXDBImage1"));

    // Only a starting width: TitleBand1BeforePrint sets it again from the page and the room the
    // date, time and page number need.
    qr_nomemp = &TitleBand1->add<QueryDataField>(QRectF(kTextLeft, 1, 150 - kTextLeft, 6), &qryDados,
                                                 QStringLiteral("RAZAOSOCIAL"));
    qr_nomemp->setName(QStringLiteral("qr_nomemp"));
    qr_nomemp->setFont(arial(12, true));
    // a real workshop's name and address print smaller rather than past their boxes; a name too long even
    // then takes the second line its box holds
    qr_nomemp->setShrinkToFit(kSmallestPoints);
    qr_nomemp->setWordWrap(true);

    // Addresses of the member pointers, so the loop can both create each label and store it in its
    // member.
    Label** lines[] = {&qr_dadosemp_1, &qr_dadosemp_2, &qr_dadosemp_3};
    // Tops fall at 7.5, 11 and 14.5 mm; the last line ends at 18 mm, 1 mm above lbTitulo.
    for (int i = 0; i < 3; ++i) {
        Label& line =
            TitleBand1->add<Label>(QRectF(kTextLeft, 7.5 + i * 3.5, 150 - kTextLeft, 3.5), QString());
        line.setName(QStringLiteral("qr_dadosemp_%1").arg(i + 1));
        line.setFont(arial(7));
        line.setShrinkToFit(kSmallestPoints);
        *lines[i] = &line;
    }

    lbTitulo = &TitleBand1->add<Label>(QRectF(kTextLeft, 19, 190 - kTextLeft, 7),
                                       QStringLiteral("Título do Relatório"));
    lbTitulo->setName(QStringLiteral("lbTitulo"));
    lbTitulo->setFont(arial(14, true));

    // Ties each member to its data and prefix. The prefixes are decoded as UTF-8 below because
    // "Pág.: " has an accented letter.
    const struct {
        SystemDataItem** item;
        SystemData data;
        const char* prefix;
    } system[] = {{&QRSysData1, SystemData::Date, "Data: "},
                  {&QRSysData2, SystemData::Time, "Hora: "},
                  {&QRSysData3, SystemData::PageNumber, "Pág.: "}};
    // Rows close enough for the third company line to run below them.
    for (int i = 0; i < 3; ++i) {
        // Tops fall at 1, 5.5 and 10 mm, so the last row ends at 14.5 mm, exactly where the third
        // company line begins. Moving either one makes them overlap.
        SystemDataItem& item = TitleBand1->add<SystemDataItem>(
            QRectF(150, 1 + i * 4.5, 40, 4.5), system[i].data, QString::fromUtf8(system[i].prefix));
        item.setName(QStringLiteral("QRSysData%1").arg(i + 1));
        item.setFont(arial(10));
        item.setAlignment(Qt::AlignRight | Qt::AlignTop);
        *system[i].item = &item;
    }

    // Its box starts at the same corner as the company name, so enabling it would print one text
    // over the other.
    lbEmpresa = &TitleBand1->add<Label>(QRectF(kTextLeft, 1, 60, 5), QStringLiteral("lbEmpresa"));
    lbEmpresa->setName(QStringLiteral("lbEmpresa"));
    lbEmpresa->setEnabled(false);

    // The rule sits at the top and the text runs from 1.5 to 6.5 mm, inside the band's 7 mm.
    PageFooterBand1 = &Qr.addBand(BandKind::PageFooter, 7);
    PageFooterBand1->setBeforePrint(
        [this](Band& band, bool& print) { PageFooterBand1BeforePrint(band, print); });
    QRXShape5 = &PageFooterBand1->add<ShapeItem>(QRectF(0, 0, 190, 1), Shape::HorizontalLine, 2);
    QRXShape5->setName(QStringLiteral("QRXShape5"));
    lbRodape = &PageFooterBand1->add<Label>(QRectF(0, 1.5, 190, 5), QStringLiteral("Texto Rodapé"));
    lbRodape->setName(QStringLiteral("lbRodape"));
    lbRodape->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

TFImpModelo::~TFImpModelo() = default;

TFPreview* TFImpModelo::preview() const {
    return preview_;
}

// Each piece carries its own prefix or separator, added only with a value. With cidade "Santos",
// an empty uf and cep "11000", the second line starts "Santos | CEP: 11000"; a row without data
// gives three empty lines.
std::array<QString, 3> TFImpModelo::companyLines(const CompanyData& d) {
    std::array<QString, 3> lines;
    auto add = [](QString& line, const QString& prefix, const QString& value) {
        if (!value.isEmpty()) line += prefix + value;
    };
    add(lines[0], "End.: ", d.endereco);
    add(lines[0], " - ", d.bairro);
    add(lines[1], "", d.cidade);
    add(lines[1], " - ", d.uf);
    add(lines[1], " | CEP: ", d.cep);
    add(lines[1], " | CNPJ: ", d.cgc);
    add(lines[2], "Fone:", d.fone1);
    add(lines[2], " | Fone2:", d.fone2);
    add(lines[2], " | Celular:", d.celular);
    add(lines[2], " | Email: ", d.email);
    return lines;
}

// The text is searched, not compared whole, and upper and lower case differ: "Papel A4" selects
// A4, "a4" changes nothing. Code and size are set together so that they stay in step.
void TFImpModelo::applyPaper(PageSetup& page, const QString& papel) {
    if (papel.contains(QStringLiteral("A4"))) {
        page.setPaper(Paper::A4);
        page.setPaperSize(210, 297);
    } else if (papel.contains(QStringLiteral("Carta"))) {
        page.setPaper(Paper::Letter);
        page.setPaperSize(216, 279);
    } else if (papel.contains(QStringLiteral("Ofício"))) {
        // The Legal paper code with a 329 mm page, not Legal's own length.
        page.setPaper(Paper::Legal);
        page.setPaperSize(216, 329);
    }
}

void TFImpModelo::FormCreate() {
    checkScreenRights();
}

// The commit has to come first, since the rollback that closes the transaction would drop whatever
// was still pending. An error is shown and not passed on.
void TFImpModelo::FormClose() {
    if (!Modulo) return;
    try {
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::Commit);
        Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::RollbackClose);
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
    }
}

// Setup, generation and display run in this order, and each failure closes the preview before it
// is shown. A db::EAbort ends quietly; other standard exceptions show their message first.
void TFImpModelo::RunPreview() {
    QrPreview();
    // A guarded copy, because the preview may be freed while this method still runs; it is tested
    // again after generation and after the message box.
    QPointer<TFPreview> preview = preview_;
    if (!preview) return;
    // QrPreview swallows its exceptions and detaches the report, so a preview without a report is
    // the sign that setup failed.
    if (!preview->report()) {
        preview->CloseForm();
        return;
    }
    try {
        preview->generate();
    } catch (const db::EAbort&) {
        preview->CloseForm();
        return;
    } catch (const std::exception& e) {
        Mensagem(QString::fromUtf8(e.what()), MessageKind::Erro);
        // An unfinished report is not shown as if it were whole.
        if (preview) preview->CloseForm();
        return;
    }
    if (preview) preview->ShowAndWait();
}

// Failures do not leave this method: the report is detached, which RunPreview recognises. An
// override that adds steps after the base call should expect that preview_ may be null or without
// a report.
void TFImpModelo::QrPreview() {
    try {
        // The fallback "ERROR" names no paper, so with no configured value applyPaper leaves the
        // page as designed.
        Papel_Padrao = Le_Ini(QStringLiteral("IMPRESSAO"), QStringLiteral("PAPEL"), QStringLiteral("ERROR"));
        applyPaper(Qr.pageSetup(), Papel_Padrao);
        // The title a derived report gave to Qr becomes the printed one; a later event may still
        // replace the caption.
        lbTitulo->setCaption(Qr.title());
        preview_ = createForm<TFPreview>(this, this);
        FPreview = preview_;
        preview_->attachReport(&Qr);
    } catch (...) {
        if (preview_) preview_->detachReport();
    }
    // Override cursors form a stack, so one restore would uncover the next busy cursor. The loop
    // empties it, also after a failed setup.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void TFImpModelo::QrBeforePrint() {
    // A new transaction, so the report reads what was committed last.
    if (Modulo) Modulo->Controla_Transacao(ibtPrincipal, TransactionAction::RollbackClose);
    // Closed and opened again so that the row is read within the new transaction and not kept from
    // an earlier generation.
    qryDados.Close();
    qryDados.Open();
    Rodape_Relatorio = Modulo ? Modulo->Le_Config(QStringLiteral("TEXTO_RODAPE"), QString()) : QString();
    // Switching the whole band off also drops the rule above the text, so no lone line prints when
    // no footer is configured.
    PageFooterBand1->setEnabled(!Rodape_Relatorio.isEmpty());
    Impressao_NP.clear();
}

// Fills the company lines, then fits the boxes to the current page. Without an open, non-empty
// qryDados the lines print blank, but the boxes are still placed.
void TFImpModelo::TitleBand1BeforePrint(Band&, bool&) {
    CompanyData d;
    if (qryDados.Active() && !qryDados.IsEmpty()) {
        d.endereco = fieldText(qryDados, "ENDERECO");
        d.bairro = fieldText(qryDados, "BAIRRO");
        d.cidade = fieldText(qryDados, "CIDADE");
        d.uf = fieldText(qryDados, "UF");
        d.cep = fieldText(qryDados, "CEP");
        d.cgc = fieldText(qryDados, "CGC");
        d.fone1 = fieldText(qryDados, "FONE1");
        d.fone2 = fieldText(qryDados, "FONE2");
        d.celular = fieldText(qryDados, "CELULAR");
        d.email = fieldText(qryDados, "EMAIL");
    }
    const std::array<QString, 3> lines = companyLines(d);
    qr_dadosemp_1->setCaption(lines[0]);
    qr_dadosemp_2->setCaption(lines[1]);
    qr_dadosemp_3->setCaption(lines[2]);
    // Date, time and page keep to the band's right edge on any paper or orientation; the name and the
    // first two company lines run up to their texts, the third, below them, to the edge.
    const qreal width = Qr.pageSetup().contentRect().width();
    // Right limit of the name and the first two lines. On a 190 mm wide page with a widest text of
    // 28 mm it becomes 190 - 28 - 2 = 160, which is past the items' left at 150: their text is
    // right-aligned and the start of the box stays blank.
    qreal block = width;
    for (SystemDataItem* item : {QRSysData1, QRSysData2, QRSysData3}) {
        // With 40 mm items the left is 150 on a 190 mm page and 237 on landscape A4, where 277 mm
        // lie between the margins.
        item->setLeft(width - item->geometry().width());
        block = std::min(block, width - units::widthOf(item->prefix() + kWidestSystemText, item->font()) -
                                    kCompanyGap);
    }
    // A prefix and text wider than the item's box would push the limit left of the box; it is held
    // at the box's left edge. A 42 mm text gives 146, raised to 150.
    block = std::max(block, QRSysData1->geometry().left());
    qr_nomemp->setWidth(block - kTextLeft);
    qr_dadosemp_1->setWidth(block - kTextLeft);
    qr_dadosemp_2->setWidth(block - kTextLeft);
    qr_dadosemp_3->setWidth(width - kTextLeft);
}

// Rule and text are stretched at printing time because paper and orientation can change after the
// constructor, even between two generations of the same report.
void TFImpModelo::PageFooterBand1BeforePrint(Band&, bool&) {
    const qreal width = Qr.pageSetup().contentRect().width();
    QRXShape5->setLeft(0);
    QRXShape5->setWidth(width);
    lbRodape->setLeft(0);
    lbRodape->setWidth(width);
    lbRodape->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbRodape->setCaption(Rodape_Relatorio);
}

// Derived reports call this too, so the company row is released after each generation;
// QrBeforePrint opens it again for the next.
void TFImpModelo::QrAfterPrint() {
    qryDados.Close();
}
