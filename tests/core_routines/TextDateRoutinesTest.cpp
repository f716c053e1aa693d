/*
 * Pins the results of free routines that scramble and digest text, pad and clean it, and work with
 * dates and times. Many cases are plain calls with literal results and need no order among them.
 * Others depend on process-wide state (the C locale, the clock, the regional date format, the
 * holiday lookup), which they replace through objects tied to a scope. The form of a result
 * matters as much as its value, since several routines return numbers or even error messages as
 * text.
 */
#include "Cp1252.h"
#include "FixedClock.h"
#include "NoticeRecorder.h"
#include "RegionalDateFormat.h"
#include "RotinasU.h"
#include "ScopedState.h"

#include <QFile>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include <set>
#include <stdexcept>

// ---- Scrambling and digest ----

TEST(Criptografa, KnownOutputs) {
    // key 1000 = 0x03E8: 'A' ^ 0x03 = 'B'; key = (1000 + 0x42) * 3 + 7 = 0x0C85: 'B' ^ 0x0C = 'N'.
    EXPECT_EQ(Criptografa("AB", 1000, 3, 7), "BN");
    // key 0xC1A5: 'S' (0x53) ^ 0xC1 = 0x92; the key wraps at 16 bits from there on.
    EXPECT_EQ(os::cp1252::encode(Criptografa(QString::fromUtf8("Sénha€"), 0xC1A5, 52845, 22719)),
              QByteArray::fromHex("92a5f0099639"));
    EXPECT_EQ(Criptografa("", 1, 2, 3), "");
}

TEST(Criptografa, DescriptografaRestoresTheText) {
    // Bytes 1 to 255 make a text of 255 characters, exactly the longest length the routines
    // accept.
    QString everyByte;
    for (int b = 1; b < 256; ++b)
        everyByte += os::cp1252::charOf(static_cast<unsigned char>(b));
    const QString texts[] = {"senha", QString::fromUtf8("Ação é € „x”"), everyByte, QString(255, 'z')};
    // Each row is start key, multiplier and increment. The largest values force the running key to
    // wrap at 16 bits, and the reverse routine must wrap alike to stay in step.
    const quint16 params[][3] = {{0, 0, 0}, {1000, 3, 7}, {0xC1A5, 52845, 22719}, {65535, 65535, 65535}};
    for (const QString& text : texts) {
        for (const auto& p : params) {
            const QString scrambled = Criptografa(text, p[0], p[1], p[2]);
            EXPECT_EQ(scrambled.size(), text.size());
            // Every character must survive the trip to the stored bytes.
            EXPECT_EQ(os::cp1252::decode(os::cp1252::encode(scrambled)), scrambled);
            // The reverse needs the same three numbers and rebuilds the key from the scrambled
            // characters: in the worked example above the key takes in 0x42, the output, not 'A'.
            EXPECT_EQ(Descriptografa(scrambled, p[0], p[1], p[2]), text) << p[0];
        }
    }
}

TEST(Criptografa, RefusesTextsLongerThan255) {
    // 256 is the first refused length, as 255 passes in the round trip above. Both directions
    // throw rather than cut the text.
    EXPECT_THROW(Criptografa(QString(256, 'a'), 1, 2, 3), std::length_error);
    EXPECT_THROW(Descriptografa(QString(256, 'a'), 1, 2, 3), std::length_error);
}

TEST(CalculaMD5, UpperHexOfTheTrimmedWindows1252Bytes) {
    struct Case {
        QString text;
        QString md5;
        QString stored;
    };
    // The stored form is the same digest in lower case without its last two digits. Trimming comes
    // before hashing and takes tabs and line ends too, so the third row is the digest of plain
    // ABC.
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E", "d41d8cd98f00b204e9800998ecf842"},
        {"   ", "D41D8CD98F00B204E9800998ECF8427E", "d41d8cd98f00b204e9800998ecf842"},
        {"\t ABC\r\n", "902FBDD2B1DF0C4F70B4A5D23525E932", "902fbdd2b1df0c4f70b4a5d23525e9"},
        // One byte per accented letter, not UTF-8's two (0d8b86d4...).
        {QString::fromUtf8("AÇÃO"), "E0C67102FEA0B86F6CAB71744B625AAD", "e0c67102fea0b86f6cab71744b625a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Calcula_MD5(c.text), c.md5);
        EXPECT_EQ(Senha_Digest(c.text), c.stored);
    }
}

TEST(SenhaDigest, First30LowerHexDigitsOfTheTrimmedWindows1252Bytes) {
    EXPECT_EQ(Senha_Digest("senha"), "e8d95a51f3af4a3b134bf6bb680a21");
    EXPECT_EQ(Senha_Digest(QString::fromUtf8("  Ação\t")), "daf4aafc372034ac811a65ef08fb86");
    EXPECT_NE(Senha_Digest("SENHA"), Senha_Digest("senha"));
}

// ---- Text ----

TEST(CompletaString, PadsToTheLength) {
    struct Case {
        const char* pad;
        const char* value;
        int length;
        bool left;
        const char* expected;
    };
    // The flag picks the side: true pads on the left, false on the right. The pad is added whole
    // until the length is reached, so it can overshoot: x grows to xab (3), still short of 4, then
    // to xabab (5). A value already long enough comes back uncut, and an empty pad must return the
    // value, as repeated adding would not end.
    const Case cases[] = {{"0", "5", 2, true, "05"},      {"0", "15", 2, true, "15"},
                          {"0", "123", 2, true, "123"},   {"*", "1", 3, false, "1**"},
                          {"ab", "x", 4, false, "xabab"}, {"0", "", 6, true, ""},
                          {"", "12", 5, true, "12"},      {"", "12", 5, false, "12"}};
    for (const Case& c : cases)
        EXPECT_EQ(Completa_String(c.pad, c.value, c.length, c.left), c.expected) << c.value << "/" << c.pad;
}

TEST(RetiraCaracteres, UpperCasesTrimsAndStrips) {
    // The second argument is a set of single characters, not a piece of text. Trimming touches
    // just the ends, so an inner space stays unless it is in the set.
    EXPECT_EQ(Retira_Caracteres(" 12.345.678/0001-90\t", "./-"), "12345678000190");
    EXPECT_EQ(Retira_Caracteres(QString::fromUtf8("  ação ltda "), ""), QString::fromUtf8("AÇÃO LTDA"));
    EXPECT_EQ(Retira_Caracteres("a-b-c", "-"), "ABC");
}

TEST(TextoPChar, GivesAZeroTerminatedBuffer) {
    const QByteArray buffer = Texto_PChar("abc");
    EXPECT_STREQ(buffer.constData(), "abc");
}

TEST(TextoPChar, AccentsKeepTheBytesAStartedProgramReadsUnderAnyLocale) {
    // The buffer goes to the command line of another program, which Qt writes in UTF-8 on Linux.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The restore is set up before the locale changes, so a failed ASSERT, which returns at once,
    // still puts it back. The name was copied because setlocale may overwrite the text it
    // returned.
    const ScopeExit restore([previous] { std::setlocale(LC_ALL, previous.c_str()); });
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const QString text = QString::fromUtf8("Ação São João");
    const QByteArray buffer = Texto_PChar(text);
    EXPECT_EQ(buffer, QByteArray("A\xC3\xA7\xC3\xA3o S\xC3\xA3o Jo\xC3\xA3o"));
    EXPECT_EQ(buffer, QFile::encodeName(text));
    EXPECT_EQ(buffer.constData()[buffer.size()], '\0');
}

TEST(DataSQL, WritesMonthFirst) {
    EXPECT_EQ(Data_SQL(QDate(2024, 3, 5)), "03/05/2024");
    EXPECT_EQ(Data_SQL(QDate(1999, 12, 31)), "12/31/1999");
    // An invalid date is written as 30 December 1899, not as an empty text, so a caller that needs
    // a null must test the date first.
    EXPECT_EQ(Data_SQL(QDate()), "12/30/1899");
}

TEST(VersaoArquivo, IsTheVersionTheProgramIsBuiltWith) {
    // The build's version with its missing parts as zeros: "1.0.0" is "1.0.0.0".
    QStringList parts = QString::fromLatin1(VELK_PROJECT_VERSION).split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    EXPECT_EQ(Versao_Arquivo("VELKORA.exe"), parts.join(u'.'));
    EXPECT_EQ(Versao_Arquivo("VELKORA.exe").left(3), parts[0] + u'.' + parts[1]);
}

// ---- Dates and times ----

TEST(DateNames, MonthsAndWeekdays) {
    const char* months[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                            "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(Mes_Extenso(QDate(2024, m, 28)), QString::fromUtf8(months[m - 1]));

    const char* days[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    for (int i = 0; i < 7; ++i) {
        const QDate date(2024, 6, 16 + i); // 16/06/2024 is a Sunday
        EXPECT_EQ(Dia_Semana(date), QString::fromUtf8(days[i]));
        // Numbering starts at 0 for Sunday, unlike QDate::dayOfWeek(), where Monday is 1 and
        // Sunday 7, and the result is text.
        EXPECT_EQ(Num_Dia_Semana(date), QString::number(i));
    }
}

TEST(MonthRoutines, LastAndFirstDay) {
    EXPECT_EQ(Ultimo_Dia_Mes(QDate(2024, 2, 10)), "29");
    EXPECT_EQ(Ultimo_Dia_Mes(QDate(2023, 2, 10)), "28");
    EXPECT_EQ(Ultimo_Dia_Mes(QDate(2024, 12, 1)), "31");
    EXPECT_EQ(Ultimo_Dia_Mes(QDate(2024, 4, 30)), "30");
    EXPECT_EQ(Primeiro_Dia_Mes(QDate(2024, 2, 29)), QDate(2024, 2, 1));
    EXPECT_EQ(Ano_Data(QDate(2031, 7, 4)), 2031);
}

TEST(MonthRoutines, StepsClampToTheLastDayOfTheMonth) {
    EXPECT_EQ(Proximo_Mes(QDate(2024, 12, 15)), QDate(2025, 1, 15));
    EXPECT_EQ(Mes_Anterior(QDate(2025, 1, 15)), QDate(2024, 12, 15));
    // February 2024 has no 31st, so the step lands on the 29th. The lost days are not remembered:
    // a later step starts from 29.
    EXPECT_EQ(Proximo_Mes(QDate(2024, 1, 31)), QDate(2024, 2, 29));
    EXPECT_EQ(Mes_Anterior(QDate(2023, 3, 31)), QDate(2023, 2, 28));
    EXPECT_EQ(Proximo_Mes(QDate(2024, 3, 1)), QDate(2024, 4, 1));
    EXPECT_EQ(Proximo_Ano(QDate(2024, 2, 29)), QDate(2025, 2, 28));
    EXPECT_EQ(Ano_Anterior(QDate(2024, 2, 29)), QDate(2023, 2, 28));
    EXPECT_EQ(Ano_Anterior(QDate(2024, 5, 1)), QDate(2023, 5, 1));
}

TEST(DiasEntre, WholeDaysAsText) {
    // Equal dates give an empty text, not 0, which a caller converting the result to a number has
    // to handle.
    EXPECT_EQ(Dias_Entre(QDate(2024, 5, 1), QDate(2024, 5, 1)), "");
    EXPECT_EQ(Dias_Entre(QDate(2024, 5, 1), QDate(2024, 5, 2)), "1");
    // 31 days reach 31 January, 29 more reach 29 February and one more 1 March, which makes 61.
    EXPECT_EQ(Dias_Entre(QDate(2023, 12, 31), QDate(2024, 3, 1)), "61");
    // Dates in the wrong order do not throw: the message itself is the return value and must not
    // be taken for a count.
    EXPECT_EQ(Dias_Entre(QDate(2024, 5, 2), QDate(2024, 5, 1)),
              QString::fromUtf8("A data data atual não pode ser menor que a data inicial"));
}

TEST(DiferencaHoras, ElapsedTimeAlsoAcrossMidnight) {
    // An end earlier than the start is taken to lie on the next day: 22:00 to 01:00 is 2 hours to
    // midnight plus 1. Equal times give zero, not 24 hours, so a full day cannot be expressed.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"08:00", "17:30", "09:30:00"},       {"22:00", "01:00", "03:00:00"},
        {"9:00", "10:00", "01:00:00"},        {"10:00", "10:00", "00:00:00"},
        {"23:59:59", "00:00:00", "00:00:01"}, {"12:00:30", "12:01:00", "00:00:30"}};
    for (const auto& [start, end, expected] : cases)
        EXPECT_EQ(Diferenca_Horas(start, end), expected) << start << " " << end;
    EXPECT_THROW(Diferenca_Horas("25:00", "10:00"), std::invalid_argument);
    EXPECT_THROW(Diferenca_Horas("10:00", "abc"), std::invalid_argument);
}

TEST(HoraMinutos, HoursAndMinutesAsMinutes) {
    // 8 * 60 + 30 = 510. Seconds are accepted but dropped without rounding, so 45 of them still
    // give 0.
    EXPECT_EQ(Hora_Minutos("08:30"), 510);
    EXPECT_EQ(Hora_Minutos("23:59"), 1439);
    EXPECT_EQ(Hora_Minutos("00:00:45"), 0);
    EXPECT_THROW(Hora_Minutos("ab:cd"), std::invalid_argument);
    EXPECT_THROW(Hora_Minutos(""), std::invalid_argument);
}

TEST(SubtraiSegundos, GoesBackAcrossDays) {
    const QDateTime moment(QDate(2024, 3, 1), QTime(0, 0, 30));
    EXPECT_EQ(Subtrai_Segundos(moment, 60), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 30)));
    EXPECT_EQ(Subtrai_Segundos(moment, 86400), QDateTime(QDate(2024, 2, 29), QTime(0, 0, 30)));
    EXPECT_EQ(Subtrai_Segundos(moment, 0), moment);
}

TEST(CalculaIdade, YearsThenMonthsThenDays) {
    // The results match a walk back from the later date: years, then months, then days, without
    // passing the earlier date. From 28/02/2025 a full year would pass 29/02/2024, so it is 11
    // months to 28/03/2024 and 28 days more. From 31/03/2024 one month back is clamped to 29/02,
    // leaving no days, while counting forward would leave two. Dates in the wrong order give
    // zeros.
    const std::tuple<QDate, QDate, AgeSpan> cases[] = {{QDate(2024, 6, 15), QDate(2000, 3, 10), {24, 3, 5}},
                                                       {QDate(2024, 3, 31), QDate(2024, 2, 29), {0, 1, 0}},
                                                       {QDate(2024, 3, 10), QDate(2000, 3, 10), {24, 0, 0}},
                                                       {QDate(2024, 3, 31), QDate(2024, 1, 30), {0, 2, 1}},
                                                       {QDate(2025, 3, 1), QDate(2024, 2, 29), {1, 0, 1}},
                                                       {QDate(2025, 2, 28), QDate(2024, 2, 29), {0, 11, 28}},
                                                       {QDate(2024, 1, 5), QDate(2023, 12, 20), {0, 0, 16}},
                                                       {QDate(2024, 5, 1), QDate(2024, 5, 1), {0, 0, 0}},
                                                       {QDate(2024, 5, 1), QDate(2024, 6, 1), {0, 0, 0}}};
    for (const auto& [later, earlier, age] : cases) {
        const AgeSpan got = Calcula_Idade(later, earlier);
        EXPECT_EQ(got, age) << later.toString("dd/MM/yyyy").toStdString() << " - "
                            << earlier.toString("dd/MM/yyyy").toStdString() << ": " << got.years << "y "
                            << got.months << "m " << got.days << "d";
    }
}

TEST(ConverteFormatoData, RearrangesByPosition) {
    NoticeRecorder recorder;
    EXPECT_EQ(Converte_Formato_Data("05/03/2024", "DD/MM/AAAA", "MM/DD/AAAA"), "03/05/2024");
    EXPECT_EQ(Converte_Formato_Data("03/05/2024", "MM/DD/AAAA", "AAAA/MM/DD"), "2024/03/05");
    // Fields are cut out by position and the input's separators are not compared, so this text
    // passes as AAAA/MM/DD, loses its time and comes out with slashes.
    EXPECT_EQ(Converte_Formato_Data("2024-03-05T10:00:00", "AAAA/MM/DD", "DD/MM/AAAA"), "05/03/2024");
    EXPECT_EQ(Converte_Formato_Data("05/03/2024", "DD/MM/AAAA", "DD/MM/AAAA"), "05/03/2024");
    EXPECT_TRUE(recorder.notices.empty());
}

TEST(ConverteFormatoData, AnotherFormatTellsAndGivesToday) {
    // The fallback is today's date in the regional format, so clock and format are both pinned;
    // otherwise the expected text would change with the day and the machine.
    os::FixedClock clock(QDateTime(QDate(2024, 6, 5), QTime(10, 0)));
    struct DateFormat {
        DateFormat() { os::RegionalDateFormat::setOverride("dd/MM/yyyy"); }
        // Runs even when an ASSERT below leaves the test early, so the override does not reach
        // other tests.
        ~DateFormat() { os::RegionalDateFormat::reset(); }
    } dateFormat;
    const QString today = "05/06/2024";
    {
        NoticeRecorder recorder;
        // Layout names are matched by exact case. The returned date looks like a normal result, so
        // the notice is what tells a caller of the failure.
        EXPECT_EQ(Converte_Formato_Data("05/03/2024", "dd/mm/aaaa", "MM/DD/AAAA"), today);
        ASSERT_EQ(recorder.notices.size(), 1u);
        EXPECT_EQ(
            recorder.notices[0].first,
            QString::fromUtf8("Formato original da data errado. A própria data do sistema foi retornada."));
        EXPECT_EQ(recorder.notices[0].second, RoutineNotice::Error);
    }
    {
        NoticeRecorder recorder;
        EXPECT_EQ(Converte_Formato_Data("05/03/2024", "DD/MM/AAAA", "YYYY-MM-DD"), today);
        ASSERT_EQ(recorder.notices.size(), 1u);
        EXPECT_EQ(
            recorder.notices[0].first,
            QString::fromUtf8("Formato destino da data errado. A própria data do sistema foi retornada."));
    }
}

TEST(EhFeriado, AsksTheHolidayLookup) {
    const std::set<QDate> holidays = {QDate(2024, 12, 25), QDate(2025, 1, 1)};
    const HolidayLookup lookup = [&](const QDate& d) { return holidays.count(d) > 0; };
    EXPECT_TRUE(Eh_Feriado(QDate(2024, 12, 25), lookup));
    EXPECT_FALSE(Eh_Feriado(QDate(2024, 12, 24), lookup));

    // Without a second argument the routine asks the installed lookup. The lambda holds the set by
    // reference, so the set must outlive the installation, which is declared last for that reason.
    const ScopedInstall<HolidayLookup> installed(setHolidayLookup, lookup);
    EXPECT_TRUE(Eh_Feriado(QDate(2025, 1, 1)));
    EXPECT_FALSE(Eh_Feriado(QDate(2025, 1, 2)));
}

TEST(EhFeriado, WithoutALookupIsAnError) {
    // Installing an empty function keeps the case independent of any lookup set before. Throwing,
    // instead of answering false, keeps a missing setup from passing for a working day.
    const ScopedInstall<HolidayLookup> none(setHolidayLookup, HolidayLookup{});
    EXPECT_THROW(Eh_Feriado(QDate(2024, 12, 25)), std::logic_error);
    EXPECT_THROW(Eh_Feriado(QDate(2024, 12, 25), HolidayLookup{}), std::logic_error);
}
