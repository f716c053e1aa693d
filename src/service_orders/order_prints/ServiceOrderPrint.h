#pragma once

#include "ImpModeloU.h"

#include "QueryDataSource.h"

#include <QFont>

#include <functional>
#include <map>
#include <vector>

namespace report {
class ContactBlock;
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

    // A value of a data block: its row, left edge, caption and the room kept for it, the order's field and
    // its display mask; a value whose caption is the field `captionField`; a caption alone.
    struct BlockValue {
        int row;
        qreal left;
        const char* caption;
        qreal captionWidth;
        const char* field;
        const char* format = "";
        const char* captionField = nullptr;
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
    // The rows of a customer and vehicle block from `top` of `band`, each value after its caption: smaller,
    // then over more lines, the rows below moving down and the band growing.
    report::ContactBlock& addDataBlock(report::Band& band, qreal top, int rows,
                                       const std::vector<BlockValue>& values);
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
    // so over more lines. Called before the band prints, with the name it will print.
    static void naLinha(report::QueryDataField& nome, const report::Label& linha, const QString& antes,
                        const QString& texto);
    // Runs `posiciona` (the naLinha calls of `band`) on the band as designed, then moves everything in it
    // down, the band growing, as far as a name above its line needs to stay inside the band.
    void nomesNaFaixa(report::Band& band, const std::function<void()>& posiciona);

    report::Label* lbOS = nullptr;
    report::QueryDataField* qrOS = nullptr;

private:
    // The height and the items' tops of a signature band as designed.
    struct Desenho {
        qreal altura = 0;
        std::vector<qreal> topos;
    };
    std::map<const report::Band*, Desenho> desenhos_;
};
