#pragma once
// Memory for records made by the registry. A document read makes and later
// frees many records of a few sizes at once, more than the C library's
// per-thread cache keeps; freed blocks are kept here per thread, by size,
// and handed out again. Records are still owned by their shared pointers:
// only where the bytes come from changes.
#include <cstddef>
#include <memory>
#include <new>

namespace Kestrix::BaseGame {

class RecordBlockPool {
 public:
  // Blocks of up to this many bytes, in steps of kStep, are kept.
  static constexpr size_t kStep = 16;
  static constexpr size_t kLargest = 512;

  static void* Take(size_t bytes);
  static void Give(void* block, size_t bytes) noexcept;
};

// A stateless allocator over the pool, for std::allocate_shared.
template <class T>
struct RecordAllocator {
  using value_type = T;
  RecordAllocator() noexcept = default;
  template <class U>
  RecordAllocator(const RecordAllocator<U>&) noexcept {}

  static constexpr bool kPooled = alignof(T) <= RecordBlockPool::kStep && sizeof(T) <= RecordBlockPool::kLargest;

  T* allocate(size_t n) {
    if constexpr (kPooled) {
      if (n == 1) return static_cast<T*>(RecordBlockPool::Take(sizeof(T)));
    }
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) noexcept {
    if constexpr (kPooled) {
      if (n == 1) return RecordBlockPool::Give(p, sizeof(T));
    }
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const RecordAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace Kestrix::BaseGame
