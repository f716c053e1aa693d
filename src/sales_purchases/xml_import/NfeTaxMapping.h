#pragma once

#include "NfeXmlReader.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// One column of a purchase line and the value the import writes into it.
struct NfeColumn {
    QString name;
    QVariant value;
};
using NfeColumns = QList<NfeColumn>;

// The tax groups of a note's item onto the tax columns of a purchase line (TBL_ITENS_COMPRA), group by
// group in a fixed order: a group is present when its CST (or CSOSN) is not empty, a later present group
// overwrites what an earlier one wrote, and the PIS and COFINS substitution and import-tax groups are
// written for every item (0 for what is empty). Amounts follow the number rule kept with two decimals;
// the code fields (modBC, modBCST, motDesICMS) are whole numbers, 999 when empty.
class NfeTaxMapping {
public:
    enum class Lookup { Origem, SituacaoIcms, SituacaoPis, SituacaoCofins, SituacaoIpi };
    // The registry key of a goods origin or tax situation code; 0 when none.
    using Finder = std::function<int(Lookup kind, const QString& code)>;

    // The columns in the order written; `item` names the item in the message of a value that does not
    // convert (NfeXmlError).
    static NfeColumns map(const NfeFields& fields, const Finder& find, const QString& item);
    // Whether a column of `map` holds an amount or a quantity (bases, tax values, quantities of a base),
    // which items joined into one line add up, rather than a rate or a code, which they keep.
    static bool isAmount(const QString& column);
};
