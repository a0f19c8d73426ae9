/*
 * Obtains one link id from the kit, builds the share link from it, and passes scenes restored from
 * links on to listeners. Awake has to run first, since Initialize and TryGetUrl work on the
 * instance it records. Initialize then asks for the id, OnMobId stores the answer, and TryGetUrl
 * puts the link together each time it is asked. Restored scenes take a separate path through
 * HandleRestoreScene, which needs no instance.
 */
#include "platform/social/DeepLinkManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "engine/json/JsonValue.h"

namespace Lanternfall::Platform {

void DeepLinkManager::Awake() {
  instance_ = this;
  engine::Object::DontDestroyOnLoad(gameObject());
  DeepLinkKitStandIn::SetRestoreSceneListener(&DeepLinkManager::HandleRestoreScene);
}

void DeepLinkManager::Initialize(const std::string& baseUrl, const Nullable& userId) {
  DeepLinkManager* self = instance();
  // A failed request leaves mobId_ as it was and lowers the flag, so a later call asks again. Once
  // an id is known, later calls change neither it nor the base address.
  if (!self || self->isWaittingGetMobId_ || (self->mobId_ && !self->mobId_->empty())) return;
  self->baseUrl_ = baseUrl;
  DeepLinkKitStandIn::Scene scene;
  scene.path = ScenePath;
  scene.customParameters.emplace();
  // A player without a code yet still gets a link, as the kit takes an empty parameter.
  (*scene.customParameters)[UidParameter] = userId.value_or("");
  // Raised before the call, so that an answer delivered from inside GetMobId can still lower it.
  self->isWaittingGetMobId_ = true;
  DeepLinkKitStandIn::GetMobId(scene, [manager = engine::Handle<DeepLinkManager>(self)](const std::string& id,
                                                                                      const std::string& error) {
    // An answer that comes after the component is gone finds no manager and is dropped.
    if (DeepLinkManager* current = manager.Get()) current->OnMobId(id, error);
  });
}

void DeepLinkManager::OnMobId(const std::string& id, const std::string& error) {
  if (error.empty()) {
    engine::Log::Info("MobId " + id + " err " + error);
    mobId_ = id;
  } else {
    engine::Log::Error("GetMobIdError " + error);
  }
  isWaittingGetMobId_ = false;
}

bool DeepLinkManager::TryGetUrl(Nullable& url) {
  url.reset();
  const DeepLinkManager* self = instance();
  if (!self || !self->mobId_ || self->mobId_->empty()) return false;
  // Base "B" and id "42" give "B?mobId=42"; the "?" is put in unconditionally, so the base address
  // must not carry a query of its own.
  url = self->baseUrl_ + "?mobId=" + *self->mobId_;
  return true;
}

void DeepLinkManager::HandleRestoreScene(const DeepLinkKitStandIn::Scene& scene) {
  engine::json::JsonValue parameters;
  if (scene.customParameters) {
    parameters = engine::json::JsonValue::MakeObject();
    for (const auto& [key, value] : *scene.customParameters) parameters.Set(key, value);
  }
  engine::Log::Info("RestoreScene " + scene.path + " " + parameters.ToString());
  if (OnRestoreScene.empty()) return;
  // Stays none when the parameter is absent, while an empty "uid", as Initialize sends for a
  // player without a code, arrives as an empty text.
  Nullable uid;
  if (scene.customParameters) {
    auto it = scene.customParameters->find(UidParameter);
    if (it != scene.customParameters->end()) uid = it->second;
  }
  OnRestoreScene.Invoke(scene.path, uid);
}

}  // namespace Lanternfall::Platform
