/*
 * Maps content classes to the names they are sent under. Registrars fill the table, and Of looks
 * up the class itself before it asks the data library for its base classes.
 */
#include "platform/analytics/ClientTrackerAttribute.h"

#include <map>

#include "foundation/records/SerializableDataLibrary.h"

namespace Lanternfall::Platform {

namespace {

// Filled while the libraries load, read on the main thread afterwards.
std::map<std::type_index, ClientTrackerAttribute>& Table() {
  // Created on first use, so registrars that run during static initialisation in other source
  // files find it ready.
  static std::map<std::type_index, ClientTrackerAttribute> table;
  return table;
}

}  // namespace

void ClientTrackerAttribute::Register(std::type_index contentType, ClientTrackerAttribute attribute) {
  // emplace leaves an existing entry alone, which makes the first registration hold.
  Table().emplace(contentType, std::move(attribute));
}

const ClientTrackerAttribute* ClientTrackerAttribute::Of(std::type_index contentType) {
  const auto& table = Table();
  if (auto it = table.find(contentType); it != table.end()) return &it->second;
  auto library = Kestrix::BaseGame::SerializableDataLibrary::Instance();
  const auto* entry = library ? library->GetDataClassHierarchyByType(contentType) : nullptr;
  if (!entry) return nullptr;
  // The first base with an entry wins, so "nearest" relies on BaseTypes listing nearer bases
  // first.
  for (const auto& base : entry->BaseTypes)
    if (auto it = table.find(base); it != table.end()) return &it->second;
  return nullptr;
}

}  // namespace Lanternfall::Platform
