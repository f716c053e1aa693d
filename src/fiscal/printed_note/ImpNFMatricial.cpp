/*
 * Prints one sheet of a fiscal note on a dot matrix printer, placing each value at a fixed row and
 * column of a pre-printed form. Le_Pagina_NF first gathers the whole sheet into a PaginaNF as
 * ready text, and Compoe_Pagina_NF then writes it from top to bottom without touching the
 * database. Imprime_NF_Matricial ties the two together and sets the printer codes. Since positions
 * come only from counting rows, each block must use up the same number of rows however much data
 * it holds.
 */
#include "ImpNFMatricial.h"

#include "GeralU.h"
#include "GlobaisU.h"
#include "ImpMatricialCampos.h"
#include "ImpMatricialU.h"
#include "ModuloU.h"
#include "Money.h"
#include "Query.h"

#include <cmath>

namespace {

// N.* supplies the invoice, volume, weight and message fields that are later read by name, so they
// do not appear in this text. The inner joins mean a note lacking its operation nature or customer
// gives no header row, while a missing payment condition is tolerated.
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
// The left joins keep a product that has no tax situation or unit; its box is then blank. The
// filter is the sheet, not the note, so each sheet prints just its own lines.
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
// The totals are worked out by the database for this sheet; nothing here adds up the lines.
const QString kTotaisNFM = "SELECT * FROM CALCULA_NF(:folha)";
// Carriers are kept in the customer table, which is why the key is compared with TBL_CLIENTE.
const QString kTransportadoraNFM = "select T.NOME, T.CGC, T.CPF, T.ENDERECO, T.CIDADE, T.ESTADO,\n"
                                   "T.INSCEST, T.TIPOPESSOA\n"
                                   "FROM TBL_CLIENTE T\n"
                                   "where T.codigo = :Cod_T";
// The joins climb from the sheet to its note and down to the note's service orders, so every sheet
// of a note lists the same vehicles. There is no distinct: a vehicle with two orders on the note
// appears twice.
const QString kVeiculosNFM = "select V.FABRICANTE, V.MODELO, V.NUM_BLOCO, V.PLACA, M.DESCRICAO as MOTOR\n"
                             "from TBL_VEICULO V\n"
                             "LEFT JOIN TBL_MOTOR M ON (M.CODIGO = V.CHMOTOR)\n"
                             "INNER JOIN TBL_OS O ON (O.CHVEICULO = V.CODIGO)\n"
                             "INNER JOIN TBL_ITENS_NF I ON (I.CHOS = O.CODIGO)\n"
                             "INNER JOIN TBL_NF N ON (N.CODIGO = I.CHNF)\n"
                             "INNER JOIN TBL_FORMULARIO F ON (N.CODIGO = F.CHNF)\n"
                             "Where F.CODIGO = :folha\n"
                             "Order by O.CODIGO";

// P rows of "**" stepping five columns a row: the diagonal that closes an empty box.
int nfmDiagonal(int linhas) {
    // Three rows put the marks at columns 1, 6 and 11; a capacity of zero writes nothing.
    for (int k = 0; k < linhas; ++k)
        matricial::poeLinha("**", 1 + 5 * k, 96);
    // Returned so that the caller counts the diagonal as written rows when it pads the block.
    return linhas;
}

// A total row of a block: the label and the value, or an empty row.
void nfmTotal(const QString& rotulo, const QString& nome, const QString& valor) {
    // An absent total still takes its row, which lets the padding after each block rely on a fixed
    // number of total rows.
    if (valor.isEmpty()) {
        Pula_Linhas(1);
        return;
    }
    matricial::poe(rotulo, 11, 40, "D");
    matricial::poeValorLinha(nome, valor, 81, 10, "D");
}

// The box of a line's figure, named with the line's item.
QString nfmDaLinha(const QString& caixa, const QString& item) {
    return QStringLiteral("%1 de \"%2\"").arg(caixa, item.trimmed());
}

} // namespace

PaginaNF Le_Pagina_NF(int folha) {
    PaginaNF p;
    // Both capacities come from the settings of the combined type, whatever the note's own type.
    // They decide the height of the two blocks, and a missing or non-numeric setting gives 0.
    p.linhasProduto = Modulo->Le_Config("QTD_LINHA_AMBOS_PROD", "0").trimmed().toInt();
    p.linhasServico = Modulo->Le_Config("QTD_LINHA_AMBOS_SERV", "0").trimmed().toInt();
    // The transaction is renewed before the first read, and the six queries below then share it.
    Modulo->Renova_Transacao(Modulo->Transaction);
    Modulo->Transaction.ensureStarted();
    // One query object serves all the reads, so everything needed from a result must be copied out
    // before the next one is opened.
    db::Query q(&Modulo->Conect, &Modulo->Transaction);

    matricial::abre(q, kCabecalhoNFM, "folha", folha);
    // Only the first letter counts, after trimming and upper-casing; an operation type that is
    // empty or starts with another letter is treated as not outgoing.
    p.saida = matricial::texto(q, "TIPO_OP").trimmed().toUpper().startsWith("S");
    // Pads to six digits, so 123 becomes 000123; a longer number is kept whole.
    p.numNf = matricial::texto(q, "NUM_NF").rightJustified(6, '0');
    p.natureza = matricial::texto(q, "NAT_OP");
    p.cfop = matricial::texto(q, "CFOP");
    p.cliente = matricial::texto(q, "CLIENTE");
    p.documento = matricial::texto(q, matricial::texto(q, "TIPOPESSOA").trimmed() == "J" ? "CNPJ" : "CPF");
    p.dataEmissao = matricial::texto(q, "DATA_EMISSAO");
    p.endereco = matricial::texto(q, "ENDERECO");
    p.bairro = matricial::texto(q, "BAIRRO");
    p.cep = matricial::texto(q, "CEP");
    p.dataSaida = matricial::texto(q, "DATA_SAIDA");
    p.cidade = matricial::texto(q, "CIDADE");
    p.inscMunicipal = matricial::texto(q, "INSC_MUNICIPAL");
    p.fone = matricial::texto(q, "FONE1");
    p.uf = matricial::texto(q, "UF");
    p.inscEstadual = matricial::texto(q, "INSC_ESTADUAL");
    p.horaSaida = matricial::texto(q, "HORA_SAIDA");
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        p.faturas[i].numero = matricial::texto(q, "NUM_FATURA" + n);
        p.faturas[i].data = matricial::texto(q, "DATA_FATURA" + n);
        const db::Money v = matricial::valor(q, "VALOR_FATURA" + n);
        // A zero amount leaves the text empty, and the composition takes that as the sign to print
        // no value for this invoice.
        if (v != db::Money()) p.faturas[i].valor = matricial::quantia(v);
    }
    p.fretePorConta = matricial::texto(q, "FRETE_POR_CONTA");
    p.quantidade = matricial::texto(q, "QUANTIDADE");
    p.especie = matricial::texto(q, "ESPECIE");
    p.marca = matricial::texto(q, "MARCA");
    p.numero = matricial::texto(q, "NUMERO");
    p.pesoBruto = matricial::texto(q, "PESO_BRUTO");
    p.pesoLiquido = matricial::texto(q, "PESO_LIQUIDO");
    if (const QString dados = matricial::texto(q, "DADOS_ADICIONAIS"); !dados.trimmed().isEmpty())
        p.adicionais << dados;
    if (!q.IsEmpty() && !q.FieldByName("CHCONDPAG").IsNull())
        p.adicionais << "CONDICAO DE PAGAMENTO: " + matricial::texto(q, "CONDPAG");
    // The note stores only an 'S' for each chosen message; the wording comes from the settings
    // MSG_NF_AMBOS_1 to MSG_NF_AMBOS_4.
    for (int i = 1; i <= 4; ++i)
        if (matricial::texto(q, "IMP_MENSAGEM" + QString::number(i)).trimmed() == "S")
            p.adicionais << matricial::imprimivel(Modulo->Le_Config(QString("MSG_NF_AMBOS_%1").arg(i), "0"));
    // Taken now because opening the carrier query replaces the header result. The emptiness test
    // comes first so that no field is read without a row.
    const QVariant transportadora = q.IsEmpty() ? QVariant() : q.FieldByName("CHTRANSPORTADORA").Value();

    // A note without a carrier searches for code 0, so the parameter still has a value.
    matricial::abre(q, kTransportadoraNFM, "Cod_T", transportadora.isNull() ? QVariant(0) : transportadora);
    p.transportadora = matricial::texto(q, "NOME");
    QString doc = matricial::texto(q, matricial::texto(q, "TIPOPESSOA").trimmed() == "J" ? "CGC" : "CPF");
    // With its punctuation a CNPJ such as 12.345.678/0001-90 has 18 characters, one more than the
    // 17 columns of its box; without it 14 remain.
    for (const QChar c : {QChar('.'), QChar('-'), QChar('/')})
        doc.remove(c);
    p.transpDocumento = doc;
    p.transpEndereco = matricial::texto(q, "ENDERECO");
    p.transpCidade = matricial::texto(q, "CIDADE");
    p.transpEstado = matricial::texto(q, "ESTADO");
    p.transpInscEstadual = matricial::texto(q, "INSCEST");

    matricial::abre(q, kProdutosNFM, "folha", folha);
    for (; !q.Eof(); q.Next())
        p.produtos.append({matricial::texto(q, "REFERENCIA"), matricial::texto(q, "PRODUTO"),
                           matricial::texto(q, "CST"), matricial::texto(q, "UN"), matricial::texto(q, "QTD"),
                           matricial::quantia(matricial::valor(q, "VL_UNIT")),
                           matricial::quantia(matricial::valor(q, "TOTAL")),
                           matricial::texto(q, "PORC_ICMS") + "%"});
    matricial::abre(q, kServicosNFM, "folha", folha);
    for (; !q.Eof(); q.Next())
        p.servicos.append({matricial::texto(q, "COD_SERV"), matricial::texto(q, "SERVICO"),
                           matricial::texto(q, "QTD"), matricial::quantia(matricial::valor(q, "VL_UNIT")),
                           matricial::quantia(matricial::valor(q, "TOTAL"))});

    matricial::abre(q, kTotaisNFM, "folha", folha);
    const db::Money zero;
    // Zero and negative figures become empty text, which nfmTotal turns into a blank row.
    auto positivo = [&](const QString& campo) {
        const db::Money v = matricial::valor(q, campo);
        return v > zero ? matricial::quantia(v) : QString();
    };
    p.totalProdutos = positivo("VALOR_PROD");
    // The minus sign is added only to a discount that exists; a lone "-" would count as a value
    // and print the discount row.
    if (const QString d = positivo("DESC_PROD"); !d.isEmpty()) p.descontoProdutos = "-" + d;
    p.totalServicos = positivo("VALOR_SERV");
    if (const QString d = positivo("DESC_SERV"); !d.isEmpty()) p.descontoServicos = "-" + d;
    const db::Money retido = matricial::valor(q, "VALOR_ISS_RETIDO");
    // Retained ISS is shown twice: negative among the service totals and plain in the tax box.
    // Both texts stay empty when nothing is retained, and the second one decides which ISS figure
    // the tax box prints.
    if (retido != zero) {
        p.issRetidoServicos = "-" + matricial::quantia(retido);
        p.valorIssRetido = matricial::quantia(retido);
    }
    p.baseIss = matricial::quantia(matricial::valor(q, "BASE_ISS"));
    p.porcIss = matricial::texto(q, "PORC_ISS") + "%";
    p.valorIss = matricial::quantia(matricial::valor(q, "VALOR_ISS"));
    p.subTotalServ = matricial::quantia(matricial::valor(q, "SUB_TOTAL_SERV"));
    p.baseIcms = matricial::quantia(matricial::valor(q, "BASE_ICMS"));
    p.valorIcms = matricial::quantia(matricial::valor(q, "VALOR_ICMS"));
    p.subTotalProd = matricial::quantia(matricial::valor(q, "SUB_TOTAL_PROD"));
    p.totalNf = matricial::quantia(matricial::valor(q, "TOTAL_NF"));
    // the sheet's charges as its total counts them: its own and those its lines bring
    p.frete = matricial::quantia(matricial::valor(q, "VL_FRETE"));
    p.seguro = matricial::quantia(matricial::valor(q, "VL_SEGURO"));
    p.outras = matricial::quantia(matricial::valor(q, "VL_OUTRA_DESPESA"));

    matricial::abre(q, kVeiculosNFM, "folha", folha);
    for (; !q.Eof(); q.Next())
        p.veiculos << matricial::texto(q, "FABRICANTE") + "/" + matricial::texto(q, "MOTOR") + "/" +
                          matricial::texto(q, "MODELO") + "/" + matricial::texto(q, "NUM_BLOCO") + "/" +
                          matricial::texto(q, "PLACA");
    q.Close();
    return p;
}

// Within a row the pieces go from left to right, and the call ending in Linha closes it, so it
// must come last. The fixed rows add up to 59, to which the product and service capacities P and S
// are added.
void Compoe_Pagina_NF(const PaginaNF& p) {
    Pula_Linhas(1);
    // The same mark goes to column 66 for an outgoing note and to column 74 otherwise.
    matricial::poe("X", p.saida ? 66 : 74, 1);
    matricial::poeValorLinha("Número da Nota", p.numNf, 86, 9);
    Pula_Linhas(4);
    matricial::poe(p.natureza, 1, 24);
    matricial::poeLinha(p.cfop, 30, 15);
    Pula_Linhas(2);
    matricial::poe(p.cliente, 1, 64);
    matricial::poeValor("CNPJ/CPF do Destinatário", matricial::compacto(p.documento, 17), 65, 17, "D");
    matricial::poeLinha(p.dataEmissao, 86, 10);
    Pula_Linhas(1);
    matricial::poe(p.endereco, 1, 44);
    matricial::poe(p.bairro, 46, 24);
    matricial::poeValor("CEP do Destinatário", p.cep, 72, 10);
    matricial::poeLinha(p.dataSaida, 86, 10);
    Pula_Linhas(1);
    matricial::poe(p.cidade, 1, 20);
    matricial::poe("INSC MUN: " + p.inscMunicipal, 21, 23);
    matricial::poeValor("Telefone do Destinatário", matricial::compacto(p.fone, 14), 45, 14);
    matricial::poe(p.uf, 62, 2);
    matricial::poeValor("Inscrição Estadual do Destinatário", matricial::compacto(p.inscEstadual, 14), 67,
                        14);
    matricial::poeLinha(p.horaSaida, 86, 10);
    Pula_Linhas(2);
    // Each invoice takes its number at the base column, its date 10 further on and its value 21
    // further on; the third one therefore uses columns 65, 75 and 86.
    const int colunas[3] = {1, 33, 65};
    for (int i = 0; i < 3; ++i) {
        matricial::poe(p.faturas[i].numero, colunas[i], 10);
        matricial::poe(p.faturas[i].data, colunas[i] + 10, 10);
        if (!p.faturas[i].valor.isEmpty())
            matricial::poeValor(QStringLiteral("Valor da Fatura %1").arg(i + 1), p.faturas[i].valor,
                                colunas[i] + 21, 10);
    }
    // Closes the row with an empty text, because the last invoice may have no value to close it
    // with.
    matricial::poeLinha("", 96, 1);
    Pula_Linhas(3);

    // Products: P + 5 rows.
    int escritas = 0;
    for (const PaginaNF::Produto& l : p.produtos) {
        matricial::poe(l.referencia, 1, 10);
        matricial::poe(l.nome, 11, 40);
        matricial::poe(l.cst, 52, 3);
        matricial::poe(l.unidade, 56, 4);
        matricial::poeValor(nfmDaLinha("Quantidade", l.nome), l.quantidade, 63, 6);
        matricial::poeValor(nfmDaLinha("Valor Unitário", l.nome), l.unitario, 70, 10, "D");
        matricial::poeValor(nfmDaLinha("Valor Total", l.nome), l.total, 81, 10, "D");
        // a rate with decimals ("17,5%") prints without its sign, over the blank column before its box
        const bool cabe = l.icms.size() <= 3;
        // Both forms end at column 95: "18%" fills 93 to 95, and "17,5" fills 92 to 95.
        matricial::poeValorLinha(nfmDaLinha("% ICMS", l.nome), cabe ? l.icms : QString(l.icms).remove('%'),
                                 cabe ? 93 : 92, cabe ? 3 : 4, "D");
        ++escritas;
    }
    // A sheet without products gets the diagonal over the full capacity, so nothing can be added
    // to the box by hand.
    if (p.produtos.isEmpty()) escritas = nfmDiagonal(p.linhasProduto);
    nfmTotal("***** TOTAL PRODUTOS ***** ------------>", "Total dos Produtos", p.totalProdutos);
    nfmTotal("***** D E S C O N T O ***** ----------->", "Desconto dos Produtos", p.descontoProdutos);
    // With P = 20 and 5 products, 5 rows, 2 total rows and 18 blank ones make 25, which is P + 5.
    // The diagonal gives the same sum: 20 + 2 + 3. The lower bound of zero keeps the count from
    // going negative.
    Pula_Linhas(qMax(0, p.linhasProduto + 3 - escritas));

    // Services: S + 5 rows.
    escritas = 0;
    for (const PaginaNF::Servico& l : p.servicos) {
        matricial::poe(l.codigo, 1, 10);
        matricial::poe(l.nome, 11, 48);
        matricial::poeValor(nfmDaLinha("Quantidade", l.nome), l.quantidade, 62, 6);
        matricial::poeValor(nfmDaLinha("Valor Unitário", l.nome), l.unitario, 70, 10, "D");
        matricial::poeValorLinha(nfmDaLinha("Valor Total", l.nome), l.total, 81, 10, "D");
        ++escritas;
    }
    if (p.servicos.isEmpty()) escritas = nfmDiagonal(p.linhasServico);
    nfmTotal("**** TOTAL DE SERVICOS **** ----------->", "Total dos Serviços", p.totalServicos);
    nfmTotal("***** D E S C O N T O ***** ----------->", "Desconto dos Serviços", p.descontoServicos);
    nfmTotal("**** ISSQN RETIDO NA FONTE **** ------->", "ISSQN Retido na Fonte", p.issRetidoServicos);
    // Three total rows here instead of two, hence + 2: with S = 10 and 4 services, 4 + 3 + 8 makes
    // 15.
    Pula_Linhas(qMax(0, p.linhasServico + 2 - escritas));

    matricial::poeValor("Base de Cálculo do ISSQN", p.baseIss, 1, 20);
    matricial::poeValor("Alíquota do ISSQN", p.porcIss, 23, 10);
    // The retained and the due ISS share one area of the form, so only one of them is printed.
    if (!p.valorIssRetido.isEmpty()) {
        matricial::poe("ISS RETIDO:", 34, 11);
        matricial::poeValor("ISS Retido", p.valorIssRetido, 45, 10);
    } else {
        matricial::poeValor("Valor do ISSQN", p.valorIss, 46, 9);
    }
    matricial::poeValorLinha("Valor Total dos Serviços", p.subTotalServ, 77, 18, "D");
    Pula_Linhas(2);
    matricial::poeValor("Base de Cálculo do ICMS", p.baseIcms, 1, 18);
    matricial::poeValor("Valor do ICMS", p.valorIcms, 20, 17);
    matricial::poeValorLinha("Valor Total dos Produtos", p.subTotalProd, 77, 18, "D");
    Pula_Linhas(1);
    matricial::poeValor("Valor do Frete", p.frete, 1, 18, "D");
    matricial::poeValor("Valor do Seguro", p.seguro, 20, 17, "D");
    matricial::poeValor("Outras Despesas", p.outras, 39, 18, "D");
    matricial::poeValorLinha("Valor Total da Nota", p.totalNf, 80, 9, "D");
    Pula_Linhas(2);
    matricial::poe(p.transportadora, 1, 50);
    matricial::poe(p.fretePorConta, 63, 1);
    matricial::poeValorLinha("CNPJ/CPF da Transportadora", p.transpDocumento, 81, 17);
    Pula_Linhas(1);
    matricial::poe(p.transpEndereco, 1, 50);
    matricial::poe(p.transpCidade, 52, 54);
    matricial::poe(p.transpEstado, 78, 2);
    matricial::poeValorLinha("Inscrição Estadual da Transportadora",
                             matricial::compacto(p.transpInscEstadual, 16), 81, 16);
    Pula_Linhas(1);
    matricial::poeValor("Quantidade de Volumes", p.quantidade, 1, 15);
    matricial::poe(p.especie, 17, 33);
    matricial::poe(p.marca, 51, 15);
    matricial::poeValor("Numeração dos Volumes", p.numero, 66, 10);
    matricial::poeValor("Peso Bruto", p.pesoBruto, 78, 8);
    matricial::poeValorLinha("Peso Líquido", p.pesoLiquido, 87, 9);
    Pula_Linhas(2);

    // Additional data in bold: 13 rows.
    writePrintText(printer_code::BoldOn);
    escritas = 0;
    for (const QString& t : p.adicionais) {
        matricial::poeLinha(t, 1, 40);
        ++escritas;
    }
    // Vehicles follow the other texts and share their count. Those texts number at most six (the
    // sheet's own, the payment condition and four messages), which leaves seven rows for vehicles.
    for (const QString& v : p.veiculos) {
        matricial::poeLinha(v, 1, 45);
        ++escritas;
    }
    // Bold is switched off before the padding so that the stub prints in normal weight.
    writePrintText(printer_code::BoldOff);
    Pula_Linhas(qMax(0, 13 - escritas));

    // The stub at the foot repeats the customer, total and number. Its row is found only by the
    // counting above, so a row added or removed anywhere earlier shifts it.
    matricial::poe(p.cliente, 23, 20);
    matricial::poe("/T.NF R$", 44, 8);
    matricial::poeValor("Valor Total da Nota no canhoto", p.totalNf, 52, 9);
    matricial::poeValorLinha("Número da Nota no canhoto", p.numNf, 84, 10);
}

bool Imprime_NF_Matricial(int modelo, int folha) {
    // Any other model is refused with a message before the database is read or the printer is
    // used.
    if (modelo != 1) {
        Mensagem("Modelo não configurado para totalização individual!", MessageKind::Alerta);
        return false;
    }
    // The sheet is read completely before the layout starts, so a failing query stops the job
    // before anything is composed.
    const PaginaNF pagina = Le_Pagina_NF(folha);
    DotMatrixLayout layout;
    layout.startCodes = printer_code::CondensedOff + printer_code::Pitch12 + printer_code::LineSpacing8;
    layout.endCodes.clear();
    // Must agree with the rows composed: 59 fixed ones leave 33 of the 92 for both capacities
    // together.
    layout.pageLines = 92;
    // The page is captured by reference, so it has to be composed before this function returns.
    return runDotMatrixLayout(layout, [&pagina] { Compoe_Pagina_NF(pagina); });
}
