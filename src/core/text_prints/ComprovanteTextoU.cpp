/*
 * Reads one sale, service order or budget from the database and prints it as a text receipt.
 * Imprime_Comprovante_Texto first has lerDados gather everything into a Dados, mostly through a
 * single Reader whose query is reopened for each step, and only then begins a print job. The kind
 * of receipt picks the column count from kMembros and the route: thermal kinds draw Narrow on a
 * canvas, dot-matrix kinds write Narrow or Wide on a raw printer. Since the reader holds one
 * result at a time, keys for later lookups are copied out before the next open.
 */
#include "ComprovanteTextoU.h"

#include "ComprovanteTextoNarrow.h"
#include "ComprovanteTextoWide.h"
#include "GeralU.h"
#include "ModuloU.h"
#include "RegionalDateFormat.h"

#include <stdexcept>

namespace {

using comprovante_texto::Dados;
using comprovante_texto::Linha;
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

bool termica(TipoComprovante tipo) {
    return tipo == TipoComprovante::Termica76 || tipo == TipoComprovante::Termica80 ||
           tipo == TipoComprovante::Termica82;
}

// ---- Reading ----------------------------------------------------------------------------------------

class Reader {
public:
    // Runs on the data module's own connection and transaction, the one lerDados renews
    // beforehand.
    Reader() : q_(&Modulo->Conect, &Modulo->Transaction) {}

    // A statement passed in must have a :COD parameter, even when it needs no key. Reopening drops
    // the previous row, so its fields must be read before.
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

    // No row and NULL both read as empty, so a lookup with an absent key needs no test by the
    // caller; a missing main document is caught with found instead.
    QString text(const char* field) {
        if (q_.IsEmpty() || q_.FieldByName(field).IsNull()) return {};
        return q_.FieldByName(field).AsString();
    }
    QString date(const char* field) {
        if (q_.IsEmpty() || q_.FieldByName(field).IsNull()) return {};
        return os::RegionalDateFormat::format(q_.FieldByName(field).AsDate());
    }
    // A NULL amount counts as a default Money, which lets freight, insurance and other expenses be
    // summed without checks.
    Money money(const char* field) {
        if (q_.IsEmpty() || q_.FieldByName(field).IsNull()) return {};
        return q_.FieldByName(field).AsMoney();
    }
    // 0 stands for no key; lerDados passes it on to the next open, which then yields empty texts
    // if no row has CODIGO 0.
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
// A sale may have several salespeople; the order by V.CODIGO makes the first one, the only one
// read, the one with the lowest CODIGO.
const char* const kSqlVendedorVenda = "select C.NOME from TBL_VENDEDORES_VENDA V\n"
                                      "left join TBL_CLIENTE C on (C.CODIGO = V.CHVENDEDOR)\n"
                                      "where V.CHVENDA = :COD order by V.CODIGO";
const char* const kSqlVendedorOS = "select C.NOME from TBL_VENDEDORES_OS V\n"
                                   "left join TBL_CLIENTE C on (C.CODIGO = V.CHVENDEDOR)\n"
                                   "where V.CHOS = :COD order by V.CODIGO";
// Asks the Firebird system table whether the salespeople table exists. The "0 = :COD" gives the
// statement the parameter that open fills, and holds only when it is called with 0.
const char* const kSqlTabelaVendedores = "select 1 from RDB$RELATIONS\n"
                                         "where RDB$RELATION_NAME = 'TBL_VENDEDORES_VENDA' and 0 = :COD";
const char* const kSqlNome = "select NOME from TBL_CLIENTE where CODIGO = :COD";
const char* const kSqlVeiculo =
    "select PLACA, FABRICANTE, MODELO, ANOMOD from TBL_VEICULO where CODIGO = :COD";
const char* const kSqlItensVenda = "select IV.CODIGO, P.NOME AS PRODUTO, U.SIGLA, IV.QTD, IV.VL_UNIT, "
                                   "IV.VL_DESC, IV.VL_FRETE, IV.VL_SEGURO,\n"
                                   "IV.VL_OUTRASDESPESAS, IV.VLTOTAL\n"
                                   "from TBL_ITENS_VENDA IV\n"
                                   "left join TBL_PRODUTO P on (P.CODIGO = IV.CHPRODUTO)\n"
                                   "left join TBL_UNIDADE U on (U.CODIGO = P.CHUNIDADE)\n"
                                   "where IV.CHVENDA = :COD order by IV.CODIGO";
// %1 is the table and %2 its link to the document, filled in by linhasDocumento; the document's
// key stays a bound parameter.
const char* const kSqlPecas = "select CODIGO, CHPRODUTO, QTD, PRECO, VL_DESC, VL_FRETE, VL_SEGURO,\n"
                              "VL_OUTRASDESPESAS, VLTOTAL from %1 where %2 = :COD order by CODIGO";
// Selects no freight, insurance or other expense columns, so service lines must not ask the reader
// for them.
const char* const kSqlServicos = "select CODIGO, CHSERVICOP, QTD, PRECO, VL_DESC, VLTOTAL from %1\n"
                                 "where %2 = :COD order by CODIGO";

// The unit symbol of a product or catalogue service, through its unit key.
QString unidade(const QString& tabela, const QString& chave) {
    // Goes from the item to CHUNIDADE and from there to SIGLA, stopping with an empty symbol when
    // the item has no unit.
    const QString chUnidade = Busca_Descricao(tabela, "CHUNIDADE", "CODIGO", chave);
    return chUnidade.isEmpty() ? QString() : Busca_Descricao("TBL_UNIDADE", "SIGLA", "CODIGO", chUnidade);
}

// Part or service lines of an order or budget: names looked up line by line, units only for the wide
// receipt.
QList<Linha> linhasDocumento(Reader& r, bool pecas, const QString& tabela, const QString& chave, int numero,
                             bool comUnidade) {
    // The reader must not be holding rows still needed, since it is reopened here; the
    // Busca_Descricao lookups inside the loop do not go through it.
    r.open(QString::fromLatin1(pecas ? kSqlPecas : kSqlServicos).arg(tabela, chave), numero);
    QList<Linha> linhas;
    const QString catalogo = pecas ? "TBL_PRODUTO" : "TBL_SERVICOP";
    const char* const item = pecas ? "CHPRODUTO" : "CHSERVICOP";
    while (!r.eof()) {
        Linha l;
        l.codigo = r.text("CODIGO");
        const QString chItem = r.text(item);
        l.nome = Busca_Descricao(catalogo, "NOME", "CODIGO", chItem);
        // Skipped for narrow receipts, which have no unit column; this saves up to two lookups a
        // line.
        if (comUnidade) l.unidade = unidade(catalogo, chItem);
        l.qtd = r.quantity("QTD");
        l.preco = r.money("PRECO");
        l.desconto = r.money("VL_DESC");
        if (pecas) l.diversos = r.money("VL_FRETE") + r.money("VL_SEGURO") + r.money("VL_OUTRASDESPESAS");
        l.total = r.money("VLTOTAL");
        linhas << l;
        r.next();
    }
    r.close();
    return linhas;
}

Dados lerDados(DocumentoComprovante documento, int numero, bool larga) {
    Modulo->Renova_Transacao(Modulo->Transaction);
    Reader r;
    Dados d;
    d.documento = documento;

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
        d.descricao = r.text("OBS");
        break;
    case DocumentoComprovante::Orcamento:
        r.open(kSqlOrcamento, numero);
        if (!r.found())
            throw std::runtime_error(
                QStringLiteral("Orçamento nº %1 não encontrado.").arg(numero).toStdString());
        d.validade = r.date("VALIDADE");
        d.descricao = r.text("DESCRICAO");
        vendedor = r.key("CH_COD_VENDEDOR");
        break;
    }
    // All three statements select these columns, so they are read here once, while the document's
    // row is still open.
    d.codigo = r.text("CODIGO");
    cliente = r.key("CHCLIENTE");
    condPag = r.key("CHCONDPAG");
    // kSqlVenda selects one total and no vehicle; for a sale the fields filled here keep their
    // defaults.
    if (documento != DocumentoComprovante::Venda) {
        d.km = r.text("KM");
        d.vlTotalProd = r.money("VLTOTAL_PROD");
        d.vlTotalServ = r.money("VLTOTAL_SERV");
        d.vlTotal = r.money("VLTOTAL");
        veiculo = r.key("CHVEICULO");
    }

    // The company's details are the row with CODIGO 1.
    r.open(kSqlDados, 1);
    d.razaoSocial = r.text("RAZAOSOCIAL");
    d.empresaEndereco = r.text("ENDERECO");
    d.empresaBairro = r.text("BAIRRO");
    d.empresaCidade = r.text("CIDADE");
    d.empresaUf = r.text("UF");
    d.empresaFone = r.text("FONE1");
    d.empresaEmail = r.text("EMAIL");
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
        // Without this exit the next statement would name a table that does not exist and fail;
        // the salesperson stays empty.
        if (!r.found()) break;
        r.open(kSqlVendedorVenda, numero);
        d.vendedor = r.text("NOME");
        break;
    case DocumentoComprovante::OS:
        r.open(kSqlVendedorOS, numero);
        d.vendedor = r.text("NOME");
        break;
    case DocumentoComprovante::Orcamento:
        // The budget keeps its salesperson's key in its own row, so one name lookup is enough.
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
        // The sale's names and units come in one joined query, unlike the line-by-line lookups of
        // the other two documents; the left joins keep an item whose product or unit is missing.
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
        // The same helper serves both documents: order lines hang on CHOS, budget lines on
        // CHORCAMENTO, each with its own pair of tables.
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

} // namespace

const std::array<MembroComprovante, 6>& membrosComprovante() {
    return kMembros;
}

const MembroComprovante& membroComprovante(TipoComprovante tipo) {
    for (const MembroComprovante& m : kMembros)
        if (m.tipo == tipo) return m;
    // An unlisted kind falls back to the first entry, the 76 mm thermal one, so the returned
    // reference is valid in any case.
    return kMembros.front();
}

bool Imprime_Comprovante_Texto(DocumentoComprovante documento, int numero, TipoComprovante tipo) {
    const bool larga = tipo == TipoComprovante::Matricial80Colunas;
    // Reading is complete before either printer starts, so a missing document or a database error
    // leaves no job half printed.
    const Dados dados = lerDados(documento, numero, larga);

    if (termica(tipo)) {
        CanvasTextPrinter canvas;
        canvas.columns = membroComprovante(tipo).largura;
        canvas.fontName = QStringLiteral("Courier New");
        canvas.lineSpacing = 10;
        canvas.beginDoc();
        // The column count is passed by value as the layout's fixed width, because alignIn later
        // overwrites canvas.columns: a total line sets it to 8 and then needs the original 40, 42
        // or 44 back.
        comprovante_texto::Narrow(dados, canvas.columns, nullptr, &canvas).compose();
        return canvas.endDoc();
    }

    RawTextPrinter raw;
    raw.columns = membroComprovante(tipo).largura;
    raw.beginDoc();
    try {
        if (larga)
            comprovante_texto::Wide(dados, raw).compose();
        else
            comprovante_texto::Narrow(dados, raw.columns, &raw, nullptr).compose();
    } catch (...) {
        // A failure while composing cancels the raw job and goes on to the caller, so a partial
        // receipt is not ended like a finished one.
        raw.abortDoc();
        throw;
    }
    return raw.endDoc(true);
}
