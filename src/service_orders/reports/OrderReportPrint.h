#pragma once

#include "ImpModeloU.h"

#include "QueryDataSource.h"

// What the service-order report prints share: the title, the rows of the dialog's open query (which stays
// the dialog's), a page header of column titles over one detail line per row, and the landscape page.
class OrderReportPrint : public TFImpModelo {
    Q_OBJECT
public:
    OrderReportPrint(const QString& titulo, db::Query* linhas, bool paisagem, QWidget* parent = nullptr);

    struct Coluna {
        const char* titulo;
        const char* campo; // empty: a label the derived print fills
        double left, width;
        const char* formato;
        bool direita;
    };

    report::QueryDataSource dsLinhas;
    report::Band* ColumnHeaderBand1 = nullptr;
    report::Band* DetailBand1 = nullptr;
    report::Band* SummaryBand1 = nullptr;

protected:
    // The header titles and detail fields; the labels of columns without a field, in order.
    QList<report::Label*> addColumns(std::initializer_list<Coluna> colunas);
    // A bold label of the summary band.
    report::Label& summaryLabel(const QRectF& geometry, const QString& text, bool direita = false);
    // The amount as the mask prints it in the report's locale.
    QString formatted(db::Money value, const QString& mask) const;
    db::Money money(const char* field) const;
    // The usable width of the page (mm).
    double largura() const { return largura_; }

    void TitleBand1BeforePrint(report::Band& band, bool& printBand) override;

private:
    QString titulo_;
    db::Query* linhas_;
    double largura_ = 190;
};
