#pragma once
#include <cstddef>
#include <vector>

namespace db {

// Fetched rows as the client library delivered them, in chunks that never move.
// Chunks go back to a shared pool when the rows are dropped, so reopening a query
// writes into memory that is already mapped.
class RowStore {
public:
    static constexpr size_t kChunkBytes = size_t(1) << 20;

    RowStore() = default;
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;
    ~RowStore();

    void reset(unsigned rowLen);
    char* next() {
        const size_t c = count_ >> shift_;
        if (c == chunks_.size()) grow();
        return chunks_[c] + (count_ & mask_) * rowLen_;
    }
    void commit() { ++count_; }
    const char* row(size_t i) const { return chunks_[i >> shift_] + (i & mask_) * rowLen_; }
    char* row(size_t i) { return chunks_[i >> shift_] + (i & mask_) * rowLen_; }
    size_t size() const { return count_; }
    void clear() { reset(unsigned(rowLen_)); }

    // Chunks kept for reuse across all stores (for tests).
    static size_t pooledChunks();

private:
    void grow();
    void release();
    std::vector<char*> chunks_;
    size_t chunkBytes_ = kChunkBytes;
    size_t rowLen_ = 1, shift_ = 0, mask_ = 0, count_ = 0;
};

} // namespace db
