#pragma once
#include <string>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"

namespace Lanternfall::UI {

// Sets each target label to the localized text of the matching part of a
// popup's comma-separated parameter.
class UIReplaceText : public engine::Component {
 public:
  UIReplaceText() = default;
  UIReplaceText(const UIReplaceText&) = default;

  void Replace(std::string text);

  void RemapReferences(const engine::CloneMap& map) override {
    for (auto& target : targets) map.Remap(target);
  }

  std::vector<engine::Handle<engine::Label>> targets;
};

}  // namespace Lanternfall::UI
