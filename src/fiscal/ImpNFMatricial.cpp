/*
 * Prints one sheet of a fiscal note on a dot-matrix printer, in two stages. Le_Pagina_NF runs its
 * queries one after another through a single query object and turns each value into ready text in
 * a PaginaNF; Compoe_Pagina_NF then places those texts by row and column without touching the
 * database. Imprime_NF_Matricial joins the two, reading the page first and composing it inside the
 * printer run. Placement is purely positional, so every block must use up its fixed number of rows
 * whatever the note holds, and the composing calls must stay in page order.
 */
#include "ImpNFMatricial.h"

#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpMatricialU.h"
#include "ModuloU.h"
#include "Money.h"
#include "Query.h"

#include <cmath>

namespace {

// One row per sheet. The inner joins make the operation and the customer mandatory: without either
// the query is empty and the header texts come out blank. The payment condition is a left join, so
// a note without one still prints. Columns read later by name and not listed here, such as
// DATA_EMISSAO or NUM_FATURA1, come from N.*.
const QString kCabecalhoNFM =
    "Select N.*,  C.NOME AS CLIENTE, F.NUM_NF,  CP.DESCRICAO as CONDPAG,\n"
    "C.ENDERECO AS ENDERECO, C.CIDADE AS CIDADE, C.ESTADO AS UF, C.TIPOPESSOA,\n"
    "C.CPF AS CPF, C.CGC AS CNPJ, C.CEP, C.BAIRRO, C.INSCMUN AS INSC_MUNICIPAL,\n"
    "C.INSCEST AS INSC_ESTADUAL, C.FONE1, F.DADOS_ADICIONAIS, O.DESCRICAO AS NAT_OP, O.TIPO AS TIPO_OP, "
    "O.CFOP\n"
    "from TBL_NF N\n"
    "INNER JOIN TBL_NATUREZA_OP O ON (N.CHNATUREZA_OP = O.CODIGO)\n"
    "INNER JOIN TBL_CLIENTE C ON (C.CODIGO = N.CHCLIENTE)\n"
    "INNER JOIN TBL_FORMULARIO F ON (N.CODIGO = F.CHNF)\n"
    "LEFT JOIN TBL_CONDPAG CP ON (N.CHCONDPAG = CP.CODIGO)\n"
    "where F.codigo = :folha";
// TOTAL is quantity times unit price, before any discount; the discount has its own row under the
// lines. The left joins keep a line whose product has no tax situation or unit. PORC_ICMS and QTD
// arrive through PN.*.
const QString kProdutosNFM = "select PN.*, P.NOME as Produto, P.REFERENCIA, S.CST, U.SIGLA as UN,\n"
                             "(PN.QTD * PN.VL_UNIT) AS TOTAL\n"
                             "from TBL_PECA_NF PN\n"
                             "INNER JOIN TBL_PRODUTO P ON (P.CODIGO = PN.CHPRODUTO)\n"
                             "Left JOIN TBL_SITUACAO_TRIB S ON (P.CHSITUACAO_TRIB = S.CODIGO)\n"
                             "LEFT JOIN TBL_UNIDADE U ON (P.CHUNIDADE = U.CODIGO)\n"
                             "Where PN.CHFORMULARIO = :folha\n"
                             "Order by PN.CODIGO";
// The service's catalogue code is the one printed.
const QString kServicosNFM = "select SN.QTD, SN.VL_UNIT, S.NOME as Servico, S.CODIGO as COD_SERV,\n"
                             "(SN.QTD * SN.VL_UNIT) AS TOTAL\n"
                             "from TBL_SERVICO_NF SN\n"
                             "INNER JOIN TBL_SERVICOP S ON (S.CODIGO = SN.CHSERVICO)\n"
                             "Where SN.CHFORMULARIO = :folha\n"
                             "Order by SN.CODIGO";
// The totals are computed in the database for the sheet and printed as received. They are not
// summed from the printed lines, so rounding a line for print cannot change them.
const QString kTotaisNFM = "SELECT * FROM CALCULA_NF(:folha)";
// Freight, insurance and other expenses are stored on the sheet itself, hence a separate read from
// the totals.
const QString kFolhaNFM =
    "select VL_FRETE, VL_SEGURO, VL_OUTRA_DESPESA from TBL_FORMULARIO where CODIGO = :folha";
// A carrier is a row of the same table as the customers, with the same J test to choose its
// document.
const QString kTransportadoraNFM = "select T.NOME, T.CGC, T.CPF, T.ENDERECO, T.CIDADE, T.ESTADO,\n"
                                   "T.INSCEST, T.TIPOPESSOA\n"
                                   "FROM TBL_CLIENTE T\n"
                                   "where T.codigo = :Cod_T";
// Goes from the sheet to its note and then to the orders billed on it, so each sheet of a note
// lists the vehicles of the whole note. There is no distinct: a vehicle with two orders on the
// note gives two rows.
const QString kVeiculosNFM = "select V.FABRICANTE, V.MODELO, V.NUM_BLOCO, V.PLACA, M.DESCRICAO as MOTOR\n"
                             "from TBL_VEICULO V\n"
                             "LEFT JOIN TBL_MOTOR M ON (M.CODIGO = V.CHMOTOR)\n"
                             "INNER JOIN TBL_OS O ON (O.CHVEICULO = V.CODIGO)\n"
                             "INNER JOIN TBL_ITENS_NF I ON (I.CHOS = O.CODIGO)\n"
                             "INNER JOIN TBL_NF N ON (N.CODIGO = I.CHNF)\n"
                             "INNER JOIN TBL_FORMULARIO F ON (N.CODIGO = F.CHNF)\n"
                             "Where F.CODIGO = :folha\n"
                             "Order by O.CODIGO";

// Typed control characters would reach the printer as codes: they print as spaces.
QString nfmImprimivel(QString t) {
    // Works on the by-value copy and replaces one character by one, so the length and the columns
    // after it do not move: "A", line feed, "B" becomes "A B".
    for (QChar& c : t)
        if (c.unicode() < 32 || c.unicode() == 127) c = ' ';
    return t;
}

// "###0.00": two decimals, decimal comma, no grouping.
QString nfmValor(db::Money v) {
    return v.rounded(2).toString(2);
}

// An empty result and a null column both count as zero, so callers can format or compare without
// checking first. Floating columns are converted through fromDouble; the others are read as money
// directly.
db::Money nfmMoney(db::Query& q, const QString& campo) {
    if (q.IsEmpty()) return {};
    db::Field& f = q.FieldByName(campo);
    if (f.IsNull()) return {};
    if (f.DataType() == db::FieldType::Float || f.DataType() == db::FieldType::Double)
        return db::Money::fromDouble(f.AsFloat());
    return f.AsMoney();
}

// The column's text as stored: dates in the short format, times as hh:mm, numbers in their shortest
// form with a decimal comma.
QString nfmTexto(db::Query& q, const QString& campo) {
    // Blank text for an empty result lets Le_Pagina_NF read all the header fields in a row even
    // when the sheet was not found.
    if (q.IsEmpty()) return {};
    db::Field& f = q.FieldByName(campo);
    if (f.IsNull()) return {};
    switch (f.DataType()) {
    case db::FieldType::Date:
        return f.AsDate().toString("dd/MM/yyyy");
    case db::FieldType::Time:
        return f.AsTime().toString("hh:mm");
    case db::FieldType::Numeric:
        // Only a scale accepted by isMoneyScale goes through Money; a numeric column of another
        // scale keeps the field's own text.
        return db::isMoneyScale(f.Scale()) ? f.AsMoney().toString() : f.AsString();
    case db::FieldType::Float:
    case db::FieldType::Double:
        return db::Money::fromDouble(f.AsFloat()).toString();
    default:
        // Typed text ends up here, so this is the branch that needs the control characters
        // removed.
        return nfmImprimivel(f.AsString());
    }
}

// Closes whatever the query held before loading the new statement, and the parameter can only be
// set once the SQL is in place. Anything still needed from the previous result must be copied out
// before this call.
void nfmAbre(db::Query& q, const QString& sql, const char* param, const QVariant& valor) {
    q.Close();
    q.setSQL(sql);
    q.ParamByName(param).setValue(valor);
    q.Open();
}

// Leaves the print position on the same row, while nfmLinha ends it. A printed row is therefore
// any number of nfmPoe calls closed by one nfmLinha; a missing nfmLinha would merge two rows and
// pull up the rest of the page.
void nfmPoe(const QString& texto, int coluna, int largura, const QString& alinhamento = "E") {
    Posiciona_Texto(texto, coluna, largura, alinhamento, false);
}
void nfmLinha(const QString& texto, int coluna, int largura, const QString& alinhamento = "E") {
    Posiciona_Texto(texto, coluna, largura, alinhamento, true);
}

// P rows of "**" stepping five columns a row: the diagonal that closes an empty box.
int nfmDiagonal(int linhas) {
    // With 3 rows the marks stand at columns 1, 6 and 11. The row count is returned so that the
    // caller can treat the diagonal as written lines; a count of 0 prints nothing.
    for (int k = 0; k < linhas; ++k)
        nfmLinha("**", 1 + 5 * k, 96);
    return linhas;
}

// A total row of a block: the label and the value, or an empty row.
void nfmTotal(const QString& rotulo, const QString& valor) {
    // Takes exactly one row in both cases, which the row arithmetic of the product and service
    // blocks depends on.
    if (valor.isEmpty()) {
        Pula_Linhas(1);
        return;
    }
    nfmPoe(rotulo, 11, 40, "D");
    nfmLinha(valor, 81, 10, "D");
}

} // namespace

PaginaNF Le_Pagina_NF(int folha) {
    PaginaNF p;
    // A missing setting, or one that is not a number, gives 0: that block then has no diagonal and
    // only its fixed extra rows.
    p.linhasProduto = Modulo->Le_Config("QTD_LINHA_AMBOS_PROD", "0").trimmed().toInt();
    p.linhasServico = Modulo->Le_Config("QTD_LINHA_AMBOS_SERV", "0").trimmed().toInt();
    // The transaction is renewed and started before the query is built on it, and all the reads
    // below run in it.
    Modulo->Renova_Transacao(Modulo->Transaction);
    Modulo->Transaction.ensureStarted();
    db::Query q(&Modulo->Conect, &Modulo->Transaction);

    nfmAbre(q, kCabecalhoNFM, "folha", folha);
    // Any type beginning with S, in either case, counts; everything else, a blank type included,
    // leaves saida false and moves the X from column 66 to 74.
    p.saida = nfmTexto(q, "TIPO_OP").trimmed().toUpper().startsWith("S");
    // Pads but never cuts: "123" becomes "000123", a seven-digit number stays whole, and a sheet
    // that was not found gives "000000".
    p.numNf = nfmTexto(q, "NUM_NF").rightJustified(6, '0');
    p.natureza = nfmTexto(q, "NAT_OP");
    p.cfop = nfmTexto(q, "CFOP");
    p.cliente = nfmTexto(q, "CLIENTE");
    // Anything but J, a null included, falls back to the CPF.
    p.documento = nfmTexto(q, nfmTexto(q, "TIPOPESSOA").trimmed() == "J" ? "CNPJ" : "CPF");
    p.dataEmissao = nfmTexto(q, "DATA_EMISSAO");
    p.endereco = nfmTexto(q, "ENDERECO");
    p.bairro = nfmTexto(q, "BAIRRO");
    p.cep = nfmTexto(q, "CEP");
    p.dataSaida = nfmTexto(q, "DATA_SAIDA");
    p.cidade = nfmTexto(q, "CIDADE");
    p.inscMunicipal = nfmTexto(q, "INSC_MUNICIPAL");
    p.fone = nfmTexto(q, "FONE1");
    p.uf = nfmTexto(q, "UF");
    p.inscEstadual = nfmTexto(q, "INSC_ESTADUAL");
    p.horaSaida = nfmTexto(q, "HORA_SAIDA");
    for (int i = 0; i < 3; ++i) {
        // The columns are numbered from 1 and the array from 0: slot 0 holds NUM_FATURA1.
        const QString n = QString::number(i + 1);
        p.faturas[i].numero = nfmTexto(q, "NUM_FATURA" + n);
        p.faturas[i].data = nfmTexto(q, "DATA_FATURA" + n);
        const db::Money v = nfmMoney(q, "VALOR_FATURA" + n);
        // A zero or missing amount leaves the text empty, and the composition then skips it
        // instead of printing 0,00.
        if (v != db::Money()) p.faturas[i].valor = nfmValor(v);
    }
    p.fretePorConta = nfmTexto(q, "FRETE_POR_CONTA");
    p.quantidade = nfmTexto(q, "QUANTIDADE");
    p.especie = nfmTexto(q, "ESPECIE");
    p.marca = nfmTexto(q, "MARCA");
    p.numero = nfmTexto(q, "NUMERO");
    p.pesoBruto = nfmTexto(q, "PESO_BRUTO");
    p.pesoLiquido = nfmTexto(q, "PESO_LIQUIDO");
    // Each entry of adicionais becomes one printed row. That holds for typed text with line breaks
    // too, since nfmTexto has already turned them into spaces.
    if (const QString dados = nfmTexto(q, "DADOS_ADICIONAIS"); !dados.trimmed().isEmpty())
        p.adicionais << dados;
    // Reads the field directly, without nfmTexto's guard, so it has to test for an empty result
    // itself.
    if (!q.IsEmpty() && !q.FieldByName("CHCONDPAG").IsNull())
        p.adicionais << "CONDICAO DE PAGAMENTO: " + nfmTexto(q, "CONDPAG");
    // Flag n on the note selects the configured message n. These texts do not come from a column,
    // so the control characters are removed here.
    for (int i = 1; i <= 4; ++i)
        if (nfmTexto(q, "IMP_MENSAGEM" + QString::number(i)).trimmed() == "S")
            p.adicionais << nfmImprimivel(Modulo->Le_Config(QString("MSG_NF_AMBOS_%1").arg(i), "0"));
    // Copied out now because the next nfmAbre closes the header result.
    const QVariant transportadora = q.IsEmpty() ? QVariant() : q.FieldByName("CHTRANSPORTADORA").Value();

    // A note without a carrier searches for code 0; when no row answers, all the carrier texts
    // stay blank.
    nfmAbre(q, kTransportadoraNFM, "Cod_T", transportadora.isNull() ? QVariant(0) : transportadora);
    p.transportadora = nfmTexto(q, "NOME");
    QString doc = nfmTexto(q, nfmTexto(q, "TIPOPESSOA").trimmed() == "J" ? "CGC" : "CPF");
    // Only the digits of the carrier's document are printed: an 18-character "12.345.678/0001-90"
    // becomes 14 characters, inside the 17 columns of its box.
    for (const QChar c : {QChar('.'), QChar('-'), QChar('/')})
        doc.remove(c);
    p.transpDocumento = doc;
    p.transpEndereco = nfmTexto(q, "ENDERECO");
    p.transpCidade = nfmTexto(q, "CIDADE");
    p.transpEstado = nfmTexto(q, "ESTADO");
    p.transpInscEstadual = nfmTexto(q, "INSCEST");

    nfmAbre(q, kProdutosNFM, "folha", folha);
    // The values are given by position and must follow the member order of PaginaNF::Produto. The
    // percent sign is added after reading, so "18" prints as "18%", filling the three columns of
    // its field.
    for (; !q.Eof(); q.Next())
        p.produtos.append({nfmTexto(q, "REFERENCIA"), nfmTexto(q, "PRODUTO"), nfmTexto(q, "CST"),
                           nfmTexto(q, "UN"), nfmTexto(q, "QTD"), nfmValor(nfmMoney(q, "VL_UNIT")),
                           nfmValor(nfmMoney(q, "TOTAL")), nfmTexto(q, "PORC_ICMS") + "%"});
    nfmAbre(q, kServicosNFM, "folha", folha);
    for (; !q.Eof(); q.Next())
        p.servicos.append({nfmTexto(q, "COD_SERV"), nfmTexto(q, "SERVICO"), nfmTexto(q, "QTD"),
                           nfmValor(nfmMoney(q, "VL_UNIT")), nfmValor(nfmMoney(q, "TOTAL"))});

    nfmAbre(q, kTotaisNFM, "folha", folha);
    const db::Money zero;
    // Zero, missing and negative amounts all give an empty text, which nfmTotal turns into a blank
    // row.
    auto positivo = [&](const QString& campo) {
        const db::Money v = nfmMoney(q, campo);
        return v > zero ? nfmValor(v) : QString();
    };
    p.totalProdutos = positivo("VALOR_PROD");
    // The minus is added only to a real discount; without the test a lone "-" would count as a
    // value and print the row.
    if (const QString d = positivo("DESC_PROD"); !d.isEmpty()) p.descontoProdutos = "-" + d;
    p.totalServicos = positivo("VALOR_SERV");
    if (const QString d = positivo("DESC_SERV"); !d.isEmpty()) p.descontoServicos = "-" + d;
    // Kept twice: with a minus for the row under the services, and plain for the tax box. A
    // non-empty valorIssRetido also switches that box to its "ISS RETIDO:" form.
    const db::Money retido = nfmMoney(q, "VALOR_ISS_RETIDO");
    if (retido != zero) {
        p.issRetidoServicos = "-" + nfmValor(retido);
        p.valorIssRetido = nfmValor(retido);
    }
    // From here on zero is printed as a value, unlike the optional totals above.
    p.baseIss = nfmValor(nfmMoney(q, "BASE_ISS"));
    p.porcIss = nfmTexto(q, "PORC_ISS") + "%";
    p.valorIss = nfmValor(nfmMoney(q, "VALOR_ISS"));
    p.subTotalServ = nfmValor(nfmMoney(q, "SUB_TOTAL_SERV"));
    p.baseIcms = nfmValor(nfmMoney(q, "BASE_ICMS"));
    p.valorIcms = nfmValor(nfmMoney(q, "VALOR_ICMS"));
    p.subTotalProd = nfmValor(nfmMoney(q, "SUB_TOTAL_PROD"));
    p.totalNf = nfmValor(nfmMoney(q, "TOTAL_NF"));

    nfmAbre(q, kFolhaNFM, "folha", folha);
    p.frete = nfmValor(nfmMoney(q, "VL_FRETE"));
    p.seguro = nfmValor(nfmMoney(q, "VL_SEGURO"));
    p.outras = nfmValor(nfmMoney(q, "VL_OUTRA_DESPESA"));

    nfmAbre(q, kVeiculosNFM, "folha", folha);
    // The four slashes are always written, so a vehicle without a motor keeps its empty place:
    // "A//C/D/E".
    for (; !q.Eof(); q.Next())
        p.veiculos << nfmTexto(q, "FABRICANTE") + "/" + nfmTexto(q, "MOTOR") + "/" + nfmTexto(q, "MODELO") +
                          "/" + nfmTexto(q, "NUM_BLOCO") + "/" + nfmTexto(q, "PLACA");
    q.Close();
    return p;
}

// Uses 59 + P + S rows: 20 down to the products, P + 5 and S + 5 for the two blocks, and 29 from
// the taxes to the last row. With the 92-line page set in Imprime_NF_Matricial, P + S = 33 fills
// it exactly. Changing a skip here moves everything below it.
void Compoe_Pagina_NF(const PaginaNF& p) {
    Pula_Linhas(1);
    nfmPoe("X", p.saida ? 66 : 74, 1);
    nfmLinha(p.numNf, 86, 9);
    Pula_Linhas(4);
    nfmPoe(p.natureza, 1, 24);
    nfmLinha(p.cfop, 30, 15);
    Pula_Linhas(2);
    nfmPoe(p.cliente, 1, 64);
    nfmPoe(p.documento, 65, 17, "D");
    nfmLinha(p.dataEmissao, 86, 10);
    Pula_Linhas(1);
    nfmPoe(p.endereco, 1, 44);
    nfmPoe(p.bairro, 46, 24);
    nfmPoe(p.cep, 72, 10);
    nfmLinha(p.dataSaida, 86, 10);
    Pula_Linhas(1);
    nfmPoe(p.cidade, 1, 20);
    nfmPoe("INSC MUN: " + p.inscMunicipal, 21, 23);
    nfmPoe(p.fone, 45, 14);
    nfmPoe(p.uf, 62, 2);
    nfmPoe(p.inscEstadual, 67, 14);
    nfmLinha(p.horaSaida, 86, 10);
    Pula_Linhas(2);
    const int colunas[3] = {1, 33, 65};
    for (int i = 0; i < 3; ++i) {
        nfmPoe(p.faturas[i].numero, colunas[i], 10);
        nfmPoe(p.faturas[i].data, colunas[i] + 10, 10);
        // Each invoice box holds its number, its date 10 columns on and its amount 21 on: in the
        // second box 33, 43 and 54, ending at 63, just before the third box at 65.
        if (!p.faturas[i].valor.isEmpty()) nfmPoe(p.faturas[i].valor, colunas[i] + 21, 10);
    }
    // The three boxes share one row; this empty text ends it, even when there are no invoices.
    nfmLinha("", 96, 1);
    Pula_Linhas(3);

    // Products: P + 5 rows.
    int escritas = 0;
    for (const PaginaNF::Produto& l : p.produtos) {
        nfmPoe(l.referencia, 1, 10);
        nfmPoe(l.nome, 11, 40);
        nfmPoe(l.cst, 52, 3);
        nfmPoe(l.unidade, 56, 4);
        nfmPoe(l.quantidade, 63, 6);
        nfmPoe(l.unitario, 70, 10, "D");
        nfmPoe(l.total, 81, 10, "D");
        nfmLinha(l.icms, 93, 3, "D");
        ++escritas;
    }
    // The diagonal counts as P written lines, so an empty block is filled up by the same formula
    // as a full one.
    if (p.produtos.isEmpty()) escritas = nfmDiagonal(p.linhasProduto);
    nfmTotal("***** TOTAL PRODUTOS ***** ------------>", p.totalProdutos);
    nfmTotal("***** D E S C O N T O ***** ----------->", p.descontoProdutos);
    // With P = 10 and 4 products: 4 lines, 2 total rows and 9 blank ones make 15. The formula
    // holds up to P + 3 products; beyond that nothing is left to skip and the rows below move
    // down.
    Pula_Linhas(qMax(0, p.linhasProduto + 3 - escritas));

    // Services: S + 5 rows.
    escritas = 0;
    for (const PaginaNF::Servico& l : p.servicos) {
        nfmPoe(l.codigo, 1, 10);
        nfmPoe(l.nome, 11, 48);
        nfmPoe(l.quantidade, 62, 6);
        nfmPoe(l.unitario, 70, 10, "D");
        nfmLinha(l.total, 81, 10, "D");
        ++escritas;
    }
    if (p.servicos.isEmpty()) escritas = nfmDiagonal(p.linhasServico);
    nfmTotal("**** TOTAL DE SERVICOS **** ----------->", p.totalServicos);
    nfmTotal("***** D E S C O N T O ***** ----------->", p.descontoServicos);
    nfmTotal("**** ISSQN RETIDO NA FONTE **** ------->", p.issRetidoServicos);
    // One less than for the products because there are three total rows here: S = 6 with 2
    // services gives 2 + 3 + 6 = 11. It holds up to S + 2 services.
    Pula_Linhas(qMax(0, p.linhasServico + 2 - escritas));

    nfmPoe(p.baseIss, 1, 20);
    nfmPoe(p.porcIss, 23, 10);
    // Retained tax takes the place of the normal tax amount in the same box, never beside it.
    if (!p.valorIssRetido.isEmpty()) {
        nfmPoe("ISS RETIDO:", 34, 11);
        nfmPoe(p.valorIssRetido, 45, 10);
    } else {
        nfmPoe(p.valorIss, 46, 9);
    }
    nfmLinha(p.subTotalServ, 77, 18, "D");
    Pula_Linhas(2);
    nfmPoe(p.baseIcms, 1, 18);
    nfmPoe(p.valorIcms, 20, 17);
    nfmLinha(p.subTotalProd, 77, 18, "D");
    Pula_Linhas(1);
    nfmPoe(p.frete, 1, 18, "D");
    nfmPoe(p.seguro, 20, 17, "D");
    nfmPoe(p.outras, 39, 18, "D");
    nfmLinha(p.totalNf, 80, 9, "D");
    Pula_Linhas(2);
    nfmPoe(p.transportadora, 1, 50);
    nfmPoe(p.fretePorConta, 63, 1);
    nfmLinha(p.transpDocumento, 81, 17);
    Pula_Linhas(1);
    nfmPoe(p.transpEndereco, 1, 50);
    nfmPoe(p.transpCidade, 52, 54);
    nfmPoe(p.transpEstado, 78, 2);
    nfmLinha(p.transpInscEstadual, 81, 16);
    Pula_Linhas(1);
    nfmPoe(p.quantidade, 1, 15);
    nfmPoe(p.especie, 17, 33);
    nfmPoe(p.marca, 51, 15);
    nfmPoe(p.numero, 66, 10);
    nfmPoe(p.pesoBruto, 78, 8);
    nfmLinha(p.pesoLiquido, 87, 9);
    Pula_Linhas(2);

    // Additional data in bold: 13 rows.
    writePrintText(printer_code::BoldOn);
    // Notes and vehicles share this count: 3 notes and 2 vehicles leave 8 rows to skip.
    escritas = 0;
    for (const QString& t : p.adicionais) {
        nfmLinha(t, 1, 40);
        ++escritas;
    }
    for (const QString& v : p.veiculos) {
        nfmLinha(v, 1, 45);
        ++escritas;
    }
    // Bold must end before the closing row, which is printed in normal weight.
    writePrintText(printer_code::BoldOff);
    Pula_Linhas(qMax(0, 13 - escritas));

    nfmPoe(p.cliente, 23, 20);
    // The label takes 8 of the 17 columns, leaving 9 for the total, the same width as its own box
    // above.
    nfmPoe("/T.NF R$" + p.totalNf, 44, 17);
    nfmLinha(p.numNf, 84, 10);
}

bool Imprime_NF_Matricial(int modelo, int folha) {
    // Refused before any query runs or the printer starts.
    if (modelo != 1) {
        Mensagem("Modelo não configurado para totalização individual!", MessageKind::Alerta);
        return false;
    }
    // The page is read completely first, so no query runs while the printer is working.
    const PaginaNF pagina = Le_Pagina_NF(folha);
    DotMatrixLayout layout;
    layout.startCodes = printer_code::CondensedOff + printer_code::Pitch12 + printer_code::LineSpacing8;
    layout.endCodes.clear();
    layout.pageLines = 92;
    // The callback holds a reference to the local page, so it may only run during this call.
    return runDotMatrixLayout(layout, [&pagina] { Compoe_Pagina_NF(pagina); });
}
