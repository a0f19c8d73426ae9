/*
 * Links each run to its end event and keeps the manager's list of root runs in step with their
 * start, end and destruction.
 */
#include "ui_anim/core/BaseAnimation.h"

#include "engine/core/Engine.h"
#include "ui_anim/manager/AnimationManager.h"

namespace Framework::UI::Animation {

AnimationEnd* BaseAnimation::EndEventOf(AnimationStack stack) {
  switch (stack) {
    case AnimationStack::Show: return &onShow;
    case AnimationStack::Hide: return &onHide;
    case AnimationStack::Click: return &onClick;
    case AnimationStack::None: break;
  }
  // None has no event, so a caller must pass a real run before using the result.
  return nullptr;
}

void BaseAnimation::RegisterRootRun() { AnimationManager::Instance()->RegisterPlayingAnimation(this); }

void BaseAnimation::UnregisterRootRun() { AnimationManager::Instance()->UnregisterPlayingAnimation(this); }

void BaseAnimation::OnDestroy() {
  // Only a root run still in progress can be on the list.
  if (_currentPlayingStack == AnimationStack::None || !_isRootCall) return;
  engine::Engine* engine = engine::Engine::TryCurrent();
  if (!engine || engine->isQuitting()) return;
  if (AnimationManager* manager = AnimationManager::Existing()) manager->UnregisterPlayingAnimation(this);
}

}  // namespace Framework::UI::Animation
