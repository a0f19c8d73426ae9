/*
 * Keeps a builder for each name and a handle to the template it built, which later calls share.
 */
#include "stage/services/BuiltinTemplates.h"

#include <map>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Framework {

namespace {

struct Entry {
  BuiltinTemplates::Builder builder;
  engine::Handle<engine::GameObject> built;
};

// A function-local static, because registrations run from static initializers in other files,
// possibly before a global map here would exist.
std::map<std::string, Entry>& Table() {
  static std::map<std::string, Entry> table;
  return table;
}

}  // namespace

void BuiltinTemplates::Register(const std::string& name, Builder builder) {
  if (!builder) {
    Table().erase(name);
    return;
  }
  // The empty handle makes the next Get use the new builder.
  Table()[name] = Entry{std::move(builder), {}};
}

engine::GameObject* BuiltinTemplates::Get(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return nullptr;
  if (!it->second.built) it->second.built = it->second.builder();
  return it->second.built.Get();
}

}  // namespace Framework
