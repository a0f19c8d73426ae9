/*
 * Opens the in-story menu and closes it again after a delay or on request. OnOpen hides the pause
 * view's menu button and starts AutoClose; OnClose plays the hide animation through Close, which
 * then brings the button back and deactivates the menu.
 */
#include "ui/screens/MenuView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Waits.h"
#include "ui/screens/PauseView.h"
#include "ui/screens/ScreenResources.h"

namespace Lanternfall::UI {

MenuView* MenuView::GetView() { return ScreenResources::FindOrInstantiate(m_ActiveMenuView, kResourceName); }

void MenuView::Awake() {
  m_ActiveMenuView = this;
  gameObject()->SetActive(false);
  const engine::Animator* a = animator.Get();
  if (a && a->runtimeAnimatorController()) {
    auto clips = a->runtimeAnimatorController()->animationClips();
    // Without a second clip the hide time keeps its set value, 0 by default, and Close then barely
    // waits.
    if (clips.size() > 1 && clips[1]) animatorHideTime = clips[1]->length();
  }
}

void MenuView::OnDestroy() {
  if (m_ActiveMenuView.Get() == this) m_ActiveMenuView.Reset();
}

void MenuView::OnOpen() {
  gameObject()->SetActive(true);
  if (PauseView* pause = PauseView::GetView()) pause->HideMenuButton();
  StartRoutine(AutoClose());
}

engine::Routine MenuView::AutoClose() {
  co_await engine::WaitForSeconds(kAutoCloseSeconds);
  OnClose();
}

void MenuView::OnClose() {
  // The timer and a direct request can both arrive during the hide animation; only the first
  // starts Close.
  if (isClosing) return;
  isClosing = true;
  StartRoutine(Close());
}

engine::Routine MenuView::Close() {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(kHideTrigger);
  co_await engine::WaitForSeconds(animatorHideTime);
  if (PauseView* pause = PauseView::GetView()) pause->ShowMenuButton();
  gameObject()->SetActive(false);
  // Cleared only once the menu is hidden, so that the next opening can be closed again.
  isClosing = false;
}

void MenuView::OnHomeButtonClicked() {
  if (PauseView* pause = PauseView::GetView()) pause->OnGoBackHome();
}

}  // namespace Lanternfall::UI
