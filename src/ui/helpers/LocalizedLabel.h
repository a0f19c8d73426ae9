#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

// A screen's fixed text: the label shows the localized text each time it is
// shown, so a screen built before the tables were loaded (or before the
// player changed the language) still reads right.
class LocalizedLabel : public engine::Component {
 public:
  LocalizedLabel() = default;
  LocalizedLabel(const LocalizedLabel&) = default;

  // Puts one on the label's object and shows the text at once.
  static LocalizedLabel* Attach(engine::Label* label, Framework::LocalizableString text);

  void Refresh();

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(label); }

  engine::Handle<engine::Label> label;
  Framework::LocalizableString text;

 protected:
  void OnEnable() override { Refresh(); }
};

}  // namespace Lanternfall::UI
