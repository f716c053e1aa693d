#pragma once

#include "FinanceFixture.h"
#include "SituacaoCheque.h"

#include <QDate>
#include <QStringList>

// The titles windows on their screens, the contacts they name and a set of titles in every state: new
// (AB/PD), passed on (AB/RP), returned (SEMFUNDO "S"), settled (OK), rows of older versions (PD, SF, RP in
// SITUACAO) and one of no state.
class ChequeTest : public FinanceTest {
protected:
    void SetUp() override {
        FinanceTest::SetUp();
        for (int screen : {98, 99, 60})
            setRights(screen, "X", "X", "X", "X");
        contato(1, "ALFA");
        contato(2, "BETA COMERCIO DE PNEUS E ACESSORIOS LTDA");
        contato(3, "ALFA"); // same name, another contact
        contato(4, "GAMA");
        contato(5, "BLOQUEADO", "Deve 3 cheques", "B");
        contato(6, "AVISADO", "Ligar antes", "I");
    }
    void contato(int codigo, const QString& nome, const QString& mensagem = {}, const QString& tipo = {}) {
        auto texto = [](const QString& v) { return v.isEmpty() ? QString("NULL") : "'" + v + "'"; };
        exec(QString(
                 "INSERT INTO TBL_CLIENTE (CODIGO, NOME, NOME_FANTASIA, CH_COD_CATEG, TIPOPESSOA, MENSAGEM, "
                 "TIPO_MENSAGEM) VALUES (%1, '%2', '%2', 1, 'F', %3, %4)")
                 .arg(codigo)
                 .arg(nome, texto(mensagem), texto(tipo)));
    }
    struct Titulo {
        int codigo;
        const char* numero;
        const char* tipo;
        const char* situacao; // nullptr: NULL
        const char* status;
        const char* semFundo;
        const char* valor;
        int cliente;
        const char* prevista;
        const char* baixa; // nullptr: NULL
        int origem = 0;
        int chOrigem = 0;
        int movimento = 0;
    };
    void titulo(const Titulo& t) {
        auto texto = [](const char* v) { return v ? "'" + QString::fromUtf8(v) + "'" : QString("NULL"); };
        exec(QString(
                 "INSERT INTO TBL_CHEQUE (CODIGO, NUMERO, BANCO, DTVENCIMENTO, DTPREVISTA, DTBAIXA, VALOR, "
                 "TIPO, CARTEIRA, SITUACAO, STATUS, SEMFUNDO, CHCLIENTE, CHEMITENTE, ORIGEM, CHORIGEM, "
                 "CHMOVIMENTO) VALUES (%1, %2, 'ITAU', %3, %3, %4, %5, %6, 'C', %7, %8, %9, %10, 2, %11, "
                 "%12, %13)")
                 .arg(t.codigo)
                 .arg(texto(t.numero), texto(t.prevista), texto(t.baixa), QString::fromLatin1(t.valor),
                      texto(t.tipo), texto(t.situacao), texto(t.status), texto(t.semFundo))
                 .arg(t.cliente)
                 .arg(t.origem)
                 .arg(t.chOrigem)
                 .arg(t.movimento));
    }
    // Ten titles; their number names their state.
    void carteira() {
        const Titulo titulos[] = {
            {1, "NOVO-D", "D", "AB", "PD", "N", "10.00", 1, "2024-06-05", nullptr, 1, 70},
            {2, "NOVO-C", "C", "AB", "PD", "N", "20.10", 2, "2024-06-20", nullptr, 4, 80},
            {3, "REPASS", "C", "AB", "RP", "N", "30.00", 3, "2024-06-07", nullptr, 0, 0, 900},
            {4, "DEVOLV", "D", "AB", "DP", "S", "40.00", 4, "2024-06-08", nullptr},
            {5, "BAIXADO", "C", "OK", "DP", "N", "50.05", 1, "2024-06-09", "2024-06-10", 3, 90},
            {6, "ANT-PD", "D", "PD", nullptr, nullptr, "60.00", 2, "2024-06-11", nullptr, 2, 5},
            {7, "ANT-SF", "C", "SF", nullptr, nullptr, "70.00", 3, "2024-06-12", nullptr, 10, 6},
            {8, "ANT-RP", "D", "RP", nullptr, nullptr, "80.00", 4, "2024-06-13", nullptr},
            {9, "DEPOSIT", "C", "AB", "DP", "N", "90.00", 1, "2024-06-14", nullptr},
            {10, "BAIX-2", "D", "OK", "PD", "S", "0.25", 2, "2024-05-31", "2024-07-01"}};
        for (const Titulo& t : titulos)
            titulo(t);
    }
    // The numbers of the titles a statement selects, in its order.
    QStringList numeros(const ChequeRelatorioSql& s) {
        db::Transaction t(&Modulo->Conect);
        t.setProgramOwn(true); // the test's own rows, as another workstation's
        db::Query q(&Modulo->Conect, &t);
        s.applyTo(q);
        q.Open();
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("NUMERO").AsString();
        return out;
    }
};
