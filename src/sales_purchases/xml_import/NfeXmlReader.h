#pragma once

#include "Money.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

// A supplier's note that cannot be read or holds a value that does not convert; the text is the
// user's message.
class NfeXmlError : public std::runtime_error {
public:
    explicit NfeXmlError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// One row of the note: text fields by name, in the order first met.
class NfeFields {
public:
    // Empty when the note has no such field.
    QString value(const QString& name) const { return values_.value(name); }
    bool has(const QString& name) const { return values_.contains(name); }
    void set(const QString& name, const QString& value);
    const QStringList& names() const { return names_; }

private:
    QStringList names_;
    QHash<QString, QString> values_;
};

// The note as the import reads it: one header and its items (one per "det", in file order).
struct NfeXmlNote {
    NfeFields header;
    QList<NfeFields> items;
};

// Reads a supplier's NF-e file, the authorised note (root "nfeProc"), the note alone (root "NFe") or a
// submission batch holding one note (root "enviNFe"), into named text fields. A note with a DTD, an entity
// the XML does not define or a field longer than the layout allows is refused. A field bears its element's
// name; where a name repeats across groups it is the group's name, "_" and the element's (emit_CNPJ,
// enderEmit_xLgr, ICMS00_CST, PISAliq_vBC, IPITrib_CST, II_vBC, PISST_vBC), or the name with a digit in the
// header (versao1 to versao3, cMunFG1/2, tpAmb1/2). Tax groups the import does not map (ICMS90, ICMSST,
// PISNT, COFINSNT, IPINT, ISSQN) are not read; neither are the installments nor the signature.
class NfeXmlReader {
public:
    // The longest text of one field the NF-e layout allows (infCpl); a longer one refuses the note.
    static constexpr int kMaxCampo = 5000;

    // The file's text: a byte-order mark decides its encoding, else its declaration (UTF-8 when it has
    // none; windows-1252 too). An encoding not known, or bytes that do not fit it, throw NfeXmlError.
    static QString decode(const QByteArray& xml);
    static NfeXmlNote read(const QByteArray& xml);
    static NfeXmlNote readFile(const QString& path);

    // The file as text, each line ended by a carriage return and a line feed.
    static QString textWithCrLf(const QByteArray& xml);

    // The number rule: empty gives 0; otherwise "." becomes "," and the text converts to an amount of
    // four decimals. `what` names the field in the message of a value that does not convert.
    static db::Money numero(const QString& text, const QString& what);
    // The same kept with two decimals (RoundN).
    static db::Money valor(const QString& text, const QString& what);
    // A code field (modBC, modBCST, motDesICMS): a whole number, 999 when empty.
    static int codigo(const QString& text, const QString& what);
};
