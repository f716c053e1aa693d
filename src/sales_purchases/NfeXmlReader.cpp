/*
 * Turns the XML of an NF-e into flat named fields: one set for the header and one for each item.
 * read walks the document once, keeping the open elements on a stack, and when an element without
 * children closes, it hands the parent's name and its own to itemField or headerField. Those
 * answer the field's name, or an empty text for what is skipped. readFile feeds read from disk,
 * while textWithCrLf and the number conversions work on text alone and need no earlier call.
 * Refusals are thrown as NfeXmlError with a message for the user.
 */
#include "NfeXmlReader.h"

#include "RotinasU.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

// Serves two refusals in read: a root element that is neither nfeProc nor NFe, and a well-formed
// document in which no infNFe was found inside an NFe.
const QString kNaoNfe = "O arquivo escolhido não é um XML de NF-e (nota autorizada ou nota)!";

// ICMS groups the import maps; the others are not read.
const QSet<QString> kGruposIcms{"ICMSSN201", "ICMSSN500", "ICMSSN202", "ICMSSN102", "ICMSSN101",
                                "ICMS10",    "ICMS20",    "ICMS00",    "ICMS60",    "ICMS40",
                                "ICMS51",    "ICMS70",    "ICMSPart",  "ICMSSN900", "ICMS30"};
// PIS and COFINS groups of one item share element names such as CST and vBC, so these fields carry
// the group's name: PISAliq_vBC stays apart from COFINSAliq_vBC.
const QSet<QString> kGruposPisCofins{"PISAliq",    "PISQtde",    "PISOutr",
                                     "COFINSAliq", "COFINSQtde", "COFINSOutr"};
// Header groups whose elements keep their bare names.
const QSet<QString> kGruposSimples{"ICMSTot", "retTrib", "transp", "vol", "infAdic"};

// Whoever looks a field up must spell it the same way: group, underscore, element, as in
// enderDest_UF.
QString prefixed(const QString& group, const QString& element) {
    return group + "_" + element;
}

// The header field of an element of `group` (the element's parent); empty when not read.
QString headerField(const QString& group, const QString& element) {
    // cMunFG and tpAmb each occur in two groups. The suffixes 1 (here) and 2 (retTransp, infProt)
    // keep them apart, since NfeFields::set would otherwise replace the first value with the
    // second.
    if (group == "ide") {
        if (element == "cMunFG") return "cMunFG1";
        if (element == "tpAmb") return "tpAmb1";
        return element;
    }
    if (group == "emit") {
        if (element == "CNPJ" || element == "xNome" || element == "IE" || element == "CPF")
            return prefixed(group, element);
        return element;
    }
    // The recipient's CPF stays bare while the issuer's becomes emit_CPF, so the two never meet
    // under one name.
    if (group == "dest") {
        if (element == "CPF" || element == "email") return element;
        return prefixed(group, element);
    }
    if (group == "enderEmit" || group == "enderDest" || group == "veicTransp" || group == "reboque")
        return prefixed(group, element);
    if (group == "transporta") {
        if (element == "xMun" || element == "UF") return prefixed(group, element);
        return element;
    }
    if (group == "retTransp") return element == "cMunFG" ? QString("cMunFG2") : element;
    // ICMSTot also has a vDesc, stored under its bare name; taking the invoice's one as well would
    // overwrite the note's total discount.
    if (group == "fat") return element == "vDesc" ? QString() : element;
    if (group == "infProt") return element == "tpAmb" ? QString("tpAmb2") : element;
    if (kGruposSimples.contains(group)) return element;
    // An unlisted group yields an empty name, which read takes as "skip", so a new header group
    // must be added above before its elements appear.
    return {};
}

// The item field of an element of `group`; empty when not read.
QString itemField(const QString& group, const QString& element) {
    // Direct children of det without children of their own, such as infAdProd, are item fields
    // too.
    if (group == "prod" || group == "det") return element;
    if (kGruposIcms.contains(group)) {
        // These exceptions keep bare names; the same element in another ICMS group is still
        // prefixed, as in ICMS30_motDesICMS.
        if (group == "ICMS40" && element == "motDesICMS") return element;
        if (group == "ICMSPart" && (element == "pBCOp" || element == "UFST")) return element;
        return prefixed(group, element);
    }
    if (kGruposPisCofins.contains(group)) return prefixed(group, element);
    // Only the names listed here are prefixed. The others stay bare: pPIS from PISST is "pPIS",
    // while the one from PISAliq is "PISAliq_pPIS".
    if (group == "PISST" || group == "COFINSST") {
        if (element == "vBC" || element == "qBCProd" || element == "vAliqProd")
            return prefixed(group, element);
        return element;
    }
    if (group == "IPI") return element == "CNPJProd" ? QString() : element;
    if (group == "IPITrib") {
        if (element == "CST" || element == "vBC") return prefixed(group, element);
        return element;
    }
    if (group == "II") return element == "vBC" ? QString("II_vBC") : element;
    return {};
}

// One open element on read's stack. Text gathers here until the element closes, and hasChild marks
// a container, whose own text is not stored.
struct Level {
    QString name;
    QString text;
    bool hasChild = false;
};

} // namespace

// A repeated name keeps its first place in names_ but takes the newest value, so with two vol
// groups in a note the second one's qVol is what remains.
void NfeFields::set(const QString& name, const QString& value) {
    if (!values_.contains(name)) names_ << name;
    values_.insert(name, value);
}

NfeXmlNote NfeXmlReader::read(const QByteArray& xml) {
    NfeXmlNote note;
    QXmlStreamReader r(xml);
    QList<Level> path;
    // Index of the open det in note.items, or -1 outside one; it decides whether a closing element
    // goes to an item or to the header.
    int item = -1;
    bool inNote = false;
    bool sawNote = false;
    // Looks at the open elements only. On a start tag it runs before the new element is pushed, so
    // an element is never inside itself.
    auto inside = [&path](const QString& name) {
        for (const Level& l : path)
            if (l.name == name) return true;
        return false;
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString name = r.name().toString();
            if (path.isEmpty() && name != "nfeProc" && name != "NFe") throw NfeXmlError(kNaoNfe);
            // Marked on the parent at the child's start, so that when the parent closes it is
            // known not to be a leaf.
            if (!path.isEmpty()) path.last().hasChild = true;
            const QXmlStreamAttributes a = r.attributes();
            if (name == "nfeProc") note.header.set("versao1", a.value("versao").toString());
            // Only the first infNFe is taken; a second one leaves inNote false, so its det
            // elements add no items.
            if (name == "infNFe" && inside("NFe") && !sawNote) {
                note.header.set("infNFe_Id", a.value("Id").toString());
                note.header.set("versao2", a.value("versao").toString());
                inNote = sawNote = true;
            }
            if (name == "protNFe") note.header.set("versao3", a.value("versao").toString());
            if (name == "infProt") note.header.set("infProt_Id", a.value("Id").toString());
            if (name == "det" && inNote) {
                note.items.append(NfeFields());
                item = int(note.items.size()) - 1;
                note.items[item].set("nItem", a.value("nItem").toString());
            }
            path.append({name, {}, false});
        } else if (r.isCharacters() && !path.isEmpty()) {
            // The parser may deliver one element's text in several pieces, so they are joined
            // rather than assigned.
            path.last().text += r.text();
        } else if (r.isEndElement() && !path.isEmpty()) {
            // After this pop, path.last() is the closed element's parent, which is the group used
            // for the field's name.
            const Level level = path.takeLast();
            // These resets come before the leaf test below, because infNFe and det normally have
            // children and would leave the loop pass there.
            if (level.name == "infNFe") inNote = false;
            if (level.name == "det") item = -1;
            // An empty leaf passes this test and is stored with an empty text, so a field can be
            // present without a value.
            if (level.hasChild || path.isEmpty()) continue;
            const QString group = path.last().name;
            const QString value = level.text.trimmed();
            // For example, vBC with text 10.00 inside PISAliq of the first det becomes items[0]'s
            // PISAliq_vBC = "10.00". Outside any item, only leaves within infNFe or protNFe reach
            // the header, which leaves the signature out.
            if (item >= 0) {
                const QString field = itemField(group, level.name);
                if (!field.isEmpty()) note.items[item].set(field, value);
            } else if (inNote || inside("protNFe")) {
                const QString field = headerField(group, level.name);
                if (!field.isEmpty()) note.header.set(field, value);
            }
        }
    }
    // atEnd also turns true on a parse error, so a broken or truncated file ends the loop normally
    // and is recognised only here. Testing this before sawNote gives the user the line and cause
    // instead of the general refusal.
    if (r.hasError())
        throw NfeXmlError(QString("O arquivo XML da NF-e não pôde ser lido (linha %1): %2")
                              .arg(r.lineNumber())
                              .arg(r.errorString()));
    if (!sawNote) throw NfeXmlError(kNaoNfe);
    return note;
}

NfeXmlNote NfeXmlReader::readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw NfeXmlError("Não foi possível abrir o arquivo " + path + ": " + f.errorString());
    return read(f.readAll());
}

QString NfeXmlReader::textWithCrLf(const QByteArray& xml) {
    // The declared encoding when the file names one Qt knows; UTF-8 otherwise.
    static const QRegularExpression declared(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])");
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    // Latin-1 maps each byte to one character, so the declaration can be searched before the
    // encoding is known; it must close its encoding name within the first 200 bytes.
    const QRegularExpressionMatch m = declared.match(QString::fromLatin1(xml.left(200)));
    if (m.hasMatch()) {
        const auto named = QStringConverter::encodingForName(m.captured(1).toUtf8());
        if (named)
            encoding = *named;
        else if (m.captured(1).contains("1252", Qt::CaseInsensitive))
            encoding = QStringConverter::Latin1;
    }
    QStringDecoder decode(encoding);
    QString text = decode(xml);
    // The pair must come first in the pattern: matching \r alone first would turn each CRLF into
    // two breaks and add blank lines.
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    QStringList lines = text.split(lineBreak);
    // A final line break leaves an empty last piece. Dropping it makes "a\nb\n" and "a\nb" both
    // give "a\r\nb\r\n", and an empty file gives an empty text.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString result;
    for (const QString& line : lines)
        result += line + "\r\n";
    return result;
}

db::Money NfeXmlReader::numero(const QString& text, const QString& what) {
    QString t = text.trimmed();
    // A missing amount is not an error: it gives a default Money without reaching the pattern.
    if (t.isEmpty()) return {};
    // The XML writes a decimal point and the parser is given a comma, so "1.50" goes on as "1,50".
    // A text with both marks, such as "1.234,56", becomes "1,234,56" and is refused.
    t.replace('.', ',');
    static const QRegularExpression number(R"(^[+-]?(\d+(,\d*)?|,\d+)$)");
    // The pattern accepts a sign, "5," and ",5", but no exponent or grouping. A match that
    // Money::parse still cannot convert ends in the same refusal.
    const std::optional<db::Money> m = number.match(t).hasMatch() ? db::Money::parse(t) : std::nullopt;
    if (!m)
        throw NfeXmlError("O valor \"" + text.trimmed() + "\" do campo " + what +
                          " do XML da NF-e não é um número válido!");
    return *m;
}

// Rounds after conversion, so "12.3456" gives 12.35; use numero where the further decimals matter.
db::Money NfeXmlReader::valor(const QString& text, const QString& what) {
    return RoundN(numero(text, what), 2);
}

int NfeXmlReader::codigo(const QString& text, const QString& what) {
    const QString t = text.trimmed();
    // Empty text gives 999, the same result as a written "999", so a caller cannot tell the two
    // apart.
    if (t.isEmpty()) return 999;
    // At most nine digits, so the largest value, 999999999, fits an int and toInt cannot overflow.
    // "1.0" is refused.
    static const QRegularExpression whole(R"(^[+-]?\d{1,9}$)");
    if (!whole.match(t).hasMatch())
        throw NfeXmlError("O valor \"" + t + "\" do campo " + what +
                          " do XML da NF-e não é um número inteiro válido!");
    return t.toInt();
}
