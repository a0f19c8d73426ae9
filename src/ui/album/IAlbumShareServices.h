#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/gfx/Texture.h"
#include "foundation/records/SerializableDataBase.h"
#include "game/shell/QRCodeInfo.h"
#include "localization/manager/LocalizableString.h"

namespace Lanternfall::UI {

// What the album and the secret-scene picture need of the platform's sharing
// (deep link, referral code, QR code, the social kit and the trackers),
// installed by the app flow. Without it nothing is shared.
class IAlbumShareServices {
 public:
  // (the name of the platform shared to, whether the kit reported success).
  using ShareCallback = std::function<void(const std::string& networkType, bool success)>;
  // The tracker "share_post".
  struct SharePost {
    std::string networkType;
    std::string sceneId;
    Kestrix::BaseGame::Nullable<std::string> code;
    std::string itemId;
    int32_t itemAmount = 0;
  };

  virtual ~IAlbumShareServices() = default;
  // Shares the player's link and referral code as shareContent's {0} (the
  // link and a blank) and {1}, with the link's QR code pasted on the picture
  // at the placement. False when nothing could be shared (no link yet, say):
  // done never runs then. Otherwise done runs when the kit reports back.
  virtual bool Share(Framework::LocalizableString& shareContent, const Framework::LocalizableString& shareTitle,
                     std::shared_ptr<const engine::Texture> picture, const QRCodeInfo& placement,
                     ShareCallback done) = 0;
  // The player's own referral code; none until the server gave it.
  virtual Kestrix::BaseGame::Nullable<std::string> ReferralCode() const = 0;
  virtual void SendSharePostTracker(const SharePost& post) = 0;

  static std::shared_ptr<IAlbumShareServices> Current();
  static void Install(std::shared_ptr<IAlbumShareServices> services);
};

}  // namespace Lanternfall::UI
