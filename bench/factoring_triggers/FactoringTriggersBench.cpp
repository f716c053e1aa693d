// 1,000 titles (or the first argument) and a fifth as many contract items added one by one to one
// borderô, each insert committed as the borderô editor does, with the factoring triggers active and
// again with them inactive. Prints both times and their ratio; fails above 3.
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

#include <cstdio>

namespace {

// Times one sequence of inserts on two scratch databases, the first with the triggers listed below
// active and the second with them switched off. copyTemplate sets the trigger state and adds the
// parent rows, run() does the timed inserts on a fresh connection, and main compares the results.
// Both functions read this count, so main must set it before the first copy. Each run needs its
// own database because it inserts fixed codes starting at 1. The exit code is 0 up to a ratio of
// 3.
int titles = 1000;

const char* const kTriggers[] = {"TBL_BORDERO_ITENS_BIU", "TBL_BORDERO_ITENS_AIUD",
                                 "TBL_BORDERO_ITENS_TITULO", "TBL_CONTRATO_FAC_ITENS_AIUD"};

// A copy of the template with a contact, a contract, one borderô and one title row per title.
QString copyTemplate(QTemporaryDir& folder, const QString& name, bool active) {
    const QString target = folder.filePath(name);
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    // The state of a trigger is stored in the database itself, so it still holds for the
    // connection that run() opens later.
    if (!active)
        for (const char* t : kTriggers)
            d.ExecuteImmediate(QString("ALTER TRIGGER %1 INACTIVE").arg(t));
    // Adds title rows coded 1 to `titles`, the codes run() refers to in CHCHEQUE. They have to
    // exist beforehand and aren't part of the measured time.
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
        "'C', 'D', 'AB', 'PD', 1, 1); I = I + 1; END "
        "END");
    d.Close();
    return target;
}

// Returns the seconds spent on the inserts and their commits; opening and closing the connection
// lie outside. Transaction and query are new for every row, a cost that both databases bear alike.
double run(const QString& path) {
    db::Database d;
    d.Open(TModulo::connectParams(path));
    QElapsedTimer timer;
    timer.start();
    for (int i = 1; i <= titles; ++i) {
        db::Transaction t(&d);
        db::Query q(&d, &t);
        q.setSQL(
            "INSERT INTO TBL_BORDERO_ITENS (CODIGO, CHBORDERO, CHCHEQUE, CARTEIRA, DT_VENCIMENTO, "
            "DT_VENC_ORI, DT_BASE, DT_PREVBAIXA, QTD_DIAS_FLT, QTD_DIAS, QTD_DIAS_TOTAL, TIPO_JUROS, "
            "TX_COMPRA_MES, TX_COMPRA_TOTAL, TX_IOF, TX_IOF_ADIC, TX_ADVALOREM, VL_ORIGINAL, VL_DESPESAS, "
            "STATUS_CALC) VALUES (:COD, 1, :COD, 'D', '2026-03-20', '2026-03-20', '2026-02-02', "
            "'2026-03-24', 2, 46, 50, 'C', 3, 4.8124, 0.0041, 0.38, 1, :VALOR, 4.5, 'F')");
        // COD stands twice in the statement and is set once, so item i always points to title i.
        q.ParamByName("COD").setAsInteger(i);
        // Spreads the values from 100 to 1096: title 996 gets 1096, title 997 gets 100 again.
        q.ParamByName("VALOR").setAsInteger(100 + i % 997);
        q.ExecSQL();
        t.Commit();
        // One contract item follows every fifth title, in a transaction of its own: title 5 adds
        // item 1, title 10 item 2.
        if (i % 5 != 0) continue;
        db::Transaction ti(&d);
        db::Query item(&d, &ti);
        item.setSQL(
            "INSERT INTO TBL_CONTRATO_FAC_ITENS (CODIGO, DT_CADASTRO, DT_VENCIMENTO, TIPO_RD, VL_TOTAL, "
            "DESCRICAO, CHCONTRATO_FAC, CHBORDERO, TRIBUTADO) VALUES (:COD, '2026-02-02', '2026-02-02', "
            ":TIPO, 10, 'ITEM', 1, 1, :TRIB)");
        item.ParamByName("COD").setAsInteger(i / 5);
        // Steps of five alternate between odd and even: title 5 gives 'D', title 10 gives 'C'.
        item.ParamByName("TIPO").setAsString(i % 2 ? "D" : "C");
        // Titles 5, 10 and 15 give 'R', 'N' and 'S'. As the type repeats after two items and this
        // letter after three, six items in a row cover every combination.
        item.ParamByName("TRIB").setAsString(QString("SNR").at(i % 3));
        item.ExecSQL();
        ti.Commit();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    d.Close();
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc > 1 && QString(argv[1]).toInt() > 0) titles = QString(argv[1]).toInt();
    QTemporaryDir folder(QDir::tempPath() + "/velk-factoring-bench-XXXXXX");
    // The copy is complete before run() is entered, so filling it never counts as insert time.
    const double active = run(copyTemplate(folder, "ACTIVE.FDB", true));
    const double inactive = run(copyTemplate(folder, "INACTIVE.FDB", false));
    std::printf("%d titles and %d items with the factoring triggers: %.3f s\n", titles, titles / 5, active);
    std::printf("the same inserts with them inactive:           %.3f s\n", inactive);
    std::printf("ratio: %.2f\n", active / inactive);
    // If the inserts take 0.30 s without the triggers, up to about 0.90 s with them returns 0.
    return active <= 3 * inactive ? 0 : 1;
}
