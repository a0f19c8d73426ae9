/*
 * Takes a referral code from the input field to the claimed reward. Accept starts a routine that
 * opens the waiting view, sends the code and suspends until the answer is there; an accepted
 * answer goes on to Redeem, which sends a second request to claim the message. The waiting view
 * stays up across both requests, so each way out has to close it. The flag awaitingAnswer_ covers
 * the first request only, and lets OnDisable close the waiting view if the entry is closed
 * meanwhile.
 */
#include "platform/social/UIInviteCodeView.h"

#include <exception>
#include <stdexcept>

#include "clientsdk/clients/PlayerMessageActionClientExtension.h"
#include "clientsdk/clients/ReferralCodeActionClientExtension.h"
#include "engine/device/Log.h"
#include "engine/text/Format.h"
#include "foundation/util/routines/TaskExtensions.h"
#include "game/facade/DataCenter.h"
#include "game/facade/RemoteManager.h"
#include "platform/social/ReferralCodeClientExtensions.h"
#include "ui/overlays/UIWaittingView.h"

namespace Lanternfall::Platform {

using Kestrix::ClientSDK::NetActionCallbackContext;
using Kestrix::ClientSDK::PlayerMessageActionClientExtension;
using Kestrix::ClientSDK::ReferralCodeActionClientExtension;

namespace {

void OpenWaiting() {
  if (UI::UIWaittingView* waiting = UI::UIWaittingView::Instance()) waiting->Open();
}

void CloseWaiting() {
  if (UI::UIWaittingView* waiting = UI::UIWaittingView::Instance()) waiting->Close();
}

}  // namespace

void UIInviteCodeView::RemapReferences(const engine::CloneMap& map) {
  UIView::RemapReferences(map);
  map.Remap(codeField);
  map.Remap(errorGo);
  map.Remap(alert);
}

// Each opening starts afresh, without the code or the error of an earlier try.
void UIInviteCodeView::OnEnable() {
  if (engine::InputField* field = codeField.Get()) field->SetText("");
  SetErrorShown(false);
}

void UIInviteCodeView::OnDisable() {
  // The back key may close the entry while the answer is awaited; the routine
  // ends with it, so the waiting view is not left up for an answer nobody reads.
  if (!awaitingAnswer_) return;
  awaitingAnswer_ = false;
  CloseWaiting();
}

// Checks the focus on each update, so the error goes away once the player returns to the field to
// correct the code.
void UIInviteCodeView::Update() {
  engine::InputField* field = codeField.Get();
  if (field && field->isFocused()) SetErrorShown(false);
}

void UIInviteCodeView::SetErrorShown(bool shown) {
  if (engine::GameObject* error = errorGo.Get()) error->SetActive(shown);
}

void UIInviteCodeView::CloseBoth() {
  CloseWaiting();
  Close();
}

void UIInviteCodeView::Accept() { StartRoutine(DoAccept()); }

engine::Routine UIInviteCodeView::DoAccept() {
  OpenWaiting();
  awaitingAnswer_ = true;
  InputReferralCodeResultEx answer;
  bool answered = false;
  try {
    const auto& service = RemoteManager::Instance()->RemoteService();
    auto client = service ? ReferralCodeActionClientExtension::GetReferralCodeClient(*service) : nullptr;
    engine::InputField* field = codeField.Get();
    auto task = ReferralCodeClientExtensions::InputReferralCode(client, field ? field->text() : std::string());
    co_await Framework::Utils::TaskExtensions::AsRoutine(task);
    answer = task.get();
    // Set only after the answer has been taken, so an exception at any earlier step, in getting
    // the client, sending or waiting, leaves it false.
    answered = true;
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("InputReferralCode failed: ") + error.what());
  }
  // Lowered before the branches below close anything: an OnDisable that follows from Close then
  // finds nothing to do, and on acceptance the waiting view is left to Redeem.
  awaitingAnswer_ = false;
  if (!answered) {
    // Could not even be sent: as any other failure, the entry closes.
    CloseBoth();
    co_return;
  }
  if (answer.status == InputReferralCodeResultEx::InvalidCode) {
    SetErrorShown(true);
    CloseWaiting();
    co_return;
  }
  if (answer.status != InputReferralCodeResultEx::Accepted) {
    CloseBoth();
    co_return;
  }
  // Comes before the claim and does not depend on its outcome, since the code itself has been
  // accepted by now.
  Data::DataCenter::Instance().OnInputReferralCodeCallBack();
  Redeem(answer.result);
}

// Hands the reward message to the message client as pending and then claims it by its id. Failures
// before the claim is sent close both views here; after that, closing them is the callback's task.
void UIInviteCodeView::Redeem(const std::shared_ptr<LnF::Actions::InputReferralCodeResult>& reply) {
  try {
    std::shared_ptr<Kestrix::BaseGame::PlayerMessage> message = reply ? reply->RewardMessage : nullptr;
    if (!message) {
      engine::Log::Error("Redeem return result is not valid!");
      CloseBoth();
      return;
    }
    const auto& service = RemoteManager::Instance()->RemoteService();
    auto messages = service ? PlayerMessageActionClientExtension::GetPlayerMessageClient(*service) : nullptr;
    // A failure to add the message is logged and goes no further, so the claim is still tried.
    try {
      if (messages)
        messages->AddNewPendingPlayerMessage(message);
      else
        engine::Log::Error("PlayerMessageActionClient is not valid!");
    } catch (const std::exception& error) {
      engine::Log::Error(engine::text::Format("OnRedeem call failed:{0}", error.what()));
    }
    // Leads to the outer catch, which logs and closes both views, as for a claim that throws.
    if (!messages) throw std::runtime_error("no player-message client to claim the reward");
    int32_t energy = 0;
    bool hasItem = message->attachedItems && !message->attachedItems->empty() && message->attachedItems->front();
    // Read now and captured by value, so the callback does not need the message. With items of
    // amounts 5 and 20 the alert shows 5; with no items hasItem stays false and no alert appears.
    if (hasItem) energy = message->attachedItems->front()->Amount;
    // The view may be destroyed before the answer arrives, so the callback holds a handle instead
    // of a bare pointer. It closes the waiting view before testing the handle, since that one must
    // go even if this view no longer exists.
    auto self = engine::Handle<UIInviteCodeView>(this);
    auto claimed = messages->RunMessageAction(
        message->msgId.value_or(""), [self, hasItem, energy](const NetActionCallbackContext& context) {
          UIInviteCodeView* view = self.Get();
          CloseWaiting();
          if (!view) return;
          view->Close();
          if (!context.Success() || !hasItem) return;
          if (UI::UIEnergyAlertConfig* config = view->alert.Get()) {
            config->energy = energy;
            config->Show(true);
          }
        });
    // Nothing was sent (the message was claimed already): no answer will come to close the views.
    if (!claimed) CloseBoth();
  } catch (const std::exception& error) {
    engine::Log::Error(error.what());
    CloseBoth();
  }
}

}  // namespace Lanternfall::Platform
