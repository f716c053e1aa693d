/*
 * Checks the spelling of amounts and whole numbers in Portuguese words. Amounts are parsed from
 * stored text, passed to the function and compared with the full sentence, while a scripted
 * prompter records any message shown on the way. Amounts out of range give a message and an empty
 * text; whole numbers out of range give an empty text silently.
 */
#include "ExtensoImpressao.h"

#include "Money.h"
#include "ScriptedPrompter.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

db::Money ImpTitReais(const char* text) {
    return *db::Money::fromStoredText(QString::fromUtf8(text));
}

const char* const kImpTitForaDoIntervalo =
    "O valor está fora do intervalo permitido.O número deve ser maior ou igual a zero e menor que "
    "999.999,99. Se não for corrigido o número não será escrito por extenso.";

} // namespace

TEST(ExtensoImpressao, WritesTheAmountsClosedByAFullStop) {
    const std::pair<const char*, const char*> cases[] = {
        {"1,00", "Um Real."},
        {"0,01", "Um Centavo."},
        {"0,50", "Cinquenta Centavos."},
        {"100,00", "Cem Reais."},
        {"2000,00", "Dois Mil Reais."},
        {"1001,00", "Um Mil e Um Reais."},
        {"1005,00", "Um Mil e Cinco Reais."},
        {"1500,00", "Um Mil e Quinhentos Reais."},
        {"1500,25", "Um Mil e Quinhentos Reais e Vinte e Cinco Centavos."},
        {"1250,10", "Um Mil Duzentos e Cinquenta Reais e Dez Centavos."},
        {"999999,99", "Novecentos e Noventa e Nove Mil Novecentos e Noventa e Nove Reais e Noventa e Nove "
                      "Centavos."},
        // Rounded to the cent once, half away from zero.
        {"0,005", "Um Centavo."},
        {"12,3449", "Doze Reais e Trinta e Quatro Centavos."},
        {"0,00", ""},
        {"0,004", ""},
    };
    // Nothing is expected of this prompter, so the check after the loop proves that no amount
    // here, zero included, brought up a message.
    ScriptedPrompter prompter;
    for (const auto& [amount, words] : cases)
        EXPECT_EQ(valor_extenso(ImpTitReais(amount)), QString::fromUtf8(words)) << amount;
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST(ExtensoImpressao, AnAmountOutOfRangeTellsAndWritesNothing) {
    // The edges show when rounding counts: 999999,995 is refused because it rounds to 1000000,00,
    // while -0,001 is refused although it would round to zero.
    for (const char* amount : {"-0,01", "-0,001", "1000000,00", "999999,995", "5000000,00"}) {
        // A new prompter for each amount keeps the count of messages at one per call.
        ScriptedPrompter prompter;
        prompter.expect(QString::fromUtf8(kImpTitForaDoIntervalo));
        EXPECT_EQ(valor_extenso(ImpTitReais(amount)), "") << amount;
        ASSERT_EQ(prompter.shown.size(), 1) << amount;
        EXPECT_EQ(prompter.shown.front(), QString::fromUtf8(kImpTitForaDoIntervalo));
        EXPECT_EQ(prompter.titles.front(), "VELKORA");
    }
}

TEST(ExtensoImpressao, NumbersForTheDueDateEndInABlankUnlessWholeThousands) {
    // The trailing blank is part of the result: 2025 ends in one and 2000 does not, so callers
    // that append text must not assume it.
    const std::pair<int, const char*> cases[] = {
        {15, "Quinze "},
        {2025, "Dois Mil e Vinte e Cinco "},
        {2000, "Dois Mil"},
        {1, "Um "},
        {31, "Trinta e Um "},
        {1999, "Um Mil Novecentos e Noventa e Nove "},
        {0, ""},
        {-1, ""},
        {1000000, ""},
    };
    ScriptedPrompter prompter;
    for (const auto& [number, words] : cases)
        EXPECT_EQ(num_extenso(number), QString::fromUtf8(words)) << number;
    EXPECT_TRUE(prompter.shown.isEmpty());
}
