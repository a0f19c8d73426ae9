#include "foundation/records/RecordKeyTable.h"

#include <cstring>

namespace Kestrix::BaseGame {

namespace {

uint64_t Tail(std::string_view key) {
  uint64_t tail = 0;
  if (key.size() >= 8) std::memcpy(&tail, key.data() + key.size() - 8, 8);
  return tail;
}

}  // namespace

RecordKeyTable::RecordKeyTable() : RecordKeyTable(std::vector<std::string_view>{}) {}

RecordKeyTable::RecordKeyTable(const std::vector<std::string_view>& keys) {
  // At most half full: probes stay short.
  size_t capacity = 8;
  while (capacity < 2 * (keys.size() + 3)) capacity *= 2;
  slots_.resize(capacity);
  mask_ = static_cast<uint32_t>(capacity - 1);
  Add("s_t", {KeyKind::ClassType, 0});
  Add("s_v", {KeyKind::Version, 0});
  Add("_id", {KeyKind::Id, 0});
  for (size_t i = 0; i < keys.size(); ++i) Add(keys[i], {KeyKind::Member, static_cast<uint32_t>(i)});
}

const RecordKeyTable& RecordKeyTable::ReservedOnly() {
  static const RecordKeyTable table;
  return table;
}

uint64_t RecordKeyTable::Head(std::string_view key) {
  uint64_t head = 0;
  if (!key.empty()) std::memcpy(&head, key.data(), key.size() < 8 ? key.size() : 8);
  return head;
}

size_t RecordKeyTable::SlotOf(std::string_view key, uint64_t head) const {
  uint64_t h = (head ^ (Tail(key) * 0x9E3779B97F4A7C15ull) ^ key.size()) * 0xFF51AFD7ED558CCDull;
  return static_cast<size_t>(h >> 40) & mask_;
}

void RecordKeyTable::Add(std::string_view key, Hit hit) {
  if (Find(key).kind != KeyKind::Unknown) return;  // the first meaning stays
  uint64_t head = Head(key);
  size_t i = SlotOf(key, head);
  while (slots_[i].length != UINT32_MAX) i = (i + 1) & mask_;
  slots_[i] = Slot{head, static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), hit};
  keys_.append(key);
}

RecordKeyTable::Hit RecordKeyTable::Find(std::string_view key) const {
  uint64_t head = Head(key);
  for (size_t i = SlotOf(key, head);; i = (i + 1) & mask_) {
    const Slot& slot = slots_[i];
    if (slot.length == UINT32_MAX) return {};
    if (slot.length == key.size() && slot.head == head &&
        (key.size() <= 8 || std::memcmp(keys_.data() + slot.offset + 8, key.data() + 8, key.size() - 8) == 0))
      return slot.hit;
  }
}

}  // namespace Kestrix::BaseGame
