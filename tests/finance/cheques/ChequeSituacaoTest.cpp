/*
 * Tests the rule that sorts a title into OK, SF, RP, PD or no state, and what is built on it:
 * origin texts, totals per state and the report's SQL. The first tests need no database and
 * compare returned values and text. The last two use the fixture's database to show that the SQL
 * conditions pick the same rows as the in-memory rule, and that the built statement returns the
 * expected titles in the expected order. A change to the rule must therefore be made in both its
 * C++ and its SQL form.
 */
#include "ChequeFixture.h"
#include "Money.h"
#include "SituacaoCheque.h"

#include <QMap>

namespace {

// The parse result is dereferenced without a check, so the text must be a valid amount with a
// decimal comma, such as "1234,5".
db::Money chequeReais(const char* texto) {
    return *db::Money::fromStoredText(QString::fromLatin1(texto));
}

} // namespace

// The rows pin an order of precedence: OK first, then SF, RP and PD. For example AB/PD/S gives SF
// because the returned flag is looked at before the pre-dated status, while AB/PD/N falls through
// to PD.
TEST(ChequeSituacaoRegraTest, OneRuleReadsTheEditorsColumnsAndOlderRows) {
    struct Caso {
        const char* situacao;
        const char* status;
        const char* semFundo;
        const char* estado;
    } casos[] = {
        {"OK", "PD", "S", "OK"},                     // settled wins over everything
        {"AB", "PD", "S", "SF"},                     // returned unpaid
        {"SF", "", "", "SF"},                        // older row
        {"RP", "PD", "S", "SF"},                     // returned before passed on
        {"AB", "RP", "N", "RP"},                     // passed on
        {"RP", "", "", "RP"},                        // older row
        {"PD", "RP", "N", "RP"},                     // passed on before pre-dated
        {"AB", "PD", "N", "PD"},                     // new title
        {"PD", "", "", "PD"},                        // older row
        {"AB", "DP", "N", ""},                       // deposited: none of the four
        {"", "PD", "", ""},                          // no situation at all
        {"AB", "", "", ""},      {"ok", "", "", ""}, // codes are upper case
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SituacaoCheque::classifica(c.situacao, c.status, c.semFundo), c.estado)
            << c.situacao << "/" << c.status << "/" << c.semFundo;
    // An unknown state code throws instead of giving a condition that would select the wrong rows.
    // The empty state is different: it is a valid argument, used further down to select titles of
    // no state.
    EXPECT_THROW(SituacaoCheque::condicao("XX"), std::invalid_argument);
}

TEST(ChequeSituacaoRegraTest, OriginTextsOfTheListAndOfTheReport) {
    using SituacaoCheque::origemLista;
    using SituacaoCheque::origemRelatorio;
    // The key is the origin's kind and 42 its number. The third argument shows up in kind 8 only,
    // where "Mecânico" becomes part of the text; kinds 5 and 14 give an empty text, unlike 0 and
    // -1, which say there is no origin.
    const QMap<int, QString> lista = {{-1, "Sem Origem"},
                                      {0, "Sem Origem"},
                                      {1, "O.S. 42"},
                                      {2, "O.S. Agrupada"},
                                      {3, "Compra 42"},
                                      {4, "Venda 42"},
                                      {5, ""},
                                      {7, "Devolução mercadoria / Entrada 42"},
                                      {8, "Comissão Mecânico 42"},
                                      {9, "Comissão de Vendedores 42"},
                                      {10, "Iten Borderô 42"},
                                      {11, "Itens Fatura Contrato 42"},
                                      {12, "Itens Fatura Contrato 42"},
                                      {13, "Item Bordero (Forma pagamento) 42"},
                                      {14, ""}};
    for (auto it = lista.begin(); it != lista.end(); ++it)
        EXPECT_EQ(origemLista(it.key(), 42, "Mecânico"), it.value()) << it.key();
    // A null number leaves the prefix with its trailing blank instead of printing a zero.
    EXPECT_EQ(origemLista(1, QVariant(), "Mecânico"), "O.S. ");

    EXPECT_EQ(origemRelatorio(1, 42, 7), "Movimento 7") << "the movement comes first";
    EXPECT_EQ(origemRelatorio(1, 42, 0), "O.S. 42");
    EXPECT_EQ(origemRelatorio(2, 42, QVariant()), "O.S. Agrupada");
    EXPECT_EQ(origemRelatorio(3, 42, 0), "Compra 42");
    EXPECT_EQ(origemRelatorio(4, 42, 0), "Venda 42");
    // The report names fewer origins than the list: kind 10 has a text of its own in the list, but
    // here it falls back to the text for no origin.
    EXPECT_EQ(origemRelatorio(10, 42, 0), "Sem Origem");
    EXPECT_EQ(origemRelatorio(0, 0, 0), "Sem Origem");
}

TEST(ChequeSituacaoRegraTest, TotalsAddEachValueRoundedToItsStateOnly) {
    TotaisCheque t;
    for (const char* e : {"OK", "SF", "PD", "RP"})
        EXPECT_EQ(t.texto(e), ",00") << "a zero total";
    // Each value is rounded before it is added: 0,005 becomes 0,01 twice, so the total is 0,02.
    // Adding first and rounding afterwards would give 0,01.
    t.soma("OK", chequeReais("0,005")); // half a cent rounds up, once
    t.soma("OK", chequeReais("0,005"));
    t.soma("PD", chequeReais("1234,5"));
    t.soma("SF", chequeReais("-0,5"));
    t.soma("", chequeReais("99"));   // no state: no total
    t.soma("AB", chequeReais("99")); // a code of no total
    EXPECT_EQ(t.total("OK"), chequeReais("0,02"));
    EXPECT_EQ(t.texto("OK"), ",02");
    EXPECT_EQ(t.texto("PD"), "1234,50");
    // Amounts below one are written without a zero before the comma, and the sign stays in front:
    // -0,5 becomes "-,50".
    EXPECT_EQ(t.texto("SF"), "-,50");
    EXPECT_EQ(t.texto("RP"), ",00");
    // Asking for a code without a total gives zero, neither an error nor the 99 passed in above.
    EXPECT_EQ(t.total("AB"), db::Money());
    t.zera();
    EXPECT_EQ(t.total("PD"), db::Money());
}

TEST(ChequeSituacaoRegraTest, TheStatementFollowsTheDialogsOrderWithNamesAndNumbersAsParameters) {
    using S = ChequeRelatorioSql;
    S::Escolhas e;
    e.cliente = "D'AVILA";
    e.numero = "12'3";
    e.tipo = S::Tipo::Credito;
    e.situacao = S::Situacao::PreDatados;
    e.inicio = QDate(2024, 6, 1);
    e.fim = QDate(2024, 6, 30);
    e.ordem = S::Ordem::Cliente;
    e.descendente = true;
    const S s = S::monta(e);
    const QStringList linhas = s.sql.split('\n');
    ASSERT_GE(linhas.size(), 12);
    EXPECT_EQ(linhas[5], "where A.CODIGO <> 0");
    EXPECT_EQ(linhas[6], "and C.Nome = :cliente");
    EXPECT_EQ(linhas[7], "and A.NUMERO = :numero");
    EXPECT_EQ(linhas[8], "and A.TIPO = 'C'");
    // The expected text comes from the same function the builder relies on, so this checks only
    // that the condition is put in its place. What the condition selects is checked against real
    // rows in a later test.
    EXPECT_EQ(linhas[9], "AND " + SituacaoCheque::condicao("PD"));
    EXPECT_EQ(linhas[10], "and(A.DTPREVISTA >= :Dt_inicial and A.DtPrevista <= :Dt_Final)");
    EXPECT_EQ(linhas.last(), "ORDER BY C.NOME Desc");
    EXPECT_FALSE(s.sql.contains("D'AVILA"));
    EXPECT_FALSE(s.sql.contains("12'3"));
    // The four parameters are the client, the number and the two ends of the period. Type and
    // situation come from enums and are written straight into the statement.
    EXPECT_EQ(s.params.size(), 4);

    S::Escolhas todos;
    todos.inicio = QDate(2024, 6, 1);
    todos.fim = QDate(2024, 6, 30);
    const S t = S::monta(todos);
    EXPECT_FALSE(t.sql.contains(":Dt_inicial")) << "no period without a situation that uses it";
    EXPECT_TRUE(t.params.isEmpty());
    EXPECT_TRUE(t.sql.endsWith("ORDER BY A.DTPREVISTA ")) << "ascending adds nothing";
    todos.ordem = S::Ordem::Numero;
    EXPECT_TRUE(S::monta(todos).sql.endsWith("ORDER BY A.NUMERO "));
}

// Every combination of the three columns: the SQL conditions pick exactly the rows the rule names.
TEST_F(ChequeTest, TheConditionsSelectWhatTheRuleDecides) {
    // Six situations, four statuses and three flags make 6 x 4 x 3 = 72 titles. The null pointers
    // stand for columns left NULL, which SQL comparisons treat differently from an empty text.
    const QList<const char*> situacoes = {nullptr, "AB", "OK", "PD", "SF", "RP"};
    const QList<const char*> status = {nullptr, "PD", "RP", "DP"};
    const QList<const char*> semFundo = {nullptr, "N", "S"};
    QMap<QString, QStringList> esperado;
    int codigo = 0;
    for (const char* s : situacoes)
        for (const char* st : status)
            for (const char* sf : semFundo) {
                // The counter is both key and number of the title. The expected lists therefore
                // grow in CODIGO order and can be compared directly with the query, which sorts by
                // CODIGO.
                ++codigo;
                const QByteArray numero = QByteArray::number(codigo);
                titulo({codigo, numero.constData(), "C", s, st, sf, "1", 1, "2024-06-01", nullptr});
                esperado[SituacaoCheque::classifica(s, st, sf)] << numero;
            }
    for (const QString& estado : {"OK", "SF", "RP", "PD", ""}) {
        const QStringList achados = rows("select A.NUMERO from TBL_CHEQUE A where " +
                                         SituacaoCheque::condicao(estado) + " order by A.CODIGO");
        EXPECT_EQ(achados, esperado.value(estado)) << estado.toStdString();
    }
    // The five lists must account for all 72 titles. If the rule returned some sixth state, its
    // titles would be missed by the loop above but would make this sum fall short.
    EXPECT_EQ(esperado.value("").size() + esperado.value("OK").size() + esperado.value("SF").size() +
                  esperado.value("RP").size() + esperado.value("PD").size(),
              72);
}

TEST_F(ChequeTest, TheReportsStatementOverTheTitles) {
    carteira();
    using S = ChequeRelatorioSql;
    // Each case starts from the same period, 6 to 30 June, sorted by expected date. Situations
    // that ignore the period must still return titles outside it, so the dates are filled in even
    // for them.
    auto escolhas = [](S::Situacao s) {
        S::Escolhas e;
        e.situacao = s;
        e.inicio = QDate(2024, 6, 6);
        e.fim = QDate(2024, 6, 30);
        e.ordem = S::Ordem::DataPrevista;
        return e;
    };
    struct Caso {
        const char* nome;
        S::Escolhas escolhas;
        QStringList numeros;
    };
    S::Escolhas alfa = escolhas(S::Situacao::Todos);
    alfa.cliente = "ALFA";
    S::Escolhas numero = escolhas(S::Situacao::Todos);
    numero.numero = "ANT-RP";
    S::Escolhas debitos = escolhas(S::Situacao::Todos);
    debitos.tipo = S::Tipo::Debito;
    S::Escolhas porNumero = escolhas(S::Situacao::SemFundo);
    // Overrides the date order set by the lambda; DEVOLV sorts after ANT-SF, so descending puts it
    // first.
    porNumero.ordem = S::Ordem::Numero;
    porNumero.descendente = true;
    const Caso casos[] = {
        {"all, period ignored",
         escolhas(S::Situacao::Todos),
         {"BAIX-2", "NOVO-D", "REPASS", "DEVOLV", "BAIXADO", "ANT-PD", "ANT-SF", "ANT-RP", "DEPOSIT",
          "NOVO-C"}},
        {"returned, period ignored", escolhas(S::Situacao::SemFundo), {"DEVOLV", "ANT-SF"}},
        {"passed on, period ignored", escolhas(S::Situacao::Repassados), {"REPASS", "ANT-RP"}},
        {"pre-dated in the period", escolhas(S::Situacao::PreDatados), {"ANT-PD", "NOVO-C"}},
        {"settled in the period", escolhas(S::Situacao::Baixados), {"BAIXADO"}},
        {"every contact named ALFA", alfa, {"NOVO-D", "REPASS", "BAIXADO", "ANT-SF", "DEPOSIT"}},
        {"a number", numero, {"ANT-RP"}},
        {"debits", debitos, {"BAIX-2", "NOVO-D", "DEVOLV", "ANT-PD", "ANT-RP"}},
        {"by number, descending", porNumero, {"DEVOLV", "ANT-SF"}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(numeros(S::monta(c.escolhas)), c.numeros) << c.nome;

    // Quotes inside the choices must reach the database as plain values: the statement still runs
    // and simply matches no title. Spliced into the SQL, the first quote would end the literal
    // early.
    S::Escolhas aspas = escolhas(S::Situacao::Todos);
    aspas.cliente = "D'AVILA";
    aspas.numero = "1'; --";
    EXPECT_TRUE(numeros(S::monta(aspas)).isEmpty());
}
