#pragma once

// Internal: whole blobs read and written in segments.
#include <QByteArray>
#include <firebird/Interface.h>

namespace db::blob {

QByteArray read(Firebird::IAttachment* att, Firebird::ITransaction* tra, ISC_QUAD id);
ISC_QUAD write(Firebird::IAttachment* att, Firebird::ITransaction* tra, const QByteArray& data);

} // namespace db::blob
