#pragma once
// A record class's members as the text writer writes them: only the members
// written at the class's version that have an element entry, side by side in
// member order, each with its key as written (comma, quotes and colon
// included, escaped once), and the class's own head ("s_t" and "s_v") as
// written. Built at registration, once every entry exists.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/EnumDeclarationBase.h"
#include "foundation/records/SerializableDataElementKind.h"
#include "foundation/records/SerializableDataFieldCollectionType.h"
#include "foundation/records/SerializableDataMemberAccessor.h"

namespace Kestrix::BaseGame {

class GameDataClassHierarchy;

class RecordWriteTable {
 public:
  struct Member {
    // ,"key": padded with zeros (keys of up to 28 bytes); see longKey.
    alignas(16) char key[32] = {};
    // Bytes of key used; 0 when the key is longer.
    uint32_t keyLength = 0;
    SerializableDataElementKind kind = SerializableDataElementKind::Unsupported;
    SerializableDataFieldCollectionType shape = SerializableDataFieldCollectionType::None;
    // An enumeration written as its integer value.
    bool integerRule = false;
    const GameDataClassHierarchy* element = nullptr;
    const EnumDeclarationBase* enumInfo = nullptr;
    const SerializableDataMemberAccessor* access = nullptr;
    // Keys longer than 28 bytes, as key holds them.
    std::string_view longKey;
  };

  // Once every entry of the registry exists. objectEntry is the entry every
  // record class derives from.
  RecordWriteTable(const GameDataClassHierarchy& entry, std::vector<const GameDataClassHierarchy*> bases,
                   const GameDataClassHierarchy* objectEntry);
  RecordWriteTable(const RecordWriteTable&) = delete;
  RecordWriteTable& operator=(const RecordWriteTable&) = delete;

  // ,"s_v":N when the class's version is not 1, else nothing.
  std::string_view Head() const { return std::string_view(heads_).substr(namedLength_); }
  // ,"s_t":"Name" and then Head().
  std::string_view NamedHead() const { return heads_; }
  // The address of the class's type name (as std::type_info::name gives it).
  const char* TypeName() const { return typeName_; }
  // As GameDataClassHierarchy::DerivesFrom, by the entries' addresses.
  bool DerivesFrom(const GameDataClassHierarchy& base) const;

  const Member* begin() const { return members_.data(); }
  const Member* end() const { return members_.data() + members_.size(); }

 private:
  const GameDataClassHierarchy& entry_;
  std::vector<const GameDataClassHierarchy*> bases_;
  const GameDataClassHierarchy* objectEntry_;
  const char* typeName_;
  std::vector<Member> members_;
  std::string heads_;
  size_t namedLength_ = 0;
  std::string longKeys_;
};

}  // namespace Kestrix::BaseGame
