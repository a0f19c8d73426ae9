#include "engine/json/JsonArena.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace engine::json {

namespace {
constexpr size_t kLargestBlock = size_t{1} << 20;
}

struct JsonArena::Block {
  Block* previous;
  size_t size;
};

JsonArena::JsonArena(size_t firstBlock) : nextBlock_(std::max<size_t>(firstBlock, 256)) {}

JsonArena::JsonArena(char* room, size_t roomSize, size_t nextBlock)
    : next_(room), end_(room + roomSize), nextBlock_(std::max<size_t>(nextBlock, 256)) {}

JsonArena::~JsonArena() {
  for (Block* b = blocks_; b;) {
    Block* previous = b->previous;
    ::operator delete(b);
    b = previous;
  }
}

void* JsonArena::AllocateSlow(size_t size, size_t align) {
  // A piece larger than the usual block gets a block of its own, so that
  // the room left in the current block is not thrown away.
  size_t need = sizeof(Block) + size + align;
  size_t blockSize = std::max(nextBlock_, need);
  void* raw = ::operator new(blockSize);
  Block* block = static_cast<Block*>(raw);
  block->size = blockSize;
  char* begin = static_cast<char*>(raw) + sizeof(Block);
  char* end = static_cast<char*>(raw) + blockSize;
  uintptr_t at = (reinterpret_cast<uintptr_t>(begin) + (align - 1)) & ~(uintptr_t(align) - 1);
  if (need > nextBlock_ && next_ != nullptr) {
    // Kept behind the current block, which stays the one bumped.
    if (blocks_) {
      block->previous = blocks_->previous;
      blocks_->previous = block;
    } else {
      block->previous = nullptr;
      blocks_ = block;
    }
    return reinterpret_cast<void*>(at);
  }
  block->previous = blocks_;
  blocks_ = block;
  next_ = reinterpret_cast<char*>(at + size);
  end_ = end;
  nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
  return reinterpret_cast<void*>(at);
}

JsonText JsonArena::Copy(std::string_view text) {
  if (text.empty()) return JsonText("", 0);
  char* p = static_cast<char*>(Allocate(text.size(), 1));
  std::memcpy(p, text.data(), text.size());
  return JsonText(p, text.size());
}

}  // namespace engine::json
