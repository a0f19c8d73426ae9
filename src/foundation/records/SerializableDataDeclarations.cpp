#include "foundation/records/SerializableDataDeclarations.h"

#include <dlfcn.h>

#include <mutex>
#include <unordered_map>

namespace Kestrix::BaseGame {

namespace {

struct Store {
  std::recursive_mutex mutex;
  std::vector<SerializableDataDeclarations::ClassFactory> classFactories;
  std::vector<std::shared_ptr<const ClassDeclarationBase>> classes;
  std::vector<SerializableDataDeclarations::EnumFactory> enumFactories;
  std::vector<std::shared_ptr<const EnumDeclarationBase>> enums;
  std::unordered_map<std::type_index, const EnumDeclarationBase*> enumByType;
  // A declaration body may itself look up an enumeration; it then sees what is
  // built so far instead of building the same entry twice.
  bool building = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

void BuildPending(Store& s) {
  if (s.building) return;
  s.building = true;
  try {
    while (s.enums.size() < s.enumFactories.size()) {
      auto d = s.enumFactories[s.enums.size()]();
      s.enumByType.emplace(d->Type(), d.get());
      s.enums.push_back(std::move(d));
    }
    while (s.classes.size() < s.classFactories.size()) s.classes.push_back(s.classFactories[s.classes.size()]());
  } catch (...) {
    s.building = false;
    throw;
  }
  s.building = false;
}

}  // namespace

void SerializableDataDeclarations::AddClass(ClassFactory factory) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.classFactories.push_back(std::move(factory));
}

void SerializableDataDeclarations::AddEnum(EnumFactory factory) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.enumFactories.push_back(std::move(factory));
}

std::vector<std::shared_ptr<const ClassDeclarationBase>> SerializableDataDeclarations::Classes() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  BuildPending(s);
  return s.classes;
}

std::vector<std::shared_ptr<const EnumDeclarationBase>> SerializableDataDeclarations::Enums() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  BuildPending(s);
  return s.enums;
}

const EnumDeclarationBase* SerializableDataDeclarations::FindEnum(std::type_index type) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  BuildPending(s);
  auto it = s.enumByType.find(type);
  return it == s.enumByType.end() ? nullptr : it->second;
}

std::string SerializableDataDeclarations::ModuleOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace Kestrix::BaseGame
