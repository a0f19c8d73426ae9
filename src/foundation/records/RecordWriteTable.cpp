/*
 * Flattens the ordered fields of a class entry into the row of members the text writer walks, with
 * each key and the class head rendered to text in advance. The constructor does all the work and
 * reads the entry's ReadTable, so that table must be filled first. DerivesFrom compares only entry
 * addresses.
 */
#include "foundation/records/RecordWriteTable.h"

#include <algorithm>
#include <cstring>

#include "engine/json/JsonTextWriter.h"
#include "foundation/records/RecordReadTable.h"
#include "foundation/world/GameDataClassHierarchy.h"

namespace Kestrix::BaseGame {

namespace {

bool IsWritten(const GameDataClassField& field, int32_t version) {
  return field.DataFieldAttribute->IsAvailalbe(version) && field.ElementHierarchy &&
         field.CollectionType != SerializableDataFieldCollectionType::None;
}

}  // namespace

RecordWriteTable::RecordWriteTable(const GameDataClassHierarchy& entry, std::vector<const GameDataClassHierarchy*> bases,
                                   const GameDataClassHierarchy* objectEntry)
    : entry_(entry), bases_(std::move(bases)), objectEntry_(objectEntry), typeName_(entry.ClassType.name()) {
  const int32_t version = entry.NowVersion();
  heads_ = ",\"s_t\":\"";
  engine::json::AppendEscaped(heads_, entry.ClassName);
  heads_ += '"';
  namedLength_ = heads_.size();
  if (version != 1) heads_ += ",\"s_v\":" + std::to_string(version);

  // The long keys first, so that the views into them stay put.
  for (const auto& [key, field] : entry.ClassFields)
    if (IsWritten(field, version) && field.EscapedKey.size() + 4 > sizeof(Member::key))
      longKeys_ += ",\"" + field.EscapedKey + "\":";
  // This pass must accept the same fields in the same order as the one above, or longAt would cut
  // the wrong key out of longKeys_.
  size_t longAt = 0;
  uint32_t place = 0;
  for (const auto& [key, field] : entry.ClassFields) {
    if (!IsWritten(field, version)) {
      // Skipped fields count too, because place indexes ReadTable by position among all the
      // class's fields.
      ++place;
      continue;
    }
    Member m;
    // Four more bytes for the comma, two quotes and colon: a 28-byte key fills the 32 bytes
    // exactly, a 29-byte key goes to longKeys_.
    const size_t length = field.EscapedKey.size() + 4;
    if (length <= sizeof(m.key)) {
      m.key[0] = ',';
      m.key[1] = '"';
      std::memcpy(m.key + 2, field.EscapedKey.data(), field.EscapedKey.size());
      m.key[length - 2] = '"';
      m.key[length - 1] = ':';
      m.keyLength = static_cast<uint32_t>(length);
    } else {
      m.longKey = std::string_view(longKeys_).substr(longAt, length);
      longAt += length;
    }
    m.kind = field.ElementKind;
    m.shape = field.CollectionType;
    // As the reader reads it.
    m.integerRule = (*entry.ReadTable)[place].integerRule;
    m.element = field.ElementHierarchy;
    m.enumInfo = field.EnumInfo;
    m.access = field.Accessor.get();
    members_.push_back(m);
    ++place;
  }
}

bool RecordWriteTable::DerivesFrom(const GameDataClassHierarchy& base) const {
  if (&base == &entry_) return false;
  if (!entry_.IsRecord) return false;
  // Taken before the search, so bases_ need not list the object entry.
  if (&base == objectEntry_) return true;
  if (!base.IsRecord) return false;
  return std::find(bases_.begin(), bases_.end(), &base) != bases_.end();
}

}  // namespace Kestrix::BaseGame
