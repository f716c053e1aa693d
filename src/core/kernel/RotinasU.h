#pragma once

#include "Money.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QKeyEvent;
class QLineEdit;

// General number, text and date routines. Plain functions of their arguments.

// The program's version text.
inline constexpr char VELK_VERSION[] = "1.0.0.0";

// ---- Notices -------------------------------------------------------------------------------------

// The few routines here that tell the user something (an amount out of range, a wrong date format)
// hand the text to this handler. Without one, a message box is shown.
enum class RoutineNotice { Plain, Error };
using RoutineNoticeHandler = std::function<void(const QString& text, RoutineNotice kind)>;

// Installs the handler and returns the one it replaces.
RoutineNoticeHandler setRoutineNoticeHandler(RoutineNoticeHandler handler);

// ---- Money and numbers ---------------------------------------------------------------------------

// Rounds the decimal value of `value` to `decimals` places (-12..12; negative rounds to tens,
// hundreds...), halves away from zero. Throws std::range_error outside -12..12.
double RoundN(double value, int decimals);
// The same on an exact amount (decimals -12..12; more than the amount's four change nothing).
db::Money RoundN(db::Money value, int decimals);

// Spreading of a header amount over a document's lines with a four-decimal share: what each line
// grows by, lines in key order. One line takes the whole amount whatever its value. With more lines,
// a line of value V > 0 gets RoundN(amount x (V / base), 2), quotient and product brought back to
// four decimals with halves to even; the last line with a value gets the amount less the shares
// before it. Empty when no line can take a share (no lines, base not above 0, no line with a value).
std::optional<std::vector<db::Money>> Rateio_Quatro_Decimais(db::Money amount, db::Money base,
                                                             const std::vector<db::Money>& values);

// Spreading of a group discount that replaces the lines' own: each line's new discount, lines in key
// order, an empty element for a line that keeps its own. A discount not above 0 sets every line to
// 0; one line takes the whole discount; with more lines a line of value V > 0 gets
// RoundN(V / total x discount, 2), computed exactly, and the last line with a value the discount
// less the shares before it. Empty when a discount above 0 has no line to go to (no lines, or several
// without a value or a total not above 0).
std::optional<std::vector<std::optional<db::Money>>> Rateio_Substituido(db::Money discount, db::Money total,
                                                                        const std::vector<db::Money>& values);

// The decision of the amount key filter: the key to deliver, or a null QChar for no key.
// `text` is the edit's text with its selection already removed; Backspace is QChar(8), Enter QChar(13).
QChar filterAmountKey(const QString& text, QChar key, QChar decimalSeparator);

// Key filter of amount edits, for a key-press handler or event filter: returns true when the event
// was dealt with here (dropped, or replaced by the decimal separator) and false when the edit should
// handle it as usual. Shortcuts, navigation and control keys other than Backspace pass untouched.
bool Filtra_Tecla_Numerica(QLineEdit* edit, QKeyEvent* event);

// An amount from 0 to 999.999,99 in Portuguese words ("Reais", "Centavos"); the same without the
// currency words. Zero gives an empty text; outside the range a notice is shown and the text is empty.
QString Valor_Extenso(double amount);
QString Valor_Extenso(db::Money amount); // the exact amount, rounded to the cent
QString Numero_Extenso(double number);

// ---- Checks --------------------------------------------------------------------------------------

bool Valida_CPF(const QString& text);
bool Valida_CNPJ(const QString& text);
bool Valida_Email(const QString& text); // an empty text is valid
// GTIN-8, GTIN-12 (UPC-A), GTIN-13 (EAN-13) or GTIN-14 with its check digit; anything but 8, 12, 13 or
// 14 ASCII digits is invalid.
bool Valida_GTIN(const QString& text);

// ---- Scrambling ----------------------------------------------------------------------------------

// Reversible scrambling of a text of up to 255 characters (std::length_error beyond). Works on the
// Windows-1252 bytes of the text: each character of the result is the Windows-1252 character of one
// byte, so cp1252::encode of it gives the exact bytes another program reads back. Characters with no
// Windows-1252 byte go in as '?'.
QString Criptografa(const QString& text, quint16 startKey, quint16 multiplier, quint16 increment);
QString Descriptografa(const QString& text, quint16 startKey, quint16 multiplier, quint16 increment);

// MD5 of the text's Windows-1252 bytes, the text trimmed of codes up to 32 first: 32 upper-case
// hexadecimal digits.
QString Calcula_MD5(const QString& text);
// Stored password digest: the first 30 digits of Calcula_MD5, lower case.
QString Senha_Digest(const QString& password);

// ---- Text ----------------------------------------------------------------------------------------

// Adds `pad` in front (left) or behind until the value is at least `length` long; an empty value or
// an empty pad gives the value unchanged. A longer pad may overshoot the length.
QString Completa_String(const QString& pad, const QString& value, int length, bool left);

// The text upper-cased and trimmed, without any of `characters`.
QString Retira_Caracteres(const QString& text, const QString& characters);

// The text as a zero-terminated buffer in the local 8-bit encoding (constData() of the result).
QByteArray Texto_PChar(const QString& text);

// The date as "MM/DD/YYYY" for SQL literals; an empty date gives the zero date "12/30/1899".
QString Data_SQL(const QDate& date);

// The program's version "major.minor.release.build"; every file of the program carries it.
QString Versao_Arquivo(const QString& file);

// ---- Dates and times -----------------------------------------------------------------------------

QString Mes_Extenso(const QDate& date);    // "Janeiro" ... "Dezembro"
QString Dia_Semana(const QDate& date);     // "Domingo" ... "Sábado"
QString Num_Dia_Semana(const QDate& date); // "0" Sunday ... "6" Saturday
QString Ultimo_Dia_Mes(const QDate& date); // number of the month's last day
QDate Primeiro_Dia_Mes(const QDate& date);

// The same day one month or year on or back; a day the target month lacks becomes its last day.
QDate Proximo_Mes(const QDate& date);
QDate Mes_Anterior(const QDate& date);
QDate Proximo_Ano(const QDate& date);
QDate Ano_Anterior(const QDate& date);

int Ano_Data(const QDate& date);

// Whole days from the initial to the current date as text (0 gives an empty text); a current date
// before the initial one gives "A data data atual não pode ser menor que a data inicial".
QString Dias_Entre(const QDate& initial, const QDate& current);

// Elapsed time from `start` to `end` ("HH:MM" or "HH:MM:SS"), across midnight when end is earlier,
// as "HH:MM:SS". Throws std::invalid_argument for a text that is not a time of day.
QString Diferenca_Horas(const QString& start, const QString& end);

// "HH:MM" as minutes. Throws std::invalid_argument when the hours or minutes are not numbers.
int Hora_Minutos(const QString& time);

QDateTime Subtrai_Segundos(const QDateTime& dateTime, qint64 seconds);

struct AgeSpan {
    int years = 0;
    int months = 0;
    int days = 0;
    bool operator==(const AgeSpan&) const = default;
};

// Whole years, then whole months, then days from `earlier` to `later`; all zero unless later is after
// earlier.
AgeSpan Calcula_Idade(const QDate& later, const QDate& earlier);

// Rearranges a date text between "DD/MM/AAAA", "MM/DD/AAAA" and "AAAA/MM/DD" (parts cut by
// position). Another format shows an error notice and gives today's date in the short format.
QString Converte_Formato_Data(const QString& date, const QString& sourceFormat, const QString& targetFormat);

// ---- Holidays ------------------------------------------------------------------------------------

inline constexpr char SQL_EH_FERIADO[] = "Select DATA From TBL_FERIADO_DATA\rWhere DATA = :CDATA";

// Tells whether the holiday table holds a date; the data module installs one that runs SQL_EH_FERIADO.
using HolidayLookup = std::function<bool(const QDate& date)>;
HolidayLookup setHolidayLookup(HolidayLookup lookup); // returns the one it replaces

// True when the date is a holiday. Throws std::logic_error when no lookup is installed.
bool Eh_Feriado(const QDate& date);
bool Eh_Feriado(const QDate& date, const HolidayLookup& lookup);
