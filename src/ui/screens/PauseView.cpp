/*
 * Drives the pause overlay: hides and shows it for the story, slides its menu button out and back,
 * and runs the road home. Awake records the button's home position, and both slides and resets are
 * measured from it. They share one routine handle, so a new slide or a reset stops the slide
 * before it. The road home closes the input gate first and reopens it at the end of its routine.
 */
#include "ui/screens/PauseView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Waits.h"
#include "stage/camera/CameraController.h"
#include "story/scene/MainCamera.h"
#include "tween/uianimation/TweenfExtensions.h"
#include "ui/screens/MenuView.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/ScreenInput.h"
#include "ui/screens/ScreenResources.h"

namespace Lanternfall::UI {

PauseView* PauseView::GetView() { return ScreenResources::FindOrInstantiate(m_ActivePauseView, kResourceName); }

void PauseView::Awake() {
  isPaused_ = false;
  m_ActivePauseView = this;
  if (engine::Button* button = menuButton.Get()) {
    menuButtonTransform = button->rectTransform();
    menuButtonAnchorPosition = menuButtonTransform->anchoredPosition();
  }
}

void PauseView::OnDestroy() {
  // Only the kept view clears the entry; another view's end must not drop it.
  if (m_ActivePauseView.Get() == this) m_ActivePauseView.Reset();
}

void PauseView::SetPauseButtonActive(bool active) {
  gameObject()->SetActive(active);
  engine::RectTransform* rect = menuButtonTransform.Get();
  if (rect && rect->gameObject()->activeSelf() && rect->anchoredPosition() != menuButtonAnchorPosition) {
    // A slide left running would move the button off its home position again on its next step.
    StopRoutine(menuButtonTween_);
    rect->SetAnchoredPosition(menuButtonAnchorPosition);
  }
}

void PauseView::HidePauseButton() {
  // The flag pairs the two calls: a second hide does nothing, and an overlay hidden directly
  // through SetPauseButtonActive is not shown by ShowPauseButton.
  if (m_HidePauseBtn) return;
  m_HidePauseBtn = true;
  SetPauseButtonActive(false);
}

void PauseView::ShowPauseButton() {
  if (!m_HidePauseBtn) return;
  m_HidePauseBtn = false;
  SetPauseButtonActive(true);
}

void PauseView::HideMenuButton() {
  // The target starts from home, not from where the button is now, so repeated hides don't add up:
  // home (10, 20) and move (0, 100) give (10, 120) each time.
  MoveMenuButton(menuButtonAnchorPosition + menuButtonMovePosition, menuButtonHideDuration);
}

void PauseView::ShowMenuButton() { MoveMenuButton(menuButtonAnchorPosition, menuButtonShowDuration); }

void PauseView::MoveMenuButton(engine::Vector2 target, float duration) {
  engine::RectTransform* rect = menuButtonTransform.Get();
  if (!rect) return;
  // The newer slide wins over one still running.
  StopRoutine(menuButtonTween_);
  menuButtonTween_ = StartRoutine(Framework::UI::Animation::Utils::TweenfExtensions::MoveAnchoredPosition(
      rect, target, duration, TweenfType::Linear, false, false));
}

void PauseView::OnMenuButtonClicked() {
  if (MenuView* menu = MenuView::GetView()) menu->OnOpen();
}

void PauseView::OnGoBackHome() {
  ScreenInput::DisableInput();
  StartRoutine(GoHome(homeFadeDuration));
}

engine::Routine PauseView::GoHome(float duration) {
  if (auto* camera = Framework::MainCamera::Get<Framework::CameraController>()) {
    camera->FadeOut(duration, engine::Color{0, 0, 0, 1}, nullptr);
  }
  // The wait matches the fade's length, so the flow leaves only after the fade has had its time;
  // it runs without a camera too.
  co_await engine::WaitForSeconds(duration);
  if (IScreenFlow* flow = ScreenFlow::Current()) flow->GoHome(0);
  ScreenInput::EnableInput();
}

}  // namespace Lanternfall::UI
