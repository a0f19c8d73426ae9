#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "story/text/StoryDialogBox.h"

namespace Framework {

// The narration box: always the bubble's thought layout, never wrapped, the
// placement always by the speaker's slot.
class NarrativeDialog : public StoryDialogBox {
 public:
  static constexpr const char* kTemplateName = "NarrativeDialog";

  // Closes the box when it is open with its bubble gone (its line is over):
  // its tap area would otherwise lie over the other box and take its taps.
  static void CloseIdle();
  static NarrativeDialog* activeNarrativeDialog() { return s_active.Get(); }
  // As SayDialog::GetSayDialog, with the template "NarrativeDialog".
  static NarrativeDialog* GetNarrativeDialog();

  // isThinking is not read: narration is laid out as a thought.
  void Say(const std::string& text, const ICharacterDefinition* character, const std::string& overrideName,
           bool waitForInput, bool fadeWhenDone, bool animateStart, bool isThinking, Completion onComplete,
           bool isAfterChoice);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<NarrativeDialog> s_active;
};

}  // namespace Framework
