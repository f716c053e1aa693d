#pragma once

// Commission rows for the commission benchmarks: `total` employee rows on service lines of orders,
// `proprios` of them open rows of employee 2, the rest spread over employees 3 to 52 (a tenth tied).

#include "Database.h"
#include "ModuloU.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace commission_bench {

inline QString copyTemplate(QTemporaryDir& folder) {
    const QString target = folder.filePath("comissoes.fdb");
    if (!QFile::copy(VELK_TEMPLATE_DIR "/main.fdb", target)) qFatal("template database missing");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

// Orders of 100 service lines each; every line carries rows of several employees. The rows are written
// with the triggers of the service lines and orders switched off (their values do not matter here).
inline void fill(db::Database& d, int total, int proprios) {
    d.ExecuteImmediate(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TP_FUNCIONARIO) VALUES (1, "
        "'CLIENTE', 'CLIENTE', 1, 'N'); "
        "WHILE (I <= 52) DO BEGIN IF (I > 1) THEN INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, "
        "CH_COD_CATEG, TP_FUNCIONARIO) VALUES (:I, 'FUNC ' || :I, 'F', 1, 'S'); I = I + 1; END "
        "INSERT INTO TBL_VEICULO (CODIGO, PLACA, CHCLIENTE) VALUES (1, 'BEN0001', 1); "
        "INSERT INTO TBL_SERVICOP (CODIGO, NOME, REFERENCIA, SITUACAO) VALUES (1, 'SERVICO', 'S1', 'A'); "
        "END");
    const int linhas = 5000;
    d.ExecuteImmediate(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                               "WHILE (I <= %1) DO BEGIN "
                               "IF (MOD(I, 100) = 1) THEN INSERT INTO TBL_OS (CODIGO, CHCLIENTE, CHVEICULO, "
                               "CHCONDPAG, PAG, CANCELADA, DT_CADASTRO) VALUES (:I / 100 + 1, 1, 1, 1, 'N', "
                               "'N', DATEADD(MOD(:I, 300) DAY TO DATE '2024-01-01')); "
                               "INSERT INTO TBL_SERVICO (CODIGO, CHOS, CHSERVICOP, QTD, PRECO, OK, "
                               "DT_INCLUSAO) VALUES (:I, (:I - 1) / 100 + 1, 1, 1, 100, 'S', "
                               "DATEADD(MOD(:I, 300) DAY TO DATE '2024-01-01')); I = I + 1; END END")
                           .arg(linhas));
    for (const char* t : {"TBL_SERVFUNC_AIUD", "TBL_SERVFUNC_VALORES"})
        d.ExecuteImmediate(QString("ALTER TRIGGER %1 INACTIVE").arg(t));
    d.ExecuteImmediate(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE F INTEGER; BEGIN "
                               "WHILE (I <= %1) DO BEGIN "
                               "IF (I <= %2) THEN F = 2; ELSE F = 3 + MOD(I, 50); "
                               "INSERT INTO TBL_SERVFUNC (CODIGO, CHSERVICO, CHFUNCIONARIO, PERC_COMISSAO, "
                               "VL_SERVICO, VL_COMISSAO) VALUES (:I, MOD(:I * 7, %3) + 1, :F, 10, 100, 10); "
                               "I = I + 1; END END")
                           .arg(total)
                           .arg(proprios)
                           .arg(linhas));
    d.ExecuteImmediate(
        "INSERT INTO TBL_COMISSAOFUNC (CODIGO, CHFUNCIONARIO, CHCONDPAG, CHUSUARIO) VALUES (1, 3, "
        "1, 1)");
    d.ExecuteImmediate(
        QString("UPDATE TBL_SERVFUNC SET CHCOMISSAOFUNC = 1 WHERE CODIGO > %1 AND MOD(CODIGO, 10) = 0")
            .arg(proprios));
    for (const char* t : {"TBL_SERVFUNC_AIUD", "TBL_SERVFUNC_VALORES"})
        d.ExecuteImmediate(QString("ALTER TRIGGER %1 ACTIVE").arg(t));
}

} // namespace commission_bench
