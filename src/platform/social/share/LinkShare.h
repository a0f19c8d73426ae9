#pragma once
#include <memory>

#include "engine/gfx/Texture.h"
#include "game/shell/QRCodeInfo.h"
#include "localization/manager/LocalizableString.h"
#include "platform/social/IShare.h"

namespace Vantorel::Social {

// What the screenshot button, the album and the secret-scene picture share:
// the player's share link as text and as a QR code pasted over a picture.
class LinkShare {
 public:
  // The text's arguments become {0} the link and a blank, {1} the own
  // referral code; the picture is the background with the code at the
  // placement. Without a share link (or with one that is not an absolute
  // address) nothing is shared: an error is logged, the callback is told
  // (0, false), and false is returned.
  static bool Publish(Framework::LocalizableString& shareContent, const Framework::LocalizableString& shareTitle,
                      std::shared_ptr<const engine::Texture> background, const Lanternfall::QRCodeInfo& placement,
                      IShare::ShareCallback callback);
  // The address in its normalised absolute form; none when it is not absolute.
  static Kestrix::BaseGame::Nullable<std::string> AbsoluteUri(const std::string& url);
};

}  // namespace Vantorel::Social
