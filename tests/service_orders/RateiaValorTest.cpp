#include "RateiaValorU.h"
#include "TestTexts.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Lines keyed 1, 2, 3... from their values before discount ("33,33 33,33 33,34").
QList<RateioLinha> linesOf(const QString& values) {
    QList<RateioLinha> lines;
    qint64 key = 0;
    for (const QString& v : values.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        lines.append({++key, m(v)});
    return lines;
}

QString sharesOf(const RateioResultado& r) {
    QStringList out;
    for (const RateioParte& p : r.partes)
        out << p.valor.toString(2);
    return out.join(QLatin1Char(' '));
}

} // namespace

TEST(RateiaValorTest, SpreadsOverTheLines) {
    struct Case {
        const char* word;
        const char* lines;
        const char* total;
        const char* value;
        const char* expected;
    } cases[] = {
        // in proportion, rounding left on the last line
        {"vldesc_serv", "33,33 33,33 33,34", "100,00", "10,00", "3,33 3,33 3,34"},
        {"vldesc_prod", "1,00 1,00 1,00", "3,00", "0,02", "0,01 0,01 0,00"},
        // one line takes it all, above its value too for freight
        {"vlfrete", "10,00", "10,00", "50,00", "50,00"},
        {"vldesc", "10,00", "10,00", "10,00", "10,00"},
        // zero clears every line
        {"vlseguro", "5,00 7,00 9,00", "21,00", "0", "0,00 0,00 0,00"},
        // a discount equal to the total
        {"vldesc", "10,00 20,00 0,01", "30,01", "30,01", "10,00 20,00 0,01"},
        // freight above the total, still in proportion
        {"vlfrete", "10,00 30,00", "40,00", "44,00", "11,00 33,00"},
        {"vloutras", "10,00 10,00 20,00", "40,00", "60,00", "15,00 15,00 30,00"},
        // no cap per line for expenses: the last line takes more than it is worth
        {"vlfrete", "90,00 10,00", "100,00", "150,00", "135,00 15,00"},
        {"vlfrete", "0,00 0,00", "0", "10,00", "5,00 5,00"},
        // shares rounding up: the excess is taken back from the end
        {"vldesc_serv", "1,00 1,00 1,00 1,00", "4,00", "0,02", "0,01 0,01 0,00 0,00"},
        {"vlfrete", "1,00 1,00 1,00 1,00 1,00 1,00", "6,00", "0,03", "0,01 0,01 0,01 0,00 0,00 0,00"},
        // nothing to measure against: equal parts
        {"vlfrete", "5,00 7,00 9,00", "0", "10,00", "3,33 3,33 3,34"},
        {"vldesc_prod", "0,00 0,00", "0", "0", "0,00 0,00"},
        // a discount remainder never passes a line's value: the first line, counted backwards, that can
        // take it whole, otherwise split backwards
        {"vldesc_serv", "10,00 1,00 1,00 0,01", "12,01", "11,93", "9,95 0,99 0,99 0,00"},
        {"vldesc_serv", "1,00 1,00 1,00 0,01", "3,01", "2,99", "0,99 0,99 1,00 0,01"},
        // a freight remainder skips a last line worth nothing
        {"vlfrete", "1,00 1,00 1,00 0,00", "3,00", "0,04", "0,01 0,01 0,02 0,00"},
        // the amount is spread in cents
        {"vlfrete", "1,00 1,00", "2,00", "10,005", "5,01 5,00"},
    };
    for (const Case& c : cases) {
        const QList<RateioLinha> lines = linesOf(QString::fromUtf8(c.lines));
        const RateioResultado res = Rateia_Valor(QString::fromLatin1(c.word), m(QString::fromUtf8(c.value)),
                                                 m(QString::fromUtf8(c.total)), lines);
        ASSERT_EQ(res.status, RateioStatus::Feito) << c.word << " " << c.lines << " V " << c.value;
        EXPECT_EQ(sharesOf(res).toStdString(), c.expected) << c.word << " " << c.lines << " V " << c.value;
        ASSERT_EQ(res.partes.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i)
            EXPECT_EQ(res.partes[i].chave, lines[i].chave);
    }
}

TEST(RateiaValorTest, RefusesADiscountAboveTheTotalAndIgnoresUnknownWords) {
    const QList<RateioLinha> lines = linesOf(QStringLiteral("10,00 20,00"));
    for (const char* word : {"vldesc_serv", "vldesc_prod", "vldesc"}) {
        EXPECT_EQ(Rateia_Valor(QString::fromLatin1(word), m(QStringLiteral("30,01")),
                               m(QStringLiteral("30,00")), lines)
                      .status,
                  RateioStatus::AcimaDoTotal)
            << word;
        // nothing to measure against
        EXPECT_EQ(
            Rateia_Valor(QString::fromLatin1(word), m(QStringLiteral("0,01")), db::Money(), lines).status,
            RateioStatus::AcimaDoTotal)
            << word;
        // a header total above what the lines hold
        EXPECT_EQ(Rateia_Valor(QString::fromLatin1(word), m(QStringLiteral("35,00")),
                               m(QStringLiteral("40,00")), lines)
                      .status,
                  RateioStatus::AcimaDoTotal)
            << word;
    }
    const RateioResultado refused =
        Rateia_Valor(QStringLiteral("vldesc"), m(QStringLiteral("30,01")), m(QStringLiteral("30,00")), lines);
    EXPECT_TRUE(refused.partes.isEmpty());
    for (const char* word : {"vlfrete", "vlseguro", "vloutras"})
        EXPECT_EQ(Rateia_Valor(QString::fromLatin1(word), m(QStringLiteral("30,01")),
                               m(QStringLiteral("30,00")), lines)
                      .status,
                  RateioStatus::Feito)
            << word;
    for (const char* word : {"", "VLDESC", "vl_desc", "vldesc_serv "}) {
        const RateioResultado r = Rateia_Valor(QString::fromLatin1(word), m(QStringLiteral("1,00")),
                                               m(QStringLiteral("30,00")), lines);
        EXPECT_EQ(r.status, RateioStatus::PalavraIgnorada) << word;
        EXPECT_TRUE(r.partes.isEmpty()) << word;
    }
}

// Over a sweep of line sets and amounts: the shares add up to V, none below zero, and no discount share
// above its line's value before discount.
TEST(RateiaValorTest, SharesAlwaysAddUpToTheAmount) {
    const char* lineSets[] = {"0,01 0,01 0,01",
                              "1,00 1,00 1,00 0,01",
                              "10,00 1,00 1,00 0,01",
                              "0,01 99,99",
                              "7,77 0,03 12,34 0,01 5,55",
                              "0,00 3,00 0,00",
                              "1,00 1,00 1,00 1,00 1,00 1,00 1,00"};
    for (const char* set : lineSets) {
        const QList<RateioLinha> lines = linesOf(QString::fromLatin1(set));
        db::Money total;
        for (const RateioLinha& l : lines)
            total += l.vlSemDesc;
        for (const char* word : {"vldesc", "vlfrete"}) {
            const bool discount = QByteArray(word) == "vldesc";
            const qint64 top = discount ? total.units() / 100 : total.units() / 100 * 3 + 7;
            for (qint64 cents = 0; cents <= top; ++cents) {
                const db::Money v = db::Money::fromScaled(cents, -2);
                const RateioResultado r = Rateia_Valor(QString::fromLatin1(word), v, total, lines);
                ASSERT_EQ(r.status, RateioStatus::Feito) << set << " V " << v.toString(2).toStdString();
                db::Money sum;
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const db::Money share = r.partes[i].valor;
                    sum += share;
                    EXPECT_GE(share, db::Money()) << set << " V " << v.toString(2).toStdString();
                    if (discount)
                        EXPECT_LE(share, lines[i].vlSemDesc) << set << " V " << v.toString(2).toStdString();
                    EXPECT_EQ(share, share.rounded(2));
                }
                EXPECT_EQ(sum, v) << word << " " << set << " V " << v.toString(2).toStdString();
            }
        }
    }
}
