#pragma once
// The registry entries of the record classes one writing meets, by the
// address of their type information. The registry looks a class up by its
// type's name (hashed and compared as text, since one type may have several
// type-information objects across shared libraries); a document holds only a
// few classes, each many times, so each is looked up there once.
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/records/SerializableDataLibrary.h"

namespace Kestrix::BaseGame {

class RecordEntryCache {
 public:
  explicit RecordEntryCache(const SerializableDataLibrary& library) : library_(library) {}

  // As SerializableDataLibrary::GetDataClassHierarchyByType.
  const GameDataClassHierarchy* Find(const std::type_info& type) {
    for (const auto& [known, entry] : known_)
      if (known == &type) return entry;
    const GameDataClassHierarchy* entry = library_.GetDataClassHierarchyByType(type);
    if (known_.size() < kMostKept) known_.emplace_back(&type, entry);
    return entry;
  }

 private:
  static constexpr size_t kMostKept = 64;
  const SerializableDataLibrary& library_;
  std::vector<std::pair<const std::type_info*, const GameDataClassHierarchy*>> known_;
};

}  // namespace Kestrix::BaseGame
