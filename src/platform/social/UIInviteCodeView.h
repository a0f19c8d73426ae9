#pragma once
#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/controls/InputField.h"
#include "game/actions/InputReferralCodeResult.h"
#include "localization/manager/LocalizableString.h"
#include "ui/config/UIEnergyAlertConfig.h"
#include "ui/core/UIView.h"

namespace Lanternfall::Platform {

// The entry of somebody else's referral code. A code the server does not
// accept shows the error object and keeps the view open for another try; an
// accepted one marks the player as invited, claims the reward message and
// shows the energy alert with the reward's first item; any other failure
// closes the view without a message.
class UIInviteCodeView : public UI::UIView {
 public:
  UIInviteCodeView() = default;
  UIInviteCodeView(const UIInviteCodeView&) = default;

  // The confirm button.
  void Accept();

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Handle<engine::InputField> codeField;
  engine::Handle<engine::GameObject> errorGo;
  Framework::LocalizableString enterErrorStr;
  engine::Handle<UI::UIEnergyAlertConfig> alert;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Routine DoAccept();
  // Claims the reward of an accepted code; the views close when it ends.
  void Redeem(const std::shared_ptr<LnF::Actions::InputReferralCodeResult>& reply);
  void CloseBoth();
  void SetErrorShown(bool shown);

  // The server's answer is awaited: the waiting view is open for it.
  bool awaitingAnswer_ = false;
};

}  // namespace Lanternfall::Platform
