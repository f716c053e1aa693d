#pragma once

#include "ImpModeloU.h"

#include "QueryDataSource.h"

#include <QFont>

namespace report {
class Label;
class SubDetail;
class TextItem;
} // namespace report

// Common ground of the printed service orders: the order with its customer, vehicle, mechanic,
// sellers and payment condition, its part and service lines, "O.S.:" in the title band and the
// customer and vehicle block. The opener sets Cod_OS and, where it wants one, the title.
class ServiceOrderPrint : public TFImpModelo {
    Q_OBJECT
    Q_PROPERTY(int Cod_OS MEMBER Cod_OS)
public:
    int Cod_OS = 0;

    db::Query qryOS;
    db::Query qryPecas;
    db::Query qryServicos;
    report::QueryDataSource dsOS{&qryOS};
    report::QueryDataSource dsPecas{&qryPecas};
    report::QueryDataSource dsServicos{&qryServicos};

    // A column of a line list: title, field, left and width (mm), money.
    struct Column {
        const char* titulo;
        const char* campo;
        qreal left, width;
        bool money;
    };

    // The report title (lbTitulo).
    void setTitulo(const QString& titulo) { Qr.setTitle(titulo); }
    QString titulo() const { return Qr.title(); }

protected:
    // Which customer and vehicle block a form prints.
    enum class Block {
        Full,      // with colour, chassis, "Dt. Ent:", "Dt. Saída:", "Mec.:" and "Vendedor:"
        Short,     // without colour and chassis; "Data Ent:", "Data Saída:", "Mecânico:"
        WorkSheet, // colour, chassis, "Dt. Prev:" and "Hr. Prev:"
    };

    // `vehicleRequired`: the order is read only with its vehicle.
    ServiceOrderPrint(const QString& titulo, bool vehicleRequired, QWidget* parent = nullptr);

    // Adds the block to `band` from `top`; returns the height it takes.
    qreal addBlock(report::Band& band, qreal top, Block kind);
    // A caption and a field of the order printed after it; returns the field.
    report::QueryDataField& addOrderValue(report::Band& band, qreal left, qreal top, const QString& caption,
                                          qreal captionWidth, const QString& field, qreal fieldWidth,
                                          const QString& format = {});
    // A row of column titles over a line, and the matching fields of a line query.
    void addColumns(report::Band& header, qreal top, report::Band& detail,
                    const std::vector<Column>& columns);

    // The part lines ("Produtos") and the service lines ("Serviços Realizados:") with their column headers,
    // as the one-copy and two-copy forms print them.
    report::SubDetail& addPartLines();
    report::SubDetail& addServiceLines();
    // The order's number, the title, the customer's e-mail and name for the preview's e-mail.
    void setEmailGlobals();

    // The order's value as text; empty when the order was not found.
    QString orderText(const QString& field);

    // Opens the order and its lines for Cod_OS, after the base.
    void QrBeforePrint() override;

    static QFont font(int points = 8, bool bold = false);

    // The seller's and the customer's signature lines.
    static const QString kLinhaVendedor;
    static const QString kLinhaNome;
    // Puts `nome` centred on the underline of the signature line `linha` after `antes`, its last line
    // 1 mm above the line's text; a name wider than the underline prints smaller, and one too long even
    // so over two lines. Called before the band prints, with the name it will print.
    static void naLinha(report::QueryDataField& nome, const report::Label& linha, const QString& antes,
                        const QString& texto);

    report::Label* lbOS = nullptr;
    report::QueryDataField* qrOS = nullptr;
};
