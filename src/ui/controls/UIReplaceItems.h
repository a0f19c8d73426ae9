#pragma once
#include <string>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace Lanternfall::UI {

// Fills a popup's targets from its comma-separated parameter: a target with a
// label shows part i as a localization id, one with an image shows the
// sprite part i of the atlas "Items"; others are left alone.
class UIReplaceItems : public engine::Component {
 public:
  static constexpr const char* ItemsAtlas = "Items";

  UIReplaceItems() = default;
  UIReplaceItems(const UIReplaceItems&) = default;

  // Parts beyond the targets, and targets beyond the parts, are ignored.
  void Replace(std::string item);

  void RemapReferences(const engine::CloneMap& map) override {
    for (auto& target : targets) map.Remap(target);
  }

  std::vector<engine::Handle<engine::GameObject>> targets;
};

}  // namespace Lanternfall::UI
