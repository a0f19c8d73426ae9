/*
 * Loads sprite atlases on demand and shares each load between its requesters. Initialize
 * subscribes to the engine's atlas requests, which arrive at RequestAtlas; a tag then moves from
 * m_waittingCallbacks, while LoadAtlas runs the loader, to m_loadedSpriteAtlas once OnAtlasLoaded
 * gets the atlas. Initialize has to come before the first request, since LoadAtlas needs both the
 * tag table and the loader.
 */
#include "ui/toolkit/AtlasManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/device/Log.h"
#include "engine/gfx/SpriteAtlasManager.h"
#include "ui/toolkit/SpriteAtlasAssetBundleInfo.h"

namespace Lanternfall::UI {

namespace {

engine::Handle<AtlasManager>& TheInstance() {
  static engine::Handle<AtlasManager> instance;
  return instance;
}

}  // namespace

AtlasManager* AtlasManager::Instance() {
  engine::Handle<AtlasManager>& instance = TheInstance();
  // OnDestroy clears the handle, so the next call after that makes a new object.
  if (AtlasManager* manager = instance.Get()) return manager;
  engine::GameObject* object = engine::GameObject::Create("AtlasLoader");
  engine::Object::DontDestroyOnLoad(object);
  instance = object->AddComponent<AtlasManager>();
  return instance.Get();
}

void AtlasManager::Initialize(std::shared_ptr<const SpriteAtlasAssetBundleInfo> info, AtlasLoader loader) {
  m_loader = std::move(loader);
  m_bundleOfTag.clear();
  if (info)
    for (const auto& data : info->datas) m_bundleOfTag[data.tag] = data.assetBundleName;
  if (m_isRegistered) return;
  // The handler holds a handle and not a bare this, and looks the manager up on each request. It
  // reads the members at that time, so a loader or table installed later takes effect without a
  // new subscription.
  m_requestToken = engine::SpriteAtlasManager::atlasRequested().Add(
      [self = engine::Handle<AtlasManager>(this)](const std::string& tag, AtlasCallback callback) {
        if (AtlasManager* manager = self.Get()) manager->RequestAtlas(tag, std::move(callback));
      });
  m_isRegistered = true;
}

void AtlasManager::RequestAtlas(const std::string& tag, AtlasCallback callback) {
  if (auto loaded = m_loadedSpriteAtlas.find(tag); loaded != m_loadedSpriteAtlas.end()) {
    if (callback) callback(loaded->second);
    return;
  }
  // An entry here means a load was already started for the tag, so the request joins the list and
  // starts no second one.
  if (auto waiting = m_waittingCallbacks.find(tag); waiting != m_waittingCallbacks.end()) {
    waiting->second.push_back(std::move(callback));
    return;
  }
  // Queued before the routine starts: a loader that completes at once must find the callback in
  // the list.
  m_waittingCallbacks[tag].push_back(std::move(callback));
  StartRoutine(LoadAtlas(tag));
}

engine::Routine AtlasManager::LoadAtlas(std::string tag) {
  auto bundle = m_bundleOfTag.find(tag);
  if (bundle == m_bundleOfTag.end()) {
    engine::Log::Error(MissingBundleError + tag);
    co_return;
  }
  if (!m_loader) {
    engine::Log::Error("AtlasManager: no loader installed for the sprite altas " + tag);
    co_return;
  }
  engine::Handle<AtlasManager> self(this);
  // Named, not temporaries of the co_await: the compiler destroys those twice.
  // The loader is held here while it runs: a later Initialize may replace it.
  const AtlasLoader loader = m_loader;
  AtlasCallback completion = [self, tag](std::shared_ptr<engine::SpriteAtlas> atlas) {
    if (AtlasManager* manager = self.Get()) manager->OnAtlasLoaded(tag, std::move(atlas));
  };
  engine::Routine load = loader(bundle->second, tag, std::move(completion));
  co_await std::move(load);
}

void AtlasManager::OnAtlasLoaded(const std::string& tag, std::shared_ptr<engine::SpriteAtlas> atlas) {
  // No atlas: the load failed (the loader said why); the tag stays waiting.
  if (!atlas) return;
  // Stored before the callbacks run, so one that asks for the same tag again is answered directly.
  m_loadedSpriteAtlas[tag] = atlas;
  auto waiting = m_waittingCallbacks.find(tag);
  if (waiting == m_waittingCallbacks.end()) return;
  // Taken out first: a callback may ask for atlases again.
  std::vector<AtlasCallback> callbacks = std::move(waiting->second);
  m_waittingCallbacks.erase(waiting);
  for (const auto& callback : callbacks)
    if (callback) callback(atlas);
}

void AtlasManager::OnDestroy() {
  if (m_isRegistered) engine::SpriteAtlasManager::atlasRequested().Remove(m_requestToken);
  m_isRegistered = false;
  // Clears the shared handle only if it still refers to this manager.
  if (TheInstance().Get() == this) TheInstance().Reset();
}

}  // namespace Lanternfall::UI
