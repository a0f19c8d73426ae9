#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace Lanternfall::UI {

// The small in-story menu opened from the pause view's button. It closes by
// itself 3.5 s after opening and holds the home button.
class MenuView : public engine::Component {
 public:
  static constexpr const char* kResourceName = "MenuCanvas";
  static constexpr const char* kHideTrigger = "Hide";
  static constexpr float kAutoCloseSeconds = 3.5f;

  MenuView() = default;
  MenuView(const MenuView&) = default;

  // As PauseView::GetView, with the template "MenuCanvas".
  static MenuView* GetView();

  void OnOpen();
  // Plays the hide animation once, however often it is asked meanwhile.
  void OnClose();
  void OnHomeButtonClicked();

  void RemapReferences(const engine::CloneMap& map) override { map.Remap(animator); }

  engine::Handle<engine::Animator> animator;
  // The hide clip's length: the second clip of the animator's controller.
  float animatorHideTime = 0.0f;
  bool isClosing = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine AutoClose();
  engine::Routine Close();

  static inline engine::Handle<MenuView> m_ActiveMenuView;
};

}  // namespace Lanternfall::UI
