#include "foundation/records/SerializableDataDeclarations.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <map>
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

namespace {

std::string FileNameOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// dladdr looks for the symbol nearest the address through the whole symbol
// table of its object, and every declaration of a start-up asked for one:
// the largest part of building the registries. Only the object matters here,
// so its name is asked for once per object, which is found from the loaded
// objects' segments; those are read again whenever the loader's counts of
// objects added and removed change.
class ModuleNames {
 public:
  std::string Of(const void* address) {
    std::lock_guard lock(mutex);
    if (Changed()) Read();
    const auto at = reinterpret_cast<uintptr_t>(address);
    auto it = segments.upper_bound(at);
    if (it == segments.begin() || at >= (--it)->second.end) return FileNameOf(address);
    auto [named, added] = names.try_emplace(it->second.object);
    if (added) named->second = FileNameOf(address);
    return named->second;
  }

 private:
  struct Segment {
    uintptr_t end;
    uintptr_t object;  // the load address of the object it belongs to
  };
  struct Counts {
    unsigned long long adds = 0, subs = 0;
    bool known = false;
  };

  static Counts Now() {
    Counts counts;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t size, void* data) {
          auto* c = static_cast<Counts*>(data);
          if (size >= offsetof(dl_phdr_info, dlpi_subs) + sizeof info->dlpi_subs) {
            c->adds = info->dlpi_adds;
            c->subs = info->dlpi_subs;
            c->known = true;
          }
          return 1;  // the counts are the same in every object's entry
        },
        &counts);
    return counts;
  }

  bool Changed() {
    Counts now = Now();
    if (!now.known) {
      // Without the counts nothing kept can be trusted.
      segments.clear();
      names.clear();
      return true;
    }
    bool changed = !counts.known || now.adds != counts.adds || now.subs != counts.subs;
    counts = now;
    return changed;
  }

  void Read() {
    segments.clear();
    names.clear();
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
          auto* self = static_cast<ModuleNames*>(data);
          for (int i = 0; i < info->dlpi_phnum; ++i) {
            const ElfW(Phdr)& header = info->dlpi_phdr[i];
            if (header.p_type != PT_LOAD || header.p_memsz == 0) continue;
            const uintptr_t begin = info->dlpi_addr + header.p_vaddr;
            self->segments[begin] = {begin + header.p_memsz, info->dlpi_addr};
          }
          return 0;
        },
        this);
  }

  std::mutex mutex;
  Counts counts;
  std::map<uintptr_t, Segment> segments;  // by start address
  std::map<uintptr_t, std::string> names;  // by object
};

}  // namespace

std::string SerializableDataDeclarations::ModuleOf(const void* address) {
  static ModuleNames names;
  return names.Of(address);
}

}  // namespace Kestrix::BaseGame
