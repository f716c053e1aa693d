/*
 * Checks the digit arithmetic behind the slip numbers with sums small enough to redo by hand: left
 * padding, the modulo 10 and modulo 11 digits, the check digit of the 44-digit barcode and the
 * refusal of texts that are not all digits. Each case passes a literal text straight to a
 * function; modulo 11 also hands its remainder back through a reference.
 */
#include "BoletoDigitos.h"
#include "EGeradorBoleto.h"

#include <gtest/gtest.h>

#include <QString>

// Trimming comes before padding: " 12 " becomes "12" and then takes three zeros to reach five
// places.
TEST(BillingDigits, PreencherEsquerdaTrimsPadsAndNeverCuts) {
    EXPECT_EQ(PreencherEsquerda(" 12 ", 5, u'0'), "00012");
    EXPECT_EQ(PreencherEsquerda("", 3, u'0'), "000");
    EXPECT_EQ(PreencherEsquerda("ab", 4, u'*'), "**ab");
    EXPECT_EQ(PreencherEsquerda("1234", 4, u'0'), "1234");
    EXPECT_EQ(PreencherEsquerda("123456", 4, u'0'), "123456");
}

TEST(BillingDigits, Modulo10) {
    struct Case {
        const char* digitos;
        const char* digito;
    } cases[] = {
        {"0", "0"},          // sum 0
        {"1", "8"},          // 1*2 = 2
        {"5", "9"},          // 5*2 = 10 counts 1
        {"19", "0"},         // 9*2 = 18 counts 9, 1*1: 10
        {"237912340", "5"},  // first field of the worked example
        {"9000000001", "9"}, // second field of the worked example
    };
    for (const Case& c : cases)
        EXPECT_EQ(Modulo10(c.digitos), c.digito) << c.digitos;
}

TEST(BillingDigits, Modulo11GivesRemainderAndTenForRemainderOne) {
    struct Case {
        const char* digitos;
        int pesoBase;
        const char* resultado;
        int resto;
    } cases[] = {
        {"0", 9, "0", 0},          // sum 0
        {"1", 9, "9", 2},          // 1*2
        {"5", 9, "1", 10},         // 5*2 = 10
        {"6", 9, "10", 1},         // 6*2 = 12
        {"1111111111", 9, "6", 5}, // weights 2..9, 2, 3: 49
        {"1111111111", 7, "3", 8}, // weights 2..7, 2..5: 41
    };
    for (const Case& c : cases) {
        // No remainder is negative, so -1 would show up if the function left the reference unset.
        int resto = -1;
        EXPECT_EQ(Modulo11(c.digitos, c.pesoBase, resto), c.resultado) << c.digitos;
        EXPECT_EQ(resto, c.resto) << c.digitos;
    }
}

TEST(BillingDigits, BarcodeDigitSkipsTheFifthAndIsOneForRemaindersZeroOneAndTen) {
    // Weights from the right 2..9 cycling over 39 digits (the last of them 8), then 9, 2, 3, 4 for
    // positions 4 to 1.
    const QString zeros(44, u'0');
    // With one digit among zeros the sum is that digit times its weight: a 1 in the first place
    // gives 4, so the check digit is 11 - 4 = 7.
    auto with = [&](qsizetype pos, QChar c) {
        QString s = zeros;
        s[pos] = c;
        return s;
    };
    EXPECT_EQ(DigitoCodigoBarras(zeros), u'1');          // remainder 0
    EXPECT_EQ(DigitoCodigoBarras(with(43, u'6')), u'1'); // 12: remainder 1
    EXPECT_EQ(DigitoCodigoBarras(with(43, u'5')), u'1'); // 10: remainder 10
    EXPECT_EQ(DigitoCodigoBarras(with(43, u'1')), u'9'); // 2
    EXPECT_EQ(DigitoCodigoBarras(with(0, u'1')), u'7');  // 4
    EXPECT_EQ(DigitoCodigoBarras(with(3, u'1')), u'2');  // 9
    EXPECT_EQ(DigitoCodigoBarras(with(5, u'1')), u'3');  // 8
    EXPECT_EQ(DigitoCodigoBarras(with(4, u'9')), u'1');  // the fifth does not count
    EXPECT_EQ(DigitoCodigoBarras("23790448300000150001234090000000012300123450"), u'3');
}

TEST(BillingDigits, ANonDigitIsRefusedNotMisread) {
    int resto = 0;
    EXPECT_THROW(Modulo10("12a"), EGeradorBoleto);
    EXPECT_THROW(Modulo11("1 2", 9, resto), EGeradorBoleto);
    // The text stays 44 long, so the hyphen is all that sets it apart from a valid one.
    EXPECT_THROW(DigitoCodigoBarras(QString(43, u'0') + "-"), EGeradorBoleto);
    EXPECT_TRUE(SomenteDigitos("0123456789"));
    EXPECT_FALSE(SomenteDigitos(""));
    EXPECT_FALSE(SomenteDigitos("12 3"));
}
