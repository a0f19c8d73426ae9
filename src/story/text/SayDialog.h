#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "story/text/StoryDialogBox.h"

namespace Framework {

// The say box: a character's speech and the player's thoughts.
class SayDialog : public StoryDialogBox {
 public:
  static constexpr const char* kTemplateName = "SayDialog";
  using NameAccepted = std::function<void(const std::string&)>;

  // Closes the box when it is open with its bubble gone (its line is over):
  // its tap area would otherwise lie over the other box and take its taps.
  static void CloseIdle();
  static SayDialog* activeSayDialog() { return s_active.Get(); }
  // The active box; else an active one in the loaded scenes; else a copy of
  // the built-in template, inactive. Null, after the error alert, when the
  // template is missing.
  static SayDialog* GetSayDialog();
  // The name tags replaced (see NameTags).
  static std::string GetReplaceNameText(std::string_view text);

  // A thought is written as "(text)" in the thought layout.
  void Say(const std::string& text, const ICharacterDefinition* character, const std::string& overrideName,
           bool waitForInput, bool fadeWhenDone, bool animateStart, bool isThinking, Completion onComplete,
           bool isAfterChoice);
  // The name-entry view in the bubble, with the hint id and the name rules.
  void EnterName(const std::string& hintId, const std::string& pattern, bool sensitiveWords, NameAccepted callBack);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline engine::Handle<SayDialog> s_active;
};

}  // namespace Framework
