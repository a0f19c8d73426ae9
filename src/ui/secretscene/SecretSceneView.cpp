/*
 * Plays the ending of a secret scene: tips stepped through by taps, then a confirm with two
 * choices. The first view to wake becomes the hidden prototype, and GetView hands out a clone of
 * it. Show starts the clone, taps lead to ShowConfirm, and the left choice passes through a second
 * confirm before its action runs. Hide plays the closing animation and destroys the clone, so the
 * next GetView makes a new one.
 */
#include "ui/secretscene/SecretSceneView.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/routine/Waits.h"

namespace Lanternfall::UI {

namespace {

// Puts fn in place of the code-added listeners; the scene's own stay.
template <class Fn>
void ReplaceListeners(engine::UIEvent<>& event, Fn fn) {
  // The confirms are shown repeatedly; without this, each showing would add a listener and one tap
  // would run the action several times.
  event.RemoveAllListeners();
  event.AddListener(std::move(fn));
}

}  // namespace

SecretSceneView* SecretSceneView::GetView() {
  if (SecretSceneView* view = m_ActiveSecretSceneView.Get()) return view;
  m_ActiveSecretSceneView = MakeClone();
  return m_ActiveSecretSceneView.Get();
}

SecretSceneView* SecretSceneView::MakeClone() {
  SecretSceneView* original = prototype.Get();
  // A view must have woken in a loaded scene before the first GetView, or this throws.
  if (!original) throw std::runtime_error(kNoPrototype);
  engine::GameObject* source = original->gameObject();
  engine::GameObject* copy = engine::Object::Instantiate(source, source->transform()->parent(), false);
  // Hidden like the prototype, whatever state the prototype's object is in.
  copy->SetActive(false);
  return copy->GetComponent<SecretSceneView>();
}

void SecretSceneView::Awake() {
  // A clone wakes with the prototype already set and returns here, so it is not hidden again when
  // Show activates it.
  if (prototype) return;
  prototype = this;
  gameObject()->SetActive(false);
}

void SecretSceneView::OnDestroy() {
  if (prototype.Get() == this) prototype.Reset();
  if (m_ActiveSecretSceneView.Get() == this) m_ActiveSecretSceneView.Reset();
}

// Points a clone's handles at its own parts instead of the prototype's. The current confirm is not
// listed, since Show picks it from the two remapped ones.
void SecretSceneView::RemapReferences(const engine::CloneMap& map) {
  map.Remap(tipsLabel);
  map.Remap(doubleCheckConfirm);
  map.Remap(successConfirm);
  map.Remap(failureConfirm);
  map.Remap(m_button);
  map.Remap(m_RectTransform);
  map.Remap(m_animator);
  map.Remap(m_bgAnimator);
}

void SecretSceneView::SetButtonInteractable(bool on) {
  if (engine::Button* button = m_button.Get()) button->SetInteractable(on);
}

void SecretSceneView::ShowTip() {
  engine::Label* label = tipsLabel.Get();
  if (label && tipIndex_ >= 0 && tipIndex_ < static_cast<int>(tips.size()))
    label->SetText(tips[static_cast<size_t>(tipIndex_)].localized());
}

void SecretSceneView::Show(bool isSuccess, std::function<void()> leftAction, std::function<void()> rightAction) {
  isSuccess_ = isSuccess;
  leftAction_ = std::move(leftAction);
  rightAction_ = std::move(rightAction);
  // Activated before the routine starts, because a routine ends when its object is hidden.
  gameObject()->SetActive(true);
  // Taps stay off until ShowRoutine has waited out the show duration, so they can't skip tips
  // while the view appears.
  SetButtonInteractable(false);
  tipIndex_ = 0;
  ShowTip();
  currentConfirm_ = isSuccess ? successConfirm : failureConfirm;
  StartRoutine(ShowRoutine());
}

engine::Routine SecretSceneView::ShowRoutine() {
  co_await engine::WaitForSeconds(m_showDuration);
  SetButtonInteractable(true);
}

void SecretSceneView::OnButtonClicked() {
  // With 3 tips, two taps show the second and third and the next opens the confirm; with none, the
  // first tap does. The size is cast before subtracting, as an unsigned 0 - 1 would wrap. The
  // index stays at the last tip, so another tap opens the confirm again.
  if (tipIndex_ >= static_cast<int>(tips.size()) - 1) {
    ShowConfirm();
    return;
  }
  ++tipIndex_;
  ShowTip();
}

void SecretSceneView::ShowConfirm() {
  UICustomConfirmConfig* confirm = currentConfirm_.Get();
  if (!confirm) return;
  // The confirm's listeners can outlast this view, which destroys itself after hiding, so they
  // hold a handle and check it.
  engine::Handle<SecretSceneView> self(this);
  ReplaceListeners(confirm->onLeftButtonClicked, [self] {
    if (self) self->MainStoryDoubleCheck();
  });
  ReplaceListeners(confirm->onRightButtonClicked, [self] {
    if (self) self->DoRightAtion();
  });
  confirm->Show(true);
}

void SecretSceneView::MainStoryDoubleCheck() {
  if (UICustomConfirmConfig* confirm = currentConfirm_.Get()) confirm->Hide();
  UIConfirmConfig* check = doubleCheckConfirm.Get();
  if (!check) return;
  engine::Handle<SecretSceneView> self(this);
  // Left here means going back to the first confirm; only the right button runs the left action
  // chosen there.
  ReplaceListeners(check->onLeftButtonClicked, [self] {
    if (self) self->ShowConfirm();
  });
  ReplaceListeners(check->onRightButtonClicked, [self] {
    if (self) self->DoLeftAtion();
  });
  check->Show(UIConfirmView::Options::AutoClose);
}

void SecretSceneView::DoLeftAtion() {
  if (leftAction_) leftAction_();
}

void SecretSceneView::DoRightAtion() {
  if (rightAction_) rightAction_();
}

float SecretSceneView::Hide(bool isMainStory) {
  (void)isMainStory;
  if (UICustomConfirmConfig* confirm = currentConfirm_.Get()) confirm->Hide();
  StartRoutine(HideRoutine());
  // Returned at once, while the animation still runs, so the caller can wait the same time.
  return m_hideDuration;
}

engine::Routine SecretSceneView::HideRoutine() {
  SetButtonInteractable(false);
  if (engine::Animator* animator = m_animator.Get()) animator->SetTrigger(kHideTrigger);
  if (engine::Animator* animator = m_bgAnimator.Get()) animator->SetTrigger(kHideTrigger);
  co_await engine::WaitForSeconds(m_hideDuration);
  // Dropped only after the wait, which also releases whatever the callbacks captured.
  leftAction_ = nullptr;
  rightAction_ = nullptr;
  // Given up before the destroy, so GetView makes a new clone instead of returning this one in its
  // last frame.
  if (m_ActiveSecretSceneView.Get() == this) m_ActiveSecretSceneView.Reset();
  // Gone at the end of the frame; hiding it also ends this routine.
  engine::Object::Destroy(gameObject());
  gameObject()->SetActive(false);
}

}  // namespace Lanternfall::UI
