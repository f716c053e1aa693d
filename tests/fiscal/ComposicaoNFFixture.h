/*
 * Sets up documents that can be composed into fiscal note 1, and gives tests the means to add to
 * the note and read it back. SetUp builds on the printed note fixture and creates an order, a
 * sale, two installments and the note itself. A test then links documents with fatura() or works
 * through the window from faturasDaNota(), and reads the stored result with faturas(), pecas() and
 * servicos(). These helpers are tied to note 1 and customer 9101, so the codes chosen in SetUp
 * must stay in step with them.
 */
#pragma once

#include "CadFaturaNFU.h"
#include "DbGrid.h"
#include "NotaImpressaFixture.h"
#include "QueryTableModel.h"
#include "RegistraFiscalU.h"
#include "WindowInput.h"

// The rows a grid shows, its columns joined by "|".
inline QStringList compNFGrade(ui::DbGrid* g) {
    QStringList out;
    auto* m = g->queryModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cols;
        for (int c = 0; c < m->columnCount(); ++c)
            cols << m->displayText(r, c);
        // Cells hold the model's display text, so expected strings must use its formatting rather
        // than raw values.
        out << cols.join("|");
    }
    return out;
}

// An order 500 of customer 9101 with two part lines of one product, one of another and two services;
// a sale 600 with two items; installment 700 of the order (origin 1) and installment 701 of nothing;
// a combined note 1 of customer 9101. Sheets take two product and two service lines and are numbered
// from 120; the note editor's composition windows are registered.
class CompNFTest : public NotaImpTest {
protected:
    void SetUp() override {
        NotaImpTest::SetUp();
        Registra_Fiscal();
        setRights(105, "X", "X", "X", "X");
        setRights(104, "X", "X", "X", "X");
        exec("INSERT INTO TBL_PRODUTO (CODIGO, NOME, CHUNIDADE, PRECOCOMPRA, SITUACAO, ICMS, REFERENCIA) "
             "VALUES (9102, 'AMORTECEDOR DIANTEIRO', 1, 10, 'A', 18, 'AM-77')");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, SITUACAO) VALUES (9102, 'BALANCEAMENTO', 'A')");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, MODELO, FABRICANTE, NUM_BLOCO, CHCLIENTE) VALUES "
             "(9101, 'ABC1234', 'GOL', 'VW', 'B-1', 9101)");
        // The order comes first because the part and service lines below refer to it by code.
        ordem(500, 9101);
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (500, 9101, 1, 30)");
        // Same product as the line above but another quantity and price, so lines merged by
        // product can be told from lines kept apart.
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (500, 9101, 2, 28.5)");
        exec("INSERT INTO TBL_PECA (CHOS, CHPRODUTO, QTD, PRECO) VALUES (500, 9102, 1, 250)");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (500, 9101, 1, 80)");
        exec("INSERT INTO TBL_SERVICO (CHOS, CHSERVICOP, QTD, PRECO) VALUES (500, 9102, 4, 15)");
        exec("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
             "CHCONDPAG) VALUES (600, 2, 'N', '2026-12-02', '2026-12-02', 9101, 1, 1)");
        exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (600, 9102, 3, 240)");
        exec("INSERT INTO TBL_ITENS_VENDA (CHVENDA, CHPRODUTO, QTD, VL_UNIT) VALUES (600, 9101, 1, 31)");
        // The amounts agree with the items: 3 x 240 + 31 = 751, and 760 - 4 - 5 = 751. Running
        // after the item inserts, this update has the last word on them.
        exec("UPDATE TBL_VENDA SET VLSEM_DESC = 760, VL_DESC = 4, VL_DESC_FINAL = 5 WHERE CODIGO = 600");
        movimento(700, "OS500-1", 1, 500);
        movimento(701, "AVULSO-1", 0, 0);
        nota(1, "A");
        config("PROX_NF_AMBOS", "120");
        config("PROX_FORM_AMBOS", "1");
        // Order 500 has three part lines, one more than a sheet takes, while its two services just
        // fill the service lines.
        config("QTD_LINHA_AMBOS_PROD", "2");
        config("QTD_LINHA_AMBOS_SERV", "2");
    }
    // The vehicle is fixed to 9101, which belongs to customer 9101, whatever customer is passed.
    void ordem(int codigo, int cliente) {
        exec(QString("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN) "
                     "VALUES (%1, %2, 9101, 1, 'N', 'N', '2026-12-01')")
                 .arg(codigo)
                 .arg(cliente));
    }
    // A zero origin or origin code is stored as NULL, which is how installment 701 comes to belong
    // to no document.
    void movimento(int codigo, const QString& doc, int origem, int chOrigem) {
        exec(QString(
                 "INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, TIPO_DC, PARCELA, CH_COD_CONTATO, "
                 "CH_COD_TIPO_FATURA, DT_VENCIMENTO, ORIGEM, CH_ORIGEM) VALUES (%1, '%2', 'C', 1, 9101, 2, "
                 "'2026-12-20', %3, %4)")
                 .arg(codigo)
                 .arg(doc)
                 .arg(origem ? QString::number(origem) : "NULL",
                      chOrigem ? QString::number(chOrigem) : "NULL"));
        // The item reuses the installment's code as its own key, so each installment has one item
        // of 390.
        exec(QString("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) "
                     "VALUES (%1, 390, 15, %1)")
                 .arg(codigo));
    }
    // Invoice rows of note 1: movement, order, sale.
    QStringList faturas() {
        return rows("SELECT CHMOVIMENTO, CHOS, CHVENDA FROM TBL_ITENS_NF WHERE CHNF = 1 ORDER BY CODIGO");
    }
    // Product lines of note 1: document, product, quantity, sheet number.
    QStringList pecas() {
        // A line comes from an order or a sale, and the first code that is not NULL is shown. The
        // left join keeps lines that have no sheet yet.
        return rows(
            "SELECT COALESCE(P.CHOS, P.CHVENDA), P.CHPRODUTO, P.QTD, F.NUM_NF FROM TBL_PECA_NF P "
            "LEFT JOIN TBL_FORMULARIO F ON F.CODIGO = P.CHFORMULARIO WHERE P.CHNF = 1 ORDER BY P.CODIGO");
    }
    QStringList servicos() {
        return rows(
            "SELECT S.CHOS, S.CHSERVICO, S.QTD, F.NUM_NF FROM TBL_SERVICO_NF S "
            "LEFT JOIN TBL_FORMULARIO F ON F.CODIGO = S.CHFORMULARIO WHERE S.CHNF = 1 ORDER BY S.CODIGO");
    }
    // Sheet 11 (NUM_NF 90) of note 1 with a service line of order 500.
    void servicoDaOrdemNaFolha() {
        // The sheet goes in before the line that points to it. Its number 90 lies below the 120
        // where numbering starts, so it stands out from newly numbered sheets. The keys are fixed,
        // so call this once per test.
        exec("INSERT INTO TBL_FORMULARIO (CODIGO, NUM_NF, NUM_FORMULARIO, CHNF, IMPRESSA, CANCELADA) VALUES "
             "(11, 90, 90, 1, 'N', 'N')");
        exec("INSERT INTO TBL_SERVICO_NF (CODIGO, CHNF, CHOS, CHSERVICO, QTD, VL_UNIT, CHFORMULARIO) VALUES "
             "(1, 1, 500, 9101, 1, 80, 11)");
    }
    // The invoice window of note 1.
    static TFCadFaturaNF* faturasDaNota() {
        // The window gets its note and customer from this callback; 9101 is also the customer of
        // order 500 and sale 600.
        return input::showForm<TFCadFaturaNF>([](TFCadFaturaNF& w) {
            w.Cod_Nota = 1;
            w.Cod_Cliente = 9101;
        });
    }
    // Pass 0 for a document that is not linked; it is stored as NULL. For example, fatura(0, 500,
    // 0) links just the order. The generator gives each row a new, higher code, so faturas() lists
    // rows in the order of the calls.
    void fatura(int mov, int os, int venda) {
        auto v = [](int k) { return k ? QString::number(k) : QString("NULL"); };
        exec(QString("INSERT INTO TBL_ITENS_NF (CODIGO, CHNF, CHMOVIMENTO, CHOS, CHVENDA) VALUES "
                     "(GEN_ID(COD_ITENS_NF, 1), 1, %1, %2, %3)")
                 .arg(v(mov), v(os), v(venda)));
    }
};
