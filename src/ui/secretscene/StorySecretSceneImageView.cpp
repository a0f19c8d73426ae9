/*
 * Looks the scene up by name and hands it to the one picture view, first copying that view from
 * its built-in template when none is alive. The lookup comes first, so an unknown name logs an
 * error and builds nothing.
 */
#include "ui/secretscene/StorySecretSceneImageView.h"

#include "assetcache/data/SecretSceneData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "stage/services/BuiltinTemplates.h"
#include "ui/album/AlbumShare.h"
#include "ui/secretscene/UISecretSceneImageView.h"

namespace Lanternfall::UI {

void StorySecretSceneImageView::ShowForSharing(const std::string& secretSceneName) {
  auto scene = AlbumShare::Find(secretSceneName);
  if (!scene) {
    engine::Log::Error("No secret scene " + secretSceneName + " to share");
    return;
  }
  if (!UISecretSceneImageView::Instance()) {
    if (engine::GameObject* original = Framework::BuiltinTemplates::Get(UISecretSceneImageView::kResourceName)) {
      engine::GameObject* copy = engine::Object::Instantiate(original);
      copy->SetName(UISecretSceneImageView::kResourceName);
      // It wakes now and becomes the one view.
      copy->SetActive(true);
    }
  }
  // Also reached when no template was found; Show then logs the missing view itself and its false
  // is dropped here.
  UISecretSceneImageView::Show(std::move(scene), nullptr);
}

}  // namespace Lanternfall::UI
