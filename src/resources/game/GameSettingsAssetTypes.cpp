// The client settings classes that bundles hold as settings assets.
#include <stdexcept>

#include "engine/assets/AssetDecodeContext.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/SettingsAsset.h"
#include "game/shell/GameGlobalConfig.h"

namespace Lanternfall {

namespace {

const bool registered = [] {
  engine::AssetTypeRegistry::RegisterSettingsClass<GameGlobalConfig>(
      "GameGlobalConfig", [](const engine::SettingsAsset& settings, const engine::AssetDecodeContext& context) {
        // A std::runtime_error from parsing is passed on through the context with its message;
        // other exception types leave the lambda unchanged. The catch branch relies on Fail not
        // returning, as it has no config to give back.
        try {
          return GameGlobalConfig::FromJson(settings.data().ToString(), context.Where());
        } catch (const std::runtime_error& e) {
          context.Fail(e.what());
        }
      });
  return true;
}();

}  // namespace

}  // namespace Lanternfall
