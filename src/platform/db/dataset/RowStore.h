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
        if (inChunk_ == perChunk_) {
            grow();
            inChunk_ = 0;
        }
        return chunks_.back() + inChunk_ * rowLen_;
    }
    void commit() {
        ++count_;
        ++inChunk_;
    }
    const char* row(size_t i) const { return chunks_[i / perChunk_] + (i % perChunk_) * rowLen_; }
    char* row(size_t i) { return chunks_[i / perChunk_] + (i % perChunk_) * rowLen_; }
    size_t size() const { return count_; }
    size_t chunkCount() const { return chunks_.size(); }
    void clear() { reset(unsigned(rowLen_)); }

    // Chunks kept for reuse across all stores (for tests).
    static size_t pooledChunks();

private:
    void grow();
    void release();
    std::vector<char*> chunks_;
    size_t chunkBytes_ = kChunkBytes;
    // As many rows as fit in a chunk, so a large result keeps within the pooled chunks.
    size_t rowLen_ = 1, perChunk_ = 1, inChunk_ = 1, count_ = 0;
};

} // namespace db
