/*
 * Registers the settings classes with the plain JSON reader and loads the client settings through
 * them. LoadFromFile reads the text and hands it to FromJson, which parses and checks it. A caller
 * gets either a config with all four groups present or an exception.
 */
#include "game/shell/GameGlobalConfig.h"

#include <exception>
#include <stdexcept>

#include "engine/io/File.h"
#include "foundation/plainjson/JsonUtil.h"
#include "foundation/plainjson/PlainJsonRegistration.h"

// The quoted names are the JSON keys. Changing one stops existing settings text from filling that
// member, which then keeps its default.
KX_PLAIN_CLASS(Lanternfall::TikoraConfig) {
  KX_PLAIN("uniqueID", uniqueID);
  KX_PLAIN("environment", environment);
  KX_PLAIN("useNavBar", useNavBar);
}

KX_PLAIN_CLASS(Lanternfall::AndroidConfig) {
  KX_PLAIN("PollexId", PollexId);
  KX_PLAIN("OverrideRatingURL", OverrideRatingURL);
  KX_PLAIN("IronSourceId", IronSourceId);
}

KX_PLAIN_CLASS(Lanternfall::IOSConfig) {
  KX_PLAIN("PollexId", PollexId);
  KX_PLAIN("OverrideRatingURL", OverrideRatingURL);
  KX_PLAIN("IronSourceId", IronSourceId);
}

KX_PLAIN_CLASS(Lanternfall::QRCodeInfo) {
  KX_PLAIN("anchorX", anchorX);
  KX_PLAIN("anchorY", anchorY);
  KX_PLAIN("size", size);
}

KX_PLAIN_CLASS(Lanternfall::GameGlobalConfig) {
  KX_PLAIN("hostUrl", hostUrl);
  KX_PLAIN("totalChapters", totalChapters);
  KX_PLAIN("DefaultRatingURL", DefaultRatingURL);
  KX_PLAIN("socialGroup", socialGroup);
  KX_PLAIN("slotId", slotId);
  KX_PLAIN("categoryId", categoryId);
  KX_PLAIN("tikoraConfig", tikoraConfig);
  KX_PLAIN("iosConfig", iosConfig);
  KX_PLAIN("androidConfig", androidConfig);
  KX_PLAIN("qrCodeInfo", qrCodeInfo);
}

namespace Lanternfall {

std::shared_ptr<GameGlobalConfig> GameGlobalConfig::FromJson(std::string_view text, const std::string& origin) {
  std::shared_ptr<GameGlobalConfig> config;
  try {
    config = Kestrix::BaseGame::JsonUtil::DeserializeObject<GameGlobalConfig>(text);
  } catch (const std::exception& error) {
    // Puts the origin in front of the parser's own message and gives callers one exception type.
    throw std::runtime_error("Client settings " + origin + " are unreadable: " + error.what());
  }
  // A parse that ends without an exception may still give a null pointer, so this comes before the
  // groups are read through it.
  if (!config) throw std::runtime_error("Client settings " + origin + " hold no settings object");
  // Readers take the groups as always present, as the settings asset has them.
  if (!config->tikoraConfig || !config->iosConfig || !config->androidConfig || !config->qrCodeInfo)
    throw std::runtime_error("Client settings " + origin + " leave a settings group null");
  // A group absent from the text has passed, since its member starts as a default object; an
  // explicit null has not.
  return config;
}

std::shared_ptr<GameGlobalConfig> GameGlobalConfig::LoadFromFile(const std::filesystem::path& path) {
  std::string text, error;
  if (!engine::File::ReadAll(path, text, &error)) throw std::runtime_error("Client settings: " + error);
  return FromJson(text, path.string());
}

}  // namespace Lanternfall
