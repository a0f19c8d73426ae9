#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

// Shows the full build version (version text, ".", version code) as {0} of
// its format when it starts.
class UIGameVersion : public engine::Component {
 public:
  UIGameVersion() = default;
  UIGameVersion(const UIGameVersion&) = default;

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(label); }

  engine::Handle<engine::Label> label;
  Framework::LocalizableString verStr;

 protected:
  void Start() override;
};

}  // namespace Lanternfall::UI
