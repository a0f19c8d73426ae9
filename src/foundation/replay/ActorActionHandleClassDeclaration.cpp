/*
 * Keeps the process-wide list of handler class declarations. Registrations hand in factories at
 * load time through AddClass, and Classes() turns them into declarations later, one for each
 * factory in the same order. Modules() and the registries read that list, while the detail helpers
 * produce the type names, signatures and module names that declarations and error texts carry.
 */
#include "foundation/replay/ActorActionHandleClassDeclaration.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "foundation/records/SerializableDataDeclarations.h"

namespace Kestrix::BaseGame {

namespace {

struct Store {
  // Classes() runs factories while holding this lock, and a plain mutex would not let the same
  // thread take it again.
  std::recursive_mutex mutex;
  std::vector<ActorActionHandleDeclarations::Factory> factories;
  std::vector<std::shared_ptr<const ActorActionHandleClassDeclaration>> classes;
};

Store& TheStore() {
  // Built on the first call, so registrars running during static initialization find it ready
  // whatever the order of their translation units.
  static Store store;
  return store;
}

}  // namespace

namespace detail {

std::string DemangledTypeName(std::type_index type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string text = status == 0 && name ? name : type.name();
  // __cxa_demangle allocates with malloc, hence free; a null result is fine here.
  std::free(name);
  return text;
}

std::string DemangledTypeName(const std::type_info& type) { return DemangledTypeName(std::type_index(type)); }

std::string HandlerSignature(const std::type_info& functionPointerType, const std::string& name) {
  std::string text = DemangledTypeName(functionPointerType);
  size_t pos = text.find("(*)");
  if (pos == std::string::npos) return name + " " + text;
  return text.replace(pos, 3, name);
}

std::string HandlerModuleOf(const void* address) { return SerializableDataDeclarations::ModuleOf(address); }

}  // namespace detail

void ActorActionHandleDeclarations::AddClass(Factory factory) {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  s.factories.push_back(std::move(factory));
}

std::vector<std::shared_ptr<const ActorActionHandleClassDeclaration>> ActorActionHandleDeclarations::Classes() {
  Store& s = TheStore();
  std::lock_guard lock(s.mutex);
  // Libraries loaded later add factories; build only the new ones.
  while (s.classes.size() < s.factories.size()) s.classes.push_back(s.factories[s.classes.size()]());
  return s.classes;
}

std::vector<std::string> ActorActionHandleDeclarations::Modules() {
  std::vector<std::string> modules;
  for (const auto& d : Classes()) {
    bool known = false;
    for (const auto& m : modules) known = known || m == d->ModuleName;
    if (!known) modules.push_back(d->ModuleName);
  }
  return modules;
}

}  // namespace Kestrix::BaseGame
