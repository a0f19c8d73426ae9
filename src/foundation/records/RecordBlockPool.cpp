#include "foundation/records/RecordBlockPool.h"

#include <cstdint>

namespace Kestrix::BaseGame {

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define LNF_RECORD_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LNF_RECORD_POOL 0
#endif
#endif
#ifndef LNF_RECORD_POOL
#define LNF_RECORD_POOL 1
#endif

constexpr size_t kClasses = RecordBlockPool::kLargest / RecordBlockPool::kStep;
// What one thread keeps at most; past it blocks go back to the C library.
constexpr size_t kMostKeptBytes = size_t{8} << 20;

struct FreeBlock {
  FreeBlock* next;
};

// Trivial, so that reaching it costs no per-thread set-up check; the blocks
// are given back when the thread ends by a guard made on the first miss.
struct ThreadBlocks {
  FreeBlock* heads[kClasses];
  size_t keptBytes;
  bool guarded;
  // Set once this thread's blocks are gone: records freed later, while the
  // thread ends, go straight back to the C library.
  bool gone;
};
// The library is loaded with the program, never opened later, so its
// per-thread state sits in the static block: reached without a call.
[[gnu::tls_model("initial-exec")]] thread_local ThreadBlocks blocks{};

struct ThreadBlocksGuard {
  ~ThreadBlocksGuard() {
    blocks.gone = true;
    for (FreeBlock*& head : blocks.heads) {
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
    blocks.keptBytes = 0;
  }
};

size_t ClassOf(size_t bytes) { return (bytes + RecordBlockPool::kStep - 1) / RecordBlockPool::kStep - 1; }

}  // namespace

void* RecordBlockPool::Take(size_t bytes) {
#if LNF_RECORD_POOL
  ThreadBlocks& mine = blocks;
  if (!mine.gone) {
    const size_t c = ClassOf(bytes);
    if (FreeBlock* block = mine.heads[c]) {
      mine.heads[c] = block->next;
      mine.keptBytes -= (c + 1) * kStep;
      return block;
    }
    if (!mine.guarded) {
      thread_local ThreadBlocksGuard guard;
      (void)guard;
      mine.guarded = true;
    }
    return ::operator new((c + 1) * kStep);
  }
#endif
  return ::operator new((ClassOf(bytes) + 1) * kStep);
}

void RecordBlockPool::Give(void* block, size_t bytes) noexcept {
#if LNF_RECORD_POOL
  ThreadBlocks& mine = blocks;
  // Only a thread that made records keeps blocks (its guard frees them).
  if (mine.guarded && !mine.gone) {
    const size_t c = ClassOf(bytes);
    const size_t size = (c + 1) * kStep;
    if (mine.keptBytes + size <= kMostKeptBytes) {
      auto* free = static_cast<FreeBlock*>(block);
      free->next = mine.heads[c];
      mine.heads[c] = free;
      mine.keptBytes += size;
      return;
    }
  }
#endif
  (void)bytes;
  ::operator delete(block);
}

}  // namespace Kestrix::BaseGame
