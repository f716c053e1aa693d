#include "RowStore.h"

#include <mutex>

namespace db {

namespace {

// Up to 64 MB of free chunks stay mapped for the next query.
constexpr size_t kPoolLimit = 64;

struct ChunkPool {
    std::mutex lock;
    std::vector<char*> free;
};

// Never destroyed: queries held in statics may still hand chunks back at exit.
ChunkPool& pool() {
    static ChunkPool* p = new ChunkPool;
    return *p;
}

char* takeChunk() {
    ChunkPool& p = pool();
    {
        std::lock_guard<std::mutex> g(p.lock);
        if (!p.free.empty()) {
            char* c = p.free.back();
            p.free.pop_back();
            return c;
        }
    }
    return new char[RowStore::kChunkBytes];
}

void giveChunk(char* c) {
    ChunkPool& p = pool();
    {
        std::lock_guard<std::mutex> g(p.lock);
        if (p.free.size() < kPoolLimit) {
            p.free.push_back(c);
            return;
        }
    }
    delete[] c;
}

} // namespace

RowStore::~RowStore() {
    release();
}

void RowStore::release() {
    for (char* c : chunks_) {
        if (chunkBytes_ == kChunkBytes)
            giveChunk(c);
        else
            delete[] c;
    }
    chunks_.clear();
}

void RowStore::reset(unsigned rowLen) {
    release();
    rowLen_ = rowLen ? rowLen : 1;
    chunkBytes_ = rowLen_ > kChunkBytes ? rowLen_ : kChunkBytes;
    perChunk_ = chunkBytes_ / rowLen_;
    inChunk_ = perChunk_; // the first next() takes a chunk
    count_ = 0;
}

void RowStore::grow() {
    chunks_.push_back(chunkBytes_ == kChunkBytes ? takeChunk() : new char[chunkBytes_]);
}

size_t RowStore::pooledChunks() {
    std::lock_guard<std::mutex> g(pool().lock);
    return pool().free.size();
}

} // namespace db
