/*
 * Puts amounts and whole numbers into words for printing: the range is checked here, the wording
 * comes from Valor_Extenso and Numero_Extenso. An amount out of range is reported to the user,
 * while a whole number out of range gives an empty text in silence.
 */
#include "ExtensoImpressao.h"

#include "GlobaisU.h"
#include "Prompter.h"
#include "RotinasU.h"

namespace {

const db::Money kMaiorValorExtenso = db::Money::fromScaled(99999999, -2);

} // namespace

QString valor_extenso(db::Money amount) {
    const db::Money cents = amount.rounded(2);
    // The sign is tested before rounding, so -0,001 is refused although it rounds to zero; the
    // upper limit is tested after it, so 999999,994 passes as 999999,99.
    if (amount < db::Money() || cents > kMaiorValorExtenso) {
        ui::Prompt p;
        p.title = Nome_Sistema_Curto;
        p.text = QString::fromUtf8("O valor está fora do intervalo permitido.") +
                 QString::fromUtf8("O número deve ser maior ou igual a zero e menor que 999.999,99.") +
                 QString::fromUtf8(" Se não for corrigido o número não será escrito por extenso.");
        p.icon = ui::PromptIcon::None;
        ui::Prompter::current().ask(p);
        return {};
    }
    // Also reached by a fraction that rounds away: 0,004 gives an empty text and no message.
    if (cents == db::Money()) return {};
    return Valor_Extenso(cents) + QLatin1Char('.');
}

QString num_extenso(int number) {
    if (number < 0 || number > 999999) return {};
    const QString words = Numero_Extenso(number);
    return number % 1000 == 0 ? words : words + QLatin1Char(' ');
}
