/*
 * Counts references per bundle name and moves each bundle from a pending request to a loaded
 * record, then unloads it when its count falls to zero. A load call counts first, starts a request
 * when there is neither a request nor a record, and may queue an operation. Update turns finished
 * requests into records before it steps the operations, because those look the records up.
 * Everything shares one State, whose manifest must be set through Initialize before the first
 * load.
 */
#include "resources/game/AssetBundleManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "resources/game/AssetBundleLoadAssetOperationFull.h"
#include "resources/game/AssetBundleLoadLevelOperation.h"
#include "resources/game/AssetBundleLoadOperationOnly.h"

namespace Vantorel::Kelt::ResourceManagement {

AssetBundleManager::State& AssetBundleManager::state() {
  static State shared;
  return shared;
}

const LocalAssetBundleManifest& AssetBundleManager::Manifest() {
  if (!state().manifest) throw ResourceException("The content bundle manager has no manifest yet.");
  return *state().manifest;
}

void AssetBundleManager::Initialize(std::shared_ptr<const LocalAssetBundleManifest> manifest) {
  // Bundles already loaded keep their records; the new manifest serves the lookups made from now
  // on.
  state().manifest = std::move(manifest);
  CreateAssetBundleManager();
}

void AssetBundleManager::CreateAssetBundleManager() {
  State& s = state();
  if (s.driver) return;
  // An existing component is adopted, since two of them would step the same State twice per frame.
  if (auto* existing = engine::Object::FindObjectOfType<AssetBundleManager>(true)) {
    s.driver = existing;
    return;
  }
  engine::GameObject* object = engine::GameObject::Create("AssetBundleManager");
  s.driver = object->AddComponent<AssetBundleManager>();
  DontDestroyOnLoad(object);
}

// The manifest and the driver go too, so Initialize must run again before the next load.
void AssetBundleManager::ResetState() { state() = State(); }

int AssetBundleManager::ReferenceCountOf(const std::string& name) {
  const int* count = state().assetBundleRefeneceCount.Find(name);
  return count ? *count : 0;
}

// For a bundle A that lists B and C, one call adds 1 to each of the three counts. A second call
// while they are pending or loaded makes each count 2 and starts no request.
void AssetBundleManager::LoadAssetBundle(const std::string& name) {
  LoadAssetBundleInternal(name);
  LoadDependencies(name);
}

void AssetBundleManager::AddOperation(std::shared_ptr<AssetBundleLoadOperation> operation) {
  state().inProgressOperations.push_back(std::move(operation));
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadAssetBundleOnly(const std::string& name) {
  // An exception from this call leaves no operation behind, as none has been made or queued yet.
  LoadAssetBundle(name);
  auto operation = std::make_shared<AssetBundleLoadOperationOnly>(name);
  AddOperation(operation);
  return operation;
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(const std::string& name,
                                                                                  const std::string& assetName,
                                                                                  std::type_index type) {
  LoadAssetBundle(name);
  auto operation = std::make_shared<AssetBundleLoadAssetOperationFull>(name, assetName, type);
  AddOperation(operation);
  return operation;
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadLevelAsync(const std::string& name,
                                                                            const std::string& levelName,
                                                                            bool isAdditive) {
  LoadAssetBundle(name);
  auto operation = std::make_shared<AssetBundleLoadLevelOperation>(name, levelName, isAdditive);
  AddOperation(operation);
  return operation;
}

bool AssetBundleManager::LoadAssetBundleInternal(const std::string& name) {
  State& s = state();
  ++s.assetBundleRefeneceCount[name];
  if (s.loadedAssetBundles.Contains(name) || s.requestes.Contains(name)) return true;
  const LocalAssetBundleManifest& manifest = Manifest();
  auto request = std::make_unique<AssetBundleCreateRequest>(manifest.GetPath(name), manifest.GetEncryptType(name), name);
  AssetBundleCreateRequest& started = *request;
  // The map stores the request through a unique_ptr, so this reference stays good after the move.
  s.requestes.Set(name, std::move(request));
  started.Process();
  // The streams must outlive the request, which Update drops once it is done; from here they stay
  // open until the bundle is unloaded.
  if (!started.Streams.empty()) s.assetBundleStreams.Set(name, std::move(started.Streams));
  return false;
}

void AssetBundleManager::LoadDependencies(const std::string& name) {
  State& s = state();
  const std::vector<std::string>& list = Manifest().GetAllDependencies(name);
  if (list.empty()) return;
  // The remembered list, not the manifest, is what GetLoadedAssetBundle and UnloadDependencies go
  // by.
  if (!s.dependencies.Contains(name)) s.dependencies.Set(name, list);
  // Each bundle's list is complete: dependencies of dependencies are not followed.
  for (const auto& dependency : list) LoadAssetBundleInternal(dependency);
}

LoadedAssetBundle* AssetBundleManager::GetLoadedAssetBundle(const std::string& name) {
  State& s = state();
  auto* record = s.loadedAssetBundles.Find(name);
  if (!record) return nullptr;
  // With A loaded, B loaded and C still pending, A answers null. A bundle with no remembered list
  // needs only its own record.
  if (const auto* remembered = s.dependencies.Find(name)) {
    for (const auto& dependency : *remembered)
      if (!s.loadedAssetBundles.Contains(dependency)) return nullptr;
  }
  return record->get();
}

void AssetBundleManager::UnloadAssetBundle(const std::string& name, bool unloadAllLoadedObjects) {
  // The bundle goes before its dependencies: once one of them is unloaded, GetLoadedAssetBundle
  // answers null for the bundle, and it would stay loaded.
  UnloadAssetBundleInternal(name, 1, unloadAllLoadedObjects);
  UnloadDependencies(name, 1, unloadAllLoadedObjects);
}

void AssetBundleManager::UnloadAssetBundleInternal(const std::string& name, int count, bool unloadAllLoadedObjects) {
  int& refs = state().assetBundleRefeneceCount[name];
  // The count stops at 0, so taking 3 from 2 leaves 0 and not -1.
  refs = std::max(0, refs - count);
  if (!GetLoadedAssetBundle(name) || refs != 0) return;
  UnloadLoaded(name, unloadAllLoadedObjects);
}

void AssetBundleManager::UnloadDependencies(const std::string& name, int count, bool unloadAllLoadedObjects) {
  State& s = state();
  const auto* remembered = s.dependencies.Find(name);
  if (!remembered) return;
  const std::vector<std::string> list = *remembered;
  for (const auto& dependency : list) UnloadAssetBundleInternal(dependency, count, unloadAllLoadedObjects);
  // While references remain the list is kept, because the next unload has to give back the same
  // names.
  if (ReferenceCountOf(name) == 0) s.dependencies.Remove(name);
}

void AssetBundleManager::UnloadAssetBundleImmediately(const std::string& name, bool unloadAllLoadedObjects) {
  int& refs = state().assetBundleRefeneceCount[name];
  const int old = refs;
  // Zeroed before UnloadDependencies, which forgets the list only when it finds 0. The old count
  // goes along instead: after three loads, each dependency gives back 3 at once.
  refs = 0;
  if (!GetLoadedAssetBundle(name)) return;
  UnloadLoaded(name, unloadAllLoadedObjects);
  UnloadDependencies(name, old, unloadAllLoadedObjects);
}

void AssetBundleManager::UnloadLoaded(const std::string& name, bool unloadAllLoadedObjects) {
  State& s = state();
  // A bundle that could not be opened has a record without an engine bundle, so only the
  // bookkeeping is dropped.
  if (auto* record = s.loadedAssetBundles.Find(name); record && (*record)->assetBundle)
    (*record)->assetBundle->Unload(unloadAllLoadedObjects);
  s.loadedAssetBundles.Remove(name);
  // Comes after the engine's unload, since an XOR bundle was opened over these streams.
  DisposeAssetBundleStreams(name);
}

void AssetBundleManager::DisposeAssetBundleStreams(const std::string& name) {
  State& s = state();
  auto* queue = s.assetBundleStreams.Find(name);
  if (!queue) return;
  for (auto& stream : *queue) stream->Close();
  s.assetBundleStreams.Remove(name);
}

void AssetBundleManager::PrintRefeneceCount() {
  engine::Log::Info("---------------START-----------------");
  int referenced = 0;
  // Names whose count fell to 0 stay in the map, so they are left out of the total and of the
  // list.
  for (const auto& entry : state().assetBundleRefeneceCount)
    if (entry.second > 0) ++referenced;
  engine::Log::Info("assetBundleRefeneceCount.Count: " + std::to_string(referenced));
  for (const auto& [name, count] : state().assetBundleRefeneceCount)
    if (count > 0) engine::Log::Info(name + " - count:" + std::to_string(count));
  engine::Log::Info("---------------END-----------------");
}

void AssetBundleManager::Update() {
  State& s = state();
  keysToRemove.clear();
  for (const auto& [name, request] : s.requestes) {
    if (!request->IsDone()) continue;
    if (!request->GetAssetBundle()) engine::Log::Error("AssetBundle " + name + " failed: " + request->Error());
    // A failed request gets a record too, with a null bundle, so that operations waiting for the
    // name can end. Later loads find that record and start no new request until it is unloaded.
    s.loadedAssetBundles.Set(name, std::make_unique<LoadedAssetBundle>(request->GetAssetBundle()));
    keysToRemove.push_back(name);
  }
  // Removed only after the loop, which is still walking requestes when it finds a finished one.
  for (const auto& name : keysToRemove) s.requestes.Remove(name);
  // Update may start loads that add operations, so walk by index.
  for (size_t i = 0; i < s.inProgressOperations.size();) {
    // The copy keeps the operation alive even if its Update makes the vector grow and move its
    // elements.
    std::shared_ptr<AssetBundleLoadOperation> operation = s.inProgressOperations[i];
    if (operation->Update()) {
      ++i;
    } else {
      // Erasing shifts the next operation into slot i, so i is not advanced.
      s.inProgressOperations.erase(s.inProgressOperations.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace Vantorel::Kelt::ResourceManagement
