/*
 * Prints a text receipt for a sale, a service order or a budget on a thermal or dot-matrix
 * printer. Imprime_Comprovante_Texto has lerDados copy the document into a Dados, then gives it to
 * a Composer that lays it out without further queries. Thermal types draw through a
 * CanvasTextPrinter, dot-matrix ones through a RawTextPrinter; narrow() serves both, wide() the
 * 80-column raw form alone. Size, alignment and column width are printer state that stays in force
 * from line to line, so the layout code has to set them back after a change.
 */
#include "ComprovanteTextoU.h"

#include "Clock.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "RegionalDateFormat.h"
#include "TextPrinters.h"

#include <stdexcept>

namespace {

using db::Money;

// ---- Members ----------------------------------------------------------------------------------------

const std::array<MembroComprovante, 6> kMembros{{
    {TipoComprovante::Termica76, "Impressora Térmica (Não Fiscal 76 mm)", "ImpressoraTermicaNoFiscal1", 40},
    {TipoComprovante::Termica80, "Impressora Térmica (Não Fiscal 80 mm)",
     "ImpressoraTrmicaNoFiscal48colunas1", 42},
    {TipoComprovante::Termica82, "Impressora Térmica (Não Fiscal 82,5 mm)",
     "ImpressoraTrmicaNoFiscal60colunas1", 44},
    {TipoComprovante::Matricial76, "Impressora Matricial (Não Fiscal 76 mm)",
     "ImpressoraMatricialNoFiscal40colunas1", 40},
    {TipoComprovante::Matricial89, "Impressora Matricial (Não Fiscal 89 mm)",
     "ImpressoraMatricialNoFiscal48colunas1", 48},
    {TipoComprovante::Matricial80Colunas, "Impressora Matricial (80 colunas)",
     "ImpressoraMatricial80colunas1", 80},
}};

// Decides the way out: true goes to the canvas printer, false to raw text.
bool termica(TipoComprovante tipo) {
    return tipo == TipoComprovante::Termica76 || tipo == TipoComprovante::Termica80 ||
           tipo == TipoComprovante::Termica82;
}

// ---- Reading ----------------------------------------------------------------------------------------

struct Linha {
    // The key of the line's own row in the item table, not that of the product or service.
    QString codigo;
    QString nome;
    QString unidade;
    // Kept as text, since it is printed without the two fixed decimals that the amounts get.
    QString qtd;
    // diversos is freight, insurance and other expenses added up; it stays zero on service lines.
    Money preco, desconto, diversos, total;
};

// A copy of what the receipt shows, taken before printing starts. A text whose row or value is
// missing is empty and an amount zero, so the layout tests for emptiness and not for null.
struct Dados {
    DocumentoComprovante documento = DocumentoComprovante::Venda;
    int modoVenda = 0; // the sale's TIPO: 1 quote, 2 sale
    QString codigo;
    // company
    QString razaoSocial, empresaEndereco, empresaBairro, empresaCidade, empresaUf, empresaFone, empresaEmail,
        logo;
    // customer
    QString nome, fone, endereco, bairro, cidade, estado, cep, tipoPessoa, cpf, cgc, inscEst, inscMun, email;
    QString condPag;
    QString vendedor;
    // vehicle
    QString placa, fabricante, modelo, anoMod, km;
    // The two partial totals are filled for orders and budgets; a sale has vlTotal alone.
    Money vlTotal, vlTotalProd, vlTotalServ;
    QString validade;
    QString descricao; // the sale's short description, the order's observation, the budget's description
    QList<Linha> produtos;
    // Stays empty for a sale, which has product lines alone.
    QList<Linha> servicos;
};

// One query object serves the statements in turn, so opening the next drops the rows of the last;
// what is needed later must be copied out first.
class Reader {
public:
    Reader() : q_(&Modulo->Conect, &Modulo->Transaction) {}

    // Binds the key to COD, so a statement passed in has to contain :COD, even where it has no use
    // for a key.
    void open(const QString& sql, int key) {
        q_.Close();
        q_.setSQL(sql);
        q_.ParamByName("COD").setAsInteger(key);
        q_.Open();
    }
    bool found() const { return !q_.IsEmpty(); }
    bool eof() const { return q_.Eof(); }
    void next() { q_.Next(); }
    void close() { q_.Close(); }

    // No row and a null field both give an empty text, so a document without a customer or a
    // vehicle still prints, with blanks.
    QString text(const char* field) {
        if (q_.IsEmpty() || q_.FieldByName(field).IsNull()) return {};
        return q_.FieldByName(field).AsString();
    }
    QString date(const char* field) {
        if (q_.IsEmpty() || q_.FieldByName(field).IsNull()) return {};
        return os::RegionalDateFormat::format(q_.FieldByName(field).AsDate());
    }
    // No row and null give zero, which lets the sum of freight, insurance and expenses go ahead
    // when one of them is missing.
    Money money(const char* field) {
        if (q_.IsEmpty() || q_.FieldByName(field).IsNull()) return {};
        return q_.FieldByName(field).AsMoney();
    }
    // A missing reference gives 0, and lerDados then does its lookup with key 0.
    int key(const char* field) {
        if (q_.IsEmpty() || q_.FieldByName(field).IsNull()) return 0;
        return q_.FieldByName(field).AsInteger();
    }
    // Quantities as their plain text: "3", "1,25", "12,5".
    QString quantity(const char* field) { return money(field).toString(); }

private:
    db::Query q_;
};

const char* const kSqlDados =
    "select RAZAOSOCIAL, ENDERECO, BAIRRO, CIDADE, UF, FONE1, EMAIL, LOGO_MATRICIAL\n"
    "from TBL_DADOS where CODIGO = :COD";
const char* const kSqlVenda =
    "select CODIGO, TIPO, VLTOTAL, VALIDADE, DESCRICAO_CURTA, CHCLIENTE, CHCONDPAG\n"
    "from TBL_VENDA where CODIGO = :COD";
const char* const kSqlOS =
    "select CODIGO, KM, VLTOTAL_PROD, VLTOTAL_SERV, VLTOTAL, OBS, CHCLIENTE, CHCONDPAG,\n"
    "CHVEICULO from TBL_OS where CODIGO = :COD";
const char* const kSqlOrcamento =
    "select CODIGO, KM, VLTOTAL_PROD, VLTOTAL_SERV, VLTOTAL, VALIDADE, DESCRICAO, CHCLIENTE, CHCONDPAG,\n"
    "CHVEICULO, CH_COD_VENDEDOR from TBL_ORCAMENTO where CODIGO = :COD";
const char* const kSqlCliente =
    "select NOME_FANTASIA, FONE1, ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, TIPOPESSOA, CPF, CGC, INSCEST,\n"
    "INSCMUN, EMAIL from TBL_CLIENTE where CODIGO = :COD";
const char* const kSqlCondPag = "select DESCRICAO from TBL_CONDPAG where CODIGO = :COD";
// A sale may have several salespeople but lerDados reads the first row, so the ordering decides
// that the one with the lowest V.CODIGO is printed.
const char* const kSqlVendedorVenda = "select C.NOME from TBL_VENDEDORES_VENDA V\n"
                                      "left join TBL_CLIENTE C on (C.CODIGO = V.CHVENDEDOR)\n"
                                      "where V.CHVENDA = :COD order by V.CODIGO";
const char* const kSqlVendedorOS = "select C.NOME from TBL_VENDEDORES_OS V\n"
                                   "left join TBL_CLIENTE C on (C.CODIGO = V.CHVENDEDOR)\n"
                                   "where V.CHOS = :COD order by V.CODIGO";
// Finds a row when the table exists. The test 0 = :COD is there to give Reader::open its
// parameter, and it holds because lerDados passes 0.
const char* const kSqlTabelaVendedores = "select 1 from RDB$RELATIONS\n"
                                         "where RDB$RELATION_NAME = 'TBL_VENDEDORES_VENDA' and 0 = :COD";
const char* const kSqlNome = "select NOME from TBL_CLIENTE where CODIGO = :COD";
const char* const kSqlVeiculo =
    "select PLACA, FABRICANTE, MODELO, ANOMOD from TBL_VEICULO where CODIGO = :COD";
// Left joins keep a line whose product or unit is gone; its name or symbol is then blank.
const char* const kSqlItensVenda = "select IV.CODIGO, P.NOME AS PRODUTO, U.SIGLA, IV.QTD, IV.VL_UNIT, "
                                   "IV.VL_DESC, IV.VL_FRETE, IV.VL_SEGURO,\n"
                                   "IV.VL_OUTRASDESPESAS, IV.VLTOTAL\n"
                                   "from TBL_ITENS_VENDA IV\n"
                                   "left join TBL_PRODUTO P on (P.CODIGO = IV.CHPRODUTO)\n"
                                   "left join TBL_UNIDADE U on (U.CODIGO = P.CHUNIDADE)\n"
                                   "where IV.CHVENDA = :COD order by IV.CODIGO";
// linhasDocumento fills %1 with the item table and %2 with the column that points to the document,
// such as TBL_PECA and CHOS.
const char* const kSqlPecas = "select CODIGO, CHPRODUTO, QTD, PRECO, VL_DESC, VL_FRETE, VL_SEGURO,\n"
                              "VL_OUTRASDESPESAS, VLTOTAL from %1 where %2 = :COD order by CODIGO";
const char* const kSqlServicos = "select CODIGO, CHSERVICOP, QTD, PRECO, VL_DESC, VLTOTAL from %1\n"
                                 "where %2 = :COD order by CODIGO";

// The unit symbol of a product or catalogue service, through its unit key.
QString unidade(const QString& tabela, const QString& chave) {
    // Two lookups: the item's CHUNIDADE, then that unit's SIGLA. Without a unit key the second is
    // skipped.
    const QString chUnidade = Busca_Descricao(tabela, "CHUNIDADE", "CODIGO", chave);
    return chUnidade.isEmpty() ? QString() : Busca_Descricao("TBL_UNIDADE", "SIGLA", "CODIGO", chUnidade);
}

// Part or service lines of an order or budget: names looked up line by line, units only for the wide
// receipt.
QList<Linha> linhasDocumento(Reader& r, bool pecas, const QString& tabela, const QString& chave, int numero,
                             bool comUnidade) {
    // Table and column names cannot be bound as parameters, so arg puts them into the text; the
    // document number is bound through COD.
    r.open(QString::fromLatin1(pecas ? kSqlPecas : kSqlServicos).arg(tabela, chave), numero);
    QList<Linha> linhas;
    const QString catalogo = pecas ? "TBL_PRODUTO" : "TBL_SERVICOP";
    const char* const item = pecas ? "CHPRODUTO" : "CHSERVICOP";
    while (!r.eof()) {
        Linha l;
        l.codigo = r.text("CODIGO");
        const QString chItem = r.text(item);
        // The lookups must not go through r, which is still open on the item rows. A line costs
        // one for its name and up to two more for its unit, so ten lines on the wide receipt cost
        // up to thirty.
        l.nome = Busca_Descricao(catalogo, "NOME", "CODIGO", chItem);
        if (comUnidade) l.unidade = unidade(catalogo, chItem);
        l.qtd = r.quantity("QTD");
        l.preco = r.money("PRECO");
        l.desconto = r.money("VL_DESC");
        // kSqlServicos does not select these three columns, so they are read for parts alone.
        if (pecas) l.diversos = r.money("VL_FRETE") + r.money("VL_SEGURO") + r.money("VL_OUTRASDESPESAS");
        l.total = r.money("VLTOTAL");
        linhas << l;
        r.next();
    }
    r.close();
    return linhas;
}

// Reads header, company, customer, payment terms, salesperson, vehicle and lines, in that order.
// The header comes first because it holds the keys for later lookups and because a missing
// document must stop here with an exception.
Dados lerDados(DocumentoComprovante documento, int numero, bool larga) {
    // Runs before the Reader opens its first statement on this same transaction.
    Modulo->Renova_Transacao(Modulo->Transaction);
    Reader r;
    Dados d;
    d.documento = documento;

    // Keys taken from the header row while it is open, for lookups made after r has moved on to
    // other statements.
    int cliente = 0, condPag = 0, veiculo = 0, vendedor = 0;
    switch (documento) {
    case DocumentoComprovante::Venda:
        r.open(kSqlVenda, numero);
        if (!r.found())
            throw std::runtime_error(QStringLiteral("Venda nº %1 não encontrada.").arg(numero).toStdString());
        d.modoVenda = r.key("TIPO");
        d.vlTotal = r.money("VLTOTAL");
        d.validade = r.date("VALIDADE");
        d.descricao = r.text("DESCRICAO_CURTA");
        break;
    case DocumentoComprovante::OS:
        r.open(kSqlOS, numero);
        if (!r.found())
            throw std::runtime_error(QStringLiteral("O.S. nº %1 não encontrada.").arg(numero).toStdString());
        // kSqlOS selects no validity date, so d.validade stays empty for an order.
        d.descricao = r.text("OBS");
        break;
    case DocumentoComprovante::Orcamento:
        r.open(kSqlOrcamento, numero);
        if (!r.found())
            throw std::runtime_error(
                QStringLiteral("Orçamento nº %1 não encontrado.").arg(numero).toStdString());
        d.validade = r.date("VALIDADE");
        d.descricao = r.text("DESCRICAO");
        // The budget row itself names its salesperson; sales and orders keep theirs in separate
        // tables.
        vendedor = r.key("CH_COD_VENDEDOR");
        break;
    }
    // The header row is still the open one here, and the three header statements all select these
    // columns.
    d.codigo = r.text("CODIGO");
    cliente = r.key("CHCLIENTE");
    condPag = r.key("CHCONDPAG");
    // kSqlVenda lacks the columns for kilometres, partial totals and vehicle; a sale took its
    // VLTOTAL in the switch above.
    if (documento != DocumentoComprovante::Venda) {
        d.km = r.text("KM");
        d.vlTotalProd = r.money("VLTOTAL_PROD");
        d.vlTotalServ = r.money("VLTOTAL_SERV");
        d.vlTotal = r.money("VLTOTAL");
        veiculo = r.key("CHVEICULO");
    }

    // The company's data is the row with key 1; without it the heading prints with blanks.
    r.open(kSqlDados, 1);
    d.razaoSocial = r.text("RAZAOSOCIAL");
    d.empresaEndereco = r.text("ENDERECO");
    d.empresaBairro = r.text("BAIRRO");
    d.empresaCidade = r.text("CIDADE");
    d.empresaUf = r.text("UF");
    d.empresaFone = r.text("FONE1");
    d.empresaEmail = r.text("EMAIL");
    // Used by wide() alone, so it is not read for the narrow form.
    if (larga) d.logo = r.text("LOGO_MATRICIAL");

    r.open(kSqlCliente, cliente);
    d.nome = r.text("NOME_FANTASIA");
    d.fone = r.text("FONE1");
    d.endereco = r.text("ENDERECO");
    d.bairro = r.text("BAIRRO");
    d.cidade = r.text("CIDADE");
    d.estado = r.text("ESTADO");
    d.cep = r.text("CEP");
    d.tipoPessoa = r.text("TIPOPESSOA");
    d.cpf = r.text("CPF");
    d.cgc = r.text("CGC");
    d.inscEst = r.text("INSCEST");
    d.inscMun = r.text("INSCMUN");
    d.email = r.text("EMAIL");

    r.open(kSqlCondPag, condPag);
    d.condPag = r.text("DESCRICAO");

    switch (documento) {
    case DocumentoComprovante::Venda:
        // A database without the sale's salespeople table has none to print.
        r.open(kSqlTabelaVendedores, 0);
        // Checked first because selecting from a table that does not exist would raise an error
        // and stop the receipt.
        if (!r.found()) break;
        r.open(kSqlVendedorVenda, numero);
        d.vendedor = r.text("NOME");
        break;
    case DocumentoComprovante::OS:
        r.open(kSqlVendedorOS, numero);
        d.vendedor = r.text("NOME");
        break;
    case DocumentoComprovante::Orcamento:
        r.open(kSqlNome, vendedor);
        d.vendedor = r.text("NOME");
        break;
    }

    if (documento != DocumentoComprovante::Venda) {
        r.open(kSqlVeiculo, veiculo);
        d.placa = r.text("PLACA");
        d.fabricante = r.text("FABRICANTE");
        d.modelo = r.text("MODELO");
        d.anoMod = r.text("ANOMOD");
    }

    switch (documento) {
    case DocumentoComprovante::Venda:
        // One joined statement brings names and units, so a sale reads its units even for the
        // narrow form, which does not print them.
        r.open(kSqlItensVenda, numero);
        while (!r.eof()) {
            Linha l;
            l.codigo = r.text("CODIGO");
            l.nome = r.text("PRODUTO");
            l.unidade = r.text("SIGLA");
            l.qtd = r.quantity("QTD");
            l.preco = r.money("VL_UNIT");
            l.desconto = r.money("VL_DESC");
            l.diversos = r.money("VL_FRETE") + r.money("VL_SEGURO") + r.money("VL_OUTRASDESPESAS");
            l.total = r.money("VLTOTAL");
            d.produtos << l;
            r.next();
        }
        break;
    case DocumentoComprovante::OS:
        // larga decides whether units are looked up, since narrowLines has no column for them.
        d.produtos = linhasDocumento(r, true, "TBL_PECA", "CHOS", numero, larga);
        d.servicos = linhasDocumento(r, false, "TBL_SERVICO", "CHOS", numero, larga);
        break;
    case DocumentoComprovante::Orcamento:
        d.produtos = linhasDocumento(r, true, "TBL_PECA_OR", "CHORCAMENTO", numero, larga);
        d.servicos = linhasDocumento(r, false, "TBL_SERVICO_OR", "CHORCAMENTO", numero, larga);
        break;
    }
    r.close();
    return d;
}

// ---- Formats ----------------------------------------------------------------------------------------

// "#0.00"
QString valor(Money v) {
    // Rounds to cents before writing two decimals; valorMilhar relies on the comma in the result.
    return v.rounded(2).toString(2);
}

// "#,###,##0.00"
QString valorMilhar(Money v) {
    // Dots go in from the comma leftwards: "1234567,80" has its comma at 7, so they are inserted
    // at 4 and then 1, giving "1.234.567,80". The sign is taken off first, or "-123,45" would get
    // a dot right after the minus.
    QString s = valor(v);
    const bool negativo = s.startsWith('-');
    if (negativo) s.remove(0, 1);
    const qsizetype virgula = s.indexOf(',');
    for (qsizetype i = virgula - 3; i > 0; i -= 3)
        s.insert(i, '.');
    return negativo ? "-" + s : s;
}

// ---- Composing --------------------------------------------------------------------------------------

class Composer {
public:
    // Exactly one of raw and canvas must be given: p_ is bound to it for the common calls, while
    // the null one tells baseSize, titleSize and alignIn which settings to use. The data is held
    // by reference and must outlive the Composer.
    Composer(const Dados& d, TipoComprovante tipo, RawTextPrinter* raw, CanvasTextPrinter* canvas)
        : d_(d), raw_(raw), canvas_(canvas), p_(raw ? static_cast<TextPrinter&>(*raw) : *canvas),
          w_(membroComprovante(tipo).largura) {}

    void narrow();
    // Sets fields of raw_ directly, so it must not be called on a Composer made for a canvas.
    void wide();

private:
    bool venda() const { return d_.documento == DocumentoComprovante::Venda; }
    bool ordemServico() const { return d_.documento == DocumentoComprovante::OS; }

    // Texts are cut to their column; numbers never are.
    void line(const QString& text, int cut = -1) { p_.printAt(0, cut < 0 ? text : text.left(cut), true); }
    void empty() { p_.newLine(); }
    // Left out when it holds only its label.
    void lineUnless(const QString& text, const QString& onlyLabel, int cut) {
        // text is the finished line, label included, so onlyLabel must match to the space what the
        // caller builds from empty values.
        if (text != onlyLabel) line(text, cut);
    }

    // Narrow receipts: the base and title sizes, and an alignment width of `width` columns (the
    // dot-matrix paper is set so that its condensed widening gives about that width).
    void baseSize();
    void titleSize();
    void alignIn(int width, TextAlign align);

    QString titulo(bool larga) const;
    QString confirmacao(bool larga) const;
    QString totalProdutos() const { return "Valor Total Produtos: " + valorMilhar(d_.vlTotalProd) + " R$"; }
    QString totalServicos() const { return "Valor Total Serviços: " + valorMilhar(d_.vlTotalServ) + " R$"; }
    QString totalDocumento() const {
        return (ordemServico() ? "Valor Total da O.S.: " : "Valor Total do Orçamento: ") +
               valorMilhar(d_.vlTotal) + " R$";
    }
    // The moment of printing, not a date stored with the document.
    QString dataHora() const {
        return os::RegionalDateFormat::format(os::Clock::today()) + " " + os::Clock::time().toString("hh:mm");
    }
    void signature(int cut, bool lastLineEnds);
    void narrowLines(const QList<Linha>& linhas);
    void wideProducts();
    void wideServices();

    const Dados& d_;
    RawTextPrinter* raw_;
    CanvasTextPrinter* canvas_;
    TextPrinter& p_;
    int w_;
};

// Sets bold for the canvas as well; titleSize leaves that alone, so the title is bold too.
void Composer::baseSize() {
    if (canvas_) {
        canvas_->fontSize = 8;
        canvas_->bold = true;
    } else {
        raw_->size = RawTextPrinter::Size::Condensed;
    }
}

void Composer::titleSize() {
    if (canvas_)
        canvas_->fontSize = 12;
    else
        raw_->size = RawTextPrinter::Size::LargeCondensed;
}

// Width and alignment are set together and hold until the next call, so a part that is centred or
// right-aligned has to be followed by a return to left over the full width.
void Composer::alignIn(int width, TextAlign align) {
    // round(width x 0.588): condensed 1.7 then brings 40 to 41, 48 to 48 and 8 to 8.
    p_.columns = canvas_ ? width : int((qint64(width) * 588 + 500) / 1000);
    p_.align = align;
}

QString Composer::titulo(bool larga) const {
    switch (d_.documento) {
    case DocumentoComprovante::Venda:
        if (d_.modoVenda == 1) return "Orçamento Venda Nº" + d_.codigo;
        if (d_.modoVenda == 2) return (larga ? "Venda Consolidada Nº" : "Venda Nº") + d_.codigo;
        // A sale whose TIPO is neither 1 nor 2 has no title; the callers then leave the line out.
        return {};
    case DocumentoComprovante::OS:
        return "Ordem de Serviço Nº" + d_.codigo;
    case DocumentoComprovante::Orcamento:
        break;
    }
    return "Orçamento Nº" + d_.codigo;
}

// Empty for a sale of another TIPO as well, which the sale branches test before printing. A budget
// breaks out of the switch to the text at the end.
QString Composer::confirmacao(bool larga) const {
    switch (d_.documento) {
    case DocumentoComprovante::Venda:
        if (d_.modoVenda == 1) return "Confirmo o recebimento deste Orçamento";
        if (d_.modoVenda == 2) return "Confirmo o recebimento desta Venda";
        return {};
    case DocumentoComprovante::OS:
        return larga ? "Confirmo o recebimento desta Ordem de Serviço" : "Confirmo o recebimento desta O.S.";
    case DocumentoComprovante::Orcamento:
        break;
    }
    return "Confirmo o recebimento deste Orçamento";
}

// Draws the signature rule with the customer's name below it. lastLineEnds says whether the CPF
// line gets its line end: narrow() passes true, wide() false.
void Composer::signature(int cut, bool lastLineEnds) {
    p_.printChars(0, '_', 35, true);
    line(d_.nome, cut);
    empty();
    p_.printAt(0, "CPF: " + QString(30, '_'), lastLineEnds);
}

void Composer::narrowLines(const QList<Linha>& linhas) {
    for (const Linha& l : linhas) {
        p_.printAt(0, l.codigo);
        // With 40 columns the name gets 21 characters, 6 to 26; column 27 stays blank, the
        // quantity starts at 28 and the total fills 32 to 39. A wider receipt gives its extra
        // columns to the name.
        p_.printAt(6, l.nome.left(w_ - 19));
        p_.printAt(w_ - 12, l.qtd);
        alignIn(8, TextAlign::Right);
        p_.printAt(w_ - 8, valorMilhar(l.total), true);
        // The next line's code and name need left alignment over the full width again.
        alignIn(w_, TextAlign::Left);
    }
}

// The sale branch in the middle prints its own ending and returns; what follows it is for orders
// and budgets.
void Composer::narrow() {
    const int W = w_;
    baseSize();
    alignIn(W, TextAlign::Left);
    empty();
    line(d_.razaoSocial, W);
    line(d_.empresaEndereco + " " + d_.empresaBairro, W);
    line(d_.empresaCidade + " - " + d_.empresaUf + " Fone:" + d_.empresaFone, W);
    line("e-mail: " + d_.empresaEmail, W);
    empty();
    alignIn(W, TextAlign::Center);
    line("*** Não é documento fiscal ***");
    alignIn(W, TextAlign::Left);
    empty();
    titleSize();
    const QString title = titulo(false);
    if (!title.isEmpty()) line(title);
    baseSize();
    empty();
    // Stays on for the date, the salesperson and both rules, until the customer's block goes back
    // to left.
    alignIn(W, TextAlign::Right);
    line(dataHora());
    line("Vendedor: " + d_.vendedor, W);
    p_.printChars(0, '-', W, true);
    p_.printChars(0, '-', W, true);
    alignIn(W, TextAlign::Left);
    line("A/c de " + d_.nome, W);
    lineUnless("Fone:" + d_.fone, "Fone:", W);
    lineUnless("End.:" + d_.endereco, "End.:", W);
    // With district, city and state empty the text is exactly "Bairro: / -", so the line is left
    // out; one filled value is enough to print it.
    lineUnless("Bairro:" + d_.bairro + " / " + d_.cidade + "-" + d_.estado, "Bairro: / -", W);
    lineUnless("e-mail:" + d_.email, "e-mail:", W);
    empty();
    if (!venda()) {
        const std::pair<QString, QString> veiculo[] = {{"Placa: ", d_.placa},
                                                       {"Fabricante: ", d_.fabricante},
                                                       {"Modelo: ", d_.modelo},
                                                       {"Ano/Mod: ", d_.anoMod},
                                                       {"Km: ", d_.km}};
        // A value gets its line when it is filled, so without vehicle data and kilometres just the
        // blank line below remains.
        for (const auto& [label, value] : veiculo)
            if (!value.isEmpty()) line(label + value, W);
        empty();
    }
    p_.printChars(0, '-', W, true);
    line("Relação de Produtos");
    empty();
    p_.printAt(0, "|Cód.");
    p_.printAt(6, "|Produto");
    // The headings stand at the columns narrowLines uses, 28 and 32 when W is 40, so a change in
    // one place must be made in the other.
    p_.printAt(W - 12, "|Qtd");
    p_.printAt(W - 8, "|V.total", true);
    narrowLines(d_.produtos);

    // A sale has no services, so its product list is followed by a single total and the receipt
    // ends inside this branch.
    if (venda()) {
        p_.printChars(0, '-', W, true);
        alignIn(W, TextAlign::Right);
        line("Valor Total: " + valorMilhar(d_.vlTotal) + " R$");
        alignIn(W, TextAlign::Left);
        empty();
        line("Cond. Pag.: " + d_.condPag, W);
        // Among sales, the validity date goes on a quote alone, TIPO 1.
        if (d_.modoVenda == 1) line("Validade Orc.: " + d_.validade, W);
        empty();
        if (!d_.descricao.isEmpty()) {
            line("Descrição Curta:");
            line(d_.descricao);
        }
        empty();
        const QString confirma = confirmacao(false);
        if (!confirma.isEmpty()) line(confirma);
        empty();
        signature(W, true);
        return;
    }

    empty();
    alignIn(W, TextAlign::Right);
    line(totalProdutos());
    alignIn(W, TextAlign::Left);
    empty();
    p_.printChars(0, '-', W, true);
    line("Relação de Serviços");
    empty();
    p_.printAt(0, "|Cód.");
    p_.printAt(6, "|Serviço");
    p_.printAt(W - 12, "|Qtd");
    p_.printAt(W - 8, "|V.total", true);
    narrowLines(d_.servicos);
    empty();
    alignIn(W, TextAlign::Right);
    line(totalServicos());
    alignIn(W, TextAlign::Left);
    empty();
    p_.printChars(0, '-', W, true);
    line("Resumo Totalização");
    empty();
    // The partial totals are printed a second time, now left-aligned, together with the document's
    // total. That one is VLTOTAL as stored, not the sum of the two above it.
    line(totalProdutos());
    line(totalServicos());
    line(totalDocumento());
    empty();
    p_.printChars(0, '-', W, true);
    line("Cond. Pag.: " + d_.condPag, W);
    // lerDados reads no validity for an order, so the label would stand alone.
    if (!ordemServico()) line("Validade Orc.: " + d_.validade, W);
    empty();
    if (!d_.descricao.isEmpty()) {
        line("Obs. (Descrição):");
        line(d_.descricao, W);
    }
    empty();
    line(confirmacao(false));
    empty();
    signature(W, true);
}

void Composer::wideProducts() {
    p_.printAt(0, "|Cód.");
    p_.printAt(6, "|Produto");
    p_.printAt(36, "|Un");
    p_.printAt(40, "|Qtd");
    p_.printAt(44, "  |Vl.Unit");
    p_.printAt(54, "|Vl.Desc");
    p_.printAt(62, " |Vl.Div");
    p_.printAt(70, "    |Total", true);
    for (const Linha& l : d_.produtos) {
        p_.printAt(0, l.codigo);
        // Starting at column 6, 29 characters end at 34, so column 35 stays blank before the unit
        // at 36.
        p_.printAt(6, l.nome.left(29));
        p_.printAt(36, l.unidade.left(4));
        // Start and width of the number fields. They join without a gap and end at the paper's
        // edge, 70 + 10 = 80, so widening one means narrowing another and moving the headings
        // above.
        const std::pair<int, int> colunas[] = {{40, 4}, {44, 10}, {54, 8}, {62, 8}, {70, 10}};
        const QString valores[] = {l.qtd, valor(l.preco), valor(l.desconto), valor(l.diversos),
                                   valor(l.total)};
        for (int i = 0; i < 5; ++i) {
            // The width is that of the one field, so right alignment puts the number against the
            // field's edge and not the paper's. The fifth value ends the line.
            p_.columns = colunas[i].second;
            p_.align = TextAlign::Right;
            p_.printAt(colunas[i].first, valores[i], i == 4);
        }
        // Back to the whole line, or the next code and name would be aligned within the total's 10
        // columns.
        p_.columns = 80;
        p_.align = TextAlign::Left;
    }
}

// The product layout without the Vl.Div column; its 8 columns go to the name, which may have 37
// characters instead of 29.
void Composer::wideServices() {
    p_.printAt(0, "|Cód.");
    p_.printAt(6, "|Servico");
    p_.printAt(44, "|Un");
    p_.printAt(48, "|Qtd");
    p_.printAt(52, "  |Vl.Unit");
    p_.printAt(62, "|Vl.Desc");
    p_.printAt(70, "    |Total", true);
    for (const Linha& l : d_.servicos) {
        p_.printAt(0, l.codigo);
        p_.printAt(6, l.nome.left(37));
        p_.printAt(44, l.unidade.left(4));
        // The fields run on from the unit: 48 to 51, 52 to 61, 62 to 69 and 70 to 79.
        const std::pair<int, int> colunas[] = {{48, 4}, {52, 10}, {62, 8}, {70, 10}};
        const QString valores[] = {l.qtd, valor(l.preco), valor(l.desconto), valor(l.total)};
        for (int i = 0; i < 4; ++i) {
            p_.columns = colunas[i].second;
            p_.align = TextAlign::Right;
            p_.printAt(colunas[i].first, valores[i], i == 3);
        }
        p_.columns = 80;
        p_.align = TextAlign::Left;
    }
}

// Written for the raw printer: raw_ is used without a null test, and Imprime_Comprovante_Texto
// calls this for Matricial80Colunas alone.
void Composer::wide() {
    raw_->columns = 80;
    raw_->pitch = RawTextPrinter::Pitch::Cpi10;
    raw_->size = RawTextPrinter::Size::Default;
    // The page length goes with the automatic page change switched on below; narrow() leaves both
    // as they are.
    raw_->lines = 66;
    raw_->autoNewPage = true;
    raw_->align = TextAlign::Left;
    // Goes back to left by itself, so its callers need not restore the alignment.
    const auto right = [this](const QString& text) {
        p_.align = TextAlign::Right;
        line(text);
        p_.align = TextAlign::Left;
    };
    const auto rule = [this](QChar c) { p_.printChars(0, c, 80, true); };

    empty();
    const QStringList logo = logoLines(d_.logo);
    const QString empresa[] = {d_.razaoSocial, d_.empresaEndereco + " " + d_.empresaBairro,
                               d_.empresaCidade + " - " + d_.empresaUf + " Fone:" + d_.empresaFone,
                               "e-mail: " + d_.empresaEmail};
    // The company lines share their rows with the logo. Text is cut to 59 characters, which leaves
    // columns 59 and 60 blank before the logo at 61. value(i) gives an empty text when the logo
    // has fewer lines, and logo lines past the fourth are not printed.
    for (int i = 0; i < 4; ++i) {
        p_.printAt(0, empresa[i].left(59));
        p_.printAt(61, logo.value(i), true);
    }
    rule('=');
    empty();
    // The size holds until it is changed, hence the return to Default after the title, which is
    // done even when there is no title.
    raw_->size = RawTextPrinter::Size::Large;
    const QString title = titulo(true);
    if (!title.isEmpty()) line(title);
    raw_->size = RawTextPrinter::Size::Default;
    line("*** Não é documento fiscal ***");
    empty();
    p_.align = TextAlign::Right;
    line(dataHora());
    line("Vendedor: " + d_.vendedor, 80);
    rule('-');
    rule('-');
    p_.align = TextAlign::Left;
    line("A/c de " + d_.nome, 80);
    lineUnless("Fone: " + d_.fone, "Fone: ", 80);
    lineUnless("End.: " + d_.endereco + " Bairro: " + d_.bairro, "End.:  Bairro: ", 80);
    // The comparison text ends in a blank postcode mask, five spaces, a hyphen and three spaces,
    // so the line is left out when city and state are empty and CEP holds just that mask.
    lineUnless("Cidade: " + d_.cidade + " UF: " + d_.estado + " CEP: " + d_.cep,
               "Cidade:  UF:  CEP:      -   ", 80);
    // A TIPOPESSOA other than F or J prints no document number.
    if (d_.tipoPessoa == "F")
        line("CPF: " + d_.cpf, 80);
    else if (d_.tipoPessoa == "J")
        line("CNPJ: " + d_.cgc + " Insc.Est.: " + d_.inscEst + " Insc.Mun.: " + d_.inscMun, 80);
    lineUnless("e-mail: " + d_.email, "e-mail: ", 80);
    empty();
    if (venda()) {
        rule('-');
    } else {
        line("Dados do veículo");
        line((d_.placa.isEmpty() ? QString() : "Placa: " + d_.placa) +
                 (d_.km.isEmpty() ? QString() : " | Km: " + d_.km),
             80);
        line((d_.fabricante.isEmpty() ? QString() : "Fabricante: " + d_.fabricante) +
                 (d_.modelo.isEmpty() ? QString() : " | Modelo: " + d_.modelo) +
                 (d_.anoMod.isEmpty() ? QString() : " | Ano/Mod: " + d_.anoMod),
             80);
        empty();
        rule('=');
    }
    line("Relação de Produtos");
    empty();
    wideProducts();

    // As in narrow(), the sale prints its single total and ends inside this branch.
    if (venda()) {
        rule('-');
        right("Valor Total: " + valorMilhar(d_.vlTotal) + " R$");
        empty();
        line("Cond. Pag.: " + d_.condPag, 80);
        if (d_.modoVenda == 1) line("Validade Orc.: " + d_.validade, 80);
        empty();
        if (!d_.descricao.isEmpty()) {
            line("Descrição Curta:");
            line(d_.descricao);
        }
        empty();
        const QString confirma = confirmacao(true);
        if (!confirma.isEmpty()) line(confirma);
        empty();
        signature(80, false);
        return;
    }

    empty();
    right(totalProdutos());
    rule('-');
    line("Relação de Serviços");
    empty();
    wideServices();
    empty();
    right(totalServicos());
    rule('-');
    line("Resumo Totalização");
    line(totalProdutos());
    line(totalServicos());
    line(totalDocumento());
    rule('=');
    empty();
    line("Cond. Pag.: " + d_.condPag, 80);
    if (!ordemServico()) {
        line("Validade Orc.: " + d_.validade, 80);
        empty();
        if (!d_.descricao.isEmpty()) {
            line("Descrição Curta:");
            line(d_.descricao);
        }
    }
    empty();
    // An order or a budget has a text here whatever its data, so the test for empty made in the
    // sale branch is not needed.
    line(confirmacao(true));
    empty();
    signature(80, false);
}

} // namespace

// Hands out the table itself, which has static lifetime, so the reference stays valid.
const std::array<MembroComprovante, 6>& membrosComprovante() {
    return kMembros;
}

const MembroComprovante& membroComprovante(TipoComprovante tipo) {
    // A type not in the table gets the first entry, the 76 mm thermal one, so there is an object
    // to refer to in that case too.
    for (const MembroComprovante& m : kMembros)
        if (m.tipo == tipo) return m;
    return kMembros.front();
}

bool Imprime_Comprovante_Texto(DocumentoComprovante documento, int numero, TipoComprovante tipo) {
    const bool larga = tipo == TipoComprovante::Matricial80Colunas;
    // Read in full before a print job is begun, so a missing document throws without leaving a job
    // open.
    const Dados dados = lerDados(documento, numero, larga);

    if (termica(tipo)) {
        CanvasTextPrinter canvas;
        canvas.columns = membroComprovante(tipo).largura;
        // A fixed-width font, which a layout by column positions depends on.
        canvas.fontName = QStringLiteral("Courier New");
        canvas.lineSpacing = 10;
        canvas.beginDoc();
        // The null raw printer is what makes the Composer choose the canvas settings.
        Composer(dados, tipo, nullptr, &canvas).narrow();
        return canvas.endDoc();
    }

    RawTextPrinter raw;
    raw.columns = membroComprovante(tipo).largura;
    raw.beginDoc();
    try {
        Composer composer(dados, tipo, &raw, nullptr);
        if (larga)
            composer.wide();
        else
            composer.narrow();
    } catch (...) {
        // Ends the job begun above before the exception goes on, so a receipt that failed half-way
        // does not reach endDoc.
        raw.abortDoc();
        throw;
    }
    return raw.endDoc(true);
}
