#include "ui/secretscene/UISecretSceneImageView.h"

#include "assetcache/data/SecretSceneData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/device/Log.h"
#include "ui/album/AlbumShare.h"
#include "ui/core/SharedDialog.h"

namespace Lanternfall::UI {

void UISecretSceneImageView::Awake() {
  block = true;
  if (!AppRunning()) return;
  // One per scene: it goes with its scene.
  SharedDialog::TakePlace(instance, this, false);
}

void UISecretSceneImageView::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
  UIView::OnDestroy();
}

bool UISecretSceneImageView::Show(std::shared_ptr<const SecretSceneData> secretSceneData,
                                  std::function<void()> callback) {
  UISecretSceneImageView* view = instance.Get();
  if (!view) {
    engine::Log::Error("No secret-scene picture view in the scene");
    return false;
  }
  view->callback = std::move(callback);
  view->currentData = std::move(secretSceneData);
  view->Open();
  return true;
}

void UISecretSceneImageView::Close() {
  UIView::Close();
  // Forgotten before it runs: a callback that opens the view again keeps its new one.
  auto done = std::move(callback);
  callback = nullptr;
  if (done) done();
}

void UISecretSceneImageView::ShareSecretScene() {
  AlbumShare::Publish(shareContent, shareTitle, currentData.get(), nullptr);
}

}  // namespace Lanternfall::UI
