/*
 * Checks number and text routines: rounding of doubles, the key filter for amount edits, amounts
 * in Portuguese words, and the rules for CPF, CNPJ and e-mail texts. The cases are mostly tables
 * of input and expected result, run as gtest parameters or in a loop. The key filter is tested at
 * two levels, first as a function that decides one key, then installed on a real QLineEdit, where
 * selection, caret and locale matter too. A NoticeRecorder has to exist before a words routine is
 * called, because it catches the notice that would otherwise be shown as a message box.
 */
#include "NoticeRecorder.h"
#include "RotinasU.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

// ---- RoundN ----

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

// gtest finds this by argument-dependent lookup and uses it to show a failing parameter, so it
// must stay in the namespace of RoundCase. Without it the case would be printed as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.value << " at " << c.decimals;
}

class RoundNTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundNTest, RoundsTheDecimalValueHalfAwayFromZero) {
    const RoundCase& c = GetParam();
    // The comparison is exact: the result must be the very double its decimal literal denotes. 0.1
    // + 0.2 is 0.30000000000000004 and has to come back as 0.3.
    EXPECT_EQ(RoundN(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
}

// 1.005, for example, is stored slightly below its decimal value, and 1.005 * 100 gives
// 100.49999999999999, so multiplying and rounding alone would yield 1.00 instead of 1.01.
INSTANTIATE_TEST_SUITE_P(Cases, RoundNTest,
                         testing::Values(
                             // Halves whose nearest double lies just below the half.
                             RoundCase{2.345, 2, 2.35}, RoundCase{-2.345, 2, -2.35},
                             RoundCase{1.005, 2, 1.01}, RoundCase{0.285, 2, 0.29}, RoundCase{1.255, 2, 1.26},
                             RoundCase{-1.005, 2, -1.01}, RoundCase{0.5, 0, 1}, RoundCase{-0.5, 0, -1},
                             RoundCase{0.4999, 0, 0}, RoundCase{2.5, 0, 3}, RoundCase{-2.5, 0, -3},
                             RoundCase{123.456, 0, 123}, RoundCase{9.995, 2, 10}, RoundCase{0.005, 2, 0.01},
                             RoundCase{0.004, 2, 0}, RoundCase{0.1 + 0.2, 2, 0.3}, RoundCase{12.3, 2, 12.3},
                             RoundCase{0, 2, 0}, RoundCase{1.0000000000005, 12, 1.000000000001},
                             RoundCase{1e20, 2, 1e20},
                             // Negative decimals round to tens, hundreds...
                             RoundCase{1234.5, -2, 1200}, RoundCase{1250, -2, 1300},
                             RoundCase{-1250, -2, -1300}, RoundCase{5, -1, 10}, RoundCase{4, -1, 0},
                             RoundCase{49, -2, 0}, RoundCase{999.9, -3, 1000}, RoundCase{0.04, -12, 0}));

TEST(RoundN, EveryThousandthRoundsLikeItsDecimalText) {
    for (int n = 0; n < 200000; ++n) {
        const double value = n / 1000.0;
        // The expected value is rounded in integers, free of binary error: n = 285 gives 290 / 10
        // = 29, so 0.29, while n = 284 gives 289 / 10 = 28, so 0.28.
        const double expected = ((n + 5) / 10) / 100.0;
        // ASSERT stops at the first mismatch, where EXPECT could report up to 200,000 of them.
        ASSERT_EQ(RoundN(value, 2), expected) << n;
        ASSERT_EQ(RoundN(-value, 2), value == 0 ? 0.0 : -expected) << n;
    }
}

TEST(RoundN, DecimalsOutsideMinusTwelveToTwelveRaiseTheRangeError) {
    for (int decimals : {13, -13, 100}) {
        try {
            RoundN(1.5, decimals);
            FAIL() << decimals;
        } catch (const std::range_error& e) {
            // The message text is part of what is checked, so rewording it in RoundN breaks this
            // test.
            EXPECT_STREQ(e.what(), "RoundN: Value must be in -12..12");
        }
    }
    // Both ends of the range are allowed.
    EXPECT_NO_THROW(RoundN(1.5, 12));
    EXPECT_NO_THROW(RoundN(1.5, -12));
}

// ---- Amount key filter ----

struct KeyCase {
    // What the edit holds before the key arrives.
    const char* text;
    // A character, not a Qt key code: 8 is backspace and 13 is Enter, and both pass even when the
    // amount is full.
    char16_t key;
    char16_t expected; // 0 for no key
};

// Prints the key as a number, since control characters such as 8 and 13 would not be readable.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" + " << int(c.key);
}

class AmountKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(AmountKeyTest, DecidesTheKey) {
    const KeyCase& c = GetParam();
    // The separator is passed in, so these cases do not depend on the default locale.
    const QChar result = filterAmountKey(QString::fromUtf8(c.text), QChar(c.key), QLatin1Char(','));
    EXPECT_EQ(result.unicode(), c.expected) << c.text << " + " << QString(QChar(c.key)).toStdString();
}

// The decision looks at the text as a whole, not at a caret: ",34" already has two decimals, so
// any further digit is refused. A point turns into the separator, but only while the text has
// none.
INSTANTIATE_TEST_SUITE_P(Cases, AmountKeyTest,
                         testing::Values(KeyCase{"", u'7', u'7'}, KeyCase{"12", u'0', u'0'},
                                         KeyCase{"12,3", u'4', u'4'}, KeyCase{"12,34", u'5', 0},
                                         KeyCase{",34", u'1', 0}, KeyCase{"12", u',', u','},
                                         KeyCase{"12", u'.', u','}, KeyCase{"12,3", u',', 0},
                                         KeyCase{"12,3", u'.', 0}, KeyCase{"12", u'a', 0},
                                         KeyCase{"12", u'-', 0}, KeyCase{"12", u' ', 0},
                                         KeyCase{"12,34", 8, 8}, KeyCase{"12,34", 13, 13}));

// An amount edit as the windows build it: the filter runs on every key press.
class AmountEditTest : public testing::Test {
protected:
    // Passes the routine's answer back to Qt, where true means the edit does not see the key
    // press. Other events go through. The cast to QLineEdit holds because the filter is installed
    // only on one.
    class Filter : public QObject {
    public:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::KeyPress)
                return Filtra_Tecla_Numerica(static_cast<QLineEdit*>(watched),
                                             static_cast<QKeyEvent*>(event));
            return false;
        }
    };

    void SetUp() override {
        // Makes the comma the decimal separator whatever the machine's settings. The default
        // locale is global to the process, hence the reset in TearDown.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        edit.installEventFilter(&filter);
    }
    void TearDown() override { QLocale::setDefault(previousLocale); }

    // setText does not go through key events, so the starting text bypasses the filter; only
    // `keys` are filtered, typed with the caret at the end.
    void type(const QString& text, const char* keys) {
        edit.setText(text);
        edit.end(false);
        QTest::keyClicks(&edit, keys);
    }

    // Built with the fixture, before SetUp changes the default, so it holds the locale to return
    // to.
    const QLocale previousLocale;
    // Declared before the edit and so destroyed after it: the filter exists for the edit's whole
    // life.
    Filter filter;
    QLineEdit edit;
};

TEST_F(AmountEditTest, AcceptsTwoDecimalsThenRefusesDigits) {
    // The 4 becomes the second decimal and the 5 is refused.
    type("12,3", "45");
    EXPECT_EQ(edit.text(), "12,34");
    edit.home(false);
    QTest::keyClicks(&edit, "9");
    EXPECT_EQ(edit.text(), "12,34"); // wherever the caret stands
}

TEST_F(AmountEditTest, PointAndCommaBecomeTheLocaleSeparatorOnce) {
    // Key by key: 1 is taken, the point becomes a comma, 5 is taken, the second separator is
    // refused, 2 is taken and x is refused.
    type("", "1.5,2x");
    EXPECT_EQ(edit.text(), "1,52");
    // The edit and its filter stay the same while the default locale changes to one with a point,
    // so the separator has to be looked up while typing, not once at the start.
    QLocale::setDefault(QLocale::c());
    type("", "1,5.2");
    EXPECT_EQ(edit.text(), "1.52");
}

TEST_F(AmountEditTest, SelectedTextIsReplacedByAcceptedAndDroppedByRefusedKeys) {
    type("12,34", "");
    edit.selectAll();
    // The text already has two decimals, yet the digit is accepted, because the selection it
    // replaces no longer counts.
    QTest::keyClicks(&edit, "7");
    EXPECT_EQ(edit.text(), "7");

    type("12,34", "");
    // Selects "34". The letter is refused but still removes the selection, after which there is
    // room for two new decimals.
    edit.setSelection(3, 2);
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.text(), "12,");
    QTest::keyClicks(&edit, "56");
    EXPECT_EQ(edit.text(), "12,56");
}

TEST_F(AmountEditTest, BackspaceOverASelectionRemovesOnlyTheSelection) {
    type("12,34", "");
    // Selects just the "3". If the filter removed the selection and then also let the backspace
    // through, the comma would go too and leave "124".
    edit.setSelection(3, 1);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12,4");
    edit.end(false);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "12,");
}

TEST_F(AmountEditTest, EnterAndShortcutsLeaveTheTextAlone) {
    type("12,34", "");
    // With everything selected, an Enter handled like a refused character would empty the edit.
    edit.selectAll();
    int returns = 0;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&] { ++returns; });
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), "12,34");
    EXPECT_EQ(returns, 1);
    QTest::keyClick(&edit, Qt::Key_Left);
    // Ctrl+A has to reach the edit as a shortcut and not be refused as the letter a. The Left key
    // before it clears the selection, so the text can only be selected again by the shortcut.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit.selectedText(), "12,34");
}

// ---- Amounts in words ----

struct WordsCase {
    double amount;
    const char* words;
};

void PrintTo(const WordsCase& c, std::ostream* os) {
    *os << c.amount;
}

class ValorExtensoTest : public testing::TestWithParam<WordsCase> {};

TEST_P(ValorExtensoTest, WritesTheAmount) {
    NoticeRecorder recorder;
    EXPECT_EQ(Valor_Extenso(GetParam().amount), QString::fromUtf8(GetParam().words));
    // An amount within the range must be written without any notice.
    EXPECT_TRUE(recorder.notices.empty());
}

// The thousands are joined to the rest by "e" when the rest is below one hundred or a whole
// hundred (1020, 1100, 1500), but not otherwise: 1250 is "Um Mil Duzentos e Cinquenta". One
// thousand keeps its "Um", and zero gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValorExtensoTest,
    testing::Values(
        WordsCase{0, ""}, WordsCase{0.01, "Um Centavo"}, WordsCase{0.5, "Cinquenta Centavos"},
        WordsCase{0.15, "Quinze Centavos"}, WordsCase{1, "Um Real"}, WordsCase{1.01, "Um Real e Um Centavo"},
        WordsCase{12.5, "Doze Reais e Cinquenta Centavos"}, WordsCase{21, "Vinte e Um Reais"},
        WordsCase{10, "Dez Reais"}, WordsCase{100, "Cem Reais"}, WordsCase{101, "Cento e Um Reais"},
        WordsCase{119, "Cento e Dezenove Reais"}, WordsCase{330, "Trezentos e Trinta Reais"},
        WordsCase{1000, "Um Mil Reais"}, WordsCase{1000.5, "Um Mil Reais e Cinquenta Centavos"},
        WordsCase{1001, "Um Mil e Um Reais"}, WordsCase{1020, "Um Mil e Vinte Reais"},
        WordsCase{1100, "Um Mil e Cem Reais"}, WordsCase{1500, "Um Mil e Quinhentos Reais"},
        WordsCase{1500.5, "Um Mil e Quinhentos Reais e Cinquenta Centavos"},
        WordsCase{1250, "Um Mil Duzentos e Cinquenta Reais"},
        WordsCase{1101.01, "Um Mil Cento e Um Reais e Um Centavo"}, WordsCase{100000, "Cem Mil Reais"},
        WordsCase{213000, "Duzentos e Treze Mil Reais"},
        WordsCase{999999.99, "Novecentos e Noventa e Nove Mil Novecentos e Noventa e Nove Reais e Noventa e "
                             "Nove Centavos"}));

TEST(ValorExtenso, NeverLeavesAStrayBlankOrComma) {
    // 37 shares no factor with 1000, so the last three digits run through all their combinations,
    // and as 37 * 27027 = 999999 the loop also reaches the top value.
    for (int n = 0; n <= 999999; n += 37) {
        for (double cents : {0.0, 0.01, 0.5}) {
            const QString words = Valor_Extenso(n + cents);
            ASSERT_FALSE(words.contains("  ") || words.contains(',') || words.startsWith(' ') ||
                         words.endsWith(' '))
                << n + cents << " " << words.toStdString();
        }
    }
}

TEST(ValorExtenso, OutsideTheRangeTellsAndGivesNothing) {
    const QString expected = QString::fromUtf8(
        "O valor está fora do intervalo permitido.O número deve ser maior ou igual a zero e menor que "
        "999.999,99. Se não for corrigido o número não será escrito por extenso.");
    // 999999.996 lies below one million but rounds up to it in cents, so it is refused, while
    // 999999.99 is accepted above. 1e300 fits no integer type, so the range has to be tested
    // before any conversion.
    for (double amount : {-0.01, 1000000.0, 999999.996, 1e300}) {
        NoticeRecorder recorder;
        EXPECT_EQ(Valor_Extenso(amount), "") << amount;
        EXPECT_EQ(Numero_Extenso(amount), "") << amount;
        // One notice from each of the two calls; the recorder is new for each amount. ASSERT keeps
        // the indexing below from reading an empty vector.
        ASSERT_EQ(recorder.notices.size(), 2u) << amount;
        EXPECT_EQ(recorder.notices[0].first, expected);
        EXPECT_EQ(recorder.notices[0].second, RoutineNotice::Plain);
    }
}

TEST(NumeroExtenso, WritesWithoutCurrency) {
    // Without currency words the cents read like a plain number, so 0.01 and 1 both give "Um".
    const std::pair<double, const char*> cases[] = {{12.5, "Doze e Cinquenta"},
                                                    {1, "Um"},
                                                    {15, "Quinze"},
                                                    {2000, "Dois Mil"},
                                                    {2025, "Dois Mil e Vinte e Cinco"},
                                                    {1250, "Um Mil Duzentos e Cinquenta"},
                                                    {0.01, "Um"},
                                                    {0, ""}};
    for (const auto& [number, words] : cases)
        EXPECT_EQ(Numero_Extenso(number), words) << number;
}

// ---- Tax numbers and e-mail ----

TEST(ValidaCPF, ChecksTheCheckDigits) {
    // For 529982247 the weights 10 to 2 add up to 295, remainder 9 by 11, so the first digit is 11
    // - 9 = 2. With that digit and weights 11 to 2 the sum is 347, remainder 6, giving 5. Outer
    // blanks and the usual punctuation are accepted, inner blanks are not, and text after the
    // eleventh digit is ignored. Equal digits such as 11111111111 pass, as only the arithmetic
    // counts.
    const std::pair<const char*, bool> cases[] = {{"529.982.247-25", true},
                                                  {"52998224725", true},
                                                  {" 529.982.247-25 ", true},
                                                  {"123.456.789-09", true},
                                                  {"11111111111", true},
                                                  // Remainders 0 and 1 give digit 0, 10 gives 1.
                                                  {"100.000.006-04", true},
                                                  {"100.000.006-14", false},
                                                  {"100.000.001-08", true},
                                                  {"100.000.028-10", true},
                                                  {"100.000.037-00", true},
                                                  {"100.000.037-01", false},
                                                  {"52998224725XYZ", true},
                                                  {"529.982.247-24", false},
                                                  {"529.982.247-15", false},
                                                  {"529 982 247 25", false},
                                                  {"5299822472", false},
                                                  {"", false},
                                                  {"abc", false}};
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(Valida_CPF(text), valid) << text;
}

TEST(ValidaCNPJ, ChecksTheCheckDigits) {
    // For 112223330001 the weights 5 to 2 and then 9 to 2 add up to 102, remainder 3 by 11, so the
    // first digit is 8. With it, and weights starting at 6, the sum is 120, remainder 10, giving
    // 1.
    const std::pair<const char*, bool> cases[] = {
        {"11.222.333/0001-81", true},
        {"11222333000181", true},
        {" 00.000.000/0001-91 ", true},
        {"11.222.333/0001-82", false},
        {"11.222.333/0001-71", false},
        {"11 222 333 0001 81", false},
        {"1122233300018", false},
        {"", false},
        // Remainder 1 gives digit 0 (first digit, then second); remainder 10 gives 1 (above).
        {"11.222.333/0014-04", true},
        {"11.222.333/0014-14", false},
        {"11.222.333/0018-20", true},
        {"11.222.333/0018-21", false},
        {"ab.cde.fgh/ijkl-mn", false}};
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(Valida_CNPJ(text), valid) << text;
}

TEST(ValidaEmail, AppliesTheSyntaxRules) {
    // Empty text counts as valid, so a caller that needs an address must test for that itself.
    // Point, hyphen and underscore may stand inside the name but not at its start or next to the
    // @. A domain may not begin with the label "com", though "comercial" is fine and "com" may
    // stand before the @. Two addresses in one text are refused.
    const std::pair<const char*, bool> cases[] = {{"", true},
                                                  {"fulano@empresa.com.br", true},
                                                  {"a@comercial.com.br", true},
                                                  {"FULANO.SILVA@EMPRESA.COM", true},
                                                  {"a-b_c@x.com", true},
                                                  {"com@x.com", true},
                                                  {"fulano", false},
                                                  {"fulano@empresa", false},
                                                  {"@empresa.com", false},
                                                  {"fulano@", false},
                                                  {"fulano.@empresa.com", false},
                                                  {"fulano@.empresa.com", false},
                                                  {"a.b.@x.com", false},
                                                  {"a.b@.x.com", false},
                                                  {"ful..ano@x.com", false},
                                                  {"fulano@x.com.", false},
                                                  {"a@b@c.com", false},
                                                  {"fulano@com.br", false},
                                                  {"FULANO@COM.BR", false},
                                                  {"a.b@com", false},
                                                  {".fulano@x.com", false},
                                                  {"_fulano@x.com", false},
                                                  {"-fulano@x.com", false},
                                                  {"fu lano@x.com", false},
                                                  {"fulano#@x.com", false},
                                                  {"conceição@x.com", false},
                                                  {"fulano@x.com;b@y.com", false},
                                                  {"a-@x.com", false},
                                                  {"a@-x.com", false},
                                                  {"a_@x.com", false},
                                                  {"a@_x.com", false}};
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(Valida_Email(QString::fromUtf8(text)), valid) << text;
}
