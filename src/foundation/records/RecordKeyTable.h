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
    // Member: records of every class version have it, so the reader need
    // not ask the member's descriptor.
    bool everyVersion = false;
    // Member: the member's place in the class's member order.
    uint32_t member = 0;
  };

  RecordKeyTable();
  // keys[i] is the JSON key of member i; everyVersion[i], when given, tells
  // whether records of every class version have it. A member key equal to a
  // reserved one is never reached (the reserved meaning comes first), as before.
  explicit RecordKeyTable(const std::vector<std::string_view>& keys, const std::vector<bool>& everyVersion = {});

  // Inline: every key of every record read comes through here.
  Hit Find(std::string_view key) const {
    const uint64_t head = Head(key);
    const uint64_t tail = Tail(key);
    for (size_t i = SlotOf(key.size(), head, tail);; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (slot.length == UINT32_MAX) return {};
      // Up to 16 bytes, head and tail between them hold the whole key.
      if (slot.length == key.size() && slot.head == head && slot.tail == tail &&
          (key.size() <= 16 || std::memcmp(keys_.data() + slot.offset, key.data(), key.size()) == 0))
        return slot.hit;
    }
  }

  // The table of a class with no members: the reserved keys alone.
  static const RecordKeyTable& ReservedOnly();

 private:
  struct Slot {
    uint64_t head = 0;
    uint64_t tail = 0;
    uint32_t offset = 0;           // of the key in keys_
    uint32_t length = UINT32_MAX;  // UINT32_MAX: empty slot
    Hit hit;
  };
  void Add(std::string_view key, Hit hit);

  // Fixed-size loads only (a copy of a key's few bytes into a word would
  // stall the load that follows). Up to 8 bytes, the head alone tells keys
  // of one length apart; past 8, the head is the first 8 bytes and the tail
  // the last 8.
  static uint64_t Head(std::string_view key) {
    const char* p = key.data();
    const size_t n = key.size();
    if (n >= 8) return Load64(p);
    if (n >= 4) return Load32(p) | (static_cast<uint64_t>(Load32(p + n - 4)) << 32);
    if (n == 0) return 0;
    return static_cast<uint64_t>(static_cast<unsigned char>(p[0])) |
           static_cast<uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
           static_cast<uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
  }
  static uint64_t Tail(std::string_view key) { return key.size() > 8 ? Load64(key.data() + key.size() - 8) : 0; }
  static uint64_t Load64(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  static uint32_t Load32(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  size_t SlotOf(size_t length, uint64_t head, uint64_t tail) const {
    uint64_t h = (head ^ (tail * 0x9E3779B97F4A7C15ull) ^ length) * 0xFF51AFD7ED558CCDull;
    return static_cast<size_t>(h >> 40) & mask_;
  }

  std::string keys_;
  std::vector<Slot> slots_;
  uint32_t mask_ = 0;
};

}  // namespace Kestrix::BaseGame
