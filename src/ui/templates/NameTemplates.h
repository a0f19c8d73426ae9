#pragma once

namespace engine {
class GameObject;
class Transform;
}

namespace Lanternfall::UI {

class EnterNameView;
class HintView;

// Builds the name box and the hint popup from code, with the names their
// content would carry, and puts the name box into the say box's template:
//
//   SayDialog/DialogInput/SpeechBubble/EnterNameView   inactive, in place of the text
//     Hint                                             the prompt (localized)
//     InputField                                       the typed name
//     OKButton                                         runs OnClickOK
//
//   HintView                                           canvas over the dialogs, hidden
//     Panel/Text                                       the hint; hides itself after kHintSeconds
class NameTemplates {
 public:
  static constexpr float kHintSeconds = 2.0f;

  // Inactive under parent.
  static EnterNameView* BuildEnterNameView(engine::Transform* parent);
  // A root canvas of the active scene; it wakes at once, so it is the run's
  // hint view unless there is one already (then it goes).
  static HintView* BuildHintView();
  // The say box's template with the name box in its bubble.
  static engine::GameObject* BuildSayDialog();
  // The run's hint view, built when there is none.
  static HintView* EnsureHintView();
};

}  // namespace Lanternfall::UI
