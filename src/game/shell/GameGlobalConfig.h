#pragma once
// The client settings asset "GameGlobalConfig": server address, chapter
// count, social group, the key offer's shop slot, kit identities and the QR
// placement of shared screenshots.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/records/SerializableDataBase.h"
#include "game/shell/AndroidConfig.h"
#include "game/shell/IOSConfig.h"
#include "game/shell/QRCodeInfo.h"
#include "game/shell/TikoraConfig.h"

namespace Lanternfall {

class GameGlobalConfig : public Kestrix::BaseGame::SerializableDataBase {
 public:
  // Common
  Kestrix::BaseGame::Nullable<std::string> hostUrl = std::string();
  int32_t totalChapters = 0;
  Kestrix::BaseGame::Nullable<std::string> DefaultRatingURL = std::string();
  Kestrix::BaseGame::Nullable<std::string> socialGroup = std::string();
  // SecretScene
  Kestrix::BaseGame::Nullable<std::string> slotId = std::string();
  Kestrix::BaseGame::Nullable<std::string> categoryId = std::string();
  std::shared_ptr<TikoraConfig> tikoraConfig = std::make_shared<TikoraConfig>();
  std::shared_ptr<IOSConfig> iosConfig = std::make_shared<IOSConfig>();
  std::shared_ptr<AndroidConfig> androidConfig = std::make_shared<AndroidConfig>();
  // ScreenShot
  std::shared_ptr<QRCodeInfo> qrCodeInfo = std::make_shared<QRCodeInfo>();

  // The asset's JSON form: members by name; absent ones keep their defaults.
  // Throws std::runtime_error naming the origin when the text is no such object.
  static std::shared_ptr<GameGlobalConfig> FromJson(std::string_view text, const std::string& origin);
  static std::shared_ptr<GameGlobalConfig> LoadFromFile(const std::filesystem::path& path);
};

}  // namespace Lanternfall
