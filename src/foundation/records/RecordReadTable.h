#pragma once
// A record class's members as the text reader's fast path reads them: small
// entries side by side in member order, each with what reading its value
// needs (kind, shape, element entry, typed store) and its key as the writer
// writes it, quotes and colon included. Records are written in member order, so the
// reader first compares the text with the key of the member after the last
// one read, and looks a key up in the class's key table only when that fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/EnumDeclarationBase.h"
#include "foundation/records/SerializableDataElementKind.h"
#include "foundation/records/SerializableDataFieldCollectionType.h"
#include "foundation/records/SerializableDataMemberStore.h"

namespace Kestrix::BaseGame {

class GameDataClassField;
class GameDataClassHierarchy;

class RecordReadTable {
 public:
  // What reading a member touches lies in its first 64 bytes (one cache
  // line: a document's classes have hundreds of members between them).
  struct alignas(64) Member {
    // The quoted key and its colon, padded with zeros (keys of up to 29
    // bytes), and the bits of its bytes; 0 when the key is longer (see longKey).
    char quoted[32] = {};
    uint32_t quotedMask = 0;
    // Length of the quoted key and colon; 0 when the key table does not lead to this
    // member by its key (a key the reserved meaning takes, or a repeated
    // one), which then is never compared.
    uint32_t quotedLength = 0;
    // A byte each, to keep the first line.
    SerializableDataElementKind kind : 8 = SerializableDataElementKind::Unsupported;
    SerializableDataFieldCollectionType shape : 8 = SerializableDataFieldCollectionType::None;
    // Records of every class version have it.
    bool everyVersion = false;
    // A list or map of it may hold none.
    bool noneAllowed = false;
    bool intKeyed = false;
    // An enumeration read from its integer value.
    bool integerRule = false;
    // The store's direct form and place (copied here to sit in the first line).
    SerializableDataMemberStore::Direct direct = SerializableDataMemberStore::Direct::None;
    int32_t offset = 0;
    // Null when the element has no entry (the value is skipped).
    const GameDataClassHierarchy* element = nullptr;
    const EnumDeclarationBase* enumInfo = nullptr;
    const GameDataClassField* field = nullptr;
    // Keys longer than 29 bytes, quoted, with the colon.
    std::string_view longKey;
    SerializableDataMemberStore store;
  };
  static_assert(offsetof(Member, enumInfo) == 64, "the first line holds what reading touches");

  // Once the entry's members have their element entries.
  explicit RecordReadTable(const GameDataClassHierarchy& entry);
  RecordReadTable(const RecordReadTable&) = delete;
  RecordReadTable& operator=(const RecordReadTable&) = delete;

  size_t Size() const { return members_.size(); }
  // The class's version is above 1 (its upgrade functions may have to run).
  bool Versioned() const { return versioned_; }
  const Member& operator[](size_t place) const { return members_[place]; }
  const Member* begin() const { return members_.data(); }
  const Member* end() const { return members_.data() + members_.size(); }

 private:
  std::vector<Member> members_;
  std::string longKeys_;
  bool versioned_ = false;
};

}  // namespace Kestrix::BaseGame
