// The open-titles report's data of a contract with 20,000 purchased titles (or the first argument) and
// a twentieth as many running-account items: its queries with the rows taken and the sums added, against
// the bare statements fetched. Prints both times (best of five) and their ratio; fails above 1.5.
#include "ContratoFacAberto.h"
#include "Database.h"
#include "ModuloU.h"
#include "Query.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Times two ways of reading one contract's open titles from a scratch database:
// ContratoFacAberto::le, which returns an object holding the rows, and three of that class's SQL
// texts walked to the end with nothing kept. Both sides share one connection and one transaction
// and are passed through best(). main must set this count before it calls copyTemplate, which
// writes it into the SQL that fills the tables. The exit code is 0 while the report takes at most
// 1.5 times as long as the bare fetch, and 1 above that.
int titles = 20000;
// A fixed moment instead of the system clock: both sides derive their date limit from it, so the
// rows chosen don't change with the day the program runs.
const QDateTime kAgora(QDate(2026, 12, 10), QTime(9, 30));

QString copyTemplate(QTemporaryDir& folder) {
    const QString target = folder.filePath("REPORT.FDB");
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    // QFile::copy carries the template's permissions over, so a read-only template would give a
    // copy that can't be written to.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    // The loop runs inside the server, so filling needs a single call. VL_ORIGINAL is 100 + MOD(I,
    // 997): title 996 gets 1096 and title 997 starts again at 100. Every twentieth title also adds
    // a running-account item, with types alternating: title 20 gives item 1 of type 'D', title 40
    // gives item 2 of type 'C'.
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (1, "
        "'CLIENTE', 'CLIENTE', 1, 'J'); "
        "INSERT INTO TBL_CONTRATO_FAC (CODIGO, DT_CADASTRO, DT_VALIDADE, CHCONTRATANTE, CHCONTRATANTE_REP1, "
        "TX_COMPRA, VL_LIMITE_CREDITO, TIPO_JUROS, PRAZO_NOTIFICACAO_HORAS, PRAZO_RECOMPRATITULOS_HORAS, "
        "QTD_DIAS_COMP_CHEQUE, MULTA_DEVOLUCAO, JUROS_MORATORIOS, VL_CONTRATO, TX_ADVALOREM_INFERIOR, "
        "TX_ADVALOREM_SUPERIOR) VALUES (1, '2026-01-05', '2027-01-05', 1, 1, 3, 10000, 'C', 48, 48, 2, 2, 1, "
        "50000, 1, 2); "
        "INSERT INTO TBL_BORDERO (CODIGO, CHCONTRATO_FAC, CARTEIRA, DT_CADASTRO, DT_BASE, TX_COMPRA_MES, "
        "TIPO_JUROS, TX_ADVALOREM, QTD_DIAS_FLT, TX_IOF, TX_IOF_ADIC, VALIDADO, NFSE_ENVIADA) VALUES (1, 1, "
        "'D', '2026-02-02', '2026-02-02', 3, 'C', 1, 2, 0.0041, 0.38, 'N', 'N'); "
        "WHILE (I <= " +
        QString::number(titles) +
        ") DO BEGIN "
        "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, VALOR, TIPO, CARTEIRA, "
        "SITUACAO, STATUS, CHCLIENTE, CHEMITENTE) VALUES (:I, :I, 'BANCO', '2026-03-20', '2026-03-20', 100, "
        "'C', 'D', 'AB', 'PD', 1, 1); "
        "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_VENCIMENTO, DT_VENC_ORI, "
        "DT_BASE, DT_PREVBAIXA, QTD_DIAS_FLT, QTD_DIAS, QTD_DIAS_TOTAL, TIPO_JUROS, TX_COMPRA_MES, "
        "TX_COMPRA_TOTAL, TX_IOF, TX_IOF_ADIC, TX_ADVALOREM, VL_ORIGINAL, VL_DESPESAS, STATUS_CALC) VALUES "
        "(:I, "
        "1, :I, 'D', '2026-03-20', '2026-03-20', '2026-02-02', '2026-03-24', 2, 46, 50, 'C', 3, 4.8124, "
        "0.0041, 0.38, 1, 100 + MOD(:I, 997), 4.5, 'F'); "
        "IF (MOD(:I, 20) = 0) THEN INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, "
        "TIPO_RD, VL_TOTAL, DESCRICAO, CHCONTRATO_FAC, TRIBUTADO, PAG) VALUES (:I / 20, '2026-02-02', "
        "'2026-02-02', IIF(MOD(:I, 40) = 0, 'C', 'D'), 10, 'ITEM', 1, 'S', 'N'); "
        "I = I + 1; END "
        "END");
    d.Close();
    return target;
}

// Best of five runs of `work`, in seconds.
double best(const std::function<void()>& work) {
    // Larger than a real run can take, so the first measurement replaces it.
    double min = 1e9;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        min = std::min(min, double(timer.nsecsElapsed()) / 1e9);
    }
    return min;
}

// Runs one statement to its last row and drops what it reads. `situacao` must be true just for
// statements that have a VPAG parameter; the contract and the date limit are set for all.
void fetch(db::Database& d, db::Transaction& t, const QString& sql, bool situacao) {
    db::Query q(&d, &t);
    q.setSQL(sql);
    q.ParamByName("VCONTRATO").setValue(1);
    if (situacao) q.ParamByName("VPAG").setValue(QString("AB"));
    q.ParamByName("VDATAPREVBAIXA")
        .setValue(ContratoFacAberto::limite(ContratoFacAberto::Tipo::Aberto, kAgora));
    q.Open();
    while (!q.Eof())
        q.Next();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IONBF, 0);
    // toInt gives 0 for text that is no number, so "abc", "0" and "-5" all leave the default in
    // place.
    if (argc > 1 && QString(argv[1]).toInt() > 0) titles = QString(argv[1]).toInt();
    // The directory and the database in it are deleted when this object goes out of scope, after
    // the connection declared below it.
    QTemporaryDir folder(QDir::tempPath() + "/velk-contract-report-bench-XXXXXX");
    const QString path = copyTemplate(folder);
    db::Database d;
    d.Open(TModulo::connectParams(path));
    db::Transaction t(&d);
    int listed = 0;
    const double report = best([&] {
        const ContratoFacAberto r = ContratoFacAberto::le(d, t, 1, ContratoFacAberto::Tipo::Aberto, kAgora);
        listed = int(r.titulos.size());
    });
    // The report ran first and so met the colder cache; taking the fastest of five runs keeps that
    // from deciding the ratio.
    const double bare = best([&] {
        fetch(d, t, ContratoFacAberto::sqlItens(ContratoFacAberto::Tipo::Aberto), false);
        fetch(d, t, ContratoFacAberto::kSqlTitulos, true);
        fetch(d, t, ContratoFacAberto::kSqlTotalTitulos, true);
    });
    t.Commit();
    d.Close();
    std::printf("%d titles listed; the report's queries and sums: %.3f s\n", listed, report);
    std::printf("the bare statements fetched:                   %.3f s\n", bare);
    std::printf("ratio: %.2f\n", report / bare);
    // With a bare time of 0.20 s the limit is 0.30 s: 0.28 s returns 0, 0.31 s returns 1.
    return report <= 1.5 * bare ? 0 : 1;
}
