/*
 * Turns the bytes of an NF-e XML into one flat set of header fields and one set per item. The
 * bytes are first decoded to text, then a stream reader walks the text while a stack holds the
 * open elements. When a leaf element closes, its name and its parent's name together choose the
 * field it is stored under, or drop it. Values stay text here; the number helpers at the end
 * convert them on request, and what cannot be read or converted is thrown as NfeXmlError.
 */
#include "NfeXmlReader.h"

#include "Cp1252.h"
#include "RotinasU.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

// Shown both for a root element that is not expected and for a document that ends without an
// infNFe.
const QString kNaoNfe = "O arquivo escolhido não é um XML de NF-e (nota autorizada ou nota)!";

// ICMS groups the import maps; the others are not read.
const QSet<QString> kGruposIcms{"ICMSSN201", "ICMSSN500", "ICMSSN202", "ICMSSN102", "ICMSSN101",
                                "ICMS10",    "ICMS20",    "ICMS00",    "ICMS60",    "ICMS40",
                                "ICMS51",    "ICMS70",    "ICMSPart",  "ICMSSN900", "ICMS30"};
const QSet<QString> kGruposPisCofins{"PISAliq",    "PISQtde",    "PISOutr",
                                     "COFINSAliq", "COFINSQtde", "COFINSOutr"};
// Header groups whose elements keep their bare names.
const QSet<QString> kGruposSimples{"ICMSTot", "retTrib", "transp", "vol", "infAdic"};

QString prefixed(const QString& group, const QString& element) {
    return group + "_" + element;
}

// The header field of an element of `group` (the element's parent); empty when not read.
QString headerField(const QString& group, const QString& element) {
    // The header is one flat set, so names that occur in several groups must be told apart: cMunFG
    // also comes in retTransp and tpAmb in infProt, hence the suffixes 1 and 2.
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
    // The total's vDesc from ICMSTot is stored under its bare name; reading this one too would put
    // both in the same field.
    if (group == "fat") return element == "vDesc" ? QString() : element;
    if (group == "infProt") return element == "tpAmb" ? QString("tpAmb2") : element;
    if (kGruposSimples.contains(group)) return element;
    return {};
}

// The item field of an element of `group`; empty when not read.
QString itemField(const QString& group, const QString& element) {
    // Only the direct parent counts: a leaf nested deeper, say in a DI inside prod, arrives with
    // group "DI" and is dropped.
    if (group == "prod" || group == "det") return element;
    // The group stays in the name, so vBC of ICMS00 becomes ICMS00_vBC and cannot mix with the vBC
    // of another tax of the same item.
    if (kGruposIcms.contains(group)) {
        if (group == "ICMS40" && element == "motDesICMS") return element;
        if (group == "ICMSPart" && (element == "pBCOp" || element == "UFST")) return element;
        return prefixed(group, element);
    }
    if (kGruposPisCofins.contains(group)) return prefixed(group, element);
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

// An open element. Its text is gathered until it closes, and hasChild marks a container, whose
// text is not stored.
struct Level {
    QString name;
    QString text;
    bool hasChild = false;
};

} // namespace

void NfeFields::set(const QString& name, const QString& value) {
    // names_ keeps the order of first appearance; a repeated name keeps its place and takes the
    // latest value.
    if (!values_.contains(name)) names_ << name;
    values_.insert(name, value);
}

namespace {

const QString kNaoXml = "O arquivo escolhido não é um arquivo XML!";
const QString kIlegivel = "O arquivo XML da NF-e não pôde ser lido: ";

// The encoding a byte-order mark, or the zero bytes of UTF-16 text without one, show; empty otherwise.
QString markedEncoding(const QByteArray& xml) {
    if (xml.startsWith("\xEF\xBB\xBF")) return "UTF-8";
    if (xml.startsWith("\xFF\xFE")) return "UTF-16LE";
    if (xml.startsWith("\xFE\xFF")) return "UTF-16BE";
    // The "<" that opens a document is 3C 00 in UTF-16LE and 00 3C in UTF-16BE, so the position of
    // the zero byte tells the order.
    if (xml.size() >= 2 && xml[0] != '\0' && xml[1] == '\0') return "UTF-16LE";
    if (xml.size() >= 2 && xml[0] == '\0' && xml[1] != '\0') return "UTF-16BE";
    return {};
}

// The name the XML declaration gives, empty when it gives none.
QString declaredEncoding(const QByteArray& xml) {
    // Latin-1 maps every byte to a character, so the declaration can be searched before the
    // encoding is known. [^>]* keeps the match inside the declaration, and no match yields an
    // empty string.
    static const QRegularExpression declared(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])");
    return declared.match(QString::fromLatin1(xml.left(200))).captured(1).trimmed();
}

QString decodeWith(QStringConverter::Encoding encoding, const QByteArray& xml, const QString& name) {
    QStringDecoder decoder(encoding);
    QString text = decoder(xml);
    if (decoder.hasError())
        throw NfeXmlError(kIlegivel + "o texto não está na codificação " + name +
                          " que o arquivo declara (caracteres inválidos).");
    // A mark left in front would end up in the text that textWithCrLf returns.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

// The name a field is stored under: its text may not pass what the NF-e layout allows.
void setField(NfeFields& fields, const QString& name, const QString& value) {
    // A value of exactly kMaxCampo characters still passes. Attributes and elements both come
    // through here.
    if (value.size() > NfeXmlReader::kMaxCampo)
        throw NfeXmlError(QString("O campo %1 do XML da NF-e tem %2 caracteres, mais do que os %3 que o "
                                  "leiaute da NF-e admite. Importação cancelada!")
                              .arg(name)
                              .arg(value.size())
                              .arg(NfeXmlReader::kMaxCampo));
    fields.set(name, value);
}

QString entityRefusal(const QString& name) {
    return "O XML da NF-e usa a entidade \"&" + name +
           ";\", que não é definida pelo XML: a nota não pode ser lida com segurança. Importação cancelada!";
}

// The Portuguese reason of a reading error.
QString readingError(const QXmlStreamReader& r, const QString& text, bool sawElement) {
    // The order matters: without a single element the file is not treated as XML at all, and only
    // then are more precise reasons looked for.
    if (!sawElement) return kNaoXml;
    // Skips the five entities XML predefines and numeric references: "&nbsp;" matches and gives
    // "nbsp", "&amp;" and "&#160;" do not.
    static const QRegularExpression entity(
        R"(&(?!(?:amp|lt|gt|quot|apos|#[0-9]+|#x[0-9a-fA-F]+);)([A-Za-z_][A-Za-z0-9._:-]*);)");
    const QRegularExpressionMatch m = entity.match(text);
    if (m.hasMatch()) return entityRefusal(m.captured(1));
    if (r.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return kIlegivel + QString("o arquivo está incompleto, termina na linha %1 antes do fim da nota.")
                               .arg(r.lineNumber());
    return kIlegivel + QString("o XML está mal formado na linha %1, coluna %2.")
                           .arg(r.lineNumber())
                           .arg(r.columnNumber());
}

} // namespace

// The bytes' own evidence comes before the declaration, since the declaration of a UTF-16 text
// cannot be found byte by byte. With neither, UTF-8 is assumed, as XML does.
QString NfeXmlReader::decode(const QByteArray& xml) {
    QString name = markedEncoding(xml);
    if (name.isEmpty()) name = declaredEncoding(xml);
    if (name.isEmpty()) name = "UTF-8";
    // Makes spellings equal for the comparisons below: "Windows-1252" becomes "windows1252". The
    // Qt lookup still gets the name as declared.
    const QString key = name.toLower().remove('-').remove('_');
    if (key == "windows1252" || key == "cp1252" || key == "xcp1252") return os::cp1252::decode(xml);
    // Read as Latin-1, a byte above 127 becomes a character instead of an error.
    if (key == "usascii" || key == "ascii") return decodeWith(QStringConverter::Latin1, xml, name);
    const auto known = QStringConverter::encodingForName(name.toLatin1());
    if (!known)
        throw NfeXmlError(kIlegivel + "a codificação de caracteres \"" + name +
                          "\" que o arquivo declara não é conhecida.");
    return decodeWith(*known, xml, name);
}

NfeXmlNote NfeXmlReader::read(const QByteArray& xml) {
    const QString text = decode(xml);
    NfeXmlNote note;
    // the text is decoded already: the declared encoding is not read again
    QXmlStreamReader r(text);
    QList<Level> path;
    // Index of the det being read, -1 outside one. It decides whether a leaf goes to an item or to
    // the header.
    int item = -1;
    int notes = 0;
    bool inNote = false;
    bool sawNote = false;
    bool sawElement = false;
    // Looks at the open ancestors only: a starting element is not yet on the path and a closing
    // one has already left it.
    auto inside = [&path](const QString& name) {
        for (const Level& l : path)
            if (l.name == name) return true;
        return false;
    };
    while (!r.atEnd()) {
        r.readNext();
        // Thrown as soon as the DTD token appears, so nothing after it is read.
        if (r.isDTD())
            throw NfeXmlError("O XML da NF-e traz uma declaração DOCTYPE (DTD), que uma NF-e não tem: a nota "
                              "não pode ser lida com segurança. Importação cancelada!");
        if (r.isEntityReference()) throw NfeXmlError(entityRefusal(r.name().toString()));
        if (r.isStartElement()) {
            sawElement = true;
            const QString name = r.name().toString();
            if (path.isEmpty() && name != "nfeProc" && name != "NFe" && name != "enviNFe")
                throw NfeXmlError(kNaoNfe);
            // The counter is reached only for an NFe directly under enviNFe; the second one makes
            // it 2 and stops the import.
            if (name == "NFe" && path.size() == 1 && path.first().name == "enviNFe" && ++notes > 1)
                throw NfeXmlError("O arquivo é um lote de envio com mais de uma NF-e: salve cada nota em seu "
                                  "próprio arquivo para importá-la.");
            // Must be set before the new level is pushed, while last() is still the parent.
            if (!path.isEmpty()) path.last().hasChild = true;
            const QXmlStreamAttributes a = r.attributes();
            if (name == "nfeProc") setField(note.header, "versao1", a.value("versao").toString());
            // Only the first infNFe opens the note. Its versao is kept apart from those of nfeProc
            // and protNFe by the digit in the field name.
            if (name == "infNFe" && inside("NFe") && !sawNote) {
                setField(note.header, "infNFe_Id", a.value("Id").toString());
                setField(note.header, "versao2", a.value("versao").toString());
                inNote = sawNote = true;
            }
            if (name == "protNFe") setField(note.header, "versao3", a.value("versao").toString());
            if (name == "infProt") setField(note.header, "infProt_Id", a.value("Id").toString());
            if (name == "det" && inNote) {
                note.items.append(NfeFields());
                item = int(note.items.size()) - 1;
                setField(note.items[item], "nItem", a.value("nItem").toString());
            }
            path.append({name, {}, false});
        } else if (r.isCharacters() && !path.isEmpty()) {
            // Character data may arrive in several pieces, for example around a CDATA section, so
            // it is appended.
            path.last().text += r.text();
        } else if (r.isEndElement() && !path.isEmpty()) {
            // The level is taken off first, so that path.last() below is the parent.
            const Level level = path.takeLast();
            if (level.name == "infNFe") inNote = false;
            if (level.name == "det") item = -1;
            // Containers hold no value of their own, and the root has no parent to choose a field
            // by. An empty leaf does go on and is stored as empty text.
            if (level.hasChild || path.isEmpty()) continue;
            const QString group = path.last().name;
            const QString value = level.text.trimmed();
            // The item goes first because det lies inside infNFe, where inNote is true as well.
            // protNFe stands outside infNFe and is therefore asked for by name.
            if (item >= 0) {
                const QString field = itemField(group, level.name);
                if (!field.isEmpty()) setField(note.items[item], field, value);
            } else if (inNote || inside("protNFe")) {
                const QString field = headerField(group, level.name);
                if (!field.isEmpty()) setField(note.header, field, value);
            }
        }
    }
    // The loop also ends on a parser error, so this check keeps a half-read note from being
    // returned.
    if (r.hasError()) throw NfeXmlError(readingError(r, text, sawElement));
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
    const QString text = decode(xml);
    // "\r\n" comes first so that a pair counts as one break, not two.
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    QStringList lines = text.split(lineBreak);
    // A final break leaves an empty last piece; without this, "a\n" would gain a blank line.
    // "a\nb" and "a\nb\n" both give "a\r\nb\r\n".
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    QString result;
    for (const QString& line : lines)
        result += line + "\r\n";
    return result;
}

db::Money NfeXmlReader::numero(const QString& text, const QString& what) {
    QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // The point becomes the comma that the pattern and fromStoredText work with: "1234.56" passes
    // as "1234,56". A thousands separator is refused, since "1,234.56" turns into "1,234,56", and
    // so is an exponent such as "1e3".
    t.replace('.', ',');
    static const QRegularExpression number(R"(^[+-]?(\d+(,\d*)?|,\d+)$)");
    const std::optional<db::Money> m =
        number.match(t).hasMatch() ? db::Money::fromStoredText(t) : std::nullopt;
    if (!m)
        throw NfeXmlError("O valor \"" + text.trimmed() + "\" do campo " + what +
                          " do XML da NF-e não é um número válido!");
    return *m;
}

// Refuses the same texts as numero; call numero directly where decimals beyond the second matter.
db::Money NfeXmlReader::valor(const QString& text, const QString& what) {
    return RoundN(numero(text, what), 2);
}

int NfeXmlReader::codigo(const QString& text, const QString& what) {
    const QString t = text.trimmed();
    // An empty code yields 999, the same result as the text "999", so a caller cannot tell the two
    // apart.
    if (t.isEmpty()) return 999;
    // Nine digits at most always fit an int, so toInt cannot overflow. Leading zeros are lost:
    // "0102" gives 102.
    static const QRegularExpression whole(R"(^[+-]?\d{1,9}$)");
    if (!whole.match(t).hasMatch())
        throw NfeXmlError("O valor \"" + t + "\" do campo " + what +
                          " do XML da NF-e não é um número inteiro válido!");
    return t.toInt();
}
