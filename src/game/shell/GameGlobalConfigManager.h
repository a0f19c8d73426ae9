#pragma once
#include <memory>

#include "game/shell/GameGlobalConfig.h"

namespace Lanternfall {

// Holds the client settings that the resource start-up step installs before anything reads them.
class GameGlobalConfigManager {
 public:
  static GameGlobalConfigManager& Instance() {
    static GameGlobalConfigManager instance;
    return instance;
  }

  // Null until installed.
  const std::shared_ptr<GameGlobalConfig>& CurrentConfig() const { return m_CurrentConfig; }
  void SetCurrentConfig(std::shared_ptr<GameGlobalConfig> config) { m_CurrentConfig = std::move(config); }
  void Initialize(std::shared_ptr<GameGlobalConfig> config) { SetCurrentConfig(std::move(config)); }

 private:
  GameGlobalConfigManager() = default;
  std::shared_ptr<GameGlobalConfig> m_CurrentConfig;
};

}  // namespace Lanternfall
