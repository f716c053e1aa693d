#pragma once

#include "CadVendaU.h"
#include "CadVendedoresVendaU.h"
#include "CommissionTies.h"
#include "InlineRowsInput.h"
#include "ModalScript.h"
#include "PageList.h"
#include "PreviewU.h"
#include "Query.h"
#include "ServiceOrderSellers.h"
#include "StaffFixture.h"
#include "Transaction.h"
#include "WindowInput.h"

#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

// Commission rows of two employees (601 ANA PAULA RODRIGUES DA SILVA, 602 BETO) and two salespeople (611
// CARLA CRISTINA DE OLIVEIRA SANTOS, 612 DIEGO), made on orders and sales whose triggers keep each open row's
// base and commission.
//  Orders: 1 to receive, open, made 01/05/2024; 2 paid, closed 10/05; 3 to receive, closed 20/05.
//  Service lines (date, done): 11 on order 1 (01/05, open); 12 on order 2 (10/05, done);
//    13 on order 3 (20/05, done); 14 on order 3 (21/05, open).
//  Payment 1 of ANA PAULA RODRIGUES DA SILVA on condition 2 (30 DIAS).
//  Employee rows: 101 (line 11, ANA PAULA RODRIGUES DA SILVA 10 % of 100), 102 (12, ANA PAULA RODRIGUES DA
//  SILVA 10 % of 50), 103 (13, ANA PAULA RODRIGUES DA SILVA 5 % of 80),
//    104 (14, BETO), 105 (14, ANA PAULA RODRIGUES DA SILVA, tied to payment 1).
//  Sales: 21 consolidated to receive 02/05, 22 consolidated paid 15/05, 23 a quote 03/05.
//  Sale rows: 201 (21, CARLA CRISTINA DE OLIVEIRA SANTOS), 202 (22, CARLA CRISTINA DE OLIVEIRA SANTOS), 203
//  (quote 23, CARLA CRISTINA DE OLIVEIRA SANTOS), 204 (21, DIEGO), 205 (22, CARLA CRISTINA DE OLIVEIRA
//  SANTOS,
//    tied to payment 1).
//  Order seller rows: 301 (1, CARLA CRISTINA DE OLIVEIRA SANTOS), 302 (2, CARLA CRISTINA DE OLIVEIRA SANTOS),
//  303 (3, DIEGO), 304 (3, CARLA CRISTINA DE OLIVEIRA SANTOS, tied to payment 1). The salespeople's defaults:
//  3 % on sales, 2 % on order parts, 4 % on order services. Their rows are made as the sale editor's
//  salespeople window and the order editor's seller rows make them.
class CmCommissionTest : public StaffTest {
protected:
    void SetUp() override {
        StaffTest::SetUp();
        for (auto [code, name, kind] :
             {std::tuple{601, "ANA PAULA RODRIGUES DA SILVA", "F"}, std::tuple{602, "BETO", "F"},
              std::tuple{611, "CARLA CRISTINA DE OLIVEIRA SANTOS", "V"}, std::tuple{612, "DIEGO", "V"}})
            exec(
                QString("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TP_FUNCIONARIO, "
                        "TP_VENDEDOR, TIPOPESSOA, CPF, CGC) VALUES (%1, '%2', '%2', 3, '%3', '%4', 'F', "
                        "'111.222.333-44', NULL)")
                    .arg(code)
                    .arg(name, QString(kind) == "F" ? "S" : "N", QString(kind) == "V" ? "S" : "N"));
        exec("UPDATE TBL_CLIENTE SET PORC_COMISSAOVEND_PROD_VENDA = 3, PORC_COMISSAOVEND_PROD_OS = 2, "
             "PORC_COMISSAOVEND_SERV_OS = 4 WHERE TP_VENDEDOR = 'S'");
        exec("INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (600, 'CMA1234', 500)");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO) VALUES (61, 'ALINHAMENTO DE "
             "DIRECAO COMPUTADORIZADO', "
             "'CM-1', "
             "'A')");
        exec("INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO) VALUES (62, 'BALANCEAMENTO', "
             "'CM-2', 'A')");
        order(1, "N", "NULL", "2024-05-01");
        order(2, "S", "'2024-05-10'", "2024-05-10");
        order(3, "N", "'2024-05-20'", "2024-05-20");
        line(11, 1, 61, "100", "N", "2024-05-01");
        line(12, 2, 62, "50", "S", "2024-05-10");
        line(13, 3, 61, "80", "S", "2024-05-20");
        line(14, 3, 62, "30", "N", "2024-05-21");
        servFunc(101, 11, 601, "10");
        servFunc(102, 12, 601, "10");
        servFunc(103, 13, 601, "5");
        servFunc(104, 14, 602, "10");
        servFunc(105, 14, 601, "10");
        exec("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO) VALUES (1, 601, 2, "
             "1)");
        exec("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 1 WHERE CODIGO = 105");
        exec("ALTER SEQUENCE GEN_COD_COMISSAOFUNC RESTART WITH 10");

        sale(21, 2, "N", "2024-05-02");
        sale(22, 2, "S", "2024-05-15");
        sale(23, 1, "N", "2024-05-03");
        // keys in the order the rows are made
        exec("ALTER SEQUENCE GEN_COD_VENDEDORES_VENDA RESTART WITH 200");
        exec("ALTER SEQUENCE GEN_COD_VENDEDORES_OS RESTART WITH 300");
        vendedoresVenda({{21, "CARLA CRISTINA DE OLIVEIRA SANTOS"},
                         {22, "CARLA CRISTINA DE OLIVEIRA SANTOS"},
                         {23, "CARLA CRISTINA DE OLIVEIRA SANTOS"},
                         {21, "DIEGO"},
                         {22, "CARLA CRISTINA DE OLIVEIRA SANTOS"}});
        for (auto [os, vendedor] :
             {std::pair{1, 611}, std::pair{2, 611}, std::pair{3, 612}, std::pair{3, 611}})
            vendedorOS(os, vendedor);
        exec("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG) VALUES (1, 611, 1)");
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        CommissionTies(t, CommissionSource::vendVendas()).tie(1, {"205"});
        CommissionTies(t, CommissionSource::vendOS()).tie(1, {"304"});
        t.Commit();
    }

    // Seller rows of sales, each made in its sale's editor: "Vendedores" opens the salespeople window,
    // "+" starts a row, the name is picked in the grid's salesperson cell (its defaults come with it) and
    // "Salvar" stores it. One editor per sale, open until every row is made.
    void vendedoresVenda(const std::vector<std::pair<int, QString>>& linhas) {
        setRights(30, "X", "X", "X", "X");
        std::map<int, TFCadVenda*> editores;
        for (const auto& [venda, nome] : linhas) {
            TFCadVenda*& f = editores[venda];
            if (!f) f = open<TFCadVenda>([venda](TFCadVenda& e) { e.Cod_Registro = venda; });
            ASSERT_EQ(f->codigoVenda(), venda);
            ModalScript script;
            script.then([nome](QDialog* w) {
                auto* d = input::activeAs<TFCadVendedoresVenda>(w);
                ASSERT_NE(d, nullptr);
                QTest::mouseClick(d->spIncluirVend, Qt::LeftButton);
                inline_rows::pickName(d->GRIDFUNCIONARIOS, nome);
                QTest::mouseClick(d->spSalvarVend, Qt::LeftButton);
                QTest::mouseClick(d->spFecharVend, Qt::LeftButton);
            });
            QTest::mouseClick(f->sbcomissaovend, Qt::LeftButton);
        }
        for (auto& [venda, f] : editores) {
            f->close();
            delete f;
        }
    }
    // A return to the supplier (sale 24, 04/05/2024) holding CARLA CRISTINA DE OLIVEIRA SANTOS's open row 206
    // and her row 207 tied to payment 1, as a database of an earlier version kept them: the rules that now
    // keep a return without salespeople are off while they are written.
    void devolucaoComVendedores() {
        auto regras = [](const char* estado) {
            Modulo->Conect.ExecuteImmediate(
                QString("EXECUTE BLOCK AS DECLARE VARIABLE N VARCHAR(63); BEGIN FOR SELECT "
                        "TRIM(RDB$TRIGGER_NAME) "
                        "FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME LIKE '%DEVOLUCAO%' INTO :N DO EXECUTE "
                        "STATEMENT "
                        "'ALTER TRIGGER ' || N || ' %1'; END")
                    .arg(estado));
        };
        regras("INACTIVE");
        sale(24, 2, "N", "2024-05-04");
        exec("UPDATE TBL_VENDA SET TIPO_SAIDA = 'D' WHERE CODIGO = 24");
        exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) VALUES (206, 24, "
             "611, 3)");
        exec("INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO, CHCOMISSAOVEND) "
             "VALUES "
             "(207, 24, 611, 3, 1)");
        regras("ACTIVE");
    }
    // A seller row of an order through the order editor's seller rows: the salesperson chosen brings its
    // defaults, the row its key, the order and the order's totals.
    void vendedorOS(int os, int vendedor) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query ordem(&Modulo->Conect, &t);
        ordem.setSQL("select CODIGO, VLTOTAL_PROD, VLTOTAL_SERV from TBL_OS where CODIGO = :cod");
        ordem.ParamByName("cod").setAsInteger(os);
        ordem.Open();
        ServiceOrderSellers vendedores(ordem, t, {});
        vendedores.open();
        vendedores.qryvendedoresitens.Append();
        vendedores.qryvendedoresitens.FieldByName("CHVENDEDOR").setValue(vendedor);
        vendedores.qryvendedoresitens.Post();
        t.Commit();
    }

    void order(int code, const QString& pag, const QString& dataOut, const QString& cadastro) {
        exec(QString("INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, CHCONDPAG, PAG, CANCELADA, DATAIN, "
                     "DATAOUT, DT_CADASTRO) VALUES (%1, 500, 600, 1, '%2', 'N', '%4', %3, '%4')")
                 .arg(code)
                 .arg(pag, dataOut, cadastro));
    }
    void line(int code, int os, int servico, const QString& preco, const QString& ok, const QString& data) {
        exec(QString("INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, OK, DT_INCLUSAO) "
                     "VALUES (%1, %2, %3, 1, %4, '%5', '%6')")
                 .arg(code)
                 .arg(os)
                 .arg(servico)
                 .arg(preco, ok, data));
    }
    void servFunc(int code, int linha, int funcionario, const QString& perc) {
        exec(QString("INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO) VALUES (%1, "
                     "%2, %3, %4)")
                 .arg(code)
                 .arg(linha)
                 .arg(funcionario)
                 .arg(perc));
    }
    void sale(int code, int tipo, const QString& pag, const QString& data) {
        exec(QString("INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
                     "CHCONDPAG) VALUES (%1, %2, '%3', '%4', '%4', 500, 1, 1)")
                 .arg(code)
                 .arg(tipo)
                 .arg(pag, data));
    }
    // Presses an editor's print button; the pages its preview showed, the preview closed.
    static std::shared_ptr<const report::PageList> printed(QAbstractButton* imprimir) {
        std::shared_ptr<const report::PageList> pages;
        ModalScript modal;
        modal.then([&](QDialog* w) {
            auto* p = qobject_cast<TFPreview*>(w);
            ASSERT_NE(p, nullptr);
            pages = p->pages();
            QTest::keyClick(p, Qt::Key_Escape);
        });
        QTest::mouseClick(imprimir, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return pages;
    }
};
