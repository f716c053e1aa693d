/*
 * Gives report tests an example sales report, replacements for the preview's dialogs, and a
 * database fixture that creates and fills the sales table before each test. runReport ties them
 * together: it queues a step, opens the form, lets the test's callback act on the preview, closes
 * it with Esc and reads the result before it flushes the deferred deletions. The report and the
 * helper queries work on the connection of the global Modulo, so a form can be created only while
 * that module exists. Dialog answers and report globals belong to the fixture object and are
 * restored when it is destroyed.
 */
#pragma once

#include "AggregateItem.h"
#include "CoreFixture.h"
#include "DataField.h"
#include "GeralU.h"
#include "GlobaisRelatorioU.h"
#include "ImpModeloU.h"
#include "ModalScript.h"
#include "PageList.h"
#include "PreviewU.h"
#include "QtPrinters.h"
#include "ReportPages.h"
#include "ScopedState.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>

// An example print as every report of the program is written: it declares its query, bands, fields
// and events, nothing else. Sales of a fixture table grouped by customer; cancelled sales are hidden.
class TFImpVendasTeste : public TFImpModelo {
public:
    // Only the layout is built here; the query gets its text but is opened in QrBeforePrint, when
    // a run starts.
    explicit TFImpVendasTeste(int screen = 0) {
        using namespace report;
        Tag = screen;
        Qr.setTitle(QStringLiteral("Vendas por Cliente"));
        // A fixed clock keeps the printed date and time the same in every run.
        Qr.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)); });
        // The rows must come ordered by CLIENTE, the group's field: with mixed rows a change of
        // value would split one customer over several groups. CODIGO fixes the order within a
        // customer.
        qryVendas.setSQL("select CODIGO, CLIENTE, DATA, DESCRICAO, VALOR, CANCELADA from TBL_VENDAS_TESTE "
                         "order by CLIENTE, CODIGO");
        Qr.setDataSource(&dsVendas);

        Band& columns = Qr.addBand(BandKind::ColumnHeader, 6);
        columns.add<Label>(QRectF(0, 0.5, 25, 5), QStringLiteral("Data"));
        columns.add<Label>(QRectF(30, 0.5, 100, 5), QStringLiteral("Descrição"));
        columns.add<Label>(QRectF(150, 0.5, 40, 5), QStringLiteral("Valor")).setAlignment(Qt::AlignRight);

        ReportGroup& group = Qr.addGroup(QStringLiteral("CLIENTE"));
        Band& header = group.setHeader(7);
        auto& customer = header.add<DataField>(QRectF(0, 1, 150, 5), QStringLiteral("CLIENTE"));
        customer.setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
        Band& footer = group.setFooter(7);
        footer.add<DataField>(QRectF(0, 1, 100, 5), QStringLiteral("CLIENTE")).setName("clienteRodape");
        auto& sum = footer.add<AggregateItem>(QRectF(150, 1, 40, 5), Aggregate::Sum, QStringLiteral("VALOR"),
                                              QStringLiteral("#,##0.00"));
        sum.setName("somaCliente");
        sum.setAlignment(Qt::AlignRight);

        Band& detail = Qr.addBand(BandKind::Detail, 5);
        detail.add<DataField>(QRectF(0, 0, 25, 5), QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"));
        detail.add<DataField>(QRectF(30, 0, 100, 5), QStringLiteral("DESCRICAO"));
        detail.add<DataField>(QRectF(150, 0, 40, 5), QStringLiteral("VALOR"), QStringLiteral("#,##0.00"))
            .setAlignment(Qt::AlignRight);
        // The handler reads the query's current row, so it decides correctly only while the query
        // stands on the row being printed.
        detail.setBeforePrint(
            [this](Band&, bool& print) { print = qryVendas.FieldByName("CANCELADA").AsString() != "S"; });

        Band& summary = Qr.addBand(BandKind::Summary, 10);
        summary.add<Label>(QRectF(0, 2, 60, 5), QStringLiteral("Total geral"));
        auto& total = summary.add<AggregateItem>(QRectF(150, 2, 40, 5), Aggregate::Sum,
                                                 QStringLiteral("VALOR"), QStringLiteral("#,##0.00"));
        total.setName("totalGeral");
        total.setAlignment(Qt::AlignRight);
    }

    // Must stay declared before dsVendas, which takes its address: members are built in this order
    // and destroyed in reverse, so the query outlives its data source.
    db::Query qryVendas{&Modulo->Conect, &ibtPrincipal};
    report::QueryDataSource dsVendas{&qryVendas};

    int beforePrintCalls = 0;
    // Set before the report is opened; QrBeforePrint then reveals the preview's button.
    bool showBorderoButton = false;
    // What the base left for the derived handler to see.
    QString rodapeSeen;
    QString empresaSeen;

protected:
    // The base handler has to run first, because the two copied values show what it left in
    // Rodape_Relatorio and qryDados. FPreview is tested before use since it can be empty.
    void QrBeforePrint() override {
        TFImpModelo::QrBeforePrint();
        ++beforePrintCalls;
        rodapeSeen = Rodape_Relatorio;
        empresaSeen = qryDados.FieldByName("RAZAOSOCIAL").AsString();
        if (showBorderoButton && FPreview) FPreview->sb_gera_bordero->setVisible(true);
        qryVendas.Open();
    }
    // The caption is set after the base handler, so it replaces whatever that handler put there.
    void TitleBand1BeforePrint(report::Band& band, bool& print) override {
        TFImpModelo::TitleBand1BeforePrint(band, print);
        lbTitulo->setCaption(QStringLiteral("Vendas por Cliente"));
    }
};

// Replaces the preview's file and print dialogs for one test.
class ReportDialogs {
public:
    // Each setter hands back the chooser it replaces, kept for the destructor. The lambdas capture
    // `this` and read the members when they are called, so a test may change its answers at any
    // time before the dialog is asked for, but the object must stay alive and in place while they
    // are installed.
    ReportDialogs() {
        previousSave_ = TFPreview::setSaveFileChooser([this](QWidget*, const QStringList& types) {
            offeredTypes = types;
            ++saveAsked;
            return save;
        });
        previousOpen_ = TFPreview::setOpenFileChooser([this](QWidget*) { return openPath; });
        previousPrint_ = TFPreview::setPrintChooser([this](QWidget*, QPrinter& printer) {
            ++printAsked;
            // A refused dialog is still counted, and the printer is left untouched.
            if (!acceptPrint) return false;
            if (!printToPdf.isEmpty()) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printToPdf);
            }
            // A default QPageSize is invalid, so the printer keeps its own size unless a test sets
            // one. The orientation is applied on every accepted print.
            if (pageSize.isValid()) printer.setPageSize(pageSize);
            printer.setPageOrientation(orientation);
            return true;
        });
    }
    ~ReportDialogs() {
        TFPreview::setSaveFileChooser(previousSave_);
        TFPreview::setOpenFileChooser(previousOpen_);
        TFPreview::setPrintChooser(previousPrint_);
    }

    TFPreview::SaveChoice save; // empty path: the save dialog is cancelled
    QStringList offeredTypes;
    int saveAsked = 0;
    QString openPath;
    bool acceptPrint = true;
    QString printToPdf; // where the accepted print dialog sends the print
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int printAsked = 0;

private:
    TFPreview::SaveFileChooser previousSave_;
    TFPreview::OpenFileChooser previousOpen_;
    TFPreview::PrintChooser previousPrint_;
};

// A data module on a copy of the template database with the sales table of the example report.
class ReportTest : public CoreTest {
protected:
    static constexpr int kSales = 125;

    void SetUp() override {
        CoreTest::SetUp();
        exec("create table TBL_VENDAS_TESTE (CODIGO integer not null primary key, CLIENTE varchar(60), "
             "DATA date, DESCRICAO varchar(60), VALOR numeric(15,2), CANCELADA char(1))");
        // The recursive query counts from 1 to kSales. Of the 125 rows, 40 go to the first
        // customer, 60 to the second and 25 to the third; every seventh is cancelled, 17 in all.
        // Row 7, for example, is dated 2024-01-08, has the value 1000 + 71.75 = 1071.75 and is
        // cancelled.
        exec(QStringLiteral(
                 "insert into TBL_VENDAS_TESTE (CODIGO, CLIENTE, DATA, DESCRICAO, VALOR, CANCELADA) "
                 "with recursive N as (select 1 as I from RDB$DATABASE union all select I + 1 from N where I "
                 "< %1) "
                 "select I, case when I <= 40 then 'Auto Peças Silva' when I <= 100 then 'Borracharia Bom "
                 "Jesus' "
                 "else 'Centro Automotivo' end, dateadd(I day to date '2024-01-01'), 'Serviço ' || I, "
                 "1000 + I * 10.25, case when mod(I, 7) = 0 then 'S' else 'N' end from N")
                 .arg(kSales));
        // Each test starts with these empty. The ScopedValue members were built with the fixture,
        // before SetUp, so they already hold the earlier values.
        Impressao_NP.clear();
        Numero_Relatorio.clear();
        Assunto_Relatorio.clear();
        Email_Relatorio.clear();
        Cliente_Relatorio.clear();
    }
    void TearDown() override {
        // Windows still waiting for deletion are freed before the base teardown, while what the
        // base fixture set up still stands.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CoreTest::TearDown();
    }

    // Writes columns of the company row.
    void setCompany(const std::map<QString, QVariant>& values) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        // Each column becomes an assignment with a parameter of the same name, such as RAZAOSOCIAL
        // = :RAZAOSOCIAL. The names go into the SQL text as they are, and an empty map would leave
        // the set list blank, so at least one column is required.
        QStringList sets;
        for (const auto& [column, value] : values)
            sets << column + " = :" + column;
        q.setSQL("update TBL_DADOS set " + sets.join(", ") + " where CODIGO = 1");
        for (const auto& [column, value] : values)
            q.ParamByName(column).setValue(value);
        q.ExecSQL();
        t.Commit();
    }

    void setFooterText(const QString& text) { Modulo->Grava_Config_Programa("TEXTO_RODAPE", text); }

    static QByteArray logoBmp() {
        QImage logo(129, 92, QImage::Format_RGB32);
        logo.fill(QColor(30, 90, 160));
        QPainter painter(&logo);
        painter.setBrush(Qt::yellow);
        // Centred in the image: 20 + 89 + 20 = 129 across and 10 + 72 + 10 = 92 down.
        painter.drawEllipse(20, 10, 89, 72);
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("Arial"), 20, QFont::Bold));
        painter.drawText(logo.rect(), Qt::AlignCenter, QStringLiteral("VK"));
        // Painting has to be finished before the image is encoded.
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "BMP");
        return bytes;
    }

    // Opens the report as its opener does (Abre_Form mode 3); `work` runs while the preview is shown and
    // the preview is closed with Esc afterwards. Returns whether the report was printed or exported.
    bool runReport(TFImpModelo* form, const std::function<void(TFPreview*)>& work) {
        ModalScript modal;
        bool shown = false;
        modal.then([&](QDialog* w) {
            auto* preview = qobject_cast<TFPreview*>(w);
            ASSERT_NE(preview, nullptr);
            shown = true;
            // A failed ASSERT inside `work` leaves only `work`, so the Esc below is still sent and
            // Abre_Form can return.
            work(preview);
            QTest::keyClick(preview, Qt::Key_Escape);
        });
        // Watches the form without owning it. The form is expected to be gone after the flush
        // below, so the raw pointer must not be used from there on, by the caller either.
        QPointer<TFImpModelo> guard(form);
        Abre_Form(form, 3);
        EXPECT_TRUE(shown);
        const bool printed = TFPreview::lastPrinted();
        // The opener reads the result right after Abre_Form, before the freed windows are gone.
        EXPECT_FALSE(FPreview.isNull());
        if (FPreview) EXPECT_EQ(FPreview->Impresso, printed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(guard) << "the report form frees itself";
        EXPECT_TRUE(FPreview.isNull()) << "the preview is freed with its report form";
        return printed;
    }

    // Rows of the fixture table, from the database.
    std::map<QString, double> databaseSums() {
        std::map<QString, double> sums;
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        // SQL does the adding, which gives figures independent of the report's own aggregates.
        // Cancelled sales are left out, and a customer with nothing but cancelled sales would have
        // no entry.
        q.setSQL("select CLIENTE, sum(VALOR) from TBL_VENDAS_TESTE where CANCELADA = 'N' group by CLIENTE");
        q.Open();
        for (; !q.Eof(); q.Next())
            sums[q.Fields(0).AsString()] = q.Fields(1).AsFloat();
        return sums;
    }

    // Lives as long as the fixture object, so the replaced choosers are in place before SetUp and
    // until after TearDown.
    ReportDialogs dialogs;
    // The report globals a test writes are put back after it.
    ScopedValue<QString> savedNp{Impressao_NP};
    ScopedValue<QString> savedNumber{Numero_Relatorio};
    ScopedValue<QString> savedSubject{Assunto_Relatorio};
    ScopedValue<QString> savedEmail{Email_Relatorio};
    ScopedValue<QString> savedCustomer{Cliente_Relatorio};
    ScopedValue<QString> savedPdf{Arquivo_PDF};
    ScopedValue<QString> savedBorderoType{Tipo_Relatorio_Bordero};
    ScopedValue<int> savedBordero{Cod_Bordero};
};

// Returns at most `bytes` bytes from the start of the file, fewer if it is shorter, and an empty
// array if it cannot be opened, so a comparison with an expected signature simply fails.
inline QByteArray fileHead(const QString& path, int bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.read(bytes);
}
