// 10,000 (or the first argument) movements of one item each, born settled on one financial account and
// split on condition 4 (30/60/90 days) into three installments by the generation service, against the same
// three installments and items inserted bare, the finance triggers active in both; and the bare inserts
// again with the account balance left unkept (its triggers inactive), to show what keeping it costs as the
// account grows. Prints the rates, the balances kept and recounted, and the ratios; fails when keeping the
// balance makes the bare inserts more than 1.5 times slower.
#include "GeraParcelas.h"
#include "Postings.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

namespace {

const char* kHeader =
    "insert into TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, HISTORICO, TIPO_DC, PARCELA, CH_MOV_PARC1, "
    "DT_FATURAMENTO, DT_VENCIMENTO, DT_CADASTRO, BAIXA, DT_BAIXA, CH_COD_CONTA_FIN, CUSTODIA, EXCLUSAO, "
    "ORIGEM, CH_ORIGEM, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_USUARIO) values (:COD, 'VD-1', 'VENDA', "
    "'C', :PARCELA, :GRUPO, :DIA, :VENCE, :DIA, iif(:PARCELA = 1, 'S', 'N'), iif(:PARCELA = 1, cast(:DIA as "
    "date), null), "
    "2, 'N', 'N', 4, :COD, 1, 2, 1)";
const char* kLine =
    "insert into TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO) "
    "values (:COD, :VALOR, 17, :MOV, 'N')";

QDate day(int i) {
    return QDate(2024, 1, 1).addDays(i % 366);
}
db::Money value(int i) {
    return db::Money::fromScaled(1000 + i % 997, -2);
}

// One header of `parcela` (code `cod`) with its item, on the open transaction.
void insert(db::Query& header, db::Query& line, int cod, int parcela, int grupo, const QDate& vence,
            db::Money valor, int i) {
    header.ParamByName("COD").setAsInteger(cod);
    header.ParamByName("PARCELA").setAsInteger(parcela);
    header.ParamByName("GRUPO").setAsInteger(grupo);
    header.ParamByName("DIA").setAsDate(day(i));
    header.ParamByName("VENCE").setAsDate(vence);
    header.ExecSQL();
    line.ParamByName("COD").setAsInteger(cod);
    line.ParamByName("VALOR").setAsMoney(valor);
    line.ParamByName("MOV").setAsInteger(cod);
    line.ExecSQL();
}

// The balance of the account as kept, and as recounted from its settled movements.
void printBalance(db::Database& d, const char* what) {
    db::Transaction t(&d);
    db::Query q(&d, &t);
    q.setSQL("select F.SALDO, (select sum(iif(M.TIPO_DC = 'C', M.VALOR_TOTAL, -M.VALOR_TOTAL)) from "
             "TBL_MOVIMENTO M where M.CH_COD_CONTA_FIN = F.COD_CONTAS_FIN and M.BAIXA = 'S' and "
             "M.EXCLUSAO = 'N') from TBL_CONTAS_FIN F where F.COD_CONTAS_FIN = 2");
    q.Open();
    std::printf("%s: balance kept %s, recounted %s\n", what, qPrintable(q.Fields(0).AsMoney().toString(2)),
                qPrintable(q.Fields(1).AsMoney().toString(2)));
}

double throughService(const QString& path) {
    // The service writes the origin document's paid state through the program's data module.
    auto modulo = std::make_unique<TModulo>();
    Modulo = modulo.get();
    Modulo->RxTimerList1.setActive(false);
    db::Database& d = Modulo->Conect;
    d.Open(TModulo::connectParams(path));
    d.ExecuteImmediate("SET GENERATOR GEN_COD_MOVIMENTO TO 1000000");
    d.ExecuteImmediate("SET GENERATOR GEN_COD_ITENS_MOV TO 1000000");
    ParcelasMovimento servico(d);
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= finance_bench::installments; ++i) {
        // Installment 1 as the editor saves it, then the generation.
        {
            db::Transaction t(&d);
            db::Query header(&d, &t), line(&d, &t);
            header.setSQL(kHeader);
            line.setSQL(kLine);
            insert(header, line, i, 1, i, day(i), value(i), i);
            t.Commit();
        }
        if (!servico.gerarPorCondicao(i, 4).feito) qFatal("generation refused");
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    printBalance(d, "service");
    d.Close();
    Modulo = nullptr;
    return double(finance_bench::installments) / seconds;
}

double bare(const QString& path, bool balance) {
    db::Database d;
    d.Open(TModulo::connectParams(path));
    if (!balance)
        for (const char* trigger : {"TBL_MOVIMENTO_SALDO", "TBL_CONTAS_FIN_SALDO"})
            d.ExecuteImmediate(QString("ALTER TRIGGER %1 INACTIVE").arg(trigger));
    QElapsedTimer timer;
    timer.start();
    const db::Money shares[] = {db::Money::fromScaled(3333, -4), db::Money::fromScaled(3333, -4)};
    for (int i = 1; i <= finance_bench::installments; ++i) {
        db::Transaction t(&d);
        db::Query header(&d, &t), line(&d, &t);
        header.setSQL(kHeader);
        line.setSQL(kLine);
        const db::Money u = value(i);
        const db::Money a = (u * shares[0]).rounded(2), b = (u * shares[1]).rounded(2);
        // Installment 1 committed first, as the editor saves it before the generation.
        insert(header, line, 3 * i, 1, 3 * i, day(i).addDays(30), a, i);
        t.CommitRetaining();
        insert(header, line, 3 * i + 1, 2, 3 * i, day(i).addDays(60), b, i);
        insert(header, line, 3 * i + 2, 3, 3 * i, day(i).addDays(90), u - a - b, i);
        t.Commit();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (balance) printBalance(d, "bare");
    d.Close();
    return double(finance_bench::installments) / seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IONBF, 0);
    finance_bench::readCount(argc, argv);
    QTemporaryDir folder(QDir::tempPath() + "/velk-installments-bench-XXXXXX");
    const double generated = throughService(finance_bench::copyTemplate(folder, "SERVICE.FDB"));
    const double inserted = bare(finance_bench::copyTemplate(folder, "BARE.FDB"), true);
    const double unkept = bare(finance_bench::copyTemplate(folder, "UNKEPT.FDB"), false);
    std::printf("movements split on condition 4 by the service:   %.0f movements/s\n", generated);
    std::printf("the same rows inserted bare:                     %.0f movements/s\n", inserted);
    std::printf("the same rows inserted bare, balance not kept:   %.0f movements/s\n", unkept);
    std::printf("service / bare: %.0f %%\n", 100.0 * generated / inserted);
    std::printf("bare time with the balance kept: %.2f x the time without\n", unkept / inserted);
    return unkept <= 1.5 * inserted ? 0 : 1;
}
