/*
 * Lays out what the printed service orders share and feeds it from three queries on one order
 * number. The constructor sets the SQL and the title band; a derived form then places items bound
 * to those queries with addBlock, addOrderValue, addPartLines and addServiceLines. No order is
 * read until QrBeforePrint puts Cod_OS into the three queries and opens them, so Cod_OS must be
 * set by then, and orderText and setEmailGlobals have only empty texts to give before it.
 * Positions are in millimetres. Names on signature lines are placed through nomesNaFaixa and
 * naLinha once they are known.
 */
#include "ServiceOrderPrint.h"

#include "ContactBlock.h"
#include "DataField.h"
#include "DisplayFormat.h"
#include "GlobaisRelatorioU.h"
#include "Label.h"
#include "LayoutUnits.h"
#include "ModuloU.h"
#include "ShapeItem.h"
#include "SubDetail.h"

using namespace report;

namespace {

// The order with what its prints show; %1 is the vehicle's join.
const QString kSelectOSServiceOrderPrint =
    "select O.*, C.NOME, C.FONE1, C.FONE2, C.FONE3, C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CEP,\n"
    "  C.CGC, C.CPF, C.TIPOPESSOA, C.EMAIL,\n"
    "  case when C.TIPOPESSOA = 'F' then 'CPF:' else 'CNPJ:' end as LB_DOCUMENTO,\n"
    "  case when C.TIPOPESSOA = 'F' then C.CPF else C.CGC end as DOCUMENTO,\n"
    "  trim(coalesce(C.FONE1, '') || '  ' || coalesce(C.FONE2, '') || '  ' || coalesce(C.FONE3, '')) as "
    "FONES,\n"
    "  V.PLACA, V.FABRICANTE, V.MODELO, V.ANOMOD, V.COR, V.CHASSI,\n"
    "  M.NOME as MECANICO, VD.NOME_FANTASIA as VENDEDOR, CP.DESCRICAO as CONDICAO,\n"
    "  (select first 1 S.NOME from TBL_VENDEDORES_OS VO join TBL_CLIENTE S on S.CODIGO = VO.CHVENDEDOR\n"
    "   where VO.CHOS = O.CODIGO order by VO.CODIGO) as VENDEDOR_OS\n"
    "from TBL_OS O\n"
    "join TBL_CLIENTE C on C.CODIGO = O.CHCLIENTE\n"
    "%1 join TBL_VEICULO V on V.CODIGO = O.CHVEICULO\n"
    "left join TBL_CLIENTE M on M.CODIGO = O.CHMECANICO\n"
    "left join TBL_CLIENTE VD on VD.CODIGO = O.CHVENDEDOR\n"
    "left join TBL_CONDPAG CP on CP.CODIGO = O.CHCONDPAG\n"
    "where O.CODIGO = :cod";

// The product is joined strictly, so a part line whose CHPRODUTO matches no product does not
// print, while a product without a unit still does. Ordering by P.CODIGO keeps the lines in key
// order from one print to the next.
const QString kSelectPecasServiceOrderPrint = "select P.*, PR.REFERENCIA, PR.NOME, U.SIGLA\n"
                                              "from TBL_PECA P\n"
                                              "join TBL_PRODUTO PR on PR.CODIGO = P.CHPRODUTO\n"
                                              "left join TBL_UNIDADE U on U.CODIGO = PR.CHUNIDADE\n"
                                              "where P.CHOS = :cod\n"
                                              "order by P.CODIGO";

// The worker comes from TBL_CLIENTE, through the line's own CHMECANICO and not the order's. The
// left join keeps a service line that names no worker.
const QString kSelectServicosServiceOrderPrint =
    "select S.*, SP.REFERENCIA, SP.NOME, F.NOME_FANTASIA as FUNCIONARIO\n"
    "from TBL_SERVICO S\n"
    "join TBL_SERVICOP SP on SP.CODIGO = S.CHSERVICOP\n"
    "left join TBL_CLIENTE F on F.CODIGO = S.CHMECANICO\n"
    "where S.CHOS = :cod\n"
    "order by S.CODIGO";

// Height in mm of one text row. The block, header and line heights below are worked out from it,
// so changing it moves them together.
constexpr qreal kRowServiceOrderPrint = 4.5;
// The smallest size a value too long for its box prints in.
constexpr qreal kMenorPontoServiceOrderPrint = kSmallestPoints;

// The amounts a millimetre apart, so that the largest ones read apart.
const std::vector<ServiceOrderPrint::Column> kColunasPecasServiceOrderPrint = {
    {"Ref.", "REFERENCIA", 0, 20, false},
    {"Produto", "NOME", 21, 41, false},
    {"Un.", "SIGLA", 63, 7, false},
    {"Qtd.", "QTD", 71, 11, true},
    {"Vl.Unit.", "PRECO", 83, 16, true},
    {"Vl.Desc", "VL_DESC", 100, 16, true},
    {"Vl.Frete", "VL_FRETE", 117, 16, true},
    {"Vl.Seguro", "VL_SEGURO", 134, 16, true},
    {"Vl.Outras", "VL_OUTRASDESPESAS", 151, 16, true},
    {"Total", "VLTOTAL", 168, 22, true},
};

// Each column starts 1 mm after the one before it ends (21 + 95 = 116, the next at 117), and the
// last ends at 170 + 20 = 190, the length of the rule addColumns draws.
const std::vector<ServiceOrderPrint::Column> kColunasServicos = {
    {"Ref.", "REFERENCIA", 0, 20, false},    {"Descrição", "NOME", 21, 95, false},
    {"Qtd.", "QTD", 117, 14, true},          {"Pr. Unit.", "PRECO", 132, 18, true},
    {"Vl. Desc.", "VL_DESC", 151, 18, true}, {"Total", "VLTOTAL", 170, 20, true},
};

using BlockValue = ServiceOrderPrint::BlockValue;

// Rows 0 to 5, common to every kind of block; addBlock appends its own from row 6 on. An entry
// with a null field is a heading. The document has no fixed caption: LB_DOCUMENTO brings "CPF:" or
// "CNPJ:" from the query, according to TIPOPESSOA.
const std::vector<BlockValue> kCustomer = {
    {0, 0, "Dados do Cliente:", 0, nullptr},
    {1, 0, "Nome:", 13, "NOME"},
    {1, 120, nullptr, 11, "DOCUMENTO", "", "LB_DOCUMENTO"},
    {2, 0, "Endereço:", 18, "ENDERECO"},
    {2, 120, "Bairro:", 14, "BAIRRO"},
    {3, 0, "CEP:", 11, "CEP"},
    {3, 32, "Fones:", 13, "FONES"},
    {3, 120, "Cidade:", 15, "CIDADE"},
    {3, 172, "UF:", 9, "ESTADO"},
    {4, 0, "Dados do Veículo:", 0, nullptr},
    {5, 0, "Placa:", 13, "PLACA"},
    {5, 38, "Modelo:", 15, "MODELO"},
    {5, 108, "Ano/Mod:", 17, "ANOMOD"},
    {5, 140, "Fabric.:", 15, "FABRICANTE"},
};

// Smallest size a name takes to stay on its signature line; a longer one goes over two lines above it.
constexpr qreal kMenorPontoAssinatura = 6;

} // namespace

// The underscores are measured, not just printed: naLinha takes the room for the name from the
// width of this text, so adding or removing some changes when a name shrinks or wraps.
const QString ServiceOrderPrint::kLinhaVendedor =
    QStringLiteral("Vendedor: _______________________________________");
// naLinha measures from the end of `antes` to the end of the text, so only the last underline, the
// one after "Nome:", can have a name centred on it.
const QString ServiceOrderPrint::kLinhaNome = QStringLiteral(
    "Ass:_________________________________________   Nome: ________________________________________");

// `antes` must be the exact beginning of the line's caption, since its width is both the offset of
// the name and what is taken off the caption's width to get the underline's.
void ServiceOrderPrint::naLinha(QueryDataField& nome, const Label& linha, const QString& antes,
                                const QString& texto) {
    const QRectF base = linha.geometry();
    const qreal inicio = base.left() + units::widthOf(antes, linha.font());
    const qreal largura = units::widthOf(linha.caption(), linha.font()) - units::widthOf(antes, linha.font());
    nome.setFont(linha.font());
    nome.setShrinkToFit(kMenorPontoAssinatura);
    // Tries the line's own font first and goes down to kMenorPontoAssinatura at the least; a text
    // still wider than the underline at that size is the one that wraps.
    const QFont fonte = nome.fittedFont(texto, largura);
    const bool quebra = units::widthOf(texto, fonte) > largura;
    const int flags = Qt::AlignHCenter | Qt::AlignTop | (quebra ? Qt::TextWordWrap : 0);
    // The height of a single line in the fitted font, needed to tell how far a wrapped name must
    // rise.
    const qreal umaLinha = units::heightOf(units::layOutLines(QStringLiteral("X"), fonte, largura, flags));
    const qreal altura = units::heightOf(units::layOutLines(texto, fonte, largura, flags));
    nome.setWordWrap(quebra);
    nome.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Only the lines beyond the first push the top up. With lines of 3 mm, a one-line name starts
    // 1 mm above the caption's top; a two-line name is 6 mm high and starts 1 + (6 - 3) = 4 mm
    // above, so its last line stays where a single one would be.
    nome.setGeometry(QRectF(inicio, base.top() - 1 - (altura - umaLinha), largura, altura));
}

// Works from the designed layout each time, because the same band can print again with a shorter
// or longer name. The layout is kept per band, keyed by its address.
void ServiceOrderPrint::nomesNaFaixa(Band& band, const std::function<void()>& posiciona) {
    Desenho& desenho = desenhos_[&band];
    const auto& items = band.items();
    // Recorded on the first call, and again when the band's number of items has changed, since
    // `topos` is matched to the items by index.
    if (desenho.topos.size() != items.size()) {
        desenho.altura = band.height();
        desenho.topos.clear();
        for (const auto& item : items)
            desenho.topos.push_back(item->geometry().top());
    }
    // Undoes the shift left by the previous print; without this, each long name would push the
    // items further down and make the band taller still.
    band.setHeight(desenho.altura);
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setTop(desenho.topos[i]);
    // Has to come after the tops are restored: naLinha reads the position of the signature line to
    // place the name.
    posiciona();
    qreal topo = 0;
    for (const auto& item : items)
        topo = qMin(topo, item->geometry().top());
    // No item starts above the band, so the designed height is enough.
    if (topo >= 0) return;
    for (const auto& item : items)
        item->setTop(item->geometry().top() - topo);
    // `topo` is negative here. With a name at -2 in a band 20 mm high, every item goes down 2 mm
    // and the band becomes 22 mm, so the name starts at 0 and the distances between items stay as
    // designed.
    band.setHeight(desenho.altura - topo);
}

ServiceOrderPrint::ServiceOrderPrint(const QString& titulo, bool vehicleRequired, QWidget* parent)
    : TFImpModelo(parent), qryOS(&Modulo->Conect, &ibtPrincipal), qryPecas(&Modulo->Conect, &ibtPrincipal),
      qryServicos(&Modulo->Conect, &ibtPrincipal) {
    Qr.setTitle(titulo);
    // Completes the join of the vehicle: an empty word leaves a strict "join", so an order without
    // a vehicle returns no row, while "left" returns it with the vehicle's fields null.
    qryOS.setSQL(kSelectOSServiceOrderPrint.arg(vehicleRequired ? "" : "left"));
    qryPecas.setSQL(kSelectPecasServiceOrderPrint);
    qryServicos.setSQL(kSelectServicosServiceOrderPrint);
    Qr.setDataSource(&dsOS);

    // The title may run up to 145 mm, where "O.S.:" begins; the number follows from 160 to 190,
    // aligned to the right edge.
    lbTitulo->setWidth(145 - lbTitulo->geometry().left());
    lbTitulo->setFont(font(12, true));
    lbOS = &TitleBand1->add<Label>(QRectF(145, 19, 15, 7), QStringLiteral("O.S.:"));
    lbOS->setName(QStringLiteral("lbOS"));
    lbOS->setFont(font(14, true));
    qrOS = &TitleBand1->add<QueryDataField>(QRectF(160, 19, 30, 7), &qryOS, QStringLiteral("CODIGO"));
    qrOS->setName(QStringLiteral("qrOS"));
    qrOS->setFont(font(14, true));
    qrOS->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

QFont ServiceOrderPrint::font(int points, bool bold) {
    return QFont(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
}

QueryDataField& ServiceOrderPrint::addOrderValue(Band& band, qreal left, qreal top, const QString& caption,
                                                 qreal captionWidth, const QString& field, qreal fieldWidth,
                                                 const QString& format) {
    // Room for the caption's bold type; the value keeps its right edge.
    const qreal width = captionWidth + 3;
    band.add<Label>(QRectF(left, top, width, kRowServiceOrderPrint), caption).setFont(font(8, true));
    // The 3 mm given to the caption are taken from the value: a fieldWidth of 40 leaves 37 and the
    // same right edge. At least 8 mm remain, so a fieldWidth of 10 takes 8 instead of 7 and ends 1
    // mm further right.
    auto& value = band.add<QueryDataField>(
        QRectF(left + width, top, qMax<qreal>(fieldWidth - 3, 8), kRowServiceOrderPrint), &qryOS, field,
        format);
    value.setName(field);
    value.setFont(font());
    // a real-length name or address prints smaller rather than past its box
    if (format.isEmpty()) value.setShrinkToFit(kMenorPontoServiceOrderPrint);
    return value;
}

ContactBlock& ServiceOrderPrint::addDataBlock(Band& band, qreal top, int rows,
                                              const std::vector<BlockValue>& values) {
    auto& block = band.add<ContactBlock>(QRectF(0, top, 190, rows * kRowServiceOrderPrint));
    block.setFont(font());
    block.setCaptionFont(font(8, true));
    block.setRowHeight(kRowServiceOrderPrint);
    std::vector<ContactBlock::Row*> byRow;
    // The rows are all made first, so `values` may come in any order and several can share a row;
    // each v.row must be below `rows`, as nothing checks the index.
    for (int i = 0; i < rows; ++i)
        byRow.push_back(&block.addRow());
    for (const BlockValue& v : values) {
        ContactBlock::Source caption = ContactBlock::fixed(QString::fromUtf8(v.caption ? v.caption : ""));
        // A caption taken from the query replaces the fixed one, which is then empty.
        if (v.captionField) caption = ContactBlock::queryField(&qryOS, QString::fromLatin1(v.captionField));
        ContactBlock::Source text;
        if (v.field) {
            const QString field = QString::fromLatin1(v.field);
            const QString format = QString::fromLatin1(v.format);
            // The value is read when the block asks for it in printing, not here, because the
            // queries are still closed while the form is laid out. The texts are captured by copy
            // and so outlive `values`.
            text = [this, field, format](const PrintContext& context) {
                return DisplayFormat::format(queryFieldValue(&qryOS, field), format, context.locale());
            };
        }
        ContactBlock::Row& row = *byRow[static_cast<size_t>(v.row)];
        // For a heading `text` is still an empty function, and the cell has a caption only.
        row.cell(v.left, std::move(caption), std::move(text), v.captionWidth);
        // a heading over its rows
        if (!v.field) row.fonts(font(9, true), font());
    }
    return block;
}

qreal ServiceOrderPrint::addBlock(Band& band, qreal top, Block kind) {
    // A copy, so that what each kind appends does not stay in the shared list for the next form.
    std::vector<BlockValue> values = kCustomer;
    const auto add = [&values](std::initializer_list<BlockValue> more) { values.insert(values.end(), more); };
    if (kind == Block::Short) {
        add({{6, 0, "KM:", 10, "KM"},
             {6, 38, "Data Ent:", 18, "DATAIN", "dd/MM/yyyy"},
             {6, 78, "Data Saída:", 21, "DATAOUT", "dd/MM/yyyy"},
             {6, 120, "Mecânico:", 19, "MECANICO"}});
        addDataBlock(band, top, 7, values);
        // Seven rows and 1 mm of space: 7 * 4.5 + 1 = 32.5 mm. The caller places what follows at
        // `top` plus this; rows that grow in printing are not counted.
        return 7 * kRowServiceOrderPrint + 1;
    }
    add({{6, 0, "Cor:", 11, "COR"}, {6, 38, "Chassi:", 15, "CHASSI"}, {6, 108, "KM:", 10, "KM"}});
    if (kind == Block::Full)
        add({{7, 0, "Dt. Ent:", 16, "DATAIN", "dd/MM/yyyy"},
             {7, 36, "Dt. Saída:", 19, "DATAOUT", "dd/MM/yyyy"},
             {7, 76, "Mec.:", 12, "MECANICO"},
             {7, 130, "Vendedor:", 19, "VENDEDOR_OS"}});
    else
        add({{7, 0, "Dt. Prev:", 17, "DATA_PREV", "dd/MM/yyyy"},
             {7, 38, "Hr. Prev:", 17, "HORA_PREV", "hh:mm"},
             {7, 78, "Mec.:", 12, "MECANICO"}});
    addDataBlock(band, top, 8, values);
    // Both longer kinds have eight rows, 8 * 4.5 + 1 = 37 mm.
    return 8 * kRowServiceOrderPrint + 1;
}

void ServiceOrderPrint::addColumns(Band& header, qreal top, Band& detail,
                                   const std::vector<Column>& columns) {
    // Title and value take the same left and width, one in the header and one at the top of the
    // detail band, which keeps them in line.
    for (const Column& c : columns) {
        auto& title = header.add<Label>(QRectF(c.left, top, c.width, kRowServiceOrderPrint),
                                        QString::fromUtf8(c.titulo));
        title.setFont(font(8, true));
        auto& value = detail.add<DataField>(QRectF(c.left, 0, c.width, kRowServiceOrderPrint),
                                            QString::fromLatin1(c.campo),
                                            c.money ? QStringLiteral("#0.00") : QString());
        value.setFont(font());
        // A product's or service's name goes on over more lines, the line growing with it; another
        // text (a reference, a worker's name) prints smaller, then over more lines too.
        if (QLatin1String(c.campo) == QLatin1String("NOME")) {
            value.setWordWrap(true);
            value.setAutoStretch(true);
        } else if (!c.money) {
            value.setFitToWidth(kMenorPontoServiceOrderPrint);
        }
        if (c.money) {
            title.setAlignment(Qt::AlignRight | Qt::AlignTop);
            value.setAlignment(Qt::AlignRight | Qt::AlignTop);
        }
    }
    // Drawn right under the titles, across the full 190 mm.
    header.add<ShapeItem>(QRectF(0, top + kRowServiceOrderPrint, 190, 0.5), Shape::HorizontalLine, 0.5);
}

SubDetail& ServiceOrderPrint::addPartLines() {
    SubDetail& lines = Qr.addSubDetail(&dsPecas, kRowServiceOrderPrint);
    // 2 * 4.5 + 2 = 11 mm: the heading from 1 to 5.5, the column titles from 5.5 to 10, and the
    // rule at 10 with its space below.
    Band& header = lines.setHeader(2 * kRowServiceOrderPrint + 2);
    header.add<Label>(QRectF(0, 1, 60, kRowServiceOrderPrint), QStringLiteral("Produtos"))
        .setFont(font(9, true));
    addColumns(header, 1 + kRowServiceOrderPrint, lines.band(), kColunasPecasServiceOrderPrint);
    return lines;
}

SubDetail& ServiceOrderPrint::addServiceLines() {
    SubDetail& lines = Qr.addSubDetail(&dsServicos, kRowServiceOrderPrint);
    Band& header = lines.setHeader(2 * kRowServiceOrderPrint + 2);
    header.add<Label>(QRectF(0, 1, 60, kRowServiceOrderPrint), QStringLiteral("Serviços Realizados:"))
        .setFont(font(9, true));
    addColumns(header, 1 + kRowServiceOrderPrint, lines.band(), kColunasServicos);
    return lines;
}

// Fills globals, so a later report overwrites them; call it with the order open, or the number,
// e-mail and name are set empty.
void ServiceOrderPrint::setEmailGlobals() {
    Numero_Relatorio = orderText("CODIGO");
    Assunto_Relatorio = titulo();
    Email_Relatorio = orderText("EMAIL");
    Cliente_Relatorio = orderText("NOME");
}

QString ServiceOrderPrint::orderText(const QString& field) {
    if (!qryOS.Active() || qryOS.IsEmpty()) return {};
    return qryOS.FieldByName(field).AsString();
}

void ServiceOrderPrint::QrBeforePrint() {
    // The base prepares first; the queries are then closed and reopened, so a second print with
    // another Cod_OS does not show the earlier order.
    TFImpModelo::QrBeforePrint();
    for (db::Query* q : {&qryOS, &qryPecas, &qryServicos}) {
        q->Close();
        q->ParamByName("cod").setValue(Cod_OS);
        q->Open();
    }
}
