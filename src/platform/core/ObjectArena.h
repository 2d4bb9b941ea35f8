// Where scene objects and their components live.
//
// A stage makes 8000 blocks of five heap objects each in one set-up and frees them all when the
// scene ends. From the general heap those allocations land wherever the last scene's frees left
// holes, so walking the grid afterwards misses the cache on every object. The arena hands out
// memory from 64 KiB chunks in the order it is asked for, so the parts of one block, and blocks
// made one after another, sit side by side. A chunk counts what is still alive in it and is
// emptied when that reaches zero; nothing is ever reused inside a chunk until it is emptied.
//
// Any thread may allocate (each has its own current chunk) and any thread may free.
#pragma once

#include <cstddef>
#include <memory>
#include <new>

namespace Engine {

namespace ObjectArena {

// Requests above this go to the general heap: a chunk would hold only a few of them.
constexpr std::size_t MAX_ARENA_BYTES = 4096;

void* Allocate(std::size_t bytes, std::size_t alignment);
// `bytes` and `alignment` as given to Allocate.
void Free(void* p, std::size_t bytes, std::size_t alignment) noexcept;

// Chunks holding objects, for tests and the memory benchmark.
std::size_t LiveChunks();
// Emptied chunks kept for the next objects instead of going back to the heap, and a way to
// hand them back (the memory benchmark measures without them).
std::size_t SpareChunks();
void ReleaseSpareChunks();

}  // namespace ObjectArena

template <class T>
struct ArenaAllocator {
  using value_type = T;

  ArenaAllocator() = default;
  template <class U>
  ArenaAllocator(const ArenaAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(ObjectArena::Allocate(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { ObjectArena::Free(p, n * sizeof(T), alignof(T)); }

  template <class U>
  bool operator==(const ArenaAllocator<U>&) const noexcept {
    return true;
  }
};

// A shared object in the arena; its control block sits right in front of it.
template <class T, class... Args>
std::shared_ptr<T> MakeArenaShared(Args&&... args) {
  return std::allocate_shared<T>(ArenaAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace Engine
