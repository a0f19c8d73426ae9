#pragma once
// Bump allocator that a parsed JSON tree keeps its keys, strings and
// containers in: one block of memory for many small pieces, given back all
// at once when the last container that holds it goes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/json/JsonText.h"

namespace engine::json {

class JsonArena : public std::enable_shared_from_this<JsonArena> {
 public:
  // The first block holds firstBlock bytes; later ones double, up to a cap.
  explicit JsonArena(size_t firstBlock = 1024);
  // The first pieces go into room the caller keeps (and that outlives the
  // arena); blocks after it start at nextBlock bytes.
  JsonArena(char* room, size_t roomSize, size_t nextBlock);
  ~JsonArena();
  JsonArena(const JsonArena&) = delete;
  JsonArena& operator=(const JsonArena&) = delete;

  // align must be a power of two no larger than alignof(std::max_align_t).
  void* Allocate(size_t size, size_t align) {
    uintptr_t at = (reinterpret_cast<uintptr_t>(next_) + (align - 1)) & ~(uintptr_t(align) - 1);
    if (at + size > reinterpret_cast<uintptr_t>(end_) || next_ == nullptr) return AllocateSlow(size, align);
    next_ = reinterpret_cast<char*>(at + size);
    return reinterpret_cast<void*>(at);
  }
  template <class T>
  T* AllocateArray(size_t count) {
    return static_cast<T*>(Allocate(sizeof(T) * count, alignof(T)));
  }
  // A copy of text that lasts as long as the arena.
  JsonText Copy(std::string_view text);

 private:
  struct Block;
  void* AllocateSlow(size_t size, size_t align);

  char* next_ = nullptr;
  char* end_ = nullptr;
  Block* blocks_ = nullptr;
  size_t nextBlock_;
};

// An arena with its first block inside it: one allocation for a small parse.
class JsonInlineArena : public JsonArena {
 public:
  explicit JsonInlineArena(size_t nextBlock) : JsonArena(room_, sizeof(room_), nextBlock) {}

 private:
  alignas(16) char room_[512];
};

}  // namespace engine::json
