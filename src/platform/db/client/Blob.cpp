/*
 * Moves whole blobs between memory and the database in pieces of at most kSegment bytes, within
 * the caller's transaction.
 */
#include "Blob.h"

#include "FbApi.h"

#include <algorithm>

namespace db::blob {

using namespace Firebird;

namespace {
constexpr unsigned kSegment = 32768;
}

QByteArray read(IAttachment* att, ITransaction* tra, ISC_QUAD id) {
    fb::Status st;
    IBlob* b = att->openBlob(&st, tra, &id, 0, nullptr);
    QByteArray out;
    char buf[kSegment];
    try {
        for (;;) {
            unsigned got = 0;
            const int r = b->getSegment(&st, sizeof(buf), buf, &got);
            // RESULT_SEGMENT means the segment was longer than the buffer; its remainder comes
            // with the next call.
            if (r != IStatus::RESULT_OK && r != IStatus::RESULT_SEGMENT) break;
            out.append(buf, int(got));
        }
        b->close(&st);
    } catch (...) {
        // Needed only on failure, as a successful close releases the blob itself.
        b->release();
        throw;
    }
    return out;
}

ISC_QUAD write(IAttachment* att, ITransaction* tra, const QByteArray& data) {
    fb::Status st;
    ISC_QUAD id;
    IBlob* b = att->createBlob(&st, tra, &id, 0, nullptr);
    try {
        // 70000 bytes go out as 32768, 32768 and 4464; empty data skips the loop and yields an
        // empty blob.
        for (qsizetype pos = 0; pos < data.size(); pos += kSegment) {
            const qsizetype n = std::min<qsizetype>(kSegment, data.size() - pos);
            b->putSegment(&st, unsigned(n), data.constData() + pos);
        }
        b->close(&st);
    } catch (...) {
        b->release();
        throw;
    }
    return id;
}

} // namespace db::blob
