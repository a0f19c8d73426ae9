/*
 * Fills the hash table that Find probes: the slots are sized once from the number of keys, then
 * the reserved keys go in ahead of the member keys, so Add drops a member key that repeats an
 * earlier one.
 */
#include "foundation/records/RecordKeyTable.h"

namespace Kestrix::BaseGame {

RecordKeyTable::RecordKeyTable() : RecordKeyTable(std::vector<std::string_view>{}) {}

RecordKeyTable::RecordKeyTable(const std::vector<std::string_view>& keys, const std::vector<bool>& everyVersion) {
  // At most half full: probes stay short.
  size_t capacity = 8;
  while (capacity < 2 * (keys.size() + 3)) capacity *= 2;
  // A power of two lets mask_ wrap a probe, and the slots left empty end a search in Find: 6
  // members need 2 * 9 = 18, hence 32 slots.
  slots_.resize(capacity);
  mask_ = static_cast<uint32_t>(capacity - 1);
  Add("s_t", {KeyKind::ClassType, false, 0});
  Add("s_v", {KeyKind::Version, false, 0});
  Add("_id", {KeyKind::Id, false, 0});
  for (size_t i = 0; i < keys.size(); ++i)
    Add(keys[i], {KeyKind::Member, i < everyVersion.size() && everyVersion[i], static_cast<uint32_t>(i)});
}

const RecordKeyTable& RecordKeyTable::ReservedOnly() {
  static const RecordKeyTable table;
  return table;
}

void RecordKeyTable::Add(std::string_view key, Hit hit) {
  if (Find(key).kind != KeyKind::Unknown) return;  // the first meaning stays
  const uint64_t head = Head(key);
  const uint64_t tail = Tail(key);
  size_t i = SlotOf(key.size(), head, tail);
  while (slots_[i].length != UINT32_MAX) i = (i + 1) & mask_;
  // The offset is the size of keys_ before the append, so the slot is filled first.
  slots_[i] = Slot{head, tail, static_cast<uint32_t>(keys_.size()), static_cast<uint32_t>(key.size()), hit};
  keys_.append(key);
}

}  // namespace Kestrix::BaseGame
