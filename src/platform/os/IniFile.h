#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>

namespace os {

// An ini file read and written the Windows way: sections and keys found without regard to case, the
// first of duplicates wins, values trimmed and stripped of one pair of enclosing quotes, every other
// line (comments, blank lines, text outside sections) kept as it was when the file is rewritten.
//
// Every call goes to the disk: reads see what another program wrote meanwhile, and each change is
// written at once through a temporary file renamed over the old one, so a crash leaves either the old
// file or the new one. Files are Windows-1252 with CR LF line ends (LF alone is accepted on read). A file
// in UTF-8 (with a byte-order mark, or holding valid multi-byte sequences) is read and kept in UTF-8, and
// a value that Windows-1252 cannot hold turns the file into UTF-8 with a byte-order mark instead of
// being written as '?'.
class IniFile {
public:
    // A change that could not be written; the file on disk is left as it was.
    class WriteError : public std::runtime_error {
    public:
        explicit WriteError(const QString& message);
        QString message() const { return message_; }

    private:
        QString message_;
    };

    explicit IniFile(QString path);

    QString path() const { return path_; }
    bool exists() const;

    // The value, or defaultValue when the section or key is missing (an empty value is a value).
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    bool contains(const QString& section, const QString& key) const;
    bool sectionExists(const QString& section) const;

    // Section names and a section's key names, in file order, as spelled in the file.
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // A section's keys with their values, in file order.
    QList<std::pair<QString, QString>> sectionValues(const QString& section) const;

    // Sets the value, adding the key (at the end of its section) or the section (at the end of the file)
    // when missing. Throws WriteError when the name or value cannot be stored or the file not written.
    void writeString(const QString& section, const QString& key, const QString& value);
    // Removes the key; a missing key leaves the file untouched. Throws WriteError when not written.
    void deleteKey(const QString& section, const QString& key);

private:
    enum class Encoding { Cp1252, Utf8, Utf8WithBom };

    struct Content {
        QStringList lines;
        Encoding encoding = Encoding::Cp1252;
        bool readable = true;
    };

    Content load() const;
    void save(const Content& content) const;

    QString path_;
};

} // namespace os
