#pragma once

// The installments the finance benchmarks post: settled, one item each, all on financial account 2,
// spread over the days of 2024, over revenue, expense and investment entries of four groups.

#include "Database.h"
#include "ModuloU.h"
#include "Money.h"
#include "Query.h"
#include "Transaction.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace finance_bench {

constexpr int kAccount = 2;
// 10,000 unless the program's first argument says otherwise.
inline int installments = 10000;
inline void readCount(int argc, char** argv) {
    if (argc > 1 && QString(argv[1]).toInt() > 0) installments = QString(argv[1]).toInt();
}

// A copy of the template database with one contact, account 2 and chart entries 1 to 4 (revenue,
// fixed expense, variable expense, investment).
inline QString copyTemplate(QTemporaryDir& folder, const QString& name) {
    const QString target = folder.filePath(name);
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    db::Database d;
    d.Open(TModulo::connectParams(target));
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS BEGIN "
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (1, "
        "'CLIENTE', 'CLIENTE', 1, 'F'); "
        "INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (2, 'BANCO', 0); "
        "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (11, 'RECEITAS', 'C'); "
        "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) VALUES (12, 'FIXAS', 'D', "
        "'F'); "
        "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO, TIPO_DESPESA) VALUES (13, 'VARIAVEIS', "
        "'D', 'V'); "
        "INSERT INTO TBL_GRUPO_RD (COD_GRUPO_RD, DESCRICAO, TIPO) VALUES (14, 'APLICACOES', 'I'); "
        "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (1, 'SERVICOS', 11); "
        "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (2, 'ALUGUEL', 12); "
        "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (3, 'PECAS', 13); "
        "INSERT INTO TBL_CONTAS (COD_CONTA, DESCRICAO, CH_COD_GRUPO_RD) VALUES (4, 'POUPANCA', 14); "
        "END");
    d.Close();
    return target;
}

// Installment i (from 1): its kind, chart entry, day and value.
struct Installment {
    QString tipo;
    int conta;
    QDate dia;
    db::Money valor;
};
inline Installment installment(int i) {
    static const char* kinds[] = {"C", "D", "D", "I"};
    const int k = i % 4;
    return {kinds[k], k + 1, QDate(2024, 1, 1).addDays(i % 366), db::Money::fromScaled(1000 + i % 997, -2)};
}

// Posts the installments as the movement editor does: header, then its item, each committed when
// `commitEach`. `withTotal` writes VALOR_TOTAL and the defaults the triggers otherwise fill.
inline void post(db::Database& d, bool withTotal, bool commitEach = true) {
    db::Transaction t(&d);
    db::Query header(&d, &t), line(&d, &t);
    header.setSQL(
        "insert into TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, TIPO_DC, PARCELA, CH_MOV_PARC1, "
        "DT_FATURAMENTO, DT_VENCIMENTO, DT_CADASTRO, DT_BAIXA, BAIXA, CUSTODIA, EXCLUSAO, ORIGEM, "
        "CH_COD_CONTA_FIN, CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_USUARIO, VALOR_TOTAL) values "
        "(:COD, 'DOC', :TIPO, 1, :COD, :DIA, :DIA, :DIA, :DIA, 'S', 'N', 'N', 0, :CONTA_FIN, 1, 2, 1, "
        ":TOTAL)");
    line.setSQL("insert into TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO, EXCLUSAO) "
                "values (:COD, :VALOR, :CONTA, :COD, 'N')");
    for (int i = 1; i <= installments; ++i) {
        const Installment p = installment(i);
        header.ParamByName("COD").setAsInteger(i);
        header.ParamByName("TIPO").setAsString(p.tipo);
        header.ParamByName("DIA").setAsDate(p.dia);
        header.ParamByName("CONTA_FIN").setAsInteger(kAccount);
        header.ParamByName("TOTAL").setAsMoney(withTotal ? p.valor : db::Money());
        header.ExecSQL();
        if (commitEach) t.CommitRetaining();
        line.ParamByName("COD").setAsInteger(i);
        line.ParamByName("VALOR").setAsMoney(p.valor);
        line.ParamByName("CONTA").setAsInteger(p.conta);
        line.ExecSQL();
        if (commitEach) t.CommitRetaining();
    }
    t.Commit();
}

} // namespace finance_bench
