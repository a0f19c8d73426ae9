#pragma once
// Lookup of the keys a record class reads: its members' JSON keys and the
// reserved "s_t", "s_v" and "_id", built once per class at registration.
// Reading a record looks every key up here, by its length and first and
// last bytes, instead of comparing it with each reserved key and hashing a
// copy of it.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrix::BaseGame {

class RecordKeyTable {
 public:
  enum class KeyKind : uint8_t { Unknown, ClassType, Version, Id, Member };
  struct Hit {
    KeyKind kind = KeyKind::Unknown;
    // Member: the member's place in the class's member order.
    uint32_t member = 0;
  };

  RecordKeyTable();
  // keys[i] is the JSON key of member i. A member key equal to a reserved
  // one is never reached (the reserved meaning comes first), as before.
  explicit RecordKeyTable(const std::vector<std::string_view>& keys);

  // Inline: every key of every record read comes through here.
  Hit Find(std::string_view key) const {
    uint64_t head = Head(key);
    for (size_t i = SlotOf(key, head);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.length == UINT32_MAX) return {};
      if (slot.length == key.size() && slot.head == head &&
          (key.size() <= 8 || std::memcmp(keys_.data() + slot.offset + 8, key.data() + 8, key.size() - 8) == 0))
        return slot.hit;
    }
  }

  // The table of a class with no members: the reserved keys alone.
  static const RecordKeyTable& ReservedOnly();

 private:
  struct Slot {
    uint64_t head = 0;      // the key's first 8 bytes (zero-filled)
    uint32_t offset = 0;    // of the key in keys_
    uint32_t length = UINT32_MAX;  // UINT32_MAX: empty slot
    Hit hit;
  };
  void Add(std::string_view key, Hit hit);
  static uint64_t Head(std::string_view key) {
    uint64_t head = 0;
    if (!key.empty()) std::memcpy(&head, key.data(), key.size() < 8 ? key.size() : 8);
    return head;
  }
  static uint64_t Tail(std::string_view key) {
    uint64_t tail = 0;
    if (key.size() >= 8) std::memcpy(&tail, key.data() + key.size() - 8, 8);
    return tail;
  }
  size_t SlotOf(std::string_view key, uint64_t head) const {
    uint64_t h = (head ^ (Tail(key) * 0x9E3779B97F4A7C15ull) ^ key.size()) * 0xFF51AFD7ED558CCDull;
    return static_cast<size_t>(h >> 40) & mask_;
  }

  std::string keys_;
  std::vector<Slot> slots_;
  uint32_t mask_ = 0;
};

}  // namespace Kestrix::BaseGame
