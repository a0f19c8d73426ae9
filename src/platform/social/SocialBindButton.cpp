/*
 * Shows or hides the button's object by SocialBind's bound flag, on waking and after each
 * BindCallback event, and opens the bind offer on a tap.
 */
#include "platform/social/SocialBindButton.h"

#include "engine/core/GameObject.h"
#include "platform/social/SocialBind.h"

namespace Lanternfall::Platform {

void SocialBindButton::Awake() {
  ApplyVisibility();
  engine::Handle<SocialBindButton> self(this);
  token_ = SocialBind::Instance()->BindCallback.Add([self](bool bound) {
    if (SocialBindButton* button = self.Get()) button->BindCallback(bound);
  });
  subscribed_ = true;
}

// The listener stays until here, so a hidden button still hears events and can reappear. Without a
// finished Awake, token_ names no listener.
void SocialBindButton::OnDestroy() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The bind component may already be gone when the run ends.
  if (SocialBind* bind = SocialBind::InstanceIfAny()) bind->BindCallback.Remove(token_);
}

void SocialBindButton::BindCallback(bool) { ApplyVisibility(); }

void SocialBindButton::OnClicked() { SocialBind::Instance()->ShowBind(); }

void SocialBindButton::ApplyVisibility() {
  gameObject()->SetActive(!SocialBind::Instance()->IsBoundSocialToken());
}

}  // namespace Lanternfall::Platform
