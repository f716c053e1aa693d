/*
 * Builds the bands of a printed sale from two queries, one for the sale's row and one for its
 * lines, both read in the transaction ibtPrincipal. The constructor only sets the SQL and lays out
 * the title band; the protected add… methods put blocks on a band or a new sub-detail, in whatever
 * order they are called. Values come later: QrBeforePrint opens the queries for Cod_Venda, the
 * title band then takes its title and slogan, and the fields and callbacks read the current row as
 * each band prints. FormClose closes the queries again.
 */
#include "SaleDocumentPrint.h"

#include "ContactBlock.h"
#include "DataField.h"
#include "GlobaisRelatorioU.h"
#include "Label.h"
#include "ModuloU.h"
#include "ShapeItem.h"

using namespace report;

namespace {

// The customer is an inner join, so a sale without one gives no row, and texto() then answers
// empty for every column. Payment condition and salesperson are left joins and may be missing. The
// salesperson comes from TBL_CLIENTE too, under the alias VD.
const char* const kSelectVenda =
    "Select VE.CODIGO,  C.NOME, C.ENDERECO, C.BAIRRO, C.CIDADE, C.ESTADO, C.CEP, C.FONE1, C.FONE2, C.FONE3, "
    "C.CGC, C.CPF, C.INSCEST, C.TIPOPESSOA, VE.DATA,  VE.PERC_DESC, VE.VLSEM_DESC, VE.VL_DESC, "
    "VE.VL_DESC_FINAL, CP.DESCRICAO AS CONDPAG, VD.NOME AS VENDEDOR, VE.DATA_BASE, VE.NUM_NF, VE.OBS, "
    "VE.VL_FRETE, VE.VL_SEGURO, VE.VL_OUTRASDESPESAS, VE.VLTOTAL, VE.VLCOM_DESC_PROD, VE.VLTOTAL_PROD, "
    "C.EMAIL, VE.TIPO\n"
    "From TBL_VENDA VE\n"
    "INNER JOIN TBL_CLIENTE C ON (VE.ChCliente = C.Codigo)\n"
    "LEFT JOIN TBL_CONDPAG CP ON (CP.CODIGO = VE.CHCONDPAG)\n"
    "LEFT JOIN TBL_CLIENTE VD ON (VE.CH_COD_VENDEDOR = VD.CODIGO)\n"
    "Where VE.Codigo = :cod";

// The left joins bind before the comma, so TBL_PRODUTO has to stay last in the list for their
// conditions to see P. Ordering by group, then by line code, keeps the products of one group
// together.
const char* const kSelectItens =
    "Select IV.CHVENDA, IV.CHPRODUTO, IV.CODIGO, IV.VL_UNIT, IV.QTD, IV.VL_DESC, P.PRECOVENDA, P.REFERENCIA, "
    "P.NOME, U.SIGLA, G.DESCRICAO AS GRUPO, G.CODIGO as CODGRUPO, IV.ESPECIFICACAO, IV.ALTURA, IV.LARGURA, "
    "IV.COMPRIMENTO,  IV.VL_FRETE, IV.VL_SEGURO, IV.VL_OUTRASDESPESAS, IV.VLCOM_DESC, IV.VLSEM_DESC, "
    "IV.VLTOTAL\n"
    "from TBL_ITENS_VENDA IV, TBL_PRODUTO P\n"
    "left join tbl_unidade U on (P.chunidade = U.codigo)\n"
    "left join tbl_Grupo_Prod G on (G.Codigo = P.ChGrupoProd)\n"
    "where IV.ChVENDA = :cod and\n"
    "IV.ChProduto = P.Codigo\n"
    "Order by G.codigo, IV.codigo";

const QString kValorSaleDocumentPrint = "#0.00";

QFont arial(int points, bool bold = false, bool italic = false) {
    QFont f(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
    f.setItalic(italic);
    return f;
}

// Writes a measure with a decimal comma and no trailing zeros: 2.5 becomes "2,500", then "2,5"; 10
// becomes "10,000", then "10," and "10".
QString medida(const QVariant& v) {
    QString s = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 3);
    // The three fixed decimals guarantee a comma, which stops this loop before it reaches the
    // zeros of the whole part; with no decimals, 10 would shrink to 1.
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith(',')) s.chop(1);
    return s;
}

} // namespace

SaleDocumentPrint::SaleDocumentPrint(QWidget* parent)
    : TFImpModelo(parent), qryVenda(&Modulo->Conect, &ibtPrincipal),
      qryItensVenda(&Modulo->Conect, &ibtPrincipal) {
    qryVenda.setSQL(kSelectVenda);
    qryItensVenda.setSQL(kSelectItens);
    // The single row is what makes a sub-detail over this source print once; its value is not
    // shown by addBlock.
    umaLinha_.addRow({1});

    lbTitulo->setWidth(110);
    lbNum = &label(*TitleBand1, QRectF(150, 19, 14, 7), "Núm.:", 12, true);
    lbNum->setName("lbNum");
    auto& codigo = field(*TitleBand1, QRectF(164, 19, 26, 7), "CODIGO", 12);
    codigo.setFont(arial(12, true));
    codigo.setAlignment(Qt::AlignRight);
    // Taken before the slogan is added, so the slogan starts at the bottom edge of what the title
    // band already holds.
    sloganTop_ = TitleBand1->height();
    lbSlogan = &label(*TitleBand1, QRectF(0, sloganTop_, 190, 5), QString(), 10, true);
    lbSlogan->setName("lbSlogan");
    lbSlogan->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbSlogan->setWordWrap(true);
    lbSlogan->setAutoStretch(true);
    // Stays off until TitleBand1BeforePrint finds a slogan with text in it.
    lbSlogan->setEnabled(false);
}

QString SaleDocumentPrint::titulo(int tipo) {
    if (tipo == 1) return "Orçamento de Venda";
    if (tipo == 2) return "Venda Consolidada";
    return {};
}

QString SaleDocumentPrint::slogan(const QString& configurado) {
    return QString(configurado).replace("#13", "\n");
}

// Only a null or invalid measure is left out; a stored 0 prints as "0". For "Vidro" with 2.5, 1
// and no height in "M2" the result is "Vidro 2,5 x 1 (M2)". The " x " belongs to width and height,
// so without a length the text begins with it.
QString SaleDocumentPrint::CProduto(const QString& nome, const QVariant& comprimento, const QVariant& largura,
                                    const QVariant& altura, const QString& sigla) {
    QString m;
    if (!comprimento.isNull() && comprimento.isValid()) m = " " + medida(comprimento);
    if (!largura.isNull() && largura.isValid()) m += " x " + medida(largura);
    if (!altura.isNull() && altura.isValid()) m += " x " + medida(altura);
    if (!m.isEmpty()) m += " (" + sigla + ")";
    return nome + m;
}

// The opener's Modo_Venda wins when it is 1 or 2; otherwise the row's TIPO decides, provided the
// query is open and on a row. An empty result means there is no title to set, and callers test for
// it.
QString SaleDocumentPrint::tituloVenda() {
    if (Modo_Venda == 1 || Modo_Venda == 2) return titulo(Modo_Venda);
    db::Field* tipo = qryVenda.Active() ? qryVenda.FindField("TIPO") : nullptr;
    return tipo && !qryVenda.Eof() ? titulo(tipo->AsString().toInt()) : QString();
}

// Adds a column of the sale's row, not of its lines. Giving a format marks it as a number and
// aligns it right; a caller wanting another alignment sets it afterwards.
QueryDataField& SaleDocumentPrint::field(Band& band, const QRectF& r, const QString& campo, int pontos,
                                         const QString& formato) {
    auto& f = band.add<QueryDataField>(r, &qryVenda, campo, formato);
    f.setFont(arial(pontos));
    if (!formato.isEmpty()) f.setAlignment(Qt::AlignRight);
    return f;
}

Label& SaleDocumentPrint::label(Band& band, const QRectF& r, const QString& texto, int pontos, bool negrito,
                                bool italico) {
    auto& l = band.add<Label>(r, texto);
    l.setFont(arial(pontos, negrito, italico));
    return l;
}

// Adds the optional rule and five rows of contact data below it. The returned height is 1.5 above
// the block, 5 rows of 4.5 and 1 below, 25 in all; a sixth row has to be counted in the rectangle
// and in the return value alike.
qreal SaleDocumentPrint::addCustomerBlock(Band& band, qreal top, bool regua) {
    if (regua) band.add<ShapeItem>(QRectF(0, top, 190, 1), Shape::HorizontalLine, 1);
    auto& bloco = band.add<ContactBlock>(QRectF(0, top + 1.5, 190, 5 * 4.5));
    bloco.setFont(arial(9));
    bloco.setCaptionFont(arial(9, true, true));
    bloco.setRowHeight(4.5);
    auto campo = [this](const char* nome) {
        return ContactBlock::queryField(&qryVenda, QString::fromLatin1(nome));
    };
    // Takes the address of Nome_Vendedor, not its text, because the opener sets the name on a form
    // that is already built.
    bloco.addRow().cell(0, "Vendedor:", ContactBlock::of(&Nome_Vendedor), 22);
    bloco.addRow()
        .cell(0, "Cliente....:", campo("NOME"), 22)
        .cell(
            121, "Fones:",
            [this](const PrintContext&) {
                // Empty phones are skipped, so FONE1 and FONE3 alone are joined without a gap for
                // FONE2.
                QStringList fones;
                for (const char* f : {"FONE1", "FONE2", "FONE3"})
                    if (const QString t = texto(f).trimmed(); !t.isEmpty()) fones << t;
                return fones.join("  ");
            },
            12);
    bloco.addRow().cell(0, "Endereço:", campo("ENDERECO"), 22).cell(121, "Bairro:", campo("BAIRRO"), 14);
    bloco.addRow()
        .cell(0, "Cidade....:", campo("CIDADE"), 22)
        .cell(101, "UF:", campo("ESTADO"), 8)
        .cell(121, "CEP:", campo("CEP"), 10);
    // "CPF" for a person, "CNPJ" for anyone else
    bloco.addRow()
        .cell(
            0, [this](const PrintContext&) { return pessoaFisica() ? "CPF........:" : "CNPJ......:"; },
            [this](const PrintContext&) { return texto(pessoaFisica() ? "CPF" : "CGC"); }, 22)
        .cell(121, "Insc. Est.:", campo("INSCEST"), 20);
    return 1.5 + 5 * 4.5 + 1;
}

// Guards the print callbacks and the e-mail data: a closed query or a sale that was not found
// gives an empty string instead of reading a column.
QString SaleDocumentPrint::texto(const char* campo) {
    if (!qryVenda.Active() || qryVenda.Eof()) return {};
    return qryVenda.FieldByName(campo).AsString();
}

bool SaleDocumentPrint::pessoaFisica() {
    return texto("TIPOPESSOA") == "F";
}

SubDetail& SaleDocumentPrint::addLines() {
    SubDetail& sub = Qr.addSubDetail(&dsItensVenda, 4.5);
    // The totals, payment condition and observations hang on this sub-detail's footer, so it has
    // to print even for a sale without lines.
    sub.setPrintIfEmpty(true);

    Band& cabecalho = sub.setHeader(12);
    cabecalho.add<ShapeItem>(QRectF(0, 0.5, 190, 5.5), Shape::Rectangle, 1);
    label(cabecalho, QRectF(0, 1, 190, 5), "Relação de Produtos", 10, true).setAlignment(Qt::AlignHCenter);
    // One table feeds heading and line, which keeps them aligned. Each column starts 1 after the
    // previous one ends (0 + 20, then 21) and the last ends at 168 + 22 = 190, the full width. An
    // empty `campo` marks the product column, whose text is composed for each line.
    const struct {
        const char* titulo;
        const char* campo;
        qreal left, width;
        Qt::Alignment alinhamento;
    } colunas[] = {{"Ref.", "REFERENCIA", 0, 20, Qt::AlignLeft},
                   {"Produto", "", 21, 38, Qt::AlignLeft},
                   {"Un.", "SIGLA", 60, 8, Qt::AlignHCenter},
                   {"Qtd.", "QTD", 69, 11, Qt::AlignHCenter},
                   {"Vl.Unit.", "VL_UNIT", 81, 16, Qt::AlignRight},
                   {"Vl.Desc", "VL_DESC", 98, 16, Qt::AlignRight},
                   {"Vl.Frete", "VL_FRETE", 115, 16, Qt::AlignRight},
                   {"Vl.Seguro", "VL_SEGURO", 132, 17, Qt::AlignRight},
                   {"Vl.Outras", "VL_OUTRASDESPESAS", 150, 17, Qt::AlignRight},
                   {"Total", "VLTOTAL", 168, 22, Qt::AlignRight}};
    Band& linha = sub.band();
    Label* produto = nullptr;
    for (const auto& c : colunas) {
        label(cabecalho, QRectF(c.left, 7, c.width, 4.5), QString::fromUtf8(c.titulo), 8, true)
            .setAlignment(c.alinhamento);
        const QRectF r(c.left, 0, c.width, 4.5);
        const QString campo = QString::fromLatin1(c.campo);
        TextItem* item = nullptr;
        if (campo.isEmpty()) {
            produto = &label(linha, r, QString(), 8);
            produto->setName("CProduto");
            // a real-length product name goes on over more lines, the line growing with it
            produto->setWordWrap(true);
            produto->setAutoStretch(true);
            item = produto;
        } else {
            // Alignment alone does not tell numbers from text: QTD and SIGLA are both centred, but
            // only QTD takes the number format.
            const bool numero = c.alinhamento != Qt::Alignment(Qt::AlignLeft) && campo != "SIGLA";
            item = &linha.add<DataField>(r, campo, numero ? kValorSaleDocumentPrint : QString());
            item->setFont(arial(8));
            // a reference or unit of any length smaller, then over more lines
            if (!numero) item->setFitToWidth(kSmallestPoints);
        }
        item->setAlignment(c.alinhamento);
    }
    // Runs before each line prints, while qryItensVenda stands on that line, and composes the
    // product text from its name, measures and unit.
    linha.setBeforePrint([this, produto](Band&, bool&) {
        auto v = [this](const char* campo) { return qryItensVenda.FieldByName(campo).Value(); };
        produto->setCaption(CProduto(qryItensVenda.FieldByName("NOME").AsString(), v("COMPRIMENTO"),
                                     v("LARGURA"), v("ALTURA"),
                                     qryItensVenda.FieldByName("SIGLA").AsString()));
    });

    Band& rodape = sub.setFooter(30);
    rodape.add<ShapeItem>(QRectF(0, 0.5, 190, 1), Shape::HorizontalLine, 1);
    label(rodape, QRectF(140, 1.5, 20, 4.5), "T. Prod.:", 9, true, true);
    // The totals are read from the sale's row as stored; nothing is added up from the printed
    // lines.
    field(rodape, QRectF(160, 1.5, 30, 4.5), "VLTOTAL_PROD", 9, kValorSaleDocumentPrint);
    rodape.add<ShapeItem>(QRectF(0, 6, 190, 1), Shape::HorizontalLine, 1);
    rodape.add<ShapeItem>(QRectF(0, 7.5, 190, 6), Shape::Rectangle, 1);
    const struct {
        const char* rotulo;
        const char* campo;
        qreal left, width;
    } totais[] = {{"Vl.Desc:", "VL_DESC", 1, 14},
                  {"Vl.Frete:", "VL_FRETE", 33, 15},
                  {"Vl.Seguro:", "VL_SEGURO", 66, 17},
                  {"Vl. Outras Desp.", "VL_OUTRASDESPESAS", 101, 27}};
    // Each value sits right after its caption and is 16 wide: "Vl.Frete:" starts at 33, its value
    // runs from 48 to 64, and the next caption starts at 66.
    for (const auto& t : totais) {
        label(rodape, QRectF(t.left, 8.5, t.width, 4.5), QString::fromUtf8(t.rotulo), 8, true);
        field(rodape, QRectF(t.left + t.width, 8.5, 16, 4.5), t.campo, 8, kValorSaleDocumentPrint);
    }
    label(rodape, QRectF(146, 8.5, 10, 4.5), "Total:", 9, true, true);
    auto& total = field(rodape, QRectF(157, 8.5, 32, 4.5), "VLTOTAL", 9, kValorSaleDocumentPrint);
    total.setFont(arial(9, true, true));
    label(rodape, QRectF(0, 15, 105, 5.5), "** NÃO VÁLIDO COMO DOCUMENTO FISCAL **", 11, true, true);
    label(rodape, QRectF(107, 15.5, 37, 4.5), "Condição de Pagto:", 9, true, true);
    field(rodape, QRectF(145, 15.5, 45, 4.5), "CONDPAG", 9);
    Label& obs = label(rodape, QRectF(0, 21, 40, 4.5), "Observações:", 9, false, true);
    QFont f = obs.font();
    f.setUnderline(true);
    obs.setFont(f);
    auto& texto = field(rodape, QRectF(0, 25.5, 190, 4), "OBS", 8);
    texto.setWordWrap(true);
    texto.setAutoStretch(true);
    return sub;
}

void SaleDocumentPrint::addConfirmation(Band& band, qreal top, bool caixa) {
    if (caixa) band.add<ShapeItem>(QRectF(0, top, 190, 15), Shape::Rectangle, 1);
    label(band, QRectF(2, top + 1, 100, 4.5), "Confirmo o Recebimento:", 9, true);
    // Keeps the middle one of the three confirmation lines blank; the last one ends at top + 14.5,
    // inside the box of 15.
    label(band, QRectF(2, top + 5.5, 100, 4.5), QString(), 9);
    label(
        band, QRectF(2, top + 10, 186, 4.5),
        "Data: ______/______/______  Ass:_________________________________________ CPF/RG: _________________",
        9);
}

// Each call adds a sub-detail of its own over the shared one-row source, so blocks can be added
// repeatedly.
Band& SaleDocumentPrint::addBlock(qreal height) {
    return Qr.addSubDetail(&umaLinha_, height).band();
}

void SaleDocumentPrint::QrBeforePrint() {
    TFImpModelo::QrBeforePrint();
    // Closing first lets the same form print again: the new Cod_Venda takes effect only when the
    // query is reopened.
    for (db::Query* q : {&qryVenda, &qryItensVenda}) {
        q->Close();
        q->ParamByName("cod").setValue(Cod_Venda);
        q->Open();
    }
    // The title first: the e-mail subject is the sale's title.
    const QString titulo = tituloVenda();
    lbTitulo->setCaption(titulo);
    // Without a title for the sale, Qr keeps the one it has.
    if (!titulo.isEmpty()) Qr.setTitle(titulo);
    Numero_Relatorio = texto("CODIGO");
    Assunto_Relatorio = lbTitulo->caption();
    Email_Relatorio = texto("EMAIL");
    Cliente_Relatorio = texto("NOME");
}

void SaleDocumentPrint::TitleBand1BeforePrint(Band& band, bool& printBand) {
    TFImpModelo::TitleBand1BeforePrint(band, printBand);
    const QString s = slogan(Modulo->Le_Config("SLOGAN_ORC", ""));
    lbSlogan->setCaption(s);
    // A slogan of blanks or line breaks only counts as none.
    lbSlogan->setEnabled(!s.trimmed().isEmpty());
    // The size is applied here rather than fixed in the constructor, so a derived form can change
    // sloganPontos_ beforehand.
    lbSlogan->setFont(arial(sloganPontos_, true));
    const QString t = tituloVenda();
    // Set again after the base class's part, so that the sale's own title is the one that stands.
    if (!t.isEmpty()) lbTitulo->setCaption(t);
}

void SaleDocumentPrint::FormClose() {
    TFImpModelo::FormClose();
    qryVenda.Close();
    qryItensVenda.Close();
}
