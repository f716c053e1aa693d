#pragma once

#include "ReportSupport.h"

#include "DisplayFormat.h"
#include "FormRegistry.h"
#include "ImpgridListagemContatoU.h"
#include "RealWorkshop.h"
#include "RegistraCoreU.h"
#include "TempDir.h"

#include <QRegularExpression>

// A list's print request, filled as a list's "Imprime Listagem" does.
struct GridColumn {
    QString titulo;
    QString campo;
    int largura;
    QString formato;
};

inline void fillGridRequest(const QString& titulo, const QString& sql,
                            const QList<ListagemGridParametro>& params, const QList<GridColumn>& columns) {
    Dados_Listagem_Grid.clear();
    Dados_Listagem_Grid.titulo = titulo;
    Dados_Listagem_Grid.sql = sql;
    Dados_Listagem_Grid.parametros = params;
    for (const GridColumn& c : columns)
        Dados_Listagem_Grid.colunas.append(ListagemGridColuna{c.titulo, c.campo, c.largura, c.formato});
}

// What one grid print showed: the pages of the preview, the PDF exported from it (by its save dialog)
// and the report form's own counts.
struct GridPrint {
    std::shared_ptr<const report::PageList> pages;
    QString pdfPath;
    QString pdfText;
    int pdfPages = -1;
    bool impresso = false;
};

// A scratch table of sales with a time of day (TBL_GRID_TESTE) and the grid print registered as the
// program registers it.
class GridPrintTest : public ReportTest {
protected:
    static constexpr int kRows = 60;

    void SetUp() override {
        ReportTest::SetUp();
        workshop::writeCompany();
        registrations = FormRegistry::save();
        Registra_Core();
        exec("create table TBL_GRID_TESTE (CODIGO integer not null primary key, NOME varchar(60), "
             "CRIADO timestamp, DATA date, QTD integer, VALOR numeric(15,2), DESCONTO numeric(15,2), "
             "PESO double precision)");
        // Row i: made on 10/03/2026 from 08:00, row 12 with a real-length name, every 15 minutes; amounts
        // that a double cannot hold exactly.
        exec(QStringLiteral(
                 "insert into TBL_GRID_TESTE "
                 "with recursive N as (select 1 as I from RDB$DATABASE union all select I + 1 from N where I "
                 "< %1) "
                 "select I, case when I = 7 then 'D''Ávila \"Peças\"' "
                 "when I = 12 then 'Cliente 012 Auto Peças e Serviços São Judas Tadeu Ltda' "
                 "else 'Cliente ' || lpad(I, 3, '0') end, "
                 "dateadd(15 * (I - 1) minute to timestamp '2026-03-10 08:00:00'), date '2026-03-10', mod(I, "
                 "5), "
                 "I * 1234.57 + 0.01, mod(I, 7) * 0.15, I * 0.333 from N")
                 .arg(kRows));
    }
    void TearDown() override {
        ReportTest::TearDown();
        FormRegistry::restore(registrations);
    }

    static QList<GridColumn> standardColumns() {
        return {{"Código", "CODIGO", 50, ""},           {"Nome", "NOME", 200, ""},
                {"Criado", "CRIADO", 120, ""},          {"Qtd.", "QTD", 40, ""},
                {"Valor", "VALOR", 90, "#,###,##0.00"}, {"Desconto", "DESCONTO", 70, "#.00"},
                {"Peso", "PESO", 60, "#,##0.000"}};
    }
    static QString statement() {
        return "select CODIGO, NOME, CRIADO, DATA, QTD, VALOR, DESCONTO, PESO from TBL_GRID_TESTE "
               "where CRIADO >= :DESDE and DATA <= :ATE and QTD >= :QMIN and NOME like :NOME order by CODIGO";
    }
    static QList<ListagemGridParametro> params(const QDateTime& desde, int qmin = 0,
                                               const QString& nome = "%") {
        return {{"DESDE", "4", desde},
                {"ATE", "2", QDate(2026, 3, 10)},
                {"QMIN", "1", qmin},
                {"NOME", "3", nome}};
    }
    void fillStandard(const QString& titulo, const QDateTime& desde, int qmin = 0) {
        fillGridRequest(titulo, statement(), params(desde, qmin), standardColumns());
    }

    // Count and sums the database gives for the same conditions.
    struct Expected {
        int count;
        db::Money valor, desconto;
    };
    Expected expected(const QDateTime& desde, int qmin = 0) {
        db::Transaction t(&Modulo->Conect);
        db::Query q(&Modulo->Conect, &t);
        q.setSQL("select count(*), coalesce(sum(VALOR), 0), coalesce(sum(DESCONTO), 0) from TBL_GRID_TESTE "
                 "where CRIADO >= :DESDE and QTD >= :QMIN");
        q.ParamByName("DESDE").setAsDateTime(desde);
        q.ParamByName("QMIN").setAsInteger(qmin);
        q.Open();
        return {q.Fields(0).AsInteger(), q.Fields(1).AsMoney(), q.Fields(2).AsMoney()};
    }

    // Opens the grid print with `open` (by default as a list does: Abre_Form by class name, mode 3),
    // exports the preview to PDF through the save dialog and closes it. `work` runs in the preview first.
    GridPrint printGrid(const std::function<void()>& open = {},
                        const std::function<void(TFPreview*)>& work = {}) {
        GridPrint result;
        result.pdfPath = dir.path() + QStringLiteral("/grid%1.pdf").arg(++prints);
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* preview = qobject_cast<TFPreview*>(w);
            ASSERT_NE(preview, nullptr);
            result.pages = preview->pages();
            if (work) work(preview);
            dialogs.save = {result.pdfPath, 1};
            QTest::mouseClick(preview->Btn_Salva, Qt::LeftButton);
            QTest::keyClick(preview, Qt::Key_Escape);
        });
        if (open)
            open();
        else
            Abre_Form(QStringLiteral("TFImpgridListagemContato"), 3, nullptr);
        result.impresso = TFPreview::lastPrinted();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        result.pdfText = runProgram(QStringLiteral("pdftotext"), {"-layout", result.pdfPath, "-"});
        result.pdfPages = pdfPageCount(result.pdfPath);
        return result;
    }

    static QString money(db::Money m) {
        return report::DisplayFormat::format(QVariant::fromValue(m), "#,###,##0.00",
                                             QLocale(QLocale::Portuguese, QLocale::Brazil));
    }

    // The number after "Total de Registros:" in a PDF's text.
    static int totalRecords(const QString& text) {
        const auto m = QRegularExpression("Total de Registros:\\s*(\\d+)").match(text);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    TempDir dir;
    int prints = 0;
    std::shared_ptr<const FormRegistry::Saved> registrations;
    ScopedValue<ListagemGrid> savedRequest{Dados_Listagem_Grid};
};
