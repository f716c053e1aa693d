/*
 * Turns a CST or CSOSN into two bit masks, the panels to show and the columns to require, and
 * supplies the numbered choices of the two base modes. The choice lists and the rule table are
 * static and built on first use.
 */
#include "PaineisCstIcms.h"

#include <QHash>

namespace PaineisCstIcms {

const QStringList& ModosBC() {
    static const QStringList modos{"0 - Margem Valor Agregado (%)", "1 - Pauta (Valor)",
                                   "2 - Preço Tabelado Máx. (valor)", "3 - Valor da operação"};
    return modos;
}

const QStringList& ModosBCST() {
    static const QStringList modos{"0 - Preço tabelado ou máximo sugerido",
                                   "1 - Lista Negativa (valor)",
                                   "2 - Lista Positiva (valor)",
                                   "3 - Lista Neutra (valor)",
                                   "4 - Margem Valor Agregado (%)",
                                   "5 - Pauta (valor)"};
    return modos;
}

// "3 - Valor da operação" gives "3". Taking one character limits the choice lists to single-digit
// codes.
QStringList Codigos(const QStringList& modos) {
    QStringList v;
    for (const QString& m : modos)
        v << m.left(1);
    return v;
}

Regra Para(const QString& cst, bool foraEstado) {
    static const QHash<QString, Regra> tabela = [] {
        QHash<QString, Regra> t;
        const unsigned c00 = ModBC | AliqICMS;
        const unsigned c10 = ModBC | AliqICMS | RedBCST | ModBCST;
        const unsigned c20 = ModBC | RedBC | AliqICMS;
        const unsigned c30 = AliqICMS | RedBCST | ModBCST;
        const unsigned c70 = ModBC | RedBC | AliqICMS | RedBCST | ModBCST;
        t.insert("00", {c00, c00});
        t.insert("10", {c10, c10});
        t.insert("20", {c20, c20});
        t.insert("51", {c20, c20});
        t.insert("30", {c30, c30});
        t.insert("70", {c70, c70});
        for (const char* c : {"40", "41", "50", "60", "102", "103", "300", "400", "500"})
            t.insert(c, {0, 0});
        // From here the second mask is 0: these codes show panels without requiring their columns.
        t.insert("101", {CreditoSN, 0});
        t.insert("201", {ModBCST | CreditoSN | AliqICMS, 0});
        t.insert("202", {ModBCST | AliqICMS, 0});
        t.insert("203", {ModBCST | AliqICMS, 0});
        return t;
    }();
    // An unknown code yields a default Regra with both masks 0. Para("202", true) starts from
    // ModBCST | AliqICMS (8 + 2) and gains AliqOutraUF (512), giving 522.
    Regra r = tabela.value(cst.trimmed());
    // The CSOSNs with ST show the other state's rate where there is one.
    if (foraEstado && (cst == "201" || cst == "202" || cst == "203")) r.paineis |= AliqOutraUF;
    return r;
}

} // namespace PaineisCstIcms
