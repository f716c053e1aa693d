/*
 * Pins the wording of the collection letter and the return receipt's content line, working on
 * in-memory data with no database or window. clDados builds a title with a chosen number of
 * installments, and the tests pass it to monta, conteudoAr and cidadeEstado and compare the
 * resulting strings. The accented expectations go through QString::fromUtf8, so they are compared
 * as text, not bytes. The date is passed in as kClHoje, which keeps the weekday in the letter
 * fixed.
 */
#include "CartaBoletoTextos.h"

#include <gtest/gtest.h>

using namespace carta_boleto;

namespace {

const QDate kClHoje(2026, 12, 14);

// The title's 150.5 matches no installment value (100, 101, ...), so a letter that took its
// figures from the wrong place fails. pagaIndice counts from zero: clDados(3, 1) settles 7002, due
// 20/04/2026 at 101, and the default -1 settles none. The due month is 3 + i, so more than ten
// installments would give invalid dates.
Dados clDados(int parcelas, int pagaIndice = -1) {
    Dados d;
    d.codigo = 500;
    d.numero = "7001";
    d.vencimento = QDate(2026, 3, 20);
    d.valor = *db::Money::fromStoredText("150.5");
    d.numeroNf = "4455";
    d.cliente = "CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA";
    d.contratada = "FOMENTO SUL";
    d.cidadeContratada = "Curitiba";
    for (int i = 0; i < parcelas; ++i)
        d.parcelas << Parcela{QString::number(7001 + i), QDate(2026, 3 + i, 20),
                              *db::Money::fromStoredText(QString::number(100 + i)),
                              i == pagaIndice ? "OK" : "AB"};
    return d;
}

const QString kClSingular = QString::fromUtf8(
    "A FOMENTO SUL através desta vem informar que está realizando as operações de cobrança dos títulos "
    "negociados com a CLIENTE FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA, abaixo segue os dados referente "
    "ao título em questão. Estamos a "
    "disposição para quaisquer dúvidas e esclarecimentos que se façam necessários. Em anexo 1 boleto "
    "referente a Nota Fiscal Nº 4455.");

} // namespace

TEST(ClCartaBoletoTextos, TheLetterListsTheTitleOrEveryInstallmentWithItsHeadingAndParagraph) {
    struct Caso {
        const char* nome;
        Dados dados;
        TipoCarta tipo;
        int quantidade;
        const char *numeros, *vencimentos, *valores, *cabecalho;
    };
    // A list appears from two installments up. With one stored, the letter falls back to the
    // title's own figures, hence 150,50 and not the installment's 100,00. In the list each entry
    // is preceded by " | ", and a settled one carries "Pago" in all three columns.
    const Caso casos[] = {
        {"individual on three installments", clDados(3), TipoCarta::Individual, 1, "7001", "20/03/2026",
         "150,50", "Dados do Título - 1 Boleto em anexo."},
        {"installments, the second settled", clDados(3, 1), TipoCarta::Parcelas, 3,
         " | 7001 | 7002 Pago | 7003", " | 20/03/2026 | 20/04/2026 Pago | 20/05/2026",
         " | 100,00 | 101,00 Pago | 102,00", "Dados dos Títulos - 3 Boletos em anexo."},
        {"installments asked, none stored", clDados(0), TipoCarta::Parcelas, 1, "7001", "20/03/2026",
         "150,50", "Dados do Título - 1 Boleto em anexo."},
        {"installments asked, one stored", clDados(1), TipoCarta::Parcelas, 1, "7001", "20/03/2026", "150,50",
         "Dados do Título - 1 Boleto em anexo."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const Carta carta = monta(c.dados, c.tipo, kClHoje);
        EXPECT_EQ(carta.quantidade, c.quantidade);
        EXPECT_EQ(carta.numeros, QString::fromUtf8(c.numeros));
        EXPECT_EQ(carta.vencimentos, QString::fromUtf8(c.vencimentos));
        EXPECT_EQ(carta.valores, QString::fromUtf8(c.valores));
        EXPECT_EQ(carta.cabecalho, QString::fromUtf8(c.cabecalho));
        EXPECT_EQ(carta.assunto, QString::fromUtf8("Assunto: Informativo de operações de cobrança da CLIENTE "
                                                   "FACTORING COMERCIO DE PECAS AUTOMOTIVAS LTDA."));
        EXPECT_EQ(carta.localData, QString::fromUtf8("Curitiba, segunda-feira, 14 de dezembro de 2026"));
        // The three-installment case needs plural wording, which is compared after the loop.
        if (c.quantidade == 1) EXPECT_EQ(carta.paragrafo, kClSingular);
    }
    const Carta plural = monta(clDados(3, 1), TipoCarta::Parcelas, kClHoje);
    EXPECT_EQ(
        plural.paragrafo,
        QString::fromUtf8("A FOMENTO SUL através desta vem informar que está realizando as operações de "
                          "cobrança dos títulos negociados com a CLIENTE FACTORING COMERCIO DE PECAS "
                          "AUTOMOTIVAS LTDA, abaixo segue os dados "
                          "referente aos títulos em questão. Estamos a disposição para quaisquer dúvidas e "
                          "esclarecimentos que se façam necessários. Em anexo 3 boletos referentes a Nota "
                          "Fiscal Nº 4455."));
}

TEST(ClCartaBoletoTextos, MissingCompanyAndLineBreaksInNamesStayOnOneLine) {
    Dados d = clDados(0);
    d.contratada.clear();
    d.cidadeContratada.clear();
    // Carriage return, line feed and tab each become one space, so the CRLF leaves two spaces
    // before FILIAL and the tab leaves one before 2.
    d.cliente = "CLIENTE \"AS\"\r\nFILIAL\t2";
    const Carta c = monta(d, TipoCarta::Individual, kClHoje);
    // An empty company leaves both surrounding spaces in the sentence; the empty city likewise
    // leaves the date line starting with its comma.
    EXPECT_TRUE(c.paragrafo.startsWith(QString::fromUtf8("A  através desta")));
    EXPECT_EQ(c.assunto, QString::fromUtf8(
                             "Assunto: Informativo de operações de cobrança da CLIENTE \"AS\"  FILIAL 2."));
    EXPECT_EQ(c.localData, QString::fromUtf8(", segunda-feira, 14 de dezembro de 2026"));
    EXPECT_EQ(cidadeEstado("Porto\nAlegre", "RS"), "Porto Alegre - RS");
}

TEST(ClCartaBoletoTextos, TheReceiptDeclaresOneSlipPerInstallmentAndOneForATitleAlone) {
    EXPECT_EQ(conteudoAr(clDados(3)), QString::fromUtf8("3 Boleto(s) Ref.: Nota Fiscal Nº4455 - id:500"));
    EXPECT_EQ(conteudoAr(clDados(0)), QString::fromUtf8("1 Boleto(s) Ref.: Nota Fiscal Nº4455 - id:500"));
    Dados novo = clDados(0);
    // A null code prints as nothing after "id:", not as 0.
    novo.codigo = QVariant();
    EXPECT_EQ(conteudoAr(novo), QString::fromUtf8("1 Boleto(s) Ref.: Nota Fiscal Nº4455 - id:"));
}
