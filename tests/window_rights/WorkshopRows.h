/*
 * Fills a database with one small, linked set of rows for tests to open windows on. The SQL is
 * kept as an ordered list of complete statements, built on first use and then shared, and a runner
 * executes such a list in order through one query and one transaction. Order carries the meaning:
 * rows point at each other by fixed numbers, so a row is normally listed after those it names. A
 * statement that fails stops the run before the commit and is reported with its own text.
 */
#pragma once

#include "Database.h"
#include "NfeOrdemFiscal.h"
#include "Query.h"
#include "Transaction.h"

#include <QStringList>

// A workshop's rows, one or two of each kind a window works on: a customer who is also supplier, employee
// and salesperson, a vehicle, a product, a service, a kit and an engine with their lines, an order (on the
// settlement list), a budget, a sale and a purchase with lines and salespeople, a movement with items and
// three installments, a trade bill in three installments, a second financial account, a receipt, a cheque, a
// cash-book sheet with lines, a payment condition with terms, holidays, an NF-e with an item, a volume and a
// seal, a printed note with a sheet, a slip with a movement, a factoring contract with items, a borderô with
// a title, a payment form and a receivable, commission payments with their rows, an appointment of the order
// and a scheduled revision; the product's stock as counted by hand.
namespace workshop_rows {

// Gives the list by reference to one static object, so repeated calls cost nothing and the
// reference stays good until the process ends. As the function is inline, all the sources that
// include this header share that object. The order of the list is the order of execution. Most
// rows carry explicit keys, so the list suits a database that does not hold them yet: a second run
// would insert the same CODIGO values again.
inline const QStringList& statements() {
    // The lambda runs once, on the first call, and its result becomes the constant list. A plain
    // initializer would not do, because the entries of kNfeOrdemFiscal are added by a loop between
    // two literal lists and have to land exactly there, after the customer and the product but
    // before the documents.
    static const QStringList sql = [] {
        // Registries come first because nearly everything later refers to their key 1. The same
        // order holds inside the group: customer 1 precedes vehicle 1, whose CHCLIENTE is 1;
        // product 1 and service 1 precede the kit's lines, which hold both; engine 1 precedes its
        // service line. Adjacent string literals join into one statement, so a comma in the list,
        // not a line end, separates two statements.
        QStringList all{
            // registries
            "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, CPF, "
            "TP_CLIENTE, "
            "TP_FORNECEDOR, TP_FUNCIONARIO, TP_VENDEDOR, FONE1, CIDADE, ESTADO) VALUES (1, 'JOAO DA SILVA', "
            "'JOAO DA SILVA', 1, 'F', '11144477735', 'S', 'S', 'S', 'S', '(41) 3333-4444', 'CURITIBA', 'PR')",
            "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE, FABRICANTE, MODELO) VALUES (1, 'ABC1234', 1, "
            "'FIAT', "
            "'UNO')",
            "INSERT INTO TBL_PRODUTO (CODIGO, NOME, REFERENCIA, CHUNIDADE, PRECOVENDA, SITUACAO) VALUES (1, "
            "'FILTRO', "
            "'F-1', 1, 20, 'A')",
            "INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO, PRECO) VALUES (1, 'TROCA', 'S-1', "
            "'A', 40)",
            "INSERT INTO TBL_KIT (CODIGO, DESCRICAO, TIPO, ATIVO, TIPO_VAREJO_ATAC) VALUES (1, 'KIT "
            "REVISAO', "
            "'A', "
            "'A', 'V')",
            "INSERT INTO TBL_KIT_PROD (CODIGO, CH_COD_KIT, CH_COD_PRODUTO, QTD, VALOR_UNIT) VALUES (1, 1, 1, "
            "1, "
            "20)",
            "INSERT INTO TBL_KIT_SERV (CODIGO, CH_COD_KIT, CH_COD_SERV, QTD, VALOR_UNIT) VALUES (1, 1, 1, 1, "
            "40)",
            "INSERT INTO TBL_MOTOR (CODIGO, DESCRICAO) VALUES (1, 'MOTOR 1.0')",
            "INSERT INTO TBL_SERV_MOTOR (CODIGO, REF, CHSERVICOP, CHMOTOR, PRECO, QTD) VALUES (1, '1-1', 1, "
            "1, "
            "40, 1)",
            "INSERT INTO TBL_AGREVISAO (CODIGO, DATA_ABERTURA, DATA_RETORNAR, DESCRICAO, CHVEICULO) VALUES "
            "(1, "
            "'2026-01-05', '2026-07-05', 'REVISAO', 1)",
        };
        // what an order's "Gera N.F." checks: the customer's address, the product's NCM and tax groups
        for (const char* fiscal : kNfeOrdemFiscal)
            all << QString::fromUtf8(fiscal);
        // Numbers here agree across tables, and a change to one needs the others changed. Order 1
        // has a part of 20 and two services of 40, so 20 + 40 + 40 = 100, the TOTAL of its
        // TBL_BAIXA row and the VALOR of item 201 on movement 20, which the order names in
        // CHCOD_MOVIMENTO. Commissions follow their percentages: 10% of 40 is 4, 10% of 20 is 2,
        // 5% of 20 is 1. Movements 31 and 32 are PARCELA 1 and 2 of one group, since both hold 31
        // in CH_MOV_PARC1.
        all << QStringList{
            // payment terms
            "INSERT INTO TBL_FERIADO_ANO (CODIGO, ANO) VALUES (1, 2026)",
            "INSERT INTO TBL_FERIADO_DATA (CODIGO, CHFERIADOANO, DATA, DESCRICAO) VALUES (1, 1, "
            "'2026-04-21', "
            "'TIRADENTES')",
            // finance: a bank account besides the seeded cash, for a transfer between the two
            "INSERT INTO TBL_CONTAS_FIN (DESCRICAO, SALDO) VALUES ('BANCO DO BAIRRO', 500)",
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, "
            "CH_COD_TIPO_FATURA, CH_COD_CONTA_FIN, BAIXA, EXCLUSAO, DT_VENCIMENTO, DT_FATURAMENTO, "
            "CH_COD_CONDPAG) "
            "VALUES (20, 20, 1, 'C', 'DOC-20', 1, 2, 1, 'N', 'N', '2026-02-05', '2026-01-05', 1)",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO) "
            "VALUES "
            "(201, "
            "100, 15, 20, 'N')",
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, "
            "CH_COD_TIPO_FATURA, CH_COD_CONTA_FIN, BAIXA, EXCLUSAO, DT_VENCIMENTO, DT_FATURAMENTO) VALUES "
            "(31, "
            "31, 1, "
            "'D', 'DOC-31', 1, 2, 1, 'N', 'N', '2026-02-05', '2026-01-05')",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO) "
            "VALUES "
            "(311, "
            "30, 17, 31, 'N')",
            "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
            "CH_COD_CONTATO, "
            "CH_COD_TIPO_FATURA, CH_COD_CONTA_FIN, BAIXA, EXCLUSAO, DT_VENCIMENTO, DT_FATURAMENTO) VALUES "
            "(32, "
            "31, 2, "
            "'D', 'DOC-31', 1, 2, 1, 'N', 'N', '2026-03-05', '2026-01-05')",
            "INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO) "
            "VALUES "
            "(321, "
            "30, 17, 32, 'N')",
            "INSERT INTO TBL_DUPLICATAS (CODIGO, PARCELA, VALOR, PRACA_PAGAMENTO, BAIXA, DT_VENCIMENTO, "
            "CH_COD_CLIENTE, TIPO, CH_ORIGEM, NF_FATURA_NUM, NUM_ORDEM, DUPLICATA_NOTAPROM, PROTESTO, "
            "ORIGEM_GERAL, "
            "TIPO_EMISSAO) VALUES (301, 1, 1000, 'CURITIBA', 'N', '2026-02-05', 1, 1, 301, '301', '301 - "
            "1/1', "
            "'D', "
            "'N', 'D', 'D')",
            "INSERT INTO TBL_DUPLICATAS (CODIGO, PARCELA, VALOR, PRACA_PAGAMENTO, BAIXA, DT_VENCIMENTO, "
            "CH_COD_CLIENTE, TIPO, CH_ORIGEM, NF_FATURA_NUM, NUM_ORDEM, DUPLICATA_NOTAPROM, PROTESTO, "
            "ORIGEM_GERAL, "
            "TIPO_EMISSAO) VALUES (302, 1, 500, 'CURITIBA', 'N', '2026-02-05', 1, 1, 302, '302', '302 - "
            "1/1', "
            "'N', "
            "'N', 'N', 'D')",
            "INSERT INTO TBL_RECIBO (CODIGO, DATA, CHCLIENTE, VALOR, TIPO) VALUES (1, '2026-01-05', 1, 50, "
            "'R')",
            "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
            "SITUACAO, "
            "STATUS, CHCLIENTE, CHEMITENTE) VALUES (1, '000001', 'BANCO', '2026-03-20', '2026-03-20', 100, "
            "'C', "
            "'C', "
            "'AB', 'PD', 1, 1)",
            "INSERT INTO TBL_CAIXA (DATA) VALUES ('2026-01-05')",
            "INSERT INTO TBL_MOVCAIXA (CODIGO, CHDATA, DESCRICAO, TIPO, VALOR) VALUES (1, '2026-01-05', "
            "'VENDA', "
            "'E', "
            "100)",
            // fiscal
            "INSERT INTO TBL_NFE (CODIGO, ORIGEM, CHORIGEM, TPNF_B11, CHCLIENTE, CHCONDPAG, CHUSUARIO, "
            "STATUS_NFE_CURTO, STATUS_NFE) VALUES (1, 'V', 1, 1, 1, 1, 1, 'N', 'NFE AGUARDANDO VALIDACAO')",
            "INSERT INTO TBL_NFE_PROD_SERV (CODIGO, CHNFE, TIPO_PROD_SERV, XPROD_DESCPROD_I04, VPROD_I11, "
            "INDTOT_I17B) "
            "VALUES (1, 1, 'P', 'FILTRO', 20, 1)",
            "INSERT INTO TBL_NF_GRUPOVOLUME_X26 (CODIGO, CH_COD_NF2, QTDVOL_X27, ESPECIE_X28) VALUES (1, 1, "
            "1, "
            "'CAIXA')",
            "INSERT INTO TBL_NF_GRUPOLACRES_X33 (CODIGO, CH_COD_NF_GRUPOVOLUME_X26, NLACRE_X34) VALUES (1, "
            "1, "
            "'123')",
            // documents
            "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_DESC, "
            "VL_DESC, "
            "PERC_DESC, DATAIN, CHCOD_MOVIMENTO) VALUES (1, 1, 1, 1, 'N', 'N', 'V', 0, 0, '2026-01-05', 20)",
            "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 1, 20)",
            // the order waiting on the settlement list
            "INSERT INTO TBL_BAIXA (CODIGO, CHOS, PLACA, TOTAL, PAG, CLIENTE) VALUES (1, 1, 'ABC1234', 100, "
            "'N', 'JOAO DA SILVA')",
            "INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 1, 40)",
            "INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR) VALUES (1, 1, 1)",
            "INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (2, 1, 1, 1, 40)",
            "INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO, VL_SERVICO, "
            "VL_COMISSAO) "
            "VALUES "
            "(2, 2, 1, 10, 40, 4)",
            "INSERT INTO TBL_CHECAGEM (COD_CHECAGEM, CH_COD_OS) VALUES (1, 1)",
            "INSERT INTO TBL_ORCAMENTO (CODIGO, DATA, CHCLIENTE, CHVEICULO, CHCONDPAG, VIROU_OS, CORTESIA, "
            "TIPO_DESC, "
            "VL_DESC, PERC_DESC) VALUES (1, '2026-01-05', 1, 1, 1, 'N', 'N', 'V', 0, 0)",
            "INSERT INTO TBL_PECA_OR (CODIGO, CHORCAMENTO, CHPRODUTO, QTD, PRECO) VALUES (1, 1, 1, 1, 20)",
            "INSERT INTO TBL_SERVICO_OR (CODIGO, CHORCAMENTO, CHSERVICOP, QTD, PRECO) VALUES (1, 1, 1, 1, "
            "40)",
            "INSERT INTO TBL_VENDA (CODIGO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, TIPO, "
            "PAG, "
            "CANCELADA, CORTESIA, TIPO_DESC, TIPO_SAIDA, CHNF_2) VALUES (1, '2026-01-05', '2026-01-05', 1, "
            "1, 1, "
            "2, "
            "'N', 'N', 'N', 'V', 'V', 1)",
            "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (1, 1, 1, 1, 20)",
            "INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO, VL_TOTAL, "
            "VL_COMISSAO) "
            "VALUES (1, 1, 1, 10, 20, 2)",
            "INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG, DATA) VALUES "
            "(1, "
            "'C', 1, "
            "1, '2026-01-05')",
            "INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) VALUES (1, 1, 1, 1, "
            "20)",
            "INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG, DATA, "
            "CHCOD_MOVIMENTO) "
            "VALUES (2, 'N', 1, 1, '2026-01-05', 31)",
            "INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) VALUES (2, 2, 1, 1, "
            "20)",
            "INSERT INTO TBL_AGENDA (COD_AGENDA, TIPO, ASSUNTO, DT_INICIO, ORIGEM, CHORIGEM, CH_COD_USUARIO) "
            "VALUES "
            "(1, 'C', 'RETORNO', '2026-02-05 10:00', 2, 1, 1)",
            // a printed note with its sheet
            "INSERT INTO TBL_NF (CODIGO, TIPO, CHNATUREZA_OP, CHCLIENTE, DATA_EMISSAO, VALOR_PROD, "
            "VALOR_SERV, "
            "DESC_PROD, DESC_SERV, DESC_ITENS_PROD, DESC_ITENS_SERV) SELECT 1, 'S', MIN(CODIGO), 1, "
            "'2026-01-05', 20, "
            "40, 0, 0, 0, 0 FROM TBL_NATUREZA_OP",
            "INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES "
            "(1, "
            "'000001', 1, 1, 'N', 'N')",
            // billing
            "INSERT INTO TBL_CONFBOLETO (CODIGO, CH_BANCOBOLETO, DESCRICAO, PADRAO, CEDENTE, JUROS, MULTA, "
            "ACEITE, "
            "AGENCIA, CONTACORRENTE, DIGITO_CONTACORRENTE, CARTEIRA) VALUES (1, 6, 'ITAU', 'S', 'OFICINA', "
            "0, 0, "
            "'N', "
            "'1234', '12345', '7', '175')",
            "INSERT INTO TBL_BOLETO (CODIGO, CHCLIENTE, CHUSUARIO, DATA_DOC, DATA_VENC, VALOR, NUM_DOC, "
            "PORC_MULTA, "
            "PORC_JURO, CHCONFBOLETO) VALUES (1, 1, 1, '2026-01-05', '2026-02-05', 100.50, '777', 0, 0, 1)",
            "INSERT INTO TBL_ITENS_BOLETO (CODIGO, CHBOLETO, CHMOVIMENTO, VALOR) VALUES (1, 1, 20, 100.50)",
            "INSERT INTO TBL_CONTRATO_FAC (CODIGO, DT_CADASTRO, DT_VALIDADE, CHCONTRATANTE, "
            "CHCONTRATANTE_REP1, "
            "TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, PRAZO_RECOMPRATITULOS_HORAS, "
            "QTD_DIAS_COMP_CHEQUE, MULTA_DEVOLUCAO, JUROS_MORATORIOS, VL_CONTRATO, TX_ADVALOREM_INFERIOR, "
            "TX_ADVALOREM_SUPERIOR) VALUES (1, '2026-01-05', '2027-01-05', 1, 1, 3, 10000, 'C', 48, 48, 2, "
            "2, 1, "
            "1000, 1, 1)",
            "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
            "DESCRICAO, "
            "CHCONTRATO_FAC, TRIBUTADO) VALUES (1, '2026-02-02', '2026-02-02', 'D', 10, 'ITEM', 1, 'N')",
            "INSERT INTO TBL_BORDERO (CODIGO, CHCONTRATO_FAC, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, "
            "TIPO_JUROS, TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) VALUES (1, "
            "1, "
            "'D', "
            "'2026-02-02', '2026-02-02', 3, 'C', 1, 2, 0.0041, 0.38, 'N', 'N')",
            "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
            "SITUACAO, "
            "STATUS, CHCLIENTE, CHEMITENTE) VALUES (2, '000002', 'BANCO', '2026-03-20', '2026-03-20', 100, "
            "'C', "
            "'D', "
            "'AB', 'PD', 1, 1)",
            "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_BASE, DT_VENCIMENTO, "
            "VL_ORIGINAL, STATUS_CALC) VALUES (1, 1, 2, 'D', '2026-02-02', '2026-03-20', 100, 'A')",
            "INSERT INTO TBL_BORDERO_FORMASPAG (CODIGO, CHBORDERO, VALOR, DT_VENCIMENTO, CHCONTASFIN, PAG) "
            "VALUES (1, "
            "1, 10, '2026-02-02', 1, 'N')",
            // staff
            "INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, PAG, DT_CADASTRO) VALUES (1, 1, "
            "1, "
            "'N', "
            "'2026-01-05')",
            "INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG, PAG, DT_CADASTRO) VALUES (1, 1, 1, "
            "'N', "
            "'2026-01-05')",
            // the rows the payments hold, and others still free
            "INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO, VL_SERVICO, "
            "VL_COMISSAO, "
            "CHCOMISSAOFUNC) VALUES (1, 1, 1, 10, 40, 4, 1)",
            "INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO, VL_TOTAL, "
            "VL_COMISSAO, "
            "CHCOMISSAOVEND) VALUES (2, 1, 1, 5, 20, 1, 1)",
            // the product's stock as counted by hand, not what its lines add up to: the stock routines
            // have something to correct
            "UPDATE TBL_PRODUTO SET ESTFISICO = 999 WHERE CODIGO = 1",
        };
        // A new statement belongs after the rows it names and before the closing UPDATE of
        // ESTFISICO. That UPDATE is last so that no insert of a purchase, sale or order line
        // follows it and the 999 stays the final word on product 1. Likewise cheque 2 must precede
        // the TBL_BORDERO_ITENS row that holds it, and the two commission payments must precede
        // the rows that carry their keys.
        return all;
    }();
    // Some keys used by the literal statements are not inserted by them, such as CHCONDPAG 1,
    // CHUSUARIO 1 and CH_COD_CONTA 15 and 17, so the list counts on a database already seeded. The
    // printed note takes its CHNATUREZA_OP from MIN(CODIGO) of TBL_NATUREZA_OP; an aggregate
    // without GROUP BY gives one row even on an empty table, so the note would then be inserted
    // with a null there.
    return sql;
}

// Runs the statements, all in one transaction.
inline void writeAll(db::Database& database, const QStringList& statements) {
    // Declared before the query, which keeps working through its address: locals are destroyed in
    // reverse order, so the query goes first and never outlives its transaction.
    db::Transaction t(&database);
    // One query serves the whole list, its text replaced on each turn. No parameters are bound
    // here, so every statement must carry its values written out.
    db::Query q(&database, &t);
    // Statements run strictly one after another in the same transaction, so a later one can work
    // on rows an earlier one wrote, as the UPDATE of product 1 does. With an empty list the loop
    // does nothing and only the commit remains.
    for (const QString& sql : statements) {
        q.setSQL(sql);
        // Only the execution is guarded, and only for DbError: an exception of another type, or
        // one raised while the text is being set, leaves the function as it is, without the
        // statement added.
        try {
            q.ExecSQL();
        } catch (const db::DbError& e) {
            // The statement is added because several inserts go to the same table, TBL_MOVIMENTO
            // for one, and a database message alone may not tell which of them failed. The new
            // exception carries the old message, a line break and the SQL. Throwing it leaves the
            // loop at once, so the remaining statements are not run.
            throw db::DbError(e.message() + "\n" + sql);
        }
    }
    // Reached only when every statement has succeeded; an exception above skips it, so a partial
    // set of rows is never committed here.
    t.Commit();
}

// Writes the rows, all in one transaction.
inline void write(db::Database& database) {
    // Taking the database alone gives this function the form in which WindowRightsTest hands it to
    // writeRows. A test with rows of its own can call writeAll with another list, which then runs
    // in a separate transaction.
    writeAll(database, statements());
}

} // namespace workshop_rows
