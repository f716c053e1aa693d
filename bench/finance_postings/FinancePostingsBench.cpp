// 10,000 (or the first argument) settled installments of one item each on one financial account, posted
// through the data layer with the finance triggers (installment total, account balance, item log), against
// the same inserts with those triggers inactive and the total written by hand. Prints both rates and their
// ratio.
#include "Postings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const char* kFinanceTriggers[] = {"TBL_MOVIMENTO_BI",    "TBL_MOVIMENTO_BIU",    "TBL_MOVIMENTO_VALOR_TOTAL",
                                  "TBL_MOVIMENTO_SALDO", "TBL_CONTAS_FIN_SALDO", "TBL_ITENS_MOV_BI",
                                  "TBL_ITENS_MOV_BIU",   "TBL_ITENS_MOV_AIUD",   "TBL_ITENS_MOV_LOG"};

double rate(const QString& path, bool triggers) {
    db::Database d;
    d.Open(TModulo::connectParams(path));
    if (!triggers)
        for (const char* trigger : kFinanceTriggers)
            d.ExecuteImmediate(QString("ALTER TRIGGER %1 INACTIVE").arg(trigger));
    QElapsedTimer timer;
    timer.start();
    finance_bench::post(d, !triggers);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (triggers) {
        db::Transaction t(&d);
        db::Query q(&d, &t);
        q.setSQL("select SALDO from TBL_CONTAS_FIN where COD_CONTAS_FIN = 2");
        q.Open();
        std::printf("balance kept on account 2: %s\n", qPrintable(q.Fields(0).AsMoney().toString(2)));
    }
    d.Close();
    return double(finance_bench::installments) / seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IONBF, 0);
    finance_bench::readCount(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + "/velk-finance-postings-bench-XXXXXX");
    const QString kept = finance_bench::copyTemplate(folder, "KEPT.FDB");
    const QString bare = finance_bench::copyTemplate(folder, "BARE.FDB");
    const double withTriggers = rate(kept, true);
    const double withoutTriggers = rate(bare, false);
    std::printf("installments posted with the finance triggers: %.0f installments/s\n", withTriggers);
    std::printf("bare inserts, finance triggers inactive:       %.0f installments/s\n", withoutTriggers);
    std::printf("ratio: %.0f %%\n", 100.0 * withTriggers / withoutTriggers);
    return withTriggers >= 0.5 * withoutTriggers ? 0 : 1;
}
