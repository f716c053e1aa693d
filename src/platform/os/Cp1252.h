#pragma once

#include <QByteArray>
#include <QString>

namespace os {

// Windows-1252 codec: the byte encoding of files and digests that other programs read back exactly.
namespace cp1252 {

// Characters with no Windows-1252 byte become '?'.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// The byte of one character, or -1 when it has none.
int byteOf(QChar c);
QChar charOf(unsigned char byte);

} // namespace cp1252

} // namespace os
