#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Sprite.h"
#include "game/shell/QRCodeInfo.h"
#include "localization/manager/LocalizableString.h"
#include "storytool/assets/StringAsset.h"

namespace Lanternfall {

// One secret scene of the album, held in the bundle "secretscene" under its id:
// its shown name, the location it plays on, its thumbnails, the expressions it
// shows and where a QR code goes on a shared picture.
class SecretSceneData {
 public:
  using QRCodeInfo = Lanternfall::QRCodeInfo;

  Framework::LocalizableString secretSceneName;
  // The location the scene plays on.
  Framework::StringAsset backgroundData;
  std::shared_ptr<engine::Sprite> thumbnail;
  std::shared_ptr<engine::Sprite> thumbnailBlur;
  // The expressions the scene shows (its SecretSceneExpression steps read them).
  std::vector<std::string> expressions;
  // 0, 0, 64 when the asset sets nothing.
  QRCodeInfo qrcodeinfo;
};

}  // namespace Lanternfall
