// libFuzzer entry point of the content bundle reader: any input must open or
// be refused with an AssetBundleException, and so must every asset it holds.
// Templates are built only when an engine runs (the tests give one).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetBundleException.h"
#include "engine/assets/AssetBundleIndex.h"
#include "engine/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    engine::AssetBundleIndex::Parse(std::span<const uint8_t>(data, size));
  } catch (const engine::AssetBundleException&) {
  }
  std::shared_ptr<engine::AssetBundle> bundle;
  try {
    bundle = engine::AssetBundle::LoadFromMemory(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const engine::AssetBundleException&) {
    return 0;
  }
  const bool engineRuns = engine::Engine::TryCurrent() != nullptr;
  for (const auto& entry : bundle->index().entries) {
    const auto* type = engine::AssetTypeRegistry::Find(entry.type);
    if (!type) continue;
    for (const auto& produced : type->produces) {
      if (produced == std::type_index(typeid(engine::GameObject)) && !engineRuns) continue;
      try {
        bundle->LoadViews(entry.name, produced);
      } catch (const engine::AssetBundleException&) {
      }
    }
  }
  bundle->Unload(true);
  return 0;
}
