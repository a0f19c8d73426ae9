#pragma once
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// A two-button confirm for secret-scene prompts. The game's flow opens none:
// the secret-scene choice uses its own confirms.
class UISecretSceneConfirmView : public UIView {
 public:
  UISecretSceneConfirmView() { block = true; }
  UISecretSceneConfirmView(const UISecretSceneConfirmView&) = default;

  void Show(const std::string& content);
  void Hide() { Close(); }
  void OnLeftButtonClicked();
  void OnRightButtonClicked();

  void RemapReferences(const engine::CloneMap& map) override {
    UIView::RemapReferences(map);
    map.Remap(contentLabel);
  }

  std::function<void()> leftAction;
  std::function<void()> rightAction;
  engine::Handle<engine::Label> contentLabel;
};

}  // namespace Lanternfall::UI
