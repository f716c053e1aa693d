#pragma once

#include "Database.h"
#include "Query.h"
#include "Transaction.h"
#include "WorkshopRows.h"

#include <QStringList>

// Besides the workshop's rows, documents a clerk works every day: an order, a sale and a purchase handed on
// to movements of three installments each, without a note; a movement of three installments of no document;
// a title in three installments.
namespace clerk_rows {

inline constexpr int kOrdem = 2;
inline constexpr int kVenda = 2;
inline constexpr int kCompra = 3;
inline constexpr int kMovimento = 50; // the first installment of the movement of no document
inline constexpr int kTitulo = 303;   // the first installment of the title

// A movement of three installments of 30,00 from `primeira` on, of the document (`origem`, `chOrigem`).
inline QStringList movimento(int primeira, const char* dc, const QString& doc, int origem, int chOrigem) {
    QStringList out;
    for (int p = 0; p < 3; ++p) {
        const int cod = primeira + p;
        out << QString(
                   "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, CH_MOV_PARC1, PARCELA, TIPO_DC, NUM_DOC, "
                   "HISTORICO, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONTA_FIN, BAIXA, EXCLUSAO, "
                   "DT_VENCIMENTO, DT_FATURAMENTO, DT_CADASTRO, CUSTODIA, CH_COD_CONDPAG, ORIGEM, CH_ORIGEM) "
                   "VALUES (%1, %2, %3, '%4', '%5', 'PARCELA', 1, 2, 1, 'N', 'N', "
                   "DATEADD(%3 MONTH TO DATE '2026-01-05'), '2026-01-05', '2026-01-05', 'N', 1, %6, %7)")
                   .arg(cod)
                   .arg(primeira)
                   .arg(p + 1)
                   .arg(dc, doc)
                   .arg(origem)
                   .arg(chOrigem)
            << QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, "
                       "EXCLUSAO) VALUES (%1, 30, %2, %3, 'N')")
                   .arg(cod * 10 + 1)
                   .arg(QString(dc) == "C" ? 15 : 17)
                   .arg(cod);
    }
    return out;
}

inline QStringList statements() {
    QStringList all = movimento(40, "C", "OS-2", 1, kOrdem);
    all << QStringList{
        "INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, TIPO_DESC, VL_DESC, "
        "PERC_DESC, DATAIN, DT_FATURAMENTO, CHVENDEDOR, CHCOD_MOVIMENTO, OBS) VALUES (2, 1, 1, 1, 'N', 'N', "
        "'V', 0, 0, '2026-01-05', '2026-01-05', 1, 40, 'REVISAO')",
        "INSERT INTO TBL_PECA (CODIGO, CHOS, CHPRODUTO, QTD, PRECO) VALUES (2, 2, 1, 1, 50)",
        "INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO) VALUES (3, 2, 1, 1, 40)",
        "INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR) VALUES (2, 2, 1)",
    };
    all << movimento(60, "C", "VD-2", 4, kVenda);
    all << QStringList{
        "INSERT INTO TBL_VENDA (CODIGO, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, CHCONDPAG, TIPO, PAG, "
        "CANCELADA, CORTESIA, TIPO_DESC, TIPO_SAIDA, CHCOD_MOVIMENTO, OBS) VALUES (2, '2026-01-05', "
        "'2026-01-05', 1, 1, 1, 2, 'N', 'N', 'N', 'V', 'V', 60, 'BALCAO')",
        "INSERT INTO TBL_ITENS_VENDA (CODIGO, CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (3, 2, 1, 3, 30)",
    };
    all << movimento(70, "D", "CP-3", 3, kCompra);
    all << QStringList{
        "INSERT INTO TBL_COMPRA (CODIGO, TIPO_COMPRA_NFENTRADA, CHFORNECEDOR, CHCONDPAG, DATA, "
        "CHCOD_MOVIMENTO) VALUES (3, 'C', 1, 1, '2026-01-05', 70)",
        "INSERT INTO TBL_ITENS_COMPRA (CODIGO, CHCOMPRA, CHPRODUTO, QTD, VL_UNIT) VALUES (3, 3, 1, 3, 30)",
    };
    all << QStringList{
        // what the purchase's save asks for, and the commission payments' clerk
        "UPDATE TBL_COMPRA SET CHNATUREZA_OP = (SELECT MIN(CODIGO) FROM TBL_NATUREZA_OP), INFCLP_Z03 = "
        "'PECAS', "
        "CH_COD_VENDEDOR = 1",
        "UPDATE TBL_COMISSAOFUNC SET CHUSUARIO = 1, OBS = 'QUINZENA'",
        "UPDATE TBL_COMISSAOVEND SET CHUSUARIO = 1, OBS = 'QUINZENA'",
    };
    all << movimento(kMovimento, "C", "DOC-50", 0, 0);
    for (int p = 0; p < 3; ++p)
        all << QString(
                   "INSERT INTO TBL_DUPLICATAS (CODIGO, PARCELA, VALOR, PRACA_PAGAMENTO, BAIXA, "
                   "DT_VENCIMENTO, CH_COD_CLIENTE, TIPO, CH_ORIGEM, NF_FATURA_NUM, NUM_ORDEM, "
                   "DUPLICATA_NOTAPROM, PROTESTO, ORIGEM_GERAL, TIPO_EMISSAO, OBS) VALUES (%1, %2, 30, "
                   "'CURITIBA', 'N', DATEADD(%2 MONTH TO DATE '2026-01-05'), 1, 1, %3, '%3', '%3 - %2/3', "
                   "'D', 'N', 'D', 'D', 'PARCELADA')")
                   .arg(kTitulo + p)
                   .arg(p + 1)
                   .arg(kTitulo);
    return all;
}

// The workshop's rows, then these.
inline void write(db::Database& database) {
    workshop_rows::write(database);
    workshop_rows::writeAll(database, statements());
}

} // namespace clerk_rows
