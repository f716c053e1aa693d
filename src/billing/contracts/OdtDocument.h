#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// An OpenDocument file held in memory: the entries of its zip in their order.
class OdtDocument {
public:
    // Reads every entry of the file; false with the reason in Portuguese when it cannot be read.
    bool load(const QString& path, QString* error = nullptr);
    // Writes the entries with "mimetype" first and stored; the file is replaced whole or left as it was.
    bool save(const QString& path, QString* error = nullptr) const;

    QStringList entryNames() const;
    bool hasEntry(const QString& name) const;
    QByteArray entry(const QString& name) const;
    // Replaces the entry, or adds it at the end.
    void setEntry(const QString& name, const QByteArray& data);

private:
    QList<QPair<QString, QByteArray>> entries_;
};

namespace odt {

// A tag and its value, in the order they are filled.
using TagValues = QList<QPair<QString, QString>>;

// The text made fit for XML content and attributes; characters XML cannot hold are dropped.
QString escapeXml(const QString& text);

// Replaces every "<NAME>" of `tags` (written "&lt;NAME&gt;" in the XML) by its escaped value, also
// where the tag was split over several text runs of a paragraph. The values put in are not searched
// for tags again.
QByteArray replaceTags(const QByteArray& xml, const TagValues& tags);

// Puts `line`, centred, as the first paragraph of the footer of every page style in styles.xml.
QByteArray addFooterLine(const QByteArray& stylesXml, const QString& line);

} // namespace odt
