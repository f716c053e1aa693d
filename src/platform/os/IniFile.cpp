/*
 * Keeps no parsed state: each lookup or change loads the whole file as a list of lines and
 * searches it with the helpers below. sectionRange() finds a section's lines, keyIndex() finds a
 * key within them, and keyLine() splits that line. Changes edit the list in place and pass it to
 * save() with the encoding that load() detected, which is how untouched lines keep their text.
 * There is no lock between load() and save(), so a change another program makes in between is
 * overwritten.
 */
#include "IniFile.h"

#include "Cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <unistd.h>

namespace os {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

// Text after the first "]" is ignored, so "[Main] note" is the header of "Main". A line with "["
// but no "]" is neither a header nor a key.
bool sectionHeader(const QString& line, QString* name = nullptr) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[')) return false;
    const qsizetype close = t.indexOf(u']');
    if (close < 0) return false;
    if (name) *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Splits at the first "=", so "a=b=c" is key "a" with value "b=c". Lines with nothing before the
// "=" are not keys.
bool keyLine(const QString& line, QString* key, QString* value = nullptr) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0) return false;
    *key = t.left(eq).trimmed();
    if (key->isEmpty()) return false;
    if (value) {
        QString v = t.mid(eq + 1).trimmed();
        // The size check keeps a value of one lone quote as it is. Blanks inside the quotes
        // survive because trimming came first.
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// [first, last) lines of the first section of that name, first being the header; {-1, -1} when missing.
std::pair<qsizetype, qsizetype> sectionRange(const QStringList& lines, const QString& section) {
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (!sectionHeader(lines[i], &name) || !same(name, wanted)) continue;
        qsizetype end = i + 1;
        // The range ends at any header, even one repeating the same name, so a later section of
        // that name is not merged in.
        while (end < lines.size() && !sectionHeader(lines[end]))
            ++end;
        return {i, end};
    }
    return {-1, -1};
}

// Accepts the {-1, -1} of a missing section, so callers can pass sectionRange() straight in.
qsizetype keyIndex(const QStringList& lines, std::pair<qsizetype, qsizetype> range, const QString& key) {
    if (range.first < 0) return -1;
    const QString wanted = key.trimmed();
    for (qsizetype i = range.first + 1; i < range.second; ++i) {
        QString name;
        if (keyLine(lines[i], &name) && same(name, wanted)) return i;
    }
    return -1;
}

bool fitsCp1252(const QStringList& lines) {
    for (const QString& line : lines)
        for (QChar c : line)
            if (cp1252::byteOf(c) < 0) return false;
    return true;
}

} // namespace

IniFile::WriteError::WriteError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

bool IniFile::exists() const {
    return QFileInfo(path_).isFile();
}

// A missing file gives empty but readable content, which lets writeString() create it. A file that
// exists but cannot be read is flagged: lookups then see no lines, while the writing methods
// throw.
IniFile::Content IniFile::load() const {
    Content content;
    QFile file(path_);
    if (!file.exists()) return content;
    if (!file.open(QIODevice::ReadOnly)) {
        content.readable = false;
        return content;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        content.readable = false;
        return content;
    }

    QString text;
    if (bytes.startsWith(kUtf8Bom)) {
        content.encoding = Encoding::Utf8WithBom;
        text = QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    } else {
        // Pure ASCII bytes are the same in both encodings, so such a file stays Cp1252. With high
        // bytes, strict UTF-8 decoding decides: a lone E9 between ASCII letters fails and is read
        // as Windows-1252, while C3 A9 passes as UTF-8.
        bool high = false;
        for (char b : bytes)
            if (static_cast<unsigned char>(b) >= 0x80) {
                high = true;
                break;
            }
        if (high) {
            // Stateless makes a sequence cut off at the end of the file an error instead of input
            // held back for a next call.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = utf8.decode(bytes);
            if (!utf8.hasError()) {
                content.encoding = Encoding::Utf8;
                text = decoded;
            }
        }
        if (content.encoding == Encoding::Cp1252) text = cp1252::decode(bytes);
    }

    content.lines = text.split(u'\n');
    // The final line end leaves an empty last element; kept, it would add a blank line on each
    // save. An empty file ends up with no lines.
    if (content.lines.size() > 0 && content.lines.back().isEmpty()) content.lines.removeLast();
    for (QString& line : content.lines)
        if (line.endsWith(u'\r')) line.chop(1);
    return content;
}

// Ends every line with CR LF, the last one included, so a file with LF alone is converted by its
// first change.
void IniFile::save(const Content& content) const {
    QString text;
    for (const QString& line : content.lines)
        text += line + QStringLiteral("\r\n");

    QByteArray bytes;
    Encoding encoding = content.encoding;
    // Checked before encoding, since encode() would silently put '?' for characters it cannot
    // hold.
    if (encoding == Encoding::Cp1252 && !fitsCp1252(content.lines)) encoding = Encoding::Utf8WithBom;
    switch (encoding) {
    case Encoding::Cp1252:
        bytes = cp1252::encode(text);
        break;
    case Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    case Encoding::Utf8WithBom:
        bytes = kUtf8Bom + text.toUtf8();
        break;
    }

    QSaveFile file(path_);
    // Throws, so nothing after a call to it runs.
    const auto fail = [&](const QString& reason) {
        throw WriteError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path_, reason));
    };
    if (!file.open(QIODevice::WriteOnly)) fail(file.errorString());
    // flush() hands Qt's buffer to the system first, because fsync() only covers data already
    // written to the descriptor.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(reason);
    }
    // The new contents reach the disk before the rename replaces the old file.
    if (::fsync(file.handle()) != 0) {
        file.cancelWriting();
        fail(QStringLiteral("falha ao descarregar no disco"));
    }
    if (!file.commit()) fail(file.errorString());
}

// An unreadable file also gives defaultValue, as load() then returns no lines.
QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const Content content = load();
    const qsizetype i = keyIndex(content.lines, sectionRange(content.lines, section), key);
    if (i < 0) return defaultValue;
    QString name, value;
    keyLine(content.lines[i], &name, &value);
    return value;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    const Content content = load();
    return keyIndex(content.lines, sectionRange(content.lines, section), key) >= 0;
}

bool IniFile::sectionExists(const QString& section) const {
    return sectionRange(load().lines, section).first >= 0;
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const QString& line : load().lines) {
        QString name;
        if (sectionHeader(line, &name) && !names.contains(name, Qt::CaseInsensitive)) names << name;
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    for (const auto& [key, value] : sectionValues(section))
        names << key;
    return names;
}

QList<std::pair<QString, QString>> IniFile::sectionValues(const QString& section) const {
    const Content content = load();
    const auto range = sectionRange(content.lines, section);
    QList<std::pair<QString, QString>> values;
    QStringList seen;
    for (qsizetype i = range.first + 1; range.first >= 0 && i < range.second; ++i) {
        QString key, value;
        // Skipping repeats keeps this list in agreement with readString(), which also takes the
        // first one.
        if (!keyLine(content.lines[i], &key, &value) || seen.contains(key, Qt::CaseInsensitive)) continue;
        seen << key;
        values.append({key, value});
    }
    return values;
}

// The value is written as given but trimmed and unquoted when read, so a caller who needs its
// outer blanks kept must add the quotes.
void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    const auto hasBreak = [](const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); };
    // Refuses names that would parse back differently: key "a=b" with value "c" would be read as
    // key "a" with value "b=c".
    if (hasBreak(sectionName) || sectionName.contains(u']'))
        throw WriteError(QStringLiteral("Nome de seção inválido: \"%1\".").arg(section));
    if (keyName.isEmpty() || hasBreak(keyName) || keyName.contains(u'=') || keyName.startsWith(u';') ||
        keyName.startsWith(u'['))
        throw WriteError(QStringLiteral("Nome de chave inválido: \"%1\".").arg(key));
    if (hasBreak(value))
        throw WriteError(
            QStringLiteral("O valor da chave \"%1\" não pode conter quebras de linha.").arg(keyName));

    Content content = load();
    // Going on with the empty content would replace the whole file with this one key.
    if (!content.readable)
        throw WriteError(QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(path_));

    const QStringList before = content.lines;
    QStringList& lines = content.lines;
    const auto range = sectionRange(lines, sectionName);
    if (range.first < 0) {
        lines << QStringLiteral("[%1]").arg(sectionName) << keyName + u'=' + value;
    } else if (const qsizetype i = keyIndex(lines, range, keyName); i >= 0) {
        QString existing;
        // Takes the key as spelled in the file, so a write in another case does not rename it.
        keyLine(lines[i], &existing);
        lines[i] = existing + u'=' + value;
    } else {
        // Steps back over blank lines so the key joins its section: with [A], x=1, a blank line
        // and [B] at 0 to 3, it goes in at 2.
        qsizetype at = range.second;
        while (at - 1 > range.first && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, keyName + u'=' + value);
    }
    // Writing the same line again leaves the file untouched, its line ends included.
    if (lines != before) save(content);
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    Content content = load();
    if (!content.readable)
        throw WriteError(QStringLiteral("Não foi possível ler o arquivo \"%1\".").arg(path_));
    const qsizetype i = keyIndex(content.lines, sectionRange(content.lines, section), key);
    // Returns before save(), which would rewrite the line ends even with no key removed.
    if (i < 0) return;
    content.lines.removeAt(i);
    save(content);
}

} // namespace os
