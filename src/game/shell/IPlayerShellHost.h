#pragma once
// What the player shell asks of the remote manager, the data facade, the
// story, the stage and the flow hub. The app installs one at start-up
// (Player::SetHost); the shell never links those layers itself.
#include <cstdint>
#include <memory>

namespace Kestrix::BaseGame {
class GameWorld;
}
namespace LnF::Game::Config {
class StoryConfig;
}

namespace Lanternfall {

class EpisodeInfo;

class IPlayerShellHost {
 public:
  virtual ~IPlayerShellHost() = default;
  // The remote service's data-context world; null before the first login.
  virtual std::shared_ptr<Kestrix::BaseGame::GameWorld> GameWorld() = 0;
  // Drops the data facade singleton; the next use makes a fresh one.
  virtual void DeleteDataCenter() = 0;
  // The data facade's story configuration; may be null.
  virtual std::shared_ptr<LnF::Game::Config::StoryConfig> StoryConfig() = 0;
  // The season of the story being played.
  virtual int32_t ActiveStorySeason() = 0;
  // Unloads the background objects, the loaded characters and the background,
  // and stops every sound.
  virtual void UnloadEpisodeStage() = 0;
  // The flow hub's episode load; episode is null when none was found.
  virtual void LoadEpisode(const std::shared_ptr<EpisodeInfo>& episode) = 0;
  // The flow hub's return to the home screen.
  virtual void GoHome(float delay) = 0;
};

}  // namespace Lanternfall
