#include "ui/controls/UIReplaceItems.h"

#include <exception>

#include "engine/device/Log.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"
#include "ui/controls/PopUpTextParts.h"
#include "ui/toolkit/UISpriteManager.h"

namespace Lanternfall::UI {

void UIReplaceItems::Replace(std::string item) {
  if (item.empty()) return;
  const std::vector<std::string> parts = SplitPopUpParameter(item);
  for (size_t i = 0; i < parts.size() && i < targets.size(); ++i) {
    engine::GameObject* target = targets[i].Get();
    if (!target) continue;
    // One label kind serves both the rich and the plain text of the scene.
    if (auto* label = target->GetComponent<engine::Label>()) {
      label->SetText(Framework::LocalizableString(parts[i]).localized());
    } else if (auto* image = target->GetComponent<engine::Image>()) {
      // The popup opens from a story command: an atlas that was never loaded
      // leaves the image as it is rather than stopping the story.
      try {
        image->SetSprite(UISpriteManager::GetSprite(parts[i], ItemsAtlas));
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("UIReplaceItems: ") + e.what());
      }
    }
  }
}

}  // namespace Lanternfall::UI
