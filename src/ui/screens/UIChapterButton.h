#pragma once
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/events/UIEvent.h"
#include "engine/ui/text/Label.h"

namespace Lanternfall::UI {

// One chapter of the chapter list: its label reads the localized text of
// the id prefix followed by the episode number ("CHAPTER_" + "3").
class UIChapterButton : public engine::Component {
 public:
  using UIChapterButtoncClickedEvent = engine::UIEvent<int>;

  UIChapterButton() = default;
  UIChapterButton(const UIChapterButton&) = default;

  int Index() const { return index; }
  // Sets the number and relabels.
  void SetIndex(int value);
  void SetTextByIndex(int value);
  // The button's own handler: raises onClicked with the number.
  void OnClicked();

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(chapterLabel);
    onClicked.Remap(map);
  }

  std::string localizableString;
  engine::Handle<engine::Label> chapterLabel;
  UIChapterButtoncClickedEvent onClicked;
  int index = 0;
};

}  // namespace Lanternfall::UI
