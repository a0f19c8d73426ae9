#pragma once
#include <string>

#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// The settings panel; it holds the reset of the local save.
class UISettingsView : public UIView {
 public:
  UISettingsView() = default;
  UISettingsView(const UISettingsView&) = default;

  // Deletes every local save file, reloads the player, goes home and loads
  // the title scene as the only scene.
  void ResetSave();

  std::string mainScene = "GameOpening";
};

}  // namespace Lanternfall::UI
