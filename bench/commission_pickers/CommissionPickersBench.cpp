// The employee picker opening for one employee with 10,000 open rows among 500,000 rows (or the counts
// given as the first two arguments; the third is the number of rounds), against the bare fetch of the
// same statement. Prints the medians of the wall and CPU times and their ratio; fails above 1.5.
#include "CommissionData.h"
#include "CommissionPickQuery.h"
#include "GlobaisU.h"
#include "Query.h"
#include "SelecComissaoU.h"
#include "Transaction.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Counts the processor time of all threads of this process, in milliseconds. Work done in a
// separate server process would not show here, only in the wall time.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Takes a copy, so the caller's list keeps its order. The list must not be empty; with an even
// number of values the upper of the middle two is returned.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int total = argc > 1 ? QString(argv[1]).toInt() : 500000;
    const int proprios = argc > 2 ? QString(argv[2]).toInt() : 10000;
    // At least one round is run, even for 0 or text that is not a number, because median needs a
    // value.
    const int rounds = argc > 3 ? std::max(1, QString(argv[3]).toInt()) : 5;
    QTemporaryDir folder;
    const QString path = commission_bench::copyTemplate(folder);
    {
        // The rows are written over a connection of their own, closed before the measured one
        // opens.
        db::Database d;
        d.Open(TModulo::connectParams(path));
        commission_bench::fill(d, total, proprios);
        d.Close();
    }
    TModulo modulo;
    Modulo = &modulo;
    modulo.Conect.Open(TModulo::connectParams(path));

    const CommissionPickQuery q = CommissionPickQuery::build(CommissionPickQuery::Fonte::ServFunc, {2});
    std::vector<double> bare, picker, bareCpu, pickerCpu;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        double cpu0 = cpuMs();
        timer.start();
        {
            db::Transaction t(&modulo.Conect);
            db::Query query(&modulo.Conect, &t);
            q.applyTo(query);
            query.Open();
            // Going to the last row brings in the whole result before the count is checked, so the
            // time covers every row and not just the first ones.
            query.Last();
            if (query.RecordCount() != proprios) qFatal("bare statement: wrong row count");
        }
        bare.push_back(timer.nsecsElapsed() / 1e6);
        bareCpu.push_back(cpuMs() - cpu0);
        cpu0 = cpuMs();
        timer.restart();
        {
            auto* f = createForm<TFSelecServFunc>(nullptr);
            // The employee has to be set before the form is shown, and it must be 2, the one whose
            // open rows fill wrote and the bare statement reads.
            f->Cod_Pessoa = 2;
            f->show();
            QCoreApplication::processEvents();
            if (f->qryLista.RecordCount() != proprios) qFatal("picker: wrong row count");
            f->close();
            // Closing and deleting the form happen before the clock is read, so they count in the
            // picker's time.
            delete f;
        }
        picker.push_back(timer.nsecsElapsed() / 1e6);
        pickerCpu.push_back(cpuMs() - cpu0);
    }
    const double ratio = median(picker) / median(bare);
    std::printf("rows %d, open rows of the employee %d, median of %d rounds\n"
                "bare fetch: wall %.1f ms, cpu %.1f ms\npicker opening: wall %.1f ms, cpu %.1f ms\n"
                "ratio: wall %.2f, cpu %.2f\n",
                total, proprios, rounds, median(bare), median(bareCpu), median(picker), median(pickerCpu),
                ratio, median(pickerCpu) / median(bareCpu));
    modulo.Conect.Close();
    Modulo = nullptr;
    // Only the wall ratio decides the exit code; the CPU ratio is printed for information.
    return ratio <= 1.5 ? 0 : 1;
}
