/*
 * Flattens a class entry into the array of members that the text reader walks. The entry's
 * KeyTable must be built already and number the members in the order of ClassFields, because each
 * member is checked against it by place. The members keep pointers into the entry, so its fields
 * must stay where they are while the table is in use.
 */
#include "foundation/records/RecordReadTable.h"

#include <cstring>

#include "foundation/world/GameDataClassHierarchy.h"

namespace Kestrix::BaseGame {

RecordReadTable::RecordReadTable(const GameDataClassHierarchy& entry) {
  using Kind = SerializableDataElementKind;
  using Method = SerializableDataFieldAttribute::SerializeMethod;
  // The long keys first, so that the views into them stay put.
  for (const auto& [key, field] : entry.ClassFields)
    if (field.EscapedKey.size() + 3 > sizeof(Member::quoted)) longKeys_ += '"' + field.EscapedKey + "\":";
  versioned_ = entry.NowVersion() > 1;
  // Walks longKeys_ in step with the loop that filled it; both loops must visit the same fields
  // and apply the same size test, or the views shift.
  size_t longAt = 0;
  uint32_t place = 0;
  members_.reserve(entry.ClassFields.size());
  for (const auto& [key, field] : entry.ClassFields) {
    Member m;
    const RecordKeyTable::Hit hit = entry.KeyTable.Find(key);
    const bool reached = hit.kind == RecordKeyTable::KeyKind::Member && hit.member == place;
    const size_t quoted = field.EscapedKey.size() + 3;
    if (quoted <= sizeof(m.quoted)) {
      m.quoted[0] = '"';
      std::memcpy(m.quoted + 1, field.EscapedKey.data(), field.EscapedKey.size());
      m.quoted[quoted - 2] = '"';
      m.quoted[quoted - 1] = ':';
      // A shift by 32 would be undefined for a 32-bit value, so a full key gets its mask directly;
      // a 2-byte key has 5 quoted bytes and the mask 0x1F.
      m.quotedMask = quoted == 32 ? ~0u : (1u << quoted) - 1;
    } else {
      m.longKey = std::string_view(longKeys_).substr(longAt, quoted);
      longAt += quoted;
    }
    if (reached) m.quotedLength = static_cast<uint32_t>(quoted);
    m.kind = field.ElementKind;
    m.shape = field.CollectionType;
    m.everyVersion = hit.everyVersion;
    m.noneAllowed = m.kind == Kind::String || m.kind == Kind::Object || m.kind == Kind::Record;
    m.intKeyed = field.IntKeyed;
    if (m.kind == Kind::Enum) {
      Method method = field.DataFieldAttribute->EnumSerializeMethod();
      bool flags = field.EnumInfo && field.EnumInfo->IsFlags();
      m.integerRule = method == Method::AsInt || (method == Method::Auto && flags);
    }
    m.element = field.ElementHierarchy;
    m.enumInfo = field.EnumInfo;
    m.field = &field;
    m.store = field.Store;
    // Records are far smaller than 2 GiB.
    if (m.store.offset >= 0 && m.store.offset <= INT32_MAX) {
      // For an offset outside the range, direct stays None and offset stays 0.
      m.direct = m.store.direct;
      m.offset = static_cast<int32_t>(m.store.offset);
    }
    members_.push_back(m);
    ++place;
  }
}

}  // namespace Kestrix::BaseGame
