#pragma once
#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/text/TextAnchor.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

// A screen's alert request set up with the screen: the texts are localization
// ids, read in the current language when the alert shows.
class UIAlertConfig : public engine::Component {
 public:
  void Show(bool autoClose);
  void Hide();
  void OnButtonClicked();
  void SetContentArgs(std::vector<Framework::LocalizableString::Argument> args) { contentString.SetArguments(std::move(args)); }
  void SetButtonArgs(std::vector<Framework::LocalizableString::Argument> args) { buttonString.SetArguments(std::move(args)); }

  void RemapReferences(const engine::CloneMap& map) override { onButtonClicked.Remap(map); }

  Framework::LocalizableString contentString;
  Framework::LocalizableString buttonString;
  engine::TextAnchor contentAnchor = engine::TextAnchor::MiddleLeft;
  engine::UIEvent<> onButtonClicked;
  std::any ExtraData;
};

}  // namespace Lanternfall::UI
