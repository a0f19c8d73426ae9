#pragma once
#include <functional>
#include <memory>

#include "engine/core/Handle.h"
#include "localization/manager/LocalizableString.h"
#include "ui/core/UIView.h"

namespace Lanternfall {
class SecretSceneData;
}

namespace Lanternfall::UI {

// The secret-scene picture the story offers for sharing: its share button
// shares the scene's picture with the player's link, without the album's
// share bonus. One view lives in the scene.
class UISecretSceneImageView : public UIView {
 public:
  // The built-in template a missing view is made from.
  static constexpr const char* kResourceName = "UISecretSceneImageView";

  UISecretSceneImageView() = default;
  UISecretSceneImageView(const UISecretSceneImageView&) = default;

  // Opens the view on the scene; callback runs when it closes. False without a view.
  static bool Show(std::shared_ptr<const SecretSceneData> secretSceneData, std::function<void()> callback);
  // The view in use; none when there is none.
  static UISecretSceneImageView* Instance() { return instance.Get(); }
  void Close() override;
  // Bound to the share button.
  void ShareSecretScene();

  Framework::LocalizableString shareTitle;
  Framework::LocalizableString shareContent;
  std::shared_ptr<const SecretSceneData> currentData;
  std::function<void()> callback;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<UISecretSceneImageView> instance;
};

}  // namespace Lanternfall::UI
