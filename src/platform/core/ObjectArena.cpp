#include "platform/core/ObjectArena.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Memory inside a chunk is never handed out twice, so a poisoned freed object makes every
// later use of it an error report, as the general heap would.
#define HINTCUBE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#else
#define HINTCUBE_POISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine::ObjectArena {
namespace {

constexpr std::size_t CHUNK_BYTES = 64 * 1024;
constexpr std::size_t MIN_ALIGN = 16;
// The header has a cache line of its own: frees from other threads touch only it.
constexpr std::size_t HEADER_BYTES = 64;

// The owning thread counts what it hands out without atomics and adds the count when it lets
// the chunk go; frees subtract as they come. The balance therefore reaches zero exactly once,
// after the chunk was let go and its last allocation freed, and whoever takes it there frees
// the chunk.
struct alignas(HEADER_BYTES) Chunk {
  std::atomic<std::int64_t> balance{0};
};
static_assert(sizeof(Chunk) == HEADER_BYTES);

std::atomic<std::size_t> liveChunks{0};

Chunk* ChunkOf(void* p) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(p) & ~(CHUNK_BYTES - 1));
}

// Chunks given back are kept for the next scene, up to about what a full 20 x 20 x 20 stage
// takes: its memory is then still mapped and, having just been freed, mostly in the cache.
// Not with AddressSanitizer, which should see freed objects stay freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t MAX_SPARE_CHUNKS = 0;
#else
constexpr std::size_t MAX_SPARE_CHUNKS = 160;
#endif
struct SparePool {
  std::mutex mutex;
  std::vector<void*> chunks;
};
// Never destroyed: objects may still be freed while the program's statics are torn down.
SparePool& Spare() {
  static auto* spare = new SparePool;
  return *spare;
}

void Drop(Chunk* c) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(c, CHUNK_BYTES);
#endif
  c->~Chunk();
  liveChunks.fetch_sub(1, std::memory_order_relaxed);
  if (MAX_SPARE_CHUNKS > 0) {
    SparePool& spare = Spare();
    std::lock_guard lock(spare.mutex);
    if (spare.chunks.size() < MAX_SPARE_CHUNKS) {
      spare.chunks.push_back(c);
      return;
    }
  }
  std::free(c);
}

Chunk* NewChunk() {
  void* memory = nullptr;
  if (MAX_SPARE_CHUNKS > 0) {
    SparePool& spare = Spare();
    std::lock_guard lock(spare.mutex);
    if (!spare.chunks.empty()) {
      memory = spare.chunks.back();
      spare.chunks.pop_back();
    }
  }
  if (!memory) memory = std::aligned_alloc(CHUNK_BYTES, CHUNK_BYTES);
  if (!memory) throw std::bad_alloc();
  liveChunks.fetch_add(1, std::memory_order_relaxed);
  return new (memory) Chunk;
}

void LetGo(Chunk* c, std::int64_t handedOut) {
  if (c->balance.fetch_add(handedOut, std::memory_order_acq_rel) + handedOut == 0) Drop(c);
}

struct Current {
  Chunk* chunk = nullptr;
  std::size_t used = 0;
  std::int64_t handedOut = 0;

  ~Current();
};

// Set once this thread's Current is gone (objects freed or made during the program's exit).
thread_local bool threadEnded = false;
thread_local Current current;

Current::~Current() {
  if (chunk) LetGo(chunk, handedOut);
  chunk = nullptr;
  threadEnded = true;
}

bool Large(std::size_t bytes, std::size_t alignment) {
  return bytes > MAX_ARENA_BYTES || alignment > HEADER_BYTES;
}

}  // namespace

void* Allocate(std::size_t bytes, std::size_t alignment) {
  if (Large(bytes, alignment)) return ::operator new(bytes, std::align_val_t(alignment));
  const std::size_t align = alignment < MIN_ALIGN ? MIN_ALIGN : alignment;
  if (threadEnded) {
    // No current chunk any more: one of its own, let go at once.
    Chunk* c = NewChunk();
    LetGo(c, 1);
    return reinterpret_cast<char*>(c) + HEADER_BYTES;
  }
  Current& cur = current;
  std::size_t at = (cur.used + align - 1) & ~(align - 1);
  if (!cur.chunk || at + bytes > CHUNK_BYTES) {
    Chunk* fresh = NewChunk();
    if (cur.chunk) LetGo(cur.chunk, cur.handedOut);
    cur.chunk = fresh;
    cur.handedOut = 0;
    at = HEADER_BYTES;
  }
  cur.used = at + bytes;
  ++cur.handedOut;
  return reinterpret_cast<char*>(cur.chunk) + at;
}

void Free(void* p, std::size_t bytes, std::size_t alignment) noexcept {
  if (!p) return;
  if (Large(bytes, alignment)) {
    ::operator delete(p, bytes, std::align_val_t(alignment));
    return;
  }
  HINTCUBE_POISON(p, bytes);
  Chunk* c = ChunkOf(p);
  if (c->balance.fetch_sub(1, std::memory_order_acq_rel) - 1 == 0) Drop(c);
}

std::size_t LiveChunks() { return liveChunks.load(std::memory_order_relaxed); }

std::size_t SpareChunks() {
  SparePool& spare = Spare();
  std::lock_guard lock(spare.mutex);
  return spare.chunks.size();
}

void ReleaseSpareChunks() {
  std::vector<void*> chunks;
  {
    SparePool& spare = Spare();
    std::lock_guard lock(spare.mutex);
    chunks.swap(spare.chunks);
  }
  for (void* c : chunks) std::free(c);
}

}  // namespace Engine::ObjectArena
