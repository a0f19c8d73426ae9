#pragma once
#include "story/services/INameEntryView.h"

namespace Lanternfall::UI {

class EnterNameView;

// The story's name box: the EnterNameView in the say box's bubble, which the
// bubble shows before it asks for the name.
class StoryNameEntryView : public Framework::INameEntryView {
 public:
  void Open(const std::string& hintId, const std::string& pattern, bool sensitiveWords,
            std::function<void(const std::string&)> onAccepted) override;

  // The shown name box: the active say box's, else any shown one; none when no box is shown.
  static EnterNameView* ShownView();
};

}  // namespace Lanternfall::UI
