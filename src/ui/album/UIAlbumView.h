#pragma once
#include <memory>
#include <string>

#include "engine/core/CloneMap.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/text/Label.h"
#include "localization/manager/LocalizableString.h"
#include "ui/album/AlbumFancyScrollView.h"
#include "ui/album/AlbumPhotoData.h"
#include "ui/album/IAlbumShareServices.h"
#include "ui/config/UIEnergyAlertConfig.h"
#include "ui/core/UIView.h"

namespace Lanternfall::UI {

// The album: every secret scene of the album configuration as a photo in a
// carousel, locked ones blurred with how to unlock them. A tapped photo
// plays full screen; the share button shares the current picture (or the
// default one) with the player's link, and the first share after each
// share-energy refill time grants the share energy.
class UIAlbumView : public UIView {
 public:
  // The scene reported for a share of the default picture.
  static constexpr const char* kDefaultSceneId = "default";
  // The free-energy item id the tracker names.
  static constexpr const char* kEnergyFreeItemId = "2";

  UIAlbumView() = default;
  UIAlbumView(const UIAlbumView&) = default;

  // The back key runs AndroidClose.
  void Register() override;
  void Unregister() override;
  void Open() override;

  // The share energy may be claimed now.
  static bool CanGetBonus();
  void ScrollView_OnUpdatePosition();
  void ScrollView_OnUpdatePositionEnd();
  void ShowFullPhoto(std::shared_ptr<AlbumPhotoData> data);
  void HideFullPhoto();
  void ShareAlbum();
  // Closes unless an opening or closing animation runs.
  void AndroidClose();

  void RemapReferences(const engine::CloneMap& map) override;

  Framework::LocalizableString shareTitle;
  Framework::LocalizableString shareContent;
  std::string defaultShareId;
  engine::Handle<engine::GameObject> photoButton;
  engine::Handle<engine::GameObject> shareButton;
  engine::Handle<engine::Label> shareButtonLabel;
  Framework::LocalizableString shareStr;
  Framework::LocalizableString inviteStr;
  engine::Handle<engine::GameObject> bonusTip;
  engine::Handle<engine::Label> bonusTipLabel;
  Framework::LocalizableString bonusTipStr;
  engine::Handle<UIEnergyAlertConfig> energyAlert;
  engine::Handle<AlbumFancyScrollView> scrollView;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnShared(const std::string& networkType, const std::string& sceneId, bool success);
  void ShowBonusTip();
  EscapeHandler AndroidCloseHandler();
  engine::Handle<AlbumFancyScrollView> subscribed_;
};

}  // namespace Lanternfall::UI
