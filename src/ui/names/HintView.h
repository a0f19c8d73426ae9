#pragma once
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"

namespace Lanternfall::UI {

// The one-line hint popup of the name box and the chapter list. There is one
// for the whole run: it survives scene loads, and a second one that wakes
// removes itself. How it goes away again is its scene set-up's affair.
class HintView : public engine::Component {
 public:
  HintView() = default;
  HintView(const HintView&) = default;

  // The one hint view, else one found in the loaded scenes; none when there is none.
  static HintView* GetView();

  // Shows the text on the popup.
  void Show(const std::string& text);

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(m_hintText); }

  engine::Handle<engine::Label> m_hintText;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<HintView> m_ActiveHintView;
};

}  // namespace Lanternfall::UI
