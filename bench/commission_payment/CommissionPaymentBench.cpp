// Tying 2,000 open rows (or the first argument) to a payment through CommissionTies, against 2,000 more
// tied by the same conditional updates run bare, the triggers active in both; then 1,000 salesperson
// sale rows and 1,000 order rows (half the argument) the same way. Prints the times and their ratios;
// fails when one is above 2.
#include "CommissionData.h"
#include "CommissionTies.h"
#include "Query.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

namespace {

// Rows primeira .. primeira + 2 × rows - 1 of the source, in blocks of 100 taken in turn by the class
// (payment `classePag`) and bare (payment `barePag`), so the cache and the load of the machine weigh on
// both alike. Returns the ratio.
double mede(db::Database& d, const CommissionSource& fonte, int primeira, int rows, int classePag,
            int barePag) {
    constexpr int kBloco = 100;
    double classe = 0, bare = 0;
    QElapsedTimer timer;
    for (int inicio = primeira; inicio < primeira + 2 * rows; inicio += kBloco) {
        const bool pelaClasse = ((inicio - primeira) / kBloco) % 2 == 0;
        timer.restart();
        db::Transaction t(&d);
        if (pelaClasse) {
            QStringList keys;
            for (int i = inicio; i < inicio + kBloco; ++i)
                keys << QString::number(i);
            if (!CommissionTies(t, fonte).tie(classePag, keys).isEmpty()) qFatal("rows skipped");
        } else {
            db::Query up(&d, &t);
            up.setSQL("update " + fonte.table + " set " + fonte.tieColumn +
                      " = :pag where CODIGO = :cod and (" + fonte.tieColumn + " is null or " +
                      fonte.tieColumn + " = :pag)");
            for (int i = inicio; i < inicio + kBloco; ++i) {
                up.ParamByName("pag").setAsInteger(barePag);
                up.ParamByName("cod").setAsInteger(i);
                up.ExecSQL();
            }
        }
        t.Commit();
        (pelaClasse ? classe : bare) += timer.nsecsElapsed() / 1e6;
    }
    const double ratio = classe / bare;
    std::printf("%s: rows tied %d, bare updates %.1f ms, CommissionTies %.1f ms, ratio %.2f\n",
                qPrintable(fonte.table), rows, bare, classe, ratio);
    return ratio;
}

// Salesperson 2's rows on one sale and on the orders: 2 × rows of each, open.
void vendedores(db::Database& d, int rows) {
    d.ExecuteImmediate("UPDATE TBL_CLIENTE SET TP_VENDEDOR = 'S' WHERE CODIGO = 2");
    d.ExecuteImmediate(
        "INSERT INTO TBL_VENDA (CODIGO, TIPO, PAG, DATA, DT_FATURAMENTO, CHCLIENTE, CHUSUARIO, "
        "CHCONDPAG) VALUES (1, 2, 'N', '2024-05-02', '2024-05-02', 1, 1, 1)");
    d.ExecuteImmediate(
        QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                "INSERT INTO TBL_VENDEDORES_VENDA (CODIGO, CHVENDA, CHVENDEDOR, PERC_COMISSAO) "
                "VALUES (:I, 1, 2, 3); "
                "INSERT INTO TBL_VENDEDORES_OS (CODIGO, CHOS, CHVENDEDOR, PERC_COMISSAO_PROD, "
                "PERC_COMISSAO_SERV) VALUES (:I, MOD(:I, 50) + 1, 2, 2, 4); I = I + 1; END END")
            .arg(2 * rows));
    for (int pag : {2, 3})
        d.ExecuteImmediate(QString("INSERT INTO TBL_COMISSAOVEND (CODIGO, CHVENDEDOR, CHCONDPAG, CHUSUARIO) "
                                   "VALUES (%1, 2, 1, 1)")
                               .arg(pag));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString(argv[1]).toInt() : 2000;
    QTemporaryDir folder;
    const QString path = commission_bench::copyTemplate(folder);
    db::Database d;
    d.Open(TModulo::connectParams(path));
    // employee 2 owns rows 1 .. 2 × rows: the first half for the class, the second bare
    commission_bench::fill(d, 4 * rows, 2 * rows);
    for (int pag : {2, 3})
        d.ExecuteImmediate(
            QString("INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO) "
                    "VALUES (%1, 2, 1, 1)")
                .arg(pag));
    bool ok = mede(d, CommissionSource::servFunc(), 1, rows, 2, 3) <= 2;
    vendedores(d, rows / 2);
    ok = mede(d, CommissionSource::vendVendas(), 1, rows / 2, 2, 3) <= 2 && ok;
    ok = mede(d, CommissionSource::vendOS(), 1, rows / 2, 2, 3) <= 2 && ok;
    d.Close();
    return ok ? 0 : 1;
}
