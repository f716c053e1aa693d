/*
 * Builds the input message of a statement: reads each parameter's type, turns text values into
 * bytes, lays the message out and has codec::writeInput fill it. The first bind() after
 * construction or reset() reads the statement's own metadata. Later ones reuse that and the layout
 * in meta_, and rebuild() runs only when a text outgrows its field. The returned metadata stays
 * owned by the binder and describes the buffer behind data().
 */
#include "InputBinder.h"

#include "MessageCodec.h"

#include <algorithm>

namespace db {

using namespace Firebird;

// Emptying stmtTypes_ is what makes the next bind() read the metadata again, so this must run
// before the binder serves a different statement.
void InputBinder::reset() {
    if (meta_) meta_->release();
    meta_ = nullptr;
    stmtTypes_.clear();
}

IMessageMetadata* InputBinder::bind(fb::Status& st, IAttachment* att, ITransaction* tra,
                                    IMessageMetadata* stmtMeta, const QStringList& order,
                                    const std::vector<const QVariant*>& values) {
    if (stmtTypes_.empty()) {
        const unsigned count = stmtMeta->getCount(&st);
        stmtTypes_.resize(count);
        stmtLens_.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            // The lowest bit of a Firebird type code only says that the value may be null, so it
            // is masked off before types are compared.
            stmtTypes_[i] = stmtMeta->getType(&st, i) & ~1u;
            stmtLens_[i] = stmtMeta->getLength(&st, i);
        }
        lens_.assign(count, 0);
    }
    const unsigned count = unsigned(stmtTypes_.size());
    if (count == 0) return nullptr;
    static const QVariant none;
    texts_.resize(count);
    bool fits = meta_ != nullptr;
    auto valueAt = [&](unsigned i) -> const QVariant& {
        // A missing entry or a null pointer in `values` is bound as NULL.
        return i < values.size() && values[i] ? *values[i] : none;
    };
    auto nameAt = [&](unsigned i) {
        return i < unsigned(order.size()) ? order[int(i)] : QString::number(i + 1);
    };
    for (unsigned i = 0; i < count; ++i) {
        if (!codec::isTextType(stmtTypes_[i])) continue;
        const QVariant& v = valueAt(i);
        const bool null = !v.isValid() || v.isNull();
        texts_[i] = null ? QByteArray() : codec::textBytes(v);
        // Never cut: a text longer than a VARCHAR can carry is refused.
        if (texts_[i].size() > kMaxText)
            throw DbError(
                QString::fromUtf8("Texto longo demais para o parâmetro %1 (%2 bytes; o máximo é %3).")
                    .arg(nameAt(i))
                    .arg(texts_[i].size())
                    .arg(kMaxText),
                0, 0, DbError::kOutOfRangeState);
        // lens_ starts at zero and holds the field lengths of the current layout.
        if (unsigned(texts_[i].size()) > lens_[i]) fits = false;
    }
    if (!fits) rebuild(st, stmtMeta);
    // Clears what the previous execution left, since writeInput puts down no data bytes for a
    // NULL.
    std::fill(buffer_.begin(), buffer_.end(), 0);
    for (unsigned i = 0; i < count; ++i)
        codec::writeInput(att, tra, types_[i], scales_[i], offsets_[i], nullOffsets_[i], buffer_.data(),
                          valueAt(i), texts_[i], nameAt(i));
    return meta_;
}

void InputBinder::rebuild(fb::Status& st, IMessageMetadata* stmtMeta) {
    const unsigned count = unsigned(stmtTypes_.size());
    IMetadataBuilder* b = stmtMeta->getBuilder(&st);
    IMessageMetadata* meta = nullptr;
    try {
        for (unsigned i = 0; i < count; ++i) {
            const unsigned type = stmtTypes_[i];
            if (codec::isTextType(type)) {
                const unsigned need = std::max<unsigned>(1, unsigned(texts_[i].size()));
                // Lengths only grow. With a declared length of 20, a first text of 5 bytes gives a
                // field of 20; a text of 35 later widens it to 35, and one of 30 after that fits
                // without a rebuild.
                const unsigned len = std::min<unsigned>(
                    kMaxText, std::max({need, lens_[i], type == SQL_NULL ? 1u : stmtLens_[i]}));
                b->setType(&st, i, SQL_VARYING | 1u);
                if (type == SQL_NULL) b->setCharSet(&st, i, 4);
                b->setLength(&st, i, len);
                lens_[i] = len;
            } else {
                // The null bit is set on every parameter so that any of them can be sent as NULL.
                b->setType(&st, i, type | 1u);
            }
        }
        meta = b->getMetadata(&st);
    } catch (...) {
        b->release();
        throw;
    }
    b->release();
    if (meta_) meta_->release();
    meta_ = meta;
    types_.resize(count);
    scales_.resize(count);
    offsets_.resize(count);
    nullOffsets_.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        // The library computes the offsets from the types and lengths set above, so they are read
        // back after each build.
        types_[i] = meta_->getType(&st, i) & ~1u;
        scales_[i] = meta_->getScale(&st, i);
        offsets_[i] = meta_->getOffset(&st, i);
        nullOffsets_[i] = meta_->getNullOffset(&st, i);
    }
    buffer_.assign(meta_->getMessageLength(&st), 0);
}

} // namespace db
