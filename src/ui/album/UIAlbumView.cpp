/*
 * Fills a carousel with the album's secret scenes and shares the current one. Open builds the
 * photo list from the data center and gives it to the carousel, whose two events then drive the
 * share button: hidden on a position update, shown again at the end of the movement if the current
 * photo allows it. ShareAlbum publishes a picture, and the result comes back to OnShared, which
 * claims the share energy when it is due and sends the tracker. Awake adds the carousel listeners
 * and OnDestroy removes them.
 */
#include "ui/album/UIAlbumView.h"

#include <algorithm>
#include <vector>

#include "assetcache/data/SecretSceneData.h"
#include "engine/anim/Animator.h"
#include "engine/device/Log.h"
#include "foundation/util/singletons/TypeNames.h"
#include "game/facade/DataCenter.h"
#include "game/shell/GlobalSettings.h"
#include "ui/album/AlbumShare.h"
#include "ui/backkey/AndroidEscapeManager.h"
#include "ui/secretscene/AlbumView.h"

namespace Lanternfall::UI {

namespace {

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

int32_t ShareEnergy() {
  auto config = Data::DataCenter::Instance().NewPlayerConfig();
  return config ? config->shareEnergy : 0;
}

}  // namespace

void UIAlbumView::RemapReferences(const engine::CloneMap& map) {
  UIView::RemapReferences(map);
  map.Remap(photoButton);
  map.Remap(shareButton);
  map.Remap(shareButtonLabel);
  map.Remap(bonusTip);
  map.Remap(bonusTipLabel);
  map.Remap(energyAlert);
  map.Remap(scrollView);
  // A copied handle would name a carousel this clone never added its listeners to, so it is
  // emptied here; Awake is what sets it.
  subscribed_.Reset();
}

void UIAlbumView::Awake() {
  block = true;
  if (AlbumFancyScrollView* carousel = scrollView.Get()) {
    carousel->OnUpdatePosition.AddListener(this, &UIAlbumView::ScrollView_OnUpdatePosition);
    carousel->OnUpdatePositionEnd.AddListener(this, &UIAlbumView::ScrollView_OnUpdatePositionEnd);
    // Remembers the carousel that really got the listeners, so OnDestroy removes them there even
    // if scrollView has been changed since.
    subscribed_ = carousel;
  }
}

void UIAlbumView::OnDestroy() {
  if (AlbumFancyScrollView* carousel = subscribed_.Get()) {
    carousel->OnUpdatePosition.RemoveListener(this, &UIAlbumView::ScrollView_OnUpdatePosition);
    carousel->OnUpdatePositionEnd.RemoveListener(this, &UIAlbumView::ScrollView_OnUpdatePositionEnd);
  }
  UIView::OnDestroy();
}

// Built afresh on each call. Handlers compare by object and method, so the one Unregister makes
// matches the one Register put in the list.
EscapeHandler UIAlbumView::AndroidCloseHandler() {
  return EscapeHandler::Method<UIAlbumView>(this, &UIAlbumView::AndroidClose,
                                            Framework::Utils::TypeNames::FullName(typeid(*this)), "AndroidClose");
}

void UIAlbumView::Register() { AndroidEscapeManager::Instance()->Register(AndroidCloseHandler()); }

void UIAlbumView::Unregister() {
  if (AndroidEscapeManager* manager = AndroidEscapeManager::Existing()) manager->Unregister(AndroidCloseHandler());
}

void UIAlbumView::AndroidClose() {
  // The screen's animator is switched off once its opening or closing has played.
  engine::Animator* animator = gameObject()->GetComponent<engine::Animator>();
  if (animator && animator->enabled()) return;
  UIView::Close();
}

// Compares the server's time, not the device's, with the save's next refill time; the exact moment
// counts as due. False while there is no save.
bool UIAlbumView::CanGetBonus() {
  auto& center = Data::DataCenter::Instance();
  auto save = center.PlayerSave();
  return save && center.ServerTime() >= save->nextUpdateShareEnergy();
}

void UIAlbumView::ShowBonusTip() { SetShown(bonusTip, CanGetBonus()); }

void UIAlbumView::Open() {
  SetShown(photoButton, false);
  UIView::Open();
  auto& center = Data::DataCenter::Instance();
  center.GetDataPlayer().OnUnlockSecretScene();

  const auto unlocked = center.GetUnlockedSecretScenes();
  auto album = center.PlayerAlbum();
  const int64_t invited = album ? album->inviteFriendsCount() : 0;
  auto isUnlocked = [&](const std::string& id) {
    return unlocked &&
           std::any_of(unlocked->begin(), unlocked->end(), [&](const auto& entry) { return entry && *entry == id; });
  };

  std::vector<std::shared_ptr<AlbumPhotoData>> list;
  if (auto scenes = center.GetAlbumSecretScenes()) {
    for (const auto& scene : *scenes) {
      if (!scene) continue;
      auto photo = std::make_shared<AlbumPhotoData>();
      photo->secretSceneId = scene->secretSceneId.value_or("");
      photo->secretData = AlbumShare::Find(photo->secretSceneId);
      photo->isLocked = !isUnlocked(photo->secretSceneId);
      photo->lockType = scene->unlockType;
      // An invite lock takes two arguments, the friends invited so far and then unlockParam: 2
      // invited with a param of 5 gives {2, 5}. The other lock types would get {5} alone.
      if (scene->unlockType != static_cast<int32_t>(AlbumSecretSceneType::Invite))
        photo->lockParams = {int64_t{scene->unlockParam}};
      else
        photo->lockParams = {invited, int64_t{scene->unlockParam}};
      if (photo->secretData) photo->name = photo->secretData->secretSceneName.localized();
      list.push_back(std::move(photo));
    }
  }
  if (AlbumFancyScrollView* carousel = scrollView.Get()) {
    carousel->UpdateData(std::move(list));
    carousel->SetIndex(0);
  }

  bonusTipStr.SetArguments({int64_t{ShareEnergy()}});
  if (bonusTipLabel) bonusTipLabel->SetText(bonusTipStr.localized());
  ShowBonusTip();
}

void UIAlbumView::ScrollView_OnUpdatePosition() { SetShown(shareButton, false); }

void UIAlbumView::ScrollView_OnUpdatePositionEnd() {
  AlbumFancyScrollView* carousel = scrollView.Get();
  auto current = carousel ? carousel->CurrentData() : nullptr;
  if (!current) return;
  if (!GlobalSettings::EnableShare) {
    SetShown(shareButton, false);
    return;
  }
  // Of the locked photos, only those with an invite lock get the button, under the invite label;
  // an unlocked photo gets it with the share label.
  if (current->isLocked) {
    if (shareButtonLabel) shareButtonLabel->SetText(inviteStr.localized());
    SetShown(shareButton, current->lockType == static_cast<int32_t>(AlbumSecretSceneType::Invite));
  } else {
    if (shareButtonLabel) shareButtonLabel->SetText(shareStr.localized());
    SetShown(shareButton, true);
  }
}

void UIAlbumView::ShowFullPhoto(std::shared_ptr<AlbumPhotoData> data) {
  SetShown(photoButton, true);
  AlbumView* view = AlbumView::GetView();
  if (!view) {
    engine::Log::Error("No album view to play the secret scene in");
    return;
  }
  if (data && data->secretData) view->Show(*data->secretData);
}

void UIAlbumView::HideFullPhoto() {
  if (AlbumView* view = AlbumView::GetView()) view->Hide();
  SetShown(photoButton, false);
}

// Shares the current photo if it is unlocked. With a locked one or none, the default picture is
// used and the scene is reported as kDefaultSceneId.
void UIAlbumView::ShareAlbum() {
  AlbumFancyScrollView* carousel = scrollView.Get();
  auto current = carousel ? carousel->CurrentData() : nullptr;
  std::string sceneId = kDefaultSceneId;
  std::string pictureId = defaultShareId;
  if (current && !current->isLocked) {
    pictureId = current->secretSceneId;
    sceneId = current->secretSceneId;
  }
  auto picture = AlbumShare::Find(pictureId);
  // The result can arrive after the view is gone, so the callback holds a handle instead of a bare
  // pointer. sceneId is captured by value, so it still names the shared scene if the carousel has
  // moved on.
  const engine::Handle<UIAlbumView> self(this);
  AlbumShare::Publish(shareContent, shareTitle, picture.get(),
                      [self, sceneId](const std::string& networkType, bool success) {
                        if (UIAlbumView* view = self.Get())
                          view->OnShared(networkType, sceneId, success);
                        else
                          engine::Log::Warning("The album closed before its share came back");
                      });
}

void UIAlbumView::OnShared(const std::string& networkType, const std::string& sceneId, bool success) {
  // A failed or cancelled share counts as well: the player tried.
  (void)success;
  auto services = IAlbumShareServices::Current();
  auto post = std::make_shared<IAlbumShareServices::SharePost>(IAlbumShareServices::SharePost{
      networkType, sceneId, services ? services->ReferralCode() : std::nullopt, std::string(kEnergyFreeItemId), 0});
  // Both ways through this function end in this call. post is shared rather than copied, so that
  // the claim's callback can still set the amount before it is sent.
  auto send = [services, post] {
    if (services) services->SendSharePostTracker(*post);
  };
  if (!CanGetBonus()) {
    send();
    return;
  }
  const engine::Handle<UIAlbumView> self(this);
  // The tracker waits for the claim's answer: if the claim succeeds with a configured energy of
  // 10, it reports 10; a refused one keeps the 0 set above.
  Data::DataCenter::Instance().GetDataPlayer().OnClaimShareEnergy([self, post, send](bool claimed) {
    if (claimed) {
      const int32_t energy = ShareEnergy();
      if (UIAlbumView* view = self.Get()) {
        if (UIEnergyAlertConfig* alert = view->energyAlert.Get()) {
          alert->energy = energy;
          alert->Show(true);
        }
        view->ShowBonusTip();
      }
      // Outside the view check, since a granted claim is reported whether or not the album is
      // still open.
      post->itemAmount = energy;
    }
    send();
  });
}

}  // namespace Lanternfall::UI
