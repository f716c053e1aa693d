/*
 * Lays out the landscape title list: the contracting party, the titles with their total, then the
 * net amount and the signatures. Two column sets, for cheques and for trade bills, are built over
 * each other in the same header and row bands. The constructor collects the items of each set in a
 * list, and preparado() enables one list and disables the other according to CARTEIRA. Since
 * prepara() calls preparado() on each load, one print object can serve both kinds in turn.
 */
#include "ImpBorderoContratanteItensU.h"

#include "Band.h"
#include "ContactBlock.h"
#include "DataField.h"
#include "Label.h"
#include "ShapeItem.h"
#include "SubDetail.h"

#include <iterator>

using namespace report;

TFImpBorderoContratante_itens::TFImpBorderoContratante_itens(QWidget* parent)
    : TFImpBorderoBase(QString::fromUtf8("Borderô"), QStringLiteral("Bordero"), true, parent) {
    setObjectName("FImpBorderoContratante_itens");
    Band& d = *DetailBand1;
    texto(d, 0, 2, 25, QString::fromUtf8("Borderô Nº"), true);
    valor(d, 26, 2, 40, "CODIGO");
    // the contracting party's name and address, smaller, then over more lines, the band growing
    auto& contratante = d.add<ContactBlock>(QRectF(0, 8, largura, 15));
    contratante.setFont(fonte);
    contratante.setCaptionFont(negrito);
    contratante.setRowHeight(5);
    auto campo = [](const char* nome) { return ContactBlock::field(QString::fromLatin1(nome)); };
    // The caption of the document is itself a field, ROTULO_DOC, so it comes with the data instead
    // of being fixed here.
    contratante.addRow()
        .cell(0, "Contratante:", campo("NOME"), 26)
        .cell(180, campo("ROTULO_DOC"), campo("DOCUMENTO"), 16);
    contratante.addRow().cell(0, QString::fromUtf8("Endereço:"), campo("ENDERECO"), 26);
    contratante.addRow()
        .cell(0, "Bairro:", campo("BAIRRO"), 26)
        .cell(87, "Cidade:", campo("CIDADE"), 16)
        .cell(164, "Estado:", campo("ESTADO"), 16)
        .cell(190, "CEP:", campo("CEP"), 16)
        .cell(232, "Fone:", campo("FONE1"), 16);
    d.setHeight(25);

    SubDetail& titulos = Qr.addSubDetail(&dsTitulos, 4.5);
    // A borderô with no titles still gets its column headings and total line.
    titulos.setPrintIfEmpty(true);
    Band& cab = titulos.setHeader(14);
    texto(cab, 0, 1, 97, QString::fromUtf8("Relação de títulos encaminhados para negócio em"), true);
    valor(cab, 99, 1, 30, "DT_BASE").setFont(negrito);
    // One x and w serve both the heading and the field below it, which keeps them aligned. An
    // empty `formato` is passed on for plain text columns.
    struct Coluna {
        const char* titulo;
        const char* campo;
        qreal x, w;
        const char* formato;
    };
    // Columns are 2 apart and fill the page: NUMERO ends at 35 and the next starts at 37, and so
    // on until VL_ORIGINAL ends at 241 + 36 = 277. Widening one means moving those after it.
    const Coluna cheques[] = {{"Nº Título (Cheque)", "NUMERO", 0, 35, ""},
                              {"Emissor", "NOME_EMITENTE", 37, 85, ""},
                              {"CNPJ / CPF", "DOCUMENTO", 124, 38, ""},
                              {"Banco", "BANCO", 164, 25, ""},
                              {"Dt. Vencimento", "DT_VENCIMENTO", 191, 28, "dd/MM/yyyy"},
                              {"Carteira", "CARTEIRA", 221, 18, ""},
                              {"Vl. Título", "VL_ORIGINAL", 241, 36, "#0.00"}};
    // The bank's 25 and its gap of 2 are shared out here: 3 more for the number, 15 for the name,
    // 7 for the document and 2 for the due date. CARTEIRA and VL_ORIGINAL keep their places in
    // both sets.
    const Coluna duplicatas[] = {{"Nº Título (Duplicata)", "NUMERO", 0, 38, ""},
                                 {"Sacado", "NOME_EMITENTE", 40, 100, ""},
                                 {"CNPJ / CPF", "DOCUMENTO", 142, 45, ""},
                                 {"Dt. Vencimento", "DT_VENCIMENTO", 189, 30, "dd/MM/yyyy"},
                                 {"Carteira", "CARTEIRA", 221, 18, ""},
                                 {"Vl. Título", "VL_ORIGINAL", 241, 36, "#0.00"}};
    // Heading and field both go into `itens`; one left out would stay enabled for both carteiras
    // and print over the other set's columns.
    auto monta = [&](const Coluna* colunas, int n, QList<ReportItem*>& itens) {
        for (int i = 0; i < n; ++i) {
            const Coluna& c = colunas[i];
            const bool direita = QByteArray(c.campo) == "VL_ORIGINAL";
            const Qt::Alignment a = direita ? Qt::AlignRight : Qt::AlignLeft;
            itens << &texto(cab, c.x, 8, c.w, QString::fromUtf8(c.titulo), true, a);
            auto& f = titulos.band().add<DataField>(QRectF(c.x, 0, c.w, 4.5), QString::fromLatin1(c.campo),
                                                    QString::fromLatin1(c.formato));
            f.setFont(fonte);
            f.setAlignment(a | Qt::AlignTop);
            // a real-length name smaller, then over more lines, the row growing with it
            if (QByteArray(c.campo) == "NOME_EMITENTE") f.setFitToWidth(kSmallestPoints);
            itens << &f;
        }
    };
    monta(cheques, int(std::size(cheques)), cheques_);
    monta(duplicatas, int(std::size(duplicatas)), duplicatas_);
    cab.add<ShapeItem>(QRectF(0, 13, largura, 0.3), Shape::HorizontalLine, 1);
    Band& rod = titulos.setFooter(8);
    rod.add<ShapeItem>(QRectF(0, 0.5, largura, 0.3), Shape::HorizontalLine, 1);
    texto(rod, 180, 2, 59, QString::fromUtf8("Total Títulos R$:"), true, Qt::AlignRight);
    // The total is read from the borderô's header, not summed from the printed rows, and sits
    // under the VL_ORIGINAL column.
    valor(rod, 241, 2, 36, "VL_ORIGINAL", Qt::AlignRight).setFont(negrito);

    SummaryBand1 = &Qr.addBand(BandKind::Summary, 50);
    texto(*SummaryBand1, 160, 2, 79, QString::fromUtf8("Total Líquido Operação R$:"), true, Qt::AlignRight);
    valor(*SummaryBand1, 241, 2, 36, "VL_LIQUIDO_LIBERADO", Qt::AlignRight).setFont(negrito);
    // Starting at 12, the signatures end at 42.5, within the band's 50.
    assinaturas(*SummaryBand1, 12);
    // Leaves a single set enabled even before prepara(). Called from this constructor it reaches
    // this class's override, and both lists must be complete by now.
    preparado();
}

void TFImpBorderoContratante_itens::preparado() {
    // Any value other than "D", a missing one included, selects the cheque columns.
    const bool duplicata = dados_.cabecalho.value("CARTEIRA").toString() == "D";
    for (ReportItem* i : cheques_)
        i->setEnabled(!duplicata);
    for (ReportItem* i : duplicatas_)
        i->setEnabled(duplicata);
}
