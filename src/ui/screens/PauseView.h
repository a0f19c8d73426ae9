#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vector2.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/core/RectTransform.h"

namespace Lanternfall::UI {

// The overlay over a running story that carries the menu button. The story
// hides and shows it; its home road fades to black and returns to the title.
class PauseView : public engine::Component {
 public:
  // The built-in template a missing view is made from.
  static constexpr const char* kResourceName = "PauseCanvas";

  PauseView() = default;
  PauseView(const PauseView&) = default;

  // The kept view, else one in the loaded scenes, else a hidden copy of the
  // built-in template; none when there is no template either.
  static PauseView* GetView();

  // Shows or hides the whole overlay; a slid-out menu button is put back home.
  void SetPauseButtonActive(bool active);
  // Hides the overlay and remembers that this call hid it.
  void HidePauseButton();
  // Shows it again only when HidePauseButton hid it.
  void ShowPauseButton();
  void HideMenuButton();
  void ShowMenuButton();
  void OnMenuButtonClicked();
  // Input off, a fade to black, back to the title, input on.
  void OnGoBackHome();

  bool isPaused() const { return isPaused_; }

  void RemapReferences(const engine::CloneMap& map) override {
    map.Remap(menuButton);
    map.Remap(menuButtonTransform);
  }

  engine::Handle<engine::Button> menuButton;
  engine::Handle<engine::RectTransform> menuButtonTransform;
  // The menu button's home position, taken when the view wakes.
  engine::Vector2 menuButtonAnchorPosition;
  // Added to the home position to slide the button out.
  engine::Vector2 menuButtonMovePosition;
  float menuButtonHideDuration = 0.5f;
  float menuButtonShowDuration = 0.3f;
  float homeFadeDuration = 1.0f;
  bool m_HidePauseBtn = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void MoveMenuButton(engine::Vector2 target, float duration);
  engine::Routine GoHome(float duration);

  static inline engine::Handle<PauseView> m_ActivePauseView;
  bool isPaused_ = false;
  engine::RoutineHandle menuButtonTween_;
};

}  // namespace Lanternfall::UI
