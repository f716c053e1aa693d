// Tying 2,000 open rows (or the first argument) to a payment through CommissionTies, against 2,000 more
// tied by the same conditional updates run bare, the triggers active in both. Prints both times and their
// ratio; fails above 2.
#include "CommissionData.h"
#include "CommissionTies.h"
#include "Query.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 2000;
    QTemporaryDir folder;
    const QString path = commission_bench::copyTemplate(folder);
    db::Database d;
    d.Open(TModulo::connectParams(path));
    // employee 2 owns rows 1 .. 2 × rows: the first half for the class, the second bare
    commission_bench::fill(d, 4 * rows, 2 * rows);
    d.ExecuteImmediate(
        "INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO) VALUES (2, 2, "
        "1, 1)");
    d.ExecuteImmediate(
        "INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO) VALUES (3, 2, "
        "1, 1)");
    // Blocks of 100 rows taken in turn by the class and bare, so the cache and the load of the machine
    // weigh on both alike: even blocks of employee 2's rows go to the class, odd ones bare.
    constexpr int kBloco = 100;
    double classe = 0, bare = 0;
    QElapsedTimer timer;
    for (int inicio = 1; inicio <= 2 * rows; inicio += kBloco) {
        const bool pelaClasse = ((inicio - 1) / kBloco) % 2 == 0;
        timer.restart();
        db::Transaction t(&d);
        if (pelaClasse) {
            QStringList keys;
            for (int i = inicio; i < inicio + kBloco; ++i)
                keys << QString::number(i);
            if (!CommissionTies(t, CommissionSource::servFunc()).tie(2, keys).isEmpty())
                qFatal("rows skipped");
        } else {
            db::Query up(&d, &t);
            up.setSQL(
                "update TBL_SERVFUNC set CHCOMISSAOFUNC = :pag where CODIGO = :cod and (CHCOMISSAOFUNC is "
                "null or CHCOMISSAOFUNC = :pag)");
            for (int i = inicio; i < inicio + kBloco; ++i) {
                up.ParamByName("pag").setAsInteger(3);
                up.ParamByName("cod").setAsInteger(i);
                up.ExecSQL();
            }
        }
        t.Commit();
        (pelaClasse ? classe : bare) += timer.nsecsElapsed() / 1e6;
    }
    const double ratio = classe / bare;
    std::printf("rows tied %d\nbare updates %.1f ms, CommissionTies %.1f ms, ratio %.2f\n", rows, bare,
                classe, ratio);
    d.Close();
    return ratio <= 2 ? 0 : 1;
}
