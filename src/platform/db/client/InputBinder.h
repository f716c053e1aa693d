#pragma once

// Internal: the input message of a statement. Text parameters travel as VARCHAR of the length they
// need; the layout is kept between executions and rebuilt only when a text no longer fits.
#include "FbApi.h"

#include <QStringList>
#include <QVariant>
#include <vector>

namespace db {

class InputBinder {
public:
    // Longest text a VARCHAR parameter carries.
    static constexpr int kMaxText = 32765;

    InputBinder() = default;
    InputBinder(const InputBinder&) = delete;
    InputBinder& operator=(const InputBinder&) = delete;
    ~InputBinder() { reset(); }

    void reset();
    // Fills the message from `values` (in parameter order); null when the statement takes none.
    Firebird::IMessageMetadata* bind(fb::Status& st, Firebird::IAttachment* att, Firebird::ITransaction* tra,
                                     Firebird::IMessageMetadata* stmtMeta, const QStringList& order,
                                     const std::vector<const QVariant*>& values);
    unsigned char* data() { return buffer_.data(); }

private:
    void rebuild(fb::Status& st, Firebird::IMessageMetadata* stmtMeta);

    Firebird::IMessageMetadata* meta_ = nullptr;
    std::vector<unsigned> stmtTypes_, stmtLens_, lens_, types_, offsets_, nullOffsets_;
    std::vector<int> scales_;
    std::vector<QByteArray> texts_;
    std::vector<unsigned char> buffer_;
};

} // namespace db
