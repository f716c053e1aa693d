// The employee picker opening for one employee with 10,000 open rows among 500,000 rows (or the counts
// given as the first two arguments), against the bare fetch of the same statement. Prints both times
// and their ratio; fails above 1.5.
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int total = argc > 1 ? QString(argv[1]).toInt() : 500000;
    const int proprios = argc > 2 ? QString(argv[2]).toInt() : 10000;
    QTemporaryDir folder;
    const QString path = commission_bench::copyTemplate(folder);
    {
        db::Database d;
        d.Open(TModulo::connectParams(path));
        commission_bench::fill(d, total, proprios);
        d.Close();
    }
    TModulo modulo;
    Modulo = &modulo;
    modulo.Conect.Open(TModulo::connectParams(path));

    const CommissionPickQuery q = CommissionPickQuery::build(CommissionPickQuery::Fonte::ServFunc, {2});
    double bare = 1e18, picker = 1e18;
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            db::Transaction t(&modulo.Conect);
            db::Query query(&modulo.Conect, &t);
            q.applyTo(query);
            query.Open();
            query.Last();
            if (query.RecordCount() != proprios) qFatal("bare statement: wrong row count");
        }
        bare = std::min(bare, timer.nsecsElapsed() / 1e6);
        timer.restart();
        {
            auto* f = createForm<TFSelecServFunc>();
            f->Cod_Pessoa = 2;
            f->show();
            QCoreApplication::processEvents();
            if (f->qryLista.RecordCount() != proprios) qFatal("picker: wrong row count");
            f->close();
            delete f;
        }
        picker = std::min(picker, timer.nsecsElapsed() / 1e6);
    }
    const double ratio = picker / bare;
    std::printf(
        "rows %d, open rows of the employee %d\nbare fetch %.1f ms, picker opening %.1f ms, ratio %.2f\n",
        total, proprios, bare, picker, ratio);
    modulo.Conect.Close();
    Modulo = nullptr;
    return ratio <= 1.5 ? 0 : 1;
}
