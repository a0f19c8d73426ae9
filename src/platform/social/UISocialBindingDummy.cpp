/*
 * Shows its object, starts the bind flow and hides the object again when BindCallback reports an
 * end. The subscription lasts from the first Show that needs a bind until Complete or OnDestroy,
 * and subscribed_ tells whether token_ is in use.
 */
#include "platform/social/UISocialBindingDummy.h"

#include "engine/core/GameObject.h"
#include "engine/device/Log.h"
#include "platform/social/SocialBind.h"

namespace Lanternfall::Platform {

void UISocialBindingDummy::Awake() { gameObject()->SetActive(false); }

void UISocialBindingDummy::OnDestroy() { Unsubscribe(); }

void UISocialBindingDummy::Show() {
  engine::Log::Info("SocialBind!");
  gameObject()->SetActive(true);
  SocialBind* bind = SocialBind::Instance();
  if (bind->IsBoundSocialToken()) {
    gameObject()->SetActive(false);
    return;
  }
  // One subscription, however often the prompt is opened.
  if (!subscribed_) {
    engine::Handle<UISocialBindingDummy> self(this);
    token_ = bind->BindCallback.Add([self](bool bound) {
      if (UISocialBindingDummy* prompt = self.Get()) prompt->Complete(bound);
    });
    subscribed_ = true;
  }
  bind->ShowBind();
}

// The prompt ends the same way whether the bind succeeded or not, and a later Show subscribes
// anew.
void UISocialBindingDummy::Complete(bool) {
  gameObject()->SetActive(false);
  Unsubscribe();
}

void UISocialBindingDummy::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  // With no SocialBind there is no event to leave, so clearing the flag is enough.
  if (SocialBind* bind = SocialBind::InstanceIfAny()) bind->BindCallback.Remove(token_);
}

}  // namespace Lanternfall::Platform
