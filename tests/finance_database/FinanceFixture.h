#pragma once

#include "CoreFixture.h"
#include "DbError.h"
#include "Money.h"

#include <QVariant>
#include <utility>
#include <vector>

// A copy of the template database with one contact, and helpers that write installments and items
// the way the movement editor posts them (amounts bound as db::Money).
class FinanceTest : public CoreTest {
public:
    using Params = std::vector<std::pair<const char*, QVariant>>;

protected:
    void SetUp() override {
        CoreTest::SetUp();
        exec("INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA) VALUES (1, "
             "'SILVA', 'SILVA', 1, 'F')");
    }

    static db::Money money(const char* text) { return *db::Money::fromStoredText(QString::fromUtf8(text)); }

    static QVariant amount(const char* text) { return QVariant::fromValue(money(text)); }

    // Runs a statement with named parameters on its own transaction and commits.
    void run(const QString& sql, const Params& params = {}) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        for (const auto& [name, value] : params)
            q.ParamByName(name).setValue(value);
        q.ExecSQL();
        t.Commit();
    }
    // The first column of the first row as an amount; NULL reads as 0.
    db::Money moneyOf(const QString& sql) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        q.Open();
        return q.IsEmpty() ? db::Money() : q.Fields(0).AsMoney();
    }
    db::Money total(int movimento) {
        return moneyOf(
            QString("SELECT VALOR_TOTAL FROM TBL_MOVIMENTO WHERE COD_MOVIMENTO = %1").arg(movimento));
    }
    db::Money saldo(int conta) {
        return moneyOf(QString("SELECT SALDO FROM TBL_CONTAS_FIN WHERE COD_CONTAS_FIN = %1").arg(conta));
    }

    // One installment as the editor posts it; empty texts and 0 keys are written as NULL.
    struct Parcela {
        int cod = 0;
        QString tipo = "C";
        QString baixa = "N";
        int contaFin = 0;
        QString vencimento = "2024-05-10";
        QString dtBaixa;
        QString custodia = "N";
        QString dtCustodia;
        QString exclusao = "N";
        QString transferencia;
        int grupo = 0;
        int parcela = 1;
        int contato = 1;
    };
    void parcela(const Parcela& p) {
        auto text = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        auto key = [](int k) { return k == 0 ? QVariant() : QVariant(k); };
        run("INSERT INTO TBL_MOVIMENTO (COD_MOVIMENTO, NUM_DOC, TIPO_DC, PARCELA, CH_MOV_PARC1, "
            "CH_COD_CONTATO, CH_COD_TIPO_FATURA, CH_COD_CONTA_FIN, BAIXA, DT_BAIXA, CUSTODIA, DT_CUSTODIA, "
            "EXCLUSAO, TRANSFERENCIA, DT_VENCIMENTO, DT_FATURAMENTO) VALUES (:COD, 'DOC', :TIPO, :PARCELA, "
            ":GRUPO, :CONTATO, 2, :CONTA, :BAIXA, :DTBAIXA, :CUSTODIA, :DTCUSTODIA, :EXCLUSAO, :TRANSF, "
            ":VENC, :VENC)",
            {{"COD", key(p.cod)},
             {"TIPO", p.tipo},
             {"PARCELA", key(p.parcela)},
             {"GRUPO", key(p.grupo)},
             {"CONTATO", p.contato},
             {"CONTA", key(p.contaFin)},
             {"BAIXA", p.baixa},
             {"DTBAIXA", text(p.dtBaixa)},
             {"CUSTODIA", p.custodia},
             {"DTCUSTODIA", text(p.dtCustodia)},
             {"EXCLUSAO", p.exclusao},
             {"TRANSF", text(p.transferencia)},
             {"VENC", p.vencimento}});
    }
    void item(int cod, int movimento, int conta, const char* valor) {
        run("INSERT INTO TBL_ITENS_MOV (COD_ITENS_MOV, VALOR, CH_COD_CONTA, CH_COD_MOVIMENTO) VALUES (:COD, "
            ":VALOR, :CONTA, :MOV)",
            {{"COD", cod}, {"VALOR", amount(valor)}, {"CONTA", conta}, {"MOV", movimento}});
    }
    // Rows of a query, columns joined by "|": amounts with two decimals (db::Money, or floating-point
    // cash-book amounts), dates as yyyy-MM-dd, NULL as empty.
    QStringList table(const QString& sql) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        q.setSQL(sql);
        q.Open();
        QStringList out;
        for (; !q.Eof(); q.Next()) {
            QStringList cols;
            for (int i = 0; i < q.FieldCount(); ++i) {
                const QVariant v = q.Fields(i).Value();
                if (v.userType() == qMetaTypeId<db::Money>())
                    cols << v.value<db::Money>().toString(2);
                else if (v.typeId() == QMetaType::Double)
                    cols << db::Money::fromDouble(v.toDouble()).toString(2);
                else if (v.typeId() == QMetaType::QDate)
                    cols << v.toDate().toString(Qt::ISODate);
                else
                    cols << q.Fields(i).AsString();
            }
            out << cols.join('|');
        }
        return out;
    }
    // A financial account of its own, balance as the database keeps it.
    void contaFin(int cod, const QString& nome) {
        run("INSERT INTO TBL_CONTAS_FIN (COD_CONTAS_FIN, DESCRICAO, SALDO) VALUES (:COD, :NOME, 0)",
            {{"COD", cod}, {"NOME", nome}});
    }
};
