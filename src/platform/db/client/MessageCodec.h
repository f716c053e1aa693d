#pragma once

// Internal: values to and from the message buffers of the client library.
#include "FieldType.h"

#include <QByteArray>
#include <QVariant>
#include <firebird/Interface.h>
#include <vector>

namespace db::codec {

FieldType fieldTypeOf(unsigned sqlType, int subType, int scale, unsigned charSet);
bool isTextType(unsigned sqlType);
// Bytes of a value bound to a text parameter.
QByteArray textBytes(const QVariant& v);

// Writes one input value at its place in a message buffer; `text` holds the bytes of a text value.
void writeInput(Firebird::IAttachment* att, Firebird::ITransaction* tra, unsigned sqlType, int scale,
                unsigned offset, unsigned nullOffset, unsigned char* buf, const QVariant& value,
                const QByteArray& text, const QString& name);

// Layout of one output column.
struct Column {
    unsigned sqlType = 0;
    FieldType type = FieldType::Unknown;
    int scale = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned length = 0;
};

// The value of a column in a fetched row; a blob column holds its slot in `blobs`.
QVariant readColumn(const char* row, const Column& c, const std::vector<QByteArray>& blobs);

// Replaces the blob ids of a fetched row by their slots in `blobs`, reading each blob.
void loadBlobs(Firebird::IAttachment* att, Firebird::ITransaction* tra, char* row,
               const std::vector<Column>& columns, std::vector<QByteArray>& blobs);

} // namespace db::codec
