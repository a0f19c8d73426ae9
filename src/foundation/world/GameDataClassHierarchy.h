#pragma once
// Registry entry of one class: a record class, a built-in value kind, or the
// one entry standing for every enumeration.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/records/ClassDeclarationBase.h"
#include "foundation/records/RecordKeyTable.h"
#include "foundation/world/GameDataClassField.h"
#include "foundation/base/OrderedMap.h"
#include "foundation/records/SerializableDataClassAttribute.h"
#include "foundation/records/SerializableDataUpgradeAttribute.h"

namespace Kestrix::BaseGame {

class RecordReadTable;
class RecordWriteTable;

class GameDataClassHierarchy {
 public:
  std::string ClassName;
  std::type_index ClassType = typeid(void);
  // Null for built-in kinds and the enumeration entry.
  std::shared_ptr<const SerializableDataClassAttribute> ClassAttribute;
  // In wire order; empty for built-in kinds.
  OrderedMap<std::string, GameDataClassField> ClassFields;
  // The keys of ClassFields (by member place) and the reserved keys.
  RecordKeyTable KeyTable;
  // The members as the text reader's fast path reads them; built once the
  // element entries are known.
  std::shared_ptr<const RecordReadTable> ReadTable;
  // The members as the text writer writes them; built with ReadTable.
  std::shared_ptr<const RecordWriteTable> WriteTable;
  // By from-version; functions of one version run in the order declared.
  std::map<int32_t, std::vector<SerializableDataUpgradeDelegate>> UpgradeDelegates;
  // Null for built-in kinds and the enumeration entry.
  std::shared_ptr<const ClassDeclarationBase> Declaration;
  // Record classes this one derives from, nearest first, as far as declared.
  std::vector<std::type_index> BaseTypes;
  bool IsRecord = false;

  // Member at a place of KeyTable.
  const GameDataClassField& FieldAt(uint32_t place) const { return (ClassFields.begin() + place)->second; }

  int32_t NowVersion() const { return ClassAttribute ? ClassAttribute->NowVersion() : 1; }
  bool IsAbstract() const { return Declaration && Declaration->IsAbstract(); }
  // A new record with its constructed values; null for abstract classes and non-records.
  std::shared_ptr<SerializableDataBase> Create() const { return Declaration ? Declaration->Create() : nullptr; }
  // The class's C++ name ("Ns::Name"), or the wire name for built-in kinds.
  const std::string& FullName() const { return Declaration ? Declaration->FullName() : ClassName; }

  // Whether this class is, or derives from, base's class. Every record class
  // derives from "object".
  bool IsSameOrDerivedFrom(const GameDataClassHierarchy& base) const;
  bool DerivesFrom(const GameDataClassHierarchy& base) const { return this != &base && IsSameOrDerivedFrom(base); }
};

}  // namespace Kestrix::BaseGame
