/*
 * Converts, checks and formats values for the rest of the program: rounding, amounts in words,
 * document check digits, scrambled text, dates and the splitting of an amount over lines. The
 * functions are free-standing and depend on their arguments, apart from two replaceable hooks held
 * in function-local statics, one for notices and one for the holiday lookup. Bad input is answered
 * in one of three ways: an exception, an empty result, or a notice sent through notify followed by
 * a fallback value. Amounts in words pass as whole cents into inWords, which builds the text from
 * groups of three digits. The holiday lookup has to be installed before the one-argument
 * Eh_Feriado is called.
 */
#include "RotinasU.h"

#include "Cp1252.h"
#include "RegionalDateFormat.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A static inside a function exists from its first use, so the handler can be set during start-up
// whatever order the source files are initialised in. holidayLookup works the same way.
RoutineNoticeHandler& noticeHandler() {
    static RoutineNoticeHandler handler;
    return handler;
}

HolidayLookup& holidayLookup() {
    static HolidayLookup lookup;
    return lookup;
}

// An installed handler takes the notice alone and nothing else is shown. Callers carry on after
// this returns, so each of them still has to supply its own fallback value.
void notify(const QString& text, RoutineNotice kind) {
    if (noticeHandler()) {
        noticeHandler()(text, kind);
        return;
    }
    // Message boxes need a QApplication. A console program or one without an application object
    // gets the text in the log instead.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (kind == RoutineNotice::Error)
            QMessageBox::critical(nullptr, QStringLiteral("Erro"), text);
        else
            QMessageBox::information(nullptr, QApplication::applicationName(), text);
    } else {
        qWarning("%s", qPrintable(text));
    }
}

// Leading and trailing characters up to the blank (controls included) removed.
QString trimBlanks(const QString& text) {
    // QString::trimmed would also remove a no-break space (0xA0) and would keep controls that are
    // not white space, such as 0x01. Here the limit is the code 0x20 alone.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// QChar::isDigit also accepts the digits of other scripts, for which the subtraction in digitAt
// would give wrong numbers.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Text longer than count passes, as only its first count characters are looked at. It must come
// before digitAt, which checks neither the index nor the character.
bool beginsWithDigits(const QString& text, int count) {
    if (text.size() < count) return false;
    for (int i = 0; i < count; ++i)
        if (!isAsciiDigit(text.at(i))) return false;
    return true;
}

int digitAt(const QString& text, int i) {
    return text.at(i).unicode() - '0';
}

// Removes every occurrence of each listed character, with upper and lower case kept apart.
QString removeChars(QString text, const QString& characters) {
    for (QChar c : characters)
        text.remove(c);
    return text;
}

// ---- RoundN ----

double roundDecimal(double value, int decimals) {
    // Shortest text that reads back as this double: the decimal value the user sees.
    char buf[64];
    // Works on the decimal digits because the binary value can lie just below the number shown:
    // 2.675 is stored as slightly less, yet has to round to 2.68. The value must be finite and not
    // zero, which RoundN ensures; the text of an infinity has no exponent to find. The sign is put
    // back at the end, so halves round away from zero.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const auto ePos = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (text[i] != '.') digits += text[i];
    const int exponent = std::atoi(text.c_str() + ePos + 1);

    // value = 0.d1d2d3... x 10^(exponent + 1); keep the digits before the rounding position.
    const int keep = exponent + 1 + decimals;
    // No digit lies beyond the rounding position, so the value goes back unchanged. For 2.675 with
    // 2 decimals the digits are 2675, the exponent is 0 and keep is 3, so the last 5 decides.
    if (keep >= static_cast<int>(digits.size())) return value;
    // The first digit lies at least one place to the right of the deciding one: 0.006 with 1
    // decimal gives keep -1 and can only become zero.
    if (keep < 0) return 0.0;

    std::string kept = digits.substr(0, static_cast<std::size_t>(keep));
    if (digits[static_cast<std::size_t>(keep)] >= '5') {
        // Carries the increment leftwards through the nines: 9.995 with 2 decimals keeps 999,
        // which turns into 000.
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<std::size_t>(i)] == '9') {
                kept[static_cast<std::size_t>(i)] = '0';
            } else {
                ++kept[static_cast<std::size_t>(i)];
                break;
            }
        }
        // The carry ran off the left end, so a new leading digit is needed: 000 becomes 1000, read
        // as 1000e-2 = 10. It also covers keep 0, where 0.06 with 1 decimal has no kept digits and
        // becomes 1e-1 = 0.1.
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    if (kept.empty()) return 0.0;
    // The kept digits are an integer scaled by 10^(exponent + 1 - keep) = 10^-decimals.
    const std::string rounded = kept + "e" + std::to_string(-decimals);
    // from_chars ignores the locale, so the text is read the same way whatever decimal separator
    // is in force.
    double magnitude = 0.0;
    std::from_chars(rounded.data(), rounded.data() + rounded.size(), magnitude);
    // Returns a plain zero, so that a negative value never comes back as -0.
    if (magnitude == 0.0) return 0.0;
    return value < 0 ? -magnitude : magnitude;
}

// ---- Amounts in words ----

const char* const kUnits[] = {"", "Um", "Dois", "Tres", "Quatro", "Cinco", "Seis", "Sete", "Oito", "Nove"};
// Indexed by the units digit. Entry 0 stays empty because ten itself comes from kTens.
const char* const kTeens[] = {"",       "Onze",      "Doze",      "Treze",   "Quatorze",
                              "Quinze", "Dezesseis", "Dezessete", "Dezoito", "Dezenove"};
const char* const kTens[] = {"",          "Dez",      "Vinte",   "Trinta",  "Quarenta",
                             "Cinquenta", "Sessenta", "Setenta", "Oitenta", "Noventa"};
const char* const kHundreds[] = {"",           "Cento",      "Duzentos",   "Trezentos",  "Quatrocentos",
                                 "Quinhentos", "Seiscentos", "Setecentos", "Oitocentos", "Novecentos"};

// Spells a group from 0 to 999, the range the tables can serve. Zero gives an empty text, which
// inWords uses to tell that a group is absent. 115 gives "Cento e Quinze".
QString groupWords(int group) {
    const int a = group / 100;
    const int b = group / 10 % 10;
    const int c = group % 10;
    QString tens;
    QString units;
    // 11 to 19 are single words, so the units stay empty and no second " e " is added. 10 has
    // units 0 and takes the other branch.
    if (b == 1 && c != 0) {
        tens = QString::fromUtf8(kTeens[c]);
    } else {
        tens = QString::fromUtf8(kTens[b]);
        units = QString::fromUtf8(kUnits[c]);
    }
    QString hundreds;
    // Exactly 100 is "Cem"; from 101 to 199 the table's "Cento" is used.
    if (a == 1 && tens.isEmpty() && units.isEmpty())
        hundreds = QStringLiteral("Cem");
    else
        hundreds = QString::fromUtf8(kHundreds[a]);

    QString out = hundreds;
    if (!hundreds.isEmpty() && (!tens.isEmpty() || !units.isEmpty())) out += QStringLiteral(" e ");
    out += tens;
    if (!tens.isEmpty() && !units.isEmpty()) out += QStringLiteral(" e ");
    out += units;
    return out;
}

// Rounds first and then uses llround, since the product may fall just short of a whole number:
// 1.15 * 100.0 is 114.99999999999999 and has to give 115. Negative, NaN and very large amounts
// become -1, which inWords reports. The limit of 1e7 keeps the conversion to an integer well in
// range.
long long wholeCents(double amount) {
    const bool representable = !std::isnan(amount) && amount >= 0 && amount < 1e7;
    return representable ? std::llround(RoundN(amount, 2) * 100.0) : -1;
}

// `cents` is the amount in whole cents, -1 when it is not representable.
QString inWords(long long cents, bool currency) {
    if (cents < 0 || cents > 99999999) {
        notify(QString::fromUtf8("O valor está fora do intervalo permitido.") +
                   QString::fromUtf8("O número deve ser maior ou igual a zero e menor que 999.999,99.") +
                   QString::fromUtf8(" Se não for corrigido o número não será escrito por extenso."),
               RoutineNotice::Plain);
        return {};
    }
    // Splits the cents into three groups. 1250.01 arrives as 125001 and gives 1, 250 and 1,
    // written "Um Mil Duzentos e Cinquenta Reais e Um Centavo".
    const int thousandsGroup = static_cast<int>(cents / 100000);
    const int unitsGroup = static_cast<int>(cents / 100 % 1000);
    const int centsGroup = static_cast<int>(cents % 100);
    const QString t = groupWords(thousandsGroup);
    const QString u = groupWords(unitsGroup);
    const QString c = groupWords(centsGroup);

    QString out = t;
    // When the units group is zero the currency name has to be added here, because the later test
    // on unitsGroup skips it.
    if (!t.isEmpty()) {
        if (unitsGroup == 0)
            out += currency ? QStringLiteral(" Mil Reais") : QStringLiteral(" Mil");
        else if (unitsGroup < 100 || unitsGroup % 100 == 0)
            out += QStringLiteral(" Mil e "); // "Mil e Quinhentos", "Mil e Vinte"
        else
            out += QStringLiteral(" Mil "); // "Mil Duzentos e Cinquenta"
    }
    out += u;
    if (currency) {
        // The singular needs an empty thousands group as well: 1001 also has units group 1 but
        // reads "Um Mil e Um Reais".
        if (t.isEmpty() && unitsGroup == 1)
            out += QStringLiteral(" Real");
        else if (unitsGroup != 0)
            out += QStringLiteral(" Reais");
    }
    // Without whole units the cents stand alone, as in "Cinquenta Centavos", with no leading " e
    // ". An amount of zero leaves all groups empty and returns an empty text.
    if (!c.isEmpty()) {
        out = out.isEmpty() ? c : out + QStringLiteral(" e ") + c;
        if (currency) out += centsGroup == 1 ? QStringLiteral(" Centavo") : QStringLiteral(" Centavos");
    }
    return out;
}

// ---- Scrambling ----

QString scramble(const QString& text, quint16 startKey, quint16 multiplier, quint16 increment, bool forward) {
    if (text.size() > 255)
        throw std::length_error("O texto a criptografar deve ter no máximo 255 caracteres.");
    // The key stream runs over the bytes of the Windows-1252 form, so both directions have to use
    // this same encoding for a text to come back.
    const QByteArray in = os::cp1252::encode(text);
    QByteArray out(in.size(), '\0');
    quint16 key = startKey;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const auto inByte = static_cast<quint8>(in.at(i));
        const auto outByte = static_cast<quint8>(inByte ^ (key >> 8));
        out[i] = static_cast<char>(outByte);
        // The key always advances with the scrambled byte: the output when scrambling, the input
        // when restoring. Both directions therefore pass through the same keys. With key 256 the
        // byte 65 becomes 65 ^ 1 = 64, and restoring 64 under key 256 gives 65 and feeds the same
        // 64 into the next key.
        const quint8 scrambled = forward ? outByte : inByte;
        key = static_cast<quint16>((key + scrambled) * multiplier + increment);
    }
    return os::cp1252::decode(out);
}

// Accepts hours of one or two digits, with or without seconds, and ignores blanks around the text.
// Anything else throws, so callers never receive an invalid time.
QTime parseTimeOfDay(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"H:mm:ss", "H:mm"}) {
        const QTime time = QTime::fromString(t, QLatin1String(format));
        if (time.isValid()) return time;
    }
    throw std::invalid_argument(("\"" + text + "\" não é uma hora válida.").toStdString());
}

} // namespace

// Returns the former handler so that a caller can put it back later. An empty handler brings back
// the message boxes and the log.
RoutineNoticeHandler setRoutineNoticeHandler(RoutineNoticeHandler handler) {
    RoutineNoticeHandler previous = std::move(noticeHandler());
    noticeHandler() = std::move(handler);
    return previous;
}

// ---- Money and numbers ---------------------------------------------------------------------------

double RoundN(double value, int decimals) {
    // Negative decimals round to the left of the separator: 1250 with -2 gives 1300.
    if (decimals < -12 || decimals > 12) throw std::range_error("RoundN: Value must be in -12..12");
    // roundDecimal cannot take NaN, infinities or zero, so they are returned as they came.
    if (!std::isfinite(value) || value == 0.0) return value;
    return roundDecimal(value, decimals);
}

db::Money RoundN(db::Money value, int decimals) {
    if (decimals < -12 || decimals > 12) throw std::range_error("RoundN: Value must be in -12..12");
    return value.rounded(decimals);
}

// Returns the character to insert, or a null QChar to refuse the key. Comma and point both become
// the given separator, which may appear only once, and a digit is refused once two follow it: with
// "12,34" the count is 5 - 2 - 1 = 2.
QChar filterAmountKey(const QString& text, QChar key, QChar decimalSeparator) {
    if (key == QChar(8) || key == QChar(13)) return key;
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) {
        if (text.contains(decimalSeparator)) return {};
        return decimalSeparator;
    }
    if (!isAsciiDigit(key)) return {};
    const qsizetype sep = text.indexOf(decimalSeparator);
    if (sep >= 0 && text.size() - sep - 1 >= 2) return {};
    return key;
}

// True means the key has been dealt with here and must not reach the edit as well, or a converted
// separator would be entered twice. False leaves the key to the edit's normal handling.
bool Filtra_Tecla_Numerica(QLineEdit* edit, QKeyEvent* event) {
    if (!edit || !event || edit->isReadOnly()) return false;
    // Shortcuts such as copy and paste go through to the edit and are not filtered as typed
    // characters.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Enter keeps the text as it is: it confirms, it does not type.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return false;
    if (event->key() == Qt::Key_Backspace) {
        // With a selection, Backspace removes only the selection.
        if (!edit->hasSelectedText()) return false;
        edit->del();
        return true;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || !typed.at(0).isPrint()) return false;

    QString rest = edit->text();
    // Typing replaces the selection, so the filter has to judge the text that will remain. With
    // "12,34" wholly selected, a 5 is accepted although the full text already has two decimals.
    if (edit->hasSelectedText()) rest.remove(edit->selectionStart(), edit->selectedText().size());
    const QString separator = QLocale().decimalPoint();
    const QChar result =
        filterAmountKey(rest, typed.at(0), separator.isEmpty() ? QLatin1Char('.') : separator.at(0));
    if (result.isNull()) {
        // A refused key still deletes the selected text; only the character itself is dropped.
        if (edit->hasSelectedText()) edit->del();
        return true;
    }
    // The filter changed the character, for example a typed point into the comma of the locale, so
    // the replacement is inserted here. insert also replaces a selection.
    if (result != typed.at(0)) {
        edit->insert(QString(result));
        return true;
    }
    return false;
}

QString Valor_Extenso(double amount) {
    return inWords(wholeCents(amount), true);
}

// A negative amount is passed as -1, so it gives the same notice and empty result as an amount
// that is too large.
QString Valor_Extenso(db::Money amount) {
    return inWords(amount < db::Money() ? -1 : amount.scaledTo(2), true);
}

// The same wording without currency names: 2.50 gives "Dois e Cinquenta".
QString Numero_Extenso(double number) {
    return inWords(wholeCents(number), false);
}

// ---- Checks --------------------------------------------------------------------------------------

bool Valida_CPF(const QString& text) {
    const QString cpf = trimBlanks(removeChars(text, QStringLiteral(".-")));
    if (!beginsWithDigits(cpf, 11)) return false;
    int s1 = 0;
    for (int i = 0; i < 9; ++i)
        s1 += (10 - i) * digitAt(cpf, i);
    // A remainder of 0 or 1 gives 11 or 10, neither of which is a single digit, so both become 0.
    // A sum of 162 leaves 162 % 11 = 8 and gives the digit 3.
    int first = 11 - s1 % 11;
    if (first >= 10) first = 0;
    int s2 = 0;
    for (int i = 0; i < 9; ++i)
        s2 += (11 - i) * digitAt(cpf, i);
    // The second sum takes the first digit as calculated, not as typed; the final comparison
    // requires the two to be equal anyway.
    s2 += 2 * first;
    int second = 11 - s2 % 11;
    if (second >= 10) second = 0;
    return digitAt(cpf, 9) == first && digitAt(cpf, 10) == second;
}

bool Valida_CNPJ(const QString& text) {
    const QString cnpj = trimBlanks(removeChars(text, QStringLiteral("/.-")));
    if (!beginsWithDigits(cnpj, 14)) return false;
    static constexpr int kWeights[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    auto checkDigit = [&](int count) {
        int sum = 0;
        // One table serves both digits. The first skips the leading 6 and weighs 12 digits from 5
        // on; the second uses all 13 weights, the last one for the first check digit.
        const int* weights = kWeights + (13 - count);
        for (int i = 0; i < count; ++i)
            sum += weights[i] * digitAt(cnpj, i);
        const int r = sum % 11;
        return r < 2 ? 0 : 11 - r;
    };
    return checkDigit(12) == digitAt(cnpj, 12) && checkDigit(13) == digitAt(cnpj, 13);
}

bool Valida_GTIN(const QString& text) {
    const qsizetype n = text.size();
    // Nothing is trimmed or removed beforehand, so a blank or a hyphen makes the code invalid.
    if (n != 8 && n != 12 && n != 13 && n != 14) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    // Weight 3 on the data digit next to the check digit, then alternating 1 and 3 leftwards.
    int sum = 0;
    for (qsizetype i = n - 2, weight = 3; i >= 0; --i, weight = 4 - weight)
        sum += int(weight) * (text[i].unicode() - '0');
    // The outer % 10 turns 10 into 0 when the sum is a multiple of ten. For 12345670 the sum is 21
    // + 6 + 15 + 4 + 9 + 2 + 3 = 60, so the check digit is 0.
    const int expected = (10 - sum % 10) % 10;
    return expected == text[n - 1].unicode() - '0';
}

bool Valida_Email(const QString& text) {
    // An empty address counts as valid, so a caller for whom it is mandatory has to test for that
    // itself.
    if (text.isEmpty()) return true;
    const qsizetype last = text.size() - 1;
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    // indexOf gives -1 for a missing character, so the <= 0 tests catch both a missing and a
    // leading one. The later steps rely on a character existing on each side of the at sign.
    if (at <= 0 || at == last || dot <= 0 || dot == last) return false;
    for (QChar c : text)
        if (c.unicode() <= 0x20) return false;
    if (text.count(QLatin1Char('@')) != 1) return false;

    static const QString kRefused = QString::fromUtf8("!#$%¨&*()+=§¬¢¹²³£´`çÇ,;:<>~^?/\\|[]{}ºª°");
    for (QChar c : text)
        if (kRefused.contains(c)) return false;
    // The earlier test saw only the first point; this one catches a final point after others, as
    // in "a.b@c.".
    if (text.contains(QStringLiteral("..")) || text.at(last) == QLatin1Char('.')) return false;
    if (QStringLiteral(".-_").contains(text.at(0))) return false;

    // Nothing but a letter or digit next to the at sign.
    for (QChar c : {text.at(at - 1), text.at(at + 1)})
        if (QStringLiteral(".-_").contains(c)) return false;

    // A domain that is only "com" (fulano@com.br) lacks the provider.
    const QString domain = text.mid(at + 1);
    // With no point in the domain, left(-1) returns all of it, so a bare "com" is refused too. The
    // whole label is compared, so one that merely begins with "com" passes.
    const QString firstLabel = domain.left(domain.indexOf(QLatin1Char('.')));
    if (firstLabel.compare(QLatin1String("com"), Qt::CaseInsensitive) == 0) return false;
    return true;
}

// ---- Scrambling ----------------------------------------------------------------------------------

QString Criptografa(const QString& text, quint16 startKey, quint16 multiplier, quint16 increment) {
    return scramble(text, startKey, multiplier, increment, true);
}

// Restores the text only with the same three numbers that were given to Criptografa.
QString Descriptografa(const QString& text, quint16 startKey, quint16 multiplier, quint16 increment) {
    return scramble(text, startKey, multiplier, increment, false);
}

// Blanks at either end do not count, and the bytes hashed are Windows-1252. Accented text would
// give another digest in UTF-8, so values already stored depend on this encoding.
QString Calcula_MD5(const QString& text) {
    const QByteArray digest =
        QCryptographicHash::hash(os::cp1252::encode(trimBlanks(text)), QCryptographicHash::Md5).toHex();
    return QString::fromLatin1(digest).toUpper();
}

// Keeps 30 of the 32 hexadecimal digits, in lower case, so it can only be compared with values
// shortened and cased the same way.
QString Senha_Digest(const QString& password) {
    return Calcula_MD5(password).left(30).toLower();
}

// ---- Text ----------------------------------------------------------------------------------------

QString Completa_String(const QString& pad, const QString& value, int length, bool left) {
    // An empty value stays empty instead of becoming pure padding, and an empty pad would never
    // let the loop end. A longer value is not cut: "7" padded on the left with "0" to length 3
    // gives "007", while "12345" stays whole.
    if (value.isEmpty() || pad.isEmpty()) return value;
    QString out = value;
    while (out.size() < length)
        out = left ? pad + out : out + pad;
    return out;
}

// The text is put in upper case before the removal, so a lower-case letter in characters matches
// nothing.
QString Retira_Caracteres(const QString& text, const QString& characters) {
    return removeChars(trimBlanks(text.toUpper()), characters);
}

QByteArray Texto_PChar(const QString& text) {
    return text.toLocal8Bit();
}

QString Data_SQL(const QDate& date) {
    // An invalid date gives this fixed date instead of an empty text. Valid dates are written
    // month first: 5 March 2024 becomes 03/05/2024.
    if (!date.isValid()) return QStringLiteral("12/30/1899");
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString Versao_Arquivo(const QString&) {
    return QString::fromLatin1(VELK_VERSION);
}

// ---- Dates and times -----------------------------------------------------------------------------

QString Mes_Extenso(const QDate& date) {
    static const char* const kMonths[] = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                          "Maio",     "Junho",     "Julho",    "Agosto",
                                          "Setembro", "Outubro",   "Novembro", "Dezembro"};
    // An invalid date has month 0, which would index before the start of the table.
    if (!date.isValid()) return {};
    return QString::fromUtf8(kMonths[date.month() - 1]);
}

QString Dia_Semana(const QDate& date) {
    static const char* const kDays[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    if (!date.isValid()) return {};
    // Qt numbers the days from Monday = 1 to Sunday = 7; the remainder moves Sunday to 0, the
    // first entry of the table. Num_Dia_Semana counts the same way.
    return QString::fromUtf8(kDays[date.dayOfWeek() % 7]);
}

QString Num_Dia_Semana(const QDate& date) {
    if (!date.isValid()) return {};
    return QString::number(date.dayOfWeek() % 7);
}

QString Ultimo_Dia_Mes(const QDate& date) {
    if (!date.isValid()) return {};
    return QString::number(date.daysInMonth());
}

// An invalid date gives an invalid date again, since its year and month are both 0.
QDate Primeiro_Dia_Mes(const QDate& date) {
    return QDate(date.year(), date.month(), 1);
}

// A day the target month lacks is reduced to its last day: 31 January leads to the end of
// February. Going back with Mes_Anterior then does not return to the 31st.
QDate Proximo_Mes(const QDate& date) {
    return date.addMonths(1);
}

QDate Mes_Anterior(const QDate& date) {
    return date.addMonths(-1);
}

// 29 February becomes 28 February when the next year is not a leap year.
QDate Proximo_Ano(const QDate& date) {
    return date.addYears(1);
}

QDate Ano_Anterior(const QDate& date) {
    return date.addYears(-1);
}

int Ano_Data(const QDate& date) {
    return date.year();
}

// The answer is text of three kinds: a number of days, an empty text for equal dates, or a message
// when the current date comes first. Callers must not convert it to a number unchecked. An invalid
// date counts as zero days and gives the empty text.
QString Dias_Entre(const QDate& initial, const QDate& current) {
    const qint64 days = initial.daysTo(current);
    if (days < 0) return QString::fromUtf8("A data data atual não pode ser menor que a data inicial");
    if (days == 0) return {};
    return QString::number(days);
}

QString Diferenca_Horas(const QString& start, const QString& end) {
    const QTime from = parseTimeOfDay(start);
    const QTime to = parseTimeOfDay(end);
    int seconds = from.secsTo(to);
    // An end earlier than the start is taken to fall on the next day: 22:00 to 06:30 is -55800
    // seconds, plus 86400 makes 30600, or 08:30:00.
    if (seconds < 0) seconds += 24 * 60 * 60;
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

// Reads fixed positions, so the hour needs two digits: "08:30" gives 510, while "8:30" throws
// because "8:" is not a number. The range is not limited, so "30:15" gives 1815.
int Hora_Minutos(const QString& time) {
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = time.mid(0, 2).toInt(&hoursOk);
    const int minutes = time.mid(3, 2).toInt(&minutesOk);
    if (!hoursOk || !minutesOk)
        throw std::invalid_argument(("\"" + time + "\" não é uma hora válida.").toStdString());
    return hours * 60 + minutes;
}

QDateTime Subtrai_Segundos(const QDateTime& dateTime, qint64 seconds) {
    return dateTime.addSecs(-seconds);
}

AgeSpan Calcula_Idade(const QDate& later, const QDate& earlier) {
    AgeSpan age;
    // Equal, reversed or invalid dates return the AgeSpan as it was created.
    if (!later.isValid() || !earlier.isValid() || later <= earlier) return age;
    // Each step is counted from the later date, so a clamped month end does not drift.
    while (later.addYears(-(age.years + 1)) >= earlier)
        ++age.years;
    const QDate afterYears = later.addYears(-age.years);
    while (afterYears.addMonths(-(age.months + 1)) >= earlier)
        ++age.months;
    // The days are what remains after the whole years and months. From 25 March 2022 to 10 May
    // 2024, two years lead back to 10 May 2022, one month to 10 April, and 16 days are left.
    age.days = static_cast<int>(earlier.daysTo(afterYears.addMonths(-age.months)));
    return age;
}

// Cuts the parts out by position without checking that they form a date; the separators of the
// source are ignored and the result uses slashes. "2024-03-15" read as AAAA/MM/DD gives 15/03/2024
// for DD/MM/AAAA. An unknown format gives a notice and today's date in the regional format, not in
// the target one.
QString Converte_Formato_Data(const QString& date, const QString& sourceFormat, const QString& targetFormat) {
    const QString dmy = QStringLiteral("DD/MM/AAAA");
    const QString mdy = QStringLiteral("MM/DD/AAAA");
    const QString ymd = QStringLiteral("AAAA/MM/DD");
    const QString today = os::RegionalDateFormat::today();

    QString day, month, year;
    if (sourceFormat == dmy) {
        day = date.mid(0, 2);
        month = date.mid(3, 2);
        year = date.mid(6, 4);
    } else if (sourceFormat == mdy) {
        month = date.mid(0, 2);
        day = date.mid(3, 2);
        year = date.mid(6, 4);
    } else if (sourceFormat == ymd) {
        year = date.mid(0, 4);
        month = date.mid(5, 2);
        day = date.mid(8, 2);
    } else {
        notify(QString::fromUtf8("Formato original da data errado. A própria data do sistema foi retornada."),
               RoutineNotice::Error);
        return today;
    }
    const QString slash = QStringLiteral("/");
    if (targetFormat == dmy) return day + slash + month + slash + year;
    if (targetFormat == mdy) return month + slash + day + slash + year;
    if (targetFormat == ymd) return year + slash + month + slash + day;
    notify(QString::fromUtf8("Formato destino da data errado. A própria data do sistema foi retornada."),
           RoutineNotice::Error);
    return today;
}

// ---- Holidays ------------------------------------------------------------------------------------

HolidayLookup setHolidayLookup(HolidayLookup lookup) {
    HolidayLookup previous = std::move(holidayLookup());
    holidayLookup() = std::move(lookup);
    return previous;
}

bool Eh_Feriado(const QDate& date) {
    return Eh_Feriado(date, holidayLookup());
}

bool Eh_Feriado(const QDate& date, const HolidayLookup& lookup) {
    // A missing lookup throws instead of answering "no holiday", which a caller could not tell
    // from a real answer.
    if (!lookup) throw std::logic_error("Consulta de feriados não configurada.");
    return lookup(date);
}

namespace {

// Index of the last line with a value above 0; -1 when none has one.
int rtUltimaComValor(const std::vector<db::Money>& values) {
    for (int i = int(values.size()) - 1; i >= 0; --i)
        if (values[size_t(i)] > db::Money()) return i;
    return -1;
}

// value x factor / divisor rounded half away from zero to two decimals; divisor > 0.
db::Money rtProporcaoCentavos(db::Money value, db::Money factor, db::Money divisor) {
    using Wide = __int128;
    // The product of two 64-bit amounts may not fit in 64 bits, so it is formed in 128 bits and
    // divided only once.
    const Wide n = Wide(value.units()) * factor.units();
    const Wide d = Wide(divisor.units()) * 100; // units of a cent
    Wide q = n / d;
    const Wide r = n % d;
    // Division truncates towards zero and the remainder takes the sign of n, hence the absolute
    // value and the step away from zero. For 10.00 x 5.00 / 30.00, n is 5000000000 and d is
    // 30000000: q is 166 with remainder 20000000, so it becomes 167, or 1.67.
    if (2 * (r < 0 ? -r : r) >= d) q += n < 0 ? -1 : 1;
    const Wide units = q * 100;
    if (units > Wide(INT64_MAX) || units < Wide(INT64_MIN))
        throw std::range_error("Valor fora do intervalo permitido.");
    return db::Money::fromUnits(qint64(units));
}

} // namespace

std::optional<std::vector<db::Money>> Rateio_Quatro_Decimais(db::Money amount, db::Money base,
                                                             const std::vector<db::Money>& values) {
    // nullopt means that no split is possible. A single line receives the whole amount, even when
    // its own value is zero.
    if (values.empty() || base <= db::Money()) return std::nullopt;
    if (values.size() == 1) return std::vector<db::Money>{amount};
    const int ultima = rtUltimaComValor(values);
    if (ultima < 0) return std::nullopt;
    std::vector<db::Money> parcelas(values.size());
    db::Money soma;
    for (int i = 0; i <= ultima; ++i) {
        const db::Money v = values[size_t(i)];
        if (v <= db::Money()) continue;
        const db::Money parcela = RoundN(amount.timesHalfEven(v.dividedHalfEven(base)), 2);
        // The last line with a value takes what is left, so the parts add up to amount exactly:
        // 100 over three equal lines gives 33.33, 33.33 and 33.34. Any gap between base and the
        // sum of the positive values lands there too, so base should be that sum.
        parcelas[size_t(i)] = i == ultima ? amount - soma : parcela;
        soma += parcela;
    }
    return parcelas;
}

std::optional<std::vector<std::optional<db::Money>>>
Rateio_Substituido(db::Money discount, db::Money total, const std::vector<db::Money>& values) {
    using Linhas = std::vector<std::optional<db::Money>>;
    // Without a discount each line gets an explicit zero, and an empty list gives an empty result.
    // This comes before the other tests, so total does not matter here.
    if (discount <= db::Money()) return Linhas(values.size(), db::Money());
    if (values.empty()) return std::nullopt;
    if (values.size() == 1) return Linhas{discount};
    const int ultima = rtUltimaComValor(values);
    if (ultima < 0 || total <= db::Money()) return std::nullopt;
    // Lines without a positive value stay nullopt, which a caller can tell apart from a share of
    // zero.
    Linhas novos(values.size());
    db::Money soma;
    for (int i = 0; i <= ultima; ++i) {
        const db::Money v = values[size_t(i)];
        if (v <= db::Money()) continue;
        // The share comes from one exact division rounded to cents, with no rounded ratio in
        // between as in Rateio_Quatro_Decimais. The last line with a value again takes the rest,
        // so the shares add up to discount.
        const db::Money parcela = rtProporcaoCentavos(v, discount, total);
        novos[size_t(i)] = i == ultima ? discount - soma : parcela;
        soma += parcela;
    }
    return novos;
}
