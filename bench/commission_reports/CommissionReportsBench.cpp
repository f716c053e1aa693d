// Each commission report's statements and totals (no drawing) over 200,000 employee commission rows and
// 200,000 salesperson rows (or the count given as the first argument, for each kind; the second is the
// number of rounds), against the bare fetch of the same statements. Prints the medians and their ratio;
// fails when a report takes more than 1.5 times its bare fetch.
#include "../commission_pickers/CommissionData.h"
#include "CommissionReportQuery.h"
#include "ImpSalFuncU.h"
#include "Query.h"
#include "Transaction.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Sorts its own copy and takes the middle value, the third of five rounds. An empty list is not
// allowed, which the minimum of one round in main ensures.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Half the rows on consolidated sales of salespeople 2 to 52, half on the orders; a tenth tied to one
// payment; the order lines closed and given to an employee for the closed-order report.
void fillVendedores(db::Database& d, int total) {
    // Clients 2 to 52 come from commission_bench::fill, so that must have run before.
    d.ExecuteImmediate("UPDATE TBL_CLIENTE SET TP_VENDEDOR = 'S' WHERE CODIGO > 1");
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000) DO BEGIN "
        "INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
        "CHCONDPAG) VALUES (:I, 2, 'N', DATEADD(MOD(:I, 300) DAY TO DATE '2024-01-01'), "
        "DATE '2024-01-01', 1, 1, 1); I = I + 1; END END");
    // Both triggers stay off until the rows are written and tied, so the commission values remain
    // the constants given in the insert. They are active again before anything is measured.
    for (const char* t : {"TBL_VENDEDORES_OS_VALORES", "TBL_VENDEDORES_OS_AIUD"})
        d.ExecuteImmediate(QString("ALTER TRIGGER %1 INACTIVE").arg(t));
    // Each pass of the loop writes one row on a sale and one on an order, so half the total gives
    // the total.
    const int metade = total / 2;
    // The remainders spread the rows evenly: row 60 goes to sale 61, to order 11 and to
    // salesperson 11.
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO, "
                "VL_TOTAL, VL_COMISSAO) VALUES (:I, MOD(:I, 1000) + 1, 2 + MOD(:I, 51), 3, 100, 3); "
                "INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, "
                "PERC_COMISSAO_SERV, VLTOTAL_PROD, VLTOTAL_SERV, VL_COMISSAO_PROD, "
                "VL_COMISSAO_SERV, VL_COMISSAO) VALUES (:I, MOD(:I, 50) + 1, 2 + MOD(:I, 51), 2, "
                "4, 100, 50, 2, 2, 4); I = I + 1; END END")
            .arg(metade));
    d.ExecuteImmediate("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG) VALUES (1, 3, 1)");
    // Every tenth row is tied to payment 1 whoever its salesperson is. This leaves rows for both
    // the open and the paid report.
    d.ExecuteImmediate("UPDATE TBL_VENDEDORES_VENDA SET CHCOMISSAOVEND = 1 WHERE MOD(CODIGO, 10) = 0");
    d.ExecuteImmediate("UPDATE TBL_VENDEDORES_OS SET CHCOMISSAOVEND = 1 WHERE MOD(CODIGO, 10) = 0");
    for (const char* t : {"TBL_VENDEDORES_OS_VALORES", "TBL_VENDEDORES_OS_AIUD"})
        d.ExecuteImmediate(QString("ALTER TRIGGER %1 ACTIVE").arg(t));
    // The orders were registered in 2024, so their closing dates fall within the period that the
    // closed-order report asks for.
    d.ExecuteImmediate("UPDATE TBL_OS SET DATAOUT = DT_CADASTRO");
    d.ExecuteImmediate(
        "UPDATE TBL_SERVICO SET CHMECANICO = 2 + MOD(CODIGO, 51), PR_MEC = 100, VLCOMISSAO = 10");
}

// One report's result: the two medians in milliseconds and the number of rows that both readings
// agreed on.
struct Medida {
    double bare, report;
    int linhas;
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int total = argc > 1 ? QString(argv[1]).toInt() : 200000;
    const int rounds = argc > 2 ? std::max(1, QString(argv[2]).toInt()) : 5;
    QTemporaryDir folder;
    const QString path = commission_bench::copyTemplate(folder);
    {
        db::Database d;
        d.Open(TModulo::connectParams(path));
        // With 0 as the last argument no block of rows is set aside for employee 2: all go to
        // employees 3 to 52, and every tenth is tied. Of 200,000 rows, 180,000 stay open.
        commission_bench::fill(d, total, 0);
        fillVendedores(d, total);
        d.Close();
    }
    TModulo modulo;
    // The global points to an object on the stack, so it is cleared again before main returns.
    Modulo = &modulo;
    modulo.Conect.Open(TModulo::connectParams(path));

    using R = CommissionReportQuery::Relatorio;
    std::vector<Medida> medidas;
    // The order of this list must match the names in nomes below, since the results are paired
    // with them by position.
    for (R r : {R::Func, R::FuncPaga, R::FuncFechada, R::Vend, R::VendPaga}) {
        CommissionReportQuery::Choices c;
        c.relatorio = r;
        if (r == R::FuncFechada) c.periodo = OrderReportQuery::Period{QDate(2024, 1, 1), QDate(2024, 12, 31)};
        const bool vend = CommissionReportQuery::vendedor(r);
        std::vector<double> bare, report;
        int linhas = 0;
        for (int round = 0; round < rounds; ++round) {
            // Each round has its own transaction, shared by the bare reading and the report, so
            // both see the same data.
            db::Transaction t(&modulo.Conect);
            db::Query vendas(&modulo.Conect, &t), ordens(&modulo.Conect, &t);
            // Used by both timings, so building the statement and opening it weigh the same on
            // each side. Salesperson reports need a second query for the orders; for the others it
            // stays closed.
            auto abre = [&] {
                CommissionReportQuery::build(c).applyTo(vendas);
                vendas.Open();
                if (vend) {
                    CommissionReportQuery::build(c, CommissionReportQuery::Parte::OS).applyTo(ordens);
                    ordens.Open();
                }
            };
            QElapsedTimer timer;
            timer.start();
            abre();
            linhas = 0;
            for (db::Query* q : {&vendas, &ordens})
                if (q->Active())
                    for (q->First(); !q->Eof(); q->Next())
                        ++linhas;
            bare.push_back(timer.nsecsElapsed() / 1e6);
            // Closed here so that the report's timing starts from a fresh opening and not from
            // rows already fetched.
            vendas.Close();
            ordens.Close();

            std::unique_ptr<CommissionPrint> print;
            // The report object is built before the clock restarts, so creating it is not counted.
            // It only gets pointers to the queries, which abre opens again before preenche reads
            // them.
            switch (r) {
            case R::Func:
                print = std::make_unique<TFImpSalFunc>(&vendas);
                break;
            case R::FuncPaga:
                print = std::make_unique<TFImpSalFuncpaga>(&vendas);
                break;
            case R::FuncFechada:
                print = std::make_unique<TFImpSalFuncfechada>(&vendas);
                break;
            case R::Vend:
                print = std::make_unique<TFImpSalVendedor>(&vendas, &ordens);
                break;
            case R::VendPaga:
                print = std::make_unique<TFImpSalVendedorpaga>(&vendas, &ordens);
                break;
            }
            timer.restart();
            abre();
            print->preenche();
            report.push_back(timer.nsecsElapsed() / 1e6);
            // For salesperson reports the expected number is the sum of both queries. A report
            // that dropped or doubled rows would make its time meaningless, so the program stops.
            if (print->dsComissoes.rowCount() != linhas) qFatal("report rows differ from the statement's");
        }
        medidas.push_back({median(bare), median(report), linhas});
    }
    const char* nomes[] = {"TFImpSalFunc", "TFImpSalFuncpaga", "TFImpSalFuncfechada", "TFImpSalVendedor",
                           "TFImpSalVendedorpaga"};
    bool ok = true;
    std::printf("%d employee rows, %d salesperson rows, median of %d rounds\n", total, total, rounds);
    for (size_t i = 0; i < medidas.size(); ++i) {
        const double ratio = medidas[i].report / medidas[i].bare;
        // One report above the limit is enough to fail the whole run, but the loop goes on and
        // prints the others too. 150 ms against 100 ms still passes, 151 ms does not.
        ok = ok && ratio <= 1.5;
        std::printf("%-22s rows %7d  bare fetch %8.1f ms  query and totals %8.1f ms  ratio %.2f\n", nomes[i],
                    medidas[i].linhas, medidas[i].bare, medidas[i].report, ratio);
    }
    modulo.Conect.Close();
    Modulo = nullptr;
    return ok ? 0 : 1;
}
