#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/world/DataProxy.h"
#include "game/config/EpisodeConfig.h"
#include "game/config/StoryConfig.h"
#include "game/data/PlayerProgression.h"

namespace LnF::Game::Data {

// Typed access to the story position, anchored on the "Story" configuration
// at every load. Queries answer the defaults of a new record while the proxy
// holds none; changes then throw std::logic_error.
class PlayerProgressionProxy : public Kestrix::BaseGame::DataProxy {
 public:
  static constexpr const char* DefaultProxyTypeKey = "PlayerProgression";
  static constexpr int32_t NotCompatableConfigCode = 0x110003;

  // Keeps a PlayerProgression; a record of another class leaves the proxy without one.
  void AssignGameData(std::shared_ptr<Kestrix::BaseGame::GameData> gameData) override;
  std::shared_ptr<Kestrix::BaseGame::GameData> GetGameData() const override { return playerProgression; }
  // Moves the current command onto a key command of the loaded story. Throws
  // BaseActionException 0x110003 when the story lacks the current episode,
  // the current command or a key command after it; the record is then unchanged.
  void PostLoad(std::shared_ptr<Kestrix::BaseGame::GameConfigCollection> gameConfigCollection) override;

  // The record itself, for the handlers that change it.
  const std::shared_ptr<PlayerProgression>& Writer() const { return playerProgression; }
  // The "Story" configuration found at post-load; null before or without one.
  const std::shared_ptr<Config::StoryConfig>& story() const { return m_Story; }

  const Kestrix::BaseGame::Nullable<std::string>& petName() const { return Read().petName; }
  int32_t currentSeason() const { return Read().currentSeason; }
  int32_t currentEpisode() const { return Read().currentEpisode; }
  int32_t currentCommandId() const { return Read().currentCommandId; }
  int32_t runtimeCommandIndex() const { return Read().runtime_command_idx; }
  int32_t runtimeBranchIndex() const { return Read().runtime_branch_idx; }
  int32_t resumeCommandId() const { return Read().resumeCommandId; }
  int32_t resumeRuntimeCommandIndex() const { return Read().resume_runtime_command_idx; }
  int32_t resumeRuntimeBranchIndex() const { return Read().resume_runtime_branch_idx; }
  int32_t lastChoiceId() const { return Read().lastChoiceId; }
  int32_t currentAffinityPoint() const { return Read().currentAffinityPoint; }
  const std::shared_ptr<ProgressionSnapshot>& snapshot() const { return Read().snapshot; }

  // Null without a story or when it lacks the current episode.
  std::shared_ptr<Config::EpisodeConfig> GetCurrentEpisodeConfig() const;
  // Null while the seasons list is shorter than the current season number.
  std::shared_ptr<SeasonProgression> CurrentSeasonProgressions() const;
  // Appends empty entries until the list holds the current season.
  void EnsureCurrentSeasonProgression();

 private:
  const PlayerProgression& Read() const;
  PlayerProgression& Record();

  std::shared_ptr<PlayerProgression> playerProgression = std::make_shared<PlayerProgression>();
  std::shared_ptr<Config::StoryConfig> m_Story;
};

}  // namespace LnF::Game::Data
