#pragma once
#include <string>

#include "localization/manager/LocalizableString.h"
#include "ui/album/IAlbumShareServices.h"

namespace Lanternfall {
class SecretSceneData;
}

namespace Lanternfall::UI {

// What the album and the secret-scene picture share: the picture's
// thumbnail with the player's link as a QR code at the scene's placement,
// and the text with the link and the referral code.
class AlbumShare {
 public:
  // The secret scene of that id from the asset cache; none when not loaded.
  static std::shared_ptr<const SecretSceneData> Find(const std::string& secretSceneId);
  // False (with the reason logged) when nothing was shared; done runs only after a true.
  static bool Publish(Framework::LocalizableString& shareContent, const Framework::LocalizableString& shareTitle,
                      const SecretSceneData* picture, IAlbumShareServices::ShareCallback done);
};

}  // namespace Lanternfall::UI
