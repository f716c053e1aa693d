/*
 * Translates the tax fields of one note item into purchase line columns by walking two tables, one
 * for ICMS and one for the other taxes. map() decides which groups apply, asks the Finder for the
 * keys of origin and situation codes, and lets put() convert each field by its kind. isAmount() is
 * derived from the same tables, so a field added to them is also classified for the joining of
 * items. Columns are appended, not replaced, so a name can occur more than once and the last entry
 * is the one that counts.
 */
#include "NfeTaxMapping.h"

#include <QSet>

namespace {

// How the text is converted: Valor through NfeXmlReader::valor into money, Codigo through
// NfeXmlReader::codigo into a whole number, Texto unchanged.
enum class Kind { Valor, Codigo, Texto };

// In group ICMS00 the field "vBC" is read from "ICMS00_vBC"; with `bare` set the name is used
// exactly as written, as for "pPIS" in the PISST group.
struct Map {
    const char* field; // with the group's prefix unless `bare`
    const char* column;
    Kind kind = Kind::Valor;
    bool bare = false;
};

const QList<Map> kBase{{"modBC", "N13_MODBC", Kind::Codigo},
                       {"vBC", "VL_BASE_ICMS"},
                       {"pICMS", "PORC_ICMS"},
                       {"vICMS", "VL_ICMS"}};
const QList<Map> kReduzida{{"modBC", "N13_MODBC", Kind::Codigo},
                           {"pRedBC", "N14_PREDBC"},
                           {"vBC", "VL_BASE_ICMS"},
                           {"pICMS", "PORC_ICMS"},
                           {"vICMS", "VL_ICMS"}};
const QList<Map> kSt{{"modBCST", "N18_MODBCST", Kind::Codigo},
                     {"pMVAST", "N19_PMVAST"},
                     {"pRedBCST", "N20_PREDBCST"},
                     {"vBCST", "N21_VBCST"},
                     {"pICMSST", "N22_PICMSST"},
                     {"vICMSST", "N23_VICMSST"}};
// The same as kSt but without pRedBCST; ICMS10 uses this one, so N20_PREDBCST is not written for
// that group.
const QList<Map> kStSemReducao{{"modBCST", "N18_MODBCST", Kind::Codigo},
                               {"pMVAST", "N19_PMVAST"},
                               {"vBCST", "N21_VBCST"},
                               {"pICMSST", "N22_PICMSST"},
                               {"vICMSST", "N23_VICMSST"}};
const QList<Map> kCredito{{"pCredSN", "N29_PCREDSN"}, {"vCredICMSSN", "N30_VCREDICMSSN"}};
const QList<Map> kRetido{{"vBCSTRet", "N26_VBCSTRET"}, {"vICMSSTRet", "N27_VICMSSTRET"}};

// A group applies when the field made of its name and `situation` has text, for instance
// "ICMS10_CST" or "ICMSSN101_CSOSN".
struct IcmsGroup {
    const char* name;
    const char* situation; // "CST" or "CSOSN"
    QList<Map> fields;
};

const QList<IcmsGroup>& icmsGroups() {
    // The order is part of the behaviour: should an item carry two groups, the columns of the
    // later one win. Adding lists joins them, so ICMS10 writes 4 + 5 = 9 columns besides origin
    // and situation, while ICMSSN102 writes only those two.
    static const QList<IcmsGroup> groups{
        {"ICMSSN101", "CSOSN", kCredito},
        {"ICMSSN102", "CSOSN", {}},
        {"ICMSSN201", "CSOSN", kSt + kCredito},
        {"ICMSSN202", "CSOSN", kSt},
        {"ICMSSN500", "CSOSN", kRetido},
        {"ICMSSN900", "CSOSN", kReduzida + kSt + kCredito},
        {"ICMS00", "CST", kBase},
        {"ICMS10", "CST", kBase + kStSemReducao},
        {"ICMS20", "CST", kReduzida},
        {"ICMS30", "CST", kSt},
        {"ICMS40", "CST", {{"motDesICMS", "N28_MOTDESICMS", Kind::Codigo, true}, {"vICMS", "VL_ICMS"}}},
        {"ICMS51", "CST", kReduzida},
        {"ICMS60", "CST", kRetido},
        {"ICMS70", "CST", kReduzida + kSt},
        {"ICMSPart", "CST", kReduzida + kSt},
    };
    return groups;
}

// PIS, COFINS and IPI groups: present by their CST, whose situation goes to `key`.
struct TaxGroup {
    const char* name;
    // Used only when `key` is set, so the kind given for PISST, COFINSST and II has no effect.
    NfeTaxMapping::Lookup lookup;
    // Null marks a group that has no situation to test and is therefore written for every item.
    const char* key;
    QList<Map> fields;
};

const QList<TaxGroup>& taxGroups() {
    using L = NfeTaxMapping::Lookup;
    // These names are bare because the substitution fields share no common prefix: "pPIS" here is
    // a different field from "PISAliq_pPIS", which the PISAliq group reads.
    static const QList<Map> pisSt{{"PISST_vBC", "R02_VBC", Kind::Valor, true},
                                  {"pPIS", "R03_PPIS", Kind::Valor, true},
                                  {"vPIS", "R06_VPIS", Kind::Valor, true},
                                  {"PISST_qBCProd", "R04_QBCPROD", Kind::Valor, true},
                                  {"PISST_vAliqProd", "R05_VALIQPROD", Kind::Valor, true}};
    static const QList<Map> cofinsSt{{"COFINSST_vBC", "T02_VBC", Kind::Valor, true},
                                     {"pCOFINS", "T03_PCOFINS", Kind::Valor, true},
                                     {"vCOFINS", "T06_VCOFINS", Kind::Valor, true},
                                     {"COFINSST_qBCProd", "T04_QBCPROD", Kind::Valor, true},
                                     {"COFINSST_vAliqProd", "T05_VALIQPROD", Kind::Valor, true}};
    static const QList<Map> importacao{{"II_vBC", "P02_VBC", Kind::Valor, true},
                                       {"vDespAdu", "P03_VDESPADU", Kind::Valor, true},
                                       {"vII", "P04_VII", Kind::Valor, true},
                                       {"vIOF", "P05_VIOF", Kind::Valor, true}};
    // PISAliq, PISQtde and PISOutr write to overlapping columns, as do their COFINS counterparts;
    // each is skipped when its own CST is empty, so normally one of the three fills them.
    static const QList<TaxGroup> groups{
        {"PISAliq",
         L::SituacaoPis,
         "CH_Q06_CST_PIS",
         {{"vBC", "Q07_VBC"}, {"pPIS", "Q08_PPIS"}, {"vPIS", "Q09_VPIS"}}},
        {"PISQtde",
         L::SituacaoPis,
         "CH_Q06_CST_PIS",
         {{"qBCProd", "Q10_QBCPROD"}, {"vAliqProd", "Q11_VALIQPROD"}, {"vPIS", "Q09_VPIS"}}},
        {"PISOutr",
         L::SituacaoPis,
         "CH_Q06_CST_PIS",
         {{"qBCProd", "Q10_QBCPROD"},
          {"vAliqProd", "Q11_VALIQPROD"},
          {"vBC", "Q07_VBC"},
          {"pPIS", "Q08_PPIS"},
          {"vPIS", "Q09_VPIS"}}},
        {"PISST", L::SituacaoPis, nullptr, pisSt},
        {"COFINSAliq",
         L::SituacaoCofins,
         "CH_S06_CST_COFINS",
         {{"vBC", "S07_VBC"}, {"pCOFINS", "S08_PCOFINS"}, {"vCOFINS", "S11_VCOFINS"}}},
        {"COFINSQtde",
         L::SituacaoCofins,
         "CH_S06_CST_COFINS",
         {{"qBCProd", "S09_QBCPROD"}, {"vAliqProd", "S10_VALIQPROD"}, {"vCOFINS", "S11_VCOFINS"}}},
        {"COFINSOutr",
         L::SituacaoCofins,
         "CH_S06_CST_COFINS",
         {{"qBCProd", "S09_QBCPROD"},
          {"vAliqProd", "S10_VALIQPROD"},
          {"vBC", "S07_VBC"},
          {"pCOFINS", "S08_PCOFINS"},
          {"vCOFINS", "S11_VCOFINS"}}},
        {"COFINSST", L::SituacaoCofins, nullptr, cofinsSt},
        {"IPITrib",
         L::SituacaoIpi,
         "CH_O09_CST_IPI",
         {{"cEnq", "O06_CENQ", Kind::Texto, true},
          {"IPITrib_vBC", "O10_VBC", Kind::Valor, true},
          {"pIPI", "PORC_IPI", Kind::Valor, true},
          {"qUnid", "O11_QUNID", Kind::Valor, true},
          {"vUnid", "O12_VUNID", Kind::Valor, true},
          {"vIPI", "O14_VIPI", Kind::Valor, true}}},
        {"II", L::SituacaoIpi, nullptr, importacao},
    };
    return groups;
}

void put(NfeColumns& columns, const NfeFields& item, const QString& group, const Map& m,
         const QString& label) {
    const QString field = m.bare ? QString(m.field) : group + "_" + m.field;
    const QString text = item.value(field);
    // Names the field and the item in a conversion error, for example "ICMS00_vBC (item 3)".
    const QString what = field + " (" + label + ")";
    switch (m.kind) {
    case Kind::Valor:
        columns.append({m.column, QVariant::fromValue(NfeXmlReader::valor(text, what))});
        break;
    case Kind::Codigo:
        columns.append({m.column, NfeXmlReader::codigo(text, what)});
        break;
    case Kind::Texto:
        columns.append({m.column, text});
        break;
    }
}

} // namespace

// An item with ICMS00_CST filled and no other situation gets origin, ICMS situation and four ICMS
// columns, then the 5 + 5 + 4 columns of PISST, COFINSST and II: 20 entries in all. A value that
// does not convert throws out of here, and nothing is returned for the item.
NfeColumns NfeTaxMapping::map(const NfeFields& item, const Finder& find, const QString& label) {
    NfeColumns columns;
    for (const IcmsGroup& g : icmsGroups()) {
        const QString situation = item.value(QString(g.name) + "_" + g.situation).trimmed();
        if (situation.isEmpty()) continue;
        columns.append(
            {"CH_ORIGEM_MERCADORIA", find(Lookup::Origem, item.value(QString(g.name) + "_orig").trimmed())});
        columns.append({"CHSITUACAO_TRIB", find(Lookup::SituacaoIcms, situation)});
        for (const Map& m : g.fields)
            put(columns, item, g.name, m, label);
    }
    for (const TaxGroup& g : taxGroups()) {
        // Without a key there is no situation to test, and the fields below are written even when
        // the item has none of them.
        if (g.key) {
            const QString situation = item.value(QString(g.name) + "_CST").trimmed();
            if (situation.isEmpty()) continue;
            columns.append({g.key, find(g.lookup, situation)});
        }
        for (const Map& m : g.fields)
            put(columns, item, g.name, m, label);
    }
    return columns;
}

// Decides by the first letter of the field's last part: "IPITrib_vBC" gives vBC, an amount;
// "pICMS" is a rate; "qUnid" is a quantity. Being wrong here would make joined lines add up rates
// or drop tax values.
bool NfeTaxMapping::isAmount(const QString& column) {
    static const QSet<QString> amounts = [] {
        QSet<QString> set;
        auto add = [&set](const QList<Map>& maps) {
            for (const Map& m : maps) {
                const QString element = QString(m.field).section('_', -1);
                // These begin with v but are prices per unit, which must not be added when items
                // are joined. Another per-unit field starting with v would have to be named here
                // too.
                const bool perUnit = element == "vUnid" || element == "vAliqProd";
                if (m.kind == Kind::Valor && (element.startsWith('v') || element.startsWith('q')) && !perUnit)
                    set.insert(m.column);
            }
        };
        for (const IcmsGroup& g : icmsGroups())
            add(g.fields);
        for (const TaxGroup& g : taxGroups())
            add(g.fields);
        return set;
    }();
    return amounts.contains(column);
}
